// TRChart: construction, destruction and the plain properties.

#include "rchart/RChart.h"

TRChart::TRChart(QWidget* parent) : QWidget(parent) {
    fClassVisible.set();
    fLayerVisible.set();
    resize(280, 200);
    // Construction is done without painting; from here on repaint requests paint.
    fPaintLocked = false;
}

TRChart::~TRChart() {
    // Nobody may keep a reference to this chart: a client leaves its owner's list, and the
    // clients of an owner go on alone with a copy of the items they showed.
    if (fUseDataOf) fUseDataOf->RemoveClient(this);
    for (int i = 0; i < fNumClients; ++i) {
        TRChart* client = fClients[i];
        client->fUseDataOf = nullptr;
        client->fList.MakePrivate();
    }
    fNumClients = 0;
}

void TRChart::SetClassDefault(int c) {
    if (c >= 0 && c < 255) fClassDefault = std::uint8_t(c);
}

void TRChart::SetAllocSize(int n) {
    if (n >= 1 && n <= 1000000) fAllocSize = n;
}

void TRChart::SetCurrentLayer(int layer) {
    if (layer >= 1 && layer <= kMaxLayers) fCurrentLayer = layer;
}

bool TRChart::ClassVisible(int cls) const {
    return cls >= 0 && cls < 256 && fClassVisible[cls];
}

void TRChart::SetClassVisible(int cls, bool visible) {
    if (cls >= 0 && cls < 256) fClassVisible[cls] = visible;
}

bool TRChart::LayerVisible(int layer) const {
    return layer >= 1 && layer <= kMaxLayers && fLayerVisible[layer - 1];
}

void TRChart::SetLayerVisible(int layer, bool visible) {
    if (layer >= 1 && layer <= kMaxLayers) fLayerVisible[layer - 1] = visible;
}
