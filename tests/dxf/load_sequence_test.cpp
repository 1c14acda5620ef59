#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "dxf/block_expansion.h"
#include "dxf/color_mapping.h"
#include "dxf/draw_extents.h"
#include "dxf/dxf_probe.h"
#include "dxf/load_sequence.h"
#include "dxf/memory_budget.h"
#include "dxf/polyline_segments.h"
#include "dxf/tessellation.h"
#include "tests/dxf/drawing_fixtures.h"
#include "tests/dxf/dxf_fixture.h"
#include "tests/dxf/record_comparison.h"
#include "tests/support/test_data.h"

using namespace zelkova;
using namespace zelkova::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class LoadDxfDrawingTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        return writeFileBytes(m_dir.filePath(name), bytes);
    }

    QTemporaryDir m_dir;
};

QByteArray header(std::string_view version)
{
    return dxfLines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", version, "0", "ENDSEC"});
}

// A 1200 x 800 rectangle of lines.
QByteArray rectangle()
{
    return entitiesSection(dxfLines({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1200", "21", "0",
        "0", "LINE", "8", "0", "10", "1200", "20", "0", "11", "1200", "21", "800", "0", "LINE", "8", "0",
        "10", "0", "20", "800", "11", "0", "21", "0"}));
}

TEST_F(LoadDxfDrawingTest, StatusCaptionAndFittedView)
{
    TDrawing d;
    const DxfLoadResult r = LoadDxfDrawing(d, write(u"plan.dxf"_s, rectangle()));
    ASSERT_TRUE(r.loaded);
    EXPECT_FALSE(r.refused);
    EXPECT_TRUE(r.read.complete());
    EXPECT_TRUE(QRegularExpression(u"^dX=1200\\.00, dY=800\\.00 \\(\\d+\\.\\d\\dsec\\)$"_s)
                    .match(r.statusText)
                    .hasMatch())
        << r.statusText.toStdString();
    EXPECT_EQ(r.caption, u"plan.dxf ( 1200 x 800 )"_s);
    EXPECT_EQ(r.viewCentre, (TAcadPoint {600, 400, 0}));
    EXPECT_EQ(r.viewWidth, 1200.0);
    EXPECT_EQ(r.viewHeight, 800.0);
    EXPECT_EQ(d.DrawExtents[1], (TAcadPoint {1200, 800, 0}));
    EXPECT_EQ(loadStatusText(1200, 800, 0.5), u"dX=1200.00, dY=800.00 (0.50sec)"_s);
}

