// Splitting and writing language files, and their names.
#include "translation/ItlFormat.h"
#include "common/TestSupport.h"
#include "translation/ItlFile.h"

#include <gtest/gtest.h>

// Readable entries in failure messages (found by argument-dependent lookup).
inline void PrintTo(const TItlEntry& e, std::ostream* os) {
    *os << "[" << e.Key.toStdString() << "]=" << e.Value.toStdString();
}

// Each row's text must parse into exactly its entries, in order: a chunk ends at the first |$$,
// text after the last terminator is dropped, and the key runs from after the [ to the first ]=.
// Without ]= the key is empty and the value starts at the chunk's second character, so
// "[Exit=Beenden|$$" gives the value Exit=Beenden.
TEST(ItlFormat, ParseTable) {
    struct Row {
        const char* name;
        QString text;
        QList<TItlEntry> entries;
    };
    const Row rows[] = {
        {"empty", "", {}},
        {"no terminator", "[Exit]=Beenden", {}},
        {"one entry", "[Exit]=Beenden|$$", {{"Exit", "Beenden"}}},
        {"line breaks and remarks between entries",
         "remark\r\n[a]=1|$$\r\n; another\r\n[b]=2|$$ text after the last entry",
         {{"a", "1"}, {"b", "2"}}},
        {"no line breaks needed", "[a]=1|$$[b]=2|$$", {{"a", "1"}, {"b", "2"}}},
        {"value holds [ and ]=", "[k]=x[y]=z|$$", {{"k", "x[y]=z"}}},
        {"key ends at the first ]=", "[a]=b]=c|$$", {{"a", "b]=c"}}},
        {"empty key and value", "[]=|$$", {{"", ""}}},
        {"no ]=: empty key, value from the second character",
         "[Exit=Beenden|$$",
         {{"", "Exit=Beenden"}}},
        {"no [: key from the start of the chunk",
         "\r\nExit]=Beenden|$$",
         {{"\r\nExit", "Beenden"}}},
        {"[ after ]=: empty key", "a]=b[c|$$", {{"", "b[c"}}},
        {"bare terminators", "|$$|$$", {{"", ""}, {"", ""}}},
        {"terminator right after a $", "[k]=US$|$$", {{"k", "US$"}}},
    };
    for (const Row& r : rows) EXPECT_EQ(ParseItlText(r.text), r.entries) << r.name;
}

TEST(ItlFormat, BytesAreWindows1252) {
    // Two literals keep \xB0 from taking the following C as another hex digit; the \x80 byte
    // expected as € tells Windows-1252 apart from Latin-1, where that byte is a control character.
    const QByteArray bytes("[Temperatur \xB0"
                           "C]=\xC4nderung \x80|$$");
    const QList<TItlEntry> entries = ParseItlBytes(bytes);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Key, QStringLiteral("Temperatur °C"));
    EXPECT_EQ(entries[0].Value, QStringLiteral("Änderung €"));
}

TEST(ItlFormat, LinesAndFiles) {
    EXPECT_EQ(FormatItlLine("Exit", "Exit"), QStringLiteral("[Exit]=Exit|$$"));
    EXPECT_EQ(FormatItlLine("k", "one\ntwo"), QStringLiteral("[k]=one\\ntwo|$$"));
    // Each line gets a CRLF after it, the last one included, and is stored in the code page, so Ä
    // and ° become single bytes; an empty list gives no bytes at all.
    EXPECT_EQ(FormatItlFile({"[Exit]=Exit|$$", "[Ä]=°|$$"}),
              QByteArray("[Exit]=Exit|$$\r\n[\xC4]=\xB0|$$\r\n"));
    EXPECT_EQ(FormatItlFile({}), QByteArray());

    // A ]= in the key or a |$$ in key or value is refused, while [ in a key and [ or ]= in a value
    // are accepted, because parsing splits at the first ]= and ends at the first |$$.
    EXPECT_TRUE(IsWritableItlEntry("a[b", "c]=d[e"));
    EXPECT_TRUE(IsWritableItlEntry("", ""));
    EXPECT_FALSE(IsWritableItlEntry("a]=b", "v"));
    EXPECT_FALSE(IsWritableItlEntry("a|$$", "v"));
    EXPECT_FALSE(IsWritableItlEntry("k", "a|$$b"));
}

// Each text sits one character short of markup next to what FormatItlLine adds: the key a] gives
// [a]]=b|$$, whose first ]= still ends the key after a], and the value y|$ gives y|$|$$, whose
// first |$$ starts right after it.
TEST(ItlFormat, WritableLinesReadBackAsTheSameEntry) {
    const QList<TItlEntry> entries = {{"a]", "b"}, {"x|$", "y|$"}, {"[k", "v|"},
                                      {"k", "=v"}, {"k", "$"},     {"", "]"}};
    for (const TItlEntry& e : entries) {
        ASSERT_TRUE(IsWritableItlEntry(e.Key, e.Value));
        EXPECT_EQ(ParseItlText(FormatItlLine(e.Key, e.Value)), QList<TItlEntry>{e})
            << e.Key.toStdString() << " = " << e.Value.toStdString();
    }
}

// File names keep the last path part, drop its last extension and add .itl, yet a leading dot
// stays and a trailing dot goes; dots in directories do not count, and the path beside keeps the
// directory, relative ones included.
TEST(ItlFile, NamesTable) {
    struct Row {
        QString exe, name, beside;
    };
    const Row rows[] = {
        {"/opt/st/sampling-theorem", "sampling-theorem.itl", "/opt/st/sampling-theorem.itl"},
        {"/opt/st/demo.exe", "demo.itl", "/opt/st/demo.itl"},
        {"/opt/v1.2/prog", "prog.itl", "/opt/v1.2/prog.itl"},
        {"/opt/prog.tar.gz", "prog.tar.itl", "/opt/prog.tar.itl"},
        {"/opt/.hidden", ".hidden.itl", "/opt/.hidden.itl"},
        {"/opt/name.", "name.itl", "/opt/name.itl"},
        {"/prog", "prog.itl", "/prog.itl"},
        {"prog", "prog.itl", "prog.itl"},
        {"bin/prog", "prog.itl", "bin/prog.itl"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ItlFileNameFor(r.exe), r.name) << r.exe.toStdString();
        EXPECT_EQ(ItlPathBeside(r.exe), r.beside) << r.exe.toStdString();
    }
}
