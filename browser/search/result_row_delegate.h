#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace zelkova {

// Draws the search results as the list's own delegate does, in rows of one height that holds all
// the lines of a result in every font its characters are really drawn in. A widget font's own
// metrics are not enough: Japanese glyphs often come from a fallback font with a taller line.
class ResultRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Sizes the rows for texts, the rows' texts about to be shown (lines separated by '\n').
    void fitTo(const QStringList& texts);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // As many lines as the longest text, each holding every character of every text once: as
    // tall as any row's text can be, since a line is as tall as the tallest font it draws in.
    QString m_tallestText;
};

} // namespace zelkova
