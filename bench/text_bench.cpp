// Decoding speed of the legacy code page (the DXF reader decodes every non-ASCII string value)
// and the reading of a large description file.
#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include "platform/text/comma_text.h"
#include "platform/text/encoding.h"
#include "platform/text/text_file.h"

namespace {

using namespace zelkova;

// "ゲート弁 50A 表示" and more: kana, kanji (one with 0x5C as second byte) and ASCII.
const QByteArray ShiftJisLine
    = "\x83\x51\x81\x5B\x83\x67\x95\xD9 50A \x95\x5C\x8E\xA6 \xB1\xB2\xB3 JIS B 2011";

void BM_DecodeShiftJisLine(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeText(ShiftJisLine, TextEncoding::Ansi));
    }
    state.SetBytesProcessed(state.iterations() * ShiftJisLine.size());
}
BENCHMARK(BM_DecodeShiftJisLine);

void BM_DecodeAsciiLine(benchmark::State& state)
{
    const QByteArray line = "LINE-LAYER-0001 CONTINUOUS 50A";
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeText(line, TextEncoding::Ansi));
    }
    state.SetBytesProcessed(state.iterations() * line.size());
}
BENCHMARK(BM_DecodeAsciiLine);

void BM_Cp932ByteCount(benchmark::State& state)
{
    const QString text = decodeText(ShiftJisLine, TextEncoding::Ansi);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cp932ByteCount(text));
    }
}
BENCHMARK(BM_Cp932ByteCount);

// A description file of 10000 entries, read and split into fields.
void BM_ReadDescriptionFile(benchmark::State& state)
{
    QByteArray file;
    for (int i = 0; i < 10000; ++i) {
        file += "VALVE-" + QByteArray::number(i) + ",\"" + ShiftJisLine + "\"\r\n";
    }
    for (auto _ : state) {
        const TextFileContent content = parseTextFile(file);
        qsizetype fields = 0;
        for (const QString& line : content.lines) {
            fields += splitCommaText(line).size();
        }
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_ReadDescriptionFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
