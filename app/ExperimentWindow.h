#pragma once
// TExperimentWindow: a window beside the main window for exploring one's own signal. It chooses
// the signal (the five designed ones, Square, Triangle or a typed formula), its frequency and
// amplitude (slider and number each), the sampling period as a number in step with the main
// window's scroll bar, applies the user guide's experiments in one click each, and sweeps the
// period or the signal's frequency on its own for a lecture hall.
//
// It changes the main window only through the controls a user has there (the list, the scroll
// bar) and TForm1::SetSignal, and follows every change made there. Other parts of the program
// add their own panels below with AddPanel.

#include "ExperimentState.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QEvent;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QVBoxLayout;
class TForm1;

class TExperimentWindow : public QWidget {
    Q_OBJECT

public:
    // A "BF_" key to the text shown (the main window hands in its language file).
    using TTextMapper = std::function<QString(const QString& key)>;

    // A window of its own (a tool window of form, which owns it).
    TExperimentWindow(TForm1* form, TTextMapper mapper);
    ~TExperimentWindow() override;

    // Adds a panel below the window's own groups, in a group titled with the text of titleKey
    // ("BF_..."). The window takes the panel over.
    void AddPanel(const QString& titleKey, QWidget* panel);
    QString Tr(const QString& key) const;

    // The formula field's text, the sweep's settings, and while the window is shown whether it
    // is (Open) and where (Position).
    TExperimentState State() const;
    // Takes the formula field's text and the sweep's settings (not Open, not Position).
    void SetState(const TExperimentState& state);

    // --- Presets: the user guide's experiments ---
    struct TPreset {
        const char* Key; // "BF_..." name of its button
        int Signal;
        double Frequency; // 0: the designed one
        int Period;
        const char* Formula; // for sfFormula, else null
    };
    static const std::vector<TPreset>& Presets();
    void ApplyPreset(int index);

    // --- Sweep ---
    // Frequencies a sweep runs through (the frequency slider's range) and its step.
    static constexpr double kSweepMinFrequency = 0.1, kSweepMaxFrequency = 100;
    static constexpr double kSweepFrequencyStep = 0.1;
    // Starts the sweep of the chosen target, one step per 1/speed s; nothing when it stands at
    // the end of its range in the chosen direction, or when the frequency of a formula is to
    // be swept.
    void StartSweep();
    void StopSweep();
    bool Sweeping() const;
    // One step of the sweep, made on the controls a user would move. At the end of the range
    // the sweep stops (false when no step could be made).
    bool SweepStep();

    // Controls, public for the tests.
    QComboBox* SignalList = nullptr;
    QSlider* FrequencySlider = nullptr;
    QDoubleSpinBox* FrequencySpin = nullptr;
    QSlider* AmplitudeSlider = nullptr;
    QDoubleSpinBox* AmplitudeSpin = nullptr;
    QLineEdit* FormulaEdit = nullptr;
    QLabel* FormulaError = nullptr;
    QSpinBox* PeriodSpin = nullptr;
    std::vector<QPushButton*> PresetButtons;
    QComboBox* SweepTargetList = nullptr;
    QSpinBox* SweepSpeedSpin = nullptr;
    QComboBox* SweepDirectionList = nullptr;
    QPushButton* SweepButton = nullptr;

signals:
    // After the formula text or a sweep setting changed (what State() keeps).
    void StateChanged();
    // The user closed the window.
    void Closed();

protected:
    // While a sweep runs, any input of the user outside the sweep's own controls stops it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    // Shows the main window's signal, frequency, amplitude and period.
    void SyncFromForm();
    void SignalChosen(int index);
    void FrequencyChanged(double mhz);
    void AmplitudeChanged(double volts);
    void FormulaEdited(const QString& text);
    // Checks text; shows the error under the field, or clears it. True for a usable formula.
    bool CheckFormula(const QString& text);
    void UpdateSweepButton();
    // The value the next sweep step sets; none at the end of the range.
    std::optional<double> NextSweepValue() const;
    int CurrentSignal() const;

    TForm1* fForm;
    TTextMapper fMapper;
    QVBoxLayout* fLayout = nullptr;
    QGroupBox* fSweepGroup = nullptr;
    QTimer* fSweepTimer = nullptr;
    // The last formula that made a usable signal: what "Formula" shows while the field holds a
    // mistake.
    QString fLastValidFormula;
    bool fSyncing = false;
    // The input event the sweep's filter judged last (see eventFilter).
    const QEvent* fJudgedEvent = nullptr;
    quint64 fJudgedTime = 0;
};
