/*
 * Tests of the preview command of zelkova-cli. Before each test, the fixture writes a drawing
 * holding a stored picture and reads that picture back with LoadDwgThumbnail as the expected
 * result. Each test runs the program and then checks the PNG it wrote, its exit code and its error
 * text. Failed runs must exit with 1 and usage errors with 2, and neither may leave an output file
 * behind.
 */
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "dwgpreview/dwg_cell_picture.h"
#include "dwgpreview/dwg_thumbnail.h"
#include "tests/cli/cli_run.h"
#include "tests/dwgpreview/dwg_fixture.h"
#include "tests/support/test_data.h"

namespace zelkova {
namespace {

class PreviewCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The 60x40 picture has a 1 wherever x equals 2*y or y is 20, and a 0 elsewhere; for
        // example (10,5) is 1, (11,5) is 0, and the whole of row 20 is 1.
        m_drawing = write("drawing.dwg", test::makeDwg(test::makeDib8(60, 40, 2, [](int x, int y) {
            return x == 2 * y || y == 20 ? 1 : 0;
        })));
        // If the drawing's own picture cannot be read, the test stops here, because every
        // comparison below needs it.
        ASSERT_TRUE(LoadDwgThumbnail(m_drawing, m_preview));
    }

    QString write(const char* name, const QByteArray& bytes)
    {
        return test::writeFileBytes(m_dir.filePath(QString::fromLatin1(name)), bytes);
    }

    QString pathOf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    static test::CliRun run(const QStringList& args)
    {
        // Each call prepends the preview subcommand, so tests pass only the arguments that follow
        // it.
        return test::runCli(QStringList {QStringLiteral("preview")} + args);
    }

    QTemporaryDir m_dir;
    QString m_drawing;
    QImage m_preview;
};

TEST_F(PreviewCommand, WritesTheStoredPictureAsItIs)
{
    const QString out = pathOf("out.png");
    ASSERT_EQ(run({m_drawing, QStringLiteral("-o"), out}).exitCode, 0);
    const QImage written(out);
    // Both images are converted to RGB32, so the comparison is by pixels, whatever format the
    // saved PNG loads back in.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), m_preview.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PreviewCommand, WritesTheCellPictureTheGridShows)
{
    // With --no-clip the expected picture is built with clip false, so each setting has its own
    // reference and its own output file.
    for (const bool clip : {true, false}) {
        SCOPED_TRACE(clip);
        const QString out = pathOf(clip ? "clip.png" : "whole.png");
        QStringList args {
            m_drawing, QStringLiteral("--cell"), QStringLiteral("45x30"), QStringLiteral("-o"), out};
        if (!clip) {
            args << QStringLiteral("--no-clip");
        }
        ASSERT_EQ(run(args).exitCode, 0);
        EXPECT_EQ(QImage(out).convertToFormat(QImage::Format_RGB32),
            cellPictureOf(m_preview, QSize(45, 30), colors::Black, clip));
    }
}

TEST_F(PreviewCommand, FileWithoutReadablePreviewFailsWithAMessage)
{
    const QString out = pathOf("none.png");
    // This file carries text after its leading code but no picture, so both the plain call and the
    // --cell call must exit 1 with the message.
    const QString old = write("old.dwg", "AC1012 and the rest of an old drawing");
    for (const QString& input : {old}) {
        SCOPED_TRACE(input.toStdString());
        for (const QStringList& extra :
            {QStringList {}, QStringList {QStringLiteral("--cell"), QStringLiteral("45x45")}}) {
            const test::CliRun result = run(QStringList {input, QStringLiteral("-o"), out} + extra);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_TRUE(result.err.contains(QStringLiteral("has no readable preview")))
                << result.err.toStdString();
            EXPECT_FALSE(QFile::exists(out));
        }
    }
}

// A missing file or a folder is named so; the drawing given as its own output stays as it was.
TEST_F(PreviewCommand, WhatCannotBeReadOrWrittenIsNamed)
{
    const QString out = pathOf("none.png");
    EXPECT_TRUE(run({pathOf("missing.dwg"), QStringLiteral("-o"), out})
                    .err.contains(QStringLiteral("missing.dwg: no such file")));
    EXPECT_TRUE(run({m_dir.path(), QStringLiteral("-o"), out}).err.contains(QStringLiteral(": is a folder")));
    EXPECT_FALSE(QFile::exists(out));
    const QByteArray before = test::readFileBytes(m_drawing);
    // Naming the drawing as its own output is refused with exit 1, and the byte comparison
    // afterwards shows the drawing was never overwritten.
    const test::CliRun same = run({m_drawing, QStringLiteral("-o"), m_drawing});
    EXPECT_EQ(same.exitCode, 1);
    EXPECT_TRUE(same.err.contains(QStringLiteral("is the input file"))) << same.err.toStdString();
    EXPECT_EQ(test::readFileBytes(m_drawing), before);
}

TEST_F(PreviewCommand, BadArgumentsAreUsageErrors)
{
    const QString out = pathOf("bad.png");
    // The cases are: no arguments; no -o; -o without a value; --cell without WxH; a zero width;
    // --no-clip without --cell; two inputs; and the unknown --size.
    const QStringList cases[] = {
        {},
        {m_drawing},
        {m_drawing, QStringLiteral("-o")},
        {m_drawing, QStringLiteral("-o"), out, QStringLiteral("--cell"), QStringLiteral("45")},
        {m_drawing, QStringLiteral("-o"), out, QStringLiteral("--cell"), QStringLiteral("0x45")},
        {m_drawing, QStringLiteral("-o"), out, QStringLiteral("--no-clip")},
        {m_drawing, m_drawing, QStringLiteral("-o"), out},
        {m_drawing, QStringLiteral("-o"), out, QStringLiteral("--size"), QStringLiteral("45x45")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const test::CliRun result = run(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(QStringLiteral("usage:")));
        // Every case uses the same output path, so an output left by any case also fails this
        // check in every case after it.
        EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace
} // namespace zelkova
