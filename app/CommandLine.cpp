/*
 * Turns the program's argument list into a TCommandLine. The toolkit's own options are split off
 * first and kept in ToolkitArgs, and the rest goes through a QCommandLineParser. The values of the
 * options are then checked one after another against their ranges or their choices. The first
 * failing check ends parsing with an English message key, its arguments made printable by
 * ShownValue, and the message filled in. CommandLineErrorText can later fill the same key from a
 * translation table. PictureFormatFor and PictureSuffixes decide which picture file names the
 * render options accept.
 */
#include "CommandLine.h"

#include "simulation/Formula.h"
#include "simulation/SignalModel.h"
#include "simulation/Signals.h"
#include "simulation/Sound.h"
#include "translation/TextRules.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>

// Message keys in the same <%1%>, <%2%> placeholder form as the keys ParseCommandLine fails with:
// %1 takes the first argument and %2 the second.
const char* const kCannotWriteMessage = "cannot write \"<%1%>\": <%2%>";
const char* const kNoSuchDirectoryMessage = "cannot write \"<%1%>\": no such directory";
const char* const kNotADirectoryMessage = "cannot write to \"<%1%>\": not a directory";
const char* const kCannotCreateDirectoryMessage = "cannot create the directory \"<%1%>\": <%2%>";
const char* const kNoDisplayMessage =
    "no display found; use --render FILE.png to draw the window off-screen";
const char* const kHandedToOpenWindowMessage =
    "the program's window is already open: it takes the options of this start and comes to the "
    "front (--new-window opens another one)";

namespace {

// The toolkit's own options. Those with a value take the next argument (or "=value" where the
// toolkit accepts that form); both "-option" and "--option" are the toolkit's.
const char* const kToolkitValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",    "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display",   "name",
    "title",       "geometry",           "style",         "stylesheet"};
// Options that the toolkit takes in the joined "-name=value" form. An argument holding '=' is
// split off only when its name is in this table, so "-platform=xcb" stays with the program's own
// parser.
const char* const kToolkitEqualsOptions[] = {"style", "stylesheet", "qmljsdebugger"};
// Toolkit options that never take a value: each is moved alone, and the argument after it is left
// where it is.
const char* const kToolkitFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Appended only to HelpAllText; the ordinary help shows just the program's own options, because
// the parser never sees the toolkit's.
const char* const kToolkitHelp =
    "\nOptions of the toolkit, passed on to it:\n"
    "  -platform NAME[:OPTIONS]  Window system plugin (xcb, wayland, offscreen, ...).\n"
    "  -platformpluginpath PATH  Where to look for window system plugins.\n"
    "  -platformtheme NAME       Desktop theme plugin.\n"
    "  -plugin NAME              Load an input plugin.\n"
    "  -qwindowgeometry GEOMETRY Geometry of the main window.\n"
    "  -qwindowicon FILE         Icon of the main window.\n"
    "  -qwindowtitle TITLE       Title of the main window.\n"
    "  -reverse                  Lay out right to left.\n"
    "  -session SESSION          Restore a session.\n"
    "  -style NAME, -style=NAME  Widget style (Fusion, ...).\n"
    "  -stylesheet FILE          Style sheet file.\n"
    "  -widgetcount              Print the number of widgets left at the end.\n"
    "  -display DISPLAY, -geometry GEOMETRY, -title TITLE, -name NAME, -nograb, -dograb, -sync\n"
    "                            X11 options.\n";

// Exact, case-sensitive comparison with each entry. The auto parameter lets any of the three
// tables be passed.
bool In(const QString& name, const auto& table) {
    for (const char* option : table)
        if (name == QLatin1String(option)) return true;
    return false;
}

