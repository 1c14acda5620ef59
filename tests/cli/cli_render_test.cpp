#include <cstdio>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/cli/cli_run.h"
#include "tests/support/test_data.h"

namespace {

using namespace Qt::Literals::StringLiterals;

using zelkova::test::CliRun;
using zelkova::test::runCli;
using zelkova::test::runCliThroughShell;

QString fixture(const char* name)
{
    return zelkova::test::testDataDir() + u"render/"_s + QString::fromLatin1(name);
}

int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
    }
    return count;
}

struct GoldenCase {
    const char* name;
    const char* drawing;
    const char* golden;
    const char* size;
};

// The whole chain, from the file through the load and the passes to the picture, against
// pictures that were checked by eye. Set ZELKOVA_UPDATE_GOLDEN=1 to write them anew (and
// review the difference before committing it).
TEST(CliRender, PicturesMatchTheirGoldenImages)
{
    const GoldenCase cases[] = {
        {"lines_circles_arcs_polyline_linetypes_layer_off", "shapes.dxf", "shapes.png", "240x160"},
        {"texts_mtext_percent_codes_rotation", "texts.dxf", "texts.png", "320x200"},
    };
    QTemporaryDir dir;
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath(QString::fromLatin1(c.golden));
        const CliRun run = runCli(
            {u"render"_s, fixture(c.drawing), u"-o"_s, out, u"--size"_s, QString::fromLatin1(c.size)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(u"dX=200.00, dY=100.00 ("_s)) << run.out.toStdString();
        const QImage picture(out);
        if (qEnvironmentVariableIntValue("ZELKOVA_UPDATE_GOLDEN") == 1) {
            ASSERT_TRUE(picture.save(fixture(c.golden)));
            continue;
        }
#ifdef _WIN32
        // The glyphs come from the system's font rasteriser, not from the one the golden picture
        // was drawn with; the texts' placement is held by the render tests' pixel checks.
        if (QByteArrayView(c.name).startsWith("texts")) {
            std::printf("NOTICE: %s: golden picture not compared on Windows (other glyphs)\n", c.name);
            continue;
        }
#endif
        const QImage golden(fixture(c.golden));
        ASSERT_EQ(picture.size(), golden.size());
        EXPECT_EQ(differingPixels(picture, golden), 0);
    }
}

TEST(CliRender, WhiteModeAndLayerFilter)
{
    QTemporaryDir dir;
    const QString white = dir.filePath(u"white.png"_s);
    ASSERT_EQ(runCli({u"render"_s, fixture("shapes.dxf"), u"-o"_s, white, u"--white"_s}).exitCode, 0);
    const QImage whitePicture(white);
    ASSERT_EQ(whitePicture.size(), QSize(1024, 768));
    // Inside the frame every pixel is black or white.
    for (int y = 1; y < 767; ++y) {
        for (int x = 1; x < 1023; ++x) {
            const QRgb p = whitePicture.pixel(x, y) & 0xFFFFFF;
            ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << x << "," << y;
        }
    }

    const QString red = dir.filePath(u"red.png"_s);
    ASSERT_EQ(runCli({u"render"_s, fixture("shapes.dxf"), u"-o"_s, red, u"--layer"_s, u"RED"_s, u"--size"_s,
                         u"240x160"_s})
                  .exitCode,
        0);
    const QImage redPicture(red);
    int redPixels = 0;
    for (int y = 1; y < 159; ++y) {
        for (int x = 1; x < 239; ++x) {
            const QRgb p = redPicture.pixel(x, y) & 0xFFFFFF;
            ASSERT_TRUE(p == 0 || p == 0xFF0000) << x << "," << y;
            redPixels += p != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(redPixels, 100);
}

struct FailureCase {
    const char* name;
    QStringList args;
    int exitCode;
    QString message;
};

TEST(CliRender, FailuresGiveAMessageAndANonZeroStatus)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"out.png"_s);
    const QString folder = dir.filePath(u"folder.dxf"_s);
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString text = dir.filePath(u"drawing.txt"_s);
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0\nEOF\n");
    }
    const FailureCase cases[] = {
        {"missing_file", {u"render"_s, dir.filePath(u"absent.dxf"_s), u"-o"_s, out}, 1, u"no such file"_s},
        {"dwg_named_dxf", {u"render"_s, fixture("not_a_dxf.dxf"), u"-o"_s, out}, 1, u"AutoCAD Binary DXF"_s},
        {"folder", {u"render"_s, folder, u"-o"_s, out}, 1, u"folder.dxf: is a folder"_s},
        {"other_extension", {u"render"_s, text, u"-o"_s, out}, 1, u"not a .dxf file"_s},
        {"no_output", {u"render"_s, fixture("shapes.dxf")}, 2, u"-o OUT.png"_s},
        {"bad_size", {u"render"_s, fixture("shapes.dxf"), u"-o"_s, out, u"--size"_s, u"0x10"_s}, 2,
            u"--size"_s},
        {"unwritable_output",
            {u"render"_s, fixture("shapes.dxf"), u"-o"_s, dir.filePath(u"no/such/dir/x.png"_s)}, 1,
            u"cannot write"_s},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}

