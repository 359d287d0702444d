// The built program run as a user or a script runs it: options, language choice, scripted runs
// beside a running instance, and the whole courseware path against the host stand-in.
#include "AppTestSupport.h"
#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "app/TeachingOptions.h"
#include "hostlink/DemonClient.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <complex>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(ZOL_PROGRAM_EXE);

struct TRun {
    int status = -1;
    bool finished = false;
    QString out;
    QString err;
};

// The test's own world (per-user directory, no system host setting, C locale unless another
// desktop language is asked for), without any display unless asked for.
QProcessEnvironment ProgramEnvironment(bool offscreen,
                                       const QString& locale = QStringLiteral("C")) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (offscreen) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), TestRuntimeDir());
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), TestConfigDir());
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("LANGUAGE"), QString());
    return env;
}

TRun RunProgram(const QStringList& args, bool offscreen = false, int timeoutMs = 60000,
                const QString& locale = QStringLiteral("C")) {
    QProcess p;
    p.setProcessEnvironment(ProgramEnvironment(offscreen, locale));
    p.start(kProgram, args);
    TRun r;
    if (!p.waitForStarted(10000)) return r;
    p.closeWriteChannel();
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Waits until a line of the process's output satisfies the test; the lines read so far are
// collected in `seen`.
bool WaitForLine(QProcess& p, QStringList& seen, const std::function<bool(const QString&)>& test,
                 int timeoutMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    for (const QString& l : seen)
        if (test(l)) return true;
    while (timer.elapsed() < timeoutMs) {
        while (p.canReadLine()) {
            const QString line = QString::fromUtf8(p.readLine()).trimmed();
            seen << line;
            if (test(line)) return true;
        }
        if (p.state() == QProcess::NotRunning) return false;
        p.waitForReadyRead(200);
    }
    return false;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ProgramTest, HelpAllPrintsAndEndsWithoutADisplay) {
    const TRun r = RunProgram({"--help-all"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("--render-about"));
    EXPECT_TRUE(r.out.contains("-platform"));
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

TEST_F(ProgramTest, OneVersionEverywhere) {
    const TRun r = RunProgram({"--version"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, 0);
    ASSERT_TRUE(r.out.startsWith("Sampling Theorem ")) << r.out.toStdString();
    EXPECT_EQ(r.out.count('\n'), 1);
    const QString version = r.out.trimmed().mid(QStringLiteral("Sampling Theorem ").size());
    EXPECT_EQ(version.count('.'), 2) << version.toStdString();
    // The about box and the AppStream description (made in the build tree's data folder) name
    // the same version.
    EXPECT_EQ(TFrmAbout::VersionText(), "Version " + version);
    const QDir data(QFileInfo(kProgram).absolutePath() + "/data");
    const QStringList metainfo = data.entryList({"*.metainfo.xml"});
    ASSERT_EQ(metainfo.size(), 1) << data.path().toStdString();
    QFile xml(data.filePath(metainfo[0]));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readAll().contains("<release version=\"" + version.toUtf8() + "\""));
}

TEST_F(ProgramTest, MistakesEndWithOneLineAndStatus2) {
    struct Case {
        QStringList args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--perod", "5", "--render", "PNG"}, "perod"},
        {{"--language", "xx", "--render", "PNG"}, "xx"},
        {{"--language", "../lang", "--render", "PNG"}, "../lang"},
        // Files that cannot be written: the run ends with the reason, nothing half-written.
        {{"--render", "DIR/missing/x.png"}, "no such directory"},
        {{"--render-about", "DIR/missing/x.png"}, "no such directory"},
        {{"--export-csv", "/dev/null/missing"}, "cannot create the directory"},
        {{"--export-csv", "/dev/null"}, "not a directory"},
        {{"--render", "DIR"}, "cannot write"},
        {{"--render", "DIR/a\nb/x.png"}, "a\\nb"},
    };
    for (const Case& c : cases) {
        QStringList args = c.args;
        args.replaceInStrings("PNG", Path("out.png"));
        args.replaceInStrings("DIR", dir.path());
        const TRun r = RunProgram(args);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.mentions)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(Path("out.png")));
    }
}

TEST_F(ProgramTest, ExportMakesItsDirectoryWithParents) {
    // Nothing is made when another option is wrong; otherwise the missing levels are made.
    const TRun bad = RunProgram({"--period", "0", "--export-csv", Path("a/b/c")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_FALSE(QFileInfo::exists(Path("a")));
    const TRun r = RunProgram({"--export-csv", Path("a/b/c/")});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    for (const char* file : {"signal.csv", "sampled.csv", "spectrum.csv", "sampled-spectrum.csv"})
        EXPECT_TRUE(QFile::exists(Path("a/b/c/") + file)) << file;
}

TEST_F(ProgramTest, MessagesSpeakTheChosenLanguage) {
    struct Case {
        QStringList args;
        const char* desktop;
        const char* says;
        int status = 2;
    };
    const Case cases[] = {
        {{"--language", "DE", "--perod", "5"}, "C", "unbekannte Option \u201eperod\u201c"},
        {{"--period", "500"}, "de_DE.UTF-8", "Abtastperiode \u201e500\u201c"},
        {{"--language", "xx"}, "de_DE.UTF-8", "keine Sprachdatei \u201esampling-theorem.xx.itl"},
        {{"--language", "en", "--perod", "5"}, "de_DE.UTF-8", "unknown option \"perod\""},
        {{"--language", "DE", "--render", "DIR/missing/x.png"},
         "C",
         "kann nicht geschrieben werden: Das Verzeichnis existiert nicht"},
        {{"--language", "de", "--render", "x.tif"}, "C", "Bildformat \u201etif\u201c"},
        // The reason of a formula's mistake, of a directory that cannot be made, and the
        // courseware link's error.
        {{"--language", "de", "--expression", "3*x"},
         "C",
         "Stelle 3: unbekannter Name \u201ex\u201c"},
        {{"--language", "de", "--export-csv", "DIR/file/csv"},
         "C",
         "\u201eDIR/file/csv\u201c kann nicht angelegt werden: Ein Teil des Pfades ist kein "
         "Verzeichnis"},
        {{"--courseware", "--render", "DIR/x.png"},
         "de_DE.UTF-8",
         "die Didacto-Serveranwendung l\u00e4uft nicht",
         1},
    };
    QFile file(Path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const Case& c : cases) {
        QStringList args = c.args;
        args.replaceInStrings("DIR", dir.path());
        const TRun r = RunProgram(args, false, 60000, QString::fromLatin1(c.desktop));
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("sampling-theorem: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says).replace("DIR", dir.path())))
            << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

TEST_F(ProgramTest, ALanguageFileCannotBreakAMessageIntoLines) {
    // A copy of the program whose language file translates a message into two lines.
    const QString program = Path("sampling-theorem");
    ASSERT_TRUE(QFile::copy(kProgram, program));
    QFile lang(Path("sampling-theorem.itl"));
    ASSERT_TRUE(lang.open(QIODevice::WriteOnly));
    lang.write("[unknown option \"<%1%>\"]=first line\\nsecond line <%1%>|$$\r\n");
    lang.close();
    QProcess p;
    p.setProcessEnvironment(ProgramEnvironment(false));
    p.start(program, {"--perod"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()),
              "sampling-theorem: first line\\nsecond line perod\n");
}

TEST_F(ProgramTest, PicturesAreWrittenInTheFormatTheirSuffixNames) {
    const TRun png =
        RunProgram({"--period", "200", "--render", Path("w.png"), "--render-about", Path("a.png")});
    ASSERT_EQ(png.status, 0) << png.err.toStdString();
    const TRun other = RunProgram(
        {"--period", "200", "--render", Path("w.BMP"), "--render-about", Path("a.jpeg")});
    ASSERT_EQ(other.status, 0) << other.err.toStdString();
    EXPECT_EQ(QImageReader(Path("w.png")).format(), "png");
    EXPECT_EQ(QImageReader(Path("w.BMP")).format(), "bmp");
    EXPECT_EQ(QImageReader(Path("a.jpeg")).format(), "jpeg");
    // The same pixels: exactly in a bitmap, closely in a JPEG picture.
    const QImage window(Path("w.png"));
    EXPECT_EQ(QImage(Path("w.BMP")).convertToFormat(QImage::Format_RGB32),
              window.convertToFormat(QImage::Format_RGB32));
    const QImage about = QImage(Path("a.png")).convertToFormat(QImage::Format_RGB32);
    const QImage jpeg = QImage(Path("a.jpeg")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(jpeg.size(), about.size());
    qint64 difference = 0;
    for (int y = 0; y < about.height(); ++y)
        for (int x = 0; x < about.width(); ++x)
            difference += qAbs(qGray(about.pixel(x, y)) - qGray(jpeg.pixel(x, y)));
    EXPECT_LT(double(difference) / (about.width() * about.height()), 3.0);

    // webp where the toolkit can write it; otherwise, like any other suffix, a clear refusal.
    const bool webp = QImageWriter::supportedImageFormats().contains("webp");
    for (const char* name : {"w.webp", "w.tif", "w.png.txt"}) {
        const bool writable = webp && QString::fromLatin1(name).endsWith(".webp");
        const TRun r = RunProgram({"--render", Path(name)});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.status, writable ? 0 : 2) << name << ": " << r.err.toStdString();
        EXPECT_EQ(QFile::exists(Path(name)), writable) << name;
        if (!writable) {
            EXPECT_TRUE(r.err.contains("png, jpg, jpeg, bmp")) << r.err.toStdString();
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        }
    }
}

TEST_F(ProgramTest, RendersTheTranslatedWindowAndAboutBox) {
    // English (the desktop's language is C), German on request, and the toolkit's own option.
    const TRun en =
        RunProgram({"--render", Path("en.png"), "--render-about", Path("about-en.png")});
    ASSERT_TRUE(en.finished);
    EXPECT_EQ(en.status, 0) << en.err.toStdString();
    const TRun de = RunProgram({"-platform", "offscreen", "--language", "de", "--render",
                                Path("de.png"), "--render-about", Path("about-de.png")});
    ASSERT_TRUE(de.finished);
    EXPECT_EQ(de.status, 0) << de.err.toStdString();
    const TRun english = RunProgram({"--language", "en", "--render-about", Path("about-en2.png")});
    EXPECT_EQ(english.status, 0) << english.err.toStdString();

    const QImage window(Path("en.png"));
    EXPECT_EQ(window.size(), QSize(850, 616));
    const QImage aboutEn(Path("about-en.png"));
    const QImage aboutDe(Path("about-de.png"));
    EXPECT_EQ(aboutEn.size(), QSize(543, 332));
    EXPECT_EQ(aboutDe.size(), QSize(543, 332));
    EXPECT_NE(aboutEn, aboutDe); // other texts
    EXPECT_EQ(QImage(Path("about-en2.png")), aboutEn);
    EXPECT_NE(QImage(Path("de.png")), window);
    // A language code in any case.
    const TRun upper = RunProgram({"--language", "DE", "--render", Path("de-upper.png")});
    EXPECT_EQ(upper.status, 0) << upper.err.toStdString();
    EXPECT_EQ(QImage(Path("de-upper.png")), QImage(Path("de.png")));
}

TEST_F(ProgramTest, ScriptedRunsIgnoreARunningInstance) {
    // A first instance holds the single-instance lock (it waits in its about box).
    QProcess first;
    first.setProcessEnvironment(ProgramEnvironment(true));
    first.start(kProgram, QStringList());
    ASSERT_TRUE(first.waitForStarted(10000));
    // The holder writes its record into the lock file right after taking the lock.
    const QString lock = TestRuntimeDir() + "/didacto/DX_sampling-theorem";
    QElapsedTimer timer;
    timer.start();
    while (QFileInfo(lock).size() == 0 && timer.elapsed() < 30000 &&
           first.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_GT(QFileInfo(lock).size(), 0) << first.readAllStandardError().toStdString();
    ASSERT_EQ(first.state(), QProcess::Running);

    const TRun r = RunProgram({"--render", Path("second.png"), "--export-csv", dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(Path("second.png")));
    EXPECT_TRUE(QFile::exists(Path("signal.csv")));

    first.kill();
    first.waitForFinished(5000);
}

// The window open already is this test's own, holding the single-instance lock as the program
// would; the second start is the program.
TEST_F(ProgramTest, ASecondStartHandsItsOptionsToTheOpenWindow) {
    struct TProgramPath { // the window reads the program's language file and takes its lock
        TProgramPath() {
            TkdbCustomDemon::SetExecutablePath(kProgram);
            TkdbCustomDemon::SetCommandLine({kProgram});
        }
        ~TProgramPath() {
            TkdbCustomDemon::SetExecutablePath(QString());
            TkdbCustomDemon::SetCommandLine({});
        }
    } programPath;
    auto open = std::make_unique<TForm1>();
    open->ShowAboutModal = [](TFrmAbout&) {};
    open->FormShow(open.get());
    ASSERT_TRUE(open->cliDemon->HoldsInstanceLock());
    const QString home = Path("home");
    auto start = [&](const QStringList& args, QProcess& p) {
        QProcessEnvironment env = ProgramEnvironment(true);
        env.insert("XDG_CONFIG_HOME", home); // the user's settings stay untouched
        p.setProcessEnvironment(env);
        p.start(kProgram, args);
        return p.waitForStarted(10000);
    };
    // Serves the open window while the other process runs, up to the time given.
    auto serve = [](QProcess& p, int ms) {
        QElapsedTimer timer;
        timer.start();
        while (p.state() != QProcess::NotRunning && timer.elapsed() < ms) {
            QApplication::processEvents();
            p.waitForFinished(20);
        }
    };

    QProcess second;
    ASSERT_TRUE(start({"--signal", "sawtooth", "--period", "100", "--alias"}, second));
    serve(second, 30000);
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QString err = QString::fromUtf8(second.readAllStandardError());
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("already open")) << err.toStdString();
    QApplication::processEvents();
    EXPECT_EQ(open->CBoxSignalForm->currentIndex(), 2);
    EXPECT_EQ(open->SBarSampleFreq->value(), 100);
    EXPECT_TRUE(open->Options->AliasReadout());

    // --new-window: a window of its own, which keeps running beside this one.
    QProcess beside;
    ASSERT_TRUE(start({"--new-window", "--period", "99"}, beside));
    serve(beside, 3000);
    EXPECT_EQ(beside.state(), QProcess::Running) << beside.readAllStandardError().toStdString();
    EXPECT_FALSE(QString::fromUtf8(beside.readAllStandardError()).contains("already open"));
    EXPECT_EQ(open->SBarSampleFreq->value(), 100);
    beside.kill();
    beside.waitForFinished(5000);
}

namespace {

// The rows of a CSV file after its header, split at commas.
QList<QStringList> CsvRows(const QString& path) {
    QFile f(path);
    QList<QStringList> rows;
    if (!f.open(QIODevice::ReadOnly)) return rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) rows << lines[i].split(',');
    return rows;
}

// |H(f)| of the analog filters, from their textbook forms: Butterworth 1 / sqrt(1 + x^2n), and
// the fourth-order Bessel filter 105 / |s^4 + 10 s^3 + 45 s^2 + 105 s + 105| at s = j 2.1139 x
// (its -3 dB frequency for unit delay is 2.1139 rad/s).
double Butterworth(int n, double x) {
    return 1 / std::sqrt(1 + std::pow(x, 2 * n));
}
double Bessel4(double x) {
    const std::complex<double> s(0, 2.1139 * x);
    return 105 / std::abs((((s + 10.0) * s + 45.0) * s + 105.0) * s + 105.0);
}

} // namespace

// Scripted exports of the chain against computations of their own: the filter's steady-state
// gain at the sine's 4 MHz, the quantised samples against the exact values held, the Hann
// window's spreading of a line, and the run's parameters.
TEST_F(ProgramTest, ChainExportsAgreeWithIndependentComputations) {
    struct FilterCase {
        const char* filter;
        double gain;
    };
    const FilterCase filters[] = {{"butterworth:4:5", Butterworth(4, 0.8)},
                                  {"butterworth:8:12", Butterworth(8, 4.0 / 12)},
                                  {"butterworth:2:3", Butterworth(2, 4.0 / 3)},
                                  {"bessel:4:8", Bessel4(0.5)}};
    for (const FilterCase& c : filters) {
        SCOPED_TRACE(c.filter);
        const QString out = Path(QString::fromLatin1(c.filter).replace(':', '-'));
        ASSERT_TRUE(QDir().mkpath(out));
        const TRun r = RunProgram(
            {"--signal", "Sine", "--period", "1", "--filter", c.filter, "--export-csv", out});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        double peak = 0;
        for (const QStringList& row : CsvRows(out + "/sampled.csv"))
            if (row[0].toDouble() >= 600) peak = std::max(peak, std::fabs(row[1].toDouble()));
        EXPECT_NEAR(peak / 4, c.gain, 0.02 * c.gain);
        // The original signal's export stays the original: the crest of 4 V at 62.5 ns.
        const QList<QStringList> signal = CsvRows(out + "/signal.csv");
        ASSERT_EQ(signal.size(), 4096);
        EXPECT_EQ(signal[255][0], "62.5");
        EXPECT_NEAR(signal[255][1].toDouble(), 4, 1e-12);
    }

    // 4 bits: at most 16 levels, each within half a step (10 V / 16 / 2) of the exact chirp.
    const QString q = Path("q");
    ASSERT_TRUE(QDir().mkpath(q));
    ASSERT_EQ(
        RunProgram({"--signal", "Chirp", "--period", "7", "--bits", "4", "--export-csv", q}).status,
        0);
    QSet<QString> levels;
    for (const QStringList& row : CsvRows(q + "/sampled.csv")) {
        const double t = row[0].toDouble(), v = row[1].toDouble();
        const double held = std::trunc(t / 7) * 7;
        const double exact = 4 * std::sin(0.0001 * held * held);
        ASSERT_LE(std::fabs(v - exact), 10.0 / 16 / 2 + 1e-12) << t;
        levels.insert(row[1]);
    }
    EXPECT_LE(levels.size(), 16);
    EXPECT_GE(levels.size(), 12);

    // Hann: the 4 MHz line and a quarter of its power at 3 and 5 MHz.
    const QString w = Path("w");
    ASSERT_TRUE(QDir().mkpath(w));
    ASSERT_EQ(
        RunProgram({"--signal", "Sine", "--period", "126", "--window", "hann", "--export-csv", w})
            .status,
        0);
    const QList<QStringList> spectrum = CsvRows(w + "/spectrum.csv");
    const double line4 = spectrum[3][2].toDouble();
    EXPECT_NEAR(line4, 32768, 1e-6);
    EXPECT_NEAR(spectrum[2][2].toDouble() / line4, 0.25, 1e-9);
    EXPECT_NEAR(spectrum[4][2].toDouble() / line4, 0.25, 1e-9);
    QMap<QString, QString> parameters;
    for (const QStringList& row : CsvRows(w + "/parameters.csv")) parameters[row[0]] = row[1];
    EXPECT_EQ(parameters["signal"], "Sine");
    EXPECT_EQ(parameters["period_ns"], "126");
    EXPECT_NEAR(parameters["sampling_frequency_mhz"].toDouble(), 1000.0 / 126, 1e-12);
    EXPECT_EQ(parameters["window"], "hann");
    EXPECT_EQ(parameters["filter"], "none");
    EXPECT_EQ(parameters["bits"], "none");
    EXPECT_EQ(parameters["strongest_line_mhz"], "4");
    EXPECT_NEAR(parameters["alias_mhz"].toDouble(), 1000.0 / 126 - 4, 1e-12);
}

TEST_F(ProgramTest, BadChainValuesEndWithOneLineAndWriteNothing) {
    const QStringList bad[] = {{"--bits", "0"},
                               {"--bits", "seventeen"},
                               {"--filter", "butterworth:9:5"},
                               {"--filter", "bessel:2:0"},
                               {"--window", "kaiser:99"},
                               {"--window", "square"},
                               {"--samples", "bars"}};
    for (const QStringList& args : bad) {
        const TRun r =
            RunProgram(args + QStringList{"--export-csv", dir.path(), "--render", Path("out.png")});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(args[1])) << r.err.toStdString();
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(ProgramTest, CoursewareWithoutAHostIsAClearError) {
    const TRun r = RunProgram({"--courseware", "--render", Path("x.png")});
    ASSERT_TRUE(r.finished);
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains("Didacto server application is not running")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("x.png")));
}

namespace {
// The host stand-in serving a directory of files, with a work area.
class CoursewareTest : public ProgramTest {
protected:
    void StartHost() {
        ASSERT_TRUE(QDir(dir.path()).mkdir("served"));
        ASSERT_TRUE(QDir(dir.path()).mkdir("work"));
        host.setProcessEnvironment(ProgramEnvironment(true));
        host.start(QStringLiteral(DIDACTO_HOST_EXE),
                   {"--files", Path("served"), "--env", "QuorvelWorkArea=" + Path("work") + "/"});
        ASSERT_TRUE(host.waitForStarted(10000));
        ASSERT_TRUE(WaitForLine(host, events, [](const QString& l) {
            return l.startsWith("ready");
        })) << host.readAllStandardError().toStdString();
    }
    void TearDown() override {
        if (host.state() != QProcess::NotRunning) {
            host.write("exit\n");
            host.waitForBytesWritten(5000);
            if (!host.waitForFinished(5000)) host.kill();
            host.waitForFinished(5000);
        }
    }
    bool Saw(const QString& prefix) {
        return WaitForLine(
            host, events, [&](const QString& l) { return l.startsWith(prefix); }, 5000);
    }
    QProcess host;
    QStringList events;
};
} // namespace

TEST_F(CoursewareTest, LanguageFileAndIconComeFromTheHost) {
    StartHost();
    QFile::copy(QStringLiteral(ZOL_APP_LANG_DIR "/sampling-theorem.de.itl"),
                Path("served/sampling-theorem.de.itl"));
    // The host's German file names an icon that the host serves too.
    QFile lang(Path("served/sampling-theorem.de.itl"));
    ASSERT_TRUE(lang.open(QIODevice::Append));
    lang.write("[AppIconName]=course-icon.png|$$\r\n");
    lang.close();
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    ASSERT_TRUE(icon.save(Path("served/course-icon.png")));

    const TRun r =
        RunProgram({"--courseware", "--language", "de", "--render-about", Path("about.png")});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(Saw("register")) << events.join('\n').toStdString();
    EXPECT_TRUE(Saw("get-file " + Path("served/sampling-theorem.de.itl") + " found"))
        << events.join('\n').toStdString();
    EXPECT_TRUE(Saw("env QuorvelWorkArea")) << events.join('\n').toStdString();
    EXPECT_TRUE(Saw("get-file course-icon.png found")) << events.join('\n').toStdString();
    EXPECT_TRUE(Saw("unregister")) << events.join('\n').toStdString();
    // The icon was saved into the work area, whole.
    QFile saved(Path("work/course-icon.png"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QFile original(Path("served/course-icon.png"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), original.readAll());

    // The German about box, as the shipped German file beside the program draws it.
    const TRun local = RunProgram({"--language", "de", "--render-about", Path("about-local.png")});
    EXPECT_EQ(local.status, 0) << local.err.toStdString();
    const TRun english = RunProgram({"--render-about", Path("about-en.png")});
    EXPECT_EQ(QImage(Path("about.png")).size(), QSize(543, 332));
    EXPECT_EQ(QImage(Path("about.png")), QImage(Path("about-local.png")));
    EXPECT_NE(QImage(Path("about.png")), QImage(Path("about-en.png")));
}

TEST_F(CoursewareTest, ASecondStartFindsTheOpenWindowThroughTheHost) {
    StartHost();
    QProcess first;
    first.setProcessEnvironment(ProgramEnvironment(true));
    first.start(kProgram, {"--courseware"});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(Saw("register")) << first.readAllStandardError().toStdString();

    const TRun second = RunProgram({"--courseware", "--period", "30"}, true);
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("already open")) << second.err.toStdString();
    EXPECT_EQ(second.err.count('\n'), 1) << second.err.toStdString();
    EXPECT_TRUE(Saw("find Sampling Theorem found")) << events.join('\n').toStdString();
    // The second start announced itself and said goodbye once; the first is still there.
    EXPECT_TRUE(Saw("unregister")) << events.join('\n').toStdString();
    WaitForLine(
        host, events, [](const QString&) { return false; }, 1000);
    EXPECT_EQ(events.filter(QRegularExpression("^register ")).size(), 2)
        << events.join('\n').toStdString();
    EXPECT_EQ(events.filter(QRegularExpression("^unregister ")).size(), 1)
        << events.join('\n').toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);
}

TEST_F(CoursewareTest, AQuitFromTheHostEndsTheProgram) {
    StartHost();
    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment(true));
    // Shown on the off-screen display: the first show waits in the about box.
    program.start(kProgram, {"--courseware"});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(Saw("register")) << events.join('\n').toStdString()
                                 << program.readAllStandardError().toStdString();
    // The work area is the last thing the first show asks the host for before its about box
    // opens; a quit sent from then on is taken by the about box's loop.
    ASSERT_TRUE(Saw("env QuorvelWorkArea")) << events.join('\n').toStdString();
    host.write("quit\n");
    host.waitForBytesWritten(5000);
    const bool ended = program.waitForFinished(20000);
    if (!ended) program.kill();
    EXPECT_TRUE(ended) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(Saw("unregister")) << events.join('\n').toStdString();
}
