#pragma once
// TFastFourier: a non-visual component that holds one block of N complex samples, weights it
// with a selectable window, transforms it in place and answers questions about the resulting
// power spectrum.
//
// Input points are counted from 1 to N; spectral lines are counted from 0 (the zero-frequency
// line) to N div 2. The storage holds the input block before Transform and the spectrum after
// it, so the next block is written into the same storage.

#include "fourier/WeightingWindows.h"
#include "platform/Component.h"

#include <QObject>
#include <vector>

class TFastFourier : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(int SpectrumSize READ SpectrumSize WRITE SetSpectrumSize)
    Q_PROPERTY(ZolFourier::TFastFourierWgtWin WeightingWindow READ WeightingWindow WRITE
                   SetWeightingWindow)
    Q_PROPERTY(double KaiserBeta READ KaiserBeta WRITE SetKaiserBeta)

public:
    // Largest accepted SpectrumSize, 2^23 points.
    static constexpr int MaxSpectrumSize = 8388608;

    // Starts with 256 zeroed points and the rectangle window.
    explicit TFastFourier(QObject* owner = nullptr);
    ~TFastFourier() override;

    int SpectrumSize() const { return fSpectrumSize; }
    // Accepts a power of two from 1 to MaxSpectrumSize, reallocates the storage and zeroes it
    // (also when the size does not change). Raises EZOLFourierError for any other value or
    // when the storage cannot be obtained; the previous size and storage then stay.
    void SetSpectrumSize(int value);

    TFastFourierWgtWin WeightingWindow() const { return fWeightingWindow; }
    // Takes effect at the next Transform. Values outside the enumeration are ignored.
    void SetWeightingWindow(TFastFourierWgtWin value);
    // Shape parameter of fwKaiser, 0..kMaxKaiserBeta (others are ignored); the default is
    // kDefaultKaiserBeta. Takes effect at the next Transform.
    double KaiserBeta() const { return fKaiserBeta; }
    void SetKaiserBeta(double value);

    // Write the real or imaginary part of input point index (1..N); other indices are ignored.
    void SetRealPart(int index, double value) {
        if (index < 1 || index > fSpectrumSize) return;
        fData[2 * static_cast<std::size_t>(index - 1)] = value;
        fStatisticsValid = false;
    }
    void SetImagPart(int index, double value) {
        if (index < 1 || index > fSpectrumSize) return;
        fData[2 * static_cast<std::size_t>(index - 1) + 1] = value;
        fStatisticsValid = false;
    }

    // Weights every point (real and imaginary part) with the selected window, then transforms
    // the storage in place. Calling it again without refilling transforms the spectrum again.
    void Transform();

    // index / sampleInterval / N, in the reciprocal unit of sampleInterval, for lines
    // 1..N div 2; 0 for any other line (including the zero-frequency line).
    double FreqOfLine(int index, double sampleInterval) const;
    // Power of line index (0..N div 2): |X_0|^2 / N for line 0, (|X_j|^2 + |X_{N-j}|^2) / N for
    // the others, so line N/2 counts the middle point twice. 0 outside 0..N div 2.
    double PowerOfLine(int index) const;
    // PowerOfLine of the lines first .. first + count - 1 in one pass, into out[0 .. count - 1]:
    // the same numbers, bit for bit. Nothing is written unless all of them lie in 1..N div 2.
    void PowersOfLines(int first, int count, double* out) const;
    // Largest PowerOfLine over lines 1..N/2 - 1 (0 for N < 4), computed once after each change
    // of the storage and cached.
    double MaxPower();

private:
    void ComplexFFT();
    void UpdateStatistics();
    // |X_j|^2 + |X_{N-j}|^2 for 1 <= j <= N div 2, in extended precision.
    long double LinePowerSum(int j) const;
    void Reallocate(int size);

    int fSpectrumSize = 0;
    TFastFourierWgtWin fWeightingWindow = fwRectangle;
    bool fStatisticsValid = false;
    double fMaxPower = 0;
    std::vector<double> fData; // 2N interleaved doubles: re(1), im(1), re(2), im(2), ...
    double fKaiserBeta = kDefaultKaiserBeta;
    // The Kaiser weights of the last Kaiser transform (a Bessel function per point is too slow
    // to evaluate at every transform), for fKaiserTableBeta and the table's size.
    std::vector<double> fKaiserTable;
    double fKaiserTableBeta = -1;
};
