/*
 * Setters for one axis's date/time label settings, each storing a value and calling Changed, plus
 * Assign, which copies another label through those same setters.
 */
#include "DTLabel.h"

void TDTLabel::SetDateSeparator(QChar c) {
    // Returning before Changed keeps a repeated value from notifying the owner.
    if (c == fDateSeparator) return;
    fDateSeparator = c;
    Changed();
}
void TDTLabel::SetTimeSeparator(QChar c) {
    if (c == fTimeSeparator) return;
    fTimeSeparator = c;
    Changed();
}
void TDTLabel::SetYearLength(TYearLength v) {
    if (v == fYearLength) return;
    fYearLength = v;
    Changed();
}
void TDTLabel::SetDateForTime(TDateForTime v) {
    if (v == fDateForTime) return;
    fDateForTime = v;
    Changed();
}
void TDTLabel::SetMonthName(bool v) {
    if (v == fMonthName) return;
    fMonthName = v;
    Changed();
}
void TDTLabel::SetDateOrder(TDateOrder v) {
    fDateOrder = v;
    Changed();
}
void TDTLabel::SetTimeFormat(TTimeFormat v) {
    fTimeFormat = v;
    Changed();
}

// Copying an identical label still fires OnChange twice, once from SetTimeFormat and once from
// SetDateOrder. Each other setting that differs adds one more call.
void TDTLabel::Assign(const TDTLabel& s) {
    SetTimeFormat(s.fTimeFormat);
    SetDateSeparator(s.fDateSeparator);
    SetTimeSeparator(s.fTimeSeparator);
    SetYearLength(s.fYearLength);
    SetMonthName(s.fMonthName);
    SetDateOrder(s.fDateOrder);
    SetDateForTime(s.fDateForTime);
}
