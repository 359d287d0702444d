// TRChart: the chart as a control of some size - rims, resizing, content scale, isometric
// scaling, the standard layouts and loading - and what the chart asks of its axis set.

#include "rchart/RChart.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

// --- Chart pixels -------------------------------------------------------------------------------

QSize TRChart::ChartSize() const {
    if (fContentScale == 1) return size();
    return QSize(int(std::lround(width() / fContentScale)),
                 int(std::lround(height() / fContentScale)));
}

QPoint TRChart::WidgetToChart(const QPointF& p) const {
    if (fContentScale == 1) return p.toPoint();
    return QPointF(p.x() / fContentScale, p.y() / fContentScale).toPoint();
}

QPoint TRChart::ChartToWidget(const QPoint& p) const {
    if (fContentScale == 1) return p;
    return QPointF(p.x() * fContentScale, p.y() * fContentScale).toPoint();
}

void TRChart::SetContentScale(double scale) {
    if (!std::isfinite(scale)) return;
    scale = std::clamp(scale, 0.25, 16.0);
    if (scale == fContentScale) return;
    fContentScale = scale;
    SizeChanged();
}

TChartGeometry TRChart::Geometry() const {
    TChartGeometry g;
    const QSize size = ChartSize();
    g.Width = size.width();
    g.Height = size.height();
    g.LRim = fLRim;
    g.RRim = fRRim;
    g.TRim = fTRim;
    g.BRim = fBRim;
    g.ShadowWidth = fShadowWidth;
    return g;
}

// --- Axes ---------------------------------------------------------------------------------------

void TRChart::CalcScaling() {
    fAxes->CalcScaling();
}

void TRChart::DataToPixel(int layer, double x, double y, int& px, int& py) const {
    fAxes->DataToPixel(layer, x, y, px, py);
}

void TRChart::PixelToData(int layer, int px, int py, double& x, double& y) const {
    fAxes->PixelToData(layer, px, py, x, y);
}

void TRChart::PlaceEngines() {
    fAxes->PlaceEngines();
    fPlacedSize = this->size();
}

void TRChart::RefreshScales() {
    TPaintLockGuard lock(*this); // one paint at the end instead of one per layer
    fAxes->RefreshScales();
}

void TRChart::AxisChanged(bool plotAreaOnly) {
    const TPaintHold hold(*this); // one paint at the end instead of one per layer
    fAxes->RefreshScales();
    if (plotAreaOnly)
        ShowChartArea();
    else
        Paint();
}

void TRChart::ApplyLayerRange(int layer, double xl, double xh, double yl, double yh) {
    fAxes->ApplyLayerRange(layer, xl, xh, yl, yh);
}

void TRChart::SetLayerRange(int layer, double xl, double xh, double yl, double yh) {
    TPaintLockGuard lock(*this);
    fAxes->SetLayerRange(layer, xl, xh, yl, yh);
}

void TRChart::SetJointLayers(const TJointLayers& v) {
    if (&v == &fAxes->JointLayers()) return;
    fAxes->JointLayers().Assign(v);
    RequestRepaint();
}

// --- Rims, size, isometric scaling --------------------------------------------------------------

namespace {
// Rims are taken as given within the size any control can have; a stray value (say from a
// damaged stored layout) must not ask for a control, and buffers, of unbounded size.
int LimitRim(int v) {
    return std::clamp(v, -TRChart::kMaxRim, TRChart::kMaxRim);
}
} // namespace

void TRChart::SetLRim(int v) {
    v = LimitRim(v);
    if (v == fLRim) return;
    fLRim = v;
    RimChanged();
}

void TRChart::SetRRim(int v) {
    v = LimitRim(v);
    if (v == fRRim) return;
    fRRim = v;
    RimChanged();
}

void TRChart::SetTRim(int v) {
    v = LimitRim(v);
    if (v == fTRim) return;
    fTRim = v;
    RimChanged();
}

void TRChart::SetBRim(int v) {
    v = LimitRim(v);
    if (v == fBRim) return;
    fBRim = v;
    RimChanged();
}

void TRChart::SetShadowWidth(int v) {
    v = std::clamp(v, 0, 32);
    if (v == fShadowWidth) return;
    fShadowWidth = v;
    RimChanged();
}

// A rim write keeps the control's size: a plot area that becomes empty or negative maps every
// point to the middle of the control (see CalcLayerScaling) instead of growing the control.
void TRChart::RimChanged() {
    const TChartGeometry g = Geometry();
    fDataBuffer.SetSize(std::max(g.PlotW() + 1, 0), std::max(g.PlotH() + 1, 0));
    PlaceEngines();
    CalcScaling();
    RequestRepaint();
}

void TRChart::SetBounds(int left, int top, int width, int height) {
    width = std::max(width, fLRim + fRRim + fShadowWidth + 80);
    height = std::max(height, fTRim + fBRim + fShadowWidth + 20);
    setGeometry(left, top, width, height);
    // A shown widget has already handled the new size in its resize event.
    if (size() != fPlacedSize) SizeChanged();
}

void TRChart::SizeChanged() {
    PlaceEngines();
    CalcScaling();
    RequestRepaint();
    if (OnResize) OnResize(this);
}

void TRChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (size() != fPlacedSize) SizeChanged();
}

void TRChart::SetIsometric(bool v) {
    fAxes->SetIsometric(v);
    if (!v) return;
    PlaceEngines(); // makes every layer isometric and synchronises the engines
    CalcScaling();
    RequestRepaint();
}

// --- Standard layouts ---------------------------------------------------------------------------

void TRChart::SetStandardLayout(TrcLayout v) {
    TPaintLockGuard lock(*this);
    const TLayoutRow& row = LayoutRow(v);
    {
        TAxisSet::TQuiet quiet(*fAxes); // the engines are synchronised once at the end
        SetBRim(row.BRim);
        SetTRim(row.TRim);
        SetLRim(row.LRim);
        SetRRim(row.RRim);
        SetCaptionPosX(row.CaptionPosX);
        SetCaptionPosY(row.CaptionPosY);
        SetCaptionAlignment(row.CaptionAlignment);
        SetCaptionAnchorHoriz(row.CaptionAnchorHoriz);
        SetCaptionAnchorVert(row.CaptionAnchorVert);
        fAxes->ApplyLayout(row);
    }
    fAxes->SyncEngines();
    fStandardLayout = v;
}

// --- Loading ------------------------------------------------------------------------------------

void TRChart::Loaded() {
    TComponent::Loaded(); // from here on the axes check Logarithmic
    const TChartGeometry g = Geometry();
    fDataBuffer.SetSize(std::max(g.PlotW() + 1, 0), std::max(g.PlotH() + 1, 0));
    TPaintLockGuard lock(*this);
    PlaceEngines();
    RefreshScales(); // joined layers follow their controllers; one paint at the end
}
