/*
 * Turns an optional status message into a message box: no message shows nothing, and the critical
 * flag picks the critical icon over the information icon.
 */
#include "browser/status_message_box.h"

#include "platform/widgets/message_boxes.h"

namespace zelkova {

void showStatusMessage(QWidget* parent, const std::optional<StatusMessage>& message)
{
    if (!message) {
        return;
    }
    messageBoxes().show({parent, message->caption, message->text,
        message->critical ? MessageIcon::Critical : MessageIcon::Information, false,
        message->centredOnScreen});
}

} // namespace zelkova
