#pragma once
// The chart's standard layouts: rims, chart caption placement and the placement of the axes of
// layers 1..4, for each value of TrcLayout.

#include "platform/Canvas.h"
#include "rchart/ChartTypes.h"
#include "rchart/ScaleProps.h"
#include "scale/ScaleTypes.h"

#include <array>
#include <cstdint>

enum TrcLayout : std::uint8_t {
    rcl_X1Bottom_Y1Left,
    rcl_X1Bottom_Y2Left,
    rcl_X1Bottom_Y3Left,
    rcl_X1Bottom_Y4Left,
    rcl_X1Bottom_Y2Both,
    rcl_X2Bottom_Y2Left,
    rcl_X2Both_Y2Both
};

// One axis of a layout. Location is a TScaleLocationHoriz value for x axes and a
// TScaleLocationVert value for y axes.
struct TLayoutAxis {
    bool Visible;
    std::uint8_t Location;
    int ScalePos;
    int CaptionPosX;
    int CaptionPosY;
    TAlignment CaptionAlignment;
    TScaleUnitAnchor CaptionAnchor;
};

struct TLayoutRow {
    int BRim, TRim, LRim, RRim;
    int CaptionPosX, CaptionPosY; // the chart caption
    TAlignment CaptionAlignment;
    TCaptionAnchorHoriz CaptionAnchorHoriz;
    TCaptionAnchorVert CaptionAnchorVert;
    std::array<TLayoutAxis, 4> X; // axes of layers 1..4
    std::array<TLayoutAxis, 4> Y;
};

// The row of a layout; values outside the enumeration give rcl_X1Bottom_Y1Left.
const TLayoutRow& LayoutRow(TrcLayout layout);
