/*
 * Checks the linear and logarithmic mapping between data and pixels. CalcLayerScaling fills a
 * TLayerScaling from a geometry and both axis ranges, and then MapDataToPixel and MapPixelToData
 * use that scaling to convert in either direction. Pixels round half to even and are limited to
 * ±2147483647, and NaN gives 0.
 */
#include "rchart/ChartMapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rims of 50 left, 20 right, 20 top and 40 bottom leave a plot area of Width - 70 by Height - 60,
// so 270 by 200 gives 200 by 140 starting at pixel 50, 20.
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
    // Pixel 150 is the middle of 50..250 and 90 the middle of 20..160, so the inverse gives the
    // middle of each range.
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
    // With the axis starting at pixel 50, x = 0.5 becomes 50.5 and rounds to the even 50, while
    // 51.5 and 52.5 both give 52. The negative limit is -2147483647, not INT_MIN.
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
    // In logarithms 10 lies halfway between 1 and 100, as 100 does between 10 and 1000, so both
    // land in the middle of the plot area.
    MapDataToPixel(s, g, 10, 100, px, py);
    EXPECT_EQ(px, 150);
    EXPECT_EQ(py, 90);
    double x, y;
    MapPixelToData(s, 250, 20, x, y);
    EXPECT_NEAR(x, 100, 1e-12);
    EXPECT_NEAR(y, 1000, 1e-10);
    // Non-positive values go to the edge the axis starts from.
    MapDataToPixel(s, g, 0, -1, px, py);
    // These are the edges of the whole image, outside the plot-area edges at 50 and 160.
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 200);
    CalcLayerScaling(s, g, 100, 1, true, 1000, 10, true); // both axes backwards
    // With both ranges reversed, a value far below the smaller end and a zero go to the opposite
    // image edges, Width and 0.
    MapDataToPixel(s, g, 1e-101, 0, px, py);
    EXPECT_EQ(px, 270);
    EXPECT_EQ(py, 0);
}

TEST(RenderMapping, DegeneratePlotAreasMapToTheMiddle) {
    TChartGeometry g = Geometry(60, 50); // w = -10, h = -10
    TLayerScaling s;
    CalcLayerScaling(s, g, 0, 1, false, 0, 1, false);
    int px, py;
    // A negative plot area puts any value at the middle of the whole image, 60 / 2 and 50 / 2.
    MapDataToPixel(s, g, 0.7, 123, px, py);
    EXPECT_EQ(px, 30);
    EXPECT_EQ(py, 25);
    // A zero span or a logarithm of zero gives no factor: the middle of the plot area.
    g = Geometry(270, 200);
    CalcLayerScaling(s, g, 3, 3, false, 0, 10, true);
    MapDataToPixel(s, g, 3, 5, px, py);
    // 150 and 90 are the middle of the 200 by 140 plot area starting at 50, 20.
    EXPECT_EQ(px, 150);
    EXPECT_EQ(py, 90);
    double x, y;
    MapPixelToData(s, 10, 10, x, y);
    // The zero-span axis returns its single value 3 for any pixel.
    EXPECT_EQ(x, 3);
    EXPECT_TRUE(std::isfinite(y));
}

} // namespace
