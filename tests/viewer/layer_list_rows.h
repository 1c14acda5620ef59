#pragma once

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QStyleOptionViewItem>

// What the viewer's layer list shows, read through the list's model and view as a user sees it:
// the rows' names, check marks, colours and rectangles, and the current row.
namespace zelkova::test::viewer {

inline int layerRows(const QListView& list)
{
    return list.model()->rowCount();
}

inline QModelIndex layerRow(const QListView& list, int row)
{
    return list.model()->index(row, 0);
}

inline QString layerName(const QListView& list, int row)
{
    return layerRow(list, row).data(Qt::DisplayRole).toString();
}

inline Qt::CheckState layerCheck(const QListView& list, int row)
{
    return layerRow(list, row).data(Qt::CheckStateRole).value<Qt::CheckState>();
}

inline uint layerColour(const QListView& list, int row)
{
    return layerRow(list, row).data(Qt::UserRole).toUInt();
}

inline Qt::ItemFlags layerFlags(const QListView& list, int row)
{
    return list.model()->flags(layerRow(list, row));
}

inline QRect layerRect(const QListView& list, int row)
{
    return list.visualRect(layerRow(list, row));
}

inline int currentLayerRow(const QListView& list)
{
    return list.currentIndex().row();
}

inline bool currentLayerSelected(const QListView& list)
{
    return list.currentIndex().isValid() && list.selectionModel()->isSelected(list.currentIndex());
}

// The check box of a row, where the style draws it.
inline QRect layerCheckRect(const QListView& list, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = layerRect(list, row);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
}

} // namespace zelkova::test::viewer
