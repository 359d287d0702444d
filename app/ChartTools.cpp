/*
 * Adds a context menu, keyboard shortcuts, picture and CSV export, zooming and view linking to a
 * single TRChart. Both kinds of file are written through WriteWhole into a QSaveFile; CSV rows
 * come from the CurveSource or SpectrumSource callback when one is set, otherwise from the chart's
 * drawn items. Zooming changes the X range of layer 1 about a centre, and a view changed by the
 * user is passed to the charts joined by LinkWith while the options turn linked zoom on. The
 * menu's check marks and the chart's mouse mode follow TTeachingOptions through SyncFromOptions,
 * or the tools' own mouse mode when there are no options. Menu texts are keys passed through
 * fMapper and applied again by Retranslate.
 */
#include "ChartTools.h"

#include "CommandLine.h"
#include "platform/Dialogs.h"
#include "rchart/RChart.h"
#include "translation/TextRules.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMenu>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWheelEvent>
#include <cmath>

namespace {

const QString kMarker = QStringLiteral("BF_");

// 17 significant digits give back the same double when read (as the command line's export).
QByteArray Num(double v) {
    // For example, 0.1 is written as "0.10000000000000001", which reads back as the very same
    // double.
    return QByteArray::number(v, 'g', 17);
}

// The given keys and the platform's standard ones for the same command, each once (a key bound
// twice to one action would be ambiguous and do nothing).
QList<QKeySequence> Distinct(QList<QKeySequence> keys, QKeySequence::StandardKey standard) {
    // The given keys keep their order at the front, and only the platform's keys that are not
    // already present are appended.
    for (const QKeySequence& k : QKeySequence::keyBindings(standard))
        if (!keys.contains(k)) keys << k;
    return keys;
}

// The next (or previous) widget of the window that takes the focus by Tab.
QWidget* NextTabStop(QWidget* from, bool forward) {
    QWidget* w = from;
    for (;;) {
        // The focus chain is circular, so coming back to from means there is no other stop, and
        // nullptr is returned. A widget with a focus proxy is skipped because its focus would go
        // elsewhere.
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return nullptr;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() &&
            w->isVisibleTo(from->window()) && w->window() == from->window() && !w->focusProxy())
            return w;
    }
}

QString DefaultSaveFileChooser(QWidget* parent, const QString& caption, const QString& suggested,
                               const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

// Writes bytes to path through a temporary file beside it; empty on success, else what
// `cannotWrite` says of the reason.
QString WriteWhole(const QString& path, const std::function<bool(QSaveFile&)>& write,
                   const std::function<QString(const QString& why)>& cannotWrite) {
    if (path.isEmpty()) return QStringLiteral("no file name given");
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so an existing
    // file stays as it was until everything has been written.
    if (!file.open(QIODevice::WriteOnly)) return cannotWrite(file.errorString());
    if (!write(file)) {
        const QString why = file.errorString();
        // The reason is read before cancelWriting; the cancelled save then leaves the target file
        // untouched.
        file.cancelWriting();
        return cannotWrite(why);
    }
    if (!file.commit()) return cannotWrite(file.errorString());
    return QString();
}

} // namespace

TChartTools::TChartTools(TRChart* chart, TChartDataKind kind, TTeachingOptions* options)
    : QObject(chart), fChart(chart), fKind(kind), fOptions(options) {
    FileChooser = DefaultSaveFileChooser;
    fMapper = [](const QString& text) {
        return text.startsWith(kMarker) ? text.mid(kMarker.size()) : text;
    };
    // The view at construction becomes the home view that ResetView returns to, so the chart's
    // ranges must be set before the tools are created.
    if (chart) fHome = CurrentView();
    CreateActions();
    if (fOptions) {
        connect(fOptions, &TTeachingOptions::Changed, this, &TChartTools::SyncFromOptions);
        SyncFromOptions();
    }
}

TChartTools::~TChartTools() = default;

// ---------------------------------------------------------------- picture

QImage TChartTools::Picture() const {
    if (!fChart) return QImage();
    // Paints once when no screen image exists yet, for example for a chart that has never been
    // shown.
    if (fChart->ScreenImage().isNull()) fChart->Paint();
    return fChart->ScreenImage();
}

