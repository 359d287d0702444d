// Message windows over Unix-domain sockets and the link's send and receive paths: two windows in
// one process, a raw-socket peer thread that speaks the wire format by hand, and peers that
// misbehave (hang, hang up, send garbage).

#include "hostlink/MessageWindow.h"
#include "hostlink/DidactoLink.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {
// Host class and title with the suffix "test" appended, so FindServerWindow("test") finds a host
// made from them.
const QString kHostClass = QLatin1String(kServerWindowClass) + "test";
const QString kHostTitle = QLatin1String(kServerWindowTitle) + "test";

// Every test gets its own runtime directory, so the real per-user one is never touched and two
// test processes running at once never meet.
class HostLinkFixture : public ::testing::Test {
protected:
    // XDG_RUNTIME_DIR must point at the temporary directory before any window exists, because
    // DidactoDirectory is derived from it (the first test expects the temporary path plus
    // "/didacto"). The send timeout drops to 2000 so a peer that never completes a block ends a
    // test sooner. TearDown writes back the saved variable and 5000.
    void SetUp() override {
        ASSERT_TRUE(fTemp.isValid());
        fOldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", fTemp.path().toLocal8Bit());
        TMessageWindow::SetSendTimeout(2000);
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", fOldRuntime);
        TMessageWindow::SetSendTimeout(5000);
    }
    // Where DidactoDirectory is expected to put the window sockets under this fixture.
    QString Dir() const { return fTemp.path() + "/didacto"; }

    // QTemporaryDir removes the directory, and every socket file the windows left in it, when the
    // fixture is destroyed.
    QTemporaryDir fTemp;
    // Saved value of XDG_RUNTIME_DIR, written back in TearDown.
    QByteArray fOldRuntime;
};

// A raw socket connected to a window, for peers that do not follow the protocol.
int RawConnect(const QString& dir, uint32_t handle) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A window's socket file is named by its decimal handle inside the directory, as the
    // stale-socket test relies on.
    const QByteArray path = QFile::encodeName(dir + "/" + QString::number(handle));
    // addr{} zeroed sun_path, so copying the path without its terminator still leaves it
    // terminated while the path is shorter than sun_path.
    std::memcpy(addr.sun_path, path.constData(), path.size());
    // connect fails when nobody listens on the file, for example a socket file whose owner closed
    // it; the caller then gets -1.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A raw listening "window" that never answers: accepts nothing, completes nothing.
struct SilentWindow {
    // Binds a socket at the file a window with that handle would use and listens with a backlog of
    // 4, but never calls accept. A sender's connect succeeds, its bytes sit unread and no
    // completion byte ever comes back. Tests that need an answer accept on fd themselves.
    SilentWindow(const QString& dir, uint32_t handle) : path(dir + "/" + QString::number(handle)) {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::memcpy(addr.sun_path, p.constData(), p.size());
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(fd, 4), 0);
    }
    // Closing fd and removing the file frees the handle for windows made later.
    ~SilentWindow() {
        ::close(fd);
        QFile::remove(path);
    }
    QString path;
    int fd;
};

// Builds a message with the given number and a body written through WriteBytes; the dispatch test
// reads such a body back whole with ReadRest.
std::unique_ptr<TDidactoMessageStream> Message(int32_t id, const QByteArray& body = {}) {
    auto m = std::make_unique<TDidactoMessageStream>();
    m->MsgID = id;
    m->WriteBytes(body);
    return m;
}
} // namespace

