// The sound in the program: the player without an audio device, the sound panel, the chart
// menus and the shortcut, following the window's controls, saving as WAV, the texts in both
// languages, the stream the audio sink reads, the command-line options and the built program's
// --export-wav. (Playing through a real sound server: tests/playback.)
#include "app/SoundPlayer.h"
#include "AppTestSupport.h"
#include "app/ChartTools.h"
#include "app/CommandLine.h"
#include "app/ExperimentWindow.h"
#include "app/MainForm.h"
#include "app/SoundPanel.h"
#include "common/TestSupport.h"
#include "common/ToneSpectrum.h"
#include "hostlink/DemonClient.h"
#include "platform/Dialogs.h"
#include "simulation/Signals.h"
#include "simulation/SoundWav.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A drawn window whose sound never reaches the machine's sound system.
std::unique_ptr<TForm1> Silent(int signal = sfSine, int period = 10) {
    // Only the device lookup is replaced: a null QAudioDevice makes the player find no output, so
    // no test here can open the machine's sound system, while the window still draws and renders
    // as usual.
    auto form = Drawn(signal, period);
    form->Sound->DeviceFinder = [] { return QAudioDevice(); };
    return form;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a size or content check fails
    // plainly instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The information dialogue, caught for one scope.
struct TShownMessages {
    TShownMessages() {
        // The presenter in place is kept in before and replaced by one that appends each message
        // to shown instead of opening a dialogue; the destructor puts the old one back so that
        // later tests see the usual behaviour.
        before = SetInformationPresenter([this](QWidget*, const QString& m) { shown << m; });
    }
    ~TShownMessages() { SetInformationPresenter(before); }
    QStringList shown;
    TInformationPresenter before;
};

const char* const kNoDevice =
    "No audio device found: the sound can be saved as WAV but not played here.";

} // namespace

TEST(SoundPlayer, WithoutADeviceSaysSoAndStaysSilent) {
    auto form = Silent();
    TSoundPlayer& player = *form->Sound;
    // The status stays empty until a panel is shown; the lookup happens then, and only then do the
    // status text and the disabled entries below appear.
    EXPECT_TRUE(player.Status().isEmpty()); // nothing is looked for before it is asked
    EXPECT_TRUE(player.ToggleAction()->isEnabled());

    TSoundPanel panel(&player);
    panel.show();
    EXPECT_EQ(player.Status(), QString::fromLatin1(kNoDevice));
    EXPECT_TRUE(panel.StatusLabel->isVisible());
    EXPECT_EQ(panel.StatusLabel->text(), QString::fromLatin1(kNoDevice));
    EXPECT_FALSE(panel.PlayButton->isEnabled());
    // The menu entry and the panel's Play button are disabled together once no device has been
    // found.
    EXPECT_FALSE(player.ToggleAction()->isEnabled());

    EXPECT_FALSE(player.Play());
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(player.Sink(), nullptr);
    player.Toggle();
    EXPECT_FALSE(player.Playing());
    // Saving still works.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty string means the save worked; playing needs a device but rendering to a file does
    // not.
    EXPECT_EQ(player.SaveWav(dir.filePath(QStringLiteral("a.wav")), 0.5), QString());
    // Half a second gives 24000 samples of two bytes each behind the 44-byte header, so 44 + 48000
    // bytes.
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("a.wav"))).size(), 44 + 2 * 24000);
}

