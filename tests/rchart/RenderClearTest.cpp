// ClearItems and the chart-area buffer: the background is back in the buffer before anything
// reads or shows it, and the screen is not touched.
#include "rchart/RChart.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderClear, ClearedAreaShowsTheBackgroundWhereverItIsRead) {
    TRChart chart;
    chart.SetChartColor(clYellow);
    chart.MoveTo(0, 0);
    chart.DrawTo(chart.Scale1X()->RangeHigh(), chart.Scale1Y()->RangeHigh());
    chart.ShowItems();
    const QImage screen = chart.ScreenImage().copy();
    const int w = chart.DataBuffer().Width(), h = chart.DataBuffer().Height();
    ASSERT_GT(CountOtherThan(chart.DataBuffer().Image().copy(0, 0, w - 1, h - 1), clYellow),
              w); // the frame's top row and the diagonal

    chart.ClearItems();
    EXPECT_EQ(chart.ScreenImage(), screen); // nothing reached the screen
    // Read directly: the plain background, outlined in the frame colour.
    const QImage area = chart.DataBuffer().Image();
    EXPECT_EQ(CountOtherThan(area.copy(1, 1, w - 2, h - 2), clYellow), 0);
    EXPECT_EQ(PixelsOfColor(area, clBlack).size(), size_t(2 * w + 2 * h - 4));

    // Shown again: the area on the screen is the background alone.
    chart.ShowItems();
    const QImage shown = chart.ScreenImage().copy(chart.LRim() + 1, chart.TRim() + 1, w - 2, h - 2);
    EXPECT_EQ(CountOtherThan(shown, clYellow), 0);
}

} // namespace
