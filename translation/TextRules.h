#pragma once
// The text rules of the translation dictionary: how keys and values read from a language file
// are normalised, and how placeholders in a translation are filled in. Plain functions on
// QStrings that hold Windows-1252 text one character per byte.

#include <QString>
#include <QStringList>

// Lower-cases only the letters A to Z. Language files are compared byte by byte, so accented
// letters keep their case (no locale rules).
QString AsciiLower(const QString& text);

// Replaces every occurrence of pattern in text, left to right. The search goes on directly after
// each inserted replacement, so a replacement that contains the pattern is never replaced again.
// With ignoreCase, text and pattern are compared after AsciiLower. An empty pattern changes
// nothing.
QString ReplaceText(const QString& text, const QString& pattern, const QString& replacement,
                    bool ignoreCase);

// A key as read from a language file (already lower-cased): line breaks and tabs become spaces,
// runs of spaces collapse to one, leading spaces go. Trailing spaces stay, since a caller's key
// may end in one.
QString NormalizeKey(const QString& key);

// True when text holds something a language file reads as markup rather than as text: a
// carriage return, a backslash followed by a lower-case n, the terminator "|$$" or the
// placeholder "<%APPNAME%>" (any letter case). Such a text cannot be written as a value and read
// back unchanged.
bool HoldsItlMarkup(const QString& text);

// A value as read from a language file: line breaks in the file become spaces, the sequence
// backslash + lower-case n becomes a line feed, and "<%APPNAME%>" (any letter case) becomes
// appName. When filling in appName would make markup (HoldsItlMarkup) out of the text around
// it, or out of appName itself, the placeholders stay as written instead, so that every value
// can be written to a new language file and read back to the same text.
QString NormalizeValue(const QString& value, const QString& appName);

// Fills argument placeholders: "<%1%>" is args[0], "<%2%>" is args[1] and so on. The number is
// plain decimal without leading zeros; placeholders without a matching argument stay as written.
// Argument texts are inserted as they are and never searched for placeholders themselves.
QString SubstituteArgs(const QString& text, const QStringList& args);
