#pragma once

#include <ostream>

#include <QByteArray>
#include <QString>
#include <QStringList>

// Readable GoogleTest failure output for Qt strings: texts in UTF-8 with control characters,
// surrogates and U+FFFD spelled as \u{XXXX}; bytes in hexadecimal. Found by argument-dependent
// lookup, so they live beside the Qt types in the global namespace.

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"';
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'"' || unit == u'\\') {
            *os << '\\' << static_cast<char>(unit);
        } else if (unit >= 0x20 && unit < 0x7F) {
            *os << static_cast<char>(unit);
        } else if (unit < 0x20 || unit == 0x7F || c.isSurrogate() || unit == 0xFFFD) {
            *os << "\\u{" << QByteArray::number(unit, 16).toUpper().constData() << '}';
        } else {
            *os << QString(c).toUtf8().constData();
        }
    }
    *os << '"';
}

inline void PrintTo(const QStringList& lines, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < lines.size(); ++i) {
        *os << (i == 0 ? "" : ", ");
        PrintTo(lines[i], os);
    }
    *os << '}';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '[' << bytes.toHex(' ').constData() << ']';
}
