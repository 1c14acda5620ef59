#include "dwgpreview/dwg_cell_picture.h"

#include <algorithm>
#include <array>

#include "dwgpreview/dwg_thumbnail.h"
#include "dwgpreview/white_on_black_stretch.h"
#include "platform/base/rounding.h"
#include "platform/text/file_names.h"

namespace zelkova {

namespace {

constexpr QRgb RgbMask = 0x00FFFFFF;
constexpr QRgb OpaqueBlack = 0xFF000000;
constexpr QRgb OpaqueWhite = 0xFFFFFFFF;
constexpr int SmallestContent = 3; // a content box narrower or lower than this shows the whole preview

QRgb toRgb(ScreenColor color)
{
    return qRgb(redOf(color), greenOf(color), blueOf(color));
}

QImage plainCell(QSize cellSize, ScreenColor backColor)
{
    QImage cell(cellSize, QImage::Format_RGB32);
    cell.fill(toRgb(backColor));
    return cell;
}

// The preview with pixels that are quick to compare: an 8-bit indexed picture stays indexed
// (its palette gives each pixel's colour), every other one becomes RGB32.
QImage comparablePicture(const QImage& preview)
{
    if (preview.format() == QImage::Format_Indexed8 || preview.format() == QImage::Format_RGB32) {
        return preview;
    }
    return preview.convertToFormat(QImage::Format_RGB32);
}

// The colour of every index of an indexed picture, as the conversion to RGB32 gives it (indices
// beyond the palette included).
std::array<QRgb, 256> indexColours(const QImage& indexed)
{
    QImage ramp(256, 1, QImage::Format_Indexed8);
    ramp.setColorTable(indexed.colorTable());
    for (int i = 0; i < 256; ++i) {
        ramp.scanLine(0)[i] = static_cast<uchar>(i);
    }
    const QImage rgb = ramp.convertToFormat(QImage::Format_RGB32);
    std::array<QRgb, 256> colours {};
    for (int i = 0; i < 256; ++i) {
        colours[static_cast<std::size_t>(i)]
            = reinterpret_cast<const QRgb*>(rgb.constScanLine(0))[i] & RgbMask;
    }
    return colours;
}

// The colour most of the four corners share; on equal counts the first corner in the order
// top-left, top-right, bottom-left, bottom-right.
QRgb cornerBackground(const QImage& picture, const std::array<QRgb, 256>& colours)
{
    const int right = picture.width() - 1;
    const int bottom = picture.height() - 1;
    auto colourAt = [&](int x, int y) {
        if (picture.format() == QImage::Format_Indexed8) {
            return colours[picture.constScanLine(y)[x]];
        }
        return reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x] & RgbMask;
    };
    const std::array<QRgb, 4> corners
        = {colourAt(0, 0), colourAt(right, 0), colourAt(0, bottom), colourAt(right, bottom)};
    QRgb best = corners[0];
    long bestCount = 0;
    for (const QRgb corner : corners) {
        const long count = std::count(corners.begin(), corners.end(), corner);
        if (count > bestCount) {
            best = corner;
            bestCount = count;
        }
    }
    return best;
}

void exchangeBlackAndWhite(QImage& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = line[x] & RgbMask;
            if (rgb == 0) {
                line[x] = OpaqueWhite;
            } else if (rgb == RgbMask) {
                line[x] = OpaqueBlack;
            }
        }
    }
}

// The box of the pixels that differ from the background. top is the row of the last background
// pixel met, scanning rows from the top and each row from the left, before the first content
// pixel (0 when the very first pixel is content). Without content: left = W - 1, right = 0,
// top = H - 1, bottom = 0.
struct ContentBox {
    int left;
    int top;
    int right;
    int bottom;
};

template <typename Pixel, typename IsContent>
ContentBox contentBoxOf(const QImage& picture, IsContent isContent)
{
    const int width = picture.width();
    const int height = picture.height();
    ContentBox box {width - 1, height - 1, 0, 0};
    bool found = false;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const Pixel*>(picture.constScanLine(y));
        int first = 0;
        while (first < width && !isContent(line[first])) {
            ++first;
        }
        if (first == width) {
            continue;
        }
        int last = width - 1;
        while (!isContent(line[last])) {
            --last;
        }
        if (!found) {
            found = true;
            box.top = first > 0 ? y : std::max(y - 1, 0);
        }
        box.left = std::min(box.left, first);
        box.right = std::max(box.right, last);
        box.bottom = y;
    }
    return box;
}

