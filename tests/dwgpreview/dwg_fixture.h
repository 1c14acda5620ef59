#pragma once

#include <cstdint>

#include <QByteArray>
#include <QImage>

// Small DWG files and pictures built byte by byte for the preview tests.
namespace zelkova::test {

// A DIB (information header, palette, rows) of width x height pixels, bottom-up, where pixel
// (x, y) has the colour pixelAt(x, y): 24 bits per pixel, or 8 bits with a palette of the given
// number of entries (the colours are then palette indices into grey levels 0, 1, 2 ... x 32).
QByteArray makeDib24(int width, int height, QRgb (*pixelAt)(int x, int y));
QByteArray makeDib8(int width, int height, std::uint32_t paletteEntries, int (*indexAt)(int x, int y));

// Grey level of palette entry i in makeDib8 pictures.
QRgb dib8PaletteColor(int index);

// A PNG of the given picture.
QByteArray makePng(const QImage& picture);

// A DWG file whose preview table has two entries, the second with code secondCode pointing to
// picture, the first with firstCode pointing to firstPicture; the version string comes first.
// The table starts at offset FixtureSeeker.
QByteArray makeDwg(const QByteArray& picture, char secondCode = 2, const QByteArray& version = "AC1015",
    char firstCode = 1, const QByteArray& firstPicture = {});

// Offsets in makeDwg files.
inline constexpr int FixtureSeeker = 64;
inline constexpr int FixtureSecondEntry = FixtureSeeker + 30;

// Overwrites the 32-bit little-endian number at offset.
void putU32(QByteArray& bytes, int offset, std::uint32_t value);

} // namespace zelkova::test
