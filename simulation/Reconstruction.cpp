#include "simulation/Reconstruction.h"

#include <cmath>
#include <numbers>

namespace {

// Samples with alternating signs, (-1)^n x[n], the form the fast sinc sum needs.
void AlternatingSigns(const TSampleSet& samples, std::vector<double>& out) {
    out.resize(samples.Values.size());
    for (size_t n = 0; n < samples.Values.size(); ++n)
        out[n] = (n % 2 == 0) ? samples.Values[n] : -samples.Values[n];
}

// The sinc sum at u = t / T for samples with alternating signs a[n]. With k the sampling
// instant nearest to u and r = u - k, sin(pi u) = (-1)^k sin(pi r); r is small and exact, so
// the sine keeps its precision even far from the origin, where pi u itself would not.
double SincSum(const std::vector<double>& a, const std::vector<double>& x, double u) {
    const double k = std::nearbyint(u);
    const double r = u - k;
    // On a sampling instant (to within rounding) every other term vanishes.
    if (std::fabs(r) < 1e-12) {
        if (k >= 0 && k < double(x.size())) return x[size_t(k)];
        return 0;
    }
    // Four independent sums let the divisions overlap (and the compiler pair them).
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    const size_t count = a.size();
    const double* pa = a.data();
    size_t n = 0;
    for (; n + 4 <= count; n += 4) {
        const double d = u - double(n);
        s0 += pa[n] / d;
        s1 += pa[n + 1] / (d - 1);
        s2 += pa[n + 2] / (d - 2);
        s3 += pa[n + 3] / (d - 3);
    }
    for (; n < count; ++n) s0 += pa[n] / (u - double(n));
    const double sum = (s0 + s1) + (s2 + s3);
    const double sinPiR = std::sin(std::numbers::pi * r);
    const bool oddK = (std::llrint(k) & 1) != 0;
    return (oddK ? -sinPiR : sinPiR) / std::numbers::pi * sum;
}

} // namespace

QString ReconstructionKindName(TReconstructionKind kind) {
    switch (kind) {
    case rkSinc:
        return QStringLiteral("sinc");
    case rkLinear:
        return QStringLiteral("linear");
    default:
        return QStringLiteral("none");
    }
}

std::optional<TReconstructionKind> ReconstructionKindFromName(const QString& name) {
    for (TReconstructionKind k : {rkNone, rkSinc, rkLinear})
        if (name.compare(ReconstructionKindName(k), Qt::CaseInsensitive) == 0) return k;
    return std::nullopt;
}

double SincValueAt(const TSampleSet& samples, double t) {
    if (samples.Values.empty() || !(samples.Period > 0)) return 0;
    std::vector<double> a;
    AlternatingSigns(samples, a);
    return SincSum(a, samples.Values, t / samples.Period);
}

double LinearValueAt(const TSampleSet& samples, double t) {
    const std::vector<double>& x = samples.Values;
    if (x.empty() || !(samples.Period > 0)) return 0;
    const double u = t / samples.Period;
    if (!(u > 0)) return x.front();
    const double last = double(x.size() - 1);
    if (u >= last) return x.back();
    const double k = std::floor(u);
    const size_t i = size_t(k);
    const double f = u - k;
    return x[i] + (x[i + 1] - x[i]) * f;
}

void Reconstruct(TReconstructionKind kind, const TSampleSet& samples, double t0, double t1,
                 int count, std::vector<TReconstructedPoint>& out) {
    out.clear();
    if (kind == rkNone || count < 1) return;
    out.resize(size_t(count));
    const double step = count > 1 ? (t1 - t0) / (count - 1) : 0;
    auto timeOf = [&](int j) { return j == count - 1 && count > 1 ? t1 : t0 + j * step; };
    if (kind == rkLinear) {
        for (int j = 0; j < count; ++j) {
            const double t = timeOf(j);
            out[size_t(j)] = {t, LinearValueAt(samples, t)};
        }
        return;
    }
    if (samples.Values.empty() || !(samples.Period > 0)) {
        for (int j = 0; j < count; ++j) out[size_t(j)] = {timeOf(j), 0};
        return;
    }
    std::vector<double> a;
    AlternatingSigns(samples, a);
    for (int j = 0; j < count; ++j) {
        const double t = timeOf(j);
        out[size_t(j)] = {t, SincSum(a, samples.Values, t / samples.Period)};
    }
}
