// The main window end to end: controls, the first show and the simulation runs.
#ifdef ZOL_APP_HAS_WINDOW
#include "app/MainForm.h"
#include "app/CsvExport.h"
#include "common/TestSupport.h"
#include "fourier/FastFourier.h"
#include "numlab/NumLab.h"
#include "rchart/RChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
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
    EXPECT_EQ(Strongest(d.SampledSpectrum).Line, 1);
    // five markers: 0, 200, ..., 800
    EXPECT_EQ(CountItems(form.RCSig, ikLine, clRed), 5);
}

TEST_F(MainFormTest, ScrollBarUpdatesTheReadOutsFirst) {
    form.FormShow(&form);
    form.SBarSampleFreq->setValue(3);
    EXPECT_DOUBLE_EQ(form.NLabSampleFreq->Value(), 1000.0 / 3);
    EXPECT_EQ(form.NLabSampleTime->Value(), 3);
    EXPECT_EQ(form.RunCount(), 2);
    form.SBarSampleFreq->setValue(1);
    EXPECT_EQ(CountItems(form.RCSig, ikLine, clRed), 1000);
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
#endif
