/*
 * Runs message windows over Unix-domain stream sockets: each window binds a listening socket named
 * by its handle in the per-user directory and publishes its class name and title in a naming file
 * beside it. Incoming connections are accepted into fIncoming, read until TakeWireBlock yields one
 * block, handed to the window procedure and answered with one completion byte. Send connects to
 * the target, writes the encoded block and polls for that byte. While it waits, it accepts and
 * services the sockets of every window in the thread's gThreadWindows list. A 500 ms timer drops
 * incoming connections that stay unfinished past their deadline.
 */
#include "MessageWindow.h"

#include "HostLinkTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {
// Shared by all threads; read anew at each accept and each send, so a change affects only later
// waits.
std::atomic<int> gSendTimeout{5000};
// Process-wide; only its low 10 bits reach a handle, so it wraps every 1024 windows.
std::atomic<uint32_t> gNextCounter{1};
// The message windows of the current thread: a waiting send dispatches blocks to all of them,
// as a window system does for the windows of the thread that waits.
thread_local std::vector<TMessageWindow*> gThreadWindows;

// May throw EDidacto through DidactoDirectory.
QString SocketPath(uint32_t handle) {
    return DidactoDirectory() + QLatin1Char('/') + QString::number(handle);
}

// Rejects a path whose length reaches sizeof sun_path, so the memset always leaves at least one
// terminating zero byte.
bool FillAddress(const QString& path, sockaddr_un& addr) {
    const QByteArray native = QFile::encodeName(path);
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (native.size() >= qsizetype(sizeof addr.sun_path)) return false;
    std::memcpy(addr.sun_path, native.constData(), native.size());
    return true;
}

// Non-blocking, so a connect to a full backlog fails with EAGAIN instead of waiting.
int NewSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// A non-blocking socket connected to `path`, or -1. A full backlog is retried until `deadline`.
int ConnectTo(const QString& path, const QElapsedTimer& clock, qint64 deadline) {
    sockaddr_un addr;
    if (!FillAddress(path, addr)) return -1;
    for (;;) {
        const int fd = NewSocket();
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
        const int err = errno;
        ::close(fd);
        // Only a full backlog is retried; with no listener or no socket file the connect fails at
        // once. Each round closes the failed socket and opens a fresh one.
        if (err != EAGAIN || clock.elapsed() >= deadline) return -1;
        ::usleep(5000);
    }
}

QString ErrnoText(int err) {
    return SystemErrorText(err);
}
} // namespace

// lstat does not follow a symbolic link, so a link in place of the directory fails the S_ISDIR
// test.
QString DidactoDirectory() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString dir = runtime.isEmpty() ? QStringLiteral("/tmp/didacto-%1").arg(::getuid())
                                    : runtime + QStringLiteral("/didacto");
    const QByteArray native = QFile::encodeName(dir);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw EDidacto(HostLinkText(hlmCannotCreateDirectory, {dir, ErrnoText(errno)}));
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        throw EDidacto(HostLinkText(hlmCannotExamineDirectory, {dir, ErrnoText(errno)}));
    if (!S_ISDIR(st.st_mode)) throw EDidacto(HostLinkText(hlmDirectoryNotADirectory, {dir}));
    if (st.st_uid != ::getuid()) throw EDidacto(HostLinkText(hlmDirectoryOfAnotherUser, {dir}));
    // Any group or other permission bit is refused; a mode of 0755 is reported as "0755".
    if ((st.st_mode & 077) != 0)
        throw EDidacto(HostLinkText(
            hlmDirectoryOpenToOthers,
            {dir, QStringLiteral("%1").arg(st.st_mode & 0777, 4, 8, QLatin1Char('0'))}));
    return dir;
}

QString GetLastErrorString() {
    // Saved first so that nothing run afterwards can change it.
    const int err = errno;
    if (err == 0) return QStringLiteral("(GetLastErrorString failed)");
    return SystemErrorText(err);
}

// ---- TMessageWindow ---------------------------------------------------------------------------

struct TMessageWindow::Incoming {
    int fd = -1;
    // Collects received bytes until TakeWireBlock can take a whole block from it.
    QByteArray buffer;
    QSocketNotifier* notifier = nullptr;
    qint64 deadline = 0; // on fClock
    QElapsedTimer clock;
};

