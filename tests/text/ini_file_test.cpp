/*
 * Tests the INI reader and writer: integer parsing, lookups ignoring letter case, edits that keep
 * every other line as written, and loading and saving on disk with the encoding kept. IniFile is
 * built from lines through iniOf, or loaded and saved through an Expected carrying a FileError;
 * disk tests use a fresh temporary folder.
 */
#include <optional>

#include <QStringList>

#include <gtest/gtest.h>

#include "platform/text/ini_file.h"
#include "tests/support/qt_print.h"
#include "tests/text/temp_folder.h"
#include "tests/text/write_failure.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ParseProfileInteger, DecimalAndHexadecimal)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Values are 32-bit: hexadecimal (0x or $) wraps, so 0xFFFFFFFF is -1 and $80000000 the
    // minimum, while decimal beyond int range, trailing text, fractions, inner spaces, a bare
    // prefix or a full-width digit give no value.
    const Case cases[] = {
        {"0", 0}, {"274", 274}, {"-12", -12}, {"+7", 7}, {" 316 ", 316}, {"0x1F", 31}, {"0X1f", 31},
        {"$FF", 255}, {"-$10", -16}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"0xFFFFFFFF", -1}, {"$80000000", -2147483647 - 1}, {"2147483648", std::nullopt},
        {"0x100000000", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"12abc", std::nullopt},
        {"1.5", std::nullopt}, {"1 2", std::nullopt}, {"0x", std::nullopt}, {"$", std::nullopt},
        {"-", std::nullopt}, {"--1", std::nullopt}, {"0xG", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt}, // full-width digit one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseProfileInteger(QString::fromUtf8(c.text)), c.value);
    }
}

// Builds an IniFile from lines as if read with a default TextFileFormat, touching no disk.
IniFile iniOf(const QStringList& lines)
{
    return IniFile(TextFileContent {lines, TextFileFormat {}});
}

// Shared by the read and write tests: a comment, a key before any section, padded names and
// values, quoted values, and a second section Cad after [ cad ] whose keys stay unreachable.
const QStringList SettingsLines = {
    u"; written by hand"_s,
    u"orphan=1"_s,
    u"[Form]"_s,
    u"Width=300"_s,
    u"  Height = 0x140  "_s,
    u"Left=$10"_s,
    u"Top=abc"_s,
    u";Right=5"_s,
    QString(),
    u"[ODA]"_s,
    u"FullName=C:\\Program Files\\ODA\\ODAFileConverter.exe"_s,
    u"dispFlag=2"_s,
    u"[ cad ]"_s,
    u"target=ターゲット = AutoCAD"_s,
    u"LSPNAME="_s,
    u"funcName1=\"pqa quoted\""_s,
    u"funcName2='single'"_s,
    u"purge=\"1"_s,
    u"[Image]"_s,
    u"Clip=0"_s,
    u"[Cad]"_s,
    u"cut=0"_s,
};

