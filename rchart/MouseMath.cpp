/*
 * Pure arithmetic for the chart's mouse pan and zoom, holding no state: ranges, pixel offsets and
 * sizes go in, and a new range, factor or coordinate comes out. Pan results are always built from
 * the drag's starting range, so the calls need no order.
 */
#include "rchart/MouseMath.h"

#include <cmath>
#include <utility>

TAxisRange PanRangeX(TAxisRange start, TAxisRange current, int shift, int span, bool logarithmic) {
    if (span <= 0) return current;
    if (logarithmic) {
        // On a log axis, a shift of a whole span multiplies the range by its own ratio. E.g.
        // current 1..100 and shift 50 of span 100 give f = 0.1, so start 1..100 becomes 0.1..10.
        const double f = std::pow(current.High / current.Low, double(-shift) / double(span));
        return {start.Low * f, start.High * f};
    }
    const double d = (current.High - current.Low) * double(shift) / double(span);
    return {start.Low - d, start.High - d};
}

TAxisRange PanRangeY(TAxisRange start, TAxisRange current, int shift, int span, bool logarithmic) {
    if (span <= 0) return current;
    if (logarithmic) {
        const double f = std::pow(current.High / current.Low, double(shift) / double(span));
        return {start.Low * f, start.High * f};
    }
    const double d = (current.High - current.Low) * double(shift) / double(span);
    return {start.Low + d, start.High + d};
}

TAxisRange ZoomAboutCentre(TAxisRange start, double factor) {
    const double c = (start.High + start.Low) / 2;
    const double h = (start.High - start.Low) * factor / 2;
    return {c - h, c + h};
}

double ZoomDragFactorX(int dx, int width) {
    return width > 0 ? 1 - double(dx) / width : 1;
}

double ZoomDragFactorY(int dy, int height) {
    return height > 0 ? double(dy) / height + 1 : 1;
}

bool UsableRange(TAxisRange r, bool logarithmic) {
    if (!std::isfinite(r.Low) || !std::isfinite(r.High) || r.Low == r.High) return false;
    return !logarithmic || (r.Low > 0 && r.High > 0);
}

int SquareCornerY(int x1, int y1, int x, int y) {
    const int ex = x - x1;
    // A product below 1 means the offsets have opposite signs or one of them is zero. It is taken
    // in double so that large offsets cannot overflow int.
    return double(y - y1) * ex < 1 ? y1 - ex : y1 + ex;
}

void KeepAxisDirection(double& a, double& b, double rangeLow, double rangeHigh) {
    if ((b < a && rangeLow < rangeHigh) || (b > a && rangeLow > rangeHigh)) std::swap(a, b);
}
