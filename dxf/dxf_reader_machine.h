#pragma once

// The DXF reader's state machine and the reader of the back half of a large ENTITIES section,
// shared by the pair loop (dxf_reader.cpp) and the read on a second thread (dxf_split_read.cpp).
// Internal to the reader: include dxf_reader.h to read a file.

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <stop_token>
#include <string_view>
#include <thread>

#include <QFile>
#include <QHash>
#include <QString>

#include "dxf/dxf_constants.h"
#include "dxf/dxf_number.h"
#include "dxf/dxf_pair_scanner.h"
#include "dxf/dxf_reader.h"
#include "dxf/memory_budget.h"
#include "platform/text/file_names.h"

namespace zelkova::dxf_reading {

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
inline bool kindOf(std::string_view value, Kind& kind)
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

inline bool isAscii(std::string_view bytes)
{
    unsigned char any = 0;
    for (const char c : bytes) {
        any |= static_cast<unsigned char>(c);
    }
    return any < 0x80;
}

inline void setCoordinate(TAcadPoint& point, int axis, double value)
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

    // The group helpers below are inlined into the field steps: a call for each helper that a
    // pair is tried against cost more than the conversion of its value.
    // The groups 8 (layer), 6 (linetype, upper case) and 60 (visibility) of a record.
    template <typename T> Q_ALWAYS_INLINE bool commonGroup(T& r, std::int32_t code, std::string_view value)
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
    template <typename T>
    Q_ALWAYS_INLINE static bool extrusionGroup(T& r, std::int32_t code, std::string_view value)
    {
        if (code != 210 && code != 220 && code != 230) {
            return false;
        }
        setCoordinate(r.code210, (code - 210) / 10, real(value));
        return true;
    }
    // The groups first, first + 10 and first + 20 of a point.
    Q_ALWAYS_INLINE static bool pointGroup(
        TAcadPoint& point, std::int32_t first, std::int32_t code, std::string_view value)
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
    // In an MTEXT after group 101: the groups that follow describe the embedded object (its own
    // flags, position, height and spacing), not the text.
    bool m_textEmbeddedObject = false;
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

} // namespace zelkova::dxf_reading
