#include <functional>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "dwgpreview/dwg_cell_picture.h"
#include "dwgpreview/dwg_thumbnail.h"
#include "tests/dwgpreview/dwg_fixture.h"
#include "tests/support/test_data.h"

namespace zelkova {
namespace {

constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;
const QRgb Red = qRgb(255, 0, 0);
const QRgb Aqua = qRgb(0, 255, 255);
const QRgb CellBlue = qRgb(0, 0, 255);
constexpr ScreenColor BlueBack = colors::Blue;

QImage filledPicture(int width, int height, QRgb color)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

// Compares every pixel of cell with expected(x, y).
void expectCell(const QImage& cell, const std::function<QRgb(int, int)>& expected)
{
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            ASSERT_EQ(cell.pixel(x, y), expected(x, y)) << "pixel " << x << "," << y;
        }
    }
}

// A 21 x 21 preview shown without clipping in a 23 x 23 cell lands pixel for pixel: the scale
// 23 x 0.9 / 21 gives a 20 x 20 target at (1, 1), and the source is the 20 x 20 pixels from (1, 1).
constexpr int OneToOnePicture = 21;
const QSize OneToOneCell(23, 23);

QRgb oneToOneCell(const QImage& shown, int x, int y)
{
    return x >= 1 && x <= 20 && y >= 1 && y <= 20 ? shown.pixel(x, y) : CellBlue;
}

TEST(DwgCellPicture, WhiteBackgroundIsInvertedToBlack)
{
    QImage preview = filledPicture(OneToOnePicture, OneToOnePicture, White);
    for (int i = 0; i < OneToOnePicture; ++i) {
        preview.setPixel(i, 10, Black);
    }
    preview.setPixel(5, 5, Red);
    preview.setPixel(6, 5, qRgb(254, 255, 255)); // nearly white stays as it is
    const QImage cell = cellPictureOf(preview, OneToOneCell, BlueBack, false);
    expectCell(cell, [&](int x, int y) {
        if (x < 1 || x > 20 || y < 1 || y > 20) {
            return CellBlue;
        }
        if (y == 10) {
            return White;
        }
        if (y == 5 && (x == 5 || x == 6)) {
            return preview.pixel(x, y);
        }
        return Black;
    });
}

