/*
 * Checks the rules that turn colour indices, line-type names and layers into what gets drawn. It
 * covers palette lookup, pen styles from line-type prefixes, and layer lookups by name, both as a
 * linear scan and in the cached LayerLookup form. It also covers the pass that stamps pen colour,
 * style and layer index on each drawn table, and the luminance helpers behind choosing a
 * contrasting colour. Each test builds a small TDrawing or a table of cases and compares the
 * result with fixed values.
 */
#include <gtest/gtest.h>

#include "dxf/color_mapping.h"
#include "dxf/layer_lookup.h"

using namespace zelkova;
using namespace Qt::Literals::StringLiterals;

namespace {

// Starts from makeDefaultLayer so any field not passed keeps its default, then overrides colour,
// line type and visibility; several tests use it to make two layers with the same name.
TLayer layer(const QString& name, SmallInt color, const QString& ltype, bool visible = true)
{
    TLayer l = makeDefaultLayer(name);
    l.color = color;
    l.ltype = ltype;
    l.visible = visible;
    return l;
}

TEST(AciToColor, PaletteAndRule)
{
    struct Case {
        int aci;
        int r, g, b;
    };
    // A negative index gives the colour of its positive counterpart, so -1 gives the same as 1.
    // Index 0, 256 and anything out of range, such as 300 or -300, give white. From 10 on, each
    // even index is a full shade and the odd one after it a paler one: 10 is 255,0,0 and 11 is
    // 255,127,127. Successive pairs step the strength down through 255, 204, 153, 127 and 76, and
    // the hue moves on at 20.
    const Case cases[] = {
        {1, 255, 0, 0},
        {-1, 255, 0, 0},
        {2, 255, 255, 0},
        {5, 0, 0, 255},
        {7, 255, 255, 255},
        {0, 255, 255, 255},
        {256, 255, 255, 255},
        {300, 255, 255, 255},
        {-300, 255, 255, 255},
        {8, 128, 128, 128},
        {9, 192, 192, 192},
        {250, 51, 51, 51},
        {254, 214, 214, 214},
        {255, 255, 255, 255},
        // Rows of the hue/value/saturation rule.
        {10, 255, 0, 0},
        {11, 255, 127, 127},
        {12, 204, 0, 0},
        {13, 204, 102, 102},
        {14, 153, 0, 0},
        {15, 153, 76, 76},
        {16, 127, 0, 0},
        {17, 127, 63, 63},
        {18, 76, 0, 0},
        {19, 76, 38, 38},
        {20, 255, 63, 0},
        {21, 255, 159, 127},
        {25, 153, 95, 76},
        {29, 76, 47, 38},
        {40, 255, 191, 0},
        {100, 0, 255, 63},
        {105, 76, 153, 95},
        {130, 0, 255, 255},
        {170, 0, 0, 255},
        {178, 0, 0, 76},
        {210, 255, 0, 255},
        {241, 255, 127, 159},
        {249, 76, 38, 47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aci);
        EXPECT_EQ(AciToColor(c.aci), makeScreenColor(c.r, c.g, c.b));
    }
}

TEST(LineTypeToPenStyle, Prefixes)
{
    struct Case {
        const char16_t* name;
        PenStyle expected;
    };
    // Matching looks only at the start of the name and ignores case, as hidden2 and dev2 show.
    // DASH, which is shorter than both DASHED and DASHDOT, gives Solid, as do HI, the empty name
    // and unknown names.
    const Case cases[] = {
        {u"hidden2", PenStyle::Dot},
        {u"DASHED", PenStyle::Dot},
        {u"DASHDOT", PenStyle::DashDot},
        {u"CENTER", PenStyle::DashDot},
        {u"BORDER2", PenStyle::DashDot},
        {u"PHANTOM", PenStyle::DashDotDot},
        {u"dev2", PenStyle::DashDotDot},
        {u"DOT", PenStyle::Dot},
        {u"CONTINUOUS", PenStyle::Solid},
        {u"DIVIDE", PenStyle::Solid},
        {u"BYBLOCK", PenStyle::Solid},
        {u"", PenStyle::Solid},
        {u"XHIDDEN", PenStyle::Solid}, // a prefix elsewhere in the name does not count
        {u"DASH", PenStyle::Solid},
        {u"HI", PenStyle::Solid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(LineTypeToPenStyle(QStringView(c.name)), c.expected);
    }
}

TEST(ResolvePenStyle, ByLayerTakesTheLayersLinetype)
{
    TDrawing d;
    // Both layers are named WALL but carry different line types, so getting Dot shows the earlier
    // entry is the one used.
    d.LayerAry = {layer(u"WALL"_s, 7, u"HIDDEN"_s), layer(u"WALL"_s, 7, u"CENTER"_s)};
    EXPECT_EQ(ResolvePenStyle(d, u"BYLAYER"_s, u"WALL"_s), PenStyle::Dot) << "first match counts";
    EXPECT_EQ(ResolvePenStyle(d, QString(), u"WALL"_s), PenStyle::Dot);
    EXPECT_EQ(ResolvePenStyle(d, u"bylayer"_s, u"WALL"_s), PenStyle::Solid) << "only upper case is by-layer";
    EXPECT_EQ(ResolvePenStyle(d, u"BYLAYER"_s, u"wall"_s), PenStyle::Solid)
        << "layer names are case-sensitive";
    EXPECT_EQ(ResolvePenStyle(d, u"PHANTOM"_s, u"WALL"_s), PenStyle::DashDotDot);
    // With no layers left, a by-layer line type has nothing to inherit and falls back to Solid.
    d.LayerAry.clear();
    EXPECT_EQ(ResolvePenStyle(d, u"BYLAYER"_s, u"WALL"_s), PenStyle::Solid);
}

TEST(LayerLookups, FirstMatchAndDefaults)
{
    TDrawing d;
    EXPECT_EQ(LayerIndexOf(d, u"0"_s), -1);
    EXPECT_TRUE(IsLayerVisible(d, u"0"_s));
    // Layer A appears twice with opposite visibility; every answer for A comes from index 0, the
    // hidden one.
    d.LayerAry = {layer(u"A"_s, 1, u"CONTINUOUS"_s, false), layer(u"B"_s, 2, u"CONTINUOUS"_s),
        layer(u"A"_s, 3, u"CONTINUOUS"_s, true)};
    EXPECT_EQ(LayerIndexOf(d, u"A"_s), 0);
    EXPECT_EQ(LayerIndexOf(d, u"B"_s), 1);
    EXPECT_EQ(LayerIndexOf(d, u"a"_s), -1);
    EXPECT_FALSE(IsLayerVisible(d, u"A"_s));
    EXPECT_TRUE(IsLayerVisible(d, u"missing"_s));
    // Index -1 and an index past the end, 3 here, both count as visible; only an existing hidden
    // layer gives false.
    EXPECT_TRUE(IsLayerIndexVisible(d, -1));
    EXPECT_TRUE(IsLayerIndexVisible(d, 3));
    EXPECT_FALSE(IsLayerIndexVisible(d, 0));

    // Only the first A is changed, and a missing name does not add a layer, so the size stays 3.
    SetLayerVisible(d, u"A"_s, true);
    EXPECT_TRUE(d.LayerAry[0].visible);
    SetLayerVisible(d, u"B"_s, false);
    EXPECT_FALSE(d.LayerAry[1].visible);
    SetLayerVisible(d, u"missing"_s, false);
    EXPECT_EQ(d.LayerAry.size(), 3u);
}

TEST(LayerLookup, SameAnswersAsTheScans)
{
    TDrawing d;
    // The fourth layer has a null name, so null and empty queries must match that entry exactly as
    // the linear scan does.
    d.LayerAry = {layer(u"A"_s, 1, u"CONTINUOUS"_s, false), layer(u"B"_s, 2, u"CONTINUOUS"_s),
        layer(u"A"_s, 3, u"CONTINUOUS"_s, true), layer(QString(), 4, u"CONTINUOUS"_s)};
    const LayerLookup lookup(d.LayerAry);
    QString chopped = u"BA"_s;
    chopped.chop(1); // may keep the storage of "BA"
    // The queries include the stored string itself, equal strings built in different ways, a
    // wrong-case name, null, empty and missing names, each compared against the scans in both
    // rounds.
    const QString names[] = {d.LayerAry[0].Name, u"A"_s, QString::fromLatin1("B"), chopped, u"BA"_s, u"a"_s,
        QString(), u""_s, u"missing"_s};
    for (int round = 0; round < 2; ++round) { // the second round is answered from the cache
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(lookup.indexOf(name), LayerIndexOf(d, name));
            EXPECT_EQ(lookup.isVisible(name), IsLayerVisible(d, name));
        }
    }
}

TEST(ResolveEntityPens, StampsEveryDrawnTable)
{
    TDrawing d;
    // HID's line type HIDDEN is what BYLAYER entities on it inherit, giving Dot.
    d.LayerAry = {layer(u"0"_s, 7, u"CONTINUOUS"_s), layer(u"HID"_s, -3, u"HIDDEN"_s)};
    TAcadLineBlk line;
    line.layer = u"HID"_s;
    line.ltype = u"BYLAYER"_s;
    line.color = -3; // off layer: drawn in the colour of its positive counterpart
    d.LineAry.push_back(line);
    line.layer = u"nowhere"_s;
    line.ltype = u"CENTER"_s;
    line.color = 256; // still by layer: white
    d.LineAry.push_back(line);
    TArcBlk arc;
    arc.layer = u"0"_s;
    arc.ltype = u"BYLAYER"_s;
    arc.color = 1;
    d.ArcAry.push_back(arc);
    TCircleBlk circle;
    circle.layer = u"HID"_s;
    circle.ltype = u"PHANTOM"_s;
    circle.color = 5;
    d.CircleAry.push_back(circle);
    TTextBlk text;
    text.layer = u"HID"_s;
    text.color = 2;
    d.TextAry.push_back(text);

    ResolveEntityPens(d);

    EXPECT_EQ(d.LineAry[0].PenColor, colors::Lime);
    EXPECT_EQ(d.LineAry[0].PenStyle, PenStyle::Dot);
    // layindex is the position of the entity's layer in LayerAry: 1 for HID here, and -1 for a
    // layer that is not listed, as the next line shows.
    EXPECT_EQ(d.LineAry[0].layindex, 1);
    EXPECT_EQ(d.LineAry[1].PenColor, colors::White);
    // The layer is unknown, yet the entity's own line type CENTER still gives DashDot.
    EXPECT_EQ(d.LineAry[1].PenStyle, PenStyle::DashDot);
    EXPECT_EQ(d.LineAry[1].layindex, -1);
    EXPECT_EQ(d.ArcAry[0].PenColor, colors::Red);
    EXPECT_EQ(d.ArcAry[0].PenStyle, PenStyle::Solid);
    EXPECT_EQ(d.ArcAry[0].layindex, 0);
    EXPECT_EQ(d.CircleAry[0].PenColor, colors::Blue);
    EXPECT_EQ(d.CircleAry[0].PenStyle, PenStyle::DashDotDot);
    EXPECT_EQ(d.CircleAry[0].layindex, 1);
    EXPECT_EQ(d.TextAry[0].PenColor, colors::Yellow);
    EXPECT_EQ(d.TextAry[0].layindex, 1);
}

TEST(ContrastAciColor, PicksTheFarthestLuminance)
{
    // The table expects only white or this dark blue, and the choice flips between grey 187 and
    // 188. Grey 187 has relative luminance about 0.497, so it is 0.503 from white and about 0.492
    // from the dark blue's 0.005, and white is farther. Grey 188 has about 0.503, which puts it
    // 0.497 from white and 0.498 from the dark blue, so the dark blue is farther.
    const ScreenColor darkBlue = makeScreenColor(0, 0, 76); // ACI 178
    struct Case {
        const char* name;
        ScreenColor background;
        ScreenColor expected;
    };
    const Case cases[] = {
        {"black", colors::Black, colors::White},
        {"red", colors::Red, colors::White},
        {"blue", colors::Blue, colors::White},
        {"grey128", makeScreenColor(128, 128, 128), colors::White},
        {"grey187", makeScreenColor(187, 187, 187), colors::White},
        {"grey188", makeScreenColor(188, 188, 188), darkBlue},
        {"grey192", makeScreenColor(192, 192, 192), darkBlue},
        {"white", colors::White, darkBlue},
        {"yellow", colors::Yellow, darkBlue},
        {"green", colors::Lime, darkBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContrastAciColor(c.background), c.expected);
    }
}

TEST(Luminance, EndsAndKnee)
{
    EXPECT_DOUBLE_EQ(ChannelLuminance(0), 0.0);
    EXPECT_DOUBLE_EQ(ChannelLuminance(255), 1.0);
    // 10/255 is about 0.03922, just under the knee, so the linear branch applies.
    EXPECT_DOUBLE_EQ(ChannelLuminance(10), 10 / 255.0 / 12.92); // below the knee 0.03928
    EXPECT_DOUBLE_EQ(RelativeLuminance(255, 255, 255), 1.0);
    // Pure green yields just the green weight, because channel 0 maps to 0 and channel 255 to 1.
    EXPECT_NEAR(RelativeLuminance(0, 255, 0), 0.7152, 1e-12);
}

TEST(InvertColor, SwapsBlackAndWhite)
{
    EXPECT_EQ(InvertColor(colors::White), colors::Black);
    EXPECT_EQ(InvertColor(colors::Black), colors::White);
    // Red 255,0,0 becomes Aqua 0,255,255, consistent with each channel being taken from 255.
    EXPECT_EQ(InvertColor(colors::Red), colors::Aqua);
    EXPECT_EQ(InvertColor(0xFF000000u | colors::Red), colors::Aqua) << "the top byte is ignored";
}

} // namespace
