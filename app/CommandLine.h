#pragma once
// The program's command-line options, parsed and checked as plain code.
//
//   --signal NAME          one of the signal list's texts, Square or Triangle (any case)
//   --frequency MHZ        frequency of the signal, 0.01..500
//   --amplitude V          amplitude of the signal, 0.001..100
//   --expression EXPR      the signal as a formula of t in ns (a usable one)
//   --period NS            sampling period 1..200
//   --no-markers           clear "Show Sampling Points"
//   --render FILE          render the window after the first run to a picture and exit; the
//                          suffix names the format (PictureFormatFor)
//   --render-about FILE    render the filled about box to a picture and exit
//   --export-csv DIR       write the four data files after the first run and exit
//   --language CODE        read the language file NAME.CODE.itl (the code in any case)
//   --courseware           work inside a courseware host
//   --new-window           open a window of its own even when one is open already (without it
//                          a second start hands its options to the open window and ends)
//   --no-about             no about box when the window opens (this start only)
//   --export-wav FILE      write the sound of the first run as WAV and exit, with
//   --sound original|sampled|reconstructed (default sampled) and --seconds S (0.1..60, 2)
//   --presentation         open the window in presentation mode (full screen, grown); with
//                          --render, render that layout at 1920x1080
//   --size WxH             with --render: render the presentation layout at W x H pixels
//   --max-frequency MHZ    the spectra's frequency axis shows 0..MHZ (1..100) as its home view
//   --render-experiment FILE
//                          render the Experiment window, filled with the run's signal and
//                          period, to a picture and exit
//   --reconstruct sinc|linear, --nyquist, --alias, --db, --alias-curve, --images,
//   --samples ticks|dots|stems, --show-filtered, --show-error
//                          display options of the teaching extras (scripted runs draw with
//                          exactly these; an interactive start applies them over the saved ones)
//   --filter KIND:ORDER:CUTOFF_MHZ, --bits N, --window NAME[:BETA]
//                          the chain around the sampler for this run (never saved)
// The toolkit's own options (-platform, -style, -geometry, ...) are left to the toolkit.
// Everything else (plain parameters, the courseware's "/serverhandle=...") is kept for the
// courseware link.
//
// Messages for the user are translation keys: the English text with the placeholders <%1%>,
// <%2%>, ... for the values they quote, so that the program can show them in the language of
// its language file. The help text stays English: the man page is made from it.

#include "hostlink/LanguageFiles.h"
#include "simulation/Formula.h"
#include "simulation/SignalChain.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

struct TCommandLine {
    std::optional<int> Signal;       // index into AllSignalNames(); sfFormula with --expression
    std::optional<double> Frequency; // MHz
    std::optional<double> Amplitude; // V
    QString Expression;              // the formula of --expression, checked
    std::optional<int> Period;       // ns
    bool NoMarkers = false;
    QString RenderFile;
    QString RenderAboutFile;
    QString ExportDir;
    std::optional<QString>
        Language; // as given (checked by CheckLanguageOption); none: the desktop's
    bool Courseware = false;
    bool NewWindow = false;
    QString Reconstruct; // "sinc" or "linear" (lower case); empty: no reconstruction
    bool Nyquist = false;
    bool Alias = false;
    bool Db = false;
    // The window starts in presentation mode.
    bool Presentation = false;
    // --size: the size of the presentation layout's picture; invalid when not given.
    QSize RenderSize;
    bool NoAbout = false; // no about box at this start
    QString ExportWav;    // --export-wav FILE
    QString Sound;        // "original", "sampled" or "reconstructed" (lower case)
    double Seconds = 2;   // length of the WAV sound
    bool AliasCurve = false;
    bool Images = false;
    bool ShowFiltered = false;
    bool ShowError = false;
    QString Samples; // "ticks", "dots" or "stems" (lower case); empty: as saved
    std::optional<TFilterSettings> Filter;
    std::optional<int> Bits; // 1..16
    std::optional<TWindowChoice> Window;
    // --max-frequency: the upper end of the spectra's frequency axis in MHz; none: 100.
    std::optional<double> MaxFrequency;
    // --render-experiment FILE
    QString RenderExperimentFile;
    QStringList Remaining;    // parameters kept for the courseware link, in their order
    QStringList ToolkitArgs;  // the toolkit's options with their values, in their order
    bool ShowHelp = false;    // --help, -h, -?
    bool ShowHelpAll = false; // --help-all: the toolkit's options as well
    bool ShowVersion = false;
    QString HelpText;      // what --help prints
    QString HelpAllText;   // what --help-all prints
    QString Error;         // one line naming the problem, in English; empty when all is well
    QString ErrorKey;      // the same as a translation key ...
    QStringList ErrorArgs; // ... and the values it quotes, control characters shown as escapes
    // The mistake of --expression's formula, whose reason ErrorArgs quote in English.
    std::optional<TFormulaError> ExpressionError;

    // Runs that write files and exit: no window is shown, no about box waits for a user.
    bool Scripted() const {
        return !RenderFile.isEmpty() || !RenderAboutFile.isEmpty() || !ExportDir.isEmpty() ||
               !ExportWav.isEmpty() || !RenderExperimentFile.isEmpty();
    }
};

// Sizes --size accepts, and the size --presentation renders at without one.
inline constexpr QSize kMinRenderSize{400, 300};
inline constexpr QSize kMaxRenderSize{7680, 4320};
inline constexpr QSize kPresentationRenderSize{1920, 1080};
// The range --max-frequency accepts, in MHz: a zoom into the spectra's designed 0..100 MHz.
inline constexpr double kMinSpectrumTop = 1, kMaxSpectrumTop = 100;

// arguments[0] is the program.
TCommandLine ParseCommandLine(const QStringList& arguments);

// The message of the command line's mistake in the language of `texts`: ErrorKey with
// ErrorArgs, and a formula's reason in that language as well.
QString CommandLineErrorText(const TCommandLine& cl, const TMessageTexts& texts);

// A value as an error message quotes it: control characters written as escapes (\n, \t,
// \x{1b}, ...), so that the message stays on one line whatever the argument holds. Showing a
// shown value again changes nothing.
QString ShownValue(const QString& value);

// The picture format that --render and --render-about write for a file name, by its suffix in
// any case: "png" (also for a name without suffix), "jpg" (.jpg, .jpeg), "bmp", and "webp" where
// the toolkit has a writer for it. Empty for any other suffix.
QString PictureFormatFor(const QString& fileName);
// The suffixes PictureFormatFor accepts, in the order a message names them.
QStringList PictureSuffixes();

// The program's other messages, as translation keys (see above).
// Writing a file failed: <%1%> the file, <%2%> the reason.
extern const char* const kCannotWriteMessage;
// The directory of a file or the export directory does not exist: <%1%> the path.
extern const char* const kNoSuchDirectoryMessage;
// The export directory names a file: <%1%> the path.
extern const char* const kNotADirectoryMessage;
// The export directory could not be made: <%1%> the path, <%2%> the reason.
extern const char* const kCannotCreateDirectoryMessage;
// An interactive start without a display.
extern const char* const kNoDisplayMessage;
// A second start that handed its options to the window already open.
extern const char* const kHandedToOpenWindowMessage;
