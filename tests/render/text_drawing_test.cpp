#include <limits>

#include <QImage>

#include <gtest/gtest.h>

#include "platform/canvas/canvas.h"
#include "render/text_drawing.h"
#include "tests/render/pixel_helpers.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::asciiArt;
using test::boundsOfNot;
using test::countNot;
using test::differingPixels;
using test::filledImage;

constexpr QPoint Origin {100, 80};

struct TextArgs {
    QString text = u"HH"_s;
    TAcadPoint p10 {};
    TAcadPoint p11 {};
    int hAlign = 0;
    int vAlign = 0;
    double height = 20.0;
    double widthFactor = 1.0;
    double rotation = 0.0;
    double lineSpacing = 1.0;
    int attachment = 1;
    bool isMText = false;
    TAcadPoint direction {};
};

QImage drawText(const TextArgs& a, double scale = 1.0)
{
    QImage image = filledImage(200, 160, colors::Black);
    Canvas canvas(image);
    DrawAcadText(canvas, Origin, scale, a.text, a.p10, a.p11, a.hAlign, a.vAlign, a.height, a.widthFactor,
        a.rotation, a.lineSpacing, 0.0, colors::White, a.attachment, a.isMText, a.direction);
    EXPECT_EQ(canvas.font(), CanvasFont {}); // the previous font is selected again
    return image;
}

TEST(DrawAcadText, CellsOfOnePixelOrLessAreNotWritten)
{
    // Solid squares, so that even a three-pixel cell leaves ink.
    const QString squares = u"■■■■"_s;
    EXPECT_EQ(countNot(drawText({.text = squares, .height = 1.0}), colors::Black), 0); // cell 1.3 -> 1
    EXPECT_GT(countNot(drawText({.text = squares, .height = 2.0}), colors::Black), 0); // cell 2.6 -> 3
    EXPECT_EQ(countNot(drawText({.text = squares, .height = 20.0}, 20.0), colors::Black), 0);
}

