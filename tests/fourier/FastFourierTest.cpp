// The TFastFourier component: size changes and their errors, the setters' index range, the
// line queries and the cached maximum power.

#include "fourier/FastFourier.h"
#include "fourier/FourierError.h"

#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QMetaProperty>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

class FastFourierTest : public testing::Test {
protected:
    FastFourierTest() { fft.setObjectName(QStringLiteral("FFT1")); }

    // A real sine of the given amplitude completing `periods` periods in the block.
    void FillSine(double amplitude, int periods) {
        const int n = fft.SpectrumSize();
        for (int i = 1; i <= n; ++i) {
            fft.SetImagPart(i, 0);
            fft.SetRealPart(i, amplitude * std::sin(2 * kPi * periods * i / n));
        }
    }

    double TotalPower() {
        double sum = 0;
        for (int j = 0; j <= fft.SpectrumSize() / 2; ++j) sum += fft.PowerOfLine(j);
        return sum;
    }

    TFastFourier fft;
};

TEST_F(FastFourierTest, StartsWith256ZeroedPointsAndTheRectangleWindow) {
    EXPECT_EQ(fft.SpectrumSize(), 256);
    EXPECT_EQ(fft.WeightingWindow(), fwRectangle);
    EXPECT_EQ(TotalPower(), 0);
    EXPECT_EQ(fft.MaxPower(), 0);
}

TEST_F(FastFourierTest, SineGivesOneLineOfPowerAmplitudeSquaredTimesHalfN) {
    fft.SetSpectrumSize(4096);
    FillSine(4, 4);
    fft.Transform();
    EXPECT_NEAR(fft.PowerOfLine(4), 32768, 1e-7);
    EXPECT_NEAR(fft.MaxPower(), 32768, 1e-7);
    EXPECT_NEAR(TotalPower() - fft.PowerOfLine(4), 0, 1e-12);
    // Line l of a 1000 ns block sampled 1000/N ns apart lies at l MHz.
    EXPECT_DOUBLE_EQ(fft.FreqOfLine(4, 1000.0 / 4096) * 1000, 4);
}

TEST_F(FastFourierTest, ConstantInputHasOnlyTheZeroFrequencyLine) {
    const double c = 1.5;
    for (int i = 1; i <= 256; ++i) fft.SetRealPart(i, c);
    fft.Transform();
    EXPECT_DOUBLE_EQ(fft.PowerOfLine(0), c * c * 256);
    EXPECT_NEAR(TotalPower() - fft.PowerOfLine(0), 0, 1e-20);
    EXPECT_NEAR(fft.MaxPower(), 0, 1e-20); // line 0 is not part of the maximum
}

TEST_F(FastFourierTest, LineRangeAndTheMiddleLineCountedTwice) {
    // Alternating signs put everything into the middle point: X_{N/2} = N.
    const int n = 16;
    fft.SetSpectrumSize(n);
    for (int i = 1; i <= n; ++i) fft.SetRealPart(i, i % 2 ? 1.0 : -1.0);
    fft.Transform();
    EXPECT_DOUBLE_EQ(fft.PowerOfLine(n / 2), 2.0 * n * n / n);
    EXPECT_EQ(fft.PowerOfLine(-1), 0);
    EXPECT_EQ(fft.PowerOfLine(n / 2 + 1), 0);
    EXPECT_NEAR(fft.MaxPower(), 0, 1e-20); // line N/2 is not part of the maximum either

    EXPECT_EQ(fft.FreqOfLine(0, 0.5), 0);
    EXPECT_EQ(fft.FreqOfLine(n / 2 + 1, 0.5), 0);
    EXPECT_EQ(fft.FreqOfLine(-3, 0.5), 0);
    EXPECT_DOUBLE_EQ(fft.FreqOfLine(n / 2, 0.5), 1 / (2 * 0.5));
    EXPECT_DOUBLE_EQ(fft.FreqOfLine(1, 0.5), 1 / 0.5 / n);
}

