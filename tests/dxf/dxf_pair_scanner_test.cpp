/*
 * Checks DxfPairScanner, which splits DXF text into code and value lines and returns a status from
 * each next() call. It reads either a whole buffer or a QIODevice in chunks of ChunkBytes, the
 * later chunks coming from a read-ahead. Most tests scan the same bytes as one buffer and through
 * devices that differ in read size and seekability, and require identical steps, including
 * consumed() after each. Others place pairs across chunk boundaries, make the device fail or throw
 * part way, skip ahead with skipTo, or destroy the scanner mid-read.
 */
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include "dxf/dxf_pair_scanner.h"

namespace zelkova {
namespace {

using Status = DxfPairScanner::Status;
// Chunk size and longest line as qsizetype, so offsets such as -(MaxLine + 1) and boundary * Chunk
// need no casts.
constexpr qsizetype Chunk = static_cast<qsizetype>(DxfPairScanner::ChunkBytes);
constexpr qsizetype MaxLine = static_cast<qsizetype>(DxfPairScanner::MaxLineBytes);

// What one call of next() gave, with consumed() after it.
struct Step {
    Status status;
    std::string code;
    std::string value;
    std::size_t consumed;

    // Equality covers all four fields, so two scans match only if they also agree on where each
    // pair ends.
    bool operator==(const Step&) const = default;
};

// gtest calls this to print a Step in failure messages; the value is cut to 40 bytes because some
// lines are MaxLine long.
void PrintTo(const Step& step, std::ostream* out)
{
    *out << static_cast<int>(step.status) << " [" << step.code << "] [" << step.value.substr(0, 40) << "] at "
         << step.consumed;
}

// Every step up to and including the first that is not a pair.
std::vector<Step> scanAll(DxfPairScanner& scanner)
{
    std::vector<Step> steps;
    for (;;) {
        std::string_view code;
        std::string_view value;
        const Status status = scanner.next(code, value);
        if (status == Status::Pair) {
            steps.push_back({status, std::string(code), std::string(value), scanner.consumed()});
        } else {
            // The final status records only where the scan stopped; its code and value stay empty.
            steps.push_back({status, {}, {}, scanner.consumed()});
            return steps;
        }
    }
}

// A comment pair ("999" and a value) of exactly size bytes, at least 5, without CR.
QByteArray commentPair(qsizetype size)
{
    // size 5 gives "999\n\n", a comment with an empty value; larger sizes fill the value with 'c'.
    QByteArray pair(size, 'c');
    std::memcpy(pair.data(), "999\n", 4);
    pair[size - 1] = '\n';
    return pair;
}

// Comment pairs that fill exactly size bytes (0, or at least 5).
QByteArray filler(qsizetype size)
{
    constexpr qsizetype PairBytes = 30000;
    QByteArray text;
    while (size > 0) {
        // Parts are 30000 bytes unless fewer than 30005 remain, so the last part is never under 5:
        // 30004 becomes one pair, and 30005 becomes 30000 and 5.
        const qsizetype part = size >= PairBytes + 5 ? PairBytes : size;
        text += commentPair(part);
        size -= part;
    }
    return text;
}

// Text whose piece starts at offset (relative to chunk boundary `boundary`), after comment pairs.
QByteArray pieceAt(qsizetype boundary, qsizetype offset, const QByteArray& piece, const QByteArray& tail = {})
{
    // A negative offset starts the piece before the boundary, so the boundary falls inside it;
    // boundary * Chunk + offset must be 0 or at least 5 for filler.
    return filler(boundary * Chunk + offset) + piece + tail;
}

// A device over bytes that hands them out in reads of at most `step` bytes, can say it is
// sequential, as pipes do, and fails, or throws as an allocation would, once its position
// reaches failAt.
class TestDevice final : public QIODevice {
public:
    enum class Failure { Error, Throw };

