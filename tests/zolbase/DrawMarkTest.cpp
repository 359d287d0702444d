// Marker symbols and 3-D frames, checked pixel by pixel.
#include "common/TestSupport.h"
#include "zolbase/DrawHelpers.h"

#include <gtest/gtest.h>

using Pixels = std::set<std::pair<int, int>>;

namespace {

// The pixels a 7 x 7 glyph table sets round (x, y): bit b of row r at (x + 3 - b, y - 3 + r).
Pixels GlyphPixels(std::initializer_list<int> rows, int x, int y) {
    Pixels p;
    int r = 0;
    for (int row : rows) {
        for (int b = 0; b < 7; ++b)
            if (row & (1 << b)) p.insert({x + 3 - b, y - 3 + r});
        ++r;
    }
    return p;
}

} // namespace

TEST(DrawMark, GlyphMarkersMatchTheirRowTables) {
    struct Case {
        int mark;
        std::initializer_list<int> rows;
    };
    const Case cases[] = {
        {1, {0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00}},
        {2, {0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00}},
        {3, {0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08}},
        {4, {0x00, 0x00, 0x14, 0x08, 0x14, 0x00, 0x00}},
        {5, {0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00}},
        {6, {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41}},
        {18, {0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55}},
        {25, {0x63, 0x77, 0x3E, 0x1C, 0x3E, 0x77, 0x63}},
    };
    for (const Case& c : cases) {
        TestImage t(20, 20);
        t.canvas.SetPenColor(clRed);
        DrawMark(t.canvas, std::uint8_t(c.mark), 9, 8);
        EXPECT_EQ(t.OfColor(clRed), GlyphPixels(c.rows, 9, 8)) << "mark " << c.mark;
        EXPECT_EQ(t.Marked(), t.OfColor(clRed)) << "mark " << c.mark;
    }
}

TEST(DrawMark, ShapesHaveTheirSizes) {
    struct Case {
        int mark;
        int minX, minY, maxX, maxY; // bounding box relative to the centre (line ends excluded)
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},    {7, -1, -1, 1, 1},  {9, -3, -3, 3, 3},  {11, -2, -2, 2, 2},
        {13, -1, -1, 1, 1}, {15, -3, -3, 3, 3}, {17, -3, -3, 3, 3}, {19, -3, -3, 3, 3},
        {21, -3, 0, 3, 3},  {23, -3, -3, 3, 0}, {24, -3, -3, 3, 3}, {27, -2, -2, 1, 1},
        {30, -3, 0, 3, 3},  {33, -4, -3, 4, 4}, {35, -4, -4, 4, 3}, {37, -3, -7, 3, 0},
        {38, -3, -2, 3, 2}, {39, -3, -3, 3, 3}, {43, -3, -3, 4, 3}, {47, -4, -3, 3, 3},
    };
    for (const Case& c : cases) {
        TestImage t(30, 30);
        DrawMark(t.canvas, std::uint8_t(c.mark), 15, 15);
        const Pixels p = t.Marked();
        ASSERT_FALSE(p.empty()) << "mark " << c.mark;
        int minX = 99, minY = 99, maxX = -99, maxY = -99;
        for (auto [x, y] : p) {
            minX = std::min(minX, x - 15);
            maxX = std::max(maxX, x - 15);
            minY = std::min(minY, y - 15);
            maxY = std::max(maxY, y - 15);
        }
        EXPECT_EQ((std::array<int, 4>{minX, minY, maxX, maxY}),
                  (std::array<int, 4>{c.minX, c.minY, c.maxX, c.maxY}))
            << "mark " << c.mark;
    }
}

TEST(DrawMark, FilledShapesUseThePenColourAndRestoreTheBrush) {
    for (int mark : {7, 13, 24, 29, 34, 41, 47}) {
        TestImage t(20, 20);
        t.canvas.SetPenColor(clRed);
        t.canvas.SetBrushColor(clGreen);
        DrawMark(t.canvas, std::uint8_t(mark), 10, 10);
        EXPECT_EQ(t.At(10, 10), clRed) << "mark " << mark;
        EXPECT_TRUE(t.OfColor(clGreen).empty()) << "mark " << mark;
        EXPECT_EQ(t.canvas.BrushColor(), clGreen) << "mark " << mark;
    }
}

