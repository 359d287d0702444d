/*
 * Maps window enumerators to command-line names and translation keys through one table, filters a
 * grid signal and interpolates it between grid points, and caches a window's power correction.
 * WindowChoiceFromName accepts what WindowChoiceName writes. FilterOnGrid fills the TChainResult
 * that FilteredAt later reads, so it must run first. TWindowPowerGain keeps its last factor, so
 * repeated calls with the same window, size and beta skip recomputing the coherent gain.
 */
#include "simulation/SignalChain.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

struct TWindowNames {
    TFastFourierWgtWin Window;
    const char* Name;
    const char* TitleKey;
};

// Lookups scan this table linearly and take the first match.
const std::array<TWindowNames, 10> kWindows = {{
    {fwRectangle, "rectangle", "BF_Rectangle"},
    {fwTriangle, "triangle", "BF_Triangle"},
    {fwCos2, "hann", "BF_Hann"},
    {fwGauss, "gauss", "BF_Gauss"},
    {fwHamming, "hamming", "BF_Hamming"},
    {fwBlackman, "blackman", "BF_Blackman"},
    {fwBlkmHarris, "blackman-harris", "BF_Blackman-Harris"},
    {fwBlkmNuttall, "blackman-nuttall", "BF_Blackman-Nuttall"},
    {fwKaiser, "kaiser", "BF_Kaiser"},
    {fwFlatTop, "flat-top", "BF_Flat-top"},
}};

const TWindowNames* Find(TFastFourierWgtWin window) {
    for (const TWindowNames& w : kWindows)
        if (w.Window == window) return &w;
    return nullptr;
}

} // namespace

QString WindowName(TFastFourierWgtWin window) {
    const TWindowNames* w = Find(window);
    return w ? QString::fromLatin1(w->Name) : QString();
}

QString WindowChoiceName(TFastFourierWgtWin window, double kaiserBeta) {
    if (window != fwKaiser) return WindowName(window);
    return QStringLiteral("kaiser:%1").arg(kaiserBeta, 0, 'g', 12);
}

std::optional<TWindowChoice> WindowChoiceFromName(const QString& text, QString* error) {
    // Input is trimmed and lowercased, so " Kaiser:5 " gives Kaiser with beta 5. A beta after any
    // other name, an unparsable beta, or one outside 0..kMaxKaiserBeta is refused.
    const QString t = text.trimmed().toLower();
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? t : t.left(colon);
    for (const TWindowNames& w : kWindows) {
        if (name != QLatin1String(w.Name)) continue;
        TWindowChoice choice;
        choice.Window = w.Window;
        if (colon < 0) return choice;
        bool ok = false;
        choice.KaiserBeta = t.mid(colon + 1).trimmed().toDouble(&ok);
        if (w.Window == fwKaiser && ok && choice.KaiserBeta >= 0 &&
            choice.KaiserBeta <= kMaxKaiserBeta)
            return choice;
        // The name matched but its beta was refused, so no other entry is tried and the error is
        // built.
        break;
    }
    if (error) {
        QStringList names;
        for (const TWindowNames& w : kWindows) names << QString::fromLatin1(w.Name);
        *error = QStringLiteral("the window is one of %1; kaiser may take :BETA from 0 to %2")
                     .arg(names.join(QStringLiteral(", ")))
                     .arg(kMaxKaiserBeta);
    }
    return std::nullopt;
}

QString WindowTitleKey(TFastFourierWgtWin window) {
    const TWindowNames* w = Find(window);
    return w ? QString::fromLatin1(w->TitleKey) : QString();
}

void FilterOnGrid(const TFilterSettings& filter, double atZero, const std::vector<double>& values,
                  TChainResult& out) {
    const int n = int(values.size());
    // The filter starts at rest and sees t = 0 first, then the grid.
    std::vector<double>& y = out.Filtered;
    // One slot in front holds the t = 0 value. The filter runs over all n + 1 values, then that
    // first output is moved to FilteredAtZero.
    y.resize(values.size() + 1);
    y[0] = atZero;
    std::copy(values.begin(), values.end(), y.begin() + 1);
    FilterInPlace(DesignLowpass(filter, double(n)), y);
    out.FilteredAtZero = y[0];
    y.erase(y.begin());
}

double FilteredAt(const TChainResult& chain, double t) {
    const int n = int(chain.Filtered.size());
    if (n == 0) return chain.FilteredAtZero;
    // Point j of 0..n lies at j * 1000 / n.
    auto point = [&](int j) {
        return j == 0 ? chain.FilteredAtZero : chain.Filtered[std::size_t(j - 1)];
    };
    // u is the position in grid steps, so n = 1000 and t = 2.5 gives u = 2.5. Times outside
    // 0..1000 are clamped to the end points. A NaN t passes through clamp, is caught below and
    // returns FilteredAtZero.
    const double u = std::clamp(t * n / 1000.0, 0.0, double(n));
    if (!std::isfinite(u)) return chain.FilteredAtZero;
    const double whole = std::floor(u);
    if (u == whole) return point(int(whole));
    // With n below 3 there are fewer than four points for the cubic, so the value is interpolated
    // linearly between neighbours.
    if (n < 3) {
        const int j = int(whole);
        return point(j) + (u - whole) * (point(j + 1) - point(j));
    }
    // Lagrange cubic through four neighbours, the window moved inwards at the ends.
    const int first = std::clamp(int(whole) - 1, 0, n - 3);
    const double s = u - first;
    // These are the Lagrange basis polynomials for nodes 0..3 in s, each 1 at its own node and 0
    // at the other three.
    const double l0 = -(s - 1) * (s - 2) * (s - 3) / 6;
    const double l1 = s * (s - 2) * (s - 3) / 2;
    const double l2 = -s * (s - 1) * (s - 3) / 2;
    const double l3 = s * (s - 1) * (s - 2) / 6;
    return l0 * point(first) + l1 * point(first + 1) + l2 * point(first + 2) +
           l3 * point(first + 3);
}

double TWindowPowerGain::Factor(TFastFourierWgtWin window, int n, double kaiserBeta) {
    // The rectangle returns 1 without touching the cache.
    if (window == fwRectangle) return 1;
    // Beta is compared only for Kaiser. The initial fN of 0 forces a first computation for any
    // positive n.
    if (window != fWindow || n != fN || (window == fwKaiser && kaiserBeta != fBeta)) {
        const double gain = WindowCoherentGain(window, n, kaiserBeta);
        // A gain of 0.5 gives a factor of 4. A gain of zero or less falls back to 1 instead of
        // dividing by zero.
        fFactor = gain > 0 ? 1 / (gain * gain) : 1;
        fWindow = window;
        fN = n;
        fBeta = kaiserBeta;
    }
    return fFactor;
}
