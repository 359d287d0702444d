#include "rchart/ChartMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

TChartGeometry Geometry(int width, int height) {
    TChartGeometry g;
    g.Width = width;
    g.Height = height;
    g.LRim = 50;
    g.RRim = 20;
    g.TRim = 20;
    g.BRim = 40;
    g.ShadowWidth = 0;
    return g;
}

TEST(RenderMapping, RangeEndsMapToThePlotAreaEdges) {
    const TChartGeometry g = Geometry(270, 200); // w = 200, h = 140
    TLayerScaling s;
    CalcLayerScaling(s, g, 0, 1, false, -5, 5, false);
    int px, py;
    MapDataToPixel(s, g, 0, -5, px, py);
    EXPECT_EQ(px, 50);
    EXPECT_EQ(py, 160);
    MapDataToPixel(s, g, 1, 5, px, py);
    EXPECT_EQ(px, 250);
    EXPECT_EQ(py, 20);
    double x, y;
    MapPixelToData(s, 150, 90, x, y);
    EXPECT_NEAR(x, 0.5, 1e-15);
    EXPECT_NEAR(y, 0, 1e-15);
}

TEST(RenderMapping, RoundsTiesToEvenAndLimitsToTheIntegerRange) {
    const TChartGeometry g = Geometry(270, 200);
    TLayerScaling s;
    CalcLayerScaling(s, g, 0, 200, false, 0, 140, false); // one pixel per unit
    struct Row {
        double x;
        int px;
    } rows[] = {{0.5, 50},
                {1.5, 52},
                {2.5, 52},
                {-0.5, 50},
                {-1.5, 48},
                {1e300, 2147483647},
                {-1e300, -2147483647},
                {NAN, 0}};
    for (const Row& r : rows) {
        int px, py;
        MapDataToPixel(s, g, r.x, 0, px, py);
        EXPECT_EQ(px, r.px) << r.x;
    }
}

TEST(RenderMapping, RoundPixelTable) {
    struct Row {
        long double v;
        int want;
    } rows[] = {{0.5L, 0},
                {1.5L, 2},
                {-2.5L, -2},
                {3.4999999L, 3},
                {-0.0L, 0},
                {2147483646.5L, 2147483646},
                {-2147483646.5L, -2147483646},
                {2147483647.4L, 2147483647},
                {-3e9L, -2147483647}};
    for (const Row& r : rows) EXPECT_EQ(RoundPixel(r.v), r.want) << double(r.v);
}

TEST(RenderMapping, LogarithmicAxes) {
    const TChartGeometry g = Geometry(270, 200);
    TLayerScaling s;
    CalcLayerScaling(s, g, 1, 100, true, 10, 1000, true);
    int px, py;
    MapDataToPixel(s, g, 10, 100, px, py);
    EXPECT_EQ(px, 150);
    EXPECT_EQ(py, 90);
    double x, y;
    MapPixelToData(s, 250, 20, x, y);
    EXPECT_NEAR(x, 100, 1e-12);
    EXPECT_NEAR(y, 1000, 1e-10);
    // Non-positive values go to the edge the axis starts from.
    MapDataToPixel(s, g, 0, -1, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 200);
    CalcLayerScaling(s, g, 100, 1, true, 1000, 10, true); // both axes backwards
    MapDataToPixel(s, g, 1e-101, 0, px, py);
    EXPECT_EQ(px, 270);
    EXPECT_EQ(py, 0);
}

