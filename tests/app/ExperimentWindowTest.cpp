// The Experiment window beside the main window: it reaches the charts only through the controls
// a user has, follows the main window both ways, keeps the last usable formula, applies the
// presets, sweeps and stops, and survives a restart.
#include "app/ExperimentWindow.h"
#include "AppTestSupport.h"
#include "app/ChartTools.h"
#include "app/CsvExport.h"
#include "app/MainForm.h"
#include "common/TestSupport.h"
#include "hostlink/DemonClient.h"
#include "numlab/NumLab.h"
#include "rchart/RChart.h"
#include "simulation/SignalModel.h"
#include "simulation/Simulation.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

namespace {

void ExpectSameData(const TRunData& a, const TRunData& b) {
    ASSERT_EQ(a.Signal.size(), b.Signal.size());
    for (size_t i = 0; i < a.Signal.size(); ++i) {
        ASSERT_EQ(a.Signal[i].Volts, b.Signal[i].Volts) << i;
        ASSERT_EQ(a.Sampled[i].Volts, b.Sampled[i].Volts) << i;
    }
    ASSERT_EQ(a.Spectrum.size(), b.Spectrum.size());
    for (size_t i = 0; i < a.Spectrum.size(); ++i) {
        ASSERT_EQ(a.Spectrum[i].Power, b.Spectrum[i].Power) << i;
        ASSERT_EQ(a.SampledSpectrum[i].Power, b.SampledSpectrum[i].Power) << i;
    }
}

double StrongestSampledMHz(TForm1& form) {
    const auto& s = form.LastRun().SampledStrongest;
    return s ? s->MHz : -1;
}

} // namespace