QString TChartTools::SavePicture(const QString& path) const {
    const QImage image = Picture();
    if (image.isNull()) return QStringLiteral("the chart has no picture");
    QString encoderError;
    QString error = WriteWhole(
        path,
        [&](QSaveFile& file) {
            QImageWriter writer(&file, "png");
            if (writer.write(image)) return true;
            encoderError = writer.errorString();
            return false;
        },
        [this, &path](const QString& why) { return CannotWrite(path, why); });
    // When the PNG encoder itself failed, its message names the cause more precisely than the
    // file's error string, so it is reported instead.
    if (!error.isEmpty() && !encoderError.isEmpty()) return CannotWrite(path, encoderError);
    return error;
}

QString TChartTools::CannotWrite(const QString& path, const QString& why) const {
    // The translated message gets two arguments: the path in its shown form and the reason.
    return SubstituteArgs(Tr(QStringLiteral("BF_") + QString::fromLatin1(kCannotWriteMessage)),
                          {ShownValue(path), why});
}

bool TChartTools::CopyPicture() const {
    const QImage image = Picture();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (image.isNull() || !clipboard) return false;
    clipboard->setImage(image);
    return true;
}

// ---------------------------------------------------------------- data

std::vector<TCurvePoint> TChartTools::CurveFromItems() const {
    std::vector<TCurvePoint> pts;
    if (!fChart) return pts;
    pts.reserve(size_t(fChart->ItemCount()));
    for (int i = 0; i < fChart->ItemCount(); ++i) {
        const TChartItem it = fChart->Item(i);
        // Only ikDrawTo items yield points, each at its X1, Y1; items of other kinds are skipped.
        if (it.ItemKind == ikDrawTo) pts.push_back({it.X1, it.Y1});
    }
    return pts;
}

std::vector<TSpectrumLine> TChartTools::SpectrumFromItems() const {
    std::vector<TSpectrumLine> lines;
    if (!fChart) return lines;
    lines.reserve(size_t(fChart->ItemCount()));
    // Each bar is a vertical line from zero up to the line's power, in the order of the lines.
    int line = 0;
    for (int i = 0; i < fChart->ItemCount(); ++i) {
        const TChartItem it = fChart->Item(i);
        // Lines are numbered from 1 in item order; X1 is the line's frequency and Y2 the top of
        // its bar, the power.
        if (it.ItemKind == ikLine) lines.push_back({++line, it.X1, it.Y2});
    }
    return lines;
}

QByteArray TChartTools::CsvData() const {
    QByteArray b;
    if (fKind == cdkCurve) {
        const std::vector<TCurvePoint> pts = CurveSource ? CurveSource() : CurveFromItems();
        b = "t_ns,volts\n";
        // Roughly 40 bytes per row are reserved, which covers two 17-digit numbers, a comma and a
        // newline.
        b.reserve(qsizetype(pts.size()) * 40 + 16);
        for (const TCurvePoint& p : pts) b += Num(p.T) + ',' + Num(p.Volts) + '\n';
    } else {
        const std::vector<TSpectrumLine> lines =
            SpectrumSource ? SpectrumSource() : SpectrumFromItems();
        b = "line,MHz,power\n";
        b.reserve(qsizetype(lines.size()) * 48 + 16);
        for (const TSpectrumLine& l : lines)
            b += QByteArray::number(l.Line) + ',' + Num(l.MHz) + ',' + Num(l.Power) + '\n';
    }
    return b;
}

QString TChartTools::ExportCsv(const QString& path) const {
    const QByteArray data = CsvData();
    return WriteWhole(
        path, [&](QSaveFile& file) { return file.write(data) == data.size(); },
        [this, &path](const QString& why) { return CannotWrite(path, why); });
}

// ---------------------------------------------------------------- view

TChartView TChartTools::CurrentView() const {
    if (!fChart) return TChartView();
    return {fChart->Scale1X()->RangeLow(), fChart->Scale1X()->RangeHigh(),
            fChart->Scale1Y()->RangeLow(), fChart->Scale1Y()->RangeHigh()};
}

