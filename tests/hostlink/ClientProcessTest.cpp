// The client component in real processes: didacto-client (a window with a client on it) next to
// the host stand-in didacto-host. Every test has its own per-user and configuration directories;
// every wait is bounded, so a fault fails the test instead of hanging it.

#include "HostProcess.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {
using hostlink_test::Program;

// Fixture for starting the client and the host as real processes; each test gets three fresh
// temporary directories, and every program it starts inherits fEnv, so programs of different tests
// never share a runtime or configuration directory.
class ClientProcess : public ::testing::Test {
protected:
    // Each ASSERT here stops the test before any process starts if a temporary directory could not
    // be made.
    void SetUp() override {
        ASSERT_TRUE(fRuntime.isValid());
        ASSERT_TRUE(fConfig.isValid());
        ASSERT_TRUE(fFiles.isValid());
        ::chmod(QFile::encodeName(fRuntime.path()).constData(), 0700);
        // The system environment is copied first, and only the variables below are replaced, so
        // paths to the executables' libraries stay as they were.
        fEnv = QProcessEnvironment::systemEnvironment();
        fEnv.insert("XDG_RUNTIME_DIR", fRuntime.path());
        fEnv.insert("XDG_CONFIG_DIRS", fConfig.path());
        // The offscreen platform lets the client open its window without a display, and the C
        // locale keeps untranslated texts in the English the expectations below compare against.
        fEnv.insert("QT_QPA_PLATFORM", "offscreen");
        fEnv.insert("LC_ALL", "C");
        fEnv.insert("LANGUAGE", "C");
    }
    // Returns only once the host has printed its "ready " line, so a client started next finds it
    // listening; EXPECT is used because ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<Program> Host(const QStringList& args = {}) {
        auto p = std::make_unique<Program>(DIDACTO_HOST_EXE, args, fEnv);
        EXPECT_TRUE(p->Started());
        EXPECT_TRUE(p->Expect("ready ").startsWith("ready "));
        return p;
    }
    // Does not wait for any output, so it also serves starts that are meant to end at once, such
    // as a second instance or a start that fails.
    std::unique_ptr<Program> Client(const QStringList& args,
                                    const QString& workingDirectory = QString()) {
        auto p = std::make_unique<Program>(DIDACTO_CLIENT_EXE, args, fEnv, workingDirectory);
        EXPECT_TRUE(p->Started());
        return p;
    }
    // Starts a client and waits until it runs; returns its window handle in `handle`.
    std::unique_ptr<Program> RunningClient(const QStringList& args, QString* handle = nullptr,
                                           const QString& workingDirectory = QString()) {
        // The handle is the second space-separated field of the "started " line: "started 0" gives
        // "0".
        auto p = Client(args, workingDirectory);
        const QString started = p->Expect("started ");
        EXPECT_FALSE(started.isEmpty()) << p->Errors().toStdString();
        if (handle) *handle = started.section(' ', 1);
        return p;
    }
    // Files written here land in the directory the host serves when it is started with --files.
    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile f(fFiles.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir fRuntime;
    QTemporaryDir fConfig;
    QTemporaryDir fFiles;
    QProcessEnvironment fEnv;
};
} // namespace

