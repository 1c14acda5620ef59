/*
 * Checks that stretchWhiteOnBlack scales one rectangle of a picture into a rectangle of another,
 * merging shrunk source pixels by bitwise OR so thin bright lines on black survive. Growing
 * repeats pixels, pixels outside either rectangle are left alone, and rectangles that reach past a
 * picture are cut. Each test builds black RGB32 pictures with blackPicture and usually stretches a
 * whole picture onto a whole picture through stretched.
 */
#include <QImage>

#include <gtest/gtest.h>

#include "dwgpreview/white_on_black_stretch.h"

namespace zelkova {
namespace {

constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;

QImage blackPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Black);
    return picture;
}

// The target starts black, so any pixel the stretch leaves unwritten reads as Black in the
// assertions.
QImage stretched(const QImage& source, QSize size)
{
    QImage target = blackPicture(size.width(), size.height());
    stretchWhiteOnBlack(source, source.rect(), target, target.rect());
    return target;
}

TEST(WhiteOnBlackStretch, OnePixelLinesSurviveAFourToOneShrink)
{
    // Picking one source pixel of every four, the first or the last, would lose both lines.
    QImage source = blackPicture(400, 400);
    for (int i = 0; i < 400; ++i) {
        // Column 201 and row 301 fall inside the four-pixel groups 200..203 and 300..303, which
        // map to target column 50 and row 75 (201 / 4 and 301 / 4).
        source.setPixel(201, i, White);
        source.setPixel(i, 301, qRgb(255, 0, 0));
    }
    const QImage target = stretched(source, QSize(100, 100));
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            QRgb expected = Black;
            // The white column wins where both lines cross at (50, 75), because the red line is
            // only expected when x is not 50.
            if (x == 50) {
                expected = White;
            } else if (y == 75) {
                expected = qRgb(255, 0, 0);
            }
            ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(WhiteOnBlackStretch, MergedPixelsAreOred)
{
    QImage source = blackPicture(2, 2);
    source.setPixel(0, 0, qRgb(0x10, 0, 0));
    source.setPixel(1, 0, qRgb(0, 0x20, 0));
    source.setPixel(0, 1, qRgb(0, 0, 0x30));
    source.setPixel(1, 1, qRgb(0x01, 0x02, 0x03));
    // Each channel is the OR of the four inputs, for example red 0x10 | 0x01 = 0x11, not a sum or
    // an average.
    EXPECT_EQ(stretched(source, QSize(1, 1)).pixel(0, 0), qRgb(0x11, 0x22, 0x33));
}

TEST(WhiteOnBlackStretch, GrowingRepeatsPixels)
{
    QImage source = blackPicture(2, 1);
    source.setPixel(1, 0, White);
    // Two columns become four and one row becomes two, so each source pixel fills a 2 by 2 block.
    const QImage target = stretched(source, QSize(4, 2));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(target.pixel(0, y), Black);
        EXPECT_EQ(target.pixel(1, y), Black);
        EXPECT_EQ(target.pixel(2, y), White);
        EXPECT_EQ(target.pixel(3, y), White);
    }
}

TEST(WhiteOnBlackStretch, OnlyTheRectanglesAreUsed)
{
    QImage source = blackPicture(4, 4);
    source.setPixel(0, 0, White); // outside the source rectangle
    source.setPixel(2, 2, qRgb(0, 0, 255));
    QImage target(6, 6, QImage::Format_RGB32);
    target.fill(qRgb(0, 255, 0));
    // Both rectangles are 3 by 3, so the copy is one to one: source (2, 2) is offset (1, 1) into
    // its rectangle and lands at target (3, 3), while source (0, 0) is never read and the green
    // border is never written.
    stretchWhiteOnBlack(source, QRect(1, 1, 3, 3), target, QRect(2, 2, 3, 3));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            QRgb expected = qRgb(0, 255, 0);
            if (x >= 2 && x < 5 && y >= 2 && y < 5) {
                expected = x == 3 && y == 3 ? qRgb(0, 0, 255) : Black;
            }
            EXPECT_EQ(target.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(WhiteOnBlackStretch, RectanglesReachingOutsideAreCut)
{
    QImage source = blackPicture(3, 3);
    source.fill(White);
    QImage target = blackPicture(4, 4);
    // Source columns beyond the picture count as black; target pixels beyond it are skipped.
    stretchWhiteOnBlack(source, QRect(1, 0, 4, 3), target, QRect(2, 2, 4, 3));
    // Source rectangle 4 by 3 maps to target 4 by 3 one to one, so target (2, 2) takes source (1,
    // 0) and (3, 3) takes source (2, 1), both white.
    EXPECT_EQ(target.pixel(2, 2), White);
    EXPECT_EQ(target.pixel(3, 3), White);
    // Pixels left of and above the target rectangle stay black.
    EXPECT_EQ(target.pixel(1, 2), Black);
    EXPECT_EQ(target.pixel(2, 1), Black);
}

} // namespace
} // namespace zelkova
