// TAxisSet: the 16 pairs of axis settings with their engines, the mapping between data and
// pixels, layer ranges and joins, isometric scaling and the axis part of the standard layouts.

#include "rchart/AxisSet.h"

#include "scale/Scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Default colour of layer n's axes (index n - 1).
constexpr std::array<TColor, TAxisSet::kLayers> kLayerColors = {
    clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
    clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

// Height of a screen pixel relative to its width, from the primary screen's physical
// resolution; 1 when the platform does not know it (e.g. headless).
double ScreenAspectRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    const double dpiX = screen->physicalDotsPerInchX();
    const double dpiY = screen->physicalDotsPerInchY();
    if (!(dpiX > 0) || !(dpiY > 0) || !std::isfinite(dpiX) || !std::isfinite(dpiY)) return 1;
    return dpiX / dpiY;
}

} // namespace

// --- Construction -------------------------------------------------------------------------------

TAxisSet::TAxisSet(QWidget* parent, const TComponent* owner,
                   std::function<TChartGeometry()> geometry, TCanvas* canvas, TColor background)
    : fGeometry(std::move(geometry)), fOwner(owner) {
    fJointLayers.OnJoined = [this](TJointLayers*, int n) { FollowControllers(n); };
    fAspectRatio = ScreenAspectRatio();
    const TChartGeometry g = fGeometry();
    for (int i = 0; i < kLayers; ++i) {
        const int n = i + 1;
        const bool odd = n % 2 == 1;
        auto x = std::make_unique<TScalePropsHoriz>();
        x->SetColorScale(kLayerColors[i]);
        x->SetScaleLocation(odd ? slBottom : slTop);
        x->SetScalePos((i / 2) * 30);
        x->SetOwner(owner);
        x->OnChange = [this](TScaleProps* axis) { AxisChanged(axis); };
        auto y = std::make_unique<TScalePropsVert>();
        y->SetColorScale(kLayerColors[i]);
        y->SetScaleLocation(odd ? slLeft : slRight);
        y->SetScalePos((i / 2) * 50);
        y->SetOwner(owner);
        y->OnChange = [this](TScaleProps* axis) { AxisChanged(axis); };
        fScaleX[i] = std::move(x);
        fScaleY[i] = std::move(y);

        for (TScale** slot : {&fEngineX[i], &fEngineY[i]}) {
            // An internal engine, not a component of its own: no name.
            auto* engine = new TScale(parent);
            engine->setObjectName(QString());
            engine->SetSuspended(true);
            engine->SetEmbedded(true);
            engine->SetBounds(0, 0, g.Width, g.Height);
            engine->SetTransparent(true);
            engine->SetFrameStyle(fsNone);
            engine->SetColorBackGnd(background);
            engine->SetExternalCanvas(canvas, 0, 0);
            *slot = engine;
        }
    }
}

TAxisSet::~TAxisSet() {
    for (TScale*& engine : fEngineX) delete std::exchange(engine, nullptr);
    for (TScale*& engine : fEngineY) delete std::exchange(engine, nullptr);
}

void TAxisSet::AxisChanged(const TScaleProps* axis) {
    // While loading or during a compound change the scales are refreshed once at the end.
    if (fQuiet > 0 || (fOwner && fOwner->Loading())) return;
    if (OnAxisChanged) OnAxisChanged(ShowsInPlotAreaOnly(axis));
}

bool TAxisSet::ShowsInPlotAreaOnly(const TScaleProps* axis) const {
    for (int i = 0; i < kLayers; ++i) {
        const bool horizontal = fScaleX[i].get() == axis;
        if (!horizontal && fScaleY[i].get() != axis) continue;
        // A hidden engine draws nothing: its settings matter only through the mapping. Its
        // visibility is the one drawn last (the engine is synchronised after this write).
        const TScale* engine = horizontal ? fEngineX[i] : fEngineY[i];
        if (axis->Visible() || engine->Visible()) return false;
        // Axes of other layers that follow this one change with it, and may be shown.
        const int n = i + 1;
        for (int m = 1; m <= kLayers; ++m) {
            if (m == n) continue;
            const int controller =
                horizontal ? fJointLayers.XControlledBy(m) : fJointLayers.YControlledBy(m);
            if (controller == n) return false;
        }
        return true;
    }
    return false;
}

// --- Mapping ------------------------------------------------------------------------------------

void TAxisSet::CalcScaling() {
    if (fScalingHeld > 0 || (fOwner && fOwner->Loading())) return;
    const TChartGeometry g = fGeometry();
    for (int i = 0; i < kLayers; ++i) {
        const TScaleProps& x = *fScaleX[i];
        const TScaleProps& y = *fScaleY[i];
        CalcLayerScaling(fScalings[i], g, x.RangeLow(), x.RangeHigh(), x.Logarithmic(),
                         y.RangeLow(), y.RangeHigh(), y.Logarithmic());
    }
}

// --- Engines ------------------------------------------------------------------------------------

