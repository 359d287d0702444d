// The chain around the sampler in the window, checked on the charts' pixels and the run: how the
// samples are marked, the alias sine through them, the images and the folding arrow on the
// sampled spectrum, the filtered signal and the quantisation error with the texts that name
// them, the window in the spectra's captions, the chain panel and the chart menus.
#include "AppTestSupport.h"
#include "app/ChainPanel.h"
#include "app/ChartTools.h"
#include "app/ChartToolsOverlay.h"
#include "app/MainForm.h"
#include "app/TeachingOptions.h"
#include "common/TestSupport.h"
#include "rchart/RChart.h"
#include "simulation/Quantiser.h"
#include "simulation/RunCsv.h"
#include "simulation/Simulation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

namespace {

constexpr TColor kAlias = clFuchsia;
constexpr TColor kFiltered = clBlue;
constexpr TColor kError = clGreen;

// Whether the chart shows a pixel of colour c within `reach` pixels of the data point (x, y).
bool ColorNear(TRChart* chart, TColor c, double x, double y, int reach = 2) {
    int px = 0, py = 0;
    chart->DataToPixel(1, x, y, px, py);
    const QImage& image = chart->ScreenImage();
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.valid(px + dx, py + dy) && image.pixel(px + dx, py + dy) == ColorToRgb(c))
                return true;
    return false;
}

int Column(TRChart* chart, double x) {
    int px = 0, py = 0;
    chart->DataToPixel(1, x, 0, px, py);
    return px;
}

TChainSettings ChainOf(TFilterKind kind, int order, double fc, int bits,
                       TFastFourierWgtWin window = fwRectangle) {
    TChainSettings c;
    c.Filter.Kind = kind;
    c.Filter.Order = order;
    c.Filter.CutoffMHz = fc;
    c.Bits = bits;
    c.Window = window;
    return c;
}

QStringList NoteTexts(const TChartOverlay* overlay) {
    QStringList texts;
    for (const TOverlayNote& n : overlay->Notes()) texts << n.Text;
    return texts;
}

} // namespace

