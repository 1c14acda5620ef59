#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/text/expected.h"

// Whole-file reads with a size bound, and writes that never leave half a file behind.
namespace zelkova {

struct FileError {
    enum class Code {
        NotFound, ///< the file does not exist
        OpenFailed, ///< the file exists but could not be opened
        ReadFailed, ///< reading stopped with an error
        TooLarge, ///< the file holds more bytes than the caller allows
        WriteFailed, ///< the new contents could not be written or put in place; the old file is intact
        NotReplaceable, ///< the name is a link, a folder or a special file: nothing was written
    };
    Code code = Code::OpenFailed;
    QString message; ///< the system's description, for a log or a message box
};

// The default bound for small text files (settings, folder lists, descriptions): 64 MiB.
inline constexpr qint64 MaxTextFileBytes = qint64(64) * 1024 * 1024;

// Reads a whole file; a file of more than maxBytes bytes is refused with TooLarge.
Expected<QByteArray, FileError> readWholeFile(const QString& path, qint64 maxBytes = MaxTextFileBytes);

// Replaces the contents of a file: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over path. On any failure the temporary file is removed and
// the old file stays as it was. A name that is a symbolic link (even one that leads nowhere), a
// folder, a pipe or a device is refused with NotReplaceable and nothing is written. Returns the
// number of bytes written.
Expected<qint64, FileError> writeFileAtomically(const QString& path, QByteArrayView bytes);

} // namespace zelkova
