/*
 * Designs Butterworth and Bessel low-pass filters and runs them over sample vectors. Prototype
 * poles with a -3 dB point at 1 rad/s go through a prewarped bilinear transform into a cascade of
 * first- and second-order sections, which FilterInPlace applies one after another. Settings also
 * convert to and from a KIND:ORDER:CUTOFF text, and analog and digital magnitudes can be evaluated
 * for comparison.
 */
#include "simulation/Filter.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

using TComplex = std::complex<double>;

constexpr double kPi = std::numbers::pi;

// Coefficients a_0..a_n of the reverse Bessel polynomial, a_k = (2n-k)! / (2^(n-k) k! (n-k)!);
// a_n is 1. Exact in doubles up to order 8 (a_0 = 2027025 for n = 8).
std::vector<double> ReverseBessel(int n) {
    std::vector<double> a(static_cast<std::size_t>(n) + 1);
    auto factorial = [](int m) {
        double f = 1;
        for (int i = 2; i <= m; ++i) f *= i;
        return f;
    };
    // For n = 2 this gives a_0 = 24 / 8 = 3, a_1 = 6 / 2 = 3 and a_2 = 1, the polynomial s^2 + 3s
    // + 3.
    for (int k = 0; k <= n; ++k)
        a[std::size_t(k)] =
            factorial(2 * n - k) / (std::ldexp(1.0, n - k) * factorial(k) * factorial(n - k));
    return a;
}

TComplex Polynomial(const std::vector<double>& a, TComplex s) {
    TComplex v = 0;
    for (std::size_t k = a.size(); k-- > 0;) v = v * s + a[k];
    return v;
}

// The roots of a monic polynomial by simultaneous (Weierstrass) iteration; for the Bessel
// polynomials up to order 8 it converges in a few dozen steps, starting from points spread
// round a circle whose radius is the roots' geometric mean, turned off the real axis.
std::vector<TComplex> MonicRoots(const std::vector<double>& a) {
    const int n = int(a.size()) - 1;
    std::vector<TComplex> z(static_cast<std::size_t>(n));
    const double radius = std::pow(std::fabs(a[0]), 1.0 / n);
    for (int k = 0; k < n; ++k) z[std::size_t(k)] = std::polar(radius, 2 * kPi * k / n + 0.4);
    for (int step = 0; step < 500; ++step) {
        double change = 0;
        for (int i = 0; i < n; ++i) {
            TComplex d = 1;
            for (int j = 0; j < n; ++j)
                if (j != i) d *= z[std::size_t(i)] - z[std::size_t(j)];
            // Weierstrass correction: p(z_i) divided by the product of differences to the other
            // estimates; estimates are updated in place, so later ones in a sweep already use the
            // new values.
            const TComplex delta = Polynomial(a, z[std::size_t(i)]) / d;
            z[std::size_t(i)] -= delta;
            change = std::max(change, std::abs(delta));
        }
        if (change < 1e-15) break;
    }
    return z;
}

// Conjugate pairs (positive imaginary part first), then the real pole; imaginary parts of
// real poles set to 0.
std::vector<TComplex> Arranged(const std::vector<TComplex>& poles) {
    std::vector<TComplex> upper, real;
    for (const TComplex& p : poles) {
        // Poles within a relative 1e-9 of the real axis count as real; lower-half poles are
        // dropped here and rebuilt as conjugates below, so each pair is exactly p followed by
        // conj(p), which DesignLowpass relies on.
        if (std::fabs(p.imag()) < 1e-9 * std::abs(p))
            real.emplace_back(p.real(), 0);
        else if (p.imag() > 0)
            upper.push_back(p);
    }
    std::sort(upper.begin(), upper.end(),
              [](const TComplex& x, const TComplex& y) { return x.imag() > y.imag(); });
    std::vector<TComplex> out;
    for (const TComplex& p : upper) {
        out.push_back(p);
        out.push_back(std::conj(p));
    }
    out.insert(out.end(), real.begin(), real.end());
    return out;
}