// "Sine" at 200 ns: samples 0, -3.80, -2.35, 2.35, 3.80, 0 V at 0, 200, ..., 1000 ns.
TEST(ChainWindow, SampleStylesMarkTheSamples) {
    auto form = Drawn(sfSine, 200);
    const double v400 = 4 * std::sin(std::numbers::pi * 400 / 125); // -2.351
    struct Case {
        TSampleStyle style;
        bool tickTop, atValue, onStem;
    };
    const Case cases[] = {{smTicks, true, false, false},
                          {smDots, false, true, false},
                          {smStems, false, true, true},
                          {smTicks, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        form->Options->SetSampleStyle(c.style);
        TRChart* sig = form->RCSig;
        // A tick reaches +0.9 V at every instant; a dot sits at the value, a stem leads to it.
        EXPECT_EQ(ColorNear(sig, clRed, 400, 0.9, 0), c.tickTop);
        EXPECT_EQ(ColorNear(sig, clRed, 400, v400), c.atValue);
        EXPECT_EQ(ColorNear(sig, clRed, 400, v400 / 2, 0), c.onStem);
        const double v800 = 4 * std::sin(std::numbers::pi * 800 / 125); // 3.804
        EXPECT_EQ(ColorNear(sig, clRed, 800, v800 / 2, 0), c.onStem);
    }
    // Without "Show Sampling Points" no style marks anything.
    form->Options->SetSampleStyle(smStems);
    form->CBoxShowSamples->setChecked(false);
    EXPECT_TRUE(PixelsOfColor(form->RCSig->ScreenImage(), clRed).empty());
}

TEST(ChainWindow, AliasSinePassesThroughTheSamples) {
    auto form = Drawn(sfSine, 200);
    EXPECT_TRUE(PixelsOfColor(form->RCSig->ScreenImage(), kAlias).empty());
    form->Options->SetAliasCurve(true);
    // The 1 MHz alias through the samples of the 4 MHz sine: -4 sin(2 pi t / 1000).
    for (TRChart* chart : {form->RCSig, form->RCSample}) {
        for (const double t : {100.0, 300.0, 400.0, 650.0}) {
            const double alias = -4 * std::sin(2 * std::numbers::pi * t / 1000);
            EXPECT_TRUE(ColorNear(chart, kAlias, t, alias)) << t;
        }
        // Between the samples the two sines differ: the original is at +2.35 V at 100 ns.
        EXPECT_FALSE(ColorNear(chart, kAlias, 100, 2.35));
    }
    EXPECT_EQ(NoteTexts(form->OverlaySig), QStringList{"alias sine 1.00 MHz"});
    EXPECT_EQ(NoteTexts(form->OverlaySample), QStringList{"alias sine 1.00 MHz"});
    // At 126 ns the alias is 3.94 MHz, not the 4 MHz of the sampled spectrum's strongest line.
    form->SBarSampleFreq->setValue(126);
    EXPECT_EQ(NoteTexts(form->OverlaySig), QStringList{"alias sine 3.94 MHz"});
    form->Options->SetAliasCurve(false);
    EXPECT_TRUE(PixelsOfColor(form->RCSample->ScreenImage(), kAlias).empty());
    EXPECT_TRUE(form->OverlaySig->Notes().empty());
}

TEST(ChainWindow, ImagesAndFoldingOnTheSampledSpectrum) {
    auto form = Drawn(sfSine, 100); // fs = 10 MHz
    TRChart* sampledSpectrum = form->RCSpecSample;
    const int top = sampledSpectrum->Geometry().TRim;
    auto tealAt = [&](double mhz, int row) {
        const QImage& image = sampledSpectrum->ScreenImage();
        const int x = Column(sampledSpectrum, mhz);
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixel(x + dx, top + row) == ColorToRgb(TChartOverlay::kImagesColor))
                return true;
        return false;
    };
    EXPECT_FALSE(tealAt(6, 5));
    form->Options->SetImages(true);
    EXPECT_TRUE(form->OverlaySpecSample->ImagesShown());
    EXPECT_FALSE(form->OverlaySpecSig->ImagesShown()); // only the sampled spectrum
    // A triangle at the top at each image 10 - 4, 10 + 4, 20 - 4, ..., none at the line itself.
    for (const double image : {6.0, 14.0, 16.0, 24.0, 96.0}) EXPECT_TRUE(tealAt(image, 4)) << image;
    EXPECT_FALSE(tealAt(4, 4));
    EXPECT_FALSE(tealAt(10, 4));
    // The multiples of fs as dotted lines down the plot.
    int dotted = 0;
    for (int row = 50; row < 150; ++row) dotted += tealAt(30, row);
    EXPECT_GT(dotted, 20);
    // No aliasing at 100 ns: no arrow. At 200 ns the line at 4 MHz folds to 1 MHz.
    const QImage before = sampledSpectrum->ScreenImage();
    auto purpleColumns = [&] {
        std::set<int> xs;
        for (const auto& [x, y] :
             PixelsOfColor(sampledSpectrum->ScreenImage(), TChartOverlay::kFoldColor))
            if (y == top + 36) xs.insert(x);
        return xs;
    };
    EXPECT_LT(purpleColumns().size(), 8u); // the dot at the line alone
    form->SBarSampleFreq->setValue(200);
    const std::set<int> arrow = purpleColumns();
    ASSERT_FALSE(arrow.empty());
    EXPECT_LE(std::abs(*arrow.begin() - Column(sampledSpectrum, 1)), 1);
    EXPECT_GE(*arrow.rbegin(), Column(sampledSpectrum, 4));
    form->Options->SetImages(false);
    EXPECT_TRUE(PixelsOfColor(sampledSpectrum->ScreenImage(), TChartOverlay::kImagesColor).empty());
}

