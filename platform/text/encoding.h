#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

// Text encodings: UTF-8, UTF-16 and the legacy code page that stands for the Windows "system
// ANSI code page" (932, Shift-JIS, unless the environment variable ZELKOVA_CODEPAGE names another).
namespace zelkova {

enum class TextEncoding {
    Ansi, ///< the legacy code page (see ansiCodePage)
    Utf8, ///< UTF-8
    Utf16LE, ///< UTF-16, little endian
    Utf16BE, ///< UTF-16, big endian
};

// The number of the legacy code page in use: 932 unless ZELKOVA_CODEPAGE names another
// (read once).
int ansiCodePage();

// A stateless decoder for the encoding, for callers that decode many short pieces and would
// rather not set up a converter for each (each decode call is independent).
QStringDecoder makeTextDecoder(TextEncoding encoding);

// Decodes bytes; never fails: bytes that do not decode become U+FFFD. Each call is independent,
// so a lead byte at the end of one call never swallows the first byte of the next.
QString decodeText(QByteArrayView bytes, TextEncoding encoding);

// The bytes of a text in an encoding, and whether every character could be represented.
struct EncodedText {
    QByteArray bytes;
    bool lossless = true;
};

// Encodes a text; characters the encoding cannot hold make lossless false.
EncodedText encodeText(QStringView text, TextEncoding encoding);

// The number of bytes the text takes in code page 932 (a double-byte character counts 2).
int cp932ByteCount(QStringView text);

} // namespace zelkova