void TChartTools::ResetView() {
    // Returns early with no chart or when ViewChanged says the view is still the home view, so
    // nothing is repainted and ViewReset is not emitted.
    if (!fChart || !ViewChanged()) return;
    // One paint for both axes (and the layers joined to layer 1).
    fChart->SetLayerRange(1, fHome.XLow, fHome.XHigh, fHome.YLow, fHome.YHigh);
    emit ViewReset();
    // A reset counts as a user change, so linked charts return to the same X range as well.
    ViewChangedByUser();
}

void TChartTools::ZoomAbout(double factor, double x) {
    // Written as !(factor > 0) so that a NaN factor is rejected along with zero and negative ones.
    if (!fChart || !(factor > 0) || !std::isfinite(factor) || !std::isfinite(x)) return;
    const TChartView v = CurrentView();
    // For example, a view of 0..100 zoomed by 2 about x = 20 gives low = 20 - 20/2 = 10 and high =
    // 20 + 80/2 = 60. The span halves to 50, and x stays 20% of the way across.
    const double low = x - (x - v.XLow) / factor;
    const double high = x + (v.XHigh - x) / factor;
    // The axis refuses spans below its MinRange; such a zoom changes nothing.
    if (!(std::fabs(high - low) >= fChart->Scale1X()->MinRange()) || !std::isfinite(low) ||
        !std::isfinite(high))
        return;
    fChart->SetLayerRange(1, low, high, v.YLow, v.YHigh);
    ViewChangedByUser();
}

void TChartTools::ZoomBy(double factor) {
    if (!fChart) return;
    const TChartView v = CurrentView();
    // The midpoint is the default centre; the point where the menu was opened comes first, then
    // the keyboard centre.
    double x = (v.XLow + v.XHigh) / 2;
    if (fMenuAnchor) {
        x = *fMenuAnchor;
    } else if (KeyboardZoomCentre) {
        // Only a centre on the axis: a line outside the view would push the view away from it.
        if (const std::optional<double> c = KeyboardZoomCentre();
            c && *c >= std::min(v.XLow, v.XHigh) && *c <= std::max(v.XLow, v.XHigh))
            x = *c;
    }
    ZoomAbout(factor, x);
}

void TChartTools::LinkWith(TChartTools* other, bool linkVertical) {
    if (!other || other == this) return;
    fLinked.emplace_back(other, linkVertical);
}

void TChartTools::ViewChangedByUser() {
    // fApplyingLink is set while ApplyLinkedView sets this chart, so a view received from another
    // chart is not sent on again from here.
    if (fApplyingLink || !fOptions || !fOptions->LinkedZoom()) return;
    const TChartView v = CurrentView();
    for (const auto& [other, vertical] : fLinked)
        if (other) other->ApplyLinkedView(v, vertical);
}

void TChartTools::ApplyLinkedView(const TChartView& v, bool vertical) {
    if (!fChart) return;
    const TChartView mine = CurrentView();
    // The X range is always taken over; the Y range only for a link made with linkVertical.
    const TChartView target{v.XLow, v.XHigh, vertical ? v.YLow : mine.YLow,
                            vertical ? v.YHigh : mine.YHigh};
    // An equal view returns here, which saves a repaint.
    if (target == mine) return;
    fApplyingLink = true;
    fChart->SetLayerRange(1, target.XLow, target.XHigh, target.YLow, target.YHigh);
    fApplyingLink = false;
}

TMouseActMode TChartTools::MouseMode() const {
    return fOptions ? fOptions->MouseMode() : fOwnMouseMode;
}

void TChartTools::SetMouseMode(TMouseActMode mode) {
    // Only modes the options offer are accepted; any other value leaves the mode as it is.
    if (!TTeachingOptions::IsOfferedMouseMode(mode)) return;
    if (fOptions) {
        // The options then announce Changed, and SyncFromOptions updates the chart and the menu
        // check marks.
        fOptions->SetMouseMode(mode); // comes back through SyncFromOptions
        return;
    }
    fOwnMouseMode = mode;
    SyncFromOptions();
}

