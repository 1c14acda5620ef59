// The viewer window on the generated benchmark drawings (offscreen platform):
//   FirstPicture/FILE/WxH   from creating the window on FILE (as `zelkova FILE.dxf` does) to the
//                           first paint of the loaded picture: read, preparation passes, fitted
//                           off-screen repaint and the window's paint. 265x148 is the window as
//                           it opens (its design size, which a first show turns into half the
//                           screen: 400 x 300 offscreen); 2026x1112 gives a 1920 x 1080 image.
//   WheelStep/in, /out/FILE one wheel step over a 1920 x 1080 image of FILE: zoom about the
//                           cursor, off-screen repaint with the view tests, paint. "out" zooms
//                           back out to the whole drawing, the costlier direction.
//   PanPreview/FILE         one mouse move of a middle-button drag: the thinned preview, painted.
//   LayerClick/FILE         one click on a check box of the layer list of layers_1000000.dxf.
//   LayerListFill/ascii     the layer list filled with a million layers in shuffled order, as a
//                           load fills it: sorted by name, rows set and laid out. "ascii" names
//                           them as bench/many_layers.py does, "japanese" with a kanji in front
//                           (the names the collator's keys sort). Target for ascii: <= 0.5 s.
// The drawings: lines_r2000.dxf (1,000,000 lines), mixed_r2000.dxf and mixed_r2018.dxf (300,000
// entities of every kind), curves_r2000.dxf (300,000 circles, arcs and texts, written here when
// absent), layers_1000000.dxf (a million layers, a hundred lines; bench/many_layers.py), whose
// first picture is the read and the filling of the layer list. Targets: first picture of
// lines_r2000.dxf <= 1.0 s, of mixed_r2000.dxf <= 0.5 s at 1920 x 1080 and of layers_1000000.dxf
// <= 1.0 s; a wheel step <= 150 ms; a pan preview frame <= 50 ms; a layer click <= 1.0 s. The
// folder of the drawings is ZELKOVA_BENCH_DATA (default bench/data); absent drawings are skipped.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListView>
#include <QMouseEvent>
#include <QStyle>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include "bench/bench_drawings.h"
#include "bench/curves_drawing.h"
#include "viewer/layer_list.h"
#include "viewer/layer_list_model.h"
#include "viewer/marimo_zoomer_form.h"
#include "viewer/viewer_image.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr QSize BenchImage(1920, 1080);

ViewerImage* imageOf(TMarimoZoomerForm& form)
{
    return form.findChild<ViewerImage*>(u"Image1"_s);
}

bool loaded(const TMarimoZoomerForm& form)
{
    return !form.isLoading() && form.windowTitle().contains(u" ( "_s);
}

// Counts the image's paints once the load has ended.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(TMarimoZoomerForm& form)
        : m_form(form)
    {
        imageOf(form)->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && loaded(m_form)) {
            ++paints;
        }
        return false;
    }
    int paints = 0;

private:
    TMarimoZoomerForm& m_form;
};

// Sizes the window so that its image has the given size.
void fitImage(TMarimoZoomerForm& form, QSize imageSize)
{
    for (int i = 0; i < 3 && imageOf(form)->size() != imageSize; ++i) {
        form.resize(form.size() + imageSize - imageOf(form)->size());
        QCoreApplication::processEvents();
    }
}

