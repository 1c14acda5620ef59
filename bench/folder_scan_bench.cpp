// The sub-folder scan over a tree given on the command line (bench/deep_tree.sh makes a deep one):
// the time of one walk, and what it found and skipped as counters.
// Usage: folder_scan_bench [benchmark flags] TREE
#include <cstdio>
#include <string>

#include <QString>

#include <benchmark/benchmark.h>

#include "library/folder_scan.h"

namespace {

QString treeFolder;

void BM_ScanTree(benchmark::State& state)
{
    zelkova::FolderScan scan;
    for (auto _ : state) {
        scan = zelkova::scanFolderTree(treeFolder, QStringLiteral(".dwg"), u'/');
        benchmark::DoNotOptimize(scan.folders.size());
    }
    state.counters["folders"] = static_cast<double>(scan.folders.size());
    state.counters["filled"] = static_cast<double>(scan.filledFolders.size());
    state.counters["skipped"] = static_cast<double>(scan.skippedFolders);
}

BENCHMARK(BM_ScanTree)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fputs("usage: folder_scan_bench [benchmark flags] TREE\n", stderr);
        return 2;
    }
    treeFolder = QString::fromLocal8Bit(argv[1]);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
