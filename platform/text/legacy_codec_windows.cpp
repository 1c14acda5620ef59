#include <climits>
#include <windows.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/text/legacy_codec.h"

// Qt for Windows has no ICU, so its converters know no legacy code page; the system's
// MultiByteToWideChar and WideCharToMultiByte do the work, checked strictly so that a bad byte
// or a character the code page cannot hold is seen rather than mapped to a look-alike.
namespace zelkova {

namespace {

bool isUtf8(int codePage)
{
    return codePage == CP_UTF8;
}

// The characters of bytes that decode as a whole, or nothing when any byte is bad.
bool decodeStrictly(int codePage, QByteArrayView bytes, QString& text)
{
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(
        static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    text.resize(length);
    MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, bytes.data(), size,
        reinterpret_cast<wchar_t*>(text.data()), length);
    return true;
}

} // namespace

int systemLegacyCodePage()
{
    return static_cast<int>(GetACP());
}

bool legacyCodePageKnown(int codePage)
{
    return IsValidCodePage(static_cast<UINT>(codePage)) != FALSE;
}

QString decodeLegacyRun(int codePage, QByteArrayView run)
{
    if (isUtf8(codePage)) {
        return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless).decode(run);
    }
    QString text;
    if (run.size() <= INT_MAX / 2 && decodeStrictly(codePage, run, text)) {
        return text;
    }
    // Some byte is bad: character by character, a lead byte taking its trail byte with it.
    text.clear();
    text.reserve(run.size());
    QString one;
    qsizetype pos = 0;
    while (pos < run.size()) {
        const auto lead = static_cast<BYTE>(run[pos]);
        const bool doubleByte = IsDBCSLeadByteEx(static_cast<UINT>(codePage), lead) != FALSE;
        if (doubleByte && pos + 1 < run.size() && decodeStrictly(codePage, run.sliced(pos, 2), one)) {
            text.append(one);
            pos += 2;
        } else if (!doubleByte && decodeStrictly(codePage, run.sliced(pos, 1), one)) {
            text.append(one);
            ++pos;
        } else {
            // A bad lead byte goes alone: the byte after it starts the next character.
            text.append(QChar::ReplacementCharacter);
            ++pos;
        }
    }
    return text;
}

EncodedText encodeLegacyRun(int codePage, QStringView run)
{
    EncodedText result;
    if (isUtf8(codePage)) {
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        result.bytes = encoder.encode(run);
        result.lossless = !encoder.hasError();
        return result;
    }
    const auto* units = reinterpret_cast<const wchar_t*>(run.utf16());
    const int size = static_cast<int>(run.size());
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(
        static_cast<UINT>(codePage), WC_NO_BEST_FIT_CHARS, units, size, nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 && size > 0) {
        result.lossless = false;
        return result;
    }
    result.bytes.resize(length);
    WideCharToMultiByte(static_cast<UINT>(codePage), WC_NO_BEST_FIT_CHARS, units, size, result.bytes.data(),
        length, nullptr, &usedDefault);
    result.lossless = usedDefault == FALSE;
    return result;
}

} // namespace zelkova
