// Text labels and cross-hairs drawn over the chart area, and the settings objects behind them.
#include "rchart/CrossHairPainter.h"
#include "rchart/ItemRenderer.h"
#include "rchart/TextLabel.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Chart 270 x 200, rims 50/20/20/40; layer 1 maps 0..200 x 0..140 one unit per pixel.
TRenderContext Context() {
    TRenderContext ctx;
    // Width 270 and height 200 minus rims 50 + 20 and 20 + 40 leave a 200 x 140 plot area whose
    // top-left is control (50, 20).
    ctx.Geometry = TChartGeometry{270, 200, 50, 20, 20, 40, 0};
    // Every layer gets the same scaling, so data (x, y) lands at control (50 + x, 160 - y); data
    // (50, 50) is control (100, 110), which is area (50, 90).
    for (TLayerScaling& s : ctx.Layers)
        CalcLayerScaling(s, ctx.Geometry, 0, 200, false, 0, 140, false);
    ctx.ChartFrameColor = clWhite;
    return ctx;
}

struct InkBox {
    // The bounds start inverted so the first inked pixel sets all four; right stays -1 only when
    // no pixel was found.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    bool Empty() const { return right < 0; }
};
// Bounds of the text ink (anti-aliased: every pixel that is neither background nor border).
InkBox InkIn(TestImage& img, TColor border, int y0, int y1) {
    InkBox b;
    // Only marked pixels in rows y0 to y1 - 1 are looked at, and the border colour is skipped so
    // the box outline does not widen the bounds.
    for (auto [x, y] : img.Marked())
        if (y >= y0 && y < y1 && img.At(x, y) != border) {
            b.left = std::min(b.left, x), b.right = std::max(b.right, x);
            b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        }
    return b;
}

TEST(RenderTextLabel, TwoLinesRightAlignedAtTheAnchor) {
    TRenderContext ctx = Context();
    TTextLabel label;
    label.SetCaption(QStringLiteral("A\nBBB"));
    label.SetAlignment(taRightJustify);
    label.SetAttachToData(false);
    // The label is not attached to data, so the position is in control pixels; subtracting the
    // rims gives area (200 - 50, 100 - 20) = (150, 80).
    label.SetPosX(200); // control pixels: area (150, 80)
    label.SetPosY(100);
    label.SetMode(tlBox);
    label.SetColorBorder(clBlue);
    label.Font().SetColor(clRed);
    ctx.TextLabels[4] = &label;
    // The image is one pixel larger than the 200 x 140 plot area each way, so both area edges have
    // a column and a row.
    TestImage area{201, 141};
    RenderItems(area.canvas, nullptr, 0, ctx);

    const int lh = label.Font().Metrics().height();
    const int bw = label.Font().Metrics().horizontalAdvance(QStringLiteral("BBB"));
    // The text block's bottom sits at the anchor y, so line one takes rows 80 - 2*lh to 80 - lh -
    // 1 and line two the lh rows just above 80.
    const InkBox first = InkIn(area, clBlue, 80 - 2 * lh, 80 - lh);
    const InkBox second = InkIn(area, clBlue, 80 - lh, 80);
    ASSERT_FALSE(first.Empty());
    ASSERT_FALSE(second.Empty());
    // Both lines end at the anchor x; the short one starts far right of the long one.
    EXPECT_GE(first.right, 150 - 3);
    EXPECT_LT(first.right, 150);
    EXPECT_GE(second.right, 150 - 3);
    EXPECT_LT(second.right, 150);
    // "A" is narrower than "BBB", so when right-justified it must start more than half the long
    // line's width to the right of it.
    EXPECT_GT(first.left, second.left + bw / 2);
    EXPECT_GE(second.left, 150 - bw - 1);
    // The box: 4 pixels beside the block, 2 above and below it.
    EXPECT_EQ(area.At(150 - bw - 4, 80 - 2 * lh - 2), clBlue);
    // This is the bottom-right corner: the box's outer edges at x 154 and y 82 are exclusive, so
    // the last outline pixel is one less on each axis.
    EXPECT_EQ(area.At(150 + 4 - 1, 80 + 2 - 1), clBlue);
    EXPECT_EQ(area.At(150 + 4, 80 + 1), clWhite);
}

