#include "ChartMapping.h"

#include <cmath>
#include <limits>

namespace {

// Factor and offset that take a to lowPix and b to highPix; false when the span gives none
// (zero span, or a logarithm of a non-positive bound).
bool AxisFactors(long double a, long double b, int lowPix, int highPix, long double& k,
                 long double& o) {
    const long double d = b - a;
    k = (long double)(highPix - lowPix) / d;
    o = ((long double)lowPix * b - (long double)highPix * a) / d;
    return std::isfinite(k) && std::isfinite(o);
}

// A factor for the double-precision path of MapLinear: the factor rounded to double, or NaN
// (which sends every value to the extended-precision path) where a double cannot hold it to
// full relative precision (beyond the double range, or so small that it loses digits).
double FastFactor(long double v) {
    const double d = double(v);
    if (!std::isfinite(d)) return std::numeric_limits<double>::quiet_NaN();
    if (d == 0) return v == 0 ? 0.0 : std::numeric_limits<double>::quiet_NaN();
    return std::fabs(d) >= 1e-290 ? d : std::numeric_limits<double>::quiet_NaN();
}

long double AxisValue(double v, bool logarithmic) {
    return logarithmic ? std::log((long double)v) : (long double)v;
}

} // namespace

void CalcLayerScaling(TLayerScaling& s, const TChartGeometry& g, double xl, double xh, bool logX,
                      double yl, double yh, bool logY) {
    s.LogX = logX;
    s.LogY = logY;
    s.XLow = xl;
    s.XHigh = xh;
    s.YLow = yl;
    s.YHigh = yh;

    const int w = g.PlotW(), h = g.PlotH();
    const int right = g.Width - g.RRim - g.ShadowWidth;
    const int bottom = g.Height - g.BRim - g.ShadowWidth;
    if (w <= 0) {
        s.kx = 0;
        s.ox = g.Width / 2.0L;
    } else if (!AxisFactors(AxisValue(xl, logX), AxisValue(xh, logX), g.LRim, right, s.kx, s.ox)) {
        s.kx = 0;
        s.ox = g.LRim + w / 2.0L;
    }
    // y grows downwards: yl maps to the bottom edge, yh to the top.
    if (h <= 0) {
        s.ky = 0;
        s.oy = g.Height / 2.0L;
    } else if (!AxisFactors(AxisValue(yl, logY), AxisValue(yh, logY), bottom, g.TRim, s.ky, s.oy)) {
        s.ky = 0;
        s.oy = g.TRim + h / 2.0L;
    }
    s.kxd = FastFactor(s.kx);
    s.oxd = FastFactor(s.ox);
    s.kyd = FastFactor(s.ky);
    s.oyd = FastFactor(s.oy);
}

std::int32_t MapLogX(const TLayerScaling& s, const TChartGeometry& g, double x) {
    if (x > 1e-100) return RoundPixel(s.kx * std::log((long double)x) + s.ox);
    return s.XHigh >= s.XLow ? 0 : g.Width;
}

std::int32_t MapLogY(const TLayerScaling& s, const TChartGeometry& g, double y) {
    if (y > 1e-100) return RoundPixel(s.ky * std::log((long double)y) + s.oy);
    return s.YHigh >= s.YLow ? g.Height : 0;
}

namespace {

double Unmap(long double k, long double o, int p, bool logarithmic, double low, double high) {
    if (k == 0) return logarithmic ? std::sqrt(low * high) : (low + high) / 2;
    const long double v = ((long double)p - o) / k;
    return double(logarithmic ? std::exp(v) : v);
}

} // namespace

void MapPixelToData(const TLayerScaling& s, int px, int py, double& x, double& y) {
    x = Unmap(s.kx, s.ox, px, s.LogX, s.XLow, s.XHigh);
    y = Unmap(s.ky, s.oy, py, s.LogY, s.YLow, s.YHigh);
}
