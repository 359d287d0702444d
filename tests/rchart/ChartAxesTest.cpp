// Axes and layers: axis write rules, mapping, engine synchronisation, joins, rims, resizing,
// isometric scaling, standard layouts, loading.

#include "rchart/RChart.h"
#include "rchart/RChartError.h"
#include "scale/Scale.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {
// A chart whose plot area is 200 x 160 pixels: LRim 50, RRim 20, TRim 20, BRim 40.
struct ChartAxes : ::testing::Test {
    ChartAxes() { chart.SetBounds(0, 0, 270, 220); }
    TRChart chart;
};
} // namespace

TEST_F(ChartAxes, RangeEndsMapToThePlotAreaEdges) {
    ASSERT_EQ(chart.Geometry().PlotW(), 200);
    int px = 0, py = 0;
    chart.DataToPixel(1, 0, 0, px, py);
    EXPECT_EQ(px, 50);
    EXPECT_EQ(py, 220 - 40);
    chart.DataToPixel(1, 1, 1, px, py);
    EXPECT_EQ(px, 250);
    EXPECT_EQ(py, 20);
    double x = 0, y = 0;
    chart.PixelToData(1, 150, 100, x, y);
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.5);
    // Ties round to even: on 0..200 over 200 pixels, 0.5 lies half a pixel beyond 50.
    chart.Scale1X()->SetRangeHigh(200);
    chart.DataToPixel(1, 0.5, 0, px, py);
    EXPECT_EQ(px, 50);
    chart.DataToPixel(1, 1.5, 0, px, py);
    EXPECT_EQ(px, 52);
}

TEST_F(ChartAxes, LogarithmicAxisMapsNonPositiveValuesToItsStartEdge) {
    chart.Scale1X()->SetRangeLow(1);
    chart.Scale1X()->SetRangeHigh(1000);
    chart.Scale1X()->SetLogarithmic(true);
    int px = 0, py = 0;
    chart.DataToPixel(1, 10, 0, px, py);
    EXPECT_EQ(px, 50 + 67); // one decade of three is 66.7 pixels
    chart.DataToPixel(1, 0, 0, px, py);
    EXPECT_EQ(px, 0);
    chart.ApplyLayerRange(1, 1000, 1, 0, 1); // backwards
    chart.DataToPixel(1, -5, 0, px, py);
    EXPECT_EQ(px, chart.width());
}

TEST(ChartAxisProps, RangeWritesKeepTheMinimumSpan) {
    TScalePropsHoriz axis;
    axis.SetMinRange(4); // 0..1 widened about its centre
    EXPECT_DOUBLE_EQ(axis.RangeLow(), -1.5);
    EXPECT_DOUBLE_EQ(axis.RangeHigh(), 2.5);
    axis.SetMinRange(1e-10);
    axis.SetRangeDirect(5, 7);
    axis.SetRangeHigh(5);
    EXPECT_EQ(axis.RangeHigh(), 5);
    EXPECT_EQ(axis.RangeLow(), 5 - 1e-10);
    axis.SetRangeLow(5);
    EXPECT_EQ(axis.RangeLow(), 5);
    EXPECT_EQ(axis.RangeHigh(), 5 + 1e-10);
    axis.SetRangeHigh(-3); // backwards is allowed
    EXPECT_EQ(axis.RangeHigh(), -3);

    int changes = 0;
    axis.OnChange = [&](TScaleProps*) { ++changes; };
    axis.SetMinRange(0);    // refused silently
    axis.SetMinRange(1);    // the span is already wider
    axis.SetRangeHigh(NAN); // refused
    axis.SetRangeLow(INFINITY);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(axis.MinRange(), 1);
    axis.SetDecPlaces(20);
    EXPECT_EQ(axis.DecPlaces(), 12);
    axis.SetDecPlaces(-5);
    EXPECT_EQ(axis.DecPlaces(), -3);
    axis.SetLabelType(ftTime);
    EXPECT_EQ(axis.DecPlaces(), 4);
    axis.SetColorScale(clRed);
    EXPECT_EQ(axis.Font().Color(), clRed);
    EXPECT_EQ(changes, 4);
}

