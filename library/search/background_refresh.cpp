#include "library/search/background_refresh.h"

#include <QMetaObject>
#include <QSqlDatabase>

#include "library/search/library_index.h"

namespace zelkova {

BackgroundRefresh::BackgroundRefresh(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<zelkova::RefreshProgress>();
}

BackgroundRefresh::~BackgroundRefresh()
{
    stop();
}

void BackgroundRefresh::stop()
{
    m_running = false;
    if (!m_thread) {
        return;
    }
    m_stop = true;
    m_thread->wait();
    m_thread.reset();
}

void BackgroundRefresh::post(quint64 run, std::function<void()> action)
{
    // Queued to this object's thread; a stop or a later start in between makes it stale. Events
    // still queued when this object is destroyed are dropped with it.
    QMetaObject::invokeMethod(
        this,
        [this, run, action = std::move(action)] {
            if (m_running && run == m_run) {
                action();
            }
        },
        Qt::QueuedConnection);
}

void BackgroundRefresh::finishRun(const RefreshProgress& total)
{
    // The worker posted this as its last step: its thread is ending, if not gone already.
    m_thread->wait();
    m_thread.reset();
    m_running = false;
    emit finished(total);
}

bool BackgroundRefresh::start(
    const QString& indexPath, const QStringList& topFolders, std::chrono::milliseconds answerTimeout)
{
    if (m_running) {
        return false;
    }
    // A thread that ended while its last post was still queued.
    stop();
    // The SQL drivers are looked up here, before the worker first opens the index: the look-up
    // lists the plugin folder through a wildcard, and the regular-expression matching behind it
    // leaves a thread-local object in the thread that ran it. With MinGW's emulated thread-locals
    // that object is destroyed after its storage has been freed when its thread ends; the worker's
    // exit then now and then crashes inside the thread-exit handlers and leaves a lock taken that
    // the process's own exit waits on for ever.
    QSqlDatabase::drivers();
    m_stop = false;
    m_running = true;
    const quint64 run = ++m_run;
    m_thread.reset(QThread::create([this, run, indexPath, topFolders, answerTimeout] {
        RefreshProgress total;
        {
            LibraryIndex index(indexPath);
            if (index.isOpen()) {
                post(run, [this] { emit indexReady(); });
                RefreshOptions options;
                options.answerTimeout = answerTimeout;
                options.stop = &m_stop;
                options.progress = [this, run](const RefreshProgress& progress) {
                    post(run, [this, progress] { emit progressed(progress); });
                };
                total = refreshLibraryIndex(index, topFolders, options);
            }
        }
        post(run, [this, total] { finishRun(total); });
    }));
    m_thread->start(QThread::LowPriority);
    return true;
}

} // namespace zelkova
