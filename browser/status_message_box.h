#pragma once

#include <optional>

#include "library/status_messages.h"

class QWidget;

namespace zelkova {

// Shows message, when there is one, in a message box owned by parent.
void showStatusMessage(QWidget* parent, const std::optional<StatusMessage>& message);

} // namespace zelkova
