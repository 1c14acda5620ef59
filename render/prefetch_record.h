#pragma once

#include <cstddef>
#include <vector>

namespace zelkova {

// The redraw's walks read a few fields of every (or, in the fast preview, every other) record of
// tables of up to millions of records. A record takes 100 to 200 bytes, and the fields in use
// (the geometry up to the flags at its end) span two or three cache lines; at that stride the
// processor's own prefetching falls behind, and a walk left to it waits for memory at each
// record for much of a pan preview frame. Each walk therefore asks for the record this many
// steps ahead.
inline constexpr std::size_t PrefetchSteps = 8;

// Asks for the cache lines of table[i] from its field first to its end; nothing beyond the table.
template <typename Record, typename Field>
void prefetchRecord(const std::vector<Record>& table, std::size_t i, Field Record::*first)
{
    if (i >= table.size()) {
        return;
    }
    constexpr std::size_t CacheLine = 64;
    const char* const record = reinterpret_cast<const char*>(&table[i]);
    const auto from = static_cast<std::size_t>(reinterpret_cast<const char*>(&(table[i].*first)) - record);
    for (std::size_t offset = from; offset < sizeof(Record); offset += CacheLine) {
        __builtin_prefetch(record + offset);
    }
    __builtin_prefetch(record + sizeof(Record) - 1);
}

} // namespace zelkova