TEST(ChartAxisProps, LogarithmicIsCheckedOnceTheChartHasLoaded) {
    TRChart chart;
    {
        TLoadingScope loading(chart);
        chart.Scale2X()->SetLogarithmic(true); // stored settings arrive in any order
        EXPECT_TRUE(chart.Scale2X()->Logarithmic());
        chart.Scale2X()->SetLogarithmic(false);
    }
    int changes = 0;
    chart.Scale1X()->OnChange = [&](TScaleProps*) { ++changes; };
    chart.Scale1X()->SetLogarithmic(true); // range 0..1: refused, but still notified
    EXPECT_FALSE(chart.Scale1X()->Logarithmic());
    EXPECT_EQ(changes, 1);
    chart.Scale1X()->SetRangeLow(1);
    chart.Scale1X()->SetRangeHigh(1000);
    chart.Scale1X()->SetLogarithmic(true);
    EXPECT_TRUE(chart.Scale1X()->Logarithmic());
    chart.Scale1X()->SetRangeLow(0); // below 1e-100 on a logarithmic axis
    EXPECT_EQ(chart.Scale1X()->RangeLow(), 1);
    chart.Scale1X()->SetLabelType(ftDateTime);
    EXPECT_FALSE(chart.Scale1X()->Logarithmic());
}

TEST(ChartAxisProps, LogarithmicIsCheckedOnAChartBuiltInCode) {
    // A chart made and configured at run time never loads stored settings: its axes check
    // Logarithmic from the start, and a standalone axis does too.
    TRChart chart;
    chart.Scale1Y()->SetLogarithmic(true); // range 0..1
    EXPECT_FALSE(chart.Scale1Y()->Logarithmic());
    int px = 0, py = 0;
    // The y axis still maps linearly: 280 x 200 pixels, the plot area from y 20 to 160.
    chart.DataToPixel(1, 0.5, 0.25, px, py);
    EXPECT_EQ(py, 160 - 35);
    TScalePropsVert axis;
    axis.SetLogarithmic(true);
    EXPECT_FALSE(axis.Logarithmic());
}

TEST_F(ChartAxes, AxisWritesReachTheEngines) {
    chart.Scale1X()->SetRangeHigh(1000);
    chart.Scale1X()->SetCaption("Time");
    chart.Scale1Y()->SetRangeLow(-5);
    EXPECT_EQ(chart.EngineX(1)->RangeHigh(), 1000);
    EXPECT_EQ(chart.EngineX(1)->Caption(), "Time");
    EXPECT_EQ(chart.EngineY(1)->RangeLow(), -5);
    int px = 0, py = 0;
    chart.DataToPixel(1, 500, -5, px, py);
    EXPECT_EQ(px, 150);
    EXPECT_EQ(py, 180);

    // Placement: the x axis at the bottom draws its line ScalePos pixels below the plot area.
    TScale* ex = chart.EngineX(1);
    EXPECT_EQ(ex->ScaleType(), sctXT);
    EXPECT_EQ(ex->MarginTop(), 220 - 40);
    EXPECT_EQ(ex->MarginLeft(), 50);
    EXPECT_EQ(ex->MarginRight(), 19);
    EXPECT_EQ(ex->width(), 270);
    chart.Scale1X()->SetScaleLocation(slTop);
    EXPECT_EQ(ex->ScaleType(), sctXB);
    EXPECT_EQ(ex->MarginBottom(), 220 - 20 - 1);
    chart.Scale1Y()->SetScaleLocation(slRight);
    chart.Scale1Y()->SetScalePos(5);
    EXPECT_EQ(chart.EngineY(1)->ScaleType(), sctYL);
    EXPECT_EQ(chart.EngineY(1)->MarginLeft(), 5 + 270 - 20);
    EXPECT_EQ(chart.EngineY(1)->MarginTop(), 20);
    EXPECT_EQ(chart.EngineY(1)->MarginBottom(), 39);
    EXPECT_EQ(chart.EngineX(3)->ColorScale(), clGreen);
    EXPECT_TRUE(chart.EngineX(1)->Embedded());
    EXPECT_TRUE(chart.EngineX(1)->objectName().isEmpty());
}

TEST(ChartLayers, ScaleOutsideTheLayersGivesLayerOne) {
    TRChart chart;
    EXPECT_EQ(chart.ScaleX(0), chart.Scale1X());
    EXPECT_EQ(chart.ScaleX(17), chart.Scale1X());
    EXPECT_EQ(chart.ScaleY(-3), chart.Scale1Y());
    EXPECT_EQ(chart.ScaleX(4), chart.Scale4X());
    EXPECT_EQ(chart.ScaleY(16)->ColorScale(), clWhite);
    EXPECT_EQ(chart.ScaleX(8)->ScalePos(), 90); // default placement of layer 8: top, 3rd row
    EXPECT_EQ(chart.ScaleX(8)->ScaleLocation(), slTop);
    EXPECT_EQ(chart.ScaleY(7)->ScalePos(), 150);
}

