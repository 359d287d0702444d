#pragma once
// The chart as screen readers see it: an object of the role Chart, named by the caption it shows
// and described by its AccessibleDescription. It has no children: the axis engines and helper
// widgets inside it are parts of one picture.

#include <QAccessibleWidget>

class TRChart;

class TRChartAccessible : public QAccessibleWidget {
public:
    explicit TRChartAccessible(TRChart* chart);

    // Name: an accessible name set on the widget, otherwise the caption. Description: the
    // chart's AccessibleDescription, otherwise what the widget's own property holds.
    QString text(QAccessible::Text t) const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

private:
    TRChart* Chart() const;
};

// Makes every TRChart answer with the interface above. The chart's constructor calls it; only the
// first call registers.
void InstallChartAccessibility();
