// The raster conventions of the canvas, pixel by pixel.
#include "platform/Canvas.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

using Pixels = std::set<std::pair<int, int>>;

TEST(Canvas, LineLeavesOutItsEndPixel) {
    struct Case {
        int x0, y0, x1, y1;
        Pixels expected;
    };
    // The shallow case traced through the raster rule: dmaj = 4, dmin = 2, and the minor step is
    // floor((4k + 4) / 8), which gives 1 at k = 1 (pixel 1,1), 1 at k = 2 (pixel 2,1) and 2 at k =
    // 3 (pixel 3,2).
    const Case cases[] = {
        {2, 2, 6, 2, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}}, // horizontal
        {6, 2, 2, 2, {{6, 2}, {5, 2}, {4, 2}, {3, 2}}}, // backwards
        {3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}}},         // vertical
        {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},         // diagonal
        {5, 5, 5, 5, {}},                               // zero length draws nothing
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}}, // shallow: step at half way
    };
    for (const Case& c : cases) {
        TestImage t(10, 10);
        t.canvas.MoveTo(c.x0, c.y0);
        t.canvas.LineTo(c.x1, c.y1);
        EXPECT_EQ(t.Marked(), c.expected) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        // The pen still moves to the end point that was left undrawn, so a following LineTo starts
        // there and draws that pixel once.
        EXPECT_EQ(t.canvas.PenPos(), QPoint(c.x1, c.y1));
    }
}

// Each segment leaves out its own end, so the shared vertex (4,1) comes only from the second
// segment and the final vertex (4,4) stays blank: six pixels in all.
TEST(Canvas, PolylineDrawsEveryVertexOnceButTheLast) {
    TestImage t(10, 10);
    const QPoint pts[] = {{1, 1}, {4, 1}, {4, 4}};
    t.canvas.Polyline(pts, 3);
    EXPECT_EQ(t.Marked(), (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}}));
}

// The far line has slope 1 and crosses (0, 10), so inside the 20 x 20 image it lights x 0..9 on
// rows 10..19, which are the same ten pixels as the near line.
TEST(Canvas, LinesFarOutsideAreClippedExactly) {
    // A line from far outside must light the same pixels as its visible part would.
    TestImage far(20, 20), near(20, 20);
    far.canvas.MoveTo(-30000, -29990);
    far.canvas.LineTo(30000, 30010);
    near.canvas.MoveTo(0, 10);
    near.canvas.LineTo(10, 20);
    EXPECT_EQ(far.Marked(), near.Marked());
    EXPECT_EQ(far.Marked().size(), 10u);
}

TEST(Canvas, RectangleIsRightAndBottomExclusive) {
    TestImage t(10, 10);
    t.canvas.SetPenColor(clRed);
    t.canvas.SetBrushColor(clBlue);
    // The right and bottom edges are exclusive, so the outline and interior together cover 4 x 5 =
    // 20 pixels.
    t.canvas.Rectangle(2, 3, 6, 8);
    // outline on x 2..5, y 3..7; interior blue
    EXPECT_EQ(t.At(2, 3), clRed);
    EXPECT_EQ(t.At(5, 7), clRed);
    EXPECT_EQ(t.At(3, 4), clBlue);
    EXPECT_EQ(t.At(6, 5), clWhite);
    EXPECT_EQ(t.At(4, 8), clWhite);
    EXPECT_EQ(t.OfColor(clRed).size() + t.OfColor(clBlue).size(), 4u * 5u);
}

TEST(Canvas, ClearBrushLeavesTheInteriorAndClearPenTheOutline) {
    TestImage t(10, 10);
    t.canvas.SetBrushStyle(bsClear);
    t.canvas.Rectangle(1, 1, 5, 5);
    // The outline of a 4 x 4 box is 16 - 4 = 12 pixels, and with a clear brush the inside stays
    // white.
    EXPECT_EQ(t.Marked().size(), 12u);
    EXPECT_EQ(t.At(2, 2), clWhite);

    TestImage u(10, 10);
    u.canvas.SetPenStyle(psClear);
    u.canvas.SetBrushColor(clGreen);
    u.canvas.Rectangle(1, 1, 5, 5);
    // With a clear pen the brush fills all 16 pixels, including where the outline would lie.
    EXPECT_EQ(u.OfColor(clGreen).size(), 16u);
}

TEST(Canvas, EllipseStaysInsideItsBox) {
    TestImage t(20, 20);
    t.canvas.SetBrushColor(clBlack);
    t.canvas.Ellipse(3, 4, 13, 11);
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (auto [x, y] : t.Marked()) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // The ellipse keeps Rectangle's convention: x 3..12 and y 4..10, with the right and bottom
    // edges left out.
    EXPECT_EQ(minX, 3);
    EXPECT_EQ(maxX, 12);
    EXPECT_EQ(minY, 4);
    EXPECT_EQ(maxY, 10);
}

