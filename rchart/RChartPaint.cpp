// TRChart: composing the picture - window, axes, chart area, items, cross-hairs - and copying it
// to the screen image.

#include "rchart/RChart.h"

#include "platform/FocusMark.h"
#include "rchart/CrossHairPainter.h"
#include "rchart/WindowPainter.h"
#include "scale/Scale.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

bool TRChart::ChartVisible() const {
    // Charts are built and rendered before (or without) being shown on screen: only an explicit
    // hide counts as invisible.
    return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
}

bool TRChart::CanPaint() const {
    return (ChartVisible() || Designing()) && !Loading() && !fPaintLocked;
}

void TRChart::RequestRepaint() {
    if (fAutoRedraw || Designing()) Paint();
}

void TRChart::Paint() {
    if (!CanPaint()) return;
    // A size change the widget has not reported yet (a hidden widget gets no resize event).
    if (size() != fPlacedSize) {
        PlaceEngines();
        CalcScaling();
    }
    ++fPaintCount;
    PaintWindow();
    PaintChartBackground();
    RenderItems();
    const QImage& area = fDataBuffer.Image();
    if (!area.isNull()) fWindowBuffer.Canvas().Draw(fLRim, fTRim, area);
    DrawCrossHairsAndShow(0, 0, fWindowBuffer);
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
    // Hidden axes leave the buffer unchanged.
    for (TScale* engine : fEngineX) engine->PaintNow();
    for (TScale* engine : fEngineY) engine->PaintNow();
    if (OnScalesRendered) {
        TCanvas* canvas = &fWindowBuffer.Canvas();
        OnScalesRendered(this, canvas, 0, 0);
    }
}

void TRChart::PaintChartBackground() {
    fBackgroundPending = false;
    const TChartGeometry g = Geometry();
    ::PaintChartBackground(fDataBuffer, g.PlotW(), g.PlotH(), fChartColor, fChartFrameColor,
                           fBackGroundImg, fImageBuffer);
}

void TRChart::FillRenderContext() {
    TRenderContext& c = fContext;
    c.Geometry = Geometry();
    c.Layers = fScalings;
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
    const TScale* ex = fEngineX[fCurrentLayer - 1];
    const TScale* ey = fEngineY[fCurrentLayer - 1];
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
    DrawCrossHairs(buffer.Canvas(), x, y, hairs, Geometry(), fScalings);
    ShowBuffer(x, y, buffer);
}

void TRChart::ShowChartArea() {
    if (!CanPaint()) return;
    // Without a complete picture on the screen (or after a size change) the whole chart paints.
    if (!fScreenValid || size() != fPlacedSize || fScreen.size() != size()) {
        Paint();
        return;
    }
    PaintChartBackground();
    RenderItems();
    DrawCrossHairsAndShow(fLRim, fTRim, fDataBuffer);
}

void TRChart::ShowBuffer(int x, int y, TBitmap& buffer) {
    const QImage& image = buffer.Image();
    if (fScreen.size() != size()) {
        fScreen = QImage(size(), QImage::Format_RGB32);
        fScreen.fill(ColorToRgb(fWindColor));
        fScreenValid = false;
    }
    if (!image.isNull()) CopyImagePixels(fScreen, x, y, image);
    if (x == 0 && y == 0 && image.size() == fScreen.size()) fScreenValid = true;
    update(QRect(x, y, image.width(), image.height()));
}

void TRChart::paintEvent(QPaintEvent* event) {
    if (!fScreenValid || fScreen.size() != size()) Paint();
    QPainter p(this);
    if (fScreen.isNull()) return;
    p.drawImage(event->rect().topLeft(), fScreen, event->rect());
    // The focus mark goes on the widget only: the screen image stays the chart's own picture.
    if (hasFocus()) PaintFocusMark(p, FocusMarkRect(), ColorToQColor(fChartFrameColor));
}
