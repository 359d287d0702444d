#pragma once
// TScaleSettings: everything the tick engine and the draw passes read about one axis. The scale
// control keeps its published properties here, so the engine can be driven without a window.

#include "platform/Canvas.h"
#include "scale/ScaleTypes.h"
#include "zolbase/ZolTypes.h"

#include <QString>

struct TScaleSettings {
    // Axis values at the start and end of the axis; High may lie below Low (reversed axis).
    double RangeLow = 0;
    double RangeHigh = 100;
    bool Logarithmic = false;
    int MinTicks = 3;   // 2..10: minimum number of labelled intervals wanted
    int DecPlaces = -2; // 0..12 fixed; -1 exponent form; -2 automatic; -3 decade exponents
    bool ShortTicks = true;
    TFigType LabelType = ftNum;
    QString UserTickText;  // label texts separated by "|"
    QString ScaleInscript; // text put round every numeric label; "&" marks the number
    TScaleType ScaleType = sctXB;
    bool Transparent = false;
    bool ShowBaseLine = true;

    // Size of the control and the margins between its edges and the ends of the axis.
    int Width = 400;
    int Height = 400;
    int MarginLeft = 20;
    int MarginRight = 20;
    int MarginTop = 20;
    int MarginBottom = 20;

    QString Caption;
    int CaptionPosX = 4;
    int CaptionPosY = 4;
    TAlignment CaptionAlignment = taCenter;
    TScaleUnitAnchor CaptionAnchor = uaSclTopLft;

    bool Horizontal() const { return ScaleType == sctXB || ScaleType == sctXT; }
};
