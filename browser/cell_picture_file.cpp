/*
 * Draws the grid-cell picture of a DWG file. A path without escaped bytes goes straight to
 * DrawDwgImage. Otherwise the file is opened by its native path through StreamByteSource,
 * LoadDwgThumbnail reads its embedded preview from that source, and cellPictureOf fits the preview
 * into the cell.
 */
#include "browser/cell_picture_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "dwgpreview/byte_source.h"
#include "dwgpreview/dwg_cell_picture.h"
#include "dwgpreview/dwg_thumbnail.h"
#include "library/folder_scan.h"

namespace zelkova {

namespace {

namespace fs = std::filesystem;

// The preview reader's bytes from a file opened by its file-system path.
class StreamByteSource final : public ByteSource {
public:
    explicit StreamByteSource(const fs::path& path)
        : m_stream(path, std::ios::binary)
    {
        // A size that cannot be read counts as zero, so every later readAt of one byte or more
        // fails rangeFits rather than reading a file of unknown length.
        std::error_code error;
        const auto size = fs::file_size(path, error);
        m_size = error ? 0 : size;
    }

    bool isOpen() const { return m_stream.is_open(); }
    std::uint64_t size() const override { return m_size; }
    bool readAt(std::uint64_t offset, std::span<char> out) override
    {
        if (!rangeFits(offset, out.size(), m_size)) {
            return false;
        }
        // A short read leaves eof and fail set, and while they are set seekg and read do nothing,
        // so the state is reset before each read.
        m_stream.clear();
        m_stream.seekg(static_cast<std::streamoff>(offset));
        m_stream.read(out.data(), static_cast<std::streamsize>(out.size()));
        // Succeeds only when every requested byte arrived.
        return static_cast<std::size_t>(m_stream.gcount()) == out.size();
    }

private:
    std::ifstream m_stream;
    std::uint64_t m_size = 0;
};

} // namespace

QImage cellPictureForFile(const QString& path, QSize cellSize, ScreenColor backColor, bool clip)
{
    if (!hasEscapedBytes(path)) {
        return DrawDwgImage(path, cellSize, backColor, clip);
    }
    // A missing file is drawn as DrawDwgImage draws an empty path, so it looks the same as a
    // missing file with a plain name.
    if (!fileExistsAt(path)) {
        return DrawDwgImage(QString(), cellSize, backColor, clip);
    }
    StreamByteSource source(nativePathOf(path));
    QImage preview;
    // A file that will not open and a file without a readable thumbnail give the same unreadable
    // picture.
    if (!source.isOpen() || !LoadDwgThumbnail(source, preview)) {
        return unreadableCellPicture(cellSize, backColor);
    }
    return cellPictureOf(preview, cellSize, backColor, clip);
}

} // namespace zelkova
