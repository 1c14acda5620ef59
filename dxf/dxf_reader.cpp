#include "dxf/dxf_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

#include "dxf/dxf_constants.h"
#include "dxf/dxf_number.h"
#include "dxf/dxf_pair_scanner.h"
#include "dxf/memory_budget.h"
#include "platform/base/side_by_side.h"
#include "platform/text/file_names.h"

namespace zelkova {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int ProgressMaximum = 50;
constexpr std::int32_t NoGroupCode = -999;
constexpr SmallInt ByLayerColor = 256;

// Thrown by a field conversion that fails; the pair loop turns it into the position status.
struct BadValue { };

// One mark per entity kind, in the order in which the field step tests them.
enum Kind : unsigned {
    KindLine,
    KindCircle,
    KindArc,
    KindLwPolyline,
    KindPolyline,
    KindText,
    KindInsert,
    KindFace,
    KindEllipse,
    KindSolid,
    KindLeader,
    KindSpline,
    KindDimension,
};

constexpr std::uint32_t bit(Kind kind)
{
    return std::uint32_t {1} << kind;
}

// Where the record of a kind that is being filled lives.
struct RecordRef {
    bool block = false; // in a block-definition table
    std::size_t index = 0;
    std::size_t blockIndex = 0; // for a reference inside a block: the BlockAry entry
};

// The kind that a group 0 value starts, if any.
bool kindOf(std::string_view value, Kind& kind)
{
    static constexpr std::pair<std::string_view, Kind> Names[] = {
        {"LINE", KindLine},
        {"CIRCLE", KindCircle},
        {"ARC", KindArc},
        {"LWPOLYLINE", KindLwPolyline},
        {"POLYLINE", KindPolyline},
        {"TEXT", KindText},
        {"ATTRIB", KindText},
        {"MTEXT", KindText},
        {"INSERT", KindInsert},
        {"3DFACE", KindFace},
        {"ELLIPSE", KindEllipse},
        {"SOLID", KindSolid},
        {"LEADER", KindLeader},
        {"SPLINE", KindSpline},
        {"DIMENSION", KindDimension},
    };
    for (const auto& [name, k] : Names) {
        if (value == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

bool isAscii(std::string_view bytes)
{
    unsigned char any = 0;
    for (const char c : bytes) {
        any |= static_cast<unsigned char>(c);
    }
    return any < 0x80;
}

void setCoordinate(TAcadPoint& point, int axis, double value)
{
    switch (axis) {
    case 0:
        point.x = value;
        break;
    case 1:
        point.y = value;
        break;
    default:
        point.z = value;
        break;
    }
}

// One shared QString per distinct name, so that a million records on twenty layers hold twenty
// strings, and a name is decoded once. An open-addressing table: the lookup runs for nearly
// every entity and must cost little more than the comparison.
class NameTable final {
public:
    // The string for the bytes, made by make(bytes) the first time. The reference holds until
    // the next call.
    template <typename Make> const QString& get(std::string_view bytes, Make make)
    {
        if (2 * (m_count + 1) > m_slots.size()) {
            grow();
        }
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash(bytes) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (!slot.used) {
                slot.used = true;
                slot.key.assign(bytes);
                slot.value = make(bytes);
                ++m_count;
                return slot.value;
            }
            if (slot.key == bytes) {
                return slot.value;
            }
        }
    }

private:
    struct Slot {
        std::string key;
        QString value;
        bool used = false;
    };

    static std::size_t hash(std::string_view bytes)
    {
        std::uint64_t h = 14695981039346656037u; // FNV-1a
        for (const char c : bytes) {
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
        }
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    void grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(64, 2 * m_slots.size()));
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (Slot& slot : old) {
            if (!slot.used) {
                continue;
            }
            std::size_t i = hash(slot.key) & mask;
            while (m_slots[i].used) {
                i = (i + 1) & mask;
            }
            m_slots[i] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

// The section, table and block flags that the steps carry from one pair to the next.
struct SectionFlags {
    bool headerSeen = false;
    bool versionMark = false; // "$ACADVER" read, its value not yet
    bool tableSeen = false;
    bool inLayerTable = false;
    bool layerEntryOpen = false;
    bool inViewTable = false;
    bool viewEntryOpen = false;
    bool inBlocks = false;
    bool blockHeader = false;
    bool blockBody = false;
    bool inEntities = false;

    bool operator==(const SectionFlags&) const = default;
};

// How the reader of the back half of ENTITIES came out.
struct BackHalfResult {
    bool read = false; ///< it came to its end without a failure and may be taken
    bool atEnd = false; ///< it stopped at the end of the file rather than after the ENDSEC pair
    std::size_t stopOffset = 0; ///< where it stopped, counted from the split offset
    std::int64_t pairs = 0; ///< the pairs it read, the one at the split offset included
};

class BackHalfJob;

class DxfReader final {
public:
    DxfReader(TDrawing& drawing, TextEncoding encoding, const QString& fileName, const DxfProgress& progress)
        : m_d(drawing)
        , m_encoding(encoding)
        , m_fileName(fileName)
        , m_progress(progress)
    {
        m_d.clearTables();
    }
    // A reader for the back half of the ENTITIES section, into tables of its own: it starts where
    // the front reader stands, which must be in ENTITIES with nothing else open, with no record
    // and a copy of the layers.
    DxfReader(TDrawing& tables, const DxfReader& front);
    ~DxfReader();

    DxfReader(const DxfReader&) = delete;
    DxfReader& operator=(const DxfReader&) = delete;

    // Lets run() read the back half of ENTITIES on a second thread, as the control says.
    void allowSplit(DxfSplitControl& control) { m_split = &control; }
    void run(DxfPairScanner& scanner, qint64 byteCount);
    // Reads the back half of ENTITIES, from the scanner's start, and stops after the ENDSEC pair
    // that closes the section, at the end of the text, or as soon as anything other than entities
    // would be read: the second reader does its part only where it is sure to do what the
    // front reader would do in its place.
    void runBackHalf(DxfPairScanner& scanner, std::size_t byteCount, const std::stop_token& cancel,
        BackHalfResult& result);
    void setFailure(const QString& status, const QString& message, qint64 line = 0)
    {
        m_result.status = status;
        m_result.messageCaption = u"DxfReport"_s;
        m_result.messageText = message;
        m_result.errorLine = line;
    }
    void setReason(const QString& reason, bool overMemoryLimit = false)
    {
        m_result.failureReason = reason;
        m_result.overMemoryLimit = overMemoryLimit;
    }
    DxfReadResult close();

private:
    friend class BackHalfJob;

    // What joinBackHalf did with the pair at the split offset.
    enum class SplitStep {
        NotTaken, ///< nothing: the pair is read as any other
        Read, ///< the pair was read, the back half dropped
        Merged, ///< the back half was taken; the scan goes on after it
        MergedToEnd, ///< the back half was taken and reached the end of the file
    };
    struct SplitJoin {
        SplitStep step = SplitStep::NotTaken;
        std::int64_t pairs = 0; ///< the pairs the back half read beyond the one at the split offset
    };

    // Starts the second reader, if the file and the state allow it, at the pair after which
    // ENTITIES begins.
    void startBackHalf(const DxfPairScanner& scanner);
    SplitJoin joinBackHalf(DxfPairScanner& scanner, std::int32_t code, std::string_view value);
    void mergeBackHalf(TDrawing& back, std::size_t sharedLayers);
    // In ENTITIES, with no table, block or header variable open: the groups that come next can
    // change nothing but entity records and added layers until a group 0 or 2 comes.
    bool readingEntitiesOnly() const
    {
        return m_flags.inEntities && !m_flags.inLayerTable && !m_flags.layerEntryOpen && !m_flags.inViewTable
            && !m_flags.viewEntryOpen && !m_flags.inBlocks && !m_flags.blockHeader && !m_flags.blockBody
            && !(m_flags.headerSeen && m_result.version.isEmpty());
    }
    // No record open, no vertex run, no leader vertex: nothing carries over to the next entity.
    bool betweenEntities() const { return m_marks == 0 && !m_vertexReading && m_leaderVertex == -1; }

    // Inlined into both pair loops: a call per pair costs the front reader more than the second
    // reader saves on a small file.
    Q_ALWAYS_INLINE void pair(std::int32_t code, std::string_view value);
    void layerStep(std::int32_t code, std::string_view value);
    void viewStep(std::int32_t code, std::string_view value);
    void blockHeaderStep(std::int32_t code, std::string_view value);
    void entityStep(std::int32_t code, std::string_view value);
    // The part of the entity step that goes to the open record and the vertex run; a group 0
    // finishes them here.
    void finishStep(std::int32_t code, std::string_view value)
    {
        if (m_marks != 0) {
            fieldStep(static_cast<Kind>(std::countr_zero(m_marks)), code, value);
        }
        if (m_vertexReading) {
            vertexStep(code, value);
        }
    }
    void fieldStep(Kind kind, std::int32_t code, std::string_view value);
    void vertexStep(std::int32_t code, std::string_view value);
    void startRecord(Kind kind, std::string_view value);

    void lineField(std::int32_t code, std::string_view value);
    void circleField(std::int32_t code, std::string_view value);
    void arcField(std::int32_t code, std::string_view value);
    void lwPolylineField(std::int32_t code, std::string_view value);
    void polylineField(std::int32_t code, std::string_view value);
    void textField(std::int32_t code, std::string_view value);
    void insertField(std::int32_t code, std::string_view value);
    void faceField(std::int32_t code, std::string_view value);
    void ellipseField(std::int32_t code, std::string_view value);
    void solidField(std::int32_t code, std::string_view value);
    void leaderField(std::int32_t code, std::string_view value);
    void splineField(std::int32_t code, std::string_view value);
    void dimensionField(std::int32_t code, std::string_view value);

    bool polylineHeaderGroup(TLwpBlk& r, std::int32_t code, std::string_view value);

    // The groups 8 (layer), 6 (linetype, upper case) and 60 (visibility) of a record.
    template <typename T> bool commonGroup(T& r, std::int32_t code, std::string_view value)
    {
        switch (code) {
        case 8:
            r.layer = name(value);
            return true;
        case 6:
            r.ltype = upperName(value);
            return true;
        case 60:
            r.code60 = smallInt(value);
            return true;
        default:
            return false;
        }
    }
    // The extrusion groups 210, 220 and 230.
    template <typename T> static bool extrusionGroup(T& r, std::int32_t code, std::string_view value)
    {
        if (code != 210 && code != 220 && code != 230) {
            return false;
        }
        setCoordinate(r.code210, (code - 210) / 10, real(value));
        return true;
    }
    // The groups first, first + 10 and first + 20 of a point.
    static bool pointGroup(TAcadPoint& point, std::int32_t first, std::int32_t code, std::string_view value)
    {
        if (code != first && code != first + 10 && code != first + 20) {
            return false;
        }
        setCoordinate(point, (code - first) / 10, real(value));
        return true;
    }

    // Appends a vertex to the vertex table of the polyline's side.
    void appendVertex(const RecordRef& polyline, double x, double z);
    const TLwpBlk& polylineRecord(const RecordRef& polyline) const
    {
        return polyline.block ? m_d.BlkLwpAry[polyline.index] : m_d.LwpAry[polyline.index];
    }
    std::vector<TLwpVer>& vertexTable(const RecordRef& polyline)
    {
        return polyline.block ? m_d.BlkLwpVerAry : m_d.LwpVerAry;
    }
    // The last vertex of the polyline's vertex table when it is the polyline's own, else null: a
    // y, z or bulge read before the polyline's first vertex must not change the polyline before.
    TLwpVer* ownLastVertex(const RecordRef& polyline)
    {
        std::vector<TLwpVer>& vertices = vertexTable(polyline);
        if (vertices.empty() || vertices.back().ihand != polylineRecord(polyline).ihand) {
            return nullptr;
        }
        return &vertices.back();
    }

    template <typename T> T& record(std::vector<T>& drawingTable, std::vector<T>& blockTable, Kind kind)
    {
        const RecordRef& ref = m_ref[kind];
        return ref.block ? blockTable[ref.index] : drawingTable[ref.index];
    }
    TInsertBlk& insertRecord()
    {
        const RecordRef& ref = m_ref[KindInsert];
        return ref.block ? m_d.BlockAry[ref.blockIndex].InsertAry[ref.index] : m_d.ModelInsertAry[ref.index];
    }

    // Appends a zero-filled record. A table that has to grow is given room for the records that
    // the rest of the text will probably add, judged from how many came per byte so far: the
    // room that stays unused is never touched, so it costs address space, not memory, and the
    // records are moved far less often than when doubling.
    template <typename T> T& appendRecord(std::vector<T>& table)
    {
        if (table.size() == table.capacity()) {
            std::size_t room = std::max<std::size_t>(GrowStep, 2 * table.capacity());
            const std::size_t consumed = m_scanner ? m_scanner->consumed() : 0;
            if (table.size() >= 4 * GrowStep && consumed > m_projectedFrom && m_byteCount > consumed) {
                const double expected = static_cast<double>(table.size())
                    * static_cast<double>(m_byteCount - m_projectedFrom)
                    / static_cast<double>(consumed - m_projectedFrom) * 1.05;
                room = std::clamp(static_cast<std::size_t>(expected) + GrowStep, room, 16 * table.capacity());
            }
            // Checked before the growth: a file of minimal records multiplies its size many times.
            m_tableBytes = addBytes(m_tableBytes, recordBytes<T>(room - table.capacity()));
            checkMemoryBudget(m_tableBytes);
            table.reserve(room);
        }
        return table.emplace_back();
    }

    // Settles a finished record's colour: by layer becomes the layer's colour; inside a block
    // body, layer "0" and by-block colours take the layer's colour as well.
    void settleColor(SmallInt& color, const QString& layer)
    {
        if (color == ByLayerColor) {
            color = layerColor(layer);
        }
        if (m_flags.blockBody && (color == 0 || layer == u"0")) {
            color = layerColor(layer);
        }
    }
    void finish(Kind kind) { m_marks &= ~bit(kind); }

    SmallInt layerColor(const QString& name);
    void indexLayerEntry(std::size_t entry);

    QString text(std::string_view bytes)
    {
        const auto size = static_cast<qsizetype>(bytes.size());
        if (isAscii(bytes)) {
            return QString::fromLatin1(bytes.data(), size);
        }
        return decodeText(QByteArrayView(bytes.data(), size), m_encoding);
    }
    const QString& name(std::string_view bytes)
    {
        return m_names.get(bytes, [this](std::string_view b) { return text(b); });
    }
    const QString& upperName(std::string_view bytes)
    {
        return m_upperNames.get(bytes, [this](std::string_view b) { return text(b).toUpper(); });
    }
    static SmallInt smallInt(std::string_view bytes)
    {
        std::int32_t value = 0;
        if (!parseDxfInteger(bytes, value)) {
            throw BadValue {};
        }
        return lowSixteenBits(value);
    }
    static double real(std::string_view bytes)
    {
        double value = 0.0;
        if (!parseDxfReal(bytes, value)) {
            throw BadValue {};
        }
        return value;
    }

    TDrawing& m_d;
    TextEncoding m_encoding;
    const QString& m_fileName;
    const DxfProgress& m_progress;
    DxfReadResult m_result;
    const DxfPairScanner* m_scanner = nullptr;
    std::size_t m_byteCount = 0;
    std::size_t m_tableBytes = 0; // what the tables have grown by, against the memory limit
    // Where the text that the tables grow with begins: the start of ENTITIES once a second reader
    // reads its back half, so that the front's tables leave room for the back half's records as
    // well and taking them in moves none of the front's.
    std::size_t m_projectedFrom = 0;
    NameTable m_names;
    NameTable m_upperNames;
    // First LayerAry index of each name, over every layer but the open table entry: that one is
    // compared by itself until it closes, since its name may still change. Rebuilding the index
    // whenever an entry was named made files that mix table entries and entities quadratic.
    QHash<QString, int> m_layerIndex;
    struct LayerCacheEntry {
        const void* key = nullptr; // the character data of a shared layer name
        int index = 0;
    };
    std::array<LayerCacheEntry, 64> m_layerCache {};

    SectionFlags m_flags;
    std::size_t m_layerEntry = 0;
    std::uint64_t m_layerEntriesRead = 0; // LAYER table entries begun, over the whole read
    std::uint32_t m_marks = 0;
    RecordRef m_ref[KindDimension + 1];
    bool m_vertexReading = false;
    std::int64_t m_leaderVertex = -1;
    QString m_blockName;

    DxfSplitControl* m_split = nullptr; // none: the read stays on this thread
    bool m_splitTried = false;
    std::unique_ptr<BackHalfJob> m_backHalf;
};

// The reader of the back half of ENTITIES on its own thread, with its own file and tables.
class BackHalfJob final {
public:
    // Copies what the reader needs of the front reader, on the front reader's thread.
    BackHalfJob(const DxfReader& front, const QString& fileName, std::size_t offset, std::size_t fileSize)
        : m_reader(m_tables, front)
        , m_fileName(fileName)
        , m_offset(offset)
        , m_fileSize(fileSize)
        , m_startFlags(front.m_flags)
        , m_startVersion(front.m_result.version)
        , m_startBlockName(front.m_blockName)
        , m_startLayerEntries(front.m_layerEntriesRead)
        , m_sharedLayers(front.m_d.LayerAry.size())
    {
    }
    ~BackHalfJob() = default; // the reader is called off and waited for

    BackHalfJob(const BackHalfJob&) = delete;
    BackHalfJob& operator=(const BackHalfJob&) = delete;

    // False when no thread could be had.
    bool start()
    {
        try {
            m_thread = std::jthread([this](std::stop_token cancel) { read(cancel); });
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // Waits for the reader to stop.
    const BackHalfResult& wait()
    {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return m_result;
    }

    std::size_t offset() const { return m_offset; }
    TDrawing& tables() { return m_tables; }
    // How many of the layers the reader started with were the front reader's.
    std::size_t sharedLayers() const { return m_sharedLayers; }
    // Whether the front reader, at the split offset, stands where the back reader started: the
    // same flags and header values, and no LAYER table entry read since, which could give a name
    // that the back reader would find missing a colour other than the added layer's.
    bool startsFrom(const DxfReader& front) const
    {
        return front.m_flags == m_startFlags && front.m_result.version == m_startVersion
            && front.m_blockName == m_startBlockName && front.m_layerEntriesRead == m_startLayerEntries;
    }

private:
    void read(const std::stop_token& cancel) noexcept
    {
        try {
            QFile file;
            openForReading(file, m_fileName);
            if (!file.isOpen() || !file.seek(static_cast<qint64>(m_offset))) {
                return;
            }
            DxfPairScanner scanner(file);
            m_reader.runBackHalf(scanner, m_fileSize - m_offset, cancel, m_result);
        } catch (...) {
            m_result = {}; // no memory, or a thread primitive failed: the front reader reads on
        }
    }

    TDrawing m_tables;
    DxfReader m_reader;
    const QString m_fileName;
    const std::size_t m_offset;
    const std::size_t m_fileSize;
    const SectionFlags m_startFlags;
    const QString m_startVersion;
    const QString m_startBlockName;
    const std::uint64_t m_startLayerEntries;
    const std::size_t m_sharedLayers;
    BackHalfResult m_result;
    std::jthread m_thread; // last: called off and joined before the reader and its tables go
};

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
        offset = findEntityStart(m_fileName, here + (m_byteCount - here) / 2);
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

void DxfReader::runBackHalf(
    DxfPairScanner& scanner, std::size_t byteCount, const std::stop_token& cancel, BackHalfResult& result)
{
    m_scanner = &scanner;
    m_byteCount = byteCount;
    const SectionFlags startFlags = m_flags;
    SectionFlags endFlags = startFlags;
    endFlags.inEntities = false;
    std::int64_t pairs = 0;
    std::string_view codeText;
    std::string_view valueText;
    for (;;) {
        if (cancel.stop_requested()) {
            return;
        }
        const DxfPairScanner::Status status = scanner.next(codeText, valueText);
        if (status == DxfPairScanner::Status::End) {
            result.atEnd = true;
            break;
        }
        if (status != DxfPairScanner::Status::Pair) {
            return;
        }
        ++pairs;
        std::int32_t code = 0;
        if (!parseDxfInteger(codeText, code)) {
            code = NoGroupCode;
        }
        try {
            pair(code, valueText);
        } catch (const BadValue&) {
            return; // the front reader comes to it and reports it with its line
        }
        // Only a group 0 or 2 can open a table, a block or the header, or close the section.
        if (code == 0 || code == 2) {
            if (!m_flags.inEntities) {
                if (m_flags != endFlags || !betweenEntities()) {
                    return;
                }
                break;
            }
            if (m_flags != startFlags) {
                return;
            }
        }
    }
    result.read = true;
    result.stopOffset = scanner.consumed();
    result.pairs = pairs;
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
    // A polyline's index and its vertices' owner index count in its table.
    const auto polylineBase = static_cast<std::int32_t>(m_d.LwpAry.size());
    auto add = [&tasks, polylineBase](auto& to, auto& from) {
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
    runAppendTasks(tasks);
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

void DxfReader::indexLayerEntry(std::size_t entry)
{
    const QString& name = m_d.LayerAry[entry].Name;
    const auto it = m_layerIndex.find(name);
    if (it == m_layerIndex.end()) {
        m_layerIndex.insert(name, static_cast<int>(entry));
    } else if (*it > static_cast<int>(entry)) {
        *it = static_cast<int>(entry); // a layer added for an entity while this entry was open
    }
}

SmallInt DxfReader::layerColor(const QString& layerName)
{
    // Layer names are shared strings that live as long as the read, so their character data
    // identifies them; this spares hashing the name for every entity.
    const void* const key = layerName.constData();
    LayerCacheEntry& cached
        = m_layerCache[(reinterpret_cast<std::uintptr_t>(key) >> 4) % m_layerCache.size()];
    if (cached.key != key) {
        const auto it = m_layerIndex.constFind(layerName);
        int index = it != m_layerIndex.cend() ? *it : -1;
        const auto open = static_cast<int>(m_layerEntry);
        if (m_flags.layerEntryOpen && (index < 0 || open < index)
            && m_d.LayerAry[m_layerEntry].Name == layerName) {
            index = open;
        } else if (index < 0) {
            m_d.LayerAry.push_back(makeDefaultLayer(layerName));
            index = static_cast<int>(m_d.LayerAry.size() - 1);
            m_layerIndex.insert(layerName, index);
        }
        cached = {key, index};
    }
    return m_d.LayerAry[static_cast<std::size_t>(cached.index)].color;
}

void DxfReader::run(DxfPairScanner& scanner, qint64 byteCount)
{
    m_scanner = &scanner;
    m_byteCount = byteCount > 0 ? static_cast<std::size_t>(byteCount) : 0;
    int position = 0;
    if (m_progress) {
        m_progress(position, ProgressMaximum);
    }
    const std::int64_t expectedPairs = static_cast<std::int64_t>(byteCount) * 65 / 1024;
    const std::int64_t progressStep = expectedPairs / ProgressMaximum + 1;
    std::int64_t untilProgress = progressStep;
    auto stepProgress = [&] {
        untilProgress = progressStep;
        ++position;
        if (m_progress) {
            m_progress(position, ProgressMaximum);
        }
    };
    // A second reader that is still at work when this one stops is called off.
    const auto dropBackHalf = qScopeGuard([this] { m_backHalf.reset(); });
    constexpr std::size_t NoSplit = std::numeric_limits<std::size_t>::max();
    std::size_t splitOffset = NoSplit;

    std::int64_t n = 0;
    std::string_view codeText;
    std::string_view valueText;
    for (;;) {
        bool atSplit = false;
        if (splitOffset != NoSplit && scanner.consumed() >= splitOffset) {
            atSplit = scanner.consumed() == splitOffset;
            splitOffset = NoSplit;
            if (!atSplit) {
                m_backHalf.reset(); // the pairs stepped over the split offset
            }
        }
        const DxfPairScanner::Status status = scanner.next(codeText, valueText);
        if (status == DxfPairScanner::Status::End) {
            return;
        }
        if (status == DxfPairScanner::Status::ReadError) {
            setFailure(u"busy"_s, u"DXFファイルは使用中です．"_s);
            return;
        }
        if (status != DxfPairScanner::Status::Pair) {
            // A line longer than any DXF line, or a zero byte: not a DXF text file.
            setFailure(u"error"_s, u"DXFファイル読み込み失敗．"_s, 2 * (n + 1) - 1);
            return;
        }
        ++n;
        // A countdown rather than n % progressStep: a division per pair would cost more than
        // the rest of the pair's bookkeeping.
        if (--untilProgress == 0 && position < ProgressMaximum) {
            stepProgress();
        }
        std::int32_t code = 0;
        if (!parseDxfInteger(codeText, code)) {
            code = NoGroupCode;
        }
        try {
            if (atSplit) {
                const SplitJoin join = joinBackHalf(scanner, code, valueText);
                // The back half's pairs count as read here, with the progress steps they make.
                n += join.pairs;
                for (std::int64_t left = join.pairs; left > 0 && position < ProgressMaximum;) {
                    if (left < untilProgress) {
                        untilProgress -= left;
                        break;
                    }
                    left -= untilProgress;
                    stepProgress();
                }
                if (join.step == SplitStep::MergedToEnd) {
                    return;
                }
                if (join.step != SplitStep::NotTaken) {
                    continue;
                }
            }
            pair(code, valueText);
        } catch (const BadValue&) {
            const QString code2 = text(codeText);
            const QString value2 = text(valueText);
            const QString first = QString::number(2 * n - 1);
            const QString second = QString::number(2 * n);
            setFailure(first + u':' + code2 + u'/' + second + u':' + value2,
                displayFileName(QFileInfo(m_fileName).fileName()) + u'\n' + first + u" 行=" + code2 + u'\n'
                    + second + u" 行=" + value2,
                2 * n - 1);
            return;
        }
        if (code == 2 && m_split && !m_splitTried && m_flags.inEntities) {
            startBackHalf(scanner);
            if (m_backHalf) {
                splitOffset = m_backHalf->offset();
            }
        }
    }
}

void DxfReader::pair(std::int32_t code, std::string_view value)
{
    if (code == NoGroupCode) {
        return;
    }
    // Most pairs are groups of an entity being read: no group 0 or 2, no table or block header
    // open, the version known. Only the entity step has anything to do with them.
    const bool versionPending = m_flags.headerSeen && m_result.version.isEmpty();
    if (code != 0 && code != 2 && !versionPending && !m_flags.inLayerTable && !m_flags.inViewTable
        && !(m_flags.inBlocks && m_flags.blockHeader)) {
        if (m_flags.blockBody || m_flags.inEntities) {
            entityStep(code, value);
        }
        return;
    }
    // Step 1: the version in the header.
    if (m_flags.headerSeen) {
        if (m_result.version.isEmpty()) {
            if (m_flags.versionMark) {
                if (code == 1) {
                    m_result.version = text(value);
                }
            } else if (code == 9 && value == "$ACADVER") {
                m_flags.versionMark = true;
            }
        }
    } else if (code == 2 && value == "HEADER") {
        m_flags.headerSeen = true;
    }
    // Steps 2 to 4: the LAYER and VIEW tables.
    if (m_flags.inLayerTable) {
        layerStep(code, value);
    }
    if (m_flags.inViewTable) {
        viewStep(code, value);
    }
    if (m_flags.tableSeen && code == 2) {
        if (value == "LAYER") {
            m_flags.inLayerTable = true;
        } else if (value == "VIEW") {
            m_flags.inViewTable = true;
        }
    }
    // The group 0 that closes a block or a section is the first group 0 after the last entity
    // there, so it finishes that entity (settles its colour, drops an empty text) before it
    // closes; otherwise the last entity of the drawing would keep the by-layer colour.
    const bool closing = code == 0 && (value == "ENDBLK" || value == "ENDSEC");
    bool entitiesDone = false;
    if (closing && (m_flags.blockBody || m_flags.inEntities)) {
        entityStep(code, value);
        entitiesDone = true;
    }
    // Step 5: ends.
    if (code == 0) {
        if (value == "TABLE") {
            m_flags.tableSeen = true;
        } else if (value == "ENDBLK") {
            m_flags.blockBody = false;
        } else if (value == "ENDSEC") {
            m_flags.inBlocks = false;
            m_flags.inEntities = false;
            m_flags.blockBody = false;
            m_flags.viewEntryOpen = false;
        }
    }
    // Step 6: the block header.
    if (m_flags.inBlocks && m_flags.blockHeader) {
        blockHeaderStep(code, value);
    }
    // Step 7: entities.
    if ((m_flags.blockBody || m_flags.inEntities) && !entitiesDone) {
        entityStep(code, value);
    }
    // Step 8: block start.
    if (m_flags.inBlocks && code == 0 && value == "BLOCK") {
        appendRecord(m_d.BlockAry);
        m_flags.blockHeader = true;
    }
    // Step 9: section start.
    if (code == 2) {
        if (!m_flags.inBlocks && value == "BLOCKS") {
            m_flags.inBlocks = true;
            m_flags.blockHeader = false;
        } else if (!m_flags.inEntities && value == "ENTITIES") {
            m_flags.inEntities = true;
        }
    }
}

void DxfReader::layerStep(std::int32_t code, std::string_view value)
{
    if (m_flags.layerEntryOpen) {
        TLayer& layer = m_d.LayerAry[m_layerEntry];
        switch (code) {
        case 0:
            m_flags.layerEntryOpen = false;
            indexLayerEntry(m_layerEntry);
            break;
        case 2:
            layer.Name = name(value);
            m_layerCache.fill({}); // a name may now find this entry, or no longer find it
            break;
        case 6:
            layer.ltype = upperName(value);
            break;
        case 70:
            layer.code70 = smallInt(value);
            if (layer.code70 & 1) {
                layer.visible = false;
            }
            break;
        case 62:
            layer.color = smallInt(value);
            if (layer.color < 0) {
                layer.visible = false;
            }
            break;
        default:
            break;
        }
    }
    if (code == 0 && value == "ENDTAB") {
        m_flags.inLayerTable = false;
        m_flags.tableSeen = false;
    }
    if (code == 0 && value == "LAYER") {
        m_d.LayerAry.push_back(makeDefaultLayer(QString()));
        ++m_layerEntriesRead;
        m_layerEntry = m_d.LayerAry.size() - 1;
        m_flags.layerEntryOpen = true;
        m_layerCache.fill({});
    }
}

void DxfReader::viewStep(std::int32_t code, std::string_view value)
{
    if (m_flags.viewEntryOpen) {
        TViewTbl& view = m_d.ViewAry.back();
        switch (code) {
        case 2:
            view.name = text(value);
            break;
        case 10:
            view.center.x = real(value);
            break;
        case 20:
            view.center.y = real(value);
            break;
        case 40:
            view.height = real(value);
            break;
        case 41:
            view.width = real(value);
            break;
        case 70:
            view.code70 = smallInt(value);
            break;
        default:
            break;
        }
    }
    if (code == 0 && value == "VIEW") {
        m_d.ViewAry.emplace_back();
        m_flags.viewEntryOpen = true;
    }
    if (code == 0 && value == "ENDTAB") {
        m_flags.inViewTable = false;
        m_flags.viewEntryOpen = false;
        m_flags.tableSeen = false;
    }
}

void DxfReader::blockHeaderStep(std::int32_t code, std::string_view value)
{
    TBlockBlk& block = m_d.BlockAry.back();
    switch (code) {
    case 0:
        m_flags.blockHeader = false;
        m_flags.blockBody = true;
        break;
    case 2:
        block.name = name(value);
        m_blockName = block.name;
        break;
    case 8:
        block.layer = name(value);
        break;
    case 6:
        block.ltype = upperName(value);
        break;
    case 10:
    case 20:
    case 30:
        setCoordinate(block.base, code / 10 - 1, real(value));
        break;
    default:
        break;
    }
}

void DxfReader::entityStep(std::int32_t code, std::string_view value)
{
    finishStep(code, value);
    Kind kind {};
    if (code == 0 && kindOf(value, kind)) {
        startRecord(kind, value);
    }
}

void DxfReader::fieldStep(Kind kind, std::int32_t code, std::string_view value)
{
    switch (kind) {
    case KindLine:
        lineField(code, value);
        break;
    case KindCircle:
        circleField(code, value);
        break;
    case KindArc:
        arcField(code, value);
        break;
    case KindLwPolyline:
        lwPolylineField(code, value);
        break;
    case KindPolyline:
        polylineField(code, value);
        break;
    case KindText:
        textField(code, value);
        break;
    case KindInsert:
        insertField(code, value);
        break;
    case KindFace:
        faceField(code, value);
        break;
    case KindEllipse:
        ellipseField(code, value);
        break;
    case KindSolid:
        solidField(code, value);
        break;
    case KindLeader:
        leaderField(code, value);
        break;
    case KindSpline:
        splineField(code, value);
        break;
    case KindDimension:
        dimensionField(code, value);
        break;
    }
}

void DxfReader::lineField(std::int32_t code, std::string_view value)
{
    TAcadLineBlk& r = record(m_d.LineAry, m_d.BlkLineAry, KindLine);
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindLine);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    default:
        commonGroup(r, code, value) || pointGroup(r.st, 10, code, value) || pointGroup(r.ed, 11, code, value);
        break;
    }
}

void DxfReader::circleField(std::int32_t code, std::string_view value)
{
    TCircleBlk& r = record(m_d.CircleAry, m_d.BlkCircleAry, KindCircle);
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindCircle);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 67:
        r.code67 = smallInt(value);
        break;
    case 40:
        r.hankei = real(value);
        break;
    default:
        commonGroup(r, code, value) || extrusionGroup(r, code, value)
            || pointGroup(r.center, 10, code, value);
        break;
    }
}

void DxfReader::arcField(std::int32_t code, std::string_view value)
{
    TArcBlk& r = record(m_d.ArcAry, m_d.BlkArcAry, KindArc);
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindArc);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 67:
        r.code67 = smallInt(value);
        break;
    case 40:
        r.hankei = real(value);
        break;
    case 50:
        r.st = real(value);
        break;
    case 51:
        r.ed = real(value);
        break;
    default:
        commonGroup(r, code, value) || extrusionGroup(r, code, value)
            || pointGroup(r.center, 10, code, value);
        break;
    }
}

void DxfReader::appendVertex(const RecordRef& polyline, double x, double z)
{
    const std::int32_t owner = polylineRecord(polyline).ihand;
    TLwpVer& vertex = appendRecord(vertexTable(polyline));
    vertex.ihand = owner;
    vertex.code10 = {x, 0.0, z};
    vertex.code42 = 0.0;
}

bool DxfReader::polylineHeaderGroup(TLwpBlk& r, std::int32_t code, std::string_view value)
{
    switch (code) {
    case 62:
        r.color = smallInt(value);
        return true;
    case 67:
        r.code67 = smallInt(value);
        return true;
    case 38:
        r.code38 = real(value);
        return true;
    case 70:
        r.code70 = smallInt(value);
        return true;
    case 71:
        r.code71 = smallInt(value);
        return true;
    case 72:
        r.code72 = smallInt(value);
        return true;
    case 73:
        r.code73 = smallInt(value);
        return true;
    case 74:
        r.code74 = smallInt(value);
        return true;
    default:
        return commonGroup(r, code, value) || extrusionGroup(r, code, value);
    }
}

void DxfReader::lwPolylineField(std::int32_t code, std::string_view value)
{
    const RecordRef& ref = m_ref[KindLwPolyline];
    TLwpBlk& r = record(m_d.LwpAry, m_d.BlkLwpAry, KindLwPolyline);
    switch (code) {
    case 0:
        finish(KindLwPolyline);
        break;
    case 10: {
        const double x = real(value);
        settleColor(r.color, r.layer);
        appendVertex(ref, x, r.code38);
        break;
    }
    case 20:
        if (TLwpVer* vertex = ownLastVertex(ref)) {
            vertex->code10.y = real(value);
        }
        break;
    case 42:
        if (TLwpVer* vertex = ownLastVertex(ref)) {
            vertex->code42 = real(value);
        }
        break;
    default:
        polylineHeaderGroup(r, code, value);
        break;
    }
}

void DxfReader::polylineField(std::int32_t code, std::string_view value)
{
    TLwpBlk& r = record(m_d.LwpAry, m_d.BlkLwpAry, KindPolyline);
    if (code != 0) {
        polylineHeaderGroup(r, code, value);
        return;
    }
    settleColor(r.color, r.layer);
    if (value == "VERTEX") {
        finish(KindPolyline);
        m_vertexReading = true;
    } else if (value == "SEQEND") {
        finish(KindPolyline);
    }
}

void DxfReader::vertexStep(std::int32_t code, std::string_view value)
{
    const RecordRef& polyline = m_ref[KindPolyline];
    switch (code) {
    case 0:
        if (value == "SEQEND") {
            m_vertexReading = false;
        }
        break;
    case 10:
        appendVertex(polyline, real(value), 0.0);
        break;
    case 20:
        if (TLwpVer* vertex = ownLastVertex(polyline)) {
            vertex->code10.y = real(value);
        }
        break;
    case 30:
        if (TLwpVer* vertex = ownLastVertex(polyline)) {
            vertex->code10.z = real(value);
        }
        break;
    case 42:
        if (TLwpVer* vertex = ownLastVertex(polyline)) {
            vertex->code42 = real(value);
        }
        break;
    default:
        break;
    }
}

void DxfReader::textField(std::int32_t code, std::string_view value)
{
    TTextBlk& r = record(m_d.TextAry, m_d.BlkTextAry, KindText);
    switch (code) {
    case 0:
        if (r.str.isEmpty()) {
            // An empty text is dropped; the next text takes its slot.
            const RecordRef& ref = m_ref[KindText];
            std::vector<TTextBlk>& table = ref.block ? m_d.BlkTextAry : m_d.TextAry;
            table.erase(table.begin() + static_cast<std::ptrdiff_t>(ref.index));
        } else {
            settleColor(r.color, r.layer);
        }
        finish(KindText);
        break;
    case 8:
        r.layer = name(value);
        break;
    case 1:
    case 3:
        r.str += text(value);
        break;
    case 40:
        r.code40 = real(value);
        break;
    case 41:
        r.code41 = real(value);
        break;
    case 44:
        r.code44 = real(value);
        break;
    case 50:
        r.code50 = real(value);
        break;
    case 70:
        r.code70 = smallInt(value);
        break;
    case 71:
        r.code71 = smallInt(value);
        break;
    case 72:
        r.code72 = smallInt(value);
        break;
    case 73:
        if (!r.atflag) {
            r.code73 = smallInt(value);
        }
        break;
    case 74:
        if (r.atflag) {
            r.code73 = smallInt(value);
        }
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 67:
        r.code67 = smallInt(value);
        break;
    case 60:
        r.code60 = smallInt(value);
        break;
    default:
        extrusionGroup(r, code, value) || pointGroup(r.pt10, 10, code, value)
            || pointGroup(r.pt11, 11, code, value);
        break;
    }
}

void DxfReader::insertField(std::int32_t code, std::string_view value)
{
    TInsertBlk& r = insertRecord();
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindInsert);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 67:
        r.code67 = smallInt(value);
        break;
    case 2:
        r.name = name(value);
        break;
    case 41:
        r.scale.x = real(value);
        break;
    case 42:
        r.scale.y = real(value);
        break;
    case 43:
        r.scale.z = real(value);
        break;
    case 50:
        r.rotate = real(value);
        break;
    case 66:
        r.code66 = smallInt(value);
        break;
    default:
        commonGroup(r, code, value) || pointGroup(r.base, 10, code, value);
        break;
    }
}

void DxfReader::faceField(std::int32_t code, std::string_view value)
{
    TFaceBlk& r = m_d.FaceAry[m_ref[KindFace].index];
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindFace);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 67:
        r.code67 = smallInt(value);
        break;
    case 70:
        r.code70 = smallInt(value);
        break;
    case 13:
        r.pt[3].x = real(value);
        r.count = 4;
        break;
    case 23:
        r.pt[3].y = real(value);
        break;
    case 33:
        r.pt[3].z = real(value);
        break;
    default:
        commonGroup(r, code, value) || pointGroup(r.pt[0], 10, code, value)
            || pointGroup(r.pt[1], 11, code, value) || pointGroup(r.pt[2], 12, code, value);
        break;
    }
}

