// Month and day names of the read-out's date formats come from the default locale (the test
// programs run in the C locale; a test that wants another language sets it for its own scope).
#include "common/TestSupport.h"
#include "numlab/DateTimeFormat.h"
#include "numlab/DisplayFormat.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

QString Text(const char* pattern, double value) {
    return FormatDateTimeText(QString::fromUtf8(pattern), value).value_or(QStringLiteral("-"));
}

} // namespace

TEST(DateTimeLocale, NamesFollowTheLocale) {
    // 45000 is Wednesday, 15 March 2023.
    struct Case {
        QLocale locale;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {QLocale::c(), "ddd dd mmm", "Wed 15 Mar"},
        {QLocale::c(), "dddd, mmmm", "Wednesday, March"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "ddd dd mmm", "Wed 15 Mar"},
        {QLocale(QLocale::French, QLocale::France), "ddd dd mmm", "mer. 15 mars"},
        {QLocale(QLocale::French, QLocale::France), "dddd d mmmm", "mercredi 15 mars"},
        {QLocale(QLocale::German, QLocale::Germany), "dddd, d. mmmm", "Mittwoch, 15. März"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.pattern);
        LocaleScope scope(c.locale);
        EXPECT_EQ(Text(c.pattern, 45000), QString::fromUtf8(c.expected));
    }
    // The read-out's default pattern in French.
    LocaleScope french(QLocale(QLocale::French, QLocale::France));
    TDisplayOptions o;
    o.DisplayType = dtDateTime;
    EXPECT_EQ(FormatDisplayValue(45000, o), QStringLiteral("mars-15, 2023"));
}
