/*
 * Implements one party of the link: helpers find the host window from a suffix taken from settings
 * or the command line, and TDidactoLink owns a message window whose procedure feeds
 * HandleCopyData, which parses each block and dispatches through the virtual HandleMessage.
 * SendStream stamps and sends a request, then takes its reply from Replies, which HandleMessage
 * fills while the send waits. Nothing is sent until a window exists.
 */
#include "DidactoLink.h"

#include <QCoreApplication>
#include <QSettings>

const char* const kServerWindowClass = "ThisIsTheDidactoServerComponentWindowClass";
const char* const kServerWindowTitle = "ThisIsTheDidactoServerComponentWindow";
const char* const kClientWindowClass = "ThisIsTheDidactoClientComponentWindowClass";

namespace {
// Lower-cases A to Z only.
QString LowerAscii(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    return out;
}
// Stamps of this process's requests strictly increase: two requests in the same millisecond
// would otherwise share a stamp, and a late reply to the first would answer the second.
TDidactoTimeStamp NextRequestStamp() {
    static thread_local TDidactoTimeStamp last{0, 0};
    TDidactoTimeStamp stamp = CurrentTimeStamp();
    const bool later =
        stamp.Date > last.Date || (stamp.Date == last.Date && stamp.Time > last.Time);
    // When the clock has not moved past the last stamp (same millisecond or set back), the last
    // stamp plus one millisecond is used; 86400000 is the milliseconds in a day, so {86399999, D}
    // rolls to {0, D+1}. The state is per thread.
    if (!later) {
        stamp = last;
        if (++stamp.Time >= 86400000) stamp = {0, stamp.Date + 1};
    }
    last = stamp;
    return stamp;
}
} // namespace

QString ServerWindowSuffix(const QString& registryValue, const QStringList& args) {
    // Example: an empty registry value with the argument "/ServerHandle=AbC" gives "abc", since
    // the whole argument is lower-cased before the switch is cut off; with no matching argument
    // the registry value, empty or "00000000", is returned unchanged.
    if (!registryValue.isEmpty() && registryValue != QLatin1String("00000000"))
        return registryValue;
    QString suffix = registryValue;
    static const QString kSwitch = QStringLiteral("/serverhandle=");
    for (const QString& arg : args) {
        const QString lower = LowerAscii(arg);
        if (lower.startsWith(kSwitch)) suffix = lower.mid(kSwitch.size());
    }
    return suffix;
}

QString ReadViewerHandle() {
    QSettings settings(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Varno"),
                       QStringLiteral("quorvel"));
    return settings.value(QStringLiteral("demon/ViewerHandle")).toString();
}

QString ServerWindowSuffix() {
    return ServerWindowSuffix(ReadViewerHandle(), QCoreApplication::arguments().mid(1));
}

uint32_t FindServerWindow(const QString& suffix) {
    return TMessageWindow::Find(QLatin1String(kServerWindowClass) + suffix,
                                QLatin1String(kServerWindowTitle) + suffix);
}

uint32_t FindServerWindow() {
    return FindServerWindow(ServerWindowSuffix());
}

// ---- TDidactoLink -----------------------------------------------------------------------------

TDidactoLink::TDidactoLink(QObject* parent) : QObject(parent) {}

TDidactoLink::TDidactoLink(const QString& windowClass, const QString& windowTitle, QObject* parent)
    : TDidactoLink(parent) {
    CreateWindow(windowClass, windowTitle);
}

TDidactoLink::~TDidactoLink() = default;

void TDidactoLink::CreateWindow(const QString& windowClass, const QString& windowTitle) {
    // Destroying first keeps a single window per link, and OwnEntity.Handle follows the current
    // window.
    DestroyWindow();
    fWindow = new TMessageWindow(windowClass, windowTitle, this);
    fWindow->SetWindowProc([this](const TCopyDataBlock& block) { HandleCopyData(block); });
    connect(fWindow, &TMessageWindow::ReceiveError, this, &TDidactoLink::ReceiveError);
    OwnEntity.Handle = fWindow->Handle();
}

