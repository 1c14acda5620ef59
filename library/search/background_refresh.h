#pragma once

#include <atomic>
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

    // Starts refreshing the index file at indexPath from topFolders; does nothing while a refresh
    // runs. answerTimeout bounds the wait for each top folder.
    void start(const QString& indexPath, const QStringList& topFolders,
        std::chrono::milliseconds answerTimeout = RefreshOptions {}.answerTimeout);

    // True while a refresh runs.
    bool isRunning() const;

    // Stops a running refresh after its current folder and waits for it.
    void stop();

signals:
    // The index file is open and intact (made anew when it was not): readers may open it.
    void indexReady();
    // A batch of changes is in the index (or the count moved on); progress counts so far.
    void progressed(const zelkova::RefreshProgress& progress);
    // The refresh ended; progress is its total. indexReady came first unless the file could not
    // be opened at all.
    void finished(const zelkova::RefreshProgress& progress);

private:
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop {false};
};

} // namespace zelkova

Q_DECLARE_METATYPE(zelkova::RefreshProgress)
