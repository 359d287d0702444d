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

// One named value of a run (parameters.csv).
struct TRunParameter {
    QByteArray Name;
    QByteArray Value;
};

// The four tables of a run, as the four charts show them, and the run's parameters.
struct TRunData {
    std::vector<TCurvePoint> Signal;
    std::vector<TCurvePoint> Sampled;
    std::vector<TSpectrumLine> Spectrum;
    std::vector<TSpectrumLine> SampledSpectrum;
    std::vector<TRunParameter> Parameters;
};

// The signal and the held signal at the grid times, both spectra with their linear powers, and
// the parameters: signal, period_ns, sampling_frequency_mhz, nyquist_mhz, window, filter, bits,
// resolution_v and sqnr_db of the quantiser, strongest_line_mhz (of the original spectrum),
// alias_mhz (that line folded into 0..fs/2) and sampled_strongest_line_mhz. "none" stands for
// an element of the chain that is off, an empty value for a spectrum without lines.
TRunData RunDataOf(const TSimResult& result);

// "t_ns,volts" and one row per point.
QByteArray CurveCsv(const std::vector<TCurvePoint>& points);
// "line,MHz,power" and one row per line.
QByteArray SpectrumCsv(const std::vector<TSpectrumLine>& lines);
// "name,value" and one row per parameter; a value with a comma or a quote is quoted.
QByteArray ParametersCsv(const std::vector<TRunParameter>& parameters);
