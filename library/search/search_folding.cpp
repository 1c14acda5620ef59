/*
 * Folds text into the form that search compares and splits a query into folded words.
 * foldForSearch does the normal form and the case fold, then foldedUnit rewrites single UTF-16
 * units.
 */
#include "library/search/search_folding.h"

namespace zelkova {

namespace {

constexpr char16_t FirstHiragana = 0x3041; // ぁ
constexpr char16_t LastHiragana = 0x3096; // ゖ
constexpr char16_t HiraganaIterationMark = 0x309D; // ゝ
constexpr char16_t VoicedHiraganaIterationMark = 0x309E; // ゞ
constexpr char16_t KatakanaOffset = 0x60; // ア (U+30A2) - あ (U+3042)

// Hiragana and its two iteration marks move up by KatakanaOffset to the matching katakana. Control
// characters and DEL become spaces, and since this runs after the case fold, they split words.
char16_t foldedUnit(char16_t c)
{
    if ((c >= FirstHiragana && c <= LastHiragana) || c == HiraganaIterationMark
        || c == VoicedHiraganaIterationMark) {
        return static_cast<char16_t>(c + KatakanaOffset);
    }
    if (c == u'\\') {
        return u'/';
    }
    if (c < 0x20 || c == 0x7F) {
        return u' ';
    }
    return c;
}

} // namespace

QString foldForSearch(QStringView text)
{
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Most names are plain ASCII: the normal form and the case fold need no tables for them.
    QString folded = ascii ? text.toString().toLower()
                           : text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
    for (QChar& c : folded) {
        c = QChar(foldedUnit(c.unicode()));
    }
    return folded;
}

QStringList searchWordsOf(QStringView query)
{
    const QString folded = foldForSearch(query);
    QStringList words;
    qsizetype start = -1;
    // Running i up to the size itself lets the end of the text close the last word. For "ab  AB
    // ab" the folded words are just "ab", since repeats are dropped.
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool space = i == folded.size() || folded[i].isSpace();
        if (space && start >= 0) {
            const QString word = folded.sliced(start, i - start);
            if (!words.contains(word)) {
                words.append(word);
            }
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

} // namespace zelkova
