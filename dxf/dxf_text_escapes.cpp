#include "dxf/dxf_text_escapes.h"

#include <algorithm>

#include "platform/text/legacy_codec.h"
#include "platform/text/string_replace.h"

namespace zelkova {

namespace {

constexpr QStringView UnicodeEscape = u"\\U+";
constexpr QStringView MultiByteEscape = u"\\M+1";
constexpr qsizetype TokenLength = 7; // "\U+" and four digits

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    return -1;
}

// The value of the hexadecimal digits, 0 when there are none or one is not a hex digit.
char16_t hexCode(QStringView digits)
{
    if (digits.isEmpty()) {
        return 0;
    }
    unsigned code = 0;
    for (const QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0) {
            return 0;
        }
        code = code * 16 + static_cast<unsigned>(d);
    }
    return static_cast<char16_t>(code);
}

// Decodes the escapes from the first one (at first) on in one left-to-right pass, when that gives
// what the repeated replacement gives: when no escape begins inside another's token and no
// escape decodes to a backslash, "U" or "+" (which could spell a new escape with its
// neighbours). Then every occurrence of a token stands where the pass meets a token, and each
// replacement leaves the other tokens as they are, so replacing one token everywhere at a time
// and decoding each token where it stands come to the same. Returns false, leaving s alone,
// for a string where they may differ.
bool decodeInOnePass(QString& s, qsizetype first)
{
    QString out;
    out.reserve(s.size());
    qsizetype copied = 0;
    qsizetype pos = first;
    while (pos >= 0) {
        const QStringView token = QStringView(s).sliced(pos).left(TokenLength);
        const qsizetype next = s.indexOf(UnicodeEscape, pos + 1);
        if (next >= 0 && next < pos + token.size()) {
            return false;
        }
        const char16_t code = hexCode(token.sliced(UnicodeEscape.size()));
        if (code == u'\\' || code == u'U' || code == u'+') {
            return false;
        }
        out.append(QStringView(s).sliced(copied, pos - copied));
        out.append(QChar(code));
        copied = pos + token.size();
        pos = next;
    }
    out.append(QStringView(s).sliced(copied));
    s = std::move(out);
    return true;
}

// The repeated replacement itself: each round replaces every occurrence of one token, so it costs
// the string's length, and a string that needs many rounds costs their product. Past this much
// work, in proportion to the length so that a file of such strings still reads in time linear
// in its size, the rest is decoded left to right. Only strings whose escapes overlap or spell
// new escapes come here, and those need few rounds.
qsizetype workBudget(qsizetype length)
{
    constexpr qsizetype Fixed = qsizetype {1} << 16;
    constexpr qsizetype PerCharacter = 32;
    constexpr qsizetype Most = qsizetype {1} << 24;
    return std::min(Most, Fixed + PerCharacter * length);
}

void decodeLeftToRight(QString& s, qsizetype from)
{
    QString out;
    out.reserve(s.size());
    out.append(QStringView(s).left(from));
    qsizetype i = from;
    while (i < s.size()) {
        if (QStringView(s).sliced(i).startsWith(UnicodeEscape)) {
            const QStringView token = QStringView(s).sliced(i).left(TokenLength);
            out.append(QChar(hexCode(token.sliced(3))));
            i += token.size();
        } else {
            out.append(s.at(i));
            ++i;
        }
    }
    s = std::move(out);
}

bool decodeUnicodeEscapes(QString& s)
{
    qsizetype pos = s.indexOf(UnicodeEscape);
    if (pos < 0) {
        return false;
    }
    if (decodeInOnePass(s, pos)) {
        return true;
    }
    const qsizetype budget = workBudget(s.size());
    qsizetype work = 0;
    while (pos >= 0) {
        work += s.size();
        if (work > budget) {
            decodeLeftToRight(s, pos);
            return true;
        }
        const QString token = s.mid(pos, TokenLength);
        const QChar replacement(hexCode(QStringView(token).sliced(3)));
        s = replacedEvery(s, token, QStringView(&replacement, 1));
        // Characters before pos are unchanged; a replacement can only complete an escape that
        // begins at most two characters before it.
        pos = s.indexOf(UnicodeEscape, std::max<qsizetype>(0, pos - 2));
    }
    return true;
}

// "\M+1XXXX": the two bytes XX XX of a code page 932 character. Tokens that do not decode to one
// character are left as they are.
bool decodeMultiByteEscapes(QString& s)
{
    qsizetype pos = s.indexOf(MultiByteEscape);
    if (pos < 0) {
        return false;
    }
    QString out;
    out.reserve(s.size());
    qsizetype copied = 0;
    bool changed = false;
    while (pos >= 0) {
        const QStringView digits = QStringView(s).sliced(pos + MultiByteEscape.size()).left(4);
        bool valid = digits.size() == 4;
        for (const QChar c : digits) {
            valid = valid && hexDigit(c) >= 0;
        }
        if (valid) {
            const unsigned code = hexCode(digits);
            const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            const QString decoded = decodeLegacyRun(932, QByteArrayView(bytes, 2));
            if (decoded.size() == 1 && decoded.at(0) != QChar::ReplacementCharacter && (code >> 8) >= 0x81) {
                out.append(QStringView(s).sliced(copied, pos - copied));
                out.append(decoded);
                copied = pos + MultiByteEscape.size() + 4;
                changed = true;
                pos = s.indexOf(MultiByteEscape, copied);
                continue;
            }
        }
        pos = s.indexOf(MultiByteEscape, pos + 1);
    }
    if (changed) {
        out.append(QStringView(s).sliced(copied));
        s = std::move(out);
    }
    return changed;
}

void decodeTable(std::vector<TTextBlk>& table)
{
    for (TTextBlk& text : table) {
        if (text.str.contains(u'\\')) {
            text.str = decodeTextEscapes(text.str);
        }
    }
}

} // namespace

QString decodeTextEscapes(const QString& text)
{
    QString s = text;
    const bool unicode = decodeUnicodeEscapes(s);
    const bool multiByte = decodeMultiByteEscapes(s);
    return unicode || multiByte ? s : text;
}

void DecodeTextUnicode(TDrawing& drawing)
{
    decodeTable(drawing.TextAry);
}

void DecodeBlkTextUnicode(TDrawing& drawing)
{
    decodeTable(drawing.BlkTextAry);
}

} // namespace zelkova
