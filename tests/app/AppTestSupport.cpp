#include "AppTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include "hostlink/DemonClient.h"

std::unique_ptr<TForm1> Drawn(int signal, int period) {
    TFormStart start;
    start.MultiStart = true;
    auto form = std::make_unique<TForm1>(start);
    form->ShowAboutModal = nullptr;
    form->ApplyStartOptions(signal, period, true);
    form->FormShow(form.get());
    return form;
}

int RunProgramIn(const QString& home, const QStringList& args, QString* err, bool withoutDisplay) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a display, all three variables are removed so the child finds none; otherwise the
    // child is forced onto the offscreen platform.
    if (withoutDisplay) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), TestRuntimeDir());
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), TestConfigDir());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZOL_PROGRAM_EXE), args);
    // Two-minute limit: a hung child is killed and reported as -1, the same as a crash, and its
    // standard error is not read.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    if (err) *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void TOwnSettingsTest::SetUp() {
    ASSERT_TRUE(SettingsDir.isValid());
    // Points user-scope native settings at the temporary folder before the test creates any
    // QSettings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
}

QString TOwnSettingsTest::SettingsFile() const {
    return SettingsDir.filePath(QStringLiteral("SamplingTheorem/sampling-theorem.conf"));
}

void TOwnSettingsTest::WriteSettingsFile(const QByteArray& text) {
    // QFile does not create parent folders, so the settings folder is made first.
    QDir().mkpath(SettingsDir.filePath(QStringLiteral("SamplingTheorem")));
    QFile f(SettingsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

void TShippedLanguagesTest::SetUp() {
    ASSERT_TRUE(ProgramDir.isValid());
    // Copies the base and German language files from the source tree into the temporary program
    // folder.
    for (const char* name : {"sampling-theorem.itl", "sampling-theorem.de.itl"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZOL_APP_LANG_DIR "/") + name,
                                ProgramDir.filePath(QString::fromLatin1(name))));
    const QString program = ProgramDir.filePath(QStringLiteral("sampling-theorem"));
    // The executable path and command line name the temporary folder, so a language lookup beside
    // the program finds the copies.
    TkdbCustomDemon::SetExecutablePath(program);
    TkdbCustomDemon::SetCommandLine({program});
}

void TShippedLanguagesTest::TearDown() {
    TkdbCustomDemon::SetExecutablePath(QString());
    TkdbCustomDemon::SetCommandLine({});
    // Also clears any language code a test chose.
    TkdbCustomDemon::SetLanguageCode(QString());
}
