// didacto-client: a small program with a host link client, for trying the courseware link by
// hand and for the multi-process tests. Its window holds a few marked texts ("BF_") that the
// client translates at start-up.
//
//   didacto-client [--title T] [--multi-start] [--host] [--auto-create-itl] [--language CODE]
//                  [--refuse-quit] [--send-timeout MS] [--] [PARAMETER]...
//
// --host sets UseQuorvelServer (announce to the host, language file from it); --auto-create-itl
// sets AutoCreateItlFile through the client (the untranslated texts are written to
// didacto-client.itl in the current directory when the client goes); --send-timeout bounds each
// wait for a peer at MS milliseconds instead of the platform's bound. Everything not
// recognised is an ordinary parameter and ends up in Params, "/serverhandle=..." included
// (which the client itself leaves out).
//
// Standard output, one line per event:
//   "started <window handle>"             after Loaded (the single-instance lock is taken)
//   "texts <title>|<label>|<button>"      the owner's texts after the translation
//   "params <n> <p1>|<p2>|..."            OnParamsChange (n = ParamCount)
//   "quit <serverDown> <allowed>"         OnQuitMsgReceived
//   "message <id> <body size>"            OnGotAMessage
//   "error <text>"                        an exception from Loaded or a command
//   "exit <code>"                         the event loop ended
// Commands on standard input, one per line:
//   "env NAME", "map NAME", "file NAME", "query S", "find-title T", "find-handle H",
//   "execute FILE [PARAMS]", "execute-wait FILE [PARAMS]", "param I", "texts", "close".
// End of input closes the window.

