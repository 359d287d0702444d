#include "FftCore.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Twiddle factors of one stage are produced in chunks of this many, kept on the stack, so that
// the butterflies of one block run over contiguous points instead of striding across blocks.
constexpr int kTwiddleChunk = 64;

// Reorders the points into bit-reversed order of their 0-based index.
void BitReverse(double* d, int n) {
    int j = 0;
    for (int i = 0; i < n; ++i) {
        if (i < j) {
            std::swap(d[2 * i], d[2 * j]);
            std::swap(d[2 * i + 1], d[2 * j + 1]);
        }
        int m = n / 2;
        while (m >= 1 && j >= m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
}

// Stage of half-size 1: every twiddle factor is 1.
void StageOfTwo(double* d, int n) {
    for (double* p = d; p < d + 2 * n; p += 4) {
        const double ar = p[0], ai = p[1], br = p[2], bi = p[3];
        p[0] = ar + br;
        p[1] = ai + bi;
        p[2] = ar - br;
        p[3] = ai - bi;
    }
}

// Stage of half-size 2: the twiddle factors are 1 and +i.
void StageOfFour(double* d, int n) {
    for (double* p = d; p < d + 2 * n; p += 8) {
        const double ar = p[0], ai = p[1], br = p[4], bi = p[5];
        p[0] = ar + br;
        p[1] = ai + bi;
        p[4] = ar - br;
        p[5] = ai - bi;
        // +i * (cr + i ci) = -ci + i cr
        const double cr = p[2], ci = p[3], tr = -p[7], ti = p[6];
        p[2] = cr + tr;
        p[3] = ci + ti;
        p[6] = cr - tr;
        p[7] = ci - ti;
    }
}

// Twiddle factors of one chunk, laid out for the butterfly: re holds (wr, wr) and im holds
// (-wi, wi) for each factor, so that w * (br, bi) = re * (br, bi) + im * (bi, br).
struct TTwiddleChunk {
    alignas(16) double re[2 * kTwiddleChunk];
    alignas(16) double im[2 * kTwiddleChunk];
};

// count butterflies between the points at x and at y: x' = x + w y, y' = x - w y.
inline void Butterflies(double* x, double* y, const TTwiddleChunk& w, int count) {
#if defined(__SSE2__)
    for (int k = 0; k < 2 * count; k += 2) {
        const __m128d a = _mm_loadu_pd(x + k);
        const __m128d b = _mm_loadu_pd(y + k);
        const __m128d bSwapped = _mm_shuffle_pd(b, b, 1);
        const __m128d t = _mm_add_pd(_mm_mul_pd(b, _mm_load_pd(w.re + k)),
                                     _mm_mul_pd(bSwapped, _mm_load_pd(w.im + k)));
        _mm_storeu_pd(x + k, _mm_add_pd(a, t));
        _mm_storeu_pd(y + k, _mm_sub_pd(a, t));
    }
#else
    for (int k = 0; k < 2 * count; k += 2) {
        const double tr = w.re[k] * y[k] + w.im[k] * y[k + 1];
        const double ti = w.re[k + 1] * y[k + 1] + w.im[k + 1] * y[k];
        y[k] = x[k] - tr;
        y[k + 1] = x[k + 1] - ti;
        x[k] += tr;
        x[k + 1] += ti;
    }
#endif
}

// One stage joining blocks of 2h points from pairs of transformed halves of h points.
// The twiddle factors exp(+i pi k / h), k = 0..h-1, come from the trigonometric recurrence,
// run in extended precision because its rounding errors accumulate over the stage; only one
// sine pair is evaluated per stage.
void Stage(double* d, int n, int h) {
    const long double theta = kPi / h;
    const long double s = std::sin(theta / 2);
    const long double wpr = -2 * s * s; // cos(theta) - 1, without cancellation
    const long double wpi = std::sin(theta);
    long double wr = 1, wi = 0;
    TTwiddleChunk w;
    for (int k0 = 0; k0 < h; k0 += kTwiddleChunk) {
        const int count = std::min(kTwiddleChunk, h - k0);
        for (int k = 0; k < count; ++k) {
            const double r = static_cast<double>(wr), i = static_cast<double>(wi);
            w.re[2 * k] = r;
            w.re[2 * k + 1] = r;
            w.im[2 * k] = -i;
            w.im[2 * k + 1] = i;
            const long double previous = wr;
            wr = wr + wr * wpr - wi * wpi;
            wi = wi + wi * wpr + previous * wpi;
        }
        for (int block = 0; block < n; block += 2 * h) {
            double* x = d + 2 * (block + k0);
            Butterflies(x, x + 2 * h, w, count);
        }
    }
}

} // namespace

void ComplexFFT(double* data, int n) {
    if (n < 2) return;
    BitReverse(data, n);
    StageOfTwo(data, n);
    if (n >= 4) StageOfFour(data, n);
    for (int h = 4; h < n; h *= 2) Stage(data, n, h);
}
