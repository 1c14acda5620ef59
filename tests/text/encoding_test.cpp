/*
 * Tests decoding and encoding in the legacy code page (932 by default) and in UTF-8 and UTF-16,
 * the 932 byte count used for text widths, and how the code page is chosen from a setting or the
 * environment. Lossless encodings are decoded again to check the round trip.
 */
#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include "platform/text/encoding.h"
#include "tests/support/qt_print.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

// One row of the Shift-JIS decode table: the input bytes and the exact text expected, with U+FFFD
// where bytes form no character.
struct DecodeCase {
    const char* name;
    QByteArray bytes;
    QString text;
};

// Code page 932 as Windows decodes it; the legacy code page is 932 unless the environment says
// otherwise, and these tests run without ZELKOVA_CODEPAGE.
TEST(DecodeText, ShiftJis)
{
    // Invalid input is replaced rather than dropped: a lead byte with no valid trail gives one
    // U+FFFD and the next byte (a line break, a space) is decoded on its own, while an unassigned
    // two-byte pair gives a single U+FFFD.
    const DecodeCase cases[] = {
        {"empty", QByteArray(), QString()},
        {"ascii", "Gate valve 50A", u"Gate valve 50A"_s},
        {"half-width katakana", "\xB1\xDE\xDF", u"\uFF71\uFF9E\uFF9F"_s},
        {"hiragana", "\x82\xA0\x82\xA2", u"あい"_s},
        {"kanji with 0x5C as second byte", "\x95\x5C\x5C", u"表\\"_s},
        {"kanji from the second lead range", "\xE0\x40", u"漾"_s},
        {"Windows wave dash", "\x81\x60", u"\uFF5E"_s},
        {"NEC extension", "\x87\x40", u"①"_s},
        {"IBM extension", "\xFA\x40", u"ⅰ"_s},
        {"controls stay as they are", QByteArray("\x1A\x1C\x7F\x00\t", 5),
            QStringView(u"\x1A\x1C\x7F\0\t", 5).toString()},
        {"lone lead byte at the end", "A\x82", u"A\uFFFD"_s},
        {"lone lead byte only", "\x95", u"\uFFFD"_s},
        {"lead byte before a line break", "\x82\r\n", u"\uFFFD\r\n"_s},
        {"lead byte before a space", "\x82 B", u"\uFFFD B"_s},
        {"unassigned double byte",
            "\x85\x40"
            "A",
            u"\uFFFDA"_s},
        {"bytes that start nothing", "\x80\xA0\xFD\xFE\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"_s},
        {"bad byte between kanji", "\x95\x5C\x80\x95\x5C", u"表\uFFFD表"_s},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeText(c.bytes, TextEncoding::Ansi), c.text);
    }
}

// A decoder that kept state across calls would let a lead byte at the end of one line swallow
// the first byte of the next.
TEST(DecodeText, CallsAreIndependent)
{
    EXPECT_EQ(decodeText("A\x82", TextEncoding::Ansi), u"A\uFFFD"_s);
    EXPECT_EQ(decodeText("B", TextEncoding::Ansi), u"B"_s);
}

TEST(DecodeText, Unicode)
{
    struct Case {
        const char* name;
        TextEncoding encoding;
        QByteArray bytes;
        QString text;
    };
    // A UTF-8 sequence cut after two bytes gives two U+FFFD, an odd trailing byte in UTF-16 gives
    // one, and a leading UTF-8 mark is dropped from the text.
    const Case cases[] = {
        {"utf8", TextEncoding::Utf8, "\xE8\xA1\xA8\\", u"表\\"_s},
        {"utf8 bad byte", TextEncoding::Utf8,
            "a\xFF"
            "b",
            u"a\uFFFDb"_s},
        {"utf8 cut at the end", TextEncoding::Utf8, "a\xE8\xA1", u"a\uFFFD\uFFFD"_s},
        {"utf8 mark skipped", TextEncoding::Utf8, "\xEF\xBB\xBFx", u"x"_s},
        {"utf16le", TextEncoding::Utf16LE, QByteArray("\x68\x88\x5C\x00", 4), u"表\\"_s},
        {"utf16be", TextEncoding::Utf16BE, QByteArray("\x88\x68\x00\x5C", 4), u"表\\"_s},
        {"utf16le odd length", TextEncoding::Utf16LE,
            QByteArray("a\x00"
                       "b",
                3),
            u"a\uFFFD"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeText(c.bytes, c.encoding), c.text);
    }
}

