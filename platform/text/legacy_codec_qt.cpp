#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/text/legacy_codec.h"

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

} // namespace

int systemLegacyCodePage()
{
    return 932;
}

bool legacyCodePageKnown(int codePage)
{
    return QStringDecoder(codecName(codePage).constData()).isValid();
}

QString decodeLegacyRun(int codePage, QByteArrayView run)
{
    // Opening a converter costs more than decoding a line, so each thread keeps one. The runs it
    // decodes always end on a complete character, so it carries nothing from one call to the next.
    thread_local int decoderCodePage = 0;
    thread_local QStringDecoder decoder;
    if (decoderCodePage != codePage) {
        decoder = QStringDecoder(codecName(codePage).constData(), QStringConverter::Flag::Stateless);
        decoderCodePage = codePage;
    }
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
    // The ICU table reports a bad single byte as U+001A; the run holds no real one.
    text.replace(QChar(0x1A), QChar::ReplacementCharacter);
    return text;
}

EncodedText encodeLegacyRun(int codePage, QStringView run)
{
    QStringEncoder encoder(codecName(codePage).constData(), QStringConverter::Flag::Stateless);
    EncodedText result;
    result.bytes = encoder.encode(run);
    result.lossless = !encoder.hasError();
    return result;
}

} // namespace zelkova
