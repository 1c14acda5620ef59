#pragma once

#include <QString>

#include "dxf/drawing_model.h"

// The escapes that DXF writers put in text strings for characters outside their code page.
namespace zelkova {

// Decodes the "\U+XXXX" escapes of one string: the first escape's token (the escape and the
// next four characters, or fewer at the end) becomes the one UTF-16 character of that
// hexadecimal code (0 when the digits are not hexadecimal) wherever the token occurs, until no
// "\U+" is left. Then each "\M+1XXXX" (a double-byte code page 932 character) becomes that
// character. Returns the string unchanged when it holds no escape.
QString decodeTextEscapes(const QString& text);

// Decodes the escapes in every text of the drawing (TextAry).
void DecodeTextUnicode(TDrawing& drawing);

// Decodes the escapes in every text of the block definitions (BlkTextAry).
void DecodeBlkTextUnicode(TDrawing& drawing);

} // namespace zelkova
