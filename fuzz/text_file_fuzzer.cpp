// Reads arbitrary bytes as a text file, splits every line as comma text, reads and writes keys
// of it as an INI file and writes it back.
#include <cstddef>
#include <cstdint>

#include "fuzz/heap_bound.h"
#include "platform/text/comma_text.h"
#include "platform/text/ini_file.h"
#include "platform/text/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zelkova;
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const fuzz::HeapBound bound(size, 64 * 1024, 128);
    TextFileContent content = parseTextFile(bytes);
    for (const QString& line : content.lines) {
        (void)splitCommaText(line);
    }
    IniFile ini(content);
    (void)ini.readInteger(u"Form", u"Width", 0);
    (void)ini.readString(u"Cad", u"lspName", QString());
    ini.writeBool(u"CAD", u"cut", true);
    ini.writeString(u"DWG", u"topDir", QStringLiteral("C:\\"));
    (void)serializeTextFile(ini.content().lines, ini.content().format);
    bound.check("text file");
    return 0;
}
