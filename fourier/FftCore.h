#pragma once
// The in-place complex fast Fourier transform behind TFastFourier.

// Transforms n interleaved complex points (real part of point 1, imaginary part of point 1,
// real part of point 2, ...) in place: afterwards point k + 1 holds
//     X_k = sum over m = 0..n-1 of x_m * exp(+2 pi i m k / n),
// unnormalised and with a positive exponent (for real input this flips the sign of the
// imaginary parts, never a power). n must be a power of two; n < 2 leaves the data unchanged.
// Radix-2 decimation in time; allocates nothing.
void ComplexFFT(double* data, int n);