TEST(SoundPlayer, FollowsTheWindowsControls) {
    auto form = Silent(sfSine, 10);
    TSoundPlayer& player = *form->Sound;
    EXPECT_EQ(player.Choice(), scSampled);
    EXPECT_EQ(player.CurrentSettings().Period, 10);
    form->SBarSampleFreq->setValue(200);
    form->CBoxSignalForm->setCurrentIndex(sfChirp);
    const TSoundSettings s = player.CurrentSettings();
    EXPECT_EQ(s.Period, 200);
    EXPECT_EQ(s.Choice, scSampled);
    EXPECT_EQ(s.Source.RepeatNs, kSoundCourseNs);
    // The source is the window's signal itself, checked at three times against SignalValue for the
    // chirp now chosen in the combo box.
    for (double t : {0.0, 123.0, 999.0}) EXPECT_EQ(s.Source.Value(t), SignalValue(sfChirp, t));
    // The chain around the sampler as the charts have it.
    TChainSettings chain;
    chain.Filter = TFilterSettings{fkBessel, 3, 7.5};
    chain.Bits = 5;
    // Filter and bit depth come from the chain the window holds for its charts, so the sound
    // changes with every SetChain.
    form->SetChain(chain);
    EXPECT_EQ(player.CurrentSettings().Filter, chain.Filter);
    EXPECT_EQ(player.CurrentSettings().Bits, 5);
}

TEST(SoundPlayer, ChartMenusPanelAndShortcutShareOneState) {
    auto form = Silent();
    TSoundPlayer& player = *form->Sound;
    TSoundPanel panel(&player);
    // Every chart's context menu holds the same toggle action and, right after it, a "Sound"
    // sub-menu with the three choices, Sampled checked by default.
    for (TChartTools* tools : form->AllChartTools()) {
        // The play entry, followed by the sound's sub-menu.
        const QList<QAction*> all = tools->Menu()->actions();
        const qsizetype at = all.indexOf(player.ToggleAction());
        ASSERT_GE(at, 0);
        ASSERT_LT(at + 1, all.size());
        const QAction* soundMenu = all[at + 1];
        EXPECT_EQ(soundMenu->text(), QStringLiteral("Sound"));
        ASSERT_NE(soundMenu->menu(), nullptr);
        const QList<QAction*> choices = soundMenu->menu()->actions();
        ASSERT_EQ(choices.size(), 3);
        EXPECT_EQ(choices[0]->text(), QStringLiteral("Original Signal"));
        EXPECT_EQ(choices[1]->text(), QStringLiteral("Sampled Signal"));
        EXPECT_EQ(choices[2]->text(), QStringLiteral("Reconstructed Signal"));
        EXPECT_TRUE(choices[1]->isChecked());
    }
    EXPECT_EQ(player.ToggleAction()->text(), QStringLiteral("Play Sound"));
    EXPECT_TRUE(player.ToggleAction()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_P)));

    // A choice in a menu shows in the panel, and one in the panel in the menus.
    player.ChoiceAction(scReconstructed)->trigger();
    EXPECT_EQ(player.Choice(), scReconstructed);
    EXPECT_EQ(panel.ChoiceBox->currentIndex(), int(scReconstructed));
    // Emitting activated directly acts as a user's pick in the combo box, which unlike
    // setCurrentIndex is what the panel reacts to.
    panel.ChoiceBox->activated(int(scOriginal));
    EXPECT_EQ(player.Choice(), scOriginal);
    EXPECT_TRUE(player.ChoiceAction(scOriginal)->isChecked());
    EXPECT_FALSE(player.ChoiceAction(scReconstructed)->isChecked());
    panel.VolumeSlider->setValue(30);
    // The slider runs 0..100 for volumes 0..1, so 30 gives 0.3.
    EXPECT_DOUBLE_EQ(player.Volume(), 0.3);
    player.SetVolume(2);
    // A volume of 2 puts the slider at its top, 100, not beyond it.
    EXPECT_EQ(panel.VolumeSlider->value(), 100);

    // Ctrl+P anywhere in the window: without a device the window says why.
    TShownMessages messages;
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The key goes to the window, not to a chart, so the action's shortcut has to reach it from
    // anywhere in the window.
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0], QString::fromLatin1(kNoDevice));
    EXPECT_FALSE(player.Playing());
    // From now on the entry is disabled: the next press does nothing.
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    // The first press looks for a device, reports the failure once and disables the action; a
    // disabled action's shortcut does nothing, so no second message appears.
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST(SoundPlayer, PanelSavesTheSoundOfTheWindow) {
    auto form = Silent(sfSine, 200);
    TSoundPanel panel(form->Sound);
    form->Sound->SetChoice(scReconstructed);
    panel.SecondsBox->setValue(0.5);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString suggested, answer;
    // The file dialogue is replaced: it records the suggested name and returns answer, where an
    // empty answer counts as cancelled.
    panel.FileChooser = [&](QWidget*, const QString&, const QString& s, const QString&) {
        suggested = s;
        return answer;
    };
    TShownMessages messages;

    EXPECT_FALSE(panel.SaveWavWithDialog()); // cancelled
    // The suggested name follows the chosen kind, here sound-reconstructed.wav.
    EXPECT_TRUE(suggested.endsWith(QLatin1String("/sound-reconstructed.wav")));

    answer = dir.filePath(QStringLiteral("alias")); // .wav is added
    EXPECT_TRUE(panel.SaveWavWithDialog());
    // The file must hold exactly what RenderSound gives for the same settings over 0.5 s, 24000
    // samples, turned into WAV bytes.
    const QByteArray expected =
        WavBytes(RenderSound({SignalSoundSource(sfSine), 200, scReconstructed}, 24000));
    EXPECT_EQ(ReadAll(answer + QStringLiteral(".wav")), expected);
    EXPECT_TRUE(messages.shown.isEmpty());

    // The directory does not exist, so the save fails with a message and leaves no file behind.
    answer = dir.filePath(QStringLiteral("missing/x.wav"));
    EXPECT_FALSE(panel.SaveWavWithDialog());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(QLatin1String("The sound could not be saved.\n")))
        << messages.shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(answer));

    // Both 0.05 s and 61 s lie outside the accepted length, so SaveWav returns an error and writes
    // nothing.
    EXPECT_FALSE(form->Sound->SaveWav(dir.filePath(QStringLiteral("b.wav")), 0.05).isEmpty());
    EXPECT_FALSE(form->Sound->SaveWav(dir.filePath(QStringLiteral("b.wav")), 61).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.wav"))));
}

