#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text encodings: UTF-8, UTF-16 and the legacy code page that stands for the Windows "system
// ANSI code page" (unless the environment variable ZELKOVA_CODEPAGE names another: the system's
// own on Windows, 932, Shift-JIS, elsewhere).
namespace zelkova {

enum class TextEncoding {
    Ansi, ///< the legacy code page (see ansiCodePage)
    Utf8, ///< UTF-8
    Utf16LE, ///< UTF-16, little endian
    Utf16BE, ///< UTF-16, big endian
};

// The number of the legacy code page in use: the default (systemLegacyCodePage) unless
// ZELKOVA_CODEPAGE names another (read once).
int ansiCodePage();

// The code page a ZELKOVA_CODEPAGE value names: a positive number of a code page the converter
// knows (decimal, or hexadecimal with "0x"), else 932. An empty value gives 932.
int codePageFromSetting(QByteArrayView value);

// Decodes bytes; never fails: bytes that do not decode become U+FFFD, among them a lead byte
// with nothing after it. Each call is independent, so a lead byte at the end of one call never
// swallows the first byte of the next. A byte-order mark at the start of UTF-8 or UTF-16 bytes is
// skipped.
QString decodeText(QByteArrayView bytes, TextEncoding encoding);

// A decoded text, and whether every byte decoded (false when any became U+FFFD).
struct DecodedText {
    QString text;
    bool lossless = true;
};

// decodeText, telling whether anything was lost. A U+FFFD that the bytes really spell (EF BF BD
// in UTF-8) is not a loss; the legacy code pages have no character that decodes to U+FFFD.
DecodedText decodeTextChecked(QByteArrayView bytes, TextEncoding encoding);

// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or truncated sequences).
bool isValidUtf8(QByteArrayView bytes);

// Whether every byte is below 0x80.
bool isAscii(QByteArrayView bytes);

// The bytes of a text in an encoding, and whether every character could be represented.
struct EncodedText {
    QByteArray bytes;
    bool lossless = true;
};

// Encodes a text without a byte-order mark; characters the encoding cannot hold (and unpaired
// surrogates) make lossless false and are replaced by the encoding's substitute.
EncodedText encodeText(QStringView text, TextEncoding encoding);

// The number of bytes the text takes in code page 932: 1 for a single-byte character, 2 for a
// double-byte one, and 1 for a character 932 cannot hold (Windows writes its one-byte default
// character in its place).
int cp932ByteCount(QStringView text);

} // namespace zelkova
