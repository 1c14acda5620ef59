#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "platform/text/file_io.h"

// Ways to make file writes fail on purpose, to show that a failed write leaves the old file.
namespace zelkova::test {

enum class WriteFailure {
    UnwritableFolder, ///< the folder loses its write permission (does not stop root)
    FileSizeLimit, ///< the process may not grow any file beyond a few bytes (stops root as well)
};

// Every kind this platform can produce.
std::vector<WriteFailure> allWriteFailures();

const char* nameOf(WriteFailure failure);

// Makes writes fail while it lives and undoes that when it goes; keep it to the write itself,
// since the size limit also stops test output sent to a file.
class ScopedWriteFailure final {
public:
    ScopedWriteFailure(WriteFailure failure, const QString& folder, qint64 fileSizeLimit);
    ~ScopedWriteFailure();
    Q_DISABLE_COPY_MOVE(ScopedWriteFailure)

    // False when the failure could not be arranged (for example the folder stays writable).
    bool active() const { return m_active; }

private:
    WriteFailure m_failure;
    QString m_folder;
    bool m_active = false;
    qint64 m_oldSoftLimit = 0;
};

// Runs write() under every failure this platform can arrange in folder (files may grow to 64
// bytes) and expects each run to report WriteFailed. write() returns an Expected of FileError.
template <typename Write> void expectEveryWriteFailureReported(const QString& folder, Write write)
{
    for (const WriteFailure failure : allWriteFailures()) {
        SCOPED_TRACE(nameOf(failure));
        std::optional<bool> succeeded;
        std::optional<FileError::Code> code;
        {
            const ScopedWriteFailure scoped(failure, folder, 64);
            if (!scoped.active()) {
                continue; // an unwritable folder does not stop root
            }
            const auto result = write();
            succeeded = bool(result);
            if (!result) {
                code = result.error().code;
            }
        }
        EXPECT_EQ(succeeded, false);
        EXPECT_EQ(code, FileError::Code::WriteFailed);
    }
}

} // namespace zelkova::test
