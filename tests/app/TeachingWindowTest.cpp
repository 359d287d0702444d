// The teaching extras inside the main window: every option off leaves the designed window, the
// options reach the charts and the read-out, the data stay linear in decibel mode, the menus
// speak the window's language, and the options survive a restart.
#include "AppTestSupport.h"
#include "app/AboutBox.h"
#include "app/ChartTools.h"
#include "app/ChartToolsOverlay.h"
#include "app/CommandLine.h"
#include "app/CsvExport.h"
#include "app/MainForm.h"
#include "app/TeachingOptions.h"
#include "common/TestSupport.h"
#include "fourier/FastFourier.h"
#include "hostlink/DemonClient.h"
#include "numlab/NumLab.h"
#include "rchart/RChart.h"
#include "simulation/Reconstruction.h"
#include "simulation/Signals.h"
#include "simulation/Simulation.h"
#include "simulation/SpectrumMath.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

void AllOn(TTeachingOptions& o) {
    o.SetReconstruction(rkSinc);
    o.SetNyquistMarker(true);
    o.SetAliasReadout(true);
    o.SetPowerInDb(true);
    o.SetMouseMode(maPan);
    o.SetAliasCurve(true);
    o.SetImages(true);
    o.SetSampleStyle(smStems);
    o.SetFilteredCurve(true);
    o.SetQuantisationError(true);
}

// Every element of the chain on.
TChainSettings FullChain() {
    TChainSettings c;
    c.Filter.Kind = fkBessel;
    c.Filter.Order = 5;
    c.Filter.CutoffMHz = 12;
    c.Bits = 6;
    c.Window = fwKaiser;
    c.KaiserBeta = 4;
    return c;
}

// Every action of a menu and its sub-menus.
void CollectActions(const QMenu* menu, QList<QAction*>& out) {
    for (QAction* a : menu->actions()) {
        out << a;
        if (a->menu()) CollectActions(a->menu(), out);
    }
}

} // namespace

