#include "scale/DateTimeTicks.h"

#include "scale/DateTimeLabels.h"

#include <algorithm>
#include <cmath>

namespace {

// Upper bound on the ticks of one loop; the chosen steps give far fewer (a few hundred at the
// most), so this only stops runaway loops on degenerate input.
constexpr int MaxLoopTicks = 10000;

// Ticks up to this many days beyond the end of a calendar axis still belong to it, and so do
// ticks this far before its start (binary arithmetic on day counts of a few million).
constexpr double kCalendarTolerance = 1e-8;

// The widest calendar axis: 1 January of the year 1 to day 3000000.
constexpr double kCalendarLow = FirstCalendarDay;
constexpr double kCalendarHigh = 3000000;

int MajorLength(const TScaleSettings& s) {
    return s.Horizontal() ? MajorTickLengthHoriz : MajorTickLengthVert;
}

// Ticks of a calendar axis differ only in value, length and labels.
struct TCalendarTick {
    explicit TCalendarTick(const TScaleSettings& s) : fMajorLength(MajorLength(s)) {
        fTick.Recorded = true;
        fTick.EventAfterLabel = true;
    }
    void Minor(TTickSink& sink, double value) {
        fTick.Value = value;
        fTick.Length = MinorTickLength;
        fTick.Labelled = false;
        fTick.Label.clear();
        fTick.DateLabel.clear();
        sink.Tick(fTick);
    }
    void Major(TTickSink& sink, double value, QString label, QString dateLabel = QString()) {
        fTick.Value = value;
        fTick.Length = fMajorLength;
        fTick.Labelled = true;
        fTick.Label = std::move(label);
        fTick.DateLabel = std::move(dateLabel);
        sink.Tick(fTick);
    }

private:
    TTick fTick;
    int fMajorLength;
};

// ---- durations ------------------------------------------------------------------------------

struct TDurationStep {
    double Seconds;
    int MinorIntervals;
};

// Steps of duration axes, index 1..28 at [index - 1]; the last entry only ends the search.
constexpr TDurationStep kDurationSteps[] = {
    {0.001, 5}, {0.002, 4}, {0.005, 5}, {0.01, 5},  {0.02, 4},  {0.05, 5},  {0.1, 5},
    {0.2, 4},   {0.5, 5},   {1, 5},     {2, 4},     {5, 5},     {10, 5},    {20, 4},
    {30, 6},    {60, 6},    {120, 6},   {180, 6},   {300, 5},   {600, 5},   {1200, 6},
    {1800, 6},  {3600, 6},  {7200, 4},  {14400, 4}, {21600, 6}, {43200, 6}, {86400, 6},
};
constexpr int kDurationStepCount = int(std::size(kDurationSteps));
// Steps up to this index get milliseconds in their labels (below 10 s).
constexpr int kLastMillisecondStep = 9;

// The limit x moved outward by one part in 1e9: up (direction +1) or down (-1).
long double Widen(long double x, int direction) {
    constexpr long double f = 0.999999999L;
    if (direction > 0) return x > 0 ? x / f : x * f;
    return x >= 0 ? x * f : x / f;
}

// ---- calendar units -------------------------------------------------------------------------

struct TTimeUnitTable {
    TTimeUnit Unit;
    long long UnitsPerDay;
    int Steps[6];
    int MinorSteps[6];
};

constexpr TTimeUnitTable kHours{tuHours, 24, {1, 2, 3, 6, 8, 12}, {1, 1, 1, 2, 2, 3}};
constexpr TTimeUnitTable kMinutes{tuMinutes, 1440, {1, 2, 5, 10, 20, 30}, {1, 1, 1, 2, 5, 10}};
constexpr TTimeUnitTable kSeconds{tuSeconds, 86400, {1, 2, 5, 10, 20, 30}, {1, 1, 1, 2, 5, 10}};
constexpr TTimeUnitTable kHundredths{
    tuHundredths, 8640000, {1, 2, 5, 10, 20, 50}, {1, 1, 1, 5, 10, 10}};

// Largest entry of the list not above x, or the first entry when none is. Day counts carry
// binary rounding of about 1e-11 days, so x is allowed one part in 1e9 of tolerance: a range of
// exactly an hour in three intervals takes 20-minute steps.
template <size_t N> int LargestStepIndex(const int (&steps)[N], long double x) {
    x *= 1 + 1e-9L;
    for (int i = int(N) - 1; i >= 0; --i)
        if (steps[i] <= x) return i;
    return 0;
}

class TCalendarTicks {
public:
    TCalendarTicks(const TScaleSettings& s, const TDTLabel& f, TTickSink& sink)
        : fS(s), fF(f), fSink(sink), fTick(s), fLow(s.RangeLow), fHigh(s.RangeHigh),
          fPerTick((s.RangeHigh - s.RangeLow) / std::max(1, s.MinTicks)) {}

