#pragma once
// TDTLabel: the date/time labelling settings of one axis. It starts with the settings every axis
// of the library uses (hh:mm:ss with ":", day-month-year with "-", four-digit year, month by
// name, a date once per day); its owner listens to OnChange.

#include "zolbase/ZolTypes.h"

#include <QChar>
#include <functional>

class TDTLabel {
public:
    TTimeFormat TimeFormat() const { return fTimeFormat; }
    QChar DateSeparator() const { return fDateSeparator; }
    QChar TimeSeparator() const { return fTimeSeparator; }
    TYearLength YearLength() const { return fYearLength; }
    bool MonthName() const { return fMonthName; }
    TDateOrder DateOrder() const { return fDateOrder; }
    TDateForTime DateForTime() const { return fDateForTime; }

    // These fire OnChange only when the value differs.
    void SetDateSeparator(QChar c);
    void SetTimeSeparator(QChar c);
    void SetYearLength(TYearLength v);
    void SetDateForTime(TDateForTime v);
    void SetMonthName(bool v);
    // These two fire OnChange on every write, even of the same value.
    void SetDateOrder(TDateOrder v);
    void SetTimeFormat(TTimeFormat v);

    // Copies all seven settings through the setters (so OnChange fires as they say).
    void Assign(const TDTLabel& source);

    std::function<void(TDTLabel* Sender)> OnChange;

private:
    void Changed() {
        if (OnChange) OnChange(this);
    }

    TTimeFormat fTimeFormat = tfHHMMSS;
    QChar fDateSeparator = QLatin1Char('-');
    QChar fTimeSeparator = QLatin1Char(':');
    TYearLength fYearLength = ylYYYY;
    bool fMonthName = true;
    TDateOrder fDateOrder = doDDMMYY;
    TDateForTime fDateForTime = dtOnePerDay;
};
