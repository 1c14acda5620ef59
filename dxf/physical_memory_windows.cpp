/*
 * Reports the total physical memory through GlobalMemoryStatusEx, or 0 when the call fails.
 */
#include <windows.h>

#include "dxf/memory_budget.h"

namespace zelkova {

std::size_t physicalMemoryBytes()
{
    MEMORYSTATUSEX status {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        return 0;
    }
    return static_cast<std::size_t>(status.ullTotalPhys);
}

} // namespace zelkova