// DidactoDirectory creates its directory with mode 0700, refuses it at 0755 with a message naming
// the mode, and refuses one owned by another user or a plain file at its path.
TEST_F(HostLinkFixture, DirectoryIsPrivateAndUnsafeOnesAreRefused) {
    const QString dir = DidactoDirectory();
    EXPECT_EQ(dir, Dir());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ::chmod(QFile::encodeName(dir).constData(), 0755);
    try {
        DidactoDirectory();
        ADD_FAILURE() << "a directory open to others was accepted";
    } catch (const EDidacto& e) {
        EXPECT_EQ(e.Message(), "The host link directory " + dir +
                                   " is open to other users (mode 0755); it must have mode 0700");
    }
    // Making a window runs the same check, so the constructor throws while the mode is 0755.
    EXPECT_THROW(TMessageWindow("c", "t"), EDidacto);
    ::chmod(QFile::encodeName(dir).constData(), 0700);

    // Someone else's directory (only root can make one here).
    if (::getuid() == 0 && ::chown(QFile::encodeName(dir).constData(), 65534, 65534) == 0) {
        try {
            DidactoDirectory();
            ADD_FAILURE() << "another user's directory was accepted";
        } catch (const EDidacto& e) {
            EXPECT_EQ(e.Message(), "The host link directory " + dir +
                                       " belongs to another user; it must be owned by this user");
        }
        // Ownership goes back so the rest of the test and the temporary directory's removal work
        // on a directory this user owns.
        ASSERT_EQ(::chown(QFile::encodeName(dir).constData(), ::getuid(), ::getgid()), 0);
    }

    // A file in place of the directory.
    QDir(dir).removeRecursively();
    // A plain file at the directory's path must be refused rather than replaced.
    QFile file(dir);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    try {
        DidactoDirectory();
        ADD_FAILURE() << "a file was accepted as directory";
    } catch (const EDidacto& e) {
        EXPECT_EQ(e.Message(), "The host link directory " + dir + " is not a directory");
    }
}

// Find matches class and title exactly: "title" does not match "title A", and the right title with
// the wrong class finds nothing. An empty title is a valid title to look up.
TEST_F(HostLinkFixture, WindowsAreFoundByClassAndTitleAndVanishWithoutTrace) {
    auto a = std::make_unique<TMessageWindow>("classA", "title A");
    auto b = std::make_unique<TMessageWindow>("classB", "");
    EXPECT_NE(a->Handle(), 0u);
    EXPECT_NE(a->Handle(), b->Handle());
    EXPECT_EQ(TMessageWindow::Find("classA", "title A"), a->Handle());
    EXPECT_EQ(TMessageWindow::Find("classB", ""), b->Handle());
    EXPECT_EQ(TMessageWindow::Find("classA", "title"), 0u);
    EXPECT_EQ(TMessageWindow::Find("classB", "title A"), 0u);
    EXPECT_TRUE(TMessageWindow::Exists(a->Handle()));

    const uint32_t gone = a->Handle();
    // Destroying a window removes its socket file, so Exists and Find stop seeing its handle;
    // handle 0 never exists.
    a.reset();
    EXPECT_FALSE(TMessageWindow::Exists(gone));
    EXPECT_EQ(TMessageWindow::Find("classA", "title A"), 0u);
    EXPECT_FALSE(TMessageWindow::Exists(0));
    b.reset();
    // With both windows gone the directory holds no entries at all, hidden and system ones
    // included.
    EXPECT_TRUE(QDir(Dir()).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot));
}

TEST_F(HostLinkFixture, ASocketLeftByADeadProcessIsReusedALiveOneIsPassedOver) {
    // Handles of one process count up in their low ten bits: start well before they wrap.
    auto first = std::make_unique<TMessageWindow>("classA", "");
    // Example: a first handle whose low bits are 0x3F5 is replaced by a new window. At 0x3F0 or
    // below, next, next + 1 and next + 2 stay under 0x3FF, so the three later windows get
    // consecutive handles.
    while ((first->Handle() & 0x3FFu) > 0x3F0u)
        first = std::make_unique<TMessageWindow>("classA", "");
    // The handle the following window is expected to get.
    const uint32_t next = first->Handle() + 1;
    {
        // A crashed owner leaves its socket file behind: bound once, nobody listens any more.
        SilentWindow stale(Dir(), next);
        ::close(stale.fd);
        stale.fd = ::socket(AF_UNIX, SOCK_STREAM, 0); // closed again, harmlessly, at the end
        stale.path.clear();                           // the file stays
    }
    // The socket file is still there even though nothing listens on it.
    ASSERT_TRUE(QFile::exists(Dir() + "/" + QString::number(next)));
    auto second = std::make_unique<TMessageWindow>("classB", "");
    EXPECT_EQ(second->Handle(), next); // the stale file was replaced, not left in the way
    EXPECT_TRUE(TMessageWindow::Exists(next));

    // A handle some live listener holds is never taken over.
    SilentWindow live(Dir(), next + 1);
    // Handle next + 1 belongs to a listening socket, so the new window skips it and gets next + 2,
    // and the listener's file is left alone.
    auto third = std::make_unique<TMessageWindow>("classC", "");
    EXPECT_EQ(third->Handle(), next + 2);
    EXPECT_TRUE(QFile::exists(live.path));
}

