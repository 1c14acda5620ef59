#include "library/search/background_refresh.h"

#include <QMetaObject>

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

bool BackgroundRefresh::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void BackgroundRefresh::stop()
{
    if (!m_thread) {
        return;
    }
    m_stop = true;
    m_thread->wait();
    m_thread.reset();
}

void BackgroundRefresh::start(
    const QString& indexPath, const QStringList& topFolders, std::chrono::milliseconds answerTimeout)
{
    if (isRunning()) {
        return;
    }
    if (m_thread) {
        m_thread->wait();
    }
    m_stop = false;
    // Signals are emitted from the worker thread; receivers in the window's thread get them
    // queued, in order.
    m_thread.reset(QThread::create([this, indexPath, topFolders, answerTimeout] {
        RefreshProgress total;
        {
            LibraryIndex index(indexPath);
            if (index.isOpen()) {
                emit indexReady();
                RefreshOptions options;
                options.answerTimeout = answerTimeout;
                options.stop = &m_stop;
                options.progress = [this](const RefreshProgress& progress) {
                    emit progressed(progress);
                };
                total = refreshLibraryIndex(index, topFolders, options);
            }
        }
        emit finished(total);
    }));
    m_thread->start(QThread::LowPriority);
}

} // namespace zelkova