TEST_F(LoadDxfDrawingTest, WhichFilesAreRead)
{
    struct Case {
        const char* name;
        QString file;
        QByteArray bytes;
        bool loaded;
        QString status;
    };
    const Case cases[] = {
        {"lower_case_extension", u"a.dxf"_s, rectangle(), true, {}},
        {"upper_case_extension", u"B.DXF"_s, rectangle(), true, {}},
        {"other_extension", u"c.txt"_s, rectangle(), false, {}},
        {"dwg_named_dxf", u"d.dxf"_s, "AC1021\x00\x00\x00junk"_ba, false, u"AutoCAD Binary DXF"_s},
        {"binary_dxf", u"e.dxf"_s, "AutoCAD Binary DXF\r\n\x1a\x00"_ba, false, u"AutoCAD Binary DXF"_s},
        {"five_bytes_pass_the_kind_check", u"f.dxf"_s, "0\nEOF"_ba, true, u"dX=0.00, dY=0.00"_s},
        {"empty_drawing", u"g.dxf"_s, entitiesSection({}), true, u"dX=0.00, dY=0.00"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        const DxfLoadResult r = LoadDxfDrawing(d, write(c.file, c.bytes));
        EXPECT_EQ(r.loaded, c.loaded);
        EXPECT_EQ(r.refused, c.status == u"AutoCAD Binary DXF");
        EXPECT_TRUE(r.statusText.startsWith(c.status)) << r.statusText.toStdString();
        if (!c.loaded) {
            EXPECT_EQ(r.caption, c.file);
        }
    }
    TDrawing d;
    const DxfLoadResult missing = LoadDxfDrawing(d, m_dir.filePath(u"missing.dxf"_s));
    EXPECT_FALSE(missing.loaded);
    EXPECT_TRUE(missing.statusText.isEmpty());
}

TEST_F(LoadDxfDrawingTest, VersionChoosesTheEncoding)
{
    struct Case {
        const char* name;
        QByteArray head;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {"r2004", header("AC1018"), TextEncoding::Ansi},
        {"r2007", header("AC1021"), TextEncoding::Utf8},
        {"r2018", header("AC1032"), TextEncoding::Utf8},
        {"no_version", {}, TextEncoding::Ansi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        const DxfLoadResult r = LoadDxfDrawing(d, write(u"v.dxf"_s, c.head + rectangle()));
        EXPECT_TRUE(r.loaded);
        EXPECT_EQ(r.encoding, c.encoding);
    }
}

// Block polylines become block lines before expansion; model polylines and their bulge arcs come
// before the curve passes, so an arc seen from below is turned into chords and mapped.
TEST_F(LoadDxfDrawingTest, PassesRunInOrderAndEmptyWhatTheyConsume)
{
    const QByteArray text
        = dxfLines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "OFF", "62",
              "-3", "70", "0", "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2",
              "P", "8", "0", "10", "0", "20", "0", "0", "LWPOLYLINE", "8", "0", "90", "2", "10", "0", "20",
              "0", "10", "5", "20", "0", "0", "ENDBLK", "0", "ENDSEC"})
        + entitiesSection(dxfLines({"0", "INSERT", "8", "R", "62", "1", "2", "P", "10", "100", "20", "0", "0",
            "LWPOLYLINE", "8", "OFF", "90", "2", "10", "0", "20", "0", "42", "1", "10", "2", "20", "0", "210",
            "0", "220", "0", "230", "-1", "0", "ELLIPSE", "8", "0", "10", "0", "20", "0", "11", "1", "21",
            "0", "40", "1", "41", "0", "42", "6.283185307179586", "0", "SPLINE", "8", "0", "70", "8", "10",
            "0", "20", "0", "10", "1", "20", "1"}));
    TDrawing d;
    const DxfLoadResult r = LoadDxfDrawing(d, write(u"order.dxf"_s, text));
    ASSERT_TRUE(r.loaded);
    // The block polyline's segment, placed at (100, 0), on the reference's layer.
    const auto placed = std::find_if(d.LineAry.begin(), d.LineAry.end(), [](const TAcadLineBlk& l) {
        return l.st == TAcadPoint {100, 0, 0};
    });
    ASSERT_NE(placed, d.LineAry.end());
    EXPECT_EQ(placed->ed, (TAcadPoint {105, 0, 0}));
    EXPECT_EQ(placed->layer, u"R"_s);
    // The bulge arc seen from below: chords, mirrored in x, and the arc hidden.
    ASSERT_EQ(d.ArcAry.size(), 1u);
    EXPECT_EQ(d.ArcAry[0].code67, -1);
    const auto chords = std::count_if(
        d.LineAry.begin(), d.LineAry.end(), [](const TAcadLineBlk& l) { return l.layer == u"OFF"; });
    EXPECT_EQ(chords, 19); // 180 degrees in steps of 10: n = 18, plus the last chord
    const auto chord = std::find_if(
        d.LineAry.begin(), d.LineAry.end(), [](const TAcadLineBlk& l) { return l.layer == u"OFF"; });
    EXPECT_EQ(chord->st, (TAcadPoint {0, 0, 0}));
    EXPECT_NEAR(chord->ed.x, -(1 - std::cos(10 * DegToRad)), 1e-12) << "mirrored in x";
    EXPECT_EQ(chord->PenColor, makeScreenColor(0, 255, 0)) << "pens come last; -3 draws as 3";
    // 19 chords, 36 ellipse chords, 1 spline segment, 1 block line.
    EXPECT_EQ(d.LineAry.size(), 19u + 36u + 1u + 1u);
    // The chords lie on a layer that is off: the extents are the ellipse's and the block line's.
    expectPointNear(d.DrawExtents[0], {-1, -1, 0}, 1e-12);
    expectPointNear(d.DrawExtents[1], {105, 1, 0}, 1e-12);

    EXPECT_TRUE(d.BlkLwpAry.empty());
    EXPECT_TRUE(d.BlkLwpVerAry.empty());
    EXPECT_TRUE(d.LwpAry.empty());
    EXPECT_TRUE(d.LwpVerAry.empty());
    EXPECT_TRUE(d.EllipseAry.empty());
    EXPECT_TRUE(d.BlkInsertAry.empty());
    EXPECT_TRUE(d.ModelInsertAry.empty());
    EXPECT_TRUE(d.BlockAry.empty());
    EXPECT_TRUE(d.SplineAry.empty());
    EXPECT_FALSE(d.BlkLineAry.empty()) << "block lines stay until the next read";

    // The layer list is taken before expansion adds the reference's layer "R" (whose own colour
    // kept the reader from looking the layer up).
    ASSERT_EQ(r.layers.size(), 2u);
    EXPECT_EQ(r.layers[0].name, u"OFF"_s);
    EXPECT_EQ(r.layers[0].color, makeScreenColor(0, 255, 0));
    EXPECT_FALSE(r.layers[0].checked);
    EXPECT_EQ(r.layers[1].name, u"0"_s);
    ASSERT_EQ(d.LayerAry.size(), 3u);
    EXPECT_EQ(d.LayerAry[2].Name, u"R"_s);
}

