// Command-line options: accepted forms and the one-line errors.
#include "app/CommandLine.h"
#include "app/CsvExport.h"
#include "common/TestSupport.h"
#include "translation/TextRules.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Prepends a program name so the given list reads as the arguments after it, as in argv.
TCommandLine Parse(QStringList args) {
    args.prepend(QStringLiteral("sampling-theorem"));
    return ParseCommandLine(args);
}
} // namespace

TEST(CommandLine, AcceptsTheDocumentedOptions) {
    const TCommandLine c = Parse({"--signal", "cHiRp", "--period", "25", "--no-markers", "--render",
                                  "out.png", "/serverhandle=abc"});
    EXPECT_TRUE(c.Error.isEmpty()) << c.Error.toStdString();
    // Signal names match in any case; "cHiRp" gives signal 4 here, and "3-term sine" below gives
    // 1.
    EXPECT_EQ(c.Signal, 4);
    EXPECT_EQ(c.Period, 25);
    EXPECT_TRUE(c.NoMarkers);
    EXPECT_EQ(c.RenderFile, QStringLiteral("out.png"));
    // An argument without a leading dash is no option, so it is passed on in Remaining instead of
    // being rejected.
    EXPECT_EQ(c.Remaining, QStringList{"/serverhandle=abc"});

    // The "--name=value" form takes values with spaces; without --period the field stays empty,
    // with no default filled in.
    const TCommandLine d = Parse({"--signal=3-term sine", "--export-csv", "/tmp/x"});
    EXPECT_EQ(d.Signal, 1);
    EXPECT_FALSE(d.Period.has_value());
    EXPECT_EQ(d.ExportDir, QStringLiteral("/tmp/x"));
}

TEST(CommandLine, RejectsBadInputWithOneLine) {
    struct Case {
        QStringList args;
        const char* mentions;
    };
    // Each case pairs arguments with text the error must contain: the offending option or value,
    // or the allowed range. The ranges tested are period 1 to 200, filter order 1 to 8, cutoff 0.1
    // to 500 MHz and bits 1 to 16; an empty "--render=" counts as a bad value, and a flag given
    // "=value" is refused.
    const Case cases[] = {
        {{"--signal", "Formula"}, "Formula"},
        {{"--period", "0"}, "1 to 200"},
        {{"--period", "201"}, "1 to 200"},
        {{"--period", "12.5"}, "12.5"},
        {{"--period", "ten"}, "ten"},
        {{"--bogus"}, "bogus"},
        {{"--period"}, "period"},
        {{"--perod", "5"}, "perod"},
        {{"--render-about"}, "render-about"},
        {{"--render="}, "--render"},
        {{"--nyquist=1"}, "--nyquist"},
        {{"--help-all=x"}, "--help-all"},
        {{"--new-window=yes"}, "--new-window"},
        // A picture format the program does not write; the suffix counts, in any case.
        {{"--render", "out.tif"}, "\"tif\""},
        {{"--render-about", "about.png.txt"}, "\"txt\""},
        {{"-platformx", "offscreen"}, "platformx"},
        // Control characters in a quoted value are shown as escapes, keeping one line.
        {{"--period", "25\n-g"}, "25\\n-g"},
        {{"--signal", "Sine\r\x01"}, "Sine\\r\\x{1}"},
        {{"--reconstruct", "a\tb"}, "a\\tb"},
        {{"--bo\ngus"}, "bo\\ngus"},
        // The chain and its display options.
        {{"--filter", "butterworth:9:5"}, "order is a whole number from 1 to 8"},
        {{"--filter", "bessel:4:600"}, "0.1 to 500 MHz"},
        {{"--filter", "chebyshev:4:5"}, "chebyshev:4:5"},
        {{"--filter", "butterworth:4"}, "KIND:ORDER:CUTOFF_MHZ"},
        {{"--bits", "0"}, "1 to 16"},
        {{"--bits", "17"}, "1 to 16"},
        {{"--bits", "8.5"}, "8.5"},
        {{"--window", "cosine"}, "cosine"},
        {{"--window", "kaiser:60"}, "kaiser:60"},
        {{"--window", "hann:2"}, "hann:2"},
        {{"--samples", "bars"}, "bars"},
        {{"--filter", "bessel:2:1\n0"}, "bessel:2:1\\n0"},
    };
    for (const Case& c : cases) {
        const TCommandLine r = Parse(c.args);
        EXPECT_FALSE(r.Error.isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.Error.contains(QLatin1String(c.mentions))) << r.Error.toStdString();
        EXPECT_FALSE(r.Error.contains('\n'));
        // The same message as a translation key with the quoted values as its arguments.
        EXPECT_TRUE(r.ErrorKey.contains(QLatin1String("<%1%>"))) << r.ErrorKey.toStdString();
        // Filling ErrorArgs into the key must rebuild Error exactly, so a message built from the
        // key and its arguments reads the same as Error.
        EXPECT_EQ(SubstituteArgs(r.ErrorKey, r.ErrorArgs), r.Error);
    }
}