void TDidactoLink::DestroyWindow() {
    if (!fWindow) return;
    delete fWindow;
    fWindow = nullptr;
    OwnEntity.Handle = 0;
}

bool TDidactoLink::SendMessage(uint32_t target, const TDidactoMessageStream& msg) {
    if (!fWindow) return false;
    return fWindow->Send(target, BuildDataBlock(msg, fWindow->Handle()));
}

bool TDidactoLink::SendStream(const TEntity& target, TDidactoMessageStream& msg,
                              TDidactoMessageStream* reply) {
    // NextRequestStamp makes this stamp differ from those of earlier requests on this thread, so
    // the search below cannot pick a reply meant for an older request.
    msg.TimeStamp = NextRequestStamp();
    msg.Demon = this;
    if (reply) reply->Demon = this;
    const bool delivered = SendMessage(target.Handle, msg);
    // The reply arrived (if at all) while the send waited. The first one with this stamp wins;
    // replies with other stamps stay for the requests they belong to.
    for (auto it = Replies.begin(); it != Replies.end(); ++it) {
        if ((*it)->TimeStamp != msg.TimeStamp) continue;
        std::unique_ptr<TDidactoMessageStream> found = std::move(*it);
        Replies.erase(it);
        if (reply) reply->AssignMessage(*found);
        break;
    }
    return delivered;
}

bool TDidactoLink::SendReply(const TDidactoMessageStream& request, const QByteArray& body) {
    TDidactoMessageStream answer;
    answer.MsgID = MSG_REPLY;
    answer.TimeStamp = request.TimeStamp;
    answer.Demon = this;
    answer.WriteBytes(body);
    // The sender's handle comes from the block's WParam via MessageFromBlock, so the answer goes
    // to the window that sent the request.
    return SendMessage(request.Sender.Handle, answer);
}

void TDidactoLink::HandleCopyData(const TCopyDataBlock& block) {
    // MessageFromBlock throws EDidacto for a block shorter than its stamp, so such a block never
    // reaches HandleMessage.
    std::unique_ptr<TDidactoMessageStream> msg = MessageFromBlock(block);
    msg->Demon = this;
    HandleMessage(std::move(msg));
}

void TDidactoLink::HandleMessage(std::unique_ptr<TDidactoMessageStream> msg) {
    switch (msg->MsgID) {
    case MSG_QUIT: {
        ServerDown = msg->ReadByte() != 0;
        bool allowQuit = true;
        if (OnQuitMsgReceived) OnQuitMsgReceived(this, ServerDown, allowQuit);
        // Queued: a quit that arrives inside a waiting send must not end the link under it.
        if (allowQuit)
            QMetaObject::invokeMethod(this, &TDidactoLink::QuitAccepted, Qt::QueuedConnection);
        break;
    }
    case MSG_REPLY: {
        Replies.push_back(std::move(msg));
        qint64 bytes = 0;
        for (const auto& r : Replies) bytes += r->Size();
        // Requiring more than one entry keeps the newest reply even when it alone exceeds
        // kMaxKeptReplyBytes; a 65th kept reply drops the oldest one.
        while (Replies.size() > 1 &&
               (Replies.size() > kMaxKeptReplies || bytes > kMaxKeptReplyBytes)) {
            bytes -= Replies.front()->Size();
            Replies.pop_front();
        }
        break;
    }
    case MSG_PARAMS:
        // DecodeParamList throws for too many lines, and then Params keeps its old value and
        // OnParamsChange is not called.
        Params = DecodeParamList(msg->Bytes());
        if (OnParamsChange) OnParamsChange(this);
        break;
    default:
        if (OnGotAMessage) OnGotAMessage(this, *msg);
        break;
    }
}
