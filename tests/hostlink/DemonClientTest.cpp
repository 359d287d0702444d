// The host link client component in-process: parameters, local answers, the language file, the
// single-instance lock, the host requests and the quit message (with a host in the same process),
// and what it does with hostile input.

#include "hostlink/DemonClient.h"
#include "hostlink/DidactoHost.h"
#include "hostlink/HostLinkTexts.h"
#include "hostlink/LanguageFiles.h"
#include "translation/Babelfish.h"
#include "translation/TextRules.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Message that ExecuteProgram raises when the host answers with process id 0; %1 takes the file
// name, and the full stop sits inside the quotes.
const QString kExit = QStringLiteral("Could not execute \"%1.\"");

// A host that answers each request through a function of the test.
class FakeHost : public TDidactoLink {
public:
    // The suffix is appended to both the server class and the server title, and each test pairs it
    // with "/serverhandle=<suffix>" (for example "w" or "m") so that the client finds this host.
    explicit FakeHost(const QString& suffix)
        : TDidactoLink(QLatin1String(kServerWindowClass) + suffix,
                       QLatin1String(kServerWindowTitle) + suffix) {}
    // While Answer is empty, HandleMessage sends no reply at all and the request goes unanswered.
    // Otherwise the returned bytes become the reply's body.
    std::function<QByteArray(TDidactoMessageStream&)> Answer;
    // SendReply gets the incoming message, so the reply is tied to the request it answers. Answer
    // reads the request's fields from the same stream before it builds the reply.
    void HandleMessage(std::unique_ptr<TDidactoMessageStream> msg) override {
        if (Answer) SendReply(*msg, Answer(*msg));
    }
};

// Each test gets a private runtime directory, config directory and executable tree. The
// process-exit and application-end calls are replaced by hooks that only record, so a client that
// decides to end does not end the test run.
class DemonFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fRuntime.isValid());
        ASSERT_TRUE(fConfig.isValid());
        ASSERT_TRUE(fExeDir.isValid());
        ::chmod(QFile::encodeName(fRuntime.path()).constData(), 0700);
        // Saved here so that TearDown can put both variables back after the redirection below.
        fOldRuntime = qgetenv("XDG_RUNTIME_DIR");
        fOldConfig = qgetenv("XDG_CONFIG_DIRS");
        qputenv("XDG_RUNTIME_DIR", fRuntime.path().toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", fConfig.path().toLocal8Bit());
        // Keeps waits for a missing reply short. The tests that expect no reply lower the timeout
        // further, to 300 ms.
        TMessageWindow::SetSendTimeout(2000);
        // The client looks for "prog.itl" in this "bin" directory and in "share/prog" beside it.
        // It also reports this path as Params[0] in place of the "./prog" the command line gives.
        fExe = fExeDir.filePath("bin/prog");
        QDir().mkpath(fExeDir.filePath("bin"));
        TkdbCustomDemon::SetExecutablePath(fExe);
        // Only the program name by default; each test sets the arguments it needs before it
        // creates a client.
        TkdbCustomDemon::SetCommandLine({"./prog"});
        TkdbCustomDemon::SetLanguageCode(QString());
        // A second start ends through this hook with code 0. Because the hook returns, Loaded
        // returns too and the test can inspect the client afterwards.
        TkdbCustomDemon::SetExitProcessHook([this](int code) { fExitCodes.push_back(code); });
        TkdbCustomDemon::SetEndApplicationHook([this] { ++fEndRequests; });
    }
    void TearDown() override {
        fOwners.clear(); // destroys the clients while the hooks still record
        // The hooks are static and capture this, so they are cleared once the clients are gone and
        // no later test calls into a destroyed fixture.
        TkdbCustomDemon::SetExitProcessHook({});
        TkdbCustomDemon::SetEndApplicationHook({});
        TkdbCustomDemon::SetExecutablePath(QString());
        TkdbCustomDemon::SetCommandLine({});
        TkdbCustomDemon::SetLanguageCode(QString());
        TMessageWindow::SetSendTimeout(5000);
        qputenv("XDG_RUNTIME_DIR", fOldRuntime);
        qputenv("XDG_CONFIG_DIRS", fOldConfig);
    }

    // A window with two marked texts and a client on it, as a program builds it; Loaded is left
    // to the test.
    TkdbDemonClient* NewClient(bool useHost = false, bool multiStart = false) {
        // The owner holds a label and the client as children, so destroying it destroys both.
        // "BF_" marks a text for translation: after Loaded, "BF_Exit" becomes the translation of
        // key "Exit", or just "Exit" when there is none.
        auto owner = std::make_unique<QWidget>();
        owner->setObjectName("Form1");
        owner->setWindowTitle("BF_Sampling Theorem");
        auto* label = new QLabel("BF_Exit", owner.get());
        label->setObjectName("Label1");
        // The client's parent is the owner, which LabelOf and the window-title checks depend on.
        auto* demon = new TkdbDemonClient(owner.get());
        demon->setObjectName("cliDemon");
        // The client stays in the loading state until a test calls Loaded, which runs the start-up
        // steps. A second start that exits part-way stays in this state.
        demon->BeginLoading();
        // Both settings are made while the client is loading, before any start-up step reads them.
        // With MultiStart no instance lock is taken or tested.
        demon->SetMultiStart(multiStart);
        demon->SetUseQuorvelServer(useHost);
        // The fixture owns the window. The returned pointer stays valid until fOwners is cleared
        // or the test resets its entry.
        fOwners.push_back(std::move(owner));
        return demon;
    }
    static QString LabelOf(TkdbCustomDemon* demon) {
        // Dereferences the findChild result without a check, so it only works for clients made by
        // NewClient.
        return static_cast<QWidget*>(demon->parent())->findChild<QLabel*>("Label1")->text();
    }
    // An ASSERT here returns only from this helper, so the caller goes on after a failed open. The
    // file is closed when f goes out of scope, so its bytes are on disk before a client reads
    // them.
    void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }

    QTemporaryDir fRuntime;
    QTemporaryDir fConfig;
    QTemporaryDir fExeDir;
    QByteArray fOldRuntime;
    QByteArray fOldConfig;
    QString fExe;
    // One entry for each call of the exit hook, holding the code the client passed.
    std::vector<int> fExitCodes;
    int fEndRequests = 0;
    // Destroying an entry destroys that client, which releases the instance lock if it held one.
    std::vector<std::unique_ptr<QWidget>> fOwners;
};
} // namespace

