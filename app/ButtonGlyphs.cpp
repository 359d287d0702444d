/*
 * Each button picture is drawn in code with antialiased QPainter calls onto a small pixmap that
 * starts out fully transparent, so no image files are loaded. AboutGlyph builds two pixmaps, a
 * coloured one and a grey one, and hands the grey one to the icon as its Disabled picture.
 * ExitGlyph and OkGlyph give a single pixmap and leave the disabled look to QIcon.
 */
#include "ButtonGlyphs.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace {

// A filled disc, blue when enabled and grey when not, with a small white dot above a white rounded
// bar. The transparent fill keeps the corners outside the disc clear.
QPixmap AboutPixmap(bool enabled) {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue = enabled ? QColor(0, 70, 160) : QColor(150, 150, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawEllipse(QRectF(1, 1, 18, 18));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(8.5, 3.5, 3, 3));
    p.drawRoundedRect(QRectF(8.5, 8, 3, 9), 1, 1);
    return pm;
}

} // namespace

QIcon AboutGlyph() {
    QIcon icon(AboutPixmap(true));
    // With this pixmap registered, QIcon shows it for a disabled button instead of greying the
    // enabled picture itself.
    icon.addPixmap(AboutPixmap(false), QIcon::Disabled);
    return icon;
}

QIcon ExitGlyph() {
    QPixmap pm(21, 21);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // an open door with an arrow pointing out of it
    p.setPen(QPen(QColor(90, 60, 30), 1.5));
    p.setBrush(QColor(200, 160, 100));
    p.drawRect(QRectF(2.5, 2.5, 9, 16));
    p.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(8, 10.5), QPointF(18, 10.5));
    p.drawLine(QPointF(14.5, 7), QPointF(18, 10.5));
    p.drawLine(QPointF(14.5, 14), QPointF(18, 10.5));
    return QIcon(pm);
}

QIcon OkGlyph() {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // a green tick
    p.setPen(QPen(QColor(0, 128, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Three points make a short stroke down to the lower middle and a long stroke up to the top
    // right; round caps and joins soften the ends.
    p.drawPolyline(QPolygonF({QPointF(3.5, 10.5), QPointF(8, 15), QPointF(16.5, 4.5)}));
    return QIcon(pm);
}
