#pragma once
// The host link client component: the non-visual component a simulation window places on itself
// to take part in a courseware environment, or to run on its own.
//
// It owns the translation engine and translates its owner window once the window is built; it
// keeps the command-line parameters; it lets only one instance of the program run and hands the
// parameters of a second start to the first instance; it announces itself to the courseware
// host and says goodbye on exit; and it offers the host requests as operations.
//
// Life cycle (what the owner does):
//   auto* demon = new TkdbDemonClient(ownerWindow);   // parameters read, message window made
//   demon->BeginLoading();
//   demon->SetAutoTranslate(true); ... SetUseQuorvelServer(false);   // stored order
//   ... build the rest of the window ...
//   demon->Loaded();   // connect, language file + translation, single-instance check
// Loaded may end the process (second start, exit code 0) and may throw EDidacto (courseware
// mode without a host). A host that is found but answers late or not at all never fails it:
// every wait is bounded, and a request that got no reply leaves its step undone (no language
// file: the texts stay untranslated). Destroying the component (with its owner, or after an
// accepted quit message from the host) says goodbye to the host, writes the new language file when
// AutoCreateItlFile is set, and asks the application to end its event loop. Hold the component
// through a QPointer: an accepted quit deletes it (deferred, never inside a running send).
//
// Platform mappings:
// - Message window: a socket in the per-user directory (MessageWindow.h). When that directory
//   cannot be used, the client prints one line on stderr and runs without a message window and
//   without the single-instance check; every request then behaves as if no host runs.
// - Named mutex "DX_<executable file name>": flock() on a lock file of that name in the per-user
//   directory. The kernel releases it when the process ends, so a crash (even kill -9) leaves no
//   stale lock. The lock file also records the holder's message window, which is how a second
//   start finds the first instance without a host.
// - Executable path: QCoreApplication::applicationFilePath(); application title:
//   QGuiApplication::applicationDisplayName() (the application name unless a display name is
//   set).

#include "DidactoLink.h"
#include "platform/Component.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class TBabelfish2000;

// The component's data, life cycle and receive path. The requests are left to TkdbDemonClient.
// (It is a QObject through TDidactoLink, the party of the link that sends and receives.)
class TkdbCustomDemon : public TDidactoLink, public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool AutoTranslate READ AutoTranslate WRITE SetAutoTranslate)
    Q_PROPERTY(bool AutoCreateItlFile READ AutoCreateItlFile WRITE SetAutoCreateItlFile)
    Q_PROPERTY(bool MultiStart READ MultiStart WRITE SetMultiStart)
    Q_PROPERTY(bool UseQuorvelServer READ UseQuorvelServer WRITE SetUseQuorvelServer)

public:
    // Reads the parameters, looks for the host window and creates the own message window.
    explicit TkdbCustomDemon(QObject* owner);
    // Releases the replies, the message window, the lock and the translation engine (which then
    // writes its new language file when AutoCreateItlFile is set), and asks the application to
    // end its event loop.
    ~TkdbCustomDemon() override;

    // ---- Published properties -----------------------------------------------------------------
    // Translate the owner window at Loaded (true after creation).
    bool AutoTranslate() const { return fAutoTranslate; }
    void SetAutoTranslate(bool v) { fAutoTranslate = v; }
    // The engine's flag: collect missing texts and write them to a new language file at the end.
    bool AutoCreateItlFile() const;
    void SetAutoCreateItlFile(bool v);
    // Allow several instances: no single-instance lock is taken or tested (false after creation).
    bool MultiStart() const { return fMultiStart; }
    void SetMultiStart(bool v) { fMultiStart = v; }
    // Work inside a courseware host: announce to it, take the language file from it, ask it for
    // environment values (true after creation).
    bool UseQuorvelServer() const { return fUseQuorvelServer; }
    void SetUseQuorvelServer(bool v) { fUseQuorvelServer = v; }

    // Inherited fields and events (DidactoLink.h): ServerEntity, OwnEntity, Replies, Params,
    // ServerDown, OnGotAMessage, OnQuitMsgReceived, OnParamsChange.

    // The translation engine, owned; created with an empty AppName.
    TBabelfish2000* Babelfish() const { return fBabelfish.get(); }

    // Number of kept parameters without the program path: Params count - 1.
    int ParamCount() const;
    // 0: the executable path (also after forwarded parameters replaced Params); 1..ParamCount:
    // Params[i]; anything else raises EDidacto "Illegal \"ParamStr\" parameter: <i>".
    QString ParamStr(int i) const;

    // ---- Virtual operations (implemented by TkdbDemonClient) ------------------------------------
    virtual QString GetWindowClassName() = 0;
    virtual QString GetWindowName() = 0;
    // MSG_FIND_ENTITY by application title / by window handle; null when none. The caller owns it.
    virtual std::unique_ptr<TEntity> FindEntityByTitle(const QString& title) = 0;
    virtual std::unique_ptr<TEntity> FindEntityByHandle(uint32_t handle) = 0;
    // Asks the host to start a program; returns its process id, or with `wait` its exit code.
    virtual int ExecuteProgram(const QString& fileName, const QString& parameters, bool wait,
                               int32_t option) = 0;
    // A file from the host, positioned at 0; null when the host has none.
    virtual std::unique_ptr<TMemoryStream> GetFileStream(const QString& fileName) = 0;
    virtual QString MapFileName(const QString& name) = 0;
    virtual QString QueryString(const QString& s) = 0;
    virtual QString GetEnvValue(const QString& name) = 0;

    // End of loading: the single-instance check (skipped with MultiStart), then the component
    // base's own loaded handling. Nothing happens in design state.
    void Loaded() override;

    // True while the component has a message window (false when the per-user directory could not
    // be used).
    bool HasMessageWindow() const { return Window() != nullptr; }
    // True while this instance holds the single-instance lock.
    bool HoldsInstanceLock() const { return fLockFd >= 0; }

    // ---- Process-wide settings ----------------------------------------------------------------
    // The language of the language file read at Loaded: "de" reads NAME.de.itl (NAME.itl when
    // that is missing); empty (the default) follows the desktop's language, then NAME.itl. Set
    // by the program before its window is built (see LanguageFiles.h).
    static void SetLanguageCode(const QString& code);
    static QString LanguageCode();

    // The executable path the component works with; empty (the default) means
    // QCoreApplication::applicationFilePath(). For tests and programs that embed the component.
    static void SetExecutablePath(const QString& path);
    static QString ExecutablePath();
    // The command line the component reads (program path first); empty (the default) means
    // QCoreApplication::arguments(). For tests.
    static void SetCommandLine(const QStringList& arguments);
    static QStringList CommandLine();
    // The application title the component announces and looks for:
    // QGuiApplication::applicationDisplayName(), or the application name without a GUI.
    static QString ApplicationTitle();

    // What "end the process at once with exit code 0" does for a second start. The default
    // flushes the standard streams and calls _exit(0): nothing of this process has been written
    // yet, so no file is left half-written. Tests put a recorder here; when the hook returns,
    // Loaded returns without any further start-up step. An empty function restores the default.
    using TExitProcessHook = std::function<void(int exitCode)>;
    static void SetExitProcessHook(TExitProcessHook hook);
    // What "ask the application to end its event loop" does at destruction. The default calls
    // QCoreApplication::exit(0) (queued when no event loop runs yet). Tests put a recorder here.
    // An empty function restores the default.
    using TEndApplicationHook = std::function<void()>;
    static void SetEndApplicationHook(TEndApplicationHook hook);

