#pragma once

class QWidget;

// The main window stays above the CAD program; dialogs opened from it lift that state while
// they are open, so that they are not hidden behind it, and put it back afterwards.
namespace zelkova {

// Sets or clears the stay-on-top flag of a top-level window, keeping it visible if it was.
void setStayOnTop(QWidget& window, bool onTop);

bool isStayOnTop(const QWidget& window);

// Lifts the stay-on-top state of a window for its lifetime and restores the earlier state.
class StayOnTopLifted final {
public:
    explicit StayOnTopLifted(QWidget& window);
    ~StayOnTopLifted();
    StayOnTopLifted(const StayOnTopLifted&) = delete;
    StayOnTopLifted& operator=(const StayOnTopLifted&) = delete;

private:
    QWidget& m_window;
    bool m_wasOnTop;
};

} // namespace zelkova
