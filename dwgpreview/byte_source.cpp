#include "dwgpreview/byte_source.h"

#include <cstring>

#include "platform/text/file_names.h"

namespace zelkova {

MemoryByteSource::MemoryByteSource(QByteArrayView bytes)
    : m_bytes(bytes)
{
}

std::uint64_t MemoryByteSource::size() const
{
    return static_cast<std::uint64_t>(m_bytes.size());
}

bool MemoryByteSource::readAt(std::uint64_t offset, std::span<char> out)
{
    if (!rangeFits(offset, out.size(), size())) {
        return false;
    }
    if (!out.empty()) {
        std::memcpy(out.data(), m_bytes.data() + offset, out.size());
    }
    return true;
}

FileByteSource::FileByteSource(const QString& fileName)
{
    // Folders, pipes and devices are not opened: a pipe would block the read for good.
    openForReading(m_file, fileName, QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (m_file.isOpen()) {
        const qint64 fileSize = m_file.size();
        m_size = fileSize > 0 ? static_cast<std::uint64_t>(fileSize) : 0;
    }
}

bool FileByteSource::isOpen() const
{
    return m_file.isOpen();
}

std::uint64_t FileByteSource::size() const
{
    return m_size;
}

bool FileByteSource::readAt(std::uint64_t offset, std::span<char> out)
{
    if (!m_file.isOpen() || !rangeFits(offset, out.size(), m_size)) {
        return false;
    }
    if (!m_file.seek(static_cast<qint64>(offset))) {
        return false;
    }
    // A file that shrank since it was opened gives a short read, which is a failure.
    std::size_t done = 0;
    while (done < out.size()) {
        const qint64 got = m_file.read(out.data() + done, static_cast<qint64>(out.size() - done));
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace zelkova
