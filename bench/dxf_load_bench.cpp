// Speed and peak memory of the whole viewer load (read, preparation passes, extents, pens) on the
// generated benchmark drawings, with the read and the passes timed apart: the passes together are
// to take less time than the read, the load is to run at 200 MB/s or more, and the peak memory is
// to stay under 4 times the file size.
//
// The drawings come from bench/generate_data.sh; the folder is taken from ZELKOVA_BENCH_DATA
// (default bench/data), and files that are absent are skipped. Run with
//     dxf_load_bench                      the speed of each file (bytes/s, read_ms, passes_ms)
//     dxf_load_bench --peak-memory FILE   one load, then the process's peak memory against the file size
#include <cstdio>
#include <cstring>
#include <memory>

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include "bench/bench_drawings.h"
#include "dxf/drawing_model.h"
#include "dxf/load_sequence.h"

namespace {

using namespace zelkova;

void loadFile(benchmark::State& state, const QString& path)
{
    const qint64 size = QFileInfo(path).size();
    double readMs = 0.0;
    double passesMs = 0.0;
    std::size_t lines = 0;
    for (auto _ : state) {
        auto drawing = std::make_unique<TDrawing>();
        const DxfLoadResult result = LoadDxfDrawing(*drawing, path);
        state.PauseTiming();
        if (!result.loaded || !result.read.complete()) {
            state.SkipWithError("the load failed");
        }
        readMs += static_cast<double>(result.readNanoseconds) / 1e6;
        passesMs += static_cast<double>(result.passesNanoseconds) / 1e6;
        lines = drawing->LineAry.size();
        drawing.reset(); // freeing the tables is not part of the load
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * size);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["read_ms"] = readMs / iterations;
    state.counters["passes_ms"] = passesMs / iterations;
    state.counters["lines"] = static_cast<double>(lines);
}

// Loads one file once and prints the peak resident memory of the process against its size.
int measurePeakMemory(const char* file)
{
    const QString path = QString::fromLocal8Bit(file);
    const qint64 size = QFileInfo(path).size();
    TDrawing drawing;
    const DxfLoadResult result = LoadDxfDrawing(drawing, path);
    const double peakBytes = bench::peakResidentBytes();
    std::printf("%s: %.1f MB, %s, read %.0f ms, passes %.0f ms, peak memory %.1f MB = %.2f x the file size\n",
        file, static_cast<double>(size) / 1e6, result.statusText.toUtf8().constData(),
        static_cast<double>(result.readNanoseconds) / 1e6,
        static_cast<double>(result.passesNanoseconds) / 1e6, peakBytes / 1e6,
        peakBytes / static_cast<double>(size));
    return result.loaded ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) {
        return measurePeakMemory(argv[2]);
    }
    bench::registerPerDrawing("dxf_load_bench", "LoadDxfDrawing",
        {"mixed_r2000.dxf", "mixed_r2018.dxf", "lines_r2000.dxf", "small_r2000.dxf"}, loadFile);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
