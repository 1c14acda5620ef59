#pragma once

#include <cstddef>
#include <cstdint>

// Holds a reader to a memory bound that grows with its input: the most bytes held on the heap
// at any moment while one input runs may not exceed fixedBytes + bytesPerInputByte × input size.
// libFuzzer's own limits only see single allocations (-malloc_limit_mb) or the whole process
// (-rss_limit_mb); this sees a reader that keeps many small allocations per input byte.
namespace zelkova::fuzz {

class HeapBound final {
public:
    // Starts counting; what is already held does not count.
    HeapBound(std::size_t inputSize, std::size_t fixedBytes, std::size_t bytesPerInputByte);

    // Aborts, naming what and the figures, when the peak since the start exceeds the bound.
    void check(const char* what) const;

    // The most bytes held at once since the start, beyond what was held at the start.
    std::size_t peak() const;

private:
    std::size_t m_inputSize;
    std::size_t m_limit;
    std::int64_t m_base;
};

} // namespace zelkova::fuzz
