#pragma once

#include <cstdint>
#include <filesystem>

namespace zelkova {

// The size and time of a file met in a folder listing. The time is the file system's own count,
// compared only for change.
struct FileSizeAndTime {
    std::int64_t size = 0;
    std::int64_t time = 0;
};

// Reads the size and time of the file of a folder entry (links followed); false when the file
// cannot be looked at. Where the listing already carries them (Windows), no call is made.
bool fileSizeAndTimeOf(const std::filesystem::directory_entry& entry, FileSizeAndTime& out);

} // namespace zelkova
