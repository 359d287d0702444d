#pragma once
// TScaleTransform: the mapping from axis values to pixels along a scale,
// pixel = k * value + d (linear) or k * ln(value) + d (logarithmic). Kept in extended precision.

#include "scale/ScaleSettings.h"

class TScaleTransform {
public:
    // Pixels per axis unit (per unit of ln on a logarithmic axis) and the pixel of value 0 (of 1).
    long double K = 1;
    long double D = 0;

    // Recomputes K and D from the range, margins, size and orientation. Does nothing when the
    // range is empty; a logarithmic axis whose ends are not both positive keeps the old values.
    void Update(const TScaleSettings& s);

    // Pixel along the axis (x for horizontal, y for vertical scales), limited to the 32-bit range
    // and rounded to the nearest integer, ties to even. On a logarithmic axis values at or below
    // 1e-100 go to pixel 0 (normal axis) or Width (reversed axis).
    int ValueToPixel(const TScaleSettings& s, double value) const;
};
