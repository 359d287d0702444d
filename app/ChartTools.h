#pragma once
// TChartTools: what a user can do with one chart beyond looking at it: save its picture as PNG,
// copy it to the clipboard, export its data as CSV, zoom and pan with the chart's own mouse
// modes, zoom with the keyboard and go back to the view the simulation set. All of it is reached
// from a context menu on the chart (right button, the context-menu key or Shift+F10) with the
// usual shortcut keys while the chart has the keyboard focus; with a TTeachingOptions object the
// menu also offers the display options.
//
// Texts are translation keys ("BF_..."); they are shown through a text mapper, which by default
// only removes the marker (the program hands in its translation engine).

#include "CsvExport.h"
#include "TeachingOptions.h"
#include "rchart/RChart.h"
#include "zolbase/ZolTypes.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

// What the chart's display list holds: a curve (signal charts: t_ns, volts from its DrawTo
// items) or a spectrum (line, MHz, power from its vertical Line items).
enum TChartDataKind { cdkCurve, cdkSpectrum };

// The ranges of layer 1.
struct TChartView {
    double XLow = 0, XHigh = 1, YLow = 0, YHigh = 1;
    bool operator==(const TChartView&) const = default;
};

// Maps a "BF_" text to what the user sees.
using TChartTextMapper = std::function<QString(const QString& text)>;
// Asks for a file to write: parent, dialogue caption, suggested path, name filter. An empty
// result means the user cancelled.
using TSaveFileChooser = std::function<QString(QWidget* parent, const QString& caption,
                                               const QString& suggested, const QString& filter)>;

class TChartTools : public QObject {
    Q_OBJECT

public:
    // Belongs to chart (QObject child). The home view starts as the chart's current ranges.
    // options may be null (no display options in the menu, a mouse mode of the chart's own);
    // otherwise it must outlive the tools, and its MouseMode is applied to the chart at once
    // and whenever it changes.
    TChartTools(TRChart* chart, TChartDataKind kind, TTeachingOptions* options = nullptr);
    ~TChartTools() override;

    TRChart* Chart() const { return fChart; }
    TChartDataKind DataKind() const { return fKind; }

    // --- Picture ---
    // The chart as it is shown now (painted first when it never was); null without a chart.
    QImage Picture() const;
    // Writes the picture as PNG to path through a temporary file beside it, so the file is
    // either complete or untouched. Empty on success, else a one-line reason, in the language of
    // the text mapper.
    QString SavePicture(const QString& path) const;
    // Puts the picture on the clipboard; false when there is no picture.
    bool CopyPicture() const;

    // --- Data ---
    // The chart's data as CSV with the columns of the command line's export: "t_ns,volts" for a
    // curve, "line,MHz,power" for a spectrum; full double precision.
    QByteArray CsvData() const;
    // Writes CsvData to path, complete or not at all. Empty on success, else a one-line reason,
    // in the language of the text mapper.
    QString ExportCsv(const QString& path) const;
    // Where the CSV data come from instead of the display list, e.g. the linear powers while
    // the chart shows decibels. Unset (the default): read back from the display list.
    std::function<std::vector<TCurvePoint>()> CurveSource;
    std::function<std::vector<TSpectrumLine>()> SpectrumSource;

    // --- View ---
    TChartView CurrentView() const;
    // The view Reset View returns to: the ranges the simulation set.
    TChartView HomeView() const { return fHome; }
    void SetHomeView(const TChartView& v) { fHome = v; }
    bool ViewChanged() const { return CurrentView() != fHome; }
    // Back to the home view (one paint); nothing when the view is already there.
    void ResetView();
    // Zooms the horizontal (time or frequency) axis by factor (2 halves its span) about the data
    // value x, which keeps its place on the axis.
    void ZoomAbout(double factor, double x);
    // Zoom In and Zoom Out: about the place where the context menu was opened with the mouse;
    // from the keyboard (shortcut or a menu opened by key) about KeyboardZoomCentre's value, or
    // the middle of the axis without one.
    void ZoomBy(double factor);
    // Where a keyboard zoom centres, e.g. the strongest line of a spectrum; no value: the middle.
    std::function<std::optional<double>()> KeyboardZoomCentre;
    // Charts that zoom and pan together with this one while the options' LinkedZoom is on: the
    // horizontal range, and the vertical one too when linkVertical is set (signal charts share
    // their volts; spectra have powers of their own).
    void LinkWith(TChartTools* other, bool linkVertical);
    // The chart's drag mode: maNone, maPan, maZoomWindPos or maZoomDrag (others are ignored).
    // While a mode is active the chart shows its mode cursor. With an options object the mode
    // is the options' MouseMode and this writes it there.
    void SetMouseMode(TMouseActMode mode);
    TMouseActMode MouseMode() const;