    void Run() {
        if (!(fHigh >= fLow && fLow >= kCalendarLow && fHigh <= kCalendarHigh)) {
            fSink.Message(smInvalidDateTimeScale);
            return;
        }
        if (fS.Horizontal()) {
            if (fPerTick <= 1.1574e-5)
                fSink.Message(smDateTimeBelowOneSecond);
            else if (fPerTick <= 6.9444e-4)
                TimeOfDay(kSeconds);
            else
                Coarse();
        } else {
            if (fPerTick <= 1.0 / 8640000)
                fSink.Message(smDateTimeBelowOneSecond);
            else if (fPerTick <= 1.0 / 86400)
                TimeOfDay(kHundredths);
            else if (fPerTick <= 1.0 / 1440)
                TimeOfDay(kSeconds);
            else
                Coarse();
        }
    }

private:
    // Minutes and longer: the same for both orientations.
    void Coarse() {
        if (fPerTick <= 0.041667)
            TimeOfDay(kMinutes);
        else if (fPerTick <= 1)
            TimeOfDay(kHours);
        else if (fPerTick <= 30)
            Days();
        else if (fPerTick > 366)
            Years();
        else
            Months();
    }

    bool PastHigh(double t) const { return !(t - fHigh < kCalendarTolerance); }
    bool BeforeLow(double t) const { return t < fLow - kCalendarTolerance; }

    void Years() {
        const TDayCountParts low = *DecodeDayCount(fLow);
        const double perTick = std::max(1.0, (fHigh - fLow) / 365.25 / std::max(1, fS.MinTicks));
        const double e = std::log10(perTick);
        const double whole = std::trunc(e);
        const double mant = std::pow(10.0, e - whole);
        // A hair of tolerance so that exactly 2 or 5 years per tick, taken through log10 and
        // back, still counts as 2 or 5.
        const int f = mant >= 5 - 1e-9 ? 5 : mant >= 2 - 1e-9 ? 2 : 1;
        const long long step = std::llround(std::trunc(std::pow(10.0, whole)) * f);
        long long inc = step;
        if (fS.ShortTicks && step > 1)
            inc = std::llround(std::nearbyint(double(step) / (f == 5 ? 5 : 2)));
        inc = std::max(1LL, inc);

        long long year = -FloorDiv(-low.Year, inc) * inc; // first multiple of inc at or after
        if (year == low.Year && !(low.Month == 1 && low.DayOfMonth == 1)) year += inc;
        const QString pattern =
            fF.YearLength() == ylYY ? QStringLiteral("yy") : QStringLiteral("yyyy");
        for (int i = 0; i < MaxLoopTicks; ++i) {
            // The calendar ends with 9999: a sequence that runs past it ends on its last day.
            const bool last = year > 9999;
            const double t = last ? LastCalendarDay : DayCountOfDate(int(year), 1, 1);
            if (PastHigh(t)) break;
            const int tickYear = last ? 9999 : int(year);
            if (fS.ShortTicks && tickYear % step != 0) {
                fTick.Minor(fSink, t);
            } else {
                QString label;
                if (fF.YearLength() != ylNone) {
                    label = FormatDayCount(pattern, t);
                    if (fF.YearLength() == ylYYYY) {
                        qsizetype zeros = 0;
                        while (zeros < label.size() - 1 && label[zeros] == QLatin1Char('0'))
                            ++zeros;
                        label.remove(0, zeros);
                    }
                }
                fTick.Major(fSink, t, std::move(label));
            }
            if (last) break;
            year += inc;
        }
    }

