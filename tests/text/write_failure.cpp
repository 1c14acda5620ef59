/*
 * Makes file writes fail on purpose for a while and then undoes it, so tests can check how a
 * failed write is reported. allWriteFailures lists the kinds this platform can produce.
 * ScopedWriteFailure's constructor either strips the folder's owner write permission or lowers the
 * process's soft file-size limit, and records in m_active whether that took effect. The destructor
 * undoes the change.
 */
#include "tests/text/write_failure.h"

#include <QFile>
#include <QFileDevice>
#include <QTemporaryFile>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/resource.h>
#endif

namespace zelkova::test {

std::vector<WriteFailure> allWriteFailures()
{
#if defined(Q_OS_UNIX)
    return {WriteFailure::UnwritableFolder, WriteFailure::FileSizeLimit};
#else
    return {WriteFailure::UnwritableFolder};
#endif
}

const char* nameOf(WriteFailure failure)
{
    switch (failure) {
    case WriteFailure::UnwritableFolder:
        return "unwritable folder";
    case WriteFailure::FileSizeLimit:
        return "file size limit";
    }
    // Reached only for a value outside the enum's two cases.
    return "?";
}

ScopedWriteFailure::ScopedWriteFailure(WriteFailure failure, const QString& folder, qint64 fileSizeLimit)
    : m_failure(failure)
    , m_folder(folder)
{
    switch (failure) {
    case WriteFailure::UnwritableFolder: {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // The probe is a real create attempt: if it still opens (as it can for root), the folder
        // is not blocking writes and m_active stays false.
        QTemporaryFile probe(folder + QStringLiteral("/probe"));
        m_active = !probe.open();
        break;
    }
    case WriteFailure::FileSizeLimit: {
#if defined(Q_OS_UNIX)
        // Without this the kernel ends the process with SIGXFSZ instead of failing the write.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit {};
        // Only the soft limit changes and the hard limit is kept. If getrlimit fails, m_active
        // stays false and the destructor restores nothing.
        if (getrlimit(RLIMIT_FSIZE, &limit) == 0) {
            m_oldSoftLimit = static_cast<qint64>(limit.rlim_cur);
            limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
            m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
#else
        Q_UNUSED(fileSizeLimit);
#endif
        break;
    }
    }
}

ScopedWriteFailure::~ScopedWriteFailure()
{
    switch (m_failure) {
    case WriteFailure::UnwritableFolder:
        // Runs whether or not the failure took effect, and sets owner read, write and execute
        // rather than the folder's earlier permissions.
        QFile::setPermissions(
            m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        break;
    case WriteFailure::FileSizeLimit:
#if defined(Q_OS_UNIX)
        // m_oldSoftLimit holds a saved value only when setrlimit succeeded. SIGXFSZ stays ignored
        // afterwards.
        if (m_active) {
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(m_oldSoftLimit);
            setrlimit(RLIMIT_FSIZE, &limit);
        }
#endif
        break;
    }
}

} // namespace zelkova::test
