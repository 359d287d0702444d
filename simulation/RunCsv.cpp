#include "simulation/RunCsv.h"

#include "simulation/Simulation.h"

#include <algorithm>
#include <cstddef>

namespace {

QByteArray Num(double v) {
    return QByteArray::number(v, 'g', 17);
}

std::vector<TCurvePoint> Curve(const std::vector<double>& times, const std::vector<double>& v) {
    std::vector<TCurvePoint> out;
    const std::size_t n = std::min(times.size(), v.size());
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back({times[i], v[i]});
    return out;
}

std::vector<TSpectrumLine> Lines(const std::vector<TPowerLine>& lines) {
    std::vector<TSpectrumLine> out;
    out.reserve(lines.size());
    int number = 0;
    for (const TPowerLine& l : lines) out.push_back({++number, l.MHz, l.Power});
    return out;
}

} // namespace

TRunData RunDataOf(const TSimResult& result) {
    return {Curve(result.Times, result.Signal), Curve(result.Times, result.Held),
            Lines(result.Spectrum), Lines(result.SampledSpectrum)};
}

QByteArray CurveCsv(const std::vector<TCurvePoint>& points) {
    QByteArray b("t_ns,volts\n");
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
