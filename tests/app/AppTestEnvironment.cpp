// Every test process of the program gets a world of its own: a fresh per-user directory for the
// host link (so that parallel runs never see each other's windows or single-instance locks), no
// system-wide host setting, and a fixed language, so that nothing depends on the machine.
#include "AppTestSupport.h"

#include "hostlink/DemonClient.h"

#include <QByteArray>
#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string MakePrivateDir(const char* pattern) {
    std::string path = QDir::tempPath().toStdString() + "/" + pattern;
    if (!mkdtemp(path.data())) return std::string();
    ::chmod(path.c_str(), 0700);
    return path;
}

struct TAppWorld {
    TAppWorld() {
        runtimeDir = MakePrivateDir("st-app-runtime-XXXXXX");
        configDir = MakePrivateDir("st-app-config-XXXXXX");
        // Before the application object and the locale exist.
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        setenv("XDG_CONFIG_DIRS", configDir.c_str(), 1);
        setenv("LC_ALL", "C", 1);
        setenv("LANGUAGE", "", 1);
    }
    ~TAppWorld() {
        if (!runtimeDir.empty()) QDir(QString::fromStdString(runtimeDir)).removeRecursively();
        if (!configDir.empty()) QDir(QString::fromStdString(configDir)).removeRecursively();
    }
    std::string runtimeDir;
    std::string configDir;
};

TAppWorld& World() {
    static TAppWorld world;
    return world;
}
// Created during static initialisation, before main() starts the toolkit.
const bool gWorldReady = (World(), true);

class TAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Destroying a window's host link client asks the application to end its event loop;
        // in a test process that would end the next test's loop early.
        TkdbCustomDemon::SetEndApplicationHook([] {});
    }
};
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new TAppEnvironment);

} // namespace

QString TestRuntimeDir() {
    return QString::fromStdString(World().runtimeDir);
}

QString TestConfigDir() {
    return QString::fromStdString(World().configDir);
}
