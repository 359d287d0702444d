#pragma once
// Draws the chart's four cross-hairs into a buffer.

#include "ChartMapping.h"

#include "platform/Canvas.h"
#include "zolbase/CrossHair.h"

// Draws each cross-hair that is on into canvas, whose top-left pixel lies at control
// coordinates (x0, y0): the window buffer (0, 0) or the chart-area buffer (LRim, TRim). A
// line is drawn only when it lies inside the plot area, clear of its edges by half its width.
// The canvas's pen colour, width and style are restored afterwards. Null entries are skipped.
void DrawCrossHairs(TCanvas& canvas, int x0, int y0, const TCrossHair* const hairs[4],
                    const TChartGeometry& g, const TLayerScalings& layers);
