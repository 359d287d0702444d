// Program entry: the application object, the main window with its about box, and the scripted
// modes that render or export one run without showing a window.
#include "AboutBox.h"
#include "CommandLine.h"
#include "CsvExport.h"
#include "ExperimentWindow.h"
#include "MainForm.h"
#include "PresentationMode.h"
#include "ProgramIcon.h"
#include "SoundPlayer.h"
#include "StartOptions.h"
#include "hostlink/DemonClient.h"
#include "hostlink/HostLinkTexts.h"
#include "hostlink/LanguageFiles.h"
#include "platform/PngWriter.h"
#include "translation/Babelfish.h"
#include "zolbase/ZolError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// The program's messages, in the language of the language file the start reads.
TBabelfish2000& Texts() {
    static TBabelfish2000 texts;
    return texts;
}

// A message in the chosen language; the values it quotes keep to one line.
QString Say(const QString& key, const QStringList& args = {}) {
    QStringList shown;
    for (const QString& a : args) shown << ShownValue(a);
    return Texts().Translate(key, shown);
}
QString Say(const char* key, const QStringList& args = {}) {
    return Say(QString::fromLatin1(key), args);
}

// One line on the error output, whatever a language file's text holds.
void Report(const QString& message) {
    std::fprintf(stderr, "sampling-theorem: %s\n", qPrintable(ShownValue(message)));
}

int Fail(const QString& message, int status = 2) {
    Report(message);
    return status;
}

// Writes the picture in the format its file name's suffix names, through a temporary file so
// that a failure leaves nothing behind.
QString WritePicture(const QImage& image, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Say(kCannotWriteMessage, {fileName, file.errorString()});
    const QString format = PictureFormatFor(fileName);
    QString error;
    bool written = false;
    if (format == QLatin1String("png")) {
        // A fast encoder: with the general one, writing the picture took most of a render's time.
        written = WriteFastPng(image, file, &error);
    } else {
        QImageWriter writer(&file, format.toLatin1());
        if (format == QLatin1String("jpg")) writer.setQuality(95); // texts stay crisp
        written = writer.write(image);
        if (!written) error = writer.errorString();
    }
    if (!written) {
        file.cancelWriting();
        return Say(kCannotWriteMessage, {fileName, error});
    }
    if (!file.commit()) return Say(kCannotWriteMessage, {fileName, file.errorString()});
    return QString();
}

QString CheckPictureTarget(const QString& fileName) {
    if (fileName.isEmpty() || QFileInfo(fileName).absoluteDir().exists()) return QString();
    return Say(kNoSuchDirectoryMessage, {fileName});
}

// The export directory is made with its parents when missing, as mkdir -p would, once every
// other option has been checked.
QString MakeExportDirectory(const QString& dir) {
    const QFileInfo info(dir);
    if (info.isDir()) return QString();
    if (info.exists()) return Say(kNotADirectoryMessage, {dir});
    std::error_code ec;
    std::filesystem::create_directories(QFile::encodeName(dir).toStdString(), ec);
    if (ec) return Say(kCannotCreateDirectoryMessage, {dir, SystemErrorText(ec.value())});
    return QString();
}

} // namespace

