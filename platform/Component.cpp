/*
 * Returns a component's name, or an empty string for null, and renders a window off-screen onto an
 * image pre-filled with the button-face colour.
 */
#include "Component.h"

#include "Colors.h"

#include <QPainter>
#include <QWidget>

QString ComponentName(const QObject* component) {
    return component ? component->objectName() : QString();
}

QImage RenderWindowImage(QWidget& window) {
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ColorToQColor(clBtnFace));
    QPainter p(&image);
    window.render(&p);
    p.end();
    return image;
}