void DxfReader::ellipseField(std::int32_t code, std::string_view value)
{
    TEllipseBlk& r = record(m_d.EllipseAry, m_d.BlkEllipseAry, KindEllipse);
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindEllipse);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 40:
        r.henpei = real(value);
        break;
    case 41:
        r.kaisi = real(value);
        break;
    case 42:
        r.owari = real(value);
        break;
    default:
        commonGroup(r, code, value) || extrusionGroup(r, code, value) || pointGroup(r.center, 10, code, value)
            || pointGroup(r.endpoint, 11, code, value);
        break;
    }
}

void DxfReader::solidField(std::int32_t code, std::string_view value)
{
    TSolidBlk& r = record(m_d.SolidAry, m_d.BlkSolidAry, KindSolid);
    if (code == 0) {
        settleColor(r.color, r.layer);
        finish(KindSolid);
        return;
    }
    commonGroup(r, code, value) || pointGroup(r.p1, 10, code, value) || pointGroup(r.p2, 11, code, value)
        || pointGroup(r.p3, 12, code, value) || pointGroup(r.p4, 13, code, value);
}

void DxfReader::leaderField(std::int32_t code, std::string_view value)
{
    TLeaderBlk& r = m_d.LeaderAry[m_ref[KindLeader].index];
    // These five groups are taken whenever they come.
    if (code == 41) {
        r.code41 = real(value);
        return;
    }
    if (code == 76) {
        r.code76 = smallInt(value);
        m_leaderVertex = 0;
        return;
    }
    if (commonGroup(r, code, value)) {
        return;
    }
    if (code == 0 || m_leaderVertex >= r.code76) {
        settleColor(r.color, r.layer);
        m_leaderVertex = -1;
        finish(KindLeader);
        return;
    }
    // Only the first three vertices are kept; the index still counts the others.
    TAcadPoint* const vertices[] = {&r.p1, &r.p2, &r.p3};
    TAcadPoint* const vertex = m_leaderVertex >= 0 && m_leaderVertex < 3 ? vertices[m_leaderVertex] : nullptr;
    if (code == 10 || code == 20 || code == 30) {
        const double coordinate = real(value);
        if (vertex) {
            setCoordinate(*vertex, code / 10 - 1, coordinate);
        }
        if (code == 30) {
            ++m_leaderVertex;
        }
    }
}

