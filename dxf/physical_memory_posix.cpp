/*
 * Reports physical memory as the page count times the page size from sysconf, or 0 when either is
 * unavailable.
 */
#include <unistd.h>

#include "dxf/memory_budget.h"

namespace zelkova {

std::size_t physicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

} // namespace zelkova
