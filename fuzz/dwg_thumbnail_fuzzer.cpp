// Loads the preview picture of arbitrary bytes taken as a DWG file and, when there is one, makes
// the grid's cell picture of it, cropped and whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QImage>
#include <QSize>

#include "dwgpreview/dwg_cell_picture.h"
#include "dwgpreview/dwg_thumbnail.h"
#include "fuzz/heap_bound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zelkova;
    // The fixed part is the largest picture allowed (MaxPicturePixels at 16 bits a channel) and its
    // 32-bit copies; PNG pictures unpack up to a thousand-fold, so it cannot grow with the input.
    const fuzz::HeapBound bound(size, 80 * 1024 * 1024, 64);
    QImage preview;
    const DwgThumbnailResult read
        = LoadDwgThumbnail(QByteArrayView(data, static_cast<qsizetype>(size)), preview);
    if (bool(read) == preview.isNull()) {
        std::abort(); // a picture that does not match the status
    }
    if (read) {
        const QSize cellSize(90, 72);
        for (const bool clip : {true, false}) {
            if (cellPictureOf(preview, cellSize, colors::Black, clip).size() != cellSize) {
                std::abort();
            }
        }
    }
    bound.check("DWG preview");
    return 0;
}
