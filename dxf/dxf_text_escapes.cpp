#include "dxf/dxf_text_escapes.h"

#include <QStringDecoder>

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

// Each round replaces every occurrence of one token, so it costs the string's length; a string
// built to hold many different tokens would take quadratic time. Past this much work the rest is
// decoded in one left-to-right pass, which gives the same text for every string that real
// drawings hold (escapes that neither overlap nor spell new escapes).
constexpr qsizetype WorkBudget = qsizetype {1} << 24;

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
    qsizetype work = 0;
    while (pos >= 0) {
        work += s.size();
        if (work > WorkBudget) {
            decodeLeftToRight(s, pos);
            return true;
        }
        const QString token = s.mid(pos, TokenLength);
        const QChar replacement(hexCode(QStringView(token).sliced(3)));
        s.replace(token, QString(replacement));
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
    QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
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
            const QString decoded = decoder.decode(QByteArrayView(bytes, 2));
            if (!decoder.hasError() && decoded.size() == 1 && decoded.at(0) != QChar::ReplacementCharacter
                && (code >> 8) >= 0x81) {
                out.append(QStringView(s).sliced(copied, pos - copied));
                out.append(decoded);
                copied = pos + MultiByteEscape.size() + 4;
                changed = true;
                pos = s.indexOf(MultiByteEscape, copied);
                continue;
            }
            decoder.resetState();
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
