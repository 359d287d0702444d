/*
 * Turns an executable path into the language file's name and path, reads a language file's bytes
 * from a device under a size limit, and writes one. ReadItlStream checks the size twice: once
 * before reading, for a device whose size is known, and again after every block, which is the only
 * check a sequential stream gets. WriteItlFile formats the lines with FormatItlFile and writes
 * them through QSaveFile. Every failure throws EZOLBabelfishError with the reason in its message.
 */
#include "ItlFile.h"

#include "BabelfishError.h"
#include "ItlFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <algorithm>

QString ItlFileNameFor(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName();
    // A dot at the very start belongs to a hidden file's name, not to an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    // The dot must be past the first character: "demo.exe" (dot 4) gives "demo.itl", ".hidden"
    // (dot 0) gives ".hidden.itl", and a name with no dot (-1) keeps its whole name.
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".itl");
}

QString ItlPathBeside(const QString& executablePath) {
    QString name = ItlFileNameFor(executablePath);
    // A path without a slash has no directory to join, so the bare name is returned and is read
    // relative to the current directory.
    if (!executablePath.contains(u'/')) return name;
    return QDir(QFileInfo(executablePath).path()).filePath(name);
}

void CheckItlFileSize(qint64 size) {
    if (size > kMaxItlFileSize)
        throw EZOLBabelfishError(
            QStringLiteral(
                "Could not read the language file: it holds %1 bytes or more, a language "
                "file may hold at most %2 bytes (1 MiB)")
                .arg(size)
                .arg(kMaxItlFileSize));
}

QByteArray ReadItlStream(QIODevice& stream) {
    if (!stream.isReadable())
        throw EZOLBabelfishError(QStringLiteral("Could not read the language file: the stream is "
                                                "not open for reading"));
    if (!stream.isSequential()) {
        if (!stream.seek(0))
            throw EZOLBabelfishError(
                QStringLiteral("Could not read the language file: %1").arg(stream.errorString()));
        // Refused before a byte is read when the size is known.
        CheckItlFileSize(stream.size());
    }
    QByteArray bytes;
    char block[65536];
    for (;;) {
        // One byte beyond the limit is enough to tell that a stream is too large.
        const qint64 room = kMaxItlFileSize + 1 - bytes.size();
        // With 1048576 bytes already read, room is 1, so at most one more byte is read;
        // CheckItlFileSize then throws at 1048577.
        const qint64 n = stream.read(block, std::min<qint64>(room, sizeof block));
        if (n < 0)
            throw EZOLBabelfishError(
                QStringLiteral("Could not read the language file: %1").arg(stream.errorString()));
        // A read of zero bytes marks the end of the data and ends the loop.
        if (n == 0) break;
        bytes.append(block, n);
        CheckItlFileSize(bytes.size());
    }
    return bytes;
}

void WriteItlFile(const QString& path, const QStringList& lines) {
    const auto fail = [&](const QString& reason) {
        return EZOLBabelfishError(
            QStringLiteral("Could not write the language file \"%1\": %2").arg(path, reason));
    };
    if (path.isEmpty()) throw fail(QStringLiteral("no file name"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw fail(file.errorString());
    const QByteArray bytes = FormatItlFile(lines);
    // A short write counts as a failure. Throwing before commit leaves the temporary file
    // uncommitted, so the old file is not replaced.
    if (file.write(bytes) != bytes.size()) throw fail(file.errorString());
    if (!file.commit()) throw fail(file.errorString());
}
