#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include <QString>

// The walk that feeds the search index: every folder below a top folder that directly holds
// drawings, with the size and time of each drawing and of the folder's description file.
namespace zelkova {

// What a quick look at a registered top folder found.
enum class TopFolderState {
    Reachable, ///< the folder is there and can be walked
    Vanished, ///< the folder does not exist (any more)
    Unreachable, ///< the folder did not answer in time or gave another error (a share that is down)
};

// Looks at a top folder on a thread of its own and waits at most timeout for the answer: a
// network share that is down can hold a file-system call for a long time. A call that does not
// come back in time is left to finish on its own.
TopFolderState probeTopFolder(const QString& top, std::chrono::milliseconds timeout);

// A file met by the walk. The time is the file system's own count, compared only for change.
struct WalkedFile {
    QString name; ///< the file's name in its folder
    std::int64_t size = 0;
    std::int64_t time = 0;
};

// A folder that directly holds drawings.
struct WalkedFolder {
    QString path; ///< relative to the top folder in native separators; "." for the top itself
    QString absolutePath; ///< the folder itself, ending in a separator
    std::vector<WalkedFile> drawings; ///< the files whose names end in the extension
    bool hasDescriptions = false; ///< the folder holds a description file
    std::int64_t descriptionsSize = -1; ///< its size, -1 without one
    std::int64_t descriptionsTime = 0; ///< its time, 0 without one
};

// Walks every folder below top and the top itself (symbolic links to folders are not followed;
// folders that cannot be read are skipped) and hands each folder that directly holds a file
// whose name ends in extension (letter case ignored) to onFolder. Stops early when stop becomes
// true. Returns false when the top folder itself could not be listed.
bool walkLibraryFolders(const QString& top, const QString& extension, const QString& descriptionFileName,
    const std::function<void(WalkedFolder&&)>& onFolder, const std::atomic<bool>* stop = nullptr);

} // namespace zelkova
