#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "platform/text/encoding.h"
#include "platform/text/expected.h"
#include "platform/text/file_io.h"

// Line-oriented text files as the Windows string lists read and write them: a byte-order mark
// tells UTF-8 or UTF-16; without one, a file that is well-formed UTF-8 and not plain ASCII is
// UTF-8 (what editors on Linux write), anything else is in the legacy code page. Lines end in
// CR LF when written and in CR LF, LF or CR when read.
namespace zelkova {

// How a text file is stored.
struct TextFileFormat {
    TextEncoding encoding = TextEncoding::Ansi;
    bool byteOrderMark = false; ///< the file starts with the encoding's byte-order mark

    friend bool operator==(const TextFileFormat&, const TextFileFormat&) = default;
};

// The format of a file's bytes: the UTF-8 mark EF BB BF, the UTF-16 marks FF FE (little endian)
// and FE FF (big endian); without a mark, UTF-8 when the bytes are well-formed UTF-8 and not all
// ASCII, else the legacy code page.
TextFileFormat detectTextFileFormat(QByteArrayView bytes);

// The byte-order mark of an encoding; empty for the legacy code page.
QByteArrayView byteOrderMark(TextEncoding encoding);

// Splits a text at CR LF, LF and CR. A break at the very end ends the last line without
// starting another, so "a\r\n" and "a" both give one line and an empty text gives none.
QStringList splitLines(QStringView text);

// The lines of a text file and how it was stored.
struct TextFileContent {
    QStringList lines;
    TextFileFormat format;
    /// False when some bytes did not decode and became U+FFFD: writing the lines back would
    /// destroy what the file held, so such a file is only read.
    bool lossless = true;
};

// Decodes the bytes of a text file: the format, then the lines (never fails; bytes that do not
// decode become U+FFFD and make lossless false).
TextFileContent parseTextFile(QByteArrayView bytes);

// The bytes of a text file and the format they are in.
struct TextFileBytes {
    QByteArray bytes;
    TextFileFormat format;
};

// The bytes for lines in a format: its mark, then every line followed by CR LF. A text the
// legacy code page cannot hold is stored as UTF-8 with a mark instead, so that no character is
// lost; the format of the result says which was used.
TextFileBytes serializeTextFile(const QStringList& lines, TextFileFormat format);

// Reads a text file of at most MaxTextFileBytes bytes.
Expected<TextFileContent, FileError> readTextFile(const QString& path);

// Replaces a text file with lines, as serializeTextFile gives them and as writeFileAtomically
// writes (the old file stays intact when writing fails). Returns the format written.
Expected<TextFileFormat, FileError> writeTextFile(
    const QString& path, const QStringList& lines, TextFileFormat format);

} // namespace zelkova
