// TChartMouse: pan, zoom drag, zoom window, cross-hair and text label dragging, and the screen
// cursor over the plot area.

#include "rchart/ChartMouse.h"

#include "rchart/MouseMath.h"
#include "rchart/RChart.h"
#include "zolbase/Formatting.h"

#include <algorithm>
#include <cmath>

namespace {
bool IsDragMode(TMouseActMode m) {
    switch (m) {
    case maPan:
    case maPanHoriz:
    case maPanVert:
    case maZoomDrag:
    case maDragCrossH:
    case maDragLabel:
        return true;
    default:
        return false;
    }
}
} // namespace

bool TChartMouse::MarkLayer(int layer) const {
    return layer >= 1 && layer <= kChartLayers && fMarkLayer[std::size_t(layer - 1)];
}

void TChartMouse::SetMarkLayer(int layer, bool marked) {
    if (layer >= 1 && layer <= kChartLayers) fMarkLayer[std::size_t(layer - 1)] = marked;
}

void TChartMouse::Moved(QPoint p, Qt::MouseButtons buttons) {
    const int x = p.x(), y = p.y();
    if (IsDragMode(fMouseAction)) {
        // A drag starts with the first move after the left button went down and ends with the
        // first move after it was released.
        if (!(buttons & Qt::LeftButton)) {
            fDragActive = false;
        } else if (!fDragActive) {
            StartDrag(x, y);
        } else {
            switch (fMouseAction) {
            case maPan:
            case maPanHoriz:
            case maPanVert:
                PanStep(x, y);
                break;
            case maZoomDrag:
                ZoomDragStep(x, y);
                break;
            case maDragCrossH:
                CrossHairStep(x, y);
                break;
            case maDragLabel:
                TextLabelStep(x, y);
                break;
            default:
                break;
            }
        }
    }
    if (fZoomWindowActive) ZoomWindowMove(x, y);
    UpdateMouseCursor(x, y);
}

void TChartMouse::Pressed(QPoint p, Qt::MouseButton button) {
    if (fMouseAction != maZoomWind && fMouseAction != maZoomWindPos) return;
    if (button != Qt::LeftButton || fZoomWindowActive ||
        !fChart.Geometry().InPlotArea(p.x(), p.y()))
        return;
    fZoomWindowActive = true;
    fZoomX1 = fZoomX2 = p.x();
    fZoomY1 = fZoomY2 = p.y();
}

void TChartMouse::Released(Qt::MouseButton button) {
    // Releasing the left button ends a drag at once: a new press without a move in between
    // must start a new drag, not continue the old one from its start.
    if (button == Qt::LeftButton) fDragActive = false;
    if (fZoomWindowActive) ZoomWindowRelease(button);
}

void TChartMouse::Left() {
    fScreenCursor.Show(TChartCursor::Default);
}

// --- Drags --------------------------------------------------------------------------------------

void TChartMouse::StartDrag(int x, int y) {
    fDragStartX = x;
    fDragStartY = y;
    for (int layer = 1; layer <= kChartLayers; ++layer) {
        const TScalePropsHoriz* sx = fChart.ScaleX(layer);
        const TScalePropsVert* sy = fChart.ScaleY(layer);
        fStartRanges[std::size_t(layer - 1)] = {sx->RangeLow(), sx->RangeHigh(), sy->RangeLow(),
                                                sy->RangeHigh()};
    }
    if (fMouseAction == maDragCrossH) SelectCrossHair(x, y);
    if (fMouseAction == maDragLabel) SelectTextLabel(x, y);
    fDragActive = true;
}

