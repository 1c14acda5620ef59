#pragma once

#include <cstddef>
#include <memory>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/heap_trim.h"

namespace zelkova {

// Empties tables at once and frees their memory on a second thread.
//
// Freeing a consumed table of a large drawing runs a destructor per record, unmaps tens of
// megabytes and hands the heap's free pages back (returnFreedHeapMemory); on a virtual machine
// that costs milliseconds per table, and the work that follows need not wait for it. Small
// tables are freed on the spot, where a thread would cost more. The destructor waits until
// everything given is freed.
class BackgroundRelease {
public:
    BackgroundRelease() = default;
    ~BackgroundRelease() = default; // the threads join

    BackgroundRelease(const BackgroundRelease&) = delete;
    BackgroundRelease& operator=(const BackgroundRelease&) = delete;

    // Leaves the tables empty, without capacity.
    template <typename... Tables> void release(Tables&... tables)
    {
        const std::size_t bytes
            = (std::size_t {0} + ... + (tables.capacity() * sizeof(typename Tables::value_type)));
        auto taken = std::make_unique<std::tuple<Tables...>>(std::move(tables)...);
        (Tables().swap(tables), ...); // a moved-from table is empty; this also drops any capacity
        if (bytes < MinimumBytes) {
            taken.reset();
            returnFreedHeapMemory();
            return;
        }
        try {
            m_threads.emplace_back([taken = std::move(taken)]() mutable {
                taken.reset();
                returnFreedHeapMemory();
            });
        } catch (const std::system_error&) {
            // No thread to be had: the tables were freed with the task that could not start.
            returnFreedHeapMemory();
        }
    }

private:
    static constexpr std::size_t MinimumBytes = 4u << 20;

    std::vector<std::jthread> m_threads;
};

} // namespace zelkova
