/*
 * Builds the result in one pass: it appends each stretch between matches and then the replacement,
 * and searches on from the end of the last match.
 */
#include "platform/text/string_replace.h"

namespace zelkova {

QString replacedEvery(const QString& s, QStringView before, QStringView after)
{
    if (before.isEmpty()) {
        return s;
    }
    qsizetype found = s.indexOf(before);
    if (found < 0) {
        return s;
    }
    QString out;
    // When after is longer, it reserves room for as many matches as could fit: s of 10, before of
    // 2 and after of 5 give 10 + 5 * 3 = 25.
    out.reserve(after.size() <= before.size()
            ? s.size()
            : s.size() + s.size() / before.size() * (after.size() - before.size()));
    qsizetype copied = 0;
    while (found >= 0) {
        out.append(QStringView(s).sliced(copied, found - copied));
        out.append(after);
        copied = found + before.size();
        found = s.indexOf(before, copied);
    }
    out.append(QStringView(s).sliced(copied));
    return out;
}

} // namespace zelkova
