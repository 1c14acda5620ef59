#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

// The generated benchmark drawings (bench/generate_data.sh) as the DXF benchmarks use them.
namespace zelkova::bench {

// The folder of the drawings: ZELKOVA_BENCH_DATA, or bench/data.
inline QString benchDataDir()
{
    const QByteArray dir = qgetenv("ZELKOVA_BENCH_DATA");
    return dir.isEmpty() ? QStringLiteral("bench/data") : QString::fromLocal8Bit(dir);
}

// Registers the benchmark "prefix/file" for each of the files present in the folder, which calls
// run(state, path); drawings that are absent are skipped, with a notice when none is there.
template <typename Run>
void registerPerDrawing(
    const char* program, const char* prefix, std::initializer_list<const char*> files, Run run)
{
    const QDir dir(benchDataDir());
    int registered = 0;
    for (const char* name : files) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(path)) {
            continue;
        }
        benchmark::RegisterBenchmark((std::string(prefix) + "/" + name).c_str(),
            [path, run](benchmark::State& state) { run(state, path); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        ++registered;
    }
    if (registered == 0) {
        std::fprintf(stderr, "%s: no benchmark drawings in %s (run bench/generate_data.sh)\n", program,
            dir.path().toLocal8Bit().constData());
    }
}

// The peak resident memory of the process so far, in bytes.
inline double peakResidentBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0; // ru_maxrss is in KiB
}

} // namespace zelkova::bench
