#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

// File names as the system spells them, and the opening of the files the program reads.
//
// On Linux a file name is a string of bytes, usually UTF-8; names from archives made on Windows
// are often Shift-JIS bytes that are not valid UTF-8. Qt decodes such bytes to U+FFFD and can no
// longer open the file. A name made by fileNameFromNative keeps each byte that does not decode
// as the lone code unit U+DC80 + byte (as Python's "surrogateescape" does); openForReading and
// the other functions here turn it back into the same bytes. displayFileName shows it with
// U+FFFD in place of those bytes.
namespace zelkova {

// The file name for bytes the system gave (a command-line argument, a folder entry). On Windows
// (where names are UTF-16) the bytes are decoded as QFile::decodeName does.
QString fileNameFromNative(QByteArrayView bytes);

// The system's bytes for a file name made by fileNameFromNative (or by QFile::decodeName).
QByteArray nativeFileName(const QString& fileName);

// Whether Qt's own file classes (QFile, QFileInfo, QSaveFile, QDir) reach the file this name
// stands for: false for a name that holds bytes kept by fileNameFromNative.
bool isQtFileName(const QString& fileName);

// The name for showing to the user: every kept byte becomes U+FFFD.
QString displayFileName(const QString& fileName);

// What a path names, links followed.
enum class FileKind {
    Missing, ///< nothing of that name (or a link that leads nowhere)
    Regular, ///< a regular file
    Folder, ///< a folder
    Other, ///< a pipe, a device, a socket
};

FileKind fileKindOf(const QString& fileName);

// The user's words for what is wrong with a path that cannot be read as a file: "no such file",
// "is a folder", "is not a regular file"; empty for a regular file.
QString fileKindProblem(FileKind kind);

// What stands in the way of replacing fileName with a file written beside it and renamed over it:
// empty when nothing of that name exists (not even a link) or it is a regular file, else the
// user's words for what it is ("is a symbolic link", "is a folder", "is not a regular file").
// A link is never replaced nor written through: the file it leads to may lie anywhere.
QString replacementProblem(const QString& fileName);

// Opens fileName for reading (mode is ReadOnly, optionally with Unbuffered) when it is a regular
// file, links followed. Anything else is refused without waiting: opening a pipe for reading
// would block until something writes into it. Returns the kind found; the file is open only
// when that is FileKind::Regular and the system let it be opened (check file.isOpen()).
FileKind openForReading(QFile& file, const QString& fileName, QIODevice::OpenMode mode = QIODevice::ReadOnly);

// Whether two names lead to one and the same file (the same device and file number, links
// followed). False when either does not exist.
bool isSameFile(const QString& a, const QString& b);

} // namespace zelkova
