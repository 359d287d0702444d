#pragma once
// TForm1: the main window of the program. Four charts in a two-by-two grid (the signal and
// its power spectrum above, the sampled signal and its spectrum below), with the controls
// between the rows: the signal list, the sampling-period scroll bar, the marker check box and
// the two read-outs of sampling frequency and period.
//
// The window carries the host link client cliDemon, which translates it while it is built and
// ties it to a courseware host. Its first show fills the about box in the dialogue language,
// shows it modally once, and then draws "Sine".

#include "ExperimentState.h"
#include "fourier/WeightingWindows.h"
#include "platform/Component.h"
#include "simulation/Aliasing.h"
#include "simulation/SignalChain.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class TFastFourier;
class TNumLab;
class TFrmAbout;
class TRChart;
class TChainPanel;
class TChartOverlay;
class TChartTools;
class TExperimentWindow;
class TTeachingOptions;
class TPresentationMode;
class TkdbDemonClient;
class TSimulation;
class TSoundPlayer;
class TSpectrumPresenter;
struct TRunData;
struct TSimResult;
struct TSimSettings;

// Choices about the host link client that must be made before it finishes loading (it
// translates the window and takes the single-instance lock then).
struct TFormStart {
    // Several instances may run: scripted runs neither take nor test the single-instance lock.
    bool MultiStart = false;
    // Work inside a courseware host: announce to it, take the language file and the icon from it.
    bool UseQuorvelServer = false;
    // Collect the texts the language file lacks from the start on (the window walk included)
    // and write them to a new language file when the window goes.
    bool AutoCreateItlFile = false;
};

class TForm1 : public QWidget, public TComponent {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    // May throw EDidacto (courseware mode without a host), and a second start of the program
    // ends here with exit code 0 after handing its parameters to the first.
    explicit TForm1(const TFormStart& start, QWidget* parent = nullptr);
    ~TForm1() override;

    // The whole computation of one run: all four charts and both spectra, from the current
    // signal, sampling period and marker setting.
    void RecalcAndShow();
    // What the controls ask the simulation for: signal, period, point count, weighting window,
    // and the chain around the sampler.
    TSimSettings CurrentSettings() const;
    // The run the charts show (empty before the first run).
    const TSimResult& LastRun() const;

    // Handlers of the window's controls.
    void CBoxSignalFormChange(QObject* Sender);
    void SBarSampleFreqChange(QObject* Sender);
    void FormShow(QObject* Sender);
    void BButExitClick(QObject* Sender);
    void CBoxShowSamplesClick(QObject* Sender);
    void BButAboutClick(QObject* Sender);
    void cliDemonParamsChange(QObject* Sender);

    // The data the charts show after a run: the signals and the linear powers of both spectra.
    TRunData DrawnData() const;
    // The window as it looks now, rendered off-screen at its fixed size.
    QImage RenderToImage();

    // Published fields, in declaration order.
    QFrame* Panel1 = nullptr;
    QComboBox* CBoxSignalForm = nullptr;
    TFastFourier* FFT1 = nullptr;
    QFrame* Panel4 = nullptr;
    TRChart* RCSpecSample = nullptr;
    QFrame* Panel5 = nullptr;
    TRChart* RCSample = nullptr;
    QFrame* Panel6 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    TRChart* RCSpecSig = nullptr;
    QFrame* Panel7 = nullptr;
    QScrollBar* SBarSampleFreq = nullptr;
    TNumLab* NLabSampleFreq = nullptr;
    QPlainTextEdit* MMExplain = nullptr;
    TNumLab* NLabSampleTime = nullptr;
    QPushButton* BButAbout = nullptr;
    QPushButton* BButExit = nullptr;
    QCheckBox* CBoxShowSamples = nullptr;
    QLabel* Label1 = nullptr;
    // The host link client. An accepted quit message from the host deletes it (and ends the
    // event loop); the window then goes on without it.
    QPointer<TkdbDemonClient> cliDemon;
    TRChart* RCSig = nullptr;

    // The about box, created by the program entry right after the window. Without one the first
    // show only sets the icon and then draws.
    TFrmAbout* FrmAbout = nullptr;
    // Shows the about box modally at the first show and on the about button. Tests and scripted
    // runs replace it, so that nothing waits for a user; empty shows nothing.
    std::function<void(TFrmAbout& box)> ShowAboutModal;
    // This start shows no about box at the first show (the About button still does).
    bool SkipAboutAtStart = false;
    // The dialogue language the first show read from the language file, lower-cased
    // ("lggerman"; "$dlglanguage$" when the file names none).
    QString Language() const { return fLanguage; }

    // Start-up choices from the command line, applied before the first show: the signal the
    // first show selects, the sampling period (read-outs follow) and the marker check box.
    // signal may be any of AllSignalNames().
    void ApplyStartOptions(int signal, int period, bool showMarkers);
    // The signal's frequency (MHz) and amplitude (V) and the formula of the first run; 0 keeps
    // the designed frequency or amplitude.
    void ApplyStartSignal(double frequency, double amplitude, const QString& formula);

    // The signal beyond the list's five designed ones: a built-in signal at a chosen frequency
    // and amplitude (0: the designed one), Square, Triangle, or a formula (which should be
    // usable, see ValidateFormula). The list shows the signal, or no selection for one it does
    // not hold; after the first run the charts are drawn anew. Emits SignalChanged.
    void SetSignal(int signal, double frequency = 0, double amplitude = 0,
                   const QString& formula = QString());

    // Both spectra show 0..mhz on their frequency axis from the next run on, and Reset View
    // returns there (the designed axis spans 0..100 MHz).
    void SetSpectrumFrequencyTop(double mhz);

