// Mouse interaction of the chart, driven through the widget's mouse events: pan, zoom drag, zoom
// window, cross-hair and label dragging, events, paint counts and the cursor.

#include "rchart/RChart.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A chart whose plot area is 200 x 160 pixels at (50, 20)..(250, 180); x 0..100, y 0..100.
struct ChartMouse : ::testing::Test {
    ChartMouse() {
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

TEST_F(ChartMouse, GeometryIsAsAssumed) {
    ASSERT_EQ(chart.Geometry().PlotW(), 200);
    int px = 0, py = 0;
    chart.DataToPixel(1, 0, 0, px, py);
    ASSERT_EQ(QPoint(px, py), QPoint(50, 180));
}

TEST_F(ChartMouse, NoneDoesNotChangeTheView) {
    Drag({100, 100}, {{150, 120}});
    ExpectX(0, 100);
    ExpectY(0, 100);
    EXPECT_EQ(zoomPans, 0);
}

TEST_F(ChartMouse, PanMovesTheDataWithTheMouseAndPaintsOncePerStep) {
    chart.SetMouseAction(maPan);
    QTest::mousePress(&chart, Qt::LeftButton, {}, {100, 100});
    const int paints = chart.PaintCount();
    QTest::mouseMove(&chart, {100, 100}); // starts the drag, the view stays
    EXPECT_TRUE(chart.Mouse().DragActive());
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
    EXPECT_FALSE(chart.Mouse().DragActive());
    Hover({120, 100});
    ExpectX(-50, 50);
    QTest::mousePress(&chart, Qt::LeftButton, {}, {120, 100});
    QTest::mouseMove(&chart, {120, 100});
    QTest::mouseMove(&chart, {170, 100});
    ExpectX(-75, 25);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, {170, 100});
}

TEST_F(ChartMouse, PanAlongOneAxisKeepsTheOther) {
    chart.SetMouseAction(maPanHoriz);
    Drag({100, 100}, {{150, 140}});
    ExpectX(-25, 75);
    ExpectY(0, 100);
    chart.SetMouseAction(maPanVert);
    Drag({100, 100}, {{150, 140}});
    ExpectX(-25, 75);
    ExpectY(25, 125);
}

TEST_F(ChartMouse, PanOfALogarithmicAxis) {
    chart.Scale1X()->SetRangeLow(1);
    chart.Scale1X()->SetLogarithmic(true);
    chart.SetMouseAction(maPanHoriz);
    Drag({100, 100}, {{200, 100}});
    ExpectX(0.1, 10);
}

TEST_F(ChartMouse, PanActsOnMarkedLayersAndJoinedLayersFollow) {
    chart.ApplyLayerRange(2, 0, 10, 0, 10);
    chart.ApplyLayerRange(3, 0, 10, 0, 10);
    chart.JointLayers().SetXControlledBy(2, 1);
    chart.SetMouseAction(maPanHoriz);
    Drag({100, 100}, {{150, 100}});
    ExpectX(-25, 75, 2); // joined to layer 1
    ExpectX(0, 10, 3);   // neither marked nor joined
    chart.Mouse().SetMarkLayer(3, true);
    EXPECT_TRUE(chart.Mouse().MarkLayer(3));
    const int paints = chart.PaintCount();
    Drag({100, 100}, {{150, 100}});
    ExpectX(-2.5, 7.5, 3);
    EXPECT_EQ(chart.PaintCount(), paints + 1); // one paint for all layers
    EXPECT_FALSE(chart.Mouse().MarkLayer(0));
    EXPECT_FALSE(chart.Mouse().MarkLayer(17));
}

TEST_F(ChartMouse, ChangingTheActionDuringADragKeepsTheDragsStart) {
    chart.SetMouseAction(maPan);
    Drag({100, 100}, {{150, 140}}, false);
    ExpectX(-25, 75);
    // The next step zooms from where the drag began, the view and the point of the press: half
    // the control's width (270) to the right of it halves the start view's x span.
    chart.SetMouseAction(maZoomDrag);
    QTest::mouseMove(&chart, {235, 100});
    EXPECT_TRUE(chart.Mouse().DragActive());
    ExpectX(25, 75);
    ExpectY(0, 100);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, {235, 100});
}

TEST_F(ChartMouse, ZoomDragScalesAboutTheCentreOfTheStartView) {
    chart.SetMouseAction(maZoomDrag);
    // Half the control's width (270) to the right halves the x span; up by a quarter of the
    // control's height (220) shrinks y to three quarters.
    Drag({60, 120}, {{195, 65}});
    ExpectX(25, 75);
    ExpectY(12.5, 87.5);
    EXPECT_EQ(zoomPans, 1);
}