TEST_F(HostLinkFixture, HostWindowIsFoundBySuffix) {
    // The host's class and title carry the suffix "test", so FindServerWindow with that suffix
    // returns the host's own handle.
    TDidactoLink host(kHostClass, kHostTitle);
    EXPECT_EQ(FindServerWindow("test"), host.OwnEntity.Handle);
    EXPECT_EQ(FindServerWindow(""), 0u);
    EXPECT_TRUE(TMessageWindow::Exists(host.OwnEntity.Handle));
}

TEST_F(HostLinkFixture, SendDeliversTheBlockSynchronously) {
    TMessageWindow a("a", "");
    TMessageWindow b("b", "");
    std::vector<TCopyDataBlock> got;
    // SetWindowProc installs the handler that receives each completed block; here it just copies
    // the block.
    b.SetWindowProc([&](const TCopyDataBlock& block) { got.push_back(block); });
    const QByteArray big(300000, 'x'); // more than a socket buffer holds at once
    // Block fields: Identifier 4200, WParam holding the sender's handle, and Data made of 8
    // leading bytes plus the 300000-byte payload, 300008 bytes in all.
    EXPECT_TRUE(a.Send(b.Handle(), {4200, a.Handle(), QByteArray(8, '\1') + big}));
    ASSERT_EQ(got.size(), 1u); // already there when Send returns
    EXPECT_EQ(got[0].Identifier, 4200u);
    EXPECT_EQ(got[0].WParam, a.Handle());
    EXPECT_EQ(got[0].Data.size(), 8 + big.size());
    EXPECT_TRUE(got[0].Data.endsWith(big));

    // Nobody there: no delivery, no wait.
    EXPECT_FALSE(a.Send(0, {4200, a.Handle(), QByteArray(8, 0)}));
    // The lambda's temporary window is destroyed at the end of its return statement, leaving a
    // handle whose socket file is gone; Send to it returns false.
    const uint32_t gone = [] { return TMessageWindow("c", "").Handle(); }();
    EXPECT_FALSE(a.Send(gone, {4200, a.Handle(), QByteArray(8, 0)}));
}

// The host's handler runs while the client's SendStream waits, so "seen" and the reply are filled
// by the time SendStream returns. SendReply answers with the request's time stamp.
TEST_F(HostLinkFixture, RequestGetsTheReplyWithItsStamp) {
    TDidactoLink host(kHostClass, kHostTitle);
    TDidactoLink client(kClientWindowClass, "");
    TDidactoTimeStamp seen;
    host.OnGotAMessage = [&](QObject*, TDidactoMessageStream& msg) {
        seen = msg.TimeStamp;
        TMemoryStream answer;
        answer.WriteString("answer to " + msg.ReadString());
        host.SendReply(msg, answer.Bytes());
    };
    // The client addresses the host it found by suffix.
    client.ServerEntity.Handle = FindServerWindow("test");
    TDidactoMessageStream request, reply;
    request.MsgID = MSG_QUERY_STRING;
    request.WriteString("q");
    client.SendStream(client.ServerEntity, request, &reply);
    EXPECT_EQ(seen, request.TimeStamp);
    // Requests sent in quick succession never share a stamp, even within one millisecond.
    TDidactoTimeStamp previous = request.TimeStamp;
    // Twenty back-to-back requests: each must get a stamp different from the one before and a
    // reply that carries its own stamp.
    for (int i = 0; i < 20; ++i) {
        TDidactoMessageStream again, answer;
        again.MsgID = MSG_QUERY_STRING;
        again.WriteString("q");
        client.SendStream(client.ServerEntity, again, &answer);
        EXPECT_NE(again.TimeStamp, previous);
        EXPECT_EQ(answer.TimeStamp, again.TimeStamp);
        previous = again.TimeStamp;
    }
    // The reply reaching the waiting request has number MSG_REPLY, the request's stamp, Demon
    // pointing at the receiving link, and the host's body.
    EXPECT_EQ(reply.MsgID, MSG_REPLY);
    EXPECT_EQ(reply.TimeStamp, request.TimeStamp);
    EXPECT_EQ(reply.Demon, &client);
    EXPECT_EQ(reply.ReadString(), "answer to q");
    // A reply that matched a waiting request is not kept in Replies.
    EXPECT_TRUE(client.Replies.empty());
}