TEST(IniFile, ReadsAsWindowsDoes)
{
    const IniFile ini = iniOf(SettingsLines);
    struct Case {
        const char* name;
        QString section;
        QString key;
        int defaultValue;
        int value;
    };
    // A missing section or key, or an empty or non-integer value, gives the caller's default;
    // Height reads 320 because 0x140 is parsed once the spaces around it are trimmed.
    const Case integers[] = {
        {"decimal", u"Form"_s, u"Width"_s, 1, 300},
        {"names ignore letter case", u"FORM"_s, u"wIDTH"_s, 1, 300},
        {"spaces around name and value", u"Form"_s, u"Height"_s, 1, 320},
        {"dollar hexadecimal", u"Form"_s, u"Left"_s, 1, 16},
        {"bad integer gives the default", u"Form"_s, u"Top"_s, 7, 7},
        {"comment is no key", u"Form"_s, u";Right"_s, 9, 9},
        {"missing key", u"Form"_s, u"Depth"_s, 5, 5},
        {"missing section", u"Window"_s, u"Width"_s, 6, 6},
        {"key before any section belongs to none", QString(), u"orphan"_s, 8, 8},
        {"empty value gives the default", u"CAD"_s, u"lspName"_s, 4, 4},
        {"only the first of two sections of one name counts", u"Cad"_s, u"cut"_s, 3, 3},
        {"key of that second section is not found either", u"CAD"_s, u"cut"_s, 3, 3},
        {"unpaired quote stays", u"Cad"_s, u"purge"_s, 2, 2},
    };
    for (const Case& c : integers) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ini.readInteger(c.section, c.key, c.defaultValue), c.value);
    }

    EXPECT_TRUE(ini.readBool(u"ODA"_s, u"dispFlag"_s, false)); // any value but 0 is true
    EXPECT_FALSE(ini.readBool(u"image"_s, u"clip"_s, true));
    EXPECT_TRUE(ini.readBool(u"Form"_s, u"Top"_s, true)); // not an integer: the default
    EXPECT_FALSE(ini.readBool(u"Form"_s, u"Top"_s, false));

    EXPECT_EQ(ini.readString(u"ODA"_s, u"FullName"_s, QString()),
        u"C:\\Program Files\\ODA\\ODAFileConverter.exe"_s);
    // Only the first equals sign splits name from value; a matched pair of double or single quotes
    // is removed, an unpaired one kept.
    EXPECT_EQ(ini.readString(u"Cad"_s, u"target"_s, QString()), u"ターゲット = AutoCAD"_s);
    // An empty value comes back empty, not replaced by the default as readInteger does.
    EXPECT_EQ(ini.readString(u"Cad"_s, u"lspName"_s, u"default"_s), QString());
    EXPECT_EQ(ini.readString(u"Cad"_s, u"funcName1"_s, QString()), u"pqa quoted"_s);
    EXPECT_EQ(ini.readString(u"Cad"_s, u"funcName2"_s, QString()), u"single"_s);
    EXPECT_EQ(ini.readString(u"Cad"_s, u"purge"_s, QString()), u"\"1"_s);
    EXPECT_EQ(ini.readString(u"DWG"_s, u"topDir"_s, u"C:\\CAD"_s), u"C:\\CAD"_s);
}

TEST(IniFile, WritingKeepsEverythingElse)
{
    IniFile ini = iniOf(SettingsLines);
    ini.writeInteger(u"form"_s, u"WIDTH"_s, 301); // in place, the file's spelling kept
    ini.writeInteger(u"Form"_s, u"Depth"_s, -2); // after the last line of its section
    ini.writeString(u"Cad"_s, u"lspName"_s, u"D:\\lisp\\PRUNEZQ508.lsp"_s);
    ini.writeBool(u"Cad"_s, u"useLsp"_s, true);
    ini.writeBool(u"Image"_s, u"Clip"_s, true);
    ini.writeString(u"DWG"_s, u"topDir"_s, u"C:\\図面"_s); // a new section at the end

    // Edits are applied in order, each index counting earlier inserts: Depth goes in at 8, before
    // the blank line ending [Form], which moves LSPNAME from 14 to 15; useLsp goes in at 19 after
    // purge, moving Clip from 20 to 21.
    QStringList expected = SettingsLines;
    expected[3] = u"Width=301"_s;
    expected.insert(8, u"Depth=-2"_s);
    expected[15] = u"LSPNAME=D:\\lisp\\PRUNEZQ508.lsp"_s;
    expected.insert(19, u"useLsp=1"_s);
    expected[21] = u"Clip=1"_s;
    // A section not yet present is appended after a blank line.
    expected << QString() << u"[DWG]"_s << u"topDir=C:\\図面"_s;
    EXPECT_EQ(ini.content().lines, expected);
    EXPECT_EQ(ini.readString(u"dwg"_s, u"TOPDIR"_s, QString()), u"C:\\図面"_s);
}

// The settings are written section by section with two spellings of one section name; the keys
// must end up in one section.
TEST(IniFile, SpellingsOfOneSectionMerge)
{
    // Starting empty, the first spelling written names the section, and a later Cad finds it
    // case-insensitively instead of opening a second one.
    IniFile ini;
    ini.writeString(u"CAD"_s, u"target"_s, u"ターゲット = BricsCAD"_s);
    ini.writeString(u"Cad"_s, u"lspName"_s, u"PRUNEZQ508.lsp"_s);
    ini.writeBool(u"Cad"_s, u"cut"_s, true);
    ini.writeBool(u"Image"_s, u"Clip"_s, false);
    const QStringList expected = {
        u"[CAD]"_s,
        u"target=ターゲット = BricsCAD"_s,
        u"lspName=PRUNEZQ508.lsp"_s,
        u"cut=1"_s,
        QString(),
        u"[Image]"_s,
        u"Clip=0"_s,
    };
    EXPECT_EQ(ini.content().lines, expected);
}

