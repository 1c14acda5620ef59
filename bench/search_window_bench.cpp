// The search window's speed: a keystroke over 100,000 indexed drawings until its results and
// their first 30 cell pictures are in the list and painted. The drawings are hard links to the
// shared test drawings (plain files without them), in a generated tree of 20,220 folders.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include "bench/search_tree.h"
#include "browser/search/search_window.h"
#include "dwgpreview/dwg_cell_picture.h"
#include "library/search/library_index.h"

namespace {

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

constexpr QSize CellSize {43, 43};

const QString& workPath()
{
    static const QString path = zelkova::bench::benchWorkPath(u"window"_s);
    return path;
}

std::vector<fs::path> sharedDrawings()
{
    std::vector<fs::path> drawings;
    const fs::path folder = fs::path(SHARED_TESTDATA_DIR) / "dwg";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".dwg") {
            drawings.push_back(entry.path());
        }
    }
    return drawings;
}

const QString& largeTree()
{
    static const QString root = [] {
        const QString path = workPath() + u"/tree"_s;
        zelkova::bench::makeSearchTree(path, sharedDrawings());
        return path;
    }();
    return root;
}

// Typed alternately, so that every keystroke changes the results.
void BM_KeystrokeToPicturesOnScreen(benchmark::State& state, const QString& first, const QString& second)
{
    QDir().mkpath(workPath());
    zelkova::SearchWindow window(
        workPath(), [](const QString& path) { return zelkova::DrawDwgImage(path, CellSize, 0, true); },
        CellSize);
    bool indexed = false;
    QObject::connect(&window, &zelkova::SearchWindow::refreshFinished, [&indexed] { indexed = true; });
    window.showAndRefresh({largeTree()});
    while (!indexed) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    bool flip = false;
    for (auto _ : state) {
        window.SearchEdit->setText(flip ? first : second);
        window.ResultList->viewport()->repaint();
        flip = !flip;
    }
    state.counters["results"] = static_cast<double>(window.results().size());
}

BENCHMARK_CAPTURE(BM_KeystrokeToPicturesOnScreen, many_results, u"ﾊﾞﾙﾌﾞ"_s, u"ﾎﾟﾝﾌﾟ"_s)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokeToPicturesOnScreen, few_results, u"p1234"_s, u"p4321"_s)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