void firstPicture(benchmark::State& state, const QString& path, QSize windowSize)
{
    for (auto _ : state) {
        auto form = std::make_unique<TMarimoZoomerForm>();
        form->resize(windowSize);
        PaintWatch watch(*form);
        form->setDxfFullName(path);
        form->show(); // the show loads the file
        while (watch.paints == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        state.PauseTiming();
        if (!loaded(*form)) {
            state.SkipWithError("the load failed");
        }
        form.reset(); // closing the window and freeing the drawing are not part of it
        state.ResumeTiming();
    }
}

// The window with a 1920 x 1080 image on one drawing of the data folder, made when first asked
// for and kept until another drawing is asked for (one at a time: each holds its whole drawing);
// closed before the application ends.
std::unique_ptr<TMarimoZoomerForm> g_largeWindow;
QString g_largeWindowFile;

TMarimoZoomerForm* largeWindow(const QString& file)
{
    if (g_largeWindowFile != file) {
        g_largeWindow.reset();
        g_largeWindowFile = file;
        g_largeWindow = std::make_unique<TMarimoZoomerForm>();
        TMarimoZoomerForm& form = *g_largeWindow;
        form.resize(2026, 1112);
        form.setDxfFullName(QDir(bench::benchDataDir()).filePath(file));
        form.show();
        QCoreApplication::processEvents();
        fitImage(form, BenchImage);
        if (!loaded(form)) {
            form.FormShow();
        }
    }
    return loaded(*g_largeWindow) && imageOf(*g_largeWindow)->size() == BenchImage ? g_largeWindow.get()
                                                                                   : nullptr;
}

void wheel(TMarimoZoomerForm& form, int angle)
{
    ViewerImage* image = imageOf(form);
    const QPointF at(image->width() / 3.0, image->height() / 3.0);
    QWheelEvent event(at, image->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(image, &event);
    image->repaint();
}

void wheelStep(benchmark::State& state, const QString& file, int timedAngle)
{
    TMarimoZoomerForm* form = largeWindow(file);
    if (form == nullptr) {
        state.SkipWithError("the drawing is not loaded into a 1920 x 1080 image");
        return;
    }
    if (timedAngle < 0) {
        wheel(*form, -timedAngle); // zoomed in, to zoom out again
    }
    for (auto _ : state) {
        wheel(*form, timedAngle);
        state.PauseTiming();
        wheel(*form, -timedAngle);
        state.ResumeTiming();
    }
    if (timedAngle < 0) {
        wheel(*form, timedAngle);
    }
}

void mouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void panPreview(benchmark::State& state, const QString& file)
{
    TMarimoZoomerForm* form = largeWindow(file);
    if (form == nullptr) {
        state.SkipWithError("the drawing is not loaded into a 1920 x 1080 image");
        return;
    }
    ViewerImage* image = imageOf(*form);
    const QPoint from(image->width() / 2, image->height() / 2);
    mouse(image, QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
    int step = 0;
    for (auto _ : state) {
        ++step;
        const QPoint to = from + QPoint(step % 200 + 1, step % 150 + 1);
        mouse(image, QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton);
        image->repaint();
    }
    mouse(image, QEvent::MouseButtonRelease, from, Qt::MiddleButton, Qt::NoButton);
}

// One click on the check box of the first layer of a loaded drawing: the layers' visibility set
// from the whole list, then the blink of that layer and the repaint.
void layerClick(benchmark::State& state, const QString& path)
{
    TMarimoZoomerForm form;
    form.resize(265, 148);
    form.setDxfFullName(path);
    form.show();
    QCoreApplication::processEvents();
    if (!loaded(form)) {
        form.FormShow();
    }
    auto* list = form.findChild<QListView*>(u"CheckListBox1"_s);
    if (!loaded(form) || list == nullptr || list->model()->rowCount() == 0) {
        state.SkipWithError("the load failed");
        return;
    }
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualRect(list->model()->index(0, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QPoint check
        = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
    for (auto _ : state) {
        mouse(list->viewport(), QEvent::MouseButtonPress, check, Qt::LeftButton, Qt::LeftButton);
        mouse(list->viewport(), QEvent::MouseButtonRelease, check, Qt::LeftButton, Qt::NoButton);
    }
}

// A million layers named prefix and seven digits, in shuffled order, one in ten off.
std::vector<LayerListItem> manyLayers(const QString& prefix)
{
    std::vector<LayerListItem> layers;
    constexpr int count = 1'000'000;
    layers.reserve(count);
    for (int i = 0; i < count; ++i) {
        layers.push_back({prefix + QString::number(i).rightJustified(7, u'0'),
            static_cast<ScreenColor>(i % 255 + 1), i % 10 != 0});
    }
    std::shuffle(layers.begin(), layers.end(), std::mt19937(7));
    return layers;
}

void layerListFill(benchmark::State& state, const QString& prefix)
{
    const std::vector<LayerListItem> layers = manyLayers(prefix);
    LayerListModel model;
    QListView list;
    list.setUniformItemSizes(true);
    list.setModel(&model);
    list.resize(100, 400);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<LayerListItem> copy = layers;
        model.clear();
        state.ResumeTiming();
        model.setLayers(SortedLayerItems(std::move(copy)));
        list.doItemsLayout();
    }
}

} // namespace
} // namespace zelkova

int main(int argc, char** argv)
{
    using namespace zelkova;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    bench::writeCurvesDrawing(QDir(bench::benchDataDir()).filePath(u"curves_r2000.dxf"_s));
    for (const QSize size : {QSize(265, 148), QSize(2026, 1112)}) {
        const QByteArray prefix
            = "FirstPicture/" + QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
        bench::registerPerDrawing("viewer_bench", prefix.constData(),
            {"lines_r2000.dxf", "mixed_r2000.dxf", "mixed_r2018.dxf", "curves_r2000.dxf",
                "layers_1000000.dxf"},
            [size](benchmark::State& state, const QString& path) { firstPicture(state, path, size); });
    }
    bench::registerPerDrawing("viewer_bench", "LayerClick", {"layers_1000000.dxf"}, layerClick);
    for (const auto& [name, prefix] : {std::pair {"ascii", u"L"_s}, std::pair {"japanese", u"層"_s}}) {
        benchmark::RegisterBenchmark((std::string("LayerListFill/") + name).c_str(),
            [prefix](benchmark::State& s) { layerListFill(s, prefix); })
            ->Unit(benchmark::kMillisecond);
    }
    for (const char* file : {"lines_r2000.dxf", "mixed_r2000.dxf", "curves_r2000.dxf"}) {
        const QString name = QString::fromLatin1(file);
        if (!QFileInfo::exists(QDir(bench::benchDataDir()).filePath(name))) {
            continue;
        }
        const auto add = [&](const char* what, auto run) {
            benchmark::RegisterBenchmark((std::string(what) + "/" + file).c_str(), run)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        };
        add("WheelStep/in", [name](benchmark::State& s) { wheelStep(s, name, 120); });
        add("WheelStep/out", [name](benchmark::State& s) { wheelStep(s, name, -120); });
        add("PanPreview", [name](benchmark::State& s) { panPreview(s, name); });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_largeWindow.reset();
    return 0;
}
