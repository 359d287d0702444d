#pragma once
// The tick sequences of duration axes (values in seconds) and calendar axes (values are day
// counts, see DateTimeLabels.h): ticks on clock and calendar units instead of powers of ten,
// labelled with times and dates. Like the numeric sequences they are handed to a sink, so they
// can be examined without a canvas.

#include "scale/ScaleSettings.h"
#include "scale/TickEngine.h"
#include "zolbase/DTLabel.h"

#include <QLatin1StringView>
#include <span>

// Duration axis: steps from a millisecond to 12 hours, labelled h:mm:ss (with milliseconds for
// steps below 10 s). Returns false, handing nothing over, when the span per wanted interval
// (span / MinTicks) is below a millisecond or at least a day: such a range is labelled with
// numbers instead.
bool DurationTicks(const TScaleSettings& s, TTickSink& sink);

// Calendar axis: ticks on whole years, months, days, hours, minutes, seconds or (vertical
// scales) hundredths of a second, chosen by the span per wanted interval; time labels carry
// dates as DateForTime says. A range that is reversed or reaches outside the day counts
// -693593 (1 January of the year 1) to 3000000 hands over smInvalidDateTimeScale, one too short
// to tick smDateTimeBelowOneSecond, and nothing else.
void DateTimeTicks(const TScaleSettings& s, const TDTLabel& format, TTickSink& sink);

// The message as one line (horizontal scales) and as the word groups put on separate lines
// (vertical scales).
QLatin1StringView ScaleMessageText(TScaleMessage message);
std::span<const QLatin1StringView> ScaleMessageLines(TScaleMessage message);
