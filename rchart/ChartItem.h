#pragma once
// One drawing item of a chart's display list, in data coordinates. The chart renders the list
// as a whole whenever it paints, mapping each item through the axes of its layer.

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "zolbase/ZolTypes.h"

#include <array>
#include <cstdint>

enum TItemKind : std::uint8_t {
    ikEmpty = 0,
    ikMark = 1,
    ikLine = 2,
    ikDrawTo = 3,
    ikRect = 4,
    ikBox = 5,
    ikBar3D = 6,
    ikText = 7,
    ikMoveTo = 8,
    ikEllipse = 9,
    // 10 and 11 are reserved and never drawn
    ikMoveRel = 12,
    ikDrawRel = 13,
    ikArrow = 14
};

// Longest text an ikText item keeps (longer texts are cut).
constexpr int kChartItemTextLen = 17;

// The fields are ordered so that the record has no padding: the lists of long curves stream
// through memory, and drawing them reads whole records (memory is read in blocks).
struct TChartItem {
    double X1 = 0; // first point (ikMoveRel/ikDrawRel: pixel offset; ikEllipse: centre)
    double Y1 = 0;
    double X2 = 0; // second point (ikEllipse: semi-axes in data units)
    double Y2 = 0;
    TColor Color = clBlack;
    TColor FillColor = clSilver;
    TColor FrameColorA = clBlack;
    TColor FrameColorB = clBlack;
    std::int32_t LineWidth = 1;
    std::int32_t Layer = 1;
    std::int32_t Size = 0;  // ikText font size; ikBar3D angle in degrees; ikArrow head length
    std::int32_t Depth = 0; // ikBar3D depth in pixels
    TPenStyle PenStyle = psSolid;
    std::uint8_t Class = 0;
    std::uint8_t ItemKind = ikEmpty;
    bool Transparent = false;
    TFrameStyle FrameStyle = fsNone;
    std::uint8_t MarkType = 0;
    // Text of ikText: length byte and up to 17 characters, Windows-1252 as the stored lists hold
    // them (see TextOf/SetText in the display list).
    std::uint8_t TextLen = 0;
    std::array<char, kChartItemTextLen> Text{};
};
static_assert(sizeof(TChartItem) == 88, "a record without padding");
