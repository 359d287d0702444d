#pragma once
// The language file format (".itl"): a sequence of entries "[key]=value|$$", in Windows-1252.
// There is no header and no escape for the delimiters; text between one terminator and the next
// "[" (usually the line break) is skipped, and so is text after the last terminator. Keys end at
// the first "]=", values at the first "|$$", so a value may itself hold "[" and "]=".
//
// This file only splits and joins the text; NormalizeKey and NormalizeValue (TextRules.h) turn
// the raw parts into dictionary entries.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct TItlEntry {
    QString Key;   // as written between "[" and "]=", not yet normalised
    QString Value; // as written between "]=" and "|$$", not yet normalised
    bool operator==(const TItlEntry&) const = default;
};

inline const QString kItlTerminator = QStringLiteral("|$$");
inline const QString kItlSeparator = QStringLiteral("]=");

// Splits a decoded language file into its raw entries, in file order. Malformed entries are kept
// the way the format defines them: without "]=" the key is empty and the value runs from the
// second character of the entry to the terminator; without "[" the key starts at the beginning
// of the entry (after the previous terminator).
QList<TItlEntry> ParseItlText(const QString& text);

// The same for the bytes of a language file (Windows-1252).
QList<TItlEntry> ParseItlBytes(const QByteArray& bytes);

// Calls visit(key, value) for each raw entry of a language file's bytes, in file order, exactly
// as ParseItlBytes would list them. Only the texts of one entry exist at a time, so a caller that
// keeps them in its own storage needs no second copy of the whole file.
void ForEachItlEntry(const QByteArray& bytes,
                     const std::function<void(const QString& key, const QString& value)>& visit);

// The number of entries ParseItlBytes finds in the bytes (the number of terminators).
qsizetype CountItlEntries(const QByteArray& bytes);

// One line of a language file: "[" + key + "]=" + value + "|$$". Line feeds in the value are
// written as backslash + n, which the reader turns back into line feeds; a raw line feed would
// read back as a space.
QString FormatItlLine(const QString& key, const QString& value);

// True when the line reads back as exactly one entry with this key and value: the key holds
// neither "]=" nor "|$$" and the value no "|$$" (the format cannot escape them).
bool IsWritableItlEntry(const QString& key, const QString& value);

// The bytes of a language file holding these lines, each ended by CR LF, in Windows-1252.
// Characters outside the code page are written as '?'.
QByteArray FormatItlFile(const QStringList& lines);
