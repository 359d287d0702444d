#pragma once
// The data of one run as rows, and those rows as CSV text: one writer for the command line's
// export and for the charts' "Export Data as CSV". Numbers are written with 17 significant
// digits, which read back as the same double.

#include <QByteArray>
#include <vector>

struct TSimResult;

// One point of a curve: t_ns, volts.
struct TCurvePoint {
    double T;
    double Volts;
};

// One line of a spectrum: its number (from 1), MHz, power.
struct TSpectrumLine {
    int Line;
    double MHz;
    double Power;
};

// The four tables of a run, as the four charts show them.
struct TRunData {
    std::vector<TCurvePoint> Signal;
    std::vector<TCurvePoint> Sampled;
    std::vector<TSpectrumLine> Spectrum;
    std::vector<TSpectrumLine> SampledSpectrum;
};

// The signal and the held signal at the grid times, and both spectra with their linear powers.
TRunData RunDataOf(const TSimResult& result);

// "t_ns,volts" and one row per point.
QByteArray CurveCsv(const std::vector<TCurvePoint>& points);
// "line,MHz,power" and one row per line.
QByteArray SpectrumCsv(const std::vector<TSpectrumLine>& lines);
