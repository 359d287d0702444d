// TRChart: composing the picture - window, axes, chart area, items, cross-hairs - and copying it
// to the screen image; the paint lock that holds paints back during compound changes.

#include "rchart/RChart.h"

#include "platform/FocusMark.h"
#include "rchart/CrossHairPainter.h"
#include "rchart/WindowPainter.h"
#include "scale/Scale.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

bool TRChart::ChartVisible() const {
    // Charts are built and rendered before (or without) being shown on screen: only an explicit
    // hide counts as invisible.
    return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
}

bool TRChart::CanPaint() const {
    return (ChartVisible() || Designing()) && !Loading() && !fPaintLocked;
}

void TRChart::SetPaintLocked(bool v) {
    const bool wasLocked = fPaintLocked;
    fPaintLocked = v;
    if (wasLocked && !v) {
        fHeldWish = TPaintWish::None;
        Paint();
    }
}

TPaintLockGuard::TPaintLockGuard(TRChart& chart) : fChart(chart), fSaved(chart.fPaintLocked) {
    fChart.fPaintLocked = true;
}

TPaintLockGuard::~TPaintLockGuard() {
    // The guarded change asks for the whole chart, also of a hold around it.
    if (fSaved) fChart.fHeldWish = TRChart::TPaintWish::Whole;
    fChart.SetPaintLocked(fSaved);
}

TPaintHold::TPaintHold(TRChart& chart) : fChart(chart), fSaved(chart.fPaintLocked) {
    fChart.fPaintLocked = true;
}

TPaintHold::~TPaintHold() {
    if (fSaved) return; // the outer hold or lock paints
    fChart.fPaintLocked = false;
    switch (std::exchange(fChart.fHeldWish, TRChart::TPaintWish::None)) {
    case TRChart::TPaintWish::ChartArea:
        fChart.ShowChartArea();
        break;
    case TRChart::TPaintWish::Whole:
        fChart.Paint();
        break;
    case TRChart::TPaintWish::None:
        break;
    }
}

void TRChart::RequestRepaint() {
    if (fAutoRedraw || Designing()) Paint();
}

void TRChart::Paint() {
    if (!CanPaint()) {
        if (fPaintLocked) fHeldWish = TPaintWish::Whole;
        return;
    }
    // A size change the widget has not reported yet (a hidden widget gets no resize event).
    if (size() != fPlacedSize) {
        PlaceEngines();
        CalcScaling();
    }
    ++fPaintCount;
    ApplyRenderScale();
    PaintWindow();
    PaintChartBackground();
    RenderItems();
    fWindowBuffer.Canvas().DrawBitmap(fLRim, fTRim, fDataBuffer);
    DrawCrossHairsAndShow(0, 0, fWindowBuffer);
}

double TRChart::RenderScale() const {
    return (fPaintRatio > 0 ? fPaintRatio : devicePixelRatioF()) * fContentScale;
}

void TRChart::ApplyRenderScale() {
    const double k = RenderScale();
    fWindowBuffer.SetScale(k);
    fDataBuffer.SetScale(k, QPoint(fLRim, fTRim));
}

bool TRChart::DrawnAsDesigned() const {
    return fContentScale == 1 && RenderScale() == 1;
}

QSize TRChart::ScreenSize() const {
    const double k = RenderScale();
    if (DrawnAsDesigned()) return size();
    const QSize units = ChartSize();
    return QSize(int(std::llround(units.width() * k)), int(std::llround(units.height() * k)));
}

void TRChart::PaintWindow() {
    TWindowPaintSettings s;
    s.Geometry = Geometry();
    s.WindColor = fWindColor;
    s.ShadowStyle = fShadowStyle;
    s.ShadowColor = fShadowColor;
    s.ShadowBakColor = fShadowBakColor;
    s.ChartFrameColor = fChartFrameColor;
    s.Font = &fFont;
    s.Caption = fCaption;
    s.CaptionPosX = fCaptionPosX;
    s.CaptionPosY = fCaptionPosY;
    s.CaptionAlignment = fCaptionAlignment;
    s.CaptionAnchorHoriz = fCaptionAnchorHoriz;
    s.CaptionAnchorVert = fCaptionAnchorVert;
    PaintWindowBackground(fWindowBuffer, s);
    CalcScaling();
    fAxes->PaintEngines();
    if (OnScalesRendered) {
        TCanvas* canvas = &fWindowBuffer.Canvas();
        OnScalesRendered(this, canvas, 0, 0);
    }
}

void TRChart::PaintChartBackground() {
    fBackgroundPending = false;
    ApplyRenderScale();
    const TChartGeometry g = Geometry();
    ::PaintChartBackground(fDataBuffer, g.PlotW(), g.PlotH(), fChartColor, fChartFrameColor,
                           fBackGroundImg, fImageBuffer);
}