TEST(TeachingWindow, AllOptionsOffLeaveTheDesignedWindow) {
    struct Case {
        int signal, period;
    };
    const Case cases[] = {{sfSine, 10}, {sfSine, 125}, {sfChirp, 37}, {sfSawtooth, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        auto form = Drawn(c.signal, c.period);
        ASSERT_TRUE(form->Options->AllOff());
        EXPECT_FALSE(form->NLabAlias->isVisibleTo(form.get()));
        const QImage withTools = form->RenderToImage();
        const TRunData data = form->DrawnData();

        // The same window with the overlays unhooked from the charts draws the same pixels.
        for (TRChart* chart : {form->RCSig, form->RCSample, form->RCSpecSig, form->RCSpecSample})
            chart->OnDataRendered = nullptr;
        form->RecalcAndShow();
        EXPECT_EQ(form->RenderToImage(), withTools);

        // Every option and the whole chain on and off again leave no trace: axes, items,
        // captions, read-outs, pixels.
        auto again = Drawn(c.signal, c.period);
        AllOn(*again->Options);
        again->SetChain(FullChain());
        EXPECT_NE(again->RenderToImage(), withTools);
        again->Options->Reset();
        again->SetChain({});
        EXPECT_EQ(again->RenderToImage(), withTools);
        EXPECT_EQ(again->RCSig->ItemCount(), form->RCSig->ItemCount());
        const TRunData back = again->DrawnData();
        EXPECT_EQ(back.Spectrum.size(), data.Spectrum.size());
        for (std::size_t i = 0; i < data.SampledSpectrum.size(); ++i)
            ASSERT_EQ(back.SampledSpectrum[i].Power, data.SampledSpectrum[i].Power) << i;
    }
}

TEST(TeachingWindow, AliasReadoutFollowsThePeriod) {
    auto form = Drawn();
    form->Options->SetAliasReadout(true);
    EXPECT_TRUE(form->NLabAlias->isVisibleTo(form.get()));
    EXPECT_EQ(form->NLabAlias->geometry(), QRect(481, 4, 360, 23));
    EXPECT_EQ(form->NLabAlias->geometry().y(), form->NLabSampleFreq->geometry().y());
    struct Case {
        int signal, period;
        double mhz;
    };
    // The original's strongest line folded into 0..fs/2, |f - fs round(f / fs)|: "Sine" at
    // 4 MHz is itself while fs >= 8 MHz, then fs - 4 MHz, also where the sampled spectrum's
    // strongest line says 4 (126 ns) or where every sample is zero (125 ns). The sawtooth's
    // 4 MHz line stays at 4 at 100 ns, and a band sampled fast (Sinc at 3 ns) is not folded.
    const Case cases[] = {{sfSine, 10, 4},
                          {sfSine, 100, 4},
                          {sfSine, 124, 4},
                          {sfSine, 125, 4},
                          {sfSine, 126, 1000.0 / 126 - 4},
                          {sfSine, 140, 1000.0 / 140 - 4},
                          {sfSine, 150, 1000.0 / 150 - 4},
                          {sfSine, 200, 1},
                          {sfSawtooth, 100, 4},
                          {sfSawtooth, 150, 1000.0 / 150 - 4},
                          {sfSinc, 3, 0},
                          {sfSine, 10, 4}};
    for (bool db : {false, true}) {
        form->Options->SetPowerInDb(db);
        for (const Case& c : cases) {
            form->CBoxSignalForm->setCurrentIndex(c.signal);
            form->SBarSampleFreq->setValue(c.period);
            SCOPED_TRACE(c.period);
            ASSERT_TRUE(form->LastRun().Strongest);
            const double line = form->LastRun().Strongest->MHz;
            EXPECT_FALSE(form->NLabAlias->Empty());
            EXPECT_NEAR(form->NLabAlias->Value(), c.mhz == 0 ? line : c.mhz, 1e-12);
            EXPECT_EQ(form->NLabAlias->RightText(),
                      QStringLiteral("MHz, the %1 MHz line folded").arg(line));
        }
    }
    form->Options->SetAliasReadout(false);
    EXPECT_FALSE(form->NLabAlias->isVisibleTo(form.get()));
}

TEST(TeachingWindow, NyquistMarkerOnBothSpectra) {
    auto form = Drawn();
    form->Options->SetNyquistMarker(true);
    // The two spectra differ by one pixel in width: the column comes from each one's plot area.
    ASSERT_EQ(form->RCSpecSig->Geometry().PlotW(), 386);
    ASSERT_EQ(form->RCSpecSample->Geometry().PlotW(), 385);
    struct Case {
        int period;
        double fraction; // fs/2 as a part of the 0..100 MHz axis; beyond 1: no marker
    };
    const Case cases[] = {{10, 0.5}, {200, 0.025}, {37, 500.0 / 37 / 100},
                          {5, 1},    {4, 1.25},    {1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        form->SBarSampleFreq->setValue(c.period);
        for (TChartOverlay* o : {form->OverlaySpecSig, form->OverlaySpecSample}) {
            const TChartGeometry g = o->Chart()->Geometry();
            const int column =
                c.fraction > 1 ? -1 : g.LRim + int(std::lround(g.PlotW() * c.fraction));
            EXPECT_DOUBLE_EQ(o->NyquistMHz(), 500.0 / c.period);
            // Where the chart maps the frequency (as it does the bars), which rounds a half
            // pixel either way.
            int px = 0, py = 0;
            o->Chart()->DataToPixel(1, 500.0 / c.period, 0, px, py);
            if (column < 0) {
                EXPECT_EQ(o->MarkerColumn(), -1);
            } else {
                EXPECT_EQ(o->MarkerColumn(), px);
                EXPECT_LE(std::abs(o->MarkerColumn() - column), 1);
            }
            const auto marker =
                PixelsOfColor(o->Chart()->ScreenImage(), TChartOverlay::kNyquistColor);
            if (column < 0) {
                EXPECT_TRUE(marker.empty());
                continue;
            }
            if (c.fraction >= 1) continue; // under the frame
            int inColumn = 0;
            for (const auto& [x, y] : marker) inColumn += x == o->MarkerColumn();
            EXPECT_GT(inColumn, 40); // a dashed line down the plot area
        }
    }
    form->Options->SetNyquistMarker(false);
    EXPECT_TRUE(
        PixelsOfColor(form->RCSpecSig->ScreenImage(), TChartOverlay::kNyquistColor).empty());
}

TEST(TeachingWindow, ReconstructionOverTheSampledSignal) {
    auto form = Drawn(sfSine, 200);
    const auto none =
        PixelsOfColor(form->RCSample->ScreenImage(), TChartOverlay::kReconstructionColor);
    EXPECT_TRUE(none.empty());
    for (TReconstructionKind kind : {rkSinc, rkLinear}) {
        form->Options->SetReconstruction(kind);
        EXPECT_EQ(form->OverlaySample->Reconstruction(), kind);
        EXPECT_GT(PixelsOfColor(form->RCSample->ScreenImage(), TChartOverlay::kReconstructionColor)
                      .size(),
                  300U);
    }
    // The items (and so the CSV data) are the held signal alone.
    const TRunData d = form->DrawnData();
    EXPECT_EQ(d.Sampled.size(), std::size_t(form->FFT1->SpectrumSize()));
    form->Options->SetReconstruction(rkNone);
    EXPECT_TRUE(
        PixelsOfColor(form->RCSample->ScreenImage(), TChartOverlay::kReconstructionColor).empty());
}

TEST(TeachingWindow, DecibelsAreDrawnButTheDataStayLinear) {
    auto form = Drawn(sfThreeTermSine, 37);
    const TRunData linear = form->DrawnData();
    const QByteArray csvLinear = form->ToolsSpecSample->CsvData();
    const double linearHigh = form->RCSpecSample->Scale1Y()->RangeHigh();
    const QString storedCaption = form->RCSpecSample->Scale1Y()->Caption();
    form->Options->SetPowerInDb(true);
    // In decibels both spectra show their power axis, with room for its labels.
    for (TRChart* c : {form->RCSpecSig, form->RCSpecSample}) {
        EXPECT_TRUE(c->Scale1Y()->Visible());
        EXPECT_GT(c->LRim(), 20);
        EXPECT_FALSE(c->Scale1Y()->Caption().contains("BF_"));
    }
    EXPECT_DOUBLE_EQ(form->RCSpecSample->Scale1Y()->RangeLow(), kDbFloor);
    EXPECT_DOUBLE_EQ(form->RCSpecSample->Scale1Y()->RangeHigh(),
                     DbAxisRange(form->FFT1->MaxPower()).High);
    const TChartView home = form->ToolsSpecSample->HomeView();
    EXPECT_DOUBLE_EQ(home.YLow, kDbFloor);
    // The bars stand on the floor and reach the power in dB.
    const TChartItem& first = form->RCSpecSample->Item(0);
    EXPECT_DOUBLE_EQ(first.Y1, kDbFloor);
    EXPECT_DOUBLE_EQ(first.Y2, PowerToDb(linear.SampledSpectrum[0].Power));

    const TRunData inDb = form->DrawnData();
    ASSERT_EQ(inDb.SampledSpectrum.size(), linear.SampledSpectrum.size());
    for (std::size_t i = 0; i < linear.SampledSpectrum.size(); ++i) {
        ASSERT_EQ(inDb.SampledSpectrum[i].Line, linear.SampledSpectrum[i].Line);
        ASSERT_EQ(inDb.SampledSpectrum[i].MHz, linear.SampledSpectrum[i].MHz);
        ASSERT_EQ(inDb.SampledSpectrum[i].Power, linear.SampledSpectrum[i].Power) << i;
        ASSERT_EQ(inDb.Spectrum[i].Power, linear.Spectrum[i].Power) << i;
    }
    EXPECT_EQ(form->ToolsSpecSample->CsvData(), csvLinear);

    form->Options->SetPowerInDb(false);
    for (TRChart* c : {form->RCSpecSig, form->RCSpecSample}) {
        EXPECT_FALSE(c->Scale1Y()->Visible());
        EXPECT_EQ(c->LRim(), 20);
    }
    EXPECT_EQ(form->RCSpecSample->Scale1Y()->Caption(), storedCaption);
    EXPECT_EQ(form->RCSpecSample->Scale1Y()->RangeLow(), 0);
    EXPECT_DOUBLE_EQ(form->RCSpecSample->Scale1Y()->RangeHigh(), linearHigh);
}

TEST(TeachingWindow, ResetViewReturnsToTheLatestRun) {
    auto form = Drawn();
    form->ToolsSpecSig->ZoomBy(4);
    form->ToolsSig->ZoomBy(2);
    EXPECT_TRUE(form->ToolsSpecSig->ViewChanged());
    form->SBarSampleFreq->setValue(50);
    form->ToolsSpecSig->ResetView();
    form->ToolsSig->ResetView();
    const TChartView spectrum = form->ToolsSpecSig->CurrentView();
    EXPECT_EQ(spectrum.XLow, 0);
    EXPECT_EQ(spectrum.XHigh, 100);
    EXPECT_EQ(spectrum.YLow, 0);
    EXPECT_DOUBLE_EQ(spectrum.YHigh, form->RCSpecSig->Scale1Y()->RangeHigh());
    EXPECT_EQ(form->ToolsSig->CurrentView(), (TChartView{0, 1000, -5, 5}));
    // The suggested file names.
    for (auto [tools, base] : {std::pair{form->ToolsSig, "signal"},
                               {form->ToolsSpecSig, "spectrum"},
                               {form->ToolsSample, "sampled"},
                               {form->ToolsSpecSample, "sampled-spectrum"}}) {
        QString suggested;
        tools->FileChooser = [&](QWidget*, const QString&, const QString& s, const QString&) {
            suggested = s;
            return QString();
        };
        EXPECT_FALSE(tools->ExportCsvWithDialog());
        EXPECT_EQ(QFileInfo(suggested).fileName(), QString::fromLatin1(base) + ".csv");
    }
}

TEST(TeachingWindow, ZoomFollowsTheUser) {
    auto form = Drawn(sfSine, 200); // original strongest at 4 MHz, sampled at 1 MHz
    // From the keyboard a spectrum zooms about its strongest line, which keeps its place.
    form->ToolsSpecSig->ZoomBy(2);
    EXPECT_EQ(form->ToolsSpecSig->CurrentView().XLow, 2);
    EXPECT_EQ(form->ToolsSpecSig->CurrentView().XHigh, 52);
    form->ToolsSpecSample->ZoomBy(4);
    EXPECT_EQ(form->ToolsSpecSample->CurrentView().XLow, 0.75);
    EXPECT_EQ(form->ToolsSpecSample->CurrentView().XHigh, 25.75);
    // A signal chart has no line: about the middle.
    form->ToolsSig->ZoomBy(2);
    EXPECT_EQ(form->ToolsSig->CurrentView(), (TChartView{250, 750, -5, 5}));
    form->ToolsSig->ResetView();

    // The wheel zooms a spectrum about the frequency under the mouse; the signal charts keep it.
    form->ToolsSpecSig->ResetView();
    int px = 0, py = 0;
    form->RCSpecSig->DataToPixel(1, 20, 1, px, py);
    double at = 0, unused = 0;
    form->RCSpecSig->PixelToData(1, px, py, at, unused);
    QWheelEvent wheel(QPointF(px, py), form->RCSpecSig->mapToGlobal(QPointF(px, py)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->RCSpecSig, &wheel);
    const TChartView zoomed = form->ToolsSpecSig->CurrentView();
    EXPECT_NEAR(zoomed.XHigh - zoomed.XLow, 100 / 1.25, 1e-9);
    EXPECT_NEAR((at - zoomed.XLow) / (zoomed.XHigh - zoomed.XLow), at / 100, 1e-9);
    QApplication::sendEvent(form->RCSig, &wheel);
    EXPECT_EQ(form->ToolsSig->CurrentView(), (TChartView{0, 1000, -5, 5}));

    // A menu opened with the mouse zooms about the place it was opened at.
    form->ToolsSpecSig->ResetView();
    form->RCSpecSig->DataToPixel(1, 60, 1, px, py);
    form->RCSpecSig->PixelToData(1, px, py, at, unused);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(px, py),
                           form->RCSpecSig->mapToGlobal(QPoint(px, py)));
    QApplication::sendEvent(form->RCSpecSig, &menu);
    form->ToolsSpecSig->ZoomInAction()->trigger();
    form->ToolsSpecSig->Menu()->hide();
    const TChartView aroundMouse = form->ToolsSpecSig->CurrentView();
    EXPECT_NEAR(aroundMouse.XLow, at - at / 2, 1e-9);
    EXPECT_NEAR(aroundMouse.XHigh, at + (100 - at) / 2, 1e-9);
}

TEST(TeachingWindow, LinkedChartsZoomAndPanTogether) {
    auto form = Drawn(sfChirp, 25);
    // Off (the default): each chart on its own.
    form->ToolsSpecSig->ZoomBy(2);
    EXPECT_EQ(form->ToolsSpecSample->CurrentView().XHigh, 100);
    form->ToolsSpecSig->ResetView();

    form->Options->SetLinkedZoom(true);
    EXPECT_TRUE(form->ToolsSig->LinkZoomAction()->isChecked());
    form->ToolsSig->ZoomAbout(4, 500);
    EXPECT_EQ(form->ToolsSample->CurrentView(), form->ToolsSig->CurrentView());
    // Spectra share the frequency axis but keep their own power axes.
    form->ToolsSpecSample->ZoomAbout(2, 10);
    const TChartView a = form->ToolsSpecSig->CurrentView(),
                     b = form->ToolsSpecSample->CurrentView();
    EXPECT_EQ(a.XLow, b.XLow);
    EXPECT_EQ(a.XHigh, b.XHigh);
    EXPECT_NE(a.YHigh, b.YHigh);
    // A mouse pan reaches the partner through the chart's zoom-and-pan event.
    form->RCSig->SetLayerRange(1, 100, 300, -2, 2);
    form->RCSig->OnZoomPan(form->RCSig);
    EXPECT_EQ(form->ToolsSample->CurrentView(), (TChartView{100, 300, -2, 2}));
    // Reset View goes home together too.
    form->ToolsSample->ResetView();
    EXPECT_EQ(form->ToolsSig->CurrentView(), (TChartView{0, 1000, -5, 5}));
}

TEST(TeachingWindow, AboutBoxAtStartCanBeTurnedOff) {
    struct Case {
        bool option, skip;
        int shown;
    };
    for (const Case c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
        TFormStart start;
        start.MultiStart = true;
        TForm1 form(start);
        auto* about = new TFrmAbout(&form);
        form.FrmAbout = about;
        int shown = 0;
        form.ShowAboutModal = [&](TFrmAbout&) { ++shown; };
        form.Options->SetAboutAtStart(c.option);
        form.SkipAboutAtStart = c.skip;
        form.FormShow(&form);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(form.RunCount(), 1); // drawn either way
        form.BButAboutClick(&form);    // the button still shows it
        EXPECT_EQ(shown, c.shown + 1);
    }
}

// A program directory of its own with the shipped language files, so that the window reads
// the language asked for.
using TeachingLanguageTest = TShippedLanguagesTest;

TEST_F(TeachingLanguageTest, MenusAndReadoutSpeakTheWindowsLanguage) {
    struct Case {
        const char* code;
        const char* save;
        const char* reset;
        const char* zoomIn;
        const char* alias;
        const char* nyquist;
        const char* power;
    };
    const Case cases[] = {
        {"", "Save Picture...", "Reset View", "Zoom In", "f(alias) = ", "fs/2", "Power [dB]"},
        {"de", "Bild speichern...", "Ansicht zur\u00FCcksetzen", "Vergr\u00F6\u00DFern",
         "f(Alias) = ", "fs/2", "Leistung [dB]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TkdbCustomDemon::SetLanguageCode(QString::fromLatin1(c.code));
        auto form = Drawn();
        for (TChartTools* tools : form->AllChartTools()) {
            QList<QAction*> actions;
            CollectActions(tools->Menu(), actions);
            EXPECT_GT(actions.size(), 15);
            for (QAction* a : actions)
                EXPECT_FALSE(a->text().contains("BF_")) << a->text().toStdString();
            EXPECT_EQ(tools->SaveAction()->text(), QString::fromUtf8(c.save));
            EXPECT_EQ(tools->ResetViewAction()->text(), QString::fromUtf8(c.reset));
            EXPECT_EQ(tools->ZoomInAction()->text(), QString::fromUtf8(c.zoomIn));
            EXPECT_EQ(tools->Tr("BF_fs/2"), QString::fromLatin1(c.nyquist));
        }
        EXPECT_EQ(form->NLabAlias->LeftText(), QString::fromLatin1(c.alias));
        form->Options->SetPowerInDb(true);
        EXPECT_EQ(form->RCSpecSig->Scale1Y()->Caption(), QString::fromLatin1(c.power));
    }
}

class TeachingSettingsTest : public TOwnSettingsTest {};

TEST_F(TeachingSettingsTest, OptionsSurviveARestartButSignalAndPeriodDoNot) {
    {
        auto first = Drawn();
        first->LoadTeachingOptions();
        EXPECT_TRUE(first->Options->AllOff()); // nothing stored yet
        first->SetSaveTeachingOptions(true);
        // Chosen from the menus of different charts, as a user does.
        first->ToolsSpecSig->DbAction()->trigger();
        first->ToolsSample->ReconstructionAction(rkLinear)->trigger();
        first->ToolsSpecSample->NyquistAction()->trigger();
        first->ToolsSig->MouseModeAction(maZoomWindPos)->trigger();
        first->ToolsSpecSig->LinkZoomAction()->trigger();
        first->ToolsSig->AboutAtStartAction()->trigger(); // off
        first->CBoxSignalForm->setCurrentIndex(sfChirp);
        first->SBarSampleFreq->setValue(77);
    }
    auto second = Drawn();
    EXPECT_TRUE(second->Options->AllOff()); // a window alone does not read the settings
    second->LoadTeachingOptions();
    EXPECT_TRUE(second->Options->PowerInDb());
    EXPECT_EQ(second->Options->Reconstruction(), rkLinear);
    EXPECT_TRUE(second->Options->NyquistMarker());
    EXPECT_FALSE(second->Options->AliasReadout());
    EXPECT_EQ(second->Options->MouseMode(), maZoomWindPos);
    EXPECT_EQ(second->ToolsSpecSample->MouseMode(), maZoomWindPos);
    EXPECT_TRUE(second->Options->LinkedZoom());
    EXPECT_FALSE(second->Options->AboutAtStart());
    EXPECT_EQ(second->CBoxSignalForm->currentIndex(), sfSine);
    EXPECT_EQ(second->SBarSampleFreq->value(), 10);
    // The loaded options are drawn.
    EXPECT_EQ(second->OverlaySample->Reconstruction(), rkLinear);
    EXPECT_TRUE(second->OverlaySpecSig->NyquistMarker());
    EXPECT_DOUBLE_EQ(second->RCSpecSig->Scale1Y()->RangeLow(), kDbFloor);

    // Without saving switched on (a scripted run), changes stay out of the settings.
    second->Options->Reset();
    TTeachingOptions stored;
    stored.LoadFromUserSettings();
    EXPECT_TRUE(stored.PowerInDb());
}
TEST(TeachingCommandLine, DisplayOptions) {
    const TCommandLine on = ParseCommandLine({"sampling-theorem", "--reconstruct", "Sinc",
                                              "--nyquist", "--alias", "--db", "--render", "x.png"});
    EXPECT_TRUE(on.Error.isEmpty()) << on.Error.toStdString();
    EXPECT_EQ(on.Reconstruct, "sinc");
    EXPECT_TRUE(on.Nyquist && on.Alias && on.Db);
    EXPECT_EQ(ParseCommandLine({"sampling-theorem", "--reconstruct=linear"}).Reconstruct, "linear");
    const TCommandLine off = ParseCommandLine({"sampling-theorem", "--render", "x.png"});
    EXPECT_TRUE(off.Reconstruct.isEmpty());
    EXPECT_FALSE(off.Nyquist || off.Alias || off.Db);
    for (const QStringList& bad :
         {QStringList{"--reconstruct", "cubic"}, QStringList{"--reconstruct", "none"},
          QStringList{"--reconstruct", ""}, QStringList{"--reconstruct"}}) {
        const TCommandLine r = ParseCommandLine(QStringList{"sampling-theorem"} + bad);
        EXPECT_FALSE(r.Error.isEmpty()) << bad.join(' ').toStdString();
        EXPECT_TRUE(r.Error.contains("reconstruct")) << r.Error.toStdString();
        EXPECT_FALSE(r.Error.contains('\n'));
    }
    for (const char* option : {"--reconstruct", "--nyquist", "--alias", "--db"})
        EXPECT_TRUE(off.HelpText.contains(QLatin1String(option))) << option;
}

// Scripted runs: the display options change the picture, leave the CSV data alone, never touch
// the user's settings, and a bad value writes nothing.
TEST(TeachingProgram, ScriptedRunsDrawTheOptionsWithoutUserSettings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath("home");
    ASSERT_TRUE(QDir().mkpath(home));
    auto run = [&](const QStringList& args, QString* err = nullptr) {
        return RunProgramIn(home, args, err);
    };

    ASSERT_TRUE(QDir().mkpath(dir.filePath("plain")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("options")));
    ASSERT_EQ(run({"--period", "200", "--render", dir.filePath("plain.png"), "--export-csv",
                   dir.filePath("plain")}),
              0);
    ASSERT_EQ(
        run({"--period", "200", "--reconstruct", "sinc", "--nyquist", "--alias", "--db", "--render",
             dir.filePath("options.png"), "--export-csv", dir.filePath("options")}),
        0);
    const QImage plain(dir.filePath("plain.png"));
    const QImage options(dir.filePath("options.png"));
    ASSERT_FALSE(plain.isNull());
    ASSERT_EQ(options.size(), plain.size());
    EXPECT_NE(options, plain);
    EXPECT_FALSE(PixelsOfColor(options, TChartOverlay::kReconstructionColor).empty());
    EXPECT_FALSE(PixelsOfColor(options, TChartOverlay::kNyquistColor).empty());
    for (const char* name : {"signal.csv", "sampled.csv", "spectrum.csv", "sampled-spectrum.csv"}) {
        QFile a(dir.filePath(QStringLiteral("plain/") + name));
        QFile b(dir.filePath(QStringLiteral("options/") + name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(a.readAll(), b.readAll()) << name;
    }
    EXPECT_FALSE(QFile::exists(home + "/.config/SamplingTheorem/sampling-theorem.conf"));

    QString err;
    EXPECT_EQ(run({"--reconstruct", "cubic", "--render", dir.filePath("bad.png")}, &err), 2);
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("cubic"));
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.png")));
}
