#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "library/search/folder_listing.h"

namespace zelkova {

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

} // namespace

// readdir gives each entry's type, and fstatat reads a file relative to its open folder: no
// path is built or resolved per entry, and one call gives both size and time.
bool listFolder(const NativeName& folder, const std::function<bool(const NativeName&)>& wanted,
    const std::function<void(ListedEntry&&)>& onEntry)
{
    const std::unique_ptr<DIR, DirectoryCloser> directory(opendir(folder.c_str()));
    if (!directory) {
        return false;
    }
    const int descriptor = dirfd(directory.get());
    while (const dirent* entry = readdir(directory.get())) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            continue;
        }
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            // Some file systems give no type: ask without following a link.
            struct stat own { };
            if (fstatat(descriptor, name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;
            }
            type = S_ISDIR(own.st_mode) ? DT_DIR : S_ISLNK(own.st_mode) ? DT_LNK : DT_REG;
        }
        if (type == DT_DIR) {
            onEntry({NativeName(name), ListedEntry::Kind::Folder});
            continue;
        }
        if (type != DT_REG && type != DT_LNK) {
            continue;
        }
        NativeName native(name);
        if (!wanted(native)) {
            continue;
        }
        struct stat status { };
        if (fstatat(descriptor, name, &status, 0) != 0 || !S_ISREG(status.st_mode)) {
            continue;
        }
        onEntry({std::move(native), ListedEntry::Kind::File, static_cast<std::int64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec});
    }
    return true;
}

} // namespace zelkova
