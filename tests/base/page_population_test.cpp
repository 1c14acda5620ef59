#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

#include <gtest/gtest.h>

#include "platform/base/page_population.h"

namespace zelkova {
namespace {

constexpr std::size_t RegionBytes = 32u << 20;

std::uint8_t patternAt(std::size_t i)
{
    return static_cast<std::uint8_t>(i * 131 + 7);
}

// Pages are mapped in while the caller fills the same memory from the front: what the caller wrote
// before, during and after stays written, and the untouched rest reads as zero.
TEST(BackgroundPagePopulation, KeepsWhatIsWritten)
{
    void* mapped = mmap(nullptr, RegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* bytes = static_cast<std::uint8_t*>(mapped);
    constexpr std::size_t Before = 1000; // not a page boundary
    constexpr std::size_t Filled = RegionBytes / 2 + 123;
    for (std::size_t i = 0; i < Before; ++i) {
        bytes[i] = patternAt(i);
    }
    {
        const BackgroundPagePopulation pages({{bytes + Before, RegionBytes - Before}});
        for (std::size_t i = Before; i < Filled; ++i) {
            bytes[i] = patternAt(i);
        }
    }
    for (std::size_t i = 0; i < Filled; ++i) {
        ASSERT_EQ(bytes[i], patternAt(i)) << "byte " << i;
    }
    for (std::size_t i = Filled; i < RegionBytes; ++i) {
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
    munmap(mapped, RegionBytes);
}

// Memory handed back before its pages were mapped in: the requests fail and nothing else happens.
TEST(BackgroundPagePopulation, FreedMemoryIsLeftAlone)
{
    void* mapped = mmap(nullptr, RegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    ASSERT_EQ(munmap(mapped, RegionBytes), 0);
    const BackgroundPagePopulation pages({{mapped, RegionBytes}, {nullptr, 0}});
    SUCCEED();
}

} // namespace
} // namespace zelkova
