// The simulation program run inside a course, next to the host stand-in: the host serves its
// language file under the name it maps the program to, answers the announcement late, and asks
// the program to quit. Every test has its own per-user and configuration directories.
#if defined(SAMPLING_THEOREM_EXE) && defined(DIDACTO_HOST_EXE)
#include "HostProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {
using hostlink_test::Program;

const QString kProgram = QStringLiteral(SAMPLING_THEOREM_EXE);
const QString kLangDir = QStringLiteral(SAMPLING_THEOREM_LANG_DIR);

class CoursewareProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fRuntime.isValid());
        ASSERT_TRUE(fConfig.isValid());
        ASSERT_TRUE(fFiles.isValid());
        ASSERT_TRUE(fOut.isValid());
        ::chmod(QFile::encodeName(fRuntime.path()).constData(), 0700);
        fEnv = QProcessEnvironment::systemEnvironment();
        fEnv.remove("DISPLAY");
        fEnv.remove("WAYLAND_DISPLAY");
        fEnv.insert("XDG_RUNTIME_DIR", fRuntime.path());
        fEnv.insert("XDG_CONFIG_DIRS", fConfig.path());
        fEnv.insert("XDG_CONFIG_HOME", fConfig.path()); // the user's saved options stay out
        fEnv.insert("QT_QPA_PLATFORM", "offscreen");
        fEnv.insert("LC_ALL", "C");
        fEnv.insert("LANGUAGE", "");
    }
    std::unique_ptr<Program> Host(QStringList args) {
        args << "--files" << fFiles.path() << "--env"
             << "QuorvelWorkArea=" + fFiles.path() + "/";
        auto p = std::make_unique<Program>(DIDACTO_HOST_EXE, args, fEnv);
        EXPECT_TRUE(p->Started());
        EXPECT_TRUE(p->Expect("ready ").startsWith("ready ")) << p->Errors().toStdString();
        return p;
    }
    // A shipped language file, served by the host under `name`.
    void Serve(const QString& name, const QString& shipped) {
        ASSERT_TRUE(QFile::copy(kLangDir + "/" + shipped, fFiles.filePath(name)));
    }
    // Runs the program to its end; its exit code, or -1000 when it did not end in time.
    int Run(const QStringList& args, int timeout = 60000) {
        Program p(kProgram, args, fEnv);
        const int code = p.Finish(timeout);
        fErrors = p.Errors();
        return code;
    }
    QString Out(const QString& name) const { return fOut.filePath(name); }

    QTemporaryDir fRuntime;
    QTemporaryDir fConfig;
    QTemporaryDir fFiles;
    QTemporaryDir fOut;
    QProcessEnvironment fEnv;
    QString fErrors;
};
} // namespace

TEST_F(CoursewareProgram, TheLanguageFileOfTheMappedNameTranslatesTheWindow) {
    // The course knows the program as course-sim.exe and keeps German texts for it; a file of
    // the program's own name holds the English ones.
    Serve("course-sim.itl", "sampling-theorem.de.itl");
    Serve("sampling-theorem.itl", "sampling-theorem.itl");
    auto host = Host({"--map", "sampling-theorem=course-sim.exe"});
    ASSERT_EQ(Run({"--courseware", "--render", Out("course.png")}), 0) << fErrors.toStdString();
    EXPECT_EQ(host->Expect("get-file "),
              "get-file " + fFiles.filePath("course-sim.itl") + " found");
    ASSERT_EQ(Run({"--language", "de", "--render", Out("german.png")}), 0) << fErrors.toStdString();
    const QImage course(Out("course.png"));
    ASSERT_FALSE(course.isNull());
    EXPECT_EQ(course, QImage(Out("german.png")));
}

TEST_F(CoursewareProgram, AnAnnouncementAnsweredAfterTheWaitStillGivesTheTranslatedWindow) {
    // The host takes 6 s over the announcement, more than the 5 s a send waits, and answers the
    // requests after it in time.
    Serve("sampling-theorem.itl", "sampling-theorem.de.itl");
    auto host = Host({"--delay", "register=6000"});
    ASSERT_EQ(Run({"--courseware", "--render", Out("late.png")}), 0) << fErrors.toStdString();
    EXPECT_EQ(host->Expect("slow "), "slow 4098 6000");
    EXPECT_TRUE(host->Expect("register ").startsWith("register "));
    EXPECT_EQ(host->Expect("get-file "),
              "get-file " + fFiles.filePath("sampling-theorem.itl") + " found");
    EXPECT_EQ(host->Expect("env "), "env QuorvelWorkArea"); // the window's first show ran
    ASSERT_EQ(Run({"--language", "de", "--render", Out("german.png")}), 0) << fErrors.toStdString();
    const QImage late(Out("late.png"));
    ASSERT_FALSE(late.isNull());
    EXPECT_EQ(late, QImage(Out("german.png")));
}

namespace {
class CoursewareQuit : public CoursewareProgram, public ::testing::WithParamInterface<bool> {};
} // namespace

TEST_P(CoursewareQuit, AQuitEndsTheRunningProgramAndItSaysGoodbyeUnlessTheHostIsDown) {
    const bool serverDown = GetParam();
    Serve("sampling-theorem.itl", "sampling-theorem.itl");
    auto host = Host({});
    Program program(kProgram, {"--courseware"}, fEnv);
    ASSERT_TRUE(program.Started());
    // The work area is asked for by the window's first show: the window is up.
    ASSERT_EQ(host->Expect("env "), "env QuorvelWorkArea") << program.Errors().toStdString();
    host->Send(serverDown ? "quit 1" : "quit 0");
    EXPECT_EQ(host->Expect("quit "), QString("quit %1 1").arg(serverDown ? 1 : 0));
    EXPECT_EQ(program.Finish(), 0) << program.Errors().toStdString();
    host->Send("clients");
    EXPECT_EQ(host->Expect("clients "), serverDown ? "clients 1" : "clients 0");
}

INSTANTIATE_TEST_SUITE_P(ServerDown, CoursewareQuit, ::testing::Bool());
#endif
