#pragma once
// A program of the host link tests run as a separate process, its standard output read line by
// line. Every wait is bounded, so a fault fails the test instead of hanging it.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>

namespace hostlink_test {
constexpr int kWait = 20000; // generous: the programs run under the sanitizers

// One program with its standard output read line by line.
class Program {
public:
    Program(const QString& exe, const QStringList& args, const QProcessEnvironment& env,
            const QString& workingDirectory = QString()) {
        fProcess.setProcessEnvironment(env);
        if (!workingDirectory.isEmpty()) fProcess.setWorkingDirectory(workingDirectory);
        fProcess.setProgram(exe);
        fProcess.setArguments(args);
        fProcess.start();
        fStarted = fProcess.waitForStarted(kWait);
    }
    ~Program() {
        if (fProcess.state() != QProcess::NotRunning) {
            fProcess.kill();
            fProcess.waitForFinished(kWait);
        }
    }
    bool Started() const { return fStarted; }
    // The next line starting with `prefix` (earlier lines are passed over); empty on timeout or
    // when the program ended first.
    QString Expect(const QString& prefix, int timeout = kWait) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            Collect();
            while (!fLines.isEmpty()) {
                QString line = fLines.takeFirst();
                fSeen << line;
                if (line.startsWith(prefix)) return line;
            }
            const qint64 left = timeout - clock.elapsed();
            if (left <= 0 || fProcess.state() == QProcess::NotRunning) return QString();
            fProcess.waitForReadyRead(int(std::min<qint64>(left, 200)));
        }
    }
    void Send(const QString& command) { fProcess.write((command + "\n").toUtf8()); }
    // Exit code once the program has ended, or -1000 when it did not end in time or crashed.
    int Finish(int timeout = kWait) {
        if (!fProcess.waitForFinished(timeout) && fProcess.state() != QProcess::NotRunning)
            return -1000;
        Collect();
        if (fProcess.exitStatus() != QProcess::NormalExit) return -1000;
        return fProcess.exitCode();
    }
    QStringList Seen() {
        Collect();
        return fSeen + fLines;
    }
    QString Errors() { return QString::fromUtf8(fProcess.readAllStandardError()); }
    void Kill9() {
        fProcess.kill(); // SIGKILL
        fProcess.waitForFinished(kWait);
    }

private:
    void Collect() {
        fPending += fProcess.readAllStandardOutput();
        qsizetype nl;
        while ((nl = fPending.indexOf('\n')) >= 0) {
            fLines << QString::fromUtf8(fPending.left(nl));
            fPending.remove(0, nl + 1);
        }
    }
    QProcess fProcess;
    bool fStarted = false;
    QByteArray fPending;
    QStringList fLines;
    QStringList fSeen;
};
} // namespace hostlink_test
