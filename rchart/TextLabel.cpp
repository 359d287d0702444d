/*
 * Implements the text label's property writes. Each writer stores its value and calls Changed,
 * which forwards to OnChange unless Assign is running. The constructor copies the chart's font and
 * then hooks that copy's change event to Changed, so edits through Font() or SetFont reach
 * OnChange as well.
 */
#include "TextLabel.h"

TTextLabel::TTextLabel(const TFont& chartFont) : fFont(chartFont) {
    fFont.OnChange = [this](TFont*) { Changed(); };
}

void TTextLabel::Changed() {
    // fAssigning silences the individual field writes during Assign, which then fires once at the
    // end.
    if (!fAssigning && OnChange) OnChange(this);
}

void TTextLabel::SetCaption(const QString& v) {
    fCaption = v;
    Changed();
}
void TTextLabel::SetPosX(double v) {
    fPosX = v;
    Changed();
}
void TTextLabel::SetPosY(double v) {
    fPosY = v;
    Changed();
}
void TTextLabel::SetLayer(int v) {
    // A layer outside 1..16 leaves the label unchanged and fires nothing.
    if (v < 1 || v > 16) return;
    fLayer = v;
    Changed();
}
void TTextLabel::SetAttachToData(bool v) {
    fAttachToData = v;
    Changed();
}
void TTextLabel::SetAlignment(TAlignment v) {
    fAlignment = v;
    Changed();
}
void TTextLabel::SetMode(TTxtLblMode v) {
    fMode = v;
    Changed();
}
void TTextLabel::SetColorBkg(TColor v) {
    fColorBkg = v;
    Changed();
}
void TTextLabel::SetColorBorder(TColor v) {
    fColorBorder = v;
    Changed();
}
void TTextLabel::SetColorShadow(TColor v) {
    fColorShadow = v;
    Changed();
}
void TTextLabel::SetShadowDx(int v) {
    fShadowDx = v;
    Changed();
}
void TTextLabel::SetShadowDy(int v) {
    fShadowDy = v;
    Changed();
}
void TTextLabel::SetTransparent(bool v) {
    fTransparent = v;
    Changed();
}

void TTextLabel::SetFont(const TFont& f) {
    if (&f == &fFont) return;
    fFont = f; // keeps the own OnChange, which fires Changed
}

void TTextLabel::Assign(const TTextLabel& source) {
    if (&source == this) return;
    fAssigning = true;
    fCaption = source.fCaption;
    fPosX = source.fPosX;
    fPosY = source.fPosY;
    fLayer = source.fLayer;
    fAttachToData = source.fAttachToData;
    fAlignment = source.fAlignment;
    fMode = source.fMode;
    fColorBkg = source.fColorBkg;
    fColorBorder = source.fColorBorder;
    fColorShadow = source.fColorShadow;
    fShadowDx = source.fShadowDx;
    fShadowDy = source.fShadowDy;
    fTransparent = source.fTransparent;
    // Copying the font fires its OnChange and so calls Changed, which fAssigning keeps quiet until
    // the single call below.
    fFont = source.fFont;
    fAssigning = false;
    Changed();
}
