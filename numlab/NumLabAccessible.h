#pragma once
// The read-out as screen readers see it: static text whose name is the whole line the control
// shows, left text, number and unit ("f(sample) = 100.00 MHz").

#include <QAccessibleWidget>

class TNumLab;

class TNumLabAccessible : public QAccessibleWidget {
public:
    explicit TNumLabAccessible(TNumLab* label);

    // Name: an accessible name set on the widget, otherwise the shown line; Value: the shown
    // line.
    QString text(QAccessible::Text t) const override;

private:
    TNumLab* Label() const;
};

// Makes every TNumLab answer with the interface above. The read-out's constructor calls it; only
// the first call registers.
void InstallNumLabAccessibility();