void TChartMouse::PanStep(int x, int y) {
    const TChartGeometry g = fChart.Geometry();
    if (!g.InPlotArea(x, y)) return;
    const int pw = g.PlotW();
    const int ph = g.PlotH();
    {
        TPaintLockGuard lock(fChart);
        for (int layer = 1; layer <= kChartLayers; ++layer) {
            if (!MarkLayer(layer)) continue;
            const TStartRange& s = fStartRanges[std::size_t(layer - 1)];
            const TScalePropsHoriz* sx = fChart.ScaleX(layer);
            const TScalePropsVert* sy = fChart.ScaleY(layer);
            const TAxisRange curX{sx->RangeLow(), sx->RangeHigh()};
            const TAxisRange curY{sy->RangeLow(), sy->RangeHigh()};
            TAxisRange nx =
                PanRangeX({s.XLow, s.XHigh}, curX, x - fDragStartX, pw, sx->Logarithmic());
            TAxisRange ny =
                PanRangeY({s.YLow, s.YHigh}, curY, y - fDragStartY, ph, sy->Logarithmic());
            if (fMouseAction == maPanHoriz || !UsableRange(ny, sy->Logarithmic())) ny = curY;
            if (fMouseAction == maPanVert || !UsableRange(nx, sx->Logarithmic())) nx = curX;
            fChart.SetLayerRange(layer, nx.Low, nx.High, ny.Low, ny.High);
        }
    }
    if (fChart.OnZoomPan) fChart.OnZoomPan(&fChart);
}

void TChartMouse::ZoomDragStep(int x, int y) {
    const TChartGeometry g = fChart.Geometry();
    if (!g.InPlotArea(x, y)) return;
    const double q = ZoomDragFactorX(x - fDragStartX, g.Width);
    const double m = fChart.Isometric() ? q : ZoomDragFactorY(y - fDragStartY, g.Height);
    {
        TPaintLockGuard lock(fChart);
        for (int layer = 1; layer <= kChartLayers; ++layer) {
            if (!MarkLayer(layer)) continue;
            const TStartRange& s = fStartRanges[std::size_t(layer - 1)];
            const TScalePropsHoriz* sx = fChart.ScaleX(layer);
            const TScalePropsVert* sy = fChart.ScaleY(layer);
            TAxisRange nx = ZoomAboutCentre({s.XLow, s.XHigh}, q);
            TAxisRange ny = ZoomAboutCentre({s.YLow, s.YHigh}, m);
            // A zoom never collapses an axis: a span that would vanish keeps its range.
            if (!UsableRange(nx, sx->Logarithmic())) nx = {sx->RangeLow(), sx->RangeHigh()};
            if (!UsableRange(ny, sy->Logarithmic())) ny = {sy->RangeLow(), sy->RangeHigh()};
            fChart.SetLayerRange(layer, nx.Low, nx.High, ny.Low, ny.High);
        }
    }
    if (fChart.OnZoomPan) fChart.OnZoomPan(&fChart);
}

void TChartMouse::SelectCrossHair(int x, int y) {
    fSelectedCrossHair = 1;
    double best = 1.7e308;
    for (int i = 1; i <= 4; ++i) {
        const TCrossHair& h = *fChart.CrossHair(i);
        int px = 0, py = 0;
        fChart.DataToPixel(h.Layer(), h.PosX(), h.PosY(), px, py);
        const double dx = double(px - x) * (px - x);
        const double dy = double(py - y) * (py - y);
        if ((h.Mode() == chVert || h.Mode() == chBoth) && dx < best) {
            fSelectedCrossHair = i;
            best = dx;
        }
        if ((h.Mode() == chHoriz || h.Mode() == chBoth) && dy < best) {
            fSelectedCrossHair = i;
            best = dy;
        }
    }
}

void TChartMouse::SelectTextLabel(int x, int y) {
    fSelectedTextLabel = 1;
    double best = 1.7e308;
    for (int i = 1; i <= kChartTextLabels; ++i) {
        const TTextLabel& t = *fChart.TextLabel(i);
        if (t.Mode() == tlOff) continue;
        int ax = 0, ay = 0;
        if (t.AttachToData()) {
            fChart.DataToPixel(t.Layer(), t.PosX(), t.PosY(), ax, ay);
        } else {
            // Rounded and limited as the renderer places the label: ties to the even pixel.
            ax = std::clamp(RoundInt(t.PosX()), -kPixelLimit, kPixelLimit);
            ay = std::clamp(RoundInt(t.PosY()), -kPixelLimit, kPixelLimit);
        }
        const double d = double(ax - x) * (ax - x) + double(ay - y) * (ay - y);
        if (d < best) {
            fSelectedTextLabel = i;
            best = d;
        }
    }
}