TEST_F(ClientProcess, RegistersAsksTheHostAndSaysGoodbye) {
    // Each entry is "[key]=translation|$$" followed by CRLF; "Show Sampling Points" has no entry,
    // so it stays in English below.
    WriteFile("didacto-client.itl", "[Sampling Theorem]=Abtasttheorem|$$\r\n[Exit]=Beenden|$$\r\n");
    // The length is given because the bytes contain a zero; the host sends them back as the hex
    // "0001ff" together with the count 3.
    WriteFile("data.bin", QByteArray("\x00\x01\xff", 3));
    auto host = Host({"--files", fFiles.path(), "--env", "QuorvelWorkArea=/srv/course/"});
    QString handle;
    // --host makes the client announce itself to the host, which logs the handle and the title it
    // registered.
    auto client = RunningClient({"--host", "--title", "Proc Client", "p1"}, &handle);
    EXPECT_EQ(host->Expect("register "), "register " + handle + " Proc Client");
    // The language file fetched from the host translated the window; an unknown text only lost
    // its marker.
    EXPECT_EQ(client->Expect("texts "), "texts Abtasttheorem|Show Sampling Points|Beenden");

    client->Send("env QuorvelWorkArea");
    EXPECT_EQ(client->Expect("env"), "env /srv/course/");
    // The host answers with its files directory plus the file name, so only "notes.txt" of the
    // asked path survives.
    client->Send("map /some/where/notes.txt");
    EXPECT_EQ(client->Expect("map"), "map " + fFiles.filePath("notes.txt"));
    client->Send("query hello");
    EXPECT_EQ(client->Expect("query"), "query hello");
    client->Send("file data.bin");
    EXPECT_EQ(client->Expect("file"), "file 3 0001ff");
    client->Send("file nothing.bin");
    EXPECT_EQ(client->Expect("file"), "file none");
    client->Send("find-title Proc Client");
    EXPECT_EQ(client->Expect("found"),
              "found " + handle + " " + QString(DIDACTO_CLIENT_EXE) + "|Proc Client");
    client->Send("find-handle " + handle);
    EXPECT_TRUE(client->Expect("found").startsWith("found " + handle + " "));
    client->Send("find-title Nobody");
    EXPECT_EQ(client->Expect("found"), "found none");
    // Counting the client's arguments from 1, the fourth is "p1", after --host, --title and "Proc
    // Client".
    client->Send("param 4"); // the client's own options are parameters too
    EXPECT_EQ(client->Expect("param"), "param p1");

    // The client prints "exit 0" before it ends, and the host logs the unregister only after the
    // process has gone.
    client->Send("close");
    EXPECT_EQ(client->Expect("exit"), "exit 0");
    EXPECT_EQ(client->Finish(), 0);
    EXPECT_EQ(host->Expect("unregister "), "unregister " + handle + " Proc Client");
}

// A second start while a first instance runs and no host is present must end with code 0 without
// printing "started", and the first instance must receive its arguments.
TEST_F(ClientProcess, SecondStartWithoutHostHandsOverItsParameters) {
    auto first = RunningClient({"a"});
    auto second = Client({"b", "c d", "/serverhandle=zz"});
    EXPECT_EQ(second->Finish(), 0);
    EXPECT_FALSE(second->Seen().join('\n').contains("started"));
    // The first instance reports a count and then the arguments joined by '|'; "/serverhandle=zz"
    // is not among them, so the count is 2.
    EXPECT_EQ(first->Expect("params "), "params 2 b|c d");
    // The first instance goes on as before.
    first->Send("query x"); // no host: the request has no reply
    EXPECT_TRUE(first->Expect("error").startsWith("error "));
    first->Send("close");
    EXPECT_EQ(first->Finish(), 0);
}

// With a host, the second start asks the host for a client of the same title, and the first
// instance receives every argument of the second, its options included: count 4.
TEST_F(ClientProcess, SecondStartWithHostFindsTheFirstThroughIt) {
    auto host = Host();
    QString handle;
    auto first = RunningClient({"--host", "--title", "Course Sim", "one"}, &handle);
    EXPECT_EQ(host->Expect("register "), "register " + handle + " Course Sim");
    auto second = Client({"--host", "--title", "Course Sim", "two"});
    EXPECT_EQ(second->Finish(), 0);
    EXPECT_EQ(host->Expect("find "), "find Course Sim found");
    EXPECT_EQ(first->Expect("params "), "params 4 --host|--title|Course Sim|two");
    // The second start announced itself and left the host's list as it found it.
    EXPECT_TRUE(host->Expect("unregister ").startsWith("unregister "));
    host->Send("clients");
    EXPECT_EQ(host->Expect("clients "), "clients 1");
}

// A client started with --host and no host running reports the error and ends with code 1.
TEST_F(ClientProcess, CoursewareStartWithoutHostFails) {
    auto client = Client({"--host"});
    EXPECT_EQ(client->Expect("error"), "error Didacto server application is not running");
    EXPECT_EQ(client->Finish(), 1);
}