class IniFileOnDisk : public test::TempFolderTest {
protected:
    void writeBytes(const QByteArray& bytes) const { TempFolderTest::writeBytes(m_path, bytes); }
    QByteArray readBytes() const { return TempFolderTest::readBytes(m_path); }

    const QString m_path = path(u"zelkova.ini"_s);
};

TEST_F(IniFileOnDisk, MissingFileReadsDefaultsAndIsCreatedOnSave)
{
    // A missing file loads as empty, so reads give defaults.
    Expected<IniFile, FileError> ini = IniFile::load(m_path);
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->readInteger(u"Form"_s, u"Width"_s, 274), 274);
    ini->writeInteger(u"Form"_s, u"Width"_s, 274);
    ini->writeString(u"CAD"_s, u"target"_s, u"ターゲット = BricsCAD"_s);
    const Expected<TextFileFormat, FileError> written = ini->save(m_path);
    ASSERT_TRUE(written);
    // A new file is saved in the legacy code page without a mark, with CR LF line ends.
    EXPECT_EQ(*written, (TextFileFormat {TextEncoding::Ansi, false}));
    EXPECT_EQ(readBytes(),
        QByteArray("[Form]\r\nWidth=274\r\n\r\n[CAD]\r\ntarget=\x83^\x81[\x83Q\x83\x62\x83g = BricsCAD\r\n"));
}

TEST_F(IniFileOnDisk, SaveKeepsTheEncodingRead)
{
    // The UTF-16LE mark is kept on save, and the new key goes after Width.
    writeBytes(encodeText(u"\uFEFF; 設定\r\n[Form]\r\nWidth=300\r\n"_s, TextEncoding::Utf16LE).bytes);
    Expected<IniFile, FileError> ini = IniFile::load(m_path);
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->readInteger(u"Form"_s, u"Width"_s, 0), 300);
    ini->writeInteger(u"Form"_s, u"Height"_s, 316);
    ASSERT_TRUE(ini->save(m_path));
    EXPECT_EQ(readBytes(),
        encodeText(u"\uFEFF; 設定\r\n[Form]\r\nWidth=300\r\nHeight=316\r\n"_s, TextEncoding::Utf16LE).bytes);
}

TEST_F(IniFileOnDisk, ValueTheCodePageCannotHoldSwitchesToUtf8)
{
    writeBytes("[DWG]\r\ntopDir=C:\\\x90\x7d\x96\xca\r\n"); // C:\図面 in Shift-JIS
    Expected<IniFile, FileError> ini = IniFile::load(m_path);
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->readString(u"DWG"_s, u"topDir"_s, QString()), u"C:\\図面"_s);
    // Café cannot be held by 932, so the whole file is saved as UTF-8 with a mark and reloads
    // intact.
    ini->writeString(u"DWG"_s, u"topDir"_s, u"C:\\Café"_s);
    const Expected<TextFileFormat, FileError> written = ini->save(m_path);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, (TextFileFormat {TextEncoding::Utf8, true}));
    const Expected<IniFile, FileError> reread = IniFile::load(m_path);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->readString(u"DWG"_s, u"topDir"_s, QString()), u"C:\\Café"_s);
}

TEST_F(IniFileOnDisk, FailedSaveKeepsTheOldFile)
{
    const QByteArray old = "[Form]\r\nWidth=300\r\n";
    writeBytes(old);
    Expected<IniFile, FileError> ini = IniFile::load(m_path);
    ASSERT_TRUE(ini);
    for (int i = 0; i < 100; ++i) {
        ini->writeInteger(u"Form"_s, QString(u"Key"_s + QString::number(i)), i);
    }
    // Every failure the helper injects must be reported by save; afterwards the file holds the old
    // bytes and no temporary file is left.
    test::expectEveryWriteFailureReported(folder(), [&] { return ini->save(m_path); });
    EXPECT_EQ(readBytes(), old);
    EXPECT_EQ(entries(), QStringList {u"zelkova.ini"_s});
}

} // namespace
} // namespace zelkova
