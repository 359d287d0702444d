// The shipped language files against the program: a tour of every window, chart menu, file
// dialogue and message asks the translation engine for every text the program shows. Started
// without a language file, the engine collects each key it was asked for (as it does for a
// translator's new language file); both shipped files must hold exactly those keys. Started with
// a pseudo translation that marks every value, every text on the screen must carry the mark,
// apart from the few that stay as stored.
#include "app/AboutBox.h"
#include "app/ChartTools.h"
#include "app/CommandLine.h"
#include "app/ExperimentWindow.h"
#include "app/MainForm.h"
#include "app/TeachingOptions.h"
#include "hostlink/DemonClient.h"
#include "hostlink/HostLinkTexts.h"
#include "hostlink/LanguageFiles.h"
#include "numlab/NumLab.h"
#include "platform/Dialogs.h"
#include "rchart/RChart.h"
#include "simulation/Signals.h"
#include "translation/Babelfish.h"
#include "translation/ItlFormat.h"
#include "translation/TextRules.h"

#include "app/SoundPanel.h"
#include "app/SoundPlayer.h"

#include <QAction>
#include <QAudioDevice>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kLangDir = QStringLiteral(ZOL_APP_LANG_DIR);
const QStringList kShippedFiles = {QStringLiteral("sampling-theorem.itl"),
                                   QStringLiteral("sampling-theorem.de.itl")};
// Asked for, but only a courseware's language file names it: the shipped files leave it out.
const QSet<QString> kOptionalKeys = {QStringLiteral("appiconname")};
// Texts of the sound that only a real audio device brings up (it plays, or fails while playing):
// the tour runs without one.
const QSet<QString> kDeviceOnlyKeys = {
    QStringLiteral("stop sound"), QStringLiteral("playback stopped: the audio device failed."),
    QStringLiteral("the audio device cannot play 48 khz, 16-bit mono sound.")};

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A key as the dictionary compares it.
QString Normalized(const QString& key) {
    return NormalizeKey(AsciiLower(key));
}

// What one tour saw besides the windows: dialogue captions and filters, message boxes.
struct TTourLog {
    QStringList Dialogues;
    QStringList Boxes;
};

// The window and its about box as the program builds them, in a program directory of its own
// that holds the given language file (none when empty).
class TTour {
public:
    explicit TTour(const QByteArray& languageFile, bool collect) {
        const QString exe = fTop.filePath(QStringLiteral("sampling-theorem"));
        if (!languageFile.isEmpty()) {
            QFile f(fTop.filePath(QStringLiteral("sampling-theorem.itl")));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(languageFile);
        }
        TkdbCustomDemon::SetExecutablePath(exe);
        TkdbCustomDemon::SetCommandLine({exe});
        TFormStart start;
        start.MultiStart = true;
        start.AutoCreateItlFile = collect;
        Form = std::make_unique<TForm1>(start);
        About = new TFrmAbout(Form.get());
        Form->FrmAbout = About;
        Form->ShowAboutModal = [](TFrmAbout&) {};
        fPreviousPresenter = SetInformationPresenter(
            [this](QWidget*, const QString& message) { Log.Boxes << message; });
    }
    ~TTour() {
        // Nothing is written into the test's working directory.
        if (Form->cliDemon) Form->cliDemon->SetAutoCreateItlFile(false);
        SetInformationPresenter(fPreviousPresenter);
        Form.reset();
        TkdbCustomDemon::SetExecutablePath(QString());
        TkdbCustomDemon::SetCommandLine({});
    }