// Many lines at once are the lines one by one, to the last bit; a range reaching outside
// 1..N/2 writes nothing.
TEST_F(FastFourierTest, PowersOfLinesAreThePowersOfTheLinesOneByOne) {
    const int n = 64;
    fft.SetSpectrumSize(n);
    for (int i = 1; i <= n; ++i) fft.SetRealPart(i, std::sin(0.37 * i) + 0.1 * (i % 5) - 0.2);
    fft.Transform();
    std::vector<double> powers(n / 2, -1.0);
    fft.PowersOfLines(1, n / 2, powers.data());
    for (int j = 1; j <= n / 2; ++j) EXPECT_EQ(powers[std::size_t(j - 1)], fft.PowerOfLine(j)) << j;

    std::vector<double> untouched(4, -1.0);
    fft.PowersOfLines(0, 2, untouched.data());         // line 0 is not one of them
    fft.PowersOfLines(n / 2 - 1, 3, untouched.data()); // past N/2
    fft.PowersOfLines(3, -1, untouched.data());
    EXPECT_EQ(untouched, std::vector<double>(4, -1.0));
    fft.PowersOfLines(n / 2, 1, untouched.data());
    EXPECT_EQ(untouched[0], fft.PowerOfLine(n / 2));
}

TEST_F(FastFourierTest, SettersIgnorePointsOutsideTheBlock) {
    fft.SetSpectrumSize(8);
    for (int index : {0, -1, 9, 1 << 30}) {
        fft.SetRealPart(index, 7);
        fft.SetImagPart(index, 7);
    }
    fft.Transform();
    EXPECT_EQ(TotalPower(), 0);
    // The imaginary part of point 1 is the second value of the block.
    fft.SetImagPart(1, 2);
    fft.Transform();
    EXPECT_DOUBLE_EQ(fft.PowerOfLine(0), 4.0 / 8);
}

TEST_F(FastFourierTest, MaxPowerFollowsEveryChangeOfTheStorage) {
    fft.SetSpectrumSize(64);
    // Before a transform the statistics are taken over the input points: point 3 is X_2.
    fft.SetRealPart(3, 8);
    EXPECT_DOUBLE_EQ(fft.MaxPower(), 64.0 / 64);
    FillSine(2, 3);
    fft.Transform();
    EXPECT_NEAR(fft.MaxPower(), 4 * 64 / 2.0, 1e-9);
    EXPECT_NEAR(fft.MaxPower(), 4 * 64 / 2.0, 1e-9);
    FillSine(3, 5); // each accepted write invalidates the cached value
    fft.Transform();
    EXPECT_NEAR(fft.MaxPower(), 9 * 64 / 2.0, 1e-9);
    fft.SetSpectrumSize(64); // zeroes the storage
    EXPECT_EQ(fft.MaxPower(), 0);
}

TEST_F(FastFourierTest, MaxPowerIsZeroBelowFourPoints) {
    for (int n : {1, 2}) {
        fft.SetSpectrumSize(n);
        for (int i = 1; i <= n; ++i) fft.SetRealPart(i, i);
        fft.Transform();
        EXPECT_EQ(fft.MaxPower(), 0) << "n = " << n;
    }
    EXPECT_DOUBLE_EQ(fft.PowerOfLine(1), 2.0 * 1 * 1 / 2); // X_1 = 1 - 2 = -1, counted twice
}

TEST_F(FastFourierTest, AcceptsPowersOfTwoAndZeroesTheStorage) {
    for (int size : {1, 2, 4096, 4096, TFastFourier::MaxSpectrumSize}) {
        fft.SetRealPart(1, 3);
        fft.SetSpectrumSize(size); // writing the current size zeroes the storage as well
        EXPECT_EQ(fft.SpectrumSize(), size);
        EXPECT_EQ(fft.PowerOfLine(0), 0) << "size " << size;
    }
}

TEST_F(FastFourierTest, RejectsOtherSizesAndKeepsItsState) {
    fft.SetSpectrumSize(16);
    fft.SetRealPart(1, 2);
    for (int size : {0, -16, 3, 1000, 16777216, std::numeric_limits<int>::min()}) {
        try {
            fft.SetSpectrumSize(size);
            ADD_FAILURE() << "size " << size << " accepted";
        } catch (const EZOLFourierError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Component \"FFT1\": data length must be power of 2"));
        }
        EXPECT_EQ(fft.SpectrumSize(), 16);
        EXPECT_EQ(fft.PowerOfLine(0), 4.0 / 16) << "storage kept after size " << size;
    }
}

TEST_F(FastFourierTest, TransformWeightsRealAndImaginaryParts) {
    // cos^2 weights of a whole block add up to N/2, so a constant c + ic gives
    // X_0 = (1 + i) c N/2 and a zero-frequency power of c^2 N / 2.
    const int n = 32;
    const double c = 3;
    fft.SetSpectrumSize(n);
    fft.SetWeightingWindow(fwCos2);
    for (int i = 1; i <= n; ++i) {
        fft.SetRealPart(i, c);
        fft.SetImagPart(i, c);
    }
    fft.Transform();
    EXPECT_NEAR(fft.PowerOfLine(0), c * c * n / 2, 1e-10);
}

