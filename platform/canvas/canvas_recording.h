#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QPoint>

#include "platform/base/pen_style.h"
#include "platform/base/screen_color.h"

namespace zelkova {

// The thin lines, chord chains and pixels drawn on a recording canvas, in order, as the pixel
// positions the canvas worked out: drawn again on another canvas of the same size (a band of
// the image), they set the pixels the first would have set, with no geometry worked out again.
// Marks, each with a value, divide the steps into groups that the one drawing them again may
// take or leave out. A drawing call that cannot be kept this way (a wide pen, a line beyond the
// rasteriser's reach, text, a fill) leaves the recording incomplete.
class CanvasRecording {
public:
    // A recording meant for about this many drawing calls: it holds at most a few steps and a
    // few dozen points for each (and a fixed reserve), so that a redraw's recordings stay in
    // proportion to what it draws; a drawing whose curves have more chords is drawn another way.
    explicit CanvasRecording(std::size_t calls)
        : m_mostSteps(4 * calls + Reserve)
        , m_mostPoints(16 * calls + Reserve)
    {
    }

    bool complete() const { return m_complete; }
    bool empty() const { return m_steps.empty(); }

private:
    friend class Canvas;

    enum class Kind : std::uint8_t {
        Mark, ///< the value at index a
        Pixel, ///< (a, b) in colour
        Move, ///< moveTo(a, b)
        LineTo, ///< lineTo(a, b) with the pen colour and style
        Chain, ///< b points from index a with the pen colour and style
    };

    struct Step {
        Kind kind = Kind::Mark;
        PenStyle style = PenStyle::Solid;
        ScreenColor colour = 0;
        std::int32_t a = 0;
        std::int32_t b = 0;
    };

    // Whether there is room for one more step of this many points; false leaves it incomplete.
    bool roomFor(std::size_t points)
    {
        m_complete = m_complete && m_steps.size() < m_mostSteps && m_points.size() + points <= m_mostPoints;
        return m_complete;
    }

    std::vector<Step> m_steps;
    std::vector<QPoint> m_points;
    std::vector<double> m_values;
    static constexpr std::size_t Reserve = 65536;
    std::size_t m_mostSteps;
    std::size_t m_mostPoints;
    bool m_complete = true;
};

} // namespace zelkova