protected:
    // Creation steps that need the derived class's window class and title: creates the hidden
    // message window and fills OwnEntity. Called by the derived constructor. When the per-user
    // directory or the window cannot be used, prints one line on stderr and leaves the component
    // without a message window.
    void CreateMessageWindow();
    // Called by a second start right before the process ends (the client says goodbye to a host
    // it announced itself to).
    virtual void BeforeExitProcess() {}
    // Fills Params from the command line, leaving out parameters that begin with
    // "/serverhandle=" (case-sensitive).
    void ReadParams();
    // Ends the process through the exit hook (for a second start).
    void ExitProcess(int exitCode);

    // The lock file's path for this executable ("<per-user dir>/DX_<file name>"); empty when the
    // per-user directory cannot be used.
    QString InstanceLockPath() const;

private:
    // False when this start handed over to the running instance and the process was to end.
    bool CheckSingleInstance();
    // The first instance's message window as recorded in the lock file, or 0.
    uint32_t RecordedInstanceWindow(int fd) const;
    void WriteInstanceRecord();
    void ReleaseInstanceLock();

    std::unique_ptr<TBabelfish2000> fBabelfish;
    bool fAutoTranslate = true;
    bool fMultiStart = false;
    bool fUseQuorvelServer = true;
    int fLockFd = -1;
};

// The client side: its window class, the requests to the host, the announcement.
class TkdbDemonClient : public TkdbCustomDemon {
    Q_OBJECT
public:
    explicit TkdbDemonClient(QObject* owner);
    // Says goodbye to the host (MSG_UNREGISTER) unless ServerDown is set.
    ~TkdbDemonClient() override;

    // "ThisIsTheDidactoClientComponentWindowClass".
    QString GetWindowClassName() override;
    // Empty.
    QString GetWindowName() override;
    std::unique_ptr<TEntity> FindEntityByTitle(const QString& title) override;
    std::unique_ptr<TEntity> FindEntityByHandle(uint32_t handle) override;
    // Raises EDidacto "Could not execute \"<file>.\"" when the host reports process id 0 or the
    // process cannot be waited for. With `wait`, blocks until the program ends (pidfd_open and
    // poll) and returns its exit code when this process is its parent (128 + the signal number
    // when a signal ended it); Linux gives the exit code of another process's child to nobody
    // else, so the result is then -1. A program that has already ended before it could be
    // watched also gives -1.
    int ExecuteProgram(const QString& fileName, const QString& parameters, bool wait,
                       int32_t option) override;
    std::unique_ptr<TMemoryStream> GetFileStream(const QString& fileName) override;
    QString MapFileName(const QString& name) override;
    QString QueryString(const QString& s) override;
    // With UseQuorvelServer the host's answer. Without, answered here: "QuorvelWorkArea" and
    // "QuorvelHomeDir" (exact case) give the executable's directory ending in "/", any other
    // name the empty string.
    QString GetEnvValue(const QString& name) override;

    // Connect (MSG_REGISTER when UseQuorvelServer is set; EDidacto "Didacto server application
    // is not running" without a host), load the language file and translate the owner, then the
    // single-instance check. With a host the language file is asked for by the name the host
    // maps the executable to (MapFileName): that name's directory, its file name without the
    // extension, and ".itl" ("/srv/course/sim.exe" gives "/srv/course/sim.itl", or
    // "/srv/course/sim.de.itl" first for the chosen language).
    void Loaded() override;

protected:
    void BeforeExitProcess() override;

private:
    void Connect();
    void LoadTranslation();
    // Sends a request to the host and returns the reply, read from position 0.
    TDidactoMessageStream Request(int32_t id, const std::function<void(TMemoryStream&)>& body);
    void Announce(int32_t id);
    // Sends to the host and waits, at most the platform's bound (TMessageWindow::SendTimeout).
    void SendToHost(TDidactoMessageStream& msg, TDidactoMessageStream* reply);

    bool fRegistered = false;
};
