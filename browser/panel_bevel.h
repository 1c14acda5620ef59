#pragma once

#include <QFrame>

// The raised bevel of a grid cell's panel: raised for every cell but the one pointed at.
namespace zelkova {

inline bool hasBevel(const QFrame* panel)
{
    return panel->frameShape() != QFrame::NoFrame;
}

inline void setBevel(QFrame* panel, bool raised)
{
    if (hasBevel(panel) == raised) {
        return;
    }
    if (raised) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
    } else {
        panel->setFrameShape(QFrame::NoFrame);
    }
}

} // namespace zelkova
