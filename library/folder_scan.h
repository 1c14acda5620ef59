#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

// Walking the library's folders. The walk keeps every name the file system gives: a Linux file
// name that is not valid UTF-8 (Qt's own directory listing leaves such entries out) is decoded
// with each undecodable byte kept as the lone surrogate U+DC80 + (byte - 0x80), and turned back
// into the same bytes when the file is opened.
namespace zelkova {

// The file-system path of a name from this walk (or any other QString path).
std::filesystem::path nativePathOf(const QString& path);

// The name of a file-system path, undecodable bytes kept as lone surrogates.
QString nameFromNative(const std::filesystem::path& path);

// True when a file exists at path (not a folder).
bool fileExistsAt(const QString& path);

// True when a folder exists at path.
bool folderExistsAt(const QString& path);

// The last modification time of the file at path, local time; nothing when it cannot be read.
std::optional<QDateTime> fileModifiedAt(const QString& path);

// True when name ends in extension, letter case ignored ("*" + extension as a file pattern).
bool hasExtension(const QString& name, const QString& extension);

// Called now and then during a long walk so that the window can process its events; the
// argument counts the entries seen so far.
using KeepAnswering = std::function<void(qint64 entriesSeen)>;

// The names of the files directly in folder whose names end in extension, in the order the file
// system gives them; nothing when the folder cannot be listed.
std::optional<QStringList> listFilesWithExtension(
    const QString& folder, const QString& extension, const KeepAnswering& keepAnswering = {});

// What a walk of a top folder found.
struct FolderScan {
    bool topListed = false; ///< the top folder itself could be listed
    QStringList topFiles; ///< files directly in the top folder with the extension
    QStringList folders; ///< every folder below the top, relative to it, in walk order
    QStringList filledFolders; ///< those that directly hold a file with the extension
    int skippedFolders = 0; ///< folders below the top that could not be listed, or not to the end
};

// Walks every folder below top (symbolic links to folders are not followed; a folder that cannot
// be read is skipped and counted, and the walk goes on), in one pass over the tree, one folder
// open at a time. Paths are relative to top and joined by separator.
FolderScan scanFolderTree(
    const QString& top, const QString& extension, QChar separator, const KeepAnswering& keepAnswering = {});

// Whether a name from this walk holds bytes that did not decode (Qt's own file access cannot
// reach such a file).
bool hasEscapedBytes(const QString& name);

} // namespace zelkova
