/*
 * Exercises the DXF reader through test::readDxf, ReadDxfBuffer and ReadDxfFile. The tests cover
 * which sections and marks decide where an entity lands: the drawing arrays, the Blk arrays or
 * nowhere. They also cover how layer colours settle on entities, how each entity kind maps its
 * group codes, how numbers are parsed and how bad values are reported with line numbers. Each test
 * builds text with dxfLines and entitiesSection, reads it into a fresh TDrawing, and inspects the
 * arrays and the DxfReadResult fields. The last groups sweep truncated, random and chunked input
 * and the shared test drawings.
 */
#include <cstring>
#include <memory>
#include <random>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "dxf/dxf_constants.h"
#include "dxf/dxf_probe.h"
#include "dxf/dxf_reader.h"
#include "tests/dxf/dxf_fixture.h"
#include "tests/support/test_data.h"

namespace zelkova {
namespace {

using test::dxfLines;
using test::entitiesSection;
using test::readDxf;

// Builds a QString from UTF-8 source text, so the Japanese messages and names compare as written.
QString qs(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Shared TABLES section for several tests. Its LTYPE table holds an entry named LAYER, which must
// not be taken for a layer. The layers have known colours: 0 is 7, RED is 1, OFF is -3, FROZEN is
// 5 with group 70 set to 1, and 3 is 3 with no line type.
const QByteArray LayerTable = dxfLines({
    "0", "SECTION", "2", "TABLES", //
    "0", "TABLE", "2", "LTYPE", "0", "LTYPE", "2", "LAYER", "0", "ENDTAB", // an LTYPE named LAYER
    "0", "TABLE", "2", "LAYER", //
    "0", "LAYER", "2", "0", "62", "7", "6", "continuous", //
    "0", "LAYER", "2", "RED", "62", "1", "6", "dashed", //
    "0", "LAYER", "2", "OFF", "62", "-3", "70", "0", //
    "0", "LAYER", "2", "FROZEN", "62", "5", "70", "1", //
    "0", "LAYER", "2", "3", "62", "3", //
    "0", "ENDTAB", "0", "ENDSEC", //
});

// ---------------------------------------------------------------------------------------------
// Marks and sections

TEST(ReadDxf, HeaderVersion)
{
    struct Case {
        const char* name;
        QByteArray text;
        QString version;
    };
    // Only the first $ACADVER after the HEADER mark is kept, and one before the mark is not taken.
    // Groups 3 and 70 between the variable and a group 1 are passed over, so the next group 1
    // gives the version. This differs from GetDxfVersionFromBytes, which returns nothing for a
    // group 3 value.
    const Case cases[] = {
        {"version", dxfLines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC"}),
            qs("AC1015")},
        {"second_variable_is_ignored",
            dxfLines({"2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$ACADVER", "1", "AC1032"}),
            qs("AC1015")},
        {"variable_before_header_is_ignored", dxfLines({"9", "$ACADVER", "1", "AC1009", "2", "HEADER"}),
            QString()},
        {"next_group_1_after_the_mark",
            dxfLines({"2", "HEADER", "9", "$ACADVER", "3", "x", "70", "1", "1", "AC1024"}), qs("AC1024")},
        {"none", dxfLines({"0", "SECTION", "2", "HEADER", "0", "ENDSEC", "0", "EOF"}), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        const DxfReadResult result = readDxf(d, c.text);
        EXPECT_EQ(result.status, QString());
        EXPECT_EQ(result.version, c.version);
    }
}

TEST(ReadDxf, SectionsDecideWhatIsRead)
{
    struct Case {
        const char* name;
        QByteArray text;
        std::size_t lines;
        std::size_t blockLines;
    };
    // One LINE on layer 0, reused in every case. It counts in LineAry when read in an entities
    // section, and in BlkLineAry when read in a block body.
    const QByteArray line = dxfLines({"0", "LINE", "8", "0", "10", "1"});
    // A LINE outside any section, in the HEADER or after ENDSEC is not kept. A lone 2/ENTITIES
    // pair turns entity reading on, even past the EOF pair. After ENDBLK, still inside BLOCKS, a
    // LINE goes to neither array. A code line that is not a number is skipped together with its
    // value line, and the LINE is still read.
    const Case cases[] = {
        {"entities_section", entitiesSection(line), 1, 0},
        {"outside_any_section", line + dxfLines({"0", "EOF"}), 0, 0},
        {"in_the_header", dxfLines({"0", "SECTION", "2", "HEADER"}) + line + dxfLines({"0", "ENDSEC"}), 0, 0},
        {"after_endsec", entitiesSection({}) + line, 0, 0},
        {"past_the_eof_pair", dxfLines({"0", "EOF", "2", "ENTITIES"}) + line, 1, 0},
        {"block_body",
            dxfLines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B"}) + line
                + dxfLines({"0", "ENDBLK", "0", "ENDSEC"}),
            0, 1},
        {"between_blocks",
            dxfLines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B"}) + line
                + dxfLines({"0", "ENDBLK"}) + line,
            0, 1},
        {"code_line_not_a_number_is_skipped_with_its_value",
            entitiesSection(dxfLines({"0", "LINE", "x", "0", "10", "1"})), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        EXPECT_EQ(readDxf(d, c.text).status, QString());
        EXPECT_EQ(d.LineAry.size(), c.lines);
        EXPECT_EQ(d.BlkLineAry.size(), c.blockLines);
    }
}

TEST(ReadDxf, BlockDefinitions)
{
    // EMPTY has a layer, a line type and a base point but no body. B holds a LINE, an INSERT of
    // EMPTY and a 3DFACE. The drawing then holds a LINE and an INSERT of B.
    const QByteArray text = dxfLines({
        "0", "SECTION", "2", "BLOCKS", //
        "0", "BLOCK", "8", "L1", "2", "EMPTY", "6", "dashed", "10", "1", "20", "2", "30", "3", "70", "0", //
        "0", "ENDBLK", //
        "0", "BLOCK", "2", "B", //
        "0", "LINE", "8", "0", "10", "5", //
        "0", "INSERT", "2", "EMPTY", "8", "0", //
        "0", "3DFACE", "8", "0", "10", "1", // no block table: ignored with its groups
        "0", "ENDBLK", "0", "ENDSEC", //
        "0", "SECTION", "2", "ENTITIES", //
        "0", "LINE", "8", "0", //
        "0", "INSERT", "2", "B", //
        "0", "ENDSEC", "0", "EOF", //
    });
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    ASSERT_EQ(d.BlockAry.size(), 2u);
    const TBlockBlk& empty = d.BlockAry[0];
    EXPECT_EQ(empty.name, qs("EMPTY"));
    EXPECT_EQ(empty.layer, qs("L1"));
    // Line type names come out upper-cased, so dashed becomes DASHED.
    EXPECT_EQ(empty.ltype, qs("DASHED"));
    EXPECT_EQ(empty.base, (TAcadPoint {1, 2, 3}));
    EXPECT_TRUE(empty.InsertAry.empty());

    // The first entity of a definition is not lost to the end of the block header.
    ASSERT_EQ(d.BlkLineAry.size(), 1u);
    EXPECT_EQ(d.BlkLineAry[0].bname, qs("B"));
    EXPECT_EQ(d.BlkLineAry[0].st.x, 5.0);
    // An INSERT inside a definition goes onto that block's InsertAry, and dimBlkName holds the
    // name of the enclosing block.
    ASSERT_EQ(d.BlockAry[1].InsertAry.size(), 1u);
    EXPECT_EQ(d.BlockAry[1].InsertAry[0].name, qs("EMPTY"));
    EXPECT_EQ(d.BlockAry[1].InsertAry[0].dimBlkName, qs("B"));
    EXPECT_TRUE(d.FaceAry.empty());

    ASSERT_EQ(d.LineAry.size(), 1u);
    // A LINE of the drawing carries no block name.
    EXPECT_TRUE(d.LineAry[0].bname.isEmpty());
    ASSERT_EQ(d.ModelInsertAry.size(), 1u);
    // A reference of the drawing carries the name of the last definition read.
    EXPECT_EQ(d.ModelInsertAry[0].dimBlkName, qs("B"));
}

TEST(ReadDxf, ViewTable)
{
    // Groups 10 and 20 give the centre, 40 the height, 41 the width and 70 the flag. A VIEW with
    // only a name is still added.
    const QByteArray text = dxfLines({
        "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "VIEW", //
        "0", "VIEW", "2", "FRONT", "10", "1.5", "20", "2.5", "40", "10", "41", "20", "70", "1", //
        "0", "VIEW", "2", "TOP", //
        "0", "ENDTAB", "0", "ENDSEC", "0", "EOF", //
    });
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    ASSERT_EQ(d.ViewAry.size(), 2u);
    EXPECT_EQ(d.ViewAry[0].name, qs("FRONT"));
    EXPECT_EQ(d.ViewAry[0].center, (TAcadPoint {1.5, 2.5, 0}));
    EXPECT_EQ(d.ViewAry[0].height, 10.0);
    EXPECT_EQ(d.ViewAry[0].width, 20.0);
    EXPECT_EQ(d.ViewAry[0].code70, 1);
    EXPECT_EQ(d.ViewAry[1].name, qs("TOP"));
}

TEST(ReadDxf, StartsFromAnEmptyDrawing)
{
    TDrawing d;
    d.LineAry.resize(3);
    d.DrawExtents[1] = {4, 5, 6};
    // The reader empties the arrays it fills, so the three stale lines vanish, but DrawExtents
    // keeps its old value.
    EXPECT_EQ(readDxf(d, entitiesSection({})).status, QString());
    EXPECT_TRUE(d.LineAry.empty());
    EXPECT_EQ(d.DrawExtents[1], (TAcadPoint {4, 5, 6}));
}

TEST(ReadDxfFile, MissingFileGivesNoMessageAndTheDefaultLayer)
{
    TDrawing d;
    d.LineAry.resize(2);
    // A missing file gives no status and no message, yet the drawing is still cleared and given
    // the default layer 0 with colour 7.
    const DxfReadResult result
        = ReadDxfFile(d, QDir::temp().filePath(qs("zelkova-no-such-file.dxf")), TextEncoding::Ansi);
    EXPECT_EQ(result.status, QString());
    EXPECT_TRUE(result.messageText.isEmpty());
    EXPECT_TRUE(d.LineAry.empty());
    ASSERT_EQ(d.LayerAry.size(), 1u);
    EXPECT_EQ(d.LayerAry[0].Name, qs("0"));
    EXPECT_EQ(d.LayerAry[0].color, 7);
}

TEST(ReadDxfFile, FileThatCannotBeOpenedIsBusy)
{
    QTemporaryDir dir; // a folder exists but cannot be opened as a file
    TDrawing d;
    d.LineAry.resize(2);
    // A directory exists but cannot be read as a file. The reader reports busy with the DxfReport
    // caption and the in-use message, and still clears the drawing and adds layer 0.
    const DxfReadResult result = ReadDxfFile(d, dir.path(), TextEncoding::Ansi);
    EXPECT_EQ(result.status, qs("busy"));
    EXPECT_EQ(result.messageCaption, qs("DxfReport"));
    EXPECT_EQ(result.messageText, qs("DXFファイルは使用中です．"));
    EXPECT_TRUE(d.LineAry.empty());
    ASSERT_EQ(d.LayerAry.size(), 1u);
    EXPECT_EQ(d.LayerAry[0].Name, qs("0"));
}

// ---------------------------------------------------------------------------------------------
// Layer colours

TEST(ReadDxf, LayerTableEntries)
{
    TDrawing d;
    // The LTYPE entry named LAYER adds nothing, so exactly the five layer entries are kept.
    ASSERT_EQ(readDxf(d, LayerTable + dxfLines({"0", "EOF"})).status, QString());
    ASSERT_EQ(d.LayerAry.size(), 5u);
    struct Expected {
        const char* name;
        SmallInt color;
        SmallInt code70;
        const char* ltype;
        bool visible;
    };
    // Line types are upper-cased and default to CONTINUOUS. A layer is invisible when its colour
    // is negative (OFF) or its group 70 is 1 (FROZEN), and in both cases its colour stays as read.
    const Expected expected[] = {
        {"0", 7, 0, "CONTINUOUS", true},
        {"RED", 1, 0, "DASHED", true},
        {"OFF", -3, 0, "CONTINUOUS", false},
        {"FROZEN", 5, 1, "CONTINUOUS", false},
        {"3", 3, 0, "CONTINUOUS", true},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(d.LayerAry[i].Name, qs(expected[i].name));
        EXPECT_EQ(d.LayerAry[i].color, expected[i].color);
        EXPECT_EQ(d.LayerAry[i].code70, expected[i].code70);
        EXPECT_EQ(d.LayerAry[i].ltype, qs(expected[i].ltype));
        EXPECT_EQ(d.LayerAry[i].visible, expected[i].visible);
    }
}

TEST(ReadDxf, EntityColourSettling)
{
    struct Case {
        const char* name;
        QByteArray blockBody; // entities inside a block definition
        QByteArray entities; // entities of the drawing
        SmallInt color; // of the one line read
        std::size_t layers; // LayerAry size afterwards
    };
    // In the drawing, a line without 62 takes its layer's colour, a 62 of 0 stays 0, and an OFF
    // layer passes on its -3. A layer name not in LayerAry is added with colour 7, so the size
    // goes from 5 to 6; this includes a name that differs only in case. Inside a block, a line on
    // layer 0 takes layer 0's 7 even with its own 62 of 1. A 62 of 0 on layer 3 takes that layer's
    // 3.
    const Case cases[] = {
        {"by_layer", {}, dxfLines({"0", "LINE", "8", "RED"}), 1, 5},
        {"own_colour", {}, dxfLines({"0", "LINE", "8", "RED", "62", "4"}), 4, 5},
        {"by_block_outside_blocks_stays", {}, dxfLines({"0", "LINE", "8", "RED", "62", "0"}), 0, 5},
        {"layer_off_gives_negative", {}, dxfLines({"0", "LINE", "8", "OFF"}), -3, 5},
        {"frozen_layer_keeps_colour", {}, dxfLines({"0", "LINE", "8", "FROZEN"}), 5, 5},
        {"unlisted_layer_is_added", {}, dxfLines({"0", "LINE", "8", "NEW"}), 7, 6},
        {"layer_name_case_matters", {}, dxfLines({"0", "LINE", "8", "red"}), 7, 6},
        {"block_layer_0_by_layer", dxfLines({"0", "LINE", "8", "0"}), {}, 7, 5},
        {"block_by_block_takes_its_layer", dxfLines({"0", "LINE", "8", "3", "62", "0"}), {}, 3, 5},
        {"block_layer_0_own_colour_takes_layer_0", dxfLines({"0", "LINE", "8", "0", "62", "1"}), {}, 7, 5},
        {"block_other_layer_own_colour", dxfLines({"0", "LINE", "8", "3", "62", "1"}), {}, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets the same block B and entities section, and one of the two bodies is
        // empty.
        const QByteArray text = LayerTable
            + dxfLines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "70", "0"}) + c.blockBody
            + dxfLines({"0", "ENDBLK", "0", "ENDSEC"}) + entitiesSection(c.entities);
        TDrawing d;
        ASSERT_EQ(readDxf(d, text).status, QString());
        // A non-empty block body means the single line is in BlkLineAry; otherwise it is in
        // LineAry.
        const std::vector<TAcadLineBlk>& lines = c.blockBody.isEmpty() ? d.LineAry : d.BlkLineAry;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].color, c.color);
        EXPECT_EQ(d.LayerAry.size(), c.layers);
    }
}

TEST(ReadDxf, LayersWithoutATable)
{
    TDrawing d;
    // With no layer table, the first line adds layer B. The line with its own colour adds no layer
    // A, and the last line finds the B already added.
    readDxf(d,
        entitiesSection(
            dxfLines({"0", "LINE", "8", "B", "0", "LINE", "8", "A", "62", "2", "0", "LINE", "8", "B"})));
    ASSERT_EQ(d.LayerAry.size(), 1u); // a line with its own colour names no layer
    EXPECT_EQ(d.LayerAry[0].Name, qs("B"));

    TDrawing empty;
    // A line with no layer name and no table still leaves the default layer 0, CONTINUOUS and
    // visible.
    readDxf(empty, entitiesSection(dxfLines({"0", "LINE", "62", "1"})));
    ASSERT_EQ(empty.LayerAry.size(), 1u);
    EXPECT_EQ(empty.LayerAry[0].Name, qs("0"));
    EXPECT_EQ(empty.LayerAry[0].ltype, qs("CONTINUOUS"));
    EXPECT_TRUE(empty.LayerAry[0].visible);
}

// Naming a layer entry made the reader index every layer again at the next entity, so a 1 MB
// file that opens a layer table inside ENTITIES and mixes its entries with lines read for more
// than ten minutes (found with zelkova-cli info while fuzzing the load). Each line still takes
// the colour of the first layer of its name, including one added for an earlier line.
TEST(ReadDxf, LayerEntriesMixedWithEntities)
{
    // The LINE before the table adds L1 with colour 7. Each loop step then adds layer Li with
    // colour 1 + i % 200 and a LINE on Li. At i = 1 a second L1 entry with colour 2 appears, but
    // its line still takes 7 from the first L1.
    constexpr int Count = 20000;
    QByteArray text = dxfLines(
        {"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "L1", "62", "256", "0", "TABLE", "2", "LAYER"});
    for (int i = 0; i < Count; ++i) {
        const QByteArray name = "L" + QByteArray::number(i);
        const QByteArray color = QByteArray::number(1 + i % 200);
        text += dxfLines({"0", "LAYER", "2", name.constData(), "62", color.constData(), "0", "LINE", "8",
            name.constData()});
    }
    text += dxfLines({"0", "ENDTAB", "0", "ENDSEC"});
    TDrawing d;
    ASSERT_TRUE(readDxf(d, text).complete());
    // The loop lines plus the first one, so line i + 1 belongs to layer Li.
    ASSERT_EQ(d.LineAry.size(), std::size_t {Count + 1});
    EXPECT_EQ(d.LineAry[0].color, 7) << "L1 was added for the first line";
    EXPECT_EQ(d.LineAry[2].color, 7) << "and stays the first layer of that name";
    // Index 2, the line of i = 1, is skipped because it was checked against the first L1 above.
    for (int i = 0; i < Count; ++i) {
        if (i != 1) {
            ASSERT_EQ(d.LineAry[static_cast<std::size_t>(i + 1)].color, 1 + i % 200) << "layer L" << i;
        }
    }
    // The 20000 table entries plus the L1 added for the first line; the duplicate name is kept.
    EXPECT_EQ(d.LayerAry.size(), std::size_t {Count + 1});
}

TEST(ReadDxf, LastEntityOfASectionIsSettled)
{
    // The ENDSEC and ENDBLK after the last entity finish it like any other group 0.
    const QByteArray text = LayerTable
        + dxfLines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "0", "LINE", "8", "3", "62", "0",
            "0", "ENDBLK", "0", "ENDSEC"})
        + entitiesSection(dxfLines({"0", "LINE", "8", "RED", "0", "TEXT", "8", "RED", "40", "1"}));
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    ASSERT_EQ(d.BlkLineAry.size(), 1u);
    // The block line on layer 3 with 62 of 0 is settled to 3 by the ENDBLK after it. The drawing
    // line gets RED's 1 once the TEXT begins.
    EXPECT_EQ(d.BlkLineAry[0].color, 3);
    ASSERT_EQ(d.LineAry.size(), 1u);
    EXPECT_EQ(d.LineAry[0].color, 1);
    EXPECT_TRUE(d.TextAry.empty()); // the empty text at the end is dropped as well
}

TEST(ReadDxf, EntityNotFollowedByAGroup0StaysUnsettled)
{
    TDrawing d;
    // The text stops after the LINE's layer pair with no later group 0, so the LINE keeps 256 and
    // never gets RED's colour.
    readDxf(d, LayerTable + dxfLines({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "RED"}));
    ASSERT_EQ(d.LineAry.size(), 1u);
    EXPECT_EQ(d.LineAry[0].color, 256);
}

TEST(GetLayerColor, FindsTheFirstLayerOrAddsOne)
{
    // Two layers share the name A. GetLayerColor returns the first one's -2, not 5. A lookup of
    // the lower-case a appends a new layer with colour 7 and line type CONTINUOUS.
    TDrawing d;
    d.LayerAry.push_back(makeDefaultLayer(qs("A")));
    d.LayerAry[0].color = -2;
    d.LayerAry.push_back(makeDefaultLayer(qs("A")));
    d.LayerAry[1].color = 5;
    EXPECT_EQ(GetLayerColor(d, qs("A")), -2);
    EXPECT_EQ(GetLayerColor(d, qs("a")), 7);
    ASSERT_EQ(d.LayerAry.size(), 3u);
    EXPECT_EQ(d.LayerAry[2].Name, qs("a"));
    EXPECT_EQ(d.LayerAry[2].ltype, qs("CONTINUOUS"));
}

// ---------------------------------------------------------------------------------------------
// Entity kinds

TEST(ReadDxf, LineCircleArcGroups)
{
    // The LINE gives 67 and 210/220/230, but these must not be read; the CIRCLE reads both. The
    // ARC has no 30, so its centre z is 0.
    const QByteArray text = entitiesSection(dxfLines({
        "0", "LINE", "8", "L", "6", "hidden", "62", "2", "60", "1", "67", "1", "210", "0", "220", "0", "230",
        "-1", //
        "10", "1", "20", "2", "30", "3", "11", "4", "21", "5", "31", "6", //
        "0", "CIRCLE", "8", "L", "67", "1", "210", "0", "220", "1", "230", "0", "10", "1", "20", "2", "30",
        "3", //
        "40", "7.5", //
        "0", "ARC", "8", "L", "10", "1", "20", "2", "40", "3", "50", "30", "51", "60", //
    }));
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    ASSERT_EQ(d.LineAry.size(), 1u);
    const TAcadLineBlk& line = d.LineAry[0];
    EXPECT_EQ(line.layer, qs("L"));
    EXPECT_EQ(line.ltype, qs("HIDDEN"));
    EXPECT_EQ(line.color, 2);
    EXPECT_EQ(line.code60, 1);
    EXPECT_EQ(line.code67, 0); // not read for lines
    EXPECT_EQ(line.code210, DefaultExtrusion);
    EXPECT_EQ(line.st, (TAcadPoint {1, 2, 3}));
    EXPECT_EQ(line.ed, (TAcadPoint {4, 5, 6}));

    ASSERT_EQ(d.CircleAry.size(), 1u);
    const TCircleBlk& circle = d.CircleAry[0];
    EXPECT_EQ(circle.ltype, qs("BYLAYER"));
    EXPECT_EQ(circle.color, 7); // by layer, the layer added
    EXPECT_EQ(circle.code67, 1);
    EXPECT_EQ(circle.code210, (TAcadPoint {0, 1, 0}));
    EXPECT_EQ(circle.center, (TAcadPoint {1, 2, 3}));
    EXPECT_EQ(circle.hankei, 7.5);

    ASSERT_EQ(d.ArcAry.size(), 1u);
    const TArcBlk& arc = d.ArcAry[0];
    EXPECT_EQ(arc.code210, DefaultExtrusion);
    EXPECT_EQ(arc.center, (TAcadPoint {1, 2, 0}));
    EXPECT_EQ(arc.hankei, 3.0);
    EXPECT_EQ(arc.st, 30.0);
    EXPECT_EQ(arc.ed, 60.0);
}

TEST(ReadDxf, LwPolyline)
{
    // The first LWPOLYLINE's 38 comes after its first vertex, so only the later vertex takes z =
    // 5. The second has a vertex count of 0 and no 10 group.
    const QByteArray text = entitiesSection(dxfLines({
        "0", "LWPOLYLINE", "8", "P", "70", "1", "10", "1", "20", "2", "42", "0.5", //
        "38", "5", "10", "3", "20", "4", //
        "0", "LWPOLYLINE", "8", "P", "90", "0", // no vertices: the colour stays by layer
    }));
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    ASSERT_EQ(d.LwpAry.size(), 2u);
    // ihand numbers the polylines in reading order and links each vertex in LwpVerAry to its
    // polyline.
    EXPECT_EQ(d.LwpAry[0].ihand, 0);
    EXPECT_EQ(d.LwpAry[0].code70, 1);
    EXPECT_EQ(d.LwpAry[0].code38, 5.0);
    EXPECT_EQ(d.LwpAry[0].color, 7);
    EXPECT_EQ(d.LwpAry[1].ihand, 1);
    // The polyline with vertices settles to 7 from the added layer P, while the one without
    // vertices keeps 256.
    EXPECT_EQ(d.LwpAry[1].color, 256);
    ASSERT_EQ(d.LwpVerAry.size(), 2u);
    EXPECT_EQ(d.LwpVerAry[0].ihand, 0);
    EXPECT_EQ(d.LwpVerAry[0].code10, (TAcadPoint {1, 2, 0})); // before the elevation
    EXPECT_EQ(d.LwpVerAry[0].code42, 0.5);
    EXPECT_EQ(d.LwpVerAry[1].code10, (TAcadPoint {3, 4, 5}));
}

TEST(ReadDxf, PolylineWithVertices)
{
    // A POLYLINE with 66 set inside block B, then three VERTEX entities and SEQEND. The first
    // vertex names another layer and its own colour, and the last has no z.
    const QByteArray text = dxfLines({
        "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", //
        "0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "30", "9", "70", "1", //
        "0", "VERTEX", "8", "OTHER", "62", "5", "10", "1", "20", "2", "30", "3", //
        "0", "VERTEX", "10", "4", "20", "5", "30", "6", "42", "1", //
        "0", "VERTEX", "10", "7", "20", "8", //
        "0", "SEQEND", "8", "0", //
        "0", "LINE", "8", "0", //
        "0", "ENDBLK", "0", "ENDSEC", "0", "EOF", //
    });
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    ASSERT_EQ(d.BlkLwpAry.size(), 1u);
    EXPECT_EQ(d.BlkLwpAry[0].bname, qs("B"));
    EXPECT_EQ(d.BlkLwpAry[0].code70, 1);
    // The colour comes from layer 0 of the POLYLINE header, not from the first vertex's layer or
    // colour.
    EXPECT_EQ(d.BlkLwpAry[0].color, 7);
    ASSERT_EQ(d.BlkLwpVerAry.size(), 3u);
    EXPECT_EQ(d.BlkLwpVerAry[0].code10, (TAcadPoint {1, 2, 3}));
    EXPECT_EQ(d.BlkLwpVerAry[1].code10, (TAcadPoint {4, 5, 6}));
    EXPECT_EQ(d.BlkLwpVerAry[1].code42, 1.0);
    EXPECT_EQ(d.BlkLwpVerAry[2].code10, (TAcadPoint {7, 8, 0}));
    for (const TLwpVer& v : d.BlkLwpVerAry) {
        EXPECT_EQ(v.ihand, 0);
    }
    EXPECT_TRUE(d.LayerAry.size() == 1u && d.LayerAry[0].Name == qs("0")); // vertex layers are not read
    // The LINE after SEQEND is read as an ordinary block entity, so SEQEND ends the run of
    // vertices.
    EXPECT_EQ(d.BlkLineAry.size(), 1u);
    // Vertices inside a block go only to BlkLwpVerAry.
    EXPECT_TRUE(d.LwpVerAry.empty());
}

TEST(ReadDxf, VertexGroupsBeforeAPolylinesFirstVertexLeaveThePolylineBeforeAlone)
{
    // A y, z or bulge with no vertex of its own polyline yet is dropped; the one before keeps its
    // vertices, and the vertices that follow are read as usual.
    const QByteArray text = entitiesSection(dxfLines({
        "0", "LWPOLYLINE", "8", "P", "10", "1", "20", "2", //
        "0", "LWPOLYLINE", "8", "P", "20", "-9", "42", "0.5", "10", "3", "20", "4", //
        "0", "POLYLINE", "8", "P", "66", "1", //
        "0", "VERTEX", "20", "-8", "30", "-7", "42", "0.25", "10", "5", "20", "6", //
        "0", "SEQEND", //
    }));
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    // In the second LWPOLYLINE, 20 -9 and 42 0.5 come before its first 10; in the VERTEX, 20, 30
    // and 42 come before its 10. All of these are dropped, so three vertices remain, each with
    // zero bulge and zero z.
    ASSERT_EQ(d.LwpVerAry.size(), 3u);
    EXPECT_EQ(d.LwpVerAry[0].code10, (TAcadPoint {1, 2, 0}));
    EXPECT_EQ(d.LwpVerAry[0].code42, 0.0);
    EXPECT_EQ(d.LwpVerAry[1].code10, (TAcadPoint {3, 4, 0}));
    EXPECT_EQ(d.LwpVerAry[1].code42, 0.0);
    EXPECT_EQ(d.LwpVerAry[2].code10, (TAcadPoint {5, 6, 0}));
    EXPECT_EQ(d.LwpVerAry[2].code42, 0.0);
}

TEST(ReadDxf, PolylineHeaderWithoutVerticesStaysActive)
{
    // The header keeps its mark, so it takes the groups of the text that follows; the text,
    // never served, keeps no string and is not finished.
    const QByteArray text = entitiesSection(dxfLines({
        "0", "POLYLINE", "8", "A", "70", "0", //
        "0", "TEXT", "8", "B", "70", "4", "1", "hello", "40", "2.5", //
        "0", "LINE", "8", "C", //
    }));
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    // Without 66, the POLYLINE keeps taking groups after the TEXT begins, so layer B and 70 = 4
    // land on the polyline.
    ASSERT_EQ(d.LwpAry.size(), 1u);
    EXPECT_EQ(d.LwpAry[0].layer, qs("B"));
    EXPECT_EQ(d.LwpAry[0].code70, 4);
    // The TEXT is still listed, with an empty string, unlike an ordinary empty TEXT, which is
    // dropped.
    ASSERT_EQ(d.TextAry.size(), 1u);
    EXPECT_TRUE(d.TextAry[0].str.isEmpty());
    ASSERT_EQ(d.LineAry.size(), 1u);
    // The LINE ends both and is read as usual.
    EXPECT_EQ(d.LineAry[0].layer, qs("C"));
}

TEST(ReadDxf, Texts)
{
    // The first two TEXTs are dropped: one has an empty group 1, the other none. The third sets
    // every text group; it has no 44, so code44 defaults to 1.0. The MTEXT joins two group 3 parts
    // and the group 1. The ATTRIB gives both 73 and 74.
    const QByteArray text = entitiesSection(dxfLines({
        "0", "TEXT", "8", "T", "1", "", "40", "1", // empty: dropped
        "0", "TEXT", "8", "T", "40", "1", // no group 1: dropped
        "0", "TEXT", "8", "T", "1", "abc", "10", "1", "20", "2", "11", "3", "21", "4", "40", "2.5", "41",
        "0.8", //
        "50", "45", "72", "1", "73", "5", "74", "2", "70", "1", "71", "2", "62", "3", "67", "1", "60", "1", //
        "0", "MTEXT", "8", "T", "3", "first", "3", " second ", "1", "last", "44", "1.5", //
        "0", "ATTRIB", "8", "T", "1", "v", "73", "5", "74", "2", //
    }));
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    ASSERT_EQ(d.TextAry.size(), 3u);
    const TTextBlk& t = d.TextAry[0];
    EXPECT_EQ(t.str, qs("abc"));
    EXPECT_EQ(t.pt10, (TAcadPoint {1, 2, 0}));
    EXPECT_EQ(t.pt11, (TAcadPoint {3, 4, 0}));
    EXPECT_EQ(t.code40, 2.5);
    EXPECT_EQ(t.code41, 0.8);
    EXPECT_EQ(t.code44, 1.0);
    EXPECT_EQ(t.code50, 45.0);
    EXPECT_EQ(t.code72, 1);
    // For a TEXT, code73 holds the 73 value 5 although a 74 of 2 follows.
    EXPECT_EQ(t.code73, 5);
    EXPECT_EQ(t.code70, 1);
    EXPECT_EQ(t.code71, 2);
    EXPECT_EQ(t.color, 3);
    EXPECT_EQ(t.code67, 1);
    EXPECT_EQ(t.code60, 1);
    EXPECT_EQ(t.code210, DefaultExtrusion);
    EXPECT_FALSE(t.mtflag);
    EXPECT_FALSE(t.atflag);

    const TTextBlk& m = d.TextAry[1];
    EXPECT_EQ(m.str, qs("firstsecondlast")); // every value is trimmed
    EXPECT_TRUE(m.mtflag);
    // The MTEXT has no 41, so code41 defaults to 1.0.
    EXPECT_EQ(m.code41, 1.0);
    EXPECT_EQ(m.code44, 1.5);

    const TTextBlk& a = d.TextAry[2];
    EXPECT_TRUE(a.atflag);
    // For an ATTRIB, code73 takes the 74 value 2 and not the 73 value 5.
    EXPECT_EQ(a.code73, 2);
}

// Newer programs end an MTEXT with an embedded-object section (group 101): its groups 70, 10/20,
// 40 and 44 are the object's, and must not turn the text invisible or move it. The section ends
// with the entity; the next MTEXT and TEXT read as usual.
TEST(ReadDxf, MtextEmbeddedObjectKeepsTheTextsOwnValues)
{
    // The first MTEXT's own 10/20, 40, 44 and group 1 come before the 101. Nothing after it,
    // including 70, 11/21, 71, 72 and the second group 1, may change the text.
    const QByteArray text = entitiesSection(dxfLines({
        "0", "MTEXT", "8", "T", "10", "5", "20", "6", "40", "2.5", "44", "1.2", "1", "label", //
        "101", "Embedded Object", "70", "1", "10", "1", "20", "0", "11", "7", "21", "8", "40", "0", "41", "0",
        "44", "0", "46", "0", "71", "1", "72", "5", "1", "object", //
        "0", "MTEXT", "8", "T", "70", "1", "40", "3", "1", "plain", //
        "0", "TEXT", "8", "T", "101", "x", "40", "4", "1", "text", //
    }));
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    ASSERT_EQ(d.TextAry.size(), 3u);
    const TTextBlk& m = d.TextAry[0];
    EXPECT_EQ(m.str, qs("label"));
    EXPECT_EQ(m.code70, 0);
    EXPECT_EQ(m.pt10, (TAcadPoint {5, 6, 0}));
    // The 11/21 after the 101 leaves pt11 at zero.
    EXPECT_EQ(m.pt11, (TAcadPoint {0, 0, 0}));
    EXPECT_EQ(m.code40, 2.5);
    EXPECT_EQ(m.code44, 1.2);
    EXPECT_EQ(m.code71, 0);
    EXPECT_EQ(m.code72, 0);
    EXPECT_EQ(d.TextAry[1].code70, 1); // before any 101, read as ever
    EXPECT_EQ(d.TextAry[1].code40, 3.0);
    EXPECT_EQ(d.TextAry[2].code40, 4.0); // a TEXT has no embedded object
}

TEST(ReadDxf, TextEscapesAreDecodedAtTheEnd)
{
    // Escapes in a block TEXT and in drawing TEXTs. The last one uses the \M+ form, which must
    // give the same character as the \U+ form in the block.
    const QByteArray text = dxfLines({
        "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", //
        "0", "TEXT", "8", "0", "1", "\\U+3042", "0", "ENDBLK", "0", "ENDSEC", //
        "0", "SECTION", "2", "ENTITIES", //
        "0", "TEXT", "8", "0", "1", "x\\U+3044", //
        "0", "TEXT", "8", "0", "1", "\\M+182A0", //
        "0", "ENDSEC", "0", "EOF", //
    });
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    ASSERT_EQ(d.BlkTextAry.size(), 1u);
    // The block text is decoded too and keeps its block name.
    EXPECT_EQ(d.BlkTextAry[0].str, qs("あ"));
    EXPECT_EQ(d.BlkTextAry[0].bname, qs("B"));
    ASSERT_EQ(d.TextAry.size(), 2u);
    EXPECT_EQ(d.TextAry[0].str, qs("xい"));
    EXPECT_EQ(d.TextAry[1].str, qs("あ"));
}

TEST(ReadDxf, InsertFaceEllipseSolid)
{
    // Block B holds an ELLIPSE and a SOLID. The drawing holds an INSERT of B on RED, two 3DFACEs,
    // an ELLIPSE and a SOLID with its own colour 4.
    const QByteArray text = LayerTable
        + dxfLines({
            "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", //
            "0", "ELLIPSE", "8", "0", "10", "1", //
            "0", "SOLID", "8", "0", "10", "1", //
            "0", "ENDBLK", "0", "ENDSEC", //
        })
        + entitiesSection(dxfLines({
            "0", "INSERT", "8", "RED", "2", "B", "10", "1", "20", "2", "30", "3", "41", "2", "42", "3", "43",
            "4", //
            "50", "90", "66", "1", "67", "1", "210", "0", "220", "0", "230", "-1", //
            "0", "3DFACE", "8", "RED", "10", "1", "11", "2", "12", "3", "70", "5", //
            "0", "3DFACE", "8", "RED", "13", "4", "23", "5", "33", "6", //
            "0", "ELLIPSE", "8", "RED", "10", "1", "11", "2", "21", "3", "40", "0.5", "41", "0", "42",
            "6.28", //
            "67", "1", "230", "-1", //
            "0", "SOLID", "8", "RED", "62", "4", "10", "1", "11", "2", "12", "3", "13", "4", "33", "7", //
        }));
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    ASSERT_EQ(d.ModelInsertAry.size(), 1u);
    const TInsertBlk& insert = d.ModelInsertAry[0];
    EXPECT_EQ(insert.name, qs("B"));
    EXPECT_EQ(insert.base, (TAcadPoint {1, 2, 3}));
    // Groups 41 to 43 give the scale and 50 the rotation.
    EXPECT_EQ(insert.scale, (TAcadPoint {2, 3, 4}));
    EXPECT_EQ(insert.rotate, 90.0);
    EXPECT_EQ(insert.code66, 1);
    EXPECT_EQ(insert.code67, 1);
    EXPECT_EQ(insert.code210, DefaultExtrusion); // not read
    EXPECT_EQ(insert.color, 1);

    ASSERT_EQ(d.FaceAry.size(), 2u);
    // A 3DFACE without group 13 counts three corners. The second one gives only 13/23/33 and
    // counts four.
    EXPECT_EQ(d.FaceAry[0].count, 3);
    EXPECT_EQ(d.FaceAry[0].code70, 5);
    EXPECT_EQ(d.FaceAry[0].pt[2].x, 3.0);
    EXPECT_EQ(d.FaceAry[1].count, 4);
    EXPECT_EQ(d.FaceAry[1].pt[3], (TAcadPoint {4, 5, 6}));

    ASSERT_EQ(d.BlkEllipseAry.size(), 1u);
    // The ELLIPSE inside B is stored in BlkEllipseAry with an empty block name, while the SOLID in
    // B carries the name.
    EXPECT_TRUE(d.BlkEllipseAry[0].bname.isEmpty());
    ASSERT_EQ(d.EllipseAry.size(), 1u);
    const TEllipseBlk& ellipse = d.EllipseAry[0];
    // Only 10 is given, so the centre's y and z are 0. 11 and 21 give the axis end, 40 is stored
    // in henpei and 42 in owari. A lone 230 of -1 gives code210 (0, 0, -1).
    EXPECT_EQ(ellipse.center, (TAcadPoint {1, 0, 0}));
    EXPECT_EQ(ellipse.endpoint, (TAcadPoint {2, 3, 0}));
    EXPECT_EQ(ellipse.henpei, 0.5);
    EXPECT_EQ(ellipse.owari, 6.28);
    EXPECT_EQ(ellipse.code210, (TAcadPoint {0, 0, -1}));

    ASSERT_EQ(d.BlkSolidAry.size(), 1u);
    EXPECT_EQ(d.BlkSolidAry[0].bname, qs("B"));
    ASSERT_EQ(d.SolidAry.size(), 1u);
    EXPECT_TRUE(d.SolidAry[0].bname.isEmpty());
    EXPECT_EQ(d.SolidAry[0].color, 1); // group 62 is not read: always the layer's colour
    // p4 takes 13 and 33 with no 23, giving (4, 0, 7).
    EXPECT_EQ(d.SolidAry[0].p4, (TAcadPoint {4, 0, 7}));
}

TEST(ReadDxf, LeaderKeepsThreeVerticesAndEndsAfterItsCount)
{
    // A LEADER with a count of 5 in group 76 and five vertices after it. A 10 of 99 comes before
    // the count.
    const QByteArray text = LayerTable
        + entitiesSection(dxfLines({
            "0", "LEADER", "8", "RED", "62", "4", "10", "99", "41", "2.5", "76", "5", //
            "10", "1", "20", "1", "30", "1", "10", "2", "20", "2", "30", "2", "10", "3", "20", "3", "30",
            "3", //
            "10", "4", "20", "4", "30", "4", "10", "5", "20", "5", "30", "5", //
            "210", "0", // any group after the last vertex ends the leader
            "10", "77", // no longer read
            "0", "LINE", "8", "RED", //
        }));
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    ASSERT_EQ(d.LeaderAry.size(), 1u);
    const TLeaderBlk& leader = d.LeaderAry[0];
    EXPECT_EQ(leader.code41, 2.5);
    EXPECT_EQ(leader.code76, 5);
    // Only the first three of the five vertices are kept, in p1 to p3, and p1 is not the 10 of 99.
    EXPECT_EQ(leader.p1, (TAcadPoint {1, 1, 1}));
    EXPECT_EQ(leader.p2, (TAcadPoint {2, 2, 2}));
    EXPECT_EQ(leader.p3, (TAcadPoint {3, 3, 3}));
    EXPECT_EQ(leader.color, 1); // 62 is not read
    EXPECT_EQ(d.LineAry.size(), 1u);
}

TEST(ReadDxf, SplineAndDimension)
{
    // A SPLINE header in which 72 announces 10 knots and 73 six control points. Ten 40 knots
    // follow, then six 10/20/30 points.
    QByteArray spline
        = dxfLines({"0", "SPLINE", "8", "S", "70", "8", "71", "3", "72", "10", "73", "6", "74", "0"});
    for (int i = 0; i < 10; ++i) {
        spline += dxfLines({"40", i < 4 ? "0" : "1"});
    }
    for (int i = 0; i < 6; ++i) {
        const std::string v = std::to_string(i);
        spline += dxfLines({"10", v, "20", v, "30", "0"});
    }
    // A fit point 11/21/31 and an extrusion 210/230 follow; the extrusion is not read.
    spline += dxfLines({"11", "9", "21", "9", "31", "9", "210", "0", "230", "1"});
    // A DIMENSION with block name *D1, definition points 10 to 16, a 36, angles 50/51 and type 70
    // = 33.
    const QByteArray dimension = dxfLines(
        {"0", "DIMENSION", "8", "D", "2", "*D1", "10", "1", "11", "2", "12", "3", "13", "4", "14", "5", "15",
            "6", "16", "7", "36", "8", "40", "1.5", "50", "30", "51", "60", "70", "33", "230", "-1"});
    TDrawing d;
    ASSERT_EQ(readDxf(d, entitiesSection(spline + dimension)).status, QString());
    ASSERT_EQ(d.SplineAry.size(), 1u);
    const TSplineBlk& s = d.SplineAry[0];
    EXPECT_EQ(s.code70, 8);
    EXPECT_EQ(s.code71, 3);
    EXPECT_EQ(s.code72, 10);
    EXPECT_EQ(s.code73, 6);
    ASSERT_EQ(s.code10Ary.size(), 6u);
    EXPECT_EQ(s.code10Ary[5], (TAcadPoint {5, 5, 0}));
    EXPECT_EQ(s.code40Ary.size(), 10u);
    EXPECT_TRUE(s.code41Ary.empty());
    EXPECT_EQ(s.code210, (TAcadPoint {})); // not read, not preset

    ASSERT_EQ(d.DimensionAry.size(), 1u);
    const TDimensionBlk& dim = d.DimensionAry[0];
    EXPECT_EQ(dim.dimblkName, qs("*D1"));
    EXPECT_EQ(dim.p0.x, 1.0);
    EXPECT_EQ(dim.p5.x, 6.0);
    // P6 takes its x from 16 and its z from 36, and its y stays 0.
    EXPECT_EQ(dim.P6, (TAcadPoint {7, 0, 8}));
    EXPECT_EQ(dim.code40, 1.5);
    EXPECT_EQ(dim.code50, 30.0);
    EXPECT_EQ(dim.code51, 60.0);
    EXPECT_EQ(dim.dimtype, 33);
    // Unlike the SPLINE, the DIMENSION reads a lone 230.
    EXPECT_EQ(dim.code210, (TAcadPoint {0, 0, -1}));
}

TEST(ReadDxf, KindsWithoutABlockTableAreIgnoredInBlocks)
{
    // 3DFACE, LEADER, SPLINE and DIMENSION inside a block are skipped with all their groups, and
    // they reach no drawing array either.
    const QByteArray text = dxfLines({
        "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", //
        "0", "3DFACE", "10", "1", "0", "LEADER", "76", "1", "0", "SPLINE", "10", "1", "0", "DIMENSION", "2",
        "X", //
        "0", "ENDBLK", "0", "ENDSEC", "0", "EOF", //
    });
    TDrawing d;
    ASSERT_EQ(readDxf(d, text).status, QString());
    EXPECT_TRUE(d.FaceAry.empty());
    EXPECT_TRUE(d.LeaderAry.empty());
    EXPECT_TRUE(d.SplineAry.empty());
    EXPECT_TRUE(d.DimensionAry.empty());
}

TEST(ReadDxf, NamesAreDecodedInTheGivenEncoding)
{
    // 表 is 95 5C in Shift-JIS: the 5C must not be taken for a backslash.
    const QByteArray sjis = entitiesSection(QByteArray("0\nLINE\n8\n\x95\x5c\n0\nLINE\n8\n\x95\x5c\n"));
    TDrawing d;
    ASSERT_EQ(readDxf(d, sjis, TextEncoding::Ansi).status, QString());
    ASSERT_EQ(d.LineAry.size(), 2u);
    EXPECT_EQ(d.LineAry[0].layer, qs("表"));
    // Both lines name the same layer, and it is added once.
    EXPECT_EQ(d.LayerAry.size(), 1u);

    TDrawing u;
    // With Utf8, the three bytes of 表 decode as one character.
    ASSERT_EQ(readDxf(u, entitiesSection(dxfLines({"0", "TEXT", "8", "0", "1", "\xe8\xa1\xa8"})),
                  TextEncoding::Utf8)
                  .status,
        QString());
    ASSERT_EQ(u.TextAry.size(), 1u);
    EXPECT_EQ(u.TextAry[0].str, qs("表"));
}

// ---------------------------------------------------------------------------------------------
// Numbers and errors

TEST(ReadDxf, NumberForms)
{
    struct Case {
        const char* name;
        const char* value; // of group 70 and of group 40
        SmallInt code70;
        double radius;
    };
    // Group 67 is an integer kept in 16 bits, while group 40 reads the same text as a double.
    // 70000 - 65536 gives 4464, and -32769 + 65536 gives 32767. 2147483647 keeps only its low 16
    // bits, all ones, which read as -1.
    const Case cases[] = {
        {"plain", "12", 12, 12.0},
        {"signs", "+12", 12, 12.0},
        {"negative", "-5", -5, -5.0},
        {"cut_to_16_bits", "70000", 4464, 70000.0},
        {"cut_negative", "-32769", 32767, -32769.0},
        {"largest_32_bit", "2147483647", -1, 2147483647.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        ASSERT_EQ(readDxf(d, entitiesSection(dxfLines({"0", "ARC", "67", c.value, "40", c.value}))).status,
            QString());
        ASSERT_EQ(d.ArcAry.size(), 1u);
        EXPECT_EQ(d.ArcAry[0].code67, c.code70);
        EXPECT_EQ(d.ArcAry[0].hankei, c.radius);
    }
    TDrawing d;
    // Exponent form, a leading dot and a trailing dot are accepted for reals.
    ASSERT_EQ(
        readDxf(d, entitiesSection(dxfLines({"0", "CIRCLE", "40", "1.5e2", "10", ".5", "20", "-2."}))).status,
        QString());
    EXPECT_EQ(d.CircleAry[0].hankei, 150.0);
    EXPECT_EQ(d.CircleAry[0].center, (TAcadPoint {0.5, -2.0, 0}));
}

TEST(ReadDxf, BadValueStopsWithItsLineNumbers)
{
    struct Case {
        const char* name;
        QByteArray body; // after the pairs 0/SECTION, 2/ENTITIES, 0/LINE, 8/A
        const char* status;
    };
    const Case cases[] = {
        {"text_for_a_real", dxfLines({"10", "abc"}), "9:10/10:abc"},
        {"nan", dxfLines({"10", "nan"}), "9:10/10:nan"},
        {"inf", dxfLines({"10", "1", "20", "-inf"}), "11:20/12:-inf"},
        {"decimal_comma", dxfLines({"10", "1,5"}), "9:10/10:1,5"},
        {"beyond_double", dxfLines({"10", "1e999"}), "9:10/10:1e999"},
        {"real_for_an_integer", dxfLines({"62", "1.0"}), "9:62/10:1.0"},
        {"beyond_32_bits", dxfLines({"62", "4294967296"}), "9:62/10:4294967296"},
        {"empty_real", dxfLines({"10", ""}), "9:10/10:"},
        // A blank line shifts the pairing of every later line, so a code meets the wrong value.
        {"blank_line_shifts_the_pairs", dxfLines({"", "10", "20", "abc"}), "11:20/12:abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        const QByteArray text = entitiesSection(dxfLines({"0", "LINE", "8", "A"}) + c.body);
        // The message starts with the file name from the path, without its directory.
        const DxfReadResult result = ReadDxfBuffer(d, text, qs("dir/drawing.dxf"), TextEncoding::Ansi);
        EXPECT_EQ(result.status, qs(c.status));
        EXPECT_EQ(result.messageCaption, qs("DxfReport"));
        const QStringList parts = result.status.split(u'/');
        ASSERT_EQ(parts.size(), 2);
        // For 9:10/10:abc, the expected message is drawing.dxf, then 9 行=10, then 10 行=abc, on
        // three lines.
        const QString expectedMessage = qs("drawing.dxf\n") + parts[0].section(u':', 0, 0) + qs(" 行=")
            + parts[0].section(u':', 1) + u'\n' + parts[1].section(u':', 0, 0) + qs(" 行=")
            + parts[1].section(u':', 1);
        EXPECT_EQ(result.messageText, expectedMessage);
        // errorLine is the code line, 9 in the first case.
        EXPECT_EQ(result.errorLine, parts[0].section(u':', 0, 0).toLongLong());
        // What was read before stays, and the closing steps ran.
        EXPECT_EQ(d.LineAry.size(), 1u);
        EXPECT_EQ(d.LayerAry.size(), 1u);
    }
}

TEST(ReadDxf, LongLinesAndZeroBytesAreNotText)
{
    struct Case {
        const char* name;
        QByteArray text;
        const char* status;
    };
    // A line of exactly 64 KiB is accepted, and one byte more makes the read fail.
    const QByteArray atLimit(64 * 1024, 'x');
    // A megabyte with no line break, a zero byte in a value and a binary DXF head all end with
    // status error. Each also gives the read-failure message and leaves the drawing with a layer.
    const Case cases[] = {
        {"line_at_the_limit", entitiesSection(dxfLines({"0", "TEXT", "8", "0", "1"}) + atLimit + '\n'), ""},
        {"line_over_the_limit", entitiesSection(dxfLines({"0", "TEXT", "8", "0", "1"}) + atLimit + "x\n"),
            "error"},
        {"one_endless_line", QByteArray(1 << 20, '7'), "error"},
        {"zero_byte", entitiesSection(QByteArray("0\nLINE\n8\nA\0B\n", 12)), "error"},
        {"binary_dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0\0\0\0\0", 27), "error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        const DxfReadResult result = readDxf(d, c.text);
        EXPECT_EQ(result.status, qs(c.status));
        if (result.status == qs("error")) {
            EXPECT_EQ(result.messageCaption, qs("DxfReport"));
            EXPECT_EQ(result.messageText, qs("DXFファイル読み込み失敗．"));
            EXPECT_FALSE(d.LayerAry.empty());
        }
    }
}

TEST(ReadDxf, LineEndings)
{
    // LF, CR LF and a lone CR all end lines.
    const char* const endings[] = {"\n", "\r\n", "\r"};
    for (const char* ending : endings) {
        SCOPED_TRACE(testing::PrintToString(std::string(ending)));
        // Code lines with leading spaces, with a trailing space and tab, or with a leading zero as
        // in 020 still parse as 8, 10 and 20.
        QByteArray text = entitiesSection(dxfLines({"0", "LINE", "  8", "A", " 10 \t", "1", "020", "2"}));
        text.replace('\n', ending);
        TDrawing d;
        ASSERT_EQ(readDxf(d, text).status, QString());
        ASSERT_EQ(d.LineAry.size(), 1u);
        EXPECT_EQ(d.LineAry[0].st, (TAcadPoint {1, 2, 0}));
    }
    // A missing last value line reads as an empty value.
    TDrawing d;
    // The final 0 with no value ends the LINE, so the LINE is kept.
    EXPECT_EQ(readDxf(d, QByteArray("2\nENTITIES\n0\nLINE\n0")).status, QString());
    EXPECT_EQ(d.LineAry.size(), 1u);
}

TEST(ReadDxf, ProgressSteps)
{
    QByteArray body;
    // Two thousand LINEs give the reader enough lines for many progress steps.
    for (int i = 0; i < 2000; ++i) {
        body += dxfLines({"0", "LINE", "8", "A", "10", "1", "20", "2"});
    }
    TDrawing d;
    std::vector<int> positions;
    // The callback receives a position and a maximum, and the maximum must be 50 on every call.
    ReadDxfBuffer(d, entitiesSection(body), qs("p.dxf"), TextEncoding::Ansi, [&](int position, int maximum) {
        EXPECT_EQ(maximum, 50);
        positions.push_back(position);
    });
    // The positions start and end at 0 and count up by one in between. That allows at most 50
    // steps plus the two zeros.
    ASSERT_GE(positions.size(), 3u);
    EXPECT_LE(positions.size(), 52u);
    EXPECT_EQ(positions.front(), 0);
    EXPECT_EQ(positions.back(), 0);
    for (std::size_t i = 1; i + 1 < positions.size(); ++i) {
        EXPECT_EQ(positions[i], static_cast<int>(i));
    }
}

// ---------------------------------------------------------------------------------------------
// Robustness

// One of each kind, in blocks and in the drawing, for the sweeps below.
QByteArray mixedFixture()
{
    // Used by the prefix and random sweeps. The block holds a LINE, a POLYLINE with a VERTEX and
    // SEQEND, and an escaped TEXT. The drawing holds an LWPOLYLINE, a LEADER, a SPLINE, an MTEXT
    // and an INSERT.
    return LayerTable
        + dxfLines({
            "0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", //
            "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "10", "0", //
            "0", "LINE", "8", "0", "10", "1", "0", "POLYLINE", "8", "0", "0", "VERTEX", "10", "1", "0",
            "SEQEND", //
            "0", "TEXT", "8", "0", "1", "\\U+3042", "0", "ENDBLK", "0", "ENDSEC", //
            "0", "SECTION", "2", "ENTITIES", //
            "0", "LWPOLYLINE", "8", "RED", "10", "1", "20", "2", "42", "1", //
            "0", "LEADER", "8", "RED", "76", "2", "10", "1", "20", "1", "30", "0", "10", "2", "20", "2", "30",
            "0", //
            "0", "SPLINE", "8", "3", "10", "1", "20", "1", "40", "0", "41", "1", //
            "0", "MTEXT", "8", "3", "3", "ab", "1", "cd", "0", "INSERT", "2", "B", "41", "2", //
            "0", "ENDSEC", "0", "EOF", //
        });
}

TEST(ReadDxf, EveryPrefixReadsSafely)
{
    // Each prefix sits at the very end of its own heap block, so a read past it is caught by the
    // address sanitizer.
    const QByteArray full = mixedFixture();
    for (qsizetype size = 0; size <= full.size(); ++size) {
        // One spare byte in front makes begin plus size the end of the allocation.
        // QByteArray::fromRawData does not copy, so the reader works directly on this memory.
        std::unique_ptr<char[]> copy(new char[static_cast<std::size_t>(size) + 1]);
        char* const begin = copy.get() + 1;
        std::memcpy(begin, full.constData(), static_cast<std::size_t>(size));
        TDrawing d;
        const DxfReadResult result = readDxf(d, QByteArray::fromRawData(begin, size));
        // A prefix may end on a bad value, which gives the line-number status with a slash. It
        // must never give busy or error, and the layer list must not be empty.
        ASSERT_TRUE(result.status.isEmpty() || result.status.contains(u'/')) << size;
        ASSERT_FALSE(d.LayerAry.empty());
    }
}

TEST(ReadDxf, RandomBytesReadSafely)
{
    // A fixed seed makes every round repeat the same way.
    std::mt19937 random(20240611);
    for (int round = 0; round < 20; ++round) {
        QByteArray bytes(64 * 1024, Qt::Uninitialized);
        for (char& c : bytes) {
            c = static_cast<char>(random() % 256);
            // Even rounds turn zero bytes into newlines, because a zero byte makes the read fail
            // at once, as LongLinesAndZeroBytesAreNotText shows.
            if (round % 2 == 0 && c == '\0') {
                c = '\n'; // text-like garbage reaches the pair steps
            }
        }
        TDrawing d;
        // For raw bytes, the only check is that the read returns.
        readDxf(d, bytes);
        // Garbage made of the fixture's own lines in random order reaches the entity steps.
        const QList<QByteArray> lines = mixedFixture().split('\n');
        QByteArray shuffled;
        for (int i = 0; i < 4000; ++i) {
            // 4000 lines picked at random from the fixture, so real codes, names and values meet
            // in any order.
            shuffled += lines[static_cast<qsizetype>(random() % static_cast<unsigned>(lines.size()))] + '\n';
        }
        TDrawing e;
        readDxf(e, shuffled);
        ASSERT_FALSE(e.LayerAry.empty());
    }
}

// A DXF text of several MiB whose lines straddle the reader's chunk boundaries in every way.
QByteArray largeText()
{
    // 60000 LINEs on layers 0 to 6 with 17-digit x values. Every 997th step adds a TEXT of up to
    // 59999 x's, which stays under the 64 KiB line limit.
    QByteArray body;
    std::mt19937 random(7);
    for (int i = 0; i < 60000; ++i) {
        body += dxfLines({"0", "LINE", "8"}) + QByteArray::number(static_cast<int>(random() % 7)) + '\n';
        body += dxfLines({"10"}) + QByteArray::number(static_cast<double>(random()) / 1000.0, 'g', 17) + '\n';
        if (i % 997 == 0) {
            body += dxfLines({"0", "TEXT", "8", "T", "1"})
                + QByteArray(static_cast<qsizetype>(random() % 60000), 'x') + '\n';
        }
    }
    QByteArray text = entitiesSection(body);
    text.replace("\n8\n", "\r\n8\r\n"); // mixed line breaks, CR LF among them
    return text;
}

TEST(ReadDxfFile, ReadsInChunksLikeTheWholeBuffer)
{
    const QByteArray text = largeText();
    // More than 3 MiB, so the file read must cross many chunk boundaries.
    ASSERT_GT(text.size(), 3 * 1024 * 1024);
    QTemporaryDir dir;
    const QString path = dir.filePath(qs("large.dxf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    TDrawing fromFile;
    TDrawing fromBuffer;
    // The file read and the buffer read must agree line by line and text by text, including the
    // long texts of random length.
    ASSERT_EQ(ReadDxfFile(fromFile, path, TextEncoding::Ansi).status, QString());
    ASSERT_EQ(readDxf(fromBuffer, text).status, QString());
    ASSERT_EQ(fromFile.LineAry.size(), 60000u);
    ASSERT_EQ(fromFile.LineAry.size(), fromBuffer.LineAry.size());
    for (std::size_t i = 0; i < fromFile.LineAry.size(); ++i) {
        ASSERT_EQ(fromFile.LineAry[i].st, fromBuffer.LineAry[i].st) << i;
        ASSERT_EQ(fromFile.LineAry[i].layer, fromBuffer.LineAry[i].layer) << i;
    }
    ASSERT_EQ(fromFile.TextAry.size(), fromBuffer.TextAry.size());
    for (std::size_t i = 0; i < fromFile.TextAry.size(); ++i) {
        ASSERT_EQ(fromFile.TextAry[i].str, fromBuffer.TextAry[i].str) << i;
    }
}

// ---------------------------------------------------------------------------------------------
// The drawings of the shared test data

TEST(SharedTestData, AsciiDxfReadsCompletelyAndTheRestIsRefused)
{
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    const QString root = test::sharedTestDataDir();
    // manifest.json lists each file with its file, format and acadver fields.
    const QJsonArray manifest
        = QJsonDocument::fromJson(test::readFileBytes(root + qs("manifest.json"))).array();
    ASSERT_FALSE(manifest.isEmpty());
    int ascii = 0;
    int refused = 0;
    for (const QJsonValue& entry : manifest) {
        const QJsonObject record = entry.toObject();
        const QString file = record.value(u"file").toString();
        const QString path = root + file;
        SCOPED_TRACE(file.toStdString());
        const bool dxf = file.startsWith(u"dxf/");
        // Any file outside dxf/ or not marked ascii must have a refused head.
        if (!dxf || record.value(u"format").toString() != u"ascii") {
            EXPECT_TRUE(isRefusedDxfHead(ReadFileHead(path))) << "head " << ReadFileHead(path).toStdString();
            ++refused;
            continue;
        }
        EXPECT_FALSE(isRefusedDxfHead(ReadFileHead(path)));
        const DxfVersionResult version = GetDxfVersion(path);
        EXPECT_TRUE(version.ok);
        // The probed version must match the manifest. The reader, using the encoding derived from
        // that version, must read the file without a status and report the same version.
        EXPECT_EQ(version.version, record.value(u"acadver").toString());
        TDrawing d;
        const DxfReadResult result = ReadDxfFile(d, path, encodingForDxfVersion(version.version));
        EXPECT_EQ(result.status, QString()) << result.messageText.toStdString();
        EXPECT_EQ(result.version, version.version);
        ++ascii;
    }
    // Both thresholds require the manifest to cover many files of each kind.
    EXPECT_GT(ascii, 40);
    EXPECT_GT(refused, 50);
}

} // namespace
} // namespace zelkova
