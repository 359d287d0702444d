#include "scale/TickEngine.h"

#include "scale/TickInterval.h"
#include "scale/TickLabels.h"

#include <cmath>

namespace {

// Upper bound on the ticks of one loop; the chosen distances give far fewer (at most about
// 25 labelled and 125 minor ticks), so this only stops runaway loops on degenerate input.
constexpr int MaxLoopTicks = 10000;

int MajorLength(const TScaleSettings& s) {
    return s.Horizontal() ? MajorTickLengthHoriz : MajorTickLengthVert;
}

} // namespace

void LinearTicks(const TScaleSettings& s, TTickSink& sink) {
    if (!std::isfinite(s.RangeLow) || !std::isfinite(s.RangeHigh)) return;
    const TTickInterval ti = TickInterval(s.MinTicks, s.RangeLow, s.RangeHigh);
    const long double dist = ti.Distance;
    if (dist == 0) return; // a range of length 0
    const long double first = ti.First;
    const long double minor = dist / ti.MinorIntervals;
    const int dir = s.RangeHigh > s.RangeLow ? 1 : -1;
    const long double high = s.RangeHigh;
    const bool horiz = s.Horizontal();
    TTick t;

    if (s.ShortTicks) {
        // Minor ticks start one distance before the first labelled tick; the low end has no
        // tolerance, the high end a thousandth of a minor interval.
        const long double start = first - dist;
        const long double tol = 0.001L * std::fabs(minor);
        t.Length = MinorTickLength;
        t.Recorded = true;
        t.Labelled = false;
        t.EventAfterLabel = false;
        for (int i = 0; i < MaxLoopTicks; ++i) {
            const long double v = start + i * minor;
            if (dir * v >= dir * static_cast<long double>(s.RangeLow)) {
                t.Value = static_cast<double>(v);
                sink.Tick(t);
            }
            if (!((start + (i + 1) * minor - high) * dir <= tol)) break;
        }
    }

    const int decimals = AutoDecimals(s.DecPlaces, s.RangeHigh, s.RangeLow);
    const long double tol = 0.001L * std::fabs(dist);
    t.Length = MajorLength(s);
    // Horizontal scales record the labelled ticks only when the minor pass did not (it already
    // holds their positions); vertical scales record them always.
    t.Recorded = !horiz || !s.ShortTicks;
    t.Labelled = s.LabelType != ftNoFigs;
    t.EventAfterLabel = horiz;
    t.Label.clear();
    for (int i = 0; i < MaxLoopTicks; ++i) {
        const long double v = first + i * dist;
        t.Value = static_cast<double>(v);
        if (t.Labelled) t.Label = LinearTickLabel(s, t.Value, decimals, i + 1);
        sink.Tick(t);
        if (!((first + (i + 1) * dist - high) * dir <= tol)) break;
    }
}

void LogTicks(const TScaleSettings& s, TTickSink& sink) {
    const long double lo = std::fmin(s.RangeLow, s.RangeHigh);
    const long double hi = std::fmax(s.RangeLow, s.RangeHigh);
    // Both ends must be positive and finite; otherwise there is no logarithmic axis to tick.
    if (!(lo > 0) || !std::isfinite(hi)) return;
    const long double decades =
        std::fabs(std::log10(static_cast<long double>(s.RangeHigh) / s.RangeLow));
    if (decades < 1) {
        // Less than a decade: the linear choice on the axis values.
        LinearTicks(s, sink);
        return;
    }
    const bool dense = s.MinTicks > decades + 0.5L;
    const bool horiz = s.Horizontal();
    const int decimals =
        AutoDecimalsLog(s.DecPlaces, static_cast<double>(lo), static_cast<double>(hi));
    const long double base = std::pow(10.0L, std::floor(std::log10(lo * 0.999999999L)));
    if (!(base > 0) || !std::isfinite(base)) return;
    long double mult = 1;
    int count = 0;
    TTick t;

    auto visit = [&](int factor) {
        const bool labelled = factor == 1 || factor == 2 || factor == 5;
        if (!labelled && !horiz && !s.ShortTicks) return;
        const long double v = factor * mult * base;
        if (!(v * 0.999999999L < hi && v / 0.999999999L > lo)) return;
        t.Value = static_cast<double>(v);
        t.EventAfterLabel = false;
        t.Label.clear();
        if (labelled) {
            t.Length = MajorLength(s);
            t.Recorded = true;
            t.Labelled = s.LabelType != ftNoFigs;
            if (t.Labelled) {
                ++count;
                t.Label = LogTickLabel(s, t.Value, factor, base * mult, decimals, count);
            }
        } else {
            // Unlabelled ticks: as long as labelled ones on vertical scales; on horizontal scales
            // short, or (without ShortTicks) only reported through the event.
            t.Labelled = false;
            t.Recorded = s.ShortTicks;
            t.Length = !s.ShortTicks ? 0 : horiz ? MinorTickLength : MajorTickLengthVert;
        }
        sink.Tick(t);
    };

    for (int decade = 0; decade < MaxLoopTicks; ++decade) {
        visit(1);
        if (dense)
            for (int f = 2; f <= 9; ++f) visit(f);
        mult *= 10;
        if (!(hi >= 0.999999999L * base * mult)) break;
    }
}

void NumericTicks(const TScaleSettings& s, TTickSink& sink) {
    if (s.Logarithmic)
        LogTicks(s, sink);
    else
        LinearTicks(s, sink);
}
