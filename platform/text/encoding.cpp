#include "platform/text/encoding.h"

#include <algorithm>

#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/text/legacy_codec.h"

namespace zelkova {

namespace {

// Code units below 0x20 and 0x7F are control characters in every Windows code page and never
// part of a multi-byte sequence, and ASCII is the same in all of them. Those are mapped here
// rather than by the converter: the ICU table behind "windows-31j" swaps 0x1A, 0x1C and 0x7F
// (an IBM habit Windows does not share), and it reports a bad single byte as U+001A, which can
// then only be told from a real one when no real one reaches it.
constexpr bool isControl(char16_t unit)
{
    return unit < 0x20 || unit == 0x7F;
}

QString decodeLegacy(QByteArrayView bytes)
{
    if (isAscii(bytes)) {
        return QString::fromLatin1(bytes);
    }
    QString result;
    result.reserve(bytes.size());
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (byte < 0x80) {
            result.append(QChar(char16_t(byte)));
            ++pos;
            continue;
        }
        // A byte of 0x80 or above starts a character (no lead byte is ASCII); the run goes on
        // through ASCII bytes, which may be trail bytes, up to the next control byte.
        qsizetype end = pos + 1;
        while (end < bytes.size() && !isControl(static_cast<unsigned char>(bytes[end]))) {
            ++end;
        }
        result.append(decodeLegacyRun(ansiCodePage(), bytes.sliced(pos, end - pos)));
        pos = end;
    }
    return result;
}

EncodedText encodeLegacy(QStringView text, int codePage)
{
    EncodedText result;
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        result.bytes = text.toLatin1();
        return result;
    }
    result.bytes.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const char16_t unit = text[pos].unicode();
        if (unit < 0x80) {
            result.bytes.append(static_cast<char>(unit));
            ++pos;
            continue;
        }
        qsizetype end = pos + 1;
        while (end < text.size() && text[end].unicode() >= 0x80) {
            ++end;
        }
        const EncodedText run = encodeLegacyRun(codePage, text.sliced(pos, end - pos));
        result.bytes.append(run.bytes);
        result.lossless = result.lossless && run.lossless;
        pos = end;
    }
    return result;
}

QStringConverter::Encoding unicodeEncoding(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE:
        return QStringConverter::Utf16BE;
    case TextEncoding::Utf8:
    case TextEncoding::Ansi:
        break;
    }
    return QStringConverter::Utf8;
}

} // namespace

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(
        bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

int codePageFromSetting(QByteArrayView value)
{
    bool ok = false;
    const int codePage = value.toByteArray().trimmed().toInt(&ok, 0);
    if (!ok || codePage <= 0) {
        return systemLegacyCodePage();
    }
    // A code page the converter does not know falls back to the default rather than to nothing.
    return legacyCodePageKnown(codePage) ? codePage : systemLegacyCodePage();
}

int ansiCodePage()
{
    static const int codePage = codePageFromSetting(qgetenv("ZELKOVA_CODEPAGE"));
    return codePage;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Ansi) {
        return decodeLegacy(bytes);
    }
    QStringDecoder decoder(unicodeEncoding(encoding), QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

DecodedText decodeTextChecked(QByteArrayView bytes, TextEncoding encoding)
{
    DecodedText result;
    if (encoding == TextEncoding::Ansi) {
        result.text = decodeLegacy(bytes);
        result.lossless = !result.text.contains(QChar::ReplacementCharacter);
        return result;
    }
    QStringDecoder decoder(unicodeEncoding(encoding), QStringConverter::Flag::Stateless);
    result.text = decoder.decode(bytes);
    // The UTF-16 decoder replaces a last odd byte without counting it as an error.
    const bool oddUtf16 = encoding != TextEncoding::Utf8 && bytes.size() % 2 != 0;
    result.lossless = !decoder.hasError() && !oddUtf16;
    return result;
}

EncodedText encodeText(QStringView text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Ansi) {
        return encodeLegacy(text, ansiCodePage());
    }
    QStringEncoder encoder(unicodeEncoding(encoding), QStringConverter::Flag::Stateless);
    EncodedText result;
    result.bytes = encoder.encode(text);
    result.lossless = !encoder.hasError();
    return result;
}

int cp932ByteCount(QStringView text)
{
    constexpr int cp932 = 932;
    const EncodedText whole = encodeLegacy(text, cp932);
    if (whole.lossless) {
        return static_cast<int>(whole.bytes.size());
    }
    // Rare: count character by character, a character 932 cannot hold as one byte.
    int count = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const bool pair
            = text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const EncodedText one = encodeLegacy(text.sliced(pos, length), cp932);
        count += one.lossless ? static_cast<int>(one.bytes.size()) : 1;
        pos += length;
    }
    return count;
}

} // namespace zelkova
