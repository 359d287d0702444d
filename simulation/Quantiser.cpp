/*
 * Maps volts onto 2^bits equal steps over -5 V .. +5 V and returns the middle of the step hit. The
 * step width, its read-out, the ideal SQNR and the error magnification all follow from the same
 * bit count.
 */
#include "simulation/Quantiser.h"

#include <algorithm>
#include <cmath>

namespace {
bool BitsInRange(int bits) {
    return bits >= kMinBits && bits <= kMaxBits;
}
} // namespace

double QuantiserStep(int bits) {
    if (!BitsInRange(bits)) return 0;
    // 8 bits give 10 / 256 = 0.0390625 V.
    return (kQuantiserHighVolts - kQuantiserLowVolts) / double(1 << bits);
}

double Quantise(double v, int bits) {
    if (!BitsInRange(bits) || std::isnan(v)) return v;
    const double step = QuantiserStep(bits);
    const double top = double((1 << bits) - 1);
    // Clamped as a double first, so that a huge or infinite value cannot overflow the index.
    const double k = std::clamp(std::floor((v - kQuantiserLowVolts) / step), 0.0, top);
    return kQuantiserLowVolts + (k + 0.5) * step;
}

QString QuantiserStepText(int bits) {
    const double step = QuantiserStep(bits);
    if (step <= 0) return QStringLiteral("-");
    if (step >= 1) return QStringLiteral("%1 V").arg(step, 0, 'g', 3);
    return QStringLiteral("%1 mV").arg(step * 1000, 0, 'g', 3);
}

double TheoreticalSqnrDb(int bits) {
    return BitsInRange(bits) ? 6.02 * bits + 1.76 : 0;
}

double ErrorMagnification(int bits) {
    if (!BitsInRange(bits)) return 1;
    double m = 1;
    while (m * 10 * QuantiserStep(bits) / 2 <= kQuantiserHighVolts) m *= 10;
    return m;
}
