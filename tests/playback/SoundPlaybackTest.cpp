// Live playback through a real sound server: the test starts a PulseAudio server of its own in a
// private directory, with a null sink as its only output, plays the sound with the program's
// player and records the sink's monitor with parec. In the recording it finds the tone of "Sine"
// at 200 ns (the 1 MHz alias, 192 Hz), then, after the period was changed to 10 ns while
// playing, the 4 MHz tone (768 Hz).
//
// First, in a process of its own, the player where no server answers at all.
//
// Exit status: 0 passed, 1 failed, 77 skipped (no PulseAudio here, or its server cannot start).
#include "SoundPlayer.h"

#include "common/ToneSpectrum.h"
#include "simulation/Signals.h"
#include <QAction>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace {

constexpr int kSkip = 77;
int gFailures = 0;

void Check(bool ok, const QString& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", qPrintable(what));
    if (!ok) ++gFailures;
}

int Skip(const QString& why) {
    std::printf("skipped: %s\n", qPrintable(why));
    return kSkip;
}

// Runs the event loop for ms milliseconds.
void Spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// Power of one frequency in samples [from, from + count) (Goertzel, Hann weighted).
double PowerAt(const std::vector<std::int16_t>& v, std::size_t from, std::size_t count, double hz) {
    const double c = 2 * std::cos(2 * std::numbers::pi * hz / kSoundRate);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < count && from + i < v.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(count));
        const double s = v[from + i] * w + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The private sound server and the environment that leads every client to it.
class TPrivateServer {
public:
    ~TPrivateServer() { Stop(); }
    void Stop() {
        if (fServer.state() != QProcess::NotRunning) {
            fServer.terminate();
            if (!fServer.waitForFinished(5000)) fServer.kill();
            fServer.waitForFinished(2000);
        }
    }

