#pragma once

#include <cstddef>
#include <new>
#include <string>

// The memory a drawing may take. A DXF file of a few megabytes of minimal records (an ELLIPSE
// of one group, a CIRCLE seen from below) turns into hundreds of times its size of records; the
// reader and the preparation passes check their tables against this limit before they grow
// them, so that a hostile file fails to load instead of taking the machine's memory.
namespace zelkova {

// The physical memory of the machine in bytes; 0 when the system does not say.
std::size_t physicalMemoryBytes();

// The limit a load holds its tables to: half the physical memory, less when the process may
// address less (an address-space limit counts at half as well), 1 GiB when neither is known.
std::size_t defaultMemoryLimitBytes();

// The limit in force: the default, or the one a ScopedMemoryLimit set.
std::size_t memoryLimitBytes();

// Sets the limit for the lifetime of the object (for tests and fuzz targets: a small limit
// shows the bound with small inputs); the previous limit comes back afterwards. Process-wide.
class ScopedMemoryLimit {
public:
    explicit ScopedMemoryLimit(std::size_t bytes);
    ~ScopedMemoryLimit();
    ScopedMemoryLimit(const ScopedMemoryLimit&) = delete;
    ScopedMemoryLimit& operator=(const ScopedMemoryLimit&) = delete;

private:
    std::size_t m_previous;
};

// Thrown when tables would grow past the limit. A kind of std::bad_alloc, so that every place
// that survives a failed allocation survives this as well.
class MemoryBudgetExceeded : public std::bad_alloc {
public:
    explicit MemoryBudgetExceeded(std::size_t neededBytes);
    const char* what() const noexcept override { return m_what.c_str(); }
    std::size_t neededBytes() const { return m_needed; }

private:
    std::size_t m_needed;
    std::string m_what;
};

// Throws MemoryBudgetExceeded when bytes exceed the limit in force.
void checkMemoryBudget(std::size_t bytes);

// Bytes of count records of a type, saturating instead of wrapping.
template <typename Record> std::size_t recordBytes(std::size_t count)
{
    return count > static_cast<std::size_t>(-1) / sizeof(Record) ? static_cast<std::size_t>(-1)
                                                                 : count * sizeof(Record);
}

// a + b, saturating.
inline std::size_t addBytes(std::size_t a, std::size_t b)
{
    return a > static_cast<std::size_t>(-1) - b ? static_cast<std::size_t>(-1) : a + b;
}

} // namespace zelkova
