// Reading speed and peak memory of the DXF reader on the generated benchmark drawings.
//
// The drawings come from bench/generate_data.sh; the folder is taken from ZELKOVA_BENCH_DATA
// (default bench/data), and files that are absent are skipped. Run with
//     dxf_read_bench                      the speed of each file (bytes/s), as read and on one thread
//     dxf_read_bench --peak-memory FILE   one read, then the process's peak memory against the file size
#include <cstdio>
#include <cstring>
#include <memory>

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include "bench/bench_drawings.h"
#include "dxf/drawing_model.h"
#include "dxf/dxf_probe.h"
#include "dxf/dxf_reader.h"

namespace {

using namespace zelkova;

void readFile(benchmark::State& state, const QString& path, DxfSplitControl::Mode mode)
{
    const TextEncoding encoding = encodingForDxfVersion(GetDxfVersion(path).version);
    const qint64 size = QFileInfo(path).size();
    std::size_t records = 0;
    for (auto _ : state) {
        auto drawing = std::make_unique<TDrawing>();
        DxfSplitControl split {mode};
        const DxfReadResult result = ReadDxfFile(*drawing, path, encoding, split);
        state.PauseTiming();
        if (!result.complete()) {
            state.SkipWithError(result.status.toUtf8().constData());
        }
        records = drawing->LineAry.size() + drawing->CircleAry.size() + drawing->ArcAry.size()
            + drawing->TextAry.size() + drawing->LwpAry.size() + drawing->ModelInsertAry.size();
        drawing.reset(); // freeing the tables is not part of the read
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["records"] = static_cast<double>(records);
}

// Reads one file once and prints the peak resident memory of the process against its size.
int measurePeakMemory(const char* file)
{
    const QString path = QString::fromLocal8Bit(file);
    const qint64 size = QFileInfo(path).size();
    TDrawing drawing;
    const DxfReadResult result
        = ReadDxfFile(drawing, path, encodingForDxfVersion(GetDxfVersion(path).version));
    const double peakBytes = bench::peakResidentBytes();
    std::printf("%s: %.1f MB, status \"%s\", peak memory %.1f MB = %.2f x the file size\n", file,
        static_cast<double>(size) / 1e6, result.status.toUtf8().constData(), peakBytes / 1e6,
        peakBytes / static_cast<double>(size));
    return result.complete() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) {
        return measurePeakMemory(argv[2]);
    }
    const auto files
        = {"lines_r2000.dxf", "mixed_r2000.dxf", "mixed_r2018.dxf", "small_r2000.dxf", "empty_r2000.dxf"};
    bench::registerPerDrawing(
        "dxf_read_bench", "ReadDxfFile", files, [](benchmark::State& state, const QString& path) {
            readFile(state, path, DxfSplitControl::Mode::Auto);
        });
    // The same read kept on one thread, to show what the second reader of a large file gives.
    bench::registerPerDrawing(
        "dxf_read_bench", "ReadDxfFileOneThread", files, [](benchmark::State& state, const QString& path) {
            readFile(state, path, DxfSplitControl::Mode::Never);
        });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
