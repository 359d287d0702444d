// Marker symbols and 3-D frames, checked pixel by pixel.
#include "common/TestSupport.h"
#include "zolbase/DrawHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using Pixels = std::set<std::pair<int, int>>;

namespace {

// Pixels marked in a picture: rows top to bottom, '#' marked, anything else background; the
// picture's top-left character lies at (x0, y0).
Pixels PicturePixels(std::initializer_list<const char*> rows, int x0, int y0) {
    Pixels p;
    int y = y0;
    for (const char* row : rows) {
        // x restarts at x0 for each row, and every character, marked or not, moves it one to the
        // right.
        for (int x = x0; *row; ++row, ++x)
            if (*row == '#') p.insert({x, y});
        ++y;
    }
    return p;
}

} // namespace

// Marks are drawn at (9, 8) and the 7 by 7 picture starts at (6, 5), so its middle character is
// the centre; the second check also demands that nothing but red pixels were set.
TEST(DrawMark, GlyphMarkersSetTheirPixelsInThePenColour) {
    struct Case {
        int mark;
        std::initializer_list<const char*> rows; // 7 x 7 round the centre
    };
    const Case cases[] = {
        {1, {".......", ".......", "...#...", "..###..", "...#...", ".......", "......."}},
        {2, {".......", "...#...", "...#...", ".#####.", "...#...", "...#...", "......."}},
        {3, {"...#...", "...#...", "...#...", "#######", "...#...", "...#...", "...#..."}},
        {4, {".......", ".......", "..#.#..", "...#...", "..#.#..", ".......", "......."}},
        {5, {".......", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "......."}},
        {6, {"#.....#", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "#.....#"}},
        {18, {"#.#.#.#", ".#.#.#.", "#.#.#.#", ".#.#.#.", "#.#.#.#", ".#.#.#.", "#.#.#.#"}},
        {25, {"##...##", "###.###", ".#####.", "..###..", ".#####.", "###.###", "##...##"}},
    };
    for (const Case& c : cases) {
        TestImage t(20, 20);
        t.canvas.SetPenColor(clRed);
        DrawMark(t.canvas, std::uint8_t(c.mark), 9, 8);
        EXPECT_EQ(t.OfColor(clRed), PicturePixels(c.rows, 6, 5))
            << "mark " << c.mark << "\n"
            << t.Picture(6, 5, 7, 7).toStdString();
        EXPECT_EQ(t.Marked(), t.OfColor(clRed)) << "mark " << c.mark;
    }
}