TEST(DwgCellPicture, BackgroundIsTheColourMostCornersShare)
{
    // Only a white background is inverted; the corners vote, ties go to the earlier corner in
    // the order top-left, top-right, bottom-left, bottom-right.
    struct Case {
        const char* name;
        QRgb topLeft, topRight, bottomLeft, bottomRight;
        bool inverted;
    };
    const QRgb grey = qRgb(128, 128, 128);
    const Case cases[] = {
        {"all white", White, White, White, White, true},
        {"three white", Black, White, White, White, true},
        {"two and two, white first", White, Black, Black, White, true},
        {"two and two, black first", Black, White, White, Black, false},
        {"white, then three others", White, Black, grey, Red, true},
        {"two white beat one each", Red, grey, White, White, true},
        {"all black", Black, Black, Black, Black, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage preview = filledPicture(OneToOnePicture, OneToOnePicture, grey);
        preview.setPixel(0, 0, c.topLeft);
        preview.setPixel(20, 0, c.topRight);
        preview.setPixel(0, 20, c.bottomLeft);
        preview.setPixel(20, 20, c.bottomRight);
        preview.setPixel(7, 7, White);
        const QImage cell = cellPictureOf(preview, OneToOneCell, BlueBack, false);
        EXPECT_EQ(cell.pixel(7, 7), c.inverted ? Black : White);
        EXPECT_EQ(cell.pixel(8, 8), grey);
    }
}

TEST(DwgCellPicture, ClipCropsToTheContentWithAOnePixelMargin)
{
    // A 20 x 20 square outline from (40, 30): the box grows by one pixel to the left and up,
    // and the source starts one pixel in, so the 21 x 21 source is the square plus one pixel on
    // the right and at the bottom. In a 24 x 24 cell that is 21.6 / 21 times, a 21 x 21 target
    // at (1, 1), pixel for pixel.
    QImage preview = filledPicture(100, 100, Black);
    for (int i = 0; i < 20; ++i) {
        preview.setPixel(40 + i, 30, White);
        preview.setPixel(40 + i, 49, White);
        preview.setPixel(40, 30 + i, White);
        preview.setPixel(59, 30 + i, White);
    }
    const QImage cell = cellPictureOf(preview, QSize(24, 24), BlueBack, true);
    expectCell(cell, [&](int x, int y) {
        if (x < 1 || x > 21 || y < 1 || y > 21) {
            return CellBlue;
        }
        return preview.pixel(40 + x - 1, 30 + y - 1);
    });
    EXPECT_EQ(cell.pixel(1, 1), White);
    EXPECT_EQ(cell.pixel(20, 20), White);
    EXPECT_EQ(cell.pixel(21, 21), Black);
}

TEST(DwgCellPicture, TopIsTheRowOfTheLastBackgroundPixelBeforeTheContent)
{
    // Content starting in the first column: the last background pixel met is the end of the row
    // above, so the box starts two rows up and the source one row above the content.
    QImage preview = filledPicture(100, 100, Black);
    for (int i = 0; i < 20; ++i) {
        preview.setPixel(0, 30 + i, White);
        preview.setPixel(19, 30 + i, White);
        preview.setPixel(i, 30, Red);
    }
    // Box: left 0, right 19, top 29 - 1 = 28, bottom 49; source (1, 29), 20 x 22. In a 23 x 26
    // cell the scale is 23 x 0.9 / 20 = 1.035: a 20 x 22 target at (1, 2), pixel for pixel.
    const QImage cell = cellPictureOf(preview, QSize(23, 26), BlueBack, true);
    expectCell(cell, [&](int x, int y) {
        return x >= 1 && x <= 20 && y >= 2 && y <= 23 ? preview.pixel(x, y + 27) : CellBlue;
    });
    EXPECT_EQ(cell.pixel(5, 2), Black);
    EXPECT_EQ(cell.pixel(5, 3), Red);
}

TEST(DwgCellPicture, ContentSmallerThanThreePixelsIsShownWhole)
{
    struct Case {
        const char* name;
        int dotSize;
        bool whole;
    };
    const Case cases[] = {
        {"no content", 0, true},
        {"one pixel", 1, true},
        {"two pixels", 2, true},
        {"three pixels: the box spans 3 with its margin", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage preview = filledPicture(40, 40, Black);
        for (int y = 0; y < c.dotSize; ++y) {
            for (int x = 0; x < c.dotSize; ++x) {
                preview.setPixel(20 + x, 20 + y, White);
            }
        }
        const QImage clipped = cellPictureOf(preview, QSize(45, 45), BlueBack, true);
        const QImage whole = cellPictureOf(preview, QSize(45, 45), BlueBack, false);
        EXPECT_EQ(clipped == whole, c.whole);
    }
}

TEST(DwgCellPicture, NoClipScalesTheWholePictureFromOneOne)
{
    // The first row and column are never copied: the source starts at (1, 1).
    QImage preview = filledPicture(OneToOnePicture, OneToOnePicture, Black);
    preview.setPixel(0, 7, Red);
    preview.setPixel(7, 0, Red);
    preview.setPixel(1, 1, qRgb(0, 255, 0));
    preview.setPixel(12, 9, White);
    const QImage cell = cellPictureOf(preview, OneToOneCell, BlueBack, false);
    expectCell(cell, [&](int x, int y) { return oneToOneCell(preview, x, y); });
}

TEST(DwgCellPicture, PreviewIsScaledToNinetyPercentAndCentred)
{
    struct Case {
        const char* name;
        QSize preview;
        QSize cell;
        QRect target;
    };
    const Case cases[] = {
        // 45 x 0.9 / 180 = 0.225 across is the smaller: 40 x 20 (trunc 20.25) at (2, 12).
        {"wide preview, small cell", QSize(180, 90), QSize(45, 45), QRect(2, 12, 40, 20)},
        {"tall preview, large cell", QSize(100, 300), QSize(90, 90), QRect(31, 4, 27, 81)},
        {"small preview grows", QSize(10, 10), QSize(90, 90), QRect(4, 4, 81, 81)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A white preview on black: three black corners, all outside the source, which starts
        // at (1, 1).
        QImage preview = filledPicture(c.preview.width(), c.preview.height(), White);
        for (const QPoint corner :
            {QPoint(0, 0), QPoint(c.preview.width() - 1, 0), QPoint(0, c.preview.height() - 1)}) {
            preview.setPixel(corner, Black);
        }
        const QImage cell = cellPictureOf(preview, c.cell, BlueBack, false);
        expectCell(cell, [&](int x, int y) { return c.target.contains(x, y) ? White : CellBlue; });
    }
}

TEST(DwgCellPicture, PreviewOnePixelWideOrHighLeavesThePlainCell)
{
    // The source starts at (1, 1) and must stay inside the preview, so nothing is left of it.
    for (const QSize size : {QSize(1, 30), QSize(30, 1), QSize(1, 1)}) {
        for (const QRgb colour : {White, Red}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
            const QImage rgb = filledPicture(size.width(), size.height(), colour);
            for (const QImage& preview : {rgb, rgb.convertToFormat(QImage::Format_Indexed8)}) {
                EXPECT_EQ(
                    cellPictureOf(preview, QSize(45, 45), BlueBack, true), filledPicture(45, 45, CellBlue));
            }
        }
    }
}

TEST(DwgCellPicture, IndexedPreviewGivesTheSameCellAsItsRgbPicture)
{
    // 8-bit previews are looked at through their palette; the cell must not show it.
    QImage whiteBackground = filledPicture(60, 40, White);
    QImage blackBackground = filledPicture(60, 40, Black);
    for (int i = 0; i < 40; ++i) {
        whiteBackground.setPixel(10 + i, i, Black);
        whiteBackground.setPixel(30, i, Red);
        blackBackground.setPixel(10 + i, i / 2, White);
        blackBackground.setPixel(i, 30, qRgb(0, 128, 0));
    }
    for (const QImage& rgb : {whiteBackground, blackBackground}) {
        const QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8);
        ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
        ASSERT_EQ(indexed.convertToFormat(QImage::Format_RGB32), rgb);
        for (const bool clip : {true, false}) {
            for (const QSize cellSize : {QSize(45, 45), QSize(90, 90)}) {
                SCOPED_TRACE(testing::Message() << "clip " << clip << ", cell " << cellSize.width());
                EXPECT_EQ(cellPictureOf(indexed, cellSize, BlueBack, clip),
                    cellPictureOf(rgb, cellSize, BlueBack, clip));
            }
        }
    }
}

TEST(DwgCellPicture, UnreadablePreviewShowsTheAquaCross)
{
    // c = 45 / 8 = 5: the diagonals of the square (5, 5) - (10, 10), end points left out.
    const QImage cell = unreadableCellPicture(QSize(45, 45), colors::Black);
    expectCell(cell, [](int x, int y) {
        const bool down = x == y && x >= 5 && x < 10;
        const bool up = x + y == 15 && y >= 5 && y < 10;
        return down || up ? Aqua : Black;
    });
}

class DwgCellPictureFile : public ::testing::Test {
protected:
    QString write(const char* name, const QByteArray& bytes)
    {
        return test::writeFileBytes(m_dir.filePath(QString::fromLatin1(name)), bytes);
    }

    QTemporaryDir m_dir;
};

TEST_F(DwgCellPictureFile, FileDecidesBetweenPlainCrossAndPreview)
{
    const QSize cellSize(45, 45);
    const QImage plain = filledPicture(45, 45, Black);
    const QImage cross = unreadableCellPicture(cellSize, colors::Black);
    const QByteArray dwg
        = test::makeDwg(test::makeDib8(30, 20, 2, [](int x, int y) { return x == y ? 1 : 0; }));
    QImage preview;
    ASSERT_TRUE(LoadDwgThumbnail(QByteArrayView(dwg), preview));

    EXPECT_EQ(DrawDwgImage(QString(), cellSize, colors::Black, true), plain);
    EXPECT_EQ(DrawDwgImage(m_dir.filePath(QStringLiteral("gone.dwg")), cellSize, colors::Black, true), plain);
    EXPECT_EQ(DrawDwgImage(m_dir.path(), cellSize, colors::Black, true), plain);
    EXPECT_EQ(DrawDwgImage(write("text.dwg", "not a drawing"), cellSize, colors::Black, true), cross);
    EXPECT_EQ(DrawDwgImage(write("old.dwg", "AC1009 and more bytes"), cellSize, colors::Black, true), cross);
    for (const bool clip : {true, false}) {
        SCOPED_TRACE(clip);
        const QImage cell = DrawDwgImage(write("good.dwg", dwg), cellSize, colors::Black, clip);
        EXPECT_EQ(cell, cellPictureOf(preview, cellSize, colors::Black, clip));
        EXPECT_NE(cell, plain);
    }
}

TEST(DwgCellPictureTestData, EveryReadablePreviewShowsSomething)
{
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    const QDir dir(test::sharedTestDataDir() + QStringLiteral("dwg"));
    for (const QString& name : dir.entryList({QStringLiteral("*.dwg")})) {
        SCOPED_TRACE(name.toStdString());
        QImage preview;
        if (!LoadDwgThumbnail(dir.filePath(name), preview)) {
            continue;
        }
        for (const QSize cellSize : {QSize(45, 45), QSize(90, 90)}) {
            const QImage cell = DrawDwgImage(dir.filePath(name), cellSize, colors::Black, true);
            ASSERT_EQ(cell.size(), cellSize);
            ASSERT_EQ(cell.format(), QImage::Format_RGB32);
            // The picture's own background is black after the inversion, so a drawing shows lines
            // of another colour somewhere.
            bool somethingLight = false;
            for (int y = 0; y < cell.height() && !somethingLight; ++y) {
                for (int x = 0; x < cell.width(); ++x) {
                    somethingLight = somethingLight || (cell.pixel(x, y) & 0xFFFFFF) != 0;
                }
            }
            EXPECT_TRUE(somethingLight) << cellSize.width();
        }
    }
}

} // namespace
} // namespace zelkova