    // Everything a user can reach: the first show with its about box, every entry of every
    // chart menu (the file entries answered with a place that cannot be written, so that their
    // failure boxes show), every display option on, and the about button.
    void Run() {
        Form->FormShow(Form.get());
        const QString unwritable = fTop.filePath(QStringLiteral("missing/x"));
        for (TChartTools* tools : Form->AllChartTools()) {
            tools->FileChooser = [this, unwritable](QWidget*, const QString& caption,
                                                    const QString&, const QString& filter) {
                Log.Dialogues << caption << filter;
                return QString(unwritable);
            };
            tools->SaveAction()->trigger();
            tools->ExportAction()->trigger();
        }
        Form->ToolsSample->ReconstructionAction(rkSinc)->trigger();
        Form->ToolsSpecSig->NyquistAction()->trigger();
        Form->ToolsSpecSig->AliasAction()->trigger();
        Form->ToolsSpecSig->DbAction()->trigger();
        // A picture that cannot be copied: tools without a chart, showing texts as the
        // window's own tools do.
        TChartTools orphan(nullptr, cdkCurve);
        orphan.SetTextMapper([this](const QString& key) { return Form->ToolsSig->Tr(key); });
        orphan.CopyAction()->trigger();
        // What a screen reader reads of each chart: with and without the sampling markers, and
        // an empty spectrum (every sample of the sine at 125 ns on a zero crossing).
        const auto readCharts = [this] {
            for (TRChart* c : {Form->RCSig, Form->RCSpecSig, Form->RCSample, Form->RCSpecSample})
                c->AccessibleDescription();
        };
        readCharts();
        Form->CBoxShowSamples->setChecked(false);
        Form->SBarSampleFreq->setValue(125);
        Form->RecalcAndShow();
        readCharts();
        // The chain around the sampler with every way of showing it.
        Form->CBoxShowSamples->setChecked(true);
        Form->SBarSampleFreq->setValue(100);
        Form->ToolsSig->AliasCurveAction()->trigger();
        Form->ToolsSpecSample->ImagesAction()->trigger();
        Form->ToolsSig->SampleStyleAction(smStems)->trigger();
        Form->Options->SetFilteredCurve(true);
        Form->Options->SetQuantisationError(true);
        TChainSettings chain;
        chain.Filter = TFilterSettings{fkBessel, 4, 20};
        chain.Bits = 4;
        chain.Window = fwKaiser;
        Form->SetChain(chain);
        chain.Bits = 1; // an error as large as the signal is shown as it is
        Form->SetChain(chain);
        // The sound: its menu entries, its panel, a machine without an audio device and a WAV
        // file that cannot be written.
        Form->Sound->DeviceFinder = [] { return QAudioDevice(); };
        Form->Sound->Play();
        TSoundPanel panel(Form->Sound);
        panel.FileChooser = [this, unwritable](QWidget*, const QString& caption, const QString&,
                                               const QString& filter) {
            Log.Dialogues << caption << filter;
            return QString(unwritable);
        };
        panel.SaveWavWithDialog();
        // The Experiment window: every preset, and formulas with each kind of mistake.
        TExperimentWindow* experiment = Form->Experiment();
        for (int i = 0; i < int(TExperimentWindow::Presets().size()); ++i)
            experiment->ApplyPreset(i);
        for (const char* formula :
             {"3*(t", "x=t", "t,t", "\"a\"", "1/(t-500)", "1e7*t", "t+y", "", "t t", "t$", "3*",
              "t)", "min()", "sin(t,t)", "3*sin(2*pi*0.006*t)+0.5"})
            emit experiment->FormulaEdit->textEdited(QString::fromLatin1(formula));
        emit experiment->FormulaEdit->textEdited(QString(1001, u't'));
        emit experiment->FormulaEdit->textEdited(QStringLiteral("t\u00e4")); // not ASCII
        experiment->SweepButton->click(); // playing: the button offers a pause
        experiment->SweepButton->click();
        Form->BButAbout->click();
        // Settings that cannot be written: a file stands where their directory would be.
        QFile blocker(fTop.filePath(QStringLiteral("settings/SamplingTheorem")));
        EXPECT_TRUE(QDir().mkpath(fTop.filePath(QStringLiteral("settings"))));
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           fTop.filePath(QStringLiteral("settings")));
        Form->SetSaveTeachingOptions(true);
        Form->ToolsSpecSig->NyquistAction()->trigger();
        Form->SetSaveTeachingOptions(false);
    }

    // The program's messages on the error output, each asked from the window's engine as the
    // program asks its own: the command line's mistakes and the start's other messages.
    void AskStartMessages() {
        TBabelfish2000* texts = Form->cliDemon->Babelfish();
        const QStringList mistakes[] = {
            {"--bogus"},
            {"--period"},
            {"--nyquist=1"},
            {"--signal", "Cosine"},
            {"--period", "0"},
            {"--reconstruct", "cubic"},
            {"--render", "x.tif"},
            {"--sound", "loud", "--export-wav", "a.wav"},
            {"--seconds", "0", "--export-wav", "a.wav"},
            {"--sound", "sampled"},
            {"--frequency", "0"},
            {"--amplitude", "0"},
            {"--expression", "3*x"},
            {"--expression", "t", "--frequency", "4"},
            {"--size", "1000x700"},
            {"--render", "x.png", "--size", "10x10"},
            {"--samples", "bars"},
            {"--bits", "0"},
            {"--filter", "butterworth:4"},
            {"--filter", "chebyshev:4:5"},
            {"--filter", "butterworth:9:5"},
            {"--filter", "bessel:4:600"},
            {"--window", "cosine"},
            {"--max-frequency", "0"},
        };
        auto say = [texts](const QString& key, const QStringList& args) {
            return texts->Translate(key, args);
        };
        for (const QStringList& args : mistakes) {
            const TCommandLine cl = ParseCommandLine(QStringList{"sampling-theorem"} + args);
            EXPECT_FALSE(cl.ErrorKey.isEmpty()) << args.join(' ').toStdString();
            CommandLineErrorText(cl, say);
        }
        const QString exe = fTop.filePath(QStringLiteral("sampling-theorem"));
        EXPECT_FALSE(CheckLanguageOption(exe, QStringLiteral("../x"), false, say).isEmpty());
        EXPECT_FALSE(CheckLanguageOption(exe, QStringLiteral("xx"), false, say).isEmpty());
        for (const char* key :
             {kCannotWriteMessage, kNoSuchDirectoryMessage, kNotADirectoryMessage,
              kCannotCreateDirectoryMessage, kNoDisplayMessage, kHandedToOpenWindowMessage})
            texts->Translate(QString::fromLatin1(key), {QStringLiteral("a"), QStringLiteral("b")});
        // The host link's messages and the system's reasons they quote, as the program hands
        // them its texts.
        SetHostLinkTexts(say);
        for (int m = 0; m < hlmCount; ++m)
            HostLinkText(THostLinkMessage(m), {QStringLiteral("a"), QStringLiteral("b")});
        for (const QString& key : SystemErrorKeys()) texts->Translate(key);
        SetHostLinkTexts({});
    }

    std::unique_ptr<TForm1> Form;
    TFrmAbout* About = nullptr;
    TTourLog Log;

