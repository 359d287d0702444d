/*
 * Turns each host link message and each common errno value into the text a user sees. The
 * messages' English keys sit in kKeys in enum order, and the process-wide TMessageTexts lives in a
 * function-local static that SetHostLinkTexts replaces. Every shown text goes through Shown, so a
 * call made before SetHostLinkTexts, or after it is given empty texts, yields English with the
 * values filled in.
 */
#include "HostLinkTexts.h"

#include "translation/TextRules.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// In the order of THostLinkMessage.
constexpr std::array<const char*, hlmCount> kKeys = {
    "Didacto server application is not running",
    "Could not create window handle",
    "Cannot create the host link directory <%1%>: <%2%>",
    "Cannot examine the host link directory <%1%>: <%2%>",
    "The host link directory <%1%> is not a directory",
    "The host link directory <%1%> belongs to another user; it must be owned by this user",
    "The host link directory <%1%> is open to other users (mode <%2%>); it must have mode 0700",
    "The host link path <%1%> is too long",
    "Cannot create a message window: <%1%>",
    "Cannot create the message window <%1%>: <%2%>",
    "Cannot listen on the message window <%1%>: <%2%>",
    "Cannot write the naming file <%1%>: <%2%>",
    "<%1%>; running without the courseware link and without the single-instance check",
    "Could not create window handle (<%1%>); running without the courseware link and without "
    "the single-instance check",
    "cannot open the instance lock <%1%>: <%2%>; running without the single-instance check",
    "cannot lock <%1%>: <%2%>; running without the single-instance check",
    "cannot write the instance record: <%1%>; a second start will not find this instance",
    "the courseware host did not name the language file (<%1%>); texts stay untranslated",
    "the courseware host did not send the language file <%1%> (<%2%>); texts stay untranslated",
};

// The reasons a user meets when a file or directory cannot be made or written, with the
// system's English texts as keys.
constexpr std::array<std::pair<int, const char*>, 10> kSystemErrors = {{
    {ENOENT, "No such file or directory"},
    {EACCES, "Permission denied"},
    {EPERM, "Operation not permitted"},
    {EROFS, "Read-only file system"},
    {ENOSPC, "No space left on device"},
    {EDQUOT, "Disk quota exceeded"},
    {ENOTDIR, "Not a directory"},
    {EISDIR, "Is a directory"},
    {EEXIST, "File exists"},
    {ENAMETOOLONG, "File name too long"},
}};

// A function-local static is built on its first call, so the texts exist whenever a message is
// first shown, even before the toolkit starts.
TMessageTexts& Texts() {
    static TMessageTexts texts;
    return texts;
}

// An empty std::function tests false; in that case the English key gets its arguments directly.
QString Shown(const QString& key, const QStringList& args) {
    return Texts() ? Texts()(key, args) : SubstituteArgs(key, args);
}

} // namespace

// A value outside 0..hlmCount-1, such as one cast from an int, gives an empty key instead of
// reading past kKeys.
QString HostLinkMessageKey(THostLinkMessage message) {
    if (message < 0 || message >= hlmCount) return QString();
    return QString::fromLatin1(kKeys[std::size_t(message)]);
}

QString HostLinkText(THostLinkMessage message, const QStringList& args) {
    return Shown(HostLinkMessageKey(message), args);
}

void SetHostLinkTexts(TMessageTexts texts) {
    Texts() = std::move(texts);
}

// The ten listed codes are translated through their English keys. Any other code uses strerror,
// decoded in the local 8-bit encoding. A null or empty system text becomes "error N", for example
// "error 42".
QString SystemErrorText(int error) {
    for (const auto& [code, key] : kSystemErrors)
        if (code == error) return Shown(QString::fromLatin1(key), {});
    const char* text = std::strerror(error);
    if (text == nullptr || *text == '\0') return QStringLiteral("error %1").arg(error);
    return QString::fromLocal8Bit(text);
}

// The keys come in the order of kSystemErrors and are left untranslated.
QStringList SystemErrorKeys() {
    QStringList keys;
    for (const auto& [code, key] : kSystemErrors) keys << QString::fromLatin1(key);
    return keys;
}