// Only the properties declared by TkdbCustomDemon are listed, because the loop starts after the
// superclass's count. The checks run on a new client without an owner, so the true set on d does
// not affect them.
TEST_F(DemonFixture, PublishedPropertiesInOrderWithTheirCreationValues) {
    TkdbDemonClient* d = NewClient();
    d->SetUseQuorvelServer(true);
    const QMetaObject* meta = &TkdbCustomDemon::staticMetaObject;
    QStringList names;
    // Indices from the superclass's property count upward belong to TkdbCustomDemon alone, in
    // declaration order.
    for (int i = meta->superClass()->propertyCount(); i < meta->propertyCount(); ++i)
        names << meta->property(i).name();
    EXPECT_EQ(names, QStringList(
                         {"AutoTranslate", "AutoCreateItlFile", "MultiStart", "UseQuorvelServer"}));
    // Created without a parent, on the stack. It already has its message window and takes ExeName
    // from the executable path set in SetUp.
    TkdbDemonClient fresh(nullptr);
    EXPECT_TRUE(fresh.AutoTranslate());
    EXPECT_FALSE(fresh.AutoCreateItlFile());
    EXPECT_FALSE(fresh.MultiStart());
    EXPECT_TRUE(fresh.UseQuorvelServer());
    EXPECT_FALSE(fresh.ServerDown);
    EXPECT_TRUE(fresh.HasMessageWindow());
    EXPECT_EQ(fresh.OwnEntity.ExeName, fExe);
    // AutoCreateItlFile has no storage of its own: it is the engine's flag.
    ASSERT_TRUE(fresh.setProperty("AutoCreateItlFile", true));
    EXPECT_TRUE(fresh.Babelfish()->AutoCreateItlFile());
    // The flag is also read back through the engine: a change made there shows in the property.
    fresh.Babelfish()->SetAutoCreateItlFile(false);
    EXPECT_FALSE(fresh.property("AutoCreateItlFile").toBool());
}