TEST(DrawMark, OpenShapesLeaveTheBrushSolid) {
    for (int mark : {16, 17, 27, 31, 32, 33, 35, 39, 40, 42, 44, 46}) {
        TestImage t(20, 20);
        t.canvas.SetPenColor(clRed);
        t.canvas.SetBrushColor(clGreen);
        t.canvas.SetBrushStyle(bsClear);
        DrawMark(t.canvas, std::uint8_t(mark), 10, 10);
        EXPECT_TRUE(t.OfColor(clGreen).empty()) << "mark " << mark; // interior not filled
        EXPECT_EQ(t.canvas.BrushStyle(), bsSolid) << "mark " << mark;
        EXPECT_EQ(t.canvas.BrushColor(), clGreen) << "mark " << mark;
    }
}

TEST(DrawMark, CharacterMarkersAreCentredText) {
    TestImage t(40, 40);
    t.canvas.SetBrushStyle(bsClear);
    t.canvas.SetBrushColor(clGreen);
    DrawMark(t.canvas, 65, 20, 20); // 'A'
    const int w = t.canvas.TextWidth("A"), h = t.canvas.TextHeight("A");
    const Pixels p = t.Marked();
    ASSERT_FALSE(p.empty());
    for (auto [x, y] : p) {
        EXPECT_GE(x, 20 - w / 2);
        EXPECT_LT(x, 20 - w / 2 + w);
        EXPECT_GE(y, 20 - h / 2);
        EXPECT_LT(y, 20 - h / 2 + h);
    }
    EXPECT_EQ(t.canvas.BrushColor(), clGreen);
}

TEST(DrawMark, PrinterCanvasDrawsGlyphsAsLines) {
    TestImage t(20, 20);
    t.canvas.SetPrinter(true);
    DrawMark(t.canvas, 2, 10, 10); // plus with arms of 3
    const Pixels expected = {{7, 10}, {8, 10}, {9, 10}, {10, 10}, {11, 10}, {12, 10}, {13, 10},
                             {10, 7}, {10, 8}, {10, 9}, {10, 11}, {10, 12}, {10, 13}};
    EXPECT_EQ(t.Marked(), expected);

    TestImage u(20, 20);
    u.canvas.SetPrinter(true);
    DrawMark(u.canvas, 18, 10, 10);
    EXPECT_EQ(u.Marked().size(), 25u);
}

TEST(DrawFrame, StylesDrawTheirEdgesInTheirColours) {
    const TColor c1 = 0x000001, c2 = 0x000002, c3 = 0x000003, c4 = 0x000004, line = 0x000005;
    struct Case {
        int style;
        TColor outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    const Case cases[] = {
        {2, c1, c4, c2, c3}, {3, c3, c1, c4, c2},   {4, c1, c3, c3, c1},
        {5, c3, c1, c1, c3}, {130, c1, c4, c2, c3}, // only the low 7 bits count
    };
    for (const Case& c : cases) {
        TestImage t(20, 20);
        DrawFrame(t.canvas, std::uint8_t(c.style), 2, 2, 12, 10, c1, c2, c3, c4, line);
        EXPECT_EQ(t.At(2, 5), c.outerTopLeft) << c.style;
        EXPECT_EQ(t.At(7, 2), c.outerTopLeft) << c.style;
        EXPECT_EQ(t.At(12, 2), c.outerTopLeft) << c.style; // the top edge reaches Right
        EXPECT_EQ(t.At(12, 5), c.outerBottomRight) << c.style;
        EXPECT_EQ(t.At(7, 10), c.outerBottomRight) << c.style;
        EXPECT_EQ(t.At(2, 10), c.outerBottomRight) << c.style; // bottom edge reaches Left
        EXPECT_EQ(t.At(3, 5), c.innerTopLeft) << c.style;
        EXPECT_EQ(t.At(7, 3), c.innerTopLeft) << c.style;
        EXPECT_EQ(t.At(11, 5), c.innerBottomRight) << c.style;
        EXPECT_EQ(t.At(7, 9), c.innerBottomRight) << c.style;
        EXPECT_EQ(t.At(7, 6), clWhite) << c.style;
    }
    TestImage simple(20, 20);
    DrawFrame(simple.canvas, 1, 2, 2, 12, 10, c1, c2, c3, c4, line);
    EXPECT_EQ(simple.OfColor(line).size(), 2u * 11 + 2u * 7);
    EXPECT_EQ(simple.Marked(), simple.OfColor(line));

    for (int style : {0, 6, 127, 128}) {
        TestImage none(20, 20);
        DrawFrame(none.canvas, std::uint8_t(style), 2, 2, 12, 10, c1, c2, c3, c4, line);
        EXPECT_TRUE(none.Marked().empty()) << style;
    }
}
