// The item pass of the chart renderer, checked on the pixels of an off-screen chart area and on
// the polylines it hands to the canvas.
#include "rchart/ItemRenderer.h"
#include "rchart/TextLabel.h"

#include "tests/common/ChartItems.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct PolylineLog : TRenderRecorder {
    std::vector<std::vector<QPoint>> lines;
    void Polyline(const QPoint* p, int n) override { lines.emplace_back(p, p + n); }
    std::vector<int> Sizes() const {
        std::vector<int> s;
        for (const auto& l : lines) s.push_back(int(l.size()));
        return s;
    }
};

// A chart of 270 x 200 pixels with rims 50/20/20/40: a plot area of 200 x 140 pixels, so the
// chart-area buffer is 201 x 141. Layer 1 maps 0..200 x 0..140 one unit per pixel, so data
// point (x, y) lands on area pixel (x, 140 - y).
struct RenderItemPass : ::testing::Test {
    TRenderContext ctx;
    TestImage area{201, 141};
    PolylineLog log;
    std::vector<TChartItem> items;

    RenderItemPass() {
        ctx.Geometry = TChartGeometry{270, 200, 50, 20, 20, 40, 0};
        for (TLayerScaling& s : ctx.Layers)
            CalcLayerScaling(s, ctx.Geometry, 0, 200, false, 0, 140, false);
        ctx.Recorder = &log;
        ctx.ChartFrameColor = clWhite; // frame invisible on the white test image
    }
    TChartItem& Add(std::uint8_t kind, double x1, double y1, double x2 = 0, double y2 = 0,
                    TColor color = clBlack) {
        items.push_back(MakeItem(kind, x1, y1, x2, y2, color));
        return items.back();
    }
    void Render() { RenderItems(area.canvas, items.data(), int(items.size()), ctx); }
};

TEST_F(RenderItemPass, DrawToRunsBecomePolylinesOf200Points) {
    Add(ikMoveTo, 10, 10);
    for (int i = 1; i <= 450; ++i) Add(ikDrawTo, 10 + (i % 100), 10 + i / 10.0);
    Render();
    ASSERT_EQ(log.Sizes(), (std::vector<int>{200, 200, 53}));
    EXPECT_EQ(log.lines[0].front(), QPoint(10, 130)); // starts at the MoveTo point
    EXPECT_EQ(log.lines[1].front(), log.lines[0].back());
    EXPECT_EQ(log.lines[2].front(), log.lines[1].back());
}

TEST_F(RenderItemPass, AColourChangeEndsThePolylineAndHiddenItemsDoNot) {
    Add(ikMoveTo, 0, 0);
    Add(ikDrawTo, 10, 10);
    Add(ikDrawTo, 20, 10).Layer = 3;       // hidden layer
    Add(ikLine, 0, 0, 100, 100).Class = 7; // hidden class: no interruption either
    Add(ikDrawTo, 30, 20);
    Add(ikDrawTo, 40, 20, 0, 0, clRed); // new colour: new polyline from (30, 20)
    Add(ikDrawTo, 50, 30, 0, 0, clRed);
    ctx.LayerVisible[2] = false;
    ctx.ClassVisible[7] = false;
    Render();
    ASSERT_EQ(log.Sizes(), (std::vector<int>{3, 3}));
    EXPECT_EQ(log.lines[0], (std::vector<QPoint>{{0, 140}, {10, 130}, {30, 120}}));
    EXPECT_EQ(log.lines[1], (std::vector<QPoint>{{30, 120}, {40, 120}, {50, 110}}));
    EXPECT_EQ(area.At(20, 130), clWhite); // the hidden items left no trace
    EXPECT_EQ(area.At(45, 140 - 45), clWhite);
    EXPECT_EQ(area.At(40, 120), clRed);
}

