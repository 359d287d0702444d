// didacto-host: owns the courseware host window, answers requests from a directory of files and
// a table of environment values, and sends quit messages on command.
//
//   didacto-host [--suffix S] [--files DIR] [--env NAME=VALUE]... [--allow-execute]
//                [--map NAME=MAPPED]... [--delay MESSAGE=MS]...
//
// --map makes a file-name mapping answer MAPPED for a name whose file-name part is NAME (as
// a course that knows a program by another name). --delay makes the host slow: it takes MS
// milliseconds over every message MESSAGE (register, unregister, find, execute, get-file, map,
// query, env) before it handles it.
//
// It prints "ready <handle>" once the window exists and one line per event afterwards. Commands
// on standard input, one per line: "quit" or "quit 1" (MSG_QUIT to every registered client with
// ServerDown 0 or 1), "clients" (lists them), "exit". End of input also exits.

#include "hostlink/DidactoHost.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {
void Print(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The message numbers by the words the host's event lines use for them; 0 for another word.
int32_t MessageNumber(const QString& word) {
    static const QHash<QString, int32_t> numbers{
        {QStringLiteral("register"), MSG_REGISTER},  {QStringLiteral("unregister"), MSG_UNREGISTER},
        {QStringLiteral("find"), MSG_FIND_ENTITY},   {QStringLiteral("execute"), MSG_EXECUTE},
        {QStringLiteral("get-file"), MSG_GET_FILE},  {QStringLiteral("map"), MSG_MAP_FILE_NAME},
        {QStringLiteral("query"), MSG_QUERY_STRING}, {QStringLiteral("env"), MSG_GET_ENV_VALUE},
    };
    return numbers.value(word, 0);
}

// NAME=VALUE with a non-empty NAME; false otherwise.
bool SplitPair(const QString& pair, QString& name, QString& value) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    if (eq <= 0) return false;
    name = pair.left(eq);
    value = pair.mid(eq + 1);
    return true;
}

int Usage(const char* option, const QString& value, const char* form) {
    std::fprintf(stderr, "didacto-host: %s needs %s, not \"%s\"\n", option, form,
                 qPrintable(value));
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("didacto-host"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Courseware host stand-in for the host link."));
    parser.addHelpOption();
    const QCommandLineOption suffix(QStringLiteral("suffix"),
                                    QStringLiteral("Host window suffix (default: none)."),
                                    QStringLiteral("S"));
    const QCommandLineOption files(QStringLiteral("files"),
                                   QStringLiteral("Directory of the files the host serves."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption env(QStringLiteral("env"),
                                 QStringLiteral("An environment value the host answers."),
                                 QStringLiteral("NAME=VALUE"));
    const QCommandLineOption execute(QStringLiteral("allow-execute"),
                                     QStringLiteral("Start programs that clients ask for."));
    const QCommandLineOption map(QStringLiteral("map"),
                                 QStringLiteral("Answer MAPPED when a client maps the name NAME."),
                                 QStringLiteral("NAME=MAPPED"));
    const QCommandLineOption delay(
        QStringLiteral("delay"),
        QStringLiteral("Take MS milliseconds over every message MESSAGE (register, find, map, "
                       "get-file, env, ...) before handling it."),
        QStringLiteral("MESSAGE=MS"));
    parser.addOptions({suffix, files, env, execute, map, delay});
    parser.process(app);

    std::unique_ptr<TDidactoHost> host;
    try {
        host = std::make_unique<TDidactoHost>(parser.value(suffix));
    } catch (const EDidacto& e) {
        std::fprintf(stderr, "didacto-host: %s\n", qPrintable(e.Message()));
        return 1;
    }
    host->FilesDirectory = parser.value(files);
    host->AllowExecute = parser.isSet(execute);
    QString name, value;
    for (const QString& pair : parser.values(env)) {
        if (!SplitPair(pair, name, value)) return Usage("--env", pair, "NAME=VALUE");
        host->Environment.insert(name, value);
    }
    for (const QString& pair : parser.values(map)) {
        if (!SplitPair(pair, name, value) || value.isEmpty())
            return Usage("--map", pair, "NAME=MAPPED");
        host->MappedNames.insert(name, value);
    }
    for (const QString& pair : parser.values(delay)) {
        bool ok = false;
        const int ms = SplitPair(pair, name, value) ? value.toInt(&ok) : 0;
        if (!ok || ms < 0 || MessageNumber(name) == 0)
            return Usage("--delay", pair, "MESSAGE=MS with a message word and milliseconds");
        host->Delays.insert(MessageNumber(name), ms);
    }
    QObject::connect(host.get(), &TDidactoHost::Event, &Print);
    QObject::connect(host.get(), &TDidactoLink::ReceiveError,
                     [](const QString& m) { Print(QStringLiteral("error ") + m); });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buf, n);
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QStringList words =
                QString::fromUtf8(pending.left(nl)).simplified().split(QLatin1Char(' '));
            pending.remove(0, nl + 1);
            const QString& cmd = words.first();
            if (cmd == QLatin1String("quit")) {
                try {
                    host->SendQuit(words.value(1) == QLatin1String("1"));
                } catch (const EDidacto& e) {
                    Print(QStringLiteral("error ") + e.Message());
                }
            } else if (cmd == QLatin1String("clients")) {
                for (const TDidactoHost::TClient& c : host->Clients())
                    Print(QStringLiteral("client %1 %2 %3").arg(c.Handle).arg(c.ExeName, c.Title));
                Print(QStringLiteral("clients %1").arg(host->Clients().size()));
            } else if (cmd == QLatin1String("exit")) {
                QCoreApplication::quit();
            } else if (!cmd.isEmpty()) {
                Print(QStringLiteral("error unknown command \"%1\"").arg(cmd));
            }
        }
    });

    Print(QStringLiteral("ready %1").arg(host->OwnEntity.Handle));
    return QCoreApplication::exec();
}
