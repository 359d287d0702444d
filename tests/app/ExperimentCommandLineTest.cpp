// The signal's options on the command line: accepted values, one-line errors naming the option
// and the reason, and scripted runs whose exports agree with the signal computed here.
#include "AppTestSupport.h"
#include "app/CommandLine.h"
#include "common/TestSupport.h"
#include "simulation/Signals.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Prepends a program name so the list reads as the arguments after it, as in argv.
TCommandLine Parse(QStringList args) {
    args.prepend(QStringLiteral("sampling-theorem"));
    return ParseCommandLine(args);
}

} // namespace

TEST(ExperimentCommandLine, AcceptsSignalParameters) {
    const TCommandLine a =
        Parse({"--signal", "square", "--frequency", "0.01", "--amplitude", "100"});
    EXPECT_TRUE(a.Error.isEmpty()) << a.Error.toStdString();
    EXPECT_EQ(a.Signal, sfSquare);
    // Both range ends are inclusive: frequency 0.01 and 500, amplitude 0.001 and 100 are all
    // accepted.
    EXPECT_EQ(a.Frequency, 0.01);
    EXPECT_EQ(a.Amplitude, 100);
    const TCommandLine b = Parse({"--signal=TRIANGLE", "--frequency=500", "--amplitude=0.001"});
    EXPECT_EQ(b.Signal, sfTriangle);
    EXPECT_EQ(b.Frequency, 500);
    EXPECT_EQ(b.Amplitude, 0.001);
    // --expression alone selects the formula signal, without any --signal.
    const TCommandLine c = Parse({"--expression", "3*sin(2*pi*0.006*t)+0.5", "--period", "7"});
    EXPECT_TRUE(c.Error.isEmpty()) << c.Error.toStdString();
    EXPECT_EQ(c.Signal, sfFormula);
    EXPECT_EQ(c.Expression, "3*sin(2*pi*0.006*t)+0.5");
    const TCommandLine none = Parse({});
    EXPECT_FALSE(none.Frequency || none.Amplitude);
    EXPECT_TRUE(none.Expression.isEmpty());
    for (const char* option : {"--frequency", "--amplitude", "--expression", "Square", "Triangle"})
        EXPECT_TRUE(none.HelpText.contains(QLatin1String(option))) << option;
}

TEST(ExperimentCommandLine, BadValuesNameTheOptionAndTheReason) {
    struct Case {
        QStringList args;
        QStringList mentions;
    };
    // Formula errors give a position counted from 1: in "3*x" the x is at 3, in "sin(2*t" the
    // unclosed "(" is at 4. A formula that parses is also evaluated, and the first time at which
    // it is not finite is named, as 0 ns for sqrt(t-1). A formula excludes --signal, --frequency
    // and --amplitude.
    const Case cases[] = {
        {{"--frequency", "0"}, {"--frequency", "0.01 to 500"}},
        {{"--frequency", "500.1"}, {"--frequency", "500.1"}},
        {{"--frequency", "nan"}, {"--frequency", "nan"}},
        {{"--frequency", "inf"}, {"--frequency"}},
        {{"--frequency", "4 MHz"}, {"--frequency", "4 MHz"}},
        {{"--amplitude", "0"}, {"--amplitude", "0.001 to 100"}},
        {{"--amplitude", "-4"}, {"--amplitude", "-4"}},
        {{"--amplitude", "1e3"}, {"--amplitude", "1e3"}},
        {{"--expression", ""}, {"--expression", "empty"}},
        {{"--expression", "3*x"}, {"--expression", "position 3", "unknown name \"x\""}},
        {{"--expression", "sin(2*t"}, {"position 4", "not closed"}},
        {{"--expression", "t=1"}, {"position 2", "assign"}},
        {{"--expression", "1/(t-500)"}, {"--expression", "not finite at t = 500 ns"}},
        {{"--expression", "sqrt(t-1)"}, {"not finite at t = 0 ns"}},
        {{"--expression", "t\n+1"}, {"t\\n+1"}}, // accepted text, shown on one line
        {{"--expression", "t", "--signal", "Sine"}, {"--signal", "--expression"}},
        {{"--expression", "t", "--frequency", "5"}, {"--frequency", "--expression"}},
        {{"--expression", "t", "--amplitude", "5"}, {"--amplitude", "--expression"}},
    };
    for (const Case& c : cases) {
        const TCommandLine r = Parse(c.args);
        const std::string shown = c.args.join(' ').toStdString();
        // The one case that must pass; it is checked apart from the rest.
        if (c.args.contains("t\n+1")) {
            // Line breaks in a formula are spaces: this one is fine.
            EXPECT_TRUE(r.Error.isEmpty()) << shown;
            continue;
        }
        EXPECT_FALSE(r.Error.isEmpty()) << shown;
        for (const QString& m : c.mentions)
            EXPECT_TRUE(r.Error.contains(m)) << shown << ": " << r.Error.toStdString();
        EXPECT_FALSE(r.Error.contains('\n')) << shown;
    }
    // A long formula is cut in the message, which stays one line.
    const TCommandLine longOne = Parse({"--expression", "t+" + QString(2000, u'1') + "+x"});
    EXPECT_LT(longOne.Error.size(), 400);
    EXPECT_TRUE(longOne.Error.contains("longer than 1000")) << longOne.Error.toStdString();
}

