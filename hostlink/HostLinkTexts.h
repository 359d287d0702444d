#pragma once
// The texts of the host link's messages for the user: the errors it raises, the warnings it
// writes on the error output, and the reasons of failed system calls that they quote. Each one
// is a translation key, the English text with <%1%>, <%2%>, ... for the values it names. The
// program hands in its language file's texts once at its start (SetHostLinkTexts), so that
// these messages speak the language of its other messages; without them they are English, with
// the values filled in.
//
// Messages that only a developer reads (the protocol's faults in detail, a wrong parameter
// index) are not among them and stay English.

#include "LanguageFiles.h"

#include <QString>
#include <QStringList>

enum THostLinkMessage : int {
    hlmNoHost,                // no courseware host runs
    hlmNoMessageWindow,       // the client has no message window for the host
    hlmCannotCreateDirectory, // <%1%> the per-user directory, <%2%> the reason
    hlmCannotExamineDirectory,
    hlmDirectoryNotADirectory,
    hlmDirectoryOfAnotherUser,
    hlmDirectoryOpenToOthers, // <%2%> the directory's mode, four octal digits
    hlmPathTooLong,           // <%1%> a message window's socket path
    hlmCannotCreateSocket,    // <%1%> the reason
    hlmCannotBindSocket,      // <%1%> the socket path, <%2%> the reason
    hlmCannotListen,
    hlmCannotWriteNamingFile,
    hlmRunningWithoutLink,          // <%1%> why there is no message window
    hlmRunningWithoutMessageWindow, // <%1%> why the message window could not be made
    hlmCannotOpenLock,              // <%1%> the lock file, <%2%> the reason
    hlmCannotLock,
    hlmCannotWriteInstanceRecord, // <%1%> the reason
    hlmHostNamedNoLanguageFile,   // <%1%> what went wrong
    hlmHostSentNoLanguageFile,    // <%1%> the file, <%2%> what went wrong
    hlmCount
};

// The key of a message: its English text with its placeholders.
QString HostLinkMessageKey(THostLinkMessage message);
// The message as shown, in the program's language, with its values.
QString HostLinkText(THostLinkMessage message, const QStringList& args = {});

// The texts the messages are shown in, for the whole process; empty texts give English.
void SetHostLinkTexts(TMessageTexts texts);

// The reason of a failed system call (an errno value) as shown. The usual reasons why a file or
// a directory cannot be made or written have keys of their own (SystemErrorKeys), shown in the
// program's language; any other reason is the system's text. Usable before the toolkit starts.
QString SystemErrorText(int error);
// Those keys: the system's English texts, "Permission denied", "No such file or directory", ...
QStringList SystemErrorKeys();
