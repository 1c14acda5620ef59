/*
 * Lists one folder through std::filesystem: sub-folders are reported without asking wanted, while
 * other entries must pass wanted, resolve through links to a regular file and give a readable size
 * and time.
 */
#include <system_error>

#include "library/search/folder_listing.h"

namespace zelkova {

namespace fs = std::filesystem;

// On Windows the folder listing carries each file's size and time, which the entry keeps.
bool listFolder(const NativeName& folder, const std::function<bool(const NativeName&)>& wanted,
    const std::function<void(ListedEntry&&)>& onEntry)
{
    std::error_code error;
    // Permission-denied and other open failures come back in error instead of as exceptions, and
    // the folder is reported as not listable.
    fs::directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, error);
    if (error) {
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        // A failure while advancing ends the listing but still returns true, keeping the entries
        // already handed on.
        if (error) {
            break;
        }
        const fs::directory_entry& entry = *it;
        NativeName name = entry.path().filename().native();
        std::error_code typeError;
        // Read without following links, so a link to a folder is never reported as a folder; a
        // failed look gives a type that no branch accepts, and the entry is left out.
        const fs::file_status own = entry.symlink_status(typeError);
        if (own.type() == fs::file_type::directory) {
            onEntry({std::move(name), ListedEntry::Kind::Folder});
            continue;
        }
        // The name is checked before the link's target is looked at, so unwanted entries cost no
        // further look.
        if (!wanted(name)) {
            continue;
        }
        const fs::file_status target = own.type() == fs::file_type::symlink ? entry.status(typeError) : own;
        if (target.type() != fs::file_type::regular) {
            continue;
        }
        std::error_code sizeError;
        std::error_code timeError;
        const auto size = entry.file_size(sizeError);
        const auto time = entry.last_write_time(timeError);
        if (sizeError || timeError) {
            continue;
        }
        onEntry({std::move(name), ListedEntry::Kind::File, static_cast<std::int64_t>(size),
            static_cast<std::int64_t>(time.time_since_epoch().count())});
    }
    return true;
}

} // namespace zelkova
