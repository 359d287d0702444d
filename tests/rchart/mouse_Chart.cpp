// Mouse interaction of the chart, driven through the widget's mouse events: pan, zoom drag, zoom
// window, cross-hair and label dragging, events, paint counts and the cursor.

#include "rchart/RChart.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A chart whose plot area is 200 x 160 pixels at (50, 20)..(250, 180); x 0..100, y 0..100.
struct MouseFixture : ::testing::Test {
    MouseFixture() {
        chart.SetBounds(0, 0, 270, 220);
        chart.Scale1X()->SetRangeHigh(100);
        chart.Scale1Y()->SetRangeHigh(100);
        chart.OnZoomPan = [this](QObject* s) {
            EXPECT_EQ(s, &chart);
            ++zoomPans;
        };
    }
    void ExpectX(double low, double high, int layer = 1) {
        EXPECT_NEAR(chart.ScaleX(layer)->RangeLow(), low, 1e-9);
        EXPECT_NEAR(chart.ScaleX(layer)->RangeHigh(), high, 1e-9);
    }
    void ExpectY(double low, double high, int layer = 1) {
        EXPECT_NEAR(chart.ScaleY(layer)->RangeLow(), low, 1e-9);
        EXPECT_NEAR(chart.ScaleY(layer)->RangeHigh(), high, 1e-9);
    }
    // Press at from, a first move there (starts the drag), then a move to each point.
    void Drag(QPoint from, std::initializer_list<QPoint> to, bool release = true) {
        QTest::mousePress(&chart, Qt::LeftButton, {}, from);
        QTest::mouseMove(&chart, from);
        for (QPoint p : to) QTest::mouseMove(&chart, p);
        if (release) QTest::mouseRelease(&chart, Qt::LeftButton, {}, *(std::end(to) - 1));
    }
    // A move with no button held. (QTest moves the platform cursor instead when no button is
    // held, which reaches no widget off-screen.)
    void Hover(QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, chart.mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(&chart, &e);
    }
    TRChart chart;
    int zoomPans = 0;
};
} // namespace

TEST_F(MouseFixture, GeometryIsAsAssumed) {
    ASSERT_EQ(chart.Geometry().PlotW(), 200);
    int px = 0, py = 0;
    chart.DataToPixel(1, 0, 0, px, py);
    ASSERT_EQ(QPoint(px, py), QPoint(50, 180));
}

TEST_F(MouseFixture, NoneDoesNotChangeTheView) {
    Drag({100, 100}, {{150, 120}});
    ExpectX(0, 100);
    ExpectY(0, 100);
    EXPECT_EQ(zoomPans, 0);
}

TEST_F(MouseFixture, PanMovesTheDataWithTheMouseAndPaintsOncePerStep) {
    chart.SetMouseAction(maPan);
    QTest::mousePress(&chart, Qt::LeftButton, {}, {100, 100});
    const int paints = chart.PaintCount();
    QTest::mouseMove(&chart, {100, 100}); // starts the drag, the view stays
    EXPECT_TRUE(chart.DragActive());
    EXPECT_EQ(chart.PaintCount(), paints);
    QTest::mouseMove(&chart, {150, 140}); // a quarter of the width right, a quarter down
    ExpectX(-25, 75);
    ExpectY(25, 125);
    EXPECT_EQ(chart.PaintCount(), paints + 1);
    EXPECT_EQ(zoomPans, 1);
    // Outside the plot area nothing changes and the drag goes on from the same start.
    QTest::mouseMove(&chart, {260, 140});
    ExpectX(-25, 75);
    EXPECT_EQ(zoomPans, 1);
    QTest::mouseMove(&chart, {200, 100}); // half the width right in total
    ExpectX(-50, 50);
    ExpectY(0, 100);
    // The release ends the drag; a new press starts a new one from where it is.
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, {200, 100});
    EXPECT_FALSE(chart.DragActive());
    Hover({120, 100});
    ExpectX(-50, 50);
    QTest::mousePress(&chart, Qt::LeftButton, {}, {120, 100});
    QTest::mouseMove(&chart, {120, 100});
    QTest::mouseMove(&chart, {170, 100});
    ExpectX(-75, 25);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, {170, 100});
}

TEST_F(MouseFixture, PanAlongOneAxisKeepsTheOther) {
    chart.SetMouseAction(maPanHoriz);
    Drag({100, 100}, {{150, 140}});
    ExpectX(-25, 75);
    ExpectY(0, 100);
    chart.SetMouseAction(maPanVert);
    Drag({100, 100}, {{150, 140}});
    ExpectX(-25, 75);
    ExpectY(25, 125);
}

