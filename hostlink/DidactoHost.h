#pragma once
// A small courseware host: it owns the host window, keeps the parties that announced themselves,
// and answers requests from a directory of files and a table of environment values. The host
// program in tools/ wraps it; tests run it in-process.
//
// Answers:
// - MSG_REGISTER / MSG_UNREGISTER: the party is added to / removed from the list of clients.
// - MSG_FIND_ENTITY: the record of a registered party by window handle or by application title
//   (exact), or an empty body.
// - MSG_MAP_FILE_NAME: the file-name part of the name (or the name MappedNames gives for it),
//   placed in the files directory; without one, the name with that part replaced.
// - MSG_GET_FILE: the file's bytes when the name lies inside the files directory (after
//   resolving "..", links and relative parts; a relative name is taken from that directory);
//   "not found" for anything else, so a request cannot read files elsewhere.
// - MSG_GET_ENV_VALUE: the value from the table, or the empty string.
// - MSG_QUERY_STRING: the string itself.
// - MSG_EXECUTE: 0 (not started) unless starting programs is allowed; then the process id of the
//   detached program, or 0 when it could not be started.

#include "DidactoLink.h"

#include <QHash>
#include <QString>
#include <vector>

class TDidactoHost : public TDidactoLink {
    Q_OBJECT
public:
    // The host window for `suffix`; EDidacto when it cannot be created.
    explicit TDidactoHost(const QString& suffix, QObject* parent = nullptr);

    QString FilesDirectory;              // empty: no files
    QHash<QString, QString> Environment; // MSG_GET_ENV_VALUE answers
    bool AllowExecute = false;
    // MSG_MAP_FILE_NAME answers another name for these file-name parts (an executable's name
    // as the client has it -> the name the course knows the program by).
    QHash<QString, QString> MappedNames;
    // A slow host: its window procedure takes this long (ms) over a message of this number
    // before it handles it; the sender's wait may run out meanwhile.
    QHash<int32_t, int> Delays;

    struct TClient {
        uint32_t Handle = 0;
        uint32_t MutexHandle = 0;
        QString ExeName;
        QString Title;
    };
    const std::vector<TClient>& Clients() const { return fClients; }

    // Sends MSG_QUIT with this ServerDown byte to every registered client; returns how many
    // received it.
    int SendQuit(bool serverDown);

    void HandleMessage(std::unique_ptr<TDidactoMessageStream> msg) override;

signals:
    // One line per event, for a log or a test: "register <handle> <title>", "get-file <name> ...",
    // "slow <message number> <ms>" before a delay.
    void Event(const QString& line);

private:
    QByteArray Answer(TDidactoMessageStream& msg);
    std::optional<QByteArray> ReadServedFile(const QString& name) const;

    std::vector<TClient> fClients;
};