TEST(ExperimentWindow, OpensFromEveryChartMenuAndItsKey) {
    auto form = Drawn();
    EXPECT_FALSE(form->HasExperiment()); // made on demand
    for (TChartTools* tools : form->AllChartTools())
        EXPECT_TRUE(tools->Menu()->actions().contains(form->ActExperiment));
    EXPECT_EQ(form->ActExperiment->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    EXPECT_FALSE(form->ActExperiment->text().contains("BF_"));
    form->ActExperiment->trigger();
    ASSERT_TRUE(form->HasExperiment());
    TExperimentWindow* w = form->Experiment();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_FALSE(w->isModal());
    form->ActExperiment->trigger();
    EXPECT_EQ(form->Experiment(), w); // one window
    // The main window keeps its controls: five signals in its list.
    EXPECT_EQ(form->CBoxSignalForm->count(), 5);
    EXPECT_EQ(w->SignalList->count(), 8);
    EXPECT_EQ(w->SignalList->itemText(7), "Formula");
    // Esc closes it as it closes a dialogue.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QTest::keyClick(w->PeriodSpin, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST(ExperimentWindow, OpeningAndDesignedValuesChangeNothing) {
    for (const int signal : {sfSine, sfThreeTermSine, sfSawtooth, sfSinc, sfChirp}) {
        SCOPED_TRACE(signal);
        auto plain = Drawn(signal, 7);
        auto form = Drawn(signal, 7);
        TExperimentWindow* w = form->Experiment();
        form->ShowExperiment();
        // The window shows the designed values (Sinc's band edge 50/pi MHz rounded)...
        EXPECT_EQ(w->SignalList->currentIndex(), signal);
        EXPECT_NEAR(w->FrequencySpin->value(), DesignedFrequency(signal), 0.005);
        EXPECT_NEAR(w->AmplitudeSpin->value(), DesignedAmplitude(signal), 0.0005);
        EXPECT_EQ(w->PeriodSpin->value(), 7);
        // ...without touching the run, and choosing the signal again is the designed one.
        EXPECT_EQ(form->CurrentSettings(), plain->CurrentSettings());
        w->SignalList->setCurrentIndex(signal == sfSine ? sfChirp : sfSine);
        w->SignalList->setCurrentIndex(signal);
        EXPECT_EQ(form->CurrentSettings(), plain->CurrentSettings());
        ExpectSameData(form->DrawnData(), plain->DrawnData());
        EXPECT_EQ(form->RenderToImage(), plain->RenderToImage());
    }
}

TEST(ExperimentWindow, FrequencyAndAmplitudeMoveTheLine) {
    auto form = Drawn(sfSine, 100);
    TExperimentWindow* w = form->Experiment();
    const int runs = form->RunCount();
    w->FrequencySpin->setValue(6);
    EXPECT_EQ(form->RunCount(), runs + 1); // one change, one run
    EXPECT_EQ(form->CurrentSettings().Frequency, 6);
    EXPECT_EQ(form->CurrentSettings().Amplitude, 0); // untouched: still the designed one
    EXPECT_EQ(w->FrequencySlider->value(), 60);
    EXPECT_EQ(form->LastRun().Strongest->MHz, 6);
    EXPECT_EQ(StrongestSampledMHz(*form), 4); // 6 MHz sampled at 10 MHz folds to 4 MHz
    // The slider moves the number, and the number the signal.
    w->FrequencySlider->setValue(73);
    EXPECT_DOUBLE_EQ(w->FrequencySpin->value(), 7.3);
    EXPECT_DOUBLE_EQ(form->CurrentSettings().Frequency, 7.3);
    w->AmplitudeSlider->setValue(20);
    EXPECT_DOUBLE_EQ(w->AmplitudeSpin->value(), 2);
    EXPECT_DOUBLE_EQ(form->CurrentSettings().Amplitude, 2);
    EXPECT_DOUBLE_EQ(form->CurrentSettings().Frequency, 7.3);
    // A frequency beyond the slider's range is still the number's.
    w->FrequencySpin->setValue(250);
    EXPECT_EQ(form->CurrentSettings().Frequency, 250);
    EXPECT_EQ(w->FrequencySlider->value(), w->FrequencySlider->maximum());
    // What the charts hold is the signal at that frequency and amplitude.
    const TRunData d = form->DrawnData();
    for (size_t i = 0; i < d.Signal.size(); i += 97)
        EXPECT_NEAR(d.Signal[i].Volts, 2 * std::sin(2 * std::numbers::pi * 0.25 * d.Signal[i].T),
                    1e-9);
    // A signal from the main list is the designed one again, and the window follows.
    form->CBoxSignalForm->setCurrentIndex(sfChirp);
    EXPECT_EQ(form->CurrentSettings().Frequency, 0);
    EXPECT_EQ(w->SignalList->currentIndex(), sfChirp);
    EXPECT_NEAR(w->FrequencySpin->value(), 100 / std::numbers::pi, 0.005);
}

TEST(ExperimentWindow, SignalsBeyondTheMainList) {
    auto form = Drawn(sfSine, 125);
    TExperimentWindow* w = form->Experiment();
    w->SignalList->setCurrentIndex(sfSquare);
    // The main list has no such item: it shows no selection rather than a wrong one.
    EXPECT_EQ(form->CBoxSignalForm->currentIndex(), -1);
    EXPECT_EQ(form->CurrentSettings().Signal, sfSquare);
    EXPECT_EQ(form->LastRun().Samples.Values[1], -4); // 125 ns: half a period of 4 MHz
    EXPECT_EQ(StrongestSampledMHz(*form), 4);
    w->SignalList->setCurrentIndex(sfTriangle);
    EXPECT_EQ(form->LastRun().Signal[255], 4); // t = 62.5 ns, a quarter period
    // Back to the main list's choice.
    form->CBoxSignalForm->setCurrentIndex(sfSawtooth);
    EXPECT_EQ(form->CurrentSettings().Signal, sfSawtooth);
    EXPECT_EQ(w->SignalList->currentIndex(), sfSawtooth);
    // The formula disables frequency and amplitude: it holds its own.
    w->SignalList->setCurrentIndex(sfFormula);
    EXPECT_EQ(form->CurrentSettings().Formula, TExperimentState::kExampleFormula);
    EXPECT_FALSE(w->FrequencySpin->isEnabled());
    EXPECT_FALSE(w->AmplitudeSlider->isEnabled());
    w->SignalList->setCurrentIndex(sfSine);
    EXPECT_TRUE(w->FrequencySpin->isEnabled());
}

TEST(ExperimentWindow, TypedFormulaKeepsTheLastValidSignalWhileWrong) {
    auto form = Drawn(sfSine, 20);
    TExperimentWindow* w = form->Experiment();
    form->ShowExperiment();
    w->FormulaEdit->clear();
    QTest::keyClicks(w->FormulaEdit, "2*t/1000");
    EXPECT_TRUE(w->FormulaError->text().isEmpty());
    EXPECT_EQ(form->CurrentSettings().Signal, sfFormula); // typing chose the formula
    EXPECT_EQ(w->SignalList->currentIndex(), sfFormula);
    EXPECT_DOUBLE_EQ(form->LastRun().Signal.back(), 2);
    const TRunData valid = form->DrawnData();
    const int runs = form->RunCount();

    // Every keystroke of a mistake shows where and why; the charts stay.
    QTest::keyClicks(w->FormulaEdit, "+x");
    EXPECT_EQ(w->FormulaError->text(), "position 10: unknown name \"x\" (the only variable is t)");
    QTest::keyClick(w->FormulaEdit, Qt::Key_Backspace);
    EXPECT_EQ(w->FormulaError->text(), "position 10: the formula ends too early");
    EXPECT_EQ(form->RunCount(), runs);
    ExpectSameData(form->DrawnData(), valid);

    // No prefix of what follows makes a usable formula, so nothing is drawn on the way.
    QTest::keyClicks(w->FormulaEdit, "(1/(t-500))");
    EXPECT_EQ(w->FormulaError->text(), "not finite at t = 500 ns");
    ExpectSameData(form->DrawnData(), valid);
    // Another signal and back to Formula: still the last usable one.
    w->SignalList->setCurrentIndex(sfChirp);
    w->SignalList->setCurrentIndex(sfFormula);
    EXPECT_EQ(form->CurrentSettings().Formula, "2*t/1000");

    QTest::keyClick(w->FormulaEdit, Qt::Key_Backspace);
    QTest::keyClick(w->FormulaEdit, Qt::Key_Backspace);
    QTest::keyClicks(w->FormulaEdit, ".5))");
    EXPECT_TRUE(w->FormulaError->text().isEmpty());
    EXPECT_EQ(form->CurrentSettings().Formula, "2*t/1000+(1/(t-500.5))");
    EXPECT_EQ(form->RunCount(), runs + 3);
}

TEST(ExperimentWindow, PeriodNumberAndScrollBarMoveTogether) {
    auto form = Drawn(sfSine, 10);
    TExperimentWindow* w = form->Experiment();
    w->PeriodSpin->setValue(125);
    EXPECT_EQ(form->SBarSampleFreq->value(), 125);
    EXPECT_DOUBLE_EQ(form->NLabSampleFreq->Value(), 8);
    EXPECT_DOUBLE_EQ(form->NLabSampleTime->Value(), 125);
    EXPECT_FALSE(form->LastRun().SampledStrongest); // every sample on a zero crossing
    form->SBarSampleFreq->setValue(37);
    EXPECT_EQ(w->PeriodSpin->value(), 37);
    EXPECT_EQ(form->CurrentSettings().Period, 37);
    // The number's range is the scroll bar's.
    EXPECT_EQ(w->PeriodSpin->minimum(), 1);
    EXPECT_EQ(w->PeriodSpin->maximum(), 200);
}

TEST(ExperimentWindow, PresetsSetSignalAndPeriodInOneClick) {
    struct Case {
        const char* key;
        int signal, period;
        double sampledStrongest; // MHz, -1 for an empty sampled spectrum
    };
    const Case cases[] = {
        {"BF_Sine at 10 ns", sfSine, 10, 4},
        {"BF_Sine at 100 ns", sfSine, 100, 4},
        {"BF_Sine at 125 ns", sfSine, 125, -1},
        {"BF_Sine at 200 ns", sfSine, 200, 1},
        {"BF_Chirp at 25 ns", sfChirp, 25, 0},
        {"BF_Chirp at 12 ns", sfChirp, 12, 0},
        {"BF_Sawtooth folding at 100 ns", sfSawtooth, 100, 0},
        {"BF_Sawtooth at 40 ns", sfSawtooth, 40, 4},
        {"BF_3-Term Sine at 20 ns", sfThreeTermSine, 20, 0},
        {"BF_Sinc at 50 ns", sfSinc, 50, 0},
        {"BF_Sine of 6 MHz at 100 ns", sfSine, 100, 4},
        {"BF_Formula example at 100 ns", sfFormula, 100, 4},
    };
    auto form = Drawn(sfSawtooth, 3);
    TExperimentWindow* w = form->Experiment();
    ASSERT_EQ(TExperimentWindow::Presets().size(), std::size(cases));
    ASSERT_EQ(w->PresetButtons.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(TExperimentWindow::Presets()[i].Key, c.key);
        EXPECT_FALSE(w->PresetButtons[i]->text().contains("BF_"));
        w->PresetButtons[i]->click();
        EXPECT_EQ(form->CurrentSettings().Signal, c.signal);
        EXPECT_EQ(form->SBarSampleFreq->value(), c.period);
        EXPECT_EQ(w->PeriodSpin->value(), c.period);
        if (c.sampledStrongest != 0) {
            EXPECT_EQ(StrongestSampledMHz(*form), c.sampledStrongest);
        }
    }
    // The sine of 6 MHz was the one preset with a frequency of its own: its line is at 6 MHz.
    w->PresetButtons[10]->click();
    EXPECT_EQ(form->LastRun().Strongest->MHz, 6);
    // The formula preset puts its formula into the field.
    w->PresetButtons[11]->click();
    EXPECT_EQ(w->FormulaEdit->text(), TExperimentState::kExampleFormula);
    EXPECT_EQ(form->LastRun().Strongest->MHz, 6);
}

TEST(ExperimentWindow, SweepStepsTheControlsAndStopsAtTheEnd) {
    auto form = Drawn(sfSine, 197);
    TExperimentWindow* w = form->Experiment();
    w->SweepTargetList->setCurrentIndex(swPeriod);
    w->SweepDirectionList->setCurrentIndex(0); // upwards
    w->StartSweep();
    ASSERT_TRUE(w->Sweeping());
    EXPECT_EQ(w->SweepButton->text(), "Pause");
    EXPECT_TRUE(w->SweepStep());
    EXPECT_EQ(form->SBarSampleFreq->value(), 198);
    EXPECT_DOUBLE_EQ(form->NLabSampleTime->Value(), 198);
    EXPECT_TRUE(w->SweepStep());
    EXPECT_TRUE(w->SweepStep());
    EXPECT_EQ(form->SBarSampleFreq->value(), 200);
    EXPECT_FALSE(w->Sweeping()); // at the end of the range
    EXPECT_EQ(w->SweepButton->text(), "Play");
    w->StartSweep(); // nothing left upwards
    EXPECT_FALSE(w->Sweeping());

    // Downwards through the signal's frequency, in tenths of a MHz from wherever it stands.
    form->CBoxSignalForm->setCurrentIndex(sfSinc); // band edge 15.915... MHz
    w->SweepTargetList->setCurrentIndex(swFrequency);
    w->SweepDirectionList->setCurrentIndex(1);
    w->StartSweep();
    ASSERT_TRUE(w->Sweeping());
    EXPECT_TRUE(w->SweepStep());
    EXPECT_DOUBLE_EQ(form->CurrentSettings().Frequency, 15.9);
    EXPECT_TRUE(w->SweepStep());
    EXPECT_DOUBLE_EQ(form->CurrentSettings().Frequency, 15.8);
    w->StopSweep();
    w->FrequencySpin->setValue(0.2);
    w->StartSweep();
    EXPECT_TRUE(w->SweepStep());
    EXPECT_DOUBLE_EQ(form->CurrentSettings().Frequency, 0.1);
    EXPECT_FALSE(w->Sweeping());

    // A formula has no frequency to sweep.
    w->SignalList->setCurrentIndex(sfFormula);
    EXPECT_FALSE(w->SweepButton->isEnabled());
    w->StartSweep();
    EXPECT_FALSE(w->Sweeping());
}

TEST(ExperimentWindow, TheTimerSweepsUntilTheUserDoesSomething) {
    auto form = Drawn(sfSine, 10);
    form->show();
    TExperimentWindow* w = form->Experiment();
    form->ShowExperiment();
    w->SweepSpeedSpin->setValue(50);
    w->SweepButton->click();
    ASSERT_TRUE(w->Sweeping());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->SBarSampleFreq->value() >= 13; }, 5000));
    // The sweep's own controls leave it running...
    QTest::mouseClick(w->SweepSpeedSpin, Qt::LeftButton);
    EXPECT_TRUE(w->Sweeping());
    // ...any other input stops it: a click on a chart, a key in the main window.
    QTest::mouseClick(form->RCSig, Qt::LeftButton);
    EXPECT_FALSE(w->Sweeping());
    const int stoppedAt = form->SBarSampleFreq->value();
    QTest::qWait(100);
    EXPECT_EQ(form->SBarSampleFreq->value(), stoppedAt);
    w->SweepButton->click();
    ASSERT_TRUE(w->Sweeping());
    QTest::keyClick(form->SBarSampleFreq, Qt::Key_Right);
    EXPECT_FALSE(w->Sweeping());
    // The button pauses as well.
    w->SweepButton->click();
    ASSERT_TRUE(w->Sweeping());
    w->SweepButton->click();
    EXPECT_FALSE(w->Sweeping());
}

