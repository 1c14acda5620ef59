// A page of the preview grid: 30 cells, each a DWG preview read and turned into a cell picture,
// over the DWG files of the shared test drawings (files in the page cache after the first
// round). Without those drawings nothing is measured.
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include <QCollator>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "dwgpreview/dwg_cell_picture.h"
#include "dwgpreview/dwg_thumbnail.h"

namespace {

constexpr int CellsPerPage = 30;

// The DWG files of the folder in the grid's order: case-insensitive, locale-aware.
QStringList dwgFilesInGridOrder(const QString& folder)
{
    const QDir dir(folder);
    QStringList names = dir.entryList({QStringLiteral("*.dwg")}, QDir::Files);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    QStringList paths;
    for (const QString& name : names) {
        paths << dir.filePath(name);
    }
    return paths;
}

// Draws pages of 30 cells; page p shows files 30p to 30p + 29, wrapping round the list, so that
// every file is drawn as often as the others.
void drawPages(benchmark::State& state, const QStringList& files)
{
    const QSize cellSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    qsizetype next = 0;
    for (auto _ : state) {
        for (int cell = 0; cell < CellsPerPage; ++cell) {
            QImage picture = zelkova::DrawDwgImage(files[next], cellSize, zelkova::colors::Black, true);
            benchmark::DoNotOptimize(picture.constBits());
            next = (next + 1) % files.size();
        }
    }
    state.SetItemsProcessed(state.iterations() * CellsPerPage);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QString folder = QStringLiteral(SHARED_TESTDATA_DIR) + QStringLiteral("dwg");
    const QStringList files = dwgFilesInGridOrder(folder);
    if (files.isEmpty()) {
        std::puts("NOTICE: the shared test drawings are absent; nothing is measured");
        return 0;
    }

    // Every file of the folder, readable or not (an unreadable one shows the cross).
    benchmark::RegisterBenchmark("DwgPreviewPage/all_files", drawPages, files)
        ->Arg(45)
        ->Arg(90)
        ->Unit(benchmark::kMillisecond);

    // The worst page the folder can give: the 30 files with the largest stored pictures.
    std::vector<std::pair<qsizetype, QString>> bySize;
    for (const QString& file : files) {
        QImage preview;
        zelkova::LoadDwgThumbnail(file, preview);
        bySize.emplace_back(preview.sizeInBytes(), file);
    }
    std::stable_sort(
        bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList largest;
    for (std::size_t i = 0; i < bySize.size() && largest.size() < CellsPerPage; ++i) {
        largest << bySize[i].second;
    }
    benchmark::RegisterBenchmark("DwgPreviewPage/largest_pictures", drawPages, largest)
        ->Arg(45)
        ->Arg(90)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
