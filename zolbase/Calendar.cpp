#include "Calendar.h"

#include <QLocale>

namespace {

// Day counts are shifted to days since 1 March of the year 0, where leap days fall at the end of
// each 4-, 100- and 400-year cycle and the arithmetic needs no month tables.
constexpr long long kDaysFromMarch0ToUnixEpoch = 719468;

} // namespace

void DateOfDayCount(long long dayCount, int& year, int& month, int& day) {
    const long long z = dayCount - kUnixEpochDayCount + kDaysFromMarch0ToUnixEpoch;
    const long long era = FloorDiv(z, 146097);
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

long long DayCountOfDate(long long year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = FloorDiv(year, 400);
    const long long yoe = year - era * 400;
    const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - kDaysFromMarch0ToUnixEpoch + kUnixEpochDayCount;
}

QString LocaleMonthName(int month, bool full) {
    if (month < 1 || month > 12) return {};
    return QLocale().monthName(month, full ? QLocale::LongFormat : QLocale::ShortFormat);
}

QString LocaleDayName(int dayOfWeek, bool full) {
    if (dayOfWeek < 1 || dayOfWeek > 7) return {};
    // The locale counts from Monday (1) to Sunday (7).
    const int qtDay = dayOfWeek == 1 ? 7 : dayOfWeek - 1;
    return QLocale().dayName(qtDay, full ? QLocale::LongFormat : QLocale::ShortFormat);
}