TEST_F(MouseFixture, PanOfALogarithmicAxis) {
    chart.Scale1X()->SetRangeLow(1);
    chart.Scale1X()->SetLogarithmic(true);
    chart.SetMouseAction(maPanHoriz);
    Drag({100, 100}, {{200, 100}});
    ExpectX(0.1, 10);
}

TEST_F(MouseFixture, PanActsOnMarkedLayersAndJoinedLayersFollow) {
    chart.ApplyLayerRange(2, 0, 10, 0, 10);
    chart.ApplyLayerRange(3, 0, 10, 0, 10);
    chart.JointLayers().SetXControlledBy(2, 1);
    chart.SetMouseAction(maPanHoriz);
    Drag({100, 100}, {{150, 100}});
    ExpectX(-25, 75, 2); // joined to layer 1
    ExpectX(0, 10, 3);   // neither marked nor joined
    chart.SetMarkLayer(3, true);
    EXPECT_TRUE(chart.MarkLayer(3));
    const int paints = chart.PaintCount();
    Drag({100, 100}, {{150, 100}});
    ExpectX(-2.5, 7.5, 3);
    EXPECT_EQ(chart.PaintCount(), paints + 1); // one paint for all layers
    EXPECT_FALSE(chart.MarkLayer(0));
    EXPECT_FALSE(chart.MarkLayer(17));
}

TEST_F(MouseFixture, ZoomDragScalesAboutTheCentreOfTheStartView) {
    chart.SetMouseAction(maZoomDrag);
    // Half the control's width (270) to the right halves the x span; up by a quarter of the
    // control's height (220) shrinks y to three quarters.
    Drag({60, 120}, {{195, 65}});
    ExpectX(25, 75);
    ExpectY(12.5, 87.5);
    EXPECT_EQ(zoomPans, 1);
    chart.SetIsometric(false);
}

TEST_F(MouseFixture, ZoomDragNeverCollapsesAnAxis) {
    // With no left rim the drag may cover the whole width: the span would vanish.
    chart.SetLRim(0);
    chart.SetMouseAction(maZoomDrag);
    Drag({0, 100}, {{chart.width() - chart.RRim(), 100}});
    EXPECT_LT(chart.ScaleX(1)->RangeLow(), chart.ScaleX(1)->RangeHigh());
}

namespace {
struct ZoomWindowCase {
    const char* name;
    TMouseActMode mode;
    QPoint from, to;
    double xl, xh, yl, yh;
};
} // namespace

TEST_F(MouseFixture, ZoomWindowZoomsToTheRectangle) {
    // x: pixel 50 + 2 * value; y: pixel 180 - 1.6 * value.
    const ZoomWindowCase cases[] = {
        {"left to right, top to bottom", maZoomWind, {70, 36}, {150, 148}, 10, 50, 90, 20},
        {"right to left reverses x", maZoomWind, {150, 148}, {70, 36}, 50, 10, 20, 90},
        {"keeping the direction", maZoomWindPos, {150, 36}, {70, 148}, 10, 50, 20, 90},
    };
    for (const ZoomWindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        chart.ApplyLayerRange(1, 0, 100, 0, 100);
        zoomPans = 0;
        chart.SetMouseAction(c.mode);
        QTest::mousePress(&chart, Qt::LeftButton, {}, c.from);
        EXPECT_TRUE(chart.ZoomWindowActive());
        QTest::mouseMove(&chart, c.to);
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, c.to);
        EXPECT_FALSE(chart.ZoomWindowActive());
        ExpectX(c.xl, c.xh);
        ExpectY(c.yl, c.yh);
        EXPECT_EQ(zoomPans, 1);
    }
}

TEST_F(MouseFixture, ZoomWindowRectangleIsDrawnAndErasedWithoutRepainting) {
    chart.SetMouseAction(maZoomWind);
    const QImage before = chart.ScreenImage().copy();
    const int paints = chart.PaintCount();
    QTest::mousePress(&chart, Qt::LeftButton, {}, {70, 40});
    EXPECT_EQ(chart.ScreenImage(), before); // nothing drawn yet
    QTest::mouseMove(&chart, {150, 120});
    const QImage drawn = chart.ScreenImage().copy();
    EXPECT_NE(drawn, before);
    // The outline runs through both corners, inverted; the inside is untouched.
    EXPECT_EQ(drawn.pixel(70, 40) & 0xFFFFFF, ~before.pixel(70, 40) & 0xFFFFFF);
    EXPECT_EQ(drawn.pixel(150, 120) & 0xFFFFFF, ~before.pixel(150, 120) & 0xFFFFFF);
    EXPECT_EQ(drawn.pixel(110, 80), before.pixel(110, 80));
    QTest::mouseMove(&chart, {120, 60});
    EXPECT_EQ(chart.ScreenImage().pixel(150, 120), before.pixel(150, 120)); // old one erased
    // The right button removes the rectangle and keeps the view.
    QTest::mouseRelease(&chart, Qt::RightButton, {}, {120, 60});
    EXPECT_FALSE(chart.ZoomWindowActive());
    EXPECT_EQ(chart.ScreenImage(), before);
    EXPECT_EQ(chart.PaintCount(), paints);
    ExpectX(0, 100);
    EXPECT_EQ(zoomPans, 0);
}

