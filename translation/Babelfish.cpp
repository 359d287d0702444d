#include "Babelfish.h"

#include "BabelfishError.h"
#include "ItlFile.h"
#include "ItlFormat.h"
#include "TextRules.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QtGlobal>

TBabelfish2000::TBabelfish2000(const QString& AppName) : fAppName(AppName) {}

TBabelfish2000::~TBabelfish2000() {
    if (!fAutoCreateItlFile) return;
    try {
        WriteNewItlFile(NewItlFileName());
    } catch (const std::exception& e) {
        // Runs while the program shuts down: nobody is left to show a dialogue, and an exception
        // must not leave a destructor.
        qWarning("%s", e.what());
    }
}

void TBabelfish2000::LoadFromStream(QIODevice& Stream) {
    fKeys.clear();
    fValues.clear();
    LoadFromStream(ReadItlStream(Stream));
}

void TBabelfish2000::LoadFromStream(const QByteArray& Bytes) {
    fKeys.clear();
    fValues.clear();
    for (const TItlEntry& entry : ParseItlBytes(Bytes)) {
        fKeys.append(NormalizeKey(AsciiLower(entry.Key)));
        fValues.append(NormalizeValue(entry.Value, fAppName));
    }
}

QString TBabelfish2000::Translate(const QString& Key, const QStringList& Args) {
    const qsizetype index = fKeys.indexOf(AsciiLower(Key));
    if (index >= 0) {
        QString result = SubstituteArgs(fValues[index], Args);
        if (OnTranslate) OnTranslate(this, Key, result);
        return result;
    }
    if (fAutoCreateItlFile && IsWritableItlEntry(Key, Key)) {
        // A key the format cannot hold (one with "]=" or "|$$") would write a line that reads
        // back as a different entry, so it is left out.
        const QString line = FormatItlLine(Key, Key);
        if (!fNewEntries.contains(line)) fNewEntries.append(line);
    }
    return SubstituteArgs(Key, Args);
}

void TBabelfish2000::WriteNewItlFile(const QString& path) const {
    QStringList lines = fNewEntries;
    for (qsizetype i = 0; i < fKeys.size(); ++i)
        if (IsWritableItlEntry(fKeys[i], fValues[i]))
            lines.append(FormatItlLine(fKeys[i], fValues[i]));
    WriteItlFile(path, lines);
}

QString TBabelfish2000::NewItlFileName() {
    const QString exe =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // Without the executable's name there is no file name; WriteItlFile reports that.
    return exe.isEmpty() ? QString() : ItlFileNameFor(exe);
}
