// The main window end to end: controls, the first show and the simulation runs.
#include "app/MainForm.h"
#include "app/CsvExport.h"
#include "app/TeachingOptions.h"
#include "common/TestSupport.h"
#include "fourier/FastFourier.h"
#include "numlab/NumLab.h"
#include "rchart/RChart.h"
#include "simulation/Signals.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

int CountItems(const TRChart* c, int kind, TColor color) {
    int n = 0;
    for (int i = 0; i < c->ItemCount(); ++i) {
        const TChartItem& it = c->Item(i);
        if (it.ItemKind == kind && it.Color == color) ++n;
    }
    return n;
}

// The line of the strongest power in a spectrum.
TSpectrumLine Strongest(const std::vector<TSpectrumLine>& lines) {
    return *std::max_element(lines.begin(), lines.end(),
                             [](const auto& a, const auto& b) { return a.Power < b.Power; });
}

class MainFormTest : public ::testing::Test {
protected:
    TForm1 form;
};

} // namespace

TEST_F(MainFormTest, StartsEmptyAndTheFirstShowDrawsSine) {
    EXPECT_EQ(form.size(), QSize(850, 616));
    EXPECT_EQ(form.CBoxSignalForm->currentIndex(), -1);
    EXPECT_EQ(form.RCSig->ItemCount(), 0);
    EXPECT_EQ(form.SBarSampleFreq->value(), 10);
    EXPECT_TRUE(form.CBoxShowSamples->isChecked());
    EXPECT_EQ(form.NLabSampleFreq->Value(), 100);
    EXPECT_EQ(form.NLabSampleTime->Value(), 10);

    form.FormShow(&form);
    EXPECT_EQ(form.CBoxSignalForm->currentText(), QStringLiteral("Sine"));
    EXPECT_EQ(form.RunCount(), 1);
    // MoveTo + 4096 DrawTo + 100 red markers (0, 10, ..., 990)
    EXPECT_EQ(form.RCSig->ItemCount(), 1 + 4096 + 100);
    EXPECT_EQ(CountItems(form.RCSig, ikLine, clRed), 100);
    EXPECT_EQ(form.RCSpecSig->ItemCount(), 2048);
    EXPECT_EQ(form.RCSample->ItemCount(), 1 + 4096);
    EXPECT_EQ(form.RCSpecSample->ItemCount(), 2048);
}

TEST_F(MainFormTest, SineHasOneLineAt4MHz) {
    form.FormShow(&form);
    const TRunData d = form.DrawnData();
    ASSERT_EQ(d.Spectrum.size(), 2048u);
    const TSpectrumLine top = Strongest(d.Spectrum);
    EXPECT_EQ(top.Line, 4);
    EXPECT_DOUBLE_EQ(top.MHz, 4.0);
    EXPECT_NEAR(top.Power, 32768, 1e-6);
    for (const TSpectrumLine& l : d.Spectrum) {
        if (l.Line != 4) {
            EXPECT_LT(l.Power, 1e-12) << l.Line;
        }
    }
    EXPECT_NEAR(form.RCSpecSig->Scale1Y()->RangeHigh(), 34406.4, 1e-6);
    // The trace starts at the origin and ends at 1000 ns.
    EXPECT_EQ(form.RCSig->Item(0).ItemKind, ikMoveTo);
    EXPECT_DOUBLE_EQ(d.Signal.back().T, 1000.0);
}

TEST_F(MainFormTest, UndersampledSineAliasesTo1MHz) {
    form.FormShow(&form);
    form.SBarSampleFreq->setValue(200);
    const TRunData d = form.DrawnData();
    // Five samples held for 200 ns each: the 4 MHz sine sampled at 5 MHz. Its held version
    // has lines only at 5k +- 1 MHz; the strongest is the alias at 1 MHz, then the signal's
    // own 4 MHz and the images at 6, 9 and 11 MHz (powers computed independently with a plain
    // discrete Fourier transform of the held samples).
    std::vector<TSpectrumLine> lines = d.SampledSpectrum;
    std::sort(lines.begin(), lines.end(),
              [](const auto& a, const auto& b) { return a.Power > b.Power; });
    const std::pair<int, double> expected[] = {
        {1, 28667.34}, {4, 1794.60}, {6, 795.03}, {9, 355.06}, {11, 236.16}};
    ASSERT_GE(lines.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i].Line, expected[i].first) << i;
        EXPECT_NEAR(lines[i].Power, expected[i].second, 0.01) << lines[i].Line;
    }
    for (const TSpectrumLine& l : d.SampledSpectrum) {
        const int r = l.Line % 5;
        if (l.Line <= 100 && r != 1 && r != 4) {
            EXPECT_LT(l.Power, 0.1) << l.Line; // leakage only: the holds do not fit the grid
        }
    }
    // five markers: 0, 200, ..., 800
    EXPECT_EQ(CountItems(form.RCSig, ikLine, clRed), 5);
}

