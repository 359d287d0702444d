#pragma once
// Language files on disk: their names, reading one from a stream, and writing a new one.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// The language file's name for a program: the executable's file name without its directory,
// with its extension replaced by ".itl", or ".itl" appended when it has none
// ("/opt/st/sampling-theorem" gives "sampling-theorem.itl", "demo.exe" gives "demo.itl").
QString ItlFileNameFor(const QString& executablePath);

// The language file beside the executable: its directory plus ItlFileNameFor.
QString ItlPathBeside(const QString& executablePath);

// The whole content of a readable stream, from position 0 (a sequential device is read from
// where it stands). The stream is left at its end. Throws EZOLBabelfishError when the stream is
// not readable or a read fails.
QByteArray ReadItlStream(QIODevice& stream);

// Writes the lines as a language file (FormatItlFile), replacing any file of that name. The
// bytes go to a temporary file beside it that replaces the old file only when complete, so a
// failure leaves the old file as it was. Throws EZOLBabelfishError naming the file and the
// reason when the file cannot be written.
void WriteItlFile(const QString& path, const QStringList& lines);
