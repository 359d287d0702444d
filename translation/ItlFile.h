#pragma once
// Language files on disk: their names, reading one from a stream, and writing a new one.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QIODevice;

// The language file's name for a program: the executable's file name without its directory,
// with its extension replaced by ".itl", or ".itl" appended when it has none
// ("/opt/st/sampling-theorem" gives "sampling-theorem.itl", "demo.exe" gives "demo.itl").
QString ItlFileNameFor(const QString& executablePath);

// The language file beside the executable: its directory plus ItlFileNameFor.
QString ItlPathBeside(const QString& executablePath);

// The largest language file that is read: 1 MiB. A language file holds the texts of one
// program's windows, a few kilobytes; the limit keeps a wrong or hostile file from taking the
// program's memory (a dictionary needs up to about twenty times the size of its file).
inline constexpr qint64 kMaxItlFileSize = qint64(1) << 20;

// Throws EZOLBabelfishError saying that the language file is too large when size exceeds
// kMaxItlFileSize.
void CheckItlFileSize(qint64 size);

// The whole content of a readable stream, from position 0 (a sequential device is read from
// where it stands). The stream is left at its end, or where reading stopped on an error. Throws
// EZOLBabelfishError when the stream is not readable, a read fails or it holds more than
// kMaxItlFileSize bytes; no more than that is ever read.
QByteArray ReadItlStream(QIODevice& stream);

// Writes the lines as a language file (FormatItlFile), replacing any file of that name. The
// bytes go to a temporary file beside it that replaces the old file only when complete, so a
// failure leaves the old file as it was. Throws EZOLBabelfishError naming the file and the
// reason when the file cannot be written.
void WriteItlFile(const QString& path, const QStringList& lines);