// ---------------------------------------------------------------- menu

void TChartTools::CreateActions() {
    QWidget* owner = fChart;
    fMenu = new QMenu(owner);
    auto add = [&](QMenu* menu, const QString& key) {
        // Actions belong to the tools rather than to the menu, and each key is recorded so
        // Retranslate can set its text.
        QAction* a = new QAction(this);
        fKeys.emplace_back(a, key);
        menu->addAction(a);
        // The shortcuts act on the chart that has the keyboard focus, so four charts can use
        // the same keys.
        a->setShortcutContext(Qt::WidgetShortcut);
        // Adding the action to the chart makes its shortcut work while the menu is closed;
        // WidgetShortcut limits that to the time the chart has the focus.
        if (owner) owner->addAction(a);
        return a;
    };
    fSave = add(fMenu, QStringLiteral("BF_Save Picture..."));
    fSave->setShortcut(QKeySequence::Save);
    connect(fSave, &QAction::triggered, this, [this] { SavePictureWithDialog(); });
    fCopy = add(fMenu, QStringLiteral("BF_Copy Picture"));
    fCopy->setShortcut(QKeySequence::Copy);
    connect(fCopy, &QAction::triggered, this, [this] {
        if (!CopyPicture())
            ShowInformation(fChart, Tr(QStringLiteral("BF_The picture could not be copied.")));
    });
    fExport = add(fMenu, QStringLiteral("BF_Export Data as CSV..."));
    fExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(fExport, &QAction::triggered, this, [this] { ExportCsvWithDialog(); });

    fMenu->addSeparator();
    fZoomIn = add(fMenu, QStringLiteral("BF_Zoom In"));
    fZoomIn->setShortcuts(
        Distinct({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                 QKeySequence::ZoomIn));
    connect(fZoomIn, &QAction::triggered, this, [this] { ZoomBy(2); });
    fZoomOut = add(fMenu, QStringLiteral("BF_Zoom Out"));
    fZoomOut->setShortcuts(
        Distinct({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, QKeySequence::ZoomOut));
    connect(fZoomOut, &QAction::triggered, this, [this] { ZoomBy(0.5); });
    fReset = add(fMenu, QStringLiteral("BF_Reset View"));
    fReset->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_0), QKeySequence(Qt::Key_Home)});
    connect(fReset, &QAction::triggered, this, &TChartTools::ResetView);

    fMouseMenu = fMenu->addMenu(QString());
    // The submenu's own action is recorded so that its title is translated too.
    fKeys.emplace_back(fMouseMenu->menuAction(), QStringLiteral("BF_Mouse Drag"));
    fMouseGroup = new QActionGroup(this);
    const std::pair<TMouseActMode, const char*> modes[] = {
        {maNone, "BF_No Action"},
        {maPan, "BF_Pan"},
        {maZoomWindPos, "BF_Zoom to Rectangle"},
        {maZoomDrag, "BF_Zoom by Dragging"},
    };
    for (const auto& [mode, key] : modes) {
        QAction* a = new QAction(this);
        a->setCheckable(true);
        a->setActionGroup(fMouseGroup);
        fMouseMenu->addAction(a);
        fKeys.emplace_back(a, QString::fromLatin1(key));
        fMouseActions.emplace_back(mode, a);
        // The mode is copied into a local so the lambda can capture it by value.
        const TMouseActMode m = mode;
        connect(a, &QAction::triggered, this, [this, m] { SetMouseMode(m); });
    }

    if (fOptions) {
        fMenu->addSeparator();
        fReconstructionMenu = fMenu->addMenu(QString());
        fKeys.emplace_back(fReconstructionMenu->menuAction(), QStringLiteral("BF_Reconstruction"));
        fReconstructionGroup = new QActionGroup(this);
        const std::pair<TReconstructionKind, const char*> kinds[] = {
            {rkNone, "BF_Off"},
            {rkSinc, "BF_Ideal (Sinc)"},
            {rkLinear, "BF_Linear"},
        };
        for (const auto& [kind, key] : kinds) {
            QAction* a = new QAction(this);
            a->setCheckable(true);
            a->setActionGroup(fReconstructionGroup);
            fReconstructionMenu->addAction(a);
            fKeys.emplace_back(a, QString::fromLatin1(key));
            fReconstructionActions.emplace_back(kind, a);
            const TReconstructionKind k = kind;
            connect(a, &QAction::triggered, this, [this, k] { fOptions->SetReconstruction(k); });
        }
        // Builds a checkable entry that calls the given TTeachingOptions setter through a member
        // pointer, checking the options pointer again on each toggle.
        auto toggle = [&](const QString& key, auto setter) {
            QAction* a = new QAction(this);
            a->setCheckable(true);
            fMenu->addAction(a);
            fKeys.emplace_back(a, key);
            connect(a, &QAction::toggled, this, [this, setter](bool on) {
                if (fOptions) (fOptions.data()->*setter)(on);
            });
            return a;
        };
        fNyquist = toggle(QStringLiteral("BF_Nyquist Marker"), &TTeachingOptions::SetNyquistMarker);
        fAlias = toggle(QStringLiteral("BF_Alias Read-out"), &TTeachingOptions::SetAliasReadout);
        fDb = toggle(QStringLiteral("BF_Power in dB"), &TTeachingOptions::SetPowerInDb);
        fAliasCurve = toggle(QStringLiteral("BF_Alias Sine"), &TTeachingOptions::SetAliasCurve);
        fImages = toggle(QStringLiteral("BF_Images and Folding"), &TTeachingOptions::SetImages);
        fSamplesMenu = fMenu->addMenu(QString());
        fKeys.emplace_back(fSamplesMenu->menuAction(), QStringLiteral("BF_Samples"));
        fSamplesGroup = new QActionGroup(this);
        const std::pair<TSampleStyle, const char*> styles[] = {
            {smTicks, "BF_Ticks"},
            {smDots, "BF_Dots"},
            {smStems, "BF_Stems"},
        };
        for (const auto& [style, key] : styles) {
            QAction* a = new QAction(this);
            a->setCheckable(true);
            a->setActionGroup(fSamplesGroup);
            fSamplesMenu->addAction(a);
            fKeys.emplace_back(a, QString::fromLatin1(key));
            fSampleActions.emplace_back(style, a);
            const TSampleStyle st = style;
            connect(a, &QAction::triggered, this, [this, st] { fOptions->SetSampleStyle(st); });
        }
        fLinkZoom = toggle(QStringLiteral("BF_Zoom Matching Charts Together"),
                           &TTeachingOptions::SetLinkedZoom);
        fMenu->addSeparator();
        fAboutAtStart = toggle(QStringLiteral("BF_Show the About Box at Start"),
                               &TTeachingOptions::SetAboutAtStart);
    }

    // The keyboard's way to the menu besides the context-menu key.
    fKeyboardMenu = new QAction(this);
    fKeyboardMenu->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    fKeyboardMenu->setShortcutContext(Qt::WidgetShortcut);
    connect(fKeyboardMenu, &QAction::triggered, this, [this] {
        // The menu opens at the top-left corner of the plot area, inside the left and top rims.
        if (fChart) PopupMenu(fChart->ChartToWidget(QPoint(fChart->LRim(), fChart->TRim())));
    });
    if (owner) {
        owner->addAction(fKeyboardMenu);
        // The chart then emits customContextMenuRequested instead of handling the menu itself, and
        // PopupMenu answers it.
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(fChart, &QWidget::customContextMenuRequested, this, &TChartTools::PopupMenu);
        // Reachable by Tab and by a click, so that the shortcuts and the menu key work.
        owner->setFocusPolicy(Qt::StrongFocus);
        owner->installEventFilter(this);
        // A pan or zoom with the mouse moves the linked charts along.
        fChart->OnZoomPan = [this](QObject*) { ViewChangedByUser(); };
        // The place a menu opened with the mouse points at counts only while the menu is open.
        connect(fMenu, &QMenu::aboutToHide, this, [this] {
            // Queued so that the reset runs after the handler of the chosen entry, which lets Zoom
            // In or Zoom Out still read the anchor.
            QMetaObject::invokeMethod(
                this, [this] { fMenuAnchor.reset(); }, Qt::QueuedConnection);
        });
    }
    Retranslate();
    SyncFromOptions();
}

