#pragma once
// TPresentationMode: the main window for a projector or a large screen. F11 (or the entry of
// every chart's context menu) shows the window full screen, with the four charts, the controls
// and their texts grown with the screen (WindowLayout) and every chart and read-out drawn at the
// screen's resolution; Esc or F11 again brings back the designed window of 850 x 616 pixels,
// where it was. The same layout at a chosen size makes pictures for slides and worksheets.

#include "PresentationLayout.h"

#include <QObject>
#include <QRect>
#include <QSize>

class QAction;
class QFont;
class TForm1;

class TPresentationMode : public QObject {
    Q_OBJECT

public:
    // Belongs to the window; adds its entry to every chart's context menu and its keys to the
    // window.
    explicit TPresentationMode(TForm1* form);
    ~TPresentationMode() override;

    bool Active() const { return fActive; }
    // Full screen with the grown layout, or back to the designed window.
    void SetActive(bool active);
    void Toggle() { SetActive(!fActive); }

    // Lays the window out for a client area of the given size and gives it that size, without
    // showing it or changing its window state (pictures of a chosen size).
    void ApplyLayoutAt(QSize size);

    // The checkable entry (F11) shown in the charts' menus.
    QAction* Action() const { return fAction; }
    // The key that leaves the mode (Esc), enabled only while the mode is on.
    QAction* LeaveAction() const { return fLeave; }
    // The layout last applied.
    const TWindowLayout& Layout() const { return fLayout; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply(const TWindowLayout& layout);

    TForm1* fForm;
    QAction* fAction = nullptr;
    QAction* fLeave = nullptr;
    bool fActive = false;
    TWindowLayout fLayout;
    QSize fDesignedIconSize;
    QRect fNormalGeometry; // of the designed window before it went full screen
};
