#pragma once
// Range arithmetic of the chart's mouse pan and zoom, kept free of the widget so it can be
// checked on its own.

struct TAxisRange {
    double Low = 0;
    double High = 0;
    bool operator==(const TAxisRange&) const = default;
};

// New x range of a pan: start is the range when the drag began, current the range now; the
// mouse moved shift pixels to the right on a plot area span pixels wide. The data follow the
// mouse, so a move to the right lowers the range.
TAxisRange PanRangeX(TAxisRange start, TAxisRange current, int shift, int span, bool logarithmic);
// New y range of a pan; shift counts pixels downwards (a move down raises the range, so the
// data move down with the mouse).
TAxisRange PanRangeY(TAxisRange start, TAxisRange current, int shift, int span, bool logarithmic);
// Range scaled about its centre by factor (1 keeps it, 0.5 halves the span).
TAxisRange ZoomAboutCentre(TAxisRange start, double factor);
// Zoom-drag factors: the x factor for a move of dx pixels on a control width pixels wide (to the
// right zooms in), the y factor for a move of dy pixels on a control height pixels high (up
// zooms in).
double ZoomDragFactorX(int dx, int width);
double ZoomDragFactorY(int dy, int height);
// A range fit to be applied: both ends finite and distinct (and positive on a log axis).
bool UsableRange(TAxisRange r, bool logarithmic);
// The y of a zoom rectangle's moving corner that makes it square on screen, given the start
// corner (x1, y1) and the mouse at (x, y): the corner goes up when the mouse is above the start
// point and right of it or below and left of it, else down.
int SquareCornerY(int x1, int y1, int x, int y);
// Orders the pair (a, b) of one axis of a zoom rectangle so that the axis keeps its direction:
// ascending when the axis runs from low to high (rangeLow < rangeHigh), descending otherwise.
void KeepAxisDirection(double& a, double& b, double rangeLow, double rangeHigh);