TEST_F(MouseFixture, ZoomWindowRectangleRemovedByAPaintIsNotDrawnBack) {
    chart.SetMouseAction(maZoomWind);
    QTest::mousePress(&chart, Qt::LeftButton, {}, {70, 40});
    QTest::mouseMove(&chart, {150, 120});
    chart.Paint(); // say new data arrived: the screen image is composed afresh
    const QImage painted = chart.ScreenImage().copy();
    QTest::mouseMove(&chart, {120, 60});
    QTest::mouseMove(&chart, {150, 120});
    QTest::mouseRelease(&chart, Qt::RightButton, {}, {150, 120});
    EXPECT_EQ(chart.ScreenImage(), painted);
}

TEST_F(MouseFixture, ZoomWindowStartsOnlyInsideThePlotAreaAndOnlyWithTheLeftButton) {
    chart.SetMouseAction(maZoomWind);
    QTest::mousePress(&chart, Qt::LeftButton, {}, {20, 100});
    EXPECT_FALSE(chart.ZoomWindowActive());
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, {20, 100});
    QTest::mousePress(&chart, Qt::RightButton, {}, {100, 100});
    EXPECT_FALSE(chart.ZoomWindowActive());
    QTest::mouseRelease(&chart, Qt::RightButton, {}, {100, 100});
    // A middle button release leaves an active window running.
    QTest::mousePress(&chart, Qt::LeftButton, {}, {100, 100});
    QTest::mouseRelease(&chart, Qt::MiddleButton, {}, {100, 100});
    EXPECT_TRUE(chart.ZoomWindowActive());
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, {100, 100});
    EXPECT_FALSE(chart.ZoomWindowActive());
}

TEST_F(MouseFixture, ZoomWindowOfZeroWidthOrHeightChangesNothing) {
    chart.SetMouseAction(maZoomWind);
    const QImage before = chart.ScreenImage().copy();
    for (QPoint to : {QPoint(100, 150), QPoint(180, 100), QPoint(100, 100)}) {
        QTest::mousePress(&chart, Qt::LeftButton, {}, {100, 100});
        QTest::mouseMove(&chart, to);
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
        EXPECT_FALSE(chart.ZoomWindowActive());
        EXPECT_EQ(chart.ScreenImage(), before); // no line left behind
    }
    ExpectX(0, 100);
    ExpectY(0, 100);
    EXPECT_EQ(zoomPans, 0);
}

TEST_F(MouseFixture, ZoomWindowIsClampedToThePlotAreaAndSquareWhenIsometric) {
    chart.SetMouseAction(maZoomWind);
    QTest::mousePress(&chart, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(&chart, {400, 300}); // far outside: the corner is the plot area's
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, {400, 300});
    ExpectX(25, 100);
    ExpectY(50, 0);

    TRChart iso;
    iso.SetBounds(0, 0, 270, 220);
    iso.SetIsometric(true);
    iso.SetMouseAction(maZoomWind);
    const QImage before = iso.ScreenImage().copy();
    QTest::mousePress(&iso, Qt::LeftButton, {}, {100, 60});
    QTest::mouseMove(&iso, {140, 75}); // 40 wide: the corner goes to y 100
    const QImage drawn = iso.ScreenImage();
    EXPECT_NE(drawn.pixel(120, 100), before.pixel(120, 100)); // bottom edge at y 100
    EXPECT_EQ(drawn.pixel(120, 75), before.pixel(120, 75));   // not at the mouse's y
    QTest::mouseRelease(&iso, Qt::RightButton, {}, {140, 75});
    EXPECT_EQ(iso.ScreenImage(), before);
}

