#include "Babelfish.h"

#include "BabelfishError.h"
#include "ItlFile.h"
#include "ItlFormat.h"
#include "TextRules.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QSet>
#include <QtGlobal>
#include <utility>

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
    CheckItlFileSize(Bytes.size());
    // Counted first, so that the lists take exactly the room they need: a file of nothing but
    // terminators makes one (empty) entry per three bytes.
    const qsizetype count = CountItlEntries(Bytes);
    QStringList keys;
    QStringList values;
    keys.reserve(count);
    values.reserve(count);
    ForEachItlEntry(Bytes, [&](const QString& key, const QString& value) {
        keys.append(NormalizeKey(AsciiLower(key)));
        values.append(NormalizeValue(value, fAppName));
    });
    fKeys = std::move(keys);
    fValues = std::move(values);
}

QString TBabelfish2000::Translate(const QString& Key, const QStringList& Args) {
    const qsizetype index = fKeys.indexOf(AsciiLower(Key));
    if (index >= 0) {
        QString result = SubstituteArgs(fValues[index], Args);
        if (OnTranslate) OnTranslate(this, Key, result);
        return result;
    }
    if (fAutoCreateItlFile && IsWritableItlEntry(Key, Key) && !HoldsItlMarkup(Key)) {
        // A key the format cannot hold (one with "]=" or "|$$") would write a line that reads
        // back as a different entry, and one holding markup (a backslash and n, "<%APPNAME%>")
        // a different translation, so they are left out.
        const QString line = FormatItlLine(Key, Key);
        if (!fNewEntries.contains(line)) fNewEntries.append(line);
    }
    return SubstituteArgs(Key, Args);
}

void TBabelfish2000::WriteNewItlFile(const QString& path) const {
    WriteItlFile(path, NewItlFileLines());
}

QStringList TBabelfish2000::NewItlFileLines() const {
    // A missing key is left out when it reads back as the key of a loaded entry ("a  b" reads
    // as "a b", "EXIT" as "exit"): written first, it would shadow that entry's translation.
    const QSet<QString> loaded(fKeys.cbegin(), fKeys.cend());
    QStringList lines;
    for (const QString& line : fNewEntries) {
        const QList<TItlEntry> entry = ParseItlText(line);
        if (entry.size() == 1 && !loaded.contains(NormalizeKey(AsciiLower(entry[0].Key))))
            lines.append(line);
    }
    for (qsizetype i = 0; i < fKeys.size(); ++i)
        if (IsWritableItlEntry(fKeys[i], fValues[i]))
            lines.append(FormatItlLine(fKeys[i], fValues[i]));
    return lines;
}

QString TBabelfish2000::NewItlFileName() {
    const QString exe =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // Without the executable's name there is no file name; WriteItlFile reports that.
    return exe.isEmpty() ? QString() : ItlFileNameFor(exe);
}