TEST_F(HostLinkFixture, RepliesAreMatchedByStampOnly) {
    TDidactoLink host(kHostClass, kHostTitle);
    TDidactoLink client(kClientWindowClass, "");
    int mode = 0;
    host.OnGotAMessage = [&](QObject*, TDidactoMessageStream& msg) {
        // Mode 0 answers with a copy of the request whose stamp date is one less, so it matches no
        // waiting request. Mode 1 sends two correctly stamped replies.
        if (mode == 0) { // a stray reply: another stamp
            TDidactoMessageStream other;
            other.AssignMessage(msg);
            other.TimeStamp.Date -= 1;
            host.SendReply(other, "stray");
        } else { // two replies with the right stamp: the first one counts
            host.SendReply(msg, "first");
            host.SendReply(msg, "second");
        }
    };
    // A bare TEntity holding only the host's handle is enough to address it.
    TEntity server;
    server.Handle = host.OwnEntity.Handle;
    TDidactoMessageStream request, reply;
    request.MsgID = MSG_GET_ENV_VALUE;
    client.SendStream(server, request, &reply);
    // With no matching reply, SendStream leaves reply empty and keeps the stray one in Replies.
    EXPECT_EQ(reply.Size(), 0);
    ASSERT_EQ(client.Replies.size(), 1u);
    EXPECT_EQ(client.Replies[0]->Bytes(), "stray");

    mode = 1;
    TDidactoMessageStream reply2;
    // Sending the same request again gives it a fresh stamp. The first reply with that stamp fills
    // reply2; the second arrives after the match and is kept in Replies behind the earlier stray
    // one.
    client.SendStream(server, request, &reply2);
    EXPECT_EQ(reply2.Bytes(), "first");
    EXPECT_NE(reply2.TimeStamp, reply.TimeStamp);
    ASSERT_EQ(client.Replies.size(), 2u);
    EXPECT_EQ(client.Replies[1]->Bytes(), "second");
}