TEST(ExperimentWindow, PanelsOfOtherPartsGoBelow) {
    auto form = Drawn();
    TExperimentWindow* w = form->Experiment();
    auto* panel = new QLabel(QStringLiteral("chain"));
    w->AddPanel(QStringLiteral("BF_Anti-Aliasing Filter"), panel);
    auto* box = qobject_cast<QGroupBox*>(panel->parentWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), "Anti-Aliasing Filter");
    EXPECT_EQ(box->parentWidget(), w);
    // Below the sweep.
    form->ShowExperiment();
    EXPECT_GT(box->geometry().top(), w->SweepButton->parentWidget()->geometry().bottom());
}

class ExperimentLanguageTest : public TShippedLanguagesTest {
protected:
    void SetUp() override {
        TShippedLanguagesTest::SetUp();
        TkdbCustomDemon::SetLanguageCode(QStringLiteral("de"));
    }
};

TEST_F(ExperimentLanguageTest, GermanTextsAndErrors) {
    auto form = Drawn();
    TExperimentWindow* w = form->Experiment();
    EXPECT_EQ(form->ActExperiment->text(), "Experiment...");
    EXPECT_EQ(w->windowTitle(), "Experiment");
    EXPECT_EQ(w->PresetButtons[6]->text(),
              QString::fromUtf8("S\u00E4gezahn mit Faltung bei 100 ns"));
    EXPECT_EQ(w->SweepButton->text(), "Start");
    for (QWidget* child : w->findChildren<QWidget*>()) {
        for (const char* property : {"text", "title", "toolTip"}) {
            const QString text = child->property(property).toString();
            EXPECT_FALSE(text.contains("BF_")) << text.toStdString();
        }
    }
    w->FormulaEdit->clear();
    QTest::keyClicks(w->FormulaEdit, "3*x");
    EXPECT_EQ(w->FormulaError->text(),
              QString::fromUtf8("Stelle 3: unbekannter Name \u201Ex\u201C (die einzige Variable "
                                "ist t)"));
    w->FormulaEdit->clear();
    QTest::keyClicks(w->FormulaEdit, "ln(t)");
    EXPECT_EQ(w->FormulaError->text(), "nicht endlich bei t = 0 ns");
}

