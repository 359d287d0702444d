// TRChart: axes, layers and layout - the 16 pairs of axis settings with their engines, the
// mapping between data and pixels, joined layers, rims, resizing and the standard layouts.

#include "rchart/RChart.h"

#include "scale/Scale.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {

// Default colour of layer n's axes (index n - 1).
constexpr std::array<TColor, TRChart::kMaxLayers> kLayerColors = {
    clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
    clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

} // namespace

// --- Construction of the axes -------------------------------------------------------------------

void TRChart::CreateAxes() {
    for (int i = 0; i < kMaxLayers; ++i) {
        const int n = i + 1;
        const bool odd = n % 2 == 1;
        auto x = std::make_unique<TScalePropsHoriz>();
        x->SetColorScale(kLayerColors[i]);
        x->SetScaleLocation(odd ? slBottom : slTop);
        x->SetScalePos((i / 2) * 30);
        x->SetOwner(this);
        x->OnChange = [this](TScaleProps*) { AxisChanged(); };
        auto y = std::make_unique<TScalePropsVert>();
        y->SetColorScale(kLayerColors[i]);
        y->SetScaleLocation(odd ? slLeft : slRight);
        y->SetScalePos((i / 2) * 50);
        y->SetOwner(this);
        y->OnChange = [this](TScaleProps*) { AxisChanged(); };
        fScaleX[i] = std::move(x);
        fScaleY[i] = std::move(y);

        for (TScale** slot : {&fEngineX[i], &fEngineY[i]}) {
            // An internal engine, not a component of its own: no name.
            auto* engine = new TScale(this);
            engine->setObjectName(QString());
            engine->SetSuspended(true);
            engine->SetEmbedded(true);
            engine->SetBounds(0, 0, ChartSize().width(), ChartSize().height());
            engine->SetTransparent(true);
            engine->SetFrameStyle(fsNone);
            engine->SetColorBackGnd(fWindColor);
            engine->SetExternalCanvas(&fWindowBuffer.Canvas(), 0, 0);
            engine->OnScaleTickDrawn = [this](QObject*, TCanvas*& canvas, TScaleType type,
                                              double pos, int chartX, int chartY) {
                if (OnScaleTickDrawn) OnScaleTickDrawn(this, canvas, type, pos, chartX, chartY);
            };
            *slot = engine;
        }
    }
}

// --- Mapping ------------------------------------------------------------------------------------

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

void TRChart::CalcScaling() {
    if (Loading()) return;
    const TChartGeometry g = Geometry();
    for (int i = 0; i < kMaxLayers; ++i) {
        const TScaleProps& x = *fScaleX[i];
        const TScaleProps& y = *fScaleY[i];
        CalcLayerScaling(fScalings[i], g, x.RangeLow(), x.RangeHigh(), x.Logarithmic(),
                         y.RangeLow(), y.RangeHigh(), y.Logarithmic());
    }
}

void TRChart::DataToPixel(int layer, double x, double y, int& px, int& py) const {
    MapDataToPixel(fScalings[LayerIndex(layer)], Geometry(), x, y, px, py);
}

void TRChart::PixelToData(int layer, int px, int py, double& x, double& y) const {
    MapPixelToData(fScalings[LayerIndex(layer)], px, py, x, y);
}

// --- Engines ------------------------------------------------------------------------------------

