/*
 * Checks the probes that work on a file's first bytes and header: a six-byte head, a rule that
 * refuses some heads, the $ACADVER value, and the text encoding chosen from that version. Each
 * probe has a file form and a byte form. The tests require both forms to agree. A missing file
 * gives an empty result, not a failure.
 */
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "dxf/dxf_probe.h"
#include "tests/dxf/dxf_fixture.h"
#include "tests/support/test_data.h"

namespace zelkova {
namespace {

using test::dxfLines;

// Writes the bytes under the given name in the temporary folder and returns the path from
// test::writeFileBytes, so each case can also be read back through the file form.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    return test::writeFileBytes(dir.filePath(name), bytes);
}

TEST(ReadFileHead, GivesUpToSixBytesOfTheFile)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString head;
    };
    // Fewer than six bytes give an empty head, not a partial one. A zero byte cuts the head short,
    // so "AB\0CDEFG" gives "AB" although eight bytes exist. Spaces and CR LF are kept as they are.
    const Case cases[] = {
        {"five_bytes_are_too_few", QByteArray("ABCDE"), QString()},
        {"dwg_version_code", QByteArray("AC1021\0\0\0\0", 10), QStringLiteral("AC1021")},
        {"binary_dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22), QStringLiteral("AutoCA")},
        {"ascii_dxf_keeps_spaces_and_line_break", QByteArray("  0\r\nSECTION\r\n"),
            QStringLiteral("  0\r\nS")},
        {"cut_at_a_zero_byte", QByteArray("AB\0CDEFG", 8), QStringLiteral("AB")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file form and the byte form must give the same head for every case.
        EXPECT_EQ(ReadFileHead(writeFile(dir, QString::fromLatin1(c.name), c.bytes)), c.head);
        EXPECT_EQ(ReadFileHeadFromBytes(c.bytes), c.head);
    }
    // A path that does not exist gives an empty head.
    EXPECT_EQ(ReadFileHead(dir.filePath(QStringLiteral("missing.dxf"))), QString());
}

TEST(IsRefusedDxfHead, RefusesDwgAndBinaryDxfOnly)
{
    // Six-character AC codes and the first six bytes of a binary DXF are refused. An ASCII DXF
    // head, a five-character code and an empty head are not.
    EXPECT_TRUE(isRefusedDxfHead(QStringLiteral("AC1021")));
    EXPECT_TRUE(isRefusedDxfHead(QStringLiteral("AC1.40")));
    EXPECT_TRUE(isRefusedDxfHead(QStringLiteral("AC2.10")));
    EXPECT_TRUE(isRefusedDxfHead(QStringLiteral("AutoCA")));
    EXPECT_FALSE(isRefusedDxfHead(QStringLiteral("  0\r\nS")));
    EXPECT_FALSE(isRefusedDxfHead(QStringLiteral("0\nSECT")));
    EXPECT_FALSE(isRefusedDxfHead(QStringLiteral("AC102"))); // a DWG code has six characters
    EXPECT_FALSE(isRefusedDxfHead(QString()));
}

TEST(GetDxfVersion, FindsTheHeaderVariable)
{
    struct Case {
        const char* name;
        QByteArray text;
        QString version;
    };
    // Only a group 1 value after $ACADVER counts, so a group 3 value gives nothing. An ENTITIES or
    // BLOCKS section met before HEADER ends the scan with no version. A $ACADVER placed before the
    // HEADER mark is skipped, and the later one is taken.
    const Case cases[] = {
        {"group_1_value", dxfLines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015"}),
            QStringLiteral("AC1015")},
        {"trimmed", dxfLines({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", " AC1018 "}),
            QStringLiteral("AC1018")},
        {"group_3_value_gives_nothing",
            dxfLines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "3", "AC1015"}), QString()},
        {"entities_before_header_stop_the_scan",
            dxfLines({"0", "SECTION", "2", "ENTITIES", "0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1",
                "AC1015"}),
            QString()},
        {"blocks_before_header_stop_the_scan",
            dxfLines({"0", "SECTION", "2", "BLOCKS", "0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1",
                "AC1015"}),
            QString()},
        {"variable_before_header_is_not_taken",
            dxfLines({"9", "$ACADVER", "1", "AC1009", "2", "HEADER", "9", "$ACADVER", "1", "AC1015"}),
            QStringLiteral("AC1015")},
        {"code_line_not_a_number_ends_quietly",
            dxfLines({"0", "SECTION", "2", "HEADER", "x", "y", "9", "$ACADVER", "1", "AC1015"}), QString()},
        {"no_variable", dxfLines({"0", "SECTION", "2", "HEADER", "9", "$INSBASE", "0", "ENDSEC", "0", "EOF"}),
            QString()},
        {"empty_file", QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfVersionResult result = GetDxfVersionFromBytes(c.text);
        // Every case reports ok, even the non-numeric code line and the empty text; only the
        // version differs.
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.version, c.version);
    }
}

TEST(GetDxfVersion, ReadsFilesAndTakesAMissingOneAsEmpty)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("v.dxf"),
        dxfLines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1032", "0", "ENDSEC"}));
    EXPECT_EQ(GetDxfVersion(path).version, QStringLiteral("AC1032"));
    // A missing file is still ok and has an empty version.
    const DxfVersionResult missing = GetDxfVersion(dir.filePath(QStringLiteral("missing.dxf")));
    EXPECT_TRUE(missing.ok);
    EXPECT_TRUE(missing.version.isEmpty());
}

TEST(EncodingForDxfVersion, UsesUtf8FromAutoCad2007On)
{
    // An empty version falls back to Ansi. The cases place the switch to Utf8 between AC1018 and
    // AC1021.
    EXPECT_EQ(encodingForDxfVersion(QString()), TextEncoding::Ansi);
    EXPECT_EQ(encodingForDxfVersion(QStringLiteral("AC1009")), TextEncoding::Ansi);
    EXPECT_EQ(encodingForDxfVersion(QStringLiteral("AC1018")), TextEncoding::Ansi);
    EXPECT_EQ(encodingForDxfVersion(QStringLiteral("AC1021")), TextEncoding::Utf8);
    EXPECT_EQ(encodingForDxfVersion(QStringLiteral("AC1032")), TextEncoding::Utf8);
}

} // namespace
} // namespace zelkova
