#include "ItlFormat.h"

#include "platform/Win1252.h"

QList<TItlEntry> ParseItlText(const QString& text) {
    QList<TItlEntry> entries;
    qsizetype start = 0;
    for (;;) {
        const qsizetype terminator = text.indexOf(kItlTerminator, start);
        if (terminator < 0) break;
        // The entry's chunk runs from start up to the terminator (excluded).
        const QStringView chunk = QStringView(text).mid(start, terminator - start);
        const qsizetype open = chunk.indexOf(u'[');
        const qsizetype sep = chunk.indexOf(kItlSeparator);
        TItlEntry entry;
        if (sep >= 0) {
            const qsizetype keyStart = open >= 0 ? open + 1 : 0;
            // A "[" after the separator leaves an empty key.
            if (keyStart < sep) entry.Key = chunk.mid(keyStart, sep - keyStart).toString();
            entry.Value = chunk.mid(sep + kItlSeparator.size()).toString();
        } else {
            entry.Value = chunk.mid(1).toString();
        }
        entries.append(entry);
        start = terminator + kItlTerminator.size();
    }
    return entries;
}

QList<TItlEntry> ParseItlBytes(const QByteArray& bytes) {
    // Windows-1252 maps each byte to one character, so the delimiters stay where they were.
    return ParseItlText(DecodeWin1252(bytes));
}

QString FormatItlLine(const QString& key, const QString& value) {
    QString escaped = value;
    escaped.replace(u'\n', QStringLiteral("\\n"));
    return u'[' + key + kItlSeparator + escaped + kItlTerminator;
}

bool IsWritableItlEntry(const QString& key, const QString& value) {
    return !key.contains(kItlSeparator) && !key.contains(kItlTerminator) &&
           !value.contains(kItlTerminator);
}

QByteArray FormatItlFile(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += EncodeWin1252(line);
        bytes += "\r\n";
    }
    return bytes;
}