using SoundPlayerLanguage = TShippedLanguagesTest;

TEST_F(SoundPlayerLanguage, SpeaksTheWindowsLanguage) {
    // The language is set before the window is built, so its texts are looked up in German.
    TkdbCustomDemon::SetLanguageCode(QStringLiteral("de"));
    auto form = Silent();
    TSoundPlayer& player = *form->Sound;
    TSoundPanel panel(&player);
    panel.show();
    EXPECT_EQ(player.ToggleAction()->text(), QStringLiteral("Ton abspielen"));
    EXPECT_EQ(player.ChoiceAction(scReconstructed)->text(),
              QStringLiteral("Rekonstruiertes Signal"));
    EXPECT_EQ(player.ChoiceAction(scSampled)->text(), QStringLiteral("Abgetastetes Signal"));
    EXPECT_EQ(panel.SaveButton->text(), QStringLiteral("Ton als WAV speichern..."));
    EXPECT_TRUE(player.Status().startsWith(QStringLiteral("Kein Audioger\u00E4t gefunden")))
        << player.Status().toStdString();
    const QList<QAction*> all = form->ToolsSig->Menu()->actions();
    const qsizetype at = all.indexOf(player.ToggleAction());
    // The sound sub-menu follows the play entry in the German menu too.
    ASSERT_TRUE(at >= 0 && at + 1 < all.size());
    EXPECT_EQ(all[at + 1]->text(), QStringLiteral("Ton"));
}

