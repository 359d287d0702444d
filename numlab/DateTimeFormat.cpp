/*
 * Turns a day-count date-time into calendar fields and formats those fields by a letter-code
 * pattern. DecodeDateTimeValue splits the value into a day count and rounded milliseconds and
 * converts the day count with DateOfDayCount. FormatDateTimeText decodes first, then walks the
 * pattern once, copying quoted and unknown text and expanding each run of a code letter.
 */
#include "DateTimeFormat.h"

#include "zolbase/Calendar.h"
#include "zolbase/DatePattern.h"

#include <cmath>

namespace {

// Day counts of 1 January 0001 and 31 December 9999.
constexpr long long kFirstDay = -693593;
constexpr long long kLastDay = 2958465;
constexpr long long kMSecPerDay = 86400000;

} // namespace

std::optional<TDateTimeParts> DecodeDateTimeValue(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double whole = std::trunc(value);
    // A coarse bound that keeps the cast to long long in range; the exact range check follows
    // after rounding.
    if (whole < double(kFirstDay) - 1 || whole > double(kLastDay) + 1) return std::nullopt;
    long long days = static_cast<long long>(whole);
    // The fraction's magnitude in milliseconds; -1.25 gives day -1 and 0.25 × 86400000 = 21600000
    // ms, 06:00.
    long long ms = static_cast<long long>(std::nearbyint(std::fabs(value - whole) * kMSecPerDay));
    // A time that rounds up to midnight belongs to the next day away from day 0.
    if (ms >= kMSecPerDay) {
        ms -= kMSecPerDay;
        days += value < 0 ? -1 : 1;
    }
    if (days < kFirstDay || days > kLastDay) return std::nullopt;

    TDateTimeParts p;
    DateOfDayCount(days, p.Year, p.Month, p.Day);
    // The offset keeps the sum positive down to the first day, so % never goes negative; day 0
    // gives 693594 % 7 = 6, plus 1 is 7, Saturday.
    p.DayOfWeek = int((days + 693594) % 7) + 1; // day 0, 30 December 1899, was a Saturday
    p.Hour = int(ms / 3600000);
    p.Minute = int(ms / 60000 % 60);
    p.Second = int(ms / 1000 % 60);
    p.MSec = int(ms % 1000);
    return p;
}

std::optional<QString> FormatDateTimeText(const QString& pattern, double value) {
    const std::optional<TDateTimeParts> parts = DecodeDateTimeValue(value);
    if (!parts) return std::nullopt;
    const TDateTimeParts& t = *parts;
    // Decided over the whole pattern, so an am/pm code anywhere switches every hour code to the
    // 12-hour clock; 0 and 12 both show as 12.
    const bool twelveHour = PatternHasCode(
        pattern, {QLatin1StringView("am/pm"), QLatin1StringView("a/p"), QLatin1StringView("ampm")});
    int hour = t.Hour;
    if (twelveHour) {
        hour %= 12;
        if (hour == 0) hour = 12;
    }

    QString out;
    out.reserve(pattern.size() + 8);
    QChar lastToken; // the last letter code, so that m right after h means minutes
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        // An unterminated quote copies the rest of the pattern.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype end = pattern.indexOf(c, i + 1);
            if (end < 0) end = pattern.size();
            out += QStringView(pattern).mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const QChar lc = c.toLower();
        if (lc == QLatin1Char('a')) {
            // The am/pm texts keep the letter case the pattern writes them in.
            const bool pm = t.Hour >= 12;
            if (PatternCodeAt(pattern, i, QLatin1StringView("am/pm"))) {
                // Copies two characters from the pattern itself: "AM/PM" gives "AM" at i or "PM"
                // at i + 3.
                out += QStringView(pattern).mid(pm ? i + 3 : i, 2);
                i += 5;
            } else if (PatternCodeAt(pattern, i, QLatin1StringView("a/p"))) {
                out += pattern[pm ? i + 2 : i];
                i += 3;
            } else if (PatternCodeAt(pattern, i, QLatin1StringView("ampm"))) {
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
                i += 4;
            } else {
                out += c;
                ++i;
            }
            lastToken = lc;
            continue;
        }
        // Only letters update lastToken, so in "h:m" the colon is skipped and m still means
        // minutes.
        if (!QStringLiteral("dmyhnsz").contains(lc)) {
            out += c;
            ++i;
            if (c.isLetter()) lastToken = lc;
            continue;
        }
        // The whole run of the same letter forms one code, e.g. "dddd" is one code with n = 4.
        const int n = PatternRunLength(pattern, i, lc);
        switch (lc.toLatin1()) {
        case 'd':
            if (n <= 2)
                AppendPaddedNumber(out, t.Day, n);
            else
                out += LocaleDayName(t.DayOfWeek, n != 3);
            break;
        case 'm':
            // An hour code just before the m run, with only non-letters between, makes it minutes.
            if (lastToken == QLatin1Char('h'))
                AppendPaddedNumber(out, t.Minute, n >= 2 ? 2 : 1);
            else if (n <= 2)
                AppendPaddedNumber(out, t.Month, n);
            else
                out += LocaleMonthName(t.Month, n != 3);
            break;
        case 'y':
            // Two digits of the year modulo 100: 2024 gives 24.
            if (n <= 2)
                AppendPaddedNumber(out, t.Year % 100, 2);
            else
                AppendPaddedNumber(out, t.Year, 4);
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
            AppendPaddedNumber(out, t.MSec, n >= 3 ? 3 : 1);
            break;
        default:
            break;
        }
        lastToken = lc;
        i += n;
    }
    return out;
}
