#pragma once

#include <vector>

#include <QString>

#include "library/cad_inserter.h"
#include "library/status_messages.h"

namespace zelkova::test {

// Records the message the window would show for each insertion status it is handed, and passes
// the outcome on: EXPECT_EQ(shown(inserter.insertDrawing(...)), InsertionOutcome::Delivered).
struct ShownMessages {
    InsertionOutcome operator()(const InsertionStatus& status)
    {
        if (const auto message = messageOf(status)) {
            texts.push_back(message->text);
        }
        return status.outcome;
    }

    std::vector<QString> texts;
};

} // namespace zelkova::test
