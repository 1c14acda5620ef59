/*
 * Tests that runSideBySide runs its first function on a second thread and its second on the
 * caller's, returns only after both finish, and rethrows a failure from either side only once both
 * have stopped.
 */
#include <atomic>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/side_by_side.h"

namespace zelkova {
namespace {

TEST(SideBySide, BothRunOnTwoThreadsAndAreDoneOnReturn)
{
    std::thread::id asideThread;
    std::atomic<bool> asideDone {false};
    bool hereDone = false;
    // The first function is the one moved to another thread, as its recorded id differs from the
    // caller's.
    runSideBySide(
        [&] {
            asideThread = std::this_thread::get_id();
            asideDone = true;
        },
        [&] { hereDone = true; });
    EXPECT_TRUE(asideDone);
    EXPECT_TRUE(hereDone);
    EXPECT_NE(asideThread, std::this_thread::get_id());
}

TEST(SideBySide, FailuresComeBackAfterBothStopped)
{
    std::atomic<bool> hereDone {false};
    EXPECT_THROW(runSideBySide([] { throw std::runtime_error("aside"); }, [&] { hereDone = true; }),
        std::runtime_error);
    EXPECT_TRUE(hereDone);

    std::atomic<bool> asideDone {false};
    // A try block, rather than EXPECT_THROW, lets the catch check that the other side had already
    // finished.
    try {
        runSideBySide([&] { asideDone = true; }, [] { throw std::logic_error("here"); });
        ADD_FAILURE() << "the failure of the work here was lost";
    } catch (const std::logic_error&) {
        EXPECT_TRUE(asideDone); // the second thread was waited for
    }
}

} // namespace
} // namespace zelkova