// Each mark is drawn at (15, 15) and must set exactly its picture's pixels, the picture's corner
// lying left and top away from the centre: mark 37 starts 7 rows up, so its bar lies on the centre
// row with the line above it.
TEST(DrawMark, LineAndSquareShapesSetExactlyTheirPixels) {
    struct Case {
        int mark;
        int left, top; // of the picture, relative to the centre
        std::initializer_list<const char*> rows;
    };
    const Case cases[] = {
        {0, 0, 0, {"#"}},
        {7, -1, -1, {"###", "###", "###"}},
        {9, -3, -3, {"#######", "#######", "#######", "#######", "#######", "#######", "#######"}},
        {10, -1, -1, {"###", "#.#", "###"}},
        {12, -3, -3, {"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"}},
        {15, -3, -3, {"...#...", "..###..", ".#####.", "#######", ".#####.", "..###..", "...#..."}},
        {19, -3, -3, {"...#...", "..#.#..", ".#...#.", "#.....#", ".#...#.", "..#.#..", "...#..."}},
        {20, -2, 0, {"..#..", ".#.#.", "#...#"}},
        {21, -3, 0, {"...#...", "..#.#..", ".#...#.", "#.....#"}},
        {22, -2, -2, {"#...#", ".#.#.", "..#.."}},
        {29, -2, 0, {"#####", ".###.", "..#.."}},
        {31, -2, 0, {"#####", ".#.#.", "..#.."}},
        {37,
         -3,
         -7,
         {"...#...", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", "#######"}},
        {38, -3, -2, {"#######", "...#...", "...#...", "...#...", "#######"}},
    };
    for (const Case& c : cases) {
        TestImage t(30, 30);
        DrawMark(t.canvas, std::uint8_t(c.mark), 15, 15);
        // The failure picture is 9 wide and as tall as the rows, starting at the picture's corner.
        EXPECT_EQ(t.Marked(), PicturePixels(c.rows, 15 + c.left, 15 + c.top))
            << "mark " << c.mark << "\n"
            << t.Picture(15 + c.left, 15 + c.top, 9, int(c.rows.size())).toStdString();
    }
}

// The set pixels must span exactly the given bounding box, and the listed interior pixels must be
// unmarked for an open shape and marked for a filled one; mark 27 is open with no interior to
// check, 28 its filled form.
TEST(DrawMark, ShapesHaveTheirSizesAndOpenOnesStayHollow) {
    struct Case {
        int mark;
        int minX, minY, maxX, maxY; // bounding box relative to the centre (line ends excluded)
        bool open;
        std::initializer_list<std::pair<int, int>> inside; // interior pixels, off the outline
    };
    const Case cases[] = {
        {16, -2, -2, 2, 2, true, {{0, 0}}},
        {17, -3, -3, 3, 3, true, {{0, 0}, {1, -1}}},
        {24, -3, -3, 3, 3, false, {{0, 0}, {1, -1}}},
        {26, -2, -2, 2, 2, false, {{0, 0}}},
        {27, -2, -2, 1, 1, true, {}},
        {28, -2, -2, 1, 1, false, {{-1, -1}, {0, 0}}},
        {30, -3, 0, 3, 3, false, {{0, 1}, {-1, 1}, {1, 1}}},
        {32, -3, 0, 3, 3, true, {{0, 1}, {-1, 1}, {1, 1}}},
        {33, -4, -3, 4, 4, true, {{0, 0}, {0, -1}, {0, 1}}},
        {34, -4, -3, 4, 4, false, {{0, 0}, {0, -1}, {0, 1}}},
        {35, -4, -4, 4, 3, true, {{0, 0}, {0, 1}, {0, -1}}},
        {36, -4, -4, 4, 3, false, {{0, 0}, {0, 1}, {0, -1}}},
        {39, -3, -3, 3, 3, true, {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}}},
        {40, -2, -2, 3, 2, true, {{1, 0}}},
        {41, -2, -2, 3, 2, false, {{1, 0}}},
        {42, -3, -3, 4, 3, true, {{1, 0}, {2, 0}}},
        {43, -3, -3, 4, 3, false, {{1, 0}, {2, 0}}},
        {44, -3, -2, 2, 2, true, {{-1, 0}}},
        {45, -3, -2, 2, 2, false, {{-1, 0}}},
        {46, -4, -3, 3, 3, true, {{-2, 0}, {-1, 0}}},
        {47, -4, -3, 3, 3, false, {{-2, 0}, {-1, 0}}},
    };
    for (const Case& c : cases) {
        TestImage t(30, 30);
        DrawMark(t.canvas, std::uint8_t(c.mark), 15, 15);
        const Pixels p = t.Marked();
        // Without any pixel the bounds would keep their starting 99 and -99 and the box check
        // would report nonsense, so the case stops here.
        ASSERT_FALSE(p.empty()) << "mark " << c.mark;
        // These start values lie beyond any offset a 30-pixel canvas can give, so the first pixel
        // sets all four bounds.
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
        // count is 0 for an unmarked pixel, so the comparison holds when open shapes leave it
        // empty and filled ones cover it.
        for (auto [dx, dy] : c.inside)
            EXPECT_EQ(p.count({15 + dx, 15 + dy}) == 0, c.open)
                << "mark " << c.mark << " at " << dx << ", " << dy << "\n"
                << t.Picture(10, 10, 11, 11).toStdString();
    }
}

// Filled shapes must paint their centre in the pen colour, not the green brush, and leave the
// brush colour green afterwards.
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

// The brush is cleared beforehand; after an open shape it must be solid, with its colour still
// green and no green pixel drawn.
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

// Code 65 is drawn as the letter A with its text box centred on the point: every set pixel must
// lie in the TextWidth by TextHeight box whose corner is half a width left of and half a height
// above the centre.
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

// On a printer canvas mark 2 is a plus with arms of 3, 13 pixels in all, where the screen picture
// has arms of 2; mark 18 sets 25 pixels, as many as its screen checkerboard.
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
    // Small distinct colour values make each pixel show which argument painted it.
    const TColor c1 = 0x000001, c2 = 0x000002, c3 = 0x000003, c4 = 0x000004, line = 0x000005;
    struct Case {
        int style;
        TColor outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    // Style 130 is 128 + 2 and expects the colours of style 2.
    const Case cases[] = {
        {2, c3, c1, c4, c2}, {3, c1, c4, c2, c3},   {4, c1, c3, c3, c1},
        {5, c3, c1, c1, c3}, {130, c3, c1, c4, c2}, // only the low 7 bits count
    };
    for (const Case& c : cases) {
        TestImage t(20, 20);
        // The frame spans (2, 2) to (12, 10): outer edges lie on that border, inner edges one
        // pixel in, and the middle keeps the white background.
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
    // Style 1 draws one line along the border with both ends inclusive: 11 pixels for the top and
    // for the bottom, and the 7 rows between them for each side, 36 in all.
    EXPECT_EQ(simple.OfColor(line).size(), 2u * 11 + 2u * 7);
    EXPECT_EQ(simple.Marked(), simple.OfColor(line));

    // Styles 0, 6, 127 and 128, whose low 7 bits are 0, draw nothing.
    for (int style : {0, 6, 127, 128}) {
        TestImage none(20, 20);
        DrawFrame(none.canvas, std::uint8_t(style), 2, 2, 12, 10, c1, c2, c3, c4, line);
        EXPECT_TRUE(none.Marked().empty()) << style;
    }
}

// With the colours the scale passes (highlight, silver, shadow, dark), a lowered frame is dark at
// its top and left and light at its bottom and right, so the box looks sunk into the surface; a
// raised one is the other way round.
TEST(DrawFrame, LoweredLooksSunkenAndRaisedLooksRaised) {
    const TColor highlight = clWhite, silver = 0xC0C0C0, shadow = 0x808080, dark = clBlack;
    // brightness sums the three colour bytes, so a lower total means a darker edge.
    auto brightness = [](TColor c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
    for (int style : {2, 3}) {
        SCOPED_TRACE(style);
        // A blue background keeps unpainted pixels apart from the white highlight.
        TestImage t(20, 20, 0x0000FF);
        DrawFrame(t.canvas, std::uint8_t(style), 2, 2, 12, 10, highlight, silver, shadow, dark,
                  dark);
        // Outer and inner top-left edge against outer and inner bottom-right edge.
        const int topLeft = brightness(t.At(2, 6)) + brightness(t.At(7, 2)) +
                            brightness(t.At(3, 6)) + brightness(t.At(7, 3));
        const int bottomRight = brightness(t.At(12, 6)) + brightness(t.At(7, 10)) +
                                brightness(t.At(11, 6)) + brightness(t.At(7, 9));
        // Style 2 is the lowered frame, with shadow outside and dark inside at the top-left and
        // highlight at the bottom-right; style 3 has highlight outside at the top-left and dark
        // outside at the bottom-right.
        if (style == 2) {
            EXPECT_LT(topLeft, bottomRight);
            EXPECT_EQ(t.At(2, 6), shadow);
            EXPECT_EQ(t.At(3, 6), dark);
            EXPECT_EQ(t.At(12, 6), highlight);
        } else {
            EXPECT_GT(topLeft, bottomRight);
            EXPECT_EQ(t.At(2, 6), highlight);
            EXPECT_EQ(t.At(12, 6), dark);
        }
    }
}