TEST(EncodeText, ShiftJis)
{
    struct Case {
        const char* name;
        QString text;
        QByteArray bytes;
        bool lossless;
    };
    // Lossy cases leave the expected bytes empty and never compare them; only the flag is checked.
    // The NEC duplicate must encode as Windows chooses and decode back to the same character.
    const Case cases[] = {
        {"empty", QString(), QByteArray(), true},
        {"ascii and backslash", u"C:\\CAD"_s, "C:\\CAD", true},
        {"kanji with 0x5C as second byte", u"表"_s, "\x95\x5C", true},
        {"half-width katakana", u"\uFF71"_s, "\xB1", true},
        {"hiragana", u"あ"_s, "\x82\xA0", true},
        {"controls stay as they are", u"\x1A\x1C\x7F"_s, "\x1A\x1C\x7F", true},
        {"NEC duplicate written as Windows does", u"≒"_s, "\x81\xE0", true},
        {"Latin letter 932 lacks", u"caf\u00E9"_s, {}, false},
        {"character outside the BMP", u"\U0001F600"_s, {}, false},
        {"unpaired surrogate", QString(QChar(0xD800)), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EncodedText encoded = encodeText(c.text, TextEncoding::Ansi);
        EXPECT_EQ(encoded.lossless, c.lossless);
        if (c.lossless) {
            EXPECT_EQ(encoded.bytes, c.bytes);
            EXPECT_EQ(decodeText(encoded.bytes, TextEncoding::Ansi), c.text);
        }
    }
}

TEST(EncodeText, Unicode)
{
    const QString text = u"表\\ｱ\U0001F600"_s;
    // Each Unicode encoding can hold every character here, including one outside the BMP, so each
    // must be lossless and decode back unchanged; a lone surrogate is what makes UTF-8 lossy.
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        const EncodedText encoded = encodeText(text, encoding);
        EXPECT_TRUE(encoded.lossless);
        EXPECT_EQ(decodeText(encoded.bytes, encoding), text);
    }
    // UTF-16LE output carries no byte order mark: one character gives exactly its two bytes.
    EXPECT_EQ(encodeText(u"表"_s, TextEncoding::Utf16LE).bytes, QByteArray("\x68\x88", 2));
    EXPECT_FALSE(encodeText(QString(QChar(0xDC00)), TextEncoding::Utf8).lossless);
}

TEST(Cp932ByteCount, CountsDoubleBytesTwice)
{
    struct Case {
        const char* name;
        QString text;
        int bytes;
    };
    // Double-byte 932 characters count two and single-byte ones one, e.g. 弁 50A gives 2 + 1 + 1 +
    // 1 + 1 = 6; a character 932 cannot hold counts one, even one outside the BMP that takes two
    // UTF-16 units.
    const Case cases[] = {
        {"empty", QString(), 0},
        {"ascii", u"ABC 1"_s, 5},
        {"half-width katakana", u"\uFF71\uFF72"_s, 2},
        {"kanji and backslash", u"表\\"_s, 3},
        {"mixed", u"弁 50A"_s, 6},
        {"character 932 lacks counts one",
            u"\u00D8"
            "50"_s,
            3},
        {"character outside the BMP counts one", u"\U0001F600"_s, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932ByteCount(c.text), c.bytes);
    }
}

TEST(CodePageFromSetting, KnownNumbersOnly)
{
    struct Case {
        const char* value;
        int codePage;
    };
    // Spaces are trimmed and hexadecimal is read (0x4E4 is 1252), while an empty value, a name,
    // zero, a negative number or 99999 gives 932.
    const Case cases[] = {
        {"", 932},
        {"1252", 1252},
        {" 936 ", 936},
        {"0x4E4", 1252},
        {"65001", 65001},
        {"Shift_JIS", 932},
        {"0", 932},
        {"-1252", 932},
        {"99999", 932},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(codePageFromSetting(c.value), c.codePage);
    }
}

// Runs only in the ctest entry that starts the program with ZELKOVA_CODEPAGE=1252.
TEST(CodePageFromEnvironment, Windows1252)
{
    // Skipped unless the process was started with the variable set to 1252; every other test here
    // assumes the default 932.
    if (qgetenv("ZELKOVA_CODEPAGE") != "1252") {
        GTEST_SKIP() << "needs ZELKOVA_CODEPAGE=1252 (the text_tests.codepage_1252 entry sets it)";
    }
    EXPECT_EQ(ansiCodePage(), 1252);
    // Under 1252 the byte 0x80 decodes to the euro sign and controls pass through, while kanji
    // cannot be encoded at all.
    EXPECT_EQ(decodeText("caf\xE9 \x80\x1A", TextEncoding::Ansi), u"café €\x1A"_s);
    const EncodedText latin = encodeText(u"café"_s, TextEncoding::Ansi);
    EXPECT_TRUE(latin.lossless);
    EXPECT_EQ(latin.bytes, QByteArray("caf\xE9"));
    EXPECT_FALSE(encodeText(u"表"_s, TextEncoding::Ansi).lossless);
    // The byte count for text widths stays that of 932 whatever the legacy code page is.
    EXPECT_EQ(cp932ByteCount(u"表"_s), 2);
}

} // namespace
} // namespace zelkova
