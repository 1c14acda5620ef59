#include "dwgpreview/png_header.h"

#include <cstdint>

#include <QtEndian>

namespace zelkova {

namespace {

constexpr char Signature[] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
constexpr qsizetype HeaderEnd = 8 + 4 + 4 + 13; // signature, chunk length, "IHDR", its data
constexpr std::uint64_t MaxDeflateRatio = 1032;
constexpr std::uint32_t MaxDimension = 0x7FFFFFFF; // the format's own limit

// Samples per pixel of each colour type; 0 for an unknown type.
int channelsOf(std::uint8_t colorType)
{
    switch (colorType) {
    case 0: // grey
    case 3: // palette
        return 1;
    case 4: // grey + alpha
        return 2;
    case 2: // RGB
        return 3;
    case 6: // RGBA
        return 4;
    default:
        return 0;
    }
}

} // namespace

bool pngHeaderFits(QByteArrayView png)
{
    if (png.size() < HeaderEnd || !png.startsWith(QByteArrayView(Signature, sizeof Signature))
        || png.sliced(12, 4) != QByteArrayView("IHDR")) {
        return false;
    }
    const std::uint32_t width = qFromBigEndian<std::uint32_t>(png.data() + 16);
    const std::uint32_t height = qFromBigEndian<std::uint32_t>(png.data() + 20);
    const auto bitDepth = static_cast<std::uint8_t>(png[24]);
    const int channels = channelsOf(static_cast<std::uint8_t>(png[25]));
    if (width == 0 || height == 0 || width > MaxDimension || height > MaxDimension || channels == 0
        || bitDepth == 0 || bitDepth > 16) {
        return false;
    }
    // Every row starts with a filter byte; interlacing only adds bytes, so this is a lower bound.
    const std::uint64_t rowBytes = (std::uint64_t {width} * channels * bitDepth + 7) / 8;
    const auto size = static_cast<std::uint64_t>(png.size());
    const std::uint64_t mostRawBytes
        = size > UINT64_MAX / MaxDeflateRatio ? UINT64_MAX : size * MaxDeflateRatio;
    return height <= mostRawBytes / (1 + rowBytes);
}

} // namespace zelkova
