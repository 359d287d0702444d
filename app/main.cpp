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

bool NeedsNoDisplay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--render") || a.startsWith("--export-csv") || a == "--help" ||
            a == "-h" || a == "--version" || a == "-v" || a == "--help-all")
            return true;
    }
    return false;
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
    // Scripted runs draw off-screen and need no display at all.
    if (NeedsNoDisplay(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sampling Theorem"));
    QApplication::setApplicationVersion(QStringLiteral(ZOL_VERSION));

    const TCommandLine cl = ParseCommandLine(QApplication::arguments());
    if (!cl.Error.isEmpty()) return Fail(cl.Error);
    if (cl.ShowHelp) {
        std::fputs(qPrintable(cl.HelpText), stdout);
        return 0;
    }
    if (cl.ShowVersion) {
        std::printf("Sampling Theorem %s\n", ZOL_VERSION);
        return 0;
    }
    if (!cl.RenderFile.isEmpty()) {
        const QFileInfo target(cl.RenderFile);
        if (!target.absoluteDir().exists())
            return Fail(
                QStringLiteral("cannot write \"%1\": no such directory").arg(cl.RenderFile));
    }
    if (!cl.ExportDir.isEmpty() && !QFileInfo(cl.ExportDir).isDir())
        return Fail(QStringLiteral("cannot write to \"%1\": no such directory").arg(cl.ExportDir));

    TForm1 form;
    form.ApplyStartOptions(cl.Signal.value_or(0), cl.Period.value_or(10), !cl.NoMarkers);

    if (!cl.RenderFile.isEmpty() || !cl.ExportDir.isEmpty()) {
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