TEST_F(HostLinkFixture, PeerThreadSpeakingTheWireFormat) {
    // A host written against the wire format alone: it answers a request by connecting back to
    // the window in wParam before completing the request.
    const QString dir = DidactoDirectory();
    // Fixed handle for the hand-made host; SilentWindow binds the socket file that a window with
    // this handle would have.
    const uint32_t hostHandle = 77;
    SilentWindow listener(dir, hostHandle);
    TDidactoLink client(kClientWindowClass, "");
    QByteArray received;
    std::thread peer([&] {
        // The peer reads a 12-byte header of three 32-bit words, the block identifier, the body
        // size and wParam, then exactly size body bytes.
        const int conn = ::accept(listener.fd, nullptr, nullptr);
        char header[12];
        ASSERT_EQ(::recv(conn, header, 12, MSG_WAITALL), 12);
        uint32_t id, size, wparam;
        std::memcpy(&id, header, 4); // the test machine is little-endian
        std::memcpy(&size, header + 4, 4);
        std::memcpy(&wparam, header + 8, 4);
        // received holds the whole body; its first 8 bytes are the request's time stamp.
        received = QByteArray(size, 0);
        ASSERT_EQ(::recv(conn, received.data(), size, MSG_WAITALL), ssize_t(size));
        // Reply: MSG_REPLY, same stamp, body "ok", wParam = our handle.
        QByteArray reply;
        // Reply header: identifier MSG_REPLY, body size 8 + 2 = 10 (stamp plus "ok"), and wParam
        // set to the host's handle.
        const uint32_t replyHeader[3] = {MSG_REPLY, 8 + 2, hostHandle};
        reply.append(reinterpret_cast<const char*>(replyHeader), 12);
        // Echoing the first 8 bytes repeats the request's stamp, which is what the client matches
        // replies by.
        reply.append(received.left(8));
        reply.append("ok");
        // The request's wParam is the client window's handle, so the reply goes to that window's
        // socket.
        const int back = RawConnect(dir, wparam);
        ASSERT_GE(back, 0);
        ::send(back, reply.constData(), reply.size(), 0);
        // After the client's window procedure has taken the reply, its window writes one byte back
        // on the reply connection; only then does the peer complete the original request.
        char done = 0;
        EXPECT_EQ(::recv(back, &done, 1, 0), 1); // the client's window procedure returned
        ::close(back);
        // One byte written back on the request connection completes it and lets the client's
        // SendStream return.
        done = 1;
        ::send(conn, &done, 1, 0);
        ::close(conn);
    });
    TEntity server;
    server.Handle = hostHandle;
    TDidactoMessageStream request, reply;
    request.MsgID = MSG_MAP_FILE_NAME;
    request.WriteString("f");
    client.SendStream(server, request, &reply);
    // Joined only after SendStream returned, by which time the peer has finished both exchanges.
    peer.join();
    // The body past the 8-byte stamp is what WriteString("f") produced.
    EXPECT_EQ(received.mid(8), QByteArray::fromHex("0100000066"));
    EXPECT_EQ(reply.Bytes(), "ok");
}

TEST_F(HostLinkFixture, HungPeerCountsAsNoReply) {
    // A short timeout so each hang below ends quickly.
    TMessageWindow::SetSendTimeout(300);
    // A listener on handle 78 that never accepts, so requests sent to it time out.
    SilentWindow silent(DidactoDirectory(), 78);
    TDidactoLink client(kClientWindowClass, "");
    TEntity server;
    server.Handle = 78;
    TDidactoMessageStream request, reply;
    request.MsgID = MSG_GET_FILE;
    request.WriteString("never answered");
    // A peer that takes the block and hangs up without completing it: no reply either.
    SilentWindow rude(DidactoDirectory(), 79);
    std::thread hangUp([&] {
        // This peer accepts and reads the 12-byte header, then closes without reading the body or
        // writing the completion byte.
        const int conn = ::accept(rude.fd, nullptr, nullptr);
        char header[12];
        ::recv(conn, header, sizeof header, MSG_WAITALL);
        ::close(conn);
    });
    // A peer that hangs up before completing makes Send return false.
    EXPECT_FALSE(client.Window()->Send(79, {MSG_GET_FILE, 1, QByteArray(8, 0)}));
    hangUp.join();

    // Other events (timers, user input) wait until the send has returned.
    bool timerFired = false;
    // A zero-delay single-shot timer fires only when the event loop runs; that it has not fired
    // after SendStream shows the wait on the silent peer did not run the loop.
    QTimer::singleShot(0, [&] { timerFired = true; });
    client.SendStream(server, request, &reply);
    EXPECT_FALSE(timerFired);
    // After the timeout the reply stays empty, and reading from it throws EDidacto.
    EXPECT_EQ(reply.Size(), 0);
    EXPECT_THROW(reply.ReadByte(), EDidacto);
    // Once the test itself runs the event loop, the timer fires.
    QTRY_VERIFY_WITH_TIMEOUT(timerFired, 2000);
}

