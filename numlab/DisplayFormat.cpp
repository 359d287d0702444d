#include "DisplayFormat.h"

#include "DateTimeFormat.h"
#include "zolbase/Formatting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Range of the formats that show a 32-bit pattern: signed or unsigned 32-bit values.
constexpr double kPatternLow = -2147483648.0;
constexpr double kPatternHigh = 4294967295.0;
constexpr double kInt32Low = -2147483648.0;
constexpr double kInt32High = 2147483647.0;
// 2^63: the first double beyond the 64-bit integer range.
constexpr double kInt64Limit = 9223372036854775808.0;

// Nearest integer, ties to the even one; the caller keeps value within the 64-bit range.
std::int64_t RoundInt64(double value) {
    return static_cast<std::int64_t>(std::nearbyint(value));
}

// A rounded value shown as "-0.00" is shown without its sign.
void DropSignOfZero(QString& s) {
    if (!s.startsWith(QLatin1Char('-'))) return;
    for (const QChar c : s) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E')) break;
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) return;
    }
    s.remove(0, 1);
}

// Splits Qt's scientific text "d.ddde+XX" into mantissa and exponent.
void SplitScientific(const QString& s, QString& mantissa, int& exponent) {
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    mantissa = s.left(e);
    exponent = QStringView(s).mid(e + 1).toInt();
}

// "E", the exponent's sign always, at least three digits.
QString ExponentText(int exponent) {
    return QLatin1String(exponent < 0 ? "E-" : "E+") +
           QString::number(std::abs(exponent)).rightJustified(3, QLatin1Char('0'));
}

void StripTrailingZeros(QString& s) {
    if (!s.contains(QLatin1Char('.'))) return;
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char('0')) --n;
    if (n > 0 && s[n - 1] == QLatin1Char('.')) --n;
    s.truncate(n);
}

QString FormatGeneral(double v, int digits) {
    QString mantissa;
    int exponent = 0;
    SplitScientific(QString::number(v, 'e', digits - 1), mantissa, exponent);
    // Fixed point while the rounded number has at most `digits` integer digits and is not
    // below 0.00001 in magnitude.
    if (exponent < digits && exponent >= -5) {
        QString s = QString::number(v, 'f', digits - 1 - exponent);
        StripTrailingZeros(s);
        return s;
    }
    StripTrailingZeros(mantissa);
    return mantissa + ExponentText(exponent);
}

QString FormatExponent(double v, int digits) {
    QString mantissa;
    int exponent = 0;
    SplitScientific(QString::number(v, 'e', digits - 1), mantissa, exponent);
    return mantissa + ExponentText(exponent);
}

// The last `digits` digits (base 2^bitsPerDigit) of a 32-bit pattern, most significant first.
QString PatternDigits(std::uint32_t pattern, int digits, int bitsPerDigit) {
    static const char kDigits[] = "0123456789ABCDEF";
    const std::uint32_t mask = (1u << bitsPerDigit) - 1;
    QString s(digits, QLatin1Char('0'));
    for (int i = digits - 1; i >= 0 && pattern != 0; --i) {
        s[i] = QLatin1Char(kDigits[pattern & mask]);
        pattern >>= bitsPerDigit;
    }
    return s;
}

} // namespace

std::optional<QString> FormatDisplayValue(double v, const TDisplayOptions& o) {
    const TDisplay type = o.DisplayType;
    if (type == dtState) return o.StateText;
    if (!std::isfinite(v)) return std::nullopt;
    const int p = std::clamp(o.Precision, 0, 15);

    QString s;
    switch (type) {
    case dtFloat:
        s = FormatGeneral(v, std::max(p, 1));
        DropSignOfZero(s);
        break;
    case dtFixP:
        s = QString::number(v, 'f', p);
        DropSignOfZero(s);
        break;
    case dtExp:
        s = FormatExponent(v, std::max(p, 1));
        DropSignOfZero(s);
        break;
    case dtHex:
    case dtBin:
    case dtOct: {
        if (v < kPatternLow || v > kPatternHigh) return std::nullopt;
        // Negative numbers show their two's complement.
        const auto pattern = static_cast<std::uint32_t>(RoundInt64(v));
        if (type == dtHex)
            s = PatternDigits(pattern, std::min(p, 8), 4);
        else if (type == dtBin)
            s = PatternDigits(pattern, std::min(p, 32), 1);
        else
            s = PatternDigits(pattern, std::min(p, 11), 3);
        break;
    }
    case dtZeroInt: {
        if (v < kInt32Low || v > kInt32High) return std::nullopt;
        const std::int64_t n = RoundInt64(v);
        // The minus sign goes before the padding: -0005.
        s = QString::number(n < 0 ? -n : n).rightJustified(p, QLatin1Char('0'));
        if (n < 0) s.prepend(QLatin1Char('-'));
        break;
    }
    case dtInt:
        if (v < -kInt64Limit || v >= kInt64Limit) return std::nullopt;
        s = QString::number(RoundInt64(v));
        break;
    case dtDateTime:
        return FormatDateTimeText(o.DTFormat, v);
    case dtDeg:
        s = FormatDegrees(0, p, v);
        break;
    case dtDegMin:
        s = FormatDegrees(1, p, v);
        break;
    case dtDegMinSec:
        s = FormatDegrees(2, p, v);
        break;
    case dtState:
        break; // handled above
    }

    // The hexadecimal and binary patterns have no separator and no sign.
    if (type == dtHex || type == dtBin) return s;
    // The separator never depends on the system's locale.
    if (o.Comma)
        s.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    if (o.ForcePlusSign && v > 0 && !s.isEmpty()) s.prepend(QLatin1Char('+'));
    return s;
}