bool TChartTools::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed on the chart only; other objects pass through untouched.
    if (watched != fChart) return false;
    if (event->type() == QEvent::ContextMenu) {
        // Comes before the chart turns it into a menu request: remember whether the mouse asked.
        fMenuFromMouse =
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse;
        return false;
    }
    if (event->type() == QEvent::Wheel && fKind == cdkSpectrum) {
        // The wheel zooms the frequency axis about the line under the mouse.
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int steps = wheel->angleDelta().y();
        // A purely horizontal wheel has no vertical delta and is passed on to the chart.
        if (steps == 0) return false;
        double x = 0, y = 0;
        const QPoint at = fChart->WidgetToChart(wheel->position());
        fChart->PixelToData(1, at.x(), at.y(), x, y);
        // One notch up (120) gives a factor of 1.25 and zooms in, one notch down gives 0.8 and
        // zooms out, and two notches give 1.5625.
        ZoomAbout(std::pow(1.25, steps / 120.0), x);
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The context-menu key opens the menu at the corner of the plot area, as Shift+F10 does.
    if (key->key() == Qt::Key_Menu) {
        PopupMenu(fChart->ChartToWidget(QPoint(fChart->LRim(), fChart->TRim())));
        return true;
    }
    // The chart keeps Tab for a key handler of its own; without one, Tab moves on as everywhere
    // else, so that a keyboard user who reached the chart can leave it again.
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    // Tab with Ctrl, Alt or Meta held is left to the chart; Shift is allowed and reverses the
    // direction.
    if (tab && !fChart->OnKeyDown &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (QWidget* next = NextTabStop(fChart, forward))
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The key is consumed even when there is no other tab stop, so the chart never receives
        // it.
        return true;
    }
    return false;
}

