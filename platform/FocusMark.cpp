#include "FocusMark.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int kWidth = 2; // thickness of the mark, and length of each dot and gap

bool DotAt(int offset) {
    return (offset / kWidth) % 2 == 0;
}

// Paints the mark after the widget's own paint event, and repaints when the focus comes or goes.
class TFocusMarkPainter : public QObject {
public:
    explicit TFocusMarkPainter(QWidget* widget) : QObject(widget), fWidget(widget) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != fWidget) return false;
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            fWidget->update();
            return false;
        case QEvent::Paint: {
            if (fInPaint || !fWidget->hasFocus()) return false;
            // The widget paints first (its own event handler, called directly); the mark goes
            // on top within the same paint event.
            fInPaint = true;
            static_cast<QObject*>(fWidget)->event(event);
            fInPaint = false;
            QPainter p(fWidget);
            PaintFocusMark(p, FocusMarkRect(fWidget->rect()),
                           fWidget->palette().color(QPalette::WindowText));
            return true;
        }
        default:
            return false;
        }
    }

private:
    QWidget* fWidget;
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
    if (widget) new TFocusMarkPainter(widget);
}
