/*
 * Holds one block of N complex points as interleaved doubles in fData, sized and zeroed through
 * Reallocate, and filled point by point with SetRealPart and SetImagPart. Transform weights the
 * block with the chosen window and hands it to the ComplexFFT routine of FftCore, which overwrites
 * the input with the spectrum in place. The power queries then fold lines j and N - j together.
 * MaxPower keeps a cached maximum that stays valid only while fStatisticsValid is set, and every
 * write, resize or transform clears that flag.
 */
#include "FastFourier.h"

#include "fourier/FftCore.h"
#include "fourier/FourierError.h"

#include <algorithm>
#include <new>
#include <stdexcept>

TFastFourier::TFastFourier(QObject* owner) : QObject(owner) {
    // Reallocate does no power-of-two check, so this starting size must itself be a power of two.
    Reallocate(256);
    fWeightingWindow = fwRectangle;
}

TFastFourier::~TFastFourier() = default;

void TFastFourier::SetSpectrumSize(int value) {
    // A power of two has exactly one bit set.
    if (value < 1 || value > MaxSpectrumSize || (value & (value - 1)) != 0) {
        throw EZOLFourierError(EZOLError::ComponentMessage(
            ComponentName(this), QStringLiteral("data length must be power of 2")));
    }
    Reallocate(value);
}

void TFastFourier::Reallocate(int size) {
    const std::size_t count = 2 * static_cast<std::size_t>(size);
    // At the same size nothing is allocated, so this path cannot throw.
    if (count == fData.size()) {
        std::fill(fData.begin(), fData.end(), 0.0);
    } else {
        // The new storage is complete before the old one goes, so a failure keeps the old.
        std::vector<double> storage;
        try {
            storage.assign(count, 0.0);
        } catch (const std::bad_alloc&) {
            throw EZOLFourierError(EZOLError::ComponentMessage(
                ComponentName(this), QStringLiteral("not enough memory on heap")));
        } catch (const std::length_error&) {
            throw EZOLFourierError(EZOLError::ComponentMessage(
                ComponentName(this), QStringLiteral("not enough memory on heap")));
        }
        fData.swap(storage);
    }
    // The size changes only after the storage has been obtained, so size and storage always agree.
    fSpectrumSize = size;
    fStatisticsValid = false;
}

void TFastFourier::SetWeightingWindow(TFastFourierWgtWin value) {
    if (value > kLastWeightingWindow) return;
    fWeightingWindow = value;
}

void TFastFourier::SetKaiserBeta(double value) {
    // The negated test also rejects NaN, for which both comparisons are false.
    if (!(value >= 0 && value <= kMaxKaiserBeta)) return;
    fKaiserBeta = value;
}

void TFastFourier::Transform() {
    if (fWeightingWindow == fwKaiser) {
        const auto n = static_cast<std::size_t>(fSpectrumSize);
        // fKaiserTableBeta starts at -1, which no accepted beta can equal, so the first Kaiser
        // transform always builds the table.
        if (fKaiserTable.size() != n || fKaiserTableBeta != fKaiserBeta) {
            fKaiserTable.resize(n);
            for (int i = 1; i <= fSpectrumSize; ++i)
                fKaiserTable[std::size_t(i - 1)] =
                    WindowWeight(fwKaiser, i, fSpectrumSize, fKaiserBeta);
            fKaiserTableBeta = fKaiserBeta;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // Point i + 1 gets one weight on both its real and its imaginary part.
            fData[2 * i] *= fKaiserTable[i];
            fData[2 * i + 1] *= fKaiserTable[i];
        }
    } else {
        ApplyWeightingWindow(fData.data(), fSpectrumSize, fWeightingWindow);
    }
    ComplexFFT();
}

void TFastFourier::ComplexFFT() {
    ::ComplexFFT(fData.data(), fSpectrumSize);
    fStatisticsValid = false;
}

double TFastFourier::FreqOfLine(int index, double sampleInterval) const {
    // For example, N = 8, index 4 and sampleInterval 1 give 4 / 1 / 8 = 0.5.
    if (index < 1 || index > fSpectrumSize / 2) return 0;
    return index / sampleInterval / fSpectrumSize;
}

namespace {

// |X_j|^2 + |X_{N-j}|^2 of the n points in data, in extended precision.
inline long double SumOfLine(const double* data, int n, int j) {
    // For j = N/2, a and b are the same point, which is why that line counts it twice.
    const double* a = data + 2 * static_cast<std::size_t>(j);
    const double* b = data + 2 * static_cast<std::size_t>(n - j);
    return static_cast<long double>(a[0]) * a[0] + static_cast<long double>(a[1]) * a[1] +
           static_cast<long double>(b[0]) * b[0] + static_cast<long double>(b[1]) * b[1];
}

} // namespace

long double TFastFourier::LinePowerSum(int j) const {
    return SumOfLine(fData.data(), fSpectrumSize, j);
}

double TFastFourier::PowerOfLine(int index) const {
    if (index < 0 || index > fSpectrumSize / 2) return 0;
    if (index == 0) {
        const long double re = fData[0], im = fData[1];
        return static_cast<double>((re * re + im * im) / fSpectrumSize);
    }
    return static_cast<double>(LinePowerSum(index) / fSpectrumSize);
}

void TFastFourier::PowersOfLines(int first, int count, double* out) const {
    // Every bound is checked before anything is written, so out stays untouched on bad input.
    if (first < 1 || count < 0 || first + count - 1 > fSpectrumSize / 2) return;
    const double* data = fData.data();
    const int n = fSpectrumSize;
    for (int j = first; j < first + count; ++j)
        *out++ = static_cast<double>(SumOfLine(data, n, j) / n);
}

double TFastFourier::MaxPower() {
    if (!fStatisticsValid) {
        UpdateStatistics();
        fStatisticsValid = true;
    }
    return fMaxPower;
}

void TFastFourier::UpdateStatistics() {
    // Lines 0 and N/2 are left out; the first of equal maxima wins.
    long double maximum = 0;
    // For N < 4 the upper bound is at most 0, the loop never runs, and the maximum stays 0.
    for (int j = 1; j <= fSpectrumSize / 2 - 1; ++j) {
        const long double p = LinePowerSum(j);
        if (p > maximum) maximum = p;
    }
    fMaxPower = static_cast<double>(maximum / fSpectrumSize);
}