class ExperimentSettingsTest : public TOwnSettingsTest {};

TEST_F(ExperimentSettingsTest, WindowStateSurvivesARestartButTheSignalDoesNot) {
    {
        auto first = Drawn();
        first->LoadTeachingOptions();
        first->SetSaveTeachingOptions(true);
        first->ShowExperiment();
        TExperimentWindow* w = first->Experiment();
        w->FormulaEdit->clear();
        QTest::keyClicks(w->FormulaEdit, "t/100");
        w->SweepTargetList->setCurrentIndex(swFrequency);
        w->SweepDirectionList->setCurrentIndex(1);
        w->SweepSpeedSpin->setValue(25);
        w->PeriodSpin->setValue(60);
        ASSERT_EQ(first->CurrentSettings().Signal, sfFormula);
    }
    TExperimentState stored;
    stored.LoadFromUserSettings();
    EXPECT_TRUE(stored.Open);
    EXPECT_TRUE(stored.Position);
    EXPECT_EQ(stored.Formula, "t/100");

    // A window alone (a scripted run) reads none of it.
    auto scripted = Drawn();
    EXPECT_FALSE(scripted->HasExperiment());
    EXPECT_EQ(scripted->ExperimentState(), TExperimentState());

    // An interactive start reads it before the first show, which opens the window again.
    TFormStart start;
    start.MultiStart = true;
    auto second = std::make_unique<TForm1>(start);
    second->ShowAboutModal = nullptr;
    second->LoadTeachingOptions();
    second->FormShow(second.get());
    ASSERT_TRUE(second->HasExperiment());
    TExperimentWindow* w = second->Experiment();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->FormulaEdit->text(), "t/100");
    EXPECT_EQ(w->SweepTargetList->currentIndex(), swFrequency);
    EXPECT_EQ(w->SweepDirectionList->currentIndex(), 1);
    EXPECT_EQ(w->SweepSpeedSpin->value(), 25);
    // The run starts as designed: "Sine" at 10 ns.
    EXPECT_EQ(second->CurrentSettings(), TSimSettings());
    EXPECT_EQ(w->SignalList->currentIndex(), sfSine);
    EXPECT_EQ(w->PeriodSpin->value(), 10);

    // Closed by the user, it stays closed at the next start.
    second->SetSaveTeachingOptions(true);
    w->close();
    second.reset();
    stored.LoadFromUserSettings();
    EXPECT_FALSE(stored.Open);

    // A formula of the command line wins over the stored one in the field.
    auto third = std::make_unique<TForm1>(start);
    third->ShowAboutModal = nullptr;
    third->ApplyStartOptions(sfFormula, 10, true);
    third->ApplyStartSignal(0, 0, QStringLiteral("t/7"));
    third->LoadTeachingOptions();
    third->FormShow(third.get());
    EXPECT_FALSE(third->HasExperiment());
    EXPECT_EQ(third->Experiment()->FormulaEdit->text(), "t/7");
    EXPECT_EQ(third->Experiment()->SignalList->currentIndex(), sfFormula);
    EXPECT_EQ(third->CBoxSignalForm->currentIndex(), -1);
}

