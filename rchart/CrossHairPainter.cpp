#include "CrossHairPainter.h"

#include <algorithm>

void DrawCrossHairs(TCanvas& c, int x0, int y0, const TCrossHair* const hairs[4],
                    const TChartGeometry& g, const TLayerScalings& layers) {
    bool any = false;
    for (int i = 0; i < 4; ++i) any = any || (hairs[i] && hairs[i]->Mode() != chOff);
    if (!any) return;
    const TColor savedColor = c.PenColor();
    const int savedWidth = c.PenWidth();
    const TPenStyle savedStyle = c.PenStyle();
    const int right = g.Width - g.RRim - g.ShadowWidth;
    const int bottom = g.Height - g.BRim - g.ShadowWidth;
    for (int i = 0; i < 4; ++i) {
        const TCrossHair* h = hairs[i];
        if (!h || h->Mode() == chOff) continue;
        int px, py;
        MapDataToPixel(layers[LayerIndex(h->Layer())], g, h->PosX(), h->PosY(), px, py);
        c.SetPenColor(h->Color());
        c.SetPenWidth(h->LineWid());
        c.SetPenStyle(h->LineType());
        // Half the width, kept within a sane range so that the edge tests cannot overflow.
        const int half = std::clamp(h->LineWid() / 2, 0, 1 << 20);
        // A line that would touch the edge of the plot area (within half its width) is left out.
        if ((h->Mode() == chHoriz || h->Mode() == chBoth) && half + g.TRim < py &&
            py < bottom - half) {
            c.MoveTo(g.LRim + half + 1 - x0, py - y0);
            c.LineTo(right - half - x0, py - y0);
        }
        if ((h->Mode() == chVert || h->Mode() == chBoth) && half + g.LRim < px &&
            px < right - half) {
            c.MoveTo(px - x0, g.TRim + half + 1 - y0);
            c.LineTo(px - x0, bottom - half - y0);
        }
    }
    c.SetPenColor(savedColor);
    c.SetPenWidth(savedWidth);
    c.SetPenStyle(savedStyle);
}
