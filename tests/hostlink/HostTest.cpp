// The courseware host stand-in: its answers to every request, in-process, and the host program
// as a separate process driven through its standard input.

#include "hostlink/DidactoHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Each test gets a fresh temporary runtime directory as XDG_RUNTIME_DIR and a second temporary
// directory for files the host serves. TearDown puts the runtime variable back. The host program
// in HostProgramAsAPeerProcess inherits the runtime directory through the system environment.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fRuntime.isValid());
        ASSERT_TRUE(fFiles.isValid());
        fOldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", fRuntime.path().toLocal8Bit());
        // A shorter send timeout of 2000 ms makes a request that never gets an answer fail
        // quickly. TearDown sets a fixed 5000 back rather than the value that was in force before.
        TMessageWindow::SetSendTimeout(2000);
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", fOldRuntime);
        TMessageWindow::SetSendTimeout(5000);
    }
    // Writes bytes under the served-files directory. A failed open makes ASSERT_TRUE return from
    // this helper only, so the calling test goes on but is marked failed.
    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile f(fFiles.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir fRuntime;
    QTemporaryDir fFiles;
    QByteArray fOldRuntime;
};

// A client that sends requests to the host as the client component does.
class TestClient : public TDidactoLink {
public:
    // The server handle is set directly instead of being looked up. The executable name and title
    // are the record that Announce sends and that the find-by-title request looks for.
    explicit TestClient(uint32_t server) : TDidactoLink(kClientWindowClass, "") {
        ServerEntity.Handle = server;
        OwnEntity.ExeName = "/opt/sim/bin/sampling";
        OwnEntity.Title = "Sampling Theorem";
    }
    // Sets the message id, lets `body` write the payload and sends with a reply stream. The reply
    // comes back as it arrived, so a host that refuses the request leaves it empty (Size() 0).
    TDidactoMessageStream Request(int32_t id, const std::function<void(TMemoryStream&)>& body) {
        TDidactoMessageStream msg, reply;
        msg.MsgID = id;
        body(msg);
        SendStream(ServerEntity, msg, &reply);
        return reply;
    }
    // A request whose body is one string and whose reply is read as one string. It serves
    // file-name mapping, environment lookups and string queries.
    QString Ask(int32_t id, const QString& s) {
        return Request(id, [&](TMemoryStream& m) { m.WriteString(s); }).ReadString();
    }
    // Sends without a reply stream. The body is this client's own entity record, which both
    // MSG_REGISTER and MSG_UNREGISTER carry.
    void Announce(int32_t id) {
        TDidactoMessageStream msg;
        msg.MsgID = id;
        OwnEntity.WriteTo(msg);
        SendStream(ServerEntity, msg);
    }
};
} // namespace

// The host made with suffix "x" is found by FindServerWindow with the same suffix. The checks
// right after Announce expect the host to have handled the registration by the time the send
// returns.
TEST_F(HostFixture, RegisteredPartiesAreFoundByHandleAndTitle) {
    TDidactoHost host("x");
    TestClient client(FindServerWindow("x"));
    client.Announce(MSG_REGISTER);
    ASSERT_EQ(host.Clients().size(), 1u);
    EXPECT_EQ(host.Clients()[0].Handle, client.OwnEntity.Handle);

    TDidactoMessageStream byTitle = client.Request(MSG_FIND_ENTITY, [](TMemoryStream& m) {
        WriteFindEntityRequest(m, {FIND_BY_TITLE, 0, "Sampling Theorem"});
    });
    std::unique_ptr<TEntity> e = ReadFindEntityReply(byTitle);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Handle, client.OwnEntity.Handle);
    EXPECT_EQ(*e, client.OwnEntity);
    TDidactoMessageStream byHandle = client.Request(MSG_FIND_ENTITY, [&](TMemoryStream& m) {
        WriteFindEntityRequest(m, {FIND_BY_HANDLE, client.OwnEntity.Handle, {}});
    });
    e = ReadFindEntityReply(byHandle);
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, client.OwnEntity);

    // Title matching is case-sensitive. The lower-cased title finds nothing, and the reply reads
    // as nullptr.
    TDidactoMessageStream none = client.Request(MSG_FIND_ENTITY, [](TMemoryStream& m) {
        WriteFindEntityRequest(m, {FIND_BY_TITLE, 0, "sampling theorem"});
    });
    EXPECT_EQ(ReadFindEntityReply(none), nullptr);

    client.Announce(MSG_UNREGISTER);
    EXPECT_TRUE(host.Clients().empty());
}