TEST(SoundStream, HandsOutTheGeneratorsSamples) {
    const TSoundSettings s{SignalSoundSource(sfSawtooth), 30, scSampled};
    TSoundGenerator g, reference;
    g.SetSettings(s);
    reference.SetSettings(s);
    TSoundStream stream(&g);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    EXPECT_TRUE(stream.isSequential());
    // A fresh stream already offers at least 4096 bytes, so the sink can read at once.
    EXPECT_GE(stream.bytesAvailable(), 4096);
    // Reads of any size give the whole samples asked for, one after the other, and nothing is
    // made ahead.
    QByteArray got;
    // Odd sizes are rounded down to whole 16-bit samples: 7 gives 6 bytes, 1 gives 0, 333 gives
    // 332, for 5434 bytes in all.
    for (int size : {7, 1000, 1, 4096, 333}) got += stream.read(size);
    EXPECT_EQ(got.size(), 6 + 1000 + 0 + 4096 + 332);
    // Position counts samples made; 5434 bytes are 2717 samples, equal to the bytes handed out, so
    // nothing was generated ahead of the reads.
    EXPECT_EQ(g.Position(), got.size() / 2);
    std::vector<std::int16_t> want(std::size_t(got.size() / 2));
    // A second generator with the same settings gives the expected samples, compared byte for
    // byte.
    reference.Generate(std::span<std::int16_t>(want));
    EXPECT_EQ(std::memcmp(got.constData(), want.data(), std::size_t(got.size())), 0);
}

TEST(SoundCommandLine, OptionsAndMistakes) {
    const auto parse = [](QStringList args) {
        // ParseCommandLine expects the program name as the first argument, as argv has it.
        args.prepend(QStringLiteral("sampling-theorem"));
        return ParseCommandLine(args);
    };
    const TCommandLine plain = parse({"--export-wav", "a.wav"});
    EXPECT_TRUE(plain.Error.isEmpty()) << plain.Error.toStdString();
    EXPECT_EQ(plain.ExportWav, QStringLiteral("a.wav"));
    EXPECT_EQ(plain.Sound, QStringLiteral("sampled"));
    // Without --sound and --seconds the export is the sampled signal for 2 seconds.
    EXPECT_EQ(plain.Seconds, 2);
    EXPECT_TRUE(plain.Scripted());
    const TCommandLine full =
        parse({"--sound", " Reconstructed", "--seconds", "60", "--export-wav=b.wav"});
    EXPECT_TRUE(full.Error.isEmpty()) << full.Error.toStdString();
    EXPECT_EQ(full.Sound, QStringLiteral("reconstructed"));
    EXPECT_EQ(full.Seconds, 60);
    EXPECT_EQ(parse({"--export-wav", "a.wav", "--seconds", "0.1"}).Seconds, 0.1);
    EXPECT_FALSE(parse({}).Scripted());

    struct Case {
        QStringList args;
        const char* mentions;
    };
    // Each bad case names what the error must mention: the value itself, the 0.1 to 60 range, or
    // --export-wav when it is missing.
    const Case cases[] = {
        {{"--export-wav", "a.wav", "--seconds", "0.09"}, "0.1 to 60"},
        {{"--export-wav", "a.wav", "--seconds", "60.5"}, "0.1 to 60"},
        {{"--export-wav", "a.wav", "--seconds", "two"}, "two"},
        {{"--export-wav", "a.wav", "--seconds", "nan"}, "nan"},
        {{"--export-wav", "a.wav", "--seconds", "inf"}, "inf"},
        {{"--export-wav", "a.wav", "--seconds", ""}, "0.1 to 60"},
        {{"--export-wav", "a.wav", "--sound", "aliased"}, "aliased"},
        {{"--export-wav", "a.wav", "--sound", "held\n"}, "held\\n"},
        {{"--export-wav", ""}, "--export-wav"},
        {{"--export-wav"}, "export-wav"},
        {{"--sound", "original", "--render", "x.png"}, "--export-wav"},
        {{"--seconds", "3"}, "--export-wav"},
    };
    for (const Case& c : cases) {
        const TCommandLine r = parse(c.args);
        EXPECT_TRUE(r.Error.contains(QString::fromUtf8(c.mentions)))
            << c.args.join(' ').toStdString() << ": " << r.Error.toStdString();
        EXPECT_FALSE(r.Error.contains('\n'));
    }
    EXPECT_TRUE(plain.HelpText.contains("--export-wav <FILE>"));
    EXPECT_TRUE(plain.HelpText.contains("--sound <KIND>"));
    EXPECT_TRUE(plain.HelpText.contains("--seconds <S>"));
}