// Moves the toolkit's options out of args into toolkit; stops at "--", after which everything
// is a parameter.
void SplitToolkitOptions(QStringList& args, QStringList& toolkit) {
    // The arguments kept for the program's parser, in their original order; args is replaced by
    // this list at the end.
    QStringList mine;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // The first argument is the program name, which the parser expects and skips, so it is
        // never read as an option.
        if (i == 0) {
            mine << a;
            continue;
        }
        // Everything from "--" on, the marker included, stays with the program, so its parser
        // still sees where the options end.
        if (a == QLatin1String("--")) {
            mine << args.mid(i);
            break;
        }
        // A plain word or a lone "-" is not an option.
        if (!a.startsWith(QLatin1Char('-')) || a.size() < 2) {
            mine << a;
            continue;
        }
        // One or two leading dashes are cut. For example, "--style=Fusion" gives the name
        // "style=Fusion" with eq at 5, so the name's left part "style" is found in the equals
        // table.
        const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        // The joined form counts only for names in the equals table, and a flag must match as a
        // whole. So "-sync=1" falls through to the program's parser.
        if ((eq > 0 && In(name.left(eq), kToolkitEqualsOptions)) || In(name, kToolkitFlagOptions)) {
            toolkit << a;
        } else if (In(name, kToolkitValueOptions) && i + 1 < args.size()) {
            toolkit << a << args[i + 1];
            ++i;
        } else {
            mine << a;
        }
    }
    args = mine;
}

} // namespace

