#pragma once
// One party of the host link: its own message window, the send procedure that pairs a request
// with its reply by time stamp, and the receive path that dispatches incoming messages (quit,
// reply, parameters, anything else).

#include "DidactoMessage.h"
#include "MessageWindow.h"

#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

// Window class names and titles of the two kinds of message window.
extern const char* const kServerWindowClass; // "ThisIsTheDidactoServerComponentWindowClass"
extern const char* const kServerWindowTitle; // "ThisIsTheDidactoServerComponentWindow"
extern const char* const kClientWindowClass; // "ThisIsTheDidactoClientComponentWindowClass"

// The host window suffix: the registry value unless it is empty or "00000000"; then the rest of
// the last parameter whose first 14 characters, lower-cased (A to Z), are "/serverhandle=",
// lower-cased; with no such parameter the registry value stays. `args` leaves out the program.
QString ServerWindowSuffix(const QString& registryValue, const QStringList& args);
// The same with the system's registry value and the application's command line.
QString ServerWindowSuffix();
// The "ViewerHandle" value of the "demon" group in the system-wide "Varno"/"quorvel" settings;
// empty when the file or the key is missing.
QString ReadViewerHandle();
// The host's message window for the current suffix, or 0.
uint32_t FindServerWindow();
uint32_t FindServerWindow(const QString& suffix);

using TGotAMessageEvent = std::function<void(QObject* sender, TDidactoMessageStream& msg)>;
using TOnQuitMsgReceived = std::function<void(QObject* sender, bool serverDown, bool& allowQuit)>;
using TNotifyEvent = std::function<void(QObject* sender)>;

class TDidactoLink : public QObject {
    Q_OBJECT
public:
    // Creates the own message window with this class name and title (EDidacto on failure).
    TDidactoLink(const QString& windowClass, const QString& windowTitle, QObject* parent = nullptr);
    ~TDidactoLink() override;

    // Replies that match no request are kept until the link ends, but never more than this many
    // nor more than kMaxKeptReplyBytes of bodies: beyond that the oldest are dropped, so a peer
    // cannot fill the memory with stray replies.
    static constexpr size_t kMaxKeptReplies = 64;
    static constexpr qint64 kMaxKeptReplyBytes = 64 * 1024 * 1024;

    TEntity OwnEntity;    // Handle = the own message window
    TEntity ServerEntity; // the host
    std::deque<std::unique_ptr<TDidactoMessageStream>> Replies;
    QStringList Params;
    bool ServerDown = false;

    TGotAMessageEvent OnGotAMessage;
    TOnQuitMsgReceived OnQuitMsgReceived;
    TNotifyEvent OnParamsChange;

    // The own message window; null when the link has none (see the protected constructor).
    TMessageWindow* Window() const { return fWindow; }

    // Stamps msg with the current time, sends it to target and waits; on return `reply` holds
    // the answer (matched by stamp) or stays empty.
    // Returns true when the receiver's window procedure ran (false: no such window, a peer that
    // hung up, or an expired wait).
    bool SendStream(const TEntity& target, TDidactoMessageStream& msg,
                    TDidactoMessageStream* reply = nullptr);
    // Sends msg as it is (its stamp included): a reply keeps the stamp of its request. True when
    // the receiver's window procedure ran.
    bool SendMessage(uint32_t target, const TDidactoMessageStream& msg);
    // Answers `request`: a MSG_REPLY with the request's stamp, body = `body`, to its sender.
    bool SendReply(const TDidactoMessageStream& request, const QByteArray& body);

    // Receive path: a block from the own window.
    void HandleCopyData(const TCopyDataBlock& block);
    virtual void HandleMessage(std::unique_ptr<TDidactoMessageStream> msg);

protected:
    // A link without a message window yet: CreateWindow makes it. Until then nothing is sent
    // (the own entity is not alive) and nothing arrives.
    explicit TDidactoLink(QObject* parent);
    // Creates the own message window (EDidacto on failure) and binds the receive path to it.
    void CreateWindow(const QString& windowClass, const QString& windowTitle);
    // Closes the own message window; blocks that were on their way get no completion.
    void DestroyWindow();

signals:
    // A quit message was accepted. Emitted through the event loop, so never inside a send that
    // is still waiting: the receiver may destroy the link.
    void QuitAccepted();
    // A peer sent something unusable; the text says what.
    void ReceiveError(const QString& message);

private:
    TMessageWindow* fWindow = nullptr;
};
