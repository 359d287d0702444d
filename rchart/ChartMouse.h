#pragma once
// TChartMouse: what the mouse does on a chart. The chart hands it its mouse events (positions in
// chart pixels); what the left button does is chosen by MouseAction: pan the view (both ways or
// along one axis), zoom by dragging, zoom to a rectangle drawn with the mouse, or drag a
// cross-hair or text label. Over the plot area the screen cursor shows the mode unless
// MouseCursorFixed is set.
//
// A drag starts with the first move after the left button went down (the axis ranges of that
// moment are kept) and ends with the release or the first move without the button; each step
// starts again from the kept ranges, so the view depends only on the total displacement. A zoom
// rectangle lives from a left button press in the plot area to a left (zoom) or right (cancel)
// button release, and is drawn in exclusive-or mode straight onto the chart's screen image.
//
// Every change of the view goes through the chart's SetLayerRange under its paint lock, so
// joined layers follow and the chart paints once per mouse event; the chart's OnZoomPan,
// OnCrossHairMove and OnTextLabelMove report the changes.

#include "rchart/ChartCursors.h"
#include "rchart/ChartMapping.h"
#include "zolbase/ZolTypes.h"

#include <QObject>
#include <QPoint>
#include <array>
#include <bitset>
#include <functional>

class TCrossHair;
class TRChart;
class TTextLabel;

// Mouse position read-out: InChart is true exactly when the position lies in the plot area
// (bounds inclusive); the position is in data units of the chart's CurrentLayer.
using TMouseMoveInChartEvent =
    std::function<void(QObject* Sender, bool InChart, Qt::KeyboardModifiers Shift,
                       double rMousePosX, double rMousePosY)>;
// After each change of the view by the mouse (pan or zoom).
using TZoomPanEvent = std::function<void(QObject* Sender)>;
// After each move of a cross-hair or text label dragged with the mouse.
using TCrossHairMoveEvent = std::function<void(QObject* Sender, TCrossHair* WhichCrossHair)>;
using TTextLabelMoveEvent = std::function<void(QObject* Sender, TTextLabel* WhichTextLabel)>;

class TChartMouse {
public:
    explicit TChartMouse(TRChart& chart) : fChart(chart) {}
    TChartMouse(const TChartMouse&) = delete;
    TChartMouse& operator=(const TChartMouse&) = delete;

    // What a left-button drag does; maNone only reports the position. A change during a drag
    // leaves the drag's state as it is.
    TMouseActMode MouseAction() const { return fMouseAction; }
    void SetMouseAction(TMouseActMode v) { fMouseAction = v; }
    // When set, the chart never changes the screen cursor except to reset it.
    bool MouseCursorFixed() const { return fMouseCursorFixed; }
    void SetMouseCursorFixed(bool v) { fMouseCursorFixed = v; }
    // Layers (1..16) on which pan and zoom act; at creation only layer 1. Others are ignored.
    bool MarkLayer(int layer) const;
    void SetMarkLayer(int layer, bool marked);
    bool DragActive() const { return fDragActive; }
    bool ZoomWindowActive() const { return fZoomWindowActive; }

    // The chart's mouse events, at p in chart pixels: a move (with the buttons held), a button
    // press, a button release.
    void Moved(QPoint p, Qt::MouseButtons buttons);
    void Pressed(QPoint p, Qt::MouseButton button);
    void Released(Qt::MouseButton button);
    // The mouse is no longer over the chart (it left, or the chart was hidden): the default
    // screen cursor again.
    void Left();

private:
    void StartDrag(int x, int y);
    void PanStep(int x, int y);
    void ZoomDragStep(int x, int y);
    void SelectCrossHair(int x, int y);
    void SelectTextLabel(int x, int y);
    void CrossHairStep(int x, int y);
    void TextLabelStep(int x, int y);
    void ZoomWindowMove(int x, int y);
    void ZoomWindowRelease(Qt::MouseButton button);
    void ToggleZoomRect();
    void EraseZoomRect();
    void UpdateMouseCursor(int x, int y);

    TRChart& fChart;
    TMouseActMode fMouseAction = maNone;
    bool fMouseCursorFixed = true;
    TScreenCursor fScreenCursor; // the application-wide cursor while over the plot area
    std::bitset<kChartLayers> fMarkLayer{1};
    // A drag: where it started and the ranges of every layer then.
    bool fDragActive = false;
    int fDragStartX = 0, fDragStartY = 0;
    struct TStartRange {
        double XLow, XHigh, YLow, YHigh;
    };
    std::array<TStartRange, kChartLayers> fStartRanges{};
    // A zoom rectangle: start corner (x1, y1), current corner (x2, y2).
    bool fZoomWindowActive = false;
    int fZoomX1 = 0, fZoomY1 = 0, fZoomX2 = 0, fZoomY2 = 0;
    int fZoomRectShow = 0; // the chart's ShowCount when the rectangle was last drawn
    int fSelectedCrossHair = 1;
    int fSelectedTextLabel = 1;
};