TEST_F(RenderItemPass, WidthChangeEndsThePolylineAndOtherKindsFlushIt) {
    Add(ikMoveTo, 0, 0);
    Add(ikDrawTo, 10, 0);
    Add(ikDrawTo, 20, 0).LineWidth = 3; // width change: flush, then continue from (10, 0)
    Add(ikLine, 0, 50, 10, 50).LineWidth = 3;
    Add(ikDrawTo, 30, 0).LineWidth = 3; // new run from the last DrawTo point
    Render();
    ASSERT_EQ(log.Sizes(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(log.lines[1].front(), QPoint(10, 140));
    EXPECT_EQ(log.lines[2], (std::vector<QPoint>{{20, 140}, {30, 140}}));
}

TEST_F(RenderItemPass, LineOnOnePixelSetsThatPixel) {
    Add(ikLine, 70.2, 40.1, 69.8, 39.9, clRed);
    Render();
    area.canvas.Flush();
    EXPECT_EQ(area.OfColor(clRed), (std::set<std::pair<int, int>>{{70, 100}}));
}

TEST_F(RenderItemPass, FarPointsAreLimitedTo30000Pixels) {
    // 1e9 pixels to the right and below: drawn towards (30000, 30000) in control pixels.
    Add(ikMoveTo, 100, 70);
    Add(ikDrawTo, 1e9, -1e9 + 70);
    Render();
    ASSERT_EQ(log.Sizes(), (std::vector<int>{2}));
    EXPECT_EQ(log.lines[0][1], QPoint(30000 - 50, 30000 - 20));
    // The line keeps its direction: it leaves through the bottom-right corner of the area.
    EXPECT_EQ(area.At(100, 70), clBlack);
    EXPECT_EQ(area.At(160, 130), clBlack);
}

TEST_F(RenderItemPass, RunsStartAtTheAreaOriginWithoutMoveTo) {
    Add(ikDrawTo, 5, 140);
    Render();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].front(), QPoint(0, 0));
}

TEST_F(RenderItemPass, EventsFireAroundTheItemsAndMayReplaceTheCanvas) {
    std::vector<std::string> order;
    TestImage other{201, 141};
    QObject sender;
    ctx.Sender = &sender;
    ctx.OnBeforeRenderData = [&](QObject* s, TCanvas*& c, int top, int left) {
        EXPECT_EQ(s, &sender);
        EXPECT_EQ(c, &area.canvas);
        EXPECT_EQ(top, 20);
        EXPECT_EQ(left, 50);
        c->SetPenColor(clLime); // restored after the event
        c = &other.canvas;      // the rest of the pass draws here
        order.emplace_back("before");
    };
    ctx.OnDataRendered = [&](QObject*, TCanvas*& c, int, int) {
        EXPECT_EQ(c, &other.canvas);
        order.emplace_back("after");
    };
    ctx.ChartFrameColor = clBlue;
    Add(ikLine, 10, 10, 20, 10, clRed);
    Render();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(area.Marked().empty());
    EXPECT_EQ(other.At(15, 130), clRed);
    EXPECT_EQ(other.At(0, 0), clBlue); // the frame too
    EXPECT_EQ(other.At(200, 140), clBlue);
}

TEST_F(RenderItemPass, EmptyListDrawsTheFrameAndFiresBothEvents) {
    int fired = 0;
    ctx.OnBeforeRenderData = [&](QObject*, TCanvas*&, int, int) { ++fired; };
    ctx.OnDataRendered = [&](QObject*, TCanvas*&, int, int) { ++fired; };
    ctx.ChartFrameColor = clBlue;
    RenderItems(area.canvas, nullptr, 0, ctx);
    EXPECT_EQ(fired, 2);
    const auto frame = area.OfColor(clBlue);
    EXPECT_EQ(int(frame.size()), 2 * 201 + 2 * 139);
    EXPECT_TRUE(frame.count({200, 140}) && frame.count({0, 140}) && frame.count({200, 0}));
}