TEST_F(HostLinkFixture, GarbageFromAPeerIsReportedAndTheWindowKeepsWorking) {
    TMessageWindow::SetSendTimeout(300);
    TDidactoLink link(kClientWindowClass, "");
    QSignalSpy errors(&link, &TDidactoLink::ReceiveError);
    const QString dir = DidactoDirectory();
    // Each row holds the raw bytes sent to the link's own socket, whether the sender then shuts
    // down its write side, and the single ReceiveError text expected.
    struct Row {
        const char* hex;
        bool hangUp;
        const char* error;
    } rows[] = {
        {"00100000 03000000 01000000 010203", false,
         "Message block of 3 bytes is shorter than its 8-byte time stamp"},
        {"00100000 ffffff7f 01000000", false,
         "Message block of 2147483647 bytes exceeds the limit of 67108864 bytes"},
        {"00100000 10000000 01000000 0102", true,
         "A peer hung up in the middle of a message block (14 bytes received)"},
        {"00100000 10000000 01000000 0102", false,
         "A peer left a message block unfinished (14 bytes received)"},
        {"00100000 08000000 01000000 0000000000000000", false, "Stream read error"}, // empty quit
    };
    // Each row uses a new connection, and errors is cleared so only this row's signal counts.
    for (const Row& row : rows) {
        errors.clear();
        const int fd = RawConnect(dir, link.OwnEntity.Handle);
        ASSERT_GE(fd, 0);
        // The spaces in the hex are only for reading and are removed before decoding.
        const QByteArray bytes = QByteArray::fromHex(QByteArray(row.hex).replace(' ', ""));
        ::send(fd, bytes.constData(), bytes.size(), 0);
        // Shutting down the write side lets the window see the end of input in mid-block; the row
        // with the same bytes but no shutdown waits out the 300 send timeout and is reported as
        // unfinished.
        if (row.hangUp) ::shutdown(fd, SHUT_WR);
        // wait runs the event loop until ReceiveError is emitted or 3000 passes; each bad block
        // must give exactly one error.
        EXPECT_TRUE(errors.wait(3000)) << row.hex;
        ASSERT_EQ(errors.size(), 1) << row.hex;
        EXPECT_EQ(errors[0][0].toString(), row.error);
        ::close(fd);
    }
    // None of the rows, the empty quit included, sets ServerDown.
    EXPECT_FALSE(link.ServerDown);

    // Still alive and answering.
    TDidactoLink other(kClientWindowClass, "");
    std::vector<int32_t> ids;
    link.OnGotAMessage = [&](QObject*, TDidactoMessageStream& msg) { ids.push_back(msg.MsgID); };
    EXPECT_TRUE(other.SendMessage(link.OwnEntity.Handle, *Message(5000)));
    EXPECT_EQ(ids, std::vector<int32_t>{5000});
}

TEST_F(HostLinkFixture, ReceivedMessagesAreDispatchedByNumber) {
    TDidactoLink link(kClientWindowClass, "");
    TDidactoLink sender(kServerWindowClass, "");
    const uint32_t to = link.OwnEntity.Handle;

    int paramsChanged = 0;
    // OnParamsChange receives the link itself as sender.
    link.OnParamsChange = [&](QObject* s) {
        EXPECT_EQ(s, &link);
        ++paramsChanged;
    };
    // An old value, which the message must replace rather than extend.
    link.Params = QStringList{"old"};
    // Body lines end in CR LF or LF. Each line becomes one entry without its line end, and no
    // empty entry follows the final newline.
    sender.SendMessage(to, *Message(MSG_PARAMS, "/bin/prog\r\n-x\n"));
    EXPECT_EQ(link.Params, (QStringList{"/bin/prog", "-x"}));
    EXPECT_EQ(paramsChanged, 1);

    QByteArray body;
    uint32_t from = 0;
    // Sender.Handle is the sending link's own handle.
    link.OnGotAMessage = [&](QObject*, TDidactoMessageStream& msg) {
        from = msg.Sender.Handle;
        body = msg.ReadRest(); // readable from position 0
    };
    sender.SendMessage(to, *Message(MSG_REGISTER, "record"));
    EXPECT_EQ(body, "record");
    EXPECT_EQ(from, sender.OwnEntity.Handle);

    // A quit handler may refuse; the flag still keeps the message's value.
    QSignalSpy quits(&link, &TDidactoLink::QuitAccepted);
    // The handler refuses the quit when its serverDown flag is set and allows it otherwise.
    link.OnQuitMsgReceived = [](QObject*, bool serverDown, bool& allow) { allow = !serverDown; };
    // Flag byte 1 sets ServerDown, and the handler refuses this quit.
    sender.SendMessage(to, *Message(MSG_QUIT, QByteArray(1, '\1')));
    EXPECT_TRUE(link.ServerDown);
    // An accepted quit is announced through a queued call: deliver whatever was queued.
    QCoreApplication::sendPostedEvents(&link, QEvent::MetaCall);
    // A refused quit emits no QuitAccepted, even after every posted call has been delivered.
    EXPECT_EQ(quits.size(), 0);
    // Flag byte 0 clears ServerDown and the quit is allowed; QuitAccepted arrives only through the
    // event loop that quits.wait runs.
    sender.SendMessage(to, *Message(MSG_QUIT, QByteArray(1, '\0')));
    EXPECT_FALSE(link.ServerDown);
    EXPECT_TRUE(quits.wait(2000));
}

