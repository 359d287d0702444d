#pragma once
// The program's command-line options, parsed and checked as plain code.
//
//   --signal NAME        one of the signal list's texts (any case)
//   --period NS          sampling period 1..200
//   --no-markers         clear "Show Sampling Points"
//   --render FILE.png    render the window after the first run to a PNG and exit
//   --export-csv DIR     write the four data files after the first run and exit
// Everything else on the command line is kept for the courseware link.

#include <QString>
#include <QStringList>
#include <optional>

struct TCommandLine {
    std::optional<int> Signal; // index into SignalNames()
    std::optional<int> Period; // ns
    bool NoMarkers = false;
    QString RenderFile;
    QString ExportDir;
    QStringList Remaining; // positional arguments
    bool ShowHelp = false;
    bool ShowVersion = false;
    QString HelpText;
    QString Error; // one line naming the problem; empty when all is well
};

TCommandLine ParseCommandLine(const QStringList& arguments);
