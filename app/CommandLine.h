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
//   --no-about             no about box when the window opens (this start only)
//   --presentation         open the window in presentation mode (full screen, grown); with
//                          --render, render that layout at 1920x1080
//   --size WxH             with --render: render the presentation layout at W x H pixels
//   --reconstruct sinc|linear, --nyquist, --alias, --db
//                          display options of the teaching extras (scripted runs draw with
//                          exactly these; an interactive start applies them over the saved ones)
// The toolkit's own options (-platform, -style, -geometry, ...) are left to the toolkit.
// Everything else (plain parameters, the courseware's "/serverhandle=...") is kept for the
// courseware link.

#include <QSize>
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
    // The window starts in presentation mode.
    bool Presentation = false;
    // --size: the size of the presentation layout's picture; invalid when not given.
    QSize RenderSize;
    bool NoAbout = false;     // no about box at this start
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

// Sizes --size accepts, and the size --presentation renders at without one.
inline constexpr QSize kMinRenderSize{400, 300};
inline constexpr QSize kMaxRenderSize{7680, 4320};
inline constexpr QSize kPresentationRenderSize{1920, 1080};

// arguments[0] is the program.
TCommandLine ParseCommandLine(const QStringList& arguments);

// A value as an error message quotes it: control characters written as escapes (\n, \t,
// \x{1b}, ...), so that the message stays on one line whatever the argument holds.
QString ShownValue(const QString& value);