bool OrderInRange(int order) {
    return order >= kMinFilterOrder && order <= kMaxFilterOrder;
}

} // namespace

QString FilterName(const TFilterSettings& filter) {
    if (!filter.Active()) return QStringLiteral("none");
    const QString kind =
        filter.Kind == fkBessel ? QStringLiteral("bessel") : QStringLiteral("butterworth");
    return QStringLiteral("%1:%2:%3").arg(kind).arg(filter.Order).arg(filter.CutoffMHz, 0, 'g', 12);
}

std::optional<TFilterSettings> FilterFromName(const QString& text, QString* error) {
    // Writes the reason only when error is non-null and returns an empty optional.
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return std::optional<TFilterSettings>();
    };
    // Trimmed and lower-cased, so "Bessel:4:5" is accepted; "none" or "off" give
    // default-constructed settings.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("none") || t == QLatin1String("off")) return TFilterSettings{};
    const QStringList parts = t.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return fail(QStringLiteral("a filter is written KIND:ORDER:CUTOFF_MHZ, such as "
                                   "butterworth:4:5"));
    TFilterSettings filter;
    if (parts[0] == QLatin1String("butterworth"))
        filter.Kind = fkButterworth;
    else if (parts[0] == QLatin1String("bessel"))
        filter.Kind = fkBessel;
    else
        return fail(QStringLiteral("the filter kind is butterworth or bessel"));
    bool ok = false;
    filter.Order = parts[1].trimmed().toInt(&ok);
    if (!ok || !OrderInRange(filter.Order))
        return fail(QStringLiteral("the filter order is a whole number from %1 to %2")
                        .arg(kMinFilterOrder)
                        .arg(kMaxFilterOrder));
    filter.CutoffMHz = parts[2].trimmed().toDouble(&ok);
    if (!ok || !(filter.CutoffMHz >= kMinCutoffMHz && filter.CutoffMHz <= kMaxCutoffMHz))
        return fail(QStringLiteral("the cut-off frequency lies from %1 to %2 MHz")
                        .arg(kMinCutoffMHz)
                        .arg(kMaxCutoffMHz));
    return filter;
}

double BesselCutoffRadians(int order) {
    if (!OrderInRange(order)) return 1;
    // One entry per order; 0 marks an order not yet computed.
    static std::array<double, kMaxFilterOrder + 1> cache{};
    double& w = cache[std::size_t(order)];
    if (w > 0) return w;
    // |theta(jw)|^2 grows monotonically from theta(0)^2: halve the interval to where it doubles.
    const std::vector<double> a = ReverseBessel(order);
    // theta(0) is a_0, so where |theta|^2 reaches twice a_0^2 the magnitude a_0 / |theta| is
    // 1/sqrt(2), the -3 dB point; the search assumes it lies below 10 rad/s.
    const double target = 2 * a[0] * a[0];
    double lo = 0, hi = 10;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (std::norm(Polynomial(a, TComplex(0, mid))) < target ? lo : hi) = mid;
    }
    return w = (lo + hi) / 2;
}

std::vector<std::complex<double>> PrototypePoles(TFilterKind kind, int order) {
    if (!OrderInRange(order)) return {};
    std::vector<TComplex> poles;
    if (kind == fkButterworth) {
        // Evenly spread on the left half of the unit circle.
        for (int k = 1; k <= order; ++k)
            poles.push_back(std::polar(1.0, kPi * (2 * k + order - 1) / (2 * order)));
    } else if (kind == fkBessel) {
        // Dividing by w moves the Bessel -3 dB point to 1 rad/s, matching the Butterworth unit
        // circle.
        const double w = BesselCutoffRadians(order);
        for (const TComplex& p : MonicRoots(ReverseBessel(order))) poles.push_back(p / w);
    }
    return Arranged(poles);
}

