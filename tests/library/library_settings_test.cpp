/*
 * Checks how readLibrarySettings fills a LibrarySettings from an IniFile and how
 * writeLibrarySettings puts the values back. On reading, absent values take their defaults and a
 * given folder becomes the top folder. The tests read an empty file, read single values written in
 * several ways, and read back what was written. They also write over an existing file's lines and
 * check the spelling and order of its keys.
 */
#include <functional>

#include <QStringList>

#include <gtest/gtest.h>

#include "library/library_settings.h"
#include "platform/text/ini_file.h"
#include "tests/support/qt_print.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

// Builds an IniFile from text lines as though they had been read from a file; the second member of
// TextFileContent is left empty.
IniFile iniOf(const QStringList& lines)
{
    return IniFile(TextFileContent {lines, {}});
}

TEST(LibrarySettings, AnEmptyFileGivesEveryDefault)
{
    // The folder passed here becomes topDir when the file gives none.
    const LibrarySettings settings = readLibrarySettings(IniFile(), u"/home/me/zelkova"_s);
    // None of the four form values reads as set.
    EXPECT_FALSE(settings.width || settings.height || settings.left || settings.top);
    EXPECT_EQ(settings.converterPath, QString());
    EXPECT_FALSE(settings.showConverter);
    EXPECT_EQ(settings.topDir, u"/home/me/zelkova"_s);
    // With no target in the file, the default is the BricsCAD caption, the Brics target.
    EXPECT_EQ(settings.target, u"ターゲット = BricsCAD"_s);
    EXPECT_EQ(settings.insertion.lspName, u"PRUNEZQ508.lsp"_s);
    EXPECT_EQ(settings.insertion.funcName1, u"pqa_dxfIn_exp"_s);
    EXPECT_EQ(settings.insertion.funcName2, u"pqa_dxfIn_cut"_s);
    // These flags match the defaults the insertion text tests rely on: cut and repeat on, exp and
    // purge off, LISP on, and function 2 chosen over function 1.
    EXPECT_TRUE(settings.insertion.cutFlag && settings.insertion.repeatFlag);
    EXPECT_FALSE(settings.insertion.expFlag || settings.insertion.purgeFlag);
    EXPECT_TRUE(settings.insertion.useLspFlag && !settings.insertion.useFunc1Flag);
    EXPECT_TRUE(settings.insertion.useFunc2Flag);
    EXPECT_TRUE(settings.clipPreviews);
}

