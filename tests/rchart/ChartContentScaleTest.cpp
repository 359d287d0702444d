// A chart drawn larger than designed (content scale) or on a screen with a fractional device
// pixel ratio: the designed layout in chart pixels, the picture at the screen's resolution with
// nothing stretched, and mouse positions in chart pixels.

#include "common/SignalChart.h"
#include "common/TestSupport.h"
#include "rchart/RChart.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr TColor kWindow = 0xB4DDE9;
// What the signal-like chart draws in its data area.
const std::set<TColor> kDataColors{clWhite, clBlack, clRed, clSilver};

// Like the program's signal charts: a dotted grid, a sine and red sampling ticks.
void DrawSignalChart(TRChart& chart, int width, int height) {
    chart.SetBounds(0, 0, width, height);
    chart.SetWindColor(kWindow);
    chart.SetGridStyle(gsDotLines);
    chart.SetGridDx(100);
    chart.SetGridDy(2);
    chart.SetGridColor(clSilver);
    chart.Scale1X()->SetRangeHigh(1000);
    chart.Scale1Y()->SetRangeLow(-5);
    chart.Scale1Y()->SetRangeHigh(5);
    chart.Scale1Y()->SetCaption("Amplitude [V]");
    chart.ClearItems();
    chart.SetDataColor(clBlack);
    AddSineWithTicks(chart);
    chart.ShowItems();
}

// The inside of the chart's frame in a picture of it at `scale` image pixels per chart pixel.
QRect DataArea(const TRChart& chart, double scale) {
    const TChartGeometry g = chart.Geometry();
    auto at = [scale](int v) { return int(std::ceil(v * scale)); };
    return QRect(QPoint(at(g.LRim + 1), at(g.TRim + 1)),
                 QPoint(int((g.Width - g.RRim) * scale) - 2, int((g.Height - g.BRim) * scale) - 2));
}

// Checks a picture of the signal-like chart: the data area holds only the colours the chart
// draws, and every red sampling tick, one chart pixel wide, is equally wide.
void ExpectUnstretched(const TRChart& chart, const QImage& picture, double scale, int tickWidth) {
    const QRect area = DataArea(chart, scale);
    const std::set<TColor> colors = ColorsIn(picture, area);
    for (TColor c : colors)
        EXPECT_TRUE(kDataColors.count(c)) << "colour " << std::hex << c << " in the data area";
    // Across the ticks at 0.5 V, between the curve's crossings.
    int px = 0, py = 0;
    chart.DataToPixel(1, 0, 0.5, px, py);
    const int row = int((py + 0.5) * scale);
    const std::vector<int> runs = RunsOfColor(picture.copy(area), row - area.top(), clRed);
    // Every tick is there: none lost between the pixels of a reduced picture.
    std::set<int> columns;
    for (int t = 10; t < 1000; t += 10) {
        chart.DataToPixel(1, t, 0.5, px, py);
        if (px * scale >= area.left() && px * scale < area.right()) columns.insert(px);
    }
    ASSERT_GT(columns.size(), 50u);
    EXPECT_EQ(runs.size(), columns.size());
    for (int run : runs) EXPECT_EQ(run, tickWidth);
}

} // namespace

TEST(ChartContentScale, AGrownChartIsTheDesignedOneDrawnFiner) {
    TRChart designed, grown;
    grown.SetContentScale(2);
    DrawSignalChart(designed, 424, 224);
    DrawSignalChart(grown, 848, 448);

    // The layout of the designed chart, in chart pixels.
    EXPECT_EQ(grown.ChartSize(), QSize(424, 224));
    const TChartGeometry a = designed.Geometry(), b = grown.Geometry();
    EXPECT_EQ(QRect(a.LRim, a.TRim, a.PlotW(), a.PlotH()),
              QRect(b.LRim, b.TRim, b.PlotW(), b.PlotH()));
    for (const QPointF& p : {QPointF(0, 0), QPointF(62.5, 4), QPointF(1000, -5)}) {
        int ax = 0, ay = 0, bx = 0, by = 0;
        designed.DataToPixel(1, p.x(), p.y(), ax, ay);
        grown.DataToPixel(1, p.x(), p.y(), bx, by);
        EXPECT_EQ(QPoint(ax, ay), QPoint(bx, by));
    }
    // Drawn at twice the resolution: one-pixel lines two pixels wide, no colour in between.
    ASSERT_EQ(grown.ScreenImage().size(), QSize(848, 448));
    EXPECT_DOUBLE_EQ(grown.RenderScale(), 2);
    ExpectUnstretched(grown, grown.ScreenImage(), 2, 2);
    ExpectUnstretched(designed, designed.ScreenImage(), 1, 1);
    // The widget shows the picture one to one.
    const QImage shown = grown.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, grown.ScreenImage());

    // Back at scale 1 the chart is the designed one again, pixel for pixel.
    grown.SetContentScale(1);
    grown.SetBounds(0, 0, 424, 224);
    EXPECT_EQ(grown.ScreenImage(), designed.ScreenImage());
}

