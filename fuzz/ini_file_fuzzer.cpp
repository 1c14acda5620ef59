// Reads arbitrary bytes as the settings file: every key of the settings table, then a write of
// each kind, whose value must read back after the file is written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/heap_bound.h"
#include "platform/text/ini_file.h"
#include "platform/text/text_file.h"

namespace {

using namespace Qt::Literals::StringLiterals;

struct Key {
    const char16_t* section;
    const char16_t* key;
};

constexpr Key SettingsKeys[] = {{u"Form", u"Width"}, {u"Form", u"Height"}, {u"Form", u"Left"},
    {u"Form", u"Top"}, {u"ODA", u"FullName"}, {u"DWG", u"topDir"}, {u"ODA", u"dispFlag"}, {u"CAD", u"target"},
    {u"Cad", u"lspName"}, {u"Cad", u"funcName1"}, {u"Cad", u"cut"}, {u"Image", u"Clip"}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zelkova;
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const fuzz::HeapBound bound(size, 64 * 1024, 128);
    IniFile ini(parseTextFile(bytes));
    for (const Key& k : SettingsKeys) {
        (void)ini.readString(k.section, k.key, QString());
        (void)ini.readInteger(k.section, k.key, 0);
        (void)ini.readBool(k.section, k.key, true);
    }

    const QString path = u"C:\\Program Files\\ODA\\ODAFileConverter.exe"_s;
    ini.writeInteger(u"Form", u"Width", -1234);
    ini.writeBool(u"Cad", u"cut", false);
    ini.writeString(u"oda", u"fullname", path);
    const TextFileBytes written = serializeTextFile(ini.content().lines, ini.content().format);
    const IniFile reread(parseTextFile(written.bytes));
    if (reread.readInteger(u"FORM", u"width", 0) != -1234 || reread.readBool(u"CAD", u"Cut", true)
        || reread.readString(u"ODA", u"FullName", QString()) != path) {
        std::abort(); // a value written is not what the file gives back
    }
    bound.check("INI file");
    return 0;
}