namespace {

// The (t, volts) rows of an exported curve.
std::vector<std::pair<double, double>> ReadCurve(const QString& path) {
    QFile f(path);
    std::vector<std::pair<double, double>> rows;
    if (!f.open(QIODevice::ReadOnly)) return rows;
    // Lines without exactly two cells are dropped, and a missing file gives no rows, which then
    // fails the size checks.
    f.readLine(); // header
    while (!f.atEnd()) {
        const QList<QByteArray> cells = f.readLine().trimmed().split(',');
        if (cells.size() == 2) rows.emplace_back(cells[0].toDouble(), cells[1].toDouble());
    }
    return rows;
}

} // namespace

TEST(ExperimentProgram, ExportsAgreeWithTheSignalComputedHere) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr double kPi = std::numbers::pi;
    struct Case {
        QStringList args;
        int period;
        std::function<double(double)> v;
    };
    // The curves take t in ns and frequency in MHz, e.g. Sine at 6 MHz is sin(2*pi*0.006*t). Chirp
    // and Square leave out values, so their curves imply defaults of amplitude 4 and 4 MHz.
    const Case cases[] = {
        {{"--expression", "3*sin(2*pi*0.006*t)+0.5"},
         7,
         [](double t) { return 3 * std::sin(2 * kPi * 0.006 * t) + 0.5; }},
        {{"--signal", "Sine", "--frequency", "6", "--amplitude", "2.5"},
         100,
         [](double t) { return 2.5 * std::sin(2 * kPi * 0.006 * t); }},
        {{"--signal", "Chirp", "--frequency", "50"},
         9,
         [](double t) { return 4 * std::sin(kPi * 50 * t * t / 1e6); }},
        {{"--signal", "Square", "--amplitude", "1"},
         30,
         [](double t) { return t * 0.004 - std::floor(t * 0.004) < 0.5 ? 1.0 : -1.0; }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString out = dir.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(out));
        QString err;
        ASSERT_EQ(RunProgramIn(dir.path(),
                               c.args + QStringList{"--period", QString::number(c.period),
                                                    "--export-csv", out},
                               &err),
                  0)
            << err.toStdString();
        const auto signal = ReadCurve(out + "/signal.csv");
        const auto sampled = ReadCurve(out + "/sampled.csv");
        // Each export holds 4096 rows, for the signal and for the sampled curve alike.
        ASSERT_EQ(signal.size(), 4096u);
        ASSERT_EQ(sampled.size(), 4096u);
        for (size_t i = 0; i < signal.size(); ++i) {
            const double t = signal[i].first;
            ASSERT_NEAR(signal[i].second, c.v(t), 1e-6) << n << " t=" << t;
            // The sampled curve holds each sample until the next one: with period 7, at t = 20 it
            // equals the signal at trunc(20/7)*7 = 14.
            ASSERT_NEAR(sampled[i].second, c.v(std::trunc(t / c.period) * c.period), 1e-6)
                << n << " t=" << t;
        }
    }
    // The designed values given explicitly are the designed signal, bit for bit.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("plain")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("named")));
    ASSERT_EQ(RunProgramIn(dir.path(), {"--signal", "Sinc", "--period", "33", "--export-csv",
                                        dir.filePath("plain"), "--render", dir.filePath("p.png")}),
              0);
    // Amplitude 4 is given here explicitly; the files and the picture must match the run that
    // leaves it out, byte for byte and pixel for pixel.
    ASSERT_EQ(RunProgramIn(dir.path(), {"--signal", "Sinc", "--amplitude", "4", "--period", "33",
                                        "--export-csv", dir.filePath("named"), "--render",
                                        dir.filePath("n.png")}),
              0);
    for (const char* name : {"signal.csv", "sampled.csv", "spectrum.csv", "sampled-spectrum.csv"}) {
        QFile a(dir.filePath(QStringLiteral("plain/") + name));
        QFile b(dir.filePath(QStringLiteral("named/") + name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(a.readAll(), b.readAll()) << name;
    }
    EXPECT_EQ(QImage(dir.filePath("p.png")), QImage(dir.filePath("n.png")));
    // Scripted runs leave the user's settings alone.
    EXPECT_FALSE(QFile::exists(dir.filePath(".config/SamplingTheorem/sampling-theorem.conf")));
}

TEST(ExperimentProgram, BadFormulasEndWithOneLineAndWriteNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("csv")));
    const QStringList bad[] = {
        {"--expression", "3*(t"},
        {"--expression", "ln(t-500)"},
        {"--frequency", "0.001"},
        {"--signal", "Triangle", "--amplitude", "x"},
    };
    for (const QStringList& args : bad) {
        QString err;
        // Exit code 2 marks a rejected command line, including a formula such as ln(t-500) that
        // parses but fails when evaluated.
        EXPECT_EQ(RunProgramIn(dir.path(),
                               args + QStringList{"--render", dir.filePath("x.png"), "--export-csv",
                                                  dir.filePath("csv")},
                               &err),
                  2)
            << args.join(' ').toStdString();
        // The message ends with its only line break.
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        // The second-to-last argument is the option at fault (--expression, --frequency or
        // --amplitude), and the message must name it.
        EXPECT_TRUE(err.contains(args.value(args.size() - 2))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));
        // Neither the picture nor any CSV file is written, so the check comes before any output.
        EXPECT_TRUE(QDir(dir.filePath("csv")).isEmpty());
    }
}
