/*
 * Turns day counts and second counts into axis label text, and builds the format patterns that
 * FormatDayCount reads. DecodeDayCount splits a day count into a calendar date and a time of day
 * rounded to the millisecond. FormatDayCount walks a pattern: it copies quoted text and other
 * characters as they are, and replaces runs of d, m, y, h, n, s and z, and the am/pm code, with
 * the decoded parts. FormatDuration writes a signed hh:mm:ss duration with an optional .zzz and no
 * upper limit on the hours. The label-pattern builders assemble patterns from the month, year,
 * order and separator settings, quoting the separator so that it is never read as a code.
 */
#include "scale/DateTimeLabels.h"

#include "zolbase/DatePattern.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr long long kMSecPerDay = 86400000;
// Values within this many days of a whole day count as that day.
constexpr double kWholeDayTolerance = 1e-8;
// Day counts beyond this carry no calendar date (years of many digits are of no use on an axis).
constexpr double kMaxDayCount = 1e9;

QString MonthPart(bool monthName) {
    // FormatDayCount writes a run of three m as a locale month name and a run of two as a
    // two-digit number.
    return monthName ? QStringLiteral("mmm") : QStringLiteral("mm");
}

QString YearPart(TYearLength yearLength) {
    switch (yearLength) {
    case ylYY:
        return QStringLiteral("yy");
    case ylYYYY:
        return QStringLiteral("yyyy");
    case ylNone:
        break;
    }
    // With ylNone the year part is empty.
    return QString();
}

} // namespace

std::optional<TDayCountParts> DecodeDayCount(double value) {
    if (!std::isfinite(value) || std::fabs(value) > kMaxDayCount) return std::nullopt;
    if (std::fabs(value) < kWholeDayTolerance) value = 0;
    double day = std::floor(value);
    double frac = value - day;
    // Just below a whole negative day: that day at midnight, not the evening before it.
    if (value < 0 && std::ceil(value) - value < kWholeDayTolerance) {
        day = std::ceil(value);
        frac = 0;
    }
    long long ms = std::llround(frac * double(kMSecPerDay));
    // Example: 1.9999999999 gives a fraction that rounds to 86400000 ms, so the result is day 2 at
    // 00:00:00.000.
    if (ms >= kMSecPerDay) { // a time that rounds up to midnight belongs to the next day
        ms -= kMSecPerDay;
        day += 1;
    }
    TDayCountParts p;
    p.Day = day;
    DateOfDayCount(static_cast<long long>(day), p.Year, p.Month, p.DayOfMonth);
    // After the carry, ms is below one day, so Hour stays in 0..23.
    p.Hour = int(ms / 3600000);
    p.Minute = int(ms / 60000 % 60);
    p.Second = int(ms / 1000 % 60);
    p.MSec = int(ms % 1000);
    return p;
}

QString FormatDuration(double seconds, bool withMilliseconds) {
    if (!std::isfinite(seconds)) return QString();
    // Whole milliseconds; exact in a double up to about 285,000 years.
    const double total = std::nearbyint(std::fabs(seconds) * 1000);
    // Example: 3725.5 s gives total 3725500, then 1 hour, 2 minutes, 5 seconds and 500 ms, written
    // " 01:02:05.500".
    const double hours = std::floor(total / 3600000);
    double rest = total - hours * 3600000;
    const int minutes = int(rest / 60000);
    rest -= minutes * 60000.0;
    const int secs = int(rest / 1000);
    const int ms = int(rest - secs * 1000.0);

    QString out;
    out.reserve(16);
    // A value that rounds to zero has no sign, whatever binary noise put it below zero.
    out += seconds < 0 && total > 0 ? QLatin1Char('-') : QLatin1Char(' ');
    // rightJustified only pads, so 100 hours is written as "100".
    out += QString::number(hours, 'f', 0).rightJustified(2, QLatin1Char('0'));
    out += QLatin1Char(':');
    AppendPaddedNumber(out, minutes, 2);
    out += QLatin1Char(':');
    AppendPaddedNumber(out, secs, 2);
    if (withMilliseconds) {
        out += QLatin1Char('.');
        AppendPaddedNumber(out, ms, 3);
    }
    return out;
}

