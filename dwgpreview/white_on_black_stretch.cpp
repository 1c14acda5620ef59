/*
 * Shrinks or enlarges one rectangle of a picture into a rectangle of a 32-bit target by ORing
 * every source pixel that lands on a target pixel. sourceSpans works out once per dimension which
 * source columns and which source rows feed each target column and row. stretchWhiteOnBlack then
 * ORs the rows of a row span into one merged row, and ORs the columns of a column span out of that
 * row. Pixels outside either image are skipped.
 */
#include "dwgpreview/white_on_black_stretch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <QImage>

namespace zelkova {

namespace {

// The source pixels [first, end) that land on one target pixel of a dimension of targetLength
// pixels stretched from sourceLength: at least one, all of them when shrinking.
struct SourceSpan {
    int first;
    int end;
};

std::vector<SourceSpan> sourceSpans(int sourceLength, int targetLength)
{
    std::vector<SourceSpan> spans(static_cast<std::size_t>(targetLength));
    for (int i = 0; i < targetLength; ++i) {
        // The 64-bit product keeps i * sourceLength from overflowing. For 10 source pixels onto 4,
        // the spans are [0,2), [2,5), [5,7) and [7,10).
        const auto first = static_cast<int>(std::int64_t {i} * sourceLength / targetLength);
        const auto end = static_cast<int>(std::int64_t {i + 1} * sourceLength / targetLength);
        // When growing, first and end can be equal; the max gives one pixel. For 2 onto 5, the
        // spans are [0,1) three times, then [1,2) twice.
        spans[static_cast<std::size_t>(i)] = {first, std::max(end, first + 1)};
    }
    return spans;
}

} // namespace

void stretchWhiteOnBlack(
    const QImage& source, const QRect& sourceRect, QImage& target, const QRect& targetRect)
{
    if (sourceRect.isEmpty() || targetRect.isEmpty() || source.isNull() || target.isNull()) {
        return;
    }
    Q_ASSERT(target.format() == QImage::Format_RGB32);
    // ARGB32 shares RGB32's 32-bit pixel layout, which the scanline casts below rely on, so only
    // other formats are converted.
    const QImage rgb = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
        ? source
        : source.convertToFormat(QImage::Format_RGB32);

    const std::vector<SourceSpan> columns = sourceSpans(sourceRect.width(), targetRect.width());
    const std::vector<SourceSpan> rows = sourceSpans(sourceRect.height(), targetRect.height());
    // One target row is the OR of its source rows, first across, then down the columns.
    std::vector<QRgb> merged(static_cast<std::size_t>(sourceRect.width()));
    const int firstX = std::max(sourceRect.x(), 0);
    const int endX = std::min(sourceRect.x() + sourceRect.width(), rgb.width());
    const int sourceHeight = rgb.height();
    const int targetWidth = target.width();
    const int targetHeight = target.height();
    for (int ty = 0; ty < targetRect.height(); ++ty) {
        const int y = targetRect.y() + ty;
        if (y < 0 || y >= targetHeight) {
            continue;
        }
        std::fill(merged.begin(), merged.end(), QRgb {0});
        const SourceSpan rowSpan = rows[static_cast<std::size_t>(ty)];
        for (int sy = sourceRect.y() + rowSpan.first; sy < sourceRect.y() + rowSpan.end; ++sy) {
            if (sy < 0 || sy >= sourceHeight) {
                continue;
            }
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(sy));
            for (int sx = firstX; sx < endX; ++sx) {
                // merged is indexed from sourceRect.x(). Columns cut off by the image's edges stay
                // 0 and add nothing to the OR.
                merged[static_cast<std::size_t>(sx - sourceRect.x())] |= line[sx];
            }
        }
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int tx = 0; tx < targetRect.width(); ++tx) {
            const int x = targetRect.x() + tx;
            if (x < 0 || x >= targetWidth) {
                continue;
            }
            const SourceSpan columnSpan = columns[static_cast<std::size_t>(tx)];
            QRgb pixel = 0;
            for (int c = columnSpan.first; c < columnSpan.end; ++c) {
                pixel |= merged[static_cast<std::size_t>(c)];
            }
            // The alpha byte is forced to 0xFF because ORed ARGB pixels may carry any alpha, and
            // RGB32 needs it opaque.
            out[x] = pixel | 0xFF000000u;
        }
    }
}

} // namespace zelkova
