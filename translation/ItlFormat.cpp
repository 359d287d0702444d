/*
 * Splits language text or raw bytes into key/value entries, and builds lines and whole files. One
 * template, SplitEntries, serves both QString and Windows-1252 bytes. Only each entry's key and
 * value are decoded, through the matching ToQString overload. ParseItlText and ForEachItlEntry
 * differ only in the view type and the delimiter literals they pass. FormatItlLine builds one
 * line, and FormatItlFile encodes the lines and ends each with CR LF.
 */
#include "ItlFormat.h"

#include "platform/Win1252.h"

#include <QByteArrayView>
#include <QStringView>
#include <algorithm>

namespace {

QString ToQString(QStringView text) {
    return text.toString();
}

QString ToQString(QByteArrayView bytes) {
    // Each byte decodes to exactly one character, so the string is sized up front and filled in
    // place.
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = Win1252ToChar(static_cast<unsigned char>(bytes[i]));
    return s;
}

// The splitting rules, shared by decoded text and raw bytes: every delimiter is plain ASCII, and
// Windows-1252 maps each byte to one character, so both give the same entries.
template <typename View, typename Visit>
void SplitEntries(View text, View terminator, View separator, typename View::value_type open,
                  Visit&& visit) {
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(terminator, start);
        if (end < 0) break;
        // The entry's chunk runs from start up to the terminator (excluded).
        const View chunk = text.sliced(start, end - start);
        const qsizetype bracket = chunk.indexOf(open);
        const qsizetype sep = chunk.indexOf(separator);
        if (sep >= 0) {
            // For the chunk "\r\n[ok]=Fine", bracket is 2 and sep is 5, so keyStart is 3: the key
            // is "ok" and the value is "Fine".
            const qsizetype keyStart = bracket >= 0 ? bracket + 1 : 0;
            // A "[" after the separator leaves an empty key.
            visit(keyStart < sep ? ToQString(chunk.sliced(keyStart, sep - keyStart)) : QString(),
                  ToQString(chunk.sliced(sep + separator.size())));
        } else {
            // Without a separator, the first character (normally the "[") is dropped. The min
            // keeps an empty chunk, as between "|$$|$$", from slicing past its end.
            visit(QString(), ToQString(chunk.sliced(std::min<qsizetype>(1, chunk.size()))));
        }
        // Text after the last terminator never reaches visit, because indexOf then returns -1.
        start = end + terminator.size();
    }
}

} // namespace

QList<TItlEntry> ParseItlText(const QString& text) {
    QList<TItlEntry> entries;
    SplitEntries(QStringView(text), QStringView(kItlTerminator), QStringView(kItlSeparator),
                 QChar(u'['), [&](const QString& key, const QString& value) {
                     entries.append({key, value});
                 });
    return entries;
}

QList<TItlEntry> ParseItlBytes(const QByteArray& bytes) {
    QList<TItlEntry> entries;
    // Each terminator yields exactly one entry, so the count is exact.
    entries.reserve(CountItlEntries(bytes));
    ForEachItlEntry(bytes, [&](const QString& key, const QString& value) {
        entries.append({key, value});
    });
    return entries;
}

void ForEachItlEntry(const QByteArray& bytes,
                     const std::function<void(const QString& key, const QString& value)>& visit) {
    SplitEntries(QByteArrayView(bytes), QByteArrayView("|$$"), QByteArrayView("]="), '[', visit);
}

qsizetype CountItlEntries(const QByteArray& bytes) {
    return bytes.count("|$$");
}

QString FormatItlLine(const QString& key, const QString& value) {
    QString escaped = value;
    // Only line feeds are escaped; a carriage return is written as it stands.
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
        // Every line gets CR LF, the last one included.
        bytes += "\r\n";
    }
    return bytes;
}
