// Month names of calendar axes come from the default locale (the test programs run in the C
// locale; a test that wants another language sets it for its own scope).
#include "common/TestSupport.h"
#include "scale/DateTimeLabels.h"
#include "scale/DateTimeTicks.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct Labels : TTickSink {
    QStringList labels, dates;
    void Tick(const TTick& t) override {
        if (!t.Labelled) return;
        labels << t.Label;
        dates << t.DateLabel;
    }
    void Message(TScaleMessage) override {}
};

Labels Ticks(double low, double high, int minTicks) {
    TScaleSettings s;
    s.RangeLow = low;
    s.RangeHigh = high;
    s.MinTicks = minTicks;
    s.ShortTicks = false;
    TDTLabel f;
    f.SetTimeFormat(tfHHMMSS);
    f.SetDateSeparator('-');
    f.SetTimeSeparator(':');
    f.SetYearLength(ylYYYY);
    f.SetMonthName(true);
    f.SetDateOrder(doDDMMYY);
    f.SetDateForTime(dtOnePerDay);
    Labels l;
    DateTimeTicks(s, f, l);
    return l;
}

} // namespace

TEST(DateTimeLocale, ProgramRunsInTheCLocale) {
    EXPECT_EQ(QLocale().language(), QLocale::C);
    EXPECT_EQ(FormatDayCount(QStringLiteral("dd mmm yyyy"), DayCountOfDate(2023, 9, 1)),
              QStringLiteral("01 Sep 2023"));
}

TEST(DateTimeLocale, AxesUseTheMonthNamesOfTheLocale) {
    const double jan = DayCountOfDate(2023, 1, 15), oct = DayCountOfDate(2023, 11, 11);
    const double jul16 = DayCountOfDate(2023, 7, 16);
    {
        LocaleScope french(QLocale(QLocale::French, QLocale::France));
        EXPECT_EQ(Ticks(jan, oct, 3).labels, QStringList({"avr.-2023", "juil.-2023", "oct.-2023"}));
        // A day tick and the date under a time label.
        EXPECT_EQ(Ticks(jul16 + 0.1, jul16 + 1, 3).dates.first(), "16-juil.-2023");
        EXPECT_EQ(Ticks(jul16 - 3, jul16 + 6, 3).labels.first(), "15-juil.-2023");
    }
    {
        LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(Ticks(jan, oct, 3).labels, QStringList({"Apr.-2023", "Juli-2023", "Okt.-2023"}));
    }
    // English names again once the scope ends.
    EXPECT_EQ(Ticks(jan, oct, 3).labels, QStringList({"Apr-2023", "Jul-2023", "Oct-2023"}));
}
