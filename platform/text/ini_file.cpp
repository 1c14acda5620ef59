/*
 * Keeps an INI file as its list of text lines together with its text format, and reads and edits
 * keys in place so comments, blank lines and spelling elsewhere survive a save. load reads the
 * lines; findKey finds a key, or the place for a new one, in the first section of a name, and the
 * read and write methods build on it. Names match without case after blanks and controls are
 * trimmed. parseProfileInteger reads decimal or hexadecimal values for readInteger and readBool.
 */
#include "platform/text/ini_file.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace zelkova {

namespace {

// The profile functions trim blanks and controls around names and values, not Unicode spaces
// such as the ideographic space.
QStringView trimmedBlanks(QStringView text)
{
    // Every unit of code 0x20 or below is trimmed from both ends, tabs and NUL included; a text of
    // only such units gives an empty view.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= 0x20) {
        ++start;
    }
    while (end > start && text[end - 1].unicode() <= 0x20) {
        --end;
    }
    return text.sliced(start, end - start);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name of a "[name]" line.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView trimmed = trimmedBlanks(line);
    if (!trimmed.startsWith(u'[')) {
        return std::nullopt;
    }
    // Only the first ']' closes the name and anything after it is ignored, so "[ Main ] ; note"
    // gives "Main"; a line without ']' is not a section line.
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0) {
        return std::nullopt;
    }
    return trimmedBlanks(trimmed.sliced(1, close - 1));
}

struct KeyValue {
    QStringView key;
    QStringView value;
};

// The key and the raw value of a "key=value" line.
std::optional<KeyValue> keyValue(QStringView line)
{
    const QStringView trimmed = trimmedBlanks(line);
    if (trimmed.startsWith(u';')) {
        return std::nullopt;
    }
    const qsizetype equals = trimmed.indexOf(u'=');
    // equals is -1 without '=' and 0 when the line starts with '='; neither gives a key.
    if (equals <= 0) {
        return std::nullopt;
    }
    const QStringView key = trimmedBlanks(trimmed.first(equals));
    if (key.isEmpty()) {
        return std::nullopt;
    }
    return KeyValue {key, trimmedBlanks(trimmed.sliced(equals + 1))};
}

QStringView unquoted(QStringView value)
{
    // Only a matching pair of double or single quotes around the whole value is stripped: 'abc'
    // gives abc, while a lone or mismatched quote stays.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front()) {
        return value.sliced(1, value.size() - 2);
    }
    return value;
}

