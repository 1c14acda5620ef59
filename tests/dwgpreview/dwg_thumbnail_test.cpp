/*
 * Checks LoadDwgThumbnail on DWG files built with the fixture and on the shared drawings. The
 * built files cover 24-bit and paletted BMPs stored either way up, PNGs, the choice of entry, the
 * version check, offsets outside the file, broken or oversized pictures, and missing files. A
 * recording ByteSource checks which byte ranges the reader asks for. Each prefix of two real files
 * is fed in its own exactly sized heap buffer, and each shortened picture entry is also tried, so
 * that no cut picture is ever accepted.
 */
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QDir>
#include <QImage>
#include <QSize>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include "dwgpreview/byte_source.h"
#include "dwgpreview/dwg_thumbnail.h"
#include "tests/dwgpreview/dwg_fixture.h"
#include "tests/support/test_data.h"

namespace zelkova {
namespace {

using test::makeDwg;

QRgb diagonalColors(int x, int y)
{
    // Off the diagonal, green and blue follow x and y, so (2, 1) gives (0, 80, 40); a row or
    // column read one place off changes almost every pixel.
    return x == y ? qRgb(255, 0, 0) : qRgb(0, x * 40, y * 40);
}

int indexPattern(int x, int y)
{
    // A checkerboard of indices 0 and 1, which even the smallest palette tried (2 entries) holds.
    return (x + y) % 2;
}

// A picture whose pixels are all different from those a shifted read would give.
QImage referencePicture()
{
    QImage picture(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            picture.setPixel(x, y, diagonalColors(x, y));
        }
    }
    return picture;
}

void expectSamePixels(const QImage& actual, const QImage& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // The top byte is masked off, so only red, green and blue are compared, whatever the
            // loaded image's format does with alpha.
            EXPECT_EQ(actual.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF) << x << "," << y;
        }
    }
}

DwgThumbnailResult load(const QByteArray& file, QImage& image)
{
    // Uses the buffer overload, so no file is needed.
    return LoadDwgThumbnail(QByteArrayView(file), image);
}

TEST(DwgThumbnail, Bmp24BitIsReadFromItsOwnPixelOffset)
{
    // Regression: the pixel rows were taken to start after a 256-entry palette, which shifted
    // (or cut) every picture without one. A 24-bit picture has no palette at all.
    QImage image;
    // The default second-entry code is 2, the code these tests give to BMP entries.
    const DwgThumbnailResult result = load(makeDwg(test::makeDib24(5, 3, diagonalColors)), image);
    ASSERT_TRUE(result);
    expectSamePixels(image, referencePicture());
}

TEST(DwgThumbnail, Bmp8BitWithShortPaletteIsReadAsItIs)
{
    // With 0, the header says 0 colours but makeDib8 writes all 256 entries, so the reader must
    // take 0 to mean a full palette.
    for (const std::uint32_t entries : {2u, 16u, 0u /* 0 means all 256 */}) {
        SCOPED_TRACE(entries);
        QImage image;
        ASSERT_TRUE(load(makeDwg(test::makeDib8(7, 4, entries, indexPattern)), image));
        ASSERT_EQ(image.size(), QSize(7, 4));
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 7; ++x) {
                // Pixels become grey levels 0 or 32 through the palette, not raw index values.
                EXPECT_EQ(image.pixel(x, y), test::dib8PaletteColor(indexPattern(x, y))) << x << "," << y;
            }
        }
    }
}

// The same DIB stored top-down: the rows in the other order and the height negative.
QByteArray topDown(const QByteArray& dib, int rowBytes, int pixelOffset)
{
    QByteArray flipped = dib;
    // The height is the signed field at offset 8 of the information header.
    const int height = qFromLittleEndian<std::int32_t>(dib.constData() + 8);
    for (int row = 0; row < height; ++row) {
        // Row i of the copy takes row height - 1 - i of the original; pixelOffset skips the header
        // and the palette.
        std::memcpy(flipped.data() + pixelOffset + row * rowBytes,
            dib.constData() + pixelOffset + (height - 1 - row) * rowBytes,
            static_cast<std::size_t>(rowBytes));
    }
    // The cast stores the negative height in two's complement: -3 becomes 0xFFFFFFFD.
    test::putU32(flipped, 8, static_cast<std::uint32_t>(-height));
    return flipped;
}

