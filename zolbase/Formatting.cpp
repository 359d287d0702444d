#include "Formatting.h"

#include <cmath>
#include <limits>

namespace {

// x in fixed-point with d decimals, right-aligned with blanks to at least w characters.
QString Fixed(double x, int w, int d) {
    return QString::number(x, 'f', d).rightJustified(w);
}

// Rounds x to d decimals the way the text will show it.
double RoundedAsShown(double x, int d) {
    return QString::number(x, 'f', d).toDouble();
}

const QChar kDegree(0x00B0);

} // namespace

QString FormatDegrees(int mode, int decimals, double value) {
    const int p = decimals < 0 ? 0 : (decimals > 8 ? 8 : decimals);
    if (mode == 0 || !std::isfinite(value)) return Fixed(value, 1, p) + kDegree;

    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    double degrees = std::trunc(magnitude);
    double minutes = (magnitude - degrees) * 60.0;
    QString tail;
    if (mode == 1) {
        // Minutes that round up to 60 at the shown precision carry into the degrees.
        if (RoundedAsShown(minutes, p) >= 60.0) {
            minutes = 0;
            degrees += 1;
        }
        tail = Fixed(minutes, p + 3, p) + QLatin1Char('\'');
    } else {
        double wholeMinutes = std::trunc(minutes);
        double seconds = (minutes - wholeMinutes) * 60.0;
        if (RoundedAsShown(seconds, p) >= 60.0) {
            seconds = 0;
            wholeMinutes += 1;
        }
        if (wholeMinutes >= 60.0) {
            wholeMinutes = 0;
            degrees += 1;
        }
        tail = Fixed(wholeMinutes, 2, 0) + QStringLiteral("' ") + Fixed(seconds, p + 3, p) +
               QLatin1Char('"');
    }
    // The sign belongs to the whole angle, also when the whole degrees are 0 (-0.5 is -0° 30').
    QString head = QString::number(degrees, 'f', 0);
    if (negative) head.prepend('-');
    return head + kDegree + QLatin1Char(' ') + tail;
}

std::int32_t RoundInt(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::nearbyint(value); // default rounding: ties to even
    if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

std::int32_t FloorInt(double value) {
    const std::int32_t r = RoundInt(value);
    if (value < r && r > std::numeric_limits<std::int32_t>::min()) return r - 1;
    return r;
}
