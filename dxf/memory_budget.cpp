/*
 * Decides how many bytes a drawing load may hold in its tables, and throws MemoryBudgetExceeded
 * when a request passes that. The machine default is computed once and cached, and a
 * ScopedMemoryLimit's atomic, process-wide override wins while it lives.
 */
#include "dxf/memory_budget.h"

#include <algorithm>
#include <atomic>

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace zelkova {

namespace {

// The fallback when the physical memory is unknown.
constexpr std::size_t UnknownMachineLimit = std::size_t {1} << 30;
constexpr std::size_t MiB = std::size_t {1} << 20;

std::atomic<std::size_t> overrideLimit {0}; // 0: the default

// The address space the process may use; 0 when unlimited or unknown.
std::size_t addressSpaceLimit()
{
#ifdef Q_OS_UNIX
    struct rlimit limit { };
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        return static_cast<std::size_t>(limit.rlim_cur);
    }
#endif
    return 0;
}

} // namespace

std::size_t defaultMemoryLimitBytes()
{
    std::size_t limit = physicalMemoryBytes() / 2;
    if (limit == 0) {
        limit = UnknownMachineLimit;
    }
    const std::size_t addressSpace = addressSpaceLimit();
    if (addressSpace != 0) {
        // Example: 16 GiB physical memory and a 4 GiB address-space limit give min(8 GiB, 2 GiB) =
        // 2 GiB.
        limit = std::min(limit, addressSpace / 2);
    }
    return limit;
}

std::size_t memoryLimitBytes()
{
    const std::size_t set = overrideLimit.load(std::memory_order_relaxed);
    if (set != 0) {
        return set;
    }
    // Computed on the first call that finds no override, then reused.
    static const std::size_t machine = defaultMemoryLimitBytes();
    return machine;
}

// A request of 0 is stored as 1, because 0 in overrideLimit means no override.
ScopedMemoryLimit::ScopedMemoryLimit(std::size_t bytes)
    : m_previous(overrideLimit.exchange(std::max<std::size_t>(bytes, 1)))
{
}

ScopedMemoryLimit::~ScopedMemoryLimit()
{
    overrideLimit.store(m_previous);
}

MemoryBudgetExceeded::MemoryBudgetExceeded(std::size_t neededBytes)
    : m_needed(neededBytes)
    , m_what("the drawing needs more than " + std::to_string(memoryLimitBytes() / MiB)
          + " MB of memory, the most a drawing may take on this machine")
{
}

void checkMemoryBudget(std::size_t bytes)
{
    if (bytes > memoryLimitBytes()) {
        throw MemoryBudgetExceeded(bytes);
    }
}

} // namespace zelkova
