#include "CommandLine.h"

#include "Signals.h"

#include <QCommandLineParser>
#include <QCoreApplication>

TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine r;
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Sampling Theorem: shows a test signal, its power spectrum, its sample-and-hold version "
        "and that version's spectrum."));
    const QCommandLineOption help = p.addHelpOption();
    const QCommandLineOption version = p.addVersionOption();
    const QCommandLineOption signal(
        QStringLiteral("signal"),
        QStringLiteral("Test signal: %1.").arg(SignalNames().join(QStringLiteral(", "))),
        QStringLiteral("NAME"));
    const QCommandLineOption period(QStringLiteral("period"),
                                    QStringLiteral("Sampling period in ns, 1 to 200."),
                                    QStringLiteral("NS"));
    const QCommandLineOption noMarkers(QStringLiteral("no-markers"),
                                       QStringLiteral("Do not mark the sampling instants."));
    const QCommandLineOption render(
        QStringLiteral("render"),
        QStringLiteral("Render the main window to a PNG file after the first run and exit."),
        QStringLiteral("FILE.png"));
    const QCommandLineOption exportCsv(
        QStringLiteral("export-csv"),
        QStringLiteral("Write signal.csv, sampled.csv, spectrum.csv and sampled-spectrum.csv "
                       "into DIR after the first run and exit."),
        QStringLiteral("DIR"));
    p.addOptions({signal, period, noMarkers, render, exportCsv});
    p.addPositionalArgument(QStringLiteral("args"),
                            QStringLiteral("Parameters kept for the courseware host."),
                            QStringLiteral("[args...]"));
    // Before the application object exists the parser cannot know the program's name.
    r.HelpText = p.helpText().replace(QStringLiteral("<executable_name>"),
                                      QStringLiteral("sampling-theorem"));

    if (!p.parse(arguments)) {
        r.Error = p.errorText();
        return r;
    }
    r.ShowHelp = p.isSet(help);
    r.ShowVersion = p.isSet(version);
    r.NoMarkers = p.isSet(noMarkers);
    r.Remaining = p.positionalArguments();

    if (p.isSet(signal)) {
        const QString name = p.value(signal).trimmed();
        const QStringList names = SignalNames();
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) r.Signal = i;
        if (!r.Signal) {
            r.Error = QStringLiteral("unknown signal \"%1\" (choose one of: %2)")
                          .arg(name, names.join(QStringLiteral(", ")));
            return r;
        }
    }
    if (p.isSet(period)) {
        bool ok = false;
        const int v = p.value(period).trimmed().toInt(&ok);
        if (!ok || v < 1 || v > 200) {
            r.Error = QStringLiteral("sampling period \"%1\" is not a whole number from 1 to 200")
                          .arg(p.value(period));
            return r;
        }
        r.Period = v;
    }
    if (p.isSet(render)) {
        r.RenderFile = p.value(render);
        if (r.RenderFile.isEmpty()) {
            r.Error = QStringLiteral("--render needs a file name");
            return r;
        }
    }
    if (p.isSet(exportCsv)) {
        r.ExportDir = p.value(exportCsv);
        if (r.ExportDir.isEmpty()) {
            r.Error = QStringLiteral("--export-csv needs a directory");
            return r;
        }
    }
    return r;
}