TEST(Canvas, NothingIsAntiAliased) {
    TestImage t(40, 40);
    t.canvas.SetPenColor(clBlack);
    t.canvas.SetBrushColor(clRed);
    t.canvas.Ellipse(2, 2, 30, 25);
    const QPoint tri[] = {{5, 30}, {35, 33}, {20, 38}};
    t.canvas.Polygon(tri, 3);
    t.canvas.MoveTo(0, 39);
    t.canvas.LineTo(39, 0);
    // Any blended edge pixel would have a colour other than the pen's or the brush's.
    for (auto [x, y] : t.Marked()) {
        const TColor c = t.At(x, y);
        EXPECT_TRUE(c == clBlack || c == clRed) << x << "," << y << " has " << std::hex << c;
    }
}

TEST(Canvas, PolygonIsFilledAndOutlined) {
    TestImage t(12, 12);
    t.canvas.SetPenColor(clBlack);
    t.canvas.SetBrushColor(clRed);
    const QPoint sq[] = {{1, 1}, {8, 1}, {8, 8}, {1, 8}};
    // Unlike Rectangle, the polygon includes its last vertices, so x and y run from 1 to 8; the
    // outline is 64 - 36 = 28 pixels.
    t.canvas.Polygon(sq, 4);
    EXPECT_EQ(t.OfColor(clBlack).size(), 28u); // the 8 x 8 outline
    EXPECT_EQ(t.OfColor(clRed).size(), 36u);   // the 6 x 6 interior
}

TEST(Canvas, XorModeDrawsAndErases) {
    TestImage t(10, 10);
    t.canvas.SetPenMode(pmXor);
    t.canvas.SetPenColor(clWhite);
    t.canvas.SetBrushStyle(bsClear);
    t.canvas.Rectangle(1, 1, 8, 8);
    // Xor with white turns the white paper black; the 7 x 7 outline is 49 - 25 = 24 pixels, and a
    // second pass restores white everywhere.
    EXPECT_EQ(t.At(1, 1), clBlack); // white xor white
    EXPECT_EQ(t.OfColor(clBlack).size(), 24u);
    t.canvas.Rectangle(1, 1, 8, 8);
    EXPECT_TRUE(t.Marked().empty());
}

TEST(Canvas, DashPatternsOfOnePixelPens) {
    // A line of 48 pixels from the start of the pattern: two periods of the longer patterns.
    struct Case {
        TPenStyle style;
        const char* row;
    };
    // Periods: dash 24 (18 on, 6 off), dot 6, dash-dot 24 and dash-dot-dot 24. The line to x = 48
    // leaves out x = 48 itself.
    const Case cases[] = {
        {psSolid, "################################################"},
        {psDash, "##################......##################......"},
        {psDot, "###...###...###...###...###...###...###...###..."},
        {psDashDot, "#########......###......#########......###......"},
        {psDashDotDot, "#########...###...###...#########...###...###..."},
        {psClear, "................................................"},
    };
    for (const Case& c : cases) {
        TestImage t(50, 3);
        t.canvas.SetPenStyle(c.style);
        t.canvas.MoveTo(0, 1);
        t.canvas.LineTo(48, 1);
        std::set<std::pair<int, int>> expected;
        // The loop stops at the row string's terminating zero, after 48 characters.
        for (int x = 0; c.row[x]; ++x)
            if (c.row[x] == '#') expected.insert({x, 1});
        // The first check says that each drawn pixel is black; the second says that nothing else
        // in the image changed.
        EXPECT_EQ(t.OfColor(clBlack), expected) << int(c.style) << "\n"
                                                << t.Picture(0, 1, 50, 1).toStdString();
        EXPECT_EQ(t.Marked(), expected) << int(c.style);
    }
}

TEST(Canvas, TextIsPlacedByItsTopLeftCornerOnTheBrush) {
    TestImage t(80, 30);
    t.canvas.SetBrushColor(clYellow);
    t.canvas.Font().SetColor(clBlack);
    t.canvas.TextOut(10, 5, QStringLiteral("Ag"));
    const int w = t.canvas.TextWidth(QStringLiteral("Ag"));
    const int h = t.canvas.TextHeight(QStringLiteral("Ag"));
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    // The brush box fills exactly w x h pixels from the given corner, so its last pixel is yellow
    // and the diagonal neighbour beyond it is white.
    EXPECT_EQ(t.At(10, 5), clYellow); // background box starts at the corner
    EXPECT_EQ(t.At(10 + w - 1, 5 + h - 1), clYellow);
    EXPECT_EQ(t.At(10 + w, 5 + h), clWhite); // and ends inside w x h
    EXPECT_EQ(t.At(9, 5), clWhite);
    int ink = 0;
    for (auto [x, y] : t.Marked()) {
        EXPECT_GE(x, 10);
        EXPECT_GE(y, 5);
        // Glyph pixels are those of the marked area that are not brush yellow; there must be some.
        if (t.At(x, y) != clYellow) ++ink;
    }
    EXPECT_GT(ink, 0);
}