void DxfReader::splineField(std::int32_t code, std::string_view value)
{
    TSplineBlk& r = m_d.SplineAry[m_ref[KindSpline].index];
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindSpline);
        break;
    case 70:
        r.code70 = smallInt(value);
        break;
    case 71:
        r.code71 = smallInt(value);
        break;
    case 72:
        r.code72 = smallInt(value);
        break;
    case 73:
        r.code73 = smallInt(value);
        break;
    case 74:
        r.code74 = smallInt(value);
        break;
    case 10:
        r.code10Ary.push_back({real(value), 0.0, 0.0});
        break;
    case 20:
        if (!r.code10Ary.empty()) {
            r.code10Ary.back().y = real(value);
        }
        break;
    case 30:
        if (!r.code10Ary.empty()) {
            r.code10Ary.back().z = real(value);
        }
        break;
    case 40:
        r.code40Ary.push_back(real(value));
        break;
    case 41:
        r.code41Ary.push_back(real(value));
        break;
    default:
        commonGroup(r, code, value);
        break;
    }
}

void DxfReader::dimensionField(std::int32_t code, std::string_view value)
{
    TDimensionBlk& r = m_d.DimensionAry[m_ref[KindDimension].index];
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindDimension);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 2:
        r.dimblkName = name(value);
        break;
    case 40:
        r.code40 = real(value);
        break;
    case 50:
        r.code50 = real(value);
        break;
    case 51:
        r.code51 = real(value);
        break;
    case 70:
        r.dimtype = smallInt(value);
        break;
    default:
        commonGroup(r, code, value) || extrusionGroup(r, code, value) || pointGroup(r.p0, 10, code, value)
            || pointGroup(r.p1, 11, code, value) || pointGroup(r.p2, 12, code, value)
            || pointGroup(r.p3, 13, code, value) || pointGroup(r.p4, 14, code, value)
            || pointGroup(r.p5, 15, code, value) || pointGroup(r.P6, 16, code, value);
        break;
    }
}

