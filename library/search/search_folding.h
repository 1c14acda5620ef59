#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The text forms a search compares: a query word and a drawing's name, folder and description
// are folded the same way, so that the differences people type around do not matter.
namespace zelkova {

// Folds a text for searching: compatibility forms are unified (full-width letters and digits
// become half-width, half-width katakana and its separate voiced marks become the composed
// full-width katakana), letter case is folded, hiragana becomes katakana, a backslash becomes a
// slash (so that either path separator finds a folder), and every control character becomes a
// space. "ﾊﾞﾙﾌﾞ", "バルブ" and "ばるぶ" all fold to "バルブ"; "ＶＡＬＶＥ" and "Valve" to "valve".
QString foldForSearch(QStringView text);

// The words of a query, each folded: split at white space (the ideographic space included),
// empty words and repeats left out, in the order typed.
QStringList searchWordsOf(QStringView query);

} // namespace zelkova