// Skipping what lies wholly outside the area must not change a pixel: compare with the same
// polyline drawn in one piece, and with lines drawn one by one.
TEST_F(RenderItemPass, SkippedItemsLeaveThePictureUnchanged) {
    std::vector<QPoint> pts;
    Add(ikMoveTo, 0, 70);
    pts.emplace_back(0, 70);
    for (int i = 1; i <= 1000; ++i) {
        const double x = i * 0.4, y = 70 + 400 * std::sin(i * 0.05);
        Add(ikDrawTo, x, y);
        int px, py;
        MapToArea(ctx, 1, x, y, px, py);
        pts.emplace_back(px, py);
    }
    for (int i = 0; i < 300; ++i) Add(ikLine, i - 50, -10, i - 50, 300, clRed);
    Render();

    TestImage reference{201, 141};
    TCanvas& c = reference.canvas;
    int px, py;
    MapToArea(ctx, 1, 0, 70, px, py);
    pts.front() = {px, py};
    c.Polyline(pts.data(), int(pts.size()));
    c.SetPenColor(clRed);
    for (int i = 0; i < 300; ++i) {
        int x1, y1, x2, y2;
        MapToArea(ctx, 1, i - 50, -10, x1, y1);
        MapToArea(ctx, 1, i - 50, 300, x2, y2);
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    }
    c.SetPenColor(clWhite); // the frame, as the renderer draws it
    c.MoveTo(0, 0);
    c.LineTo(200, 0);
    c.LineTo(200, 140);
    c.LineTo(0, 140);
    c.LineTo(0, 0);
    area.canvas.Flush();
    c.Flush();
    EXPECT_EQ(area.image, reference.image);
    size_t recorded = 0; // segments wholly outside were left out of the polylines
    for (const auto& l : log.lines) recorded += l.size() - 1;
    EXPECT_LT(recorded, 600u);
}

TEST_F(RenderItemPass, DashedRunsAreNotSplit) {
    Add(ikMoveTo, 0, 70);
    for (int i = 1; i <= 100; ++i) Add(ikDrawTo, i * 2, i % 2 ? 500 : -500).PenStyle = psDash;
    Render();
    EXPECT_EQ(log.Sizes(), (std::vector<int>{101}));
}

TEST_F(RenderItemPass, RectanglesAndEllipsesIncludeBothCorners) {
    TChartItem& r = Add(ikRect, 10, 130, 20, 120, clRed); // area (10,10)-(20,20)
    r.FillColor = clLime;
    TChartItem& t = Add(ikRect, 40, 130, 30, 120, clRed);
    t.Transparent = true;
    Add(ikRect, 60, 100, 60, 100, clBlue);                 // coinciding corners: one pixel
    TChartItem& e = Add(ikEllipse, 100, 100, 5, 5, clRed); // box (95,35)-(105,45)
    e.FillColor = clLime;
    Render();
    EXPECT_EQ(area.At(10, 10), clRed);
    EXPECT_EQ(area.At(20, 20), clRed);
    EXPECT_EQ(area.At(21, 20), clWhite);
    EXPECT_EQ(area.At(15, 15), clLime);
    EXPECT_EQ(area.At(30, 10), clRed);
    EXPECT_EQ(area.At(40, 20), clRed);
    EXPECT_EQ(area.At(35, 15), clWhite); // transparent: no fill
    EXPECT_EQ(area.OfColor(clBlue), (std::set<std::pair<int, int>>{{60, 40}}));
    EXPECT_EQ(area.At(100, 40), clLime);
    EXPECT_EQ(area.At(95, 40), clRed);
    EXPECT_EQ(area.At(105, 40), clRed);
    EXPECT_EQ(area.At(100, 35), clRed);
    EXPECT_EQ(area.At(100, 45), clRed);
    EXPECT_EQ(area.At(106, 40), clWhite);
}

