#pragma once

#include <functional>

#include <QApplication>
#include <QTimer>
#include <QWidget>

// Driving a modal dialog from a test: the dialog's own event loop runs the test's steps.
namespace zelkova::test {

// Runs act once dialog is the active modal window (a command may process pending events before
// it opens the dialog, so a plain zero timer could fire too early). The polling timer belongs to
// the dialog and ends with it.
inline void whenModal(QWidget& dialog, std::function<void()> act)
{
    auto* timer = new QTimer(&dialog);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, &dialog, [timer, &dialog, act = std::move(act)] {
        if (QApplication::activeModalWidget() != &dialog) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}

} // namespace zelkova::test
