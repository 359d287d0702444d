#pragma once
// Shared helpers of the program's tests.

#include "app/MainForm.h"
#include "simulation/Signals.h"

#include <QString>
#include <memory>

// The per-user directory of the host link for this test process (mode 0700, removed at exit).
QString TestRuntimeDir();
// An empty directory standing for the system-wide settings (no courseware host configured).
QString TestConfigDir();

// A window as a scripted run builds it (no about box, no single-instance lock), drawn once with
// the given signal and sampling period.
std::unique_ptr<TForm1> Drawn(int signal = sfSine, int period = 10);
