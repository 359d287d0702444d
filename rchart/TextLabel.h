#pragma once
// TTextLabel: one of the chart's 20 text labels, a caption of one or more lines drawn at a point
// given in data coordinates of a layer or in control pixels. Every write of a property fires
// OnChange, even of the same value; the owning chart uses it to repaint. The label's font starts
// as a copy of the chart's font, and a change of it fires OnChange too.

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Font.h"
#include "zolbase/ZolTypes.h"

#include <QString>
#include <functional>

class TTextLabel {
public:
    explicit TTextLabel(const TFont& chartFont = TFont());
    TTextLabel(const TTextLabel&) = delete; // the font's change event refers to this label
    TTextLabel& operator=(const TTextLabel&) = delete;

    // Text; a line feed (character 10) starts a new line.
    QString Caption() const { return fCaption; }
    // Anchor point: data coordinates of Layer when AttachToData, else control pixels (rounded).
    double PosX() const { return fPosX; }
    double PosY() const { return fPosY; }
    int Layer() const { return fLayer; }
    bool AttachToData() const { return fAttachToData; }
    TAlignment Alignment() const { return fAlignment; }
    TTxtLblMode Mode() const { return fMode; }
    TColor ColorBkg() const { return fColorBkg; }
    TColor ColorBorder() const { return fColorBorder; }
    TColor ColorShadow() const { return fColorShadow; }
    int ShadowDx() const { return fShadowDx; }
    int ShadowDy() const { return fShadowDy; }
    bool Transparent() const { return fTransparent; }
    TFont& Font() { return fFont; }
    const TFont& Font() const { return fFont; }

    void SetCaption(const QString& v);
    void SetPosX(double v);
    void SetPosY(double v);
    // Writes both coordinates without OnChange: a label dragged with the mouse moves with every
    // mouse move, and the chart paints once itself instead of once per coordinate.
    void SetPosDirect(double x, double y) {
        fPosX = x;
        fPosY = y;
    }
    // Layers outside 1..16 are ignored.
    void SetLayer(int v);
    void SetAttachToData(bool v);
    void SetAlignment(TAlignment v);
    void SetMode(TTxtLblMode v);
    void SetColorBkg(TColor v);
    void SetColorBorder(TColor v);
    void SetColorShadow(TColor v);
    void SetShadowDx(int v);
    void SetShadowDy(int v);
    void SetTransparent(bool v);
    // Copies the font's settings into the label's own font.
    void SetFont(const TFont& f);

    // Copies every property of another label (its font settings included); fires OnChange once.
    void Assign(const TTextLabel& source);

    std::function<void(TTextLabel* Sender)> OnChange;

private:
    void Changed();

    QString fCaption;
    double fPosX = 0;
    double fPosY = 0;
    int fLayer = 1;
    bool fAttachToData = true;
    TAlignment fAlignment = taCenter;
    TTxtLblMode fMode = tlOff;
    TColor fColorBkg = 0xFFFFFF;
    TColor fColorBorder = 0x000000;
    TColor fColorShadow = 0x808080;
    int fShadowDx = 3;
    int fShadowDy = 3;
    bool fTransparent = false;
    TFont fFont;
    bool fAssigning = false;
};
