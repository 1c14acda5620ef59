/*
 * Tests for StripMTextCodes and SplitMTextLines, driven by tables of named cases. Each case's name
 * goes into SCOPED_TRACE so a failing expectation reports it. Two further checks cover other
 * ground. One strips a very long text built from many short codes. The other compares splitting
 * raw text against splitting the same text after ^J, \P and \p have been turned into newlines,
 * over many random strings.
 */
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include "dxf/mtext_codes.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

// One stripping case: input text and the exact string StripMTextCodes must return for it.
struct StripCase {
    const char* name;
    QString input;
    QString expected;
};

TEST(StripMTextCodes, RemovesFormattingCodes)
{
    // A code with no closing ';' removes everything after it, as with "\C3xyz". A backslash before
    // a lower-case letter, or at the very end, is left as text.
    const StripCase cases[] = {
        {"font_group", u"{\\fArial|b0;Hello}"_s, u"Hello"_s},
        {"height_code", u"\\H2.5x;Big"_s, u"Big"_s},
        {"escaped_backslash", u"a\\\\b"_s, u"a\\b"_s},
        {"escaped_braces", u"\\{x\\}"_s, u"x}"_s},
        {"stacked_fraction_keeps_text", u"\\S1/2;"_s, u"1/2;"_s},
        {"caret_codes", u"x^Iy^ z"_s, u"xyz"_s},
        {"overline_underline", u"\\Lab\\lc\\Od\\o"_s, u"abcd"_s},
        {"code_without_semicolon_runs_to_end", u"ab\\C3xyz"_s, u"ab"_s},
        {"trailing_backslash_stays", u"ab\\"_s, u"ab\\"_s},
        {"lower_case_letter_not_a_code", u"\\b1;x"_s, u"\\b1;x"_s},
        {"first_brace_dropped_only_at_the_end", u"}a{b"_s, u"}ab"_s},
        {"japanese_text_unchanged", u"表示{\\C1;赤}"_s, u"表示赤"_s},
        {"empty", QString(), QString()},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StripMTextCodes(c.input), c.expected);
    }
}

// Stripping once moved the rest of the text for every code it removed, so a long MTEXT made of
// many short codes took minutes (shown by fuzz_mtext_codes with long inputs). Same result now.
TEST(StripMTextCodes, ManyCodesInOneLongText)
{
    // 200000 copies of "\A1;y" after an "x" must reduce to "x" followed by 200000 'y' characters.
    const int count = 200000;
    QString input = u"x"_s;
    QString expected = u"x"_s;
    for (int i = 0; i < count; ++i) {
        input += u"\\A1;y"_s;
        expected += u'y';
    }
    EXPECT_EQ(StripMTextCodes(input), expected);
    // "\H2" has no ';', so it runs to the end of the text and is removed, leaving the result
    // unchanged.
    EXPECT_EQ(StripMTextCodes(input + u"\\H2"_s), expected);
}

// One splitting case: input text and the exact lines SplitMTextLines must produce, whose count
// must also be its return value.
struct SplitCase {
    const char* name;
    QString input;
    QStringList expected;
};

TEST(SplitMTextLines, SplitsAtLineBreakCodes)
{
    // Both \P and \p break a line. A last line that is empty, blank or just "}" is dropped, but
    // empty lines inside stay. Inside quotes a doubled quote gives one quote character.
    const SplitCase cases[] = {
        {"trailing_break_dropped", u"A\\PB\\P"_s, {u"A"_s, u"B"_s}},
        {"lower_case_p_is_a_break", u"\\pxqc;ABC"_s, {QString(), u"xqc;ABC"_s}},
        {"closing_brace_line_dropped", u"A\\P}"_s, {u"A"_s}},
        {"caret_j", u"one^Jtwo^Jthree"_s, {u"one"_s, u"two"_s, u"three"_s}},
        {"empty_lines_inside_stay", u"A\\P\\PB"_s, {u"A"_s, QString(), u"B"_s}},
        {"blank_last_line_dropped", u"A\\P  "_s, {u"A"_s}},
        {"brace_line_inside_dropped", u"A\\P }\\PB"_s, {u"A"_s, u"B"_s}},
        {"quoted_piece", u"\"a\"\"b\"\\Pc"_s, {u"a\"b"_s, u"c"_s}},
        {"text_after_closing_quote_is_a_piece", u"\"ab\"cd"_s, {u"ab"_s, u"cd"_s}},
        {"empty_string", QString(), {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The output list starts with a "stale" entry, so a function that appended instead of
        // replacing the list would fail the comparison.
        QStringList lines {u"stale"_s};
        EXPECT_EQ(SplitMTextLines(c.input, lines), c.expected.size());
        EXPECT_EQ(lines, c.expected);
    }
}

// The line breaks are replaced in one pass, as the three replacements one after the other would
// (the splitting is then that of a string without codes).
TEST(SplitMTextLines, OnePassGivesTheThreeReplacements)
{
    // Fixed seed 7 makes every run test the same 20000 strings, so a failure can be reproduced.
    QRandomGenerator random(7);
    // The alphabet holds the pieces of the break codes plus quotes, a brace and a space, so random
    // strings of 0 to 19 characters mix codes with the cases that drop or join lines.
    const QString alphabet = u"^J\\Pp\"a} "_s;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int k = random.bounded(0, 20); k > 0; --k) {
            text += alphabet.at(random.bounded(alphabet.size()));
        }
        QString replaced = text;
        // Replacement order is ^J, then \P, then \p; the one-pass split must match this order.
        replaced.replace(u"^J"_s, u"\n"_s).replace(u"\\P"_s, u"\n"_s).replace(u"\\p"_s, u"\n"_s);
        QStringList lines;
        QStringList expected;
        // ASSERT stops at the first mismatch and prints that text, rather than reporting thousands
        // of failures.
        ASSERT_EQ(SplitMTextLines(text, lines), SplitMTextLines(replaced, expected)) << qPrintable(text);
        ASSERT_EQ(lines, expected) << qPrintable(text);
    }
}

} // namespace
} // namespace zelkova
