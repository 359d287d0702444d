// The chart's published appearance and its paint composition: which writes repaint, the render
// events, ShowItems drawing only the chart area, cross-hairs, labels, keys.

#include "rchart/RChart.h"
#include "scale/Scale.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaProperty>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Reads one pixel of the chart's screen image and converts it with RgbToColor, so that tests can
// compare it directly with colour constants such as clRed.
TColor ScreenAt(const TRChart& chart, int x, int y) {
    return RgbToColor(chart.ScreenImage().pixel(x, y));
}

// One row of the repaint table: a property name used in the trace, a write applied to a fresh
// chart, and whether that write must cause a repaint.
struct Write {
    const char* name;
    std::function<void(TRChart&)> write;
    // When true, the write is expected to paint once, but only if AutoRedraw is on.
    bool repaints;
};

} // namespace

// Checks the state of a freshly built chart: its size, rims, colours, scales, cross-hairs, labels
// and joint layers, and that properties can be reached by name.
TEST(ChartProperties, DefaultsAfterConstruction) {
    TRChart chart;
    EXPECT_EQ(chart.size(), QSize(280, 200));
    EXPECT_EQ(chart.AllocSize(), 1000);
    EXPECT_TRUE(chart.AutoRedraw());
    EXPECT_EQ(chart.LRim(), 50);
    EXPECT_EQ(chart.RRim(), 20);
    EXPECT_EQ(chart.TRim(), 20);
    EXPECT_EQ(chart.BRim(), 40);
    EXPECT_EQ(chart.ShadowWidth(), 0);
    EXPECT_EQ(chart.GridStyle(), gsNone);
    EXPECT_EQ(chart.DataColor(), clBlack);
    EXPECT_EQ(chart.FillColor(), 0xC0C0C0u);
    EXPECT_EQ(chart.ChartColor(), 0xFFFFFFu);
    EXPECT_EQ(chart.WindColor(), clBtnFace);
    EXPECT_EQ(chart.ShadowColor(), clGrayText);
    EXPECT_EQ(chart.ShadowBakColor(), clBtnFace);
    EXPECT_EQ(chart.CaptionPosY(), -16);
    EXPECT_EQ(chart.CaptionAlignment(), taRightJustify);
    EXPECT_EQ(chart.CaptionAnchorHoriz(), cahChartRight);
    EXPECT_EQ(chart.CaptionAnchorVert(), cavChartTop);
    EXPECT_EQ(chart.TextAlignment(), taCenter);
    EXPECT_EQ(chart.TextBkStyle(), tbClear);
    EXPECT_EQ(chart.MouseAction(), maNone);
    EXPECT_TRUE(chart.MouseCursorFixed());
    EXPECT_EQ(chart.StandardLayout(), rcl_X1Bottom_Y1Left);
    EXPECT_TRUE(chart.Scale1X()->Visible());
    EXPECT_TRUE(chart.Scale1Y()->Visible());
    EXPECT_FALSE(chart.Scale2X()->Visible());
    // Cross-hairs 1 to 4 each sit on the layer of their own number and start switched off.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(chart.CrossHair(n)->Layer(), n);
        EXPECT_EQ(chart.CrossHair(n)->Mode(), chOff);
    }
    // There are only four cross-hairs, so index 5 yields null rather than a cross-hair.
    EXPECT_EQ(chart.CrossHair(5), nullptr);
    // Text labels are numbered 1 to 20, so both 0 and 21 fall outside the range and yield null.
    ASSERT_NE(chart.TextLabel(20), nullptr);
    EXPECT_EQ(chart.TextLabel(0), nullptr);
    EXPECT_EQ(chart.TextLabel(21), nullptr);
    EXPECT_EQ(chart.BackGroundImg().FillMode(), bfStretch);
    // By default a layer's X axis is controlled by that same layer; for example, layer 7 gives 7.
    EXPECT_EQ(chart.JointLayers().XControlledBy(7), 7);
    EXPECT_EQ(chart.PaintCount(), 0); // construction does not paint
    // Properties are reachable by name for stored layouts and the translation walk.
    EXPECT_TRUE(chart.setProperty("Caption", QStringLiteral("BF_Signal")));
    EXPECT_EQ(chart.Caption(), QStringLiteral("BF_Signal"));
    // Reads LRim back through the meta-object and expects the same default of 50 that the getter
    // returned.
    EXPECT_EQ(chart.property("LRim").toInt(), 50);
}