TEST_F(ChartMouse, ZoomDragOnAnIsometricChartScalesYLikeX) {
    chart.SetIsometric(true);
    const double yl = chart.ScaleY(1)->RangeLow(), yh = chart.ScaleY(1)->RangeHigh();
    chart.SetMouseAction(maZoomDrag);
    // Half the width to the right halves x; y follows x although the mouse went down.
    Drag({60, 65}, {{195, 120}});
    ExpectX(25, 75);
    const double centre = (yl + yh) / 2, half = (yh - yl) / 4;
    ExpectY(centre - half, centre + half);
}

TEST_F(ChartMouse, ZoomDragNeverCollapsesAnAxis) {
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

TEST_F(ChartMouse, ZoomWindowZoomsToTheRectangle) {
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
        EXPECT_TRUE(chart.Mouse().ZoomWindowActive());
        QTest::mouseMove(&chart, c.to);
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, c.to);
        EXPECT_FALSE(chart.Mouse().ZoomWindowActive());
        ExpectX(c.xl, c.xh);
        ExpectY(c.yl, c.yh);
        EXPECT_EQ(zoomPans, 1);
    }
}

TEST_F(ChartMouse, ZoomWindowRectangleIsDrawnAndErasedWithoutRepainting) {
    chart.SetMouseAction(maZoomWind);
    const QImage before = chart.ScreenImage().copy();
    const int paints = chart.PaintCount();
    QTest::mousePress(&chart, Qt::LeftButton, {}, {70, 40});
    EXPECT_EQ(chart.ScreenImage(), before); // nothing drawn yet
    QTest::mouseMove(&chart, {150, 120});
    const QImage drawn = chart.ScreenImage().copy();
    EXPECT_NE(drawn, before);
    // The outline is inverted and, like every rectangle, leaves out its right and bottom edge:
    // it runs from (70, 40) to (149, 119). The inside is untouched.
    auto inverted = [&](int x, int y) {
        return (drawn.pixel(x, y) & 0xFFFFFF) == (~before.pixel(x, y) & 0xFFFFFF);
    };
    for (QPoint p : {QPoint(70, 40), QPoint(110, 40), QPoint(149, 40), QPoint(70, 80),
                     QPoint(149, 80), QPoint(70, 119), QPoint(110, 119), QPoint(149, 119)})
        EXPECT_TRUE(inverted(p.x(), p.y())) << p.x() << ", " << p.y();
    for (QPoint p : {QPoint(150, 80), QPoint(110, 120), QPoint(150, 120), QPoint(110, 80)})
        EXPECT_EQ(drawn.pixel(p), before.pixel(p)) << p.x() << ", " << p.y();
    QTest::mouseMove(&chart, {120, 60});
    EXPECT_EQ(chart.ScreenImage().pixel(149, 119), before.pixel(149, 119)); // old one erased
    EXPECT_NE(chart.ScreenImage(), before);
    // The right button removes the rectangle and keeps the view.
    QTest::mouseRelease(&chart, Qt::RightButton, {}, {120, 60});
    EXPECT_FALSE(chart.Mouse().ZoomWindowActive());
    EXPECT_EQ(chart.ScreenImage(), before);
    EXPECT_EQ(chart.PaintCount(), paints);
    ExpectX(0, 100);
    EXPECT_EQ(zoomPans, 0);
}

// Say new data arrived while the rectangle is dragged: the whole chart, or its chart area
// alone, is composed afresh on the screen image, the rectangle gone with it.
TEST_F(ChartMouse, ZoomWindowRectangleRemovedByAPaintIsNotDrawnBack) {
    for (const bool areaOnly : {false, true}) {
        chart.SetMouseAction(maZoomWind);
        QTest::mousePress(&chart, Qt::LeftButton, {}, {70, 40});
        QTest::mouseMove(&chart, {150, 120});
        chart.DrawTo(50, 50);
        if (areaOnly)
            chart.ShowItems();
        else
            chart.Paint();
        const QImage painted = chart.ScreenImage().copy();
        QTest::mouseMove(&chart, {120, 60});
        QTest::mouseMove(&chart, {150, 120});
        QTest::mouseRelease(&chart, Qt::RightButton, {}, {150, 120});
        EXPECT_EQ(chart.ScreenImage(), painted) << areaOnly;
    }
}

