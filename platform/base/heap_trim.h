#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zelkova {

// Hands the free pages inside the C heap back to the system.
//
// glibc keeps freed blocks of up to tens of megabytes in its heap for reuse (its threshold for
// giving a block its own mapping grows with the blocks freed), and gives back only the free space
// at the top of the heap. Tables freed in the middle of a long job therefore stay resident while
// the job allocates its larger results elsewhere; trimming returns their pages at once.
inline void returnFreedHeapMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace zelkova
