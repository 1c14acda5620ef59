#include "dwgpreview/dwg_thumbnail.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include "dwgpreview/byte_source.h"
#include "dwgpreview/dib_header.h"
#include "dwgpreview/png_header.h"

namespace zelkova {

namespace {

constexpr std::uint64_t VersionDigitsOffset = 2; // the digits of "AC1015"
constexpr int LastRefusedVersion = 1012;
constexpr std::uint64_t ImageSeekerOffset = 13;
constexpr std::uint64_t EntryCountOffset = 20; // from the image seeker
constexpr std::uint64_t SecondEntryOffset = 30; // from the image seeker: code, start, size
constexpr std::uint64_t EntryTableTail = SecondEntryOffset + 9 - EntryCountOffset;
constexpr char BmpCode = 2;
constexpr char PngCode = 6;

DwgThumbnailResult result(DwgThumbnailStatus status, std::uint64_t offset)
{
    return DwgThumbnailResult {status, offset};
}

// The four version digits as a decimal number; anything that is not four digits counts as 0.
int versionNumber(const std::array<char, 4>& digits)
{
    int number = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') {
            return 0;
        }
        number = number * 10 + (digit - '0');
    }
    return number;
}

// Copies out.size() bytes from offset on, in blocks of at most CopyBlockBytes.
bool copyInBlocks(ByteSource& source, std::uint64_t offset, std::span<char> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t block = std::min<std::size_t>(out.size() - done, CopyBlockBytes);
        if (!source.readAt(offset + done, out.subspan(done, block))) {
            return false;
        }
        done += block;
    }
    return true;
}

// Decodes bytes strictly as the named format: a PNG entry holding some other format is refused,
// and so is a picture whose header gives no size or more than MaxPicturePixels pixels.
bool decodeAs(const QByteArray& bytes, const char* format, QImage& image)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (size.isEmpty()
        || static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height())
            > MaxPicturePixels) {
        return false;
    }
    return reader.read(&image) && !image.isNull();
}

} // namespace

DwgThumbnailResult LoadDwgThumbnail(ByteSource& source, QImage& image)
{
    const std::uint64_t fileSize = source.size();

    std::array<char, 4> digits {};
    if (!rangeFits(VersionDigitsOffset, digits.size(), fileSize)) {
        return result(DwgThumbnailStatus::OutOfFile, VersionDigitsOffset);
    }
    if (!source.readAt(VersionDigitsOffset, digits)) {
        return result(DwgThumbnailStatus::OpenFailed, VersionDigitsOffset);
    }
    if (versionNumber(digits) <= LastRefusedVersion) {
        return result(DwgThumbnailStatus::OldVersion, VersionDigitsOffset);
    }

    std::array<char, 4> seekerBytes {};
    if (!rangeFits(ImageSeekerOffset, seekerBytes.size(), fileSize)) {
        return result(DwgThumbnailStatus::OutOfFile, ImageSeekerOffset);
    }
    if (!source.readAt(ImageSeekerOffset, seekerBytes)) {
        return result(DwgThumbnailStatus::OpenFailed, ImageSeekerOffset);
    }
    const std::uint64_t seeker = qFromLittleEndian<std::uint32_t>(seekerBytes.data());

    // The entry count, the first entry (not looked at) and the second entry, in one read.
    std::array<char, EntryTableTail> table {};
    const std::uint64_t tableOffset = seeker + EntryCountOffset;
    if (!rangeFits(tableOffset, table.size(), fileSize)) {
        return result(DwgThumbnailStatus::OutOfFile, tableOffset);
    }
    if (!source.readAt(tableOffset, table)) {
        return result(DwgThumbnailStatus::OpenFailed, tableOffset);
    }
    const char* entry = table.data() + (SecondEntryOffset - EntryCountOffset);
    const char code = entry[0];
    const std::uint64_t start = qFromLittleEndian<std::uint32_t>(entry + 1);
    const std::uint64_t size = qFromLittleEndian<std::uint32_t>(entry + 5);
    if (code != BmpCode && code != PngCode) {
        return result(DwgThumbnailStatus::NoPicture, seeker + SecondEntryOffset);
    }
    if (!rangeFits(start, size, fileSize)) {
        return result(DwgThumbnailStatus::OutOfFile, start);
    }
    if (size > MaxPictureBytes) {
        return result(DwgThumbnailStatus::BadPicture, start);
    }

    // The decoder gets exactly the entry's bytes, behind a built file header for a BMP.
    const std::uint64_t headerRoom = code == BmpCode ? BitmapFileHeaderSize : 0;
    QByteArray bytes(static_cast<qsizetype>(headerRoom + size), Qt::Uninitialized);
    const std::span<char> picture(bytes.data() + headerRoom, static_cast<std::size_t>(size));
    if (!copyInBlocks(source, start, picture)) {
        return result(DwgThumbnailStatus::OpenFailed, start);
    }

    QImage decoded;
    if (code == BmpCode) {
        const std::optional<std::uint64_t> pixelOffset
            = dibPixelDataOffset(QByteArrayView(picture.data(), static_cast<qsizetype>(picture.size())));
        if (!pixelOffset) {
            return result(DwgThumbnailStatus::BadPicture, start);
        }
        // Top-down pictures are valid; the decoder is given every one bottom-up, as most are.
        makeDibBottomUp(picture, *pixelOffset);
        const auto fileHeader = makeBitmapFileHeader(size, *pixelOffset);
        std::memcpy(bytes.data(), fileHeader.data(), fileHeader.size());
        if (!decodeAs(bytes, "bmp", decoded)) {
            return result(DwgThumbnailStatus::BadPicture, start);
        }
    } else {
        if (!pngHeaderFits(bytes) || !decodeAs(bytes, "png", decoded)) {
            return result(DwgThumbnailStatus::BadPicture, start);
        }
    }
    image = std::move(decoded);
    return result(DwgThumbnailStatus::Ok, start);
}

DwgThumbnailResult LoadDwgThumbnail(QByteArrayView fileBytes, QImage& image)
{
    MemoryByteSource source(fileBytes);
    return LoadDwgThumbnail(source, image);
}

DwgThumbnailResult LoadDwgThumbnail(const QString& fileName, QImage& image)
{
    FileByteSource source(fileName);
    if (!source.isOpen()) {
        return result(DwgThumbnailStatus::OpenFailed, 0);
    }
    return LoadDwgThumbnail(source, image);
}

} // namespace zelkova