// References multiply: 3.4 KB of them expanded to a million lines (200 MB) and 80 KB to billions,
// found by fuzz_dxf_load's heap bound. A drawing whose expansion would add more records than the
// limit (lines, circles, arcs, texts and the nested references prepared on the way) now fails to
// load with the load error, before anything is expanded; at the limit it loads.
TEST_F(LoadDxfDrawingTest, BlockExpansionBeyondTheLimitFailsToLoad)
{
    struct Case {
        const char* name;
        QByteArray text;
        std::size_t limit;
        bool loaded;
        std::size_t lines;
    };
    const Case cases[] = {
        {"at_the_limit", referencesOfReferences(20, 20, 20), 20 * 20 * 20 + 20 * 20, true, 20 * 20 * 20},
        {"one_over_the_limit", referencesOfReferences(20, 20, 20), 20 * 20 * 20 + 20 * 20 - 1, false, 0},
        {"billions_of_lines", referencesOfReferences(2000, 2000, 2000), MaxExpandedRecords, false, 0},
        {"millions_of_empty_references", referencesOfReferences(2100, 2100, 0), MaxExpandedRecords, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        const QString path = write(u"blocks.dxf"_s, c.text);
        const DxfLoadResult r = LoadDxfDrawing(d, path, {}, c.limit);
        EXPECT_EQ(r.loaded, c.loaded);
        EXPECT_TRUE(r.read.complete());
        EXPECT_EQ(r.errorCaption, c.loaded ? QString() : u"情報xx"_s);
        EXPECT_EQ(r.errorText, c.loaded ? QString() : path + u"\r 読み込みエラーです"_s);
        EXPECT_EQ(r.failureReason.contains(u"would expand to more than"_s), !c.loaded)
            << qPrintable(r.failureReason);
        if (c.loaded) {
            EXPECT_EQ(d.LineAry.size(), c.lines);
        }
    }
}

// Minimal records multiply: an ELLIPSE of one group becomes 36 chords of a few hundred bytes
// each. Under a small limit, a small file of them fails to load with the reason, rather than
// taking the memory; the same file loads under the machine's own limit.
TEST_F(LoadDxfDrawingTest, PassesThatWouldPassTheMemoryLimitFailTheLoad)
{
    QByteArray records;
    for (int i = 0; i < 2000; ++i) {
        records += "0\nELLIPSE\n11\n1\n";
    }
    const QString path = write(u"ellipses.dxf"_s, entitiesSection(records));
    {
        // The 2000 ellipses take under 1 MiB as records, their 72,000 chords far more.
        const ScopedMemoryLimit limit(2 * 1024 * 1024);
        TDrawing d;
        const DxfLoadResult r = LoadDxfDrawing(d, path);
        EXPECT_FALSE(r.loaded);
        EXPECT_TRUE(r.read.complete());
        EXPECT_EQ(r.errorCaption, u"情報xx"_s);
        EXPECT_TRUE(r.failureReason.contains(u"MB of memory"_s)) << qPrintable(r.failureReason);
        EXPECT_TRUE(d.LineAry.empty());
        EXPECT_THROW(
            {
                TDrawing again;
                readDxf(again, entitiesSection(records));
                RunPreparationPasses(again);
            },
            MemoryBudgetExceeded);
    }
    TDrawing d;
    const DxfLoadResult r = LoadDxfDrawing(d, path);
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(d.LineAry.size(), 2000u * 36);
}

// The reader's tables are held to the same limit: the read stops, and the load fails.
TEST_F(LoadDxfDrawingTest, ReaderTablesThatWouldPassTheMemoryLimitFailTheLoad)
{
    QByteArray records;
    for (int i = 0; i < 20000; ++i) {
        records += "0\nLINE\n";
    }
    const QString path = write(u"lines.dxf"_s, entitiesSection(records));
    const ScopedMemoryLimit limit(256 * 1024);
    TDrawing d;
    const DxfLoadResult r = LoadDxfDrawing(d, path);
    EXPECT_FALSE(r.loaded);
    EXPECT_TRUE(r.read.overMemoryLimit);
    EXPECT_EQ(r.read.status, u"error"_s);
    EXPECT_EQ(r.errorCaption, u"情報xx"_s);
    EXPECT_TRUE(r.failureReason.contains(u"MB of memory"_s)) << qPrintable(r.failureReason);
}

TEST(MemoryBudget, DefaultIsHalfThePhysicalMemoryAtMost)
{
    const std::size_t physical = physicalMemoryBytes();
    ASSERT_GT(physical, 0u);
    EXPECT_GT(defaultMemoryLimitBytes(), 0u);
    EXPECT_LE(defaultMemoryLimitBytes(), physical / 2);
    {
        const ScopedMemoryLimit limit(12345);
        EXPECT_EQ(memoryLimitBytes(), 12345u);
        EXPECT_THROW(checkMemoryBudget(12346), MemoryBudgetExceeded);
        EXPECT_NO_THROW(checkMemoryBudget(12345));
    }
    EXPECT_EQ(memoryLimitBytes(), defaultMemoryLimitBytes());
}

// An ellipse whose end parameter lies a turn or more before its start (7 and 0, 12 and -12,
// 1e308 and -1e308) counted a negative number of chords as a huge one, and the whole drawing
// failed to load. It is skipped, and the rest of the drawing loads.
TEST_F(LoadDxfDrawingTest, EllipsesEndingATurnBeforeTheirStartLeaveTheRestLoaded)
{
    QByteArray body;
    for (const auto& [start, end] : {std::pair {"7", "0"}, {"12", "-12"}, {"1e308", "-1e308"}}) {
        body += dxfLines({"0", "ELLIPSE", "8", "0", "10", "0", "20", "0", "11", "10", "21", "0", "40", "0.5",
            "41", start, "42", end});
    }
    body += dxfLines({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "100", "21", "50"});
    TDrawing d;
    const DxfLoadResult r = LoadDxfDrawing(d, write(u"ellipses.dxf"_s, entitiesSection(body)));
    ASSERT_TRUE(r.loaded) << qPrintable(r.failureReason);
    ASSERT_EQ(d.LineAry.size(), 1u);
    EXPECT_EQ(d.LineAry[0].ed.x, 100.0);
}

// What is not a regular file is named so, and a pipe does not block the load.
TEST_F(LoadDxfDrawingTest, PathsThatAreNoRegularFilesSayWhatTheyAre)
{
    TDrawing d;
    EXPECT_EQ(LoadDxfDrawing(d, m_dir.filePath(u"none.dxf"_s)).failureReason, u"no such file"_s);
    const QString folder = m_dir.filePath(u"folder.dxf"_s);
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(LoadDxfDrawing(d, folder).failureReason, u"is a folder"_s);
#ifdef Q_OS_UNIX
    const QString pipe = m_dir.filePath(u"pipe.dxf"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const DxfLoadResult r = LoadDxfDrawing(d, pipe);
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.failureReason, u"is not a regular file"_s);
    EXPECT_EQ(GetDxfVersion(pipe).ok, false);
    EXPECT_TRUE(ReadFileHead(pipe).isEmpty());
    const DxfReadResult read = ReadDxfFile(d, pipe, TextEncoding::Ansi);
    EXPECT_EQ(read.failureReason, u"is not a regular file"_s);
#endif
}

// The layer list looked every layer up again by scanning the table: quadratic in the layers
// (found with the drawing of ExpandModelInserts.ManyLayersAndReferences). A layer that is off
// is unchecked, and only the first layer of a name counts.
TEST_F(LoadDxfDrawingTest, LayerListOfManyLayers)
{
    constexpr int Count = 20000;
    QByteArray layers = dxfLines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER"});
    for (int i = 0; i < Count; ++i) {
        const QByteArray name = "L" + QByteArray::number(i);
        const QByteArray color = QByteArray::number(i % 2 == 0 ? 3 : -3);
        layers += dxfLines({"0", "LAYER", "2", name.constData(), "62", color.constData()});
    }
    layers += dxfLines({"0", "LAYER", "2", "L1", "62", "5", "0", "ENDTAB", "0", "ENDSEC"});
    TDrawing d;
    const DxfLoadResult r = LoadDxfDrawing(d, write(u"layers.dxf"_s, layers + rectangle()));
    ASSERT_TRUE(r.loaded);
    ASSERT_EQ(r.layers.size(), std::size_t {Count + 2}) << "the lines add layer 0";
    for (int i = 0; i < Count; ++i) {
        ASSERT_EQ(r.layers[static_cast<std::size_t>(i)].checked, i % 2 == 0) << "layer L" << i;
    }
    EXPECT_FALSE(r.layers[Count].checked) << "the first L1 is off";
    EXPECT_TRUE(r.layers[Count + 1].checked);
}

// Every ASCII drawing of the shared test data loads to a status line and finite extents; the
// binary ones are refused.
TEST(LoadSharedDrawings, EveryFileGivesAStatusLine)
{
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    const QDir dir(sharedTestDataDir() + u"dxf"_s);
    const QStringList files = dir.entryList({u"*.dxf"_s, u"*.DXF"_s}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    const QRegularExpression status(u"^dX=\\d+\\.\\d\\d, dY=\\d+\\.\\d\\d \\(\\d+\\.\\d\\dsec\\)$"_s);
    int loaded = 0;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        TDrawing d;
        const DxfLoadResult r = LoadDxfDrawing(d, path);
        if (!isAsciiDxf(path)) {
            EXPECT_TRUE(r.refused);
            EXPECT_EQ(r.statusText, u"AutoCAD Binary DXF"_s);
            continue;
        }
        ++loaded;
        EXPECT_TRUE(r.loaded);
        EXPECT_TRUE(status.match(r.statusText).hasMatch()) << r.statusText.toStdString();
        EXPECT_TRUE(std::isfinite(r.viewWidth) && std::isfinite(r.viewHeight));
        EXPECT_TRUE(d.BlockAry.empty() && d.LwpAry.empty() && d.SplineAry.empty());

        // The load sweeps the tables once for extents and pens; the two passes on their own agree.
        TDrawing again = d;
        CalcDrawExtents(again);
        ResolveEntityPens(again);
        EXPECT_EQ(again.DrawExtents, d.DrawExtents);
        for (std::size_t i = 0; i < d.LineAry.size(); ++i) {
            ASSERT_EQ(again.LineAry[i].PenColor, d.LineAry[i].PenColor);
            ASSERT_EQ(again.LineAry[i].PenStyle, d.LineAry[i].PenStyle);
            ASSERT_EQ(again.LineAry[i].layindex, d.LineAry[i].layindex);
        }
        for (std::size_t i = 0; i < d.TextAry.size(); ++i) {
            ASSERT_EQ(again.TextAry[i].PenColor, d.TextAry[i].PenColor);
        }
    }
    EXPECT_GE(loaded, 50);
}

// The preparation passes one at a time, in their order, each consumed table emptied after its pass.
void passesOneByOne(TDrawing& d)
{
    BlockPolylinesToSegments(d);
    d.BlkLwpAry.clear();
    d.BlkLwpVerAry.clear();
    PolylinesToSegments(d);
    d.LwpAry.clear();
    d.LwpVerAry.clear();
    EllipsesToSegments(d, 10.0);
    d.EllipseAry.clear();
    ArcsToSegments(d, 10.0, false);
    CirclesToSegments(d, 10.0, false);
    SegmentsOcsToWcs(d);
    TextsOcsToWcs(d);
    ExpandModelInserts(d);
    try {
        ExpandBlocks(d);
    } catch (const std::exception&) {
    }
    d.BlkInsertAry.clear();
    d.ModelInsertAry.clear();
    d.BlockAry.clear();
    FacesToSegments(d);
    d.FaceAry.clear();
    LeadersToSegments(d);
    d.LeaderAry.clear();
    SolidsToSegments(d);
    d.SolidAry.clear();
    SplinesToSegments(d);
    d.SplineAry.clear();
    CalcDrawExtents(d);
    ResolveEntityPens(d);
}

// Runs the preparation passes on drawing and, on a copy, the passes one by one: the same records,
// bit for bit, and the same extents and layers.
void expectPassesAsOneByOne(TDrawing& drawing)
{
    TDrawing reference = drawing;
    RunPreparationPasses(drawing);
    passesOneByOne(reference);
    expectSameTable(drawing.LineAry, reference.LineAry);
    expectSameTable(drawing.CircleAry, reference.CircleAry);
    expectSameTable(drawing.ArcAry, reference.ArcAry);
    expectSameTable(drawing.TextAry, reference.TextAry);
    EXPECT_TRUE(same(drawing.DrawExtents[0], reference.DrawExtents[0]));
    EXPECT_TRUE(same(drawing.DrawExtents[1], reference.DrawExtents[1]));
    EXPECT_EQ(drawing.LayerAry.size(), reference.LayerAry.size());
}

// The load grows the tables once, maps the pages in on the side and folds the coordinate mapping,
// the extents and the pens into one closing sweep: record for record, bit for bit, it gives what
// the passes give one at a time.
TEST(LoadSharedDrawings, EqualsThePassesOneByOne)
{
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    const QDir dir(sharedTestDataDir() + u"dxf"_s);
    for (const QString& name : dir.entryList({u"*.dxf"_s, u"*.DXF"_s}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        if (!isAsciiDxf(path)) {
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        TDrawing loaded;
        ReadDxfFile(loaded, path, encodingForDxfVersion(GetDxfVersion(path).version));
        expectPassesAsOneByOne(loaded);
    }
}

// A drawing large enough for the load to map pages in and stamp pens on a second thread: layers
// on, off and with linetypes, colours by layer and by block, segments seen from below (mapped in
// the closing sweep), arcs, circles and texts mixed with records that stay hidden.
TEST(LoadLargeDrawing, EqualsThePassesOneByOne)
{
    TDrawing d;
    d.LayerAry = {makeDefaultLayer(u"0"_s), makeDefaultLayer(u"OFF"_s), makeDefaultLayer(u"DASHED"_s)};
    d.LayerAry[1].color = -3;
    d.LayerAry[1].visible = false;
    d.LayerAry[2].ltype = u"DASHED"_s;
    d.LayerAry[2].color = 5;
    const QString layers[] = {u"0"_s, u"OFF"_s, u"DASHED"_s, u"MISSING"_s};
    const SmallInt colors[] = {256, 0, 3, 7, -2};
    for (int i = 0; i < 160'000; ++i) {
        const double x = i % 1000;
        const double y = i / 1000;
        TAcadLineBlk& line = d.LineAry.emplace_back(
            lineRecord({x, y, 0}, {x + 0.5, y + 2, 1}, layers[i % 4], colors[i % 5]));
        if (i % 7 == 0) {
            line.code210 = {0, 0, -1};
        }
        line.code60 = i % 11 == 0 ? 1 : 0;
        if (i % 4 == 0) {
            d.ArcAry.push_back(arcRecord({x, -y, 0}, 1 + i % 3, i % 360, (i * 7) % 360));
            d.ArcAry.back().layer = layers[i % 3];
            d.CircleAry.push_back(circleRecord({-x, y, 0}, 0.25));
            d.TextAry.push_back(textRecord({x, y * 2, 0}, u"T"_s));
        }
    }
    expectPassesAsOneByOne(d);
    EXPECT_NE(d.LineAry[1].PenColor, d.LineAry[2].PenColor) << "pens were stamped";
}

TEST(LoadSharedDrawings, PinnedCountsAndExtents)
{
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    struct Case {
        const char* file;
        std::size_t lines, circles, arcs, texts;
        TAcadPoint min, max;
    };
    const Case cases[] = {
        // An arc seen from below: three chords, mirrored; the arc itself is hidden.
        {"arc1.dxf", 3, 0, 1, 0, {-650.81446847261509, 347.31722078748624, 0},
            {-650.76362418457472, 347.57637346311355, 0}},
        {"bed_double_180_200.dxf", 19, 0, 16, 0, {0, 0, 0}, {1.8, 2, 0}},
        {"M4x10_DIN933_f.dxf", 21, 0, 3, 0, {-4.0414520165000907, -10, 0}, {4.0414520165000916, 2.8, 0}},
        // Dimension pictures with their arrowheads.
        {"dim_sample.dxf", 69, 3, 4, 20, {-4, -12.093974124156089, 0}, {100, 106.20904796758531, 0}},
        {"custom_blocks.dxf", 16, 4, 0, 0, {-0.41421356237309492, -0.41421356237309492, 0},
            {11.49777516797268, 11.155586934136483, 0}},
        {"ellipse_z_extrusion_minus_1.dxf", 14, 0, 0, 0, {247.37958806807379, 525.67751865302432, 0},
            {290.98865161434873, 533.76774539982387, 0}},
        {"LWPOLYLINE-OCS.dxf", 76, 0, 4, 0, {597867.678, 3139150.565, 0},
            {611415.45981965552, 3153107.77, 0}},
        {"leader-mleader.dxf", 17, 0, 0, 2, {-21.121645731992039, -16, 0}, {145.6575716234652, 80, 0}},
        // Texts only: their estimated boxes size the drawing.
        {"caret_encoding.dxf", 0, 0, 0, 61, {0, -104.65, 0}, {81, 0, 0}},
        {"A_000217.dxf", 15386, 171, 10246, 899, {-2055.3044677472053, -589.65616756890131, 0},
            {2144.8736582131542, 986.82485995878574, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TDrawing d;
        const DxfLoadResult r
            = LoadDxfDrawing(d, sharedTestDataDir() + u"dxf/"_s + QString::fromLatin1(c.file));
        ASSERT_TRUE(r.loaded);
        EXPECT_EQ(d.LineAry.size(), c.lines);
        EXPECT_EQ(d.CircleAry.size(), c.circles);
        EXPECT_EQ(d.ArcAry.size(), c.arcs);
        EXPECT_EQ(d.TextAry.size(), c.texts);
        EXPECT_NEAR(d.DrawExtents[0].x, c.min.x, 1e-6);
        EXPECT_NEAR(d.DrawExtents[0].y, c.min.y, 1e-6);
        EXPECT_NEAR(d.DrawExtents[1].x, c.max.x, 1e-6);
        EXPECT_NEAR(d.DrawExtents[1].y, c.max.y, 1e-6);
    }
}

} // namespace
