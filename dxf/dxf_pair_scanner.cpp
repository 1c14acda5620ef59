#include "dxf/dxf_pair_scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <QIODevice>

namespace zelkova {

namespace {

using Status = DxfPairScanner::Status;
constexpr std::size_t ChunkBytes = DxfPairScanner::ChunkBytes;

// Room in front of each chunk for the unread bytes of a pair that the chunk before left
// incomplete: at most a code line with its line break and a value line with a CR.
constexpr std::size_t CarryBytes = 2 * (DxfPairScanner::MaxLineBytes + 2);

std::string_view trimmed(const char* begin, const char* end)
{
    while (begin < end && static_cast<unsigned char>(*begin) <= 32) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 32) {
        --end;
    }
    return {begin, static_cast<std::size_t>(end - begin)};
}

// The first byte at or below CR in [s, end), or end. Eight bytes at a time: a byte below 0x0E
// borrows in the subtraction while its own top bit is clear, and the lowest flagged byte is
// always a true one (a borrow only runs upwards from a true one).
const char* findControlByte(const char* s, const char* end)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t Ones = 0x0101010101010101u;
        constexpr std::uint64_t High = 0x8080808080808080u;
        while (end - s >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, s, sizeof word);
            const std::uint64_t found = (word - Ones * 0x0E) & ~word & High;
            if (found != 0) {
                return s + (std::countr_zero(found) >> 3);
            }
            s += 8;
        }
    }
    while (s != end && static_cast<unsigned char>(*s) > '\r') {
        ++s;
    }
    return s;
}

enum class LineEnd { Complete, Incomplete, TooLong, ZeroByte };

// The usual group code line, spaces and digits ending in LF or CR LF, read in one go; false
// sends every other line to scanLine.
inline bool scanCodeLine(const char* data, std::size_t size, std::size_t& pos, std::string_view& line)
{
    const char* const end = data + size;
    const char* s = data + pos;
    const char* const limit = s + std::min<std::size_t>(DxfPairScanner::MaxLineBytes, size - pos);
    while (s < limit && *s == ' ') {
        ++s;
    }
    const char* const digits = s;
    while (s < limit && static_cast<unsigned char>(*s) - unsigned {'0'} <= 9) {
        ++s;
    }
    if (s == digits || s == limit) {
        return false;
    }
    const char* next = s + 1;
    if (*s == '\r') {
        if (next == end || *next != '\n') {
            return false;
        }
        ++next;
    } else if (*s != '\n') {
        return false;
    }
    line = {digits, static_cast<std::size_t>(s - digits)};
    pos = static_cast<std::size_t>(next - data);
    return true;
}

// Finds the line that starts at pos; on success moves pos past its line break.
inline LineEnd scanLine(
    const char* data, std::size_t size, bool atEnd, std::size_t& pos, std::string_view& line)
{
    const char* const begin = data + pos;
    const char* const end = data + size;
    const char* s = begin;
    for (;;) {
        // Bytes above CR are by far the most common; the checks below run once per line.
        s = findControlByte(s, end);
        if (s == end || *s == '\n' || *s == '\r' || *s == '\0') {
            break;
        }
        ++s; // tab and the other control bytes belong to the line
    }
    if (static_cast<std::size_t>(s - begin) > DxfPairScanner::MaxLineBytes) {
        return LineEnd::TooLong;
    }
    if (s == end) {
        if (!atEnd) {
            return LineEnd::Incomplete;
        }
        line = trimmed(begin, s);
        pos = size;
        return LineEnd::Complete;
    }
    if (*s == '\0') {
        return LineEnd::ZeroByte;
    }
    const char* next = s + 1;
    if (*s == '\r') {
        if (next == end && !atEnd) {
            return LineEnd::Incomplete; // the LF of a CR LF may be in the next chunk
        }
        if (next < end && *next == '\n') {
            ++next;
        }
    }
    line = trimmed(begin, s);
    pos = static_cast<std::size_t>(next - data);
    return LineEnd::Complete;
}

