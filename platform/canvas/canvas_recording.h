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

    // A recording holds at most this many steps and points (some 200 MB); a redraw that would
    // keep more is left incomplete (and drawn another way).
    static constexpr std::size_t MostSteps = std::size_t {1} << 23;
    static constexpr std::size_t MostPoints = std::size_t {1} << 23;

    // Whether there is room for one more step of this many points; false leaves it incomplete.
    bool roomFor(std::size_t points)
    {
        m_complete = m_complete && m_steps.size() < MostSteps && m_points.size() + points <= MostPoints;
        return m_complete;
    }

    std::vector<Step> m_steps;
    std::vector<QPoint> m_points;
    std::vector<double> m_values;
    bool m_complete = true;
};

} // namespace zelkova
