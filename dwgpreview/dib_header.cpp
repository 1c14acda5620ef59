/*
 * Reads and adjusts a device-independent bitmap that has no file header. dibPixelDataOffset checks
 * the information header and works out where the pixel rows start. makeDibBottomUp reverses the
 * rows of a top-down picture in place. makeBitmapFileHeader builds the 14 bytes that turn the DIB
 * into a BMP file. The offset must be found first, because it also proves the rows fit; the other
 * two functions rely on that. All fields are little-endian.
 */
#include "dwgpreview/dib_header.h"

#include <algorithm>
#include <limits>

#include <QtEndian>

namespace zelkova {

namespace {

constexpr std::uint32_t InfoHeaderSize = 40; // BITMAPINFOHEADER
constexpr std::uint32_t V4HeaderSize = 108; // from here on the masks are part of the header
constexpr std::uint32_t CompressionNone = 0; // BI_RGB
constexpr std::uint32_t CompressionBitFields = 3; // BI_BITFIELDS: three colour masks
constexpr std::uint64_t BitFieldMasksSize = 3 * 4;
constexpr std::uint64_t PaletteEntrySize = 4; // RGBQUAD
constexpr std::uint32_t MaxPaletteEntries = 256;

// Does not check bounds. Callers read only offsets below 40, after making sure the DIB holds at
// least 40 bytes.
std::uint32_t u32At(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<std::uint32_t>(bytes.data() + offset);
}

} // namespace

std::optional<std::uint64_t> dibPixelDataOffset(QByteArrayView dib)
{
    // Run-length compressed pictures are refused: their size is not bounded by their bytes, and
    // the decoder leaves the pixels they skip unset.
    if (dib.size() < static_cast<qsizetype>(InfoHeaderSize)) {
        return std::nullopt;
    }
    // Field offsets: 0 header size, 4 width, 8 height, 12 planes, 14 bits per pixel, 16
    // compression, 32 colours used.
    const std::uint32_t headerSize = u32At(dib, 0);
    const auto width = static_cast<std::int32_t>(u32At(dib, 4));
    const auto height = static_cast<std::int32_t>(u32At(dib, 8));
    const std::uint16_t planes = qFromLittleEndian<std::uint16_t>(dib.data() + 12);
    const std::uint16_t bits = qFromLittleEndian<std::uint16_t>(dib.data() + 14);
    const std::uint32_t compression = u32At(dib, 16);
    const std::uint32_t colorsUsed = u32At(dib, 32);

    if (headerSize < InfoHeaderSize || headerSize > static_cast<std::uint64_t>(dib.size())) {
        return std::nullopt;
    }
    // A negative height marks a top-down picture. The int32 minimum is refused because its
    // negation does not fit in an int32.
    if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min() || planes != 1) {
        return std::nullopt;
    }
    const bool bitsKnown = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool compressionKnown = compression == CompressionNone
        || (compression == CompressionBitFields && (bits == 16 || bits == 32));
    if (!bitsKnown || !compressionKnown) {
        return std::nullopt;
    }

    std::uint64_t paletteEntries = colorsUsed;
    // For 8 bits or fewer, a count of 0 means the full 2^bits palette, and more than 256 entries
    // is refused. Above 8 bits, colorsUsed entries are still counted into the offset.
    if (bits <= 8) {
        if (paletteEntries == 0) {
            paletteEntries = std::uint64_t {1} << bits;
        }
        if (paletteEntries > MaxPaletteEntries) {
            return std::nullopt;
        }
    }
    // Separate masks follow only headers shorter than 108 bytes; from that size on, the header
    // itself holds them.
    const std::uint64_t masks
        = (compression == CompressionBitFields && headerSize < V4HeaderSize) ? BitFieldMasksSize : 0;
    // Example: a 40-byte header, 8 bits and colorsUsed 0 give 40 + 0 + 256 x 4 = 1064.
    const std::uint64_t pixelOffset = headerSize + masks + paletteEntries * PaletteEntrySize;

    // Rows are padded to 4 bytes. Example: width 10 at 24 bits is 240 bits, (240 + 31) / 32 x 4 =
    // 32 bytes.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    const auto available = static_cast<std::uint64_t>(dib.size());
    // pixelOffset is compared first so that available - pixelOffset cannot wrap.
    if (pixelOffset > available || rowBytes * rows > available - pixelOffset) {
        return std::nullopt;
    }
    return pixelOffset;
}

void makeDibBottomUp(std::span<char> dib, std::uint64_t pixelDataOffset)
{
    const QByteArrayView view(dib.data(), static_cast<qsizetype>(dib.size()));
    const auto width = static_cast<std::int32_t>(u32At(view, 4));
    const auto height = static_cast<std::int32_t>(u32At(view, 8));
    if (height >= 0) {
        return;
    }
    const std::uint16_t bits = qFromLittleEndian<std::uint16_t>(dib.data() + 14);
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    const auto rows = static_cast<std::size_t>(-static_cast<std::int64_t>(height));
    char* first = dib.data() + pixelDataOffset;
    // Rows are swapped in pairs moving inward from both ends. With one row the loop does not run,
    // and with an odd count the middle row stays in place.
    for (std::size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(first + top * rowBytes, first + (top + 1) * rowBytes, first + bottom * rowBytes);
    }
    // Writes the positive row count as the new height.
    qToLittleEndian(static_cast<std::uint32_t>(rows), dib.data() + 8);
}

std::array<char, BitmapFileHeaderSize> makeBitmapFileHeader(
    std::uint64_t dibSize, std::uint64_t pixelDataOffset)
{
    std::array<char, BitmapFileHeaderSize> header {};
    header[0] = 'B';
    header[1] = 'M';
    // The two 32-bit fields wrap only for pictures of 4 GiB, which the reader never builds.
    qToLittleEndian(static_cast<std::uint32_t>(dibSize + BitmapFileHeaderSize), header.data() + 2);
    qToLittleEndian(static_cast<std::uint32_t>(pixelDataOffset + BitmapFileHeaderSize), header.data() + 10);
    return header;
}

} // namespace zelkova
