#pragma once
// Shared helpers of the program's tests.

#include "app/MainForm.h"
#include "simulation/Signals.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The per-user directory of the host link for this test process (mode 0700, removed at exit).
QString TestRuntimeDir();
// An empty directory standing for the system-wide settings (no courseware host configured).
QString TestConfigDir();

// A window as a scripted run builds it (no about box, no single-instance lock), drawn once with
// the given signal and sampling period.
std::unique_ptr<TForm1> Drawn(int signal = sfSine, int period = 10);

// Runs the built program with args as a user would, with HOME and XDG_CONFIG_HOME in home (so
// the user's own settings stay untouched), this test process's host-link directory and no
// system-wide host setting. Off-screen through QT_QPA_PLATFORM, or with withoutDisplay through
// no display at all, which the program must notice itself. The exit code, -1 for a crash or a
// hang; the error output in err when given.
int RunProgramIn(const QString& home, const QStringList& args, QString* err = nullptr,
                 bool withoutDisplay = false);

// A test whose user's settings live in a fresh folder of its own, so that parallel runs and the
// real user's settings never meet.
class TOwnSettingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    // The settings file inside that folder, and writing it whole (a hand-edited file).
    QString SettingsFile() const;
    void WriteSettingsFile(const QByteArray& text);

    QTemporaryDir SettingsDir;
};

// A test run as a program whose folder holds the shipped language files. The test chooses the
// language (TkdbCustomDemon::SetLanguageCode); the program's place and language are reset
// afterwards.
class TShippedLanguagesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir ProgramDir;
};
