#pragma once

#include <vector>

#include <QAbstractListModel>

#include "dxf/load_sequence.h"

// The rows of the viewer's layer list, held as plain records: a list of a million layers costs
// one record per layer and no item object. A row shows the layer's name (display role), its check
// mark (check state role) and its screen colour (user role, as an unsigned number).
namespace zelkova {

class LayerListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayerListModel)

public:
    explicit LayerListModel(QObject* parent = nullptr);
    ~LayerListModel() override;

    // Replaces the rows by layers, in their order: the old rows go in one reset, the new ones
    // come in one insertion.
    void setLayers(std::vector<LayerListItem> layers);
    // Removes every row.
    void clear();

    // The layer of a row; row must lie in [0, rowCount()).
    const LayerListItem& layer(int row) const { return m_layers[static_cast<std::size_t>(row)]; }
    // Sets the check mark of a row, as a click on its check box does.
    void setChecked(int row, bool checked);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<LayerListItem> m_layers;
};

} // namespace zelkova
