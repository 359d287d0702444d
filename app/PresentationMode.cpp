#include "PresentationMode.h"

#include "ChartTools.h"
#include "MainForm.h"
#include "numlab/NumLab.h"
#include "rchart/RChart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <cmath>

namespace {

// F11, and the desktop's own key for full screen where it has another.
QList<QKeySequence> FullScreenKeys() {
    QList<QKeySequence> keys{QKeySequence(Qt::Key_F11)};
    for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::FullScreen))
        if (!keys.contains(k)) keys << k;
    return keys;
}

// A chart filling its panel, drawn at the layout's scale; one paint at the end.
void PlaceChart(TRChart* chart, const QRect& panel, double scale) {
    if (!chart) return;
    TPaintLockGuard lock(*chart);
    chart->SetContentScale(scale);
    chart->SetBounds(0, 0, panel.width(), panel.height());
}

void PlaceReadout(TNumLab* readout, const QRect& place, double scale) {
    if (!readout) return;
    readout->SetContentScale(scale);
    readout->setGeometry(place);
}

// A menu is a window of its own and does not take the window's font: it gets the menus' usual
// font grown by the scale, or that font itself again at scale 1.
void ScaleMenuFont(QMenu* menu, double scale) {
    if (scale == 1) {
        menu->setFont(QFont());
        return;
    }
    QFont font = QApplication::font(menu);
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    else
        font.setPointSizeF(font.pointSizeF() * scale);
    menu->setFont(font);
}

} // namespace

TPresentationMode::TPresentationMode(TForm1* form) : QObject(form), fForm(form) {
    setObjectName(QStringLiteral("Presentation"));
    fLayout = WindowLayout(kDesignedWindowSize);
    fDesignedIconSize = form->BButAbout->iconSize();

    // Window-wide keys, so that they work whichever control has the focus.
    fAction = new QAction(form);
    fAction->setCheckable(true);
    fAction->setShortcuts(FullScreenKeys());
    fAction->setShortcutContext(Qt::WindowShortcut);
    form->addAction(fAction);
    connect(fAction, &QAction::toggled, this, [this](bool on) { SetActive(on); });

    fLeave = new QAction(form);
    fLeave->setShortcut(QKeySequence(Qt::Key_Escape));
    fLeave->setShortcutContext(Qt::WindowShortcut);
    fLeave->setEnabled(false);
    form->addAction(fLeave);
    connect(fLeave, &QAction::triggered, this, [this] { SetActive(false); });

    for (TChartTools* tools : form->AllChartTools())
        if (tools) tools->AddWindowAction(fAction, QStringLiteral("BF_Presentation Mode"));
    form->installEventFilter(this);
}

TPresentationMode::~TPresentationMode() = default;

void TPresentationMode::SetActive(bool active) {
    if (active == fActive) return;
    fActive = active;
    {
        const QSignalBlocker block(fAction);
        fAction->setChecked(active);
    }
    fLeave->setEnabled(active);
    if (active) {
        // Where the designed window was; a window shown full screen from the start has no
        // place yet.
        fNormalGeometry = fForm->isVisible() ? fForm->geometry() : QRect();
        fForm->setMinimumSize(0, 0);
        fForm->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        fForm->showFullScreen();
        // The resize of the full-screen window lays it out; once more here for a platform that
        // reports the new size late.
        Apply(WindowLayout(fForm->size()));
        return;
    }
    fForm->showNormal();
    fForm->setFixedSize(kDesignedWindowSize);
    // Back where it was, or in the middle of the screen.
    if (fNormalGeometry.isValid())
        fForm->setGeometry(fNormalGeometry);
    else if (QScreen* screen = fForm->screen())
        fForm->move(screen->availableGeometry().center() - fForm->rect().center());
    Apply(WindowLayout(kDesignedWindowSize));
}

void TPresentationMode::ApplyLayoutAt(QSize size) {
    fForm->setMinimumSize(0, 0);
    fForm->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    fForm->resize(size);
    Apply(WindowLayout(size));
}

bool TPresentationMode::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fForm && fActive) {
        if (event->type() == QEvent::Resize && fForm->size() != fLayout.Size)
            Apply(WindowLayout(fForm->size()));
        // The desktop took the window out of full screen: the designed window again.
        if (event->type() == QEvent::WindowStateChange && fForm->isVisible() &&
            !(fForm->windowState() & Qt::WindowFullScreen))
            SetActive(false);
    }
    return QObject::eventFilter(watched, event);
}

void TPresentationMode::Apply(const TWindowLayout& l) {
    fLayout = l;
    TForm1& f = *fForm;
    QFont font = f.font();
    font.setPixelSize(l.FontPixels);
    f.setFont(font);

    f.Panel1->setGeometry(l.Panel1);
    f.Panel6->setGeometry(l.Panel6);
    f.Panel7->setGeometry(l.Panel7);
    f.MMExplain->setGeometry(l.MMExplain);
    f.Panel5->setGeometry(l.Panel5);
    f.Panel4->setGeometry(l.Panel4);
    f.Panel2->setGeometry(l.Panel2);
    f.Panel3->setGeometry(l.Panel3);

    f.Label1->setGeometry(l.Label1);
    f.CBoxSignalForm->setGeometry(l.CBoxSignalForm);
    f.BButAbout->setGeometry(l.BButAbout);
    f.BButExit->setGeometry(l.BButExit);
    const QSize icon(int(std::lround(fDesignedIconSize.width() * l.Scale)),
                     int(std::lround(fDesignedIconSize.height() * l.Scale)));
    f.BButAbout->setIconSize(icon);
    f.BButExit->setIconSize(icon);

    f.SBarSampleFreq->setGeometry(l.SBarSampleFreq);
    f.CBoxShowSamples->setGeometry(l.CBoxShowSamples);
    PlaceReadout(f.NLabSampleFreq, l.NLabSampleFreq, l.Scale);
    PlaceReadout(f.NLabSampleTime, l.NLabSampleTime, l.Scale);
    PlaceReadout(f.NLabAlias, l.NLabAlias, l.Scale);

    PlaceChart(f.RCSig, l.Panel2, l.Scale);
    PlaceChart(f.RCSpecSig, l.Panel3, l.Scale);
    PlaceChart(f.RCSample, l.Panel5, l.Scale);
    PlaceChart(f.RCSpecSample, l.Panel4, l.Scale);
    for (TChartTools* tools : f.AllChartTools()) {
        if (!tools || !tools->Menu()) continue;
        ScaleMenuFont(tools->Menu(), l.Scale);
        for (QMenu* sub : tools->Menu()->findChildren<QMenu*>()) ScaleMenuFont(sub, l.Scale);
    }
}