// The last option without its value: "needs a value", for every option that takes one, and
// "takes no value" for a flag given one.
TEST(CommandLine, AMissingValueIsNamedForEveryOptionThatTakesOne) {
    // The flag "--nyquist" goes first so that the option under test is the last argument, with
    // nothing after it to take as its value.
    for (const char* option :
         {"--signal",   "--frequency",   "--amplitude",     "--expression",
          "--period",   "--render",      "--render-about",  "--export-csv",
          "--language", "--reconstruct", "--export-wav",    "--sound",
          "--seconds",  "--size",        "--samples",       "--filter",
          "--bits",     "--window",      "--max-frequency", "--render-experiment"}) {
        const TCommandLine r = Parse({"--nyquist", option});
        // The key quotes only the option's name, which is also the single argument.
        EXPECT_EQ(r.ErrorKey, "option \"<%1%>\" needs a value") << option;
        EXPECT_EQ(r.ErrorArgs, QStringList{QString::fromLatin1(option)});
    }
    // A flag refuses any "=value", even one such as 1 or yes that reads as true.
    for (const char* flag : {"--db=1", "--images=yes", "--alias-curve=0", "--presentation=1",
                             "--show-error=x", "--no-about=1"}) {
        const TCommandLine r = Parse({flag});
        EXPECT_EQ(r.ErrorKey, "option \"<%1%>\" takes no value") << flag;
    }
}

TEST(CommandLine, TheLanguageIsKeptAsGivenEvenBesideAMistake) {
    // The code is checked against the language files by the program; the parser keeps it, so
    // that a message about another option speaks the chosen language.
    EXPECT_EQ(Parse({"--language", "DE"}).Language, "DE");
    // The parser does not check the code: a path-like "../x" is stored unchanged.
    EXPECT_EQ(Parse({"--language", "../x"}).Language, "../x");
    // The misspelt "--perod" gives an error, yet the language given before it is still recorded.
    const TCommandLine wrong = Parse({"--language", "de", "--perod", "5"});
    EXPECT_FALSE(wrong.Error.isEmpty());
    EXPECT_EQ(wrong.Language, "de");
    // Without --language the field stays empty instead of holding a default code.
    EXPECT_FALSE(Parse({"--period", "5"}).Language.has_value());
}

TEST(CommandLine, PicturesTakeTheFormatTheirSuffixNames) {
    struct Case {
        const char* file;
        const char* format;
    };
    const Case cases[] = {
        {"a.png", "png"},  {"A.PNG", "png"},  {"a", "png"},     {"dir.d/a", "png"},
        {"a.jpg", "jpg"},  {"a.JPEG", "jpg"}, {"a.bmp", "bmp"}, {"a.tif", ""},
        {"a.png.txt", ""}, {"a.gif", ""},     {"a.svg", ""},
    };
    // An empty format means unsupported. The suffix matches in any case, "jpeg" maps to "jpg", a
    // name without a suffix gets png, a dot in a directory name is ignored, and only the last
    // suffix counts, so "a.png.txt" is refused.
    for (const Case& c : cases)
        EXPECT_EQ(PictureFormatFor(c.file), QString::fromLatin1(c.format)) << c.file;
    // webp where the toolkit can write it, and then named among the formats.
    const bool webp = QImageWriter::supportedImageFormats().contains("webp");
    EXPECT_EQ(PictureFormatFor("a.webp"), webp ? "webp" : "");
    EXPECT_EQ(PictureSuffixes().contains("webp"), webp);
    // Upper-case suffixes are accepted for both picture options.
    const TCommandLine ok = Parse({"--render", "x.JPG", "--render-about", "y.bmp"});
    EXPECT_TRUE(ok.Error.isEmpty()) << ok.Error.toStdString();
    // The error for an unsupported suffix lists the accepted ones, joined by ", ".
    EXPECT_TRUE(Parse({"--render", "x.tif"}).Error.contains(PictureSuffixes().join(", ")));
}

