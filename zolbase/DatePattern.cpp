/*
 * Implements the pattern helpers: padded numbers, runs of one code letter, case-insensitive
 * matching at a position, and a scan for codes outside quotes.
 */
#include "zolbase/DatePattern.h"

#include <cstdlib>

void AppendPaddedNumber(QString& out, long long n, int digits) {
    if (n < 0) out += QLatin1Char('-');
    // For n = -5 and digits 2 this gives "-05". Only the digits are padded, so the sign adds a
    // character.
    out += QString::number(std::llabs(n)).rightJustified(digits, QLatin1Char('0'));
}

int PatternRunLength(const QString& s, qsizetype i, QChar lowerCase) {
    int n = 0;
    while (i + n < s.size() && s[i + n].toLower() == lowerCase) ++n;
    return n;
}

bool PatternCodeAt(const QString& s, qsizetype i, QLatin1StringView what) {
    return QStringView(s).mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

bool PatternHasCode(const QString& pattern, std::initializer_list<QLatin1StringView> codes) {
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Only the same quote character closes a quote, so a ' inside "..." stays literal. An
        // unclosed quote makes the rest of the pattern literal.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else {
            for (const QLatin1StringView code : codes)
                if (PatternCodeAt(pattern, i, code)) return true;
        }
    }
    return false;
}