void TChartMouse::CrossHairStep(int x, int y) {
    TCrossHair& h = *fChart.CrossHair(fSelectedCrossHair);
    double dx = 0, dy = 0;
    fChart.PixelToData(h.Layer(), x, y, dx, dy);
    {
        // Both setters ask for a repaint; the lock makes it one.
        TPaintLockGuard lock(fChart);
        h.SetPosX(dx);
        h.SetPosY(dy);
    }
    if (fChart.OnCrossHairMove) fChart.OnCrossHairMove(&fChart, &h);
}

void TChartMouse::TextLabelStep(int x, int y) {
    TTextLabel& t = *fChart.TextLabel(fSelectedTextLabel);
    double dx = 0, dy = 0;
    fChart.PixelToData(t.Layer(), x, y, dx, dy);
    // The position is written without the label's change notification; the chart paints once.
    if (t.AttachToData())
        t.SetPosDirect(dx, dy);
    else
        t.SetPosDirect(x, y);
    fChart.Paint();
    if (fChart.OnTextLabelMove) fChart.OnTextLabelMove(&fChart, &t);
}

// --- Zoom rectangle -----------------------------------------------------------------------------

void TChartMouse::ToggleZoomRect() {
    if (fZoomX2 != fZoomX1 || fZoomY2 != fZoomY1)
        fChart.XorRectangle(fZoomX1, fZoomY1, fZoomX2, fZoomY2);
}

void TChartMouse::EraseZoomRect() {
    // A picture shown in between (new data, a resize, a new chart area) has replaced the
    // rectangle on the screen image; drawing it again would then leave it behind instead of
    // removing it.
    if (fZoomRectShow == fChart.ShowCount()) ToggleZoomRect();
}

void TChartMouse::ZoomWindowMove(int x, int y) {
    const TChartGeometry g = fChart.Geometry();
    x = std::clamp(x, g.LRim, std::max(g.LRim, g.Width - g.RRim - g.ShadowWidth));
    if (fChart.Isometric()) y = SquareCornerY(fZoomX1, fZoomY1, x, y);
    y = std::clamp(y, g.TRim, std::max(g.TRim, g.Height - g.BRim - g.ShadowWidth));
    EraseZoomRect();
    // The start point alone shows no rectangle.
    fZoomX2 = x;
    fZoomY2 = y;
    ToggleZoomRect();
    fZoomRectShow = fChart.ShowCount();
}

void TChartMouse::ZoomWindowRelease(Qt::MouseButton button) {
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    fZoomWindowActive = false;
    // Without a rectangle to zoom to, the view stays as it is.
    if (button == Qt::RightButton || fZoomX1 == fZoomX2 || fZoomY1 == fZoomY2) {
        EraseZoomRect();
        return;
    }
    {
        TPaintLockGuard lock(fChart);
        for (int layer = 1; layer <= kChartLayers; ++layer) {
            if (!MarkLayer(layer)) continue;
            double ax = 0, ay = 0, bx = 0, by = 0;
            fChart.PixelToData(layer, fZoomX1, fZoomY1, ax, ay);
            fChart.PixelToData(layer, fZoomX2, fZoomY2, bx, by);
            const TScalePropsHoriz* sx = fChart.ScaleX(layer);
            const TScalePropsVert* sy = fChart.ScaleY(layer);
            if (fMouseAction == maZoomWindPos) {
                KeepAxisDirection(ax, bx, sx->RangeLow(), sx->RangeHigh());
                KeepAxisDirection(ay, by, sy->RangeLow(), sy->RangeHigh());
            }
            if (!UsableRange({ax, bx}, sx->Logarithmic()) ||
                !UsableRange({ay, by}, sy->Logarithmic()))
                continue;
            fChart.SetLayerRange(layer, ax, bx, ay, by);
        }
    }
    // The paint of the unlock replaced the screen image, rectangle included; under a lock held
    // by the application there is no paint, so the rectangle is removed here.
    if (fChart.PaintLocked()) EraseZoomRect();
    if (fChart.OnZoomPan) fChart.OnZoomPan(&fChart);
}

// --- Cursor -------------------------------------------------------------------------------------

void TChartMouse::UpdateMouseCursor(int x, int y) {
    // The cursor is the screen's: set application-wide while the mouse is over the plot area,
    // the default cursor again outside it.
    if (!fChart.Geometry().InPlotArea(x, y) || fMouseCursorFixed)
        fScreenCursor.Show(TChartCursor::Default);
    else
        fScreenCursor.Show(ChartCursorOfMode(fMouseAction));
}