// Only an argument that begins exactly with "/serverhandle=" is dropped. An upper-case spelling,
// or one with a leading space, stays as an ordinary parameter.
TEST_F(DemonFixture, ParametersLeaveOutTheExactServerHandleSwitch) {
    TkdbCustomDemon::SetCommandLine(
        {"./prog", "a", "/serverhandle=abc", "/SERVERHANDLE=ABC", " /serverhandle=x", "b"});
    TkdbDemonClient* d = NewClient();
    // Five entries remain: the executable path at index 0, then the four kept arguments.
    EXPECT_EQ(d->Params, QStringList({fExe, "a", "/SERVERHANDLE=ABC", " /serverhandle=x", "b"}));
    // The count leaves out index 0, so ParamStr accepts 0 to 4 here.
    EXPECT_EQ(d->ParamCount(), 4);
    EXPECT_EQ(d->ParamStr(0), fExe);
    EXPECT_EQ(d->ParamStr(4), "b");
    // -1 and 5 lie just outside 0..ParamCount. Both raise EDidacto with the index in the message.
    for (int bad : {-1, 5}) {
        try {
            d->ParamStr(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const EDidacto& e) {
            EXPECT_EQ(e.Message(), QString("Illegal \"ParamStr\" parameter: %1").arg(bad));
        }
    }
}

// Without a host, GetEnvValue answers two names itself, with the executable's directory plus a
// trailing slash. The match is case-sensitive, and the process environment is not consulted, so
// PATH comes back empty.
TEST_F(DemonFixture, WithoutHostTheWorkAreaIsTheExecutablesDirectory) {
    TkdbDemonClient* d = NewClient();
    const QString dir = fExeDir.filePath("bin") + "/";
    const std::pair<const char*, QString> cases[] = {
        {"QuorvelWorkArea", dir},
        {"QuorvelHomeDir", dir},
        {"quorvelworkarea", ""},
        {"QUORVELHOMEDIR", ""},
        {"PATH", ""},
        {"", ""},
    };
    // Each case is checked against the name exactly as written, including the empty name.
    for (const auto& [name, expected] : cases) EXPECT_EQ(d->GetEnvValue(name), expected) << name;
}

// A language file has one "[key]=value|$$" entry per CRLF line. Loaded applies it to the label, to
// the window title and to the engine's own Translate.
TEST_F(DemonFixture, LanguageFileBesideTheExecutableTranslatesTheOwner) {
    WriteFile(fExeDir.filePath("bin/prog.itl"),
              "[Exit]=Beenden|$$\r\n[Sampling Theorem]=Abtasttheorem|$$\r\n");
    TkdbDemonClient* d = NewClient();
    d->Loaded();
    EXPECT_EQ(LabelOf(d), "Beenden");
    EXPECT_EQ(static_cast<QWidget*>(d->parent())->windowTitle(), "Abtasttheorem");
    EXPECT_EQ(d->Babelfish()->Translate("Exit"), "Beenden");
}

// Cases 1 and 2 show that the marker is removed even without a file and that the installed
// "share/prog" copy is used. Case 3 shows a file beside the executable beats the installed one.
// Case 4 shows the chosen language's file beats the plain one even from "share". Case 5 shows that
// an unmatched code falls back to the plain file.
TEST_F(DemonFixture, LanguageChoiceInstalledLayoutAndAbsentFile) {
    struct Case {
        const char* code;
        std::vector<std::pair<const char*, const char*>> files; // path below the prefix, value
        const char* expected;
    };
    const Case cases[] = {
        {"", {}, "Exit"}, // no file: the marker still goes
        {"", {{"share/prog/prog.itl", "Installiert"}}, "Installiert"},
        {"", {{"share/prog/prog.itl", "Installiert"}, {"bin/prog.itl", "Daneben"}}, "Daneben"},
        {"de", {{"bin/prog.itl", "Plain"}, {"share/prog/prog.de.itl", "Deutsch"}}, "Deutsch"},
        {"fr", {{"bin/prog.itl", "Plain"}, {"bin/prog.de.itl", "Deutsch"}}, "Plain"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's files so they do not affect this one.
        QDir(fExeDir.path()).removeRecursively();
        QDir().mkpath(fExeDir.filePath("bin"));
        QDir().mkpath(fExeDir.filePath("share/prog"));
        for (const auto& [path, value] : c.files)
            WriteFile(fExeDir.filePath(path), QByteArray("[Exit]=") + value + "|$$\r\n");
        TkdbCustomDemon::SetLanguageCode(c.code);
        // MultiStart is needed because the earlier cases' clients still live in fOwners. Without
        // it this client would be a second start and exit.
        TkdbDemonClient* d = NewClient(false, true);
        d->Loaded();
        EXPECT_EQ(LabelOf(d), c.expected) << c.code << " " << c.files.size();
    }
}

// The file is the 19-byte entry plus kMaxLanguageFileSize spaces, so it is 19 bytes over the
// limit. It is refused as a whole: no keys are loaded, yet the marker is still removed and the
// start goes on to take the lock.
TEST_F(DemonFixture, OversizedLanguageFileIsRefusedAndTheProgramRunsUntranslated) {
    QByteArray big = "[Exit]=Beenden|$$\r\n";
    // One space per byte of the limit, so the file is larger than the limit whatever the limit is.
    big.append(QByteArray(kMaxLanguageFileSize, ' '));
    WriteFile(fExeDir.filePath("bin/prog.itl"), big);
    TkdbDemonClient* d = NewClient();
    d->Loaded();
    // The marker is still removed, so the untranslated key shows.
    EXPECT_EQ(LabelOf(d), "Exit");
    EXPECT_TRUE(d->Babelfish()->Keys().isEmpty());
    EXPECT_TRUE(d->HoldsInstanceLock());
}

// The host runs in this process under suffix "s". Its Event lines let the test see which requests
// arrived. The application display name is the title the client registers, so the second start can
// find the first by it.
TEST_F(DemonFixture, WithAHostAnOversizedFileIsRefusedAndASecondStartFindsTheFirstByTitle) {
    QTemporaryDir files;
    QByteArray big = "[Exit]=Vom Host|$$\r\n";
    big.append(QByteArray(kMaxLanguageFileSize, ' '));
    WriteFile(files.filePath("prog.itl"), big);
    // Requests from a client started with "/serverhandle=s" go to this host.
    TDidactoHost host("s");
    host.FilesDirectory = files.path();
    QStringList events;
    QObject::connect(&host, &TDidactoHost::Event, [&](const QString& l) { events << l; });
    // This title is registered by the first client and looked up by the second.
    QApplication::setApplicationDisplayName("Single Test");
    TkdbCustomDemon::SetCommandLine({"./prog", "/serverhandle=s"});
    TkdbDemonClient* first = NewClient(true);
    int changes = 0;
    first->OnParamsChange = [&](QObject*) { ++changes; };
    first->Loaded();
    // The host served the file, but it is too large: the program runs untranslated.
    EXPECT_TRUE(events.contains("get-file " + files.filePath("prog.itl") + " found"));
    EXPECT_EQ(LabelOf(first), "Exit");
    EXPECT_TRUE(first->Babelfish()->Keys().isEmpty());
    ASSERT_TRUE(first->HoldsInstanceLock());

    // The second start asks the host for the instance by its title and hands it its parameters.
    TkdbCustomDemon::SetCommandLine({"./prog", "/serverhandle=s", "again"});
    TkdbDemonClient* second = NewClient(true);
    second->Loaded();
    // Reset once both starts have run, so later tests do not register under this title.
    QApplication::setApplicationDisplayName(QString());
    EXPECT_TRUE(events.contains("find Single Test found"));
    EXPECT_EQ(fExitCodes, std::vector<int>{0});
    // The first instance received the parameters; the "/serverhandle" switch is not among them.
    EXPECT_FALSE(second->HoldsInstanceLock());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(first->Params, QStringList({fExe, "again"}));
}

// With no host, the single-instance check uses a local lock. The second start hands its parameters
// to the first, then asks to exit with code 0.
TEST_F(DemonFixture, SecondStartHandsItsParametersToTheFirstAndEnds) {
    TkdbCustomDemon::SetCommandLine({"./prog", "first"});
    TkdbDemonClient* first = NewClient();
    int changes = 0;
    first->OnParamsChange = [&](QObject* sender) {
        EXPECT_EQ(sender, first);
        ++changes;
    };
    first->Loaded();
    ASSERT_TRUE(first->HoldsInstanceLock());
    // A lock handle other than zero shows the lock was really taken.
    EXPECT_NE(first->OwnEntity.MutexHandle, 0u);
    EXPECT_TRUE(fExitCodes.empty());

    TkdbCustomDemon::SetCommandLine({"./prog", "second", "two words", "/serverhandle=x"});
    TkdbDemonClient* second = NewClient();
    second->Loaded();
    // Exactly one exit, with code 0, and the first instance is left running.
    EXPECT_EQ(fExitCodes, std::vector<int>{0});
    EXPECT_FALSE(second->HoldsInstanceLock());
    EXPECT_TRUE(second->Loading()); // no further start-up step ran
    EXPECT_EQ(changes, 1);
    // "two words" arrives as one entry and the switch is dropped. The first keeps its own
    // executable path at index 0.
    EXPECT_EQ(first->Params, QStringList({fExe, "second", "two words"}));
    EXPECT_EQ(first->ParamStr(0), fExe);

    // With MultiStart nothing is taken or tested.
    TkdbDemonClient* third = NewClient(false, true);
    third->Loaded();
    EXPECT_EQ(fExitCodes.size(), 1u);
    EXPECT_FALSE(third->HoldsInstanceLock());

    // Once the first instance is gone, the next start is a first start again.
    fOwners.front().reset();
    TkdbDemonClient* fourth = NewClient();
    fourth->Loaded();
    EXPECT_EQ(fExitCodes.size(), 1u);
    EXPECT_TRUE(fourth->HoldsInstanceLock());
}

// The texts function receives each message's English key and its values. Its markers show which
// messages went through it.
TEST_F(DemonFixture, TheClientsMessagesSpeakTheProgramsLanguage) {
    // The program hands in its texts; the client's error and its warnings use them.
    SetHostLinkTexts([](const QString& key, const QStringList& args) {
        return QStringLiteral("<<") + SubstituteArgs(key, args) + QStringLiteral(">>");
    });
    TkdbDemonClient* d = NewClient(true);
    try {
        d->Loaded();
        ADD_FAILURE() << "no error";
    } catch (const EDidacto& e) {
        EXPECT_EQ(e.Message(), "<<Didacto server application is not running>>");
    }
    // A per-user directory open to others: the client runs without it and says so.
    const QString dir = fRuntime.path() + "/didacto";
    // The directory already exists, because the first client made it; chmod returns 0 only then.
    // With mode 0755 it counts as open to others.
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
    testing::internal::CaptureStderr();
    // A client without a host finds the open directory and writes a warning to stderr instead of
    // failing.
    NewClient()->Loaded();
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    SetHostLinkTexts({});
    // The doubled markers show two texts nested: a warning of its own whose value is the directory
    // message, each passed through the program's texts.
    EXPECT_TRUE(said.contains(": <<<<The host link directory " + dir + " is open to other users"))
        << said.toStdString();
    EXPECT_TRUE(said.contains(">>; running without the courseware link")) << said.toStdString();
}

// Without a "/serverhandle" switch the client names no host. Courseware mode then fails at its
// first start-up step.
TEST_F(DemonFixture, CoursewareModeWithoutHostFailsAtConnect) {
    TkdbDemonClient* d = NewClient(true);
    // No host was named, so no server handle was set at creation.
    EXPECT_EQ(d->ServerEntity.Handle, 0u);
    try {
        d->Loaded();
        ADD_FAILURE() << "no error";
    } catch (const EDidacto& e) {
        EXPECT_EQ(e.Message(), "Didacto server application is not running");
    }
    EXPECT_FALSE(d->HoldsInstanceLock());
    EXPECT_EQ(LabelOf(d), "BF_Exit"); // nothing after Connect ran
}

// The "didacto" directory exists with mode 0755 before any client is made. Clients then run with
// neither a message window nor a lock, so b is not a second start and nothing exits.
TEST_F(DemonFixture, UnusableDirectoryStillStartsWithoutWindowAndLock) {
    const QString dir = fRuntime.filePath("didacto");
    ASSERT_TRUE(QDir().mkpath(dir));
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    TkdbDemonClient* a = NewClient();
    a->Loaded();
    TkdbDemonClient* b = NewClient();
    b->Loaded();
    // Each client behaves the same way, with the translation step still run.
    for (TkdbDemonClient* d : {a, b}) {
        EXPECT_FALSE(d->HasMessageWindow());
        EXPECT_EQ(d->OwnEntity.Handle, 0u);
        EXPECT_FALSE(d->HoldsInstanceLock());
        EXPECT_EQ(LabelOf(d), "Exit");
    }
    EXPECT_TRUE(fExitCodes.empty());
    // Requests behave as if no host ran.
    EXPECT_EQ(a->FindEntityByTitle("x"), nullptr);
    EXPECT_THROW(a->MapFileName("x"), EDidacto);
}

namespace {
// serverDown is the flag the host puts in the quit message. refuse makes the handler set allow to
// false.
struct QuitCase {
    bool serverDown;
    bool refuse;
};
class DemonQuit : public DemonFixture, public ::testing::WithParamInterface<QuitCase> {};
} // namespace

// The client may delete itself, so a QPointer watches it and reads null once it is gone.
TEST_P(DemonQuit, QuitMessageEndsTheClientUnlessRefused) {
    const QuitCase c = GetParam();
    TDidactoHost host("q");
    TkdbCustomDemon::SetCommandLine({"./prog", "/serverhandle=q"});
    // The switch names this test's host "q", so Loaded registers with it.
    QPointer<TkdbDemonClient> d = NewClient(true);
    d->OnQuitMsgReceived = [&](QObject*, bool serverDown, bool& allow) {
        EXPECT_EQ(serverDown, c.serverDown);
        EXPECT_TRUE(allow);
        if (c.refuse) allow = false;
    };
    d->Loaded();
    ASSERT_EQ(host.Clients().size(), 1u);
    // SendQuit returns the number of clients it sent the quit to.
    EXPECT_EQ(host.SendQuit(c.serverDown), 1);
    // The component is destroyed later, never inside the send that delivered the quit.
    ASSERT_FALSE(d.isNull());
    EXPECT_EQ(d->ServerDown, c.serverDown);
    // What the quit sets off arrives as posted events (a queued signal, then a deferred delete):
    // deliver them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A refused quit leaves the client alive and registered, and does not ask the application to
    // end.
    if (c.refuse) {
        ASSERT_FALSE(d.isNull());
        EXPECT_EQ(d->ServerDown, c.serverDown);
        EXPECT_EQ(fEndRequests, 0);
        EXPECT_EQ(host.Clients().size(), 1u);
        return;
    }
    // An accepted quit destroys the client and asks the application to end exactly once.
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(fEndRequests, 1);
    // Goodbye only to a host that is still up.
    EXPECT_EQ(host.Clients().size(), c.serverDown ? 1u : 0u);
}

// Each combination of the two flags: shut down or not, refused or not.
INSTANTIATE_TEST_SUITE_P(Cases, DemonQuit,
                         ::testing::Values(QuitCase{false, false}, QuitCase{true, false},
                                           QuitCase{true, true}, QuitCase{false, true}));

// The host serves files from its directory and answers environment requests from its own table.
// Only the names it holds give values.
TEST_F(DemonFixture, RequestsAndTheirRepliesWithAHost) {
    QTemporaryDir files;
    WriteFile(files.filePath("prog.itl"), "[Exit]=Vom Host|$$\r\n");
    WriteFile(files.filePath("data.bin"), QByteArray("\x00\x01\xff", 3));
    TDidactoHost host("r");
    host.FilesDirectory = files.path();
    host.Environment.insert("QuorvelWorkArea", "/srv/course/");
    QStringList events;
    QObject::connect(&host, &TDidactoHost::Event, [&](const QString& l) { events << l; });
    TkdbCustomDemon::SetCommandLine({"./prog", "/serverhandle=r"});
    QApplication::setApplicationDisplayName("Request Test");
    TkdbDemonClient* d = NewClient(true);
    d->Loaded();
    QApplication::setApplicationDisplayName(QString());

    // The language file came from the host, next to the name the host mapped the program to.
    EXPECT_EQ(LabelOf(d), "Vom Host");
    // The client registers its own handle under the application display name.
    EXPECT_TRUE(
        events.contains("register " + QString::number(d->OwnEntity.Handle) + " Request Test"));
    EXPECT_TRUE(events.contains("get-file " + files.filePath("prog.itl") + " found"));

    EXPECT_EQ(d->GetEnvValue("QuorvelWorkArea"), "/srv/course/");
    EXPECT_EQ(d->GetEnvValue("Other"), "");
    // The host keeps only the file name and places it in its files directory.
    EXPECT_EQ(d->MapFileName("/a/b/c.txt"), files.filePath("c.txt"));
    EXPECT_EQ(d->QueryString("echo"), "echo");
    // Binary content arrives unchanged, including the zero and 0xff bytes.
    std::unique_ptr<TMemoryStream> data = d->GetFileStream("data.bin");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Bytes(), QByteArray("\x00\x01\xff", 3));
    // The stream is returned at position 0, ready to read from the start.
    EXPECT_EQ(data->Position(), 0);
    // A missing file gives a null stream, not an error.
    EXPECT_EQ(d->GetFileStream("missing.bin"), nullptr);

    std::unique_ptr<TEntity> byTitle = d->FindEntityByTitle("Request Test");
    ASSERT_TRUE(byTitle);
    EXPECT_EQ(byTitle->Handle, d->OwnEntity.Handle);
    EXPECT_EQ(byTitle->ExeName, fExe);
    std::unique_ptr<TEntity> byHandle = d->FindEntityByHandle(d->OwnEntity.Handle);
    ASSERT_TRUE(byHandle);
    EXPECT_EQ(byHandle->Title, "Request Test");
    EXPECT_EQ(d->FindEntityByTitle("nobody"), nullptr);

    // The host starts nothing unless allowed: process id 0 is an error naming the file.
    try {
        // The host does not start programs until AllowExecute is set, and answers with process id
        // 0.
        d->ExecuteProgram("/bin/true", "", false, 0);
        ADD_FAILURE() << "no error";
    } catch (const EDidacto& e) {
        EXPECT_EQ(e.Message(), kExit.arg("/bin/true"));
    }
    host.AllowExecute = true;
    // Without waiting, the call returns the started program's process id.
    const int pid = d->ExecuteProgram("/bin/sleep", "0.3", false, 0);
    EXPECT_GT(pid, 0);
    // Waiting for a program the host started: this process is not its parent, so no exit code.
    const int waited = d->ExecuteProgram("/bin/sleep", "0.3", true, 0);
    EXPECT_EQ(waited, -1);
}

// The fake host answers with the id of a child that this test spawned, so this process can wait
// for it. No Loaded is needed: the server handle is taken from the command line when the client is
// created.
TEST_F(DemonFixture, WaitingForOwnChildGivesItsExitCode) {
    FakeHost host("w");
    pid_t child = 0;
    char sh[] = "/bin/sh", dashC[] = "-c", script[] = "sleep 0.2; exit 3";
    char* argv[] = {sh, dashC, script, nullptr};
    // The child is spawned by this process, so waiting on it yields its exit status.
    ASSERT_EQ(::posix_spawn(&child, "/bin/sh", nullptr, nullptr, argv, environ), 0);
    // "child" gets the real id. Any other name gets 999999999, which the last request uses as an
    // id that names no process.
    host.Answer = [&](TDidactoMessageStream& msg) {
        TMemoryStream out;
        const TExecuteRequest r = ReadExecuteRequest(msg);
        out.WriteInt32(r.FileName == "child" ? child : 999999999);
        return out.Bytes();
    };
    TkdbCustomDemon::SetCommandLine({"./prog", "/serverhandle=w"});
    TkdbDemonClient* d = NewClient(true);
    // Waits for the script to end and returns its exit code, 3.
    EXPECT_EQ(d->ExecuteProgram("child", "", true, 0), 3);
    EXPECT_EQ(::kill(child, 0), -1); // collected, not left as a zombie
    // A process id that names no process: it has ended, its exit code is unknown.
    EXPECT_EQ(d->ExecuteProgram("gone", "", true, 0), -1);
}

// A peer sends 100 replies that no request awaits. The client keeps only the newest
// kMaxKeptReplies: with time stamps 0 to 99, it keeps 100 − kMaxKeptReplies up to 99 and drops the
// older ones.
TEST_F(DemonFixture, StrayRepliesAreBounded) {
    TkdbDemonClient* d = NewClient();
    // A second link of the client class, used to send to d's handle directly.
    TDidactoLink peer(kClientWindowClass, "");
    for (int i = 0; i < 100; ++i) {
        TDidactoMessageStream reply;
        reply.MsgID = MSG_REPLY;
        reply.TimeStamp = {i, 1};
        reply.WriteInt32(i);
        ASSERT_TRUE(peer.SendMessage(d->OwnEntity.Handle, reply));
    }
    // The bound holds exactly: the count stops at the limit.
    ASSERT_EQ(d->Replies.size(), TDidactoLink::kMaxKeptReplies);
    EXPECT_EQ(d->Replies.front()->TimeStamp.Time, 100 - int(TDidactoLink::kMaxKeptReplies));
    EXPECT_EQ(d->Replies.back()->TimeStamp.Time, 99);
}

// A parameter list with far more lines than kMaxParamLines is delivered but refused as a whole.
// Params stay as they were, no change is reported, and ReceiveError fires once.
TEST_F(DemonFixture, ParameterListOfLineFeedsIsRefused) {
    TkdbCustomDemon::SetCommandLine({"./prog", "kept"});
    TkdbDemonClient* d = NewClient();
    int changes = 0;
    d->OnParamsChange = [&](QObject*) { ++changes; };
    QSignalSpy errors(d, &TDidactoLink::ReceiveError);
    TDidactoLink peer(kClientWindowClass, "");
    TDidactoMessageStream msg;
    msg.MsgID = MSG_PARAMS;
    // 16 MiB of line feeds, far more lines than the limit allows.
    msg.WriteBytes(QByteArray(16 * 1024 * 1024, '\n'));
    EXPECT_TRUE(peer.SendMessage(d->OwnEntity.Handle, msg)); // delivered, then refused
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(d->Params, QStringList({fExe, "kept"}));
    EXPECT_EQ(errors.size(), 1);

    // A list just within the limit still arrives.
    TDidactoMessageStream ok;
    ok.MsgID = MSG_PARAMS;
    // kMaxParamLines − 1 line feeds split into kMaxParamLines entries: that many empty strings
    // minus one, then "last". This list replaces Params entirely.
    ok.WriteBytes(QByteArray(kMaxParamLines - 1, '\n') + "last");
    EXPECT_TRUE(peer.SendMessage(d->OwnEntity.Handle, ok));
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(d->Params.size(), kMaxParamLines);
    EXPECT_EQ(d->Params.back(), "last");
}

TEST_F(DemonFixture, LanguageFileFromTheHostIsNamedAfterTheMappedName) {
    // The host answers MSG_MAP_FILE_NAME with `mapped` and serves `files`; the client asks for
    // the mapped name without its extension plus ".itl" (the chosen language's file first).
    struct Case {
        const char* mapped;
        const char* code;
        QStringList asked;
        const char* label;
    };
    const QHash<QString, QByteArray> files{
        {"/srv/course/sim.itl", "Sim"},
        {"/srv/course/prog.itl", "Local name"}, // the executable's own name: never asked for
        {"C:\\Course\\Sim.itl", "Windows"},
        {"sim.de.itl", "Deutsch"},
        {"sim.itl", "Plain"},
        {"/srv/a.b/sim.itl", "Dotted"},
    };
    // The extension is cut only from the last path part: "/srv/a.b/sim" keeps its dotted
    // directory. Once the language's own file is found, the plain file is not asked for. An empty
    // mapped name, or one ending in a slash, asks for nothing.
    const Case cases[] = {
        {"/srv/course/sim.exe", "zz", {"/srv/course/sim.zz.itl", "/srv/course/sim.itl"}, "Sim"},
        {"C:\\Course\\Sim.EXE", "zz", {"C:\\Course\\Sim.zz.itl", "C:\\Course\\Sim.itl"}, "Windows"},
        {"sim", "de", {"sim.de.itl"}, "Deutsch"},
        {"/srv/a.b/sim", "zz", {"/srv/a.b/sim.zz.itl", "/srv/a.b/sim.itl"}, "Dotted"},
        {"/srv/none/sim.exe", "zz", {"/srv/none/sim.zz.itl", "/srv/none/sim.itl"}, "Exit"},
        {"", "zz", {}, "Exit"},
        {"/srv/course/", "zz", {}, "Exit"},
    };
    FakeHost host("m");
    TkdbCustomDemon::SetCommandLine({"./prog", "/serverhandle=m"});
    // Each case makes a new client against the same fake host, with that case's answer function.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapped);
        QStringList asked;
        QString mappedFrom;
        host.Answer = [&](TDidactoMessageStream& msg) {
            TMemoryStream out;
            if (msg.MsgID == MSG_MAP_FILE_NAME) {
                mappedFrom = msg.ReadString();
                out.WriteString(c.mapped);
            } else if (msg.MsgID == MSG_GET_FILE) {
                asked << msg.ReadString();
                const auto it = files.find(asked.back());
                WriteGetFileReply(out, it == files.end() ? std::nullopt
                                                         : std::optional<QByteArray>(
                                                               "[Exit]=" + *it + "|$$\r\n"));
            }
            return out.Bytes();
        };
        TkdbCustomDemon::SetLanguageCode(c.code);
        // MultiStart keeps the instance check out of these cases, since the earlier iterations'
        // clients still exist.
        TkdbDemonClient* d = NewClient(true, true);
        d->Loaded();
        // The client asks to map its own executable path.
        EXPECT_EQ(mappedFrom, fExe);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(LabelOf(d), c.label);
    }
}

