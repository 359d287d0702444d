// A second start's command line reaching the window that is open already: read as a start reads
// it, only what it names changes, a window that has drawn redraws at once, and nothing of it is
// written to the user's settings.
#include "app/AboutBox.h"
#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/StartOptions.h"
#include "app/TeachingOptions.h"
#include "hostlink/DemonClient.h"
#include "numlab/NumLab.h"
#include "simulation/Simulation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SecondStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(top.isValid());
        ASSERT_TRUE(settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        TkdbCustomDemon::SetExecutablePath(Exe());
        TkdbCustomDemon::SetCommandLine({Exe()});
    }
    void TearDown() override {
        TkdbCustomDemon::SetExecutablePath(QString());
        TkdbCustomDemon::SetCommandLine({});
    }
    QString Exe() const { return top.filePath(QStringLiteral("sampling-theorem")); }

    // A window as the program builds it for an interactive start with these arguments.
    std::unique_ptr<TForm1> Window(const QStringList& args = {}) {
        TFormStart start;
        start.MultiStart = true; // two windows in one test process
        auto form = std::make_unique<TForm1>(start);
        form->ShowAboutModal = [](TFrmAbout&) {};
        const TCommandLine cl = ParseCommandLine(QStringList{Exe()} + args);
        EXPECT_EQ(cl.Error, QString());
        form->LoadTeachingOptions();
        ApplyCommandLine(*form, cl, true);
        return form;
    }
    // What the client does when another start hands over its parameters.
    static void Hand(TForm1& form, const QStringList& args) {
        form.cliDemon->Params = QStringList{QStringLiteral("/elsewhere/sampling-theorem")} + args;
        form.cliDemon->OnParamsChange(form.cliDemon);
    }
    static bool StoredOptionsAllOff() {
        TTeachingOptions stored;
        stored.LoadFromUserSettings();
        return stored.AllOff();
    }

    QTemporaryDir top;
    QTemporaryDir settings;
};

} // namespace

TEST_F(SecondStartTest, TheOpenWindowShowsWhatTheSecondStartAsksFor) {
    auto open = Window();
    open->FormShow(open.get());
    ASSERT_EQ(open->RunCount(), 1);

    const QStringList args{"--signal",      "chirp",  "--period",  "25",      "--no-markers",
                           "--reconstruct", "linear", "--nyquist", "--alias", "--db"};
    Hand(*open, args);
    EXPECT_EQ(open->CBoxSignalForm->currentIndex(), 4);
    EXPECT_EQ(open->SBarSampleFreq->value(), 25);
    EXPECT_DOUBLE_EQ(open->NLabSampleTime->Value(), 25);
    EXPECT_DOUBLE_EQ(open->NLabSampleFreq->Value(), 40);
    EXPECT_FALSE(open->CBoxShowSamples->isChecked());
    EXPECT_EQ(open->Options->Reconstruction(), rkLinear);
    EXPECT_TRUE(open->Options->NyquistMarker() && open->Options->AliasReadout() &&
                open->Options->PowerInDb());
    // Drawn at once, and exactly as a window started with those options draws.
    EXPECT_GT(open->RunCount(), 1);
    auto fresh = Window(args);
    fresh->FormShow(fresh.get());
    EXPECT_EQ(open->RenderToImage(), fresh->RenderToImage());
    // Options that came with a start are not stored; the user's own changes are.
    EXPECT_TRUE(StoredOptionsAllOff());
    open->Options->SetAliasReadout(false);
    EXPECT_FALSE(StoredOptionsAllOff());
}

TEST_F(SecondStartTest, OnlyWhatTheSecondStartNamesChanges) {
    auto open = Window({"--signal", "sinc", "--period", "40", "--nyquist"});
    open->FormShow(open.get());
    const int runs = open->RunCount();

    // Nothing named: the window only comes to the front.
    Hand(*open, {});
    EXPECT_EQ(open->RunCount(), runs);
    Hand(*open, {"--alias"});
    EXPECT_EQ(open->CBoxSignalForm->currentIndex(), 3);
    EXPECT_EQ(open->SBarSampleFreq->value(), 40);
    EXPECT_TRUE(open->CBoxShowSamples->isChecked());
    EXPECT_TRUE(open->Options->NyquistMarker());
    EXPECT_TRUE(open->Options->AliasReadout());
    Hand(*open, {"--period", "7"});
    EXPECT_EQ(open->CBoxSignalForm->currentIndex(), 3);
    EXPECT_EQ(open->SBarSampleFreq->value(), 7);
    // A command line with a mistake changes nothing, not even its good part; options that are
    // not the window's (pictures, another language) are left to a start of their own.
    const QImage before = open->RenderToImage();
    for (const QStringList& args :
         {QStringList{"--signal", "chirp", "--period", "500"}, QStringList{"--bogus", "--db"},
          QStringList{"--language", "de", "--render", "x.png", "--render-about", "y.png"}}) {
        Hand(*open, args);
        EXPECT_EQ(open->RenderToImage(), before) << args.join(' ').toStdString();
    }
}

// The chain around the sampler: a second start sets the parts it names and leaves the others as
// the window has them; the chain draws as in a window started with it, and is never stored.
TEST_F(SecondStartTest, TheChainPartsNamedAreSetTheOthersKept) {
    auto open = Window({"--signal", "sawtooth", "--period", "40"});
    open->FormShow(open.get());
    Hand(*open, {"--filter", "bessel:4:12.5", "--window", "hann", "--images"});
    EXPECT_EQ(open->Chain().Filter, (TFilterSettings{fkBessel, 4, 12.5}));
    EXPECT_EQ(open->Chain().Window, fwCos2);
    EXPECT_EQ(open->Chain().Bits, 0);
    EXPECT_TRUE(open->Options->Images());
    Hand(*open, {"--bits", "6"});
    EXPECT_EQ(open->Chain().Filter, (TFilterSettings{fkBessel, 4, 12.5}));
    EXPECT_EQ(open->Chain().Window, fwCos2);
    EXPECT_EQ(open->Chain().Bits, 6);
    EXPECT_EQ(open->LastRun().Settings.Bits, 6);
    auto fresh = Window({"--signal", "sawtooth", "--period", "40", "--filter", "bessel:4:12.5",
                         "--window", "hann", "--images", "--bits", "6"});
    fresh->FormShow(fresh.get());
    EXPECT_EQ(open->RenderToImage(), fresh->RenderToImage());
    EXPECT_TRUE(StoredOptionsAllOff());
}

TEST_F(SecondStartTest, BeforeTheFirstShowTheOptionsAreWhatItDraws) {
    // The first window still waits in its about box: the second start's options are what the
    // first drawing shows.
    auto open = Window({"--period", "50"});
    Hand(*open, {"--signal", "Sawtooth", "--db"});
    EXPECT_EQ(open->RunCount(), 0);
    open->FormShow(open.get());
    EXPECT_EQ(open->RunCount(), 1);
    auto fresh = Window({"--period", "50", "--signal", "Sawtooth", "--db"});
    fresh->FormShow(fresh.get());
    EXPECT_EQ(open->CBoxSignalForm->currentIndex(), 2);
    EXPECT_EQ(open->RenderToImage(), fresh->RenderToImage());
}

TEST_F(SecondStartTest, TheWindowComesToTheFront) {
    auto open = Window();
    open->show();
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(other.isActiveWindow());
    Hand(*open, {"--period", "20"});
    QApplication::processEvents();
    EXPECT_TRUE(open->isActiveWindow());
    EXPECT_EQ(open->SBarSampleFreq->value(), 20);
}
