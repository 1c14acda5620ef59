#include "browser/drop_down_combo_box.h"

#include <QAbstractItemView>

namespace zelkova {

DropDownComboBox::DropDownComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

void DropDownComboBox::showPopup()
{
    emit dropDown();
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    if (popup != this && popup->width() < m_dropDownWidth) {
        popup->resize(m_dropDownWidth, popup->height());
    }
}

} // namespace zelkova
