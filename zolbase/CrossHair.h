/*
 * Keeps the position, colour, mode, pen style, width and layer of one cross-hair. Each setter
 * stores its value and then calls Changed, which passes this object to OnChange. No setter
 * compares or clamps what it is given.
 */
#pragma once
// TCrossHair: one chart cross-hair. Every write fires OnChange, even of the same value; the
// owning chart uses it to repaint.

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "zolbase/ZolTypes.h"

#include <functional>

class TCrossHair {
public:
    double PosX() const { return fPosX; }
    double PosY() const { return fPosY; }
    TColor Color() const { return fColor; }
    TCrossHMode Mode() const { return fMode; }
    TPenStyle LineType() const { return fLineType; }
    int LineWid() const { return fLineWid; }
    int Layer() const { return fLayer; }

    void SetPosX(double v) {
        fPosX = v;
        Changed();
    }
    void SetPosY(double v) {
        fPosY = v;
        Changed();
    }
    void SetColor(TColor v) {
        fColor = v;
        Changed();
    }
    void SetMode(TCrossHMode v) {
        fMode = v;
        Changed();
    }
    void SetLineType(TPenStyle v) {
        fLineType = v;
        Changed();
    }
    void SetLineWid(int v) {
        fLineWid = v;
        Changed();
    }
    void SetLayer(int v) {
        fLayer = v;
        Changed();
    }

    std::function<void(TCrossHair* Sender)> OnChange;

private:
    void Changed() {
        // With no handler attached, a write only stores the value. The handler receives the
        // cross-hair itself, so one function can serve several of them.
        if (OnChange) OnChange(this);
    }

    double fPosX = 0;
    double fPosY = 0;
    TColor fColor = clBlack;
    TCrossHMode fMode = chOff;
    TPenStyle fLineType = psSolid;
    int fLineWid = 1;
    int fLayer = 1;
};
