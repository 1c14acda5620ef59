// The one-pass replacement gives what QString::replace gives.
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "platform/text/string_replace.h"

namespace zelkova::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The oracle: QString::replace on a copy, which is why s is taken by value.
QString reference(QString s, const QString& before, const QString& after)
{
    return s.replace(before, after);
}

TEST(ReplacedEvery, SameAsQStringReplace)
{
    // Overlapping patterns (aa, aba), an empty replacement and longer or shorter replacements
    // force the scan to resume after each match as QString::replace does; e.g. aaaa with aa to b
    // gives bb.
    const QString patterns[][2] = {
        {u"\\P"_s, u"\n"_s},
        {u"%%%"_s, u"%"_s},
        {u"aa"_s, u"b"_s},
        {u"a"_s, u"bcd"_s},
        {u"ab"_s, QString()},
        {u"aba"_s, u"x"_s},
    };
    const QString texts[]
        = {QString(), u"a"_s, u"aaaa"_s, u"ababab"_s, u"\\P\\P\\\\P"_s, u"%%%%%%%"_s, u"xyz"_s};
    for (const auto& [before, after] : patterns) {
        for (const QString& text : texts) {
            EXPECT_EQ(replacedEvery(text, before, after), reference(text, before, after)) << qPrintable(text);
        }
    }
    QRandomGenerator random(5);
    const QString alphabet = u"ab\\P%"_s;
    // Random strings over an alphabet holding the pattern characters; the fixed seed makes a
    // failure repeat, and ASSERT stops at the first.
    for (int i = 0; i < 3000; ++i) {
        QString text;
        const int length = random.bounded(0, 30);
        for (int k = 0; k < length; ++k) {
            text += alphabet.at(random.bounded(alphabet.size()));
        }
        const auto& [before, after] = patterns[random.bounded(static_cast<int>(std::size(patterns)))];
        ASSERT_EQ(replacedEvery(text, before, after), reference(text, before, after)) << qPrintable(text);
    }
}

} // namespace
} // namespace zelkova::test
