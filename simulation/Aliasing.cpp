/*
 * Works out where sampling at rate fs puts a line at f: its alias folded to 0..fs/2, the images k
 * * fs +- f inside a window, and the least-squares sine at a chosen frequency through a sample
 * set. TSineFit holds the three fitted coefficients, which At evaluates at any time and OnGrid
 * over one microsecond.
 */
#include "simulation/Aliasing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

double AliasFrequencyMHz(double f, double fsMHz) {
    if (!(fsMHz > 0)) return f;
    // For f = 70 and fs = 50, 70 / 50 rounds to 1, giving 20; f = 80 rounds to 2 and also gives
    // 20.
    return std::fabs(f - fsMHz * std::nearbyint(f / fsMHz));
}

std::vector<TImageLine> ImageLines(double f, double fsMHz, double lowMHz, double highMHz,
                                   int maxCount) {
    std::vector<TImageLine> out;
    if (!(fsMHz > 0) || !std::isfinite(f) || !std::isfinite(highMHz)) return out;
    const double af = std::fabs(f);
    for (int k = 1; int(out.size()) < maxCount; ++k) {
        const double below = k * fsMHz - af;
        // Both images of a k grow with k, so once the lower one passes high no later image can
        // fall in the window; a maxCount of 0 or less returns nothing.
        if (below > highMHz) break;
        for (const int sign : {-1, 1}) {
            const double mhz = k * fsMHz + sign * af;
            if (mhz >= lowMHz && mhz <= highMHz && int(out.size()) < maxCount)
                out.push_back({mhz, k, sign});
        }
    }
    return out;
}

double TSineFit::At(double tNs) const {
    const double a = 2 * std::numbers::pi * MHz * tNs / 1000;
    return Sin * std::sin(a) + Cos * std::cos(a) + Offset;
}

void TSineFit::OnGrid(int n, std::vector<double>& out) const {
    out.resize(std::size_t(std::max(n, 0)));
    if (n <= 0) return;
    const double step = 2 * std::numbers::pi * MHz / n; // per grid step of 1000 / n ns
    const double cr = std::cos(step), sr = std::sin(step);
    double c = 1, s = 0;
    for (int i = 1; i <= n; ++i) {
        // Restarted from the exact angle now and then, so rounding cannot pile up.
        if (i % 512 == 1) {
            // At points 1, 513, 1025 and so on the phasor is reloaded at the angle of the point
            // before, and the rotation below then advances it one step.
            c = std::cos(step * (i - 1));
            s = std::sin(step * (i - 1));
        }
        const double next = c * cr - s * sr;
        s = s * cr + c * sr;
        c = next;
        out[std::size_t(i - 1)] = Sin * s + Cos * c + Offset;
    }
}

double TSineFit::Amplitude() const {
    return std::hypot(Sin, Cos);
}

TSineFit FitSine(const TSampleSet& samples, double mhz) {
    TSineFit fit;
    if (samples.Values.empty() || !std::isfinite(mhz)) return fit;
    fit.MHz = mhz;
    // Normal equations of the three columns sin, cos, 1.
    std::array<std::array<double, 4>, 3> m{}; // Gram matrix with the right-hand side
    for (std::size_t k = 0; k < samples.Values.size(); ++k) {
        const double v = samples.Values[k];
        if (!std::isfinite(v)) continue;
        const double a = 2 * std::numbers::pi * mhz * (double(k) * samples.Period) / 1000;
        const std::array<double, 3> col = {std::sin(a), std::cos(a), 1};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) m[i][j] += col[i] * col[j];
            m[i][3] += col[i] * v;
        }
    }
    // Gaussian elimination with the largest pivot; a column the samples cannot tell apart from
    // the others leaves a pivot at rounding level and gets the coefficient 0.
    const double scale = std::max({m[0][0], m[1][1], m[2][2]});
    std::array<double, 3> x{};
    std::array<bool, 3> used{};
    std::array<int, 3> order{};
    int rank = 0;
    // Each step pivots on the largest unused diagonal and clears its column in every other row, so
    // no kept row ends with entries in the other kept columns; with skipped coefficients at 0,
    // each kept coefficient is then one division.
    for (int step = 0; step < 3; ++step) {
        int best = -1;
        for (int i = 0; i < 3; ++i)
            if (!used[i] && (best < 0 || std::fabs(m[i][i]) > std::fabs(m[best][best]))) best = i;
        used[best] = true;
        // A pivot skipped here never enters order, so its coefficient stays 0.
        if (!(std::fabs(m[best][best]) > 1e-9 * scale)) continue;
        order[rank++] = best;
        for (int i = 0; i < 3; ++i) {
            if (i == best) continue;
            const double f = m[i][best] / m[best][best];
            for (int j = 0; j < 4; ++j) m[i][j] -= f * m[best][j];
        }
    }
    for (int r = 0; r < rank; ++r) x[order[r]] = m[order[r]][3] / m[order[r]][order[r]];
    fit.Sin = x[0];
    fit.Cos = x[1];
    fit.Offset = x[2];
    return fit;
}