TEST_F(ExperimentSettingsTest, UnreadableStoredValuesKeepTheDefaults) {
    {
        QSettings s{QStringLiteral("SamplingTheorem"), QStringLiteral("sampling-theorem")};
        s.beginGroup(QStringLiteral("Experiment"));
        s.setValue(QStringLiteral("Open"), QStringLiteral("perhaps"));
        s.setValue(QStringLiteral("Position"), QStringLiteral("far away"));
        s.setValue(QStringLiteral("Formula"), QString(5000, QLatin1Char('t')));
        s.setValue(QStringLiteral("SweepTarget"), QStringLiteral("amplitude"));
        s.setValue(QStringLiteral("SweepSpeed"), 1000);
        s.setValue(QStringLiteral("SweepDirection"), QStringLiteral("sideways"));
    }
    TExperimentState loaded;
    loaded.LoadFromUserSettings();
    EXPECT_EQ(loaded, TExperimentState());

    // A stored formula with a mistake shows it, and Formula still gives a usable signal.
    {
        QSettings s{QStringLiteral("SamplingTheorem"), QStringLiteral("sampling-theorem")};
        s.setValue(QStringLiteral("Experiment/Formula"), QStringLiteral("sin("));
    }
    auto form = Drawn();
    form->LoadTeachingOptions();
    TExperimentWindow* w = form->Experiment();
    EXPECT_EQ(w->FormulaEdit->text(), "sin(");
    EXPECT_EQ(w->FormulaError->text(), "position 5: the formula ends too early");
    w->SignalList->setCurrentIndex(sfFormula);
    EXPECT_EQ(form->CurrentSettings().Formula, TExperimentState::kExampleFormula);
}

TEST(ExperimentWindow, TheSignalLabelNamesItsListAndTakesItsAltKey) {
    const auto form = Drawn();
    TExperimentWindow* w = form->Experiment();
    QLabel* label = nullptr;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->buddy() == w->SignalList) label = l;
    ASSERT_NE(label, nullptr) << "no label names the signal list";
    // With its buddy the label's "&" marks the Alt key (underlined); a label without one would
    // show the "&" as it stands.
    EXPECT_TRUE(label->text().contains(QLatin1String("&S")));
}
