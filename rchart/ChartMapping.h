#pragma once
// Mapping between data coordinates and control pixels for one chart layer. The factors are kept
// in extended precision so that mapping each of many thousand items costs one multiplication and
// one addition per coordinate (plus a logarithm on logarithmic axes).

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The control's size and the rims round the plot area, in pixels. The plot area runs from LRim
// to Width - RRim - ShadowWidth and from TRim to Height - BRim - ShadowWidth, both bounds
// inclusive.
struct TChartGeometry {
    int Width = 280;
    int Height = 200;
    int LRim = 50;
    int RRim = 20;
    int TRim = 20;
    int BRim = 40;
    int ShadowWidth = 0;

    // Size of the plot area for scaling (may be 0 or negative for a tiny control); the chart
    // area buffer is one pixel larger in each direction.
    int PlotW() const { return Width - LRim - RRim - ShadowWidth; }
    int PlotH() const { return Height - TRim - BRim - ShadowWidth; }
    // Whether the pixel (x, y) lies in the plot area, bounds included.
    bool InPlotArea(int x, int y) const {
        return x >= LRim && x <= Width - RRim - ShadowWidth && y >= TRim &&
               y <= Height - BRim - ShadowWidth;
    }
};

// Mapping factors of one layer: px = kx * x + ox, py = ky * y + oy (with ln x, ln y on
// logarithmic axes), and the ranges they were computed from.
struct TLayerScaling {
    long double kx = 0, ox = 0, ky = 0, oy = 0;
    // The same factors rounded to double, for the fast path of MapLinear.
    double kxd = 0, oxd = 0, kyd = 0, oyd = 0;
    bool LogX = false, LogY = false;
    double XLow = 0, XHigh = 1, YLow = 0, YHigh = 1;
};

// The 16 layers of a chart; layer n is at index n - 1.
constexpr int kChartLayers = 16;
using TLayerScalings = std::array<TLayerScaling, kChartLayers>;

// Index 0..15 of a layer number; numbers outside 1..16 count as layer 1.
inline int LayerIndex(int layer) {
    return (layer >= 1 && layer <= kChartLayers) ? layer - 1 : 0;
}

// Computes the factors of one layer: xl maps to LRim and xh to Width - RRim - ShadowWidth, yl to
// Height - BRim - ShadowWidth and yh to TRim. A plot area of zero or negative size maps every
// point to the middle of the control; a range that gives no usable factor (zero span, a
// logarithm of a non-positive bound) maps to the middle of the plot area.
void CalcLayerScaling(TLayerScaling& s, const TChartGeometry& g, double xl, double xh, bool logX,
                      double yl, double yh, bool logY);

// Rounds a pixel value: limited to -2147483647..2147483647 and rounded to the nearest integer,
// ties to the even one. NaN gives 0.
inline std::int32_t RoundPixel(long double v) {
    if (!(v == v)) return 0;
    if (v > 2147483647.0L) return 2147483647;
    if (v < -2147483647.0L) return -2147483647;
    constexpr int digits = std::numeric_limits<long double>::digits;
    if constexpr (digits <= 64) {
        // Adding 1.5 * 2^(digits-1) leaves no bits below the units, so the addition itself rounds
        // v to an integer in the default mode, ties to even; this is much cheaper than a library
        // call and exact for every |v| < 2^(digits-2).
        constexpr long double magic = 1.5L * (long double)(1ULL << (digits - 1));
        // (Compilers keep the two steps apart unless told to reassociate floating point.) The
        // whole number goes to int through double: exact, and without switching the x87
        // rounding mode as a direct truncating conversion does.
        return std::int32_t(double((v + magic) - magic));
    } else {
        return std::int32_t(std::llrint(v));
    }
}

// The double-precision path of MapLinear for values that land well inside +-limit: true with
// the pixel in px when it applies, which is then exactly RoundPixel(k * v + o) and needs no
// further limiting; false for anything else (far-off values, values near a half-way point,
// NaN), which MapLinear itself must take.
inline bool MapLinearNear(double kd, double od, double v, double limit, std::int32_t& px) {
    const double a = kd * v;
    const double r = a + od;
    if (!(std::fabs(r) < limit)) return false; // also for NaN
    constexpr double kMagic = 6755399441055744.0;
    const double n = (r + kMagic) - kMagic; // rounded to a whole number, ties to even
    // The double value differs from the exact one by less than 2^-50 (|a| + |od|).
    if (!(0.5 - std::fabs(r - n) > (std::fabs(a) + std::fabs(od)) * 1e-13 + 1e-300)) return false;
    px = std::int32_t(n);
    return true;
}

