#include "dwgpreview/dwg_cell_picture.h"

#include <algorithm>
#include <array>

#include <QFileInfo>

#include "dwgpreview/dwg_thumbnail.h"
#include "dwgpreview/white_on_black_stretch.h"
#include "platform/base/rounding.h"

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

// The colour most of the four corners share; on equal counts the first corner in the order
// top-left, top-right, bottom-left, bottom-right.
QRgb cornerBackground(const QImage& picture)
{
    const int right = picture.width() - 1;
    const int bottom = picture.height() - 1;
    const std::array<QRgb, 4> corners = {
        picture.pixel(0, 0) & RgbMask,
        picture.pixel(right, 0) & RgbMask,
        picture.pixel(0, bottom) & RgbMask,
        picture.pixel(right, bottom) & RgbMask,
    };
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

ContentBox contentBox(const QImage& picture, QRgb background)
{
    const int width = picture.width();
    const int height = picture.height();
    ContentBox box {width - 1, height - 1, 0, 0};
    bool found = false;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        int first = -1;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            if ((line[x] & RgbMask) != background) {
                if (first < 0) {
                    first = x;
                }
                last = x;
            }
        }
        if (first < 0) {
            continue;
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
    const QImage picture = preview.convertToFormat(QImage::Format_RGB32);
    const int pictureWidth = picture.width();
    const int pictureHeight = picture.height();

    // A white background turns black by exchanging pure black and pure white. That exchange
    // keeps apart the same pixels as before, so the content box is found on the picture as it
    // is, and only the part that is shown is exchanged.
    const QRgb background = cornerBackground(picture);
    const bool lightOnDark = background != RgbMask;
    ContentBox box = contentBox(picture, background);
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
    const QRect source = QRect(box.left + 1, box.top + 1, w, h).intersected(picture.rect());
    if (lightOnDark) {
        stretchWhiteOnBlack(picture, source, cell, target);
    } else {
        QImage shown = picture.copy(source);
        exchangeBlackAndWhite(shown);
        stretchWhiteOnBlack(shown, shown.rect(), cell, target);
    }
    return cell;
}

QImage DrawDwgImage(const QString& fileName, QSize cellSize, ScreenColor backColor, bool clip)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        return plainCell(cellSize, backColor);
    }
    QImage preview;
    if (!LoadDwgThumbnail(fileName, preview)) {
        return unreadableCellPicture(cellSize, backColor);
    }
    return cellPictureOf(preview, cellSize, backColor, clip);
}

} // namespace zelkova
