#pragma once

#include <cstdint>
#include <span>

#include <QByteArrayView>
#include <QFile>

namespace zelkova {

// Random access to the bytes of one file, bounded by the size the file had when it was opened.
// The preview reader seeks straight to a few fields and to the picture, so it never needs the
// whole file in memory; tests and fuzzers hand it a buffer instead of a file.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // The number of bytes that may be read.
    virtual std::uint64_t size() const = 0;

    // Fills out with the bytes from offset on; false when the range leaves [0, size()) or the
    // underlying read fails. Callers check ranges first; the check here is the last fence.
    virtual bool readAt(std::uint64_t offset, std::span<char> out) = 0;

protected:
    ByteSource() = default;
    ByteSource(const ByteSource&) = default;
    ByteSource& operator=(const ByteSource&) = default;
};

// A buffer in memory; the bytes must outlive the source.
class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(QByteArrayView bytes);

    std::uint64_t size() const override;
    bool readAt(std::uint64_t offset, std::span<char> out) override;

private:
    QByteArrayView m_bytes;
};

// An open file read without Qt's own buffer: the reads are few and go straight to their place.
class FileByteSource final : public ByteSource {
public:
    // Opens the file for reading; isOpen() tells whether that worked.
    explicit FileByteSource(const QString& fileName);

    bool isOpen() const;
    std::uint64_t size() const override;
    bool readAt(std::uint64_t offset, std::span<char> out) override;

private:
    QFile m_file;
    std::uint64_t m_size = 0;
};

// True when [offset, offset + length) lies inside a source of sourceSize bytes (no overflow).
constexpr bool rangeFits(std::uint64_t offset, std::uint64_t length, std::uint64_t sourceSize)
{
    return offset <= sourceSize && length <= sourceSize - offset;
}

} // namespace zelkova
