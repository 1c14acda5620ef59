/*
 * Checks the folding applied both to typed words and to stored text, and how a query is split into
 * words. Each FoldCases row asserts whether the folded typed word is a substring of the folded
 * stored text. The rows cover letter case, full-width forms, hiragana, katakana and half-width
 * kana, voicing marks and slashes, as well as pairs that must stay apart. WordsCases fixes what
 * searchWordsOf returns: blanks, including the ideographic space, separate words, each word comes
 * back folded, and repeats that fold alike are dropped.
 */
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "library/search/search_folding.h"

namespace {

using namespace Qt::Literals::StringLiterals;
using zelkova::foldForSearch;
using zelkova::searchWordsOf;

// found is the expected containment result; the false rows assert that folding does not merge the
// two texts.
struct FoldCase {
    const char* name;
    QString typed;
    QString stored;
    bool found;
};

// Every row: does the folded word typed occur in the folded text stored?
const FoldCase FoldCases[] = {
    {"letter_case", u"valve"_s, u"GATE-VALVE-01"_s, true},
    {"full_width_letters", u"ＶＡＬＶＥ"_s, u"valve"_s, true},
    {"full_width_digits", u"５０Ａ"_s, u"Gate 50a"_s, true},
    {"half_width_katakana_voiced", u"ﾊﾞﾙﾌﾞ"_s, u"仕切バルブ"_s, true},
    {"hiragana_finds_katakana", u"ばるぶ"_s, u"仕切バルブ"_s, true},
    {"katakana_finds_hiragana", u"バルブ"_s, u"ばるぶ"_s, true},
    {"half_width_finds_hiragana", u"ﾊﾞﾙﾌﾞ"_s, u"ばるぶ"_s, true},
    {"half_width_semi_voiced", u"ﾊﾟｲﾌﾟ"_s, u"ぱいぷ"_s, true},
    {"katakana_vu", u"ゔ"_s, u"ヴ"_s, true},
    {"small_kana", u"ぁ"_s, u"ァ"_s, true},
    {"long_vowel_mark", u"ﾎﾟﾝﾌﾟｰ"_s, u"ポンプー"_s, true},
    {"full_width_backslash_finds_slash", u"parts＼bolts"_s, u"parts/bolts"_s, true},
    {"backslash_finds_slash", u"parts\\bolts"_s, u"parts/bolts"_s, true},
    {"voiced_differs_from_plain", u"ﾊﾞﾙﾌﾞ"_s, u"ハルフ"_s, false},
    {"voiced_differs_from_semi_voiced", u"バルブ"_s, u"パルプ"_s, false},
    {"kanji_stays_itself", u"弁"_s, u"仕切バルブ"_s, false},
    {"latin_accent_kept", u"é"_s, u"e"_s, false},
};

class FoldTable : public ::testing::TestWithParam<FoldCase> { };

TEST_P(FoldTable, WordFoundInText)
{
    const FoldCase& c = GetParam();
    // Both sides are folded before the substring test, so a row passes only when the two folded
    // forms line up; on failure the message prints both folded forms.
    EXPECT_EQ(foldForSearch(c.stored).contains(foldForSearch(c.typed)), c.found)
        << "typed " << c.typed.toStdString() << " folded " << foldForSearch(c.typed).toStdString()
        << ", stored " << c.stored.toStdString() << " folded " << foldForSearch(c.stored).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folding, FoldTable, ::testing::ValuesIn(FoldCases),
    [](const ::testing::TestParamInfo<FoldCase>& row) { return std::string(row.param.name); });

TEST(Folding, ControlCharactersCannotJoinTwoFields)
{
    // The index keeps name, folder and description one a line; a line break inside a field
    // would let a word run across two of them.
    EXPECT_EQ(foldForSearch(u"a\nb\tc\x7f"_s), u"a b c "_s);
}

struct WordsCase {
    const char* name;
    QString query;
    QStringList words;
};

// In repeat_left_out all four words fold to two distinct forms, and each is kept once, in folded
// form: "Valve VALVE ﾊﾞﾙﾌﾞ ばるぶ" gives valve and バルブ, so kana of every kind folds to full-width
// katakana.
const WordsCase WordsCases[] = {
    {"empty", u""_s, {}},
    {"blanks_only", u"  \u3000 "_s, {}},
    {"two_words", u"valve 50A"_s, {u"valve"_s, u"50a"_s}},
    {"ideographic_space", u"バルブ\u3000５０Ａ"_s, {u"バルブ"_s, u"50a"_s}},
    {"leading_trailing_and_runs", u"  gate   valve  "_s, {u"gate"_s, u"valve"_s}},
    {"repeat_left_out", u"Valve VALVE ﾊﾞﾙﾌﾞ ばるぶ"_s, {u"valve"_s, u"バルブ"_s}},
    {"quotes_are_plain_characters", u"\"gate"_s, {u"\"gate"_s}},
};

class WordsTable : public ::testing::TestWithParam<WordsCase> { };

TEST_P(WordsTable, SplitAndFolded)
{
    EXPECT_EQ(searchWordsOf(GetParam().query), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Query, WordsTable, ::testing::ValuesIn(WordsCases),
    [](const ::testing::TestParamInfo<WordsCase>& row) { return std::string(row.param.name); });

} // namespace
