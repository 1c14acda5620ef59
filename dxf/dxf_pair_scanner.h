#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include <QByteArrayView>
#include <QtGlobal>

class QIODevice;

// Splits ASCII DXF text into group-code/value line pairs in one forward pass, without copying
// or decoding. Lines end at CR, LF or CR LF; both lines of a pair come back trimmed of the bytes
// 0 to 32 at both ends. Works on a whole buffer, or on a device that it reads in bounded chunks;
// once the caller is past the first chunk, a second thread reads the next chunks while the
// caller works through the current one.
namespace zelkova {

class DxfPairScanner final {
public:
    // What next() found.
    enum class Status {
        Pair, ///< a pair was read; at the end of the text a missing value line reads as empty
        End, ///< the text is exhausted
        LineTooLong, ///< a line is longer than MaxLineBytes; nothing more can be read
        NotText, ///< a line holds a zero byte, so this is not a text file
        ReadError, ///< the device failed to deliver more bytes; every later call says so too
    };

    // The longest line accepted, in bytes without its line break. Longer lines stop the scan so
    // that a file without line breaks never makes the scanner hold more than a bounded buffer.
    static constexpr std::size_t MaxLineBytes = 64 * 1024;

    // The bytes each read from a device asks for: chunk boundaries lie at multiples of it.
    static constexpr std::size_t ChunkBytes = 1024 * 1024;

    // Scans a whole buffer, which must outlive the scanner.
    explicit DxfPairScanner(QByteArrayView bytes);
    // Scans what the device delivers from its current position, reading in chunks. Nothing else
    // may use the device until the scanner is destroyed.
    explicit DxfPairScanner(QIODevice& device);
    ~DxfPairScanner();

    DxfPairScanner(const DxfPairScanner&) = delete;
    DxfPairScanner& operator=(const DxfPairScanner&) = delete;

    // Reads the next pair; the views stay valid until the next call.
    Status next(std::string_view& code, std::string_view& value);

    // The number of bytes scanned so far.
    std::size_t consumed() const { return m_dropped + m_pos; }

    // Goes on at the given offset, counted as consumed() counts and not before it: the bytes in
    // between are passed over unscanned. A device is sought there; false when it cannot be, and
    // the scan then ends in ReadError.
    bool skipTo(std::size_t offset);

private:
    class ChunkReader;

    // next() for every pair but the usual ones; kept out of next() so that the usual pair's path
    // stays short.
    Q_NEVER_INLINE Status nextOtherPair(std::string_view& code, std::string_view& value);
    // Moves on to the next chunk, keeping the unread bytes in front of it; false on a read error.
    bool refill();
    // Ends the scan with the given status; a device is no longer read ahead.
    Status stop(Status status);

    QIODevice* m_device = nullptr; // only when reading from a device
    qint64 m_origin = 0; // the device position where the scan started
    std::unique_ptr<ChunkReader> m_reader; // only when reading from a device
    const char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
    std::size_t m_dropped = 0; // bytes scanned and dropped from the buffer by refills
    bool m_atEnd = false; // no more bytes will come after m_size
    bool m_failed = false; // the device failed: nothing more will be scanned
};

} // namespace zelkova