TEST_F(RenderItemPass, BoxFramesByStyle) {
    // area box (10,10)-(30,30) in each style; A red, B blue
    const TFrameStyle styles[] = {fsLowered, fsRaised, fsEmbossed, fsEngraved, fsNone};
    for (int k = 0; k < 5; ++k) {
        TChartItem& b = Add(ikBox, 10 + 35 * k, 130, 30 + 35 * k, 110);
        b.FillColor = clLime;
        b.FrameColorA = clRed;
        b.FrameColorB = clBlue;
        b.FrameStyle = styles[k];
    }
    Render();
    struct Row {
        int k;
        int x, y;
        TColor c;
    } rows[] = {
        {0, 10, 20, clRed},  {0, 20, 10, clRed},  {0, 30, 20, clBlue}, {0, 20, 30, clBlue},
        {0, 20, 20, clLime}, {1, 10, 20, clBlue}, {1, 30, 20, clRed},  {2, 11, 20, clRed},
        {2, 30, 20, clRed},  {2, 10, 20, clBlue}, {2, 29, 20, clBlue}, {3, 11, 20, clBlue},
        {3, 10, 20, clRed},  {4, 10, 10, clLime}, {4, 29, 29, clLime}, {4, 30, 30, clWhite},
    };
    for (const Row& r : rows)
        EXPECT_EQ(area.At(r.x + 35 * r.k, r.y), r.c) << r.k << " " << r.x << "," << r.y;
}

TEST_F(RenderItemPass, RelativeMovesFollowThePen) {
    Add(ikMoveTo, 10, 130);            // area (10, 10)
    Add(ikDrawTo, 20, 130);            // pen at (20, 10)
    Add(ikMoveRel, 0, 5.4);            // (20, 15)
    Add(ikDrawRel, 4, 0, 0, 0, clRed); // (20,15)..(24,15), end pixel set too
    Add(ikDrawTo, 30, 100);            // the run starts at the MoveRel point
    Render();
    EXPECT_EQ(area.At(22, 15), clRed);
    EXPECT_EQ(area.At(24, 15), clRed);
    EXPECT_EQ(area.At(25, 15), clWhite);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].front(), QPoint(20, 15));
}

TEST_F(RenderItemPass, ArrowHeadsPointAlongTheShaft) {
    // Upwards on screen: the barbs lie below the tip, one on each side.
    TChartItem& up = Add(ikArrow, 50, 40, 50, 100, clRed); // area (50,100) -> (50,40)
    up.Size = 10;
    up.FillColor = clRed;
    // To the right, open head.
    TChartItem& right = Add(ikArrow, 100, 70, 150, 70, clBlue);
    right.Size = 10;
    right.Transparent = true;
    Render();
    EXPECT_EQ(area.At(50, 100), clRed);
    EXPECT_EQ(area.At(50, 40), clRed);
    EXPECT_EQ(area.At(50, 39), clWhite);
    EXPECT_EQ(area.At(50, 47), clRed); // inside the filled head
    EXPECT_EQ(area.At(47, 49), clRed); // barb ends near (50 -+ 3, 49)
    EXPECT_EQ(area.At(53, 49), clRed);
    EXPECT_EQ(area.At(150, 70), clBlue);
    EXPECT_EQ(area.At(142, 67), clBlue); // barbs towards (141, 67) and (141, 73)
    EXPECT_EQ(area.At(142, 73), clBlue);
    EXPECT_EQ(area.At(141, 67), clWhite); // their end pixels are left out, as for any line
    EXPECT_EQ(area.At(145, 70), clBlue);  // the shaft
    EXPECT_EQ(area.At(145, 69), clWhite); // open head: no fill between the barbs
}

TEST_F(RenderItemPass, TextIsCentredOnItsPoint) {
    TChartItem& t = Add(ikText, 100, 70, 0, 0, clRed);
    t.Size = 20;
    t.TextLen = 3;
    t.Text[0] = 'M';
    t.Text[1] = 'M';
    t.Text[2] = 'M';
    ctx.TextBkStyle = tbSolid;
    ctx.TextBkColor = clLime;
    Render();
    area.canvas.Flush();
    const auto bk = area.OfColor(clLime);
    const auto ink = area.OfColor(clRed);
    ASSERT_FALSE(bk.empty());
    ASSERT_FALSE(ink.empty());
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (auto [x, y] : bk) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    for (auto [x, y] : ink) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    EXPECT_LE(std::abs((minX + maxX) / 2 - 100), 1);
    EXPECT_LE(std::abs((minY + maxY) / 2 - 70), 1);
}

