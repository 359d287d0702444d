// TRChart: mouse and keyboard input. The mouse events go to the chart's TChartMouse (pan, zoom,
// dragging, the cursor; see ChartMouse.h) in chart pixels; after each move the chart reports the
// position (OnMouseMoveInChart). Keys go to OnKeyDown.

#include "rchart/RChart.h"

#include <QKeyEvent>
#include <QMouseEvent>

void TRChart::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    fMouse.Moved(WidgetToChart(event->position()), event->buttons());
    // The position read-out comes last, after the drag step and the cursor.
    if (!OnMouseMoveInChart) return;
    const QPoint p = WidgetToChart(event->position());
    double x = 0, y = 0;
    PixelToData(fCurrentLayer, p.x(), p.y(), x, y);
    OnMouseMoveInChart(this, Geometry().InPlotArea(p.x(), p.y()), event->modifiers(), x, y);
}

void TRChart::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    fMouse.Pressed(WidgetToChart(event->position()), event->button());
}

void TRChart::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    fMouse.Released(event->button());
}

void TRChart::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    fMouse.Left();
}

void TRChart::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown) {
        OnKeyDown(this, event->key(), event->modifiers());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TRChart::event(QEvent* event) {
    // A hidden chart is no longer under the mouse: its cursor goes.
    if (event->type() == QEvent::Hide) fMouse.Left();
    // Arrow keys and tab belong to the chart, not to the dialogue's focus navigation, while the
    // chart has a key handler; without one, Tab moves on as everywhere else, so that a keyboard
    // user who reached the chart can leave it again.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!OnKeyDown) break;
            keyPressEvent(key);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            keyPressEvent(key);
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}
