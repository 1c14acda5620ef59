#pragma once

// A fake CAD program run on the test's X display (tests/stand_ins/fake_cad_x11, or
// tests/stand_ins/fake_cad_win32 under Wine), and what it received.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "cadlink/window_system.h"

namespace zelkova::test {

using namespace std::chrono_literals;

// Polls done until it holds or the time is up; true when it held.
template <typename Done> bool waitUntil(Done done, std::chrono::milliseconds timeout = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The log lines a fake CAD program writes for a typed text: one per character.
inline std::vector<std::string> charLines(const char* role, std::u16string_view text)
{
    std::vector<std::string> lines;
    for (const uint ch : QStringView(text).toUcs4()) {
        lines.push_back(std::string("char ") + role + ' ' + std::to_string(ch));
    }
    return lines;
}

inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// How a fake CAD program is started.
struct FakeCadLauncher {
    QString program; ///< the executable that runs
    QStringList leadingArguments; ///< before the fake's own arguments (the fake, for wine)
    bool windowsPaths = false; ///< the log's path is handed over as Wine sees it (Z:\...)
    std::chrono::milliseconds startTimeout = 30s; ///< for the window to appear (a busy machine is slow)
};

// One running fake CAD program whose window is on the desktop; ended when it goes out of scope.
class FakeCad {
public:
    // program is the fake's executable (tests/stand_ins/fake_cad_x11).
    FakeCad(const QString& program, WindowSystem& windows, const QString& className, const QString& title,
        const QStringList& options = {})
        : FakeCad(FakeCadLauncher {program, {}}, windows, className, title, options)
    {
    }

    FakeCad(const FakeCadLauncher& launcher, WindowSystem& windows, const QString& className,
        const QString& title, const QStringList& options = {})
        : m_windows(windows)
        , m_log(m_dir.filePath(QStringLiteral("received.log")))
    {
        const QString log
            = launcher.windowsPaths ? QStringLiteral("Z:") + QString(m_log).replace(u'/', u'\\') : m_log;
        m_process.start(
            launcher.program, launcher.leadingArguments + QStringList {log, className, title} + options);
        EXPECT_TRUE(m_process.waitForStarted()) << "the fake CAD program did not start";
        const std::u16string wanted = title.toStdU16String();
        EXPECT_TRUE(waitUntil(
            [&] {
                m_windows.enumTopLevelWindows([&](WindowId window) {
                    if (m_windows.windowText(window) == wanted) {
                        m_window = window;
                    }
                    return m_window == WindowId {};
                });
                return m_window != WindowId {};
            },
            launcher.startTimeout))
            << "the window of the fake CAD program did not appear; windows listed: " << listedTitles()
            << "; the program " << (m_process.state() == QProcess::Running ? "runs" : "ended") << ", "
            << m_process.readAllStandardError().toStdString();
        // The ready line is written once the window is shown, just before the program starts to
        // take messages.
        EXPECT_TRUE(waitUntil([&] { return QFile(m_log).size() > 0; }, launcher.startTimeout))
            << "the fake CAD program did not write its ready line";
        // The window manager gives a new window the focus when it gets to it; have that done
        // before the test begins, so that it cannot take the focus from the window under test.
        if (!options.contains(QStringLiteral("--minimised"))) {
            m_windows.bringToForeground(m_window);
        }
    }

    ~FakeCad()
    {
        m_process.kill();
        m_process.waitForFinished();
        // Gone from the window manager's list before the next test looks.
        waitUntil([&] { return !m_windows.isWindow(m_window); });
    }

    FakeCad(const FakeCad&) = delete;
    FakeCad& operator=(const FakeCad&) = delete;

    WindowId window() const { return m_window; }

    std::string listedTitles() const
    {
        QStringList titles;
        m_windows.enumTopLevelWindows([&](WindowId window) {
            titles.append(QString::fromStdU16String(m_windows.windowText(window)));
            return true;
        });
        return titles.join(u'|').toStdString();
    }

    // What arrived after the ready line.
    std::vector<std::string> received() const
    {
        std::vector<std::string> lines;
        QFile file(m_log);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                // The Windows fake writes its lines in text mode, ending them with CR LF.
                const QByteArray content = line.endsWith('\r') ? line.chopped(1) : line;
                if (!content.isEmpty() && !content.startsWith("ready")) {
                    lines.push_back(content.toStdString());
                }
            }
        }
        return lines;
    }

    // What arrived once count lines are there (or after a while, whatever arrived).
    std::vector<std::string> waitForReceived(std::size_t count) const
    {
        waitUntil([&] { return received().size() >= count; }, 5s);
        return received();
    }

private:
    WindowSystem& m_windows;
    QTemporaryDir m_dir;
    QString m_log;
    QProcess m_process;
    WindowId m_window {};
};

} // namespace zelkova::test
