#include "browser/drop_down_combo_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace zelkova {

namespace {

// Lists that drop below their box with at most maxVisibleItems rows and a scroll bar. Fusion's
// own pop-up list opens over the box as tall as the screen and ignores that limit.
class DropDownListStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

DropDownComboBox::DropDownComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // Over the application's style: a proxy without a base would draw with the platform's own
    // (the native look on Windows), the light field of which leaves the program's pale text
    // unreadable.
    auto* listStyle = new DropDownListStyle(QStyleFactory::create(QApplication::style()->name()));
    listStyle->setParent(this);
    setStyle(listStyle);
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
