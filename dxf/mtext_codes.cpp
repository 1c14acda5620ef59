#include "dxf/mtext_codes.h"

#include <utility>

#include "platform/text/string_replace.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// The letters after a backslash that start a code running up to the next ";".
bool isArgumentCodeLetter(QChar c)
{
    switch (c.unicode()) {
    case u'A':
    case u'C':
    case u'F':
    case u'H':
    case u'Q':
    case u'T':
    case u'W':
    case u'a':
    case u'c':
    case u'f':
    case u'h':
    case u'q':
    case u't':
    case u'w':
        return true;
    default:
        return false;
    }
}

// Blanks and control characters, as a trim removes them.
QString trimmedOfControls(const QString& s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s.at(first).unicode() <= u' ') {
        ++first;
    }
    while (last > first && s.at(last - 1).unicode() <= u' ') {
        --last;
    }
    return s.mid(first, last - first);
}

// Reads a quoted piece starting at the quote at pos: doubled quotes stand for one, a single
// quote ends it; pos ends after the closing quote (or at the end of s).
QString extractQuoted(const QString& s, qsizetype& pos)
{
    QString piece;
    ++pos;
    while (pos < s.size()) {
        if (s.at(pos) == u'"') {
            if (pos + 1 < s.size() && s.at(pos + 1) == u'"') {
                piece += u'"';
                pos += 2;
                continue;
            }
            ++pos;
            return piece;
        }
        piece += s.at(pos);
        ++pos;
    }
    return piece;
}

} // namespace

QString StripMTextCodes(const QString& s)
{
    // 1. Grouping braces go; escaped ones stay for step 2. The first character always stays.
    QString t;
    t.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (i > 0 && (c == u'{' || c == u'}') && s.at(i - 1) != u'\\') {
            continue;
        }
        t += c;
    }
    // 2. Escaped braces become plain braces. Every replacement of this function is built in one
    // pass (replacedEvery): QString::replace is quadratic in the matches when it shortens.
    t = replacedEvery(t, u"\\{", u"{");
    t = replacedEvery(t, u"\\}", u"}");
    // 3. Two-character codes without an argument; what follows them stays.
    for (const QStringView code : {u"\\O", u"\\o", u"\\L", u"\\l", u"\\~", u"\\S", u"\\s", u"^ ", u"^I"}) {
        t = replacedEvery(t, code, {});
    }
    // 4. Codes with an argument run up to and including the next ";" (or to the end). Copied
    // rather than removed in place, which would move the rest of the text once per code.
    QString kept;
    kept.reserve(t.size());
    qsizetype i = 0;
    while (i < t.size()) {
        if (t.at(i) == u'\\' && i + 1 < t.size() && isArgumentCodeLetter(t.at(i + 1))) {
            const qsizetype semicolon = t.indexOf(u';', i + 2);
            if (semicolon < 0) {
                break;
            }
            i = semicolon + 1;
            continue;
        }
        kept += t.at(i);
        ++i;
    }
    t = std::move(kept);
    // 5. An escaped backslash is one backslash.
    t = replacedEvery(t, u"\\\\", u"\\");
    // 6. Whatever opening brace is left.
    t.remove(u'{');
    return t;
}

int SplitMTextLines(const QString& s, QStringList& lines)
{
    lines.clear();
    // The three replacements in one pass: a line break made by one can never be part of another,
    // so each is found where the replacements one after the other would find it. (QString::replace
    // is quadratic in the matches when it shortens: an MTEXT of millions of \P took minutes.)
    QString text;
    text.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (i + 1 < s.size()) {
            const QChar next = s.at(i + 1);
            if ((c == u'^' && next == u'J') || (c == u'\\' && (next == u'P' || next == u'p'))) {
                text += u'\n';
                ++i;
                continue;
            }
        }
        text += c;
    }

    // Split at the line break only: empty pieces stay, a piece that starts with a double quote
    // is read as a quoted string, and a break at the very end adds one empty piece.
    qsizetype pos = 0;
    while (pos < text.size()) {
        QString piece;
        if (text.at(pos) == u'"') {
            piece = extractQuoted(text, pos);
        } else {
            const qsizetype start = pos;
            while (pos < text.size() && text.at(pos) != u'\n') {
                ++pos;
            }
            piece = text.mid(start, pos - start);
        }
        lines.append(piece);
        if (pos < text.size() && text.at(pos) == u'\n') {
            ++pos;
            if (pos == text.size()) {
                lines.append(QString());
            }
        }
    }

    if (!lines.isEmpty() && trimmedOfControls(lines.last()).isEmpty()) {
        lines.removeLast();
    }
    lines.removeIf([](const QString& line) { return trimmedOfControls(line) == u"}"; });
    return static_cast<int>(lines.size());
}

} // namespace zelkova
