#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "platform/text/encoding.h"

// Conversion between Unicode and one legacy code page, for runs of text that hold no control
// character: Qt's converters (ICU) on Linux, the system's own on Windows, whose Qt has no ICU.
namespace zelkova {

// The code page that stands for the "system ANSI code page" when ZELKOVA_CODEPAGE names none:
// the system's own on Windows, 932 elsewhere.
int systemLegacyCodePage();

// Whether the converter knows the code page (a number from ZELKOVA_CODEPAGE).
bool legacyCodePageKnown(int codePage);

// Decodes bytes that start on a character boundary and hold no control byte (below 0x20, 0x7F):
// bytes that do not decode, among them a lead byte at the very end, become U+FFFD.
QString decodeLegacyRun(int codePage, QByteArrayView run);

// Encodes characters without a control character; those the code page cannot hold make
// lossless false.
EncodedText encodeLegacyRun(int codePage, QStringView run);

} // namespace zelkova