TEST(CommandLine, NewOptions) {
    const TCommandLine c =
        Parse({"--courseware", "--language", "de", "--render-about", "about.png", "lesson-3"});
    EXPECT_TRUE(c.Error.isEmpty()) << c.Error.toStdString();
    EXPECT_TRUE(c.Courseware);
    EXPECT_EQ(c.Language, "de");
    EXPECT_EQ(c.RenderAboutFile, "about.png");
    // Scripted is set here by --render-about; --export-csv and --render set it as well, while
    // --new-window and --signal alone leave it false.
    EXPECT_TRUE(c.Scripted());
    EXPECT_EQ(c.Remaining, QStringList{"lesson-3"});
    const TCommandLine plain = Parse({});
    EXPECT_FALSE(plain.Scripted());
    EXPECT_FALSE(plain.Courseware);
    EXPECT_FALSE(plain.NewWindow);
    EXPECT_FALSE(plain.Language.has_value());
    const TCommandLine beside = Parse({"--new-window", "--signal", "sinc"});
    EXPECT_TRUE(beside.NewWindow);
    EXPECT_FALSE(beside.Scripted());
    EXPECT_TRUE(Parse({"--export-csv", "out"}).Scripted());
    EXPECT_TRUE(Parse({"--render", "x.png"}).Scripted());
}

TEST(CommandLine, ChainOptions) {
    // The filter kind and the window name match in any case, the cutoff may be fractional, the
    // bits value is trimmed of spaces, "KAISER:5" carries the Kaiser beta, and the samples style
    // is stored in lower case.
    const TCommandLine c = Parse({"--filter", "Bessel:3:12.5", "--bits", " 8 ", "--window",
                                  "KAISER:5", "--alias-curve", "--images", "--samples", "Stems",
                                  "--show-filtered", "--show-error"});
    EXPECT_TRUE(c.Error.isEmpty()) << c.Error.toStdString();
    ASSERT_TRUE(c.Filter);
    EXPECT_EQ(c.Filter->Kind, fkBessel);
    EXPECT_EQ(c.Filter->Order, 3);
    EXPECT_EQ(c.Filter->CutoffMHz, 12.5);
    EXPECT_EQ(c.Bits, 8);
    ASSERT_TRUE(c.Window);
    EXPECT_EQ(c.Window->Window, fwKaiser);
    EXPECT_EQ(c.Window->KaiserBeta, 5);
    EXPECT_TRUE(c.AliasCurve && c.Images && c.ShowFiltered && c.ShowError);
    EXPECT_EQ(c.Samples, "stems");
    EXPECT_EQ(Parse({"--window", "flat-top"}).Window->Window, fwFlatTop);
    // "none" still yields a Filter value, but an inactive one, whereas leaving out --filter leaves
    // Filter empty.
    EXPECT_FALSE(Parse({"--filter", "none"}).Filter->Active());

    const TCommandLine plain = Parse({});
    EXPECT_FALSE(plain.Filter || plain.Bits || plain.Window);
    EXPECT_FALSE(plain.AliasCurve || plain.Images || plain.ShowFiltered || plain.ShowError);
    EXPECT_TRUE(plain.Samples.isEmpty());
    // The help text names every chain option and the parameters.csv file.
    for (const char* option : {"--filter", "--bits", "--window", "--alias-curve", "--images",
                               "--samples", "--show-filtered", "--show-error", "parameters.csv"})
        EXPECT_TRUE(plain.HelpText.contains(option)) << option;
}

TEST(CommandLine, ToolkitOptionsAreLeftToTheToolkit) {
    struct Case {
        QStringList args;
        QStringList toolkit;
    };
    // Toolkit options are copied into ToolkitArgs in the form given, either with a separate value
    // or with "=value". Their names must match exactly, as "-platformx" is rejected above.
    const Case cases[] = {
        {{"-platform", "offscreen"}, {"-platform", "offscreen"}},
        {{"--platform", "offscreen"}, {"--platform", "offscreen"}},
        {{"-style", "fusion"}, {"-style", "fusion"}},
        {{"-style=fusion"}, {"-style=fusion"}},
        {{"-stylesheet=a.qss"}, {"-stylesheet=a.qss"}},
        {{"-geometry", "640x480+10+10"}, {"-geometry", "640x480+10+10"}},
        {{"-qwindowtitle", "Two words"}, {"-qwindowtitle", "Two words"}},
        {{"-reverse", "-widgetcount"}, {"-reverse", "-widgetcount"}},
        {{"-display", ":1", "-session", "abc"}, {"-display", ":1", "-session", "abc"}},
    };
    for (const Case& c : cases) {
        QStringList args = c.args;
        // Appended to every case to show that a toolkit option takes only its own value, so the
        // program's options and parameters after it still parse.
        args << "--period"
             << "20"
             << "/serverhandle=7";
        const TCommandLine r = Parse(args);
        EXPECT_TRUE(r.Error.isEmpty())
            << c.args.join(' ').toStdString() << ": " << r.Error.toStdString();
        EXPECT_EQ(r.ToolkitArgs, c.toolkit) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.Period, 20);
        EXPECT_EQ(r.Remaining, QStringList{"/serverhandle=7"});
    }
    // After "--" everything is a parameter, even what looks like an option.
    const TCommandLine r = Parse({"--", "-platform", "--signal"});
    EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    EXPECT_TRUE(r.ToolkitArgs.isEmpty());
    // After "--" nothing goes into ToolkitArgs either.
    EXPECT_EQ(r.Remaining, QStringList({"-platform", "--signal"}));
}

