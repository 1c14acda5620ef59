#include <QListView>
#include <QPainter>
#include <QThread>

#include "dxf/color_mapping.h"
#include "platform/canvas/canvas.h"
#include "ui_marimo_zoomer_form.h"
#include "viewer/layer_list.h"
#include "viewer/layer_list_model.h"
#include "viewer/marimo_zoomer_form.h"
#include "viewer/view_marks.h"

// The viewer's layer list: filled by a load, switching layers on and off, the blink of a clicked
// layer and the drawing of its items.
namespace zelkova {

namespace {

// The layer blink: how often, and how long each state shows.
constexpr int BlinkCount = 3;
constexpr unsigned long BlinkMilliseconds = 100;

} // namespace

void TMarimoZoomerForm::fillLayerList(const std::vector<LayerListItem>& layers)
{
    m_layerList->setLayers(SortedLayerItems(layers));
}

void TMarimoZoomerForm::toggleCurrentLayer()
{
    const QModelIndex current = ui->CheckListBox1->currentIndex();
    if (m_load.running || !current.isValid()) {
        return;
    }
    m_layerList->setChecked(current.row(), !m_layerList->layer(current.row()).checked);
    ui->CheckListBox1->selectionModel()->select(current, QItemSelectionModel::Select);
    CheckListBox1Click();
}

void TMarimoZoomerForm::CheckListBox1Click()
{
    if (m_load.running) {
        return;
    }
    mvflag = false;
    // SetLayerVisible for every item, through the layer each item was given at the load: a look-up
    // by name per click would take a list of a million layers seconds.
    std::vector<TLayer>& layers = m_drawing->LayerAry;
    for (int i = 0; i < m_layerList->rowCount(); ++i) {
        const LayerListItem& item = m_layerList->layer(i);
        if (item.layerIndex >= 0 && static_cast<std::size_t>(item.layerIndex) < layers.size()) {
            layers[static_cast<std::size_t>(item.layerIndex)].visible = item.checked;
        }
    }
    const QModelIndex selected = ui->CheckListBox1->currentIndex();
    if (!selected.isValid() || !ui->CheckListBox1->selectionModel()->isSelected(selected)) {
        return;
    }
    blinkLayer(m_layerList->layer(selected.row()).name);
}

void TMarimoZoomerForm::blinkLayer(const QString& layer)
{
    const auto drawLayer = [&] {
        Canvas canvas(ui->Image1->picture());
        return DrawLayerBlink(canvas, *m_drawing, m_view, viewImage(), g_CoSw, layer);
    };
    int count = 0;
    for (int k = 0; k < BlinkCount; ++k) {
        count = drawLayer();
        if (count <= 0) {
            break;
        }
        ui->Image1->repaint();
        QThread::msleep(BlinkMilliseconds);
        drawLayer(); // inverts the pixels back
        ui->Image1->repaint();
        if (k + 1 < BlinkCount) {
            QThread::msleep(BlinkMilliseconds);
        }
    }
    if (count > 0) {
        redrawInPlace();
        ui->Image1->repaint();
    }
}

void TMarimoZoomerForm::CheckListBox1DrawItem(QPainter& painter, int index, const QRect& rect, QStyle::State)
{
    if (index < 0 || index >= m_layerList->rowCount()) {
        return;
    }
    const LayerListItem& item = m_layerList->layer(index);
    const int b = SwatchBorder(dispScale);
    const ScreenColor fill = SwatchColour(item.color);
    const auto qcolor = [](ScreenColor c) {
        return QColor(redOf(c), greenOf(c), blueOf(c));
    };
    // The swatch: from the item's left edge less b, its top plus b, to its right and bottom edges
    // less b.
    painter.fillRect(
        QRect(rect.left() - b, rect.top() + b, rect.width(), rect.height() - 2 * b), qcolor(fill));
    painter.setPen(qcolor(ContrastAciColor(fill)));
    painter.drawText(QRect(rect.left() + 4, rect.top() + b, rect.width(), rect.height()),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item.name);
}

} // namespace zelkova
