#pragma once
// Types a scale shares with the controls that embed it: the caption anchor and the events.

#include "zolbase/ZolTypes.h"

#include <cstdint>
#include <functional>

class QObject;
class TCanvas;

// Where a scale's caption position is measured from along the axis: its start (left or top),
// its centre, or its end (right or bottom).
enum TScaleUnitAnchor : std::uint8_t { uaSclTopLft, uaSclCenter, uaSclBotRgt };

// Fired for every tick a draw pass visits. Canvas is passed by reference: a handler may replace
// it, and the rest of the pass then draws on the replacement. CurrentTickPos is the tick's axis
// value; (ChartX, ChartY) is the pixel where the tick meets the baseline.
using TScaleTickDrawnEvent =
    std::function<void(QObject* Sender, TCanvas*& Canvas, TScaleType ScaleType,
                       double CurrentTickPos, int ChartX, int ChartY)>;

// Fired by a scale's paint before and after the axis is drawn.
using TScaleRenderedEvent = std::function<void(QObject* Sender, TCanvas* Canvas)>;
