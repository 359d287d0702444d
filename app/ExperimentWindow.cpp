#include "ExperimentWindow.h"

#include "MainForm.h"
#include "simulation/Formula.h"
#include "simulation/SignalModel.h"
#include "simulation/Simulation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The sliders count tenths: of a MHz (0.1 to 100 MHz, the spectra's axis) and of a volt (0.1 to
// 10 V, twice the signal charts' axis). The numbers beside them reach the whole range.
constexpr int kSliderTenths = 10;
constexpr int kFrequencySliderMax = 1000;
constexpr int kAmplitudeSliderMax = 100;

constexpr int kMinPeriod = 1, kMaxPeriod = 200;

QLabel* Label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Whether w is, or lies inside, ancestor, across window borders (a list's pop-up is a window
// of its own).
bool Inside(const QObject* w, const QObject* ancestor) {
    for (; w; w = w->parent())
        if (w == ancestor) return true;
    return false;
}

} // namespace

const std::vector<TExperimentWindow::TPreset>& TExperimentWindow::Presets() {
    // The experiments of the user guide, and the folding of a sine and a formula of one's own.
    static const std::vector<TPreset> presets = {
        {"BF_Sine at 10 ns", sfSine, 0, 10, nullptr},
        {"BF_Sine at 100 ns", sfSine, 0, 100, nullptr},
        {"BF_Sine at 125 ns", sfSine, 0, 125, nullptr},
        {"BF_Sine at 200 ns", sfSine, 0, 200, nullptr},
        {"BF_Chirp at 25 ns", sfChirp, 0, 25, nullptr},
        {"BF_Chirp at 12 ns", sfChirp, 0, 12, nullptr},
        {"BF_Sawtooth folding at 100 ns", sfSawtooth, 0, 100, nullptr},
        {"BF_Sawtooth at 40 ns", sfSawtooth, 0, 40, nullptr},
        {"BF_3-Term Sine at 20 ns", sfThreeTermSine, 0, 20, nullptr},
        {"BF_Sinc at 50 ns", sfSinc, 0, 50, nullptr},
        {"BF_Sine of 6 MHz at 100 ns", sfSine, 6, 100, nullptr},
        {"BF_Formula example at 100 ns", sfFormula, 0, 100, TExperimentState::kExampleFormula},
    };
    return presets;
}

TExperimentWindow::TExperimentWindow(TForm1* form, TTextMapper mapper)
    : QWidget(form, Qt::Tool), fForm(form), fMapper(std::move(mapper)) {
    setObjectName(QStringLiteral("ExperimentWindow"));
    // A window of its own does not inherit these: it looks like the main window.
    setFont(form->font());
    setPalette(form->palette());
    setAutoFillBackground(true);
    setWindowTitle(Tr(QStringLiteral("BF_Experiment")));
    fLastValidFormula = QString::fromLatin1(TExperimentState::kExampleFormula);
    fSweepTimer = new QTimer(this);
    CreateControls();
    connect(fSweepTimer, &QTimer::timeout, this, [this] { SweepStep(); });
    // Esc closes the window as it closes a dialogue; the main window gets the keyboard back.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        close();
        fForm->activateWindow();
    });
    connect(fForm, &TForm1::SignalChanged, this, &TExperimentWindow::SyncFromForm);
    connect(fForm->SBarSampleFreq, &QScrollBar::valueChanged, this,
            &TExperimentWindow::SyncFromForm);
    SyncFromForm();
}

TExperimentWindow::~TExperimentWindow() {
    StopSweep();
}

QString TExperimentWindow::Tr(const QString& key) const {
    if (fMapper) return fMapper(key);
    return key.startsWith(QLatin1String("BF_")) ? key.mid(3) : key;
}