QString FormatDayCount(const QString& pattern, double dayCount) {
    const std::optional<TDayCountParts> parts = DecodeDayCount(dayCount);
    if (!parts) return QString();
    const TDayCountParts& t = *parts;
    int hour = t.Hour;
    if (PatternHasCode(pattern, {QLatin1StringView("am/pm")})) {
        // Any am/pm code switches to a 12-hour clock: hour 0 becomes 12 and hour 13 becomes 1.
        hour %= 12;
        if (hour == 0) hour = 12;
    }

    QString out;
    out.reserve(pattern.size() + 8);
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        // A quote starts literal text that runs to the matching quote, or to the end if there is
        // none; for example h"h"nn writes the hour, the letter h and the minutes.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype end = pattern.indexOf(c, i + 1);
            if (end < 0) end = pattern.size();
            out += QStringView(pattern).mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (PatternCodeAt(pattern, i, QLatin1StringView("am/pm"))) {
            // "am" or "pm" in the letter case the pattern writes them in.
            out += QStringView(pattern).mid(t.Hour >= 12 ? i + 3 : i, 2);
            i += 5;
            continue;
        }
        const QChar lc = c.toLower();
        if (!QStringLiteral("dmyhnsz").contains(lc)) {
            out += c;
            ++i;
            continue;
        }
        const int n = PatternRunLength(pattern, i, lc);
        switch (lc.toLatin1()) {
        case 'd':
            AppendPaddedNumber(out, t.DayOfMonth, n >= 2 ? 2 : 1);
            break;
        // m is always the month; minutes use n.
        case 'm':
            if (n >= 3)
                out += LocaleMonthName(t.Month, false);
            else
                AppendPaddedNumber(out, t.Month, n);
            break;
        case 'y':
            if (n >= 3)
                AppendPaddedNumber(out, t.Year, 4);
            else
                AppendPaddedNumber(out, ((t.Year % 100) + 100) % 100, 2);
            break;
        case 'h':
            AppendPaddedNumber(out, hour, n >= 2 ? 2 : 1);
            break;
        case 'n':
            AppendPaddedNumber(out, t.Minute, n >= 2 ? 2 : 1);
            break;
        case 's':
            AppendPaddedNumber(out, t.Second, n >= 2 ? 2 : 1);
            break;
        case 'z':
            // Three or more z give milliseconds and fewer give hundredths: 456 ms is written as
            // "456" or "45".
            if (n >= 3)
                AppendPaddedNumber(out, t.MSec, 3);
            else
                AppendPaddedNumber(out, t.MSec / 10, 2);
            break;
        default:
            break;
        }
        // Skips the whole run, so "mmmm" yields a single month name.
        i += n;
    }
    return out;
}

QString QuotedSeparator(QChar separator) {
    // A double quote as separator goes between single quotes.
    const QChar quote = separator == QLatin1Char('"') ? QLatin1Char('\'') : QLatin1Char('"');
    QString q;
    q += quote;
    q += separator;
    q += quote;
    return q;
}

QString DateLabelPattern(bool monthName, TYearLength yearLength, TDateOrder order,
                         QChar separator) {
    const QString sep = QuotedSeparator(separator);
    const QString month = MonthPart(monthName);
    const QString day = QStringLiteral("dd");
    // Without a year only day and month remain; every order except doDDMMYY puts the month first.
    if (yearLength == ylNone) {
        if (order == doDDMMYY) return day + sep + month;
        return month + sep + day;
    }
    const QString year = YearPart(yearLength);
    switch (order) {
    case doMMDDYY:
        return month + sep + day + sep + year;
    case doYYMMDD:
        return year + sep + month + sep + day;
    case doDDMMYY:
        break;
    }
    return day + sep + month + sep + year;
}

QString MonthLabelPattern(bool monthName, TYearLength yearLength, TDateOrder order,
                          QChar separator) {
    const QString sep = QuotedSeparator(separator);
    // With no day, only doYYMMDD changes the order; the other two both put the month first.
    if (order == doYYMMDD) return YearPart(yearLength) + sep + MonthPart(monthName);
    return MonthPart(monthName) + sep + YearPart(yearLength);
}

QString DayLabelPattern(bool monthName, TYearLength yearLength, TDateOrder order, QChar separator) {
    const QString sep = QuotedSeparator(separator);
    const QString month = MonthPart(monthName);
    const QString year = YearPart(yearLength);
    const QString day = QStringLiteral("dd");
    switch (order) {
    case doMMDDYY:
        return month + sep + day + sep + year;
    case doYYMMDD:
        return year + sep + month + sep + day;
    case doDDMMYY:
        break;
    }
    return day + sep + month + sep + year;
}

QString TimeLabelPattern(TTimeUnit unit, TTimeFormat format, QChar timeSeparator) {
    const QString sep = QuotedSeparator(timeSeparator);
    // With hundredths the pattern ends in ss.zz, and the unquoted dot is copied as is because it
    // is not a code letter.
    const bool hundredths = unit == tuHundredths;
    switch (format) {
    case tfHHhMM:
        switch (unit) {
        case tuHours:
            // Hours followed by a literal h: 9 o'clock gives "9h", and tuMinutes gives "9h05".
            return QStringLiteral("h\"h\"");
        case tuMinutes:
            return QStringLiteral("h\"h\"nn");
        default:
            return QStringLiteral("h\"h\"nn") + sep + (hundredths ? "ss.zz" : "ss");
        }
    case tfAMPM:
        switch (unit) {
        case tuHours:
            return QStringLiteral("ham/pm");
        case tuMinutes:
            return QStringLiteral("h") + sep + QStringLiteral("nnam/pm");
        default:
            // Between minutes and seconds a literal dot stands in place of the separator, giving
            // for example 9:05.30pm.
            return QStringLiteral("h") + sep + QStringLiteral("nn\".\"") +
                   (hundredths ? "ss.zz" : "ss") + QStringLiteral("am/pm");
        }
    case tfHHMMSS:
        break;
    }
    // Hour and minute units end at the minutes; finer units add the seconds.
    if (unit == tuHours || unit == tuMinutes) return QStringLiteral("hh") + sep + "nn";
    return QStringLiteral("hh") + sep + "nn" + sep + (hundredths ? "ss.zz" : "ss");
}
