// The search window's speed: a keystroke over 100,000 indexed drawings until its results and
// their first 30 cell pictures are in the list and painted. The drawings are hard links to the
// shared test drawings (plain files without them), in a generated tree of 20,220 folders.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "browser/search/search_window.h"
#include "dwgpreview/dwg_cell_picture.h"
#include "library/search/library_index.h"

namespace {

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

constexpr int TopFolders = 20;
constexpr int MiddleFolders = 10;
constexpr int LeafFolders = 100;
constexpr int DrawingsPerLeaf = 5;
constexpr QSize CellSize { 43, 43 };

const char* const Kinds[] = { "仕切バルブ", "ポンプ", "フランジ", "ボルト", "ナット", "gate valve", "elbow" };

const QString& workPath()
{
    static QTemporaryDir temporary;
    static const QString path = qEnvironmentVariableIsSet("ZELKOVA_BENCH_WORK")
        ? qEnvironmentVariable("ZELKOVA_BENCH_WORK") + u"/window"_s
        : temporary.path();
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
        const fs::path base = fs::path(QFile::encodeName(path).toStdString());
        if (fs::exists(base)) {
            return path;
        }
        const std::vector<fs::path> sources = sharedDrawings();
        int serial = 0;
        for (int a = 0; a < TopFolders; ++a) {
            for (int b = 0; b < MiddleFolders; ++b) {
                for (int c = 0; c < LeafFolders; ++c) {
                    const fs::path leaf = base / ("group" + std::to_string(a)) / ("set" + std::to_string(b))
                        / ("parts" + std::to_string(c));
                    fs::create_directories(leaf);
                    std::ofstream hint(leaf / "ZelkovaHint.txt", std::ios::binary);
                    hint << "\xEF\xBB\xBF";
                    for (int f = 0; f < DrawingsPerLeaf; ++f, ++serial) {
                        const std::string name = "P" + std::to_string(serial);
                        std::error_code error;
                        if (sources.empty()) {
                            std::ofstream(leaf / (name + ".dwg")) << 'x';
                        } else {
                            fs::create_hard_link(sources[static_cast<std::size_t>(serial) % sources.size()],
                                leaf / (name + ".dwg"), error);
                        }
                        hint << name << ",\"" << Kinds[serial % std::size(Kinds)] << ' ' << (serial % 300)
                             << "A\"\r\n";
                    }
                }
            }
        }
        return path;
    }();
    return root;
}

// Typed alternately, so that every keystroke changes the results.
void BM_KeystrokeToPicturesOnScreen(benchmark::State& state, const QString& first, const QString& second)
{
    QDir().mkpath(workPath());
    zelkova::SearchWindow window(
        workPath(), [](const QString& path) { return zelkova::DrawDwgImage(path, CellSize, 0, true); }, CellSize);
    bool indexed = false;
    QObject::connect(&window, &zelkova::SearchWindow::refreshFinished, [&indexed] { indexed = true; });
    window.showAndRefresh({ largeTree() });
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