TEST_F(ChartMouse, ZoomWindowStartsOnlyInsideThePlotAreaAndOnlyWithTheLeftButton) {
    chart.SetMouseAction(maZoomWind);
    QTest::mousePress(&chart, Qt::LeftButton, {}, {20, 100});
    EXPECT_FALSE(chart.Mouse().ZoomWindowActive());
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, {20, 100});
    QTest::mousePress(&chart, Qt::RightButton, {}, {100, 100});
    EXPECT_FALSE(chart.Mouse().ZoomWindowActive());
    QTest::mouseRelease(&chart, Qt::RightButton, {}, {100, 100});
    // A middle button release leaves an active window running.
    QTest::mousePress(&chart, Qt::LeftButton, {}, {100, 100});
    QTest::mouseRelease(&chart, Qt::MiddleButton, {}, {100, 100});
    EXPECT_TRUE(chart.Mouse().ZoomWindowActive());
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, {100, 100});
    EXPECT_FALSE(chart.Mouse().ZoomWindowActive());
}

TEST_F(ChartMouse, ZoomWindowOfZeroWidthOrHeightChangesNothing) {
    chart.SetMouseAction(maZoomWind);
    const QImage before = chart.ScreenImage().copy();
    for (QPoint to : {QPoint(100, 150), QPoint(180, 100), QPoint(100, 100)}) {
        QTest::mousePress(&chart, Qt::LeftButton, {}, {100, 100});
        QTest::mouseMove(&chart, to);
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
        EXPECT_FALSE(chart.Mouse().ZoomWindowActive());
        EXPECT_EQ(chart.ScreenImage(), before); // no line left behind
    }
    ExpectX(0, 100);
    ExpectY(0, 100);
    EXPECT_EQ(zoomPans, 0);
}

TEST_F(ChartMouse, ZoomWindowIsClampedToThePlotAreaAndSquareWhenIsometric) {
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
    // (100, 60)-(140, 100): the bottom edge is the last row inside, y 99.
    EXPECT_NE(drawn.pixel(120, 99), before.pixel(120, 99));
    EXPECT_EQ(drawn.pixel(120, 100), before.pixel(120, 100));
    EXPECT_EQ(drawn.pixel(120, 74), before.pixel(120, 74)); // not at the mouse's y
    QTest::mouseRelease(&iso, Qt::RightButton, {}, {140, 75});
    EXPECT_EQ(iso.ScreenImage(), before);
}

