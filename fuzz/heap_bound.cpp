#include "fuzz/heap_bound.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sanitizer/allocator_interface.h>

namespace zelkova::fuzz {

namespace {

// Bytes held now and the most held since the last reset, kept by the allocator hooks. Signed:
// blocks allocated before the hooks were installed are freed without having been counted.
std::atomic<std::int64_t> g_held {0};
std::atomic<std::int64_t> g_peak {0};

void onMalloc(const volatile void* /*ptr*/, std::size_t size)
{
    const auto bytes = static_cast<std::int64_t>(size);
    const std::int64_t held = g_held.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) { }
}

void onFree(const volatile void* ptr)
{
    // The hook runs before the block is released, so its size can still be asked for.
    if (ptr != nullptr && __sanitizer_get_ownership(ptr)) {
        g_held.fetch_sub(
            static_cast<std::int64_t>(__sanitizer_get_allocated_size(ptr)), std::memory_order_relaxed);
    }
}

const bool g_installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;

// ZELKOVA_HEAP_REPORT=1 prints the figures of every input, to see how close a corpus comes.
const bool g_report = std::getenv("ZELKOVA_HEAP_REPORT") != nullptr;

} // namespace

HeapBound::HeapBound(std::size_t inputSize, std::size_t fixedBytes, std::size_t bytesPerInputByte)
    : m_inputSize(inputSize)
    , m_limit(fixedBytes + bytesPerInputByte * inputSize)
    , m_base(g_held.load(std::memory_order_relaxed))
{
    g_peak.store(m_base, std::memory_order_relaxed);
}

std::size_t HeapBound::peak() const
{
    const std::int64_t peak = g_peak.load(std::memory_order_relaxed);
    return peak > m_base ? static_cast<std::size_t>(peak - m_base) : 0;
}

void HeapBound::check(const char* what) const
{
    if (!g_installed) {
        std::fprintf(stderr, "heap bound: the allocator hooks could not be installed\n");
        std::abort();
    }
    if (g_report) {
        std::fprintf(stderr, "heap bound: %s held %zu bytes at once for %zu input bytes (bound %zu)\n", what,
            peak(), m_inputSize, m_limit);
    }
    if (peak() > m_limit) {
        std::fprintf(stderr, "heap bound: %s held %zu bytes at once for %zu input bytes (bound %zu)\n", what,
            peak(), m_inputSize, m_limit);
        std::abort();
    }
}

} // namespace zelkova::fuzz
