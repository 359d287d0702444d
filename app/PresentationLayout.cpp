#include "PresentationLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Designed heights of the bands from top to bottom; the two chart bands share what is left
// (224 : 222 at the designed size).
constexpr int kTopBand = 41;
constexpr int kControlBand = 55;
constexpr int kMemoBand = 74;
constexpr int kUpperCharts = 224;
constexpr int kLowerCharts = 222;
// Designed widths of the left charts (the right ones take the rest).
constexpr int kUpperLeftWidth = 424;
constexpr int kLowerLeftWidth = 425;

int Round(double v) {
    return int(std::lround(v));
}

// A designed rectangle grown by the scale: each edge is scaled and rounded on its own, so that
// neighbouring rectangles stay neighbours.
QRect Scaled(int x, int y, int w, int h, double s) {
    return QRect(QPoint(Round(x * s), Round(y * s)),
                 QPoint(Round((x + w) * s) - 1, Round((y + h) * s) - 1));
}

// The same, kept at its designed distance (scaled) from the right edge of a band width wide.
QRect ScaledFromRight(int x, int y, int w, int h, double s, int width) {
    const int designedWidth = kDesignedWindowSize.width();
    return QRect(QPoint(width - Round((designedWidth - x) * s), Round(y * s)),
                 QPoint(width - Round((designedWidth - x - w) * s) - 1, Round((y + h) * s) - 1));
}

} // namespace

TWindowLayout WindowLayout(QSize size) {
    TWindowLayout l;
    const int W = std::max(1, size.width()), H = std::max(1, size.height());
    l.Size = QSize(W, H);
    const double s =
        std::min(double(W) / kDesignedWindowSize.width(), double(H) / kDesignedWindowSize.height());
    l.Scale = s;
    l.FontPixels = std::max(1, Round(13 * s));

    const int top = Round(kTopBand * s);
    const int controls = Round(kControlBand * s);
    const int memo = Round(kMemoBand * s);
    const int charts = std::max(0, H - top - controls - memo);
    const int upper = Round(double(charts) * kUpperCharts / (kUpperCharts + kLowerCharts));
    const int lower = charts - upper;

    l.Panel1 = QRect(0, 0, W, top);
    l.Panel6 = QRect(0, top, W, upper);
    l.Panel7 = QRect(0, top + upper, W, controls);
    l.MMExplain = QRect(0, H - memo, W, memo);
    const int upperLeft = Round(double(W) * kUpperLeftWidth / kDesignedWindowSize.width());
    const int lowerLeft = Round(double(W) * kLowerLeftWidth / kDesignedWindowSize.width());
    l.Panel5 = QRect(0, top + upper + controls, lowerLeft, lower);
    l.Panel4 = QRect(lowerLeft, top + upper + controls, W - lowerLeft, lower);
    l.Panel2 = QRect(0, 0, upperLeft, upper);
    l.Panel3 = QRect(upperLeft, 0, W - upperLeft, upper);

    l.Label1 = Scaled(8, 13, 113, 16, s);
    l.CBoxSignalForm = Scaled(128, 9, 177, 24, s);
    l.BButAbout = ScaledFromRight(552, 5, 137, 29, s, W);
    l.BButExit = ScaledFromRight(697, 5, 137, 29, s, W);

    l.SBarSampleFreq = Scaled(8, 8, 241, 21, s);
    l.CBoxShowSamples = Scaled(8, 34, 209, 17, s);
    l.NLabSampleFreq = Scaled(263, 4, 209, 23, s);
    l.NLabSampleTime = Scaled(263, 28, 209, 23, s);
    l.NLabAlias = Scaled(481, 4, 360, 23, s);
    return l;
}
