#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include <QByteArrayView>

namespace zelkova {

// Size of the bitmap file header that a DIB needs in front of it to be a BMP file.
inline constexpr std::uint64_t BitmapFileHeaderSize = 14;

// Reads the information header at the start of dib (a device-independent bitmap without file
// header: information header, optional colour masks, palette, pixel rows) and returns the offset
// of its pixel rows from the start of dib. The offset follows the picture's own header (header
// size + masks + palette entries x 4) rather than assuming a 256-entry palette, so 24- and
// 32-bit pictures and short palettes are read as they are. nullopt when the header is not an
// uncompressed Windows bitmap of 1, 4, 8, 16, 24 or 32 bits, or its pixel rows do not fit in dib.
std::optional<std::uint64_t> dibPixelDataOffset(QByteArrayView dib);

// Turns a top-down DIB (negative height) into the usual bottom-up one in place: the pixel rows,
// which begin pixelDataOffset bytes into dib, are put in reverse order and the height made
// positive. The picture stays the same; a bottom-up DIB is left alone. dib must have passed
// dibPixelDataOffset, which gave pixelDataOffset.
void makeDibBottomUp(std::span<char> dib, std::uint64_t pixelDataOffset);

// The file header ("BM", file size, pixel data offset) for a DIB of dibSize bytes whose pixel
// rows begin pixelDataOffset bytes into it.
std::array<char, BitmapFileHeaderSize> makeBitmapFileHeader(
    std::uint64_t dibSize, std::uint64_t pixelDataOffset);

} // namespace zelkova
