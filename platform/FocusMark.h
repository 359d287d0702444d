#pragma once
// The keyboard focus mark of controls whose own look does not show the focus (the chart, the
// scroll bar, a read-only text box): a dotted rectangle two pixels wide, one pixel inside the
// control's edge. Dots and gaps are two pixels long, so the mark stays visible on a projector.

#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

// The outer edge of the mark for a control of the given bounds.
QRect FocusMarkRect(const QRect& bounds);
// Whether the mark covers pixel (x, y) when drawn at rect.
bool FocusMarkCovers(const QRect& rect, int x, int y);
// Draws the mark at rect (its outer edge) in the colour.
void PaintFocusMark(QPainter& painter, const QRect& rect, const QColor& color);

// Draws the mark over the widget's own painting, in the palette's text colour, while the widget
// has the keyboard focus; on a scroll area (a text box) over its viewport, inside the frame.
// The helper belongs to the widget and goes with it.
void InstallFocusMark(QWidget* widget);