TEST(CommandLine, CoursewareParametersAreKeptInOrder) {
    const TCommandLine r =
        Parse({"/serverhandle=00A1", "lesson", "--no-markers", "/mode=quiz", "C:\\course\\unit 3"});
    EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    EXPECT_TRUE(r.NoMarkers);
    // Options are removed from the list and parameters keep their order around them; a value with
    // backslashes and a space stays one parameter.
    EXPECT_EQ(r.Remaining,
              QStringList({"/serverhandle=00A1", "lesson", "/mode=quiz", "C:\\course\\unit 3"}));
}

TEST(CommandLine, HelpAllListsTheToolkitOptionsToo) {
    const TCommandLine all = Parse({"--help-all"});
    EXPECT_TRUE(all.Error.isEmpty()) << all.Error.toStdString();
    EXPECT_TRUE(all.ShowHelpAll);
    EXPECT_FALSE(all.ShowHelp);
    // The full help is the normal help with the toolkit's options appended; --help and --help-all
    // each set only their own flag.
    EXPECT_TRUE(all.HelpAllText.startsWith(all.HelpText));
    EXPECT_TRUE(all.HelpAllText.contains("-platform"));
    const TCommandLine help = Parse({"--help"});
    EXPECT_TRUE(help.ShowHelp);
    EXPECT_FALSE(help.ShowHelpAll);
    for (const char* option :
         {"--render-about", "--language", "--courseware", "--new-window", "--help-all"})
        EXPECT_TRUE(help.HelpText.contains(option)) << option;
}

TEST(CsvExport, WritesFiveFilesOrNone) {
    TRunData d;
    // 1000/4096 is exact in binary and prints as 0.244140625; 0.1 prints with 17 significant
    // digits, so reading the file back gives the same double. Whole numbers such as 500 print
    // without a decimal point.
    d.Signal = {{1000.0 / 4096, 0.1}, {500, -3.25}};
    d.Sampled = {{0.5, 1.0 / 3}};
    d.Spectrum = {{1, 1, 0.5}, {4, 4, 32768}};
    d.SampledSpectrum = {{1, 1, 2}};
    d.Parameters = {{"signal", "Sine"}, {"bits", "none"}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(WriteRunCsv(dir.path(), d), QString());
    QFile f(QDir(dir.path()).filePath("signal.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("t_ns,volts\n0.244140625,0.10000000000000001\n500,-3.25\n"));
    QFile s(QDir(dir.path()).filePath("sampled.csv"));
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_EQ(s.readAll(), QByteArray("t_ns,volts\n0.5,0.33333333333333331\n"));
    QFile sp(QDir(dir.path()).filePath("spectrum.csv"));
    ASSERT_TRUE(sp.open(QIODevice::ReadOnly));
    EXPECT_EQ(sp.readAll(), QByteArray("line,MHz,power\n1,1,0.5\n4,4,32768\n"));
    // The sampled spectrum is checked only for existence, here from one row {1, 1, 2}.
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("sampled-spectrum.csv")));
    QFile pa(QDir(dir.path()).filePath("parameters.csv"));
    ASSERT_TRUE(pa.open(QIODevice::ReadOnly));
    EXPECT_EQ(pa.readAll(), QByteArray("name,value\nsignal,Sine\nbits,none\n"));

    // A missing directory: an error and nothing written.
    const QString missing = QDir(dir.path()).filePath("nope");
    // An empty result means success; for a missing directory the error names it and nothing
    // creates it.
    EXPECT_TRUE(WriteRunCsv(missing, d).contains("nope"));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(CsvExport, UnwritableDirectoryLeavesNothingBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A directory standing where a file should go makes that file fail, the second one or the
    // last one: none of the others is written either.
    for (const char* blocked : {"sampled.csv", "parameters.csv"}) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(blocked));
        TRunData d;
        d.Signal = {{1, 2}};
        const QString err = WriteRunCsv(dir.path(), d);
        EXPECT_FALSE(err.isEmpty());
        // signal.csv, which comes before the blocked file, is absent too, so no file is left
        // behind when a later one fails.
        EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("signal.csv")));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
        // rmdir succeeds only on an empty directory, so nothing was written inside the blocker
        // either, and the next round starts clean.
        ASSERT_TRUE(QDir(dir.path()).rmdir(blocked));
    }
}
