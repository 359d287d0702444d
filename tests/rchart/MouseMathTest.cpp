// Range arithmetic of mouse pan and zoom.

#include "rchart/MouseMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
struct PanCase {
    const char* name;
    bool vertical;
    TAxisRange start, current;
    int shift, span;
    bool log;
    TAxisRange expected;
};
} // namespace

TEST(MouseMath, PanFollowsTheMouse) {
    const PanCase cases[] = {
        {"x right by a quarter", false, {0, 100}, {0, 100}, 50, 200, false, {-25, 75}},
        {"x left by half", false, {0, 100}, {0, 100}, -100, 200, false, {50, 150}},
        {"x log right by half", false, {1, 100}, {1, 100}, 100, 200, true, {0.1, 10}},
        {"x log left by a whole span", false, {1, 100}, {1, 100}, -200, 200, true, {100, 10000}},
        // The step is measured on the current span but applied to the start range.
        {"x from start, current span", false, {0, 100}, {-10, 190}, 50, 200, false, {-50, 50}},
        {"x reversed axis", false, {100, 0}, {100, 0}, 50, 200, false, {125, 25}},
        {"y down by a quarter", true, {0, 100}, {0, 100}, 40, 160, false, {25, 125}},
        {"y log up by half", true, {1, 100}, {1, 100}, -80, 160, true, {0.1, 10}},
        {"no plot area keeps the range", false, {0, 100}, {3, 4}, 50, 0, false, {3, 4}},
    };
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TAxisRange r = c.vertical ? PanRangeY(c.start, c.current, c.shift, c.span, c.log)
                                        : PanRangeX(c.start, c.current, c.shift, c.span, c.log);
        EXPECT_NEAR(r.Low, c.expected.Low, 1e-9 * std::max(1.0, std::abs(c.expected.Low)));
        EXPECT_NEAR(r.High, c.expected.High, 1e-9 * std::max(1.0, std::abs(c.expected.High)));
    }
}

TEST(MouseMath, ZoomDragScalesAboutTheStartCentre) {
    // Half the control width to the right halves the span; to the left it grows by half.
    EXPECT_DOUBLE_EQ(ZoomDragFactorX(150, 300), 0.5);
    EXPECT_DOUBLE_EQ(ZoomDragFactorX(-150, 300), 1.5);
    EXPECT_EQ(ZoomAboutCentre({0, 100}, ZoomDragFactorX(150, 300)), (TAxisRange{25, 75}));
    // Up zooms in, down zooms out.
    EXPECT_DOUBLE_EQ(ZoomDragFactorY(-100, 200), 0.5);
    EXPECT_DOUBLE_EQ(ZoomDragFactorY(100, 200), 1.5);
    EXPECT_EQ(ZoomAboutCentre({10, -10}, 0.5), (TAxisRange{5, -5})); // direction kept
    EXPECT_DOUBLE_EQ(ZoomDragFactorX(10, 0), 1);
}

TEST(MouseMath, UsableRangeRejectsCollapsedAndInvalidRanges) {
    EXPECT_TRUE(UsableRange({0, 1}, false));
    EXPECT_TRUE(UsableRange({1, -1}, false));
    EXPECT_FALSE(UsableRange({5, 5}, false));
    EXPECT_FALSE(UsableRange({0, std::numeric_limits<double>::infinity()}, false));
    EXPECT_FALSE(UsableRange({std::numeric_limits<double>::quiet_NaN(), 1}, false));
    EXPECT_FALSE(UsableRange({0, 10}, true));
    EXPECT_TRUE(UsableRange({0.1, 10}, true));
}

TEST(MouseMath, SquareCornerMirrorsTheHorizontalExtent) {
    struct {
        int x, y, expected;
    } cases[] = {
        {30, 25, 30},   // right and below: down by the width
        {30, -5, -30},  // right and above: up by the width
        {-10, 5, 10},   // left and below: down (y1 - ex)
        {-10, -5, -10}, // left and above: up
        {0, 7, 0},      // no width: a point
    };
    for (const auto& c : cases) EXPECT_EQ(SquareCornerY(0, 0, c.x, c.y), c.expected) << c.x << c.y;
}

TEST(MouseMath, KeepAxisDirectionOrdersTheZoomCorners) {
    double a = 8, b = 2;
    KeepAxisDirection(a, b, 0, 10);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 8);
    KeepAxisDirection(a, b, 10, 0);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 2);
    KeepAxisDirection(a, b, 10, 0); // already descending
    EXPECT_EQ(a, 8);
}
