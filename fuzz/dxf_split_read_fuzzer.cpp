// Reads arbitrary bytes as a .dxf file on one thread, then with the second reader started at a
// few line starts, and holds every split read to the one-thread read: the same result, message,
// progress steps and tables, record for record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QByteArrayView>
#include <QFile>
#include <QTemporaryDir>

#include "dxf/drawing_model.h"
#include "dxf/dxf_probe.h"
#include "dxf/dxf_reader.h"
#include "fuzz/heap_bound.h"
#include "tests/dxf/record_equality.h"

namespace {

using namespace zelkova;

// Made once and never destroyed, as the temporary file is written again for every input.
QTemporaryDir* g_dir = nullptr;
QString g_path;

struct Read {
    TDrawing drawing;
    DxfReadResult result;
    std::vector<int> progress;
};

void read(Read& into, TextEncoding encoding, DxfSplitControl split)
{
    into.result = ReadDxfFile(into.drawing, g_path, encoding, split,
        [&into](int position, int /*maximum*/) { into.progress.push_back(position); });
}

bool sameRead(const Read& a, const Read& b)
{
    return a.result.status == b.result.status && a.result.messageCaption == b.result.messageCaption
        && a.result.messageText == b.result.messageText && a.result.version == b.result.version
        && a.result.errorLine == b.result.errorLine && a.progress == b.progress
        && test::sameDrawing(a.drawing, b.drawing);
}

// The line starts to split at: up to four of the lines that read "0", evenly spread over the
// ENTITIES section when there is one, and one line start that depends on the input's size.
std::vector<qint64> splitOffsets(QByteArrayView bytes)
{
    std::vector<qint64> lineStarts;
    std::vector<qint64> zeroLines;
    bool inEntities = false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView line = bytes.sliced(start, end - start).trimmed();
        lineStarts.push_back(start);
        if (line == "ENTITIES" && !inEntities) {
            inEntities = true;
            zeroLines.clear(); // a split before the section is refused at once
        } else if (line == "0") {
            zeroLines.push_back(start);
        }
        start = end;
    }
    std::vector<qint64> offsets;
    constexpr std::size_t Spread = 4;
    for (std::size_t i = 0; i < Spread && i < zeroLines.size(); ++i) {
        offsets.push_back(zeroLines[(2 * i + 1) * zeroLines.size() / (2 * Spread)]);
    }
    if (!lineStarts.empty()) {
        offsets.push_back(lineStarts[static_cast<std::size_t>(bytes.size()) * 7919 % lineStarts.size()]);
    }
    return offsets;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    g_dir = new QTemporaryDir();
    g_path = g_dir->filePath(QStringLiteral("fuzz.dxf"));
    std::atexit([] { g_dir->remove(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    {
        QFile file(g_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size))
                != static_cast<qint64>(size)) {
            std::abort();
        }
    }
    const TextEncoding encoding = encodingForDxfVersion(GetDxfVersionFromBytes(bytes).version);
    Read serial;
    read(serial, encoding, {DxfSplitControl::Mode::Never});
    for (const qint64 offset : splitOffsets(bytes)) {
        // Two readers' tables at once, each as bounded as the one-thread reader's.
        const fuzz::HeapBound bound(size, 16 * 1024 * 1024, 128);
        Read split;
        read(split, encoding, {DxfSplitControl::Mode::AtOffset, offset});
        bound.check("DXF split read");
        if (!sameRead(split, serial)) {
            std::fprintf(stderr, "the read split at %lld differs from the one-thread read\n",
                static_cast<long long>(offset));
            std::abort();
        }
    }
    return 0;
}
