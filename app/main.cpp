// Program entry: the application object, the main window with its about box, and the scripted
// modes that render or export one run without showing a window.
#include "AboutBox.h"
#include "ProgramIcon.h"
#include "CommandLine.h"
#include "CsvExport.h"
#include "MainForm.h"
#include "PresentationMode.h"
#include "TeachingOptions.h"
#include "hostlink/DemonClient.h"
#include "hostlink/LanguageFiles.h"
#include "platform/PngWriter.h"
#include "zolbase/ZolError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

int Fail(const QString& message, int status = 2) {
    std::fprintf(stderr, "sampling-theorem: %s\n", qPrintable(message));
    return status;
}

// Writes the picture through a temporary file so that a failure leaves nothing behind.
QString WritePng(const QImage& image, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write \"%1\": %2")
            .arg(ShownValue(fileName), file.errorString());
    // A fast encoder: with the general one, writing the picture took most of a render's time.
    QString error;
    if (!WriteFastPng(image, file, &error)) {
        file.cancelWriting();
        return QStringLiteral("cannot write \"%1\": %2").arg(ShownValue(fileName), error);
    }
    if (!file.commit())
        return QStringLiteral("cannot write \"%1\": %2")
            .arg(ShownValue(fileName), file.errorString());
    return QString();
}

QString CheckPngTarget(const QString& fileName) {
    if (fileName.isEmpty() || QFileInfo(fileName).absoluteDir().exists()) return QString();
    return QStringLiteral("cannot write \"%1\": no such directory").arg(ShownValue(fileName));
}

// The export directory is made with its parents when missing, as mkdir -p would, once every
// other option has been checked.
QString MakeExportDirectory(const QString& dir) {
    const QFileInfo info(dir);
    if (info.isDir()) return QString();
    if (info.exists())
        return QStringLiteral("cannot write to \"%1\": not a directory").arg(ShownValue(dir));
    std::error_code ec;
    std::filesystem::create_directories(QFile::encodeName(dir).toStdString(), ec);
    if (ec)
        return QStringLiteral("cannot create the directory \"%1\": %2")
            .arg(ShownValue(dir), QString::fromLocal8Bit(ec.message()));
    return QString();
}

// The running program's path, known before the application object exists.
QString ExecutablePath(const char* argv0) {
    QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!self.isEmpty()) return self;
    return QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
}

// An explicit language needs its file, except English, which the plain language file holds.
QString CheckLanguage(const QString& executable, const QString& code) {
    if (!FindLanguageFile(executable, code).isEmpty()) return QString();
    if (code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0 &&
        !FindLanguageFile(executable).isEmpty())
        return QString();
    const QStringList dirs = LanguageFileDirectories(executable);
    return QStringLiteral("no language file for \"%1\": %2 is not in %3")
        .arg(code, LanguageFileName(executable, code), dirs.join(QStringLiteral(" or ")));
}

} // namespace

int main(int argc, char** argv) {
    // Options are checked before the toolkit starts, so that a mistake costs one line on
    // standard error and nothing else.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const TCommandLine cl = ParseCommandLine(arguments);
    if (!cl.Error.isEmpty()) return Fail(cl.Error);
    if (cl.ShowHelp || cl.ShowHelpAll) {
        std::fputs(qPrintable(cl.ShowHelpAll ? cl.HelpAllText : cl.HelpText), stdout);
        return 0;
    }
    if (cl.ShowVersion) {
        std::printf("Sampling Theorem %s\n", ZOL_VERSION);
        return 0;
    }
    for (const QString& png : {cl.RenderFile, cl.RenderAboutFile})
        if (const QString err = CheckPngTarget(png); !err.isEmpty()) return Fail(err);
    const QString executable = ExecutablePath(argv[0]);
    // With a courseware host the language file comes from the host.
    if (!cl.Language.isEmpty() && !cl.Courseware)
        if (const QString err = CheckLanguage(executable, cl.Language); !err.isEmpty())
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
            return Fail(QStringLiteral("no display found; use --render FILE.png to draw the "
                                       "window off-screen"));
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sampling Theorem"));
    QApplication::setApplicationVersion(QStringLiteral(ZOL_VERSION));
    QApplication::setWindowIcon(ProgramIcon());

    // The host link client keeps the parameters that are not this program's options.
    TkdbCustomDemon::SetCommandLine(QStringList{QCoreApplication::applicationFilePath()} +
                                    cl.Remaining);
    if (!cl.Language.isEmpty()) TkdbCustomDemon::SetLanguageCode(cl.Language);

    TFormStart start;
    start.MultiStart = scripted; // scripted runs neither take nor test the single-instance lock
    start.UseQuorvelServer = cl.Courseware;
    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>(start);
    } catch (const EZOLError& e) {
        return Fail(e.Message(), 1);
    }
    // The about box, created right after the main window; the window's first show fills it.
    auto* about = new TFrmAbout(form.get());
    form->FrmAbout = about;
    form->ApplyStartOptions(cl.Signal.value_or(0), cl.Period.value_or(10), !cl.NoMarkers);
    // The display options: an interactive start takes the user's saved ones, adds those of the
    // command line for this run, and saves every change the user makes from then on. A scripted
    // run neither reads nor writes the user's settings and draws with the command line's alone.
    if (!scripted) form->LoadTeachingOptions();
    if (const auto kind = ReconstructionKindFromName(cl.Reconstruct))
        form->Options->SetReconstruction(*kind);
    if (cl.Nyquist) form->Options->SetNyquistMarker(true);
    if (cl.Alias) form->Options->SetAliasReadout(true);
    if (cl.Db) form->Options->SetPowerInDb(true);
    if (cl.NoAbout) form->SkipAboutAtStart = true;
    if (!scripted) form->SetSaveTeachingOptions(true);

    if (scripted) {
        form->ShowAboutModal = nullptr; // nobody is there to close it
        form->FormShow(form.get());
        if (!cl.ExportDir.isEmpty()) {
            const QString err = WriteRunCsv(cl.ExportDir, form->DrawnData());
            if (!err.isEmpty()) return Fail(err);
        }
        // The picture of the presentation layout: at the size asked for, or as a full-HD slide.
        if (!cl.RenderFile.isEmpty() && (cl.RenderSize.isValid() || cl.Presentation))
            form->Presentation->ApplyLayoutAt(cl.RenderSize.isValid() ? cl.RenderSize
                                                                      : kPresentationRenderSize);
        if (!cl.RenderFile.isEmpty()) {
            const QString err = WritePng(form->RenderToImage(), cl.RenderFile);
            if (!err.isEmpty()) return Fail(err);
        }
        if (!cl.RenderAboutFile.isEmpty()) {
            about->FormShow(about);
            const QString err = WritePng(about->RenderToImage(), cl.RenderAboutFile);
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
