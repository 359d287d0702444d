// Options for pictures of the handbook: --max-frequency narrows the spectra's frequency axis to
// 0..MHZ (their home view, kept from run to run), and --render-experiment draws the Experiment
// window of a run and ends.
#include "AppTestSupport.h"
#include "app/ChartTools.h"
#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/StartOptions.h"
#include "rchart/RChart.h"
#include "simulation/Signals.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

TCommandLine Parse(QStringList args) {
    args.prepend(QStringLiteral("sampling-theorem"));
    return ParseCommandLine(args);
}

// A window as a scripted run builds it; the command line is applied before the first show, as
// the program entry does.
std::unique_ptr<TForm1> Window(const QStringList& args, int signal = sfSine, int period = 100) {
    TFormStart start;
    start.MultiStart = true;
    auto form = std::make_unique<TForm1>(start);
    form->ShowAboutModal = nullptr;
    form->ApplyStartOptions(signal, period, true);
    ApplyCommandLine(*form, Parse(args), false);
    form->FormShow(form.get());
    return form;
}

} // namespace

TEST(PictureOptions, ParsingAcceptsTheRangeAndNamesEveryMistake) {
    const TCommandLine none = Parse({});
    EXPECT_FALSE(none.MaxFrequency.has_value());
    EXPECT_TRUE(none.RenderExperimentFile.isEmpty());
    EXPECT_FALSE(none.Scripted());

    const std::pair<const char*, double> accepted[] = {
        {"1", 1}, {"20", 20}, {"12.5", 12.5}, {" 20 ", 20}, {"100", 100}};
    for (const auto& [given, mhz] : accepted) {
        const TCommandLine cl = Parse({"--max-frequency", given});
        EXPECT_TRUE(cl.Error.isEmpty()) << given << ": " << cl.Error.toStdString();
        EXPECT_EQ(cl.MaxFrequency, mhz) << given;
        // Not a run that ends by itself: the window opens with the narrower axis.
        EXPECT_FALSE(cl.Scripted());
    }

    // Each mistake: one line naming the option and what was given.
    const std::pair<QStringList, QStringList> rejected[] = {
        {{"--max-frequency", "0"}, {"--max-frequency", "\"0\"", "1 to 100"}},
        {{"--max-frequency", "0.99"}, {"--max-frequency", "0.99"}},
        {{"--max-frequency", "100.5"}, {"--max-frequency", "100.5"}},
        {{"--max-frequency", "-20"}, {"--max-frequency", "-20"}},
        {{"--max-frequency", "20 MHz"}, {"--max-frequency", "20 MHz"}},
        {{"--max-frequency", "nan"}, {"--max-frequency", "nan"}},
        {{"--max-frequency", "inf"}, {"--max-frequency", "inf"}},
        {{"--max-frequency"}, {"--max-frequency", "needs a value"}},
        {{"--render-experiment"}, {"--render-experiment", "needs a value"}},
        {{"--render-experiment", ""}, {"--render-experiment", "needs a value"}},
        {{"--render-experiment", "window.tif"}, {"window.tif", "\"tif\"", "png"}},
    };
    for (const auto& [args, named] : rejected) {
        const TCommandLine cl = Parse(args);
        EXPECT_FALSE(cl.ErrorKey.isEmpty()) << args.join(' ').toStdString();
        EXPECT_FALSE(cl.Error.contains('\n')) << cl.Error.toStdString();
        for (const QString& part : named)
            EXPECT_TRUE(cl.Error.contains(part))
                << args.join(' ').toStdString() << ": " << cl.Error.toStdString();
    }

    const TCommandLine picture = Parse({"--render-experiment", "window.PNG", "--period", "100"});
    EXPECT_TRUE(picture.Error.isEmpty()) << picture.Error.toStdString();
    EXPECT_EQ(picture.RenderExperimentFile, QStringLiteral("window.PNG"));
    EXPECT_TRUE(picture.Scripted());
}