double AnalogMagnitude(const TFilterSettings& filter, double fMHz) {
    if (!filter.Active() || !OrderInRange(filter.Order) || !(filter.CutoffMHz > 0)) return 1;
    const double x = std::fabs(fMHz) / filter.CutoffMHz;
    if (filter.Kind == fkButterworth) return 1 / std::sqrt(1 + std::pow(x, 2 * filter.Order));
    const std::vector<double> a = ReverseBessel(filter.Order);
    // Scaling x by the same w puts the -3 dB point at the cut-off, as in the Butterworth branch
    // where x = 1 gives 1/sqrt(2).
    return a[0] / std::abs(Polynomial(a, TComplex(0, x * BesselCutoffRadians(filter.Order))));
}

std::vector<TBiquad> DesignLowpass(const TFilterSettings& filter, double sampleRateMHz) {
    if (!filter.Active() || !(sampleRateMHz > 0)) return {};
    const std::vector<TComplex> poles = PrototypePoles(filter.Kind, filter.Order);
    // The upper bound keeps the cut-off below half the sample rate so tan stays finite; the lower
    // bound keeps c finite.
    const double fc = std::clamp(filter.CutoffMHz, 1e-9 * sampleRateMHz, 0.45 * sampleRateMHz);
    // s / wc = c (1 - 1/z) / (1 + 1/z) maps the digital cut-off exactly onto the analog one.
    const double c = 1 / std::tan(kPi * fc / sampleRateMHz);
    std::vector<TBiquad> sections;
    for (std::size_t i = 0; i < poles.size(); ++i) {
        const TComplex p = poles[i];
        TBiquad q;
        if (p.imag() == 0) {
            // a0 / (s + a0)
            const double a0 = -p.real();
            const double d0 = c + a0;
            // Substituting s = c(1 - 1/z)/(1 + 1/z) gives a0(1 + 1/z) / ((c + a0) + (a0 - c)/z),
            // normalised by d0; at 1/z = 1 the gain is 1.
            q = {a0 / d0, a0 / d0, 0, (a0 - c) / d0, 0};
        } else {
            // a0 / (s^2 + a1 s + a0) for the pair p, conj(p)
            const double a1 = -2 * p.real();
            const double a0 = std::norm(p);
            const double d0 = c * c + a1 * c + a0;
            // The same substitution gives denominator terms c^2 + a1 c + a0, 2(a0 - c^2) and c^2 -
            // a1 c + a0 in powers of 1/z; the numerator a0(1 + 1/z)^2 again gives unity gain at
            // DC.
            q = {a0 / d0, 2 * a0 / d0, a0 / d0, 2 * (a0 - c * c) / d0, (c * c - a1 * c + a0) / d0};
            ++i; // the conjugate belongs to this section
        }
        sections.push_back(q);
    }
    return sections;
}

double DigitalMagnitude(const std::vector<TBiquad>& sections, double fMHz, double sampleRateMHz) {
    // zi is 1/z on the unit circle at fMHz; the product of the section magnitudes is the
    // cascade's.
    const TComplex zi = std::polar(1.0, -2 * kPi * fMHz / sampleRateMHz); // 1/z
    double m = 1;
    for (const TBiquad& q : sections)
        m *= std::abs((q.B0 + zi * (q.B1 + zi * q.B2)) / (1.0 + zi * (q.A1 + zi * q.A2)));
    return m;
}

void FilterInPlace(const std::vector<TBiquad>& sections, std::vector<double>& values) {
    // Transposed direct form II: two state values per section.
    for (const TBiquad& q : sections) {
        // State restarts at zero for each section, so the signal starts from rest, and each
        // section filters the output of the previous one over the whole vector.
        double s1 = 0, s2 = 0;
        for (double& v : values) {
            const double x = v;
            const double y = q.B0 * x + s1;
            s1 = q.B1 * x - q.A1 * y + s2;
            s2 = q.B2 * x - q.A2 * y;
            v = y;
        }
    }
}