TEST_F(MouseFixture, CrossHairDragMovesTheNearestCrossHair) {
    chart.CrossHair1()->SetMode(chVert);
    chart.CrossHair1()->SetPosX(10);
    chart.CrossHair2()->SetMode(chBoth);
    chart.CrossHair2()->SetLayer(1); // each cross-hair starts on the layer of its number
    chart.CrossHair2()->SetPosX(60);
    chart.CrossHair2()->SetPosY(50);
    chart.CrossHair3()->SetMode(chOff); // at 0, 0: never chosen
    TCrossHair* moved = nullptr;
    int moves = 0;
    chart.OnCrossHairMove = [&](QObject*, TCrossHair* h) {
        moved = h;
        ++moves;
    };
    chart.SetMouseAction(maDragCrossH);
    const int paints = chart.PaintCount();
    // Pixel x 150 is data x 50: cross-hair 2 (at 60) is nearer than cross-hair 1 (at 10).
    Drag({150, 180}, {{170, 100}});
    EXPECT_EQ(moved, chart.CrossHair2());
    EXPECT_EQ(moves, 1);
    EXPECT_DOUBLE_EQ(chart.CrossHair2()->PosX(), 60);
    EXPECT_DOUBLE_EQ(chart.CrossHair2()->PosY(), 50);
    EXPECT_EQ(chart.PaintCount(), paints + 1);
    // Outside the plot area the cross-hair still follows.
    Drag({70, 100}, {{40, 100}});
    EXPECT_EQ(moved, chart.CrossHair1());
    EXPECT_DOUBLE_EQ(chart.CrossHair1()->PosX(), -5);
}

TEST_F(MouseFixture, CrossHairDragWithAllCrossHairsOffMovesCrossHairOne) {
    chart.SetMouseAction(maDragCrossH);
    Drag({100, 100}, {{150, 100}});
    EXPECT_DOUBLE_EQ(chart.CrossHair1()->PosX(), 50);
    EXPECT_DOUBLE_EQ(chart.CrossHair1()->PosY(), 50);
}

TEST_F(MouseFixture, LabelDragMovesTheNearestVisibleLabel) {
    TTextLabel* data = chart.TextLabel(3);
    data->SetMode(tlsimple);
    data->SetPosX(50);
    data->SetPosY(50); // pixel (150, 100)
    TTextLabel* pixel = chart.TextLabel(7);
    pixel->SetMode(tlBox);
    pixel->SetAttachToData(false);
    pixel->SetPosX(60.4);
    pixel->SetPosY(40.6); // pixel (60, 41)
    TTextLabel* moved = nullptr;
    chart.OnTextLabelMove = [&](QObject*, TTextLabel* t) { moved = t; };
    chart.SetMouseAction(maDragLabel);
    Drag({140, 95}, {{200, 140}});
    EXPECT_EQ(moved, data);
    EXPECT_DOUBLE_EQ(data->PosX(), 75);
    EXPECT_DOUBLE_EQ(data->PosY(), 25);
    Drag({65, 45}, {{80, 90}});
    EXPECT_EQ(moved, pixel);
    EXPECT_DOUBLE_EQ(pixel->PosX(), 80);
    EXPECT_DOUBLE_EQ(pixel->PosY(), 90);
    // Labels that are off are never picked: with none on, label 1 moves.
    data->SetMode(tlOff);
    pixel->SetMode(tlOff);
    Drag({150, 100}, {{100, 180}});
    EXPECT_EQ(moved, chart.TextLabel(1));
    EXPECT_DOUBLE_EQ(chart.TextLabel(1)->PosX(), 25);
}

TEST_F(MouseFixture, CursorFollowsTheModeUnlessFixed) {
    const TMouseActMode modes[] = {maNone,     maPan,         maPanHoriz,   maPanVert,  maZoomWind,
                                   maZoomDrag, maZoomWindPos, maDragCrossH, maDragLabel};
    for (TMouseActMode m : modes) {
        chart.SetMouseAction(m);
        chart.SetMouseCursorFixed(true);
        Hover({100, 100});
        EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor) << int(m);
        chart.SetMouseCursorFixed(false);
        Hover({101, 100});
        EXPECT_EQ(chart.cursor().shape(), TRChart::MouseActionCursor(m).shape()) << int(m);
        Hover({10, 100}); // outside the plot area
        EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor) << int(m);
    }
    EXPECT_EQ(TRChart::MouseActionCursor(maNone).shape(), Qt::CrossCursor);
    EXPECT_NE(TRChart::MouseActionCursor(maPan).shape(), Qt::ArrowCursor);
    EXPECT_EQ(TRChart::MouseActionCursor(maDragLabel).shape(), Qt::ArrowCursor);
    // Modes of other controls leave the cursor as it is.
    chart.SetMouseAction(maPan);
    Hover({100, 100});
    chart.SetMouseAction(maRotate);
    Hover({102, 100});
    EXPECT_EQ(chart.cursor().shape(), TRChart::MouseActionCursor(maPan).shape());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&chart, &leave);
    EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor);
}
