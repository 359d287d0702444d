#include "FocusMark.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int kWidth = 2; // thickness of the mark, and length of each dot and gap

bool DotAt(int offset) {
    return (offset / kWidth) % 2 == 0;
}

// Paints the mark after the canvas widget's own paint event while the focus widget has the
// focus, and repaints the canvas when the focus comes or goes. The canvas is the focus widget
// itself, or the viewport of a scroll area, which covers the area's inside.
class TFocusMarkPainter : public QObject {
public:
    TFocusMarkPainter(QWidget* focus, QWidget* canvas)
        : QObject(focus), fFocus(focus), fCanvas(canvas) {
        focus->installEventFilter(this);
        if (canvas != focus) canvas->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == fFocus && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
            fCanvas->update();
            return false;
        }
        if (watched != fCanvas || type != QEvent::Paint) return false;
        if (fInPaint || !fFocus->hasFocus()) return false;
        // The canvas paints first: the same event once more, past this filter to the others
        // (a scroll area paints its viewport from a filter of its own); the mark goes on top
        // within the same paint event.
        fInPaint = true;
        QCoreApplication::sendEvent(fCanvas, event);
        fInPaint = false;
        QPainter p(fCanvas);
        PaintFocusMark(p, FocusMarkRect(fCanvas->rect()),
                       fFocus->palette().color(QPalette::WindowText));
        return true;
    }

private:
    QWidget* fFocus;
    QWidget* fCanvas;
    bool fInPaint = false;
};

} // namespace

QRect FocusMarkRect(const QRect& bounds) {
    return bounds.adjusted(1, 1, -1, -1);
}

bool FocusMarkCovers(const QRect& rect, int x, int y) {
    if (!rect.contains(x, y)) return false;
    const bool topOrBottom = y < rect.top() + kWidth || y > rect.bottom() - kWidth;
    const bool leftOrRight = x < rect.left() + kWidth || x > rect.right() - kWidth;
    // Along the top and bottom the dots count from the left, along the sides from the top; a
    // corner belongs to both edges.
    return (topOrBottom && DotAt(x - rect.left())) || (leftOrRight && DotAt(y - rect.top()));
}

void PaintFocusMark(QPainter& painter, const QRect& rect, const QColor& color) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int bandH = std::min(kWidth, rect.height());
    const int bandW = std::min(kWidth, rect.width());
    for (int x = rect.left(); x <= rect.right(); x += 2 * kWidth) {
        const int w = std::min(kWidth, rect.right() - x + 1);
        painter.fillRect(QRect(x, rect.top(), w, bandH), color);
        painter.fillRect(QRect(x, rect.bottom() - bandH + 1, w, bandH), color);
    }
    for (int y = rect.top(); y <= rect.bottom(); y += 2 * kWidth) {
        const int h = std::min(kWidth, rect.bottom() - y + 1);
        painter.fillRect(QRect(rect.left(), y, bandW, h), color);
        painter.fillRect(QRect(rect.right() - bandW + 1, y, bandW, h), color);
    }
    painter.restore();
}

void InstallFocusMark(QWidget* widget) {
    if (!widget) return;
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    new TFocusMarkPainter(widget, area && area->viewport() ? area->viewport() : widget);
}