TEST_F(MainFormTest, ScrollBarUpdatesTheReadOutsFirst) {
    form.FormShow(&form);
    // What the read-outs hold at the moment the first chart of the run is drawn.
    std::vector<std::pair<double, double>> atDrawing;
    form.RCSig->OnBeforeRenderData = [&](QObject*, TCanvas*&, int, int) {
        atDrawing.emplace_back(form.NLabSampleFreq->Value(), form.NLabSampleTime->Value());
    };
    form.SBarSampleFreq->setValue(3);
    ASSERT_FALSE(atDrawing.empty());
    EXPECT_DOUBLE_EQ(atDrawing.front().first, 1000.0 / 3);
    EXPECT_EQ(atDrawing.front().second, 3);
    EXPECT_EQ(form.RunCount(), 2);
    form.SBarSampleFreq->setValue(1);
    EXPECT_EQ(CountItems(form.RCSig, ikLine, clRed), 1000);
}

// Steps of the signal's frequency, with the extras that draw on the spectra on: after each,
// every chart shows what a full repaint of it shows (a step may paint a chart's area alone).
TEST_F(MainFormTest, FrequencyStepsWithExtrasShowWhatAFullRepaintShows) {
    form.FormShow(&form);
    form.Options->SetNyquistMarker(true);
    form.Options->SetAliasReadout(true);
    form.Options->SetImages(true);
    form.Options->SetAliasCurve(true);
    form.SBarSampleFreq->setValue(40);
    for (const bool db : {false, true}) {
        form.Options->SetPowerInDb(db);
        for (const double mhz : {6.0, 6.1, 13.0, 24.9, 3.3}) {
            form.SetSignal(sfSine, mhz);
            for (TRChart* chart : {form.RCSig, form.RCSpecSig, form.RCSample, form.RCSpecSample}) {
                const QImage shown = chart->ScreenImage().copy();
                chart->Paint();
                EXPECT_TRUE(shown == chart->ScreenImage())
                    << chart->objectName().toStdString() << " " << db << " " << mhz;
            }
        }
    }
}

TEST_F(MainFormTest, AStepRendersTheSampledSpectrumOnceAndShowsTheFinalPicture) {
    form.FormShow(&form);
    TRChart* chart = form.RCSpecSample;
    int passes = 0;
    const TRenderEvent previous = chart->OnDataRendered;
    chart->OnDataRendered = [&passes, previous](QObject* s, TCanvas*& c, int top, int left) {
        ++passes;
        if (previous) previous(s, c, top, left);
    };
    int shownAxisMoves = 0;
    for (const bool db : {false, true}) {
        form.Options->SetPowerInDb(db);
        for (const int period : {11, 3, 200, 10}) {
            const double top = chart->Scale1Y()->RangeHigh();
            const int paints = chart->PaintCount();
            passes = 0;
            form.SBarSampleFreq->setValue(period);
            const bool moved = chart->Scale1Y()->RangeHigh() != top;
            if (!db) {
                ASSERT_TRUE(moved) << period; // the power axis moved
            }
            shownAxisMoves += db && moved;
            // Linear powers have their axis hidden: the chart area alone shows the new range.
            // A shown axis that moved needs the whole chart. Either way the lines are rendered
            // once, in place.
            EXPECT_EQ(chart->PaintCount(), paints + (db && moved ? 1 : 0)) << db << period;
            EXPECT_EQ(passes, 1) << db << period;
            const QImage shown = chart->ScreenImage().copy();
            chart->Paint();
            EXPECT_TRUE(shown == chart->ScreenImage()) << db << period;
        }
    }
    EXPECT_GT(shownAxisMoves, 0);
}