TEST(ChartLayers, JoinErrorsNameTheirReason) {
    TJointLayers joints;
    joints.SetXControlledBy(3, 1);
    joints.SetXControlledBy(5, 1);
    struct Case {
        int n, d;
        const char* message;
    } cases[] = {
        {2, 3, "Destination layer 3 is already joined"},
        {1, 2, "Layer 1 is joined by other layers (3, 5)"},
        {4, 17, "Destination layer 17 is out of range"},
        {4, 0, "Destination layer 0 is out of range"},
    };
    for (const Case& c : cases) {
        try {
            joints.SetXControlledBy(c.n, c.d);
            ADD_FAILURE() << c.message;
        } catch (const EZOLRChartError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
    }
    EXPECT_EQ(joints.XControlledBy(2), 2);
    EXPECT_EQ(joints.XControlledBy(1), 1);
    joints.SetXControlledBy(3, 3); // unjoined again
    EXPECT_EQ(joints.L03xControlledBy(), 3);
    EXPECT_EQ(joints.L05xControlledBy(), 1);
    EXPECT_EQ(joints.YControlledBy(3), 3); // the y table is separate
}

TEST_F(ChartAxes, JoinedLayerFollowsItsControllerAndCannotMoveAlone) {
    chart.ApplyLayerRange(2, 10, 20, 30, 40);
    chart.JointLayers().SetXControlledBy(2, 1); // takes layer 1's x range, keeps its y range
    EXPECT_EQ(chart.Scale2X()->RangeLow(), 0);
    EXPECT_EQ(chart.Scale2X()->RangeHigh(), 1);
    EXPECT_EQ(chart.Scale2Y()->RangeLow(), 30);

    chart.SetLayerRange(1, -4, 4, 0, 2);
    EXPECT_EQ(chart.Scale2X()->RangeLow(), -4);
    EXPECT_EQ(chart.Scale2X()->RangeHigh(), 4);
    EXPECT_EQ(chart.EngineX(2)->RangeHigh(), 4);
    EXPECT_EQ(chart.Scale2Y()->RangeHigh(), 40);
    int p1 = 0, p2 = 0, py = 0;
    chart.DataToPixel(1, 2, 0, p1, py);
    chart.DataToPixel(2, 2, 0, p2, py);
    EXPECT_EQ(p1, p2);

    chart.SetLayerRange(2, 100, 200, 50, 60); // x stays with layer 1, y moves
    EXPECT_EQ(chart.Scale2X()->RangeLow(), -4);
    EXPECT_EQ(chart.Scale2Y()->RangeLow(), 50);
    // A property write on the controller reaches the joined layer through the refresh.
    chart.Scale1X()->SetRangeHigh(8);
    EXPECT_EQ(chart.Scale2X()->RangeHigh(), 8);
}

TEST_F(ChartAxes, RimWritesAndResizing) {
    chart.SetShadowWidth(40);
    EXPECT_EQ(chart.ShadowWidth(), 32);
    chart.SetShadowWidth(-1);
    EXPECT_EQ(chart.ShadowWidth(), 0);
    chart.SetLRim(30);
    EXPECT_EQ(chart.EngineX(1)->MarginLeft(), 30);
    EXPECT_EQ(chart.EngineY(1)->MarginRight(), 270 - 30 - 1);
    int px = 0, py = 0;
    chart.DataToPixel(1, 0, 0, px, py);
    EXPECT_EQ(px, 30);

    chart.SetShadowWidth(4);
    chart.SetBounds(5, 6, 10, 10);
    EXPECT_EQ(chart.width(), 30 + 20 + 4 + 80);
    EXPECT_EQ(chart.height(), 20 + 40 + 4 + 20);
    EXPECT_EQ(chart.EngineX(5)->width(), chart.width());
    EXPECT_EQ(chart.EngineY(1)->MarginBottom(), 40 + 4 - 1);
    chart.DataToPixel(1, 1, 0, px, py);
    EXPECT_EQ(px, chart.width() - 20 - 4);
    // A layout may still make the control smaller than its rims: the plot area is then empty
    // and every point maps to the middle of the control. (A hidden widget sees its resize only
    // when shown.)
    chart.show();
    chart.resize(12, 10);
    EXPECT_EQ(chart.size(), QSize(12, 10));
    chart.DataToPixel(1, 1, 1, px, py);
    EXPECT_EQ(QPoint(px, py), QPoint(6, 5));
    chart.Paint();
    EXPECT_EQ(chart.ScreenImage().size(), QSize(12, 10));
}

TEST(ChartGeometry, RimsAndLayoutsKeepTheControlsSize) {
    TRChart chart;
    ASSERT_EQ(chart.size(), QSize(280, 200));
    chart.SetStandardLayout(rcl_X1Bottom_Y4Left); // left rim 200
    EXPECT_EQ(chart.size(), QSize(280, 200));
    chart.SetStandardLayout(rcl_X2Bottom_Y2Left);
    chart.SetTRim(150); // no plot area left in height
    EXPECT_EQ(chart.size(), QSize(280, 200));
    chart.SetLRim(300); // none in width either
    EXPECT_EQ(chart.size(), QSize(280, 200));
    for (double v : {-1e6, 0.0, 0.5, 1.0, 1e6}) {
        int px = 0, py = 0;
        chart.DataToPixel(1, v, v, px, py);
        EXPECT_EQ(QPoint(px, py), QPoint(140, 100)) << v;
    }
    chart.Line(0, 0, 1, 1);
    chart.ShowItems();
    chart.Paint();
    EXPECT_EQ(chart.ScreenImage().size(), QSize(280, 200));
    // Back to a plot area of its own, the chart maps as before.
    chart.SetStandardLayout(rcl_X1Bottom_Y1Left);
    int px = 0, py = 0;
    chart.DataToPixel(1, 0, 0, px, py);
    EXPECT_EQ(QPoint(px, py), QPoint(50, 160));
}

TEST_F(ChartAxes, IsometricMakesTheYSpanFollowTheXSpan) {
    chart.SetBounds(0, 0, 50 + 20 + 160, 20 + 40 + 160); // w = h = 160
    chart.Scale1X()->SetRangeHigh(10);
    chart.SetIsometric(true);
    const double ySpan = chart.Scale1Y()->RangeHigh() - chart.Scale1Y()->RangeLow();
    EXPECT_DOUBLE_EQ(ySpan, 10 * chart.Axes().ScreenAspect());
    chart.SetIsometric(false);
    chart.Scale1X()->SetRangeHigh(20);
    EXPECT_DOUBLE_EQ(chart.Scale1Y()->RangeHigh() - chart.Scale1Y()->RangeLow(), ySpan);
}

TEST(ChartLayouts, EveryLayoutSetsRimsAndAxes) {
    struct Row {
        TrcLayout layout;
        int b, t, l, r;
        const char* visibleX; // visible axes of pairs 1..4 as '1'/'0'
        const char* visibleY;
    } rows[] = {
        {rcl_X1Bottom_Y1Left, 40, 20, 50, 20, "1000", "1000"},
        {rcl_X1Bottom_Y2Left, 40, 24, 100, 20, "1000", "1100"},
        {rcl_X1Bottom_Y3Left, 40, 24, 150, 20, "1000", "1110"},
        {rcl_X1Bottom_Y4Left, 40, 24, 200, 20, "1000", "1111"},
        {rcl_X1Bottom_Y2Both, 40, 24, 50, 50, "1000", "1100"},
        {rcl_X2Bottom_Y2Left, 70, 24, 100, 20, "1100", "1100"},
        {rcl_X2Both_Y2Both, 40, 48, 50, 50, "1100", "1100"},
    };
    TRChart chart;
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.layout));
        chart.Scale3Y()->SetVisible(true);
        chart.ScaleX(9)->SetVisible(true);
        chart.SetStandardLayout(row.layout);
        EXPECT_EQ(chart.StandardLayout(), row.layout);
        EXPECT_EQ(chart.BRim(), row.b);
        EXPECT_EQ(chart.TRim(), row.t);
        EXPECT_EQ(chart.LRim(), row.l);
        EXPECT_EQ(chart.RRim(), row.r);
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(chart.ScaleX(n)->Visible(), row.visibleX[n - 1] == '1') << n;
            EXPECT_EQ(chart.ScaleY(n)->Visible(), row.visibleY[n - 1] == '1') << n;
            EXPECT_EQ(chart.EngineY(n)->Visible(), row.visibleY[n - 1] == '1') << n;
        }
        EXPECT_FALSE(chart.ScaleX(9)->Visible());
    }
    // Details of the last layout: X2 on top, Y2 on the right, hidden Y3 with its own caption.
    EXPECT_EQ(chart.Scale2X()->ScaleLocation(), slTop);
    EXPECT_EQ(chart.Scale2X()->CaptionPosY(), -24);
    EXPECT_EQ(chart.Scale2Y()->ScaleLocation(), slRight);
    EXPECT_EQ(chart.Scale2Y()->CaptionAlignment(), taLeftJustify);
    EXPECT_EQ(chart.Scale3Y()->CaptionPosY(), -23);
    EXPECT_EQ(chart.CaptionPosY(), -46);
    EXPECT_EQ(chart.CaptionAnchorHoriz(), cahChartCenter);
    chart.SetStandardLayout(rcl_X2Bottom_Y2Left);
    EXPECT_EQ(chart.Scale2X()->ScalePos(), 30);
    EXPECT_EQ(chart.Scale2X()->CaptionPosX(), -20);
    EXPECT_EQ(chart.Scale3X()->CaptionPosY(), 100);
    EXPECT_EQ(chart.Scale3X()->CaptionAnchor(), uaSclCenter);
    EXPECT_EQ(chart.EngineX(2)->MarginTop(), 30 + chart.height() - 70);
}

