#pragma once
// Shared helpers of the program's tests.

#include <QString>

// The per-user directory of the host link for this test process (mode 0700, removed at exit).
QString TestRuntimeDir();
// An empty directory standing for the system-wide settings (no courseware host configured).
QString TestConfigDir();