// Only regular files lying inside FilesDirectory may be served. A file in another temporary
// directory, a symbolic link to it, a subdirectory and a system file must all come back as "not
// found".
TEST_F(HostFixture, FilesAreServedFromTheDirectoryOnly) {
    TDidactoHost host("");
    host.FilesDirectory = fFiles.path();
    WriteFile("sampling.itl", QByteArray("[lang]\x00\xff", 8));
    QTemporaryDir outside;
    QFile secret(outside.filePath("secret"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    QFile::link(secret.fileName(), fFiles.filePath("link"));
    QDir(fFiles.path()).mkdir("sub");

    TestClient client(host.OwnEntity.Handle);
    // Mapping drops the directory part of the path and puts the bare file name under
    // FilesDirectory. A Windows path with backslashes is split the same way and keeps its ".exe".
    const QString mapped = client.Ask(MSG_MAP_FILE_NAME, "/opt/sim/bin/sampling");
    EXPECT_EQ(mapped, fFiles.filePath("sampling"));
    EXPECT_EQ(client.Ask(MSG_MAP_FILE_NAME, "C:\\sim\\sampling.exe"),
              fFiles.filePath("sampling.exe"));

    // Each row pairs a requested name with the expected reply. Contents come only for the file
    // named by its mapped path or relative to the directory. nullopt is expected for a missing
    // name, an empty name, a directory, "../" leading out, an absolute path outside, a link
    // leading out and a system file.
    struct Row {
        QString name;
        std::optional<QByteArray> contents;
    } rows[] = {
        {mapped + ".itl", QByteArray("[lang]\x00\xff", 8)},
        {"sampling.itl", QByteArray("[lang]\x00\xff", 8)}, // relative to the directory
        {"missing.itl", std::nullopt},
        {"", std::nullopt},
        {"sub", std::nullopt},
        {"../" + QFileInfo(outside.path()).fileName() + "/secret", std::nullopt},
        {secret.fileName(), std::nullopt},
        {"link", std::nullopt}, // a link that leads out
        {"/etc/passwd", std::nullopt},
    };
    for (const Row& row : rows) {
        TDidactoMessageStream reply =
            client.Request(MSG_GET_FILE, [&](TMemoryStream& m) { m.WriteString(row.name); });
        // The row name goes into the failure text, so a failing row can be told apart from the
        // others.
        EXPECT_EQ(ReadGetFileReply(reply), row.contents) << row.name.toStdString();
    }
}

TEST_F(HostFixture, EnvironmentQueriesAndPrograms) {
    TDidactoHost host("");
    host.Environment.insert("QuorvelWorkArea", "/work/area/");
    TestClient client(host.OwnEntity.Handle);
    EXPECT_EQ(client.Ask(MSG_GET_ENV_VALUE, "QuorvelWorkArea"), "/work/area/");
    // Environment names are matched case-sensitively. An unknown name is answered with the empty
    // string, not with no reply.
    EXPECT_EQ(client.Ask(MSG_GET_ENV_VALUE, "quorvelworkarea"), "");
    // MSG_QUERY_STRING hands back its argument unchanged here, including the non-ASCII first
    // letter.
    EXPECT_EQ(client.Ask(MSG_QUERY_STRING, "\u00E9cho"), "\u00E9cho");

    // Sends a file with an empty second string, no wait and 0, then reads the int32 reply. The
    // test reads 0 as refused or failed and any positive value as a started program.
    auto execute = [&](const QString& file) {
        TDidactoMessageStream reply = client.Request(MSG_EXECUTE, [&](TMemoryStream& m) {
            WriteExecuteRequest(m, {file, "", false, 0});
        });
        return reply.ReadInt32();
    };
    // AllowExecute is false unless set, so even an existing program gets 0.
    EXPECT_EQ(execute("/bin/true"), 0); // not allowed
    host.AllowExecute = true;
    EXPECT_GT(execute("/bin/true"), 0);
    EXPECT_EQ(execute(fFiles.filePath("no-such-program")), 0);
}

// Selector byte 9 is unknown, so the host emits ReceiveError with that text and sends an empty
// reply. The second request writes an int32 100 where a string is expected; it reads as a length
// of 100 with no bytes behind it, which gives a second error.
TEST_F(HostFixture, MalformedRequestGetsNoReplyAndAnError) {
    TDidactoHost host("");
    QSignalSpy errors(&host, &TDidactoLink::ReceiveError);
    TestClient client(host.OwnEntity.Handle);
    TDidactoMessageStream reply =
        client.Request(MSG_FIND_ENTITY, [](TMemoryStream& m) { m.WriteByte(9); });
    EXPECT_EQ(reply.Size(), 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toString(), "Unknown entity selector 9");
    reply = client.Request(MSG_GET_ENV_VALUE, [](TMemoryStream& m) { m.WriteInt32(100); });
    EXPECT_EQ(reply.Size(), 0);
    EXPECT_EQ(errors.size(), 2);
}

// Two clients register and one unregisters. The return value 1 counts only the client still
// registered, and only its ServerDown turns true.
TEST_F(HostFixture, QuitReachesRegisteredClients) {
    TDidactoHost host("");
    TestClient a(host.OwnEntity.Handle);
    TestClient b(host.OwnEntity.Handle);
    a.Announce(MSG_REGISTER);
    b.Announce(MSG_REGISTER);
    b.Announce(MSG_UNREGISTER);
    EXPECT_EQ(host.SendQuit(true), 1);
    EXPECT_TRUE(a.ServerDown);
    EXPECT_FALSE(b.ServerDown);
}

// Starts the built host program with suffix "proc", the served-files directory and one environment
// entry. It then waits for the program's "ready" line before looking up its window.
TEST_F(HostFixture, HostProgramAsAPeerProcess) {
    const QString program = QStringLiteral(DIDACTO_HOST_EXE);
    WriteFile("sampling.itl", "texts");
    QProcess host;
    host.setProcessEnvironment(QProcessEnvironment::systemEnvironment()); // runtime dir included
    host.start(program,
               {"--suffix", "proc", "--files", fFiles.path(), "--env", "QuorvelWorkArea=/area/"});
    ASSERT_TRUE(host.waitForStarted(5000));
    // At most 100 rounds, each waiting up to 100 ms for output. The first trimmed line starting
    // with `prefix` is returned and other lines are dropped; an empty string means nothing matched
    // in time.
    auto waitLine = [&](const QString& prefix) {
        for (int i = 0; i < 100; ++i) {
            while (host.canReadLine()) {
                QString line = QString::fromUtf8(host.readLine()).trimmed();
                if (line.startsWith(prefix)) return line;
            }
            host.waitForReadyRead(100);
        }
        return QString();
    };
    // If the host never became ready, its standard error is printed with the failure.
    ASSERT_FALSE(waitLine("ready").isEmpty()) << host.readAllStandardError().toStdString();

    TestClient client(FindServerWindow("proc"));
    ASSERT_NE(client.ServerEntity.Handle, 0u);
    client.Announce(MSG_REGISTER);
    EXPECT_EQ(client.Ask(MSG_GET_ENV_VALUE, "QuorvelWorkArea"), "/area/");
    TDidactoMessageStream file = client.Request(
        MSG_GET_FILE, [&](TMemoryStream& m) { m.WriteString(fFiles.filePath("sampling.itl")); });
    EXPECT_EQ(ReadGetFileReply(file), QByteArray("texts"));

    QSignalSpy quits(&client, &TDidactoLink::QuitAccepted);
    // The program reads commands on standard input. "quit 1" must reach the registered client,
    // shown by QuitAccepted and ServerDown, and the program then prints a line starting with
    // "quit".
    host.write("quit 1\n");
    EXPECT_TRUE(quits.wait(5000));
    EXPECT_TRUE(client.ServerDown);
    EXPECT_EQ(waitLine("quit"), "quit 1 1");

    // After "exit" the program must end with code 0, and its window can no longer be found, so
    // FindServerWindow gives 0.
    host.write("exit\n");
    EXPECT_TRUE(host.waitForFinished(5000));
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_EQ(FindServerWindow("proc"), 0u);
}

// Rows cover a misspelled message name, a delay that is not a number and a negative delay. They
// also cover a map with no "=" or an empty mapped name, and an environment entry with no name.
// Each must end the program with code 2 and the matching usage text on standard error.
TEST_F(HostFixture, HostProgramRefusesOptionsItCannotUse) {
    // A mistyped option must not leave a host that quietly behaves as if it were not given.
    const struct {
        QStringList args;
        const char* message;
    } rows[] = {
        {{"--delay", "regster=100"}, "--delay needs MESSAGE=MS"},
        {{"--delay", "register=soon"}, "--delay needs MESSAGE=MS"},
        {{"--delay", "register=-5"}, "--delay needs MESSAGE=MS"},
        {{"--map", "didacto-client"}, "--map needs NAME=MAPPED"},
        {{"--map", "didacto-client="}, "--map needs NAME=MAPPED"},
        {{"--env", "=value"}, "--env needs NAME=VALUE"},
    };
    for (const auto& row : rows) {
        QProcess host;
        host.start(DIDACTO_HOST_EXE, row.args);
        ASSERT_TRUE(host.waitForFinished(10000)) << row.args.join(' ').toStdString();
        EXPECT_EQ(host.exitCode(), 2) << row.args.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(host.readAllStandardError()).contains(row.message))
            << row.args.join(' ').toStdString();
    }
}
