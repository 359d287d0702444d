#include "TextRules.h"

namespace {
const QString kAppNamePlaceholder = QStringLiteral("<%APPNAME%>");
}

QString AsciiLower(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z') c = QChar(char16_t(u + (u'a' - u'A')));
    }
    return result;
}

QString ReplaceText(const QString& text, const QString& pattern, const QString& replacement,
                    bool ignoreCase) {
    if (pattern.isEmpty() || text.isEmpty()) return text;
    const QString haystack = ignoreCase ? AsciiLower(text) : text;
    const QString needle = ignoreCase ? AsciiLower(pattern) : pattern;
    // Lower-casing keeps every length, so positions in haystack are positions in text.
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = haystack.indexOf(needle, from);
        if (at < 0) break;
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        from = at + needle.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

QString NormalizeKey(const QString& key) {
    if (key.isEmpty()) return key;
    QString result;
    result.reserve(key.size());
    for (QChar c : key) {
        if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
        // Collapse runs of spaces; at the start, drop them altogether.
        if (c == u' ' && (result.isEmpty() || result.back() == u' ')) continue;
        result += c;
    }
    return result;
}

bool HoldsItlMarkup(const QString& text) {
    return text.contains(u'\r') || text.contains(QStringLiteral("\\n")) ||
           text.contains(QStringLiteral("|$$")) ||
           AsciiLower(text).contains(AsciiLower(kAppNamePlaceholder));
}

QString NormalizeValue(const QString& value, const QString& appName) {
    if (value.isEmpty()) return value;
    QString result = value;
    result.replace(u'\r', u' ');
    result.replace(u'\n', u' ');
    result = ReplaceText(result, QStringLiteral("\\n"), QStringLiteral("\n"), false);
    const QString named = ReplaceText(result, kAppNamePlaceholder, appName, true);
    // Filling in the name must not turn its neighbours into markup: "\<%APPNAME%>n" with an
    // empty name would leave a backslash and n that the next reading takes for a line break,
    // "|$<%APPNAME%>$" a terminator, "<%APP<%APPNAME%>NAME%>" a placeholder. Such a value keeps
    // its placeholders as written, which reads back the same however often it is written.
    return HoldsItlMarkup(named) ? result : named;
}

QString SubstituteArgs(const QString& text, const QStringList& args) {
    if (args.isEmpty()) return text;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QStringLiteral("<%"), from);
        if (open < 0) break;
        qsizetype pos = open + 2;
        qsizetype number = 0;
        const qsizetype digitsStart = pos;
        // Bounded by the argument count, so a long run of digits cannot overflow.
        while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
            if (number <= args.size()) number = number * 10 + (text[pos].unicode() - u'0');
            ++pos;
        }
        const bool digits = pos > digitsStart && text[digitsStart] != u'0';
        const bool closed = text.mid(pos, 2) == QStringLiteral("%>");
        if (digits && closed && number >= 1 && number <= args.size()) {
            result += QStringView(text).mid(from, open - from);
            result += args[number - 1];
            from = pos + 2;
        } else {
            // Not a placeholder of ours: keep the "<" and look again from the next character,
            // since "<<%1%>" holds one.
            result += QStringView(text).mid(from, open + 1 - from);
            from = open + 1;
        }
    }
    result += QStringView(text).mid(from);
    return result;
}
