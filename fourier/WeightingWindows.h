#pragma once
// The weighting windows of the Fourier transform component: the eight of the designed component
// and, after them, Kaiser (with its shape parameter beta) and flat-top.
//
// Point i (1-based, i = 1..n) of a block of n points is multiplied by its weight. The cosine
// windows and the Gauss window are written about the centre of the block: with
// x_i = (i - n/2) / n they have their maximum at i = n/2 (x = 0) and reach x = 1/2 at the last
// point, so they are not symmetric in i (point n has no partner at x = -1/2). The triangle is
// the exception: it is built from the first half and mirrored onto the second.

#include <QObject>
#include <cstdint>

namespace ZolFourier {
Q_NAMESPACE

// One byte, numbered from 0 in this order; stored layouts rely on the order.
enum TFastFourierWgtWin : std::uint8_t {
    fwRectangle,
    fwTriangle,
    fwCos2,
    fwGauss,
    fwHamming,
    fwBlackman,
    fwBlkmHarris,
    fwBlkmNuttall,
    fwKaiser, // I0(beta sqrt(1 - (2x)^2)) / I0(beta)
    fwFlatTop // five cosine terms: a flat top for reading line heights
};
Q_ENUM_NS(TFastFourierWgtWin)

} // namespace ZolFourier

using ZolFourier::TFastFourierWgtWin;
using enum ZolFourier::TFastFourierWgtWin;

// The last window of the enumeration.
constexpr TFastFourierWgtWin kLastWeightingWindow = fwFlatTop;

// The Kaiser window's shape parameter: the default, and the range the component accepts (0 is
// the rectangle; larger values trade a wider main lobe for lower side lobes).
constexpr double kDefaultKaiserBeta = 8.6;
constexpr double kMaxKaiserBeta = 50;

// Weight of point i (1-based) of a block of n points. Points outside 1..n get the weight 1.
// kaiserBeta is read by fwKaiser only.
double WindowWeight(TFastFourierWgtWin window, int i, int n,
                    double kaiserBeta = kDefaultKaiserBeta);

// Multiplies every point of n interleaved complex values (real part of point 1, imaginary
// part of point 1, real part of point 2, ...), real and imaginary part alike, by its weight.
void ApplyWeightingWindow(double* data, int n, TFastFourierWgtWin window,
                          double kaiserBeta = kDefaultKaiserBeta);

// The mean weight of the window over n points (its coherent gain): a sine's line in the power
// spectrum is this squared times its height without the window.
double WindowCoherentGain(TFastFourierWgtWin window, int n, double kaiserBeta = kDefaultKaiserBeta);