TEST(Canvas, TextWidthsFollowEveryChangeOfTheFont) {
    // Widths are remembered per text: each change of the font must measure anew.
    TestImage t(10, 10);
    const QString text = QStringLiteral("Sampling 1000 MHz");
    auto measured = [&] { return QFontMetrics(t.canvas.Font().QtFont()).horizontalAdvance(text); };
    // Each width is checked against a fresh measurement from the font in force at that moment, so
    // any width kept from before a font change would fail here.
    const int small = t.canvas.TextWidth(text);
    EXPECT_EQ(small, measured());
    t.canvas.Font().SetSize(40);
    EXPECT_EQ(t.canvas.TextWidth(text), measured());
    // Size 40 is taken to be more than twice the default size, so the text must measure more than
    // twice as wide.
    EXPECT_GT(t.canvas.TextWidth(text), small * 2);
    t.canvas.Font().SetStyle(FontStyleBit(fsBold));
    EXPECT_EQ(t.canvas.TextWidth(text), measured());
    TFont other;
    other.SetName(QStringLiteral("Courier New"));
    t.canvas.SetFont(other);
    EXPECT_EQ(t.canvas.TextWidth(text), measured());
    // Many different texts (a read-out running through its values) keep the answers right.
    for (int i = 0; i < 3000; ++i) {
        const QString v = QString::number(i * 7.25);
        ASSERT_EQ(t.canvas.TextWidth(v), QFontMetrics(other.QtFont()).horizontalAdvance(v)) << i;
    }
}

TEST(Canvas, WidePensDrawThickLines) {
    TestImage t(20, 20);
    t.canvas.SetPenWidth(3);
    t.canvas.MoveTo(2, 10);
    t.canvas.LineTo(17, 10);
    // A 3-pixel pen on row 10 covers rows 9 to 11, so row 13 stays white.
    EXPECT_EQ(t.At(10, 9), clBlack);
    EXPECT_EQ(t.At(10, 11), clBlack);
    EXPECT_EQ(t.At(10, 13), clWhite);
}

TEST(Canvas, StretchAndDrawCopyBitmaps) {
    TBitmap src(2, 2);
    src.Canvas().SetPixel(0, 0, clRed);
    src.Canvas().SetPixel(1, 1, clBlue);
    TestImage t(10, 10);
    t.canvas.Draw(3, 3, src.Image());
    EXPECT_EQ(t.At(3, 3), clRed);
    EXPECT_EQ(t.At(4, 4), clBlue);
    // A 2 x 2 source stretched into 4 x 4 makes each source pixel a 2 x 2 block: red over (0..1,
    // 6..7) and blue over (2..3, 8..9).
    t.canvas.StretchDraw(QRect(0, 6, 4, 4), src.Image());
    EXPECT_EQ(t.At(0, 6), clRed);
    EXPECT_EQ(t.At(1, 7), clRed);
    EXPECT_EQ(t.At(3, 9), clBlue);
}

TEST(Canvas, DrawingOutsideOrOnAnEmptyImageIsHarmless) {
    TBitmap empty(0, 0);
    TCanvas& c = empty.Canvas();
    c.MoveTo(0, 0);
    c.LineTo(100, 100);
    c.Rectangle(0, 0, 10, 10);
    c.Ellipse(0, 0, 10, 10);
    c.TextOut(0, 0, QStringLiteral("x"));
    c.SetPixel(0, 0, clRed);
    // Reading a pixel of the empty image gives TColor(-1) rather than a colour.
    EXPECT_EQ(c.Pixel(0, 0), TColor(-1));

    TestImage t(5, 5);
    // Both points lie just outside the 5 x 5 image, on the left and right.
    t.canvas.SetPixel(-1, 2, clRed);
    t.canvas.SetPixel(5, 2, clRed);
    t.canvas.Rectangle(-100, -100, -50, -50);
    EXPECT_TRUE(t.Marked().empty());
}

TEST(Canvas, PaintingSurvivesACopyOfTheImage) {
    // A copy shares the image data; the canvas must keep drawing into its own image.
    TestImage t(30, 30);
    // The text opens a painter on the image before the snapshot shares its data.
    t.canvas.TextOut(0, 0, QStringLiteral("x")); // opens the painter
    QImage snapshot = t.image;
    t.canvas.SetPixel(25, 25, clRed);
    t.canvas.TextOut(0, 0, QStringLiteral("x"));
    // The pixel set after the snapshot must reach the canvas's own image, while the snapshot keeps
    // the white it had.
    EXPECT_EQ(t.At(25, 25), clRed);
    EXPECT_EQ(RgbToColor(snapshot.pixel(25, 25)), clWhite);
}
