#include "scale/TickLabels.h"

#include "zolbase/Formatting.h"

#include <cmath>
#include <cstdio>

namespace {

QString ExponentForm(double v) {
    if (std::isnan(v) || std::isinf(v)) return QStringLiteral("********");
    if (v == 0) v = 0; // no "-" for a negative zero
    char buf[48];
    // Two significant digits; the C library carries a rounded 9.96 into 1.0E+next.
    std::snprintf(buf, sizeof buf, "%.1E", v);
    // buf: [-]d.dE(+|-)dd[d]
    const char* e = buf;
    while (*e && *e != 'E') ++e;
    if (!*e) return QStringLiteral("********");
    const char expSign = e[1];
    const char* digits = e + 2;
    int expLen = 0;
    while (digits[expLen]) ++expLen;
    // The text is written with four exponent digits, of which the first two are dropped; when
    // they are not "00" the exponent does not fit and every character becomes "*".
    if (expLen > 2) {
        int value = 0;
        for (int i = 0; i < expLen; ++i) value = value * 10 + (digits[i] - '0');
        if (value >= 100) return QStringLiteral("********");
        digits += expLen - 2;
    }
    QString out;
    out.reserve(8);
    out += QLatin1Char(v < 0 ? '-' : ' ');
    const char* mant = buf[0] == '-' ? buf + 1 : buf;
    out += QLatin1String(mant, e - mant);
    out += QLatin1Char('E');
    out += QLatin1Char(expSign);
    out += QLatin1String(digits, 2);
    return out;
}

QString FixedForm(int decimals, double v) {
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (std::fabs(v) >= 1e36) return QString::number(v, 'E', decimals > 14 ? 14 : decimals);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    QString out = QString::fromLatin1(buf);
    // A negative value that rounds to zero reads "0.00", not "-0.00".
    if (out.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (qsizetype i = 1; i < out.size(); ++i)
            if (out[i] != QLatin1Char('0') && out[i] != QLatin1Char('.')) allZero = false;
        if (allZero) out.remove(0, 1);
    }
    return out;
}

} // namespace

QString FormatTickNumber(int width, int decimals, double value) {
    if (decimals > 18) decimals = 18;
    QString out = decimals < 0 ? ExponentForm(value) : FixedForm(decimals, value);
    if (out.size() < width) out = QString(width - out.size(), QLatin1Char(' ')) + out;
    return out;
}

QString UserTickItem(const QString& text, int n) {
    qsizetype start = 0;
    // Skip n - 1 items; with fewer items the last one is returned.
    for (int i = 1; i < n; ++i) {
        const qsizetype bar = text.indexOf(QLatin1Char('|'), start);
        if (bar < 0) break;
        start = bar + 1;
    }
    const qsizetype end = text.indexOf(QLatin1Char('|'), start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

QString ApplyInscript(const QString& label, const QString& inscript) {
    if (label.isEmpty()) return label;
    const qsizetype amp = inscript.indexOf(QLatin1Char('&'));
    if (amp < 0) return inscript + label;
    return inscript.left(amp) + label + inscript.mid(amp + 1);
}

QString LinearTickLabel(const TScaleSettings& s, double v, int decimals, int index) {
    if (s.LabelType == ftUserText) return UserTickItem(s.UserTickText, index);
    const double span = s.RangeHigh - s.RangeLow;
    QString text;
    // A value that is zero but for rounding noise is written as zero.
    if (std::fabs(v / span) < 1e-14) {
        if (std::fabs(span) > 100000)
            text = decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.0");
        else
            text = FormatTickNumber(1, decimals, 0);
    } else {
        text = FormatTickNumber(1, decimals, v);
    }
    if (text.size() > MaxTickLabelLength) text.truncate(MaxTickLabelLength);
    return ApplyInscript(text, s.ScaleInscript);
}

QString LogTickLabel(const TScaleSettings& s, double v, int factor, long double decade,
                     int decimals, int count) {
    QString text;
    if (decimals == -3) {
        // Decade exponents: 2 at 100, -1 at 0.1; the 2 and 5 ticks stay unlabelled.
        if (factor == 1)
            text = FormatTickNumber(1, 0, RoundInt(static_cast<double>(std::log10(decade))));
    } else {
        text = FormatTickNumber(1, decimals, v);
    }
    if (text.size() > MaxTickLabelLength) text.truncate(MaxTickLabelLength);
    if (s.DecPlaces == -2 && text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('E'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    if (s.LabelType == ftUserText) return UserTickItem(s.UserTickText, count);
    return ApplyInscript(text, s.ScaleInscript);
}
