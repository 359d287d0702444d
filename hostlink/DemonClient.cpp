#include "DemonClient.h"

#include "HostLinkTexts.h"
#include "LanguageFiles.h"
#include "MessageWindow.h"
#include "translation/Babelfish.h"
#include "zolbase/ZolError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

namespace {
QString gLanguageCode;
QString gExecutablePath;
QStringList gCommandLine;
TkdbCustomDemon::TExitProcessHook gExitHook;
TkdbCustomDemon::TEndApplicationHook gEndHook;

const QString kServerHandleSwitch = QStringLiteral("/serverhandle=");

// One line on the error output, prefixed with the program's name.
void ReportLine(const QString& text) {
    const QString program = QFileInfo(TkdbCustomDemon::ExecutablePath()).fileName();
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(text));
    std::fflush(stderr);
}

// The record a lock holder writes into the lock file: its message window, process, executable
// path and title, one per line.
QByteArray InstanceRecord(uint32_t window, const QString& exe, const QString& title) {
    return QByteArray::number(window) + '\n' + QByteArray::number(qint64(::getpid())) + '\n' +
           exe.toUtf8() + '\n' + title.toUtf8() + '\n';
}

// Reads at most `limit` + 1 bytes of a regular file; false when it cannot be opened.
bool ReadLimited(const QString& path, qint64 limit, QByteArray& bytes, QString& error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bytes = f.read(limit + 1);
    if (f.error() != QFileDevice::NoError) {
        error =
            QStringLiteral("the language file %1 could not be read: %2").arg(path, f.errorString());
        bytes.clear();
        return false;
    }
    return true;
}

QString TooLargeText(const QString& name, qint64 size) {
    return QStringLiteral("the language file %1 is larger than %2 bytes (%3 bytes read) and was "
                          "not used; texts stay untranslated")
        .arg(name)
        .arg(kMaxLanguageFileSize)
        .arg(size);
}
} // namespace

// ---- Process-wide settings --------------------------------------------------------------------

void TkdbCustomDemon::SetLanguageCode(const QString& code) {
    gLanguageCode = code;
}
QString TkdbCustomDemon::LanguageCode() {
    return gLanguageCode;
}
void TkdbCustomDemon::SetExecutablePath(const QString& path) {
    gExecutablePath = path;
}
QString TkdbCustomDemon::ExecutablePath() {
    if (!gExecutablePath.isEmpty()) return gExecutablePath;
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}
void TkdbCustomDemon::SetCommandLine(const QStringList& arguments) {
    gCommandLine = arguments;
}
QStringList TkdbCustomDemon::CommandLine() {
    if (!gCommandLine.isEmpty()) return gCommandLine;
    return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}
QString TkdbCustomDemon::ApplicationTitle() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::applicationDisplayName();
    return QCoreApplication::applicationName();
}
void TkdbCustomDemon::SetExitProcessHook(TExitProcessHook hook) {
    gExitHook = std::move(hook);
}
void TkdbCustomDemon::SetEndApplicationHook(TEndApplicationHook hook) {
    gEndHook = std::move(hook);
}

// ---- TkdbCustomDemon --------------------------------------------------------------------------

TkdbCustomDemon::TkdbCustomDemon(QObject* owner)
    : TDidactoLink(owner), fBabelfish(std::make_unique<TBabelfish2000>(QString())) {
    try {
        const QStringList args = CommandLine();
        ServerEntity.Handle = FindServerWindow(ServerWindowSuffix(ReadViewerHandle(), args.mid(1)));
    } catch (const EDidacto&) {
        ServerEntity.Handle = 0; // the per-user directory is unusable: no host can be reached
    }
    ReadParams();
    if (Designing()) OwnEntity.Title.clear();
    // An accepted quit message destroys the component once the running send (if any) has
    // returned: the signal is queued, and deleteLater waits for the event loop.
    connect(this, &TDidactoLink::QuitAccepted, this, &QObject::deleteLater);
}

TkdbCustomDemon::~TkdbCustomDemon() {
    Replies.clear();
    DestroyWindow();
    ReleaseInstanceLock();
    fBabelfish.reset(); // writes the new language file when AutoCreateItlFile is set
    if (!Designing()) {
        if (gEndHook) {
            gEndHook();
        } else if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) {
            // Only a running event loop can be ended; exit() without one would make the next
            // loop of the program return at once.
            QCoreApplication::exit(0);
        }
    }
    Params.clear();
}

