/*
 * Tests the viewer's overlay marks (cross-hair, rubber band and pick mark) by drawing them through
 * a Canvas onto a black QImage and reading the pixels back. The first test checks that each mark
 * can be drawn reversibly: a second identical draw must restore the picture. The others check
 * where the cross-hair lands, that the rubber band is a white outline, and that the pick mark
 * inverts the chosen line and ignores an index past the table. Each Canvas lives in its own block
 * and ends before the image is inspected.
 */
#include <functional>

#include <QImage>

#include <gtest/gtest.h>

#include "dxf/drawing_model.h"
#include "platform/canvas/canvas.h"
#include "viewer/view_marks.h"

namespace zelkova {
namespace {

// On a Format_RGB32 image, pixel() reports an alpha of 0xff, so the expected values carry it too.
constexpr QRgb Black = 0xff000000;
constexpr QRgb White = 0xffffffff;
constexpr QRgb CrossHairGreen = 0xff008000;

QImage blackImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

int countPixels(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The whole ARGB value must match, so a pixel that is only nearly this colour is not
            // counted.
            count += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// A drawing of one horizontal line 20 units long through the origin.
TDrawing lineAcrossTheCentre()
{
    TDrawing drawing;
    TAcadLineBlk line;
    line.st = {-10.0, 0.0, 0.0};
    line.ed = {10.0, 0.0, 0.0};
    drawing.LineAry.push_back(line);
    return drawing;
}

// Every mark is drawn so that drawing it again at the same place gives back the picture as it was.
TEST(ViewMarks, EachMarkIsTakenBackByDrawingItAgain)
{
    const TDrawing drawing = lineAcrossTheCentre();
    // 40 drawing units across 41 pixels put the origin at pixel (20, 20). The line from x = -10 to
    // 10 therefore crosses the centre row.
    const ZoomView view {{0.0, 0.0, 0.0}, 40.0, 40.0};
    const ViewImage image {QSize(41, 41), 0.95};
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    const Case cases[] = {
        {"cross-hair",
            [](Canvas& canvas) {
                DrawCrossHair(canvas, QSize(41, 41), QPoint(11, 21));
            }},
        {"rubber band",
            [](Canvas& canvas) {
                DrawRubberBand(canvas, QPoint(5, 6), QPoint(30, 25));
            }},
        {"pick mark",
            [&](Canvas& canvas) {
                DrawPickMark(canvas, drawing, view, image, {0, -1, -1, -1});
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage before = blackImage(41, 41);
        QImage picture = before;
        {
            Canvas canvas(picture);
            c.draw(canvas);
        }
        // The first draw must visibly change the image, or the restore check below would pass
        // trivially.
        EXPECT_NE(picture, before);
        {
            Canvas canvas(picture);
            c.draw(canvas);
        }
        // QImage equality compares every pixel, so the second draw must restore each one exactly.
        EXPECT_EQ(picture, before);
    }
}

TEST(ViewMarks, CrossHairCrossesTheImageOnePixelAboveAndLeftOfThePointer)
{
    QImage picture = blackImage(30, 20);
    {
        Canvas canvas(picture);
        DrawCrossHair(canvas, picture.size(), QPoint(11, 8));
    }
    // With the pointer at (11, 8), the horizontal line is on row 7 from x = 0 to 29, and the
    // vertical line is on column 10 from y = 0 to 19.
    EXPECT_EQ(picture.pixel(0, 7), CrossHairGreen);
    EXPECT_EQ(picture.pixel(29, 7), CrossHairGreen);
    EXPECT_EQ(picture.pixel(10, 0), CrossHairGreen);
    EXPECT_EQ(picture.pixel(10, 19), CrossHairGreen);
    // The pointer's own pixel and its row stay black, which shows the cross is offset by one.
    EXPECT_EQ(picture.pixel(11, 8), Black);
    EXPECT_EQ(picture.pixel(0, 8), Black);
}

TEST(ViewMarks, RubberBandIsAWhiteOutlineOnBlack)
{
    QImage picture = blackImage(40, 40);
    {
        Canvas canvas(picture);
        DrawRubberBand(canvas, QPoint(5, 5), QPoint(34, 30));
    }
    // (5, 5) is the press corner and lies on the outline. (20, 20) is inside the rectangle and
    // stays black, and (2, 20) lies to its left, outside it.
    EXPECT_EQ(picture.pixel(5, 5), White);
    EXPECT_EQ(picture.pixel(20, 20), Black);
    EXPECT_EQ(picture.pixel(2, 20), Black);
    EXPECT_GT(countPixels(picture, White), 0);
}

TEST(ViewMarks, PickMarkInvertsTheLineAcrossTheCentre)
{
    const TDrawing drawing = lineAcrossTheCentre();
    QImage picture = blackImage(41, 41);
    {
        Canvas canvas(picture);
        // No line 1 and no circle: the first valid entity is line 0.
        DrawPickMark(canvas, drawing, {{0.0, 0.0, 0.0}, 40.0, 40.0}, {QSize(41, 41), 0.95}, {0, 3, -1, -1});
    }
    // Row 20 is y = 0, where the line runs, so the black pixel there is inverted to white. (20, 2)
    // lies well off the line and stays black.
    EXPECT_EQ(picture.pixel(20, 20), White);
    EXPECT_EQ(picture.pixel(20, 2), Black);
    // An index past the table marks nothing.
    QImage untouched = blackImage(41, 41);
    {
        Canvas canvas(untouched);
        DrawPickMark(canvas, drawing, {{0.0, 0.0, 0.0}, 40.0, 40.0}, {QSize(41, 41), 0.95}, {1, -1, -1, -1});
    }
    // All 41 × 41 = 1681 pixels are still black.
    EXPECT_EQ(countPixels(untouched, Black), 41 * 41);
}

} // namespace
} // namespace zelkova
