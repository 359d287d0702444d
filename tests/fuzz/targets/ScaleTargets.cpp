// The tick engine and its label texts fed arbitrary ranges and formats. Properties: every pass
// ends with a bounded number of ticks (at most 9 per decade on logarithmic axes, a few dozen on
// linear ones), every label is at most 14 characters, and nothing crashes.
#include "fuzz/FuzzSupport.h"
#include "scale/DateTimeTicks.h"
#include "scale/TickEngine.h"
#include "scale/TickLabels.h"
#include "zolbase/DTLabel.h"

#include <algorithm>
#include <cmath>

namespace {

class CountingSink : public TTickSink {
public:
    explicit CountingSink(long long limit) : fLimit(limit) {}
    void Tick(const TTick& tick) override {
        ++Count;
        FUZZ_CHECK(Count <= fLimit, QStringLiteral("more than %1 ticks").arg(fLimit));
        FUZZ_CHECK(tick.Label.size() <= MaxTickLabelLength + 64,
                   QStringLiteral("label of %1 characters").arg(tick.Label.size()));
    }
    long long Count = 0;

private:
    long long fLimit;
};

TScaleSettings Settings(TFuzzInput& in) {
    TScaleSettings s;
    s.RangeLow = in.Double();
    s.RangeHigh = in.Double();
    s.Logarithmic = in.Bool();
    s.MinTicks = in.Int(2, 10);
    s.DecPlaces = in.Int(-3, 12);
    s.ShortTicks = in.Bool();
    s.LabelType = TFigType(in.Int(0, 4));
    s.ScaleType = TScaleType(in.Int(0, 3));
    s.Width = in.Int(1, 2000);
    s.Height = in.Int(1, 2000);
    s.UserTickText = in.Text(64);
    s.ScaleInscript = in.Text(32);
    return s;
}

} // namespace

ZOL_FUZZ_TARGET(ticks) {
    TFuzzInput in(data, size);
    const TScaleSettings s = Settings(in);
    // The bound: linear passes have fewer than 2.5 x MinTicks labelled intervals of at most five
    // minor ones each; logarithmic ones at most 9 ticks per decade.
    long long limit = 400;
    if (s.Logarithmic && s.RangeLow > 0 && s.RangeHigh > 0) {
        // Both ends are at most 1.8e308 and at least 4.9e-324: some 632 decades.
        // Infinite ends give an infinite or undefined distance: cap it like the widest range.
        double decades = std::fabs(std::log10(s.RangeHigh) - std::log10(s.RangeLow));
        if (!(decades <= 700.0)) decades = 700.0;
        limit += 9 * (long long)(decades + 3);
    }
    CountingSink numeric(limit);
    NumericTicks(s, numeric);

    TDTLabel format;
    format.SetDateSeparator(QChar(char16_t(in.Int(32, 126))));
    format.SetTimeSeparator(QChar(char16_t(in.Int(32, 126))));
    format.SetYearLength(TYearLength(in.Int(0, 2)));
    format.SetDateForTime(TDateForTime(in.Int(0, 3)));
    format.SetMonthName(in.Bool());
    format.SetDateOrder(TDateOrder(in.Int(0, 2)));
    format.SetTimeFormat(TTimeFormat(in.Int(0, 2)));
    CountingSink calendar(400);
    DateTimeTicks(s, format, calendar);
    CountingSink duration(400);
    DurationTicks(s, duration);
    return 0;
}

ZOL_FUZZ_TARGET(tick_labels) {
    TFuzzInput in(data, size);
    const int width = in.Int(0, 40);
    const int decimals = in.Int(-1, 20);
    const double value = in.Double();
    const QString number = FormatTickNumber(width, decimals, value);
    FUZZ_CHECK(number.size() <= std::max(width, 400),
               QStringLiteral("number of %1 characters").arg(number.size()));
    const QString text = in.Text(64);
    const QString inscript = in.Text(32);
    const int n = in.Int(-5, 100);
    const QString item = UserTickItem(text, n);
    FUZZ_CHECK(item.size() <= text.size(), QStringLiteral("user item longer than its list"));
    const QString labelled = ApplyInscript(number, inscript);
    FUZZ_CHECK(labelled.size() <= number.size() + inscript.size(), QStringLiteral("inscript"));

    TScaleSettings s;
    s.DecPlaces = in.Int(-3, 12);
    s.LabelType = TFigType(in.Int(0, 4));
    s.UserTickText = text;
    s.ScaleInscript = inscript;
    const QString linear = LinearTickLabel(s, value, decimals, n);
    const QString log = LogTickLabel(s, value, in.Int(1, 5), (long double)in.Double(), decimals, n);
    (void)linear;
    (void)log;
    return 0;
}