void TkdbCustomDemon::CreateMessageWindow() {
    OwnEntity.ExeName = ExecutablePath();
    OwnEntity.Title = ApplicationTitle();
    if (Designing()) return;
    try {
        DidactoDirectory();
    } catch (const EDidacto& e) {
        ReportLine(HostLinkText(hlmRunningWithoutLink, {e.Message()}));
        return;
    }
    try {
        CreateWindow(GetWindowClassName(), GetWindowName());
    } catch (const EDidacto& e) {
        ReportLine(HostLinkText(hlmRunningWithoutMessageWindow, {e.Message()}));
    }
}

bool TkdbCustomDemon::AutoCreateItlFile() const {
    return fBabelfish->AutoCreateItlFile();
}

void TkdbCustomDemon::SetAutoCreateItlFile(bool v) {
    fBabelfish->SetAutoCreateItlFile(v);
}

void TkdbCustomDemon::ReadParams() {
    Params.clear();
    const QStringList args = CommandLine();
    for (int i = 0; i < args.size(); ++i) {
        if (i == 0) {
            // The program path is the executable's full path, as a start from a shell may have
            // given a relative one.
            Params << ExecutablePath();
            continue;
        }
        if (args[i].startsWith(kServerHandleSwitch, Qt::CaseSensitive)) continue;
        Params << args[i];
    }
}

int TkdbCustomDemon::ParamCount() const {
    return int(Params.size()) - 1;
}

QString TkdbCustomDemon::ParamStr(int i) const {
    if (i == 0) return ExecutablePath();
    if (i < 0 || i > ParamCount())
        throw EDidacto(QStringLiteral("Illegal \"ParamStr\" parameter: %1").arg(i));
    return Params[i];
}

void TkdbCustomDemon::ExitProcess(int exitCode) {
    if (gExitHook) {
        gExitHook(exitCode);
        return;
    }
    // The process ends without unwinding: take the message window's socket and naming file
    // away first, so that no dead window is left behind in the per-user directory.
    delete Window();
    std::fflush(nullptr);
    ::_exit(exitCode);
}

void TkdbCustomDemon::Loaded() {
    if (Designing()) return;
    if (!fMultiStart && !CheckSingleInstance()) return;
    TComponent::Loaded();
}

QString TkdbCustomDemon::InstanceLockPath() const {
    QString dir;
    try {
        dir = DidactoDirectory();
    } catch (const EDidacto&) {
        return QString();
    }
    QString name = QFileInfo(OwnEntity.ExeName).fileName();
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return dir + QStringLiteral("/DX_") + name;
}

bool TkdbCustomDemon::CheckSingleInstance() {
    // Without a message window the per-user directory is unusable (or the window could not be
    // made): the program runs without the check.
    if (!HasMessageWindow()) return true;
    const QString path = InstanceLockPath();
    if (path.isEmpty()) return true;
    int fd = ::open(QFile::encodeName(path).constData(),
                    O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        ReportLine(HostLinkText(hlmCannotOpenLock, {path, GetLastErrorString()}));
        return true;
    }
    if (fd < 3) { // keep the lock off the standard streams' numbers
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
        fd = moved;
        if (fd < 0) return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fLockFd = fd;
        OwnEntity.MutexHandle = static_cast<uint32_t>(fd);
        WriteInstanceRecord();
        return true;
    }
    if (errno != EWOULDBLOCK) {
        ReportLine(HostLinkText(hlmCannotLock, {path, GetLastErrorString()}));
        ::close(fd);
        return true;
    }

    // Another instance runs: hand it the parameters. A host that knows the instance finds it by
    // title; without one, the lock file names the holder's message window.
    uint32_t target = 0;
    try {
        if (std::unique_ptr<TEntity> e = FindEntityByTitle(ApplicationTitle()))
            if (e->Handle != OwnEntity.Handle && TMessageWindow::Exists(e->Handle))
                target = e->Handle;
    } catch (const EDidacto&) {
        target = 0; // a garbled answer counts as none
    }
    if (target == 0) target = RecordedInstanceWindow(fd);
    ::close(fd);
    if (target != 0) {
        TEntity first;
        first.Handle = target;
        TDidactoMessageStream msg;
        msg.MsgID = MSG_PARAMS;
        msg.WriteBytes(EncodeParamList(Params));
        SendStream(first, msg);
    }
    BeforeExitProcess();
    ExitProcess(0);
    return false;
}

