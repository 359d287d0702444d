/*
 * Keeps the x and y join tables: the constructor leaves every layer unjoined, Join checks a
 * request and throws before writing anything, then stores it and fires OnJoined before OnChange,
 * and Assign copies both tables.
 */
#include "rchart/JointLayers.h"

#include "rchart/RChartError.h"

#include <QStringList>

TJointLayers::TJointLayers() {
    for (int i = 0; i < kLayers; ++i) fX[i] = fY[i] = i + 1;
}

void TJointLayers::Join(std::array<int, kLayers>& table, int n, int d) {
    if (!Valid(n)) return;
    if (!Valid(d))
        throw EZOLRChartError(QStringLiteral("Destination layer %1 is out of range").arg(d));
    // Unjoining (d == n) skips the checks and fires no events.
    if (d == n) {
        table[n - 1] = n;
        return;
    }
    if (table[d - 1] != d)
        throw EZOLRChartError(QStringLiteral("Destination layer %1 is already joined").arg(d));
    // Layers following n would end up two levels deep if n were joined.
    QStringList followers;
    for (int k = 1; k <= kLayers; ++k)
        if (k != n && table[k - 1] == n) followers << QString::number(k);
    if (!followers.isEmpty())
        throw EZOLRChartError(QStringLiteral("Layer %1 is joined by other layers (%2)")
                                  .arg(n)
                                  .arg(followers.join(QStringLiteral(", "))));
    table[n - 1] = d;
    if (OnJoined) OnJoined(this, n);
    if (OnChange) OnChange(this);
}

void TJointLayers::Assign(const TJointLayers& source) {
    for (int i = 0; i < kLayers; ++i) {
        fX[i] = Valid(source.fX[i]) ? source.fX[i] : i + 1;
        fY[i] = Valid(source.fY[i]) ? source.fY[i] : i + 1;
    }
    // Only the source's OnChange fires, not this object's.
    if (source.OnChange) source.OnChange(const_cast<TJointLayers*>(&source));
}