// `render b.dxf -o b.dxf` replaced the drawing with a picture. An output that is the input under
// any name (another path to it, a symbolic or a hard link) is refused, and the drawing stays.
TEST(CliRender, TheInputIsNeverWrittenOver)
{
    QTemporaryDir dir;
    const QString drawing = dir.filePath(u"b.dxf"_s);
    ASSERT_TRUE(QFile::copy(fixture("shapes.dxf"), drawing));
    const QByteArray before = zelkova::test::readFileBytes(drawing);
#ifdef Q_OS_UNIX
    // (On Windows QFile::link makes a shell shortcut, a file of its own.)
    ASSERT_TRUE(QFile::link(drawing, dir.filePath(u"soft.dxf"_s)));
    ASSERT_EQ(::link(QFile::encodeName(drawing).constData(),
                  QFile::encodeName(dir.filePath(u"hard.png"_s)).constData()),
        0);
#endif
    for (const QString& out : QStringList {drawing, dir.path() + u"/./b.dxf"_s,
             dir.path() + u"/../"_s + QDir(dir.path()).dirName() + u"/b.dxf"_s, dir.filePath(u"soft.dxf"_s),
             dir.filePath(u"hard.png"_s)}) {
        SCOPED_TRACE(out.toStdString());
        if (!QFile::exists(out)) {
            continue;
        }
        const CliRun run = runCli({u"render"_s, drawing, u"-o"_s, out});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(u"is the input file"_s)) << run.err.toStdString();
        EXPECT_EQ(zelkova::test::readFileBytes(drawing), before);
    }
#ifdef Q_OS_UNIX
    // Through a link to the drawing as the input, the drawing itself is refused as the output.
    const CliRun run = runCli({u"render"_s, dir.filePath(u"soft.dxf"_s), u"-o"_s, drawing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(zelkova::test::readFileBytes(drawing), before);
#endif
}

#ifdef Q_OS_UNIX
// A pipe blocked the reading commands for good; every one refuses it at once.
TEST(CliRender, PipesAreRefusedByEveryCommand)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(u"pipe.dxf"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QStringList& args :
        {QStringList {u"render"_s, pipe, u"-o"_s, dir.filePath(u"o.png"_s)}, QStringList {u"info"_s, pipe},
            QStringList {u"preview"_s, pipe, u"-o"_s, dir.filePath(u"o.png"_s)}}) {
        SCOPED_TRACE(args.first().toStdString());
        const CliRun run = runCli(args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(u"pipe.dxf: is not a regular file"_s)) << run.err.toStdString();
    }
}

// A Shift-JIS file name (not UTF-8) from an archive made on Windows: opened by its bytes, shown
// with replacement characters.
TEST(CliRender, NamesThatAreNotUtf8OpenByTheirBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(fixture("shapes.dxf"), dir.filePath(u"plain.dxf"_s)));
    const CliRun made
        = runCliThroughShell(u"cp \"$1/plain.dxf\" \"$1/z$(printf '\\202\\240').dxf\""_s, {dir.path()});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString out = dir.filePath(u"out.png"_s);
    const CliRun run
        = runCliThroughShell(u"exec \"$0\" render \"$1\"/z?*.dxf -o \"$2\""_s, {dir.path(), out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QImage(out).size() == QSize(1024, 768));
    const CliRun info = runCliThroughShell(u"exec \"$0\" info \"$1\"/z?*.dxf"_s, {dir.path()});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(u"file: z\uFFFD\uFFFD.dxf"_s)) << info.out.toStdString();
}
#endif

// The load error named no reason and printed a carriage return that sent the cursor back over
// the file name. The message names the reason on one line.
TEST(CliRender, LoadErrorsNameTheirReasonOnOneLine)
{
    QTemporaryDir dir;
    QByteArray text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nC\n";
    for (int i = 0; i < 2000; ++i) {
        text += "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
    }
    text += "0\nENDBLK\n0\nBLOCK\n2\nB\n";
    for (int i = 0; i < 2000; ++i) {
        text += "0\nINSERT\n2\nC\n";
    }
    text += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 2000; ++i) {
        text += "0\nINSERT\n2\nB\n";
    }
    text += "0\nENDSEC\n0\nEOF\n";
    const QString drawing = zelkova::test::writeFileBytes(dir.filePath(u"blocks.dxf"_s), text);
    const CliRun run = runCli({u"render"_s, drawing, u"-o"_s, dir.filePath(u"o.png"_s)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.contains(u'\r')) << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains(u"blocks.dxf: cannot be loaded: the block references would expand to more than"_s))
        << run.err.toStdString();
}

// Every ASCII drawing of the shared collection renders; the binary ones are refused.
TEST(CliRender, SharedDrawingsRenderOrAreRefused)
{
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    QTemporaryDir dir;
    const QDir drawings(zelkova::test::sharedTestDataDir() + u"dxf"_s);
    const QStringList files = drawings.entryList({u"*.dxf"_s, u"*.DXF"_s}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString out = dir.filePath(u"out.png"_s);
        const CliRun run
            = runCli({u"render"_s, drawings.filePath(name), u"-o"_s, out, u"--size"_s, u"320x240"_s});
        if (name.contains(u"bin", Qt::CaseInsensitive)) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(u"AutoCAD Binary DXF"_s)) << run.err.toStdString();
            continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(QImage(out).size(), QSize(320, 240));
    }
}

} // namespace