void TAxisSet::SyncScale(TScale* engine, TScaleProps* props) {
    if (!engine || !props) return;
    // The engine is as large as the chart; the margin across the axis puts its axis line
    // ScalePos pixels outside the plot area.
    const int pos = props->ScalePos();
    const TChartGeometry g = fGeometry();
    const int width = g.Width, height = g.Height;
    if (auto* h = dynamic_cast<TScalePropsHoriz*>(props)) {
        if (h->ScaleLocation() == slTop) {
            engine->SetScaleType(sctXB);
            engine->SetMarginBottom(pos + height - g.TRim - 1);
        } else {
            engine->SetScaleType(sctXT);
            engine->SetMarginTop(pos + height - g.BRim - g.ShadowWidth);
        }
    } else if (auto* v = dynamic_cast<TScalePropsVert*>(props)) {
        if (v->ScaleLocation() == slRight) {
            engine->SetScaleType(sctYL);
            engine->SetMarginLeft(pos + width - g.RRim - g.ShadowWidth);
        } else {
            engine->SetScaleType(sctYR);
            engine->SetMarginRight(pos + width - g.LRim - 1);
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

void TAxisSet::SyncEngines() {
    for (int i = 0; i < kLayers; ++i) {
        SyncScale(fEngineX[i], fScaleX[i].get());
        SyncScale(fEngineY[i], fScaleY[i].get());
    }
}

void TAxisSet::PlaceEngines() {
    TQuiet quiet(*this); // isometric ranges are written through the axes' own setters
    const TChartGeometry g = fGeometry();
    for (int n = 1; n <= kLayers; ++n) {
        if (fIsometric) MakeIsometric(n);
        for (bool horizontal : {true, false}) {
            TScale* engine = horizontal ? fEngineX[n - 1] : fEngineY[n - 1];
            SyncScale(engine, horizontal ? static_cast<TScaleProps*>(fScaleX[n - 1].get())
                                         : fScaleY[n - 1].get());
            if (engine->width() != g.Width || engine->height() != g.Height)
                engine->SetBounds(0, 0, g.Width, g.Height);
            // The margins along the axis keep the engine's axis as long as the plot area.
            if (horizontal) {
                engine->SetMarginLeft(g.LRim);
                engine->SetMarginRight(g.RRim + g.ShadowWidth - 1);
            } else {
                engine->SetMarginTop(g.TRim);
                engine->SetMarginBottom(g.BRim + g.ShadowWidth - 1);
            }
        }
    }
}

void TAxisSet::PaintEngines() {
    // Hidden axes leave the canvas unchanged.
    for (TScale* engine : fEngineX) engine->PaintNow();
    for (TScale* engine : fEngineY) engine->PaintNow();
}

// --- Layer ranges and joins ---------------------------------------------------------------------

void TAxisSet::ApplyLayerRange(int layer, double xl, double xh, double yl, double yh) {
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

void TAxisSet::SetLayerRange(int layer, double xl, double xh, double yl, double yh) {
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
    for (int m = 1; m <= kLayers; ++m) {
        if (m == n) continue;
        const int cx = fJointLayers.XControlledBy(m);
        const int cy = fJointLayers.YControlledBy(m);
        if (cx != n && cy != n) continue;
        ApplyLayerRange(m, fScaleX[cx - 1]->RangeLow(), fScaleX[cx - 1]->RangeHigh(),
                        fScaleY[cy - 1]->RangeLow(), fScaleY[cy - 1]->RangeHigh());
    }
}

void TAxisSet::RefreshScales() {
    SyncEngines();
    // The mapping follows the ranges once, when all of them are in place.
    ++fScalingHeld;
    for (int n = 1; n <= kLayers; ++n)
        SetLayerRange(n, fScaleX[n - 1]->RangeLow(), fScaleX[n - 1]->RangeHigh(),
                      fScaleY[n - 1]->RangeLow(), fScaleY[n - 1]->RangeHigh());
    --fScalingHeld;
    CalcScaling();
}

void TAxisSet::FollowControllers(int n) {
    const int cx = fJointLayers.XControlledBy(n);
    const int cy = fJointLayers.YControlledBy(n);
    ApplyLayerRange(n, fScaleX[cx - 1]->RangeLow(), fScaleX[cx - 1]->RangeHigh(),
                    fScaleY[cy - 1]->RangeLow(), fScaleY[cy - 1]->RangeHigh());
}

// --- Isometric scaling --------------------------------------------------------------------------

void TAxisSet::MakeIsometric(int layer) {
    const TChartGeometry g = fGeometry();
    const int w = g.PlotW(), h = g.PlotH();
    if (w < 0 || h < 0) return; // no plot area to keep isometric
    TScaleProps& x = *fScaleX[LayerIndex(layer)];
    TScaleProps& y = *fScaleY[LayerIndex(layer)];
    const long double span = (long double)x.RangeHigh() - x.RangeLow();
    y.SetRangeHigh(double(y.RangeLow() + span * (h + 1) / (w + 1) * fAspectRatio));
}

// --- Standard layouts ---------------------------------------------------------------------------

void TAxisSet::ApplyLayout(const TLayoutRow& row) {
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
    for (int i = 4; i < kLayers; ++i) {
        fScaleX[i]->SetVisible(false);
        fScaleY[i]->SetVisible(false);
    }
}
