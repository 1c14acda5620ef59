/*
 * Builds the 257-entry ACI palette once and maps colour numbers, linetype names and layer names to
 * screen colours, pen styles and layer-table indices. The palette has hand-set entries for 0 to 9
 * and 250 to 256, and an HSV rule for 10 to 249. EntityPens works out a pen style for each layer
 * once, so stamping a record needs only one layer lookup; ResolveEntityPens runs it over the four
 * record tables, and MapExtentsAndPens uses it record by record. The visibility helpers share
 * LayerIndexOf's first-exact-match search, and a layer not in the table counts as visible. The
 * luminance functions follow the WCAG 2.0 formula and drive ContrastAciColor's search over the
 * palette.
 */
#include "dxf/color_mapping.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace zelkova {

namespace {

constexpr int PaletteSize = 257; // ACI 0 to 256

// Indices 10 to 249: hue in steps of 15 degrees by tens, value and saturation by units.
ScreenColor ruleColor(int index)
{
    // d picks the hue (d 1 to 24, so hue 0 to 345), and s picks the value pair and the saturation.
    // Index 11 gives d 1 and s 1, so hue 0, value 255 and saturation 0.5.
    const int d = index / 10;
    const int s = index % 10;
    const double hue = 15.0 * (d - 1);
    constexpr std::array<double, 5> values {255.0, 204.0, 153.0, 127.0, 76.0};
    const double value = values[static_cast<std::size_t>(s / 2)];
    const double saturation = s % 2 == 0 ? 1.0 : 0.5;
    // Standard HSV to RGB: c is the chroma, x is the middle channel before m lifts all three. For
    // index 11, c = 127.5, x = 0 and m = 127.5, which gives (255, 127, 127) after truncation.
    const double c = value * saturation;
    const double x = c * (1.0 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1.0));
    const double m = value - c;
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    // hue / 60 runs from 0 to 5, so default takes only the 300 to 345 sector. Index 40 (hue 45)
    // lands in case 0: c 255, x 191.25, so r 255, g 191, b 0.
    switch (static_cast<int>(hue) / 60) {
    case 0:
        r = c;
        g = x;
        break;
    case 1:
        r = x;
        g = c;
        break;
    case 2:
        g = c;
        b = x;
        break;
    case 3:
        g = x;
        b = c;
        break;
    case 4:
        r = x;
        b = c;
        break;
    default:
        r = c;
        b = x;
        break;
    }
    // Channels truncate toward zero: 127.5 is 127.
    return makeScreenColor(static_cast<int>(r + m), static_cast<int>(g + m), static_cast<int>(b + m));
}

std::array<ScreenColor, PaletteSize> makePalette()
{
    std::array<ScreenColor, PaletteSize> palette {};
    palette[0] = colors::White;
    palette[1] = makeScreenColor(255, 0, 0);
    palette[2] = makeScreenColor(255, 255, 0);
    palette[3] = makeScreenColor(0, 255, 0);
    palette[4] = makeScreenColor(0, 255, 255);
    palette[5] = makeScreenColor(0, 0, 255);
    palette[6] = makeScreenColor(255, 0, 255);
    palette[7] = makeScreenColor(255, 255, 255);
    palette[8] = makeScreenColor(128, 128, 128);
    palette[9] = makeScreenColor(192, 192, 192);
    for (int i = 10; i <= 249; ++i) {
        palette[static_cast<std::size_t>(i)] = ruleColor(i);
    }
    palette[250] = makeScreenColor(51, 51, 51);
    palette[251] = makeScreenColor(91, 91, 91);
    palette[252] = makeScreenColor(132, 132, 132);
    palette[253] = makeScreenColor(173, 173, 173);
    palette[254] = makeScreenColor(214, 214, 214);
    palette[255] = makeScreenColor(255, 255, 255);
    palette[256] = colors::White;
    return palette;
}

const std::array<ScreenColor, PaletteSize>& palette()
{
    // The function-local static is built once, and C++ makes that first initialisation
    // thread-safe. This matters because MapExtentsAndPens may stamp colours from two threads.
    static const std::array<ScreenColor, PaletteSize> table = makePalette();
    return table;
}

bool hasUpperPrefix(QStringView name, QStringView upperPrefix)
{
    // Only the name is upper-cased, so each prefix must already be upper case. A name shorter than
    // the prefix never matches.
    if (name.size() < upperPrefix.size()) {
        return false;
    }
    for (qsizetype i = 0; i < upperPrefix.size(); ++i) {
        if (name[i].toUpper() != upperPrefix[i]) {
            return false;
        }
    }
    return true;
}

bool isByLayer(const QString& ltype)
{
    // The comparison is case-sensitive. "ByLayer" is not by layer here; it goes to
    // LineTypeToPenStyle, where no prefix matches and it is solid.
    static constexpr QStringView ByLayer = u"BYLAYER";
    return ltype.isEmpty() || ltype == ByLayer;
}

} // namespace

ScreenColor AciToColor(int aci)
{
    // llabs on a long long keeps the absolute value of INT_MIN from overflowing. -5 gives index 5
    // (blue), and 300 gives white.
    const long long index = std::llabs(static_cast<long long>(aci));
    return index < PaletteSize ? palette()[static_cast<std::size_t>(index)] : colors::White;
}