// MapLinearNear for the many values of one axis: its error bound, which depends on the value,
// is replaced by one that holds for every value landing inside +-limit. The bound is looser, so
// a few more values near a half-way point go the exact way; the pixels are the same.
struct TNearMap {
    double k = 0, o = 0, limit = 0;
    // |a| + |o| <= |r| + 2 |o| < limit + 2 |o| bounds MapLinearNear's error term; a value is
    // taken when it lies more than twice that from a half-way point (which leaves room for the
    // rounding of this subtraction itself).
    double within = 0;
    TNearMap(double kd, double od, double lim)
        : k(kd), o(od), limit(lim),
          within(0.5 - 2 * ((2 * lim + 2 * std::fabs(od)) * 1e-13 + 1e-300)) {}
    bool Map(double v, std::int32_t& px) const {
        const double a = k * v;
        const double r = a + o;
        if (!(std::fabs(r) < limit)) return false; // also for NaN
        constexpr double kMagic = 6755399441055744.0;
        const double n = (r + kMagic) - kMagic;
        if (!(std::fabs(r - n) < within)) return false;
        px = std::int32_t(n);
        return true;
    }
};

// TNearMap for a point: x and y through their axes at once, with the same operations on each in
// the two halves of one register, so the pixels are TNearMap's, bit for bit. True only when both
// coordinates are taken.
struct TNearMapXY {
#if defined(__SSE2__)
    __m128d k, o, limit, within;
    TNearMapXY(const TNearMap& x, const TNearMap& y)
        : k(_mm_set_pd(y.k, x.k)), o(_mm_set_pd(y.o, x.o)), limit(_mm_set_pd(y.limit, x.limit)),
          within(_mm_set_pd(y.within, x.within)) {}
    bool Map(double x, double y, std::int32_t& px, std::int32_t& py) const {
        const __m128d sign = _mm_set1_pd(-0.0);
        const __m128d magic = _mm_set1_pd(6755399441055744.0);
        const __m128d r = _mm_add_pd(_mm_mul_pd(k, _mm_set_pd(y, x)), o);
        const __m128d n = _mm_sub_pd(_mm_add_pd(r, magic), magic);
        // |r| < limit (false for NaN) and |r - n| < within, in both halves
        const __m128d taken =
            _mm_and_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, r), limit),
                       _mm_cmplt_pd(_mm_andnot_pd(sign, _mm_sub_pd(r, n)), within));
        if (_mm_movemask_pd(taken) != 3) return false;
        const __m128i whole = _mm_cvttpd_epi32(n);
        px = _mm_cvtsi128_si32(whole);
        py = _mm_cvtsi128_si32(_mm_shuffle_epi32(whole, 1));
        return true;
    }
#else
    TNearMap X, Y;
    TNearMapXY(const TNearMap& x, const TNearMap& y) : X(x), Y(y) {}
    bool Map(double x, double y, std::int32_t& px, std::int32_t& py) const {
        return X.Map(x, px) && Y.Map(y, py);
    }
#endif
};

// RoundPixel(k * v + o) for a linear axis. The value is first formed in double precision, which
// is much cheaper than the extended-precision chain; when it lies clearly away from a half-way
// point between two pixels (farther than the worst error of the double computation), both
// roundings give the same pixel and the double result is taken. Values near a half-way point,
// far-off values and NaN take the extended-precision path, so the result is always exactly
// RoundPixel(k * v + o).
inline std::int32_t MapLinear(long double k, long double o, double kd, double od, double v) {
    std::int32_t px;
    if (MapLinearNear(kd, od, v, 1e9, px)) return px;
    return RoundPixel(k * v + o);
}

// The logarithmic paths of MapDataToPixel (one coordinate each).
std::int32_t MapLogX(const TLayerScaling& s, const TChartGeometry& g, double x);
std::int32_t MapLogY(const TLayerScaling& s, const TChartGeometry& g, double y);

// Data to control pixels through one layer's factors. Points at or below 1e-100 on a logarithmic
// axis go to the edge where the axis starts: x to 0 (Width when the axis runs backwards), y to
// Height (0 when it runs backwards).
inline void MapDataToPixel(const TLayerScaling& s, const TChartGeometry& g, double x, double y,
                           int& px, int& py) {
    px = s.LogX ? MapLogX(s, g, x) : MapLinear(s.kx, s.ox, s.kxd, s.oxd, x);
    py = s.LogY ? MapLogY(s, g, y) : MapLinear(s.ky, s.oy, s.kyd, s.oyd, y);
}

// Control pixels back to data: x = (px - ox) / kx (e to that power on a logarithmic axis). A
// degenerate layer (factor 0) gives the middle of its range.
void MapPixelToData(const TLayerScaling& s, int px, int py, double& x, double& y);