void TRChart::SyncScale(TScale* engine, TScaleProps* props) {
    if (!engine || !props) return;
    // The engine is as large as the control; the margin across the axis puts its axis line
    // ScalePos pixels outside the plot area.
    const int pos = props->ScalePos();
    const QSize size = ChartSize();
    const int width = size.width(), height = size.height();
    if (auto* h = dynamic_cast<TScalePropsHoriz*>(props)) {
        if (h->ScaleLocation() == slTop) {
            engine->SetScaleType(sctXB);
            engine->SetMarginBottom(pos + height - fTRim - 1);
        } else {
            engine->SetScaleType(sctXT);
            engine->SetMarginTop(pos + height - fBRim - fShadowWidth);
        }
    } else if (auto* v = dynamic_cast<TScalePropsVert*>(props)) {
        if (v->ScaleLocation() == slRight) {
            engine->SetScaleType(sctYL);
            engine->SetMarginLeft(pos + width - fRRim - fShadowWidth);
        } else {
            engine->SetScaleType(sctYR);
            engine->SetMarginRight(pos + width - fLRim - 1);
        }
    }
    engine->SetRangeLow(props->RangeLow());
    engine->SetRangeHigh(props->RangeHigh());
    engine->SetVisible(props->Visible());
    engine->SetCaption(props->Caption());
    engine->SetCaptionPosX(props->CaptionPosX());
    engine->SetCaptionPosY(props->CaptionPosY());
    engine->SetCaptionAlignment(props->CaptionAlignment());
    engine->SetCaptionAnchor(props->CaptionAnchor());
    engine->SetColorScale(props->ColorScale());
    engine->SetDecPlaces(props->DecPlaces());
    engine->SetLogarithmic(props->Logarithmic());
    engine->SetLabelType(props->LabelType());
    engine->SetShortTicks(props->ShortTicks());
    engine->SetMinTicks(props->MinTicks());
    engine->SetScaleInscript(props->ScaleInscript());
    engine->SetUserTickText(props->UserTickText());
    // The axis colour overrides the font's own colour. Fonts are copied only when they differ:
    // a font copy rebuilds the platform font.
    if (!engine->Font().SameFace(props->Font()) || engine->Font().Color() != props->ColorScale()) {
        TFont font = props->Font();
        font.SetColor(props->ColorScale());
        engine->SetFont(font);
    }
    engine->SetDateFormat(props->DateFormat());
}

void TRChart::SetEngineRimMargins(TScale* engine, bool horizontal) {
    if (horizontal) {
        engine->SetMarginLeft(fLRim);
        engine->SetMarginRight(fRRim + fShadowWidth - 1);
    } else {
        engine->SetMarginTop(fTRim);
        engine->SetMarginBottom(fBRim + fShadowWidth - 1);
    }
}

void TRChart::PlaceEngines() {
    ++fAxisRefreshQuiet;
    const QSize size = ChartSize();
    for (int n = 1; n <= kMaxLayers; ++n) {
        if (fIsometric) MakeIsometric(n);
        for (bool horizontal : {true, false}) {
            TScale* engine = horizontal ? fEngineX[n - 1] : fEngineY[n - 1];
            SyncScale(engine, horizontal ? static_cast<TScaleProps*>(fScaleX[n - 1].get())
                                         : fScaleY[n - 1].get());
            if (engine->width() != size.width() || engine->height() != size.height())
                engine->SetBounds(0, 0, size.width(), size.height());
            SetEngineRimMargins(engine, horizontal);
        }
    }
    --fAxisRefreshQuiet;
    fPlacedSize = this->size();
}

void TRChart::AxisChanged() {
    // While loading or during a layout the scales are refreshed once at the end.
    if (fAxisRefreshQuiet > 0 || Loading()) return;
    RefreshScales();
}

void TRChart::RefreshScales() {
    TPaintLockGuard lock(*this); // one paint at the end instead of one per layer
    for (int i = 0; i < kMaxLayers; ++i) {
        SyncScale(fEngineX[i], fScaleX[i].get());
        SyncScale(fEngineY[i], fScaleY[i].get());
    }
    for (int n = 1; n <= kMaxLayers; ++n)
        SetLayerRange(n, fScaleX[n - 1]->RangeLow(), fScaleX[n - 1]->RangeHigh(),
                      fScaleY[n - 1]->RangeLow(), fScaleY[n - 1]->RangeHigh());
}

// --- Layer ranges and joins ---------------------------------------------------------------------

void TRChart::ApplyLayerRange(int layer, double xl, double xh, double yl, double yh) {
    const int i = LayerIndex(layer);
    // Taken as given, except that no axis can show a bound that is not a finite number: such a
    // bound keeps its current value.
    auto keep = [](double v, double current) { return std::isfinite(v) ? v : current; };
    TScaleProps& x = *fScaleX[i];
    TScaleProps& y = *fScaleY[i];
    x.SetRangeDirect(keep(xl, x.RangeLow()), keep(xh, x.RangeHigh()));
    y.SetRangeDirect(keep(yl, y.RangeLow()), keep(yh, y.RangeHigh()));
    SyncScale(fEngineX[i], fScaleX[i].get());
    SyncScale(fEngineY[i], fScaleY[i].get());
    CalcScaling();
}