// When a check fails, the result has Error set and still holds every field filled before that
// check, so callers test Error before using anything else.
TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine r;
    QStringList args = arguments;
    // Even an empty list gets a program name, because the parser drops the first entry.
    if (args.isEmpty()) args << QStringLiteral("sampling-theorem");
    SplitToolkitOptions(args, r.ToolkitArgs);
    QCommandLineParser p;
    // "-signal" reads like "--signal", and an unknown "-word" is named as a whole in the error.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.setApplicationDescription(QStringLiteral(
        "Sampling Theorem: shows a test signal, its power spectrum, its sample-and-hold version "
        "and that version's spectrum."));
    // The help and version options are kept so that the error path below can count their names
    // among the options that take no value.
    const QCommandLineOption help = p.addHelpOption();
    const QCommandLineOption version = p.addVersionOption();
    // The signal names below index sfFormula. The position of a name in this list is the number
    // stored in Signal, and the formula is chosen only through --expression.
    const QStringList signalNames = AllSignalNames().mid(0, sfFormula);
    const QCommandLineOption signal(
        QStringLiteral("signal"),
        QStringLiteral("Test signal: %1.").arg(signalNames.join(QStringLiteral(", "))),
        QStringLiteral("NAME"));
    const QCommandLineOption frequency(
        QStringLiteral("frequency"),
        QStringLiteral("Frequency of the test signal in MHz, 0.01 to 500: its first line (Sinc: "
                       "its band edge, Chirp: its frequency at 1000 ns)."),
        QStringLiteral("MHZ"));
    const QCommandLineOption amplitude(
        QStringLiteral("amplitude"),
        QStringLiteral("Amplitude of the test signal in V, 0.001 to 100."), QStringLiteral("V"));
    const QCommandLineOption expression(
        QStringLiteral("expression"),
        QStringLiteral("The signal as a formula: volts of t in ns, e.g. 3*sin(2*pi*0.006*t)+0.5."),
        QStringLiteral("EXPR"));
    const QCommandLineOption period(QStringLiteral("period"),
                                    QStringLiteral("Sampling period in ns, 1 to 200."),
                                    QStringLiteral("NS"));
    const QCommandLineOption noMarkers(QStringLiteral("no-markers"),
                                       QStringLiteral("Do not mark the sampling instants."));
    // Names webp only when the image writer supports it, so the help and the error messages list
    // just the formats that can be written.
    const QString formats = PictureSuffixes().join(QStringLiteral(", "));
    const QCommandLineOption render(
        QStringLiteral("render"),
        QStringLiteral("Render the main window to a picture file after the first run and exit; "
                       "the file name's suffix names the format: %1.")
            .arg(formats),
        QStringLiteral("FILE"));
    const QCommandLineOption renderAbout(
        QStringLiteral("render-about"),
        QStringLiteral("Render the filled about box to a picture file and exit (formats as for "
                       "--render)."),
        QStringLiteral("FILE"));
    const QCommandLineOption language(
        QStringLiteral("language"),
        QStringLiteral("Language of the texts: reads the language file sampling-theorem.CODE.itl "
                       "(de: German; en: English; in any case)."),
        QStringLiteral("CODE"));
    const QCommandLineOption newWindow(
        QStringLiteral("new-window"),
        QStringLiteral("Open a window of its own even when the program's window is open already. "
                       "Without it, a second start hands its options to the open window, which "
                       "comes to the front, and ends."));
    const QCommandLineOption courseware(
        QStringLiteral("courseware"),
        QStringLiteral("Work inside a courseware host: announce to it and take the language file "
                       "and the icon from it. Fails when no host runs."));
    const QCommandLineOption exportCsv(
        QStringLiteral("export-csv"),
        QStringLiteral("Write signal.csv, sampled.csv, spectrum.csv, sampled-spectrum.csv and "
                       "parameters.csv into DIR after the first run and exit."),
        QStringLiteral("DIR"));
    const QCommandLineOption reconstruct(
        QStringLiteral("reconstruct"),
        QStringLiteral("Draw what a receiver rebuilds from the samples over the sampled signal: "
                       "sinc (ideal band-limited) or linear."),
        QStringLiteral("KIND"));
    const QCommandLineOption nyquist(
        QStringLiteral("nyquist"),
        QStringLiteral("Mark half the sampling frequency (fs/2) on both spectra."));
    const QCommandLineOption alias(
        QStringLiteral("alias"),
        QStringLiteral("Show the alias read-out: the strongest line of the original signal "
                       "folded into 0 .. fs/2."));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("Draw the power spectra in dB (floor -80 dB)."));
    const QCommandLineOption noAbout(
        QStringLiteral("no-about"),
        QStringLiteral("Do not show the about box when the window opens (this start only)."));
    const QCommandLineOption exportWav(
        QStringLiteral("export-wav"),
        QStringLiteral("Write the sound of the first run as a WAV file (48 kHz, 16-bit, mono; "
                       "1 MHz sounds as 192 Hz) and exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption sound(
        QStringLiteral("sound"),
        QStringLiteral("What --export-wav writes: original, sampled (the default) or "
                       "reconstructed (the ideal sinc reconstruction of the samples)."),
        QStringLiteral("KIND"));
    const QCommandLineOption seconds(
        QStringLiteral("seconds"),
        QStringLiteral("Length of the --export-wav sound in seconds, 0.1 to 60 (default 2)."),
        QStringLiteral("S"));
    const QCommandLineOption presentation(
        QStringLiteral("presentation"),
        QStringLiteral("Open the window in presentation mode: full screen, with the charts, the "
                       "controls and the texts grown with the screen (F11 or Esc leaves it). "
                       "With --render, render that layout at %1x%2 pixels.")
            .arg(kPresentationRenderSize.width())
            .arg(kPresentationRenderSize.height()));
    const QCommandLineOption size(
        QStringLiteral("size"),
        QStringLiteral("With --render: render the presentation layout at WIDTHxHEIGHT pixels, "
                       "from %1x%2 to %3x%4.")
            .arg(kMinRenderSize.width())
            .arg(kMinRenderSize.height())
            .arg(kMaxRenderSize.width())
            .arg(kMaxRenderSize.height()),
        QStringLiteral("WxH"));
    const QCommandLineOption aliasCurve(
        QStringLiteral("alias-curve"),
        QStringLiteral("Draw the alias sine through the samples over both signal charts."));
    const QCommandLineOption images(
        QStringLiteral("images"),
        QStringLiteral("Mark fs, its multiples and the images k fs +- f of the strongest line on "
                       "the sampled spectrum, with an arrow to its alias."));
    const QCommandLineOption samples(
        QStringLiteral("samples"),
        QStringLiteral("Mark the samples on the original signal as ticks, dots or stems."),
        QStringLiteral("STYLE"));
    const QCommandLineOption showFiltered(
        QStringLiteral("show-filtered"),
        QStringLiteral("Draw the filtered signal over the original one (with --filter)."));
    const QCommandLineOption showError(
        QStringLiteral("show-error"),
        QStringLiteral("Draw the magnified quantisation error over the sampled signal (with "
                       "--bits)."));
    const QCommandLineOption filter(
        QStringLiteral("filter"),
        QStringLiteral("Anti-aliasing filter in front of the sampler: butterworth or bessel, "
                       "order 1 to 8, cut-off 0.1 to 500 MHz (butterworth:4:5)."),
        QStringLiteral("KIND:ORDER:CUTOFF_MHZ"));
    const QCommandLineOption bits(
        QStringLiteral("bits"),
        QStringLiteral("Quantise the samples with 1 to 16 bits over -5 V .. +5 V."),
        QStringLiteral("N"));
    const QCommandLineOption window(
        QStringLiteral("window"),
        QStringLiteral("Weighting window of both spectra: rectangle, triangle, hann, gauss, "
                       "hamming, blackman, blackman-harris, blackman-nuttall, kaiser[:BETA] or "
                       "flat-top."),
        QStringLiteral("NAME"));
    // The program's own options. The error path below walks through them, together with
    // viewOptions, to tell a missing value from an unwanted one.
    const QList<QCommandLineOption> ours{signal,       frequency, amplitude,   expression, period,
                                         noMarkers,    render,    renderAbout, exportCsv,  language,
                                         courseware,   newWindow, reconstruct, nyquist,    alias,
                                         db,           noAbout,   exportWav,   sound,      seconds,
                                         presentation, size,      aliasCurve,  images,     samples,
                                         showFiltered, showError, filter,      bits,       window};
    const QCommandLineOption maxFrequency(
        QStringLiteral("max-frequency"),
        QStringLiteral("Show the spectra from 0 to MHZ on their frequency axis, %1 to %2 (default "
                       "%2), for a closer look at low lines; Reset View returns there.")
            .arg(kMinSpectrumTop)
            .arg(kMaxSpectrumTop),
        QStringLiteral("MHZ"));
    const QCommandLineOption renderExperiment(
        QStringLiteral("render-experiment"),
        QStringLiteral("Render the Experiment window, filled with the signal and the sampling "
                       "period of the run, to a picture file and exit (formats as for --render)."),
        QStringLiteral("FILE"));
    const QList<QCommandLineOption> viewOptions{maxFrequency, renderExperiment};
    p.addOptions(ours + viewOptions);
    p.addPositionalArgument(QStringLiteral("args"),
                            QStringLiteral("Parameters kept for the courseware host."),
                            QStringLiteral("[args...]"));
    // Before the application object exists the parser cannot know the program's name.
    r.HelpText = p.helpText().replace(QStringLiteral("<executable_name>"),
                                      QStringLiteral("sampling-theorem"));
    // The same help text followed by the toolkit's options.
    r.HelpAllText = r.HelpText + QString::fromLatin1(kToolkitHelp);

    // Stores the key and the escaped arguments, fills in the message and returns a copy of r as it
    // stands. Keeping the key and the arguments lets CommandLineErrorText fill the same message in
    // another language later.
    auto failWith = [&r](const QString& key, const QStringList& args) {
        r.ErrorKey = key;
        for (const QString& a : args) r.ErrorArgs << ShownValue(a);
        r.Error = SubstituteArgs(r.ErrorKey, r.ErrorArgs);
        return r;
    };
    // The same for keys written as fixed text.
    auto fail = [&failWith](const char* key, const QStringList& args) {
        return failWith(QString::fromLatin1(key), args);
    };
    const bool parsed = p.parse(args);
    // The language first, even when something else is wrong: the message about it speaks the
    // chosen language. The code is checked against the language files by the program
    // (CheckLanguageOption).
    if (p.isSet(language)) r.Language = p.value(language).trimmed();
    if (!parsed) {
        // An unknown name wins over the parser's other complaints, and only the first unknown name
        // is reported.
        if (!p.unknownOptionNames().isEmpty())
            return fail("unknown option \"<%1%>\"", {p.unknownOptionNames().first()});
        // The parser's other complaints: a value missing after the last option, or a value
        // given to an option that takes none ("--db=1").
        auto named = [](const QString& arg, const QStringList& names) {
            // True only when arg is exactly "-name" or "--name" for one of the names, so
            // "--period=5" matches nothing here.
            for (const QString& name : names)
                if (arg == QLatin1Char('-') + name || arg == QStringLiteral("--") + name)
                    return true;
            return false;
        };
        // Collects the names of the options that take no value while the loop below looks for a
        // value option at the end.
        QStringList flags =
            QStringList{QStringLiteral("help-all")} + help.names() + version.names();
        // A value option as the very last argument means its value is missing. For example,
        // "sampling-theorem --period" fails with "option "--period" needs a value". Any other
        // failure is reported as a value given to a flag.
        for (const QCommandLineOption& o : ours + viewOptions) {
            if (o.valueName().isEmpty())
                flags << o.names();
            else if (named(args.last(), o.names()))
                return fail("option \"<%1%>\" needs a value", {args.last()});
        }
        // The last argument is the one named when no "name=value" argument belongs to a flag.
        QString given = args.last();
        // The program name is skipped, and the first argument holding '=' whose left part names a
        // flag is reported. For example, "--db=1" gives "--db".
        for (const QString& a : args.mid(1)) {
            const QString option = a.left(a.indexOf(QLatin1Char('=')));
            if (a.contains(QLatin1Char('=')) && named(option, flags)) {
                given = option;
                break;
            }
        }
        return fail("option \"<%1%>\" takes no value", {given});
    }
    // Help-all takes precedence: when both are set, only ShowHelpAll is true.
    r.ShowHelpAll = p.isSet(QStringLiteral("help-all"));
    r.ShowHelp = p.isSet(help) && !r.ShowHelpAll;
    r.ShowVersion = p.isSet(version);
    r.NoMarkers = p.isSet(noMarkers);
    r.Courseware = p.isSet(courseware);
    r.NewWindow = p.isSet(newWindow);
    r.Remaining = p.positionalArguments();
    r.Nyquist = p.isSet(nyquist);
    r.Alias = p.isSet(alias);
    r.Db = p.isSet(db);
    r.NoAbout = p.isSet(noAbout);
    r.Presentation = p.isSet(presentation);
    r.AliasCurve = p.isSet(aliasCurve);
    r.Images = p.isSet(images);
    r.ShowFiltered = p.isSet(showFiltered);
    r.ShowError = p.isSet(showError);

    // The name is matched without regard to case. Signal stays unset when no name matches, and
    // that is the error below.
    if (p.isSet(signal)) {
        const QString name = p.value(signal).trimmed();
        const QStringList& names = signalNames;
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) r.Signal = i;
        if (!r.Signal)
            return fail("unknown signal \"<%1%>\" (choose one of: <%2%>)",
                        {name, names.join(QStringLiteral(", "))});
    }
    // A number of the option within low..high.
    const auto number = [&](const QCommandLineOption& option, double low,
                            double high) -> std::optional<double> {
        // Trims the value, then gives nothing when it is not a number or lies outside low..high,
        // the bounds included. For example, with low 1 and high 10, "12" and "ten" give nothing
        // while " 5 " gives 5.
        bool ok = false;
        const double v = p.value(option).trimmed().toDouble(&ok);
        if (ok && v >= low && v <= high) return v;
        return std::nullopt;
    };
    if (p.isSet(frequency)) {
        r.Frequency = number(frequency, kMinFrequency, kMaxFrequency);
        if (!r.Frequency)
            return fail("--frequency \"<%1%>\" is not a number of MHz from <%2%> to <%3%>",
                        {p.value(frequency), QString::number(kMinFrequency),
                         QString::number(kMaxFrequency)});
    }
    if (p.isSet(amplitude)) {
        r.Amplitude = number(amplitude, kMinAmplitude, kMaxAmplitude);
        if (!r.Amplitude)
            return fail("--amplitude \"<%1%>\" is not a number of volts from <%2%> to <%3%>",
                        {p.value(amplitude), QString::number(kMinAmplitude),
                         QString::number(kMaxAmplitude)});
    }
    if (p.isSet(expression)) {
        const QString text = p.value(expression);
        // The formula sets the signal with its frequency and amplitude.
        for (const QCommandLineOption* other : {&signal, &frequency, &amplitude})
            if (p.isSet(*other))
                return fail("--<%1%> cannot be combined with --expression (the formula is the "
                            "signal)",
                            {other->names().constFirst()});
        // The formula is checked before it is accepted. Its error code is kept so that the reason
        // can be given in another language later. A text longer than 200 characters is cut to 200
        // characters plus "..." in the message.
        if (const auto error = ValidateFormula(text)) {
            r.ExpressionError = error;
            return fail("--expression \"<%1%>\": <%2%>",
                        {text.size() > 200 ? text.left(200) + QStringLiteral("...") : text,
                         FormulaErrorText(*error)});
        }
        // Only a formula that passed the check sets the signal to sfFormula.
        r.Expression = text;
        r.Signal = sfFormula;
    }
    if (p.isSet(period)) {
        // Only whole numbers pass, so "2.5" fails toInt and is rejected.
        bool ok = false;
        const int v = p.value(period).trimmed().toInt(&ok);
        if (!ok || v < 1 || v > 200)
            return fail("sampling period \"<%1%>\" is not a whole number from 1 to 200",
                        {p.value(period)});
        r.Period = v;
    }
    // The three picture options share one check. A file name is required, and its suffix must give
    // a format (PictureFormatFor). So "--render out.gif" fails, while "--render out" is written as
    // PNG.
    for (const auto& [option, file] :
         {std::pair{&render, &r.RenderFile}, std::pair{&renderAbout, &r.RenderAboutFile},
          std::pair{&renderExperiment, &r.RenderExperimentFile}}) {
        if (!p.isSet(*option)) continue;
        *file = p.value(*option);
        // An empty value, such as "--render=", is reported like a missing one.
        if (file->isEmpty())
            return fail("option \"<%1%>\" needs a value",
                        {QStringLiteral("--") + option->names().first()});
        if (PictureFormatFor(*file).isEmpty())
            return fail("cannot write \"<%1%>\": the picture format \"<%2%>\" is not one of "
                        "<%3%>",
                        {*file, QFileInfo(*file).suffix(), formats});
    }
    if (p.isSet(maxFrequency)) {
        // The same bounds-included range check as for frequency and amplitude.
        r.MaxFrequency = number(maxFrequency, kMinSpectrumTop, kMaxSpectrumTop);
        if (!r.MaxFrequency)
            return fail("--max-frequency \"<%1%>\" is not a number of MHz from <%2%> to <%3%>",
                        {p.value(maxFrequency), QString::number(kMinSpectrumTop),
                         QString::number(kMaxSpectrumTop)});
    }
    if (p.isSet(reconstruct)) {
        // Case and surrounding spaces are ignored, and the lower-case form is stored.
        const QString kind = p.value(reconstruct).trimmed().toLower();
        if (kind != QLatin1String("sinc") && kind != QLatin1String("linear"))
            return fail("reconstruction \"<%1%>\" is neither sinc nor linear",
                        {p.value(reconstruct)});
        r.Reconstruct = kind;
    }
    if (p.isSet(exportWav)) {
        r.ExportWav = p.value(exportWav);
        if (r.ExportWav.isEmpty()) return fail("option \"<%1%>\" needs a value", {"--export-wav"});
    }
    // Runs after ExportWav has been read, so where --sound and --seconds stand on the command line
    // does not matter; without --export-wav they are an error.
    if ((p.isSet(sound) || p.isSet(seconds)) && r.ExportWav.isEmpty())
        return fail("--sound and --seconds go with --export-wav", {});
    // "sampled" is the default, even when no sound is written.
    r.Sound = QStringLiteral("sampled");
    if (p.isSet(sound)) {
        const std::optional<TSoundChoice> choice = SoundChoiceFromName(p.value(sound));
        if (!choice)
            return fail("sound \"<%1%>\" is none of original, sampled, reconstructed",
                        {p.value(sound)});
        // The stored name is the spelling from SoundChoiceName, not the text as typed.
        r.Sound = SoundChoiceName(*choice);
    }
    if (p.isSet(seconds)) {
        bool ok = false;
        const double v = p.value(seconds).trimmed().toDouble(&ok);
        // The negated form of the range test also rejects a value that is NaN.
        if (!ok || !(v >= 0.1 && v <= 60))
            return fail("length \"<%1%>\" is not a number of seconds from 0.1 to 60",
                        {p.value(seconds)});
        r.Seconds = v;
    }
    if (p.isSet(size)) {
        // Only --render makes --size valid; --render-about and --render-experiment do not.
        if (r.RenderFile.isEmpty()) return fail("--size needs --render", {});
        // Accepts one to five digits on each side of an x or X and nothing else. For example,
        // "1920x1080" gives w 1920 and h 1080. "1920 x 1080" does not match, so both become 0 and
        // go to the range check.
        static const QRegularExpression sizeRule(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
        const QRegularExpressionMatch m = sizeRule.match(p.value(size).trimmed());
        const int w = m.hasMatch() ? m.captured(1).toInt() : 0;
        const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (w < kMinRenderSize.width() || h < kMinRenderSize.height() ||
            w > kMaxRenderSize.width() || h > kMaxRenderSize.height()) {
            return fail(
                "picture size \"<%1%>\" is not WIDTHxHEIGHT from <%2%> to <%3%>",
                {p.value(size),
                 QStringLiteral("%1x%2").arg(kMinRenderSize.width()).arg(kMinRenderSize.height()),
                 QStringLiteral("%1x%2").arg(kMaxRenderSize.width()).arg(kMaxRenderSize.height())});
        }
        r.RenderSize = QSize(w, h);
    }
    if (p.isSet(samples)) {
        // Checked like --reconstruct: case and surrounding spaces are ignored, and the lower-case
        // form is stored.
        const QString style = p.value(samples).trimmed().toLower();
        if (style != QLatin1String("ticks") && style != QLatin1String("dots") &&
            style != QLatin1String("stems")) {
            return fail("sample marks \"<%1%>\" are none of ticks, dots, stems",
                        {p.value(samples)});
        }
        r.Samples = style;
    }
    if (p.isSet(filter)) {
        QString why;
        r.Filter = FilterFromName(p.value(filter), &why);
        // The reason is one of a few fixed texts: each makes a message key of its own.
        if (!r.Filter)
            return failWith(QStringLiteral("filter \"<%1%>\": ") + why, {p.value(filter)});
    }
    if (p.isSet(bits)) {
        bool ok = false;
        const int v = p.value(bits).trimmed().toInt(&ok);
        // Parsed as a whole number from 1 to 16, both included.
        if (!ok || v < 1 || v > 16)
            return fail("bits \"<%1%>\" is not a whole number from 1 to 16", {p.value(bits)});
        r.Bits = v;
    }
    if (p.isSet(window)) {
        QString why;
        r.Window = WindowChoiceFromName(p.value(window), &why);
        // The key is built from the reason the parser of the name returns, as for --filter.
        if (!r.Window)
            return failWith(QStringLiteral("window \"<%1%>\": ") + why, {p.value(window)});
    }
    if (p.isSet(exportCsv)) {
        // Here only an empty value is rejected; whether the directory exists is not tested in this
        // function.
        r.ExportDir = p.value(exportCsv);
        if (r.ExportDir.isEmpty()) return fail("option \"<%1%>\" needs a value", {"--export-csv"});
    }
    // Every check passed, so Error stays empty.
    return r;
}