int TMessageWindow::SendTimeout() {
    return gSendTimeout;
}
void TMessageWindow::SetSendTimeout(int milliseconds) {
    // Clamped so that a zero or negative value becomes 1 ms.
    gSendTimeout = std::max(1, milliseconds);
}

TMessageWindow::TMessageWindow(const QString& className, const QString& title, QObject* parent)
    : QObject(parent), fClassName(className), fTitle(title) {
    const QString dir = DidactoDirectory();
    // Handles come from the process id and a counter, so that they are unique among live
    // windows; a socket left behind by a dead process is reused.
    const uint32_t base = (static_cast<uint32_t>(::getpid()) & 0x3FFFFFu) << 10;
    for (int attempt = 0; attempt < 1024 && fListenFd < 0; ++attempt) {
        const uint32_t handle = base | (gNextCounter++ & 0x3FFu);
        // Handle 0 means "no window" to Send, Exists and Describe, so it is never handed out.
        if (handle == 0) continue;
        const QString path = dir + QLatin1Char('/') + QString::number(handle);
        sockaddr_un addr;
        if (!FillAddress(path, addr)) throw EDidacto(HostLinkText(hlmPathTooLong, {path}));
        const int fd = NewSocket();
        if (fd < 0) throw EDidacto(HostLinkText(hlmCannotCreateSocket, {GetLastErrorString()}));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            const int err = errno;
            ::close(fd);
            // EADDRINUSE means a socket file already exists at the path; every other bind failure
            // is fatal.
            if (err != EADDRINUSE)
                throw EDidacto(HostLinkText(hlmCannotBindSocket, {path, ErrnoText(err)}));
            // The handle's socket exists but nobody accepts on it; after removal the counter step
            // back makes the next attempt bind the same handle. The retry still counts toward the
            // 1024 attempts.
            if (!Exists(handle)) { // stale: its owner is gone
                ::unlink(QFile::encodeName(path).constData());
                QFile::remove(path + QStringLiteral(".name"));
                --gNextCounter; // try the same handle again
            }
            continue;
        }
        // Backlog of 64; senders that find it full retry in ConnectTo until their deadline.
        if (::listen(fd, 64) != 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(QFile::encodeName(path).constData());
            throw EDidacto(HostLinkText(hlmCannotListen, {path, ErrnoText(err)}));
        }
        // Setting fListenFd ends the loop.
        fListenFd = fd;
        fHandle = handle;
        fSocketPath = path;
    }
    // Every one of the 1024 attempts hit a live or non-removable handle.
    if (fListenFd < 0) throw EDidacto(HostLinkText(hlmNoMessageWindow));

    // The naming file appears only after the socket listens, atomically, so that a scan never
    // sees a name without a live window behind it.
    fNamePath = fSocketPath + QStringLiteral(".name");
    // QSaveFile writes to a temporary file and renames it on commit. The reader splits at the
    // first newline, so everything after it is the title.
    QSaveFile name(fNamePath);
    if (!name.open(QIODevice::WriteOnly) || name.write(fClassName.toUtf8() + '\n') < 0 ||
        name.write(fTitle.toUtf8()) < 0 || !name.commit()) {
        ::close(fListenFd);
        ::unlink(QFile::encodeName(fSocketPath).constData());
        throw EDidacto(HostLinkText(hlmCannotWriteNamingFile, {fNamePath, name.errorString()}));
    }

    fListenNotifier = new QSocketNotifier(fListenFd, QSocketNotifier::Read, this);
    connect(fListenNotifier, &QSocketNotifier::activated, this, &TMessageWindow::AcceptAll);
    // Puts this window into the set that a Send on this thread services while it waits; the
    // destructor takes it out.
    gThreadWindows.push_back(this);
    // Runs only while connections are pending: AcceptAll starts it, Drop and Service stop it when
    // fIncoming empties.
    fExpiry.setInterval(500);
    connect(&fExpiry, &QTimer::timeout, this, &TMessageWindow::DropExpired);
    fAcceptResume.setSingleShot(true);
    fAcceptResume.setTimerType(Qt::PreciseTimer);
    connect(&fAcceptResume, &QTimer::timeout, this, &TMessageWindow::ResumeAccepting);
}