// The usual pair read in one go: a group code of up to three characters right-aligned in three
// columns, then a value line without tabs or other control bytes, both ending in LF or CR LF and
// both lying wholly in [data + pos, data + size). Gives what scanCodeLine and scanLine give for
// such a pair; false for any other, which they then read.
inline bool scanUsualPair(
    const char* data, std::size_t size, std::size_t& pos, std::string_view& code, std::string_view& value)
{
    const char* const p = data + pos;
    const char* const end = data + size;
    if (end - p < 6) {
        return false;
    }
    auto isDigit = [](char c) {
        return static_cast<unsigned char>(c) - unsigned {'0'} <= 9;
    };
    // "  0", " 10" or "330": spaces, then at least one digit, to the third column.
    const char c0 = p[0];
    const char c1 = p[1];
    if (!isDigit(p[2]) || !(isDigit(c1) || (c1 == ' ' && c0 == ' ')) || !(isDigit(c0) || c0 == ' ')) {
        return false;
    }
    const char* v = p + 4;
    if (p[3] == '\r' && p[4] == '\n') {
        ++v;
    } else if (p[3] != '\n') {
        return false;
    }
    const std::size_t codeStart = c0 != ' ' ? 0 : c1 != ' ' ? 1 : 2;
    const char* const s = findControlByte(v, end);
    if (s == end || static_cast<std::size_t>(s - v) > DxfPairScanner::MaxLineBytes) {
        return false;
    }
    const char* next = s + 1;
    if (*s == '\r') {
        if (next == end) {
            return false; // the LF of a CR LF may be in the next chunk
        }
        next += *next == '\n' ? 1 : 0;
    } else if (*s != '\n') {
        return false; // a zero byte, a tab or another control byte
    }
    code = {p + codeStart, 3 - codeStart};
    value = trimmed(v, s);
    pos = static_cast<std::size_t>(next - data);
    return true;
}

// What one read of up to ChunkBytes gave.
struct Chunk {
    std::size_t size = 0;
    bool atEnd = false; // the device had no more bytes
    bool failed = false; // the device reported an error
};

// Reads up to ChunkBytes into target, in as many reads as the device needs.
Chunk readChunk(QIODevice& device, char* target)
{
    Chunk chunk;
    while (chunk.size < ChunkBytes) {
        const qint64 got = device.read(target + chunk.size, static_cast<qint64>(ChunkBytes - chunk.size));
        if (got < 0) {
            chunk.failed = true;
            break;
        }
        if (got == 0) {
            chunk.atEnd = true;
            break;
        }
        chunk.size += static_cast<std::size_t>(got);
    }
    return chunk;
}

} // namespace

// Reads a device in chunks into a ring of buffers; the scanner takes the chunks in order. Once
// the scanner has taken two, a worker thread fills the free buffers ahead of it, so that the
// copying of file data runs beside the scan. Whoever reads the device first claims the next
// chunk under the mutex, which also orders the reads of the two threads: when the worker has
// not started on the chunk the scanner needs, the scanner reads it itself, so a worker that
// gets no processor time never makes the scan slower than reading on one thread.
class DxfPairScanner::ChunkReader final {
public:
    // A chunk made current, with the unread bytes of the chunk before in front of it.
    struct Taken {
        const char* data = nullptr;
        std::size_t size = 0;
        bool atEnd = false;
        bool failed = false;
    };

    explicit ChunkReader(QIODevice& device)
        : m_device(device)
    {
    }
    ~ChunkReader() { stopReadingAhead(); }

    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    // Makes the next chunk current, with the bytes [kept, kept + keptSize) of the current one,
    // at most CarryBytes, copied in front of it. Throws what reading the chunk threw.
    Taken take(const char* kept, std::size_t keptSize);