TEST(RenderMapping, DegeneratePlotAreasMapToTheMiddle) {
    TChartGeometry g = Geometry(60, 50); // w = -10, h = -10
    TLayerScaling s;
    CalcLayerScaling(s, g, 0, 1, false, 0, 1, false);
    int px, py;
    MapDataToPixel(s, g, 0.7, 123, px, py);
    EXPECT_EQ(px, 30);
    EXPECT_EQ(py, 25);
    // A zero span or a logarithm of zero gives no factor: the middle of the plot area.
    g = Geometry(270, 200);
    CalcLayerScaling(s, g, 3, 3, false, 0, 10, true);
    MapDataToPixel(s, g, 3, 5, px, py);
    EXPECT_EQ(px, 150);
    EXPECT_EQ(py, 90);
    double x, y;
    MapPixelToData(s, 10, 10, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_TRUE(std::isfinite(y));
}

// The double-precision shortcut of the linear mapping must give exactly the extended-precision
// result: on random layers, on values that land on or next to a half-way point between two
// pixels, far off, without value, and with factors a double cannot hold.
TEST(RenderMapping, LinearShortcutEqualsTheExtendedPrecisionResult) {
    std::mt19937_64 gen(5);
    auto unit = [&] { return double(gen() >> 11) / 9007199254740992.0; };
    const TChartGeometry g = Geometry(851, 264);
    long checked = 0, taken = 0;
    double previous = 0;
    for (int layer = 0; layer < 400; ++layer) {
        TLayerScaling s;
        const double lo = (unit() - 0.5) * std::pow(10.0, int(unit() * 20) - 10);
        const double span = std::pow(10.0, int(unit() * 24) - 12) * (unit() + 0.01);
        CalcLayerScaling(s, g, lo, lo + span, false, lo + span, lo, false);
        for (int i = 0; i < 2000; ++i) {
            double v;
            switch (i % 5) {
            case 0: { // a half-way point between two pixels, and its neighbours
                const long double target = std::floor((unit() - 0.2) * 1200) + 0.5L;
                v = double((target - s.ox) / s.kx);
                v = i % 2 ? std::nextafter(v, 1e300) : v;
                break;
            }
            case 1:
                v = lo + span * (unit() * 3 - 1);
                break;
            case 2:
                v = (unit() - 0.5) * 1e30;
                break;
            default:
                v = lo + span * unit();
            }
            ASSERT_EQ(MapLinear(s.kx, s.ox, s.kxd, s.oxd, v), RoundPixel(s.kx * v + s.ox))
                << "range " << lo << " + " << span << ", value " << v;
            ASSERT_EQ(MapLinear(s.ky, s.oy, s.kyd, s.oyd, v), RoundPixel(s.ky * v + s.oy))
                << "range " << lo << " + " << span << ", value " << v;
            // The item passes' shortcuts: one axis at a time, and a point (x = v, y = the
            // previous value) through both at once, which takes it exactly when both are taken.
            const TNearMap nearX(s.kxd, s.oxd, 30000), nearY(s.kyd, s.oyd, 30000);
            const TNearMapXY nearXY(nearX, nearY);
            std::int32_t px = 0, py = 0, qx = 0, qy = 0;
            const bool oneByOne = nearX.Map(v, px) && nearY.Map(previous, py);
            ASSERT_EQ(nearXY.Map(v, previous, qx, qy), oneByOne) << v << ", " << previous;
            if (oneByOne) {
                ASSERT_EQ(qx, px);
                ASSERT_EQ(qy, py);
                ASSERT_EQ(px, RoundPixel(s.kx * v + s.ox)) << v;
                ASSERT_EQ(py, RoundPixel(s.ky * previous + s.oy)) << previous;
                ++taken;
            }
            previous = v;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 800000);
    EXPECT_GT(taken, checked / 4);
    // Exact ties go to the even pixel, as the extended-precision rounding does.
    EXPECT_EQ(MapLinear(1, 0.5L, 1, 0.5, 2), 2);
    EXPECT_EQ(MapLinear(1, 0.5L, 1, 0.5, 3), 4);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(MapLinear(1, 0, 1, 0, nan), 0);
    EXPECT_EQ(MapLinear(1, 0, 1, 0, 1e300), 2147483647);
    // A factor below the double range goes the extended-precision way.
    TLayerScaling tiny;
    CalcLayerScaling(tiny, g, 0, 1e305, false, 0, 1, false);
    EXPECT_TRUE(std::isnan(tiny.kxd));
    EXPECT_EQ(MapLinear(tiny.kx, tiny.ox, tiny.kxd, tiny.oxd, 5e304),
              RoundPixel(tiny.kx * 5e304 + tiny.ox));
}

} // namespace