// The stored properties must be published in exactly this order, because stored layouts depend on
// the sequence.
TEST(ChartProperties, PublishedInTheStoredOrder) {
    const QStringList stored =
        QStringLiteral(
            "AllocSize AutoRedraw LRim RRim TRim BRim BackGroundImg ClassDefault GridStyle GridDx "
            "GridDy Isometric DataColor PenStyle ChartFrameColor FillColor ChartColor WindColor "
            "GridColor JointLayers LineWidth Caption CaptionPosX CaptionPosY CaptionAlignment "
            "CaptionAnchorHoriz CaptionAnchorVert CrossHair1 CrossHair2 CrossHair3 CrossHair4 "
            "MouseAction MouseCursorFixed Scale1X Scale1Y Scale2X Scale2Y Scale3X Scale3Y Scale4X "
            "Scale4Y ShadowWidth ShadowStyle ShadowColor ShadowBakColor UseDataOf TextFontStyle "
            "TextBkStyle TextBkColor TextAlignment")
            .split(' ');
    const QMetaObject& meta = TRChart::staticMetaObject;
    QStringList published;
    // Starting at propertyOffset skips the inherited QWidget properties, so only TRChart's own
    // declarations are listed, in declaration order.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        if (meta.property(i).isStored()) published << QString::fromLatin1(meta.property(i).name());
    }
    EXPECT_EQ(published, stored);
    // StandardLayout is filtered out above because it is not stored, so its presence is checked
    // separately.
    EXPECT_GE(meta.indexOfProperty("StandardLayout"), 0); // published, but not stored
}

// Each write either only stores its value or triggers exactly one repaint, and AutoRedraw decides
// whether that repaint happens.
TEST(ChartProperties, WritesRepaintOrStore) {
    const Write writes[] = {
        {"DataColor", [](TRChart& c) { c.SetDataColor(clRed); }, false},
        {"FillColor", [](TRChart& c) { c.SetFillColor(clRed); }, false},
        {"PenStyle", [](TRChart& c) { c.SetPenStyle(psDash); }, false},
        {"LineWidth", [](TRChart& c) { c.SetLineWidth(3); }, false},
        {"ClassDefault", [](TRChart& c) { c.SetClassDefault(3); }, false},
        {"MouseAction", [](TRChart& c) { c.SetMouseAction(maZoom); }, false},
        {"ChartColor", [](TRChart& c) { c.SetChartColor(clYellow); }, true},
        {"WindColor", [](TRChart& c) { c.SetWindColor(clYellow); }, true},
        {"GridColor", [](TRChart& c) { c.SetGridColor(clYellow); }, true},
        {"ChartFrameColor", [](TRChart& c) { c.SetChartFrameColor(clYellow); }, true},
        {"GridStyle", [](TRChart& c) { c.SetGridStyle(gsLines); }, true},
        {"GridDx", [](TRChart& c) { c.SetGridDx(5); }, true},
        {"Caption", [](TRChart& c) { c.SetCaption("x"); }, true},
        {"CaptionPosX", [](TRChart& c) { c.SetCaptionPosX(4); }, true},
        {"ShadowStyle", [](TRChart& c) { c.SetShadowStyle(ssBox); }, true},
        {"TextBkColor", [](TRChart& c) { c.SetTextBkColor(clRed); }, true},
        {"TextFontStyle", [](TRChart& c) { c.SetTextFontStyle(FontStyleBit(fsBold)); }, true},
        {"LRim", [](TRChart& c) { c.SetLRim(30); }, true},
        {"ShadowWidth", [](TRChart& c) { c.SetShadowWidth(4); }, true},
        {"CrossHair", [](TRChart& c) { c.CrossHair2()->SetPosX(1); }, true},
        {"TextLabel", [](TRChart& c) { c.TextLabel(3)->SetCaption("a"); }, true},
        {"BackGroundImg", [](TRChart& c) { c.BackGroundImg().SetFillMode(bfTile); }, true},
        {"Font", [](TRChart& c) { c.Font().SetSize(20); }, true},
    };
    for (const Write& w : writes) {
        for (bool autoRedraw : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (autoRedraw ? " AutoRedraw" : " no AutoRedraw"));
            // A new chart for each case means that every paint count starts at the constructed
            // value of 0.
            TRChart chart;
            chart.SetAutoRedraw(autoRedraw);
            w.write(chart);
            // For example, ChartColor expects 1 with AutoRedraw on and 0 with it off, while
            // DataColor expects 0 in both cases.
            EXPECT_EQ(chart.PaintCount(), w.repaints && autoRedraw ? 1 : 0);
        }
    }
}