namespace {
// One quit case: the host command, an optional client option, the "quit " line the client is
// expected to print, whether the client then ends, and whether the host then sees it unregister.
struct QuitCase {
    const char* command;
    const char* flag; // client option, or ""
    const char* handlerLine;
    bool ends;
    bool unregisters;
};
class ClientQuit : public ClientProcess, public ::testing::WithParamInterface<QuitCase> {};
} // namespace

TEST_P(ClientQuit, QuitFromTheHost) {
    const QuitCase c = GetParam();
    auto host = Host();
    QStringList args{"--host"};
    if (*c.flag) args << c.flag;
    QString handle;
    auto client = RunningClient(args, &handle);
    host->Expect("register ");
    host->Send(c.command);
    // The host echoes its command followed by " 1"; the client's own line shows with its last
    // field whether it accepted the quit: 1 when it ended, 0 under --refuse-quit.
    EXPECT_EQ(host->Expect("quit "), QString(c.command) + " 1");
    EXPECT_EQ(client->Expect("quit "), c.handlerLine);
    if (c.ends) {
        EXPECT_EQ(client->Expect("exit"), "exit 0");
        EXPECT_EQ(client->Finish(), 0);
    } else {
        // A client that refused the quit must keep answering requests.
        client->Send("query still here");
        EXPECT_EQ(client->Expect("query"), "query still here");
    }
    host->Send("clients");
    const QString count = host->Expect("clients ");
    // In the cases below only "quit 0" ends with an unregister; after "quit 1" the client is gone,
    // yet the host still counts it.
    EXPECT_EQ(count, c.unregisters ? "clients 0" : "clients 1");
    EXPECT_EQ(host->Seen().join('\n').contains("unregister " + handle), c.unregisters);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientQuit,
                         ::testing::Values(QuitCase{"quit 0", "", "quit 0 1", true, true},
                                           QuitCase{"quit 1", "", "quit 1 1", true, false},
                                           QuitCase{"quit 1", "--refuse-quit", "quit 1 0", false,
                                                    false}));

// A client killed with SIGKILL cannot clean up after itself, so the next start must still be
// treated as a first start.
TEST_F(ClientProcess, KilledInstanceLeavesNoStaleLock) {
    auto first = RunningClient({"a"});
    first->Kill9();
    // The next start is a first start: it runs, and a start after it hands over to it.
    auto again = RunningClient({"b"});
    auto third = Client({"c"});
    EXPECT_EQ(third->Finish(), 0);
    EXPECT_EQ(again->Expect("params "), "params 1 c");
    again->Send("close");
    EXPECT_EQ(again->Finish(), 0);
}

TEST_F(ClientProcess, UnusableDirectoryStillStarts) {
    // The directory is created inside the private runtime directory but left readable by others
    // (0755), and the client has to cope with that.
    const QString dir = fRuntime.filePath("didacto");
    ASSERT_TRUE(QDir().mkpath(dir));
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    auto first = RunningClient({"a"});
    // No single-instance check either: a second start runs as well.
    auto second = RunningClient({"b"});
    for (Program* p : {first.get(), second.get()}) {
        p->Send("env QuorvelWorkArea");
        // Without a host the work area falls back to the client executable's own directory with a
        // trailing slash.
        EXPECT_EQ(p->Expect("env"), "env " + QFileInfo(DIDACTO_CLIENT_EXE).absolutePath() + "/");
        p->Send("close");
        EXPECT_EQ(p->Finish(), 0);
        const QStringList errors = p->Errors()
                                       .split('\n', Qt::SkipEmptyParts)
                                       .filter(QRegularExpression("^didacto-client: "));
        // Exactly one line prefixed "didacto-client: " is expected per process, and it must name
        // the directory the client rejected.
        ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
        EXPECT_TRUE(errors[0].contains(dir)) << errors[0].toStdString();
    }
    // The first instance reported handle 0.
    EXPECT_TRUE(first->Seen().contains("started 0"));
}

