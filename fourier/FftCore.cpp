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

// One complex point in a register, with the few operations the butterflies need.
#if defined(__SSE2__)
struct TPoint {
    __m128d v; // (re, im)
};
inline TPoint Load(const double* p) {
    return {_mm_loadu_pd(p)};
}
inline void Store(double* p, TPoint a) {
    _mm_storeu_pd(p, a.v);
}
inline TPoint operator+(TPoint a, TPoint b) {
    return {_mm_add_pd(a.v, b.v)};
}
inline TPoint operator-(TPoint a, TPoint b) {
    return {_mm_sub_pd(a.v, b.v)};
}
// w * a, with w given as re = (wr, wr) and im = (-wi, wi).
inline TPoint Rotate(TPoint a, const double* re, const double* im) {
    const __m128d swapped = _mm_shuffle_pd(a.v, a.v, 1);
    return {_mm_add_pd(_mm_mul_pd(a.v, _mm_load_pd(re)), _mm_mul_pd(swapped, _mm_load_pd(im)))};
}
// +i * (re + i im) = -im + i re
inline TPoint TimesI(TPoint a) {
    const __m128d swapped = _mm_shuffle_pd(a.v, a.v, 1);
    return {_mm_xor_pd(swapped, _mm_set_pd(0.0, -0.0))};
}
#else
struct TPoint {
    double re, im;
};
inline TPoint Load(const double* p) {
    return {p[0], p[1]};
}
inline void Store(double* p, TPoint a) {
    p[0] = a.re;
    p[1] = a.im;
}
inline TPoint operator+(TPoint a, TPoint b) {
    return {a.re + b.re, a.im + b.im};
}
inline TPoint operator-(TPoint a, TPoint b) {
    return {a.re - b.re, a.im - b.im};
}
inline TPoint Rotate(TPoint a, const double* re, const double* im) {
    return {re[0] * a.re + im[0] * a.im, re[1] * a.im + im[1] * a.re};
}
inline TPoint TimesI(TPoint a) {
    return {-a.im, a.re};
}
#endif

// The first stage alone (n = 2): every twiddle factor is 1.
void StageOfTwo(double* d) {
    const TPoint a = Load(d), b = Load(d + 2);
    Store(d, a + b);
    Store(d + 2, a - b);
}

// The stages of half-size 1 and 2 in one pass over each group of four points: their twiddle
// factors are 1 for the first stage and 1 and +i for the second.
void FirstStagesOfFour(double* d, int n) {
    for (double* p = d; p < d + 2 * n; p += 8) {
        const TPoint a = Load(p), b = Load(p + 2), c = Load(p + 4), e = Load(p + 6);
        const TPoint a1 = a + b, b1 = a - b, c1 = c + e, e1 = c - e;
        const TPoint t = TimesI(e1);
        Store(p, a1 + c1);
        Store(p + 4, a1 - c1);
        Store(p + 2, b1 + t);
        Store(p + 6, b1 - t);
    }
}

// Twiddle factors of one chunk, laid out for Rotate: re holds (wr, wr) and im holds (-wi, wi)
// for each factor.
struct TTwiddleChunk {
    alignas(16) double re[2 * kTwiddleChunk];
    alignas(16) double im[2 * kTwiddleChunk];

    void Set(int k, double wr, double wi) {
        re[2 * k] = wr;
        re[2 * k + 1] = wr;
        im[2 * k] = -wi;
        im[2 * k + 1] = wi;
    }
};

// The twiddle factors w^k = exp(+i pi k / h) of a stage joining halves of h points, delivered
// in order in chunks of `chunk` factors (chunk divides h).
//
// The factors come from the trigonometric recurrence w^(k+1) = w^k + w^k (cos theta - 1) +
// i w^k sin theta, run in extended precision because its rounding errors accumulate; only
// one sine pair is evaluated per stage. To keep that sequential work short, the recurrence
// produces the first chunk w^0..w^(C-1) and the step w^C; later chunks start at w^(jC)
// (advanced by w^C, again in extended precision) and each factor is the product of a chunk
// start and an entry of the first chunk, rounded once.
class TTwiddleSource {
public:
    TTwiddleSource(int h, int chunk) : fChunk(chunk) {
        const long double theta = kPi / h;
        const long double s = std::sin(theta / 2);
        const long double wpr = -2 * s * s; // cos(theta) - 1, without cancellation
        const long double wpi = std::sin(theta);
        long double wr = 1, wi = 0;
        for (int k = 0; k < chunk; ++k) {
            fFirst.Set(k, static_cast<double>(wr), static_cast<double>(wi));
            const long double previous = wr;
            wr = wr + wr * wpr - wi * wpi;
            wi = wi + wi * wpr + previous * wpi;
        }
        fStepR = wr;
        fStepI = wi;
    }

