// The composed picture of a chart.

#include "common/SignalChart.h"
#include "rchart/RChart.h"
#include "scale/Scale.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ChartPicture, SimulationLikeChartRenders) {
    TRChart chart;
    chart.SetBounds(0, 0, 424, 224);
    chart.SetCaption("BF_Original Signal");
    chart.SetWindColor(0xB4DDE9);
    chart.SetGridStyle(gsDotLines);
    chart.SetGridDx(100);
    chart.SetGridDy(2);
    chart.SetGridColor(clSilver);
    chart.Scale1X()->SetRangeHigh(1000);
    chart.Scale1X()->SetCaption("BF_Time [ns]");
    chart.Scale1Y()->SetRangeLow(-5);
    chart.Scale1Y()->SetRangeHigh(5);
    chart.Scale1Y()->SetCaption("BF_Amplitude [V]");
    chart.ClearItems();
    AddSineWithTicks(chart);
    chart.ShowItems();

    const QImage& screen = chart.ScreenImage();
    ASSERT_EQ(screen.size(), QSize(424, 224));
    auto at = [&](int x, int y) { return RgbToColor(screen.pixel(x, y)); };
    EXPECT_EQ(at(2, 2), 0xB4DDE9u);            // window background
    EXPECT_EQ(at(chart.LRim(), 100), clBlack); // frame of the chart area
    // The crest of the sine at t = 62.5 ns, v = 4 V lies on the trace.
    int px = 0, py = 0;
    chart.DataToPixel(1, 62.5, 4, px, py);
    EXPECT_EQ(at(px, py), clBlack);
    // A red sampling tick at t = 500 ns, v = 0.5 V.
    chart.DataToPixel(1, 500, 0.5, px, py);
    EXPECT_EQ(at(px, py), clRed);
}
