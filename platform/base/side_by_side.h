#pragma once

#include <exception>
#include <system_error>
#include <thread>

namespace zelkova {

// Runs `aside` on a second thread while `here` runs on this one, and returns once both have
// stopped. Without a thread to be had both run here, `here` first. A failure of `aside` is thrown
// here once `here` is done; a failure of `here` waits for `aside` and goes before it.
template <typename Aside, typename Here> void runSideBySide(Aside&& aside, Here&& here)
{
    std::exception_ptr asideFailure;
    {
        std::jthread second;
        try {
            second = std::jthread([&aside, &asideFailure] {
                try {
                    aside();
                } catch (...) {
                    asideFailure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread: `aside` runs below, after `here`.
        }
        here();
        if (!second.joinable()) {
            aside();
        }
    } // the second thread joins here
    if (asideFailure) {
        std::rethrow_exception(asideFailure);
    }
}

} // namespace zelkova
