/*
 * Routes every message box through one replaceable object. messageBoxes() returns the installed
 * instance, or else a QMessageBox-based one created on first use. showInformation and askYesNo
 * build a MessageRequest for whichever is in use. The Qt implementation maps the request's icon,
 * caption, buttons and placement onto a modal QMessageBox and turns its result into a
 * MessageAnswer.
 */
#include "platform/widgets/message_boxes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace zelkova {

namespace {

QMessageBox::Icon iconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the enumerators, since each one returns above.
    return QMessageBox::NoIcon;
}

class QtMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer show(const MessageRequest& request) override
    {
        QMessageBox box(iconOf(request.icon),
            request.caption.isEmpty() ? QApplication::applicationName() : request.caption, request.text,
            request.yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, request.parent);
        box.setDefaultButton(request.yesNo ? QMessageBox::Yes : QMessageBox::Ok);
        if (request.centredOnScreen) {
            // Sized first so that frameGeometry holds the box's real size; centring would
            // otherwise use a stale size.
            box.adjustSize();
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                QRect frame = box.frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                box.move(frame.topLeft());
            }
        }
        const int answer = box.exec();
        // A box with only OK gives Ok whatever exec returned.
        if (!request.yesNo) {
            return MessageAnswer::Ok;
        }
        // Any result other than Yes, closing the box included, counts as No.
        return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
};

QtMessageBoxes& qtMessageBoxes()
{
    static QtMessageBoxes boxes;
    return boxes;
}

MessageBoxes* installedBoxes = nullptr;

} // namespace

MessageBoxes& messageBoxes()
{
    return installedBoxes != nullptr ? *installedBoxes : qtMessageBoxes();
}

void setMessageBoxes(MessageBoxes* boxes)
{
    installedBoxes = boxes;
}

void showInformation(QWidget* parent, const QString& caption, const QString& text, bool centredOnScreen)
{
    messageBoxes().show({parent, caption, text, MessageIcon::Information, false, centredOnScreen});
}

bool askYesNo(QWidget* parent, const QString& caption, const QString& text)
{
    return messageBoxes().show({parent, caption, text, MessageIcon::Question, true, false})
        == MessageAnswer::Yes;
}

} // namespace zelkova
