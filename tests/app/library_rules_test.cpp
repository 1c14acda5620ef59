/*
 * Tests the rules of the drawing library window: paging files thirty to a page, building folder
 * and file paths and captions, shortening captions from the front, window sizes and placement,
 * case-blind list order, the description file that pairs upper-cased name keys with descriptions,
 * and where the program keeps its settings.
 */
#include <string>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/library_rules.h"
#include "app/program_folder.h"
#include "app/viewer_alone.h"
#include "platform/text/file_names.h"
#include "tests/support/qt_print.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

// The page size of thirty shows at every boundary below: zero files make no page, and the
// thirty-first file opens a second.
TEST(Paging, CountsNumbersAndTurns)
{
    struct Case {
        int files;
        int pages;
    };
    for (const Case c : {Case {0, 0}, Case {1, 1}, Case {30, 1}, Case {31, 2}, Case {60, 2}, Case {61, 3}}) {
        SCOPED_TRACE(c.files);
        EXPECT_EQ(pageCountOf(c.files), c.pages);
    }
    // pageNumberOf takes the index of a page's first file and gives its one-based number, so index
    // 30 is page 2.
    EXPECT_EQ(pageNumberOf(0), 1);
    EXPECT_EQ(pageNumberOf(30), 2);
    EXPECT_EQ(pageNumberOf(60), 3);
    EXPECT_EQ(pageLabelOf(2, 5), u"2 / 5"_s);
    // The label is not clamped, so an empty list still reads one of zero.
    EXPECT_EQ(pageLabelOf(1, 0), u"1 / 0"_s);

    struct Turn {
        int top;
        int files;
        bool forward;
        int expected;
    };
    // Backward from top 29, a whole page would go below zero, so the top stays 29 rather than
    // dropping to 0; backward from 30 lands on 0.
    for (const Turn t : {Turn {0, 31, true, 30}, Turn {30, 31, true, 60}, Turn {0, 0, true, 0},
             Turn {30, 31, false, 0}, Turn {0, 31, false, 0}, Turn {29, 100, false, 29}}) {
        SCOPED_TRACE(std::to_string(t.top) + ' ' + std::to_string(t.files));
        EXPECT_EQ(turnedPageTop(t.top, t.files, t.forward), t.expected);
    }
    // A page is the last when no file lies beyond it: from top 0, thirty files end at index 29,
    // while a thirty-first needs the next page.
    EXPECT_TRUE(isLastPage(0, 30));
    EXPECT_FALSE(isLastPage(0, 31));
    EXPECT_TRUE(isLastPage(30, 31));
    EXPECT_TRUE(isFirstPage(0));
    EXPECT_FALSE(isFirstPage(30));
    // pageTopOf rounds an index down to a multiple of thirty: 45 gives 30 and 29 gives 0.
    EXPECT_EQ(pageTopOf(45), 30);
    EXPECT_EQ(pageTopOf(29), 0);
}

TEST(Paths, FolderFileAndCaption)
{
    // Both "." and a null item name the top folder itself, and every folder path ends with the
    // separator.
    EXPECT_EQ(folderPathOf(u"/lib"_s, u"."_s, u'/'), u"/lib/"_s);
    EXPECT_EQ(folderPathOf(u"/lib"_s, QString(), u'/'), u"/lib/"_s);
    EXPECT_EQ(folderPathOf(u"C:\\lib"_s, u"parts\\bolts"_s, u'\\'), u"C:\\lib\\parts\\bolts\\"_s);
    EXPECT_EQ(filePathOf(u"/lib"_s, u"."_s, u"a.dwg"_s, u'/'), u"/lib/a.dwg"_s);
    EXPECT_EQ(filePathOf(u"/lib"_s, u"p/b"_s, u"a.dwg"_s, u'/'), u"/lib/p/b/a.dwg"_s);
    // Without a file name there is no file path, only a null string.
    EXPECT_EQ(filePathOf(u"/lib"_s, u"p"_s, QString(), u'/'), QString());
    // A top folder whose name holds "./" keeps it: only the list item "." stands for the top.
    EXPECT_EQ(folderPathOf(u"/a./b"_s, u"c"_s, u'/'), u"/a./b/c/"_s);

    // The caption is the folder path with the top folder cut off, so the top itself shows as just
    // the separator.
    EXPECT_EQ(folderCaptionOf(u"/lib"_s, u"/lib/"_s, u'/'), u"/"_s);
    EXPECT_EQ(folderCaptionOf(u"/lib"_s, u"/lib/parts/bolts/"_s, u'/'), u"/parts/bolts/"_s);
    EXPECT_EQ(folderCaptionOf(u"C:\\lib"_s, u"C:\\lib\\"_s, u'\\'), u"\\"_s);
    EXPECT_EQ(folderCaptionOf(u"C:\\lib"_s, u"C:\\lib\\部品\\"_s, u'\\'), u"\\部品\\"_s);
    // Only the leading folder is cut; the later "/lib" inside the path stays.
    EXPECT_EQ(relativeToFolder(u"/lib/x/lib/y"_s, u"/lib/"_s), u"x/lib/y"_s);
}