ContentBox contentBox(const QImage& picture, const std::array<QRgb, 256>& colours, QRgb background)
{
    if (picture.format() == QImage::Format_Indexed8) {
        std::array<bool, 256> content {};
        for (std::size_t i = 0; i < content.size(); ++i) {
            content[i] = colours[i] != background;
        }
        return contentBoxOf<uchar>(picture, [&content](uchar index) { return content[index]; });
    }
    return contentBoxOf<QRgb>(picture, [background](QRgb pixel) { return (pixel & RgbMask) != background; });
}

} // namespace

QImage unreadableCellPicture(QSize cellSize, ScreenColor backColor)
{
    QImage cell = plainCell(cellSize, backColor);
    const int c = cellSize.width() / 8;
    const QRgb aqua = toRgb(colors::Aqua);
    const QRect inside = cell.rect();
    for (int k = 0; k < c; ++k) {
        for (const QPoint p : {QPoint(c + k, c + k), QPoint(2 * c - k, c + k)}) {
            if (inside.contains(p)) {
                cell.setPixel(p, aqua);
            }
        }
    }
    return cell;
}

QImage cellPictureOf(const QImage& preview, QSize cellSize, ScreenColor backColor, bool clip)
{
    QImage cell = plainCell(cellSize, backColor);
    if (preview.isNull() || cell.isNull()) {
        return cell;
    }
    const QImage picture = comparablePicture(preview);
    const int pictureWidth = picture.width();
    const int pictureHeight = picture.height();
    const std::array<QRgb, 256> colours
        = picture.format() == QImage::Format_Indexed8 ? indexColours(picture) : std::array<QRgb, 256> {};

    // A white background turns black by exchanging pure black and pure white. That exchange
    // keeps apart the same pixels as before, so the content box is found on the picture as it
    // is, and only the part that is shown is exchanged.
    const QRgb background = cornerBackground(picture, colours);
    const bool whiteBackground = background == RgbMask;
    ContentBox box = contentBox(picture, colours, background);
    int w = pictureWidth;
    int h = pictureHeight;
    if (box.left > 0) {
        --box.left;
    }
    if (box.top > 0) {
        --box.top;
    }
    if (box.left < box.right) {
        w = box.right - box.left + 1;
    }
    if (box.top < box.bottom) {
        h = box.bottom - box.top + 1;
    }
    if (box.right - box.left < SmallestContent || box.bottom - box.top < SmallestContent || !clip) {
        w = pictureWidth;
        h = pictureHeight;
        box.left = 0;
        box.top = 0;
    }

    const double scale
        = std::min(cellSize.width() * CellFillFactor / w, cellSize.height() * CellFillFactor / h);
    const int targetWidth = truncToInt(w * scale);
    const int targetHeight = truncToInt(h * scale);

    // The source starts one pixel in, at (left + 1, top + 1); keep it inside the preview.
    if (box.left + w + 1 > pictureWidth) {
        w = pictureWidth - box.left - 1;
    }
    if (box.top + h + 1 > pictureHeight) {
        h = pictureHeight - box.top - 1;
    }
    const QRect target((cellSize.width() - targetWidth) / 2, (cellSize.height() - targetHeight) / 2,
        targetWidth, targetHeight);
    // A preview one pixel wide or high leaves no source: the cell stays plain.
    const QRect source = QRect(box.left + 1, box.top + 1, w, h).intersected(picture.rect());
    if (source.isEmpty() || target.isEmpty()) {
        return cell;
    }
    if (!whiteBackground && picture.format() == QImage::Format_RGB32) {
        stretchWhiteOnBlack(picture, source, cell, target);
    } else {
        QImage shown = picture.copy(source).convertToFormat(QImage::Format_RGB32);
        if (whiteBackground) {
            exchangeBlackAndWhite(shown);
        }
        stretchWhiteOnBlack(shown, shown.rect(), cell, target);
    }
    return cell;
}

QImage DrawDwgImage(const QString& fileName, QSize cellSize, ScreenColor backColor, bool clip)
{
    if (fileName.isEmpty() || fileKindOf(fileName) != FileKind::Regular) {
        return plainCell(cellSize, backColor);
    }
    QImage preview;
    if (!LoadDwgThumbnail(fileName, preview)) {
        return unreadableCellPicture(cellSize, backColor);
    }
    return cellPictureOf(preview, cellSize, backColor, clip);
}

} // namespace zelkova