// A window that has been through other signals, periods and power axes shows the original
// spectrum exactly as one that went straight to the same settings.
TEST_F(MainFormTest, OriginalSpectrumFollowsSignalAndPowerAxisNotThePeriod) {
    auto sameLines = [](const TRChart* a, const TRChart* b) {
        if (a->ItemCount() != b->ItemCount()) return false;
        for (int i = 0; i < a->ItemCount(); ++i) {
            const TChartItem &x = a->Item(i), &y = b->Item(i);
            if (x.ItemKind != y.ItemKind || x.X1 != y.X1 || x.Y1 != y.Y1 || x.X2 != y.X2 ||
                x.Y2 != y.Y2)
                return false;
        }
        return true;
    };
    form.FormShow(&form);
    struct Setting {
        int signal, period;
        bool db;
    };
    const Setting path[] = {{0, 3, false},  {0, 200, false}, {2, 10, false}, {2, 7, true},
                            {2, 8, true},   {4, 1, true},    {4, 2, false},  {3, 25, false},
                            {3, 30, false}, {0, 10, false}};
    for (const Setting& s : path) {
        SCOPED_TRACE(testing::Message() << s.signal << " " << s.period << " " << s.db);
        form.CBoxSignalForm->setCurrentIndex(s.signal);
        form.Options->SetPowerInDb(s.db);
        form.SBarSampleFreq->setValue(s.period);

        TFormStart start;
        start.MultiStart = true; // a second window of the same test process
        TForm1 fresh(start);
        fresh.Options->SetPowerInDb(s.db);
        fresh.ApplyStartOptions(s.signal, s.period, true);
        fresh.FormShow(&fresh);
        EXPECT_TRUE(sameLines(form.RCSpecSig, fresh.RCSpecSig));
        EXPECT_EQ(form.RCSpecSig->Scale1Y()->RangeLow(), fresh.RCSpecSig->Scale1Y()->RangeLow());
        EXPECT_EQ(form.RCSpecSig->Scale1Y()->RangeHigh(), fresh.RCSpecSig->Scale1Y()->RangeHigh());
        EXPECT_TRUE(form.RCSpecSig->ScreenImage() == fresh.RCSpecSig->ScreenImage());
        EXPECT_TRUE(sameLines(form.RCSpecSample, fresh.RCSpecSample));
    }
}

TEST_F(MainFormTest, ReadOutsShowFrequencyAndPeriod) {
    form.FormShow(&form);
    // The number texts as the read-outs draw them.
    auto shown = [](TNumLab* n) {
        QString text;
        n->OnBeforeDisplay = [&](QObject*, QString& t) { text = t; };
        n->grab();
        n->OnBeforeDisplay = nullptr;
        return text + QLatin1Char(' ') + n->RightText();
    };
    struct Case {
        int period;
        const char* frequency;
        const char* time;
    };
    for (const Case& c : {Case{10, "100.00 MHz", "10.0 ns"}, Case{3, "333.33 MHz", "3.0 ns"},
                          Case{200, "5.00 MHz", "200.0 ns"}, Case{7, "142.86 MHz", "7.0 ns"}}) {
        form.SBarSampleFreq->setValue(c.period);
        EXPECT_EQ(shown(form.NLabSampleFreq), c.frequency) << c.period;
        EXPECT_EQ(shown(form.NLabSampleTime), c.time) << c.period;
    }
    // Without a language file the left texts lose only their marker.
    EXPECT_EQ(form.NLabSampleFreq->LeftText(), "f(sample) = ");
    EXPECT_EQ(form.NLabSampleTime->LeftText(), "t(sample) = ");
}

TEST_F(MainFormTest, TheTroughMovesThePeriodByOneStepThePageKeysByTen) {
    form.show(); // the first show draws once
    form.SBarSampleFreq->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(form.SBarSampleFreq->value(), 11);
    EXPECT_EQ(form.NLabSampleTime->Value(), 11);
    form.SBarSampleFreq->setFocus();
    QTest::keyClick(form.SBarSampleFreq, Qt::Key_PageDown);
    EXPECT_EQ(form.SBarSampleFreq->value(), 21);
    QTest::keyClick(form.SBarSampleFreq, Qt::Key_PageUp);
    EXPECT_EQ(form.SBarSampleFreq->value(), 11);
    // A click in the trough right of the thumb.
    const QRect r = form.SBarSampleFreq->rect();
    QTest::mouseClick(form.SBarSampleFreq, Qt::LeftButton, {},
                      QPoint(r.width() - 40, r.height() / 2));
    EXPECT_EQ(form.SBarSampleFreq->value(), 12);
    EXPECT_EQ(form.RunCount(), 5);
}