// The second start's host events are recorded by their first word. The replaced exit hook reads
// the second client's label at exit time, which shows the language file was applied before it
// ended.
TEST_F(DemonFixture, StartUpStepsRunInOrderAndTranslateBeforeTheInstanceCheck) {
    QTemporaryDir files;
    WriteFile(files.filePath("prog.itl"), "[Exit]=Beenden|$$\r\n");
    TDidactoHost host("o");
    host.FilesDirectory = files.path();
    TkdbCustomDemon::SetLanguageCode("zz"); // one language file asked for before the plain one
    QApplication::setApplicationDisplayName("Order Test");
    TkdbCustomDemon::SetCommandLine({"./prog", "/serverhandle=o"});
    TkdbDemonClient* first = NewClient(true);
    first->Loaded();
    ASSERT_TRUE(first->HoldsInstanceLock());

    QStringList steps;
    QObject::connect(&host, &TDidactoHost::Event,
                     [&](const QString& line) { steps << line.section(' ', 0, 0); });
    first->OnParamsChange = [&](QObject*) { steps << "params"; };
    TkdbCustomDemon::SetCommandLine({"./prog", "/serverhandle=o", "again"});
    TkdbDemonClient* second = NewClient(true);
    // Replaces SetUp's hook for this test only; TearDown clears it.
    TkdbCustomDemon::SetExitProcessHook(
        [&](int code) { steps << QString("exit %1 %2").arg(code).arg(LabelOf(second)); });
    second->Loaded();
    QApplication::setApplicationDisplayName(QString());
    // Register, map, then two file requests ("zz" first, then the plain file). Then the instance
    // lookup, handing over the parameters, unregistering, and exiting with code 0 and the label
    // already translated.
    EXPECT_EQ(steps, QStringList({"register", "map", "get-file", "get-file", "find", "params",
                                  "unregister", "exit 0 Beenden"}));
}

