// Weights of the eight windows at characteristic points, and their application to a block.

#include "fourier/WeightingWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct WindowCase {
    TFastFourierWgtWin window;
    double centre;  // i = n/2, x = 0
    double quarter; // i = n/4, x = -1/4
    double last;    // i = n, x = 1/2
};

const char* const kWindowNames[] = {"Rectangle", "Triangle",   "Cos2",        "Gauss",  "Hamming",
                                    "Blackman",  "BlkmHarris", "BlkmNuttall", "Kaiser", "FlatTop"};

std::string WindowName(const testing::TestParamInfo<WindowCase>& info) {
    return kWindowNames[info.param.window];
}

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << kWindowNames[c.window];
}

class WindowValues : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowValues, AtCentreQuarterAndEnd) {
    const WindowCase c = GetParam();
    const int n = 64;
    EXPECT_NEAR(WindowWeight(c.window, n / 2, n), c.centre, 1e-12);
    EXPECT_NEAR(WindowWeight(c.window, n / 4, n), c.quarter, 1e-12);
    EXPECT_NEAR(WindowWeight(c.window, n, n), c.last, 1e-12);
}

// The cosine windows are written about the centre of the block, so every coefficient is added
// at x = 0 and the signs alternate at x = 1/2. Blackman's third coefficient is 0.076848, so its
// centre weight is 0.999998, not 1.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowValues,
    testing::Values(
        WindowCase{fwRectangle, 1, 1, 1}, WindowCase{fwTriangle, 1, 0.5, 2.0 / 64},
        WindowCase{fwCos2, 1, 0.5, 0}, WindowCase{fwGauss, 1, std::exp(-1.125), std::exp(-4.5)},
        WindowCase{fwHamming, 1, 0.543478261, 0.543478261 - 0.456521739},
        WindowCase{fwBlackman, 0.999998, 0.42659 - 0.076848, 0.42659 - 0.49656 + 0.076848},
        WindowCase{fwBlkmHarris, 1, 0.35875 - 0.14128, 0.35875 - 0.48829 + 0.14128 - 0.01168},
        WindowCase{fwBlkmNuttall, 1, 0.3635819 - 0.1365995,
                   0.3635819 - 0.4891775 + 0.1365995 - 0.0106411},
        // beta 8.6: I0(8.6) = 750.4611595631661, I0(8.6 sqrt(3/4)) / I0(8.6) = 0.34039362244
        WindowCase{fwKaiser, 1, 0.3403936224401885, 1 / 750.4611595631661},
        WindowCase{fwFlatTop, 1.000000003, 0.21557895 - 0.277263158 + 0.006947368,
                   0.21557895 - 0.41663158 + 0.277263158 - 0.083578947 + 0.006947368}),
    WindowName);

TEST(WeightingWindows, CosineWindowsAreNotSymmetricInThePointIndex) {
    // Point 1 sits at x = (1 - n/2)/n, point n at x = 1/2: the first point has no partner.
    const int n = 16;
    EXPECT_GT(WindowWeight(fwHamming, 1, n), WindowWeight(fwHamming, n, n));
    EXPECT_NEAR(WindowWeight(fwHamming, 1, n), WindowWeight(fwHamming, n - 1, n), 1e-15);
}

TEST(WeightingWindows, TriangleIsMirroredAboutTheMiddle) {
    const int n = 8;
    const double expected[n] = {0.25, 0.5, 0.75, 1, 1, 0.75, 0.5, 0.25};
    for (int i = 1; i <= n; ++i) EXPECT_DOUBLE_EQ(WindowWeight(fwTriangle, i, n), expected[i - 1]);
    // A single point is not covered by the first half and keeps its value.
    EXPECT_EQ(WindowWeight(fwTriangle, 1, 1), 1.0);
}

class WindowApplication : public testing::TestWithParam<TFastFourierWgtWin> {};

// Applying a window to a block (which may take the weights from a recurrence) weights the real
// and the imaginary part of every point exactly as the window's formula says; 4096 points run
// the recurrence through several restarts.
TEST_P(WindowApplication, WeightsRealAndImaginaryPartsAsTheFormula) {
    const TFastFourierWgtWin window = GetParam();
    for (int n : {1, 2, 8, 4096}) {
        std::vector<double> block(2 * n);
        for (int i = 0; i < 2 * n; ++i) block[i] = (i % 2 ? -1.0 : 1.0) * (1 + i % 7);
        std::vector<double> weighted = block;
        ApplyWeightingWindow(weighted.data(), n, window);
        for (int i = 1; i <= n; ++i) {
            const double w = WindowWeight(window, i, n);
            for (int part : {0, 1}) {
                const double original = block[2 * (i - 1) + part];
                ASSERT_NEAR(weighted[2 * (i - 1) + part], original * w, 1e-14 * std::abs(original))
                    << "n = " << n << ", point " << i << ", part " << part;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowApplication,
                         testing::Values(fwRectangle, fwTriangle, fwCos2, fwGauss, fwHamming,
                                         fwBlackman, fwBlkmHarris, fwBlkmNuttall, fwKaiser,
                                         fwFlatTop),
                         [](const testing::TestParamInfo<TFastFourierWgtWin>& info) {
                             return std::string(kWindowNames[info.param]);
                         });

// The Kaiser window's shape parameter: 0 is the rectangle, and a larger beta narrows the window
// (lower weights away from the centre).
TEST(WeightingWindows, KaiserBetaShapesTheWindow) {
    const int n = 64;
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(WindowWeight(fwKaiser, i, n, 0), 1, 1e-15) << i;
    double previous = 1;
    for (double beta : {1.0, 4.0, 8.6, 20.0}) {
        const double quarter = WindowWeight(fwKaiser, n / 4, n, beta);
        EXPECT_LT(quarter, previous) << beta;
        EXPECT_NEAR(WindowWeight(fwKaiser, n / 2, n, beta), 1, 1e-15);
        previous = quarter;
    }
}

// The coherent gain is the mean weight: a sine on a line of the block keeps its power divided by
// the gain squared, whatever the window.
TEST(WeightingWindows, CoherentGainIsTheMeanWeight) {
    EXPECT_EQ(WindowCoherentGain(fwRectangle, 4096), 1.0);
    EXPECT_NEAR(WindowCoherentGain(fwCos2, 4096), 0.5, 1e-12);
    EXPECT_NEAR(WindowCoherentGain(fwHamming, 4096), 0.543478261, 1e-12);
    EXPECT_NEAR(WindowCoherentGain(fwFlatTop, 4096), 0.21557895, 1e-12);
    // The triangle of 8 points: (0.25 + 0.5 + 0.75 + 1) * 2 / 8
    EXPECT_NEAR(WindowCoherentGain(fwTriangle, 8), 0.625, 1e-15);
    double sum = 0;
    for (int i = 1; i <= 256; ++i) sum += WindowWeight(fwKaiser, i, 256, 5);
    EXPECT_NEAR(WindowCoherentGain(fwKaiser, 256, 5), sum / 256, 1e-14);
}

} // namespace
