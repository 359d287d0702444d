/*
 * Turns a simulation result into row tables and writes each table as CSV text. RunDataOf builds
 * the two curves, the two spectra and the parameter list from a TSimResult through the local
 * helpers. CurveCsv, SpectrumCsv and ParametersCsv each take one of those tables and return its
 * header line plus one row per entry. Every double goes through Num, so all three writers format
 * numbers the same way.
 */
#include "simulation/RunCsv.h"

#include "simulation/Aliasing.h"
#include "simulation/Quantiser.h"
#include "simulation/SignalModel.h"
#include "simulation/Simulation.h"

#include <algorithm>
#include <cstddef>

namespace {

QByteArray Num(double v) {
    return QByteArray::number(v, 'g', 17);
}

std::vector<TCurvePoint> Curve(const std::vector<double>& times, const std::vector<double>& v) {
    std::vector<TCurvePoint> out;
    // Times and values are paired by index. If the vectors differ in length, the extra entries of
    // the longer one are dropped.
    const std::size_t n = std::min(times.size(), v.size());
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back({times[i], v[i]});
    return out;
}

std::vector<TSpectrumLine> Lines(const std::vector<TPowerLine>& lines) {
    std::vector<TSpectrumLine> out;
    out.reserve(lines.size());
    int number = 0;
    // The counter is pre-incremented, so lines are numbered from 1 in input order.
    for (const TPowerLine& l : lines) out.push_back({++number, l.MHz, l.Power});
    return out;
}

std::vector<TRunParameter> Parameters(const TSimResult& r) {
    const TSimSettings& s = r.Settings;
    const QByteArray none("none");
    // The period is in ns, so fs in MHz is 1000 / period. For example, 8 ns gives 125 MHz and a
    // Nyquist of 62.5. A period of zero or less gives fs = 0, and then Nyquist and alias are
    // computed with 0.
    const double fs = s.Period > 0 ? 1000.0 / s.Period : 0;
    auto mhz = [](const std::optional<TPowerLine>& line) {
        // An absent line writes an empty value, not "none".
        return line ? Num(line->MHz) : QByteArray();
    };
    const QStringList names = AllSignalNames();
    const bool formula = s.Signal == sfFormula;
    // A step of zero or less means the quantiser is off, and bits, resolution_v and sqnr_db all
    // become "none".
    const bool quantised = QuantiserStep(s.Bits) > 0;
    return {
        {"signal", names.value(s.Signal).toUtf8()},
        {"period_ns", QByteArray::number(s.Period)},
        {"sampling_frequency_mhz", Num(fs)},
        {"nyquist_mhz", Num(fs / 2)},
        {"window", WindowChoiceName(s.Window, s.KaiserBeta).toUtf8()},
        {"filter", FilterName(s.Filter).toUtf8()},
        {"bits", quantised ? QByteArray::number(s.Bits) : none},
        {"resolution_v", quantised ? Num(QuantiserStep(s.Bits)) : none},
        {"sqnr_db", quantised ? QByteArray::number(TheoreticalSqnrDb(s.Bits), 'f', 2) : none},
        {"strongest_line_mhz", mhz(r.Strongest)},
        {"alias_mhz", r.Strongest ? Num(AliasFrequencyMHz(r.Strongest->MHz, fs)) : QByteArray()},
        {"sampled_strongest_line_mhz", mhz(r.SampledStrongest)},
        // The signal beyond its name: a built-in one's frequency and amplitude, or the formula.
        {"frequency_mhz", formula ? QByteArray() : Num(EffectiveFrequency(s))},
        {"amplitude_v", formula ? QByteArray() : Num(EffectiveAmplitude(s))},
        {"formula", formula ? s.Formula.toUtf8() : QByteArray()},
    };
}

} // namespace

TRunData RunDataOf(const TSimResult& result) {
    return {Curve(result.Times, result.Signal), Curve(result.Times, result.Held),
            Lines(result.Spectrum), Lines(result.SampledSpectrum), Parameters(result)};
}

QByteArray CurveCsv(const std::vector<TCurvePoint>& points) {
    QByteArray b("t_ns,volts\n");
    // This reserves about 40 bytes per row plus the header. A longer row only makes the array
    // grow.
    b.reserve(qsizetype(points.size()) * 40 + 16);
    for (const TCurvePoint& p : points) b += Num(p.T) + ',' + Num(p.Volts) + '\n';
    return b;
}

QByteArray SpectrumCsv(const std::vector<TSpectrumLine>& lines) {
    QByteArray b("line,MHz,power\n");
    b.reserve(qsizetype(lines.size()) * 48 + 16);
    for (const TSpectrumLine& l : lines)
        b += QByteArray::number(l.Line) + ',' + Num(l.MHz) + ',' + Num(l.Power) + '\n';
    return b;
}

QByteArray ParametersCsv(const std::vector<TRunParameter>& parameters) {
    QByteArray b("name,value\n");
    for (const TRunParameter& p : parameters) {
        QByteArray v = p.Value;
        // Quotes inside the value are doubled and the whole value is wrapped, so a"b becomes
        // "a""b". Newlines and carriage returns also trigger quoting.
        if (v.contains(',') || v.contains('"') || v.contains('\n') || v.contains('\r'))
            v = '"' + v.replace('"', "\"\"") + '"';
        // Names are written as they stand and never quoted.
        b += p.Name + ',' + v + '\n';
    }
    return b;
}