TEST(ChainWindow, FilterAndQuantiserAreDrawnAndNamed) {
    auto form = Drawn(sfSine, 37);
    const TRunData plain = form->DrawnData();
    form->Options->SetFilteredCurve(true);
    form->Options->SetQuantisationError(true);
    // The options alone draw nothing while the chain is off.
    EXPECT_TRUE(PixelsOfColor(form->RCSig->ScreenImage(), kFiltered).empty());
    EXPECT_TRUE(form->OverlaySample->Notes().empty());

    form->SetChain(ChainOf(fkButterworth, 4, 5, 3));
    const TSimResult& r = form->LastRun();
    EXPECT_EQ(r.Settings.Bits, 3);
    EXPECT_EQ(r.Settings.Filter.Order, 4);
    // The filtered signal, which starts at rest, over the original; its samples on 8 levels.
    EXPECT_TRUE(ColorNear(form->RCSig, kFiltered, 20, 0, 1));
    const std::size_t i = 3000;
    EXPECT_TRUE(ColorNear(form->RCSig, kFiltered, r.Times[i], r.Chain.Filtered[i], 1));
    for (const double v : r.Samples.Values) EXPECT_EQ(Quantise(v, 3), v);
    // The error, held like the samples and magnified (1 for 3 bits), in green.
    const double e = r.Samples.Values[10] - r.Chain.Unquantised[10];
    EXPECT_TRUE(ColorNear(form->RCSample, kError, 10 * 37 + 18, e, 1));
    EXPECT_EQ(NoteTexts(form->OverlaySig), QStringList{"Butterworth n=4, fc=5 MHz"});
    EXPECT_EQ(NoteTexts(form->OverlaySample),
              (QStringList{"Butterworth n=4, fc=5 MHz", "3 bit: step 1.25 V, SQNR 19.8 dB",
                           "quantisation error"}));
    form->SetChain(ChainOf(fkBessel, 2, 12.5, 8));
    EXPECT_EQ(NoteTexts(form->OverlaySample),
              (QStringList{"Bessel n=2, fc=12.5 MHz", "8 bit: step 39.1 mV, SQNR 49.9 dB",
                           "quantisation error, magnified 100 times"}));

    // Off again: the designed charts and the designed data.
    form->SetChain({});
    EXPECT_TRUE(PixelsOfColor(form->RCSig->ScreenImage(), kFiltered).empty());
    EXPECT_TRUE(PixelsOfColor(form->RCSample->ScreenImage(), kError).empty());
    EXPECT_TRUE(form->OverlaySig->Notes().empty());
    EXPECT_TRUE(form->OverlaySample->Notes().empty());
    const TRunData back = form->DrawnData();
    ASSERT_EQ(back.Sampled.size(), plain.Sampled.size());
    for (std::size_t k = 0; k < plain.Sampled.size(); ++k)
        ASSERT_EQ(back.Sampled[k].Volts, plain.Sampled[k].Volts);
}

TEST(ChainWindow, WindowNamedUnderTheSpectra) {
    auto form = Drawn(sfSine, 10);
    const QString caption = form->RCSpecSig->Caption();
    const QString axis = form->RCSpecSig->Scale1X()->Caption();
    ASSERT_EQ(axis, "Frequency [MHz]");
    form->SetChain(ChainOf(fkNone, 4, 10, 0, fwCos2));
    EXPECT_EQ(form->RCSpecSig->Scale1X()->Caption(), "Frequency [MHz]  (Window: Hann)");
    EXPECT_EQ(form->RCSpecSample->Scale1X()->Caption(), "Frequency [MHz]  (Window: Hann)");
    EXPECT_EQ(form->RCSpecSig->Caption(), caption);
    // Hann spreads the 4 MHz line to 3 and 5 MHz at a quarter of its power.
    const TRunData d = form->DrawnData();
    EXPECT_NEAR(d.Spectrum[3].Power, 32768, 1e-6);
    EXPECT_NEAR(d.Spectrum[2].Power, 32768.0 / 4, 1e-6);
    EXPECT_NEAR(d.SampledSpectrum[4].Power / d.SampledSpectrum[3].Power, 0.25, 0.01);
    TChainSettings kaiser = ChainOf(fkNone, 4, 10, 0, fwKaiser);
    kaiser.KaiserBeta = 6;
    form->SetChain(kaiser);
    EXPECT_EQ(form->RCSpecSig->Scale1X()->Caption(), "Frequency [MHz]  (Window: Kaiser, beta 6)");
    form->SetChain({});
    EXPECT_EQ(form->RCSpecSig->Scale1X()->Caption(), axis);
    EXPECT_EQ(form->RCSpecSample->Scale1X()->Caption(), axis);
}

TEST(ChainWindow, SetChainKeepsValuesInRange) {
    auto form = Drawn(sfSine, 10);
    TChainSettings wild = ChainOf(fkButterworth, 12, 900, 40);
    wild.KaiserBeta = -3;
    wild.Window = TFastFourierWgtWin(42);
    form->SetChain(wild);
    const TChainSettings c = form->Chain();
    EXPECT_EQ(c.Filter.Order, 8);
    EXPECT_EQ(c.Filter.CutoffMHz, 500);
    EXPECT_EQ(c.Bits, 0);
    EXPECT_EQ(c.Window, fwRectangle);
    EXPECT_EQ(c.KaiserBeta, kDefaultKaiserBeta);
    wild.Filter.Kind = TFilterKind(7);
    wild.Filter.CutoffMHz = NAN;
    form->SetChain(wild);
    EXPECT_FALSE(form->Chain().Filter.Active());
}