#include "hostlink/DemonClient.h"
#include "hostlink/LanguageFiles.h"
#include "translation/Babelfish.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {
void Print(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

struct Options {
    QString title = QStringLiteral("Didacto Client");
    QString language;
    bool multiStart = false;
    bool host = false;
    bool autoCreateItl = false;
    bool refuseQuit = false;
    int sendTimeout = 0; // 0: the platform's bound
};

Options ParseOptions(const QStringList& args) {
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--")) break;
        if (a == QLatin1String("--title") && i + 1 < args.size())
            o.title = args[++i];
        else if (a == QLatin1String("--language") && i + 1 < args.size())
            o.language = args[++i];
        else if (a == QLatin1String("--multi-start"))
            o.multiStart = true;
        else if (a == QLatin1String("--host"))
            o.host = true;
        else if (a == QLatin1String("--auto-create-itl"))
            o.autoCreateItl = true;
        else if (a == QLatin1String("--refuse-quit"))
            o.refuseQuit = true;
        else if (a == QLatin1String("--send-timeout") && i + 1 < args.size())
            o.sendTimeout = args[++i].toInt();
    }
    return o;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options = ParseOptions(QCoreApplication::arguments());
    QApplication::setApplicationName(options.title);
    if (options.sendTimeout > 0) TMessageWindow::SetSendTimeout(options.sendTimeout);
    if (!options.language.isEmpty()) {
        if (FindLanguageFile(QCoreApplication::applicationFilePath(), options.language).isEmpty()) {
            std::fprintf(stderr, "didacto-client: no language file for \"%s\"\n",
                         qPrintable(options.language));
            return 2;
        }
        TkdbCustomDemon::SetLanguageCode(options.language);
    }

    QWidget form;
    form.setObjectName(QStringLiteral("Form1"));
    form.setWindowTitle(QStringLiteral("BF_Sampling Theorem"));
    auto* label = new QLabel(QStringLiteral("BF_Show Sampling Points"), &form);
    label->setObjectName(QStringLiteral("Label1"));
    auto* button = new QPushButton(QStringLiteral("BF_Exit"), &form);
    button->setObjectName(QStringLiteral("BtnExit"));
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(label);
    layout->addWidget(button);
    const auto texts = [&] {
        return QStringLiteral("texts %1|%2|%3")
            .arg(form.windowTitle(), label->text(), button->text());
    };

    QPointer<TkdbDemonClient> demon;
    try {
        demon = new TkdbDemonClient(&form);
        demon->setObjectName(QStringLiteral("cliDemon"));
        demon->BeginLoading();
        demon->SetAutoTranslate(true);
        demon->SetAutoCreateItlFile(options.autoCreateItl);
        demon->SetMultiStart(options.multiStart);
        demon->SetUseQuorvelServer(options.host);
        demon->OnParamsChange = [&](QObject*) {
            Print(QStringLiteral("params %1 %2")
                      .arg(demon->ParamCount())
                      .arg(demon->Params.mid(1).join(QLatin1Char('|'))));
        };
        demon->OnQuitMsgReceived = [&](QObject*, bool serverDown, bool& allowQuit) {
            if (options.refuseQuit) allowQuit = false;
            Print(QStringLiteral("quit %1 %2").arg(serverDown ? 1 : 0).arg(allowQuit ? 1 : 0));
        };
        demon->OnGotAMessage = [&](QObject*, TDidactoMessageStream& msg) {
            Print(QStringLiteral("message %1 %2").arg(msg.MsgID).arg(msg.Size()));
        };
        demon->Loaded();
    } catch (const EZOLError& e) {
        Print(QStringLiteral("error ") + e.Message());
        return 1;
    }
    Print(QStringLiteral("started %1").arg(demon->OwnEntity.Handle));
    Print(texts());

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input.setEnabled(false);
            delete demon.data(); // ends the event loop
            return;
        }
        pending.append(buf, n);
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            const QString cmd = line.section(QLatin1Char(' '), 0, 0);
            const QString arg = line.section(QLatin1Char(' '), 1);
            if (!demon) {
                Print(QStringLiteral("error the client is gone"));
                continue;
            }
            try {
                if (cmd == QLatin1String("env")) {
                    Print(QStringLiteral("env ") + demon->GetEnvValue(arg));
                } else if (cmd == QLatin1String("map")) {
                    Print(QStringLiteral("map ") + demon->MapFileName(arg));
                } else if (cmd == QLatin1String("query")) {
                    Print(QStringLiteral("query ") + demon->QueryString(arg));
                } else if (cmd == QLatin1String("file")) {
                    std::unique_ptr<TMemoryStream> s = demon->GetFileStream(arg);
                    Print(s ? QStringLiteral("file %1 %2")
                                  .arg(s->Size())
                                  .arg(QString::fromLatin1(s->Bytes().toHex()))
                            : QStringLiteral("file none"));
                } else if (cmd == QLatin1String("find-title") ||
                           cmd == QLatin1String("find-handle")) {
                    std::unique_ptr<TEntity> e = cmd == QLatin1String("find-title")
                                                     ? demon->FindEntityByTitle(arg)
                                                     : demon->FindEntityByHandle(arg.toUInt());
                    Print(e ? QStringLiteral("found %1 %2|%3")
                                  .arg(e->Handle)
                                  .arg(e->ExeName, e->Title)
                            : QStringLiteral("found none"));
                } else if (cmd == QLatin1String("execute") ||
                           cmd == QLatin1String("execute-wait")) {
                    const QString file = arg.section(QLatin1Char(' '), 0, 0);
                    const QString params = arg.section(QLatin1Char(' '), 1);
                    Print(QStringLiteral("execute %1")
                              .arg(demon->ExecuteProgram(file, params,
                                                         cmd == QLatin1String("execute-wait"), 0)));
                } else if (cmd == QLatin1String("param")) {
                    Print(QStringLiteral("param ") + demon->ParamStr(arg.toInt()));
                } else if (cmd == QLatin1String("texts")) {
                    Print(texts());
                } else if (cmd == QLatin1String("close")) {
                    delete demon.data();
                } else if (!cmd.isEmpty()) {
                    Print(QStringLiteral("error unknown command \"%1\"").arg(cmd));
                }
            } catch (const EZOLError& e) {
                Print(QStringLiteral("error ") + e.Message());
            }
        }
    });

    const int code = QApplication::exec();
    Print(QStringLiteral("exit %1").arg(code));
    return code;
}
