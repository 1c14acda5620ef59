// The looks at a DXF file before reading it: the head that refuses DWG and binary DXF files and
// the "$ACADVER" scan.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dxf/dxf_probe.h"
#include "fuzz/heap_bound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zelkova;
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const fuzz::HeapBound bound(size, 64 * 1024, 8);
    const QString head = ReadFileHeadFromBytes(bytes);
    if (head.size() > 6) {
        std::abort();
    }
    (void)isRefusedDxfHead(head);
    const DxfVersionResult version = GetDxfVersionFromBytes(bytes);
    if (!version.ok) {
        std::abort();
    }
    (void)encodingForDxfVersion(version.version);
    bound.check("DXF probe");
    return 0;
}
