#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include <QString>
#include <QStringList>

#include "library/search/library_walk.h"

// Bringing the search index up to date with the folders on disk.
namespace zelkova {

class LibraryIndex;

// What the refresh has done so far, and in the end.
struct RefreshProgress {
    qint64 filesIndexed = 0; ///< drawings met by the walk so far (changed or not)
    qint64 filesWritten = 0; ///< drawings added or changed in the index so far
    qint64 filesRemoved = 0; ///< drawings dropped from the index so far
    int unreachableFolders = 0; ///< top folders that did not answer; their entries are kept
    bool finished = false; ///< the refresh went through every top folder
};

struct RefreshOptions {
    // How long a top folder may take to answer before it counts as unreachable.
    std::chrono::milliseconds answerTimeout {3000};
    // Looks at a top folder; probeTopFolder unless a test needs another answer.
    std::function<TopFolderState(const QString&, std::chrono::milliseconds)> probe = probeTopFolder;
    // Called after each batch of changes is committed (readers then see them) and at the end.
    std::function<void(const RefreshProgress&)> progress;
    // Set from another thread to stop the refresh after its current folder.
    const std::atomic<bool>* stop = nullptr;
};

// Brings index up to date with the drawings below topFolders: a drawing whose path, size or time
// changed, or whose folder's description file changed, is written anew; drawings and folders
// that vanished are dropped, as is everything below a top folder no longer registered or no
// longer there. A top folder that does not answer keeps its entries, marked unreachable.
RefreshProgress refreshLibraryIndex(
    LibraryIndex& index, const QStringList& topFolders, const RefreshOptions& options = {});

// The registered top folders in the folder list of a program folder; none when it is missing.
QStringList registeredTopFolders(const QString& programFolder);

} // namespace zelkova
