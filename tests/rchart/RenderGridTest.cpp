// Grid values along an axis, and the grid drawn into the chart area.
#include "rchart/GridSteps.h"
#include "rchart/ItemRenderer.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> Values(double step, bool log, double low, double high,
                           std::vector<double> ticks = {}) {
    double out[kMaxGridValues];
    const int n =
        GridValues(step, log, low, high, ticks.data(), int(ticks.size()), out, kMaxGridValues);
    return std::vector<double>(out, out + n);
}

void ExpectValues(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9 * std::abs(want[i]) + 1e-12) << i;
}

TEST(RenderGridValues, StepRules) {
    ExpectValues(Values(0.25, false, 0.1, 1), {0.25, 0.5, 0.75});
    ExpectValues(Values(0.25, false, 1, 0.1), {0.25, 0.5, 0.75}); // reversed range
    ExpectValues(Values(2, false, -3, 3), {-2, 0, 2});
    // Negative step on a linear axis: the first value may lie below the range minimum.
    ExpectValues(Values(-0.5, false, 0.3, 1.6), {0, 0.5, 1, 1.5});
    ExpectValues(Values(-1, true, 3, 5000), {10, 100, 1000});
    ExpectValues(Values(-2, true, 1, 60), {2, 5, 10, 20, 50});
    ExpectValues(Values(-2, true, 3, 60), {5, 10, 20, 50});
    ExpectValues(Values(-3, true, 7, 40), {7, 8, 9, 10, 20, 30});
    ExpectValues(Values(-3, true, 0.001, 0.0035), {0.001, 0.002, 0.003});
    // Step 0: the engine's ticks; past the last tick the run ends.
    ExpectValues(Values(0, false, 0, 10, {2, 4, 6, 8, 10}), {2, 4, 6, 8});
    ExpectValues(Values(0, false, 0, 10), {0});
}

TEST(RenderGridValues, DegenerateInputsEndTheRun) {
    EXPECT_TRUE(Values(1, false, 5, 5).empty());
    EXPECT_TRUE(Values(-1, true, 0, 100).empty());
    // A step too small to advance stops instead of looping.
    EXPECT_EQ(Values(1e-10, false, 1e10, 1e10 + 1).size(), 1u);
    EXPECT_EQ(Values(1e-6, false, 0, 1).size(), size_t(kMaxGridValues));
}

struct RenderGrid : ::testing::Test {
    TRenderContext ctx;
    TestImage area{401, 401};
    RenderGrid() {
        ctx.Geometry = TChartGeometry{419, 419, 10, 9, 9, 10, 0}; // plot area 400 x 400
        // 4 pixels per unit; value v on pixel 4v + 2 (x) and 398 - 4v (y).
        for (TLayerScaling& s : ctx.Layers)
            CalcLayerScaling(s, ctx.Geometry, -0.5, 99.5, false, -0.5, 99.5, false);
        ctx.ChartFrameColor = clWhite;
        ctx.GridColor = clRed;
    }
    void Render() { RenderItems(area.canvas, nullptr, 0, ctx); }
};

TEST_F(RenderGrid, PointsStopAfter1000Pixels) {
    ctx.GridStyle = gsPoints;
    ctx.GridDx = 1;
    ctx.GridDy = 1; // 100 x 100 crossings
    Render();
    const auto px = area.OfColor(clRed);
    EXPECT_EQ(px.size(), 1000u);
    EXPECT_TRUE(px.count({38, 2}));    // x = 9 complete up to y = 99
    EXPECT_FALSE(px.count({42, 398})); // x = 10 not reached
}

TEST_F(RenderGrid, StepZeroDrawsAtTheEngineTicks) {
    ctx.GridStyle = gsVertLines;
    ctx.GridDx = 0;
    ctx.GridTicksX = {12, 49.5, 87.25};
    Render();
    for (int x = 1; x < 400; ++x) {
        const bool line = x == 50 || x == 200 || x == 351;
        EXPECT_EQ(area.At(x, 200), line ? clRed : clWhite) << x;
    }
    EXPECT_EQ(area.At(50, 399), clRed); // over the whole height
    EXPECT_EQ(area.At(50, 1), clRed);
}

TEST_F(RenderGrid, DottedLinesBothWaysAndThePenReturnsToSolid) {
    ctx.GridStyle = gsDotLines;
    ctx.GridDx = 50;
    ctx.GridDy = 25;
    Render();
    // Horizontal lines at y = 0, 25, 50, 75 (pixels 398, 298, 198, 98)... and a dotted line has
    // gaps.
    int onRow = 0;
    for (int x = 0; x <= 400; ++x) onRow += area.At(x, 298) == clRed;
    EXPECT_GT(onRow, 100);
    EXPECT_LT(onRow, 300);
    EXPECT_EQ(area.canvas.PenStyle(), psSolid);
}

} // namespace
