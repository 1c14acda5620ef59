#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include "library/search/library_refresh.h"

// The refresh of the search index on a thread of its own, so that a window never waits for it.
namespace zelkova {

class BackgroundRefresh final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackgroundRefresh)

public:
    explicit BackgroundRefresh(QObject* parent = nullptr);
    // Stops a running refresh after its current folder and waits for its thread.
    ~BackgroundRefresh() override;

    // Starts refreshing the index file at indexPath from topFolders; answerTimeout bounds the
    // wait for each top folder. Returns false, doing nothing, while a refresh runs.
    bool start(const QString& indexPath, const QStringList& topFolders,
        std::chrono::milliseconds answerTimeout = RefreshOptions {}.answerTimeout);

    // True from start until finished is emitted or stop returns.
    bool isRunning() const { return m_running; }

    // Stops a running refresh after its current folder and waits for it. No signal of that
    // refresh comes after this.
    void stop();

    // The signals are emitted on this object's thread (it needs an event loop), only for the
    // refresh now running: when finished comes, the refresh's thread has ended and isRunning is
    // false, so a receiver may start the next one at once.
signals:
    // The index file is open and intact (made anew when it was not): readers may open it.
    void indexReady();
    // A batch of changes is in the index (or the count moved on); progress counts so far.
    void progressed(const zelkova::RefreshProgress& progress);
    // The refresh ended; progress is its total. indexReady came first unless the file could not
    // be opened at all.
    void finished(const zelkova::RefreshProgress& progress);

private:
    // Has action run on this object's thread, unless the refresh numbered run is over by then.
    void post(quint64 run, std::function<void()> action);
    void finishRun(const RefreshProgress& total);

    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop {false};
    // The number of the latest refresh; what an earlier one posted is dropped.
    quint64 m_run = 0;
    bool m_running = false;
};

} // namespace zelkova

Q_DECLARE_METATYPE(zelkova::RefreshProgress)