TEST_F(HostLinkFixture, QuitDuringARequestWaitsUntilTheSendReturned) {
    TDidactoLink host(kHostClass, kHostTitle);
    // The client lives on the heap and is watched by QPointer, which turns null once deleteLater
    // has run.
    QPointer<TDidactoLink> client = new TDidactoLink(kClientWindowClass, "");
    bool quitSeenDuringSend = false;
    host.OnGotAMessage = [&](QObject*, TDidactoMessageStream& msg) {
        // The quit with flag 1 is sent before the reply, so it reaches the client while its
        // SendStream is still waiting.
        host.SendMessage(msg.Sender.Handle, *Message(MSG_QUIT, QByteArray(1, '\1')));
        host.SendReply(msg, "still here");
    };
    // An accepted quit deletes the client through QuitAccepted and deleteLater. The checks after
    // SendStream show the client still existed when the send returned.
    QObject::connect(client, &TDidactoLink::QuitAccepted, client, &QObject::deleteLater);
    // The handler leaves allow as it was passed in.
    client->OnQuitMsgReceived = [&](QObject*, bool, bool&) { quitSeenDuringSend = true; };
    TDidactoMessageStream request, reply;
    request.MsgID = MSG_QUERY_STRING;
    client->ServerEntity.Handle = host.OwnEntity.Handle;
    client->SendStream(client->ServerEntity, request, &reply);
    EXPECT_TRUE(quitSeenDuringSend);
    EXPECT_TRUE(client->ServerDown);
    EXPECT_EQ(reply.Bytes(), "still here");
    // QTRY keeps running the event loop until the deferred deletion has cleared the pointer.
    QTRY_VERIFY_WITH_TIMEOUT(client == nullptr, 2000);
}

TEST_F(HostLinkFixture, SuffixFromTheSystemSettings) {
    // The only settings read in this test program, so the moved search path is the one used.
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath("Varno"));
    // The file holds group "demon" with key ViewerHandle and is found through XDG_CONFIG_DIRS.
    QFile ini(config.filePath("Varno/quorvel.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[demon]\nViewerHandle=Lab7\n");
    ini.close();
    const QByteArray old = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", config.path().toLocal8Bit());
    // ReadViewerHandle returns the key's value, and ServerWindowSuffix uses it. FindServerWindow
    // without an argument then finds a host whose class and title carry that suffix.
    EXPECT_EQ(ReadViewerHandle(), "Lab7");
    EXPECT_EQ(ServerWindowSuffix(), "Lab7");
    TDidactoLink host(QLatin1String(kServerWindowClass) + "Lab7",
                      QLatin1String(kServerWindowTitle) + "Lab7");
    EXPECT_EQ(FindServerWindow(), host.OwnEntity.Handle);
    // Restores the search path for later tests.
    qputenv("XDG_CONFIG_DIRS", old);
}
