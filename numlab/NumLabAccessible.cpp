/*
 * Exposes each TNumLab to screen readers as static text. A factory, registered once with Qt's
 * accessibility, hands out a TNumLabAccessible whose name and value come from the control's
 * ShownLine.
 */
#include "NumLabAccessible.h"

#include "NumLab.h"

namespace {

QAccessibleInterface* NumLabFactory(const QString& className, QObject* object) {
    // Other classes get nullptr, so another factory or the default interface answers for them.
    if (className != QLatin1String("TNumLab")) return nullptr;
    auto* label = qobject_cast<TNumLab*>(object);
    return label ? new TNumLabAccessible(label) : nullptr;
}

} // namespace

TNumLabAccessible::TNumLabAccessible(TNumLab* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

TNumLab* TNumLabAccessible::Label() const {
    return static_cast<TNumLab*>(widget());
}

QString TNumLabAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        if (const QString name = widget()->accessibleName(); !name.isEmpty()) return name;
        return Label()->ShownLine();
    case QAccessible::Value:
        return Label()->ShownLine();
    default:
        return QAccessibleWidget::text(t);
    }
}

void InstallNumLabAccessibility() {
    // The local static runs its initializer once, so repeated constructor calls register the
    // factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(NumLabFactory);
        return true;
    }();
    (void)installed;
}
