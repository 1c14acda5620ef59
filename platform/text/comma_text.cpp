/*
 * Splits a line into fields separated by commas or by runs of spaces and control characters;
 * quoted fields may hold both.
 */
#include "platform/text/comma_text.h"

namespace zelkova {

namespace {

bool isSeparatorSpace(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

QStringList splitCommaText(QStringView line)
{
    // Anything from the first NUL on is ignored.
    const qsizetype nul = line.indexOf(QChar(u'\0'));
    if (nul >= 0) {
        line = line.first(nul);
    }
    const qsizetype size = line.size();
    const auto skipSpaces = [&](qsizetype pos) {
        while (pos < size && isSeparatorSpace(line[pos])) {
            ++pos;
        }
        return pos;
    };

    QStringList fields;
    qsizetype pos = skipSpaces(0);
    while (pos < size) {
        QString field;
        // A quoted field runs to the next lone quote or to the line's end; a doubled quote gives
        // one quote.
        if (line[pos] == u'"') {
            ++pos;
            while (pos < size) {
                if (line[pos] == u'"') {
                    if (pos + 1 < size && line[pos + 1] == u'"') {
                        field += u'"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                field += line[pos];
                ++pos;
            }
        } else {
            const qsizetype start = pos;
            // A comma right here yields an empty field, so ,x gives an empty field and then x.
            while (pos < size && line[pos].unicode() > 32 && line[pos] != u',') {
                ++pos;
            }
            field = line.sliced(start, pos - start).toString();
        }
        fields.append(field);
        pos = skipSpaces(pos);
        if (pos < size && line[pos] == u',') {
            ++pos;
            // A trailing comma still adds an empty last field.
            if (pos == size) {
                fields.append(QString());
            }
            pos = skipSpaces(pos);
        }
    }
    return fields;
}

} // namespace zelkova