QAction* TChartTools::MouseModeAction(TMouseActMode mode) const {
    for (const auto& [m, a] : fMouseActions)
        if (m == mode) return a;
    return nullptr;
}

QAction* TChartTools::SampleStyleAction(TSampleStyle style) const {
    for (const auto& [st, a] : fSampleActions)
        if (st == style) return a;
    return nullptr;
}

QAction* TChartTools::ReconstructionAction(TReconstructionKind kind) const {
    for (const auto& [k, a] : fReconstructionActions)
        if (k == kind) return a;
    return nullptr;
}

void TChartTools::AddMenuEntries(const QList<QAction*>& actions) {
    if (!fMenu || actions.isEmpty()) return;
    // A separator keeps the caller's entries apart from the tools' own entries.
    fMenu->addSeparator();
    fMenu->addActions(actions);
}

void TChartTools::PopupMenu(const QPoint& widgetPos) {
    if (!fChart || !fMenu) return;
    // Synced before showing so the check marks reflect options changed through another chart.
    SyncFromOptions();
    // Opened with the mouse inside the plot area: Zoom In and Out centre there.
    fMenuAnchor.reset();
    const QPoint chartPos = fChart->WidgetToChart(widgetPos);
    // The anchor is set only for a mouse request inside the plot area's horizontal extent, between
    // the left and right rims.
    if (fMenuFromMouse && chartPos.x() >= fChart->LRim() &&
        chartPos.x() < fChart->ChartSize().width() - fChart->RRim()) {
        double x = 0, y = 0;
        fChart->PixelToData(1, chartPos.x(), chartPos.y(), x, y);
        fMenuAnchor = x;
    }
    // Cleared so that a later request from the keyboard does not inherit the mouse flag.
    fMenuFromMouse = false;
    fMenu->popup(fChart->mapToGlobal(widgetPos));
}

