/*
 * Gives every search result row the height of one sample text built from all the results. fitTo
 * collects each distinct character of the texts and the greatest line count into that sample.
 * sizeHint asks the style to size the sample with the row's own options and keeps the taller of
 * that and the base height. fitTo must run whenever the row texts change, before the view asks for
 * sizes.
 */
#include "browser/search/result_row_delegate.h"

#include <algorithm>

#include <QApplication>
#include <QSet>
#include <QStyle>

namespace zelkova {

void ResultRowDelegate::fitTo(const QStringList& texts)
{
    QSet<char32_t> seen;
    QString allCharacters;
    qsizetype lines = 0;
    for (const QString& text : texts) {
        // The line count is the newlines plus one, so "a\nb" counts 2.
        lines = std::max(lines, text.count(u'\n') + 1);
        for (const char32_t c : text.toUcs4()) {
            // Newlines are not characters to draw, and each other character is added only once,
            // however many texts hold it.
            if (c != U'\n' && !seen.contains(c)) {
                seen.insert(c);
                allCharacters += QString::fromUcs4(&c, 1);
            }
        }
    }
    m_tallestText.clear();
    for (qsizetype line = 0; line < lines; ++line) {
        if (line > 0) {
            // The lines are joined with QChar::LineSeparator, which Qt's text layout breaks lines
            // at.
            m_tallestText += QChar::LineSeparator;
        }
        m_tallestText += allCharacters;
    }
}

QSize ResultRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Before any fitTo, or after one whose texts held no characters, the base size stands.
    if (m_tallestText.isEmpty()) {
        return size;
    }
    // The style measures the tallest text as it lays out a row's own; the width stays the row's.
    QStyleOptionViewItem tallest = option;
    initStyleOption(&tallest, index);
    tallest.text = m_tallestText;
    const QWidget* widget = tallest.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    size.setHeight(std::max(
        size.height(), style->sizeFromContents(QStyle::CT_ItemViewItem, &tallest, QSize(), widget).height()));
    return size;
}

} // namespace zelkova
