#include <system_error>

#include "library/search/file_size_and_time.h"

namespace zelkova {

// The folder listing on Windows carries the size and time; the entry keeps them.
bool fileSizeAndTimeOf(const std::filesystem::directory_entry& entry, FileSizeAndTime& out)
{
    std::error_code sizeError;
    std::error_code timeError;
    const auto size = entry.file_size(sizeError);
    const auto time = entry.last_write_time(timeError);
    if (sizeError || timeError) {
        return false;
    }
    out.size = static_cast<std::int64_t>(size);
    out.time = static_cast<std::int64_t>(time.time_since_epoch().count());
    return true;
}

} // namespace zelkova