uint32_t TkdbCustomDemon::RecordedInstanceWindow(int fd) const {
    // The holder writes its record right after taking the lock; give it a moment.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        char buffer[8192];
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            const QList<QByteArray> lines = QByteArray(buffer, n).split('\n');
            bool okWindow = false, okPid = false;
            const uint32_t window = lines.value(0).toUInt(&okWindow);
            const qint64 pid = lines.value(1).toLongLong(&okPid);
            QString cls, title;
            if (okWindow && okPid && window != 0 && window != OwnEntity.Handle && pid > 0 &&
                (::kill(pid_t(pid), 0) == 0 || errno == EPERM) &&
                TMessageWindow::Describe(window, cls, title) &&
                cls == QLatin1String(kClientWindowClass) && TMessageWindow::Exists(window))
                return window;
        }
        if (clock.elapsed() >= 1000) return 0;
        ::usleep(50000);
    }
}

void TkdbCustomDemon::WriteInstanceRecord() {
    const QByteArray record = InstanceRecord(OwnEntity.Handle, OwnEntity.ExeName, OwnEntity.Title);
    if (::ftruncate(fLockFd, 0) != 0 ||
        ::pwrite(fLockFd, record.constData(), record.size(), 0) != record.size())
        ReportLine(HostLinkText(hlmCannotWriteInstanceRecord, {GetLastErrorString()}));
}

void TkdbCustomDemon::ReleaseInstanceLock() {
    if (fLockFd < 0) return;
    (void)::ftruncate(fLockFd, 0); // the record no longer names a live instance
    ::close(fLockFd);              // releases the lock
    fLockFd = -1;
    OwnEntity.MutexHandle = 0;
}

// ---- TkdbDemonClient --------------------------------------------------------------------------

TkdbDemonClient::TkdbDemonClient(QObject* owner) : TkdbCustomDemon(owner) {
    CreateMessageWindow();
}

TkdbDemonClient::~TkdbDemonClient() {
    if (!ServerDown && !Designing()) {
        try {
            Announce(MSG_UNREGISTER);
        } catch (const EZOLError& e) {
            ReportLine(e.Message());
        }
    }
}

QString TkdbDemonClient::GetWindowClassName() {
    return QString::fromLatin1(kClientWindowClass);
}

QString TkdbDemonClient::GetWindowName() {
    return QString();
}

TDidactoMessageStream TkdbDemonClient::Request(int32_t id,
                                               const std::function<void(TMemoryStream&)>& body) {
    TDidactoMessageStream msg, reply;
    msg.MsgID = id;
    body(msg);
    SendToHost(msg, &reply);
    reply.SetPosition(0);
    return reply;
}

void TkdbDemonClient::SendToHost(TDidactoMessageStream& msg, TDidactoMessageStream* reply) {
    // Every send is bounded by the platform's wait; one that expires counts as "no reply" for
    // this request only. A host that was slow once is asked again as usual, so that a late
    // answer to one request does not cost the answers to the next.
    SendStream(ServerEntity, msg, reply);
}

void TkdbDemonClient::Announce(int32_t id) {
    TDidactoMessageStream msg;
    msg.MsgID = id;
    OwnEntity.WriteTo(msg);
    SendToHost(msg, nullptr);
}

std::unique_ptr<TEntity> TkdbDemonClient::FindEntityByTitle(const QString& title) {
    TDidactoMessageStream reply = Request(MSG_FIND_ENTITY, [&](TMemoryStream& m) {
        WriteFindEntityRequest(m, {FIND_BY_TITLE, 0, title});
    });
    return ReadFindEntityReply(reply);
}

std::unique_ptr<TEntity> TkdbDemonClient::FindEntityByHandle(uint32_t handle) {
    TDidactoMessageStream reply = Request(MSG_FIND_ENTITY, [&](TMemoryStream& m) {
        WriteFindEntityRequest(m, {FIND_BY_HANDLE, handle, {}});
    });
    return ReadFindEntityReply(reply);
}

int TkdbDemonClient::ExecuteProgram(const QString& fileName, const QString& parameters, bool wait,
                                    int32_t option) {
    TDidactoMessageStream reply = Request(MSG_EXECUTE, [&](TMemoryStream& m) {
        WriteExecuteRequest(m, {fileName, parameters, wait, option});
    });
    const int32_t pid = reply.ReadInt32();
    const QString failure = QStringLiteral("Could not execute \"%1.\"").arg(fileName);
    if (pid == 0) throw EDidacto(failure);
    if (!wait) return pid;
    if (pid < 0) throw EDidacto(failure);
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0) {
        if (errno == ESRCH) return -1; // it has already ended; its exit code is gone
        throw EDidacto(failure);
    }
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
    int exitCode = -1;
    siginfo_t info{};
    // Only the parent can collect the exit code; for anyone else's child waitid says ECHILD.
    if (::waitid(idtype_t(P_PIDFD), id_t(fd), &info, WEXITED) == 0) {
        if (info.si_code == CLD_EXITED)
            exitCode = info.si_status;
        else if (info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED)
            exitCode = 128 + info.si_status;
    }
    ::close(fd);
    return exitCode;
}

