// Strips the MTEXT formatting codes of arbitrary text and splits it into lines, as the text
// drawing and the extents pass do; neither may give back more text than it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QStringList>

#include "dxf/mtext_codes.h"
#include "fuzz/heap_bound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zelkova;
    const fuzz::HeapBound bound(size, 4096, 128);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString stripped = StripMTextCodes(text);
    if (stripped.size() > text.size()) {
        std::abort();
    }
    QStringList lines;
    const int count = SplitMTextLines(stripped, lines);
    if (count != lines.size() || count > stripped.size() + 1) {
        std::abort();
    }
    (void)SplitMTextLines(text, lines);
    bound.check("MTEXT codes");
    return 0;
}
