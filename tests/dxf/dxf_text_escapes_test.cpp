#include <gtest/gtest.h>

#include "dxf/dxf_text_escapes.h"

namespace zelkova {
namespace {

struct EscapeCase {
    const char* name;
    std::u16string_view input;
    std::u16string_view expected;
};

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
        text += QStringLiteral("\\U+%1").arg(0x4E00 + i % 20000, 4, 16, QLatin1Char('0'));
    }
    const QString decoded = decodeTextEscapes(text);
    ASSERT_EQ(decoded.size(), 200000);
    EXPECT_EQ(decoded.at(0), QChar(0x4E00));
    EXPECT_EQ(decoded.at(19999), QChar(0x4E00 + 19999));
    EXPECT_EQ(decoded.at(199999), QChar(0x4E00 + 19999));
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
    EXPECT_EQ(drawing.BlkTextAry[0].str, QStringLiteral("\\U+0042"));
    DecodeBlkTextUnicode(drawing);
    EXPECT_EQ(drawing.BlkTextAry[0].str, QStringLiteral("B"));
}

} // namespace
} // namespace zelkova