TMessageWindow::~TMessageWindow() {
    // Leaves the thread's list first so that a Send loop higher up the stack skips this window.
    // Pending connections are closed without a completion byte, which their senders see as a
    // hang-up.
    std::erase(gThreadWindows, this);
    while (!fIncoming.empty()) Drop(fIncoming.front().get());
    delete fListenNotifier;
    ::close(fListenFd);
    QFile::remove(fNamePath);
    ::unlink(QFile::encodeName(fSocketPath).constData());
}

namespace {
// How long accepting rests after the process ran out of descriptors.
constexpr int kAcceptPauseMs = 100;
} // namespace

bool TMessageWindow::AcceptingPaused() const {
    // Send checks this to leave the listening socket out of its poll during the 100 ms pause.
    return fAcceptPauseClock.isValid() && fAcceptPauseClock.elapsed() < kAcceptPauseMs;
}

void TMessageWindow::PauseAccepting() {
    fAcceptPauseClock.start();
    fListenNotifier->setEnabled(false);
    fAcceptResume.start(kAcceptPauseMs);
}

// Accepts at once, draining connections that queued up during the pause.
void TMessageWindow::ResumeAccepting() {
    fAcceptPauseClock.invalidate();
    fListenNotifier->setEnabled(true);
    AcceptAll();
}

// Accepts until accept4 fails; on the non-blocking listening socket an empty backlog ends the loop
// with EAGAIN.
void TMessageWindow::AcceptAll() {
    for (;;) {
        const int fd = ::accept4(fListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            if (err == EINTR || err == ECONNABORTED) continue;
            // The waiting connection stays in the backlog; try again after a pause.
            if (err == EMFILE || err == ENFILE || err == ENOBUFS || err == ENOMEM) PauseAccepting();
            break;
        }
        auto conn = std::make_unique<Incoming>();
        conn->fd = fd;
        conn->clock.start();
        // A snapshot of the current timeout, measured on this connection's own clock.
        conn->deadline = SendTimeout();
        conn->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        Incoming* raw = conn.get();
        // Captures the descriptor rather than the pointer, so an activation after the connection
        // was dropped or taken out finds nothing and does nothing.
        connect(conn->notifier, &QSocketNotifier::activated, this, [this, fd] {
            if (Incoming* c = FindIncoming(fd)) Service(c);
        });
        fIncoming.push_back(std::move(conn));
        // Service may drop or complete the connection, so raw is not used after this call.
        Service(raw); // the block is usually there already
    }
    if (!fIncoming.empty() && !fExpiry.isActive()) fExpiry.start();
}

TMessageWindow::Incoming* TMessageWindow::FindIncoming(int fd) {
    for (auto& c : fIncoming)
        if (c->fd == fd) return c.get();
    return nullptr;
}

// Does nothing for a connection no longer in the list, except stopping the timer when the list is
// empty.
void TMessageWindow::Drop(Incoming* conn) {
    for (auto it = fIncoming.begin(); it != fIncoming.end(); ++it) {
        if (it->get() != conn) continue;
        std::unique_ptr<Incoming> owned = std::move(*it);
        fIncoming.erase(it);
        // The notifier may be the one whose signal is running: delete it later.
        owned->notifier->setEnabled(false);
        owned->notifier->deleteLater();
        ::close(owned->fd);
        break;
    }
    if (fIncoming.empty()) fExpiry.stop();
}