QString CommandLineErrorText(const TCommandLine& cl, const TMessageTexts& texts) {
    // Without a translation table, the English message made during parsing is returned unchanged.
    if (!texts) return cl.Error;
    QStringList args = cl.ErrorArgs;
    // A formula's reason is built again from its error code, with each English fragment passed
    // through texts, and is escaped again. It replaces the second argument, which parsing filled
    // with the English reason.
    if (cl.ExpressionError && args.size() > 1)
        args[1] = ShownValue(FormulaErrorText(
            *cl.ExpressionError, [&texts](const QString& english) { return texts(english, {}); }));
    return texts(cl.ErrorKey, args);
}

// Makes a value printable on one line. Newline, carriage return and tab become \n, \r and \t.
// Other control characters, DEL, U+0085 and the line and paragraph separators become \x{hex}; for
// example, a bell character gives \x{7}. Everything else is copied as it is.
QString ShownValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'\n') {
            out += QLatin1String("\\n");
        } else if (u == u'\r') {
            out += QLatin1String("\\r");
        } else if (u == u'\t') {
            out += QLatin1String("\\t");
        } else if (u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029 || u == 0x85) {
            out += QStringLiteral("\\x{%1}").arg(int(u), 0, 16);
        } else {
            out += c;
        }
    }
    return out;
}

// Maps a file name to a writer format, comparing the suffix in lower case. A name without a suffix
// counts as PNG, and "jpeg" is written as "jpg". An empty result means the name is not accepted.
QString PictureFormatFor(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix.isEmpty() || suffix == QLatin1String("png")) return QStringLiteral("png");
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return QStringLiteral("jpg");
    if (suffix == QLatin1String("bmp")) return QStringLiteral("bmp");
    // webp is accepted only when the installed image plugins can write it.
    if (suffix == QLatin1String("webp") && QImageWriter::supportedImageFormats().contains("webp"))
        return QStringLiteral("webp");
    return QString();
}

// The accepted suffixes, with jpeg listed beside jpg. webp is added by the same test that
// PictureFormatFor makes, so both always agree.
QStringList PictureSuffixes() {
    QStringList suffixes{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                         QStringLiteral("bmp")};
    if (!PictureFormatFor(QStringLiteral("x.webp")).isEmpty()) suffixes << QStringLiteral("webp");
    return suffixes;
}