TEST(ShortenText, DropsFromTheFront)
{
    // One width per character makes every expected result countable: a text of n characters is 10
    // n wide.
    const auto tenPerChar = [](const QString& text) {
        return static_cast<int>(text.size()) * 10;
    };
    struct Case {
        QString text;
        int maxWidth;
        QString expected;
    };
    // The dots replace the front of the text: at width 100, "/parts/bolts/" (130 wide) becomes
    // three dots and its last seven characters, exactly 100.
    const Case cases[] = {
        {u"/parts/"_s, 70, u"/parts/"_s}, // exactly as wide: unchanged
        {u"/parts/bolts/"_s, 100, u".../bolts/"_s},
        {u"/parts/bolts/"_s, 40, u".../"_s},
        {u"abc"_s, 20, u"..."_s}, // not even "..." fits
        {QString(), 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ShortenText(c.text, tenPerChar, c.maxWidth), c.expected);
    }
}

TEST(WindowRules, CaptionWidthDropDownAndCentre)
{
    EXPECT_EQ(captionWidthOf(274, 100), 150);
    EXPECT_EQ(captionWidthOf(343, 125), 188); // 125 * 124 / 100 = 155
    EXPECT_EQ(dropDownWidthOf(180, 16, 16, 100, 17), 190);
    // The two widths differ by 17 when only the second argument goes from 16 to 17, past the
    // third.
    EXPECT_EQ(dropDownWidthOf(180, 17, 16, 100, 17), 207);
    EXPECT_EQ(dropDownWidthOf(0, 0, 16, 150, 17), 15);
    // Integer halving rounds down: (800 - 274) / 2 = 263, while (800 - 275) / 2 = 262.5 gives 262.
    EXPECT_EQ(centredPosition(800, 274), 263);
    EXPECT_EQ(centredPosition(800, 275), 262);
}

TEST(ListOrder, IgnoresCaseAndKeepsDotFirst)
{
    QStringList names {u"b.dwg"_s, u"A.dwg"_s, u"a2.dwg"_s, u"C.DWG"_s};
    sortAsListItems(names);
    // Case is ignored, so "A.dwg" and "a2.dwg" come before "b.dwg", and "C.DWG" comes after it.
    EXPECT_EQ(names, (QStringList {u"A.dwg"_s, u"a2.dwg"_s, u"b.dwg"_s, u"C.DWG"_s}));
    QStringList folders {u"parts"_s, u"."_s, u"Bolts"_s};
    sortAsListItems(folders);
    EXPECT_EQ(folders.first(), u"."_s);
    // "B.dwg" equals "b.dwg" but for case and goes after it, at index 3; an empty list gives 0.
    EXPECT_EQ(sortedInsertPosition(names, u"B.dwg"_s), 3);
    EXPECT_EQ(sortedInsertPosition({}, u"x"_s), 0);
}

TEST(DescriptionKeys, UpperCaseOfAsciiLettersOnly)
{
    EXPECT_EQ(asciiUpper(u"valve-01ä"_s), u"VALVE-01ä"_s);
    EXPECT_EQ(descriptionKeyOf(u"valve-01.dwg"_s), u"VALVE-01"_s);
    // Only the last extension is dropped, so "a.b.DWG" keeps "A.B", and a name without a dot stays
    // whole.
    EXPECT_EQ(descriptionKeyOf(u"a.b.DWG"_s), u"A.B"_s);
    EXPECT_EQ(descriptionKeyOf(u"noext"_s), u"NOEXT"_s);
}

