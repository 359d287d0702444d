#pragma once
// The parts of a chart's paint that surround the items: the window background with its shadow
// and caption, and the chart-area background (colour or image).

#include "BakGndImg.h"
#include "ChartMapping.h"
#include "ChartTypes.h"

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Font.h"
#include "zolbase/ZolTypes.h"

#include <QString>

// What the window background reads from the chart.
struct TWindowPaintSettings {
    TChartGeometry Geometry;
    TColor WindColor = clBtnFace;
    TShadowStyle ShadowStyle = ssFlying;
    TColor ShadowColor = clGrayText;
    TColor ShadowBakColor = clBtnFace;
    TColor ChartFrameColor = clBlack;
    const TFont* Font = nullptr; // the chart's font; null: default font
    QString Caption;
    int CaptionPosX = 0;
    int CaptionPosY = -16;
    TAlignment CaptionAlignment = taRightJustify;
    TCaptionAnchorHoriz CaptionAnchorHoriz = cahChartRight;
    TCaptionAnchorVert CaptionAnchorVert = cavChartTop;
};

// Sizes the window buffer to the control, fills it with WindColor, draws the shadow strip (when
// ShadowWidth > 0) with the black outline of the window, and writes the caption. Leaves the
// canvas with pen ChartFrameColor, a clear brush and the chart's font, ready for the axis
// engines.
void PaintWindowBackground(TBitmap& windowBuffer, const TWindowPaintSettings& s);

// Top-left point of the chart caption in control coordinates, for a text of width textWidth.
QPoint CaptionPosition(const TWindowPaintSettings& s, int textWidth);

// Resizes the chart-area buffer to (w + 1) x (h + 1) (never below 0) and fills it with the chart
// background: a rectangle in chartColor outlined in frameColor, or the image named by img in its
// fill mode. The image file is loaded into imageBuffer at every call; a file that cannot be read
// gives the plain background and clears img's name.
void PaintChartBackground(TBitmap& dataBuffer, int w, int h, TColor chartColor, TColor frameColor,
                          TBakGndImg& img, TBitmap& imageBuffer);
