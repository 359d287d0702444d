// TRChart: construction, destruction and the appearance properties.

#include "rchart/RChart.h"

#include "rchart/ChartAccessible.h"
#include "scale/Scale.h"

// Builds the sub-objects and hooks their change callbacks to RequestRepaint. fPaintLocked starts
// set, so no hook or layout step below paints until the last line.
TRChart::TRChart(QWidget* parent) : QWidget(parent) {
    fClassVisible.set();
    fLayerVisible.set();

    // Cross-hair n (1..4) is put on layer n.
    for (int n = 1; n <= 4; ++n) {
        TCrossHair& hair = fCrossHairs[n - 1];
        hair.SetLayer(n);
        hair.OnChange = [this](TCrossHair*) { RequestRepaint(); };
    }
    for (auto& label : fTextLabels) {
        // Every label is built with the chart's font.
        label = std::make_unique<TTextLabel>(fFont);
        label->OnChange = [this](TTextLabel*) { RequestRepaint(); };
    }
    fBackGroundImg.OnChange = [this](TBakGndImg*) { RequestRepaint(); };
    fFont.OnChange = [this](TFont*) { RequestRepaint(); };
    fImageBuffer.SetSize(10, 10);

    resize(280, 200);
    // The axis set reads the geometry through a callback, so it always sees the chart's current
    // rims and size; it draws on the window buffer's canvas.
    fAxes = std::make_unique<TAxisSet>(
        this, this, [this] { return Geometry(); }, &fWindowBuffer.Canvas(), fWindColor);
    // A write to any axis refreshes all of them, with one paint.
    fAxes->OnAxisChanged = [this](bool plotAreaOnly) { AxisChanged(plotAreaOnly); };
    fAxes->JointLayers().OnChange = [this](TJointLayers*) { RequestRepaint(); };
    // Each layer's X and Y engines forward tick events with the chart as sender. OnScaleTickDrawn
    // is tested at each call, so a handler assigned after construction still receives them.
    for (int n = 1; n <= kMaxLayers; ++n) {
        for (TScale* engine : {EngineX(n), EngineY(n)}) {
            engine->OnScaleTickDrawn = [this](QObject*, TCanvas*& canvas, TScaleType type,
                                              double pos, int chartX, int chartY) {
                if (OnScaleTickDrawn) OnScaleTickDrawn(this, canvas, type, pos, chartX, chartY);
            };
        }
    }
    // The layout is set first, then the engines are placed for the 280 x 200 size set above, then
    // the mapping factors are computed from them.
    SetStandardLayout(rcl_X1Bottom_Y1Left);
    PlaceEngines();
    CalcScaling();

    // Mouse tracking delivers moves with no button pressed, which the position read-out needs. The
    // chart takes the focus only on a click.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    InstallChartAccessibility();
    // Construction is done without painting; from here on repaint requests paint.
    fPaintLocked = false;
}

TRChart::~TRChart() {
    // Nobody may keep a reference to this chart: a client leaves its owner's list, and the
    // clients of an owner go on alone with a copy of the items they showed.
    if (fUseDataOf) fUseDataOf->RemoveClient(this);
    // Each client's pointer back to this chart is cleared before its list is made private.
    for (int i = 0; i < fNumClients; ++i) {
        TRChart* client = fClients[i];
        client->fUseDataOf = nullptr;
        client->fList.MakePrivate();
    }
    fNumClients = 0;
    // The axis engines draw on the window buffer; they go before it.
    fAxes.reset();
}

void TRChart::SetClassDefault(int c) {
    // The range check comes before the byte cast, so nothing is truncated; e.g. 300 leaves the old
    // default.
    if (c >= 0 && c < 255) fClassDefault = std::uint8_t(c);
}

void TRChart::SetAllocSize(int n) {
    if (n >= 1 && n <= 1000000) fAllocSize = n;
}

void TRChart::SetCurrentLayer(int layer) {
    if (layer >= 1 && layer <= kMaxLayers) fCurrentLayer = layer;
}

bool TRChart::ClassVisible(int cls) const {
    // The index is checked first because bitset's operator[] does no bounds check.
    return cls >= 0 && cls < 256 && fClassVisible[cls];
}

void TRChart::SetClassVisible(int cls, bool visible) {
    if (cls >= 0 && cls < 256) fClassVisible[cls] = visible;
}

bool TRChart::LayerVisible(int layer) const {
    // Layers count from 1 and bits from 0, so layer 16 is bit 15.
    return layer >= 1 && layer <= kMaxLayers && fLayerVisible[layer - 1];
}

void TRChart::SetLayerVisible(int layer, bool visible) {
    if (layer >= 1 && layer <= kMaxLayers) fLayerVisible[layer - 1] = visible;
}

void TRChart::SetGridStyle(GridStyleType v) {
    StoreAndRepaint(fGridStyle, v);
}

// Grid steps below -3 have no meaning; NaN is refused with them.
void TRChart::SetGridDx(double v) {
    // E.g. -3 is stored and -3.5 is ignored.
    if (v >= -3) StoreAndRepaint(fGridDx, v);
}

void TRChart::SetGridDy(double v) {
    if (v >= -3) StoreAndRepaint(fGridDy, v);
}

void TRChart::SetGridColor(TColor v) {
    StoreAndRepaint(fGridColor, v);
}
void TRChart::SetChartFrameColor(TColor v) {
    StoreAndRepaint(fChartFrameColor, v);
}
void TRChart::SetChartColor(TColor v) {
    StoreAndRepaint(fChartColor, v);
}
void TRChart::SetWindColor(TColor v) {
    StoreAndRepaint(fWindColor, v);
}
void TRChart::SetCaption(const QString& v) {
    // StoreAndRepaint compares too, but this early return also keeps an unchanged caption from
    // notifying screen readers.
    if (v == fCaption) return;
    StoreAndRepaint(fCaption, v);
    NoticeNameChanged();
}
void TRChart::SetCaptionPosX(int v) {
    StoreAndRepaint(fCaptionPosX, v);
}
void TRChart::SetCaptionPosY(int v) {
    StoreAndRepaint(fCaptionPosY, v);
}
void TRChart::SetCaptionAlignment(TAlignment v) {
    StoreAndRepaint(fCaptionAlignment, v);
}
void TRChart::SetCaptionAnchorHoriz(TCaptionAnchorHoriz v) {
    StoreAndRepaint(fCaptionAnchorHoriz, v);
}
void TRChart::SetCaptionAnchorVert(TCaptionAnchorVert v) {
    StoreAndRepaint(fCaptionAnchorVert, v);
}
void TRChart::SetShadowStyle(TShadowStyle v) {
    StoreAndRepaint(fShadowStyle, v);
}
void TRChart::SetShadowColor(TColor v) {
    StoreAndRepaint(fShadowColor, v);
}
void TRChart::SetShadowBakColor(TColor v) {
    StoreAndRepaint(fShadowBakColor, v);
}
void TRChart::SetTextFontStyle(TFontStyles v) {
    StoreAndRepaint(fTextFontStyle, v);
}
void TRChart::SetTextBkStyle(TTextBkg v) {
    StoreAndRepaint(fTextBkStyle, v);
}
void TRChart::SetTextBkColor(TColor v) {
    StoreAndRepaint(fTextBkColor, v);
}
void TRChart::SetTextAlignment(TAlignment v) {
    StoreAndRepaint(fTextAlignment, v);
}

void TRChart::SetFont(const TFont& v) {
    // The address test skips assigning the chart's own font to itself.
    if (&v != &fFont) fFont = v; // the font's OnChange repaints
}