TEST(RenderTextLabel, ModesAndVisibility) {
    TRenderContext ctx = Context();
    TTextLabel a, b;
    for (TTextLabel* l : {&a, &b}) {
        l->SetCaption(QStringLiteral("x"));
        l->SetColorBkg(clLime);
        l->SetColorBorder(clBlue);
        l->SetColorShadow(clGray);
        l->Font().SetColor(clRed);
    }
    // Labels are attached to data by default, so data (50, 50) gives area (50, 140 - 50) = (50,
    // 90); left-justified text starts at the anchor x.
    a.SetPosX(50); // data: area (50, 90)
    a.SetPosY(50);
    a.SetMode(tlShadow);
    a.SetAlignment(taLeftJustify);
    b.SetPosX(150);
    b.SetPosY(50);
    b.SetMode(tlUnderline);
    b.SetAlignment(taLeftJustify);
    b.SetLayer(2);
    ctx.TextLabels[0] = &a;
    ctx.TextLabels[1] = &b;
    TestImage area{201, 141};
    RenderItems(area.canvas, nullptr, 0, ctx);
    EXPECT_EQ(area.At(50 - 4, 90 + 1), clBlue);         // box border, bottom-left
    // The default shadow offsets of 3 and 3 move the shadow's copy of the box corner down and to
    // the right.
    EXPECT_EQ(area.At(50 - 4 + 3, 90 + 1 + 3), clGray); // shadow, 3 down and right
    // Underline mode draws a line at the anchor y in the border colour and fills the background
    // with no outline, as the next check shows.
    EXPECT_EQ(area.At(150, 90), clBlue);                // underline
    EXPECT_EQ(area.At(150 - 3, 90 + 1), clLime);        // background box without border

    // LayerVisible is indexed from zero, so index 1 hides layer 2 while label a on layer 1 is
    // still drawn.
    ctx.LayerVisible[1] = false; // label b is on layer 2
    TestImage hidden{201, 141};
    RenderItems(hidden.canvas, nullptr, 0, ctx);
    EXPECT_EQ(hidden.At(150, 90), clWhite);
    EXPECT_EQ(hidden.At(50 - 4, 90 + 1), clBlue);
}

TEST(RenderTextLabel, EveryWriteNotifiesAndTheFontStartsAsTheChartFont) {
    TFont chartFont;
    chartFont.SetSize(20);
    chartFont.SetColor(clNavy);
    // The label copies the given chart font's size and colour when it is constructed.
    TTextLabel label(chartFont);
    EXPECT_EQ(label.Font().Size(), 20);
    EXPECT_EQ(label.Font().Color(), clNavy);
    int changes = 0;
    label.OnChange = [&](TTextLabel* s) {
        EXPECT_EQ(s, &label);
        ++changes;
    };
    // Setters notify even when the value does not change, and a change made through Font() counts
    // as well.
    label.SetPosX(0); // same value: still a change
    label.SetMode(tlBox);
    label.Font().SetSize(12);
    EXPECT_EQ(changes, 3);
    // Layers run from 1 to 16: both 17 and 0 are rejected without notification, and the default
    // layer 1 stays.
    label.SetLayer(17); // ignored
    label.SetLayer(0);
    EXPECT_EQ(label.Layer(), 1);
    EXPECT_EQ(changes, 3);
    label.SetLayer(16);
    EXPECT_EQ(changes, 4);
    // Defaults
    TTextLabel d;
    EXPECT_EQ(d.Alignment(), taCenter);
    EXPECT_EQ(d.Mode(), tlOff);
    EXPECT_TRUE(d.AttachToData());
    EXPECT_EQ(d.ColorBkg(), 0xFFFFFFu);
    EXPECT_EQ(d.ColorShadow(), 0x808080u);
    EXPECT_EQ(d.ShadowDx(), 3);
    EXPECT_EQ(d.ShadowDy(), 3);
}

