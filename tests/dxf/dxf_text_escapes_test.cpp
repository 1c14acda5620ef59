/*
 * Checks decodeTextEscapes, which turns "\U+" escapes of hex digits and "\M+1" double-byte escapes
 * in a QString into characters. It uses a table of cases, a timing case of many different escapes,
 * and a reference decoder that works by repeated whole-string replacement. It also checks that
 * DecodeTextUnicode and DecodeBlkTextUnicode each change only their own table of a TDrawing. The
 * one table feeds both the parameterised test and the equivalence test, which skips "\M+1" rows
 * because the reference only handles "\U+".
 */
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "dxf/dxf_text_escapes.h"

namespace zelkova {
namespace {

// One row of the table. The name becomes the gtest case name through the instantiation's
// generator, so it must be unique and a valid identifier. Input and expected are UTF-16 views so
// rows can hold embedded NULs.
struct EscapeCase {
    const char* name;
    std::u16string_view input;
    std::u16string_view expected;
};

// Trace of replacement_completes_an_escape: "\U+005C" decodes to a backslash, which joins the
// following "U+0041" into a new escape that decodes to "A". A seven-character token that meets a
// non-hex character gives NUL, as in "\U+41xy" followed by "z!".
const EscapeCase EscapeCases[] = {
    {"no_escape", u"plain text", u"plain text"},
    {"hiragana_a", u"\\U+3042", u"\u3042"},
    {"embedded", u"x\\U+3042y", u"x\u3042y"},
    {"lower_case_hex_digits", u"\\U+00e9", u"\u00e9"},
    {"same_escape_twice_goes_at_once", u"\\U+3042-\\U+3042", u"\u3042-\u3042"},
    {"two_different_escapes", u"\\U+0041\\U+0042", u"AB"},
    {"at_the_end_becomes_nul", u"ab\\U+", std::u16string_view(u"ab\0", 3)},
    {"short_digits_at_the_end", u"\\U+41", u"A"},
    {"short_digits_take_the_next_characters", u"\\U+41xyz!", std::u16string_view(u"\0z!", 3)},
    {"lower_case_u_is_not_an_escape", u"\\u+3042", u"\\u+3042"},
    {"replacement_completes_an_escape", u"\\U+005CU+0041", u"A"},
    {"shift_jis_double_byte", u"\\M+182A0", u"\u3042"},
    {"shift_jis_with_5c_trail_byte", u"\\M+1955C", u"\u8868"},
    {"shift_jis_single_bytes_are_kept", u"\\M+14142", u"\\M+14142"},
    {"shift_jis_short_is_kept", u"\\M+182", u"\\M+182"},
};

class DecodeTextEscapes : public ::testing::TestWithParam<EscapeCase> { };

TEST_P(DecodeTextEscapes, DecodesAsSpecifiedByTheCase)
{
    const EscapeCase& c = GetParam();
    // The explicit sizes keep embedded NULs that a NUL-terminated conversion would cut off.
    const QString input = QString::fromUtf16(c.input.data(), static_cast<qsizetype>(c.input.size()));
    const QString expected = QString::fromUtf16(c.expected.data(), static_cast<qsizetype>(c.expected.size()));
    EXPECT_EQ(decodeTextEscapes(input), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeTextEscapes, ::testing::ValuesIn(EscapeCases),
    [](const ::testing::TestParamInfo<EscapeCase>& param) { return std::string(param.param.name); });

TEST(DecodeTextEscapes, ManyDifferentEscapesFinishQuickly)
{
    // Every round of replacement walks the string; a text made of many different escapes must
    // not take quadratic time.
    QString text;
    for (int i = 0; i < 200000; ++i) {
        // Cycles through 20000 code points from 0x4E00, each formatted as four lower-case hex
        // digits, so the text holds 20000 distinct tokens, each repeated ten times.
        text += QStringLiteral("\\U+%1").arg(0x4E00 + i % 20000, 4, 16, QLatin1Char('0'));
    }
    const QString decoded = decodeTextEscapes(text);
    ASSERT_EQ(decoded.size(), 200000);
    EXPECT_EQ(decoded.at(0), QChar(0x4E00));
    EXPECT_EQ(decoded.at(19999), QChar(0x4E00 + 19999));
    // Index 199999 wraps to 199999 % 20000 = 19999, the last code point of the cycle.
    EXPECT_EQ(decoded.at(199999), QChar(0x4E00 + 19999));
}

// The decoding as it is specified: replace every occurrence of the first escape's token, and
// again, until no escape is left; then the "\M+1" escapes, which the decoder handles apart.
QString repeatedReplacement(QString s)
{
    // Each round searches again from the start, so a replacement that forms a new "\U+" is decoded
    // in a later round.
    for (qsizetype pos = s.indexOf(u"\\U+"); pos >= 0; pos = s.indexOf(u"\\U+")) {
        // The token is the prefix plus up to four characters, or fewer at the end of the text. Any
        // non-hex character among them makes the code 0, so the token becomes NUL.
        const QString token = s.mid(pos, 7);
        uint code = 0;
        for (const QChar c : QStringView(token).sliced(3)) {
            const int digit = QStringLiteral("0123456789abcdef").indexOf(c, 0, Qt::CaseInsensitive);
            if (digit < 0) {
                code = 0;
                break;
            }
            code = code * 16 + static_cast<uint>(digit);
        }
        // Replaces every occurrence of the token at once, as the same_escape_twice_goes_at_once
        // row expects.
        s.replace(token, QString(QChar(static_cast<char16_t>(code))));
    }
    return s;
}

TEST(DecodeTextEscapes, OnePassGivesTheRepeatedReplacement)
{
    for (const EscapeCase& c : EscapeCases) {
        const QString input = QString::fromUtf16(c.input.data(), static_cast<qsizetype>(c.input.size()));
        if (!input.contains(u"\\M+1")) {
            EXPECT_EQ(decodeTextEscapes(input), repeatedReplacement(input)) << c.name;
        }
    }
    // Texts of real drawings: escapes among plain text, repeated or not.
    QRandomGenerator random(6);
    for (int i = 0; i < 500; ++i) {
        QString text;
        for (int k = random.bounded(1, 40); k > 0; --k) {
            if (random.bounded(2) == 0) {
                // Only 16 code points are used, so the same escape often repeats within a text.
                text += QStringLiteral("\\U+%1").arg(random.bounded(0x3000, 0x3010), 4, 16, QLatin1Char('0'));
            } else {
                text += QChar(static_cast<char16_t>(random.bounded(0x20, 0x7F)));
            }
        }
        ASSERT_EQ(decodeTextEscapes(text), repeatedReplacement(text)) << qPrintable(text);
    }
    // Hostile ones: escapes inside tokens, escapes that decode to "\\", "U" or "+", short digits.
    const QString alphabet = QStringLiteral("\\U+05C2B0a");
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int k = random.bounded(0, 24); k > 0; --k) {
            // One piece in four is a whole "\U+" prefix, so escapes and broken tokens are
            // frequent.
            text += random.bounded(4) == 0 ? QStringLiteral("\\U+")
                                           : QString(alphabet.at(random.bounded(alphabet.size())));
        }
        ASSERT_EQ(decodeTextEscapes(text), repeatedReplacement(text)) << qPrintable(text);
    }
}

TEST(DecodeTextUnicode, DecodesEachTableOnItsOwn)
{
    TDrawing drawing;
    drawing.TextAry.resize(1);
    drawing.TextAry[0].str = QStringLiteral("\\U+0041");
    drawing.BlkTextAry.resize(1);
    drawing.BlkTextAry[0].str = QStringLiteral("\\U+0042");
    DecodeTextUnicode(drawing);
    EXPECT_EQ(drawing.TextAry[0].str, QStringLiteral("A"));
    // The block text table stays encoded until its own pass runs.
    EXPECT_EQ(drawing.BlkTextAry[0].str, QStringLiteral("\\U+0042"));
    DecodeBlkTextUnicode(drawing);
    EXPECT_EQ(drawing.BlkTextAry[0].str, QStringLiteral("B"));
}

} // namespace
} // namespace zelkova
