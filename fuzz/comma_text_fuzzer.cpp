// Splits arbitrary text as comma text, as the description files are read; a field never holds
// more characters than the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/heap_bound.h"
#include "platform/text/comma_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Two bytes a character, so that every UTF-16 unit (lone surrogates, NUL) can occur.
    const QString line(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2));
    const zelkova::fuzz::HeapBound bound(size, 4096, 128);
    const QStringList fields = zelkova::splitCommaText(line);
    if (fields.size() > line.size() + 1) {
        std::abort();
    }
    for (const QString& field : fields) {
        if (field.size() > line.size()) {
            std::abort();
        }
    }
    bound.check("comma text");
    return 0;
}
