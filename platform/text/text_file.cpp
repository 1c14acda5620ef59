#include "platform/text/text_file.h"

#include <optional>

namespace zelkova {

namespace {

// The format a byte-order mark announces, if the bytes start with one.
std::optional<TextFileFormat> markedFormat(QByteArrayView bytes)
{
    // Longest mark first; UTF-32 marks are not told apart (FF FE 00 00 reads as UTF-16 LE).
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        if (bytes.startsWith(byteOrderMark(encoding))) {
            return TextFileFormat {encoding, true};
        }
    }
    return std::nullopt;
}

constexpr TextFileFormat Utf8Unmarked {TextEncoding::Utf8, false};
constexpr TextFileFormat LegacyUnmarked {TextEncoding::Ansi, false};

} // namespace

TextFileFormat detectTextFileFormat(QByteArrayView bytes)
{
    if (const auto marked = markedFormat(bytes)) {
        return *marked;
    }
    // Japanese text in UTF-8 is almost never also valid Shift-JIS, nor the reverse: reading UTF-8
    // in the legacy code page would turn it into U+FFFD.
    return !isAscii(bytes) && isValidUtf8(bytes) ? Utf8Unmarked : LegacyUnmarked;
}

QByteArrayView byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QByteArrayView("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE:
        return QByteArrayView("\xFF\xFE", 2);
    case TextEncoding::Utf16BE:
        return QByteArrayView("\xFE\xFF", 2);
    case TextEncoding::Ansi:
        break;
    }
    return QByteArrayView();
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c != u'\r' && c != u'\n') {
            ++pos;
            continue;
        }
        lines.append(text.sliced(start, pos - start).toString());
        ++pos;
        if (c == u'\r' && pos < text.size() && text[pos] == u'\n') {
            ++pos;
        }
        start = pos;
    }
    if (start < text.size()) {
        lines.append(text.sliced(start).toString());
    }
    return lines;
}

TextFileContent parseTextFile(QByteArrayView bytes)
{
    // Decoded whole before splitting: in UTF-16 a line break is two bytes, and in the legacy code
    // pages CR and LF are never part of a double-byte character. Without a mark the UTF-8 decode
    // is also the test of whether the file is UTF-8, as detectTextFileFormat tells it.
    TextFileContent content;
    DecodedText decoded;
    if (const auto marked = markedFormat(bytes)) {
        content.format = *marked;
        decoded = decodeTextChecked(bytes.sliced(byteOrderMark(marked->encoding).size()), marked->encoding);
    } else if (!isAscii(bytes) && (decoded = decodeTextChecked(bytes, TextEncoding::Utf8)).lossless) {
        content.format = Utf8Unmarked;
    } else {
        content.format = LegacyUnmarked;
        decoded = decodeTextChecked(bytes, TextEncoding::Ansi);
    }
    content.lines = splitLines(decoded.text);
    content.lossless = decoded.lossless;
    return content;
}

TextFileBytes serializeTextFile(const QStringList& lines, TextFileFormat format)
{
    QString text;
    for (const QString& line : lines) {
        text += line + u"\r\n";
    }
    EncodedText encoded = encodeText(text, format.encoding);
    if (!encoded.lossless && format.encoding == TextEncoding::Ansi) {
        format = TextFileFormat {TextEncoding::Utf8, true};
        encoded = encodeText(text, format.encoding);
    }
    TextFileBytes result;
    if (format.byteOrderMark) {
        result.bytes = byteOrderMark(format.encoding).toByteArray();
    }
    result.bytes += encoded.bytes;
    result.format = format;
    return result;
}

Expected<TextFileContent, FileError> readTextFile(const QString& path)
{
    Expected<QByteArray, FileError> bytes = readWholeFile(path);
    if (!bytes) {
        return makeUnexpected(bytes.error());
    }
    return parseTextFile(*bytes);
}

Expected<TextFileFormat, FileError> writeTextFile(
    const QString& path, const QStringList& lines, TextFileFormat format)
{
    const TextFileBytes file = serializeTextFile(lines, format);
    Expected<qint64, FileError> written = writeFileAtomically(path, file.bytes);
    if (!written) {
        return makeUnexpected(written.error());
    }
    return file.format;
}

} // namespace zelkova
