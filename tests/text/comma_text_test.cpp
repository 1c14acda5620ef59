/*
 * Checks splitCommaText against a table of description-file lines covering separators, quoting,
 * empty fields and early termination; each case runs under SCOPED_TRACE so a failure names its
 * case.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/text/comma_text.h"
#include "tests/support/qt_print.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(SplitCommaText, DescriptionFileLines)
{
    struct Case {
        const char* name;
        QString line;
        QStringList fields;
    };
    // The expected lists tell a null field from no field: a trailing comma yields one empty field,
    // while a comma followed only by a space yields none. The NUL case is built with an explicit
    // length of 6 so that ",c" really sits after the NUL inside the string, which makes the
    // splitter itself responsible for stopping there.
    const Case cases[] = {
        {"empty line", QString(), {}},
        {"blank line", u" \t "_s, {}},
        {"key and description", u"VALVE-01,Gate"_s, {u"VALVE-01"_s, u"Gate"_s}},
        {"spaces separate too", u"VALVE-01,Gate valve 50A"_s,
            {u"VALVE-01"_s, u"Gate"_s, u"valve"_s, u"50A"_s}},
        {"quoted description stays whole", u"VALVE-01,\"Gate valve 50A\""_s,
            {u"VALVE-01"_s, u"Gate valve 50A"_s}},
        {"doubled quotes inside quotes", u"K,\"say \"\"hi\"\", then,go\""_s,
            {u"K"_s, u"say \"hi\", then,go"_s}},
        {"skeleton entry: trailing comma gives an empty field", u"VALVE-01,"_s, {u"VALVE-01"_s, QString()}},
        {"comma then space at the end gives nothing more", u"VALVE-01, "_s, {u"VALVE-01"_s}},
        {"comma alone", u","_s, {QString(), QString()}},
        {"empty field between commas", u"a,,b"_s, {u"a"_s, QString(), u"b"_s}},
        {"space between commas", u"a, ,b"_s, {u"a"_s, QString(), u"b"_s}},
        {"spaces around the comma", u"  a  ,  b  "_s, {u"a"_s, u"b"_s}},
        {"tab and other controls separate",
            u"a\tb\x1F"
            "c"_s,
            {u"a"_s, u"b"_s, u"c"_s}},
        {"ideographic space does not separate", u"弁\u3000A,説明"_s, {u"弁\u3000A"_s, u"説明"_s}},
        {"commented entry", u"//VALVE-01,Gate"_s, {u"//VALVE-01"_s, u"Gate"_s}},
        {"empty quoted key", u"\"\",x"_s, {QString(), u"x"_s}},
        {"text right after a closing quote is a new field", u"\"a\"b,c"_s, {u"a"_s, u"b"_s, u"c"_s}},
        {"quote inside an unquoted field is kept", u"a\"b,c"_s, {u"a\"b"_s, u"c"_s}},
        {"unclosed quote runs to the end", u"K,\"open, text"_s, {u"K"_s, u"open, text"_s}},
        {"lone quote", u"\""_s, {QString()}},
        {"text ends at NUL", QStringView(u"a,b\0,c", 6).toString(), {u"a"_s, u"b"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole QStringLists are compared, so an extra or missing empty field fails just as a
        // wrong value does.
        EXPECT_EQ(splitCommaText(c.line), c.fields);
    }
}

} // namespace
} // namespace zelkova