// The send times out at 300 ms while the host spends 600 ms on the registration. The start still
// completes, and later requests get their own answers.
TEST_F(DemonFixture, ALateAnswerToTheAnnouncementKeepsTheStartAndItsLanguageFile) {
    // The host takes longer over MSG_REGISTER than a send waits, then answers in time again.
    QTemporaryDir files;
    WriteFile(files.filePath("prog.itl"), "[Exit]=Beenden|$$\r\n");
    TDidactoHost host("l");
    host.FilesDirectory = files.path();
    host.Environment.insert("QuorvelWorkArea", "/srv/course/");
    // Shorter than the delay below, so the registration send gives up first.
    TMessageWindow::SetSendTimeout(300);
    host.Delays.insert(MSG_REGISTER, 600);
    QStringList events;
    QObject::connect(&host, &TDidactoHost::Event, [&](const QString& l) { events << l; });
    TkdbCustomDemon::SetCommandLine({"./prog", "/serverhandle=l"});
    TkdbDemonClient* d = NewClient(true);
    d->Loaded();
    // The host's first event records the delay applied to the registration.
    ASSERT_EQ(events.value(0), QString("slow %1 600").arg(MSG_REGISTER));
    EXPECT_EQ(LabelOf(d), "Beenden");
    EXPECT_TRUE(d->HoldsInstanceLock());
    EXPECT_EQ(host.Clients().size(), 1u); // the late announcement did arrive
    // A request sent after the late answer still gets the host's value.
    EXPECT_EQ(d->GetEnvValue("QuorvelWorkArea"), "/srv/course/");
}