    // Empty when the server runs, else why not.
    QString Start(const QString& program) {
        if (!fDir.isValid()) return QStringLiteral("no temporary directory");
        QFile::setPermissions(fDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char* sub : {"runtime", "home", "state"}) QDir(fDir.path()).mkdir(sub);
        fSocket = fDir.filePath(QStringLiteral("native"));
        QFile script(fDir.filePath(QStringLiteral("server.pa")));
        if (!script.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write server.pa");
        script.write("load-module module-null-sink sink_name=probe rate=48000 channels=1\n"
                     "set-default-sink probe\n"
                     "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                     fSocket.toLocal8Bit() + "\n");
        script.close();
        QFile client(fDir.filePath(QStringLiteral("client.conf")));
        if (!client.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write client.conf");
        client.write("autospawn = no\n");
        client.close();

        // Everything the server or a client would look for lies in the private directory; root
        // (as in CI) needs --system=false to run a server of its own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), fDir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("HOME"), fDir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), fDir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), fDir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), client.fileName());
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + fSocket);
        env.remove(QStringLiteral("PULSE_SINK"));
        env.remove(QStringLiteral("PULSE_SOURCE"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        fEnv = env;
        fServer.setProcessEnvironment(env);
        fServer.setProcessChannelMode(QProcess::MergedChannels);
        fServer.start(program,
                      {QStringLiteral("-n"), QStringLiteral("-F"), script.fileName(),
                       QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                       QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                       QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                       QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error")});
        if (!fServer.waitForStarted(10000)) return QStringLiteral("pulseaudio did not start");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            if (fServer.state() == QProcess::NotRunning)
                return QStringLiteral("pulseaudio ended at once: ") +
                       QString::fromLocal8Bit(fServer.readAll()).simplified();
            if (QFileInfo::exists(fSocket)) return QString();
            fServer.waitForFinished(100);
        }
        return QStringLiteral("pulseaudio made no socket within 10 s");
    }

    // This process becomes a client of the private server.
    void Adopt() const {
        for (const char* name : {"XDG_RUNTIME_DIR", "PULSE_SERVER", "PULSE_CLIENTCONFIG",
                                 "PULSE_STATE_PATH", "PULSE_RUNTIME_PATH"})
            qputenv(name, fEnv.value(QString::fromLatin1(name)).toLocal8Bit());
        qunsetenv("PULSE_SINK");
    }

    const QProcessEnvironment& Environment() const { return fEnv; }

private:
    QTemporaryDir fDir;
    QString fSocket;
    QProcess fServer;
    QProcessEnvironment fEnv;
};

} // namespace

// The player where no sound server answers (run as a process of its own, since the audio
// system keeps its first connection for the life of the process): no device, a clear status,
// and neither a hang nor a crash. Exit status 0 when all holds.
int NoServer(int argc, char** argv) {
    QTemporaryDir dir;
    QFile client(dir.filePath(QStringLiteral("client.conf")));
    if (!dir.isValid() || !client.open(QIODevice::WriteOnly)) return 1;
    client.write("autospawn = no\n");
    client.close();
    qputenv("PULSE_CLIENTCONFIG", client.fileName().toLocal8Bit());
    qputenv("PULSE_SERVER", dir.filePath(QStringLiteral("nothing-here")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TSoundPlayer player;
    player.SetSettingsProvider([] { return TSoundSettings{SignalSoundSource(sfSine), 10}; });
    Check(!player.DeviceAvailable(), QStringLiteral("without a server there is no device"));
    Check(!player.Play() && !player.Playing() && !player.Sink(),
          QStringLiteral("playback does not start"));
    Check(player.Status().startsWith(QStringLiteral("No audio device")),
          QStringLiteral("the status says so: \"%1\"").arg(player.Status()));
    Check(!player.ToggleAction()->isEnabled(), QStringLiteral("the play entry is disabled"));
    Spin(200);
    return gFailures == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--no-server") == 0) return NoServer(argc, argv);
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--no-server")});
        const bool ended = child.waitForStarted(10000) && child.waitForFinished(30000);
        if (!ended) child.kill();
        Check(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
              QStringLiteral("without a sound server the player reports no device in time"));
    }

    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (pulseaudio.isEmpty() || parec.isEmpty())
        return gFailures ? 1 : Skip(QStringLiteral("pulseaudio or parec is not installed"));

    TPrivateServer server;
    if (const QString why = server.Start(pulseaudio); !why.isEmpty())
        return gFailures ? 1 : Skip(why);
    // Before Qt Multimedia first connects.
    server.Adopt();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The recorder: the null sink's monitor, as 16-bit mono at 48 kHz.
    QProcess recorder;
    recorder.setProcessEnvironment(server.Environment());
    recorder.start(parec, {QStringLiteral("--device=probe.monitor"), QStringLiteral("--rate=48000"),
                           QStringLiteral("--channels=1"), QStringLiteral("--format=s16le"),
                           QStringLiteral("--raw"), QStringLiteral("--latency-msec=20")});
    if (!recorder.waitForStarted(10000))
        return gFailures ? 1 : Skip(QStringLiteral("parec did not start"));
    QByteArray recorded;
    QObject::connect(&recorder, &QProcess::readyReadStandardOutput,
                     [&] { recorded += recorder.readAllStandardOutput(); });
    // The monitor delivers nothing for a while after the recorder connects (its first block);
    // the sound starts once the recording runs, so that none of it is lost.
    QElapsedTimer waited;
    waited.start();
    while (recorded.isEmpty() && waited.elapsed() < 15000) Spin(20);
    if (recorded.isEmpty())
        return gFailures ? 1 : Skip(QStringLiteral("parec recorded nothing within 15 s"));

    int period = 200;
    TSoundPlayer player;
    player.SetSettingsProvider([&period] {
        return TSoundSettings{SignalSoundSource(sfSine), period, scSampled};
    });
    player.SetVolume(1);
    Check(player.DeviceAvailable(), QStringLiteral("the player finds the server's output"));
    QElapsedTimer clock;
    clock.start();
    const bool playing = player.Play();
    Check(playing, QStringLiteral("playback starts (status: \"%1\")").arg(player.Status()));
    if (!playing) return 1;
    const qint64 playedAt = clock.elapsed();
    Check(player.Sink()->bufferSize() <= 2 * kSoundRate * 100 / 1000,
          QStringLiteral("the sink holds at most 100 ms ahead (%1 bytes)")
              .arg(player.Sink()->bufferSize()));
    Spin(1500);
    period = 10;
    player.Refresh();
    const qint64 changedAt = clock.elapsed();
    // The sound made so far is at most what has been played plus what the sink holds.
    const double ahead =
        double(player.SamplesHandedOut()) / kSoundRate - double(changedAt - playedAt) / 1000;
    Check(ahead < 0.1, QStringLiteral("the sound is made at most 100 ms ahead of the clock (%1 ms)")
                           .arg(std::lround(ahead * 1000)));
    Spin(1500);
    player.Stop();
    Spin(600);
    Check(!player.Playing() && !player.Sink(), QStringLiteral("playback stops"));
    recorder.terminate();
    recorder.waitForFinished(5000);
    recorded += recorder.readAllStandardOutput();

    std::vector<std::int16_t> v(std::size_t(recorded.size() / 2));
    std::memcpy(v.data(), recorded.constData(), v.size() * 2);
    std::size_t first = v.size(), last = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (std::abs(int(v[i])) > 1000) {
            first = std::min(first, i);
            last = i;
        }
    const std::size_t need = TToneSpectrum::kSize;
    const bool heard = first < last && last - first > 2 * need;
    Check(heard, QStringLiteral("the recording holds sound (%1 s of %2 s)")
                     .arg(heard ? double(last - first) / kSoundRate : 0.0)
                     .arg(double(v.size()) / kSoundRate));
    if (!heard) return 1;

    // A sink that runs dry leaves a stretch of silence. The held tone rests near zero for 1 ms
    // once a period (one sample of 200 ns); a gap of 20 ms means the sound ran out (a single
    // late timer on a busy machine stays below that).
    std::size_t quiet = 0, longest = 0;
    for (std::size_t i = first; i <= last; ++i) {
        quiet = std::abs(int(v[i])) < 50 ? quiet + 1 : 0;
        longest = std::max(longest, quiet);
    }
    Check(longest < kSoundRate / 50,
          QStringLiteral("no gaps in the sound (longest near-silence %1 samples)").arg(longest));

    // Skip the fade-in; the change comes 1.5 s after the start.
    const std::size_t a = first + kSoundRate / 5;
    const double before =
        TToneSpectrum(std::span<const std::int16_t>(v).subspan(a, need)).StrongestHz();
    Check(std::abs(before - 192) < 3,
          QStringLiteral("at 200 ns the tone is 192 Hz (found %1 Hz)").arg(before));
    const std::size_t b = last - kSoundRate / 5 - need;
    const double after =
        TToneSpectrum(std::span<const std::int16_t>(v).subspan(b, need)).StrongestHz();
    Check(std::abs(after - 768) < 3,
          QStringLiteral("after the change to 10 ns it is 768 Hz (found %1 Hz)").arg(after));

    // Where the faster tone takes over (20 ms windows, 5 ms apart), against where the sound
    // began: the change must be heard within 150 ms of when it was made, beyond the delay with
    // which the sound itself started.
    const std::size_t window = kSoundRate / 50;
    std::size_t switched = 0;
    for (std::size_t i = a; i + window < last; i += window / 4)
        if (PowerAt(v, i, window, 768) > PowerAt(v, i, window, 192)) {
            switched = i;
            break;
        }
    const double heardAfter = double(switched - first) / kSoundRate;
    const double madeAfter = double(changedAt - playedAt) / 1000;
    Check(switched > 0 && heardAfter - madeAfter < 0.15,
          QStringLiteral("the change is heard %1 ms after it was made (beyond the start's delay)")
              .arg(std::lround((heardAfter - madeAfter) * 1000)));

    // The server goes away while the sound plays: playback ends and says why.
    if (player.Play()) {
        Spin(300);
        server.Stop();
        Spin(2000);
        Check(!player.Playing(),
              QStringLiteral("playback ends when the server is gone (status: \"%1\")")
                  .arg(player.Status()));
    }
    return gFailures == 0 ? 0 : 1;
}
