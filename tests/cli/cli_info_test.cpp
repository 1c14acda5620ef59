/*
 * Runs the command-line tool through runCli on small DXF files and checks its text and JSON
 * output, stderr and exit status. The CliInfo fixture writes each file into a fresh QTemporaryDir,
 * and runCli hands back the exit code with the captured stdout and stderr. A single drawing serves
 * the output tests: a layer table entry, a line and a circle. A table of cases then covers how a
 * read ended, and a last test checks the version option.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"
#include "tests/support/test_data.h"

namespace {

using zelkova::test::CliRun;
using zelkova::test::runCli;

class CliInfo : public ::testing::Test {
protected:
    // Writes the bytes under the temporary directory and returns the path that writeFileBytes
    // gives back, so a test can pass it straight to runCli.
    QString write(const char* name, const QByteArray& bytes)
    {
        return zelkova::test::writeFileBytes(m_dir.filePath(QString::fromLatin1(name)), bytes);
    }

    QTemporaryDir m_dir;
};

// The header sets version AC1015. Layer WALL has colour -3, reported as not visible, and linetype
// hidden, shown in upper case. The circle's layer DOOR is not in the table yet is listed with
// colour 7 and CONTINUOUS, which makes LayerAry 2 with WALL first.
const QByteArray Drawing("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
                         "0\nLAYER\n2\nWALL\n62\n-3\n6\nhidden\n0\nENDTAB\n0\nENDSEC\n"
                         "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nWALL\n10\n1\n0\nCIRCLE\n8\nDOOR\n40\n2\n"
                         "0\nENDSEC\n0\nEOF\n");

TEST_F(CliInfo, PrintsTheDrawingAsText)
{
    const CliRun run = runCli({QStringLiteral("info"), write("plan.dxf", Drawing)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("version: AC1015")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("encoding: ANSI")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("status: complete")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("LineAry          1\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("  WALL -3 HIDDEN no\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("  DOOR 7 CONTINUOUS yes\n")));
}

TEST_F(CliInfo, PrintsTheDrawingAsJson)
{
    const CliRun run = runCli({QStringLiteral("info"), write("plan.dxf", Drawing), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject info = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(info.value(u"version").toString(), QStringLiteral("AC1015"));
    // The JSON status must be empty (absent or blank) for a complete read, unlike the text form's
    // "status: complete".
    EXPECT_EQ(info.value(u"status").toString(), QString());
    const QJsonObject tables = info.value(u"tables").toObject();
    EXPECT_EQ(tables.value(u"LineAry").toInt(), 1);
    EXPECT_EQ(tables.value(u"CircleAry").toInt(), 1);
    EXPECT_EQ(tables.value(u"LayerAry").toInt(), 2);
    const QJsonArray layers = info.value(u"layers").toArray();
    ASSERT_EQ(layers.size(), 2);
    EXPECT_EQ(layers[0].toObject().value(u"name").toString(), QStringLiteral("WALL"));
    EXPECT_EQ(layers[0].toObject().value(u"color").toInt(), -3);
    EXPECT_EQ(layers[0].toObject().value(u"ltype").toString(), QStringLiteral("HIDDEN"));
    EXPECT_FALSE(layers[0].toObject().value(u"visible").toBool());
}

// The drawing above once loaded: the line from (1, 0) to (0, 0) on a layer that is off, and the
// circle of radius 2 about the origin, which alone sizes the extents.
TEST_F(CliInfo, PrintsTheLoadedTablesExtentsAndTiming)
{
    const CliRun text
        = runCli({QStringLiteral("info"), write("plan.dxf", Drawing), QStringLiteral("--timing")});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(
        text.out.contains(QStringLiteral("after the load:\n  LineAry          1\n  CircleAry        1\n"
                                         "  ArcAry           0\n  TextAry          0\n")))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("extents: (-2, -2) - (2, 2)\n")));
    EXPECT_TRUE(text.out.contains(QStringLiteral("timing: read ")));
    // Without --timing the output has no timing at all.
    EXPECT_FALSE(
        runCli({QStringLiteral("info"), write("plan.dxf", Drawing)}).out.contains(QStringLiteral("timing")));

    const CliRun json = runCli({QStringLiteral("info"), write("plan.dxf", Drawing), QStringLiteral("--json"),
        QStringLiteral("--timing")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject info = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(info.value(u"loaded").toObject().value(u"CircleAry").toInt(), 1);
    const QJsonObject extents = info.value(u"extents").toObject();
    EXPECT_EQ(extents.value(u"min").toArray(), (QJsonArray {-2.0, -2.0}));
    EXPECT_EQ(extents.value(u"max").toArray(), (QJsonArray {2.0, 2.0}));
    EXPECT_TRUE(info.value(u"timing").toObject().contains(u"passes_ms"));
}

TEST_F(CliInfo, ExitStatusTellsHowTheReadEnded)
{
    struct Case {
        const char* name;
        QByteArray bytes; // empty: the file is not written
        int exitCode;
        const char* error; // part of stderr
    };
    // Exit 1 for a file that was read but failed partway, and 2 for one that could not be read. A
    // DWG header gets the same binary-DXF message.
    const Case cases[] = {
        {"read_error", QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nabc\n"), 1, "7 行=10"},
        {"missing_file", QByteArray(), 2, "no such file"},
        {"binary_dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22), 2, "AutoCAD Binary DXF"},
        {"dwg", QByteArray("AC1032\0\0\0\0\0", 11), 2, "AutoCAD Binary DXF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty byte array marks the missing-file case, which points at a path that is never
        // written.
        const QString path
            = c.bytes.isEmpty() ? m_dir.filePath(QStringLiteral("missing.dxf")) : write(c.name, c.bytes);
        const CliRun run = runCli({QStringLiteral("info"), path});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.error))) << run.err.toStdString();
    }
    // info without a file argument is a usage error, exit 2.
    EXPECT_EQ(runCli({QStringLiteral("info")}).exitCode, 2);
}

TEST(CliVersion, PrintsTheProjectVersion)
{
    // Both spellings must print just the tool name and the compile-time ZELKOVA_VERSION, with exit
    // 0.
    for (const char* option : {"--version", "-v"}) {
        const CliRun run = runCli({QString::fromLatin1(option)});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_EQ(run.out, QStringLiteral("zelkova-cli " ZELKOVA_VERSION "\n")) << option;
    }
}

} // namespace
