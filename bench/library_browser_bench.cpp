// The library browser's speed: the sub-folder scan of a large generated tree beside `find` over
// the same tree, a page turn of 30 cells, and the start-up to the first painted grid. Trees are
// generated into a temporary folder at run time; the drawings are copies of the shared test
// drawings (without them the page turn and the start-up are not measured).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "browser/zelkova_main_form.h"
#include "library/folder_scan.h"
#include "platform/text/text_file.h"

namespace {

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

constexpr int TopFolders = 20;
constexpr int MiddleFolders = 10;
constexpr int LeafFolders = 100; ///< 20 x 10 x 100 = 20,000 leaves, 20,220 folders in all
constexpr int FilesPerLeaf = 5; ///< 100,000 files: two drawings and three other files per leaf

QTemporaryDir& workFolder()
{
    static QTemporaryDir folder;
    return folder;
}

QString sharedDrawings()
{
    const QString dir = QDir::cleanPath(QStringLiteral(SHARED_TESTDATA_DIR)) + u"/dwg/"_s;
    return QDir(dir).exists() ? dir : QString();
}

// The large tree, made once: 20,220 folders and 100,000 small files.
const QString& largeTree()
{
    static const QString root = [] {
        const QString path = workFolder().path() + u"/tree"_s;
        const fs::path base = zelkova::nativePathOf(path);
        for (int a = 0; a < TopFolders; ++a) {
            for (int b = 0; b < MiddleFolders; ++b) {
                for (int c = 0; c < LeafFolders; ++c) {
                    const fs::path leaf = base / ("group" + std::to_string(a)) / ("set" + std::to_string(b))
                        / ("parts" + std::to_string(c));
                    fs::create_directories(leaf);
                    for (int f = 0; f < FilesPerLeaf; ++f) {
                        const char* extension = f < 2 ? ".dwg" : ".txt";
                        std::ofstream(leaf / ("item" + std::to_string(f) + extension)) << 'x';
                    }
                }
            }
        }
        return path;
    }();
    return root;
}

// A folder of count copies of the shared drawings.
QString drawingFolder(const QString& name, int count)
{
    const QString folder = workFolder().path() + u'/' + name;
    if (QDir(folder).exists()) {
        return folder;
    }
    QDir().mkpath(folder);
    const QDir source(sharedDrawings());
    const QStringList files = source.entryList({u"*.dwg"_s}, QDir::Files, QDir::Name);
    for (int i = 0; i < count; ++i) {
        QFile::copy(source.filePath(files[i % files.size()]),
            folder + u"/d"_s + QString::number(i).rightJustified(3, u'0') + u".dwg"_s);
    }
    return folder;
}

// Points the program's folder at a fresh folder whose list holds topFolder.
void prepareHome(const QString& topFolder)
{
    static int round = 0;
    const QString home = workFolder().path() + u"/home"_s + QString::number(round++);
    QDir().mkpath(home);
    zelkova::writeTextFile(home + u"/ZelkovaTopDirs.txt"_s, {QDir::toNativeSeparators(topFolder)}, {});
    qputenv("ZELKOVA_HOME", QFile::encodeName(home));
}

void BM_FindOverTree(benchmark::State& state)
{
    const std::string command = "find '" + largeTree().toStdString() + "' > /dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(std::system(command.c_str()));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_SubFolderScan(benchmark::State& state)
{
    const QString top = largeTree() + u'/';
    qsizetype filled = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const zelkova::FolderScan scan = zelkova::scanFolderTree(
            top, u".dwg"_s, QDir::separator(), [](qint64) { QCoreApplication::processEvents(); });
        filled = scan.filledFolders.size();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["filled_folders"] = static_cast<double>(filled);
}

// The whole top-folder change of the window on the large tree: the walk, the progress in the
// status line with the window processing its events, the sorted list and the first folder's page.
void BM_TopFolderChangeOnTree(benchmark::State& state)
{
    prepareHome(workFolder().path() + u"/empty"_s);
    QDir().mkpath(workFolder().path() + u"/empty"_s);
    zelkova::TZelkovaMainForm form;
    form.ComboBox1->addItem(QDir::toNativeSeparators(largeTree()));
    form.ComboBox1->setCurrentIndex(form.ComboBox1->count() - 1);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        form.ComboBox1Change();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["sub_folders"] = form.ComboBox2->count();
}

void BM_PageTurn(benchmark::State& state)
{
    if (sharedDrawings().isEmpty()) {
        state.SkipWithError("the shared test drawings are absent");
        return;
    }
    prepareHome(drawingFolder(u"pages"_s, 60));
    zelkova::TZelkovaMainForm form;
    form.show();
    QCoreApplication::processEvents();
    bool forward = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        form.dwgImageUp(forward);
        form.Panel102->repaint();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        forward = !forward;
    }
}

void BM_StartUpToFirstGrid(benchmark::State& state)
{
    if (sharedDrawings().isEmpty()) {
        state.SkipWithError("the shared test drawings are absent");
        return;
    }
    const QString folder = drawingFolder(u"startup"_s, 30);
    qsizetype shown = 0;
    for (auto _ : state) {
        prepareHome(folder);
        const auto start = std::chrono::steady_clock::now();
        auto form = std::make_unique<zelkova::TZelkovaMainForm>();
        form->show();
        form->repaint();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        shown = form->fileNames().size();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(shown);
}

BENCHMARK(BM_FindOverTree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SubFolderScan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TopFolderChangeOnTree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PageTurn)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToFirstGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