struct RenderCrossHair : ::testing::Test {
    TRenderContext ctx = Context();
    TCrossHair hairs[4];
    // DrawCrossHairs takes all four cross-hairs in one call; each test sets up only the ones it
    // needs.
    const TCrossHair* ptrs[4] = {&hairs[0], &hairs[1], &hairs[2], &hairs[3]};
    TestImage window{270, 200};
};

TEST_F(RenderCrossHair, LinesSpanThePlotAreaInside) {
    hairs[0].SetMode(chBoth);
    hairs[0].SetColor(clRed);
    // On the one-pixel-per-unit scaling, data (100, 70) is control (50 + 100, 160 - 70) = (150,
    // 90).
    hairs[0].SetPosX(100); // control (150, 90)
    hairs[0].SetPosY(70);
    // Setting a distinct pen colour beforehand shows whether drawing puts the old pen back.
    window.canvas.SetPenColor(clLime);
    DrawCrossHairs(window.canvas, 0, 0, ptrs, ctx.Geometry, ctx.Layers);
    std::set<std::pair<int, int>> want;
    // Lines stop one pixel inside the plot frame, at x 51 to 249 and y 21 to 159, so the frame at
    // 50/250 and 20/160 is left alone.
    for (int x = 51; x < 250; ++x) want.insert({x, 90});
    for (int y = 21; y < 160; ++y) want.insert({150, y});
    EXPECT_EQ(window.OfColor(clRed), want);
    EXPECT_EQ(window.canvas.PenColor(), clLime); // the pen is restored
}

TEST_F(RenderCrossHair, LinesTouchingTheEdgeAreLeftOut) {
    // Width 3: a vertical line needs 51 < px < 249.
    struct Row {
        double x;
        bool drawn;
    } rows[] = {{1, false}, {2, true}, {198, true}, {199, false}};
    // Row x = 1 gives px 51, and a 3-pixel line there would cover 50 to 52 and touch the frame; x
    // = 2 gives 52 and is drawn; 198 and 199 mirror this at 248 and 249.
    for (const Row& r : rows) {
        // A fresh image for each row keeps a previous row's line from counting.
        TestImage img{270, 200};
        hairs[1].SetMode(chVert);
        hairs[1].SetLineWid(3);
        hairs[1].SetLayer(1);
        hairs[1].SetPosX(r.x);
        DrawCrossHairs(img.canvas, 0, 0, ptrs, ctx.Geometry, ctx.Layers);
        EXPECT_EQ(!img.Marked().empty(), r.drawn) << r.x;
    }
}

TEST_F(RenderCrossHair, AbsurdWidthsDrawNothingAndDoNotOverflow) {
    hairs[3].SetMode(chBoth);
    // With width INT_MAX the half-width arithmetic must neither overflow nor wrap into a drawable
    // range.
    hairs[3].SetLineWid(2147483647);
    hairs[3].SetPosX(100);
    hairs[3].SetPosY(70);
    DrawCrossHairs(window.canvas, 0, 0, ptrs, ctx.Geometry, ctx.Layers);
    EXPECT_TRUE(window.Marked().empty());
}

TEST_F(RenderCrossHair, DrawnIntoTheChartAreaBuffer) {
    hairs[2].SetMode(chHoriz);
    hairs[2].SetLayer(1);
    hairs[2].SetPosY(70); // control y 90, area y 70
    TestImage area{201, 141};
    // The offset 50, 20 is subtracted from control coordinates, so control y 90 becomes area y 70.
    DrawCrossHairs(area.canvas, 50, 20, ptrs, ctx.Geometry, ctx.Layers);
    const auto px = area.Marked();
    // The line covers control x 51 to 249, which is area x 1 to 199: 199 pixels.
    EXPECT_EQ(px.size(), 199u);
    EXPECT_TRUE(px.count({1, 70}) && px.count({199, 70}));
}

} // namespace
