// The viewer's whole load of arbitrary bytes as a .dxf file: the kind check, the version, the
// read, every preparation pass, the extents and the fitted view; then the redraw into a small
// picture, fitted in the drawing's own colours and zoomed in, white on black, with the view tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "dxf/drawing_model.h"
#include "dxf/load_sequence.h"
#include "fuzz/heap_bound.h"
#include "render/offscreen_repaint.h"

namespace {

// Made once and never destroyed: the application object must outlive every font and picture,
// and destroying it among the static objects at exit fails.
QGuiApplication* g_app = nullptr;
QTemporaryDir* g_dir = nullptr;
QString g_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv)
{
    static int argc = 1;
    static char* args[] = {(*argv)[0], nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_app = new QGuiApplication(argc, args);
    g_dir = new QTemporaryDir();
    g_path = g_dir->filePath(QStringLiteral("fuzz.dxf"));
    std::atexit([] { g_dir->remove(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zelkova;
    {
        QFile file(g_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size))
                != static_cast<qint64>(size)) {
            std::abort();
        }
    }
    // Block references multiply their definitions' records up to the expansion limit; a low limit
    // here (about 11 MB of records) lets the bound hold everything else to the input's size.
    // Curves become up to 37 chords of 192 bytes each from some 16 bytes of input.
    constexpr std::size_t ExpansionLimit = 50'000;
    const fuzz::HeapBound bound(size, 32 * 1024 * 1024, 1024);
    TDrawing drawing;
    const DxfLoadResult load = LoadDxfDrawing(drawing, g_path, {}, ExpansionLimit);
    if (load.loaded) {
        constexpr int Width = 64;
        constexpr int Height = 48;
        ViewerView view;
        view.g_cadpt = load.viewCentre;
        view.g_cadw = load.viewWidth;
        view.g_cadh = load.viewHeight;
        const QImage fitted = OffscreenRepaint(drawing, view, Width, Height, true, false);
        view.g_cadw /= 16;
        view.g_cadh /= 16;
        view.g_CoSw = 1;
        const QImage zoomed = OffscreenRepaint(drawing, view, Width, Height, false, true);
        if (fitted.size() != QSize(Width, Height) || zoomed.size() != QSize(Width, Height)) {
            std::abort();
        }
    }
    bound.check("DXF load");
    return 0;
}