// The defaults that most entity records start with.
template <typename T> void setCommonDefaults(T& r)
{
    r.layer = u"0"_s;
    r.ltype = u"BYLAYER"_s;
    r.color = ByLayerColor;
}

void DxfReader::startRecord(Kind kind, std::string_view value)
{
    const bool block = m_flags.blockBody;
    RecordRef ref {block, 0, 0};
    // Appends a zero-filled record to the table of the record's side, with the common defaults.
    auto start = [&](auto& drawingTable, auto& blockTable, bool setBlockName) -> auto&
    {
        auto& table = block ? blockTable : drawingTable;
        auto& r = appendRecord(table);
        ref.index = table.size() - 1;
        setCommonDefaults(r);
        if (block && setBlockName) {
            r.bname = m_blockName;
        }
        return r;
    };
    switch (kind) {
    case KindLine:
        start(m_d.LineAry, m_d.BlkLineAry, true).code210 = DefaultExtrusion;
        break;
    case KindCircle:
        start(m_d.CircleAry, m_d.BlkCircleAry, true).code210 = DefaultExtrusion;
        break;
    case KindArc:
        start(m_d.ArcAry, m_d.BlkArcAry, true).code210 = DefaultExtrusion;
        break;
    case KindLwPolyline:
    case KindPolyline: {
        TLwpBlk& r = start(m_d.LwpAry, m_d.BlkLwpAry, true);
        r.code210 = DefaultExtrusion;
        r.ihand = static_cast<std::int32_t>(ref.index);
        break;
    }
    case KindText: {
        std::vector<TTextBlk>& table = block ? m_d.BlkTextAry : m_d.TextAry;
        TTextBlk& r = appendRecord(table);
        ref.index = table.size() - 1;
        if (block) {
            r.bname = m_blockName;
        }
        r.color = ByLayerColor;
        r.code41 = 1.0;
        r.code44 = 1.0;
        r.code210 = DefaultExtrusion;
        r.mtflag = value == "MTEXT";
        r.atflag = value == "ATTRIB";
        break;
    }
    case KindInsert: {
        if (block && m_d.BlockAry.empty()) {
            return;
        }
        std::vector<TInsertBlk>& table = block ? m_d.BlockAry.back().InsertAry : m_d.ModelInsertAry;
        TInsertBlk& r = table.emplace_back();
        ref.index = table.size() - 1;
        ref.blockIndex = block ? m_d.BlockAry.size() - 1 : 0;
        setCommonDefaults(r);
        r.scale = {1.0, 1.0, 1.0};
        r.code210 = DefaultExtrusion;
        r.dimBlkName = m_blockName;
        break;
    }
    case KindFace:
        if (block) {
            return;
        }
        start(m_d.FaceAry, m_d.FaceAry, false).count = 3;
        break;
    case KindEllipse:
        start(m_d.EllipseAry, m_d.BlkEllipseAry, false).code210 = DefaultExtrusion;
        break;
    case KindSolid:
        start(m_d.SolidAry, m_d.BlkSolidAry, true);
        break;
    case KindLeader:
        if (block) {
            return;
        }
        start(m_d.LeaderAry, m_d.LeaderAry, false);
        m_leaderVertex = -1;
        break;
    case KindSpline:
        if (block) {
            return;
        }
        start(m_d.SplineAry, m_d.SplineAry, false);
        break;
    case KindDimension:
        if (block) {
            return;
        }
        start(m_d.DimensionAry, m_d.DimensionAry, false).code210 = DefaultExtrusion;
        break;
    }
    m_ref[kind] = ref;
    m_marks |= bit(kind);
}

