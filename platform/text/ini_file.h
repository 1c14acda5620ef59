#pragma once

#include <optional>

#include <QString>
#include <QStringView>

#include "platform/text/expected.h"
#include "platform/text/file_io.h"
#include "platform/text/text_file.h"

namespace zelkova {

// An integer as the Windows INI class reads one: an optional sign, then decimal digits, or
// hexadecimal digits after "0x", "0X" or "$"; spaces around it are ignored. Decimal values must
// fit in 32 bits; hexadecimal ones may use all 32 bits and wrap ("$FFFFFFFF" is -1). Anything
// else, the empty text included, gives no value.
std::optional<int> parseProfileInteger(QStringView text);

// An INI file with the semantics of the Windows profile-string functions, not those of QSettings:
// - section and key names are matched without regard to letter case ("CAD" and "Cad" are one
//   section); only the first section of a name counts, and its first key of a name;
// - names and values lose the spaces and tabs around them; a value enclosed in a pair of double
//   or single quotes loses the quotes; backslashes are plain characters (Windows paths);
// - lines that are neither "[section]" nor "key=value", and lines starting with ";", are comments;
// - writing a key replaces its line in place (keeping the key's spelling) or adds it after the
//   last line of its section; a new section goes at the end of the file. Every other line, the
//   order of lines and the file's encoding stay as they were.
// Changes are kept in memory until save().
class IniFile final {
public:
    // An empty file in the legacy code page (what a first start writes).
    IniFile() = default;

    // A file from its lines and the format it was read in.
    explicit IniFile(TextFileContent content);

    // Reads a file; a missing file gives an empty one. Other read errors are returned.
    static Expected<IniFile, FileError> load(const QString& path);

    // Writes the file as writeTextFile does (atomically; UTF-8 with a mark when the legacy code
    // page cannot hold a value) and keeps the format written for the next save.
    Expected<TextFileFormat, FileError> save(const QString& path);

    // The value of a key, or defaultValue when the section or key is missing. A key that is
    // present with nothing after "=" gives the empty text, not the default.
    QString readString(QStringView section, QStringView key, const QString& defaultValue) const;

    // The value of a key as parseProfileInteger reads it, or defaultValue when the key is missing
    // or its value is not an integer.
    int readInteger(QStringView section, QStringView key, int defaultValue) const;

    // readInteger with 1 or 0 as the default; any value other than 0 is true.
    bool readBool(QStringView section, QStringView key, bool defaultValue) const;

    // Sets a key to a value written as it is.
    void writeString(QStringView section, QStringView key, const QString& value);

    // Sets a key to an integer written in decimal.
    void writeInteger(QStringView section, QStringView key, int value);

    // Sets a key to "1" or "0".
    void writeBool(QStringView section, QStringView key, bool value);

    // The lines of the file and its format.
    const TextFileContent& content() const { return m_content; }

private:
    struct KeyLine {
        qsizetype index = -1; ///< the line that holds the key, -1 when the key is missing
        qsizetype insertAt = -1; ///< where a missing key goes, -1 when the section is missing
    };
    KeyLine findKey(QStringView section, QStringView key) const;

    TextFileContent m_content;
};

} // namespace zelkova
