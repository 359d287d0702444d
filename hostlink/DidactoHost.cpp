/*
 * Serves the host side of the link: incoming messages reach HandleMessage, which first waits out
 * any configured delay, keeps fClients up to date on register and unregister, answers each request
 * kind it knows with a reply body built by Answer, and passes everything else to the base link.
 * File requests go through ReadServedFile, which reads only regular files below FilesDirectory.
 * fClients is shared by registration, MSG_FIND_ENTITY and SendQuit.
 */
#include "DidactoHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {
// Files served to a client are capped like any block a client accepts.
constexpr qint64 kMaxServedFile = kMaxReceivedBlock - kStampSize - 1;
} // namespace

TDidactoHost::TDidactoHost(const QString& suffix, QObject* parent)
    : TDidactoLink(QLatin1String(kServerWindowClass) + suffix,
                   QLatin1String(kServerWindowTitle) + suffix, parent) {}

// Uses SendMessage rather than SendStream, so no reply is awaited; only sends that returned true
// are counted, so a client whose window is gone lowers the result.
int TDidactoHost::SendQuit(bool serverDown) {
    int reached = 0;
    const std::vector<TClient> clients = fClients; // a client may unregister meanwhile
    for (const TClient& c : clients) {
        TDidactoMessageStream quit;
        quit.MsgID = MSG_QUIT;
        quit.WriteByte(serverDown ? 1 : 0);
        quit.TimeStamp = CurrentTimeStamp();
        if (SendMessage(c.Handle, quit)) ++reached;
    }
    emit Event(QStringLiteral("quit %1 %2").arg(serverDown ? 1 : 0).arg(reached));
    return reached;
}

void TDidactoHost::HandleMessage(std::unique_ptr<TDidactoMessageStream> msg) {
    // Delays.value gives 0 for numbers without an entry, so only listed message numbers wait, and
    // the wait comes before dispatch, including for messages passed on to the base link.
    if (const int delay = Delays.value(msg->MsgID); delay > 0) {
        emit Event(QStringLiteral("slow %1 %2").arg(msg->MsgID).arg(delay));
        QThread::msleep(delay);
    }
    switch (msg->MsgID) {
    case MSG_REGISTER:
    case MSG_UNREGISTER: {
        TEntity e;
        e.ReadFrom(*msg);
        // Removing any record with the same handle first makes a repeated register replace the old
        // record instead of adding a duplicate, and unregistering an unknown handle changes
        // nothing.
        std::erase_if(fClients, [&](const TClient& c) { return c.Handle == e.Handle; });
        if (msg->MsgID == MSG_REGISTER)
            fClients.push_back({e.Handle, e.MutexHandle, e.ExeName, e.Title});
        emit Event(QStringLiteral("%1 %2 %3")
                       .arg(msg->MsgID == MSG_REGISTER ? "register" : "unregister")
                       .arg(e.Handle)
                       .arg(e.Title));
        break;
    }
    case MSG_FIND_ENTITY:
    case MSG_EXECUTE:
    case MSG_GET_FILE:
    case MSG_MAP_FILE_NAME:
    case MSG_QUERY_STRING:
    case MSG_GET_ENV_VALUE:
        // A malformed request throws before anything is sent: the client sees no reply.
        SendReply(*msg, Answer(*msg));
        break;
    default:
        TDidactoLink::HandleMessage(std::move(msg));
        break;
    }
}

QByteArray TDidactoHost::Answer(TDidactoMessageStream& msg) {
    TMemoryStream out;
    switch (msg.MsgID) {
    case MSG_FIND_ENTITY: {
        const TFindEntityRequest r = ReadFindEntityRequest(msg);
        for (const TClient& c : fClients) {
            // FIND_BY_HANDLE compares window handles, any other selector compares titles exactly;
            // only the first match is written, and no match leaves the body empty, which
            // ReadFindEntityReply turns into no entity.
            if (r.Selector == FIND_BY_HANDLE ? c.Handle != r.Handle : c.Title != r.Title) continue;
            TEntity{c.Handle, c.MutexHandle, c.ExeName, c.Title}.WriteTo(out);
            break;
        }
        emit Event(QStringLiteral("find %1 %2")
                       .arg(r.Selector == FIND_BY_HANDLE ? QString::number(r.Handle) : r.Title)
                       .arg(out.Size() > 0 ? "found" : "none"));
        break;
    }
    case MSG_EXECUTE: {
        const TExecuteRequest r = ReadExecuteRequest(msg);
        qint64 pid = 0;
        // When execution is not allowed nothing is started and pid stays 0; the pid is sent as a
        // 32-bit integer.
        if (AllowExecute &&
            !QProcess::startDetached(r.FileName, QProcess::splitCommand(r.Parameters), {}, &pid))
            pid = 0;
        out.WriteInt32(static_cast<int32_t>(pid));
        emit Event(QStringLiteral("execute %1 %2").arg(r.FileName).arg(pid));
        break;
    }
    case MSG_GET_FILE: {
        const QString name = msg.ReadString();
        const std::optional<QByteArray> contents = ReadServedFile(name);
        WriteGetFileReply(out, contents);
        emit Event(QStringLiteral("get-file %1 %2").arg(name, contents ? "found" : "none"));
        break;
    }
    case MSG_MAP_FILE_NAME: {
        const QString name = msg.ReadString();
        // Client paths may use either separator.
        const qsizetype cut =
            std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
        // Example: "C:\apps\run.exe" gives cut 7 and base "run.exe"; a name with no separator
        // gives cut -1, so the whole name is the base and the kept prefix is empty. MappedNames
        // falls back to the base itself.
        const QString base = MappedNames.value(name.mid(cut + 1), name.mid(cut + 1));
        const QString mapped = FilesDirectory.isEmpty() ? name.left(cut + 1) + base
                                                        : QDir(FilesDirectory).filePath(base);
        out.WriteString(mapped);
        emit Event(QStringLiteral("map %1 %2").arg(name, mapped));
        break;
    }
    case MSG_QUERY_STRING:
        out.WriteString(msg.ReadString());
        break;
    case MSG_GET_ENV_VALUE: {
        const QString name = msg.ReadString();
        out.WriteString(Environment.value(name));
        emit Event(QStringLiteral("env %1").arg(name));
        break;
    }
    }
    return out.Bytes();
}

std::optional<QByteArray> TDidactoHost::ReadServedFile(const QString& name) const {
    // Both paths are made canonical, so "..", links and relative parts are resolved before the
    // prefix test: "/srv/files/../etc/x" becomes "/etc/x" and fails. Requiring the root plus "/"
    // also rejects the directory itself and siblings such as "/srv/files2".
    if (FilesDirectory.isEmpty() || name.isEmpty()) return std::nullopt;
    const QString root = QFileInfo(FilesDirectory).canonicalFilePath();
    const QFileInfo info(QDir(FilesDirectory), name);
    const QString path = info.canonicalFilePath(); // empty when it does not exist
    if (root.isEmpty() || path.isEmpty() || !path.startsWith(root + QLatin1Char('/')) ||
        !info.isFile() || info.size() > kMaxServedFile)
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}
