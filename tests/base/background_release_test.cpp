#include <atomic>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/background_release.h"

namespace zelkova {
namespace {

// A record that counts its live copies.
struct Counted {
    static inline std::atomic<int> alive {0};
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    Counted(Counted&&) noexcept { ++alive; }
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&&) = default;
    ~Counted() { --alive; }
    char payload[64] {};
};

// Small tables are freed on the spot, large ones on the second thread; either way the tables are
// left empty without capacity, and every record is destroyed once the release object is gone.
TEST(BackgroundRelease, EmptiesAtOnceAndFreesEverythingBeforeItIsGone)
{
    struct Case {
        const char* name;
        std::size_t records;
    };
    const Case cases[] = {{"small", 100}, {"large", 200'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Counted::alive.load(), 0);
        std::vector<Counted> first(c.records);
        std::vector<Counted> second(c.records / 2);
        std::vector<int> third(c.records, 7);
        {
            BackgroundRelease release;
            release.release(first, second, third);
            EXPECT_TRUE(first.empty());
            EXPECT_EQ(first.capacity(), 0u);
            EXPECT_EQ(second.capacity(), 0u);
            EXPECT_EQ(third.capacity(), 0u);
            first.resize(3); // the emptied tables are usable at once
        }
        EXPECT_EQ(Counted::alive.load(), 3);
        first.clear();
    }
}

} // namespace
} // namespace zelkova