    // With no failAt, the limit is one past the end, which the position never reaches, so reads
    // stop only when the bytes run out.
    TestDevice(QByteArray bytes, qint64 step, bool sequential, qint64 failAt = -1, Failure failure = {})
        : m_bytes(std::move(bytes))
        , m_step(step)
        , m_sequential(sequential)
        , m_failAt(failAt < 0 ? m_bytes.size() + 1 : failAt)
        , m_failure(failure)
    {
        // Unbuffered keeps QIODevice from reading ahead on its own, so each read the scanner makes
        // reaches readData with its own size and failure point.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return m_sequential; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_at >= m_failAt) {
            if (m_failure == Failure::Throw) {
                throw std::bad_alloc();
            }
            return -1;
        }
        // Never reads past failAt, so every byte before it is handed out and the read that starts
        // exactly at failAt is the one that fails.
        const qint64 count = std::min({maxSize, m_step, m_failAt - m_at, m_bytes.size() - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, static_cast<std::size_t>(count));
        m_at += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_step;
    bool m_sequential;
    qint64 m_failAt;
    Failure m_failure;
    qint64 m_at = 0;
};

// The steps over the whole buffer must match the steps over each kind of device.
void expectSameAsWholeBuffer(const QByteArray& text, Status last)
{
    DxfPairScanner whole(text);
    const std::vector<Step> expected = scanAll(whole);
    ASSERT_EQ(expected.back().status, last);

    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    // Alongside the seekable QBuffer, one device gives at most 100000 bytes a read and the other
    // is sequential, giving 4096 bytes a read.
    TestDevice trickle(text, 100000, false);
    TestDevice pipe(text, 4096, true);
    const std::pair<const char*, QIODevice*> devices[]
        = {{"file-like", &buffer}, {"short reads", &trickle}, {"sequential", &pipe}};
    for (const auto& [name, device] : devices) {
        SCOPED_TRACE(name);
        DxfPairScanner chunked(*device);
        const std::vector<Step> steps = scanAll(chunked);
        ASSERT_EQ(steps.size(), expected.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            ASSERT_EQ(steps[i], expected[i]) << "step " << i;
        }
    }
}

TEST(DxfPairScanner, SplitsLinesOfEveryShapeIntoTrimmedPairs)
{
    // One byte more than the longest line accepted; the chunk test shows that a line of exactly
    // MaxLine is still read.
    const QByteArray tooLong(MaxLine + 1, 'v');
    struct Case {
        const char* name;
        QByteArray text;
        std::vector<std::pair<std::string, std::string>> pairs;
        Status last = Status::End;
    };
    // Codes and values lose blanks and tabs at both ends, and trailing control bytes go with them,
    // while a tab inside a value stays. A lone CR ends a line as LF does. A code at the end of the
    // text with no value line gives a pair with an empty value, as Y and 999 show.
    const Case cases[] = {
        {"right_aligned_codes", "  0\nLINE\n  8\nWALLS\n330\n1F\n",
            {{"0", "LINE"}, {"8", "WALLS"}, {"330", "1F"}}},
        {"cr_lf", "  0\r\nLINE\r\n 10\r\n1.5\r\n", {{"0", "LINE"}, {"10", "1.5"}}},
        {"unpadded_and_wider_codes", "0\nEOF\n  10\n1.5\n1071\n7\n",
            {{"0", "EOF"}, {"10", "1.5"}, {"1071", "7"}}},
        {"blanks_around_values", " 10\n  1.5 \t\n  1\n\tA B\t\n", {{"10", "1.5"}, {"1", "A B"}}},
        {"blanks_around_codes", " 1 \nX\n\t 8\nY\n", {{"1", "X"}, {"8", "Y"}}},
        {"space_inside_a_code", "1 0\nX\n", {{"1 0", "X"}}},
        {"tab_and_control_bytes_inside_a_value", "  1\nA\tB\x01\x0b\x0c\n", {{"1", "A\tB"}}},
        {"empty_value", "  1\n\n  2\n \n", {{"1", ""}, {"2", ""}}},
        {"lone_cr_ends_a_line", " 10\r1.5\r  0\nX\rY\n", {{"10", "1.5"}, {"0", "X"}, {"Y", ""}}},
        {"value_at_the_end_without_a_line_break", "  1\nA", {{"1", "A"}}},
        {"value_ending_in_a_lone_cr", "  1\nA\r", {{"1", "A"}}},
        {"text_ending_after_a_code", "  0\nX\n999\n", {{"0", "X"}, {"999", ""}}},
        {"value_too_long", "  1\n" + tooLong + "\n", {}, Status::LineTooLong},
        {"zero_byte_in_a_value", QByteArray("  1\nA\0B\n", 9), {}, Status::NotText},
        {"zero_byte_in_a_code", QByteArray(" \0 1\nA\n", 8), {}, Status::NotText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfPairScanner scanner(c.text);
        const std::vector<Step> steps = scanAll(scanner);
        ASSERT_EQ(steps.size(), c.pairs.size() + 1);
        for (std::size_t i = 0; i < c.pairs.size(); ++i) {
            EXPECT_EQ(steps[i].status, Status::Pair) << "pair " << i;
            EXPECT_EQ(steps[i].code, c.pairs[i].first) << "pair " << i;
            EXPECT_EQ(steps[i].value, c.pairs[i].second) << "pair " << i;
        }
        EXPECT_EQ(steps.back().status, c.last);
        expectSameAsWholeBuffer(c.text, c.last);
    }
}

TEST(DxfPairScanner, ChunkHandOversGiveTheSamePairsAsOneBuffer)
{
    const QByteArray longCode(MaxLine, '7');
    const QByteArray longValue(MaxLine, 'v');
    // More pairs follow each piece, so the scanner has to carry on correctly after a piece has
    // crossed a boundary.
    const QByteArray end = commentPair(40) + "0\nEOF\n";
    // For the longest lines, -(MaxLine + 1) ends the chunk at the code line's LF, and -(2 *
    // MaxLine + 3) counts the code line, its CRLF and the value up to its CR, so the boundary
    // falls between that CR and its LF.
    struct Case {
        const char* name;
        qsizetype offset; // where the piece starts, from the chunk boundary
        QByteArray piece;
        Status last = Status::End;
    };
    // With "  10\n1.5\n", -2 cuts after the two spaces, -5 after the code line, -6 after the 1 and
    // -9 after the whole pair. With "10\r\n2.5\r\n", -3 and -8 fall between a CR and its LF. With
    // "10\n2.5\r0\nX\n", -7 leaves the lone CR as the last byte of a chunk and -6 makes it the
    // first byte of the next.
    const Case cases[] = {
        {"pair_starts_at_the_boundary", 0, "  10\n1.5\n"},
        {"boundary_inside_the_code_line", -2, "  10\n1.5\n"},
        {"boundary_after_the_code_line", -5, "  10\n1.5\n"},
        {"boundary_inside_the_value", -6, "  10\n1.5\n"},
        {"boundary_after_the_pair", -9, "  10\n1.5\n"},
        {"cr_lf_split_in_the_code_line", -3, "10\r\n2.5\r\n"},
        {"cr_lf_split_in_the_value", -8, "10\r\n2.5\r\n"},
        {"lone_cr_ends_the_chunk", -7, "10\n2.5\r0\nX\n"},
        {"lone_cr_starts_the_chunk", -6, "10\n2.5\r0\nX\n"},
        {"blanks_around_the_boundary", -3, " \t 8 \t\n\t LAYER 1 \r\n"},
        {"longest_lines_cut_at_the_value_cr", -(2 * MaxLine + 3), longCode + "\r\n" + longValue + "\r\n"},
        {"longest_lines_cut_after_the_code_line", -(MaxLine + 1), longCode + "\n" + longValue + "\n"},
        {"too_long_line_across", -10, "1\n" + longValue + "v\n", Status::LineTooLong},
        {"zero_byte_after", 3, QByteArray("0\nA\0B\n", 6), Status::NotText},
        {"right_aligned_pair_cut_in_its_code", -2, "  0\r\nLINE\r\n"},
        {"right_aligned_pair_cut_before_its_value", -7, "  0\r\nLINE\r\n"},
        {"right_aligned_pair_cut_in_its_value", -4, "  0\r\nLINE\r\n"},
        {"right_aligned_pair_cut_between_cr_and_lf", -1, "  0\r\nLINE\r\n"},
    };
    // The second hand-over is the last one read on the scanning thread; from the third on, the
    // chunks come from the read-ahead.
    for (const qsizetype boundary : {1, 2, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at boundary " + std::to_string(boundary));
            expectSameAsWholeBuffer(pieceAt(boundary, c.offset, c.piece, end), c.last);
        }
    }
}

TEST(DxfPairScanner, TextEndingAtAChunkBoundary)
{
    // Each ending is placed so the text stops exactly at the boundary: after a full pair with or
    // without a final line break, after a bare code, or after a lone CR.
    const QByteArray endings[] = {"0\nEOF\n", "0\nEOF", "0\n", "0\r", "0\r\nEOF\r"};
    for (const qsizetype boundary : {1, 3}) {
        for (const QByteArray& ending : endings) {
            SCOPED_TRACE(ending.toStdString() + " at boundary " + std::to_string(boundary));
            expectSameAsWholeBuffer(pieceAt(boundary, -ending.size(), ending), Status::End);
        }
    }
}

TEST(DxfPairScanner, ReadFailurePartWay)
{
    // LF only, so that every pair wholly before the failing chunk can be given out.
    const QByteArray text = filler(6 * Chunk + 123);
    DxfPairScanner whole(text);
    const std::vector<Step> all = scanAll(whole);
    struct Case {
        const char* name;
        qint64 failAt;
        bool throws;
    };
    const Case cases[] = {
        {"first_chunk", 1000, false},
        {"second_chunk_start", Chunk, false},
        {"second_chunk", Chunk + 5000, false},
        {"read_ahead_chunk", 4 * Chunk + 77, false},
        {"last_chunk", 6 * Chunk + 100, false},
        {"thrown_on_this_thread", Chunk + 5000, true},
        {"thrown_in_the_read_ahead", 4 * Chunk + 77, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rounds failAt down to its chunk: with failAt = Chunk + 5000, the failing chunk starts at
        // Chunk, so only pairs ending by then can be given out.
        const std::size_t failingChunkStart = static_cast<std::size_t>(c.failAt / Chunk * Chunk);
        std::vector<Step> expected;
        for (const Step& step : all) {
            if (step.status == Status::Pair && step.consumed <= failingChunkStart) {
                expected.push_back(step);
            }
        }
        // Reads of exactly one chunk, so chunk starts on the device line up with multiples of
        // Chunk in the text.
        TestDevice device(
            text, Chunk, false, c.failAt, c.throws ? TestDevice::Failure::Throw : TestDevice::Failure::Error);
        DxfPairScanner scanner(device);
        std::vector<Step> steps;
        std::string_view code;
        std::string_view value;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(scanner.next(code, value), Status::Pair);
            ASSERT_EQ((Step {Status::Pair, std::string(code), std::string(value), scanner.consumed()}),
                expected[i]);
        }
        // After the error, consumed() stays at the end of the last pair given out, or 0 if there
        // was none.
        const std::size_t consumed = expected.empty() ? 0 : expected.back().consumed;
        if (c.throws) {
            // The bad_alloc must reach the caller of next() even when it was thrown during the
            // read-ahead.
            EXPECT_THROW(scanner.next(code, value), std::bad_alloc);
            continue;
        }
        EXPECT_EQ(scanner.next(code, value), Status::ReadError);
        EXPECT_EQ(scanner.consumed(), consumed);
        EXPECT_EQ(scanner.next(code, value), Status::ReadError); // the device is not asked again
        EXPECT_EQ(scanner.consumed(), consumed);
    }
}

// skipTo passes over bytes unscanned: from there the steps are those of the whole scan, over a
// buffer or a device, within the current chunk or chunks ahead; a device that cannot seek ends
// the scan in a read error, and an offset behind the scan is refused.
TEST(DxfPairScanner, SkipToGoesOnAsTheWholeScan)
{
    const QByteArray text = filler(3 * Chunk + 12345) + "0\r\nEOF\r\n";
    DxfPairScanner whole(text);
    const std::vector<Step> expected = scanAll(whole);
    struct Case {
        const char* name;
        std::size_t readFirst; // pairs read before the skip
        std::size_t skipTo; // the step whose pair comes next
    };
    // The last step is End, so the one before it is the final pair, 0 and EOF.
    const std::size_t last = expected.size() - 2;
    const Case cases[] = {
        {"within_the_first_chunk", 2, 5},
        {"to_the_next_pair", 7, 7},
        {"chunks_ahead", 3, last - 3},
        {"to_the_last_pair", 40, last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skipping to where step skipTo - 1 ended lands at the start of step skipTo; in
        // to_the_next_pair this is the current position, a skip of zero bytes.
        const std::size_t offset = expected[c.skipTo - 1].consumed;
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        DxfPairScanner overBuffer(text);
        DxfPairScanner overDevice(buffer);
        for (DxfPairScanner* scanner : {&overBuffer, &overDevice}) {
            const std::vector<Step> first = [&] {
                std::vector<Step> steps;
                std::string_view code;
                std::string_view value;
                while (steps.size() < c.readFirst) {
                    scanner->next(code, value);
                    steps.push_back(
                        {Status::Pair, std::string(code), std::string(value), scanner->consumed()});
                }
                return steps;
            }();
            ASSERT_EQ(first.back(), expected[c.readFirst - 1]);
            // A target one byte behind consumed() is refused, and the scan still goes on
            // afterwards.
            EXPECT_FALSE(scanner->skipTo(scanner->consumed() - 1));
            ASSERT_TRUE(scanner->skipTo(offset));
            EXPECT_EQ(scanner->consumed(), offset);
            const std::vector<Step> rest = scanAll(*scanner);
            ASSERT_EQ(rest,
                std::vector<Step>(expected.begin() + static_cast<std::ptrdiff_t>(c.skipTo), expected.end()));
        }
    }
    TestDevice pipe(text, 4096, true);
    DxfPairScanner overPipe(pipe);
    std::string_view code;
    std::string_view value;
    ASSERT_EQ(overPipe.next(code, value), Status::Pair);
    // A sequential device cannot seek, so the skip fails and the next call reports a read error
    // instead of a pair.
    EXPECT_FALSE(overPipe.skipTo(2 * Chunk));
    EXPECT_EQ(overPipe.next(code, value), Status::ReadError);
}

TEST(DxfPairScanner, StoppingPartWayLeavesTheDeviceAlone)
{
    // The version probe stops after a few pairs; a scanner destroyed while reading ahead must
    // have finished with the device.
    const QByteArray text = filler(8 * Chunk);
    for (const int pairs : {1, 40, 120, 200}) {
        SCOPED_TRACE(pairs);
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        {
            DxfPairScanner scanner(buffer);
            std::string_view code;
            std::string_view value;
            for (int i = 0; i < pairs; ++i) {
                ASSERT_EQ(scanner.next(code, value), Status::Pair);
            }
        }
        // The position must be a whole number of chunks within the text, so every read the scanner
        // started has finished by the time it is destroyed.
        const qint64 position = buffer.pos();
        EXPECT_EQ(position % Chunk, 0);
        EXPECT_LE(position, text.size());
        buffer.close(); // no read may follow
    }
}

} // namespace
} // namespace zelkova