    // The Experiment window: the signal's frequency, amplitude and formula, the sampling period
    // as a number, presets and a sweep. Created on the first call, owned by this window, shown
    // beside it by the action (chart menus, Ctrl+Shift+E).
    TExperimentWindow* Experiment();
    bool HasExperiment() const { return !fExperiment.isNull(); }
    // Shows it (beside this window the first time); with takeKeyboard it becomes the active
    // window, as when the user asks for it.
    void ShowExperiment(bool takeKeyboard = true);
    QAction* ActExperiment = nullptr;
    // The Experiment window's state as kept in the user's settings (loaded and saved with the
    // teaching options).
    const TExperimentState& ExperimentState() const { return fExperimentState; }

    // The teaching extras: display options beyond the designed window (all off by default), the
    // tools of each chart (context menu, picture, CSV, zoom and pan) and the overlays drawing
    // the reconstruction and the Nyquist marker. The options do not touch the user's settings
    // here: the program entry loads them for an interactive start (LoadTeachingOptions) and
    // from then on saves every change (SetSaveTeachingOptions).
    TTeachingOptions* Options = nullptr;
    TChartTools* ToolsSig = nullptr;
    TChartTools* ToolsSpecSig = nullptr;
    TChartTools* ToolsSample = nullptr;
    TChartTools* ToolsSpecSample = nullptr;
    TChartOverlay* OverlaySample = nullptr;
    TChartOverlay* OverlaySpecSig = nullptr;
    TChartOverlay* OverlaySpecSample = nullptr;
    // The alias read-out: the frequency of the strongest line of the sampled spectrum, shown
    // right of the two read-outs while the option is on.
    TNumLab* NLabAlias = nullptr;
    // The sound of the signal: plays what the controls show once asked to (chart menus, Ctrl+P).
    TSoundPlayer* Sound = nullptr;
    // Reads the options from the user's settings (no change is saved yet).
    void LoadTeachingOptions();
    // From now on every change of the options is saved in the user's settings (a failure is
    // one line on standard error). Off after construction.
    void SetSaveTeachingOptions(bool save) { fSaveOptions = save; }
    // The tools of all four charts, in the order signal, spectrum, sampled, sampled spectrum.
    std::vector<TChartTools*> AllChartTools() const;
    // Presentation mode: full screen with everything grown (F11, Esc), and the same layout at a
    // chosen size for pictures.
    TPresentationMode* Presentation = nullptr;

    // The chain around the sampler (MainFormChain.cpp): the filter in front of it, the quantiser
    // behind it, the weighting window of both spectra (kept on FFT1). All off after
    // construction. A change is drawn at once (after the first run) and announced by
    // ChainChanged.
    TChainSettings Chain() const;
    void SetChain(const TChainSettings& chain);
    // The panel that sets the chain (and the chain's display options), for the Experiment
    // window: it speaks the window's language and follows the chain both ways.
    TChainPanel* CreateChainPanel(QWidget* parent = nullptr);
    // Lines of text over the original signal: the filtered signal and the alias sine name
    // themselves there.
    TChartOverlay* OverlaySig = nullptr;

    // Number of completed RecalcAndShow runs (for tests and benchmarks).
    int RunCount() const { return fRunCount; }

signals:
    // After the signal changed: the list's choice, or SetSignal.
    void SignalChanged();
    void ChainChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ApplyStoredLayout();
    // Focus, keys, tab order and what screen readers read (after the teaching tools exist).
    void SetUpKeyboardAndScreenReaders();
    void FirstShowSequence();
    // A key's translation from the client's language file; the key itself without a client.
    QString Translate(const QString& key, const QStringList& args = {});
    // Steps of the first show that take the icon from the work area (and the host).
    void LoadIcons(const QString& iconName, const QString& workArea);
    // Teaching extras (MainForm.cpp).
    void CreateTeachingTools();
    void TeachingOptionsChanged();
    bool fSaveOptions = false;
    // The Experiment window's state into fExperimentState (whether it is open stays as the
    // user left it), and from there into the user's settings while saving is on.
    void TakeExperimentState();
    void SaveExperimentState();
    // The signal beyond the list (SetSignal): Square, Triangle or the formula's index, -1 for
    // the list's own; the frequency, amplitude and formula.
    int fExtraSignal = -1;
    double fFrequency = 0;
    double fAmplitude = 0;
    QString fFormula;
    QPointer<TExperimentWindow> fExperiment;
    TExperimentState fExperimentState;
    // The chain's drawings of one run (MainFormChain.cpp): curves and sample marks on the signal
    // charts, texts that name them, the window in the spectra's captions.
    void DrawSampleMarks(const TSimResult& r);
    void DrawSignalExtras(const TSimResult& r);
    void DrawSampledExtras(const TSimResult& r);
    void NameChainInCharts(const TSimResult& r);
    // The alias sine of the run being drawn (when its option is on) and its values on the grid.
    std::optional<TSineFit> fAliasFit;
    std::vector<double> fAliasCurve;
    TFilterSettings fFilter;
    int fBits = 0;
    QString fSpecSigCaption, fSpecSampleCaption; // axis captions without the window's name
    // The simulation core (transforming with FFT1) and the two spectrum charts' presenters.
    std::unique_ptr<TSimulation> fSimulation;
    std::unique_ptr<TSpectrumPresenter> fPresentSpecSig;
    std::unique_ptr<TSpectrumPresenter> fPresentSpecSample;

    bool fShown = false;
    int fStartSignal = 0;
    int fRunCount = 0;
    QString fLanguage;
};