TEST(DescriptionFile, FindsTheFirstMatchingLine)
{
    // The key matches whatever the case of the line, and the first match wins over the later
    // "VALVE-01,second". Fields end at a comma or a space unless quoted, and a doubled quote
    // inside quotes stands for one quote.
    const QStringList lines {
        u"// VALVE-01,old"_s,
        u"valve-01,Gate valve 50A"_s,
        u"VALVE-01,second"_s,
        u"PUMP,\"Centrifugal pump 20 A\""_s,
        u"ONLYKEY"_s,
        u"SKELETON,"_s,
        u"\"MY PART\",Part"_s,
        u"\"SAY \"\"HI\"\"\",quoted"_s,
    };
    struct Case {
        QString key;
        // An empty description differs from no entry: nullopt means no usable line, while an empty
        // string means a line with nothing after its comma.
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {u"VALVE-01"_s, u"Gate"_s}, // the space separates fields
        {u"PUMP"_s, u"Centrifugal pump 20 A"_s},
        {u"ONLYKEY"_s, std::nullopt}, // one field is no description
        {u"SKELETON"_s, QString()},
        {u"MY PART"_s, u"Part"_s},
        {u"SAY \"HI\""_s, u"quoted"_s},
        {u"MISSING"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(findDescription(lines, c.key), c.expected);
    }
}

TEST(DescriptionFile, SkeletonKeysAreQuotedOnlyWhenNeeded)
{
    struct Case {
        QString name;
        QString line;
    };
    // A key holding a space, comma or quote is quoted, with inner quotes doubled; other keys stay
    // bare, and letters outside ASCII keep their case.
    const Case cases[] = {
        {u"valve-01.dwg"_s, u"VALVE-01,"_s},
        {u"my part.dwg"_s, u"\"MY PART\","_s},
        {u"a,b.dwg"_s, u"\"A,B\","_s},
        {u"say \"hi\".dwg"_s, u"\"SAY \"\"HI\"\"\","_s},
        {u"\"q.dwg"_s, u"\"\"\"Q\","_s},
        {u"日本語.dwg"_s, u"日本語,"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QStringList skeleton = descriptionSkeleton({c.name});
        ASSERT_EQ(skeleton.size(), 1);
        EXPECT_EQ(skeleton[0], c.line);
        // The key reads back whole, so the entry belongs to its file.
        EXPECT_EQ(findDescription(skeleton, descriptionKeyOf(c.name)), QString());
    }
}

TEST(DescriptionFile, UpdateCommentsVanishedAndAppendsNew)
{
    // "a.dwg" matches "A,first" and "my part.dwg" matches the quoted key, so only "B.dwg" is new;
    // the name made of a space before ".dwg" adds no line here.
    const QStringList names {u"a.dwg"_s, u"B.dwg"_s, u"my part.dwg"_s, u" .dwg"_s};
    const QStringList lines {
        u"A,first"_s,
        u"GONE,vanished"_s,
        u"/already,commented"_s,
        QString(),
        u"   "_s,
        u"\"MY PART\",kept"_s,
    };
    // A line whose key names no file is commented out with "//". A line already starting with "/"
    // passes unchanged, as do empty and blank lines, and new keys come at the end.
    const QStringList expected {
        u"A,first"_s,
        u"//GONE,vanished"_s,
        u"/already,commented"_s,
        QString(),
        u"   "_s,
        u"\"MY PART\",kept"_s,
        u"B,"_s,
    };
    const QStringList updated = updatedDescriptionLines(lines, names);
    EXPECT_EQ(updated, expected);
    // A second run on the up-to-date lines changes nothing.
    EXPECT_EQ(updatedDescriptionLines(updated, names), expected);
}

TEST(DescriptionFile, DateTextWithSeparators)
{
    // One-digit parts of the date and time are padded with zeros, and the text ends in a space.
    const QDateTime time(QDate(2023, 5, 7), QTime(9, 3, 4));
    EXPECT_EQ(fileDateText(time, u'/', u':'), u"[2023/05/07 09:03:04] "_s);
    EXPECT_EQ(fileDateText(time, u'.', u'.'), u"[2023.05.07 09.03.04] "_s);
}

TEST(Descriptions, KeysThatCannotReadBackAreLeftOutAndTheFileIsStable)
{
    // A low surrogate with no high one before it, which is not valid UTF-16.
    const QString loneSurrogate = QString::fromUtf16(u"bad\xDCFF.dwg");
    struct Case {
        QString name;
        bool fits;
    };
    // Names holding a carriage return or a line feed, and the lone surrogate, cannot read back, so
    // they do not fit.
    for (const Case& c : {Case {u"ok.dwg"_s, true}, Case {u"日本語 名.dwg"_s, true},
             Case {u"a\nb.dwg"_s, false}, Case {u"a\rb.dwg"_s, false}, Case {loneSurrogate, false}}) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(keyFitsDescriptionFile(c.name), c.fits);
    }
    // Only fitting names go into the skeleton, so updating it leaves every line as it was.
    QStringList names;
    for (const QString& name : {u"ok.dwg"_s, u"a\nb.dwg"_s, loneSurrogate, u"my part.dwg"_s}) {
        if (keyFitsDescriptionFile(name)) {
            names.append(name);
        }
    }
    const QStringList first = descriptionSkeleton(names);
    EXPECT_EQ(updatedDescriptionLines(first, names), first);
}

TEST(ViewerArgument, KeepsTheBytesOfANameThatIsNotUtf8)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows passes file names as UTF-16 text: none is bytes that are not UTF-8";
#endif
    const char* const plain[] = {"zelkova", "/tmp/図面.dxf"};
    EXPECT_EQ(viewerFileArgument(2, plain), u"/tmp/図面.dxf"_s);
    // These bytes are not valid UTF-8, yet the name must give them back unchanged.
    const char* const shiftJis[] = {"zelkova", "/tmp/\x90\x7d\x96\xca.dxf"};
    const QString name = viewerFileArgument(2, shiftJis);
    EXPECT_EQ(nativeFileName(name), QByteArray("/tmp/\x90\x7d\x96\xca.dxf"));
    EXPECT_FALSE(isQtFileName(name));
    // A relative name is made absolute without losing its bytes.
    const char* const relative[] = {"zelkova", "\x90\x7d.dxf"};
    EXPECT_EQ(nativeFileName(viewerFileArgument(2, relative)),
        QFile::encodeName(QDir::currentPath()) + "/\x90\x7d.dxf");
    const char* const none[] = {"zelkova"};
    EXPECT_EQ(viewerFileArgument(1, none), QString());
}