    void Months() {
        const TDayCountParts low = *DecodeDayCount(fLow);
        const double perTick = (fHigh - fLow) / 30.4375 / std::max(1, fS.MinTicks);
        static constexpr int kSteps[] = {1, 2, 3, 4, 6};
        const int step = kSteps[LargestStepIndex(kSteps, perTick)];
        long long year = low.Year;
        int month = low.Month;
        auto advance = [&](int months) {
            month += months;
            while (month > 12) {
                month -= 12;
                ++year;
            }
        };
        // Without short ticks only the labelled months are visited: 1, 1 + step, ... The search
        // always moves on at least one month, so an axis starting on the first of a labelled
        // month gets its first label one step later.
        if (step > 1 && !fS.ShortTicks) {
            do {
                advance(1);
            } while (month % step != 1);
        }
        const QString pattern =
            MonthLabelPattern(fF.MonthName(), fF.YearLength(), fF.DateOrder(), fF.DateSeparator());
        for (int i = 0; i < MaxLoopTicks; ++i) {
            const double t = DayCountOfDate(int(year), month, 1);
            if (PastHigh(t)) break;
            if (!BeforeLow(t)) {
                if (fS.ShortTicks && step != 1 && month % step != 1)
                    fTick.Minor(fSink, t);
                else
                    fTick.Major(fSink, t, FormatDayCount(pattern, t));
            }
            advance(fS.ShortTicks ? 1 : step);
        }
    }

    void Days() {
        const TDayCountParts low = *DecodeDayCount(fLow);
        static constexpr int kSteps[] = {1, 2, 3, 7, 14, 28};
        const long long step = kSteps[LargestStepIndex(kSteps, fPerTick)];
        const long long minor = step >= 14 ? 7 : 1;
        // Ticks are counted from 1 January of the year the axis starts in.
        const long long jan1 = DayCountOfDate(low.Year, 1, 1);
        const long long first = jan1 + (static_cast<long long>(fLow - double(jan1)) / step) * step;
        const QString pattern =
            DayLabelPattern(fF.MonthName(), fF.YearLength(), fF.DateOrder(), fF.DateSeparator());
        const long long inc = fS.ShortTicks ? minor : step;
        for (int i = 0; i < MaxLoopTicks; ++i) {
            const long long day = first + i * inc;
            const double t = double(day);
            if (PastHigh(t)) break;
            if (BeforeLow(t)) continue;
            if (fS.ShortTicks && FloorMod(day - first, step) != 0)
                fTick.Minor(fSink, t);
            else
                fTick.Major(fSink, t, FormatDayCount(pattern, t));
        }
    }

    // Hours, minutes, seconds and hundredths: ticks on whole multiples of the step counted from
    // midnight. Positions are kept as whole units from the midnight before the axis starts, so
    // neither the tick values nor the choice of labelled ticks drift.
    void TimeOfDay(const TTimeUnitTable& u) {
        const long double upd = u.UnitsPerDay;
        const int idx = LargestStepIndex(u.Steps, fPerTick * upd);
        const long long step = u.Steps[idx];
        const long long minor = u.MinorSteps[idx];
        const long double midnight = std::floor(fLow);
        auto at = [&](long long units) { return static_cast<double>(midnight + units / upd); };

        // First multiple of the step at or after the start (units since midnight).
        const long double sinceMidnight = (fLow - midnight) * upd;
        const auto e = static_cast<long long>(std::ceil(sinceMidnight - kCalendarTolerance * upd));
        long long first = -FloorDiv(-e, step) * step;
        if (fS.ShortTicks) // the minor ticks before the first labelled one
            for (int i = 0; i < MaxLoopTicks && at(first) > fLow; ++i) first -= minor;

        const QString timePattern = TimeLabelPattern(u.Unit, fF.TimeFormat(), fF.TimeSeparator());
        const QString datePattern =
            DateLabelPattern(fF.MonthName(), fF.YearLength(), fF.DateOrder(), fF.DateSeparator());
        int lastDateDay = 0; // day of the month of the last date label, 0: none yet
        const long long inc = fS.ShortTicks ? minor : step;
        for (int i = 0; i < MaxLoopTicks; ++i) {
            const long long units = first + i * inc;
            const double t = at(units);
            if (PastHigh(t)) break;
            if (BeforeLow(t)) continue;
            if (fS.ShortTicks && FloorMod(units, step) != 0) {
                fTick.Minor(fSink, t);
                continue;
            }
            QString date;
            const TDayCountParts parts = *DecodeDayCount(t);
            bool withDate = false;
            switch (fF.DateForTime()) {
            case dtNone:
                break;
            case dtOnePerChart:
                withDate = lastDateDay == 0;
                break;
            case dtOnePerDay:
                withDate = parts.DayOfMonth != lastDateDay;
                break;
            case dtAllTicks:
                withDate = true;
                break;
            }
            if (withDate) {
                date = FormatDayCount(datePattern, t);
                lastDateDay = parts.DayOfMonth;
            }
            fTick.Major(fSink, t, FormatDayCount(timePattern, t), std::move(date));
        }
    }