void TRChart::FillRenderContext() {
    TRenderContext& c = fContext;
    c.Geometry = Geometry();
    c.Layers = fAxes->Scalings();
    for (int i = 0; i < 256; ++i) c.ClassVisible[i] = fClassVisible[i];
    for (int i = 0; i < kMaxLayers; ++i) c.LayerVisible[i] = fLayerVisible[i];
    c.ChartColor = fChartColor;
    c.ChartFrameColor = fChartFrameColor;
    c.LineWidth = fLineWidth;
    c.GridStyle = fGridStyle;
    c.GridDx = fGridDx;
    c.GridDy = fGridDy;
    c.GridColor = fGridColor;
    c.CurrentLayer = fCurrentLayer;
    // The grid steps of 0 follow the ticks the current layer's engines drew last.
    const TScale* ex = fAxes->EngineX(fCurrentLayer);
    const TScale* ey = fAxes->EngineY(fCurrentLayer);
    c.GridTicksX.clear();
    for (int n = 1; n <= ex->NumTicks(); ++n) c.GridTicksX.push_back(ex->TickPos(n));
    c.GridTicksY.clear();
    for (int n = 1; n <= ey->NumTicks(); ++n) c.GridTicksY.push_back(ey->TickPos(n));
    c.TextBkColor = fTextBkColor;
    c.TextBkStyle = fTextBkStyle;
    c.TextAlignment = fTextAlignment;
    c.TextFontStyle = fTextFontStyle;
    c.Font = &fFont;
    for (int i = 0; i < kChartTextLabels; ++i) c.TextLabels[i] = fTextLabels[i].get();
    c.Sender = this;
    c.OnBeforeRenderData = OnBeforeRenderData;
    c.OnDataRendered = OnDataRendered;
}

void TRChart::RenderItems() {
    FillRenderContext();
    ::RenderItems(fDataBuffer.Canvas(), fList.Items(), fList.Count(), fContext);
}

void TRChart::DrawCrossHairsAndShow(int x, int y, TBitmap& buffer) {
    const TCrossHair* hairs[4] = {&fCrossHairs[0], &fCrossHairs[1], &fCrossHairs[2],
                                  &fCrossHairs[3]};
    DrawCrossHairs(buffer.Canvas(), x, y, hairs, Geometry(), fAxes->Scalings());
    ShowBuffer(x, y, buffer);
}

void TRChart::ShowChartArea() {
    if (!CanPaint()) {
        if (fPaintLocked && fHeldWish == TPaintWish::None) fHeldWish = TPaintWish::ChartArea;
        return;
    }
    // Without a complete picture on the screen (or after a size change) the whole chart paints.
    if (!fScreenValid || size() != fPlacedSize || fScreen.size() != ScreenSize()) {
        Paint();
        return;
    }
    PaintChartBackground();
    RenderItems();
    DrawCrossHairsAndShow(fLRim, fTRim, fDataBuffer);
}

void TRChart::ShowBuffer(int x, int y, TBitmap& buffer) {
    const QImage& image = buffer.Image();
    const QSize screenSize = ScreenSize();
    if (fScreen.size() != screenSize) {
        fScreen = QImage(screenSize, QImage::Format_RGB32);
        fScreen.fill(ColorToRgb(fWindColor));
        fScreenValid = false;
    }
    // The buffers and the screen image share one grid of image pixels.
    const TCanvas& grid = fWindowBuffer.Canvas();
    if (!image.isNull()) CopyImagePixels(fScreen, grid.DeviceX(x), grid.DeviceY(y), image);
    ++fShowCount;
    if (x == 0 && y == 0 && image.size() == fScreen.size()) fScreenValid = true;
    if (DrawnAsDesigned())
        update(QRect(x, y, image.width(), image.height()));
    else
        update();
}

// The rectangle goes straight onto the screen image, which paintEvent only blits: drawing it a
// second time restores the pixels, so showing, moving and removing it never repaints the chart.
// (A widget cannot be drawn on outside paintEvent.)
void TRChart::XorRectangle(int x1, int y1, int x2, int y2) {
    if (fScreen.isNull()) return;
    TCanvas c(&fScreen);
    if (RenderScale() != 1) c.SetScale(RenderScale());
    c.SetPenMode(pmXor);
    c.SetPenColor(TColor(0xFFFFFF));
    c.SetPenWidth(1);
    c.SetPenStyle(psSolid);
    c.SetBrushStyle(bsClear);
    // Like every rectangle, this one leaves out its right and bottom edge, whichever way it was
    // dragged.
    c.Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    c.SetPenMode(pmCopy);
    c.SetBrushStyle(bsSolid);
    c.Flush();
    update();
}

void TRChart::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // The picture is drawn for the surface it goes to. That is the screen, unless the chart is
    // painted into an image of another resolution (a picture of the window): the picture is
    // then drawn for that image alone.
    const QPaintDevice* surface = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const double dpr = surface ? surface->devicePixelRatioF() : devicePixelRatioF();
    const bool foreign = dpr != devicePixelRatioF();
    if (foreign) {
        fPaintRatio = dpr;
        fScreenValid = false;
    }
    if (!fScreenValid || fScreen.size() != ScreenSize()) Paint();
    if (fScreen.isNull()) {
    } else if (DrawnAsDesigned()) {
        p.drawImage(event->rect().topLeft(), fScreen, event->rect());
    } else {
        // The screen image holds the surface's own pixels: drawn at its pixel ratio, each of
        // them lands on one pixel of it.
        QImage view(fScreen.constBits(), fScreen.width(), fScreen.height(), fScreen.bytesPerLine(),
                    fScreen.format());
        view.setDevicePixelRatio(dpr);
        // Rounding to whole chart pixels can leave a sliver of the control uncovered.
        if (fScreen.width() / dpr < width() || fScreen.height() / dpr < height())
            p.fillRect(rect(), ColorToQColor(fWindColor));
        p.drawImage(QPointF(0, 0), view);
    }
    // The focus mark goes on the widget only: the screen image stays the chart's own picture.
    if (!fScreen.isNull() && hasFocus())
        PaintFocusMark(p, FocusMarkRect(), ColorToQColor(fChartFrameColor));
    if (foreign) {
        // The screen image is the screen's picture again.
        fPaintRatio = 0;
        fScreenValid = false;
        Paint();
    }
}