TEST(PictureOptions, TheSpectraKeepTheirNarrowerAxisAsHomeView) {
    const auto narrow = Window({"--max-frequency", "20"});
    for (TChartTools* tools : {narrow->ToolsSpecSig, narrow->ToolsSpecSample}) {
        SCOPED_TRACE(tools->Chart()->objectName().toStdString());
        EXPECT_EQ(tools->CurrentView().XLow, 0);
        EXPECT_EQ(tools->CurrentView().XHigh, 20);
        EXPECT_EQ(tools->HomeView().XHigh, 20);
    }
    // The time charts are not the option's.
    for (TChartTools* tools : {narrow->ToolsSig, narrow->ToolsSample})
        EXPECT_EQ(tools->CurrentView().XHigh, 1000);

    // New runs keep the axis; a zoom is undone to it, not to the designed 100 MHz.
    narrow->SBarSampleFreq->setValue(200);
    narrow->ToolsSpecSample->ZoomAbout(4, 1);
    ASSERT_LT(narrow->ToolsSpecSample->CurrentView().XHigh, 20);
    narrow->ToolsSpecSample->ResetView();
    EXPECT_EQ(narrow->ToolsSpecSample->CurrentView().XHigh, 20);
    narrow->SBarSampleFreq->setValue(100);
    EXPECT_EQ(narrow->ToolsSpecSig->CurrentView().XHigh, 20);
    EXPECT_EQ(narrow->ToolsSpecSample->CurrentView().XHigh, 20);

    // Given to a window that has drawn already (a second start hands its options over), the
    // axis follows at once.
    ApplyCommandLine(*narrow, Parse({"--max-frequency", "50"}), false);
    EXPECT_EQ(narrow->ToolsSpecSig->CurrentView().XHigh, 50);
    EXPECT_EQ(narrow->ToolsSpecSample->HomeView().XHigh, 50);
}

TEST(PictureOptions, TheDesignedTopDrawsTheDesignedWindow) {
    // The designed 100 MHz given as the option draws the window pixel for pixel as without it;
    // a narrower axis draws another one (so the comparison can fail).
    const QImage designed = Window({})->RenderToImage();
    ASSERT_FALSE(designed.isNull());
    EXPECT_EQ(Window({"--max-frequency", "100"})->RenderToImage(), designed);
    const auto narrow = Window({"--max-frequency", "20"});
    EXPECT_NE(narrow->RenderToImage(), designed);
    // Back to 100 MHz, the same window again.
    ApplyCommandLine(*narrow, Parse({"--max-frequency", "100"}), false);
    EXPECT_EQ(narrow->RenderToImage(), designed);
}

TEST(PictureOptions, RenderExperimentDrawsTheFilledWindowAndNothingElse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto picture = [&dir](const QString& name, const QStringList& args) {
        QString err;
        const QString file = dir.filePath(name);
        EXPECT_EQ(RunProgramIn(dir.path(), args + QStringList{"--render-experiment", file}, &err),
                  0)
            << err.toStdString();
        return QImage(file);
    };
    const QImage sine = picture("sine.png", {"--signal", "Sine", "--period", "100"});
    ASSERT_FALSE(sine.isNull());
    // The Experiment window, not the main window of its fixed size.
    const QImage window = picture("window.png", {"--signal", "Sine", "--period", "100"});
    EXPECT_EQ(window, sine); // the same run, the same picture
    EXPECT_NE(sine.size(), QSize(850, 616));
    EXPECT_GT(sine.height(), 300);
    // What the run chose shows in the window's controls.
    EXPECT_NE(picture("period.png", {"--signal", "Sine", "--period", "125"}), sine);
    EXPECT_NE(picture("frequency.png", {"--signal", "Sine", "--frequency", "6", "--period", "100"}),
              sine);
    // Only the pictures asked for; the user's settings untouched.
    QStringList written = QDir(dir.path()).entryList(QDir::Files);
    written.sort();
    EXPECT_EQ(written, QStringList({"frequency.png", "period.png", "sine.png", "window.png"}));
    EXPECT_FALSE(QFile::exists(dir.filePath(".config/SamplingTheorem/sampling-theorem.conf")));

    // A folder that does not exist: one line, exit 2, nothing written.
    QString err;
    EXPECT_EQ(
        RunProgramIn(dir.path(), {"--render-experiment", dir.filePath("missing/e.png")}, &err), 2);
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("missing/e.png")) << err.toStdString();
    EXPECT_FALSE(QDir(dir.filePath("missing")).exists());
}
