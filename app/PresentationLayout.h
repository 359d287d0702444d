#pragma once
// Where the main window's controls lie at a given window size: at 850 x 616 exactly the designed
// places, and at any other size the same arrangement grown (or shrunk) with the window, for
// presentation mode and for pictures of a chosen size. Plain arithmetic, no widgets.
//
// The scale is the smaller of width / 850 and height / 616, so that nothing designed is cut
// off. The three bands of controls (signal list and buttons, scroll bar and read-outs,
// explanation) grow by the scale; the two chart bands share the rest of the height in the
// designed proportion, and the charts share the whole width, so that they take every pixel the
// screen has to spare. Controls keep their designed places within their bands, multiplied by the
// scale; the two buttons keep their distance from the right edge.

#include <QRect>
#include <QSize>

inline constexpr QSize kDesignedWindowSize{850, 616};

struct TWindowLayout {
    QSize Size;          // the window's client area
    double Scale = 1;    // how much larger than designed the controls and their texts are
    int FontPixels = 13; // character height of the window's font
    // Window children.
    QRect Panel1, Panel6, Panel7, MMExplain, Panel5, Panel4;
    // Children of Panel1.
    QRect Label1, CBoxSignalForm, BButAbout, BButExit;
    // Children of Panel6.
    QRect Panel2, Panel3;
    // Children of Panel7.
    QRect SBarSampleFreq, CBoxShowSamples, NLabSampleFreq, NLabSampleTime, NLabAlias;

    bool operator==(const TWindowLayout&) const = default;
};

// The layout for a client area of the given size (each side at least 1).
TWindowLayout WindowLayout(QSize size);
