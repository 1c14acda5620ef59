/*
 * Moves LibrarySettings to and from the settings file through IniFile, one key per field, in the
 * Form, ODA, DWG, CAD, Cad and Image sections. Reading starts from a default-built
 * LibrarySettings, so each missing entry takes the field's initialiser. Writing puts back every
 * field except a window place or top folder that holds no value. Both functions use the same
 * section and key names, so a file one writes is what the other reads.
 */
#include "library/library_settings.h"

#include "platform/text/ini_file.h"

namespace zelkova {

namespace {

// An integer the file holds in a form that reads; none otherwise. Reading with two different
// defaults tells a value from a default.
std::optional<int> readOptionalInteger(const IniFile& ini, QStringView section, QStringView key)
{
    // A missing or unreadable entry yields each default in turn, 0 then 1, and so the two reads
    // differ. A stored value reads the same both times, even a stored 0 or 1.
    const int first = ini.readInteger(section, key, 0);
    return first == ini.readInteger(section, key, 1) ? std::optional<int>(first) : std::nullopt;
}

void writeOptionalInteger(IniFile& ini, QStringView section, QStringView key, std::optional<int> value)
{
    // No value writes nothing, so an entry already in the file stays as it was.
    if (value) {
        ini.writeInteger(section, key, *value);
    }
}

} // namespace

LibrarySettings readLibrarySettings(const IniFile& ini, const QString& programFolder)
{
    // defaults supplies each field's initialiser as the fallback for its read.
    const LibrarySettings defaults;
    LibrarySettings settings;
    settings.width = readOptionalInteger(ini, u"Form", u"Width");
    settings.height = readOptionalInteger(ini, u"Form", u"Height");
    settings.left = readOptionalInteger(ini, u"Form", u"Left");
    settings.top = readOptionalInteger(ini, u"Form", u"Top");
    settings.converterPath = ini.readString(u"ODA", u"FullName", defaults.converterPath);
    settings.topDir = ini.readString(u"DWG", u"topDir", programFolder);
    settings.showConverter = ini.readBool(u"ODA", u"dispFlag", defaults.showConverter);
    settings.target = ini.readString(u"CAD", u"target", defaults.target);

    const InsertionSettings& fallback = defaults.insertion;
    InsertionSettings& insertion = settings.insertion;
    const auto readName = [&ini](QStringView key, const QString& defaultValue) {
        const QString value = ini.readString(u"Cad", key, defaultValue);
        // The default passed to readString covers a missing key; this check also turns a key that
        // is present but blank into the default.
        return value.isEmpty() ? defaultValue : value;
    };
    insertion.lspName = readName(u"lspName", fallback.lspName);
    insertion.funcName1 = readName(u"funcName1", fallback.funcName1);
    insertion.funcName2 = readName(u"funcName2", fallback.funcName2);
    // The flags, unlike the names, keep whatever the file holds.
    insertion.cutFlag = ini.readBool(u"Cad", u"cut", fallback.cutFlag);
    insertion.repeatFlag = ini.readBool(u"Cad", u"repeat", fallback.repeatFlag);
    insertion.expFlag = ini.readBool(u"Cad", u"explode", fallback.expFlag);
    insertion.purgeFlag = ini.readBool(u"Cad", u"purge", fallback.purgeFlag);
    insertion.useLspFlag = ini.readBool(u"Cad", u"useLsp", fallback.useLspFlag);
    insertion.useFunc1Flag = ini.readBool(u"Cad", u"useFunc1", fallback.useFunc1Flag);
    insertion.useFunc2Flag = ini.readBool(u"Cad", u"useFunc2", fallback.useFunc2Flag);
    settings.clipPreviews = ini.readBool(u"Image", u"Clip", defaults.clipPreviews);
    return settings;
}

void writeLibrarySettings(IniFile& ini, const LibrarySettings& settings)
{
    // Every key other than the optional ones is written on each save, so a default taken while
    // reading becomes an explicit entry.
    writeOptionalInteger(ini, u"Form", u"Width", settings.width);
    writeOptionalInteger(ini, u"Form", u"Height", settings.height);
    writeOptionalInteger(ini, u"Form", u"Left", settings.left);
    writeOptionalInteger(ini, u"Form", u"Top", settings.top);
    ini.writeString(u"ODA", u"FullName", settings.converterPath);
    // Left unwritten when no top folder is known, like the window place.
    if (settings.topDir) {
        ini.writeString(u"DWG", u"topDir", *settings.topDir);
    }
    ini.writeBool(u"ODA", u"dispFlag", settings.showConverter);
    ini.writeString(u"CAD", u"target", settings.target);
    const InsertionSettings& insertion = settings.insertion;
    ini.writeString(u"Cad", u"lspName", insertion.lspName);
    ini.writeString(u"Cad", u"funcName1", insertion.funcName1);
    ini.writeString(u"Cad", u"funcName2", insertion.funcName2);
    ini.writeBool(u"Cad", u"cut", insertion.cutFlag);
    ini.writeBool(u"Cad", u"repeat", insertion.repeatFlag);
    ini.writeBool(u"Cad", u"explode", insertion.expFlag);
    ini.writeBool(u"Cad", u"purge", insertion.purgeFlag);
    ini.writeBool(u"Cad", u"useLsp", insertion.useLspFlag);
    ini.writeBool(u"Cad", u"useFunc1", insertion.useFunc1Flag);
    ini.writeBool(u"Cad", u"useFunc2", insertion.useFunc2Flag);
    ini.writeBool(u"Image", u"Clip", settings.clipPreviews);
}

} // namespace zelkova
