// Where the viewer opens: the stored placement read back from the settings file, kept on the
// screen and between the design size and the screen's size; half the screen, centred, at first.
#include <optional>
#include <string>

#include <QStringList>

#include <gtest/gtest.h>

#include "viewer/viewer_placement.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

// The window's minimum size: a case where half the screen is smaller than this keeps this size
// instead, unless the screen itself is smaller still.
constexpr QSize Design(265, 148);
const QRect Screen(0, 0, 1280, 1024);

struct GeometryCase {
    std::string name;
    std::optional<QRect> stored;
    QRect screen;
    QRect expected;
};

TEST(ViewerPlacement, GeometryAtTheFirstShow)
{
    // Worked numbers: half of 1280x1024 is 640x512, centred at ((1280-640)/2, (1024-512)/2) =
    // (320, 256); on a 400x200 screen the design size wins and (400-265)/2 = 67.5 rounds down to
    // 67; a rectangle off to the right and bottom is pushed back to 1280-400 = 880, 1024-300 =
    // 724; the screen's size caps the design size, as in the 200x100 case.
    const GeometryCase cases[] = {
        {"nothing_stored_half_the_screen_centred", std::nullopt, Screen, QRect(320, 256, 640, 512)},
        {"nothing_stored_on_a_second_screen", std::nullopt, QRect(1280, 0, 800, 600),
            QRect(1480, 150, 400, 300)},
        {"nothing_stored_small_screen_keeps_the_design_size", std::nullopt, QRect(0, 0, 400, 200),
            QRect(67, 26, 265, 148)},
        {"stored_on_the_screen_kept", QRect(100, 50, 700, 500), Screen, QRect(100, 50, 700, 500)},
        {"stored_smaller_than_the_design", QRect(100, 50, 1, 1), Screen, QRect(100, 50, 265, 148)},
        {"stored_larger_than_the_screen", QRect(0, 0, 16384, 16384), Screen, Screen},
        {"stored_off_the_right_and_bottom", QRect(5000, 3000, 400, 300), Screen, QRect(880, 724, 400, 300)},
        {"stored_off_the_left_and_top", QRect(-900, -50, 400, 300), Screen, QRect(0, 0, 400, 300)},
        {"stored_partly_off", QRect(1100, 900, 400, 300), Screen, QRect(880, 724, 400, 300)},
        {"screen_smaller_than_the_design", QRect(10, 20, 700, 500), QRect(0, 0, 200, 100),
            QRect(0, 0, 200, 100)},
    };
    for (const GeometryCase& c : cases) {
        // Names the failing case in the report, since all the cases share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlacedViewerGeometry(c.stored, c.screen, Design), c.expected);
    }
}

TEST(ViewerPlacement, PanelWidth)
{
    // The first argument is the stored width; zero or below falls back to the last argument.
    EXPECT_EQ(PlacedPanelWidth(0, 600, 20, 100), 100); // nothing stored
    EXPECT_EQ(PlacedPanelWidth(-3, 600, 20, 100), 100);
    EXPECT_EQ(PlacedPanelWidth(180, 600, 20, 100), 180);
    EXPECT_EQ(PlacedPanelWidth(5, 600, 20, 100), 20);
    // The width is capped at 600-20 = 580, so the image keeps the minimum given as the third
    // argument.
    EXPECT_EQ(PlacedPanelWidth(590, 600, 20, 100), 580); // the image keeps some room
    // When both minimums cannot fit, the image's wins: 30-20 = 10, below the panel's minimum of
    // 20.
    EXPECT_EQ(PlacedPanelWidth(50, 30, 20, 100), 10); // a window narrower than two minimums
}

TEST(ViewerPlacement, WrittenAndReadBackBesideTheOtherKeys)
{
    TextFileContent content;
    content.lines = QStringList {u"[Form]"_s, u"Width=274"_s, u"; a note"_s, u"[Image]"_s, u"Clip=0"_s};
    IniFile ini(content);
    // No Viewer section yet, so nothing is read.
    EXPECT_EQ(ReadViewerPlacement(ini), std::nullopt);

    const ViewerPlacement placement {QRect(-10, 40, 900, 600), 150};
    WriteViewerPlacement(ini, placement);
    EXPECT_EQ(ReadViewerPlacement(ini), placement);
    // The new section goes after the existing lines, set off by a blank line; the other sections
    // and the comment line stay as they were.
    const QStringList expected {u"[Form]"_s, u"Width=274"_s, u"; a note"_s, u"[Image]"_s, u"Clip=0"_s, u""_s,
        u"[Viewer]"_s, u"Left=-10"_s, u"Top=40"_s, u"Width=900"_s, u"Height=600"_s, u"PanelWidth=150"_s};
    EXPECT_EQ(ini.content().lines, expected);

    // Written again: the same lines, changed in place.
    WriteViewerPlacement(ini, {QRect(0, 0, 300, 200), 90});
    // A second write changes the existing keys in place and adds no lines.
    EXPECT_EQ(ini.content().lines.size(), expected.size());
    EXPECT_EQ(ReadViewerPlacement(ini), (ViewerPlacement {QRect(0, 0, 300, 200), 90}));
}

TEST(ViewerPlacement, AnIncompleteOrBrokenSectionCountsAsNothingStored)
{
    TextFileContent content;
    content.lines = QStringList {u"[viewer]"_s, u"left=1"_s, u"top=2"_s, u"width=300"_s, u"height=200"_s};
    IniFile ini(content);
    // All five keys are needed; four out of five counts as nothing.
    EXPECT_EQ(ReadViewerPlacement(ini), std::nullopt); // no PanelWidth
    ini.writeString(u"Viewer", u"PanelWidth", u"wide"_s);
    EXPECT_EQ(ReadViewerPlacement(ini), std::nullopt);
    // A leading $ marks a hexadecimal number: $40 is 64.
    ini.writeString(u"Viewer", u"PanelWidth", u"$40"_s); // names in any letter case, hexadecimal
    EXPECT_EQ(ReadViewerPlacement(ini), (ViewerPlacement {QRect(1, 2, 300, 200), 64}));
}

} // namespace
} // namespace zelkova
