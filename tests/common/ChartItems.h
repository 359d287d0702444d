#pragma once
// Display-list items for the chart's renderer tests and benchmarks.
#include "rchart/ChartItem.h"

#include <cstdint>

// An item of the given kind, points and colour; every other field as a new item has it.
inline TChartItem MakeItem(std::uint8_t kind, double x1, double y1, double x2 = 0, double y2 = 0,
                           TColor color = clBlack) {
    TChartItem it;
    it.ItemKind = kind;
    it.X1 = x1;
    it.Y1 = y1;
    it.X2 = x2;
    it.Y2 = y2;
    it.Color = color;
    return it;
}