TEST_F(MainFormTest, ScreenReadersLearnWhatTheWindowShows) {
    form.FormShow(&form);
    const auto description = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
    };
    EXPECT_EQ(form.Label1->buddy(), form.CBoxSignalForm);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.SBarSampleFreq)->text(QAccessible::Name),
              "Sampling period");
    // A sine of 4 MHz over exactly four of its periods: one line.
    EXPECT_EQ(description(form.RCSpecSig), "Strongest line at 4 MHz; lines above 1 % of it: 1");
    EXPECT_EQ(description(form.RCSig),
              "Sine from -4.00 V to 4.00 V; sampling instants marked: 100");
    EXPECT_TRUE(description(form.RCSpecSample).startsWith("Strongest line at 4 MHz;"))
        << description(form.RCSpecSample).toStdString();
    // Sampled every 200 ns (5 MHz) the strongest line is the alias at 1 MHz; every 125 ns all
    // samples lie on zero crossings.
    form.SBarSampleFreq->setValue(200);
    EXPECT_TRUE(description(form.RCSpecSample).startsWith("Strongest line at 1 MHz;"))
        << description(form.RCSpecSample).toStdString();
    EXPECT_EQ(description(form.RCSig), "Sine from -4.00 V to 4.00 V; sampling instants marked: 5");
    form.SBarSampleFreq->setValue(125);
    EXPECT_EQ(description(form.RCSpecSample), "No line: the spectrum is empty");
    EXPECT_EQ(description(form.RCSample),
              "Sine held for 125 ns at each sample, from 0.00 V to 0.00 V");
    // The linear powers are described while the spectra show decibels.
    form.SBarSampleFreq->setValue(200);
    form.Options->SetPowerInDb(true);
    EXPECT_TRUE(description(form.RCSpecSample).startsWith("Strongest line at 1 MHz;"));
    EXPECT_EQ(description(form.RCSpecSig), "Strongest line at 4 MHz; lines above 1 % of it: 1");
    form.CBoxShowSamples->setChecked(false);
    EXPECT_EQ(description(form.RCSig), "Sine from -4.00 V to 4.00 V");

    // Tab: the band's controls, the charts in reading order, the buttons, the explanation.
    QWidget* const order[] = {form.CBoxSignalForm, form.SBarSampleFreq, form.CBoxShowSamples,
                              form.RCSig,          form.RCSpecSig,      form.RCSample,
                              form.RCSpecSample,   form.BButAbout,      form.BButExit,
                              form.MMExplain};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << i;
    }
}

TEST_F(MainFormTest, MarkersFollowTheCheckBox) {
    form.FormShow(&form);
    form.CBoxShowSamples->setChecked(false);
    EXPECT_EQ(CountItems(form.RCSig, ikLine, clRed), 0);
    EXPECT_EQ(form.RCSig->ItemCount(), 1 + 4096);
    // the trace itself is black again at every run
    EXPECT_EQ(CountItems(form.RCSig, ikDrawTo, clBlack), 4096);
}

TEST_F(MainFormTest, SignalsOfTheListAreComputed) {
    form.FormShow(&form);
    form.CBoxSignalForm->setCurrentIndex(2); // Sawtooth
    const TRunData saw = form.DrawnData();
    EXPECT_NEAR(saw.Signal[255].Volts, 0.496, 1e-12); // i = 256, t = 62.5
    EXPECT_NEAR(saw.Signal[767].Volts, 1.504, 1e-12); // i = 768, t = 187.5
    form.CBoxSignalForm->setCurrentIndex(3);          // Sinc
    const TRunData sinc = form.DrawnData();
    EXPECT_EQ(sinc.Signal[2047].T, 500.0);
    EXPECT_EQ(sinc.Signal[2047].Volts, 4.0);
    EXPECT_EQ(form.RunCount(), 3);
}

TEST_F(MainFormTest, StartOptionsSetTheControlsBeforeTheFirstRun) {
    form.ApplyStartOptions(4, 25, false);
    EXPECT_EQ(form.RunCount(), 0);
    EXPECT_EQ(form.NLabSampleFreq->Value(), 40);
    form.FormShow(&form);
    EXPECT_EQ(form.CBoxSignalForm->currentText(), QStringLiteral("Chirp"));
    EXPECT_EQ(CountItems(form.RCSig, ikLine, clRed), 0);
    EXPECT_EQ(form.RunCount(), 1);
}

TEST_F(MainFormTest, ShowingRunsTheFirstShowOnceAndExitCloses) {
    form.show();
    EXPECT_EQ(form.RunCount(), 1);
    EXPECT_EQ(form.CBoxSignalForm->currentIndex(), 0);
    form.hide();
    form.show(); // a second showing does not start over
    EXPECT_EQ(form.RunCount(), 1);
    form.BButExit->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainFormTest, RendersTheWholeWindow) {
    form.FormShow(&form);
    const QImage img = form.RenderToImage();
    EXPECT_EQ(img.size(), QSize(850, 616));
    // The signal chart's trace leaves black pixels in its plot area (x 50..404, y 61..225).
    int black = 0;
    for (int y = 41 + 20; y < 41 + 224 - 40; ++y)
        for (int x = 50; x < 424 - 20; ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0) ++black;
    EXPECT_GT(black, 300);
}