PenStyle LineTypeToPenStyle(QStringView name)
{
    struct Prefix {
        QStringView text;
        PenStyle style;
    };
    // Tested in this order; the first hit decides ("DASHE" before "DASHD", "DOT" last).
    static constexpr Prefix prefixes[] = {
        {u"CON", PenStyle::Solid},
        {u"HID", PenStyle::Dot},
        {u"DASHE", PenStyle::Dot},
        {u"CEN", PenStyle::DashDot},
        {u"BOR", PenStyle::DashDot},
        {u"DASHD", PenStyle::DashDot},
        {u"DEV", PenStyle::DashDotDot},
        {u"PHA", PenStyle::DashDotDot},
        {u"DOT", PenStyle::Dot},
    };
    // "DASHED" stops at DASHE (dot). "DASHDOT" fails DASHE at its fifth letter and then matches
    // DASHD (dash-dot).
    for (const Prefix& prefix : prefixes) {
        if (hasUpperPrefix(name, prefix.text)) {
            return prefix.style;
        }
    }
    return PenStyle::Solid;
}

PenStyle ResolvePenStyle(const TDrawing& drawing, const QString& ltype, const QString& layer)
{
    // A by-layer linetype whose layer is not in the table falls through to its own name. That name
    // matches no prefix, so the style is solid.
    if (isByLayer(ltype)) {
        const int index = LayerIndexOf(drawing, layer);
        if (index >= 0) {
            return LineTypeToPenStyle(drawing.LayerAry[static_cast<std::size_t>(index)].ltype);
        }
    }
    return LineTypeToPenStyle(ltype);
}

EntityPens::EntityPens(const TDrawing& drawing)
    : m_layers(drawing.LayerAry)
{
    // Filled in LayerAry order, so it shares indices with the layer table and stampDrawn can index
    // it directly.
    m_layerStyles.reserve(drawing.LayerAry.size());
    for (const TLayer& layer : drawing.LayerAry) {
        m_layerStyles.push_back(LineTypeToPenStyle(layer.ltype));
    }
}

template <typename Record> void EntityPens::stampDrawn(Record& record) const
{
    // index is -1 for a layer not in the table. The by-layer style is then skipped, and layindex
    // is stored as -1.
    const int index = m_layers.indexOf(record.layer);
    record.PenColor = AciToColor(record.color);
    if (isByLayer(record.ltype) && index >= 0) {
        record.PenStyle = m_layerStyles[static_cast<std::size_t>(index)];
    } else {
        record.PenStyle = LineTypeToPenStyle(record.ltype);
    }
    record.layindex = static_cast<SmallInt>(index);
}

void EntityPens::stamp(TAcadLineBlk& line) const
{
    stampDrawn(line);
}

void EntityPens::stamp(TArcBlk& arc) const
{
    stampDrawn(arc);
}

void EntityPens::stamp(TCircleBlk& circle) const
{
    stampDrawn(circle);
}

void EntityPens::stamp(TTextBlk& text) const
{
    text.PenColor = AciToColor(text.color);
    text.layindex = static_cast<SmallInt>(m_layers.indexOf(text.layer));
}

void ResolveEntityPens(TDrawing& drawing)
{
    const EntityPens pens(drawing);
    for (TAcadLineBlk& line : drawing.LineAry) {
        pens.stamp(line);
    }
    for (TArcBlk& arc : drawing.ArcAry) {
        pens.stamp(arc);
    }
    for (TCircleBlk& circle : drawing.CircleAry) {
        pens.stamp(circle);
    }
    for (TTextBlk& text : drawing.TextAry) {
        pens.stamp(text);
    }
}

int LayerIndexOf(const TDrawing& drawing, const QString& name)
{
    const auto& layers = drawing.LayerAry;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool IsLayerIndexVisible(const TDrawing& drawing, int index)
{
    // An out-of-range index, including LayerIndexOf's -1, counts as visible, so records on unknown
    // layers stay shown.
    if (index < 0 || static_cast<std::size_t>(index) >= drawing.LayerAry.size()) {
        return true;
    }
    return drawing.LayerAry[static_cast<std::size_t>(index)].visible;
}

bool IsLayerVisible(const TDrawing& drawing, const QString& name)
{
    return IsLayerIndexVisible(drawing, LayerIndexOf(drawing, name));
}

void SetLayerVisible(TDrawing& drawing, const QString& name, bool visible)
{
    const int index = LayerIndexOf(drawing, name);
    if (index >= 0) {
        drawing.LayerAry[static_cast<std::size_t>(index)].visible = visible;
    }
}

double ChannelLuminance(int channel)
{
    // Piecewise sRGB linearisation: 0 gives 0, 255 gives 1, and 128 gives about 0.216.
    const double x = channel / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(int red, int green, int blue)
{
    return 0.2126 * ChannelLuminance(red) + 0.7152 * ChannelLuminance(green)
        + 0.0722 * ChannelLuminance(blue);
}

ScreenColor ContrastAciColor(ScreenColor colour)
{
    const double luminance = RelativeLuminance(redOf(colour), greenOf(colour), blueOf(colour));
    double best = 0.0;
    ScreenColor result = colors::Black;
    // The strict > keeps the lower index on ties. For black (luminance 0), ACI 0's white wins over
    // the equal whites at 7, 255 and 256.
    for (int i = 0; i < PaletteSize; ++i) {
        const ScreenColor candidate = AciToColor(i);
        const double difference = std::fabs(
            luminance - RelativeLuminance(redOf(candidate), greenOf(candidate), blueOf(candidate)));
        if (difference > best) {
            best = difference;
            result = candidate;
        }
    }
    return result;
}

ScreenColor InvertColor(ScreenColor colour)
{
    // The high byte is dropped, and each channel becomes 255 minus itself: 0x123456 gives
    // 0xEDCBA9.
    return 0xFFFFFFu - (colour & 0xFFFFFFu);
}

} // namespace zelkova