private:
    QTemporaryDir fTop;
    TInformationPresenter fPreviousPresenter;
};

// The texts of a menu and its submenus.
void MenuTexts(QMenu* menu, QStringList& texts) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        texts << a->text();
        if (a->menu()) MenuTexts(a->menu(), texts);
    }
}

// Every text the tour put on the screen.
QStringList ShownTexts(const TTour& tour) {
    const TForm1& f = *tour.Form;
    const TFrmAbout& a = *tour.About;
    QStringList texts{f.windowTitle(),       f.Label1->text(),          f.BButAbout->text(),
                      f.BButExit->text(),    f.CBoxShowSamples->text(), f.MMExplain->toPlainText(),
                      a.windowTitle(),       a.LblName->text(),         a.LblCopyright->text(),
                      a.LblHomePage->text(), a.BButOK->text()};
    for (const TNumLab* n : {f.NLabSampleFreq, f.NLabSampleTime, f.NLabAlias})
        texts << n->LeftText() << n->RightText();
    for (const TRChart* c : {f.RCSig, f.RCSpecSig, f.RCSample, f.RCSpecSample}) {
        texts << c->Caption();
        if (c->Scale1X()->Visible()) texts << c->Scale1X()->Caption();
        if (c->Scale1Y()->Visible()) texts << c->Scale1Y()->Caption();
    }
    for (TChartTools* tools : f.AllChartTools()) MenuTexts(tools->Menu(), texts);
    texts << tour.Log.Dialogues;
    // A box's first line says what failed, a second one why: the program's words around the
    // system's reason.
    for (const QString& box : tour.Log.Boxes) texts << box.split(QLatin1Char('\n'));
    return texts;
}

} // namespace

TEST(ShippedTexts, BothLanguageFilesHoldExactlyTheKeysTheProgramAsksFor) {
    TTour tour(QByteArray(), true);
    tour.Run();
    tour.AskStartMessages();
    EXPECT_EQ(tour.Log.Boxes.size(), 10); // four saves, four exports, one copy, one sound

    QSet<QString> asked;
    for (const TItlEntry& e :
         ParseItlText(tour.Form->cliDemon->Babelfish()->NewEntries().join(QLatin1Char('\n'))))
        asked.insert(Normalized(e.Key));
    ASSERT_GT(asked.size(), 50);

    for (const QString& name : kShippedFiles) {
        SCOPED_TRACE(name.toStdString());
        QSet<QString> shipped;
        QStringList duplicates;
        for (const TItlEntry& e : ParseItlBytes(ReadFile(kLangDir + QLatin1Char('/') + name))) {
            // The first entry of a key wins: a second one would never be read.
            if (shipped.contains(Normalized(e.Key))) duplicates << e.Key;
            shipped.insert(Normalized(e.Key));
        }
        EXPECT_EQ(duplicates, QStringList());
        QStringList missing =
            QSet<QString>(asked).subtract(shipped).subtract(kOptionalKeys).values();
        QStringList unused =
            QSet<QString>(shipped).subtract(asked).subtract(kDeviceOnlyKeys).values();
        missing.sort();
        unused.sort();
        EXPECT_EQ(missing, QStringList()) << "asked for, not in the file";
        EXPECT_EQ(unused, QStringList()) << "in the file, never asked for";
    }
}

TEST(ShippedTexts, EveryShownTextComesFromTheLanguageFile) {
    // Every value of the English file marked, so that a text that bypasses the file shows.
    QStringList pseudo;
    for (const TItlEntry& e :
         ParseItlBytes(ReadFile(kLangDir + QStringLiteral("/sampling-theorem.itl"))))
        pseudo << FormatItlLine(e.Key, QStringLiteral("<<") + e.Value + QStringLiteral(">>"));
    TTour tour(FormatItlFile(pseudo), false);
    tour.Run();

    // What stays as stored: the signal names, the units of the read-outs, an empty text.
    const QStringList asStored = SignalNames() + QStringList{"MHz", "ns", ""};
    QStringList bypassing;
    for (const QString& text : ShownTexts(tour))
        if (!text.startsWith(QLatin1String("<<")) && !asStored.contains(text)) bypassing << text;
    EXPECT_EQ(bypassing, QStringList());
    EXPECT_FALSE(tour.Log.Boxes.isEmpty());
    EXPECT_FALSE(tour.Log.Dialogues.isEmpty());
}
