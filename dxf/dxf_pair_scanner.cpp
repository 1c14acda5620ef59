#include "dxf/dxf_pair_scanner.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include <QIODevice>

namespace zelkova {

namespace {

// Room for two lines of the longest accepted length, their line breaks and a good chunk more,
// so that every refill reads at least ~750 KiB.
constexpr std::size_t ChunkBytes = 1024 * 1024;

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

} // namespace

DxfPairScanner::DxfPairScanner(QByteArrayView bytes)
    : m_data(bytes.data())
    , m_size(static_cast<std::size_t>(bytes.size()))
    , m_atEnd(true)
{
}

DxfPairScanner::DxfPairScanner(QIODevice& device)
    : m_device(&device)
    , m_buffer(ChunkBytes)
    , m_data(m_buffer.data())
{
}

bool DxfPairScanner::refill()
{
    const std::size_t kept = m_size - m_pos;
    if (kept > 0 && m_pos > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, kept);
    }
    m_dropped += m_pos;
    m_pos = 0;
    m_size = kept;
    while (m_size < m_buffer.size()) {
        const qint64 got
            = m_device->read(m_buffer.data() + m_size, static_cast<qint64>(m_buffer.size() - m_size));
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            m_atEnd = true;
            break;
        }
        m_size += static_cast<std::size_t>(got);
    }
    return true;
}

DxfPairScanner::Status DxfPairScanner::next(std::string_view& code, std::string_view& value)
{
    for (;;) {
        if (m_pos == m_size) {
            if (m_atEnd) {
                return Status::End;
            }
            if (!refill()) {
                return Status::ReadError;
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
            if (!refill()) {
                return Status::ReadError;
            }
            continue; // scan the pair again from its start
        case LineEnd::TooLong:
            return Status::LineTooLong;
        case LineEnd::ZeroByte:
            return Status::NotText;
        }
    }
}

} // namespace zelkova
