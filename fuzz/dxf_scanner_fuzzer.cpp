// The pair scanner must give the same pairs whether it has the whole buffer or reads a device in
// chunks (as it does for files), wherever a chunk boundary falls. The input follows comment
// pairs that put the first boundary at an offset inside it chosen by its first two bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <QBuffer>
#include <QByteArray>

#include "dxf/dxf_pair_scanner.h"

namespace {

using zelkova::DxfPairScanner;

// The scanner reads devices in chunks of this many bytes.
constexpr qsizetype ScannerChunkBytes = 1024 * 1024;

// The input after pairs of comment lines ("999" and a value) that fill exactly fillerSize bytes
// (at least 30005). Written with memset and memcpy: byte-wise appends would be most of the time.
QByteArray afterCommentPairs(qsizetype fillerSize, QByteArrayView input)
{
    constexpr qsizetype ValueBytes = 30000;
    constexpr qsizetype PairBytes = 4 + ValueBytes + 1;
    QByteArray text(fillerSize + input.size(), 'x');
    qsizetype pos = 0;
    auto addPair = [&text, &pos](qsizetype valueBytes) {
        std::memcpy(text.data() + pos, "999\n", 4);
        pos += 4 + valueBytes;
        text[pos++] = '\n';
    };
    while (fillerSize - pos >= 2 * PairBytes) {
        addPair(ValueBytes);
    }
    addPair(fillerSize - pos - 5);
    if (!input.isEmpty()) {
        std::memcpy(text.data() + pos, input.data(), static_cast<std::size_t>(input.size()));
    }
    return text;
}

std::string describe(DxfPairScanner::Status status, std::string_view code, std::string_view value)
{
    std::string text = std::to_string(static_cast<int>(status));
    if (status == DxfPairScanner::Status::Pair) {
        text.append(1, '|').append(code).append(1, '|').append(value);
    }
    return text;
}

// Scans both ways in step; aborts at the first pair or status where they differ.
void compareScans(const QByteArray& text)
{
    DxfPairScanner whole(text);
    QBuffer device;
    device.setData(text);
    device.open(QIODevice::ReadOnly);
    DxfPairScanner chunked(device);
    for (;;) {
        std::string_view code;
        std::string_view value;
        const DxfPairScanner::Status status = whole.next(code, value);
        const std::string expected = describe(status, code, value);
        const DxfPairScanner::Status chunkedStatus = chunked.next(code, value);
        if (describe(chunkedStatus, code, value) != expected || whole.consumed() != chunked.consumed()) {
            std::abort();
        }
        if (status != DxfPairScanner::Status::Pair) {
            return;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const qsizetype boundary = size < 2 ? 0 : (data[0] | data[1] << 8) % static_cast<qsizetype>(size + 1);
    compareScans(afterCommentPairs(ScannerChunkBytes - boundary, bytes));
    return 0;
}
