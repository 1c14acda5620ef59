// The search index's speed on a generated tree of 20,220 folders and 100,000 drawings with a
// description file in every drawing folder: the first build of the index and a refresh with
// nothing changed, each beside `find` over the same tree, and a keystroke's query. The counters
// give the least processor time of one run (cpu_ms; for `find`, that of the command), the index's
// size on disk and the process's peak memory.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include "bench/search_tree.h"
#include "library/search/library_index.h"
#include "library/search/library_refresh.h"
#include "library/search/search_folding.h"

namespace {

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

const QString& workPath()
{
    static const QString path = zelkova::bench::benchWorkPath(u"index"_s);
    return path;
}

QString indexPath()
{
    return workPath() + u"/index.sqlite"_s;
}

const QString& largeTree()
{
    static const QString root = [] {
        const QString path = workPath() + u"/tree"_s;
        zelkova::bench::makeSearchTree(path, {});
        return path;
    }();
    return root;
}

QStringList tops()
{
    return {largeTree()};
}

// The process's peak resident memory in kB (Linux), 0 where it cannot be read.
double peakMemoryKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atof(line.c_str() + 6);
        }
    }
    return 0;
}

// The processor time (user and system) of this process, or of its finished child processes,
// so far in ms.
double cpuMs(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Times each run by the wall clock, after prepare (not timed); the counter cpu_ms is the least
// processor time one run took, counted for this process or (RUSAGE_CHILDREN) for the commands it
// ran.
template <typename Prepare, typename Run>
void timeManually(benchmark::State& state, Prepare&& prepare, Run&& run, int cpuOf = RUSAGE_SELF)
{
    double leastCpuMs = -1;
    for (auto _ : state) {
        prepare();
        const double cpuBefore = cpuMs(cpuOf);
        const auto start = std::chrono::steady_clock::now();
        run();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const double used = cpuMs(cpuOf) - cpuBefore;
        leastCpuMs = leastCpuMs < 0 ? used : std::min(leastCpuMs, used);
    }
    state.counters["cpu_ms"] = leastCpuMs;
}

// Times command, run by the shell; its processor time is that of the child processes.
void timeCommand(benchmark::State& state, const std::string& command)
{
    timeManually(
        state, [] {}, [&] { benchmark::DoNotOptimize(std::system(command.c_str())); }, RUSAGE_CHILDREN);
}

void BM_FindOverTree(benchmark::State& state)
{
    timeCommand(state, "find '" + largeTree().toStdString() + "' > /dev/null");
}

// find that also reads every file's size and time, as the index must.
void BM_FindWithSizesAndTimes(benchmark::State& state)
{
    timeCommand(state, "find '" + largeTree().toStdString() + "' -printf '%s %T@ %p\\n' > /dev/null");
}

void BM_IndexFreshTree(benchmark::State& state)
{
    largeTree();
    qint64 indexed = 0;
    timeManually(
        state,
        [] {
            for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s}) {
                QFile::remove(indexPath() + suffix);
            }
        },
        [&] {
            zelkova::LibraryIndex index(indexPath());
            indexed = zelkova::refreshLibraryIndex(index, tops()).filesWritten;
        });
    state.counters["drawings"] = static_cast<double>(indexed);
    state.counters["index_MB"] = static_cast<double>(QFileInfo(indexPath()).size()) / 1e6;
    state.counters["peak_MB"] = peakMemoryKb() / 1e3;
}

void BM_RefreshUnchanged(benchmark::State& state)
{
    {
        zelkova::LibraryIndex index(indexPath());
        zelkova::refreshLibraryIndex(index, tops());
    }
    qint64 written = -1;
    timeManually(
        state, [] {},
        [&] {
            zelkova::LibraryIndex index(indexPath());
            written = zelkova::refreshLibraryIndex(index, tops()).filesWritten;
        });
    state.counters["written"] = static_cast<double>(written);
}

// One keystroke's query over the 100,000 drawings, at most 500 results best first.
void BM_Query(benchmark::State& state, const QString& typed)
{
    {
        zelkova::LibraryIndex index(indexPath());
        if (index.drawingCount() == 0) {
            zelkova::refreshLibraryIndex(index, tops());
        }
    }
    zelkova::LibraryIndex index(indexPath(), zelkova::LibraryIndex::Access::ReadOnly);
    std::size_t found = 0;
    for (auto _ : state) {
        found = index.search(zelkova::searchWordsOf(typed)).size();
    }
    state.counters["results"] = static_cast<double>(found);
}

BENCHMARK(BM_FindOverTree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FindWithSizesAndTimes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IndexFreshTree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RefreshUnchanged)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Query, one_letter, u"p"_s)->Unit(benchmark::kMillisecond);
// A digit: found inside most names rather than at their start, the most to sort.
BENCHMARK_CAPTURE(BM_Query, one_digit, u"1"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Query, kana_word, u"ﾊﾞﾙﾌﾞ"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Query, two_words, u"ばるぶ 12a"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Query, one_drawing, u"p99999"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Query, nothing, u"zzz"_s)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // Qt Sql loads its SQLite driver as a plug-in
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
