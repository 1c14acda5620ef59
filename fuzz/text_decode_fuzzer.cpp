// Decodes arbitrary bytes in every encoding and counts their code page 932 size.
#include <cstddef>
#include <cstdint>

#include "fuzz/heap_bound.h"
#include "platform/text/encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    // The bound is 64 KiB plus 16 bytes per input byte: 1000 input bytes allow 65536 + 16000 =
    // 81536 bytes held at once.
    const zelkova::fuzz::HeapBound bound(size, 64 * 1024, 16);
    // The results are discarded; only a crash or the heap check counts.
    for (auto encoding : {zelkova::TextEncoding::Ansi, zelkova::TextEncoding::Utf8,
             zelkova::TextEncoding::Utf16LE, zelkova::TextEncoding::Utf16BE}) {
        const QString text = zelkova::decodeText(bytes, encoding);
        (void)zelkova::encodeText(text, encoding);
        (void)zelkova::cp932ByteCount(text);
    }
    bound.check("text decoding");
    return 0;
}