DxfReadResult DxfReader::close()
{
    if (m_d.LayerAry.empty()) {
        m_d.LayerAry.push_back(makeDefaultLayer(u"0"_s));
    }
    if (!m_d.BlkTextAry.empty()) {
        DecodeBlkTextUnicode(m_d);
    }
    if (!m_d.TextAry.empty()) {
        DecodeTextUnicode(m_d);
    }
    if (m_progress) {
        m_progress(0, ProgressMaximum);
    }
    return std::move(m_result);
}

} // namespace

DxfReadResult ReadDxfBuffer(TDrawing& drawing, QByteArrayView bytes, const QString& fileName,
    TextEncoding encoding, const DxfProgress& progress)
{
    DxfReader reader(drawing, encoding, fileName, progress);
    try {
        DxfPairScanner scanner(bytes);
        reader.run(scanner, bytes.size());
    } catch (const MemoryBudgetExceeded& e) {
        reader.setFailure(u"error"_s, u"DXFファイル読み込み失敗．"_s);
        reader.setReason(QString::fromUtf8(e.what()), true);
    } catch (const std::bad_alloc&) {
        reader.setFailure(u"error"_s, u"DXFファイル読み込み失敗．"_s);
        reader.setReason(u"not enough memory"_s);
    }
    return reader.close();
}