TEST_F(ClientProcess, LanguageFileOfTheNameTheHostMapsTheProgramTo) {
    // The course knows the program as "course-sim.exe": its language file is course-sim.itl.
    WriteFile("course-sim.itl", "[Exit]=Kurs|$$\r\n");
    WriteFile("didacto-client.itl", "[Exit]=Eigener Name|$$\r\n");
    auto host = Host({"--files", fFiles.path(), "--map", "didacto-client=course-sim.exe"});
    auto client = RunningClient({"--host"});
    EXPECT_EQ(client->Expect("texts "), "texts Sampling Theorem|Show Sampling Points|Kurs");
    // The host logs the mapping from the client's executable path to the course's name inside its
    // files directory, and then the request for course-sim.itl, which it found.
    EXPECT_EQ(host->Expect("map "),
              QString("map %1 %2").arg(DIDACTO_CLIENT_EXE, fFiles.filePath("course-sim.exe")));
    EXPECT_EQ(host->Expect("get-file "),
              "get-file " + fFiles.filePath("course-sim.itl") + " found");
    client->Send("close");
    EXPECT_EQ(client->Finish(), 0);
}

TEST_F(ClientProcess, AHostThatAnswersTheAnnouncementLateStillTranslatesTheStart) {
    // The announcement takes the host longer than a send waits; the requests after it are
    // answered in time.
    WriteFile("didacto-client.itl", "[Exit]=Beenden|$$\r\n");
    // The host holds back its reply to the announcement for 3000 ms while the client's send waits
    // only 2000 ms; the translated "Beenden" shows that the language file request after it still
    // got through.
    auto host = Host({"--files", fFiles.path(), "--delay", "register=3000", "--env",
                      "QuorvelWorkArea=/srv/course/"});
    QString handle;
    auto client = RunningClient({"--host", "--send-timeout", "2000"}, &handle);
    EXPECT_EQ(client->Expect("texts "), "texts Sampling Theorem|Show Sampling Points|Beenden");
    // Neither number of the host's "slow " line is derived here; both are compared exactly as the
    // host prints them.
    EXPECT_EQ(host->Expect("slow "), "slow 4098 3000");
    // Without --title the client registers under its default title "Didacto Client".
    EXPECT_EQ(host->Expect("register "), "register " + handle + " Didacto Client");
    client->Send("env QuorvelWorkArea");
    EXPECT_EQ(client->Expect("env"), "env /srv/course/");
    host->Send("quit 1");
    EXPECT_EQ(host->Expect("quit "), "quit 1 1");
    EXPECT_EQ(client->Expect("quit "), "quit 1 1");
    EXPECT_EQ(client->Finish(), 0);
}

TEST_F(ClientProcess, UntranslatedTextsAreWrittenWhenTheClientGoes) {
    // AutoCreateItlFile set through the client: at the end the texts the host's language file
    // lacks come first, then the entries it has.
    WriteFile("didacto-client.itl", "[Exit]=Beenden|$$\r\n");
    auto host = Host({"--files", fFiles.path()});
    // Runs the true case first; each pass starts its client in a fresh working directory, where
    // the language file is written when the client closes.
    for (const bool autoCreate : {true, false}) {
        SCOPED_TRACE(autoCreate);
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        QStringList args{"--host"};
        if (autoCreate) args << "--auto-create-itl";
        auto client = RunningClient(args, nullptr, work.path());
        client->Send("close");
        EXPECT_EQ(client->Finish(), 0);
        QFile written(work.filePath("didacto-client.itl"));
        // The file must exist exactly when --auto-create-itl was given; the false pass ends here.
        ASSERT_EQ(written.exists(), autoCreate);
        if (!autoCreate) break;
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(written.readAll());
        const qsizetype title = text.indexOf("[Sampling Theorem]=Sampling Theorem|$$");
        const qsizetype label = text.indexOf("[Show Sampling Points]=Show Sampling Points|$$");
        // Matched on the translation alone; the two texts the file lacks must precede it in the
        // order the window asks for them.
        const qsizetype loaded = text.indexOf("]=Beenden|$$");
        EXPECT_GE(title, 0) << text.toStdString();
        EXPECT_GT(label, title) << text.toStdString();
        EXPECT_GT(loaded, label) << text.toStdString();
        // "Exit" had a translation, so it must not be written again as a missing text.
        EXPECT_FALSE(text.contains("[Exit]=Exit")) << text.toStdString();
    }
}