void TChartTools::SyncFromOptions() {
    const TMouseActMode mode = MouseMode();
    // The chart is touched only when its mode really differs, so calling this repeatedly is cheap.
    if (fChart && fChart->MouseAction() != mode) {
        fChart->SetMouseAction(mode);
        // The design keeps the cursor fixed; a drag mode shows its cursor over the plot area.
        fChart->SetMouseCursorFixed(mode == maNone);
    }
    for (const auto& [m, a] : fMouseActions) a->setChecked(m == mode);
    // The remaining actions exist only when there are options.
    if (!fOptions) return;
    for (const auto& [k, a] : fReconstructionActions)
        a->setChecked(k == fOptions->Reconstruction());
    for (const auto& [st, a] : fSampleActions) a->setChecked(st == fOptions->SampleStyle());
    // Without the blockers, setChecked would fire toggled and the setters would write the same
    // values back into the options.
    const QSignalBlocker b1(fNyquist), b2(fAlias), b3(fDb), b4(fAliasCurve), b5(fImages),
        b6(fLinkZoom), b7(fAboutAtStart);
    fLinkZoom->setChecked(fOptions->LinkedZoom());
    fAboutAtStart->setChecked(fOptions->AboutAtStart());
    fNyquist->setChecked(fOptions->NyquistMarker());
    fAlias->setChecked(fOptions->AliasReadout());
    fDb->setChecked(fOptions->PowerInDb());
    fAliasCurve->setChecked(fOptions->AliasCurve());
    fImages->setChecked(fOptions->Images());
}

// ---------------------------------------------------------------- texts and dialogues

void TChartTools::SetTextMapper(TChartTextMapper mapper) {
    if (!mapper) return;
    fMapper = std::move(mapper);
    Retranslate();
}

void TChartTools::AddWindowAction(QAction* action, const QString& key) {
    if (!action || !fMenu) return;
    fMenu->addSeparator();
    fMenu->addAction(action);
    fKeys.emplace_back(action, key);
    // A window action is translated straight away and again by every later Retranslate.
    action->setText(Tr(key));
}

QString TChartTools::Tr(const QString& key) const {
    return fMapper(key);
}

void TChartTools::Retranslate() {
    for (const auto& [action, key] : fKeys) action->setText(Tr(key));
}

QString TChartTools::SuggestedPath(const QString& suffix) const {
    // The name comes from fFileBase, then the chart's object name, then "chart". For example, a
    // chart named "Spectrum" with no remembered folder gives Spectrum.png in the documents folder,
    // or in the home folder if there is none.
    QString base = fFileBase;
    if (base.isEmpty() && fChart) base = fChart->objectName();
    if (base.isEmpty()) base = QStringLiteral("chart");
    QString dir = fLastDir;
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty()) dir = QDir::homePath();
    return QDir(dir).filePath(base + suffix);
}

bool TChartTools::SavePictureWithDialog() {
    if (!fChart || !FileChooser) return false;
    QString path = FileChooser(fChart, Tr(QStringLiteral("BF_Save Picture")),
                               SuggestedPath(QStringLiteral(".png")),
                               Tr(QStringLiteral("BF_PNG Image (*.png)")));
    if (path.isEmpty()) return false;
    // ".png" is added only when no suffix was typed: "plot" becomes "plot.png", while "plot.jpg"
    // keeps its name and is still written as PNG.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
    // The folder is remembered even when the save then fails, so the next dialogue opens there.
    fLastDir = QFileInfo(path).absolutePath();
    const QString error = SavePicture(path);
    if (error.isEmpty()) return true;
    ShowInformation(fChart, Tr(QStringLiteral("BF_The picture could not be saved.")) +
                                QLatin1Char('\n') + error);
    return false;
}

bool TChartTools::ExportCsvWithDialog() {
    if (!fChart || !FileChooser) return false;
    QString path = FileChooser(fChart, Tr(QStringLiteral("BF_Export Data as CSV")),
                               SuggestedPath(QStringLiteral(".csv")),
                               Tr(QStringLiteral("BF_CSV File (*.csv)")));
    if (path.isEmpty()) return false;
    // As for the picture: a name without a suffix gets ".csv", and the folder is remembered for
    // the next export.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    fLastDir = QFileInfo(path).absolutePath();
    const QString error = ExportCsv(path);
    if (error.isEmpty()) return true;
    ShowInformation(fChart, Tr(QStringLiteral("BF_The data could not be exported.")) +
                                QLatin1Char('\n') + error);
    return false;
}
