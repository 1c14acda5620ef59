#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

// One folder's listing as the index's walk needs it, made with the system's own calls: names as
// the system gives them, sub-folders, and the size and time of the files asked for.
namespace zelkova {

using NativeName = std::filesystem::path::string_type;

// An entry of a folder.
struct ListedEntry {
    enum class Kind {
        Folder, ///< a sub-folder (a link to a folder is not one)
        File, ///< a regular file (links followed) that the caller asked for
    };
    NativeName name;
    Kind kind = Kind::File;
    std::int64_t size = 0; ///< the file's size in bytes
    std::int64_t time = 0; ///< the file's time, the file system's own count, compared only for change
};

// Lists folder (its path as the system spells it): each sub-folder, and each regular file whose name wanted
// accepts, with its size and time. Entries that cannot be looked at are left out. Returns false when the
// folder itself cannot be listed.
bool listFolder(const NativeName& folder, const std::function<bool(const NativeName&)>& wanted,
    const std::function<void(ListedEntry&&)>& onEntry);

} // namespace zelkova
