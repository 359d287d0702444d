// The transform against a direct O(N^2) evaluation of the sum it stands for, on random complex
// input: the complex results of ComplexFFT and the line powers of the component.

#include "fourier/FastFourier.h"
#include "fourier/FftCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using Complex = std::complex<long double>;
constexpr long double kPi = 3.141592653589793238462643383279502884L;

// X_k = sum over m of x_m exp(+2 pi i m k / n), in extended precision.
std::vector<Complex> DirectTransform(const std::vector<double>& interleaved, int n) {
    std::vector<Complex> roots(n);
    for (int m = 0; m < n; ++m) roots[m] = std::polar(1.0L, 2 * kPi * m / n);
    std::vector<Complex> result(n);
    for (int k = 0; k < n; ++k) {
        Complex sum = 0;
        for (int m = 0; m < n; ++m) {
            const Complex x(interleaved[2 * m], interleaved[2 * m + 1]);
            sum += x * roots[static_cast<std::int64_t>(m) * k % n];
        }
        result[k] = sum;
    }
    return result;
}

std::vector<double> RandomBlock(int n, unsigned seed) {
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> block(2 * static_cast<std::size_t>(n));
    for (double& v : block) v = value(generator);
    return block;
}

class FftAccuracy : public testing::TestWithParam<int> {};

TEST_P(FftAccuracy, ComplexResultsMatchTheDirectSum) {
    const int n = GetParam();
    std::vector<double> data = RandomBlock(n, 1000u + n);
    const std::vector<Complex> expected = DirectTransform(data, n);
    long double energy = 0;
    for (double v : data) energy += static_cast<long double>(v) * v;
    const double rms = std::sqrt(static_cast<double>(energy)); // rms of |X_k| (Parseval)

    ComplexFFT(data.data(), n);
    double worst = 0;
    for (int k = 0; k < n; ++k) {
        const Complex got(data[2 * k], data[2 * k + 1]);
        worst = std::max(worst, static_cast<double>(std::abs(got - expected[k])));
    }
    EXPECT_LE(worst, 1e-13 * rms) << "n = " << n;
}

TEST_P(FftAccuracy, LinePowersMatchTheDirectSum) {
    const int n = GetParam();
    const std::vector<double> data = RandomBlock(n, 2000u + n);
    const std::vector<Complex> x = DirectTransform(data, n);

    TFastFourier fft;
    fft.SetSpectrumSize(n);
    for (int i = 1; i <= n; ++i) {
        fft.SetRealPart(i, data[2 * (i - 1)]);
        fft.SetImagPart(i, data[2 * (i - 1) + 1]);
    }
    fft.Transform();
    for (int j = 0; j <= n / 2; ++j) {
        const long double sum = j == 0 ? std::norm(x[0]) : std::norm(x[j]) + std::norm(x[n - j]);
        const double expected = static_cast<double>(sum / n);
        EXPECT_NEAR(fft.PowerOfLine(j), expected, 1e-10 * expected)
            << "n = " << n << ", line " << j;
    }
}

// 128 and above need more than one chunk of twiddle factors in the later stages.
INSTANTIATE_TEST_SUITE_P(Sizes, FftAccuracy,
                         testing::Values(1, 2, 4, 8, 16, 32, 64, 128, 256, 1024, 4096));

TEST(FftCore, BlockBelowTwoPointsIsLeftUnchanged) {
    double point[2] = {3.5, -1.25};
    ComplexFFT(point, 1);
    EXPECT_EQ(point[0], 3.5);
    EXPECT_EQ(point[1], -1.25);
}

} // namespace
