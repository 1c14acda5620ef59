#pragma once

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <QByteArray>
#include <QFile>
#include <QString>

// A drawing dense in circles, arcs and texts, the entities that cost a redraw the most per item,
// written as an ASCII DXF file by the benchmarks themselves (no generator needed): 300,000
// entities over 100,000 x 100,000 units, 35 % circles, 35 % arcs, 20 % TEXT and 10 % MTEXT, sizes
// spread log-uniformly so that a fitted view holds dots, small curves, large ones and texts both
// too small to write and large enough to read.
namespace zelkova::bench {

inline constexpr int CurvesDrawingEntities = 300000;

namespace detail {

inline void appendGroup(std::string& out, int code, const char* value)
{
    out += std::to_string(code);
    out += '\n';
    out += value;
    out += '\n';
}

inline void appendGroup(std::string& out, int code, double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.6f", value);
    appendGroup(out, code, text);
}

inline void appendGroup(std::string& out, int code, int value)
{
    appendGroup(out, code, std::to_string(value).c_str());
}

} // namespace detail

// Writes the drawing to path unless a file is already there; false when it cannot be written.
inline bool writeCurvesDrawing(const QString& path, int count = CurvesDrawingEntities)
{
    if (QFile::exists(path)) {
        return true;
    }
    using detail::appendGroup;
    constexpr double Extent = 100000.0;
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto logUniform = [&](double low, double high) {
        return low * std::exp(unit(rng) * std::log(high / low));
    };
    std::string out;
    out.reserve(static_cast<std::size_t>(count) * 120);
    appendGroup(out, 0, "SECTION");
    appendGroup(out, 2, "ENTITIES");
    for (int k = 0; k < count; ++k) {
        const double kind = unit(rng);
        const double x = unit(rng) * Extent;
        const double y = unit(rng) * Extent;
        const std::string layer = "CURVES_" + std::to_string(k % 12);
        const int colour = 1 + k % 7;
        const char* type = kind < 0.35 ? "CIRCLE" : kind < 0.70 ? "ARC" : kind < 0.90 ? "TEXT" : "MTEXT";
        const bool curve = kind < 0.70;
        appendGroup(out, 0, type);
        appendGroup(out, 8, layer.c_str());
        appendGroup(out, 62, colour);
        appendGroup(out, 10, x);
        appendGroup(out, 20, y);
        appendGroup(out, 40, curve ? logUniform(5.0, 3000.0) : logUniform(10.0, 1000.0)); // radius, height
        if (kind >= 0.35 && kind < 0.70) {
            const double start = unit(rng) * 360.0;
            appendGroup(out, 50, start);
            appendGroup(out, 51, std::fmod(start + 5.0 + unit(rng) * 350.0, 360.0));
        } else if (kind >= 0.70 && kind < 0.90) {
            appendGroup(out, 1, ("ROOM " + std::to_string(k % 500)).c_str());
            appendGroup(out, 50, unit(rng) < 0.8 ? 0.0 : unit(rng) * 360.0);
        } else if (kind >= 0.90) {
            appendGroup(out, 71, 1 + k % 9);
            appendGroup(out, 1, ("DOOR D-" + std::to_string(k % 300) + "\\PW 900 H 2100").c_str());
        }
    }
    appendGroup(out, 0, "ENDSEC");
    appendGroup(out, 0, "EOF");
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(out.data(), static_cast<qint64>(out.size())) == static_cast<qint64>(out.size());
}

} // namespace zelkova::bench