TEST(ChartLoading, StoredRimsWinOverTheLayout) {
    TRChart chart;
    EXPECT_EQ(chart.LRim(), 50); // construction applied the standard layout
    int paints = chart.PaintCount();
    {
        TLoadingScope loading(chart);
        chart.SetLRim(20);
        chart.SetChartColor(clYellow);
        chart.Scale1X()->SetRangeHigh(1000);
        EXPECT_EQ(chart.PaintCount(), paints); // nothing paints while loading
    }
    EXPECT_EQ(chart.LRim(), 20);
    EXPECT_EQ(chart.PaintCount(), paints + 1);
    EXPECT_EQ(chart.EngineX(1)->RangeHigh(), 1000);
    int px = 0, py = 0;
    chart.DataToPixel(1, 0, 0, px, py);
    EXPECT_EQ(px, 20);
}

TEST_F(ChartAxes, MousePositionReadOut) {
    struct Seen {
        bool inChart;
        double x, y;
    };
    std::vector<Seen> seen;
    chart.OnMouseMoveInChart = [&](QObject* sender, bool inChart, Qt::KeyboardModifiers, double x,
                                   double y) {
        EXPECT_EQ(sender, &chart);
        seen.push_back({inChart, x, y});
    };
    for (QPoint p : {QPoint(150, 100), QPoint(250, 20), QPoint(251, 20), QPoint(49, 100)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &move);
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].inChart);
    EXPECT_DOUBLE_EQ(seen[0].x, 0.5);
    EXPECT_DOUBLE_EQ(seen[0].y, 0.5);
    EXPECT_TRUE(seen[1].inChart); // the plot area's bounds are inclusive
    EXPECT_FALSE(seen[2].inChart);
    EXPECT_FALSE(seen[3].inChart);
}