// A step below -3 is dropped and reads back as 0 on a fresh chart, whereas -3 itself is kept.
TEST(ChartProperties, GridStepsBelowMinusThreeAreIgnored) {
    TRChart chart;
    chart.SetGridDx(-4);
    EXPECT_EQ(chart.GridDx(), 0);
    chart.SetGridDx(-3);
    EXPECT_EQ(chart.GridDx(), -3);
    // -3.5 is also rejected, so the bound applies to the real value and not to a rounded one.
    chart.SetGridDy(-3.5);
    EXPECT_EQ(chart.GridDy(), 0);
}

TEST(ChartPaint, ShowItemsWithAutoRedrawDrawsOnlyTheChartArea) {
    TRChart chart;
    chart.SetWindColor(clAqua);
    chart.Paint();
    EXPECT_EQ(ScreenAt(chart, 5, 5), clAqua);
    const int paints = chart.PaintCount();

    // With AutoRedraw off, these colour writes are only stored and the screen still shows aqua.
    chart.SetAutoRedraw(false);
    chart.SetWindColor(clRed);
    chart.SetChartColor(clYellow);
    // Turning AutoRedraw back on does not repaint by itself, because the aqua window is still
    // expected below.
    chart.SetAutoRedraw(true);
    chart.Line(0, 0.5, 1, 0.5);
    // With AutoRedraw on, ShowItems redraws only the chart area: (5,5) lies in the rim and stays
    // aqua, while (60,30) lies past LRim 50 and TRim 20 and turns yellow.
    chart.ShowItems();
    EXPECT_EQ(chart.PaintCount(), paints);    // no full paint
    EXPECT_EQ(ScreenAt(chart, 5, 5), clAqua); // the window was not redrawn
    EXPECT_EQ(ScreenAt(chart, 60, 30), clYellow);
    int px = 0, py = 0;
    chart.DataToPixel(1, 0.5, 0.5, px, py);
    // The line drawn at y = 0.5 appears in the default data colour, black.
    EXPECT_EQ(ScreenAt(chart, px, py), clBlack);

    // The full paint made here is the one that finally shows the red window colour.
    chart.SetAutoRedraw(false); // now ShowItems paints everything
    chart.ShowItems();
    EXPECT_EQ(chart.PaintCount(), paints + 1);
    EXPECT_EQ(ScreenAt(chart, 5, 5), clRed);
}

// ClearItems empties the item list but leaves the screen untouched until ShowItems is called,
// which then draws the empty chart.
TEST(ChartPaint, ClearItemsDoesNotReachTheScreen) {
    TRChart chart;
    chart.Line(0, 0, 1, 1);
    chart.Paint();
    const QImage before = chart.ScreenImage().copy();
    chart.ClearItems();
    EXPECT_EQ(chart.ScreenImage(), before);
    chart.ShowItems();
    EXPECT_NE(chart.ScreenImage(), before);
}

// A hidden chart neither counts paints nor builds a screen image, even though its items and
// colours change.
TEST(ChartPaint, HiddenChartDoesNotRender) {
    TRChart chart;
    chart.hide();
    chart.Line(0, 0, 1, 1);
    chart.ShowItems();
    chart.SetChartColor(clRed);
    EXPECT_EQ(chart.PaintCount(), 0);
    EXPECT_TRUE(chart.ScreenImage().isNull());
    chart.setVisible(true);
    EXPECT_TRUE(chart.ChartVisible());
}

// A client draws the owner's items through its own scales: with the client's X range raised to 2,
// x = 0.5 lands at a different pixel than it does in the owner.
TEST(ChartPaint, ClientsRepaintThroughTheirOwnAxes) {
    TRChart owner, client;
    client.SetUseDataOf(&owner);
    client.Scale1X()->SetRangeHigh(2); // the same item lands elsewhere in the client
    const int clientPaints = client.PaintCount();
    owner.Line(0.5, 0.5, 0.5, 0.5);
    owner.ShowItems();
    // The owner's ShowItems makes the client paint exactly once.
    EXPECT_EQ(client.PaintCount(), clientPaints + 1);
    int px = 0, py = 0;
    client.DataToPixel(1, 0.5, 0.5, px, py);
    EXPECT_EQ(ScreenAt(client, px, py), clBlack);
    owner.DataToPixel(1, 0.5, 0.5, px, py);
    EXPECT_EQ(ScreenAt(owner, px, py), clBlack);
    // At the owner's pixel, the client shows only its white chart background.
    EXPECT_EQ(ScreenAt(client, px, py), clWhite);
}

