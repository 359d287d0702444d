#include "CommandLine.h"

#include "simulation/Signals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// The toolkit's own options. Those with a value take the next argument (or "=value" where the
// toolkit accepts that form); both "-option" and "--option" are the toolkit's.
const char* const kToolkitValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",    "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display",   "name",
    "title",       "geometry",           "style",         "stylesheet"};
const char* const kToolkitEqualsOptions[] = {"style", "stylesheet", "qmljsdebugger"};
const char* const kToolkitFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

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

bool In(const QString& name, const auto& table) {
    for (const char* option : table)
        if (name == QLatin1String(option)) return true;
    return false;
}

// Moves the toolkit's options out of args into toolkit; stops at "--", after which everything
// is a parameter.
void SplitToolkitOptions(QStringList& args, QStringList& toolkit) {
    QStringList mine;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i == 0) {
            mine << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            mine << args.mid(i);
            break;
        }
        if (!a.startsWith(QLatin1Char('-')) || a.size() < 2) {
            mine << a;
            continue;
        }
        const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype eq = name.indexOf(QLatin1Char('='));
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

TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine r;
    QStringList args = arguments;
    if (args.isEmpty()) args << QStringLiteral("sampling-theorem");
    SplitToolkitOptions(args, r.ToolkitArgs);
    QCommandLineParser p;
    // "-signal" reads like "--signal", and an unknown "-word" is named as a whole in the error.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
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
    const QCommandLineOption renderAbout(
        QStringLiteral("render-about"),
        QStringLiteral("Render the filled about box to a PNG file and exit."),
        QStringLiteral("FILE.png"));
    const QCommandLineOption language(
        QStringLiteral("language"),
        QStringLiteral("Language of the texts: reads the language file sampling-theorem.CODE.itl "
                       "(de: German; en: English)."),
        QStringLiteral("CODE"));
    const QCommandLineOption courseware(
        QStringLiteral("courseware"),
        QStringLiteral("Work inside a courseware host: announce to it and take the language file "
                       "and the icon from it. Fails when no host runs."));
    const QCommandLineOption exportCsv(
        QStringLiteral("export-csv"),
        QStringLiteral("Write signal.csv, sampled.csv, spectrum.csv and sampled-spectrum.csv "
                       "into DIR after the first run and exit."),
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
        QStringLiteral("Show the frequency of the strongest line of the sampled spectrum."));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("Draw the power spectra in dB (floor -80 dB)."));
    const QCommandLineOption noAbout(
        QStringLiteral("no-about"),
        QStringLiteral("Do not show the about box when the window opens (this start only)."));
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
    p.addOptions({signal, period, noMarkers, render, renderAbout, exportCsv, language, courseware,
                  reconstruct, nyquist, alias, db, noAbout});
    p.addOptions({presentation, size});
    p.addPositionalArgument(QStringLiteral("args"),
                            QStringLiteral("Parameters kept for the courseware host."),
                            QStringLiteral("[args...]"));
    // Before the application object exists the parser cannot know the program's name.
    r.HelpText = p.helpText().replace(QStringLiteral("<executable_name>"),
                                      QStringLiteral("sampling-theorem"));
    r.HelpAllText = r.HelpText + QString::fromLatin1(kToolkitHelp);

    if (!p.parse(args)) {
        // The parser's own text quotes the offending option as given.
        r.Error = ShownValue(p.errorText().replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed());
        return r;
    }
    r.ShowHelpAll = p.isSet(QStringLiteral("help-all"));
    r.ShowHelp = p.isSet(help) && !r.ShowHelpAll;
    r.ShowVersion = p.isSet(version);
    r.NoMarkers = p.isSet(noMarkers);
    r.Courseware = p.isSet(courseware);
    r.Remaining = p.positionalArguments();
    r.Nyquist = p.isSet(nyquist);
    r.Alias = p.isSet(alias);
    r.Db = p.isSet(db);
    r.NoAbout = p.isSet(noAbout);
    r.Presentation = p.isSet(presentation);

    if (p.isSet(signal)) {
        const QString name = p.value(signal).trimmed();
        const QStringList names = SignalNames();
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) r.Signal = i;
        if (!r.Signal) {
            r.Error = QStringLiteral("unknown signal \"%1\" (choose one of: %2)")
                          .arg(ShownValue(name), names.join(QStringLiteral(", ")));
            return r;
        }
    }
    if (p.isSet(period)) {
        bool ok = false;
        const int v = p.value(period).trimmed().toInt(&ok);
        if (!ok || v < 1 || v > 200) {
            r.Error = QStringLiteral("sampling period \"%1\" is not a whole number from 1 to 200")
                          .arg(ShownValue(p.value(period)));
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
    if (p.isSet(renderAbout)) {
        r.RenderAboutFile = p.value(renderAbout);
        if (r.RenderAboutFile.isEmpty()) {
            r.Error = QStringLiteral("--render-about needs a file name");
            return r;
        }
    }
    if (p.isSet(language)) {
        r.Language = p.value(language).trimmed();
        // A code names a file: no separators or dots, so it cannot reach another file.
        static const QRegularExpression codeRule(QStringLiteral("^[A-Za-z0-9_-]{1,16}$"));
        if (!codeRule.match(r.Language).hasMatch()) {
            r.Error = QStringLiteral("language code \"%1\" is not a language code such as de")
                          .arg(ShownValue(p.value(language)));
            return r;
        }
    }
    if (p.isSet(reconstruct)) {
        const QString kind = p.value(reconstruct).trimmed().toLower();
        if (kind != QLatin1String("sinc") && kind != QLatin1String("linear")) {
            r.Error = QStringLiteral("reconstruction \"%1\" is neither sinc nor linear")
                          .arg(ShownValue(p.value(reconstruct)));
            return r;
        }
        r.Reconstruct = kind;
    }
    if (p.isSet(size)) {
        if (r.RenderFile.isEmpty()) {
            r.Error = QStringLiteral("--size needs --render");
            return r;
        }
        static const QRegularExpression sizeRule(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
        const QRegularExpressionMatch m = sizeRule.match(p.value(size).trimmed());
        const int w = m.hasMatch() ? m.captured(1).toInt() : 0;
        const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (w < kMinRenderSize.width() || h < kMinRenderSize.height() ||
            w > kMaxRenderSize.width() || h > kMaxRenderSize.height()) {
            r.Error = QStringLiteral("picture size \"%1\" is not WIDTHxHEIGHT from %2x%3 to %4x%5")
                          .arg(ShownValue(p.value(size)))
                          .arg(kMinRenderSize.width())
                          .arg(kMinRenderSize.height())
                          .arg(kMaxRenderSize.width())
                          .arg(kMaxRenderSize.height());
            return r;
        }
        r.RenderSize = QSize(w, h);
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