TEST(ChartContentScale, MousePositionsCountInChartPixels) {
    // A pan drag of 50 x 20 chart pixels moves the view alike at scale 1 and at scale 2, where
    // it takes twice as many pixels of the control.
    TRChart plain, grown;
    grown.SetContentScale(2);
    std::vector<std::pair<double, double>> seen;
    for (TRChart* c : {&plain, &grown}) {
        c->SetBounds(0, 0, c == &plain ? 270 : 540, 220 * (c == &plain ? 1 : 2));
        c->Scale1X()->SetRangeHigh(100);
        c->Scale1Y()->SetRangeHigh(100);
        c->SetMouseAction(maPan);
        c->OnMouseMoveInChart = [&seen](QObject*, bool in, Qt::KeyboardModifiers, double x,
                                        double y) {
            if (in) seen.emplace_back(x, y);
        };
    }
    auto drag = [](TRChart& c, QPoint from, QPoint to) {
        QTest::mousePress(&c, Qt::LeftButton, {}, from);
        QTest::mouseMove(&c, from);
        QTest::mouseMove(&c, to);
        QTest::mouseRelease(&c, Qt::LeftButton, {}, to);
    };
    drag(plain, {100, 100}, {150, 120});
    drag(grown, {200, 200}, {300, 240});
    EXPECT_DOUBLE_EQ(grown.Scale1X()->RangeLow(), plain.Scale1X()->RangeLow());
    EXPECT_DOUBLE_EQ(grown.Scale1X()->RangeHigh(), plain.Scale1X()->RangeHigh());
    EXPECT_DOUBLE_EQ(grown.Scale1Y()->RangeLow(), plain.Scale1Y()->RangeLow());
    EXPECT_NE(plain.Scale1X()->RangeLow(), 0); // the drag did pan
    // The position read-out names the same data point.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_EQ(seen[1], seen[3]);
    EXPECT_EQ(grown.WidgetToChart(QPointF(301, 241)), QPoint(151, 121));
    EXPECT_EQ(grown.ChartToWidget(QPoint(50, 20)), QPoint(100, 40));
}

// A screen with a device pixel ratio of 1.5 needs a process of its own: the test runs itself
// again with QT_SCALE_FACTOR=1.5 and does the check there.
TEST(ChartContentScale, AFractionalPixelRatioIsDrawnAtTheScreensResolution) {
    if (!qEnvironmentVariableIsSet("ZOL_TEST_SCALED_SCREEN")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZOL_TEST_SCALED_SCREEN", "1");
        env.insert("QT_SCALE_FACTOR", "1.5");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=ChartContentScale.AFractionalPixelRatio*"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        return;
    }
    TRChart chart;
    DrawSignalChart(chart, 424, 224);
    ASSERT_DOUBLE_EQ(chart.devicePixelRatioF(), 1.5);
    EXPECT_EQ(chart.ChartSize(), QSize(424, 224)); // the designed chart
    // The widget's picture as the screen gets it, at 1.5 pixels per pixel of the control: the
    // chart was drawn at that resolution, so its one-pixel lines are one screen pixel wide
    // everywhere, not one or two as an enlarged picture would have them.
    const QPixmap grabbed = chart.grab();
    ASSERT_DOUBLE_EQ(grabbed.devicePixelRatio(), 1.5);
    const QImage picture = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(636, 336));
    ExpectUnstretched(chart, picture, 1.5, 1);

    // Painted into a picture of one pixel per pixel of the control (a picture of the window),
    // the chart is drawn for that picture, not reduced from the screen's.
    QImage flat(chart.size(), QImage::Format_RGB32);
    chart.render(&flat);
    ExpectUnstretched(chart, flat, 1, 1);
    EXPECT_EQ(chart.ScreenImage().size(), QSize(636, 336)); // the screen's picture again
}
