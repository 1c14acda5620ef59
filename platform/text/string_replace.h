#pragma once

#include <QString>
#include <QStringView>

namespace zelkova {

// s with every occurrence of before (case-sensitive, found left to right, not overlapping)
// replaced by after: the result of QString::replace, built in one pass. QString::replace moves
// the rest of the string once per thousand matches when after is shorter than before, which
// makes a string of millions of matches take minutes.
QString replacedEvery(const QString& s, QStringView before, QStringView after);

} // namespace zelkova
