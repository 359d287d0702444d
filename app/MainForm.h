#pragma once
// TForm1: the main window of the program. Four charts in a two-by-two grid (the signal and
// its power spectrum above, the sampled signal and its spectrum below), with the controls
// between the rows: the signal list, the sampling-period scroll bar, the marker check box and
// the two read-outs of sampling frequency and period.

#include "platform/Component.h"

#include <QImage>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class TFastFourier;
class TNumLab;
class TRChart;
struct TRunData;

class TForm1 : public QWidget, public TComponent {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The whole computation of one run: all four charts and both spectra, from the current
    // signal, sampling period and marker setting.
    void RecalcAndShow();

    // Handlers of the window's controls.
    void CBoxSignalFormChange(QObject* Sender);
    void SBarSampleFreqChange(QObject* Sender);
    void FormShow(QObject* Sender);
    void BButExitClick(QObject* Sender);
    void CBoxShowSamplesClick(QObject* Sender);

    // The data the charts show after a run, read back from their display lists.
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
    TRChart* RCSig = nullptr;

    // Start-up choices from the command line, applied before the first show: the signal the
    // first show selects, the sampling period (read-outs follow) and the marker check box.
    void ApplyStartOptions(int signal, int period, bool showMarkers);

    // Number of completed RecalcAndShow runs (for tests and benchmarks).
    int RunCount() const { return fRunCount; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ApplyStoredLayout();
    void FillSpectrum(TRChart* chart);

    bool fShown = false;
    // Signal values on the time grid, kept while the signal and point count stay the same.
    std::vector<double> fSignalValues;
    int fCachedForm = -2;
    int fStartSignal = 0;
    int fRunCount = 0;
};
