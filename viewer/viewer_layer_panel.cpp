#include <QListWidget>
#include <QPainter>
#include <QThread>

#include "dxf/color_mapping.h"
#include "dxf/layer_lookup.h"
#include "platform/canvas/canvas.h"
#include "ui_marimo_zoomer_form.h"
#include "viewer/layer_list.h"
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
    QListWidget& list = *ui->CheckListBox1;
    list.clear();
    if (layers.empty()) {
        return;
    }
    list.setUpdatesEnabled(false);
    for (const LayerListItem& layer : SortedLayerItems(layers)) {
        // Made whole before it joins the list: each change to an item of the list looks the item
        // up in the list, which for an item not yet added is a search of the whole list.
        auto* item = new QListWidgetItem(layer.name);
        item->setData(Qt::UserRole, static_cast<uint>(layer.color));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(layer.checked ? Qt::Checked : Qt::Unchecked);
        list.addItem(item);
    }
    list.setUpdatesEnabled(true);
}

void TMarimoZoomerForm::toggleCurrentLayer()
{
    QListWidgetItem* item = ui->CheckListBox1->currentItem();
    if (m_load.running || item == nullptr) {
        return;
    }
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    item->setSelected(true);
    CheckListBox1Click();
}

void TMarimoZoomerForm::CheckListBox1Click()
{
    if (m_load.running) {
        return;
    }
    mvflag = false;
    QListWidget& list = *ui->CheckListBox1;
    // SetLayerVisible for every item, with the layers looked up by name once: a search per item
    // would take a list of a million layers hours.
    const LayerLookup layers(m_drawing->LayerAry);
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem* item = list.item(i);
        const int index = layers.indexOf(item->text());
        if (index >= 0) {
            m_drawing->LayerAry[static_cast<std::size_t>(index)].visible = item->checkState() == Qt::Checked;
        }
    }
    const QListWidgetItem* selected = list.currentItem();
    if (selected == nullptr || !selected->isSelected()) {
        return;
    }
    blinkLayer(selected->text());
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
    const QListWidgetItem* item = ui->CheckListBox1->item(index);
    if (item == nullptr) {
        return;
    }
    const int b = SwatchBorder(dispScale);
    const ScreenColor fill = SwatchColour(static_cast<ScreenColor>(item->data(Qt::UserRole).toUInt()));
    const auto qcolor = [](ScreenColor c) {
        return QColor(redOf(c), greenOf(c), blueOf(c));
    };
    // The swatch: from the item's left edge less b, its top plus b, to its right and bottom edges
    // less b.
    painter.fillRect(
        QRect(rect.left() - b, rect.top() + b, rect.width(), rect.height() - 2 * b), qcolor(fill));
    painter.setPen(qcolor(ContrastAciColor(fill)));
    painter.drawText(QRect(rect.left() + 4, rect.top() + b, rect.width(), rect.height()),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item->text());
}

} // namespace zelkova