    // --- Menu ---
    // The context menu (created with the tools, owned by the chart).
    QMenu* Menu() const { return fMenu; }
    // Shows the menu at a point of the chart control (in its own coordinates), without waiting
    // for it to close.
    void PopupMenu(const QPoint& widgetPos);
    QAction* SaveAction() const { return fSave; }
    QAction* CopyAction() const { return fCopy; }
    QAction* ExportAction() const { return fExport; }
    QAction* ZoomInAction() const { return fZoomIn; }
    QAction* ZoomOutAction() const { return fZoomOut; }
    QAction* ResetViewAction() const { return fReset; }
    // The drag mode entries, in the order maNone, maPan, maZoomWindPos, maZoomDrag.
    QAction* MouseModeAction(TMouseActMode mode) const;
    // Display options (null without an options object).
    QAction* ReconstructionAction(TReconstructionKind kind) const;
    QAction* NyquistAction() const { return fNyquist; }
    QAction* AliasAction() const { return fAlias; }
    QAction* DbAction() const { return fDb; }
    QAction* LinkZoomAction() const { return fLinkZoom; }
    QAction* AboutAtStartAction() const { return fAboutAtStart; }
    // Entries of other tools (the sound, for example) at the end of the menu, after a
    // separator. The actions keep their owner, texts and shortcuts.
    void AddMenuEntries(const QList<QAction*>& actions);

    // Adds an entry of the window (the same action in every chart's menu) at the end of the
    // menu, below a separator; its text is the key's, through the text mapper.
    void AddWindowAction(QAction* action, const QString& key);
    QAction* AliasCurveAction() const { return fAliasCurve; }
    QAction* ImagesAction() const { return fImages; }
    // The sample marking entries, in the order smTicks, smDots, smStems.
    QAction* SampleStyleAction(TSampleStyle style) const;

    // Texts: the mapper turns every "BF_" key into the shown text; setting it retranslates.
    void SetTextMapper(TChartTextMapper mapper);
    QString Tr(const QString& key) const;
    // Base of the suggested file names ("sampled-spectrum" suggests sampled-spectrum.png and
    // sampled-spectrum.csv); the chart's Name when empty.
    void SetFileBaseName(const QString& base) { fFileBase = base; }
    // The file chooser of the save and export entries (a save dialogue unless replaced).
    TSaveFileChooser FileChooser;

    // The entries' work with a file chooser and an information dialogue on failure; they return
    // what was done (false for a cancel or a failure).
    bool SavePictureWithDialog();
    bool ExportCsvWithDialog();

protected:
    // The context-menu key, Tab and the mouse wheel on the chart (see the .cpp).
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // After Reset View moved the view back.
    void ViewReset();

private:
    void CreateActions();
    // The message that path cannot be written, for the reason why, through the text mapper.
    QString CannotWrite(const QString& path, const QString& why) const;
    // Hands this chart's view to the linked charts (when linking is on).
    void ViewChangedByUser();
    void ApplyLinkedView(const TChartView& v, bool vertical);
    void Retranslate();
    void SyncFromOptions();
    QString SuggestedPath(const QString& suffix) const;
    std::vector<TCurvePoint> CurveFromItems() const;
    std::vector<TSpectrumLine> SpectrumFromItems() const;

    QPointer<TRChart> fChart;
    TChartDataKind fKind;
    QPointer<TTeachingOptions> fOptions;
    TChartView fHome;
    TMouseActMode fOwnMouseMode = maNone;
    TChartTextMapper fMapper;
    QString fFileBase;
    mutable QString fLastDir;

    QMenu* fMenu = nullptr;
    QMenu* fMouseMenu = nullptr;
    QMenu* fReconstructionMenu = nullptr;
    QAction* fSave = nullptr;
    QAction* fCopy = nullptr;
    QAction* fExport = nullptr;
    QAction* fZoomIn = nullptr;
    QAction* fZoomOut = nullptr;
    QAction* fReset = nullptr;
    QAction* fKeyboardMenu = nullptr;
    QActionGroup* fMouseGroup = nullptr;
    std::vector<std::pair<TMouseActMode, QAction*>> fMouseActions;
    QActionGroup* fReconstructionGroup = nullptr;
    std::vector<std::pair<TReconstructionKind, QAction*>> fReconstructionActions;
    QAction* fNyquist = nullptr;
    QAction* fAlias = nullptr;
    QAction* fDb = nullptr;
    QAction* fLinkZoom = nullptr;
    QAction* fAboutAtStart = nullptr;
    // Where the context menu was opened with the mouse (data x), while it is open.
    std::optional<double> fMenuAnchor;
    bool fMenuFromMouse = false;
    std::vector<std::pair<QPointer<TChartTools>, bool>> fLinked;
    bool fApplyingLink = false;
    QAction* fAliasCurve = nullptr;
    QAction* fImages = nullptr;
    QMenu* fSamplesMenu = nullptr;
    QActionGroup* fSamplesGroup = nullptr;
    std::vector<std::pair<TSampleStyle, QAction*>> fSampleActions;
    // Each action's translation key, for retranslation.
    std::vector<std::pair<QAction*, QString>> fKeys;
};
