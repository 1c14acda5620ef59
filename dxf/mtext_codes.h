#pragma once

#include <QString>
#include <QStringList>

// The inline formatting codes of MTEXT strings: the line breaks that split a string into lines,
// and the style codes that are dropped because the text drawing does not render them. Used by
// the text drawing and by the extents pass (which counts lines), hence kept free of any canvas.
namespace zelkova {

// s without its MTEXT formatting codes: braces that group, \O \L \~ \S ^I and the like, the
// codes with an argument up to their ";" (\f...; \H...; \C...; ...), and "\\" turned into "\".
QString StripMTextCodes(const QString& s);

// Splits s at the MTEXT line breaks (^J, \P, \p) into lines (emptied first); a trailing blank
// line and lines holding only "}" are left out. Returns the number of lines.
int SplitMTextLines(const QString& s, QStringList& lines);

} // namespace zelkova
