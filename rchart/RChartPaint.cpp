// TRChart: composing the picture - window, axes, chart area, items, cross-hairs.

#include "rchart/RChart.h"

#include <QPaintEvent>
#include <QPainter>

bool TRChart::ChartVisible() const {
    return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
}

bool TRChart::CanPaint() const {
    return (ChartVisible() || Designing()) && !Loading() && !fPaintLocked;
}

void TRChart::RequestRepaint() {
    if (fAutoRedraw || Designing()) Paint();
}

void TRChart::Paint() {
    if (!CanPaint()) return;
    ++fPaintCount;
    PaintChartBackground();
    ShowBuffer(0, 0, fDataBuffer);
}

void TRChart::PaintChartBackground() {
    fDataBuffer.SetSize(std::max(width(), 0), std::max(height(), 0));
}

void TRChart::ShowChartArea() {
    if (!CanPaint()) return;
    PaintChartBackground();
    ShowBuffer(0, 0, fDataBuffer);
}

void TRChart::ShowBuffer(int x, int y, TBitmap& buffer) {
    if (fScreen.size() != size()) {
        fScreen = QImage(size(), QImage::Format_RGB32);
        fScreen.fill(Qt::white);
    }
    QPainter p(&fScreen);
    p.drawImage(x, y, buffer.Image());
    p.end();
    fScreenValid = true;
    update(QRect(x, y, buffer.Width(), buffer.Height()));
}

void TRChart::paintEvent(QPaintEvent* event) {
    if (!fScreenValid || fScreen.size() != size()) Paint();
    QPainter p(this);
    p.drawImage(event->rect().topLeft(), fScreen, event->rect());
}
