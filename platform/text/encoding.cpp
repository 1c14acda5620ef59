#include "platform/text/encoding.h"

#include <algorithm>

#include <QStringDecoder>
#include <QStringEncoder>

namespace zelkova {

namespace {

constexpr int DefaultCodePage = 932;

QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 932:
        return QByteArrayLiteral("windows-31j");
    case 65001:
        return QByteArrayLiteral("UTF-8");
    default:
        return QByteArrayLiteral("windows-") + QByteArray::number(codePage);
    }
}

const QByteArray& ansiCodecName()
{
    static const QByteArray name = codecName(ansiCodePage());
    return name;
}

// Code units below 0x20 and 0x7F are control characters in every Windows code page and never
// part of a multi-byte sequence, and ASCII is the same in all of them. Those are mapped here
// rather than by the converter: the ICU table behind "windows-31j" swaps 0x1A, 0x1C and 0x7F
// (an IBM habit Windows does not share), and it reports a bad single byte as U+001A, which can
// then only be told from a real one when no real one reaches it.
constexpr bool isControl(char16_t unit)
{
    return unit < 0x20 || unit == 0x7F;
}

// Decodes a run of bytes that starts on a character boundary and holds no control byte.
QString decodeLegacyRun(QStringDecoder& decoder, QByteArrayView run)
{
    // The stateless converter silently drops a lead byte at the very end. A space is never a
    // trail byte, so with one appended that lead byte decodes as a bad character instead.
    QByteArray padded;
    padded.reserve(run.size() + 1);
    padded.append(run);
    padded.append(' ');
    QString text = decoder.decode(padded);
    if (text.endsWith(u' ')) {
        text.chop(1);
    } else {
        decoder.resetState(); // the space was taken into a bad character; start clean all the same
    }
    text.replace(QChar(0x1A), QChar::ReplacementCharacter);
    return text;
}

QString decodeLegacy(QByteArrayView bytes)
{
    if (isAscii(bytes)) {
        return QString::fromLatin1(bytes);
    }
    // Opening a converter costs more than decoding a line, so each thread keeps one. The runs it
    // decodes always end on a complete character, so it carries nothing from one call to the next.
    thread_local QStringDecoder decoder(ansiCodecName().constData(), QStringConverter::Flag::Stateless);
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
        result.append(decodeLegacyRun(decoder, bytes.sliced(pos, end - pos)));
        pos = end;
    }
    return result;
}

EncodedText encodeLegacy(QStringView text, const QByteArray& codec)
{
    EncodedText result;
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        result.bytes = text.toLatin1();
        return result;
    }
    result.bytes.reserve(text.size());
    QStringEncoder encoder(codec.constData(), QStringConverter::Flag::Stateless);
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
        result.bytes.append(encoder.encode(text.sliced(pos, end - pos)));
        pos = end;
    }
    result.lossless = !encoder.hasError();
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
        return DefaultCodePage;
    }
    // A code page the converter does not know falls back to 932 rather than to nothing.
    const QStringDecoder probe(codecName(codePage).constData());
    return probe.isValid() ? codePage : DefaultCodePage;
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
        return encodeLegacy(text, ansiCodecName());
    }
    QStringEncoder encoder(unicodeEncoding(encoding), QStringConverter::Flag::Stateless);
    EncodedText result;
    result.bytes = encoder.encode(text);
    result.lossless = !encoder.hasError();
    return result;
}

int cp932ByteCount(QStringView text)
{
    static const QByteArray cp932 = codecName(932);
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
