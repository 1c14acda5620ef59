/*
 * Lays out the splash window at the display's scale: two labels and a coloured bar, with every
 * length given as at 100 % and scaled. The window is then centred on the primary screen.
 */
#include "app/marimo_start_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "browser/main_form_texts.h"
#include "browser/shape_widget.h"
#include "browser/window_fonts.h"
#include "platform/widgets/display_scale.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

TMarimoStartForm::TMarimoStartForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(u"MarimoStartForm"_s);
    const int scale = DisplayScalePercent();
    // Each length is passed through scaledPixels with the display's scale percent.
    const auto px = [scale](int length) {
        return scaledPixels(length, scale);
    };
    setFixedSize(px(281), px(75));

    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setFont(uiFont(16, scale));
    Label1->move(px(80), px(15));

    Label2 = new QLabel(texts::SplashLabel2, this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setFont(uiFont(16, scale));
    Label2->move(px(80), px(40));
    // Label2 is sized to its text now; Label1 is sized once the program start sets its text.
    Label2->adjustSize();

    Shape1 = new ShapeWidget(this);
    Shape1->setObjectName(u"Shape1"_s);
    Shape1->setBrushColor(QColor(58, 192, 237));
    Shape1->setPenColor(QColor(58, 192, 237));
    Shape1->setGeometry(px(16), px(15), px(17), px(44));

    // With no primary screen, the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
}

} // namespace zelkova