// A single Paint fires the scale event first, with the window buffer at offset (0,0), and then the
// data events, with the data buffer offset by TRim and LRim.
TEST(ChartPaint, RenderEventsFireInOrderWithTheirCanvases) {
    TRChart chart;
    QStringList order;
    chart.OnScalesRendered = [&](QObject* sender, TCanvas*& canvas, int top, int left) {
        EXPECT_EQ(sender, &chart);
        EXPECT_EQ(canvas, &chart.WindowBuffer().Canvas());
        EXPECT_EQ(top, 0);
        EXPECT_EQ(left, 0);
        order << "scales";
    };
    chart.OnBeforeRenderData = [&](QObject*, TCanvas*& canvas, int top, int left) {
        EXPECT_EQ(canvas, &chart.DataBuffer().Canvas());
        EXPECT_EQ(top, chart.TRim());
        EXPECT_EQ(left, chart.LRim());
        order << "before";
    };
    chart.OnDataRendered = [&](QObject*, TCanvas*&, int, int) { order << "data"; };
    int ticks = 0;
    chart.OnScaleTickDrawn = [&](QObject* sender, TCanvas*&, TScaleType, double, int, int) {
        EXPECT_EQ(sender, &chart);
        ++ticks;
    };
    chart.Paint();
    EXPECT_EQ(order, QStringList({"scales", "before", "data"}));
    // The tick event fires at least once while the scales are drawn.
    EXPECT_GT(ticks, 0);
}

TEST(ChartPaint, CrossHairsAndLabelsReachTheScreen) {
    TRChart chart;
    chart.CrossHair1()->SetColor(clRed);
    chart.CrossHair1()->SetPosX(0.5);
    chart.CrossHair1()->SetPosY(0.5);
    // No Paint call follows, so the setters must repaint through AutoRedraw before the pixels are
    // read.
    chart.CrossHair1()->SetMode(chBoth);
    int px = 0, py = 0;
    chart.DataToPixel(1, 0.5, 0.5, px, py);
    // With chBoth, the vertical line passes 20 pixels below the centre and the horizontal line
    // passes 30 pixels to its right.
    EXPECT_EQ(ScreenAt(chart, px, py + 20), clRed);
    EXPECT_EQ(ScreenAt(chart, px + 30, py), clRed);

    TTextLabel* label = chart.TextLabel(1);
    label->SetColorBkg(clLime);
    label->SetCaption("Peak");
    label->SetPosX(0.25);
    label->SetPosY(0.25);
    label->SetAlignment(taLeftJustify);
    label->SetMode(tlBox);
    chart.DataToPixel(1, 0.25, 0.25, px, py);
    // In box mode the lime background extends a little to the left of the anchor, and a black
    // border lies two pixels further out.
    EXPECT_EQ(ScreenAt(chart, px - 2, py), clLime);  // inside the box, left of the text
    EXPECT_EQ(ScreenAt(chart, px - 4, py), clBlack); // its border
}

// A name that cannot be loaded is refused and left empty, so the plain chart colour shows instead.
TEST(ChartPaint, MissingBackgroundImageGivesThePlainBackground) {
    TRChart chart;
    chart.SetChartColor(clYellow);
    chart.BackGroundImg().SetName("/nonexistent/picture.png");
    EXPECT_TRUE(chart.BackGroundImg().Name().isEmpty());
    EXPECT_EQ(ScreenAt(chart, 100, 100), clYellow);
}

// Tab and the arrow keys, which a widget would normally spend on focus and navigation, reach
// OnKeyDown in order together with an ordinary letter.
TEST(ChartKeys, ArrowsAndTabAreDeliveredToTheChart) {
    TRChart chart;
    QList<int> keys;
    chart.OnKeyDown = [&](QObject*, int key, Qt::KeyboardModifiers) { keys << key; };
    for (int key : {int(Qt::Key_Tab), int(Qt::Key_Left), int(Qt::Key_A)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &press);
    }
    EXPECT_EQ(keys, QList<int>({Qt::Key_Tab, Qt::Key_Left, Qt::Key_A}));
}
