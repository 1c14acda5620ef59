/*
 * Paints each layer-list row in two parts: the style draws the check indicator where it places it
 * for the item, and the owner's DrawItem callback draws everything to its right, over a highlight
 * fill when the row is selected. The painter is saved around the callback so nothing it changes
 * reaches the focus frame or later rows. sizeHint keeps the style's width but forces the height
 * given at construction.
 */
#include "viewer/layer_item_delegate.h"

#include <utility>

#include <QApplication>
#include <QPainter>

namespace zelkova {

LayerItemDelegate::LayerItemDelegate(int itemHeight, DrawItem drawItem, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_itemHeight(itemHeight)
    , m_drawItem(std::move(drawItem))
{
}

LayerItemDelegate::~LayerItemDelegate() = default;

void LayerItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    // initStyleOption copies the row's check state from the model into item, which the indicator's
    // state below is built from.
    initStyleOption(&item, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
    QStyleOptionViewItem checkOption = item;
    checkOption.rect = check;
    // Focus is removed from the indicator so the style draws no focus mark inside the check box;
    // the whole row is framed below instead.
    checkOption.state = checkOption.state & ~QStyle::State_HasFocus;
    checkOption.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &checkOption, painter, widget);

    QRect rect = option.rect;
    // The callback's area starts 2 pixels right of the indicator: for an indicator ending at x =
    // 17, drawing starts at x = 19.
    rect.setLeft(check.right() + 2);
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(rect, option.palette.highlight());
    }
    painter->save();
    m_drawItem(*painter, index.row(), rect, option.state);
    painter->restore();
    if (option.state & QStyle::State_HasFocus) {
        // The swatch covers the selection's colour, so the current item is framed by a dotted
        // line that inverts what it crosses and shows on every colour.
        painter->save();
        painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // The rectangle is shrunk by one so the 1-pixel pen's right and bottom edges stay inside
        // the row.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

QSize LayerItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_itemHeight);
    return size;
}

} // namespace zelkova
