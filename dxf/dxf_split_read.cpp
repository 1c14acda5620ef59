#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include <QFileInfo>
#include <QScopeGuard>

#include "dxf/dxf_reader_machine.h"
#include "platform/base/page_population.h"
#include "platform/base/side_by_side.h"

// The read of a large ENTITIES section on two threads: where the back half starts, its reader
// on a second thread, and how its tables join the front's.
namespace zelkova::dxf_reading {

const DxfProgress& noProgress()
{
    static const DxfProgress none;
    return none;
}

DxfReader::DxfReader(TDrawing& tables, const DxfReader& front)
    : m_d(tables)
    , m_encoding(front.m_encoding)
    , m_fileName(front.m_fileName)
    , m_progress(noProgress())
    // The names met so far are shared as one reader shares them among its records: the passes
    // look layers up by their strings' storage.
    , m_names(front.m_names)
    , m_upperNames(front.m_upperNames)
    , m_layerIndex(front.m_layerIndex)
    , m_flags(front.m_flags)
    , m_layerEntry(front.m_layerEntry)
    , m_layerEntriesRead(front.m_layerEntriesRead)
    , m_blockName(front.m_blockName)
{
    m_d.clearTables();
    m_d.LayerAry = front.m_d.LayerAry;
    m_layerIndex.detach(); // the two threads each grow their own
    m_result.version = front.m_result.version;
}

DxfReader::~DxfReader() = default;

// The offset of the first line at or after from that begins an entity: a group code 0 line, an
// entity name and a line that reads as a group code. In a valid file only a group code line can
// hold "0" there, since the line after a value is a code line and no entity name is a number.
// NoOffset when none begins within the bytes searched.
constexpr std::size_t NoOffset = std::numeric_limits<std::size_t>::max();

std::size_t findEntityStart(const QString& fileName, std::size_t from)
{
    // Far more than the longest entity of a usual drawing, and read in a moment.
    constexpr qint64 SearchBytes = 256 * 1024;
    if (from == 0) {
        return NoOffset;
    }
    QFile file;
    openForReading(file, fileName);
    // One byte before, so that a line beginning right at from is seen to begin.
    const auto start = static_cast<qint64>(from - 1);
    if (!file.isOpen() || !file.seek(start)) {
        return NoOffset;
    }
    const QByteArray bytes = file.read(SearchBytes);
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    auto isBreak = [](char c) {
        return c == '\n' || c == '\r';
    };
    // The line at s, trimmed as the scanner trims; s moves past its line break. False when the
    // line does not end within the bytes.
    auto nextLine = [&](const char*& s, std::string_view& line) {
        const char* e = std::find_if(s, end, isBreak);
        if (e == end) {
            return false;
        }
        const char* b = s;
        s = e + 1;
        if (*e == '\r' && s < end && *s == '\n') {
            ++s;
        }
        while (b < e && static_cast<unsigned char>(*b) <= 32) {
            ++b;
        }
        while (e > b && static_cast<unsigned char>(e[-1]) <= 32) {
            --e;
        }
        line = {b, static_cast<std::size_t>(e - b)};
        return true;
    };
    const char* s = begin;
    std::string_view line;
    if (!nextLine(s, line)) { // the rest of the line that from falls in
        return NoOffset;
    }
    for (;;) {
        const char* const lineStart = s;
        std::string_view code;
        std::string_view name;
        std::string_view next;
        if (!nextLine(s, code)) {
            return NoOffset;
        }
        const char* afterCode = s;
        Kind kind {};
        std::int32_t nextCode = 0;
        if (code == "0" && nextLine(s, name) && kindOf(name, kind) && nextLine(s, next)
            && parseDxfInteger(next, nextCode)) {
            return static_cast<std::size_t>(start + (lineStart - begin));
        }
        s = afterCode;
    }
}

void DxfReader::startBackHalf(const DxfPairScanner& scanner)
{
    m_splitTried = true;
    if (!readingEntitiesOnly()) {
        return;
    }
    const std::size_t here = scanner.consumed();
    std::size_t offset = NoOffset;
    if (m_split->mode == DxfSplitControl::Mode::AtOffset) {
        if (m_split->offset >= 0 && static_cast<std::size_t>(m_split->offset) >= here
            && static_cast<std::size_t>(m_split->offset) < m_byteCount) {
            offset = static_cast<std::size_t>(m_split->offset);
        }
    } else if (m_split->mode == DxfSplitControl::Mode::Auto
        && m_byteCount >= static_cast<std::size_t>(DxfSplitMinimumBytes) && here < m_byteCount) {
        // A little past the middle: the back half's records are moved once more when they are
        // taken, so the halves finish together when the back one is the smaller.
        offset = findEntityStart(m_fileName, here + (m_byteCount - here) / 20 * 11);
    }
    if (offset == NoOffset) {
        return;
    }
    std::unique_ptr<BackHalfJob> job;
    try {
        job = std::make_unique<BackHalfJob>(*this, m_fileName, offset, m_byteCount);
    } catch (const std::bad_alloc&) {
        return; // the read goes on on this thread, which may still have the memory it needs
    }
    if (job->start()) {
        m_backHalf = std::move(job);
        m_projectedFrom = here;
        m_split->splitOffset = static_cast<qint64>(offset);
    }
}

DxfReader::SplitJoin DxfReader::joinBackHalf(
    DxfPairScanner& scanner, std::int32_t code, std::string_view value)
{
    Kind kind {};
    if (code != 0 || !kindOf(value, kind) || !m_backHalf->startsFrom(*this)) {
        m_backHalf.reset();
        return {SplitStep::NotTaken};
    }
    // The pair that starts the back half's first record finishes the front's last one here; what
    // is left of it, starting the record, is the back reader's first step.
    finishStep(code, value);
    const BackHalfResult back = m_backHalf->wait();
    if (!betweenEntities() || !back.read) {
        m_backHalf.reset();
        startRecord(kind, value);
        return {SplitStep::Read};
    }
    const std::size_t stopOffset = m_backHalf->offset() + back.stopOffset;
    mergeBackHalf(m_backHalf->tables(), m_backHalf->sharedLayers());
    m_backHalf.reset();
    m_split->merged = true;
    // The pair at the split offset was counted by the caller already.
    if (back.atEnd) {
        return {SplitStep::MergedToEnd, back.pairs - 1};
    }
    m_flags.inEntities = false; // what the ENDSEC pair left
    scanner.skipTo(stopOffset); // a failed seek shows in the next scan as a read error
    return {SplitStep::Merged, back.pairs - 1};
}

// Appends the records of from to to and frees from's storage.
template <typename T> void appendTable(std::vector<T>& to, std::vector<T>& from)
{
    if (to.empty()) {
        to.swap(from);
    } else if (!from.empty()) {
        to.reserve(to.size() + from.size());
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    }
    std::vector<T>().swap(from);
}

// About the bytes that appendTable moves: the back part, and the front part too when the table
// has to grow for it.
template <typename T> std::size_t appendCost(const std::vector<T>& to, const std::vector<T>& from)
{
    if (to.empty() || from.empty()) {
        return 0;
    }
    const std::size_t total = to.size() + from.size();
    return (total > to.capacity() ? total : from.size()) * sizeof(T);
}

// One table's append, and what it costs.
struct AppendTask {
    std::size_t cost = 0;
    std::function<void()> run;
};

// Runs the tasks, the costlier ones shared out between this thread and a helper thread: the tables
// are apart, and moving a large drawing's records is worth a second processor.
void runAppendTasks(std::vector<AppendTask>& tasks)
{
    // Below this the helper thread costs more than it saves.
    constexpr std::size_t HelperMinimumBytes = 1024 * 1024;
    std::sort(
        tasks.begin(), tasks.end(), [](const AppendTask& a, const AppendTask& b) { return a.cost > b.cost; });
    std::vector<AppendTask*> mine;
    std::vector<AppendTask*> helpers;
    std::size_t myCost = 0;
    std::size_t helperCost = 0;
    for (AppendTask& task : tasks) {
        if (helperCost < myCost) {
            helpers.push_back(&task);
            helperCost += task.cost;
        } else {
            mine.push_back(&task);
            myCost += task.cost;
        }
    }
    auto runAll = [](const std::vector<AppendTask*>& list) {
        for (AppendTask* task : list) {
            task->run();
        }
    };
    if (helperCost < HelperMinimumBytes) {
        runAll(mine);
        runAll(helpers);
        return;
    }
    runSideBySide([&] { runAll(helpers); }, [&] { runAll(mine); });
}

void DxfReader::mergeBackHalf(TDrawing& back, std::size_t sharedLayers)
{
    std::vector<AppendTask> tasks;
    std::vector<BackgroundPagePopulation::Range> unfilled;
    // A polyline's index and its vertices' owner index count in its table.
    const auto polylineBase = static_cast<std::int32_t>(m_d.LwpAry.size());
    auto add = [&tasks, &unfilled, polylineBase](auto& to, auto& from) {
        if (!to.empty() && to.size() + from.size() <= to.capacity()) {
            unfilled.push_back({to.data() + to.size(), from.size() * sizeof(from.front())});
        }
        tasks.push_back(
            {appendCost(to, from), [&to, &from, polylineBase] {
                 using Record = std::remove_cvref_t<decltype(from.front())>;
                 if constexpr (std::is_same_v<Record, TLwpBlk> || std::is_same_v<Record, TLwpVer>) {
                     for (Record& r : from) {
                         r.ihand += polylineBase;
                     }
                 }
                 appendTable(to, from);
             }});
    };
    add(m_d.LwpAry, back.LwpAry);
    add(m_d.LwpVerAry, back.LwpVerAry);
    add(m_d.LineAry, back.LineAry);
    add(m_d.CircleAry, back.CircleAry);
    add(m_d.ArcAry, back.ArcAry);
    add(m_d.ModelInsertAry, back.ModelInsertAry);
    add(m_d.TextAry, back.TextAry);
    add(m_d.FaceAry, back.FaceAry);
    add(m_d.EllipseAry, back.EllipseAry);
    add(m_d.DimensionAry, back.DimensionAry);
    add(m_d.SolidAry, back.SolidAry);
    add(m_d.LeaderAry, back.LeaderAry);
    add(m_d.SplineAry, back.SplineAry);
    {
        // The front's tables were grown for the back half's records as well, and that room was
        // never touched: its pages are mapped in on the side while the records move, rather
        // than one fault at a time by the thread that moves them.
        const BackgroundPagePopulation pagesAhead(std::move(unfilled));
        runAppendTasks(tasks);
    }
    // The layers the back half added for names it did not find, in its order, unless the front
    // half added them first: the order in which one reader would have added them.
    for (std::size_t i = sharedLayers; i < back.LayerAry.size(); ++i) {
        TLayer& layer = back.LayerAry[i];
        if (!m_layerIndex.contains(layer.Name)) {
            m_layerIndex.insert(layer.Name, static_cast<int>(m_d.LayerAry.size()));
            m_d.LayerAry.push_back(std::move(layer));
        }
    }
}

} // namespace zelkova::dxf_reading