TEST(ChartPaintLock, CompoundChangesPaintOnce) {
    TRChart chart;
    struct Step {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"StandardLayout", [&] { chart.SetStandardLayout(rcl_X2Both_Y2Both); }},
        {"SetLayerRange", [&] { chart.SetLayerRange(1, 0, 10, 0, 5); }},
        {"axis write", [&] { chart.Scale1X()->SetRangeHigh(20); }},
        {"RefreshScales", [&] { chart.RefreshScales(); }},
        {"join", [&] { chart.JointLayers().SetYControlledBy(3, 1); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        int paints = chart.PaintCount();
        step.change();
        EXPECT_EQ(chart.PaintCount(), paints + 1);
    }
    // A caller's lock holds every paint back until it is cleared.
    chart.SetPaintLocked(true);
    int paints = chart.PaintCount();
    chart.SetLayerRange(1, 0, 3, 0, 3);
    chart.SetChartColor(clRed);
    EXPECT_EQ(chart.PaintCount(), paints);
    { TPaintLockGuard nested(chart); }
    EXPECT_TRUE(chart.PaintLocked());
    chart.SetPaintLocked(false);
    EXPECT_EQ(chart.PaintCount(), paints + 1);
}

TEST(ChartLimits, StrayValuesAreContained) {
    TRChart chart;
    chart.ApplyLayerRange(1, NAN, 4, -INFINITY, 2); // non-finite bounds keep their value
    EXPECT_EQ(chart.Scale1X()->RangeLow(), 0);
    EXPECT_EQ(chart.Scale1X()->RangeHigh(), 4);
    EXPECT_EQ(chart.Scale1Y()->RangeLow(), 0);
    EXPECT_EQ(chart.Scale1Y()->RangeHigh(), 2);
    chart.SetLRim(2000000000); // would ask for a control of unbounded size
    chart.SetRRim(-2000000000);
    EXPECT_EQ(chart.LRim(), TRChart::kMaxRim);
    EXPECT_EQ(chart.RRim(), -TRChart::kMaxRim);
    EXPECT_EQ(chart.size(), QSize(280, 200)); // rim writes never resize the control
    chart.Paint();
    EXPECT_EQ(chart.ScreenImage().size(), chart.size());
}