TEST(SoundProgram, ExportsTheWavOrNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto run = [&](QStringList args) {
        args.replaceInStrings(QStringLiteral("DIR"), dir.path());
        QString err;
        const int status = RunProgramIn(dir.path(), args, &err, true);
        return std::pair{status, err};
    };

    const auto [status, err] =
        run({"--signal", "Sine", "--period", "200", "--sound", "reconstructed", "--seconds", "1",
             "--export-wav", "DIR/alias.wav"});
    ASSERT_EQ(status, 0) << err.toStdString();
    const QByteArray wav = ReadAll(dir.filePath(QStringLiteral("alias.wav")));
    // One second gives kSoundRate 16-bit samples behind the 44-byte header.
    ASSERT_EQ(wav.size(), 44 + 2 * kSoundRate);
    std::vector<std::int16_t> samples(kSoundRate);
    std::memcpy(samples.data(), wav.constData() + 44, samples.size() * 2);
    // The first tenth of a second is skipped and the spectrum taken over the rest.
    const TToneSpectrum tones(std::span<const std::int16_t>(samples).subspan(kSoundRate / 10));
    EXPECT_NEAR(tones.StrongestHz(), 192, 2);
    // The tone at 768 Hz must be at least 20 dB below the one at 192 Hz.
    EXPECT_LT(tones.RelativeDb(768, 192), -20);

    struct Case {
        QStringList args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--export-wav", "DIR/x.wav", "--seconds", "100"}, "0.1 to 60"},
        {{"--export-wav", "DIR/x.wav", "--sound", "loud"}, "loud"},
        {{"--export-wav", "DIR/missing/x.wav"}, "no such directory"},
        {{"--export-wav", "DIR"}, "cannot write"},
    };
    for (const Case& c : cases) {
        const auto [s, e] = run(c.args);
        // Each bad run ends with status 2 and a single line of error text.
        EXPECT_EQ(s, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(e.contains(QString::fromLatin1(c.mentions))) << e.toStdString();
        EXPECT_EQ(e.count('\n'), 1) << e.toStdString();
    }
    // Afterwards only alias.wav is in the directory: no failed run left a file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("alias.wav")});
}

TEST(SoundPlayer, FollowsTheExperimentWindowsSignal) {
    auto form = Silent();
    TSoundPlayer& player = *form->Sound;
    // The window holds the sound panel of the same player.
    TExperimentWindow* experiment = form->Experiment();
    // The experiment window holds exactly one sound panel, and it drives the window's own player.
    const QList<TSoundPanel*> panels = experiment->findChildren<TSoundPanel*>();
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels.front()->Player(), &player);
    // A square wave of 6 MHz repeats every 1000/6 ns; a formula continues in time; the
    // designed sine keeps its own exact source.
    form->SetSignal(sfSquare, 6, 0, QString());
    TSoundSettings s = player.CurrentSettings();
    EXPECT_NEAR(s.Source.RepeatNs, 1000.0 / 6, 1e-9);
    // 1000/24 ns is a quarter of the 1000/6 ns period, so it falls in the first half, where the
    // square wave is +4 V.
    EXPECT_NEAR(s.Source.Value(1000.0 / 24), 4, 1e-9); // first half of the period: +4 V
    form->SetSignal(sfFormula, 0, 0, QStringLiteral("2*sin(2*pi*0.003*t)"));
    s = player.CurrentSettings();
    // A formula has no repeat length, so RepeatNs is 0 and the source runs on in time.
    EXPECT_EQ(s.Source.RepeatNs, 0);
    // At t = 250/3 ns, 2*sin(2*pi*0.003*250/3) = 2*sin(pi/2) = 2.
    EXPECT_NEAR(s.Source.Value(250.0 / 3), 2, 1e-9);
    form->SetSignal(sfSine, 0, 0, QString());
    // The sine's repeat is 250 ns.
    EXPECT_EQ(player.CurrentSettings().Source.RepeatNs, 250);
}
