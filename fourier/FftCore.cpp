#include "FftCore.h"

#include <algorithm>
#include <bit>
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

// The bits of x in reverse order.
inline unsigned Reverse32(unsigned x) {
    x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
    x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
    x = ((x >> 4) & 0x0F0F0F0Fu) | ((x & 0x0F0F0F0Fu) << 4);
    x = ((x >> 8) & 0x00FF00FFu) | ((x & 0x00FF00FFu) << 8);
    return (x >> 16) | (x << 16);
}

inline void SwapPoints(double* d, unsigned i, unsigned j) {
    std::swap(d[2 * i], d[2 * j]);
    std::swap(d[2 * i + 1], d[2 * j + 1]);
}

// Moves point i to position rev(i), the reversal of the bits of its 0-based index.
//
// The index is split into a high part A, an optional middle bit M and a low part B of equal
// width h: i = (A, M, B) and rev(i) = (rev(B), M, rev(A)). The pair is to be swapped exactly
// when i < rev(i), that is when A < rev(B) (A = rev(B) makes the two equal), so the loops
// enumerate each such pair once, without testing every index.
void BitReverse(double* d, int n) {
    const int bits = std::countr_zero(static_cast<unsigned>(n));
    const int h = bits / 2;
    const int middle = bits - 2 * h; // 0 or 1
    for (unsigned b = 0; b < (1u << h); ++b) {
        const unsigned rb = h ? Reverse32(b) >> (32 - h) : 0;
        for (unsigned m = 0; m <= static_cast<unsigned>(middle); ++m) {
            for (unsigned a = 0; a < rb; ++a) {
                const unsigned ra = Reverse32(a) >> (32 - h);
                SwapPoints(d, (a << (h + middle)) | (m << h) | b,
                           (rb << (h + middle)) | (m << h) | ra);
            }
        }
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

inline void SetTwiddle(TTwiddleChunk& w, int k, double re, double im) {
    w.re[2 * k] = re;
    w.re[2 * k + 1] = re;
    w.im[2 * k] = -im;
    w.im[2 * k + 1] = im;
}

// One stage joining blocks of 2h points from pairs of transformed halves of h points, with
// the twiddle factors w^k = exp(+i pi k / h), k = 0..h-1.
//
// The factors come from the trigonometric recurrence w^(k+1) = w^k + w^k (cos theta - 1) +
// i w^k sin theta, run in extended precision because its rounding errors accumulate; only
// one sine pair is evaluated per stage. To keep that sequential work short, the recurrence
// produces the first chunk w^0..w^(C-1) and the step w^C; later chunks start at w^(jC)
// (advanced by w^C, again in extended precision) and each factor is the product of a chunk
// start and an entry of the first chunk, rounded once.
void Stage(double* d, int n, int h) {
    const long double theta = kPi / h;
    const long double s = std::sin(theta / 2);
    const long double wpr = -2 * s * s; // cos(theta) - 1, without cancellation
    const long double wpi = std::sin(theta);
    const int chunk = std::min(kTwiddleChunk, h);

    TTwiddleChunk first;
    long double wr = 1, wi = 0;
    for (int k = 0; k < chunk; ++k) {
        SetTwiddle(first, k, static_cast<double>(wr), static_cast<double>(wi));
        const long double previous = wr;
        wr = wr + wr * wpr - wi * wpi;
        wi = wi + wi * wpr + previous * wpi;
    }
    const long double stepR = wr, stepI = wi; // w^C
    long double startR = 1, startI = 0;       // w^(k0)

    TTwiddleChunk later;
    for (int k0 = 0; k0 < h; k0 += chunk) {
        if (k0 > 0) {
            const long double r = startR * stepR - startI * stepI;
            startI = startR * stepI + startI * stepR;
            startR = r;
            const double sr = static_cast<double>(startR), si = static_cast<double>(startI);
            for (int k = 0; k < chunk; ++k) {
                const double br = first.re[2 * k], bi = first.im[2 * k + 1];
                SetTwiddle(later, k, sr * br - si * bi, sr * bi + si * br);
            }
        }
        const TTwiddleChunk& w = k0 == 0 ? first : later;
        for (int block = 0; block < n; block += 2 * h) {
            double* x = d + 2 * (block + k0);
            Butterflies(x, x + 2 * h, w, chunk);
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
