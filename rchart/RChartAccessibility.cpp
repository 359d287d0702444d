// TRChart: the keyboard focus mark and what screen readers learn about the chart.

#include "rchart/ChartAccessible.h"
#include "rchart/RChart.h"

#include "platform/FocusMark.h"

#include <QAccessible>
#include <QRegion>
#include <utility>

namespace {

QAccessibleInterface* ChartFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("TRChart")) return nullptr;
    auto* chart = qobject_cast<TRChart*>(object);
    return chart ? new TRChartAccessible(chart) : nullptr;
}

// Nothing listens while no screen reader is active, and a chart not on the screen is read when
// it is asked for.
void Notice(QWidget* object, QAccessible::Event type) {
    if (!QAccessible::isActive() || !object->isVisible()) return;
    QAccessibleEvent event(object, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

TRChartAccessible::TRChartAccessible(TRChart* chart)
    : QAccessibleWidget(chart, QAccessible::Chart) {}

TRChart* TRChartAccessible::Chart() const {
    return static_cast<TRChart*>(widget());
}

QString TRChartAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        if (const QString name = widget()->accessibleName(); !name.isEmpty()) return name;
        return Chart()->Caption();
    case QAccessible::Description:
        if (const QString d = Chart()->AccessibleDescription(); !d.isEmpty()) return d;
        return widget()->accessibleDescription();
    default:
        return QAccessibleWidget::text(t);
    }
}

void InstallChartAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(ChartFactory);
        return true;
    }();
    (void)installed;
}

QRect TRChart::FocusMarkRect() const {
    return ::FocusMarkRect(rect());
}

QString TRChart::AccessibleDescription() const {
    return fAccessibleDescriptionSource ? fAccessibleDescriptionSource() : fAccessibleDescription;
}

void TRChart::SetAccessibleDescription(const QString& text) {
    if (text == fAccessibleDescription) return;
    fAccessibleDescription = text;
    AccessibleDescriptionChanged();
}

void TRChart::SetAccessibleDescriptionSource(std::function<QString()> source) {
    fAccessibleDescriptionSource = std::move(source);
    AccessibleDescriptionChanged();
}

void TRChart::AccessibleDescriptionChanged() {
    // Nothing listens while no screen reader is active, and a chart not on the screen is read
    // when it is asked for: no timer, no notice.
    if (!QAccessible::isActive() || !isVisible()) return;
    if (!fDescriptionNotice)
        fDescriptionNotice = std::make_unique<TNotifyThrottle>(
            kAccessibleNoticeMs, [this] { Notice(this, QAccessible::DescriptionChanged); });
    fDescriptionNotice->Request();
}

void TRChart::NoticeNameChanged() {
    Notice(this, QAccessible::NameChanged);
}

void TRChart::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    const QRect r = FocusMarkRect();
    update(QRegion(r) - QRegion(r.adjusted(2, 2, -2, -2)));
}

void TRChart::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    const QRect r = FocusMarkRect();
    update(QRegion(r) - QRegion(r.adjusted(2, 2, -2, -2)));
}