// Top-down pictures (negative height) are valid BMPs of every bit depth and were refused as
// damaged; they give the same picture as the bottom-up ones.
TEST(DwgThumbnail, TopDownBmpsAreShown)
{
    const QByteArray dib24 = test::makeDib24(5, 3, diagonalColors);
    const QByteArray dib8 = test::makeDib8(7, 4, 16, indexPattern);
    const struct {
        const char* name;
        QByteArray bottomUp;
        QByteArray topDown;
    } cases[] = {
        {"24_bits", dib24, topDown(dib24, 16, 40)},
        {"8_bits_16_colours", dib8, topDown(dib8, 8, 40 + 16 * 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage expected;
        QImage image;
        ASSERT_TRUE(load(makeDwg(c.bottomUp), expected));
        ASSERT_TRUE(load(makeDwg(c.topDown), image));
        // Both are converted to RGB32, because an 8-bit picture may load in an indexed format.
        EXPECT_EQ(
            image.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(DwgThumbnail, PngIsDecoded)
{
    QImage image;
    // Code 6 marks the entry as a PNG.
    ASSERT_TRUE(load(makeDwg(test::makePng(referencePicture()), 6), image));
    expectSamePixels(image, referencePicture());
}

TEST(DwgThumbnail, OnlyTheSecondEntryCounts)
{
    const QByteArray bmp = test::makeDib24(5, 3, diagonalColors);
    QImage image;
    // A BMP in the first entry does not help a second entry of another kind ...
    EXPECT_EQ(load(makeDwg(bmp, 3, "AC1015", 2, bmp), image).status, DwgThumbnailStatus::NoPicture);
    // ... and whatever the first entry holds, a BMP in the second is taken.
    EXPECT_TRUE(load(makeDwg(bmp, 2, "AC1015", 6, "junk"), image));
}

TEST(DwgThumbnail, VersionDigitsDecide)
{
    const QByteArray bmp = test::makeDib24(5, 3, diagonalColors);
    struct Case {
        const char* name;
        QByteArray version;
        bool loads;
    };
    // The four bytes from offset 2 must be decimal digits forming 1013 or more: "AC1.40" gives
    // "1.40" and "AC+1015" gives "+101". Every refusal here, the PDF header included, reports
    // OldVersion.
    const Case cases[] = {
        {"AC1012 is too old", "AC1012", false},
        {"AC1013 is new enough", "AC1013", true},
        {"AC1014", "AC1014", true},
        {"AC1032", "AC1032", true},
        {"AC1.40 is no number", "AC1.40", false},
        {"a sign is no digit", "AC+1015", false},
        {"not a DWG", "%PDF-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image;
        const DwgThumbnailResult result = load(makeDwg(bmp, 2, c.version), image);
        // A DwgThumbnailResult converts to true only on success.
        EXPECT_EQ(static_cast<bool>(result), c.loads);
        if (!c.loads) {
            EXPECT_EQ(result.status, DwgThumbnailStatus::OldVersion);
        }
    }
}

TEST(DwgThumbnail, OffsetsAndSizesBeyondTheFileGiveFalse)
{
    // The cases are built from the real start, size and length of this file, so each is off by the
    // smallest amount.
    const QByteArray good = makeDwg(test::makeDib24(5, 3, diagonalColors));
    const auto pictureStart
        = qFromLittleEndian<std::uint32_t>(good.constData() + test::FixtureSecondEntry + 1);
    const auto pictureSize
        = qFromLittleEndian<std::uint32_t>(good.constData() + test::FixtureSecondEntry + 5);
    const auto fileSize = static_cast<std::uint32_t>(good.size());
    struct Case {
        const char* name;
        int field;
        std::uint32_t value;
    };
    // The table needs seeker + 39 bytes, so a seeker of fileSize - 38 falls one byte short. A
    // start of 0xFFFFFFFF - size + 2 makes start + size equal 2^32 + 1, which wraps to 1 in 32-bit
    // arithmetic. A seeker of 0xFFFFFFF0 wraps the same way when the table length is added.
    const Case cases[] = {
        {"seeker past the end", 13, fileSize},
        {"seeker leaves the table cut", 13, fileSize - 38},
        {"seeker wraps around", 13, 0xFFFFFFF0u},
        {"picture starts past the end", test::FixtureSecondEntry + 1, fileSize + 1},
        {"picture ends past the end", test::FixtureSecondEntry + 5, fileSize - pictureStart + 1},
        {"start plus size wraps", test::FixtureSecondEntry + 1, 0xFFFFFFFFu - pictureSize + 2},
        {"size of 4 GiB", test::FixtureSecondEntry + 5, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = good;
        test::putU32(file, c.field, c.value);
        QImage image(3, 3, QImage::Format_RGB32);
        // The green fill shows whether a failing load touched the caller's image.
        image.fill(Qt::green);
        const DwgThumbnailResult result = load(file, image);
        EXPECT_EQ(result.status, DwgThumbnailStatus::OutOfFile);
        // The caller's picture is left as it was.
        EXPECT_EQ(image.size(), QSize(3, 3));
        EXPECT_EQ(image.pixel(1, 1), QColor(Qt::green).rgb());
    }
}

TEST(DwgThumbnail, PicturesThatDoNotFitTheirBytesGiveFalse)
{
    const QByteArray dib = test::makeDib24(5, 3, diagonalColors);
    auto withField = [&](int offset, std::uint32_t value) {
        QByteArray changed = dib;
        test::putU32(changed, offset, value);
        return changed;
    };
    QByteArray bomb = test::makePng(referencePicture());
    // In a PNG, the IHDR width and height are big-endian at bytes 16 and 20, after the 8-byte
    // signature and the chunk's length and type.
    qToBigEndian<std::uint32_t>(60000, bomb.data() + 16);
    qToBigEndian<std::uint32_t>(60000, bomb.data() + 20);
    struct Case {
        const char* name;
        char code;
        QByteArray picture;
    };
    // The BMP fields changed are: header size at 0, width at 4, height at 8, compression at 16 (1
    // is run-length encoding) and colours-used at 32. A 1000-entry palette alone takes 4000 bytes,
    // far more than this picture holds.
    const Case cases[] = {
        {"empty BMP", 2, {}},
        {"BMP shorter than its header", 2, dib.left(39)},
        {"BMP missing its last row byte", 2, dib.chopped(1)},
        {"BMP claiming more rows", 2, withField(8, 4)},
        {"BMP claiming a huge width", 2, withField(4, 0x7FFFFFFF)},
        {"BMP with zero width", 2, withField(4, 0)},
        {"BMP header size beyond the picture", 2, withField(0, 0x10000)},
        {"BMP with a palette of 1000 entries", 2, withField(32, 1000)},
        {"run-length compressed BMP", 2, withField(16, 1)},
        {"PNG entry holding a BMP", 6, dib},
        {"empty PNG", 6, {}},
        {"PNG claiming 60000 x 60000 pixels", 6, bomb},
        {"PNG cut after its header", 6, test::makePng(referencePicture()).left(40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image;
        const DwgThumbnailResult result = load(makeDwg(c.picture, c.code), image);
        // Every broken picture reports BadPicture and leaves the image null.
        EXPECT_EQ(result.status, DwgThumbnailStatus::BadPicture);
        EXPECT_TRUE(image.isNull());
    }
}

// A white 1-bit PNG of 5000 x 5000 pixels takes 9 KB, and the cell picture made of it held 200 MB
// at once (found by fuzz_dwg_thumbnail's heap bound). Pictures of more than MaxPicturePixels
// pixels are refused before they are decoded; one of exactly that many is still read.
TEST(DwgThumbnail, PicturesOfMoreThanMaxPicturePixelsGiveFalse)
{
    struct Case {
        const char* name;
        int width;
        int height;
        DwgThumbnailStatus status;
    };
    // 2048 x 2048 = 4194304 pixels is accepted; one more column adds 2048 pixels and is refused.
    const Case cases[] = {
        {"found_by_fuzzing", 5000, 5000, DwgThumbnailStatus::BadPicture},
        {"one_column_too_many", 2049, 2048, DwgThumbnailStatus::BadPicture},
        {"largest_allowed", 2048, 2048, DwgThumbnailStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage white(c.width, c.height, QImage::Format_Mono);
        white.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // Fill value 1 is the white entry of the two-colour table; a single-colour picture
        // compresses to a PNG far smaller than its pixel count.
        white.fill(1);
        const QByteArray png = test::makePng(white);
        EXPECT_LT(png.size(), 20000);
        QImage image;
        EXPECT_EQ(load(makeDwg(png, 6), image).status, c.status);
        // A refused picture leaves the image null, with size 0 x 0.
        EXPECT_EQ(image.size(), c.status == DwgThumbnailStatus::Ok ? white.size() : QSize(0, 0));
    }
}

TEST(DwgThumbnail, ShortAndMissingFilesGiveFalse)
{
    QImage image;
    // Each input is too short for the fields the reader needs, so the status is OutOfFile rather
    // than OldVersion.
    for (const char* bytes : {"", "A", "AC1015", "AC1015\0\0\0\0\0\0\0\x40"}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(load(QByteArray(bytes), image).status, DwgThumbnailStatus::OutOfFile);
    }
    // A file that cannot be opened has its own status, separate from OutOfFile.
    EXPECT_EQ(
        LoadDwgThumbnail(QStringLiteral("no/such/file.dwg"), image).status, DwgThumbnailStatus::OpenFailed);
}

TEST(DwgThumbnail, FileAndBufferGiveTheSamePicture)
{
    const QByteArray file = makeDwg(test::makeDib8(9, 6, 16, indexPattern));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.dwg"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();

    QImage fromFile;
    QImage fromBuffer;
    ASSERT_TRUE(LoadDwgThumbnail(path, fromFile));
    ASSERT_TRUE(load(file, fromBuffer));
    // The path overload and the buffer overload must give equal images, pixel for pixel and format
    // for format.
    EXPECT_EQ(fromFile, fromBuffer);
}

// Records every read the reader makes.
class RecordingByteSource final : public ByteSource {
public:
    explicit RecordingByteSource(QByteArrayView bytes)
        : m_source(bytes)
    {
    }

    std::uint64_t size() const override { return m_source.size(); }

    bool readAt(std::uint64_t offset, std::span<char> out) override
    {
        // Each read is logged in order, as (offset, length), before it is forwarded.
        reads.emplace_back(offset, out.size());
        return m_source.readAt(offset, out);
    }

    std::vector<std::pair<std::uint64_t, std::size_t>> reads;

private:
    MemoryByteSource m_source;
};

TEST(DwgThumbnail, ReadsOnlyTheFieldsAndThePictureInBlocksOfAtMostOneMebibyte)
{
    // 700 x 600 at 24 bits is 1.26 MB of pixels, more than one block.
    const QByteArray picture
        = test::makeDib24(700, 600, [](int x, int y) { return qRgb(x & 0xFF, y & 0xFF, 7); });
    const QByteArray file = makeDwg(picture);
    const auto start = qFromLittleEndian<std::uint32_t>(file.constData() + test::FixtureSecondEntry + 1);
    RecordingByteSource source(file);
    QImage image;
    ASSERT_TRUE(LoadDwgThumbnail(source, image));
    EXPECT_EQ(image.size(), QSize(700, 600));

    std::uint64_t pictureBytes = 0;
    for (const auto& [offset, length] : source.reads) {
        SCOPED_TRACE(testing::Message() << "read of " << length << " at " << offset);
        EXPECT_LE(length, CopyBlockBytes);
        // The only reads allowed outside the picture are the version digits (4 bytes at 2), the
        // seeker (4 bytes at 13), and the entry count plus two 9-byte entries (19 bytes at seeker
        // + 20).
        const bool headerField = (offset == 2 && length == 4) || (offset == 13 && length == 4)
            || (offset == test::FixtureSeeker + 20 && length == 19);
        const bool inPicture
            = offset >= start && offset + length <= start + static_cast<std::uint64_t>(picture.size());
        EXPECT_TRUE(headerField || inPicture);
        pictureBytes += inPicture ? length : 0;
    }
    // The picture reads add up to exactly its size, so no byte of it is read twice and none is
    // skipped.
    EXPECT_EQ(pictureBytes, static_cast<std::uint64_t>(picture.size()));
    EXPECT_EQ(source.reads.size(), 5u); // three fields, two blocks
}

// The drawings of others, with the picture size each must give (none: the reader gives false).
struct TestDrawing {
    const char* name;
    std::optional<QSize> size;
};

// An empty size means the reader must refuse that drawing.
const TestDrawing TestDrawings[] = {
    {"libredwg_r1.4_entities.dwg", {}},
    {"dim.dwg", {}},
    {"libredwg_r9_entities.dwg", {}},
    {"tmp_line.dwg", {}},
    {"ACEB10.dwg", {}},
    {"libredwg_r11_entities-2d.dwg", {}},
    {"example_r13.dwg", {}},
    {"R14.dwg", QSize(512, 512)},
    {"dwgrs_line_r14.dwg", {}},
    {"example_r14.dwg", QSize(216, 140)},
    {"ezdwg_line_R14.dwg", QSize(184, 88)},
    {"sample_AC1014.dwg", QSize(184, 66)},
    {"v.dwg", QSize(180, 116)},
    {"807_1.dwg", QSize(512, 265)},
    {"PolyLine2D.dwg", {}},
    {"libredwg_2000_entities-2d.dwg", QSize(180, 92)},
    {"mtext_2000.dwg", {}},
    {"sample_2000.dwg", QSize(180, 88)},
    {"sample_AC1015.dwg", QSize(184, 66)},
    {"AC1018_signature.dwg", {}},
    {"HatchG.dwg", QSize(184, 113)},
    {"color_sample_AC1018.dwg", QSize(184, 74)},
    {"example_2004.dwg", QSize(216, 140)},
    {"insert_2004.dwg", {}},
    {"material.dwg", QSize(648, 512)},
    {"ATMOS-DC22S.dwg", QSize(256, 160)},
    {"din_a3_foot_landscape.dwg", {}},
    {"libredwg_2007_Line.dwg", QSize(256, 102)},
    {"oda_conversion.dwg", QSize(186, 140)},
    {"sample_AC1021.dwg", QSize(256, 94)},
    {"gh209_1.dwg", QSize(224, 140)},
    {"libredwg_2010_Line.dwg", QSize(256, 102)},
    {"mechanical_example-imperial.dwg", QSize(342, 256)},
    {"sample_AC1024.dwg", QSize(256, 94)},
    {"surfaces_2010.dwg", {}},
    {"dim_linear_tutorial.dwg", QSize(512, 261)},
    {"example_2013.dwg", QSize(670, 448)},
    {"gh109_1.dwg", QSize(256, 111)},
    {"libredwg_2013_Line.dwg", QSize(256, 102)},
    {"sample_AC1027.dwg", QSize(256, 94)},
    {"surfaces_2013.dwg", {}},
    {"t1.dwg", QSize(512, 512)},
    {"BLOCKPOLARPARAMETER.dwg", {}},
    {"BLOCKVISIBILITYPARAMETER.dwg", QSize(256, 110)},
    {"color_sample_AC1032.dwg", QSize(256, 105)},
    {"empty.dwg", QSize(256, 91)},
    {"example_2018.dwg", QSize(852, 448)},
    {"libredwg_2018_Leader.dwg", {}},
    {"mpolygon_solid.dwg", {}},
    {"sample_2018.dwg", QSize(597, 448)},
    {"sample_AC1032.dwg", QSize(256, 94)},
    {"sample_MLeader_AC1018.dwg", QSize(256, 108)},
    {"block.dwg", {}},
};

QString sharedDwg(const char* name)
{
    return test::sharedTestDataDir() + QStringLiteral("dwg/") + QString::fromLatin1(name);
}

TEST(DwgThumbnailTestData, EveryDrawingGivesItsListedPicture)
{
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    for (const TestDrawing& drawing : TestDrawings) {
        SCOPED_TRACE(drawing.name);
        QImage image;
        const DwgThumbnailResult result = LoadDwgThumbnail(sharedDwg(drawing.name), image);
        // Success must match exactly the drawings that have a listed size.
        EXPECT_EQ(static_cast<bool>(result), drawing.size.has_value());
        if (drawing.size) {
            EXPECT_EQ(image.size(), *drawing.size);
        } else {
            EXPECT_TRUE(image.isNull());
        }
    }
}

TEST(DwgThumbnailTestData, EveryDrawingOfTheFolderIsListed)
{
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    const QStringList files
        = QDir(test::sharedTestDataDir() + QStringLiteral("dwg")).entryList({QStringLiteral("*.dwg")});
    // The counts must match, so a drawing added to the folder fails here until it is listed above.
    EXPECT_EQ(files.size(), static_cast<qsizetype>(std::size(TestDrawings)));
}

TEST(DwgThumbnailTestData, A24BitPictureIsReadRightAfterItsHeader)
{
    // With the pixel rows taken to follow a 256-entry palette, this picture would be read
    // 1024 bytes too far on.
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    const QByteArray bytes = test::readFileBytes(sharedDwg("807_1.dwg"));
    QImage image;
    ASSERT_TRUE(LoadDwgThumbnail(QByteArrayView(bytes), image));
    // The bottom row is the first row stored, right after the 40-byte header at 339.
    const int firstRow = 339 + 40;
    for (int x = 0; x < image.width(); ++x) {
        const auto* bgr = reinterpret_cast<const unsigned char*>(bytes.constData() + firstRow + 3 * x);
        // BMP rows store blue, green, red, so the bytes are reversed into an RGB value.
        ASSERT_EQ(image.pixel(x, image.height() - 1) & 0xFFFFFF, qRgb(bgr[2], bgr[1], bgr[0]) & 0xFFFFFF)
            << x;
    }
}

// Where the second entry of a real file says its picture is.
struct PictureEntry {
    int sizeField;
    std::uint32_t start;
    std::uint32_t size;
};

PictureEntry pictureEntryOf(const QByteArray& file)
{
    // The seeker at offset 13 locates the table; the second entry's start is at seeker + 31 and
    // its size at seeker + 35, the same layout as the fixture's FixtureSecondEntry + 1 and + 5.
    const auto seeker = static_cast<int>(qFromLittleEndian<std::uint32_t>(file.constData() + 13));
    return {seeker + 35, qFromLittleEndian<std::uint32_t>(file.constData() + seeker + 31),
        qFromLittleEndian<std::uint32_t>(file.constData() + seeker + 35)};
}

// Every prefix of a real file, each in a heap buffer of exactly its size so that the sanitizer
// sees any read past its end: a prefix that cuts the picture gives false, one that holds the
// whole picture still gives it.
void sweepPrefixes(const char* name)
{
    SCOPED_TRACE(name);
    const QByteArray whole = test::readFileBytes(sharedDwg(name));
    const PictureEntry entry = pictureEntryOf(whole);
    // qsizetype holds start + size without 32-bit wrapping.
    const qsizetype pictureEnd = qsizetype {entry.start} + entry.size;
    ASSERT_LE(pictureEnd, whole.size());
    for (qsizetype length = 0; length <= pictureEnd; ++length) {
        // Uninitialised storage of exactly length bytes leaves no slack, so any read past the
        // prefix falls outside the allocation; length 0 gives an empty buffer.
        auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(length));
        std::memcpy(buffer.get(), whole.constData(), static_cast<std::size_t>(length));
        QImage image;
        const bool loaded = static_cast<bool>(LoadDwgThumbnail(QByteArrayView(buffer.get(), length), image));
        // Only the prefix ending exactly at the picture's end loads; bytes after the picture are
        // never needed.
        ASSERT_EQ(loaded, length == pictureEnd) << "prefix of " << length << " bytes";
    }
}

TEST(DwgThumbnailTestData, TruncatedFilesGiveFalse)
{
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    sweepPrefixes("sample_2000.dwg"); // BMP
    sweepPrefixes("sample_AC1027.dwg"); // PNG
}

TEST(DwgThumbnailTestData, ShortenedPictureEntriesGiveFalse)
{
    // The decoder sees only the bytes the entry names: a smaller size cuts the picture.
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    struct Case {
        const char* name;
        // A PNG's closing chunk is 4 bytes of length, 4 of type, no data and 4 of CRC; sizes that
        // cut only that chunk may still decode, so they are not tried.
        std::uint32_t wholeWithout; // a PNG is whole without its 12-byte closing chunk
    };
    for (const Case& c : {Case {"sample_2000.dwg", 0}, Case {"sample_AC1027.dwg", 12}}) {
        SCOPED_TRACE(c.name);
        QByteArray file = test::readFileBytes(sharedDwg(c.name));
        const PictureEntry entry = pictureEntryOf(file);
        // Sizes run from 0 up to entry.size - wholeWithout - 1, each written into the real entry
        // before loading.
        for (std::uint32_t shorter = 0; shorter + c.wholeWithout < entry.size; ++shorter) {
            test::putU32(file, entry.sizeField, shorter);
            QImage image;
            ASSERT_FALSE(LoadDwgThumbnail(QByteArrayView(file), image)) << shorter;
        }
    }
}

} // namespace
} // namespace zelkova