// How single values of a file read: keys in any letter case, Delphi's "$" hexadecimal integers,
// empty names that fall back to their defaults, and values that do not read.
TEST(LibrarySettings, ValuesReadAsTheFileHoldsThem)
{
    // One case is the lines of a small file and a check on the settings they read to.
    struct Case {
        const char* name;
        QStringList lines;
        std::function<bool(const LibrarySettings&)> holds;
    };
    const Case cases[] = {
        {"mixed case keys", {u"[form]"_s, u"WIDTH=300"_s, u"[CAD]"_s, u"Target=ターゲット = IJCAD"_s},
            [](const LibrarySettings& s) {
                // A section written "[form]" and a key written "WIDTH" still reach width and
                // target.
                return s.width == 300 && s.target == u"ターゲット = IJCAD"_s;
            }},
        {"hexadecimal integer", {u"[Form]"_s, u"Top=$14"_s},
            [](const LibrarySettings& s) {
                // The "$" prefix marks hexadecimal, so $14 reads as 20; Left is absent and stays
                // unset.
                return s.top == 20 && !s.left;
            }},
        {"integer that does not read", {u"[Form]"_s, u"Left=abc"_s, u"Height=-5"_s},
            [](const LibrarySettings& s) {
                // A value that is not a number leaves left unset, while a negative number is kept
                // as it is.
                return !s.left && s.height == -5;
            }},
        {"empty names give defaults", {u"[Cad]"_s, u"lspName="_s, u"funcName1="_s, u"funcName2=f"_s},
            [](const LibrarySettings& s) {
                // Empty names fall back to their defaults, but a non-empty one is kept, so
                // funcName2 becomes "f".
                return s.insertion.lspName == u"PRUNEZQ508.lsp"_s
                    && s.insertion.funcName1 == u"pqa_dxfIn_exp"_s && s.insertion.funcName2 == u"f"_s;
            }},
        {"empty target stays empty", {u"[CAD]"_s, u"target="_s},
            [](const LibrarySettings& s) {
                // Unlike the names, an empty target does not fall back to the default caption.
                return s.target.isEmpty();
            }},
        {"any non-zero flag is true", {u"[ODA]"_s, u"dispFlag=5"_s, u"[Image]"_s, u"Clip=0"_s},
            [](const LibrarySettings& s) {
                // dispFlag under [ODA] sets showConverter, and Clip under [Image] sets
                // clipPreviews; 5 counts as true and 0 as false.
                return s.showConverter && !s.clipPreviews;
            }},
        {"CAD and Cad are one section", {u"[cad]"_s, u"target=ターゲット = AutoCAD"_s, u"cut=0"_s},
            [](const LibrarySettings& s) {
                return s.target == u"ターゲット = AutoCAD"_s && !s.insertion.cutFlag;
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reads with /p as the default folder; no case checks topDir.
        EXPECT_TRUE(c.holds(readLibrarySettings(iniOf(c.lines), u"/p"_s)));
    }
}

TEST(LibrarySettings, WrittenSettingsReadBackTheSame)
{
    // Each value differs from its default, and left is negative, so a field dropped on writing or
    // reading fails its comparison.
    LibrarySettings written;
    written.width = 301;
    written.height = 329;
    written.left = -10;
    written.top = 20;
    written.converterPath = u"/opt/oda/ODAFileConverter"_s;
    written.showConverter = true;
    written.topDir = u"/drawings/部品"_s;
    written.target = u"ターゲット = IJCAD"_s;
    // The brace list fills the insertion settings in declaration order: three names, then seven
    // flags.
    written.insertion = {u"/lisp/my.lsp"_s, u"f1"_s, u"f2"_s, false, false, true, true, false, true, false};
    written.clipPreviews = false;
    // The IniFile starts empty, so writeLibrarySettings has to add every section and key itself.
    IniFile ini;
    writeLibrarySettings(ini, written);
    const LibrarySettings read = readLibrarySettings(ini, u"/p"_s);
    EXPECT_EQ(read.width, written.width);
    EXPECT_EQ(read.height, written.height);
    EXPECT_EQ(read.left, written.left);
    EXPECT_EQ(read.top, written.top);
    EXPECT_EQ(read.converterPath, written.converterPath);
    EXPECT_EQ(read.showConverter, written.showConverter);
    EXPECT_EQ(read.topDir, written.topDir);
    EXPECT_EQ(read.target, written.target);
    EXPECT_EQ(read.insertion.lspName, written.insertion.lspName);
    EXPECT_EQ(read.insertion.funcName1, written.insertion.funcName1);
    EXPECT_EQ(read.insertion.funcName2, written.insertion.funcName2);
    EXPECT_EQ(read.insertion.cutFlag, written.insertion.cutFlag);
    EXPECT_EQ(read.insertion.repeatFlag, written.insertion.repeatFlag);
    EXPECT_EQ(read.insertion.expFlag, written.insertion.expFlag);
    EXPECT_EQ(read.insertion.purgeFlag, written.insertion.purgeFlag);
    EXPECT_EQ(read.insertion.useLspFlag, written.insertion.useLspFlag);
    EXPECT_EQ(read.insertion.useFunc1Flag, written.insertion.useFunc1Flag);
    EXPECT_EQ(read.insertion.useFunc2Flag, written.insertion.useFunc2Flag);
    EXPECT_EQ(read.clipPreviews, written.clipPreviews);
}

// Writing over a file keeps the spelling of its keys and adds those it lacks, in the order the
// settings are listed.
TEST(LibrarySettings, WritingKeepsTheFilesSpelling)
{
    // The file spells one section and key in lower case and one key in upper case, and the write
    // must update these lines where they stand.
    IniFile ini = iniOf({u"[form]"_s, u"WIDTH=300"_s, u"[cad]"_s, u"CUT=1"_s});
    LibrarySettings settings;
    settings.width = 301;
    settings.insertion.cutFlag = false;
    writeLibrarySettings(ini, settings);
    const QStringList& lines = ini.content().lines;
    EXPECT_TRUE(lines.contains(u"WIDTH=301"_s));
    EXPECT_TRUE(lines.contains(u"CUT=0"_s));
    // Only one cad section remains, so the write reused the lower-case one rather than adding
    // another spelling.
    EXPECT_EQ(lines.filter(u"[cad]"_s, Qt::CaseInsensitive).size(), 1);
    // No line is a bare Left= with nothing after it.
    EXPECT_FALSE(lines.contains(u"Left="_s, Qt::CaseInsensitive));
    // Neither key is in the file, so both are added, with target placed above lspName.
    EXPECT_LT(lines.indexOf(u"target=ターゲット = BricsCAD"_s), lines.indexOf(u"lspName=PRUNEZQ508.lsp"_s));
}

} // namespace
} // namespace zelkova