TEST_F(FastFourierTest, TriangleOnASinglePointChangesNothing) {
    fft.SetSpectrumSize(1);
    fft.SetWeightingWindow(fwTriangle);
    fft.SetRealPart(1, 3);
    fft.Transform();
    EXPECT_EQ(fft.PowerOfLine(0), 9);
}

TEST_F(FastFourierTest, SecondTransformTransformsTheSpectrumAgain) {
    // Transforming twice with the positive exponent gives N x_{-k}: a pulse at point 2 moves
    // to point N with the value N.
    const int n = 16;
    fft.SetSpectrumSize(n);
    fft.SetRealPart(2, 1);
    fft.Transform();
    for (int j = 1; j < n / 2; ++j) EXPECT_NEAR(fft.PowerOfLine(j), 2.0 / n, 1e-15);
    fft.Transform();
    EXPECT_NEAR(fft.PowerOfLine(1), double(n) * n / n, 1e-12);
    EXPECT_NEAR(TotalPower() - fft.PowerOfLine(1), 0, 1e-12);
}

TEST_F(FastFourierTest, WindowValuesOutsideTheEnumerationAreIgnored) {
    fft.SetWeightingWindow(fwGauss);
    fft.SetWeightingWindow(static_cast<TFastFourierWgtWin>(10));
    EXPECT_EQ(fft.WeightingWindow(), fwGauss);
    fft.SetWeightingWindow(fwFlatTop);
    EXPECT_EQ(fft.WeightingWindow(), fwFlatTop);
    // Kaiser's beta: 0 to 50; NaN and values outside are ignored.
    EXPECT_EQ(fft.KaiserBeta(), kDefaultKaiserBeta);
    for (double bad : {-0.5, 50.5, std::nan("")}) fft.SetKaiserBeta(bad);
    EXPECT_EQ(fft.KaiserBeta(), kDefaultKaiserBeta);
    fft.SetKaiserBeta(0);
    EXPECT_EQ(fft.KaiserBeta(), 0);
}

// The component keeps the Kaiser weights between transforms; a new beta or a new size must
// weight with the new window, as the window's formula does point by point.
TEST_F(FastFourierTest, KaiserTransformFollowsBetaAndSize) {
    fft.SetWeightingWindow(fwKaiser);
    for (const auto& [n, beta] : {std::pair{64, 3.0}, {64, 9.0}, {128, 9.0}, {128, 0.0}}) {
        fft.SetSpectrumSize(n);
        fft.SetKaiserBeta(beta);
        FillSine(2, 5);
        fft.Transform();
        TFastFourier plain;
        plain.SetSpectrumSize(n);
        for (int i = 1; i <= n; ++i)
            plain.SetRealPart(i, 2 * std::sin(2 * kPi * 5 * i / n) *
                                     WindowWeight(fwKaiser, i, n, beta));
        plain.Transform();
        for (int j = 0; j <= n / 2; ++j)
            ASSERT_NEAR(fft.PowerOfLine(j), plain.PowerOfLine(j),
                        1e-12 * (1 + plain.PowerOfLine(j)))
                << n << " " << beta << " line " << j;
    }
}

TEST(FastFourierComponent, PublishedPropertiesAndOwnership) {
    QObject owner;
    auto* fft = new TFastFourier(&owner);
    EXPECT_EQ(fft->parent(), &owner);

    const QMetaObject* meta = fft->metaObject();
    const QMetaProperty window = meta->property(meta->indexOfProperty("WeightingWindow"));
    ASSERT_TRUE(window.isEnumType());
    const QMetaEnum names = window.enumerator();
    // The designed eight first, in their stored order, then the two added later.
    const char* expected[] = {"fwRectangle", "fwTriangle", "fwCos2",       "fwGauss",
                              "fwHamming",   "fwBlackman", "fwBlkmHarris", "fwBlkmNuttall",
                              "fwKaiser",    "fwFlatTop"};
    ASSERT_EQ(names.keyCount(), 10);
    for (int v = 0; v < 10; ++v) EXPECT_STREQ(names.valueToKey(v), expected[v]);

    EXPECT_TRUE(fft->setProperty("WeightingWindow", QStringLiteral("fwBlackman")));
    EXPECT_EQ(fft->WeightingWindow(), fwBlackman);
    EXPECT_TRUE(fft->setProperty("SpectrumSize", 4096));
    EXPECT_EQ(fft->SpectrumSize(), 4096);
    EXPECT_EQ(fft->property("SpectrumSize").toInt(), 4096);
}

} // namespace