void TMessageWindow::Service(Incoming* conn) {
    bool closed = false;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::recv(conn->fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            // True only for the chunk that completes the first 8 bytes. Bytes 4..7 hold the size
            // little-endian; bytes 10 00 00 00 give 16.
            if (conn->buffer.size() < 8 && conn->buffer.size() + n >= 8) {
                // The size field is in: make room for the whole block at once, so that a large
                // block does not cost twice its size in growth steps. An invalid size is refused
                // below, before anything is reserved for it.
                QByteArray head = conn->buffer + QByteArray(chunk, n);
                const uint32_t size = uint32_t(uchar(head[4])) | uint32_t(uchar(head[5])) << 8 |
                                      uint32_t(uchar(head[6])) << 16 |
                                      uint32_t(uchar(head[7])) << 24;
                if (size >= kStampSize && size <= kMaxReceivedBlock)
                    conn->buffer.reserve(kWireHeaderSize + size);
            }
            conn->buffer.append(chunk, n);
            // Bytes still in the socket stay readable, so the notifier or Send's poll reports them
            // again.
            if (conn->buffer.size() >= kWireHeaderSize) break; // parse before reading on
            continue;
        }
        // Zero bytes is an orderly hang-up; any error but EAGAIN or EINTR also ends the
        // connection.
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) closed = true;
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    std::optional<TCopyDataBlock> block;
    try {
        // Invalid data throws EDidacto; the connection is then dropped without a completion byte,
        // so its sender's Send returns false.
        block = TakeWireBlock(conn->buffer);
    } catch (const EDidacto& e) {
        Report(e.Message());
        Drop(conn);
        return;
    }
    if (!block) {
        // An incomplete block waits for more data unless the peer has gone. A peer that closes
        // without sending anything, such as an Exists probe, is dropped silently.
        if (closed) {
            if (!conn->buffer.isEmpty())
                Report(QStringLiteral("A peer hung up in the middle of a message block "
                                      "(%1 bytes received)")
                           .arg(conn->buffer.size()));
            Drop(conn);
        }
        return;
    }
    // One block per connection: take the connection out of the list before the window
    // procedure runs, so that a nested send inside it never services this connection again.
    std::unique_ptr<Incoming> owned;
    for (auto it = fIncoming.begin(); it != fIncoming.end(); ++it) {
        if (it->get() != conn) continue;
        owned = std::move(*it);
        fIncoming.erase(it);
        break;
    }
    if (fIncoming.empty()) fExpiry.stop();
    owned->notifier->setEnabled(false);
    owned->notifier->deleteLater(); // its signal may be the one running
    // The procedure may call Send itself, which re-enters Service for other connections of this
    // thread.
    Dispatch(*block);
    // The sender's Send waits for exactly this byte; the result is ignored because the sender may
    // already have given up.
    const char done = 1;
    (void)::send(owned->fd, &done, 1, MSG_NOSIGNAL);
    ::close(owned->fd);
}

void TMessageWindow::Dispatch(const TCopyDataBlock& block) {
    if (!fProc) return;
    // Exceptions are reported rather than propagated, so Service still writes the completion byte
    // afterwards.
    try {
        fProc(block);
    } catch (const EZOLError& e) {
        Report(e.Message());
    } catch (const std::exception& e) {
        Report(QString::fromLocal8Bit(e.what()));
    }
}

void TMessageWindow::Report(const QString& message) {
    // Logs and emits, so a failure is visible even with nothing connected to ReceiveError.
    qWarning("Host link: %s", qPrintable(message));
    emit ReceiveError(message);
}

void TMessageWindow::DropExpired() {
    // Collected first because Drop erases from fIncoming, which must not happen while iterating
    // it.
    std::vector<Incoming*> expired;
    for (auto& c : fIncoming)
        if (c->clock.elapsed() >= c->deadline) expired.push_back(c.get());
    for (Incoming* c : expired) {
        if (!c->buffer.isEmpty())
            Report(QStringLiteral("A peer left a message block unfinished (%1 bytes received)")
                       .arg(c->buffer.size()));
        Drop(c);
    }
}

