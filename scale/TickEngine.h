#pragma once
// The tick sequences of numeric axes: which ticks a draw pass visits, in which order, how long
// each is, whether it is recorded in the tick list and what its label says. The drawing itself
// is done by the sink (ScaleDraw), so the sequences can be examined without a canvas.

#include "scale/ScaleSettings.h"

#include <QString>

// Tick lengths in pixels.
constexpr int MinorTickLength = 4;
constexpr int MajorTickLengthHoriz = 7;
constexpr int MajorTickLengthVert = 6;

struct TTick {
    double Value = 0;
    int Length = 0;        // 0: nothing is drawn (the event still fires)
    bool Recorded = false; // appended to the tick list
    bool Labelled = false; // Label is drawn (it may be empty)
    // OnScaleTickDrawn fires after the label instead of before it (horizontal linear major
    // ticks).
    bool EventAfterLabel = false;
    QString Label;
    // A second label on the line beyond Label (the date that goes with a time of day); empty
    // for none.
    QString DateLabel;
};

// Texts a calendar axis draws in place of ticks when its range cannot be ticked.
enum TScaleMessage { smInvalidDateTimeScale, smDateTimeBelowOneSecond };

// Receives the ticks of a pass in drawing order. Every tick handed over fires OnScaleTickDrawn.
class TTickSink {
public:
    virtual ~TTickSink() = default;
    virtual void Tick(const TTick& tick) = 0;
    // A message drawn across the middle of the axis instead of ticks.
    virtual void Message(TScaleMessage message) { (void)message; }
};

// Linear axis: a minor pass (with ShortTicks), then the labelled ticks.
void LinearTicks(const TScaleSettings& s, TTickSink& sink);
// Logarithmic axis: decades with 1 (and 2, 5 labelled, 3, 4, 6..9 unlabelled when dense);
// less than a decade uses the linear choice.
void LogTicks(const TScaleSettings& s, TTickSink& sink);
// The numeric sequence for the settings: LogTicks when Logarithmic, else LinearTicks.
void NumericTicks(const TScaleSettings& s, TTickSink& sink);