void TRChart::SetLayerRange(int layer, double xl, double xh, double yl, double yh) {
    TPaintLockGuard lock(*this);
    const int n = LayerIndex(layer) + 1;
    // A joined axis cannot be moved by itself: it keeps its range.
    if (fJointLayers.XControlledBy(n) != n) {
        xl = fScaleX[n - 1]->RangeLow();
        xh = fScaleX[n - 1]->RangeHigh();
    }
    if (fJointLayers.YControlledBy(n) != n) {
        yl = fScaleY[n - 1]->RangeLow();
        yh = fScaleY[n - 1]->RangeHigh();
    }
    ApplyLayerRange(n, xl, xh, yl, yh);
    for (int m = 1; m <= kMaxLayers; ++m) {
        if (m == n) continue;
        const int cx = fJointLayers.XControlledBy(m);
        const int cy = fJointLayers.YControlledBy(m);
        if (cx != n && cy != n) continue;
        ApplyLayerRange(m, fScaleX[cx - 1]->RangeLow(), fScaleX[cx - 1]->RangeHigh(),
                        fScaleY[cy - 1]->RangeLow(), fScaleY[cy - 1]->RangeHigh());
    }
}

void TRChart::Joined(int n) {
    // The joined layer takes its controllers' ranges (an unjoined axis keeps its own).
    const int cx = fJointLayers.XControlledBy(n);
    const int cy = fJointLayers.YControlledBy(n);
    ApplyLayerRange(n, fScaleX[cx - 1]->RangeLow(), fScaleX[cx - 1]->RangeHigh(),
                    fScaleY[cy - 1]->RangeLow(), fScaleY[cy - 1]->RangeHigh());
}

void TRChart::SetPaintLocked(bool v) {
    const bool wasLocked = fPaintLocked;
    fPaintLocked = v;
    if (wasLocked && !v) Paint();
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

void TRChart::MakeIsometric(int layer) {
    const TChartGeometry g = Geometry();
    const int w = g.PlotW(), h = g.PlotH();
    if (w < 0 || h < 0) return; // no plot area to keep isometric
    TScaleProps& x = *fScaleX[LayerIndex(layer)];
    TScaleProps& y = *fScaleY[LayerIndex(layer)];
    const long double span = (long double)x.RangeHigh() - x.RangeLow();
    y.SetRangeHigh(double(y.RangeLow() + span * (h + 1) / (w + 1) * fAspectRatio));
}

void TRChart::SetIsometric(bool v) {
    fIsometric = v;
    if (!v) return;
    PlaceEngines(); // makes every layer isometric and synchronises the engines
    CalcScaling();
    RequestRepaint();
}

// --- Standard layouts ---------------------------------------------------------------------------

void TRChart::SetStandardLayout(TrcLayout v) {
    TPaintLockGuard lock(*this);
    const TLayoutRow& row = LayoutRow(v);
    ++fAxisRefreshQuiet; // the engines are synchronised once at the end
    SetBRim(row.BRim);
    SetTRim(row.TRim);
    SetLRim(row.LRim);
    SetRRim(row.RRim);
    SetCaptionPosX(row.CaptionPosX);
    SetCaptionPosY(row.CaptionPosY);
    SetCaptionAlignment(row.CaptionAlignment);
    SetCaptionAnchorHoriz(row.CaptionAnchorHoriz);
    SetCaptionAnchorVert(row.CaptionAnchorVert);
    auto apply = [](TScaleProps& props, const TLayoutAxis& a) {
        props.SetCaptionPosX(a.CaptionPosX);
        props.SetCaptionPosY(a.CaptionPosY);
        props.SetCaptionAlignment(a.CaptionAlignment);
        props.SetCaptionAnchor(a.CaptionAnchor);
        props.SetScalePos(a.ScalePos);
        props.SetVisible(a.Visible);
    };
    for (int i = 0; i < 4; ++i) {
        fScaleX[i]->SetScaleLocation(TScaleLocationHoriz(row.X[i].Location));
        apply(*fScaleX[i], row.X[i]);
        fScaleY[i]->SetScaleLocation(TScaleLocationVert(row.Y[i].Location));
        apply(*fScaleY[i], row.Y[i]);
    }
    for (int i = 4; i < kMaxLayers; ++i) {
        fScaleX[i]->SetVisible(false);
        fScaleY[i]->SetVisible(false);
    }
    --fAxisRefreshQuiet;
    for (int i = 0; i < kMaxLayers; ++i) {
        SyncScale(fEngineX[i], fScaleX[i].get());
        SyncScale(fEngineY[i], fScaleY[i].get());
    }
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
