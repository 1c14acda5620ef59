#pragma once

#include <optional>

#include <QString>

#include "library/cad_inserter.h"
#include "library/dwg_conversion.h"

// What the user is told about the outcome of an insertion or a conversion: the one place where
// the engines' statuses become the messages' texts.
namespace zelkova {

struct StatusMessage {
    QString caption; ///< window title; empty gives the application's name
    QString text;
    bool critical = false; ///< an error's icon rather than an information's
    bool centredOnScreen = false; ///< centred on the screen rather than on the owner
};

// The message of an insertion; nothing for one that succeeded or stays silent.
std::optional<StatusMessage> messageOf(const InsertionStatus& status);

// The message of a conversion; nothing for one that succeeded or was ended by the program closing.
std::optional<StatusMessage> messageOf(const ConversionStatus& status);

} // namespace zelkova
