// Mouse and keyboard input of the chart: pan, zoom drag, zoom window, cross-hair and text label
// dragging, the mouse cursor over the plot area, the position read-out and the key event. What
// the left button does is chosen by MouseAction. Every change of the view goes through
// SetLayerRange under the paint lock, so joined layers follow and the chart paints once per
// mouse event.

#include "rchart/MouseMath.h"
#include "rchart/RChart.h"

#include "zolbase/Formatting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

bool TRChart::MarkLayer(int layer) const {
    return layer >= 1 && layer <= kMaxLayers && fMarkLayer[std::size_t(layer - 1)];
}

void TRChart::SetMarkLayer(int layer, bool marked) {
    if (layer >= 1 && layer <= kMaxLayers) fMarkLayer[std::size_t(layer - 1)] = marked;
}

bool TRChart::InPlotArea(int x, int y) const {
    const QSize size = ChartSize();
    return x >= fLRim && x <= size.width() - fRRim - fShadowWidth && y >= fTRim &&
           y <= size.height() - fBRim - fShadowWidth;
}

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

void TRChart::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    MouseMoved(event);
    // The position read-out comes last, after the drag step and the cursor.
    if (!OnMouseMoveInChart) return;
    const QPoint p = WidgetToChart(event->position());
    double x = 0, y = 0;
    PixelToData(fCurrentLayer, p.x(), p.y(), x, y);
    OnMouseMoveInChart(this, InPlotArea(p.x(), p.y()), event->modifiers(), x, y);
}

