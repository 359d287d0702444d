// Key and value normalisation, text replacement and argument placeholders.
#include "translation/TextRules.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

TEST(TextRules, AsciiLowerChangesOnlyAToZ) {
    EXPECT_EQ(AsciiLower(QStringLiteral("Show SAMPLING Points [ns] @Z")),
              QStringLiteral("show sampling points [ns] @z"));
    // Umlauts and other letters of the code page keep their case.
    EXPECT_EQ(AsciiLower(QStringLiteral("ÄÖÜ É Ÿ ß")), QStringLiteral("ÄÖÜ É Ÿ ß"));
}

TEST(TextRules, NormalizeKeyTable) {
    struct Row {
        QString in, out;
    };
    const Row rows[] = {
        {"", ""},
        {"exit", "exit"},
        {"show\r\n  sampling points", "show sampling points"},
        {"a\tb", "a b"},
        {"a \t\r\n b", "a b"},
        {"   leading", "leading"},
        {"f(sample) = ", "f(sample) = "}, // one trailing space stays
        {"trailing   ", "trailing "},     // a run collapses, but is not removed
        {" \t \r\n ", ""},                // only white space: the empty key
        {"\r\nexit", "exit"},             // the line break before an entry
        {"a\\nb", "a\\nb"},               // no escapes in keys
    };
    for (const Row& r : rows) EXPECT_EQ(NormalizeKey(r.in), r.out) << r.in.toStdString();
}

TEST(TextRules, NormalizeValueTable) {
    struct Row {
        QString in, appName, out;
    };
    const Row rows[] = {
        {"", "X", ""},
        {"one\r\ntwo", "", "one  two"}, // values keep both spaces of a line break
        {"  padded  ", "", "  padded  "},
        {"a\\nb", "", "a\nb"},
        {"a\\Nb", "", "a\\Nb"},    // only a lower-case n is a line break
        {"a\\tb", "", "a\\tb"},    // no other escapes
        {"\\\\n", "", "\\\n"},     // the first backslash stays, the second starts \n
        {"C:\\new", "", "C:\new"}, // a path cannot escape it
        {"<%APPNAME%> 1.0", "Demo", "Demo 1.0"},
        {"<%appname%>/<%AppName%>", "Demo", "Demo/Demo"},
        {"About <%APPNAME%>", "", "About "},
        {"<%1%>", "Demo", "<%1%>"},
        {"\\n<%APPNAME%>n", "", "\nn"}, // a line break next to the emptied place stays one
        {"\\<%APPNAME%>n", "Demo", "\\Demon"},
        // Filling in the name would make markup: the placeholders stay as written.
        {"\\<%APPNAME%>n", "", "\\<%APPNAME%>n"},
        {"<%APP<%APPNAME%>NAME%>", "", "<%APP<%APPNAME%>NAME%>"},
        {"|$<%APPNAME%>$", "", "|$<%APPNAME%>$"},
        {"|$<%appname%> <%APPNAME%>", "$", "|$<%appname%> <%APPNAME%>"},
        {"x\\nA <%APPNAME%>", "C:\\new", "x\nA <%APPNAME%>"},
        {"<%APPNAME%>", "<%APPNAME%>!", "<%APPNAME%>"},
        {"<%APPNAME%>", "a\rb", "<%APPNAME%>"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(NormalizeValue(r.in, r.appName), r.out) << r.in.toStdString();
}

TEST(TextRules, HoldsItlMarkupTable) {
    struct Row {
        QString text;
        bool markup;
    };
    const Row rows[] = {
        {"", false},           {"plain text", false}, {"a\nb", false}, // a line feed is text
        {"a\\nb", true},       {"a\\Nb", false},      {"a\rb", true},
        {"US$|$$", true},      {"|$ $", false},       {"<%APPNAME%>", true},
        {"<%AppName%>", true}, {"<%APPNAME%", false}, {"<%1%>", false},
    };
    for (const Row& r : rows) EXPECT_EQ(HoldsItlMarkup(r.text), r.markup) << r.text.toStdString();
}

TEST(TextRules, ReplaceTextTable) {
    struct Row {
        QString text, pattern, replacement;
        bool ignoreCase;
        QString out;
    };
    const Row rows[] = {
        {"aXbxc", "x", "-", false, "aXb-c"},
        {"aXbxc", "x", "-", true, "a-b-c"},
        {"aaa", "a", "aa", false, "aaaaaa"}, // never loops on its own replacement
        {"abab", "ab", "", false, ""},
        {"text", "", "x", false, "text"},
        {"", "a", "x", false, ""},
        {"ÄÄ", "ä", "x", true, "ÄÄ"}, // ignoring case covers A to Z only
    };
    for (const Row& r : rows)
        EXPECT_EQ(ReplaceText(r.text, r.pattern, r.replacement, r.ignoreCase), r.out)
            << r.text.toStdString() << " / " << r.pattern.toStdString();
}

TEST(TextRules, SubstituteArgsTable) {
    struct Row {
        QString text;
        QStringList args;
        QString out;
    };
    const Row rows[] = {
        {"Hello <%1%>", {}, "Hello <%1%>"},
        {"Hello <%1%>, <%2%>!", {"Ann", "Bob"}, "Hello Ann, Bob!"},
        {"<%2%><%1%><%2%>", {"a", "b"}, "bab"},
        {"<%3%>", {"a", "b"}, "<%3%>"}, // no such argument
        {"<%0%>", {"a"}, "<%0%>"},
        {"<%01%>", {"a"}, "<%01%>"}, // no leading zeros
        {"<%1 %>", {"a"}, "<%1 %>"},
        {"<<%1%>>", {"a"}, "<a>"},
        {"<%1%", {"a"}, "<%1%"},
        {"<%%>", {"a"}, "<%%>"},
        {"<%99999999999999999999%>", {"a"}, "<%99999999999999999999%>"},
        {"<%10%>", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "ten"}, "ten"},
        // Argument texts are data: placeholders inside them stay.
        {"<%1%> and <%2%>", {"<%2%>", "b"}, "<%2%> and b"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SubstituteArgs(r.text, r.args), r.out) << r.text.toStdString();
}
