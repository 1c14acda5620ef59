/*
 * Keeps the layer records in one vector and serves them to a list view. data maps name, check mark
 * and colour onto roles, and setData accepts only the check state role, passing it to setChecked,
 * which emits dataChanged only when the mark really changes. setLayers always resets through clear
 * first and then announces the whole new list as one insertion.
 */
#include "viewer/layer_list_model.h"

#include <utility>

namespace zelkova {

LayerListModel::LayerListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

LayerListModel::~LayerListModel() = default;

void LayerListModel::setLayers(std::vector<LayerListItem> layers)
{
    clear();
    if (layers.empty()) {
        return;
    }
    // Rows are announced as 0 to size − 1, so three layers insert rows 0 to 2; the empty case
    // returns above because 0 to −1 is not a valid range.
    beginInsertRows(QModelIndex(), 0, static_cast<int>(layers.size()) - 1);
    m_layers = std::move(layers);
    endInsertRows();
}

void LayerListModel::clear()
{
    beginResetModel();
    m_layers.clear();
    // shrink_to_fit also gives back the memory a large list held, not only its elements.
    m_layers.shrink_to_fit();
    endResetModel();
}

void LayerListModel::setChecked(int row, bool checked)
{
    // row is not checked here; callers must pass one in [0, rowCount()).
    LayerListItem& item = m_layers[static_cast<std::size_t>(row)];
    if (item.checked == checked) {
        return;
    }
    item.checked = checked;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
}

int LayerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_layers.size());
}

QVariant LayerListModel::data(const QModelIndex& index, int role) const
{
    // Invalid indices and indices with a parent get an empty variant, since a flat list has no
    // children.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const LayerListItem& item = layer(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return item.name;
    case Qt::CheckStateRole:
        return item.checked ? Qt::Checked : Qt::Unchecked;
    case Qt::UserRole:
        // The colour is cast to uint so that a QVariant can carry it.
        return static_cast<uint>(item.color);
    default:
        return {};
    }
}

bool LayerListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return false;
    }
    // Any state but Qt::Checked, partial included, clears the mark.
    setChecked(index.row(), qvariant_cast<Qt::CheckState>(value) == Qt::Checked);
    return true;
}

Qt::ItemFlags LayerListModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

} // namespace zelkova
