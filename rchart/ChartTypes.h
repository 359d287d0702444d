#pragma once
// Enumerations and event types of the chart's appearance: grid styles, text backgrounds, the
// anchors of the chart caption, and the render events. Each enumeration is one byte, numbered
// from 0 in the order given; stored layouts rely on that order.

#include <QObject>
#include <cstdint>
#include <functional>

class TCanvas;

enum GridStyleType : std::uint8_t {
    gsNone,
    gsPoints,
    gsVertLines,
    gsHorizLines,
    gsLines,
    gsVertDotLines,
    gsHorizDotLines,
    gsDotLines
};

// Background of ikText items: none, or a box in TextBkColor.
enum TTextBkg : std::uint8_t { tbClear, tbSolid };

// Reference point of the chart caption, horizontally and vertically.
enum TCaptionAnchorHoriz : std::uint8_t {
    cahControlLeft,
    cahChartLeft,
    cahChartCenter,
    cahChartRight,
    cahControlRight
};
enum TCaptionAnchorVert : std::uint8_t {
    cavControlTop,
    cavChartTop,
    cavChartCenter,
    cavChartBottom,
    cavControlBottom
};

// Fired at fixed points of a paint so that the application can add its own drawing. Canvas is
// passed by reference: a handler that stores another canvas in it makes the rest of that step
// draw there. Top and Left are the offset of the canvas in control coordinates.
using TRenderEvent = std::function<void(QObject* Sender, TCanvas*& Canvas, int Top, int Left)>;
