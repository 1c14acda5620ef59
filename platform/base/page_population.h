#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zelkova {

// Maps in, on a second thread, the pages of memory that the calling thread is about to fill.
//
// Writing to fresh memory costs a page fault per 4 KiB page, and on a virtual machine the kernel
// spends about as long mapping a page as the program spends filling it. Reserved tables of hundreds
// of megabytes are filled front to back; this thread walks ahead of the writer through every range
// in proportion to its size and asks the kernel to map the pages in (MADV_POPULATE_WRITE), so the
// writer finds them ready. It never reads or writes the memory itself: the contents stay what they
// are, a page that the writer reached first is skipped by the kernel, and a range that was freed
// meanwhile only makes the request fail. Does nothing where the kernel cannot populate pages.
class BackgroundPagePopulation {
public:
    struct Range {
        const void* begin = nullptr;
        std::size_t bytes = 0;
    };

    explicit BackgroundPagePopulation(std::vector<Range> ranges)
    {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pageSize <= 0) {
            return;
        }
        m_pageSize = static_cast<std::uintptr_t>(pageSize);
        std::size_t total = 0;
        for (const Range& range : ranges) {
            const Span span = pagesOf(range);
            if (span.end > span.begin) {
                m_spans.push_back(span);
                total += span.end - span.begin;
            }
        }
        if (total >= MinimumBytes) {
            m_thread = std::jthread([this](std::stop_token stop) { populate(stop); });
        }
#else
        (void)ranges;
#endif
    }

    // Stops the thread at the next step and waits for it.
    ~BackgroundPagePopulation() = default;

    BackgroundPagePopulation(const BackgroundPagePopulation&) = delete;
    BackgroundPagePopulation& operator=(const BackgroundPagePopulation&) = delete;

private:
    // Below this a thread costs more than it saves.
    static constexpr std::size_t MinimumBytes = 8u << 20;
    // The largest request: the stop flag is looked at between requests.
    static constexpr std::size_t StepBytes = 1u << 20;

    struct Span {
        std::uintptr_t begin = 0; ///< first whole page
        std::uintptr_t end = 0; ///< end of the last whole page
    };

    Span pagesOf(const Range& range) const
    {
        const auto begin = reinterpret_cast<std::uintptr_t>(range.begin);
        const std::uintptr_t first = (begin + m_pageSize - 1) / m_pageSize * m_pageSize;
        const std::uintptr_t last = (begin + range.bytes) / m_pageSize * m_pageSize;
        return {first, std::max(first, last)};
    }

    // Round after round, each span gets a share of StepBytes in proportion to its size, so that
    // tables filled side by side are mapped side by side.
    void populate([[maybe_unused]] const std::stop_token& stop)
    {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
        std::size_t largest = 0;
        for (const Span& span : m_spans) {
            largest = std::max<std::size_t>(largest, span.end - span.begin);
        }
        std::vector<std::uintptr_t> next;
        std::vector<std::size_t> share;
        for (const Span& span : m_spans) {
            next.push_back(span.begin);
            const double part = static_cast<double>(span.end - span.begin) / static_cast<double>(largest);
            const auto bytes = static_cast<std::size_t>(part * static_cast<double>(StepBytes));
            share.push_back(std::max<std::size_t>(m_pageSize, bytes / m_pageSize * m_pageSize));
        }
        bool more = true;
        while (more && !stop.stop_requested()) {
            more = false;
            for (std::size_t i = 0; i < m_spans.size(); ++i) {
                if (next[i] >= m_spans[i].end || stop.stop_requested()) {
                    continue;
                }
                const std::size_t bytes = std::min<std::size_t>(share[i], m_spans[i].end - next[i]);
                if (madvise(reinterpret_cast<void*>(next[i]), bytes, MADV_POPULATE_WRITE) != 0) {
                    next[i] = m_spans[i].end; // freed, or not populatable: leave it to the writer
                    continue;
                }
                next[i] += bytes;
                more = more || next[i] < m_spans[i].end;
            }
        }
#endif
    }

    std::uintptr_t m_pageSize = 4096;
    std::vector<Span> m_spans;
    std::jthread m_thread; // last: asked to stop and joined before the spans go
};

} // namespace zelkova
