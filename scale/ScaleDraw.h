#pragma once
// The draw passes of a scale on a canvas: ticks, labels and the caption along a baseline.

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "scale/ScaleSettings.h"
#include "scale/ScaleTransform.h"
#include "scale/ScaleTypes.h"
#include "scale/TickList.h"
#include "zolbase/DTLabel.h"

#include <QString>

class QObject;

// What a draw pass reads and writes besides the canvas.
struct TScaleDrawContext {
    const TScaleSettings& Settings;
    const TScaleTransform& Transform;
    const TFont& Font;          // label and caption font
    const TDTLabel& DateFormat; // date/time label settings
    TTickList& Ticks;           // emptied and refilled by the pass
    QObject* Sender;            // the scale, passed to the event
    const TScaleTickDrawnEvent& OnScaleTickDrawn;
};

// One complete pass along the baseline y (horizontal scales) or x (vertical scales): tick list
// reset, ticks and labels, caption. Ticks use the canvas's pen as it is; the scale's font is
// selected (scaled to the printer's resolution on a printer canvas); the brush becomes clear for
// transparent scales and solid otherwise, so opaque scales draw labels on the brush colour. The
// canvas pointer may be replaced by an OnScaleTickDrawn handler; the rest of the pass then draws
// on the replacement.
void DrawHorizScale(const TScaleDrawContext& ctx, TCanvas*& canvas, int y);
void DrawVertScale(const TScaleDrawContext& ctx, TCanvas*& canvas, int x);

// Draws a label of a horizontal scale for the tick at x on the baseline y: centred on the tick
// but starting at pixel 2 at the earliest and ending at Width - 2 at the latest, 7 pixels
// beyond the baseline on the side of the ticks.
void PlaceHorizLabel(TCanvas& canvas, const TScaleSettings& s, int x, int y, const QString& text);

// The caption of a scale whose baseline is at the given coordinate (y for horizontal, x for
// vertical scales). Nothing for an empty caption.
void DrawScaleCaption(TCanvas& canvas, const TScaleSettings& s, int baseline);
