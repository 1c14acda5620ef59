#pragma once

#include <cstddef>

#include <QString>

// The fixed texts of the viewer window's status line (the caption "MarimoZoomer" and the button
// text "White / Color" are in marimo_zoomer_form.ui).
namespace zelkova::viewer_texts {

using namespace Qt::Literals::StringLiterals;

// The status line after a pick and a measure: "[layer] " comes first.
inline const QString CircleRadius = u"円半径 = "_s;
inline const QString ArcRadius = u"円弧半径 = "_s;
inline const QString TextHeight = u"文字高さ = "_s;
inline const QString LineLength = u"長さ = "_s;
inline const QString MutualDistance = u" 相互距離 = "_s;

// Behind the size after a redraw that left texts, or lines, circles and arcs, out to stay quick;
// zooming in draws them.
inline QString textsSkippedNotice(std::size_t count)
{
    return u"  [文字 %1 個は省略]"_s.arg(count);
}
inline QString segmentsSkippedNotice(std::size_t count)
{
    return u"  [図形 %1 個は省略]"_s.arg(count);
}

} // namespace zelkova::viewer_texts