TEST(ChainWindow, PanelFollowsTheWindowBothWays) {
    auto form = Drawn(sfSine, 10);
    std::unique_ptr<TChainPanel> panel(form->CreateChainPanel());
    // The window's texts: no marker left, the window names from the table.
    for (QLabel* l : panel->findChildren<QLabel*>()) EXPECT_FALSE(l->text().startsWith("BF_"));
    EXPECT_EQ(panel->Window->itemText(2), "Hann");
    EXPECT_FALSE(panel->FilterOrder->isEnabled());
    EXPECT_FALSE(panel->KaiserBeta->isEnabled());
    EXPECT_EQ(panel->Resolution->text(), "-");
    // Every field is named by a label (what a screen reader says of it), read-outs included.
    QSet<QWidget*> named;
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->buddy()) named << l->buddy();
    for (QWidget* field :
         std::initializer_list<QWidget*>{panel->FilterKind, panel->FilterOrder, panel->Cutoff,
                                         panel->Bits, panel->Window, panel->KaiserBeta})
        EXPECT_TRUE(named.contains(field)) << field->metaObject()->className();
    EXPECT_EQ(panel->Resolution->accessibleName(), "Resolution");
    EXPECT_EQ(panel->Sqnr->accessibleName(), "SQNR (theoretical)");

    const int runs = form->RunCount();
    panel->FilterKind->setCurrentIndex(2); // Bessel
    panel->FilterOrder->setValue(6);
    panel->Cutoff->setValue(20);
    panel->Bits->setCurrentIndex(8);
    panel->Window->setCurrentIndex(int(fwKaiser));
    panel->KaiserBeta->setValue(3.5);
    EXPECT_EQ(form->RunCount(), runs + 6); // every change is drawn at once
    const TSimSettings& s = form->LastRun().Settings;
    EXPECT_EQ(s.Filter.Kind, fkBessel);
    EXPECT_EQ(s.Filter.Order, 6);
    EXPECT_EQ(s.Filter.CutoffMHz, 20);
    EXPECT_EQ(s.Bits, 8);
    EXPECT_EQ(s.Window, fwKaiser);
    EXPECT_EQ(s.KaiserBeta, 3.5);
    EXPECT_EQ(panel->Resolution->text(), "39.1 mV");
    EXPECT_EQ(panel->Sqnr->text(), "49.92 dB");
    EXPECT_TRUE(panel->KaiserBeta->isEnabled());
    EXPECT_TRUE(panel->ShowFiltered->isEnabled());

    // The window's chain set elsewhere shows in the panel without a second run.
    const int before = form->RunCount();
    form->SetChain(ChainOf(fkButterworth, 2, 1.5, 16, fwFlatTop));
    EXPECT_EQ(form->RunCount(), before + 1);
    EXPECT_EQ(panel->Chain(), form->Chain());
    EXPECT_EQ(panel->Resolution->text(), "0.153 mV");
    EXPECT_FALSE(panel->KaiserBeta->isEnabled());

    // Its check boxes are the display options.
    panel->ShowError->setChecked(true);
    EXPECT_TRUE(form->Options->QuantisationError());
    form->Options->SetFilteredCurve(true);
    EXPECT_TRUE(panel->ShowFiltered->isChecked());
    form->Options->Reset();
    EXPECT_FALSE(panel->ShowError->isChecked());
}

TEST(ChainWindow, ChartMenusOfferTheDisplayOptions) {
    auto form = Drawn(sfSine, 10);
    TChartTools* tools = form->ToolsSample;
    ASSERT_TRUE(tools->AliasCurveAction() && tools->ImagesAction());
    tools->AliasCurveAction()->trigger();
    EXPECT_TRUE(form->Options->AliasCurve());
    tools->ImagesAction()->trigger();
    EXPECT_TRUE(form->Options->Images());
    tools->SampleStyleAction(smDots)->trigger();
    EXPECT_EQ(form->Options->SampleStyle(), smDots);
    // Every chart's menu follows the options.
    EXPECT_TRUE(form->ToolsSig->SampleStyleAction(smDots)->isChecked());
    EXPECT_FALSE(form->ToolsSig->SampleStyleAction(smTicks)->isChecked());
    EXPECT_TRUE(form->ToolsSpecSig->AliasCurveAction()->isChecked());
    EXPECT_EQ(tools->AliasCurveAction()->text(), "Alias Sine");
    EXPECT_EQ(tools->SampleStyleAction(smStems)->text(), "Stems");
}