TEST(WindowPlace, KeptBetweenLeastSizeAndScreenAndOnIt)
{
    const QSize least(274, 316);
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        QRect stored;
        QRect placed;
    };
    // Each stored rectangle is sized to lie between the least size and the screen, then moved onto
    // the screen. From (-5000, 9000), x goes to 0 and y to 1024 - 400 = 624; from (1200, 1000), x
    // goes to 1280 - 300 = 980.
    for (const Case& c : {
             Case {QRect(100, 200, 300, 400), QRect(100, 200, 300, 400)}, // as stored
             Case {QRect(100, 200, 1, 1), QRect(100, 200, 274, 316)}, // too small
             Case {QRect(0, 0, 16384, 16384), QRect(0, 0, 1280, 1024)}, // larger than the screen
             Case {QRect(-5000, 9000, 300, 400), QRect(0, 624, 300, 400)}, // off the screen
             Case {QRect(1200, 1000, 300, 400), QRect(980, 624, 300, 400)}, // partly off
         }) {
        SCOPED_TRACE(c.stored.x());
        EXPECT_EQ(placedOnScreen(c.stored, least, screen), c.placed);
    }
    // A second screen to the right of the first keeps a window that lies on it.
    EXPECT_EQ(placedOnScreen(QRect(1500, 10, 300, 400), least, QRect(1280, 0, 1920, 1080)),
        QRect(1500, 10, 300, 400));
    // A screen smaller than the least size wins.
    EXPECT_EQ(placedOnScreen(QRect(0, 0, 300, 400), least, QRect(0, 0, 200, 200)), QRect(0, 0, 200, 200));
}

TEST(ProgramFolder, HomeThenExecutableThenUserData)
{
    // A non-empty home folder wins. Without one, the executable's folder is used when the flag is
    // true, and the user data folder otherwise.
    EXPECT_EQ(chooseProgramFolder(u"/home/x"_s, u"/opt/z"_s, true, u"/data"_s), u"/home/x"_s);
    EXPECT_EQ(chooseProgramFolder(QString(), u"/opt/z"_s, true, u"/data"_s), u"/opt/z"_s);
    EXPECT_EQ(chooseProgramFolder(QString(), u"/opt/z"_s, false, u"/data"_s), u"/data"_s);
}

// An installed program run by an administrator could write beside its executable; its settings
// must still go to the user's own folder, not into the prefix's bin folder.
#ifdef _WIN32
TEST(ProgramFolder, InstalledExecutableIsKnownByTheUninstallerBesideIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_FALSE(isInstalledExecutable(folder.path()));
    // Uninstall.exe is made empty, since its presence alone marks the folder.
    QFile uninstaller(folder.filePath(u"Uninstall.exe"_s));
    ASSERT_TRUE(uninstaller.open(QIODevice::WriteOnly));
    uninstaller.close();
    EXPECT_TRUE(isInstalledExecutable(folder.path()));
}
#else
TEST(ProgramFolder, InstalledExecutableIsKnownByItsDesktopEntry)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    ASSERT_TRUE(QDir(prefix.path()).mkpath(u"bin"_s));
    const QString bin = prefix.filePath(u"bin"_s);
    EXPECT_FALSE(isInstalledExecutable(bin));
    ASSERT_TRUE(QDir(prefix.path()).mkpath(u"share/applications"_s));
    // The desktop entry sits in share/applications under the prefix, the parent of bin, and is
    // made empty.
    QFile entry(prefix.filePath(u"share/applications/zelkova.desktop"_s));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.close();
    EXPECT_TRUE(isInstalledExecutable(bin));
}
#endif

} // namespace
} // namespace zelkova
