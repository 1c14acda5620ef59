#include "platform/text/file_io.h"

#include <algorithm>
#include <utility>

#include <QFile>
#include <QSaveFile>

#include "platform/text/file_names.h"

namespace zelkova {

namespace {

Unexpected<FileError> failure(FileError::Code code, const QFileDevice& file)
{
    return makeUnexpected(FileError {code, file.errorString()});
}

} // namespace

Expected<QByteArray, FileError> readWholeFile(const QString& path, qint64 maxBytes)
{
    QFile file;
    const FileKind kind = openForReading(file, path);
    if (kind == FileKind::Missing) {
        return makeUnexpected(FileError {FileError::Code::NotFound, QStringLiteral("No such file")});
    }
    if (kind != FileKind::Regular) {
        // Not opened: a pipe would block the read until something writes into it.
        return makeUnexpected(FileError {FileError::Code::OpenFailed, fileKindProblem(kind)});
    }
    if (!file.isOpen()) {
        return failure(FileError::Code::OpenFailed, file);
    }
    // Read up to one byte more than allowed, so that a file that grows while it is read is
    // bounded as well. The steps are sized by the file: one read of the whole allowance would
    // reserve that much memory for every small file.
    const qint64 limit = maxBytes + 1;
    const qint64 step = std::min(std::max<qint64>(file.size() + 1, 4096), limit);
    QByteArray bytes;
    while (bytes.size() < limit) {
        const QByteArray chunk = file.read(std::min(step, limit - bytes.size()));
        if (chunk.isEmpty()) {
            break;
        }
        bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError) {
        return failure(FileError::Code::ReadFailed, file);
    }
    if (bytes.size() > maxBytes) {
        return makeUnexpected(FileError {FileError::Code::TooLarge, QStringLiteral("File too large")});
    }
    return bytes;
}

Expected<qint64, FileError> writeFileAtomically(const QString& path, QByteArrayView bytes)
{
    // QSaveFile writes through a link to its target, wherever that lies, and renames over
    // whatever has the name; only a regular file of the folder itself is ours to replace.
    if (QString problem = replacementProblem(path); !problem.isEmpty()) {
        return makeUnexpected(FileError {FileError::Code::NotReplaceable, std::move(problem)});
    }
    // QSaveFile writes to a temporary file beside the target and renames it over the target on
    // commit; without the direct-write fallback it never writes into the target itself.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return failure(FileError::Code::WriteFailed, file);
    }
    // QSaveFile::commit() ignores a failing flush of its buffer, and a write the system cuts
    // short (disk full, size limit) fails only there: without this check a truncated file would
    // be renamed over the old one and reported as written.
    const bool complete = file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush()
        && file.size() == bytes.size();
    if (!complete) {
        FileError error {FileError::Code::WriteFailed, file.errorString()};
        file.cancelWriting();
        return makeUnexpected(std::move(error));
    }
    if (!file.commit()) {
        return failure(FileError::Code::WriteFailed, file);
    }
    return qint64(bytes.size());
}

} // namespace zelkova