void TRChart::MouseMoved(QMouseEvent* event) {
    const QPoint p = WidgetToChart(event->position());
    const int x = p.x(), y = p.y();
    if (IsDragMode(fMouseAction)) {
        // A drag starts with the first move after the left button went down and ends with the
        // first move after it was released.
        if (!(event->buttons() & Qt::LeftButton)) {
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

void TRChart::StartDrag(int x, int y) {
    fDragStartX = x;
    fDragStartY = y;
    for (int i = 0; i < kMaxLayers; ++i) {
        const TScalePropsHoriz* sx = fScaleX[std::size_t(i)].get();
        const TScalePropsVert* sy = fScaleY[std::size_t(i)].get();
        fStartRanges[std::size_t(i)] = {sx->RangeLow(), sx->RangeHigh(), sy->RangeLow(),
                                        sy->RangeHigh()};
    }
    if (fMouseAction == maDragCrossH) SelectCrossHair(x, y);
    if (fMouseAction == maDragLabel) SelectTextLabel(x, y);
    fDragActive = true;
}

void TRChart::PanStep(int x, int y) {
    if (!InPlotArea(x, y)) return;
    const QSize size = ChartSize();
    const int pw = size.width() - fLRim - fRRim - fShadowWidth;
    const int ph = size.height() - fTRim - fBRim - fShadowWidth;
    {
        TPaintLockGuard lock(*this);
        for (int layer = 1; layer <= kMaxLayers; ++layer) {
            if (!MarkLayer(layer)) continue;
            const TStartRange& s = fStartRanges[std::size_t(layer - 1)];
            const TScalePropsHoriz* sx = ScaleX(layer);
            const TScalePropsVert* sy = ScaleY(layer);
            const TAxisRange curX{sx->RangeLow(), sx->RangeHigh()};
            const TAxisRange curY{sy->RangeLow(), sy->RangeHigh()};
            TAxisRange nx =
                PanRangeX({s.XLow, s.XHigh}, curX, x - fDragStartX, pw, sx->Logarithmic());
            TAxisRange ny =
                PanRangeY({s.YLow, s.YHigh}, curY, y - fDragStartY, ph, sy->Logarithmic());
            if (fMouseAction == maPanHoriz || !UsableRange(ny, sy->Logarithmic())) ny = curY;
            if (fMouseAction == maPanVert || !UsableRange(nx, sx->Logarithmic())) nx = curX;
            SetLayerRange(layer, nx.Low, nx.High, ny.Low, ny.High);
        }
    }
    if (OnZoomPan) OnZoomPan(this);
}

void TRChart::ZoomDragStep(int x, int y) {
    if (!InPlotArea(x, y)) return;
    const QSize size = ChartSize();
    const double q = ZoomDragFactorX(x - fDragStartX, size.width());
    const double m = fIsometric ? q : ZoomDragFactorY(y - fDragStartY, size.height());
    {
        TPaintLockGuard lock(*this);
        for (int layer = 1; layer <= kMaxLayers; ++layer) {
            if (!MarkLayer(layer)) continue;
            const TStartRange& s = fStartRanges[std::size_t(layer - 1)];
            const TScalePropsHoriz* sx = ScaleX(layer);
            const TScalePropsVert* sy = ScaleY(layer);
            TAxisRange nx = ZoomAboutCentre({s.XLow, s.XHigh}, q);
            TAxisRange ny = ZoomAboutCentre({s.YLow, s.YHigh}, m);
            // A zoom never collapses an axis: a span that would vanish keeps its range.
            if (!UsableRange(nx, sx->Logarithmic())) nx = {sx->RangeLow(), sx->RangeHigh()};
            if (!UsableRange(ny, sy->Logarithmic())) ny = {sy->RangeLow(), sy->RangeHigh()};
            SetLayerRange(layer, nx.Low, nx.High, ny.Low, ny.High);
        }
    }
    if (OnZoomPan) OnZoomPan(this);
}

void TRChart::SelectCrossHair(int x, int y) {
    fSelectedCrossHair = 1;
    double best = 1.7e308;
    for (int i = 1; i <= 4; ++i) {
        const TCrossHair& h = fCrossHairs[std::size_t(i - 1)];
        int px = 0, py = 0;
        DataToPixel(h.Layer(), h.PosX(), h.PosY(), px, py);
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

void TRChart::SelectTextLabel(int x, int y) {
    fSelectedTextLabel = 1;
    double best = 1.7e308;
    for (int i = 1; i <= kChartTextLabels; ++i) {
        const TTextLabel& t = *fTextLabels[std::size_t(i - 1)];
        if (t.Mode() == tlOff) continue;
        int ax = 0, ay = 0;
        if (t.AttachToData()) {
            DataToPixel(t.Layer(), t.PosX(), t.PosY(), ax, ay);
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

void TRChart::CrossHairStep(int x, int y) {
    TCrossHair& h = fCrossHairs[std::size_t(fSelectedCrossHair - 1)];
    double dx = 0, dy = 0;
    PixelToData(h.Layer(), x, y, dx, dy);
    {
        // Both setters ask for a repaint; the lock makes it one.
        TPaintLockGuard lock(*this);
        h.SetPosX(dx);
        h.SetPosY(dy);
    }
    if (OnCrossHairMove) OnCrossHairMove(this, &h);
}

void TRChart::TextLabelStep(int x, int y) {
    TTextLabel& t = *fTextLabels[std::size_t(fSelectedTextLabel - 1)];
    double dx = 0, dy = 0;
    PixelToData(t.Layer(), x, y, dx, dy);
    // The position is written without the label's change notification; the chart paints once.
    if (t.AttachToData())
        t.SetPosDirect(dx, dy);
    else
        t.SetPosDirect(x, y);
    Paint();
    if (OnTextLabelMove) OnTextLabelMove(this, &t);
}

void TRChart::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (fMouseAction != maZoomWind && fMouseAction != maZoomWindPos) return;
    const QPoint p = WidgetToChart(event->position());
    if (event->button() != Qt::LeftButton || fZoomWindowActive || !InPlotArea(p.x(), p.y())) return;
    fZoomWindowActive = true;
    fZoomX1 = fZoomX2 = p.x();
    fZoomY1 = fZoomY2 = p.y();
}

void TRChart::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Releasing the left button ends a drag at once: a new press without a move in between
    // must start a new drag, not continue the old one from its start.
    if (event->button() == Qt::LeftButton) fDragActive = false;
    if (fZoomWindowActive) ZoomWindowRelease(event->button());
}

void TRChart::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    fScreenCursor.Show(TChartCursor::Default);
}

// The zoom rectangle is drawn in exclusive-or mode straight onto the screen image, which
// paintEvent only blits: drawing it a second time restores the pixels, so showing, moving and
// removing it never repaints the chart. (A widget cannot be drawn on outside paintEvent.)
void TRChart::XorZoomRect(int x1, int y1, int x2, int y2) {
    if (fScreen.isNull()) return;
    TCanvas c(&fScreen);
    if (RenderScale() != 1) c.SetScale(RenderScale());
    c.SetPenMode(pmXor);
    c.SetPenColor(TColor(0xFFFFFF));
    c.SetPenWidth(1);
    c.SetPenStyle(psSolid);
    c.SetBrushStyle(bsClear);
    // Like every rectangle, the zoom rectangle leaves out its right and bottom edge, whichever
    // way it was dragged.
    c.Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    c.SetPenMode(pmCopy);
    c.SetBrushStyle(bsSolid);
    c.Flush();
    update();
}

void TRChart::ToggleZoomRect() {
    if (fZoomX2 != fZoomX1 || fZoomY2 != fZoomY1) XorZoomRect(fZoomX1, fZoomY1, fZoomX2, fZoomY2);
}

void TRChart::EraseZoomRect() {
    // A paint in between (new data, a resize) has replaced the screen image and the rectangle
    // with it; drawing it again would then leave it behind instead of removing it.
    if (fZoomRectPaint == fPaintCount) ToggleZoomRect();
}

void TRChart::ZoomWindowMove(int x, int y) {
    const QSize size = ChartSize();
    x = std::clamp(x, fLRim, std::max(fLRim, size.width() - fRRim - fShadowWidth));
    if (fIsometric) y = SquareCornerY(fZoomX1, fZoomY1, x, y);
    y = std::clamp(y, fTRim, std::max(fTRim, size.height() - fBRim - fShadowWidth));
    EraseZoomRect();
    // The start point alone shows no rectangle.
    fZoomX2 = x;
    fZoomY2 = y;
    ToggleZoomRect();
    fZoomRectPaint = fPaintCount;
}

void TRChart::ZoomWindowRelease(Qt::MouseButton button) {
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    fZoomWindowActive = false;
    // Without a rectangle to zoom to, the view stays as it is.
    if (button == Qt::RightButton || fZoomX1 == fZoomX2 || fZoomY1 == fZoomY2) {
        EraseZoomRect();
        return;
    }
    {
        TPaintLockGuard lock(*this);
        for (int layer = 1; layer <= kMaxLayers; ++layer) {
            if (!MarkLayer(layer)) continue;
            double ax = 0, ay = 0, bx = 0, by = 0;
            PixelToData(layer, fZoomX1, fZoomY1, ax, ay);
            PixelToData(layer, fZoomX2, fZoomY2, bx, by);
            const TScalePropsHoriz* sx = ScaleX(layer);
            const TScalePropsVert* sy = ScaleY(layer);
            if (fMouseAction == maZoomWindPos) {
                KeepAxisDirection(ax, bx, sx->RangeLow(), sx->RangeHigh());
                KeepAxisDirection(ay, by, sy->RangeLow(), sy->RangeHigh());
            }
            if (!UsableRange({ax, bx}, sx->Logarithmic()) ||
                !UsableRange({ay, by}, sy->Logarithmic()))
                continue;
            SetLayerRange(layer, ax, bx, ay, by);
        }
    }
    // The paint of the unlock replaced the screen image, rectangle included; under a lock held
    // by the application there is no paint, so the rectangle is removed here.
    if (fPaintLocked) EraseZoomRect();
    if (OnZoomPan) OnZoomPan(this);
}

void TRChart::UpdateMouseCursor(int x, int y) {
    // The cursor is the screen's: set application-wide while the mouse is over the plot area,
    // the default cursor again outside it.
    if (!InPlotArea(x, y) || fMouseCursorFixed)
        fScreenCursor.Show(TChartCursor::Default);
    else
        fScreenCursor.Show(ChartCursorOfMode(fMouseAction));
}

void TRChart::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown) {
        OnKeyDown(this, event->key(), event->modifiers());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TRChart::event(QEvent* event) {
    // A hidden chart is no longer under the mouse: its cursor goes.
    if (event->type() == QEvent::Hide) fScreenCursor.Show(TChartCursor::Default);
    // Arrow keys and tab belong to the chart, not to the dialogue's focus navigation, while the
    // chart has a key handler; without one, Tab moves on as everywhere else, so that a keyboard
    // user who reached the chart can leave it again.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!OnKeyDown) break;
            keyPressEvent(key);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            keyPressEvent(key);
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}
