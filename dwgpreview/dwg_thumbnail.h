#pragma once

#include <cstdint>

#include <QByteArrayView>
#include <QString>

class QImage;

namespace zelkova {

class ByteSource;

// Why a DWG file gave no preview picture.
enum class DwgThumbnailStatus {
    Ok, // the picture was found and decoded
    OpenFailed, // the file could not be opened, or a read of it failed
    OldVersion, // the version digits are not a number above 1012 (not a DWG, or an old one)
    OutOfFile, // an offset or a size points beyond the end of the file
    NoPicture, // the second entry of the preview table is neither a BMP (2) nor a PNG (6)
    BadPicture, // the picture's own header does not fit its bytes, or the decoder refused it
};

// The outcome of reading a preview: a status and the file offset where reading stopped.
struct DwgThumbnailResult {
    DwgThumbnailStatus status = DwgThumbnailStatus::OpenFailed;
    std::uint64_t offset = 0; // offset of the field or picture that ended the reading

    explicit operator bool() const { return status == DwgThumbnailStatus::Ok; }
};

// Largest picture entry the reader copies; previews are a few hundred kilobytes at most.
inline constexpr std::uint64_t MaxPictureBytes = 256ull * 1024 * 1024;

// Most pixels a preview may have. Previews are a few hundred pixels a side; a PNG of a few
// kilobytes could otherwise unpack to hundreds of megabytes, and every cell would then hold that
// picture and its 32-bit copies.
inline constexpr std::uint64_t MaxPicturePixels = 2048ull * 2048;

// Largest block copied from the file at once.
inline constexpr std::uint64_t CopyBlockBytes = 1024 * 1024;

// Loads the preview picture stored in the DWG file fileName into image: the version digits at
// offset 2 must read as a number above 1012; the image seeker at offset 13 leads to a table
// whose second entry names a BMP (a DIB, given a file header here) or a PNG. On success image
// holds the picture in its own size and format; on failure image is left unchanged. Only the
// header fields and the picture bytes are read, each checked against the file's size first.
DwgThumbnailResult LoadDwgThumbnail(const QString& fileName, QImage& image);

// The same over the whole file's bytes in memory, for tests and fuzzers.
DwgThumbnailResult LoadDwgThumbnail(QByteArrayView fileBytes, QImage& image);

// The same over any bounded source of the file's bytes.
DwgThumbnailResult LoadDwgThumbnail(ByteSource& source, QImage& image);

} // namespace zelkova
