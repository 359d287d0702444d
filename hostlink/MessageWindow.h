#pragma once
// Message windows of the host link over Unix-domain stream sockets.
//
// Every window is a listening socket in a per-user directory, named by the window's 32-bit
// handle, with a naming file "<handle>.name" beside it that records the window's class name and
// title, so that finding a window by class name and title is a scan of that directory. A window
// exists when its socket accepts a connection.
//
// A synchronous send connects to the target's socket, writes one copy-data block and waits for
// the receiver's one-byte completion, written after its window procedure returned. While it
// waits, blocks arriving at the message windows of the sending thread are dispatched (that is
// how a reply sent from inside the receiver's window procedure arrives, and how two windows of
// one thread talk); nothing else is, user input included. The wait is bounded:
// an expired wait, a refused connection or a peer that hangs up counts as "no reply".

#include "DidactoMessage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

class QSocketNotifier;

// The per-user directory of the message windows: $XDG_RUNTIME_DIR/didacto, or
// /tmp/didacto-<uid> without XDG_RUNTIME_DIR. Created with mode 0700 when missing. A directory
// that is not owned by the user, is not a directory, or is open to group or others raises
// EDidacto, since other users could then read or fake messages.
QString DidactoDirectory();

// The text of the calling thread's last system error (errno) as SystemErrorText shows it, or
// "(GetLastErrorString failed)" when there is none.
QString GetLastErrorString();

class TMessageWindow : public QObject {
    Q_OBJECT
public:
    // The window procedure: gets every block that arrives. It must not destroy its window.
    using WindowProc = std::function<void(const TCopyDataBlock& block)>;

    // Creates the window's socket and naming file; EDidacto when that is impossible.
    TMessageWindow(const QString& className, const QString& title, QObject* parent = nullptr);
    ~TMessageWindow() override;

    uint32_t Handle() const { return fHandle; }
    const QString& ClassName() const { return fClassName; }
    const QString& Title() const { return fTitle; }
    void SetWindowProc(WindowProc proc) { fProc = std::move(proc); }

    // Delivers the block to the window `target` and waits for its completion. True when the
    // receiver's window procedure ran; false for handle 0, a vanished or refusing window, a peer
    // that hung up, or an expired wait.
    bool Send(uint32_t target, const TCopyDataBlock& block);

    // True when `handle` names a live window (its socket accepts a connection).
    static bool Exists(uint32_t handle);
    // The handle of a live window with this class name and title, or 0.
    static uint32_t Find(const QString& className, const QString& title);
    // The class name and title recorded for the window `handle`; false when it has no naming
    // file (the window may still be dead: test it with Exists).
    static bool Describe(uint32_t handle, QString& className, QString& title);

    // The bound of a synchronous send's wait, and of a half-delivered incoming block, in ms.
    static int SendTimeout();
    static void SetSendTimeout(int milliseconds);

signals:
    // A peer sent something that is not a valid block, or the window procedure failed on one.
    void ReceiveError(const QString& message);

private:
    struct Incoming;

    void AcceptAll();
    // Out of file descriptors (or kernel memory): stop watching the listening socket for a
    // moment instead of being woken again at once for the same waiting connection.
    void PauseAccepting();
    void ResumeAccepting();
    bool AcceptingPaused() const;
    // Reads what arrived on `conn`; once a whole block is in, dispatches it and completes it.
    void Service(Incoming* conn);
    void Drop(Incoming* conn);
    void Dispatch(const TCopyDataBlock& block);
    void Report(const QString& message);
    void DropExpired();
    Incoming* FindIncoming(int fd);

    QString fClassName;
    QString fTitle;
    QString fSocketPath;
    QString fNamePath;
    uint32_t fHandle = 0;
    int fListenFd = -1;
    QSocketNotifier* fListenNotifier = nullptr;
    std::list<std::unique_ptr<Incoming>> fIncoming;
    QTimer fExpiry;
    QTimer fAcceptResume;
    QElapsedTimer fAcceptPauseClock; // valid while accepting is paused
    WindowProc fProc;
};