void TExperimentWindow::CreateControls() {
    fLayout = new QVBoxLayout(this);
    // Never smaller than what the groups need, also when a panel is added later.
    fLayout->setSizeConstraint(QLayout::SetMinimumSize);

    // The signal
    auto* signalGroup = new QGroupBox(Tr(QStringLiteral("BF_Signal")), this);
    auto* g = new QGridLayout(signalGroup);
    SignalList = new QComboBox(signalGroup);
    SignalList->setObjectName(QStringLiteral("SignalList"));
    SignalList->addItems(AllSignalNames());
    // The label names the list for screen readers and takes its Alt key to it; without a
    // buddy it would show its "&" as it stands.
    QLabel* signalLabel = Label(Tr(QStringLiteral("BF_&Signal Wave Form")), signalGroup);
    signalLabel->setBuddy(SignalList);
    g->addWidget(signalLabel, 0, 0);
    g->addWidget(SignalList, 0, 1, 1, 2);

    FrequencySlider = new QSlider(Qt::Horizontal, signalGroup);
    FrequencySlider->setObjectName(QStringLiteral("FrequencySlider"));
    FrequencySlider->setRange(1, kFrequencySliderMax);
    FrequencySpin = new QDoubleSpinBox(signalGroup);
    FrequencySpin->setObjectName(QStringLiteral("FrequencySpin"));
    FrequencySpin->setRange(kMinFrequency, kMaxFrequency);
    FrequencySpin->setDecimals(2);
    FrequencySpin->setSingleStep(kSweepFrequencyStep);
    FrequencySpin->setKeyboardTracking(false);
    g->addWidget(Label(Tr(QStringLiteral("BF_Frequency [MHz]")), signalGroup), 1, 0);
    g->addWidget(FrequencySlider, 1, 1);
    g->addWidget(FrequencySpin, 1, 2);

    AmplitudeSlider = new QSlider(Qt::Horizontal, signalGroup);
    AmplitudeSlider->setObjectName(QStringLiteral("AmplitudeSlider"));
    AmplitudeSlider->setRange(1, kAmplitudeSliderMax);
    AmplitudeSpin = new QDoubleSpinBox(signalGroup);
    AmplitudeSpin->setObjectName(QStringLiteral("AmplitudeSpin"));
    AmplitudeSpin->setRange(kMinAmplitude, kMaxAmplitude);
    AmplitudeSpin->setDecimals(3);
    AmplitudeSpin->setSingleStep(0.1);
    AmplitudeSpin->setKeyboardTracking(false);
    g->addWidget(Label(Tr(QStringLiteral("BF_Amplitude [V]")), signalGroup), 2, 0);
    g->addWidget(AmplitudeSlider, 2, 1);
    g->addWidget(AmplitudeSpin, 2, 2);

    FormulaEdit = new QLineEdit(signalGroup);
    FormulaEdit->setObjectName(QStringLiteral("FormulaEdit"));
    FormulaEdit->setMaxLength(TFormula::kMaxLength + 1); // one more, so "too long" can show
    FormulaEdit->setText(fLastValidFormula);
    FormulaEdit->setToolTip(Tr(QStringLiteral("BF_FormulaHelp")));
    FormulaError = new QLabel(signalGroup);
    FormulaError->setObjectName(QStringLiteral("FormulaError"));
    FormulaError->setWordWrap(true);
    // Room for two lines at all times, so the window does not jump while the user types.
    FormulaError->setMinimumHeight(2 * FormulaError->fontMetrics().lineSpacing());
    FormulaError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette red = FormulaError->palette();
    red.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
    FormulaError->setPalette(red);
    g->addWidget(Label(Tr(QStringLiteral("BF_Formula [V] of t [ns]")), signalGroup), 3, 0);
    g->addWidget(FormulaEdit, 3, 1, 1, 2);
    g->addWidget(FormulaError, 4, 1, 1, 2);
    g->setColumnStretch(1, 1);
    fLayout->addWidget(signalGroup);

    // The sampling period
    auto* periodGroup = new QGroupBox(Tr(QStringLiteral("BF_Sampling")), this);
    auto* pg = new QGridLayout(periodGroup);
    PeriodSpin = new QSpinBox(periodGroup);
    PeriodSpin->setObjectName(QStringLiteral("PeriodSpin"));
    PeriodSpin->setRange(kMinPeriod, kMaxPeriod);
    PeriodSpin->setKeyboardTracking(false);
    pg->addWidget(Label(Tr(QStringLiteral("BF_Sampling Period [ns]")), periodGroup), 0, 0);
    pg->addWidget(PeriodSpin, 0, 1);
    pg->setColumnStretch(2, 1);
    fLayout->addWidget(periodGroup);

    // The presets, two to a row
    auto* presetGroup = new QGroupBox(Tr(QStringLiteral("BF_Presets")), this);
    auto* prg = new QGridLayout(presetGroup);
    for (int i = 0; i < int(Presets().size()); ++i) {
        auto* b =
            new QPushButton(Tr(QString::fromLatin1(Presets()[std::size_t(i)].Key)), presetGroup);
        b->setObjectName(QStringLiteral("Preset%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { ApplyPreset(i); });
        prg->addWidget(b, i / 2, i % 2);
        PresetButtons.push_back(b);
    }
    fLayout->addWidget(presetGroup);

    // The sweep
    fSweepGroup = new QGroupBox(Tr(QStringLiteral("BF_Sweep")), this);
    auto* sg = new QGridLayout(fSweepGroup);
    SweepTargetList = new QComboBox(fSweepGroup);
    SweepTargetList->setObjectName(QStringLiteral("SweepTargetList"));
    SweepTargetList->addItems(
        {Tr(QStringLiteral("BF_Period of Sampling")), Tr(QStringLiteral("BF_Signal Frequency"))});
    SweepDirectionList = new QComboBox(fSweepGroup);
    SweepDirectionList->setObjectName(QStringLiteral("SweepDirectionList"));
    SweepDirectionList->addItems(
        {Tr(QStringLiteral("BF_Upwards")), Tr(QStringLiteral("BF_Downwards"))});
    SweepSpeedSpin = new QSpinBox(fSweepGroup);
    SweepSpeedSpin->setObjectName(QStringLiteral("SweepSpeedSpin"));
    SweepSpeedSpin->setRange(TExperimentState::kMinSweepSpeed, TExperimentState::kMaxSweepSpeed);
    SweepSpeedSpin->setValue(TExperimentState().SweepSpeed);
    SweepButton = new QPushButton(fSweepGroup);
    SweepButton->setObjectName(QStringLiteral("SweepButton"));
    sg->addWidget(SweepTargetList, 0, 0);
    sg->addWidget(SweepDirectionList, 0, 1);
    sg->addWidget(Label(Tr(QStringLiteral("BF_Steps per Second")), fSweepGroup), 1, 0);
    sg->addWidget(SweepSpeedSpin, 1, 1);
    sg->addWidget(SweepButton, 0, 2, 2, 1);
    fLayout->addWidget(fSweepGroup);
    fLayout->addStretch(1);

    connect(SignalList, &QComboBox::currentIndexChanged, this, &TExperimentWindow::SignalChosen);
    connect(FrequencySpin, &QDoubleSpinBox::valueChanged, this,
            &TExperimentWindow::FrequencyChanged);
    connect(FrequencySlider, &QSlider::valueChanged, this, [this](int tenths) {
        if (!fSyncing) FrequencySpin->setValue(double(tenths) / kSliderTenths);
    });
    connect(AmplitudeSpin, &QDoubleSpinBox::valueChanged, this,
            &TExperimentWindow::AmplitudeChanged);
    connect(AmplitudeSlider, &QSlider::valueChanged, this, [this](int tenths) {
        if (!fSyncing) AmplitudeSpin->setValue(double(tenths) / kSliderTenths);
    });
    connect(FormulaEdit, &QLineEdit::textEdited, this, &TExperimentWindow::FormulaEdited);
    connect(PeriodSpin, &QSpinBox::valueChanged, this, [this](int p) {
        // The scroll bar does the rest, as if the user had moved it.
        if (!fSyncing) fForm->SBarSampleFreq->setValue(p);
    });
    connect(SweepButton, &QPushButton::clicked, this,
            [this] { Sweeping() ? StopSweep() : StartSweep(); });
    connect(SweepTargetList, &QComboBox::currentIndexChanged, this, [this] {
        StopSweep();
        UpdateSweepButton();
        emit StateChanged();
    });
    connect(SweepDirectionList, &QComboBox::currentIndexChanged, this,
            [this] { emit StateChanged(); });
    connect(SweepSpeedSpin, &QSpinBox::valueChanged, this, [this](int speed) {
        fSweepTimer->setInterval(1000 / speed);
        emit StateChanged();
    });
    fSweepTimer->setInterval(1000 / SweepSpeedSpin->value());
    UpdateSweepButton();
}

void TExperimentWindow::AddPanel(const QString& titleKey, QWidget* panel) {
    auto* box = new QGroupBox(Tr(titleKey), this);
    auto* l = new QVBoxLayout(box);
    l->addWidget(panel);
    // Above the stretch that keeps the groups together at the top.
    fLayout->insertWidget(fLayout->count() - 1, box);
}

int TExperimentWindow::CurrentSignal() const {
    const int s = fForm->CurrentSettings().Signal;
    return s >= 0 && s < kAllSignalCount ? s : sfSine;
}

void TExperimentWindow::SyncFromForm() {
    fSyncing = true;
    const TSimSettings s = fForm->CurrentSettings();
    const bool known = s.Signal >= 0 && s.Signal < kAllSignalCount;
    SignalList->setCurrentIndex(known ? s.Signal : -1);
    const bool builtIn = known && s.Signal != sfFormula;
    // A formula has no frequency or amplitude of its own: the last ones stay, greyed.
    if (builtIn) {
        const double f = EffectiveFrequency(s), a = EffectiveAmplitude(s);
        FrequencySpin->setValue(f);
        FrequencySlider->setValue(int(std::lround(f * kSliderTenths)));
        AmplitudeSpin->setValue(a);
        AmplitudeSlider->setValue(int(std::lround(a * kSliderTenths)));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{FrequencySpin, FrequencySlider, AmplitudeSpin,
                                                      AmplitudeSlider})
        w->setEnabled(builtIn);
    // A formula from elsewhere (the command line); the field keeps what the user types here.
    if (s.Signal == sfFormula && !s.Formula.isEmpty() && s.Formula != fLastValidFormula) {
        FormulaEdit->setText(s.Formula);
        if (CheckFormula(s.Formula)) fLastValidFormula = s.Formula;
    }
    PeriodSpin->setValue(fForm->SBarSampleFreq->value());
    fSyncing = false;
    UpdateSweepButton();
}

void TExperimentWindow::SignalChosen(int index) {
    if (fSyncing || index < 0) return;
    if (index == sfFormula) {
        fForm->SetSignal(sfFormula, 0, 0, fLastValidFormula);
    } else {
        fForm->SetSignal(index);
    }
}

void TExperimentWindow::FrequencyChanged(double mhz) {
    if (fSyncing) return;
    const TSimSettings s = fForm->CurrentSettings();
    fForm->SetSignal(CurrentSignal(), mhz, s.Amplitude, s.Formula);
}

void TExperimentWindow::AmplitudeChanged(double volts) {
    if (fSyncing) return;
    const TSimSettings s = fForm->CurrentSettings();
    fForm->SetSignal(CurrentSignal(), s.Frequency, volts, s.Formula);
}

bool TExperimentWindow::CheckFormula(const QString& text) {
    const auto error = ValidateFormula(text, fForm->CurrentSettings().Points);
    if (!error) {
        FormulaError->clear();
        return true;
    }
    FormulaError->setText(FormulaErrorText(
        *error, [this](const QString& english) { return Tr(QStringLiteral("BF_") + english); }));
    return false;
}

void TExperimentWindow::FormulaEdited(const QString& text) {
    // While the formula holds a mistake, the charts keep the last usable signal.
    if (CheckFormula(text)) {
        fLastValidFormula = text;
        fForm->SetSignal(sfFormula, 0, 0, text);
    }
    emit StateChanged();
}

void TExperimentWindow::ApplyPreset(int index) {
    if (index < 0 || index >= int(Presets().size())) return;
    StopSweep();
    const TPreset& p = Presets()[std::size_t(index)];
    QString formula;
    if (p.Formula) {
        formula = QString::fromLatin1(p.Formula);
        FormulaEdit->setText(formula);
        CheckFormula(formula);
        fLastValidFormula = formula;
        emit StateChanged();
    }
    fForm->SetSignal(p.Signal, p.Frequency, 0, formula);
    fForm->SBarSampleFreq->setValue(p.Period);
}

bool TExperimentWindow::Sweeping() const {
    return fSweepTimer->isActive();
}

std::optional<double> TExperimentWindow::NextSweepValue() const {
    const bool up = SweepDirectionList->currentIndex() == 0;
    if (SweepTargetList->currentIndex() == swPeriod) {
        const int p = PeriodSpin->value() + (up ? 1 : -1);
        if (p < kMinPeriod || p > kMaxPeriod) return std::nullopt;
        return p;
    }
    if (CurrentSignal() == sfFormula) return std::nullopt; // a formula has no frequency
    // From one tenth of a MHz to the next, whatever the frequency stands at now.
    const double tenths = FrequencySpin->value() / kSweepFrequencyStep;
    const double next =
        (up ? std::floor(tenths + 1e-6) + 1 : std::ceil(tenths - 1e-6) - 1) * kSweepFrequencyStep;
    if (next > kSweepMaxFrequency + 1e-9 || next < kSweepMinFrequency - 1e-9) return std::nullopt;
    return next;
}

void TExperimentWindow::StartSweep() {
    if (Sweeping() || !NextSweepValue()) return;
    fSweepTimer->start(1000 / SweepSpeedSpin->value());
    qApp->installEventFilter(this);
    UpdateSweepButton();
}

void TExperimentWindow::StopSweep() {
    if (!Sweeping()) return;
    fSweepTimer->stop();
    qApp->removeEventFilter(this);
    UpdateSweepButton();
}

bool TExperimentWindow::SweepStep() {
    const std::optional<double> next = NextSweepValue();
    if (!next) {
        StopSweep();
        return false;
    }
    if (SweepTargetList->currentIndex() == swPeriod)
        PeriodSpin->setValue(int(*next));
    else
        FrequencySpin->setValue(*next);
    // At the end of the range the sweep has done its work.
    if (!NextSweepValue()) StopSweep();
    return true;
}

void TExperimentWindow::UpdateSweepButton() {
    SweepButton->setText(Tr(Sweeping() ? QStringLiteral("BF_Pause") : QStringLiteral("BF_Play")));
    // A formula has no frequency to sweep.
    SweepButton->setEnabled(Sweeping() || SweepTargetList->currentIndex() == swPeriod ||
                            CurrentSignal() != sfFormula);
}

bool TExperimentWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        break;
    default:
        return false;
    }
    // Widgets only: the window system's window receives every input first.
    if (!watched->isWidgetType()) return false;
    // An input that a widget leaves to its parent comes here again on its way up: it is judged
    // at the widget it was meant for.
    const auto* input = static_cast<const QInputEvent*>(event);
    if (event == fJudgedEvent && input->timestamp() == fJudgedTime) return false;
    fJudgedEvent = event;
    fJudgedTime = input->timestamp();
    if (Inside(watched, fSweepGroup)) return false;
    StopSweep();
    return false; // the input does what it does
}

