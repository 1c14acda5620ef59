#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The chords of the small arcs a canvas draws, kept for the arcs that follow.
namespace zelkova {

// An arc as the canvas's arc() takes it, seen from its bounding rectangle: the rectangle's size
// and the radial points' offsets from its top-left corner. Two arcs with the same key have the
// same parameter range and the same chords; only where they sit differs.
struct ArcChordKey {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t startX = 0;
    std::int64_t startY = 0;
    std::int64_t endX = 0;
    std::int64_t endY = 0;

    bool operator==(const ArcChordKey&) const = default;
};

// The parameter range of an arc and the ends of its chords on the unit circle: (cos t, sin t)
// for t = start + sweep * i / chords, i = 0 .. chords.
struct ArcChords {
    ArcChordKey key;
    bool known = false;
    double start = 0.0;
    double sweep = 0.0;
    std::vector<std::pair<double, double>> unit;
};

// A table of the chords of recent arcs, each key in one slot of its own. A drawing's arcs and
// circles come in few pixel sizes, and finding the chords of one (an arctangent, a sine and a
// cosine for each radial point, a sine and a cosine for each chord end) costs several times
// drawing its pixels; the values taken from here are the very ones worked out before.
class ArcChordCache {
public:
    // Arcs of a larger radius in pixels are not kept: they are few, and their chords many.
    static constexpr double LargestRadius = 256.0;
    // Arcs centred farther from the image's corner are not kept: the chords' ends are kept as
    // values that round the same as the library's at any whole or half pixel up to here.
    static constexpr double FarthestCentre = 1048576.0; // 2^20
    // How far clear of halfway between two pixels a chord end, worked out with FastSinCos,
    // lies at least: far more than the difference to the library's sine and cosine times
    // LargestRadius, and the rounding of sums up to FarthestCentre.
    static constexpr double RoundingMargin = 1.0e-7;

    // The slot of the key: its chords when known is set and the key is the slot's, otherwise a
    // slot to fill in (key set, known cleared).
    ArcChords& slotOf(const ArcChordKey& key)
    {
        if (m_slots.empty()) {
            m_slots.resize(SlotCount);
        }
        std::uint64_t h = 0x9E3779B97F4A7C15ULL;
        for (const std::int64_t v : {key.width, key.height, key.startX, key.startY, key.endX, key.endY}) {
            h = (h ^ static_cast<std::uint64_t>(v)) * 0x100000001B3ULL;
        }
        ArcChords& slot = m_slots[(h ^ (h >> 29)) % SlotCount];
        if (!(slot.key == key)) {
            slot.key = key;
            slot.known = false;
        }
        return slot;
    }

private:
    static constexpr std::size_t SlotCount = 16384;
    std::vector<ArcChords> m_slots; // made at the first arc: most canvases draw none
};

} // namespace zelkova