int main(int argc, char** argv) {
    // Options are checked before the toolkit starts, so that a mistake costs one line on
    // standard error and nothing else.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const TCommandLine cl = ParseCommandLine(arguments);
    const QString executable = RunningExecutablePath(arguments.value(0));
    // The language: the option's when its file can be read, otherwise the desktop's. Messages
    // speak it from here on; the window reads its language file itself.
    const QString desktopLanguage = DesktopLanguageCode();
    const bool languageReadable =
        cl.Language && CheckLanguageOption(executable, *cl.Language, cl.Courseware).isEmpty();
    LoadLanguageFile(Texts(), ChooseLanguageFile(executable, languageReadable ? *cl.Language : "",
                                                 desktopLanguage));
    const auto say = [](const QString& key, const QStringList& args) { return Say(key, args); };
    // The host link's messages, and the system's reasons they quote, in the same language.
    SetHostLinkTexts(say);

    if (!cl.Error.isEmpty()) return Fail(CommandLineErrorText(cl, say));
    if (cl.ShowHelp || cl.ShowHelpAll) {
        std::fputs(qPrintable(cl.ShowHelpAll ? cl.HelpAllText : cl.HelpText), stdout);
        return 0;
    }
    if (cl.ShowVersion) {
        std::printf("Sampling Theorem %s\n", ZOL_VERSION);
        return 0;
    }
    for (const QString& file :
         {cl.RenderFile, cl.RenderAboutFile, cl.ExportWav, cl.RenderExperimentFile})
        if (const QString err = CheckPictureTarget(file); !err.isEmpty()) return Fail(err);
    // With a courseware host the language file comes from the host.
    if (cl.Language)
        if (const QString err = CheckLanguageOption(
                executable, *cl.Language, cl.Courseware,
                [](const QString& key, const QStringList& a) { return Say(key, a); });
            !err.isEmpty())
            return Fail(err);
    if (!cl.ExportDir.isEmpty())
        if (const QString err = MakeExportDirectory(cl.ExportDir); !err.isEmpty()) return Fail(err);

    const bool scripted = cl.Scripted();
    bool hasPlatformOption = false;
    for (const QString& a : cl.ToolkitArgs)
        if (a == QLatin1String("-platform") || a == QLatin1String("--platform"))
            hasPlatformOption = true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !hasPlatformOption) {
        if (scripted) {
            // Scripted runs draw off-screen and need no display at all.
            qputenv("QT_QPA_PLATFORM", "offscreen");
        } else if (qEnvironmentVariableIsEmpty("DISPLAY") &&
                   qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            // Without a display the toolkit would abort; say what to do instead.
            return Fail(Say(kNoDisplayMessage));
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sampling Theorem"));
    QApplication::setApplicationVersion(QStringLiteral(ZOL_VERSION));
    QApplication::setWindowIcon(ProgramIcon());
    // The toolkit's own texts (file dialogues, message boxes, key names) in the same language.
    InstallToolkitTranslation(
        ChosenLanguageCode(executable, cl.Language.value_or(QString()), desktopLanguage));

    // The host link client keeps the parameters; a second start hands them to the window open
    // already, which reads them as its own start did.
    TkdbCustomDemon::SetCommandLine(QStringList{QCoreApplication::applicationFilePath()} +
                                    arguments.mid(1));
    if (cl.Language) TkdbCustomDemon::SetLanguageCode(*cl.Language);
    // A second start ends while its window is built: it says so and goes without a trace.
    bool handedOver = false;
    TkdbCustomDemon::SetExitProcessHook([&handedOver](int) { handedOver = true; });

    TFormStart start;
    // Scripted runs neither take nor test the single-instance lock; --new-window opens a window
    // beside the one open already.
    start.MultiStart = scripted || cl.NewWindow;
    start.UseQuorvelServer = cl.Courseware;
    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>(start);
    } catch (const EZOLError& e) {
        return Fail(e.Message(), 1);
    }
    if (handedOver) {
        Report(Say(kHandedToOpenWindowMessage));
        // The client has said goodbye to a host it announced itself to; it goes now without
        // another, taking its message window with it.
        if (form->cliDemon) form->cliDemon->ServerDown = true;
        form.reset();
        return 0;
    }
    // The about box, created right after the main window; the window's first show fills it.
    auto* about = new TFrmAbout(form.get());
    form->FrmAbout = about;
    // The display options: an interactive start takes the user's saved ones, adds those of the
    // command line for this run, and saves every change the user makes from then on. A scripted
    // run neither reads nor writes the user's settings and draws with the command line's alone.
    if (!scripted) form->LoadTeachingOptions();
    ApplyCommandLine(*form, cl, !scripted);
    if (cl.NoAbout) form->SkipAboutAtStart = true;

    if (scripted) {
        form->ShowAboutModal = nullptr; // nobody is there to close it
        form->FormShow(form.get());
        if (!cl.ExportDir.isEmpty()) {
            const QString err = WriteRunCsv(cl.ExportDir, form->DrawnData(), say);
            if (!err.isEmpty()) return Fail(err);
        }
        // The picture of the presentation layout: at the size asked for, or as a full-HD slide.
        if (!cl.RenderFile.isEmpty() && (cl.RenderSize.isValid() || cl.Presentation))
            form->Presentation->ApplyLayoutAt(cl.RenderSize.isValid() ? cl.RenderSize
                                                                      : kPresentationRenderSize);
        if (!cl.RenderFile.isEmpty()) {
            const QString err = WritePicture(form->RenderToImage(), cl.RenderFile);
            if (!err.isEmpty()) return Fail(err);
        }
        if (!cl.RenderAboutFile.isEmpty()) {
            about->FormShow(about);
            const QString err = WritePicture(about->RenderToImage(), cl.RenderAboutFile);
            if (!err.isEmpty()) return Fail(err);
        }
        if (!cl.RenderExperimentFile.isEmpty()) {
            // The window as the user opens it: laid out at the size it asks for.
            TExperimentWindow* experiment = form->Experiment();
            experiment->adjustSize();
            const QString err =
                WritePicture(RenderWindowImage(*experiment), cl.RenderExperimentFile);
            if (!err.isEmpty()) return Fail(err);
        }
        if (!cl.ExportWav.isEmpty()) {
            // The sound of what the window shows, as the sound panel would save it.
            form->Sound->SetChoice(SoundChoiceFromName(cl.Sound).value_or(scSampled));
            const QString err = form->Sound->SaveWav(cl.ExportWav, cl.Seconds);
            if (!err.isEmpty()) return Fail(err);
        }
        return 0;
    }
    // An accepted quit from the host deletes the client and ends the event loop. When it comes
    // while the about box of the first show is open, it ends that box's loop instead, before the
    // program's own loop runs: then there is nothing left to run.
    bool quitBeforeLoop = false;
    QObject::connect(form->cliDemon, &QObject::destroyed,
                     [&quitBeforeLoop] { quitBeforeLoop = true; });
    // Full screen from the start; showing the window runs its first show as usual.
    if (cl.Presentation) form->Presentation->SetActive(true);
    form->show();
    if (quitBeforeLoop) return 0;
    const int status = QApplication::exec();
    // An accepted quit from the host has already ended the client; the window goes now.
    form.reset();
    return status;
}
