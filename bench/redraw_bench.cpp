// The redraw of large drawings into a 1920 x 1080 picture: the fitted view with draw-all on (the
// viewer's first picture), the fitted view and a tenth of the extents with the view tests on (wheel
// steps), and the fast preview of a pan (every other curve, no text) of the fitted view. Each for
// three drawings of the benchmark data folder (ZELKOVA_BENCH_DATA, default bench/data), loaded as
// the viewer loads them: lines_r2000.dxf (1,000,000 short lines; without the file, generated lines
// of the same shape), mixed_r2000.dxf (300,000 entities of every kind; skipped without the file)
// and curves_r2000.dxf (300,000 circles, arcs and texts, written by the benchmark when absent).
// Target: at most 150 ms for a full redraw, 50 ms for a pan preview.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "bench/curves_drawing.h"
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

// The drawing of the benchmark data folder, loaded once as the viewer loads it; nullptr when it
// is absent or does not load.
std::unique_ptr<TDrawing> loadDrawing(const QString& name)
{
    auto drawing = std::make_unique<TDrawing>();
    const QString path = benchDataPath(name);
    if (!QFileInfo::exists(path) || !LoadDxfDrawing(*drawing, path).loaded) {
        std::fprintf(stderr, "redraw_bench: %s not loaded\n", qPrintable(path));
        return nullptr;
    }
    return drawing;
}

TDrawing* linesDrawing()
{
    static const std::unique_ptr<TDrawing> drawing = [] {
        std::unique_ptr<TDrawing> loaded = loadDrawing(u"lines_r2000.dxf"_s);
        if (!loaded) {
            std::fprintf(stderr, "redraw_bench: drawing generated lines instead\n");
            loaded = std::make_unique<TDrawing>(syntheticLines(1000000));
        }
        return loaded;
    }();
    return drawing.get();
}

TDrawing* mixedDrawing()
{
    static const std::unique_ptr<TDrawing> drawing = loadDrawing(u"mixed_r2000.dxf"_s);
    return drawing.get();
}

TDrawing* curvesDrawing()
{
    static const std::unique_ptr<TDrawing> drawing = [] {
        bench::writeCurvesDrawing(benchDataPath(u"curves_r2000.dxf"_s));
        return loadDrawing(u"curves_r2000.dxf"_s);
    }();
    return drawing.get();
}

void redraw(benchmark::State& state, TDrawing* drawing, double viewFraction, bool drawAll, bool fast)
{
    if (drawing == nullptr) {
        state.SkipWithError("the drawing is not loaded");
        return;
    }
    const TAcadPoint& min = drawing->DrawExtents[0];
    const TAcadPoint& max = drawing->DrawExtents[1];
    const TAcadPoint centre {(min.x + max.x) / 2.0, (min.y + max.y) / 2.0, 0.0};
    const double width = (max.x - min.x) * viewFraction;
    const double height = (max.y - min.y) * viewFraction;
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    int drawn = 0;
    for (auto _ : state) {
        Canvas canvas(image);
        ClearCanvas(canvas, ImageWidth, ImageHeight, colors::Black);
        drawn = DrawDxfImage(*drawing, {}, centre, width, height, colors::Black, 1, canvas,
            {ImageWidth / 2, ImageHeight / 2}, ImageWidth, ImageHeight, 0.95, ColourModeOwn, drawAll, fast);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["drawn"] = drawn;
}

using DrawingOf = TDrawing* (*)();

// The four redraws of one drawing: the fitted view with draw-all on (the first picture), the
// fitted view with the view tests on (a wheel step back to the whole drawing), a tenth of the
// extents with the view tests on (a wheel step in), and the pan preview of the fitted view.
void registerRedraws(const char* name, DrawingOf drawing)
{
    struct Kind {
        const char* name;
        double viewFraction;
        bool drawAll;
        bool fast;
    };
    static constexpr Kind Kinds[] = {
        {"RedrawAll", 1.0, true, false},
        {"RedrawWithViewTests", 1.0, false, false},
        {"RedrawTenthWithViewTests", 0.1, false, false},
        {"PanPreviewRedraw", 1.0, false, true},
    };
    for (const Kind& kind : Kinds) {
        benchmark::RegisterBenchmark((std::string(kind.name) + "/" + name).c_str(),
            [drawing, kind](benchmark::State& state) {
                redraw(state, drawing(), kind.viewFraction, kind.drawAll, kind.fast);
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
    }
}

} // namespace
} // namespace zelkova

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    zelkova::registerRedraws("lines", zelkova::linesDrawing);
    zelkova::registerRedraws("mixed", zelkova::mixedDrawing);
    zelkova::registerRedraws("curves", zelkova::curvesDrawing);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
