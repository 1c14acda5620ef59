#pragma once

namespace zelkova {

// Clears the upper halves of the AVX registers (vzeroupper) on x86-64 machines that have them.
//
// Qt's string hashing (QHash with QString keys) uses 256-bit AES instructions and returns with
// those upper halves in use. Until they are cleared, the SSE-encoded floating-point code of a
// build for plain x86-64 (ours, and the maths library's sin, cos and atan) runs many times slower:
// measured on a Xeon with AVX-512, atan 30 times, a polyline pass 3 times. Call this after hashing
// names and at the start of floating-point loops. Does nothing when the compiler itself emits AVX
// code (it then keeps values in the upper halves and never mixes in SSE encodings).
inline void clearUpperVectorState()
{
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(__AVX__)
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) {
        __asm__ volatile("vzeroupper");
    }
#endif
}

} // namespace zelkova