TEST_F(RenderItemPass, MarkersTakeTheItemColour) {
    TChartItem& m = Add(ikMark, 30, 110, 0, 0, clRed);
    m.MarkType = 9; // filled 7 x 7 square
    TChartItem& ch = Add(ikMark, 100, 70, 0, 0, clBlue);
    ch.MarkType = 'X';
    Render();
    EXPECT_EQ(area.At(27, 27), clRed);
    EXPECT_EQ(area.At(33, 33), clRed);
    EXPECT_EQ(area.At(34, 33), clWhite);
    EXPECT_FALSE(area.OfColor(clBlue).empty()); // the character is written in the item colour
}

TEST_F(RenderItemPass, Bar3DDrawsFrontTopAndSide) {
    TChartItem& b = Add(ikBar3D, 20, 20, 60, 100, clBlack);
    b.FillColor = clLime;
    b.Size = 45;
    b.Depth = 14; // dx = 10, dy = -10
    Render();
    EXPECT_EQ(area.At(40, 80), clLime);   // front face
    EXPECT_EQ(area.At(20, 40), clBlack);  // front outline: top-left corner
    EXPECT_EQ(area.At(60, 120), clBlack); // bottom-right corner
    EXPECT_EQ(area.At(45, 36), clLime);   // top face
    EXPECT_EQ(area.At(65, 80), clLime);   // side face
    EXPECT_EQ(area.At(72, 80), clWhite);
}

} // namespace

namespace {

TEST_F(RenderItemPass, PointsWithoutValueLeaveAGap) {
    Add(ikMoveTo, 10, 70);
    Add(ikDrawTo, 20, 70);
    Add(ikDrawTo, NAN, 70); // gap: the run resumes at the next point
    Add(ikDrawTo, 40, 70);
    Add(ikDrawTo, 50, 70);
    Add(ikLine, NAN, 0, 100, 100); // left out, and the run is not interrupted by it
    Add(ikDrawTo, 60, 70);
    Render();
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], (std::vector<QPoint>{{10, 70}, {20, 70}}));
    EXPECT_EQ(log.lines[1], (std::vector<QPoint>{{40, 70}, {50, 70}, {60, 70}}));
    EXPECT_EQ(area.At(30, 70), clWhite);
    EXPECT_EQ(area.At(0, 0), clWhite);
}

TEST_F(RenderItemPass, AnEmptyAreaStillCompletes) {
    TBitmap empty; // a plot area of no size
    Add(ikMoveTo, 0, 0);
    Add(ikDrawTo, 10, 10);
    Add(ikText, 5, 5).TextLen = 0;
    ctx.GridStyle = gsLines;
    ctx.GridDx = 10;
    ctx.GridDy = 10;
    int fired = 0;
    ctx.OnDataRendered = [&](QObject*, TCanvas*&, int, int) { ++fired; };
    RenderItems(empty.Canvas(), items.data(), int(items.size()), ctx);
    EXPECT_EQ(fired, 1);
}

} // namespace

namespace {

// Sizes straight from the application may be anything; drawing must stay well defined.
TEST_F(RenderItemPass, ExtremeSizesStayWithinThePixelRange) {
    TChartItem& bar = Add(ikBar3D, 10, 10, 20, 20);
    bar.Depth = 2147483647;
    bar.Size = 0;
    TChartItem& arrow = Add(ikArrow, 50, 50, 60, 60);
    arrow.Size = 2147483647;
    TTextLabel label;
    label.SetCaption(QStringLiteral("x"));
    label.SetMode(tlShadow);
    label.SetShadowDx(2147483647);
    label.SetShadowDy(-2147483647);
    ctx.TextLabels[0] = &label;
    Render();
    EXPECT_FALSE(area.Marked().empty());
}

} // namespace
