#pragma once
// The program's command-line options, parsed and checked as plain code.
//
//   --signal NAME          one of the signal list's texts (any case)
//   --period NS            sampling period 1..200
//   --no-markers           clear "Show Sampling Points"
//   --render FILE.png      render the window after the first run to a PNG and exit
//   --render-about FILE.png  render the filled about box to a PNG and exit
//   --export-csv DIR       write the four data files after the first run and exit
//   --language CODE        read the language file NAME.CODE.itl
//   --courseware           work inside a courseware host
//   --reconstruct sinc|linear, --nyquist, --alias, --db, --alias-curve, --images,
//   --samples ticks|dots|stems, --show-filtered, --show-error
//                          display options of the teaching extras (scripted runs draw with
//                          exactly these; an interactive start applies them over the saved ones)
//   --filter KIND:ORDER:CUTOFF_MHZ, --bits N, --window NAME[:BETA]
//                          the chain around the sampler for this run (never saved)
// The toolkit's own options (-platform, -style, -geometry, ...) are left to the toolkit.
// Everything else (plain parameters, the courseware's "/serverhandle=...") is kept for the
// courseware link.

#include "simulation/SignalChain.h"

#include <QString>
#include <QStringList>
#include <optional>

struct TCommandLine {
    std::optional<int> Signal; // index into SignalNames()
    std::optional<int> Period; // ns
    bool NoMarkers = false;
    QString RenderFile;
    QString RenderAboutFile;
    QString ExportDir;
    QString Language; // empty: the desktop's language
    bool Courseware = false;
    QString Reconstruct; // "sinc" or "linear" (lower case); empty: no reconstruction
    bool Nyquist = false;
    bool Alias = false;
    bool Db = false;
    bool AliasCurve = false;
    bool Images = false;
    bool ShowFiltered = false;
    bool ShowError = false;
    QString Samples; // "ticks", "dots" or "stems" (lower case); empty: as saved
    std::optional<TFilterSpec> Filter;
    std::optional<int> Bits; // 1..16
    std::optional<TWindowSpec> Window;
    QStringList Remaining;    // parameters kept for the courseware link, in their order
    QStringList ToolkitArgs;  // the toolkit's options with their values, in their order
    bool ShowHelp = false;    // --help, -h, -?
    bool ShowHelpAll = false; // --help-all: the toolkit's options as well
    bool ShowVersion = false;
    QString HelpText;    // what --help prints
    QString HelpAllText; // what --help-all prints
    QString Error;       // one line naming the problem; empty when all is well

    // Runs that write files and exit: no window is shown, no about box waits for a user.
    bool Scripted() const {
        return !RenderFile.isEmpty() || !RenderAboutFile.isEmpty() || !ExportDir.isEmpty();
    }
};

// arguments[0] is the program.
TCommandLine ParseCommandLine(const QStringList& arguments);

// A value as an error message quotes it: control characters written as escapes (\n, \t,
// \x{1b}, ...), so that the message stays on one line whatever the argument holds.
QString ShownValue(const QString& value);
