// Reads arbitrary bytes as an ASCII DXF file, in the encoding its "$ACADVER" chooses. Every
// record needs at least one pair of lines, so the tables can never hold more records than the
// text has lines (plus the layer "0" a drawing without layers gets).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dxf/drawing_model.h"
#include "dxf/dxf_probe.h"
#include "dxf/dxf_reader.h"
#include "fuzz/drawing_counts.h"
#include "fuzz/heap_bound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zelkova;
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const fuzz::HeapBound bound(size, 8 * 1024 * 1024, 64);
    TDrawing drawing;
    int lastPosition = 0;
    const DxfProgress progress = [&lastPosition](int position, int maximum) {
        if (position < 0 || position > maximum) {
            std::abort();
        }
        lastPosition = position;
    };
    const TextEncoding encoding = encodingForDxfVersion(GetDxfVersionFromBytes(bytes).version);
    const DxfReadResult read = ReadDxfBuffer(drawing, bytes, QStringLiteral("fuzz.dxf"), encoding, progress);
    const std::size_t lines = fuzz::lineCount(bytes);
    if (fuzz::recordCount(drawing) > lines + 1 || read.errorLine < 0
        || static_cast<std::size_t>(read.errorLine) > lines || read.complete() != read.messageText.isEmpty()
        || lastPosition != 0) {
        std::abort();
    }
    bound.check("DXF reader");
    return 0;
}