void TExperimentWindow::closeEvent(QCloseEvent* event) {
    StopSweep();
    QWidget::closeEvent(event);
    emit Closed();
}

TExperimentState TExperimentWindow::State() const {
    TExperimentState s;
    s.Open = isVisible();
    if (isVisible()) s.Position = pos();
    s.Formula = FormulaEdit->text();
    s.SweepTarget = SweepTargetList->currentIndex() == swFrequency ? swFrequency : swPeriod;
    s.SweepSpeed = SweepSpeedSpin->value();
    s.SweepUp = SweepDirectionList->currentIndex() == 0;
    return s;
}

void TExperimentWindow::SetState(const TExperimentState& state) {
    FormulaEdit->setText(state.Formula);
    if (CheckFormula(state.Formula)) fLastValidFormula = state.Formula;
    const QSignalBlocker b1(SweepTargetList), b2(SweepSpeedSpin), b3(SweepDirectionList);
    SweepTargetList->setCurrentIndex(state.SweepTarget == swFrequency ? 1 : 0);
    SweepSpeedSpin->setValue(state.SweepSpeed);
    fSweepTimer->setInterval(1000 / SweepSpeedSpin->value());
    SweepDirectionList->setCurrentIndex(state.SweepUp ? 0 : 1);
    // A formula the main window already shows (from the command line) stays in the field.
    SyncFromForm();
}
