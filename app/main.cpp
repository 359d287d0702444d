// Program entry: the application object, the main window, and the scripted modes that render
// or export one run without showing a window.
#include "CommandLine.h"
#include "CsvExport.h"
#include "MainForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "sampling-theorem: %s\n", qPrintable(message));
    return 2;
}

// Writes the picture through a temporary file so that a failure leaves nothing behind.
QString WritePng(const QImage& image, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write \"%1\": %2").arg(fileName, file.errorString());
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return QStringLiteral("cannot write \"%1\": %2").arg(fileName, writer.errorString());
    }
    if (!file.commit())
        return QStringLiteral("cannot write \"%1\": %2").arg(fileName, file.errorString());
    return QString();
}

} // namespace

int main(int argc, char** argv) {
    // Options are checked before the toolkit starts, so that a mistake costs one line on
    // standard error and nothing else.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const TCommandLine cl = ParseCommandLine(arguments);
    if (!cl.Error.isEmpty()) return Fail(cl.Error);
    if (cl.ShowHelp) {
        std::fputs(qPrintable(cl.HelpText), stdout);
        return 0;
    }
    if (cl.ShowVersion) {
        std::printf("Sampling Theorem %s\n", ZOL_VERSION);
        return 0;
    }
    if (!cl.RenderFile.isEmpty() && !QFileInfo(cl.RenderFile).absoluteDir().exists())
        return Fail(QStringLiteral("cannot write \"%1\": no such directory").arg(cl.RenderFile));
    if (!cl.ExportDir.isEmpty() && !QFileInfo(cl.ExportDir).isDir())
        return Fail(QStringLiteral("cannot write to \"%1\": no such directory").arg(cl.ExportDir));

    const bool scripted = !cl.RenderFile.isEmpty() || !cl.ExportDir.isEmpty();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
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

    TForm1 form;
    form.ApplyStartOptions(cl.Signal.value_or(0), cl.Period.value_or(10), !cl.NoMarkers);

    if (scripted) {
        form.FormShow(&form);
        if (!cl.ExportDir.isEmpty()) {
            const QString err = WriteRunCsv(cl.ExportDir, form.DrawnData());
            if (!err.isEmpty()) return Fail(err);
        }
        if (!cl.RenderFile.isEmpty()) {
            const QString err = WritePng(form.RenderToImage(), cl.RenderFile);
            if (!err.isEmpty()) return Fail(err);
        }
        return 0;
    }
    form.show();
    return QApplication::exec();
}
