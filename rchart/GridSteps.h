#pragma once
// The values at which the chart draws its grid lines along one axis. The step g chooses the
// sequence: g > 0 every multiple of g; g < 0 on a linear axis every multiple of |g|; on a
// logarithmic axis -1 the decades, -2 the values 1, 2, 5 of each decade, -3 (and other negative
// steps) the values 1..9 of each decade; g = 0 the tick values of the axis's scale engine.

// At most this many values are produced per axis (and so at most this many lines are drawn).
constexpr int kMaxGridValues = 1000;

// Fills out[0..n) with the grid values of an axis whose range runs from low to high (either
// order) and returns n (at most maxOut). The values start at the first value of the step rule
// (which may lie slightly below the range minimum) and run while below the range maximum.
// ticks/numTicks are the recorded tick values of the axis's engine, used only when step is 0.
int GridValues(double step, bool logarithmic, double low, double high, const double* ticks,
               int numTicks, double* out, int maxOut);