TEST_F(DemonFixture, AHostThatNeverAnswersLeavesEachRequestUnansweredAndTheStartGoesOn) {
    // A "host" whose window accepts connections into its backlog but never reads them.
    const QString dir = DidactoDirectory();
    // Any handle works, as long as the socket file's name matches it.
    const uint32_t handle = 4242;
    const QString path = dir + "/" + QString::number(handle);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies at most one byte less than the field, so the zero-filled address keeps its
    // terminator.
    std::strncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // listen lets connects succeed without accept, so each send is accepted and then waits for a
    // reply.
    ASSERT_EQ(::listen(fd, 16), 0);
    // The two lines give class and title with suffix "h", matching the "/serverhandle=h" switch
    // below.
    WriteFile(path + ".name",
              QByteArray(kServerWindowClass) + "h\n" + QByteArray(kServerWindowTitle) + "h");
    WriteFile(fExeDir.filePath("bin/prog.itl"), "[Exit]=Beside the program|$$\r\n");
    TMessageWindow::SetSendTimeout(300);
    TkdbCustomDemon::SetCommandLine({"./prog", "/serverhandle=h"});
    TkdbDemonClient* d = NewClient(true);
    // The client found the socket by its ".name" file when it was created, before any start-up
    // step.
    ASSERT_EQ(d->ServerEntity.Handle, handle);
    // Each start-up request times out, yet Loaded neither raises nor stops.
    EXPECT_NO_THROW(d->Loaded());
    // No language file: the host named none, and a file beside the program is not the host's.
    EXPECT_EQ(LabelOf(d), "Exit");
    EXPECT_TRUE(d->HoldsInstanceLock());
    // Every later request waits once more and gets no reply.
    EXPECT_THROW(d->GetEnvValue("x"), EDidacto); // the stream's read error
    EXPECT_THROW(d->MapFileName("x"), EDidacto);
    EXPECT_EQ(d->FindEntityByTitle("x"), nullptr);
    ::close(fd);
}
