// Speed of the DXF pair scanner alone on the generated benchmark drawings: over a buffer that
// holds the whole file, and over the file itself, read in chunks as the reader does.
//
// The drawings come from bench/generate_data.sh; the folder is taken from ZELKOVA_BENCH_DATA
// (default bench/data), and files that are absent are skipped.
#include <cstddef>
#include <string_view>

#include <QFile>

#include <benchmark/benchmark.h>

#include "bench/bench_drawings.h"
#include "dxf/dxf_pair_scanner.h"

namespace {

using namespace zelkova;

// Scans every pair; the code and value sizes are summed so that nothing is optimised away.
std::size_t scanAll(DxfPairScanner& scanner, benchmark::State& state)
{
    std::string_view code;
    std::string_view value;
    std::size_t bytes = 0;
    DxfPairScanner::Status status;
    while ((status = scanner.next(code, value)) == DxfPairScanner::Status::Pair) {
        bytes += code.size() + value.size();
    }
    if (status != DxfPairScanner::Status::End) {
        state.SkipWithError("the scan stopped early");
    }
    return bytes;
}

void scanBuffer(benchmark::State& state, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot open the file");
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        DxfPairScanner scanner(bytes);
        benchmark::DoNotOptimize(scanAll(scanner, state));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The same over 256 KiB from the middle of the file, starting at an entity, which stay in the
// cache: the scanner's own work without the memory traffic.
void scanCachedSlice(benchmark::State& state, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot open the file");
        return;
    }
    constexpr qsizetype SliceBytes = 256 * 1024;
    file.seek(file.size() / 2);
    const QByteArray middle = file.read(2 * SliceBytes);
    const qsizetype entity = middle.indexOf("\n  0\n");
    if (entity < 0 || middle.size() - entity < SliceBytes + 1) {
        state.SkipWithError("no entity in the middle of the file");
        return;
    }
    const QByteArray bytes = middle.mid(entity + 1, SliceBytes);
    for (auto _ : state) {
        DxfPairScanner scanner(bytes);
        benchmark::DoNotOptimize(scanAll(scanner, state));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void scanFile(benchmark::State& state, const QString& path)
{
    qint64 size = 0;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the file");
            return;
        }
        size = file.size();
        DxfPairScanner scanner(file);
        benchmark::DoNotOptimize(scanAll(scanner, state));
    }
    state.SetBytesProcessed(state.iterations() * size);
}

} // namespace

int main(int argc, char** argv)
{
    const auto files = {"lines_r2000.dxf", "mixed_r2000.dxf"};
    bench::registerPerDrawing("dxf_scan_bench", "ScanBuffer", files, scanBuffer);
    bench::registerPerDrawing("dxf_scan_bench", "ScanCachedSlice", files, scanCachedSlice);
    bench::registerPerDrawing("dxf_scan_bench", "ScanFile", files, scanFile);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
