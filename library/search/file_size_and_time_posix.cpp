#include <sys/stat.h>

#include "library/search/file_size_and_time.h"

namespace zelkova {

// One stat call: the standard library would make one for the size and one for the time.
bool fileSizeAndTimeOf(const std::filesystem::directory_entry& entry, FileSizeAndTime& out)
{
    struct stat status { };
    if (::stat(entry.path().c_str(), &status) != 0) {
        return false;
    }
    out.size = static_cast<std::int64_t>(status.st_size);
    out.time = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

} // namespace zelkova