// A rotation of -1e308 was converted to the lowest int and negated (undefined behaviour); the
// angle is reduced first, so the text is written turned like any other.
TEST(DrawAcadText, WildRotationsAreReducedBeforeTheFontIsMade)
{
    for (const double rotation :
        {-1e308, 1e308, 3600.0 * 1e6 + 90.0, -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(rotation);
        EXPECT_GT(countNot(drawText({.text = u"■■"_s, .rotation = rotation}), colors::Black), 0);
    }
    EXPECT_EQ(drawText({.text = u"■■"_s, .rotation = 3600.0 * 1e6 + 90.0}),
        drawText({.text = u"■■"_s, .rotation = 90.0}));
    QImage image = filledImage(50, 50, colors::Black);
    Canvas canvas(image);
    CanvasFont font;
    font.escapement = std::numeric_limits<int>::min();
    canvas.setFont(font);
    canvas.textOut(25, 25, u"x"_s);
}

// The work of the texts is bounded: a string that the rest of the budget does not cover is not
// written, and the budget says so.
TEST(DrawAcadText, BudgetBoundsTheWork)
{
    QImage image = filledImage(200, 160, colors::Black);
    Canvas canvas(image);
    TextWorkBudget budget {2 * TextWorkPerCall};
    auto write = [&](const QString& s, bool isMText) {
        DrawAcadText(canvas, Origin, 1.0, s, {}, {}, 0, 0, 20.0, 1.0, 0.0, 1.0, 0.0, colors::White, 1,
            isMText, {1.0, 0.0, 0.0}, &budget);
    };
    write(u"ab"_s, false);
    EXPECT_FALSE(budget.spent);
    EXPECT_EQ(budget.left, TextWorkPerCall);
    const int inked = countNot(image, colors::Black);
    EXPECT_GT(inked, 0);
    write(u"one\\Ptwo"_s, true); // the first line fits, the second does not
    EXPECT_TRUE(budget.spent);
    EXPECT_EQ(budget.left, 0u);
    const int afterMText = countNot(image, colors::Black);
    EXPECT_GT(afterMText, inked);
    write(u"ab"_s, false);
    EXPECT_EQ(countNot(image, colors::Black), afterMText);
    // Texts below the minimum size take nothing.
    TextWorkBudget small {1};
    DrawAcadText(canvas, Origin, 1.0, u"ab"_s, {}, {}, 0, 0, 1.0, 1.0, 0.0, 1.0, 0.0, colors::White, 1, false,
        {}, &small);
    EXPECT_FALSE(small.spent);
    EXPECT_TRUE(IsTextOutOfSize(1.0, 1.0));
    EXPECT_FALSE(IsTextOutOfSize(2.0, 1.0));
}

TEST(DrawAcadText, LeftBaselineTextHangsItsCellAboveTheInsertionPoint)
{
    // Height 20: a cell of 26 pixels whose top lies 0.855 * 26 = 22.23 -> 22 pixels up.
    const QImage image = drawText({.text = u"HH"_s, .p10 = {0.0, 0.0, 0.0}, .p11 = {50.0, 50.0, 0.0}});
    const QRect ink = boundsOfNot(image, colors::Black);
    const int cellTop = Origin.y() - 22;
    EXPECT_GE(ink.top(), cellTop) << asciiArt(image, 0).toStdString();
    EXPECT_LE(ink.bottom(), cellTop + 26);
    EXPECT_GE(ink.left(), Origin.x());
    EXPECT_LE(ink.left(), Origin.x() + 3);
    // The letters stand on the baseline, a little above the insertion point.
    EXPECT_GE(ink.bottom(), Origin.y() - 4);
    EXPECT_LE(ink.bottom(), Origin.y());
}

TEST(DrawAcadText, CentredTextIsAnchoredAtTheSecondPointAndMovedLeftByHalfItsWidth)
{
    const TextArgs left {.text = u"HHHH"_s, .p10 = {30.0, 0.0, 0.0}, .p11 = {-60.0, 40.0, 0.0}};
    TextArgs centred = left;
    centred.hAlign = 1;
    const QRect leftInk = boundsOfNot(drawText(left), colors::Black);
    const QRect centredInk = boundsOfNot(drawText(centred), colors::Black);
    // "HHHH" at width 20 * 0.663 * 0.75 = 9.945 -> 10 pixels per character is 40 pixels wide.
    EXPECT_EQ(centredInk.left(), leftInk.left() - 90 - 20);
    EXPECT_EQ(centredInk.top(), leftInk.top() - 40);
}

TEST(DrawAcadText, FitTextSpreadsItsBytesBetweenTheAlignmentPoints)
{
    // Two double-byte characters (4 bytes) over 100 units: 100 * 0.8 / 4 = 20 pixels a byte.
    const QImage image
        = drawText({.text = u"表示"_s, .p10 = {-50.0, 0.0, 0.0}, .p11 = {50.0, 0.0, 0.0}, .hAlign = 5});
    const QRect ink = boundsOfNot(image, colors::Black);
    EXPECT_GE(ink.left(), Origin.x() - 50);
    EXPECT_LE(ink.right(), Origin.x() - 50 + 80);
    EXPECT_GE(ink.width(), 60) << asciiArt(image, 0).toStdString();
    EXPECT_EQ(
        countNot(drawText({.text = QString(), .p11 = {50.0, 0.0, 0.0}, .hAlign = 5}), colors::Black), 0);
}

TEST(DrawAcadText, MTextWithoutDirectionIsNotTurned)
{
    const TextArgs flat {.text = u"Hx"_s, .rotation = 0.0, .isMText = true};
    TextArgs turnedCode = flat;
    turnedCode.rotation = 90.0;
    EXPECT_EQ(differingPixels(drawText(flat), drawText(turnedCode)), 0);
    TextArgs turnedDirection = flat;
    turnedDirection.direction = {0.0, 1.0, 0.0};
    EXPECT_GT(differingPixels(drawText(flat), drawText(turnedDirection)), 0);
}

struct AttachmentCase {
    const char* name;
    int attachment;
    int firstCellTop; // pixels above the insertion point
};

TEST(DrawAcadText, MTextAttachmentMovesTheFirstLine)
{
    // Height 10: cell 13 pixels, pitch 17 units. Three lines.
    const AttachmentCase cases[] = {
        {"top_left_at_the_point", 1, 1}, // 0.086 * 13 = 1.1
        {"middle_one_pitch_up", 4, 23}, // 17 + 0.47 * 13 = 23.1
        {"bottom_three_pitches_up", 7, 62}, // 51 + 0.855 * 13 = 62.1
    };
    for (const AttachmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = drawText(
            {.text = u"H\\PH\\P{\\C1;H}"_s, .height = 10.0, .attachment = c.attachment, .isMText = true});
        const QRect ink = boundsOfNot(image, colors::Black);
        const int top = Origin.y() - c.firstCellTop;
        EXPECT_GE(ink.top(), top) << asciiArt(image, 0).toStdString();
        EXPECT_LE(ink.top(), top + 5);
        EXPECT_LE(ink.bottom(), top + 2 * 17 + 13);
        EXPECT_GE(ink.bottom(), top + 2 * 17 + 6);
        EXPECT_LE(ink.width(), 12); // the codes are not written
    }
}

} // namespace
} // namespace zelkova
