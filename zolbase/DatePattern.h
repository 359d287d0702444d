#pragma once
// Pieces shared by the two date/time pattern formatters (the axis labels and the numeric
// read-out): reading codes out of a pattern such as "dd/mm/yyyy hh:nn am/pm" and writing
// zero-padded numbers. Codes are matched without regard to case; text in single or double
// quotes is literal.

#include <QLatin1StringView>
#include <QString>
#include <initializer_list>

// Appends n with at least digits digits, zero-padded; a negative n gets its sign before the
// padding ("-05").
void AppendPaddedNumber(QString& out, long long n, int digits);

// Length of the run of the letter lowerCase at position i of s, in either case.
int PatternRunLength(const QString& s, qsizetype i, QChar lowerCase);

// Whether s holds what at position i, in either case.
bool PatternCodeAt(const QString& s, qsizetype i, QLatin1StringView what);

// Whether any of codes stands in pattern outside quotes (e.g. an am/pm code that asks for a
// 12-hour clock).
bool PatternHasCode(const QString& pattern, std::initializer_list<QLatin1StringView> codes);
