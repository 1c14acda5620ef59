#include "platform/text/encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zelkova {

namespace {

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

int readCodePageSetting()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("ZELKOVA_CODEPAGE", &ok);
    if (!ok || value <= 0) {
        return 932;
    }
    // A code page the converter does not know falls back to 932 rather than to nothing.
    QStringDecoder probe(codecName(value).constData());
    return probe.isValid() ? value : 932;
}

QStringDecoder makeDecoder(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    case TextEncoding::Utf16LE:
        return QStringDecoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    case TextEncoding::Utf16BE:
        return QStringDecoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
    case TextEncoding::Ansi:
        break;
    }
    return QStringDecoder(codecName(ansiCodePage()).constData(), QStringConverter::Flag::Stateless);
}

QStringEncoder makeEncoder(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    case TextEncoding::Utf16LE:
        return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    case TextEncoding::Utf16BE:
        return QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
    case TextEncoding::Ansi:
        break;
    }
    return QStringEncoder(codecName(ansiCodePage()).constData(), QStringConverter::Flag::Stateless);
}

} // namespace

int ansiCodePage()
{
    static const int codePage = readCodePageSetting();
    return codePage;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    QStringDecoder decoder = makeDecoder(encoding);
    return decoder.decode(bytes);
}

EncodedText encodeText(QStringView text, TextEncoding encoding)
{
    QStringEncoder encoder = makeEncoder(encoding);
    EncodedText result;
    result.bytes = encoder.encode(text);
    result.lossless = !encoder.hasError();
    return result;
}

int cp932ByteCount(QStringView text)
{
    QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return static_cast<int>(bytes.size());
}

} // namespace zelkova
