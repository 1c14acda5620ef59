/*
 * Checks the geometry that sets a drawing's extents. It covers the box of an arc from its angles,
 * the box of single-line and multi-line text, and which records CalcDrawExtents counts. It also
 * checks that ExtentsBuilder gives the same bits whether records go through one builder or through
 * two that are then joined. Expected corners are worked out by hand from the inputs, and every box
 * ends with z at 0.
 */
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dxf/draw_extents.h"
#include "tests/dxf/drawing_fixtures.h"

using namespace zelkova;
using namespace zelkova::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Compares both corners axis by axis within tol, which is 1e-12 unless a case passes another
// value.
void expectBox(const TAcadBox& box, TAcadPoint min, TAcadPoint max, double tol = 1e-12)
{
    expectPointNear(box.min, min, tol);
    expectPointNear(box.max, max, tol);
}

TEST(ArcBox, Table)
{
    const double d10 = 10 * DegToRad;
    struct Case {
        const char* name;
        double sa, ea;
        TAcadPoint min, max;
    };
    // Angles are in radians and run counterclockwise from sa to ea. From 350° to 10° the arc
    // passes 0°, so max x is the full radius 1, while the two ends set min x at cos 10° and y at
    // ±sin 10°. Equal angles are taken as a whole circle.
    const Case cases[] = {
        {"first_quadrant", 0, HalfPi, {0, 0, 0}, {1, 1, 0}},
        {"through_zero", 350 * DegToRad, d10, {std::cos(d10), -std::sin(d10), 0}, {1, std::sin(d10), 0}},
        {"full_turn", 0, TwoPi, {-1, -1, 0}, {1, 1, 0}},
        {"equal_angles_count_as_a_full_turn", 1, 1, {-1, -1, 0}, {1, 1, 0}},
        {"upper_half", 0, Pi, {-1, 0, 0}, {1, 1, 0}},
        {"lower_half", Pi, TwoPi, {-1, -1, 0}, {1, 0, 0}},
        {"small_arc_in_the_second_quadrant", 100 * DegToRad, 170 * DegToRad,
            {std::cos(170 * DegToRad), std::sin(170 * DegToRad), 0},
            {std::cos(100 * DegToRad), std::sin(100 * DegToRad), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectBox(ArcBox({0, 0, 0}, 1, c.sa, c.ea), c.min, c.max);
    }
    // The centre's z of 7 does not reach the box, and radius 2 over the first quadrant spans 5 to
    // 7 on both axes.
    expectBox(ArcBox({5, 5, 7}, 2, 0, HalfPi), {5, 5, 0}, {7, 7, 0});
}

TEST(TextBox, TextAndMText)
{
    const double s = std::sqrt(0.5);
    struct Case {
        const char* name;
        std::function<TAcadBox()> box;
        TAcadPoint min, max;
    };
    // AB adds 1.71 to the width and %%c adds three times 0.855, so the percent code is measured as
    // three stored characters. One MText line spans 1.86: two lines drop 3.72 below a top-left
    // point, and one middle-centred line runs from -0.93 to 0.93.
    const Case cases[] = {
        {"left_text_of_two_characters",
            [] {
                return TextBox({0, 0, 0}, {9, 9, 0}, 1, 1, 0, 1, 0, 0, 0, u"AB"_s, false);
            },
            {0, 0, 0}, {1.71 + s, 1.71, 0}},
        {"aligned_text_uses_the_second_point",
            [] {
                return TextBox({9, 9, 0}, {0, 0, 0}, 1, 1, 0, 1, 0, 2, 3, u"AB"_s, false);
            },
            {-3.42, 2 * 0.086 - s, 0}, {0, 2 * 0.086, 0}},
        {"percent_codes_count_as_stored",
            [] {
                return TextBox({0, 0, 0}, {}, 1, 1, 0, 1, 0, 0, 0, u"%%c"_s, false);
            },
            {0, 0, 0}, {3 * 0.855 + s, 1.71, 0}},
        {"mtext_two_lines_top_left",
            [] {
                return TextBox({0, 0, 0}, {1, 0, 0}, 1, 10, 0, 1, 1, 0, 0, u"A\\PB"_s, true);
            },
            {0, -3.72, 0}, {10, 0, 0}},
        {"mtext_middle_centre",
            [] {
                return TextBox({0, 0, 0}, {1, 0, 0}, 1, 10, 0, 1, 5, 0, 0, u"A"_s, true);
            },
            {-5, -0.93, 0}, {5, 0.93, 0}},
        {"mtext_bottom_right_turned",
            [] {
                return TextBox({1, 1, 0}, {1, 0, 0}, 1, 10, 90, 1, 9, 0, 0, u"A"_s, true);
            },
            {-0.86, -9, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectBox(c.box(), c.min, c.max, 1e-9);
    }
}

TEST(CalcDrawExtents, WhatCounts)
{
    struct Case {
        const char* name;
        std::function<void(TDrawing&)> build;
        TAcadPoint min, max;
    };
    const Case cases[] = {
        {"empty_drawing", [](TDrawing&) {}, {0, 0, 0}, {0, 0, 0}},
        {"one_segment_and_texts_ignored",
            [](TDrawing& d) {
                // Once a segment counts, the far text does not widen the box, and the segment's z
                // of 5 is dropped.
                d.LineAry.push_back(lineRecord({1, 2, 5}, {3, -1, 5}));
                d.TextAry.push_back(textRecord({100, 100, 0}, u"far"_s));
            },
            {1, -1, 0}, {3, 2, 0}},
        {"texts_only",
            [](TDrawing& d) {
                d.TextAry.push_back(textRecord({0, 0, 0}, u"AB"_s));
                d.LineAry.push_back(lineRecord({50, 50, 0}, {60, 60, 0}));
                // code60 = 1 keeps this line out, which leaves the text as the only thing to set
                // the extents.
                d.LineAry.back().code60 = 1;
            },
            {0, 0, 0}, {1.71 + std::sqrt(0.5), 1.71, 0}},
        {"circle_and_arc",
            [](TDrawing& d) {
                d.CircleAry.push_back(circleRecord({0, 0, 0}, 1));
                d.ArcAry.push_back(arcRecord({10, 0, 0}, 2, 0, 90));
            },
            {-1, -1, 0}, {12, 2, 0}},
        {"converted_circle_and_paper_space_do_not_count",
            [](TDrawing& d) {
                d.CircleAry.push_back(circleRecord({0, 0, 0}, 100));
                // code67 of -1 on the circle and 1 on the arc both exclude the record, so only the
                // small line remains.
                d.CircleAry.back().code67 = -1;
                d.ArcAry.push_back(arcRecord({0, 0, 0}, 100, 0, 90));
                d.ArcAry.back().code67 = 1;
                d.LineAry.push_back(lineRecord({1, 1, 0}, {2, 2, 0}));
            },
            {1, 1, 0}, {2, 2, 0}},
        {"hidden_layer_does_not_count_unknown_layer_does",
            [](TDrawing& d) {
                d.LayerAry.push_back(makeDefaultLayer(u"OFF"_s));
                d.LayerAry.back().visible = false;
                // A layer that is listed and hidden excludes its entities; a layer missing from
                // LayerAry does not.
                d.LineAry.push_back(lineRecord({-9, -9, 0}, {0, 0, 0}, u"OFF"_s));
                d.LineAry.push_back(lineRecord({1, 1, 0}, {2, 2, 0}, u"NOT_LISTED"_s));
            },
            {1, 1, 0}, {2, 2, 0}},
        {"only_hidden_things_leave_zero",
            [](TDrawing& d) {
                d.LineAry.push_back(lineRecord({5, 5, 0}, {6, 6, 0}));
                d.LineAry.back().code60 = 1;
                d.TextAry.push_back(textRecord({5, 5, 0}, u"x"_s));
                d.TextAry.back().code67 = 1;
            },
            {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawing d;
        // These preset extents match no expected result, so every case, including the all-zero
        // ones, shows that CalcDrawExtents wrote the extents rather than keeping old values.
        d.DrawExtents = {TAcadPoint {7, 7, 7}, TAcadPoint {8, 8, 8}};
        c.build(d);
        CalcDrawExtents(d);
        expectPointNear(d.DrawExtents[0], c.min);
        expectPointNear(d.DrawExtents[1], c.max);
    }
}

// The closing sweep measures the records in two parts on two threads and joins the parts, or adds
// the back part's records again where it took a coordinate that is not a number: for every place
// of the cut, that must give the extents of one sweep bit for bit, also when an arc inside the
// extents so far is skipped by one sweep but taken by the back part.
TEST(ExtentsBuilder, JoinedPartsEqualOneSweepWhereverTheCut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<TAcadLineBlk> lines;
        std::vector<TArcBlk> arcs;
    };
    const Case cases[] = {
        {"finite", {lineRecord({0, 0, 0}, {5, 1, 0}), lineRecord({-2, 3, 0}, {1, 9, 0})},
            {arcRecord({3, 3, 0}, 1, 0, 90), arcRecord({40, 0, 0}, 2, 180, 270)}},
        {"not_a_number_first", {lineRecord({nan, 0, 0}, {5, nan, 0}), lineRecord({-2, 3, 0}, {1, 9, 0})},
            {arcRecord({3, 3, 0}, 1, 0, 90)}},
        {"not_a_number_later", {lineRecord({0, 0, 0}, {5, 1, 0}), lineRecord({nan, 3, 0}, {1, nan, 0})},
            {arcRecord({-7, 3, 0}, 1, 0, 90)}},
        {"arc_with_angles_not_a_number_inside_the_extents", {lineRecord({-10, -10, 0}, {10, 10, 0})},
            {arcRecord({0, 0, 0}, 1, nan, nan), arcRecord({30, 0, 0}, 1, 0, 45)}},
    };
    // Copies the two corners as raw bytes, so NaN, -0.0 and the last bit of every coordinate take
    // part in the comparison, which comparing values would not give.
    const auto bits = [](const std::array<TAcadPoint, 2>& e) {
        std::array<unsigned char, sizeof e> b {};
        std::memcpy(b.data(), e.data(), sizeof e);
        return b;
    };
    for (const Case& c : cases) {
        TDrawing d;
        // Numbers the lines first and then the arcs as one sequence, so a cut can fall between
        // lines, between a line and an arc, or between arcs.
        const auto addRange = [&](ExtentsBuilder& builder, std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                if (i < c.lines.size()) {
                    builder.add(c.lines[i]);
                } else {
                    builder.add(c.arcs[i - c.lines.size()]);
                }
            }
        };
        const std::size_t count = c.lines.size() + c.arcs.size();
        ExtentsBuilder whole(d);
        addRange(whole, 0, count);
        // cut runs from 0 up to count inclusive, so one split leaves front empty and another
        // leaves back empty.
        for (std::size_t cut = 0; cut <= count; ++cut) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(cut));
            ExtentsBuilder front(d);
            ExtentsBuilder back(d);
            addRange(front, 0, cut);
            addRange(back, cut, count);
            // If back took a NaN, its part is not joined; its records are instead added to front
            // in order, as the single sweep saw them.
            if (back.tookNotANumber()) {
                addRange(front, cut, count);
            } else {
                front.join(back);
            }
            EXPECT_EQ(front.any(), whole.any());
            EXPECT_EQ(bits(front.extents()), bits(whole.extents()));
        }
    }
}

} // namespace
