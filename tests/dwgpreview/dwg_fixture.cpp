/*
 * Builds DWG files and embedded pictures byte by byte for the preview tests. infoHeader and
 * rowBytes give the 40-byte BMP information header and the padded row length that makeDib24 and
 * makeDib8 use to write their rows bottom-up. makeDwg places the version, the seeker at offset 13
 * and a two-entry preview table at FixtureSeeker, then appends the pictures the entries point to.
 */
#include "tests/dwgpreview/dwg_fixture.h"

#include <QBuffer>
#include <QtEndian>

namespace zelkova::test {

namespace {

QByteArray infoHeader(int width, int height, int bits, std::uint32_t colorsUsed)
{
    // Only size, width, height, planes, bit count and colours-used are set; compression at offset
    // 16 stays 0, which means uncompressed.
    QByteArray header(40, '\0');
    putU32(header, 0, 40);
    putU32(header, 4, static_cast<std::uint32_t>(width));
    putU32(header, 8, static_cast<std::uint32_t>(height));
    qToLittleEndian<std::uint16_t>(1, header.data() + 12);
    qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(bits), header.data() + 14);
    putU32(header, 32, colorsUsed);
    return header;
}

int rowBytes(int width, int bits)
{
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits give (120 + 31) / 32 * 4 = 16
    // bytes.
    return (width * bits + 31) / 32 * 4;
}

} // namespace

void putU32(QByteArray& bytes, int offset, std::uint32_t value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

QByteArray makeDib24(int width, int height, QRgb (*pixelAt)(int x, int y))
{
    QByteArray dib = infoHeader(width, height, 24, 0);
    for (int row = height - 1; row >= 0; --row) {
        QByteArray line(rowBytes(width, 24), '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb c = pixelAt(x, row);
            line[3 * x] = static_cast<char>(qBlue(c));
            line[3 * x + 1] = static_cast<char>(qGreen(c));
            line[3 * x + 2] = static_cast<char>(qRed(c));
        }
        dib += line;
    }
    return dib;
}

QRgb dib8PaletteColor(int index)
{
    // The mask makes the levels wrap: index 1 gives 32, index 8 gives 256 & 0xFF = 0.
    const int level = (index * 32) & 0xFF;
    return qRgb(level, level, level);
}

QByteArray makeDib8(int width, int height, std::uint32_t paletteEntries, int (*indexAt)(int x, int y))
{
    QByteArray dib = infoHeader(width, height, 8, paletteEntries);
    // A count of 0 still writes all 256 entries, while the header keeps 0.
    const int entries = paletteEntries == 0 ? 256 : static_cast<int>(paletteEntries);
    for (int i = 0; i < entries; ++i) {
        const QRgb c = dib8PaletteColor(i);
        dib += static_cast<char>(qBlue(c));
        dib += static_cast<char>(qGreen(c));
        dib += static_cast<char>(qRed(c));
        dib += '\0';
    }
    for (int row = height - 1; row >= 0; --row) {
        QByteArray line(rowBytes(width, 8), '\0');
        for (int x = 0; x < width; ++x) {
            line[x] = static_cast<char>(indexAt(x, row));
        }
        dib += line;
    }
    return dib;
}

QByteArray makePng(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QByteArray makeDwg(const QByteArray& picture, char secondCode, const QByteArray& version, char firstCode,
    const QByteArray& firstPicture)
{
    // 103 zero bytes hold the version, the seeker and the table: the count at seeker + 20, then
    // two 9-byte entries (code, start, size) ending at seeker + 39.
    QByteArray file(FixtureSeeker + 39, '\0');
    file.replace(0, version.size(), version);
    putU32(file, 13, FixtureSeeker);
    file[FixtureSeeker + 20] = 2; // entry count
    // The first picture starts right after the table, and the second picture right after the
    // first.
    const auto firstStart = static_cast<std::uint32_t>(file.size());
    file[FixtureSeeker + 21] = firstCode;
    putU32(file, FixtureSeeker + 22, firstStart);
    putU32(file, FixtureSeeker + 26, static_cast<std::uint32_t>(firstPicture.size()));
    file += firstPicture;
    file[FixtureSecondEntry] = secondCode;
    putU32(file, FixtureSecondEntry + 1, static_cast<std::uint32_t>(file.size()));
    putU32(file, FixtureSecondEntry + 5, static_cast<std::uint32_t>(picture.size()));
    file += picture;
    file += QByteArray(16, '\x55'); // drawing data after the picture
    return file;
}

} // namespace zelkova::test
