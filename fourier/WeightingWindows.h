#pragma once
// The eight weighting windows of the Fourier transform component.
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
    fwBlkmNuttall
};
Q_ENUM_NS(TFastFourierWgtWin)

} // namespace ZolFourier

using ZolFourier::TFastFourierWgtWin;
using enum ZolFourier::TFastFourierWgtWin;

// Weight of point i (1-based) of a block of n points. Points outside 1..n get the weight 1.
double WindowWeight(TFastFourierWgtWin window, int i, int n);

// Multiplies every point of n interleaved complex values (real part of point 1, imaginary
// part of point 1, real part of point 2, ...), real and imaginary part alike, by its weight.
void ApplyWeightingWindow(double* data, int n, TFastFourierWgtWin window);