std::unique_ptr<TMemoryStream> TkdbDemonClient::GetFileStream(const QString& fileName) {
    TDidactoMessageStream reply =
        Request(MSG_GET_FILE, [&](TMemoryStream& m) { m.WriteString(fileName); });
    std::optional<QByteArray> contents = ReadGetFileReply(reply);
    if (!contents) return nullptr;
    return std::make_unique<TMemoryStream>(std::move(*contents));
}

QString TkdbDemonClient::MapFileName(const QString& name) {
    return Request(MSG_MAP_FILE_NAME, [&](TMemoryStream& m) { m.WriteString(name); }).ReadString();
}

QString TkdbDemonClient::QueryString(const QString& s) {
    return Request(MSG_QUERY_STRING, [&](TMemoryStream& m) { m.WriteString(s); }).ReadString();
}

QString TkdbDemonClient::GetEnvValue(const QString& name) {
    if (UseQuorvelServer())
        return Request(MSG_GET_ENV_VALUE, [&](TMemoryStream& m) { m.WriteString(name); })
            .ReadString();
    if (name != QLatin1String("QuorvelWorkArea") && name != QLatin1String("QuorvelHomeDir"))
        return QString();
    QString dir = QFileInfo(ParamStr(0)).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    return dir;
}

void TkdbDemonClient::Loaded() {
    if (Designing()) return;
    Connect();
    LoadTranslation();
    TkdbCustomDemon::Loaded();
}

void TkdbDemonClient::Connect() {
    if (!UseQuorvelServer()) return;
    if (ServerEntity.Handle == 0) throw EDidacto(HostLinkText(hlmNoHost));
    if (!HasMessageWindow()) throw EDidacto(HostLinkText(hlmNoMessageWindow));
    Announce(MSG_REGISTER);
    fRegistered = true;
}

void TkdbDemonClient::BeforeExitProcess() {
    // A second start that announced itself leaves the host's list as it found it.
    if (!fRegistered) return;
    try {
        Announce(MSG_UNREGISTER);
    } catch (const EZOLError&) {
    }
    fRegistered = false;
}

void TkdbDemonClient::LoadTranslation() {
    QByteArray bytes;
    bool have = false;
    if (UseQuorvelServer()) {
        // The host says which name this program goes by: the language file is that name without
        // its extension, plus the language file's extension, where the host keeps that name.
        QString mapped;
        try {
            mapped = MapFileName(ExecutablePath());
        } catch (const EDidacto& e) {
            ReportLine(HostLinkText(hlmHostNamedNoLanguageFile, {e.Message()}));
        }
        const qsizetype cut =
            std::max(mapped.lastIndexOf(QLatin1Char('/')), mapped.lastIndexOf(QLatin1Char('\\')));
        const QString dir = mapped.left(cut + 1);
        const QString base = mapped.mid(cut + 1);
        const QStringList candidates =
            base.isEmpty() ? QStringList()
                           : LanguageFileCandidates(base, LanguageCode(), DesktopLanguageCode());
        for (const QString& name : candidates) {
            std::unique_ptr<TMemoryStream> stream;
            try {
                stream = GetFileStream(dir + name);
            } catch (const EDidacto& e) {
                ReportLine(HostLinkText(hlmHostSentNoLanguageFile, {dir + name, e.Message()}));
                break;
            }
            if (!stream) continue;
            if (stream->Size() > kMaxLanguageFileSize) {
                ReportLine(TooLargeText(dir + name, stream->Size()));
            } else {
                bytes = stream->Bytes();
                have = true;
            }
            break;
        }
    } else {
        const QString path =
            ChooseLanguageFile(ExecutablePath(), LanguageCode(), DesktopLanguageCode());
        QString error;
        if (!path.isEmpty()) {
            if (ReadLimited(path, kMaxLanguageFileSize, bytes, error)) {
                if (bytes.size() > kMaxLanguageFileSize) {
                    ReportLine(TooLargeText(path, bytes.size()));
                    bytes.clear();
                } else {
                    have = true;
                }
            } else if (!error.isEmpty()) {
                ReportLine(error);
            }
        }
    }
    if (have) {
        try {
            Babelfish()->LoadFromStream(bytes);
        } catch (const EZOLError& e) {
            ReportLine(e.Message());
        }
    }
    if (AutoTranslate() && parent()) Babelfish()->TranslateComponent(parent());
}