bool TMessageWindow::Send(uint32_t target, const TCopyDataBlock& block) {
    if (target == 0) return false;
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = SendTimeout();
    // Connection retries use the same clock, so time spent on a full backlog comes out of the
    // wait.
    const int out = ConnectTo(SocketPath(target), clock, deadline);
    if (out < 0) return false;
    const QByteArray wire = EncodeWireBlock(block);
    qint64 written = 0;
    bool completed = false;
    while (!completed) {
        const qint64 left = deadline - clock.elapsed();
        if (left <= 0) break;
        // The outgoing connection and the sockets of this thread's own windows: nothing else
        // is dispatched while the send waits.
        std::vector<pollfd> fds;
        std::vector<std::pair<TMessageWindow*, bool>> owners; // window, is its listening socket
        // POLLOUT while the block is being written, then POLLIN for the completion byte.
        fds.push_back({out, short(written < wire.size() ? POLLOUT : POLLIN), 0});
        owners.emplace_back(nullptr, false);
        bool paused = false;
        for (TMessageWindow* w : gThreadWindows) {
            paused = paused || w->AcceptingPaused();
            if (!w->AcceptingPaused()) {
                fds.push_back({w->fListenFd, POLLIN, 0});
                owners.emplace_back(w, true);
            }
            for (auto& c : w->fIncoming) {
                fds.push_back({c->fd, POLLIN, 0});
                owners.emplace_back(w, false);
            }
        }
        const int ready =
            ::poll(fds.data(), fds.size(), int(std::min<qint64>(left, paused ? 50 : 1000)));
        if (ready < 0 && errno != EINTR) break;
        // A timeout or an interrupted poll starts the next round, which checks the deadline again.
        if (ready <= 0) continue;
        if (fds[0].revents != 0) {
            if (written < wire.size()) {
                const ssize_t n =
                    ::send(out, wire.constData() + written, wire.size() - written, MSG_NOSIGNAL);
                if (n < 0 && errno != EAGAIN && errno != EINTR) break;
                if (n > 0) written += n;
            } else {
                char done = 0;
                const ssize_t n = ::recv(out, &done, 1, 0);
                if (n == 1)
                    completed = true;
                else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                    break; // hung up
            }
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            TMessageWindow* w = owners[i].first;
            // A window procedure may have closed a window meanwhile.
            if (std::find(gThreadWindows.begin(), gThreadWindows.end(), w) == gThreadWindows.end())
                continue;
            if (owners[i].second)
                w->AcceptAll();
            else if (Incoming* c = w->FindIncoming(fds[i].fd))
                w->Service(c);
        }
    }
    ::close(out);
    // False after an expired wait, a send error or a peer that hung up before its completion byte.
    return completed;
}

bool TMessageWindow::Exists(uint32_t handle) {
    if (handle == 0) return false;
    QString path;
    try {
        path = SocketPath(handle);
    } catch (const EDidacto&) {
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Allows 200 ms for a full backlog. The connection is closed unused; the window sees an empty
    // hang-up and drops it without a report.
    const int fd = ConnectTo(path, clock, 200);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

namespace {
bool ReadNamingFile(const QString& path, QString& className, QString& title) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Reads at most 1 MiB; a file without a newline counts as unreadable.
    const QByteArray content = f.read(1 << 20);
    const qsizetype nl = content.indexOf('\n');
    if (nl < 0) return false;
    className = QString::fromUtf8(content.left(nl));
    title = QString::fromUtf8(content.mid(nl + 1));
    return true;
}
} // namespace

// Scans naming files in name order, which is string order rather than numeric, and returns the
// first whose recorded names match and whose socket accepts. DidactoDirectory's EDidacto is not
// caught here.
uint32_t TMessageWindow::Find(const QString& className, const QString& title) {
    const QDir dir(DidactoDirectory());
    const QStringList names = dir.entryList({QStringLiteral("*.name")}, QDir::Files, QDir::Name);
    for (const QString& file : names) {
        bool ok = false;
        // chopped(5) removes ".name"; file names that are not a number are skipped.
        const uint32_t handle = file.chopped(5).toUInt(&ok);
        if (!ok || handle == 0) continue;
        QString cls, ttl;
        if (!ReadNamingFile(dir.filePath(file), cls, ttl)) continue;
        if (cls != className || ttl != title) continue;
        if (Exists(handle)) return handle;
    }
    return 0;
}

// Reads only the naming file; the window behind it is not checked for life.
bool TMessageWindow::Describe(uint32_t handle, QString& className, QString& title) {
    if (handle == 0) return false;
    try {
        return ReadNamingFile(SocketPath(handle) + QStringLiteral(".name"), className, title);
    } catch (const EDidacto&) {
        return false;
    }
}