    // Waits for the worker to finish its read and end; later chunks are read on this thread.
    void stopReadingAhead();

private:
    // Four buffers let the worker run up to three chunks ahead, which rides out the delays
    // before a busy machine gives it a turn.
    static constexpr std::size_t SlotCount = 4;

    struct Slot {
        std::unique_ptr<char[]> bytes; // CarryBytes, then the chunk
        Chunk chunk;
        std::exception_ptr error; // what reading the chunk threw
    };

    // Reads chunk number index into its slot; called by whoever holds the claim, without the
    // lock.
    void read(std::size_t index) noexcept;
    // Ends a claimed read, under the lock.
    void finishRead(std::size_t index);
    void work();

    QIODevice& m_device;
    std::array<Slot, SlotCount> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Under m_mutex:
    std::size_t m_taken = 0; // chunks taken by the scanner; the last of them is the current one
    std::size_t m_filled = 0; // chunks read
    bool m_claimed = false; // chunk m_filled is being read
    bool m_lastRead = false; // a chunk that ended the device or failed has been read
    bool m_stopping = false;
    std::thread m_worker;
};

void DxfPairScanner::ChunkReader::read(std::size_t index) noexcept
{
    Slot& slot = m_slots[index % SlotCount];
    slot.chunk = {};
    slot.error = nullptr;
    try {
        if (!slot.bytes) {
            slot.bytes = std::make_unique_for_overwrite<char[]>(CarryBytes + ChunkBytes);
        }
        slot.chunk = readChunk(m_device, slot.bytes.get() + CarryBytes);
    } catch (...) {
        slot.error = std::current_exception();
    }
}

void DxfPairScanner::ChunkReader::finishRead(std::size_t index)
{
    const Slot& slot = m_slots[index % SlotCount];
    m_lastRead = slot.error || slot.chunk.failed || slot.chunk.atEnd;
    m_claimed = false;
    ++m_filled;
    m_changed.notify_all();
}

void DxfPairScanner::ChunkReader::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The slot of the chunk to read must be neither the current one nor hold a chunk that
        // has not been taken yet.
        m_changed.wait(lock, [this] {
            return m_stopping || (!m_claimed && !m_lastRead && m_filled + 1 < m_taken + SlotCount);
        });
        if (m_stopping) {
            return;
        }
        const std::size_t index = m_filled;
        m_claimed = true;
        lock.unlock();
        read(index);
        lock.lock();
        finishRead(index);
    }
}

DxfPairScanner::ChunkReader::Taken DxfPairScanner::ChunkReader::take(const char* kept, std::size_t keptSize)
{
    std::unique_lock lock(m_mutex);
    const std::size_t index = m_taken;
    while (m_filled <= index) {
        if (m_lastRead) {
            return {kept, keptSize, true, false}; // cannot happen: the scanner stops at the end
        }
        if (m_claimed) {
            m_changed.wait(lock); // the worker is reading it
            continue;
        }
        m_claimed = true;
        lock.unlock();
        read(index);
        lock.lock();
        finishRead(index);
    }
    Slot& slot = m_slots[index % SlotCount];
    // The kept bytes lie in the current slot, which the worker leaves alone until m_taken moves.
    char* const start = slot.bytes ? slot.bytes.get() + CarryBytes - keptSize : nullptr;
    if (keptSize > 0 && start) {
        std::memcpy(start, kept, keptSize);
    }
    ++m_taken;
    const bool startWorker = m_taken == 2 && !m_lastRead && !m_worker.joinable() && !m_stopping
        && !m_device.isSequential(); // sockets, pipes and processes are read on their own thread only
    lock.unlock();
    m_changed.notify_all(); // the slot before is free now
    if (slot.error) {
        std::rethrow_exception(std::exchange(slot.error, nullptr));
    }
    if (slot.chunk.failed) {
        return {nullptr, 0, false, true};
    }
    if (startWorker) {
        try {
            m_worker = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            // No thread to be had: every chunk is read on this one.
        }
    }
    return {start, keptSize + slot.chunk.size, slot.chunk.atEnd, false};
}

