// The overlay drawings: the Nyquist marker's pixel column, the reconstruction curve over the
// sampled signal, and nothing at all while both are off.
#include "app/ChartToolsOverlay.h"
#include "common/SimulationRuns.h"
#include "common/TestSupport.h"
#include "rchart/RChart.h"
#include "simulation/Signals.h"
#include "simulation/Simulation.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

namespace {

// A spectrum chart as the window has it: 426 x 224, rims 20/20/20/40, 0..100 MHz; the plot
// area is 386 pixels wide from x = 20.
void MakeSpectrumChart(TRChart& c) {
    c.SetBounds(0, 0, 426, 224);
    c.SetLRim(20);
    c.SetRRim(20);
    c.SetTRim(20);
    c.SetBRim(40);
    c.Scale1X()->SetRangeHigh(100);
    c.Scale1Y()->SetRangeHigh(10000);
    for (int l = 1; l <= 100; ++l) c.Line(l, 0, l, 1000.0 * (l % 7));
    c.ShowItems();
}

// The sampled-signal chart: 425 x 222, rims 50/20/20/40, 0..1000 ns, -5..5 V, with the held
// "Sine" of period p drawn as the simulation draws it.
void MakeSampledChart(TRChart& c, int p) {
    c.SetBounds(0, 0, 425, 222);
    c.SetLRim(50);
    c.SetRRim(20);
    c.SetTRim(20);
    c.SetBRim(40);
    c.Scale1X()->SetRangeHigh(1000);
    c.Scale1Y()->SetRangeLow(-5);
    c.Scale1Y()->SetRangeHigh(5);
    c.MoveTo(0, 0);
    for (int k = 1; k <= 4096; ++k) {
        const double t = GridTime(k, 4096);
        c.DrawTo(t, SignalValue(sfSine, HeldInstant(t, p)));
    }
    c.ShowItems();
}

std::set<int> Columns(const std::set<std::pair<int, int>>& pixels) {
    std::set<int> xs;
    for (const auto& [x, y] : pixels) xs.insert(x);
    return xs;
}

} // namespace

TEST(ChartToolsOverlay, NyquistMarkerPixelColumn) {
    TRChart chart;
    MakeSpectrumChart(chart);
    TChartOverlay overlay(&chart);
    const TChartGeometry g = chart.Geometry();
    ASSERT_EQ(g.PlotW(), 386);
    struct Case {
        double mhz, xLow, xHigh;
        int column;   // control pixel: 20 + round(386 * (mhz - low) / (high - low)); -1 none
        bool onFrame; // the chart's frame is drawn over it
    };
    const Case cases[] = {
        {50, 0, 100, 213, false}, // P = 10
        {2.5, 0, 100, 30, false}, // P = 200: 9.65 rounds to 10
        {100, 0, 100, 406, true}, // P = 5: on the right edge, still on the axis
        {125, 0, 100, -1, false}, // P = 4: beyond the axis, no marker
        {50, 0, 80, 261, false},  // zoomed: 241.25 rounds to 241
        {50, 60, 100, -1, false}, // zoomed away from it
    };
    for (const Case& c : cases) {
        chart.SetLayerRange(1, c.xLow, c.xHigh, 0, 10000);
        overlay.SetNyquistMarker(true, c.mhz, QStringLiteral("fs/2"));
        overlay.Repaint();
        EXPECT_EQ(overlay.MarkerColumn(), c.column) << c.mhz << " " << c.xHigh;
        const auto marker = PixelsOfColor(chart.ScreenImage(), TChartOverlay::kNyquistColor);
        if (c.column < 0) {
            EXPECT_TRUE(marker.empty()) << c.mhz << " " << c.xHigh;
            continue;
        }
        if (c.onFrame) continue;
        // A dashed line in that column, inside the plot area: marked and unmarked pixels.
        int marked = 0;
        for (int y = g.TRim + 1; y < g.TRim + g.PlotH(); ++y)
            if (marker.count({c.column, y})) ++marked;
        EXPECT_GT(marked, g.PlotH() / 3) << c.mhz;
        EXPECT_LT(marked, g.PlotH() - 2) << c.mhz;
        // Every other marker pixel belongs to the label near the top.
        for (const auto& [x, y] : marker) {
            if (x == c.column) continue;
            EXPECT_LT(y, g.TRim + 25) << x << "," << y;
            EXPECT_GE(std::abs(x - c.column), 3) << x << "," << y;
        }
    }
}