TEST_F(ChartMouse, CrossHairDragMovesTheNearestCrossHair) {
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

TEST_F(ChartMouse, CrossHairDragWithAllCrossHairsOffMovesCrossHairOne) {
    chart.SetMouseAction(maDragCrossH);
    Drag({100, 100}, {{150, 100}});
    EXPECT_DOUBLE_EQ(chart.CrossHair1()->PosX(), 50);
    EXPECT_DOUBLE_EQ(chart.CrossHair1()->PosY(), 50);
}

TEST_F(ChartMouse, LabelDragMovesTheNearestVisibleLabel) {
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

TEST_F(ChartMouse, LabelDragWritesThePositionWithoutChangeNotificationsAndPaintsOnce) {
    TTextLabel* label = chart.TextLabel(2);
    label->SetMode(tlsimple);
    label->SetPosX(50);
    label->SetPosY(50);
    int changes = 0;
    label->OnChange = [&](TTextLabel*) { ++changes; };
    int moves = 0;
    chart.OnTextLabelMove = [&](QObject*, TTextLabel*) { ++moves; };
    chart.SetMouseAction(maDragLabel);
    QTest::mousePress(&chart, Qt::LeftButton, {}, {150, 100});
    QTest::mouseMove(&chart, {150, 100}); // selects the label
    const int paints = chart.PaintCount();
    QTest::mouseMove(&chart, {200, 140});
    EXPECT_DOUBLE_EQ(label->PosX(), 75);
    EXPECT_DOUBLE_EQ(label->PosY(), 25);
    EXPECT_EQ(chart.PaintCount(), paints + 1);
    QTest::mouseMove(&chart, {100, 180});
    EXPECT_DOUBLE_EQ(label->PosX(), 25);
    EXPECT_DOUBLE_EQ(label->PosY(), 0);
    EXPECT_EQ(chart.PaintCount(), paints + 2);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, {100, 180});
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(moves, 2);
}

TEST_F(ChartMouse, LabelSelectionRoundsPixelPositionsLikeTheRenderer) {
    // Label 4 is drawn at pixel 62, label 9 at 60 (60.5 rounds to the even pixel): from pixel 61
    // both are one pixel away and the earlier label wins. Rounding 60.5 up to 61 would pick 9.
    TTextLabel* first = chart.TextLabel(4);
    TTextLabel* second = chart.TextLabel(9);
    for (TTextLabel* t : {first, second}) {
        t->SetMode(tlsimple);
        t->SetAttachToData(false);
        t->SetPosY(100);
    }
    first->SetPosX(62);
    second->SetPosX(60.5);
    TTextLabel* moved = nullptr;
    chart.OnTextLabelMove = [&](QObject*, TTextLabel* t) { moved = t; };
    chart.SetMouseAction(maDragLabel);
    Drag({61, 100}, {{70, 100}});
    EXPECT_EQ(moved, first);
    EXPECT_DOUBLE_EQ(second->PosX(), 60.5);
}

namespace {
// The cursor on top of the application's override stack: the name of the drawn cursor it shows
// with its hot spot, a system shape, or "default" when there is none.
QString ScreenCursor() {
    const QCursor* c = QGuiApplication::overrideCursor();
    if (!c) return QStringLiteral("default");
    if (c->shape() != Qt::BitmapCursor) return QStringLiteral("shape %1").arg(int(c->shape()));
    const QImage image = c->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString names[] = {"CURHAND", "CURZOOMW", "CURZOOMD", "CURZOOMP"};
    for (const QString& name : names) {
        const QImage art =
            QImage(":/rchart/cursors/" + name).convertToFormat(QImage::Format_ARGB32);
        if (!art.isNull() && art == image)
            return QStringLiteral("%1 at %2,%3")
                .arg(name)
                .arg(c->hotSpot().x())
                .arg(c->hotSpot().y());
    }
    return QStringLiteral("unknown image");
}
} // namespace

TEST_F(ChartMouse, CursorImagesAreResources) {
    for (const char* name : {"CURHAND", "CURZOOMW", "CURZOOMD", "CURZOOMP"}) {
        const QImage art(QStringLiteral(":/rchart/cursors/") + name);
        EXPECT_EQ(art.size(), QSize(32, 32)) << name;
    }
}

TEST_F(ChartMouse, CursorOverThePlotAreaIsSetApplicationWideByMode) {
    const QString cross = QStringLiteral("shape %1").arg(int(Qt::CrossCursor));
    struct Case {
        TMouseActMode mode;
        QString cursor;
    };
    const Case cases[] = {
        {maNone, cross},
        {maPan, "CURHAND at 17,14"},
        {maPanHoriz, "CURHAND at 17,14"},
        {maPanVert, "CURHAND at 17,14"},
        {maZoomWind, "CURZOOMW at 5,5"},
        {maZoomDrag, "CURZOOMD at 11,11"},
        {maZoomWindPos, "CURZOOMP at 5,5"},
        {maDragCrossH, "default"},
        {maDragLabel, "default"},
    };
    ASSERT_EQ(ScreenCursor(), "default");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        chart.SetMouseAction(c.mode);
        chart.SetMouseCursorFixed(true);
        Hover({100, 100});
        EXPECT_EQ(ScreenCursor(), "default");
        chart.SetMouseCursorFixed(false);
        Hover({101, 100});
        EXPECT_EQ(ScreenCursor(), c.cursor);
        // The chart's own cursor stays as it was: the cursor is the screen's.
        EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor);
        Hover({10, 100}); // outside the plot area
        EXPECT_EQ(ScreenCursor(), "default");
    }
    // The chart keeps one entry on the override stack however often the mouse moves.
    chart.SetMouseAction(maZoomWind);
    Hover({100, 100});
    chart.SetMouseAction(maPan);
    Hover({102, 100});
    Hover({103, 100});
    EXPECT_EQ(ScreenCursor(), "CURHAND at 17,14");
    // Modes of other controls leave the cursor as it is.
    chart.SetMouseAction(maRotate);
    Hover({104, 100});
    EXPECT_EQ(ScreenCursor(), "CURHAND at 17,14");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&chart, &leave);
    EXPECT_EQ(ScreenCursor(), "default");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ChartMouse, ADestroyedChartTakesItsCursorAlong) {
    {
        TRChart other;
        other.SetBounds(0, 0, 270, 220);
        other.SetMouseCursorFixed(false);
        other.SetMouseAction(maZoomDrag);
        QMouseEvent e(QEvent::MouseMove, QPointF(100, 100), other.mapToGlobal(QPointF(100, 100)),
                      Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(&other, &e);
        EXPECT_EQ(ScreenCursor(), "CURZOOMD at 11,11");
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