DxfReadResult ReadDxfFile(
    TDrawing& drawing, const QString& fileName, TextEncoding encoding, const DxfProgress& progress)
{
    DxfSplitControl split;
    return ReadDxfFile(drawing, fileName, encoding, split, progress);
}

DxfReadResult ReadDxfFile(TDrawing& drawing, const QString& fileName, TextEncoding encoding,
    DxfSplitControl& split, const DxfProgress& progress)
{
    split.splitOffset = -1;
    split.merged = false;
    DxfReader reader(drawing, encoding, fileName, progress);
    if (split.mode != DxfSplitControl::Mode::Never) {
        reader.allowSplit(split);
    }
    QFile file;
    const FileKind kind = openForReading(file, fileName);
    if (kind == FileKind::Missing) {
        return reader.close();
    }
    if (!file.isOpen()) {
        // A folder, a pipe or a device is not read: a pipe would block the read for good.
        reader.setFailure(u"busy"_s, u"DXFファイルは使用中です．"_s);
        reader.setReason(kind == FileKind::Regular ? u"the file cannot be opened"_s : fileKindProblem(kind));
        return reader.close();
    }
    try {
        DxfPairScanner scanner(file);
        reader.run(scanner, file.size());
    } catch (const MemoryBudgetExceeded& e) {
        reader.setFailure(u"error"_s, u"DXFファイル読み込み失敗．"_s);
        reader.setReason(QString::fromUtf8(e.what()), true);
    } catch (const std::bad_alloc&) {
        reader.setFailure(u"error"_s, u"DXFファイル読み込み失敗．"_s);
        reader.setReason(u"not enough memory"_s);
    }
    return reader.close();
}

SmallInt GetLayerColor(TDrawing& drawing, const QString& name)
{
    for (const TLayer& layer : drawing.LayerAry) {
        if (layer.Name == name) {
            return layer.color;
        }
    }
    drawing.LayerAry.push_back(makeDefaultLayer(name));
    return 7;
}

} // namespace zelkova