TEST(ChartToolsOverlay, ReconstructionFollowsTheSineOverTheHeldSignal) {
    TRChart chart;
    MakeSampledChart(chart, 10);
    TChartOverlay overlay(&chart);
    overlay.SetReconstruction(rkSinc, HeldSamples(sfSine, 10));
    overlay.Repaint();
    // Zoomed in the curve is evaluated afresh at the pixel columns of the visible part.
    for (const auto& [lo, hi] : {std::pair{0.0, 1000.0}, std::pair{400.0, 600.0}}) {
        chart.SetLayerRange(1, lo, hi, -5, 5);
        const auto blue = PixelsOfColor(chart.ScreenImage(), TChartOverlay::kReconstructionColor);
        ASSERT_FALSE(blue.empty());
        const TChartGeometry g = chart.Geometry();
        int checked = 0;
        for (int x = g.LRim + 1; x < g.LRim + g.PlotW(); ++x) {
            double t = 0, v = 0;
            chart.PixelToData(1, x, 0, t, v);
            if (t < lo + 0.2 * (hi - lo) || t > hi - 0.2 * (hi - lo)) continue;
            int px = 0, py = 0;
            chart.DataToPixel(1, t, 4 * std::sin(std::numbers::pi * t / 125), px, py);
            bool near = false;
            for (int y = py - 2; y <= py + 2; ++y) near = near || blue.count({x, y});
            EXPECT_TRUE(near) << "t=" << t << " column " << x;
            ++checked;
        }
        EXPECT_GT(checked, 200);
    }
    // The curve stays inside the plot area, left of the right frame.
    const auto blue = PixelsOfColor(chart.ScreenImage(), TChartOverlay::kReconstructionColor);
    const std::set<int> xs = Columns(blue);
    EXPECT_GE(*xs.begin(), chart.Geometry().LRim);
    EXPECT_LE(*xs.rbegin(), chart.Geometry().LRim + chart.Geometry().PlotW());
}

TEST(ChartToolsOverlay, OffDrawsNothingAndTheDataStayAsTheyAre) {
    TRChart plain, withOverlay;
    MakeSampledChart(plain, 20);
    MakeSampledChart(withOverlay, 20);
    auto overlay = std::make_unique<TChartOverlay>(&withOverlay);
    overlay->Repaint();
    plain.Paint();
    EXPECT_EQ(withOverlay.ScreenImage(), plain.ScreenImage());

    const int items = withOverlay.ItemCount();
    overlay->SetReconstruction(rkLinear, HeldSamples(sfSine, 20));
    overlay->SetNyquistMarker(true, 500, QStringLiteral("fs/2"));
    overlay->Repaint();
    EXPECT_NE(withOverlay.ScreenImage(), plain.ScreenImage());
    EXPECT_EQ(withOverlay.ItemCount(), items); // not part of the display list

    overlay->SetReconstruction(rkNone, TSampleSet());
    overlay->SetNyquistMarker(false);
    EXPECT_FALSE(overlay->Active());
    overlay->Repaint();
    EXPECT_EQ(withOverlay.ScreenImage(), plain.ScreenImage());
}

TEST(ChartToolsOverlay, KeepsAHandlerThatWasThere) {
    TRChart chart;
    MakeSpectrumChart(chart);
    int calls = 0;
    chart.OnDataRendered = [&](QObject*, TCanvas*&, int, int) { ++calls; };
    {
        TChartOverlay overlay(&chart);
        overlay.SetNyquistMarker(true, 50);
        chart.Paint();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(PixelsOfColor(chart.ScreenImage(), TChartOverlay::kNyquistColor).empty(), false);
    }
    chart.Paint();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(PixelsOfColor(chart.ScreenImage(), TChartOverlay::kNyquistColor).empty());
}

TEST(ChartToolsOverlay, OutlivesNothingItDependsOn) {
    // The chart owns the overlay: destroying the chart first must not leave a dangling hook.
    auto chart = std::make_unique<TRChart>();
    auto* overlay = new TChartOverlay(chart.get());
    overlay->SetNyquistMarker(true, 10);
    chart.reset();
    SUCCEED();
}
