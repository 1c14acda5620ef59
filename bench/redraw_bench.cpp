// The full redraw of a large drawing: 1,000,000 short lines on 20 layers into a 1920 x 1080
// picture, with draw-all on (the fitted view), and with the view tests on for a view of a tenth
// of the extents; the fast preview of a pan (every other line, view tests on) of the fitted view.
// The drawing is lines_r2000.dxf of the benchmark data folder (ZELKOVA_BENCH_DATA, default
// bench/data), loaded as the viewer loads it; without that file, a generated drawing of the same
// shape. RedrawMixed draws mixed_r2000.dxf (300,000 lines, circles, arcs and texts) fitted, as the
// viewer's first picture does; it is skipped without that file.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "dxf/color_mapping.h"
#include "dxf/drawing_model.h"
#include "dxf/load_sequence.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/clear_canvas.h"
#include "render/redraw.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int ImageWidth = 1920;
constexpr int ImageHeight = 1080;
constexpr double Extent = 100000.0;

// Lines as the benchmark file holds them: random positions over 100000 x 100000 units, lengths
// from 1 to about 400 units (log-uniform), layer k % 20 with its own colour and linetype, a few
// with their own colour or a dashed linetype.
TDrawing syntheticLines(int count)
{
    static const QString lineTypes[]
        = {u"CONTINUOUS"_s, u"DASHED"_s, u"CENTER"_s, u"HIDDEN"_s, u"DASHDOT"_s, u"PHANTOM"_s};
    TDrawing drawing;
    for (int i = 0; i < 20; ++i) {
        TLayer layer = makeDefaultLayer(u"LINES_%1"_s.arg(i, 2, 10, QLatin1Char('0')));
        layer.color = static_cast<SmallInt>(1 + i % 250);
        layer.ltype = lineTypes[i % 6];
        drawing.LayerAry.push_back(layer);
    }
    std::mt19937_64 rng(20240601);
    std::uniform_real_distribution<double> position(0.0, Extent);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::uniform_real_distribution<double> logLength(0.0, 6.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    drawing.LineAry.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        TAcadLineBlk& line = drawing.LineAry[static_cast<std::size_t>(k)];
        const TLayer& layer = drawing.LayerAry[static_cast<std::size_t>(k % 20)];
        line.layer = layer.Name;
        line.ltype = u"BYLAYER"_s;
        line.color = layer.color;
        const double r = unit(rng);
        if (r < 0.05) {
            line.color = static_cast<SmallInt>(1 + static_cast<int>(unit(rng) * 255));
        } else if (r < 0.07) {
            line.ltype = u"DASHED"_s;
        }
        const double x = position(rng);
        const double y = position(rng);
        const double a = angle(rng);
        const double length = std::exp(logLength(rng));
        line.st = {x, y, 0.0};
        line.ed = {x + length * std::cos(a), y + length * std::sin(a), 0.0};
        line.code210 = {0.0, 0.0, 1.0};
    }
    drawing.DrawExtents = {TAcadPoint {0.0, 0.0, 0.0}, TAcadPoint {Extent, Extent, 0.0}};
    ResolveEntityPens(drawing);
    return drawing;
}

QString benchDataPath(const QString& name)
{
    const QByteArray dir = qgetenv("ZELKOVA_BENCH_DATA");
    return QDir(dir.isEmpty() ? u"bench/data"_s : QString::fromLocal8Bit(dir)).filePath(name);
}

TDrawing loadBenchDrawing()
{
    const QString path = benchDataPath(u"lines_r2000.dxf"_s);
    if (QFileInfo::exists(path)) {
        TDrawing drawing;
        if (LoadDxfDrawing(drawing, path).loaded) {
            std::fprintf(stderr, "redraw_bench: %s\n", qPrintable(path));
            return drawing;
        }
    }
    std::fprintf(stderr, "redraw_bench: %s not loaded, drawing generated lines\n", qPrintable(path));
    return syntheticLines(1000000);
}

TDrawing& benchDrawing()
{
    static TDrawing drawing = loadBenchDrawing();
    return drawing;
}

// mixed_r2000.dxf, or nullptr when it is absent or does not load.
TDrawing* mixedDrawing()
{
    static const std::unique_ptr<TDrawing> drawing = [] {
        auto loaded = std::make_unique<TDrawing>();
        const QString path = benchDataPath(u"mixed_r2000.dxf"_s);
        return QFileInfo::exists(path) && LoadDxfDrawing(*loaded, path).loaded ? std::move(loaded) : nullptr;
    }();
    return drawing.get();
}

void redraw(benchmark::State& state, TDrawing& drawing, double viewFraction, bool drawAll, bool fast)
{
    const TAcadPoint& min = drawing.DrawExtents[0];
    const TAcadPoint& max = drawing.DrawExtents[1];
    const TAcadPoint centre {(min.x + max.x) / 2.0, (min.y + max.y) / 2.0, 0.0};
    const double width = (max.x - min.x) * viewFraction;
    const double height = (max.y - min.y) * viewFraction;
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    int drawn = 0;
    for (auto _ : state) {
        Canvas canvas(image);
        ClearCanvas(canvas, ImageWidth, ImageHeight, colors::Black);
        drawn = DrawDxfImage(drawing, {}, centre, width, height, colors::Black, 1, canvas,
            {ImageWidth / 2, ImageHeight / 2}, ImageWidth, ImageHeight, 0.95, ColourModeOwn, drawAll, fast);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["drawn"] = drawn;
    state.counters["lines"] = static_cast<double>(drawing.LineAry.size());
}

void BM_RedrawAll(benchmark::State& state)
{
    redraw(state, benchDrawing(), 1.0, true, false);
}
BENCHMARK(BM_RedrawAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RedrawTenthWithViewTests(benchmark::State& state)
{
    redraw(state, benchDrawing(), 0.1, false, false);
}
BENCHMARK(BM_RedrawTenthWithViewTests)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PanPreviewRedraw(benchmark::State& state)
{
    redraw(state, benchDrawing(), 1.0, false, true);
}
BENCHMARK(BM_PanPreviewRedraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RedrawMixed(benchmark::State& state)
{
    TDrawing* drawing = mixedDrawing();
    if (drawing == nullptr) {
        state.SkipWithError("mixed_r2000.dxf not loaded");
        return;
    }
    redraw(state, *drawing, 1.0, true, false);
}
BENCHMARK(BM_RedrawMixed)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace zelkova

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