    const TScaleSettings& fS;
    const TDTLabel& fF;
    TTickSink& fSink;
    TCalendarTick fTick;
    const double fLow;
    const double fHigh;
    const double fPerTick; // days per wanted interval
};

constexpr QLatin1StringView kInvalidLines[] = {
    QLatin1StringView("invalid"), QLatin1StringView("DateTime"), QLatin1StringView("scale")};
constexpr QLatin1StringView kBelowLines[] = {
    QLatin1StringView("DateTime"), QLatin1StringView("range is"), QLatin1StringView("below 1"),
    QLatin1StringView("second")};

} // namespace

bool DurationTicks(const TScaleSettings& s, TTickSink& sink) {
    const long double low = s.RangeLow;
    const long double high = s.RangeHigh;
    const long double perTick = std::fabs(high - low) / std::max(1, s.MinTicks);
    int a = kDurationStepCount;
    while (a > 0 && perTick < kDurationSteps[a - 1].Seconds) --a;
    if (!(a > 0 && a < kDurationStepCount)) return false;

    const int dir = high > low ? 1 : -1;
    const long double step = dir * kDurationSteps[a - 1].Seconds;
    const long double minor = step / kDurationSteps[a - 1].MinorIntervals;
    const long double intervals = (high - low) / minor;
    const int count = int(std::min<long double>(intervals, MaxLoopTicks)) + 5;

    // The first multiple of the step at or before the start, in the direction of the axis (a
    // start a hair past a multiple counts as on it). Vertical scales take the multiple nearer
    // zero instead.
    const long double q = low / step;
    const long double first = s.Horizontal() ? std::floor(q + std::fabs(q) * 1e-9L) * step
                                             : std::trunc(q / 0.999999999L) * step;
    // The ends of the axis, widened outward by one part in 1e9.
    const long double lowLimit = dir * Widen(low, -dir);
    const long double highLimit = dir * Widen(high, dir);
    auto inRange = [&](long double v) { return dir * v >= lowLimit && dir * v <= highLimit; };

    TTick t;
    t.EventAfterLabel = true;
    if (s.ShortTicks) {
        t.Length = MinorTickLength;
        t.Recorded = true;
        t.Labelled = false;
        for (int j = 0; j <= count; ++j) {
            const long double v = first + j * minor;
            if (!inRange(v)) continue;
            t.Value = static_cast<double>(v);
            sink.Tick(t);
        }
    }

    t.Length = MajorLength(s);
    // As on linear axes: horizontal scales record the labelled ticks only when the minor pass
    // did not, vertical scales always.
    t.Recorded = !s.ShortTicks || !s.Horizontal();
    t.Labelled = true;
    const bool withMilliseconds = a <= kLastMillisecondStep;
    for (int j = 0; j <= count; ++j) {
        const long double v = first + j * minor;
        const long double qv = v / step;
        if (!(std::fabs(qv - std::round(qv)) < 0.01L) || !inRange(v)) continue;
        t.Value = static_cast<double>(v);
        t.Label = FormatDuration(t.Value, withMilliseconds);
        sink.Tick(t);
    }
    return true;
}

void DateTimeTicks(const TScaleSettings& s, const TDTLabel& format, TTickSink& sink) {
    TCalendarTicks(s, format, sink).Run();
}

QLatin1StringView ScaleMessageText(TScaleMessage message) {
    return message == smInvalidDateTimeScale
               ? QLatin1StringView("invalid DateTime scale")
               : QLatin1StringView("DateTime range is below 1 second");
}

std::span<const QLatin1StringView> ScaleMessageLines(TScaleMessage message) {
    if (message == smInvalidDateTimeScale) return kInvalidLines;
    return kBelowLines;
}