std::optional<std::uint32_t> parseDigits(QStringView digits, int base)
{
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int digit = 0;
        if (u >= u'0' && u <= u'9') {
            digit = u - u'0';
        } else if (base == 16 && u >= u'a' && u <= u'f') {
            digit = u - u'a' + 10;
        } else if (base == 16 && u >= u'A' && u <= u'F') {
            digit = u - u'A' + 10;
        } else {
            return std::nullopt;
        }
        // Accumulating in 64 bits lets this check catch the first digit that goes past 4294967295
        // before anything wraps; empty input, or any character that is not a digit of the base,
        // gives nullopt.
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::optional<int> parseProfileInteger(QStringView text)
{
    text = trimmedBlanks(text);
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    // One sign, then '$', "0x" or "0X" for hexadecimal; no blanks are allowed between these parts.
    const bool hex = text.startsWith(u'$') || text.startsWith(u"0x") || text.startsWith(u"0X");
    if (hex) {
        text = text.sliced(text.startsWith(u'$') ? 1 : 2);
    }
    const std::optional<std::uint32_t> magnitude = parseDigits(text, hex ? 16 : 10);
    if (!magnitude) {
        return std::nullopt;
    }
    // Decimal values must fit int, with one more allowed when negative: -2147483648 passes and
    // 2147483648 fails. Hexadecimal values may use all 32 bits and wrap, so 0xFFFFFFFF gives -1
    // and so does -0x1.
    const std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    if (!hex && std::int64_t(*magnitude) > limit) {
        return std::nullopt;
    }
    // Unsigned arithmetic keeps the 32-bit wrap of hexadecimal values well defined.
    const std::uint32_t bits = negative ? 0u - *magnitude : *magnitude;
    return static_cast<int>(bits);
}

IniFile::IniFile(TextFileContent content)
    : m_content(std::move(content))
{
}

Expected<IniFile, FileError> IniFile::load(const QString& path)
{
    Expected<TextFileContent, FileError> read = readTextFile(path);
    if (!read) {
        // A missing file is not an error: it loads as an empty IniFile, so every read falls back
        // to its default.
        if (read.error().code == FileError::Code::NotFound) {
            return IniFile();
        }
        return makeUnexpected(read.error());
    }
    return IniFile(std::move(*read));
}

Expected<TextFileFormat, FileError> IniFile::save(const QString& path)
{
    Expected<TextFileFormat, FileError> written = writeTextFile(path, m_content.lines, m_content.format);
    if (written) {
        // The format the write reports is kept, so a later save writes in it again.
        m_content.format = *written;
    }
    return written;
}

IniFile::KeyLine IniFile::findKey(QStringView section, QStringView key) const
{
    const QStringList& lines = m_content.lines;
    const QStringView wantedSection = trimmedBlanks(section);
    const QStringView wantedKey = trimmedBlanks(key);
    qsizetype i = 0;
    while (i < lines.size()) {
        const std::optional<QStringView> name = sectionName(lines[i]);
        // i moves past each line before the test, so after a matching header it points at the
        // first line of that section.
        ++i;
        if (!name || !sameName(*name, wantedSection)) {
            continue;
        }
        KeyLine found;
        // The insertion point starts just after the header and moves past each non-blank line,
        // comments included, so a new key goes before the blank lines that end the section: with
        // "[A]", "x=1", "", "[B]" a new key of A goes at index 2.
        found.insertAt = i;
        for (; i < lines.size() && !sectionName(lines[i]); ++i) {
            const std::optional<KeyValue> entry = keyValue(lines[i]);
            if (entry && sameName(entry->key, wantedKey)) {
                found.index = i;
                return found;
            }
            if (!trimmedBlanks(lines[i]).isEmpty()) {
                found.insertAt = i + 1;
            }
        }
        // Only the first section of a name is searched; a later section with the same name is
        // never reached.
        return found;
    }
    return KeyLine {};
}

QString IniFile::readString(QStringView section, QStringView key, const QString& defaultValue) const
{
    const KeyLine found = findKey(section, key);
    if (found.index < 0) {
        return defaultValue;
    }
    return unquoted(keyValue(m_content.lines[found.index])->value).toString();
}

int IniFile::readInteger(QStringView section, QStringView key, int defaultValue) const
{
    // A missing key reads as an empty string, which parseProfileInteger rejects, so the default
    // comes back, as it does for text that is not a number.
    return parseProfileInteger(readString(section, key, QString())).value_or(defaultValue);
}

bool IniFile::readBool(QStringView section, QStringView key, bool defaultValue) const
{
    // Any nonzero integer is true; the default goes in as 1 or 0.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(QStringView section, QStringView key, const QString& value)
{
    QStringList& lines = m_content.lines;
    const KeyLine found = findKey(section, key);
    if (found.index >= 0) {
        // The key keeps the spelling it has in the file, and the whole line is rewritten as
        // key=value, with no blanks around '=' and no quotes.
        const QStringView spelling = keyValue(lines[found.index])->key;
        lines[found.index] = spelling.toString() + u'=' + value;
        return;
    }
    const QString line = trimmedBlanks(key).toString() + u'=' + value;
    if (found.insertAt >= 0) {
        lines.insert(found.insertAt, line);
        return;
    }
    // A new section goes at the end, after one blank line unless the file is empty or already ends
    // with a blank line.
    if (!lines.isEmpty() && !trimmedBlanks(lines.back()).isEmpty()) {
        lines.append(QString());
    }
    lines.append(u'[' + trimmedBlanks(section).toString() + u']');
    lines.append(line);
}

void IniFile::writeInteger(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(QStringView section, QStringView key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace zelkova