    const TTwiddleChunk& Next() {
        if (!fStarted) {
            fStarted = true;
            return fFirst;
        }
        const long double r = fStartR * fStepR - fStartI * fStepI;
        fStartI = fStartR * fStepI + fStartI * fStepR;
        fStartR = r;
        const double sr = static_cast<double>(fStartR), si = static_cast<double>(fStartI);
        for (int k = 0; k < fChunk; ++k) {
            const double br = fFirst.re[2 * k], bi = fFirst.im[2 * k + 1];
            fLater.Set(k, sr * br - si * bi, sr * bi + si * br);
        }
        return fLater;
    }

private:
    int fChunk;
    bool fStarted = false;
    long double fStepR, fStepI;           // w^C
    long double fStartR = 1, fStartI = 0; // start of the current later chunk
    TTwiddleChunk fFirst, fLater;
};

// One stage joining blocks of 2h points from pairs of transformed halves of h points:
// x' = x + w^k y, y' = x - w^k y for the points x = k and y = k + h of each block.
void Stage(double* d, int n, int h) {
    const int chunk = std::min(kTwiddleChunk, h);
    TTwiddleSource twiddles(h, chunk);
    for (int k0 = 0; k0 < h; k0 += chunk) {
        const TTwiddleChunk& w = twiddles.Next();
        for (int block = 0; block < n; block += 2 * h) {
            double* x = d + 2 * (block + k0);
            double* y = x + 2 * h;
            for (int k = 0; k < 2 * chunk; k += 2) {
                const TPoint a = Load(x + k), t = Rotate(Load(y + k), w.re + k, w.im + k);
                Store(x + k, a + t);
                Store(y + k, a - t);
            }
        }
    }
}

// The stages of half-size h and 2h in one pass over each block of 4h points, which halves the
// loads and stores. For position k of the block, points p0..p3 at k, k + h, k + 2h, k + 3h:
// the first stage joins (p0, p1) and (p2, p3) with u^k = exp(+i pi k / h), the second joins
// (p0, p2) with v^k = exp(+i pi k / 2h) and (p1, p3) with v^(k+h) = i v^k.
void StagePair(double* d, int n, int h) {
    const int chunk = std::min(kTwiddleChunk, h);
    TTwiddleSource first(h, chunk), second(2 * h, chunk);
    for (int k0 = 0; k0 < h; k0 += chunk) {
        const TTwiddleChunk& u = first.Next();
        const TTwiddleChunk& v = second.Next();
        for (int block = 0; block < n; block += 4 * h) {
            double* p0 = d + 2 * (block + k0);
            double* p1 = p0 + 2 * h;
            double* p2 = p1 + 2 * h;
            double* p3 = p2 + 2 * h;
            for (int k = 0; k < 2 * chunk; k += 2) {
                const TPoint a = Load(p0 + k), b = Load(p1 + k);
                const TPoint c = Load(p2 + k), e = Load(p3 + k);
                const TPoint tb = Rotate(b, u.re + k, u.im + k);
                const TPoint te = Rotate(e, u.re + k, u.im + k);
                const TPoint a1 = a + tb, b1 = a - tb, c1 = c + te, e1 = c - te;
                const TPoint tc = Rotate(c1, v.re + k, v.im + k);
                const TPoint tf = TimesI(Rotate(e1, v.re + k, v.im + k));
                Store(p0 + k, a1 + tc);
                Store(p2 + k, a1 - tc);
                Store(p1 + k, b1 + tf);
                Store(p3 + k, b1 - tf);
            }
        }
    }
}

} // namespace

void ComplexFFT(double* data, int n) {
    if (n < 2) return;
    BitReverse(data, n);
    if (n == 2) {
        StageOfTwo(data);
        return;
    }
    FirstStagesOfFour(data, n);
    int h = 4;
    for (; 2 * h < n; h *= 4) StagePair(data, n, h);
    if (h < n) Stage(data, n, h);
}