void DxfPairScanner::ChunkReader::stopReadingAhead()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

DxfPairScanner::DxfPairScanner(QByteArrayView bytes)
    : m_data(bytes.data())
    , m_size(static_cast<std::size_t>(bytes.size()))
    , m_atEnd(true)
{
}

DxfPairScanner::DxfPairScanner(QIODevice& device)
    : m_device(&device)
    , m_origin(device.pos())
    , m_reader(std::make_unique<ChunkReader>(device))
{
}

DxfPairScanner::~DxfPairScanner() = default;

bool DxfPairScanner::refill()
{
    if (m_failed) {
        return false;
    }
    const std::size_t kept = m_size - m_pos;
    const ChunkReader::Taken chunk = m_reader->take(kept > 0 ? m_data + m_pos : nullptr, kept);
    if (chunk.failed) {
        m_failed = true;
        return false;
    }
    m_dropped += m_pos;
    m_pos = 0;
    m_data = chunk.data;
    m_size = chunk.size;
    m_atEnd = chunk.atEnd;
    return true;
}

bool DxfPairScanner::skipTo(std::size_t offset)
{
    if (offset < consumed()) {
        return false;
    }
    if (!m_device) {
        m_pos = std::min(offset, m_size);
        return true;
    }
    if (m_failed) {
        return false;
    }
    // The chunks read ahead are of no use past the offset; a fresh reader starts there.
    m_reader.reset();
    m_data = nullptr;
    m_dropped = offset;
    m_pos = 0;
    m_size = 0;
    m_atEnd = false;
    if (offset > static_cast<std::size_t>(std::numeric_limits<qint64>::max() - m_origin)
        || !m_device->seek(m_origin + static_cast<qint64>(offset))) {
        m_failed = true;
        return false;
    }
    m_reader = std::make_unique<ChunkReader>(*m_device);
    return true;
}

Status DxfPairScanner::stop(Status status)
{
    if (m_reader) {
        m_reader->stopReadingAhead();
    }
    return status;
}

Status DxfPairScanner::next(std::string_view& code, std::string_view& value)
{
    if (scanUsualPair(m_data, m_size, m_pos, code, value)) {
        return Status::Pair;
    }
    return nextOtherPair(code, value);
}

Status DxfPairScanner::nextOtherPair(std::string_view& code, std::string_view& value)
{
    for (;;) {
        if (m_pos == m_size) {
            if (m_atEnd) {
                return stop(Status::End);
            }
            if (!refill()) {
                return stop(Status::ReadError);
            }
            continue;
        }
        std::size_t pos = m_pos;
        LineEnd ending = scanCodeLine(m_data, m_size, pos, code)
            ? LineEnd::Complete
            : scanLine(m_data, m_size, m_atEnd, pos, code);
        if (ending == LineEnd::Complete) {
            if (pos == m_size && m_atEnd) {
                value = {}; // the text ends after the code line
            } else if (pos == m_size) {
                ending = LineEnd::Incomplete;
            } else {
                ending = scanLine(m_data, m_size, m_atEnd, pos, value);
            }
        }
        switch (ending) {
        case LineEnd::Complete:
            m_pos = pos;
            return Status::Pair;
        case LineEnd::Incomplete:
            // Lines longer than MaxLineBytes are refused before they fill the carry room.
            if (m_size - m_pos > CarryBytes) {
                return stop(Status::LineTooLong);
            }
            if (!refill()) {
                return stop(Status::ReadError);
            }
            continue; // scan the pair again from its start
        case LineEnd::TooLong:
            return stop(Status::LineTooLong);
        case LineEnd::ZeroByte:
            return stop(Status::NotText);
        }
    }
}

} // namespace zelkova
