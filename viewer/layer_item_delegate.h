#pragma once

#include <functional>

#include <QStyledItemDelegate>

// The owner drawing of the viewer's layer list: the item's check box is drawn by the style, the
// rest of the item by the window's handler, and the current item of a list that has the keyboard
// is framed; every item has the same fixed height.
namespace zelkova {

class LayerItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayerItemDelegate)

public:
    // Draws one item: the painter, the item's row, its rectangle right of the check box, its state.
    using DrawItem
        = std::function<void(QPainter& painter, int index, const QRect& rect, QStyle::State state)>;

    LayerItemDelegate(int itemHeight, DrawItem drawItem, QObject* parent = nullptr);
    ~LayerItemDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_itemHeight;
    DrawItem m_drawItem;
};

} // namespace zelkova
