// The translation engine: language files in, lookups out, and the new language file it writes.
#include "translation/Babelfish.h"
#include "common/TestSupport.h"
#include "translation/BabelfishError.h"
#include "translation/ItlFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

// Returns the literal "<missing>" when the file cannot be opened, so comparing it with expected
// contents fails visibly instead of matching an empty file.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

// Succeeds only if the file opens and every byte is written. A short write counts as failure.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Makes a temporary directory the current one for the length of a test; the new language file
// is written there.
class InTemporaryDir {
public:
    // fDir is declared first, so it is constructed before fOld. fOld records the old current
    // directory in its initializer, before the body switches to fDir. The destructor restores the
    // old directory before fDir is destroyed, so the directory being removed is no longer the
    // current one.
    InTemporaryDir() : fOld(QDir::currentPath()) { QDir::setCurrent(fDir.path()); }
    ~InTemporaryDir() { QDir::setCurrent(fOld); }
    // Builds a path inside the temporary directory whatever the current directory is at the time.
    QString Path(const QString& name) const { return fDir.filePath(name); }

private:
    QTemporaryDir fDir;
    QString fOld;
};

// A stream whose reads fail.
class FailingDevice : public QIODevice {
protected:
    // Sets the error string before failing, so the engine's error message can carry "disk on fire"
    // (see the failing-read check below).
    qint64 readData(char*, qint64) override {
        setErrorString(QStringLiteral("disk on fire"));
        return -1;
    }
    // Writes also fail; the device is only ever opened for reading.
    qint64 writeData(const char*, qint64) override { return -1; }
};

} // namespace

// A fresh engine has the marker BF_, does not auto-create, has empty Keys, Values and NewEntries
// and no handlers. An unknown key comes back unchanged.
TEST(Babelfish, CreatedEmpty) {
    TBabelfish2000 b(QStringLiteral("Demo"));
    EXPECT_EQ(b.Marker(), QStringLiteral("BF_"));
    EXPECT_FALSE(b.AutoCreateItlFile());
    EXPECT_EQ(b.AppName(), QStringLiteral("Demo"));
    EXPECT_TRUE(b.Keys().isEmpty() && b.Values().isEmpty() && b.NewEntries().isEmpty());
    EXPECT_FALSE(b.OnTranslate);
    EXPECT_FALSE(b.OnTranslateObject);
    EXPECT_EQ(b.Translate(QStringLiteral("Exit")), QStringLiteral("Exit"));
}

// Each row: a language file, the engine's AppName and lookups with their expected results.
TEST(Babelfish, LookupTable) {
    // One case: a label for failure output, the raw language file bytes, the AppName to construct
    // with, and pairs of lookup key and expected result.
    struct Row {
        const char* name;
        QByteArray file;
        QString appName;
        QList<std::pair<QString, QString>> lookups;
    };
    // The rows pin down the file format. Each entry is [key]=value and ends at "|$$". Keys match
    // in any letter case, and a key's leading spaces are dropped. A line break plus indentation
    // inside a key reads as one space, while "one\r\ntwo" in a value reads as "one  two". Text
    // after the last terminator is dropped. A missing "]=" gives the empty key, and a missing "["
    // starts the key right after the previous terminator.
    const Row rows[] = {
        {"any letter case finds the entry",
         "[Exit]=Beenden|$$\r\n",
         "",
         {{"Exit", "Beenden"}, {"EXIT", "Beenden"}, {"exit", "Beenden"}, {"Exi", "Exi"}}},
        {"a key over several lines",
         "[Show\r\n  Sampling Points]=Abtastpunkte zeigen|$$\r\n",
         "",
         {{"Show Sampling Points", "Abtastpunkte zeigen"},
          // Lookups are not normalised.
          {"Show\nSampling Points", "Show\nSampling Points"},
          {"Show  Sampling Points", "Show  Sampling Points"}}},
        {"the first of two entries wins",
         "[Start]=first|$$\r\n[START]=second|$$\r\n",
         "",
         {{"start", "first"}}},
        {"a value over two lines keeps both spaces", "[k]=one\r\ntwo|$$", "", {{"k", "one  two"}}},
        {"backslash n is a line break, backslash N is not",
         "[a]=x\\ny|$$[b]=x\\Ny|$$[c]=x\\ty|$$",
         "",
         {{"a", "x\ny"}, {"b", "x\\Ny"}, {"c", "x\\ty"}}},
        {"an argument placeholder without arguments stays",
         "[File <%1%>]=Datei <%1%>|$$",
         "",
         {{"File <%1%>", "Datei <%1%>"}}},
        {"a key of only spaces and tabs is the empty key",
         "[ \t  \t]=blank|$$",
         "",
         {{"", "blank"}, {" ", " "}}},
        {"trailing spaces of a key count",
         "[f(sample) = ]=f(Abtastung) = |$$",
         "",
         {{"f(sample) = ", "f(Abtastung) = "}, {"f(sample) =", "f(sample) ="}}},
        {"leading spaces of a key do not",
         "[   Exit]=Beenden|$$",
         "",
         {{"Exit", "Beenden"}, {"   Exit", "   Exit"}}},
        {"empty file", "", "", {{"Exit", "Exit"}, {"", ""}}},
        {"no terminator anywhere", "[Exit]=Beenden\r\n", "", {{"Exit", "Exit"}}},
        {"text after the last terminator is ignored",
         "[a]=1|$$\r\n[b]=2",
         "",
         {{"a", "1"}, {"b", "b"}}},
        {"remarks between entries",
         "Deutsch, Stand 2026\r\n[a]=1|$$ -- first\r\n[b]=2|$$",
         "",
         {{"a", "1"}, {"b", "2"}}},
        {"an entry without ]= has the empty key",
         "[Exit=Beenden|$$[Help]=Hilfe|$$",
         "",
         {{"", "Exit=Beenden"}, {"Exit", "Exit"}, {"Help", "Hilfe"}}},
        {"an entry without [ starts its key at the previous terminator",
         "[a]=1|$$\r\nHelp]=Hilfe|$$",
         "",
         {{"Help", "Hilfe"}}},
        {"a value may hold [ and ]=", "[k]=a[b]=c|$$", "", {{"k", "a[b]=c"}}},
        {"LF, CR and no line endings",
         "[a]=1|$$\n[b]=2|$$\r[c]=3|$$[d]=4|$$\r\n",
         "",
         {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
        {"Windows-1252 degree sign, euro sign and umlauts",
         "[Temperature \xB0"
         "C]=Temperatur \xB0"
         "C|$$[\xC4rger]=Trouble|$$[Price]=Preis \x80|$$",
         "",
         {{"Temperature °C", "Temperatur °C"},
          {"Ärger", "Trouble"},
          {"ÄRGER", "Trouble"}, // lower-cased to Ärger
          {"ärger", "ärger"},   // Ä is not lower-cased, so this one differs
          {"price", "Preis €"}}},
        {"AppName replaces its placeholder in any letter case",
         "[About]=About <%AppName%>|$$[Title]=<%APPNAME%>|$$",
         "Sampling Theorem",
         {{"About", "About Sampling Theorem"}, {"Title", "Sampling Theorem"}}},
        {"an empty AppName removes the placeholder",
         "[About]=About <%APPNAME%>|$$",
         "",
         {{"About", "About "}}},
        {"the language entry is an ordinary one",
         "[$DlgLanguage$]=lgGerman|$$",
         "",
         {{"$dlglanguage$", "lgGerman"}}},
    };
    // Each row gets a fresh engine, so entries from one row never affect another.
    for (const Row& r : rows) {
        TBabelfish2000 b(r.appName);
        b.LoadFromStream(r.file);
        // Keys and Values are parallel lists and must always have the same length.
        EXPECT_EQ(b.Keys().size(), b.Values().size()) << r.name;
        for (const auto& [key, expected] : r.lookups)
            EXPECT_EQ(b.Translate(key), expected) << r.name << ": " << key.toStdString();
    }
}

// Stored keys are lower-cased, with leading space dropped and line break plus indentation folded
// to one space. Duplicates stay in file order. Values turn backslash n into a line break and keep
// a trailing space. "[ ]=" stores the empty key with an empty value.
TEST(Babelfish, KeysAndValuesAsStored) {
    TBabelfish2000 b;
    b.LoadFromStream(QByteArray("[Exit]=Beenden|$$\r\n[EXIT]=Raus|$$\r\n[ Show\r\n Points]=a\\nb "
                                "|$$\r\n[ ]=|$$"));
    EXPECT_EQ(b.Keys(), QStringList({"exit", "exit", "show points", ""}));
    EXPECT_EQ(b.Values(), QStringList({"Beenden", "Raus", "a\nb ", ""}));
}

// A load replaces the whole dictionary: after the second load "a" is gone. Loading an empty array
// leaves both lists empty.
TEST(Babelfish, EachLoadReplacesTheDictionary) {
    TBabelfish2000 b;
    b.LoadFromStream(QByteArray("[a]=1|$$[b]=2|$$"));
    b.LoadFromStream(QByteArray("[b]=3|$$"));
    EXPECT_EQ(b.Translate("a"), "a");
    EXPECT_EQ(b.Translate("b"), "3");
    b.LoadFromStream(QByteArray());
    EXPECT_TRUE(b.Keys().isEmpty() && b.Values().isEmpty());
}

// The engine must read the stream from its start regardless of its current position, and must
// leave it open for the caller.
TEST(Babelfish, LoadsFromAStreamFromItsStart) {
    // Larger than any read block, with the position left at the end by the writer.
    QByteArray file;
    // Each line is 17 bytes plus the number written twice: 19 bytes for key 0 and 25 bytes for key
    // 4999.
    for (int i = 0; i < 5000; ++i)
        file += QStringLiteral("[Key %1]=Wert %1|$$\r\n").arg(i).toLatin1();
    QBuffer buffer(&file);
    ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
    // Leaves the position at the end, as a writer would; a load reading from the current position
    // would find nothing.
    buffer.seek(buffer.size());
    TBabelfish2000 b;
    b.LoadFromStream(buffer);
    EXPECT_EQ(b.Keys().size(), 5000);
    EXPECT_EQ(b.Translate("key 0"), "Wert 0");
    EXPECT_EQ(b.Translate("KEY 4999"), "Wert 4999");
    EXPECT_TRUE(buffer.isOpen()); // the caller keeps the stream

    // The same through a file on disk.
    QTemporaryDir dir;
    const QString path = dir.filePath("de.itl");
    ASSERT_TRUE(WriteFile(path, "[Exit]=Beenden|$$\r\n"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A QFile works the same way. This load replaces the 5000 entries, which is why the size is
    // exactly 1.
    b.LoadFromStream(f);
    EXPECT_EQ(b.Translate("Exit"), "Beenden");
    EXPECT_EQ(b.Keys().size(), 1);
}

// A failed load throws EZOLBabelfishError and also clears the dictionary loaded before, so lookups
// fall back to the key.
TEST(Babelfish, UnreadableStreamsRaiseAClearErrorAndEmptyTheDictionary) {
    TBabelfish2000 b;
    b.LoadFromStream(QByteArray("[Exit]=Beenden|$$"));
    QFile missing(QStringLiteral("/nonexistent/sampling-theorem.itl"));
    // Confirms the open failed, so the device really is closed when it is handed to the engine.
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    try {
        b.LoadFromStream(missing);
        // Reached only if LoadFromStream returned normally instead of throwing.
        ADD_FAILURE() << "no error for a stream that is not open";
    } catch (const EZOLBabelfishError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Could not read the language file: the stream is "
                                              "not open for reading"));
    }
    EXPECT_TRUE(b.Keys().isEmpty());
    EXPECT_EQ(b.Translate("Exit"), "Exit");

    // Reloads an entry so the clearing done by the failing read below can be observed.
    b.LoadFromStream(QByteArray("[Exit]=Beenden|$$"));
    FailingDevice failing;
    // The base QIODevice::open only records the mode and succeeds; the failure comes later, from
    // readData.
    failing.open(QIODevice::ReadOnly);
    try {
        b.LoadFromStream(failing);
        ADD_FAILURE() << "no error for a failing read";
    } catch (const EZOLBabelfishError& e) {
        // The message is the fixed prefix followed by the device's errorString.
        EXPECT_EQ(e.Message(), QStringLiteral("Could not read the language file: disk on fire"));
    }
    EXPECT_TRUE(b.Keys().isEmpty() && b.Values().isEmpty());
}

// Arguments replace <%1%>, <%2%> and so on in the translation. For a missing key the arguments go
// into the key text itself. Substitution is a single pass: an argument that contains "<%2%>" is
// not replaced again.
TEST(Babelfish, ArgumentsFoundAndMissing) {
    TBabelfish2000 b;
    b.LoadFromStream(QByteArray("[Open <%1%>]=<%1%> \xF6"
                                "ffnen (<%2%>)|$$"));
    EXPECT_EQ(b.Translate("Open <%1%>", {"a.txt", "2 kB"}), QStringLiteral("a.txt öffnen (2 kB)"));
    EXPECT_EQ(b.Translate("Save <%1%>", {"a.txt"}), "Save a.txt");
    EXPECT_EQ(b.Translate("Open <%1%>", {"<%2%>", "x"}), QStringLiteral("<%2%> öffnen (x)"));
}

// OnTranslate runs only for found keys. It receives the key as the caller spelled it and the
// translation after argument substitution. Whatever it leaves in translation becomes the result.
TEST(Babelfish, OnTranslateSeesFoundKeysOnly) {
    TBabelfish2000 b;
    b.LoadFromStream(QByteArray("[Exit]=Beenden <%1%>|$$"));
    QStringList seen;
    b.OnTranslate = [&](TBabelfish2000* sender, const QString& key, QString& translation) {
        EXPECT_EQ(sender, &b);
        seen << key + "=" + translation;
        translation += "!";
    };
    EXPECT_EQ(b.Translate("EXIT", {"jetzt"}), "Beenden jetzt!");
    EXPECT_EQ(b.Translate("Help"), "Help");
    EXPECT_EQ(seen, QStringList({"EXIT=Beenden jetzt"}));
}

// Only lookups made while auto-create is on are collected, and found keys never are. Duplicates
// are dropped by exact spelling, and a loaded file leaves the collected lines alone. Keys
// containing "]=" or "|$$" are not collected, as the expected list shows.
TEST(Babelfish, MissingKeysAreCollectedOnceWhenAutoCreating) {
    TBabelfish2000 b;
    b.LoadFromStream(QByteArray("[Exit]=Beenden|$$"));
    b.Translate("Not collected yet");
    b.SetAutoCreateItlFile(true);
    b.Translate("Show Sampling Points");
    b.Translate("Exit"); // found: not collected
    b.Translate("Show Sampling Points");
    b.Translate("show sampling points");  // spelled differently: a line of its own
    b.Translate("Open <%1%>", {"a.txt"}); // collected with the placeholder, not the argument
    b.Translate("a]=b");                  // would read back as another entry
    // Holds the terminator, so it is also absent from the expected lines.
    b.Translate("x|$$y");
    // The collected key keeps its real line break; the value writes it as backslash n.
    b.Translate("Two\nlines");
    b.LoadFromStream(QByteArray("[Other]=Andere|$$")); // collected lines survive a load
    EXPECT_EQ(b.NewEntries(),
              QStringList({"[Show Sampling Points]=Show Sampling Points|$$",
                           "[show sampling points]=show sampling points|$$",
                           "[Open <%1%>]=Open <%1%>|$$", "[Two\nlines]=Two\\nlines|$$"}));
}

// WriteNewItlFile writes the collected lines first, then every loaded entry, each ending in CR LF.
// Loaded entries use the stored lower-case key, and duplicate keys are both written. Values get
// AppName substituted and their line breaks written back as backslash n.
TEST(Babelfish, WritesMissingKeysThenLoadedEntries) {
    QTemporaryDir dir;
    const QString path = dir.filePath("new.itl");
    {
        TBabelfish2000 b;
        b.SetAutoCreateItlFile(true);
        b.Translate("Exit");
        b.Translate("Show Sampling Points");
        b.WriteNewItlFile(path);
        EXPECT_EQ(
            ReadFile(path),
            QByteArray("[Exit]=Exit|$$\r\n[Show Sampling Points]=Show Sampling Points|$$\r\n"));
        b.SetAutoCreateItlFile(false); // nothing more written on destruction
    }
    TBabelfish2000 b(QStringLiteral("Demo"));
    b.LoadFromStream(QByteArray("[Exit]=Beenden|$$\r\n[EXIT]=Raus|$$\r\n[\xC4nderung]=Change "
                                "<%appname%>\\nnow|$$"));
    b.SetAutoCreateItlFile(true);
    b.Translate("Help");
    b.WriteNewItlFile(path);
    EXPECT_EQ(ReadFile(path), QByteArray("[Help]=Help|$$\r\n[exit]=Beenden|$$\r\n[exit]=Raus|$$\r\n"
                                         "[\xC4nderung]=Change Demo\\nnow|$$\r\n"));
    // Without this, destroying b would also write NewItlFileName into the current directory.
    b.SetAutoCreateItlFile(false);
}

// A written file, loaded again, gives the same result for every key, including keys that were
// missing, which now map to themselves. The remark line is dropped, and the duplicate
// "[Exit]=ignored" stays behind the first Exit entry, so the first entry still wins.
TEST(Babelfish, WrittenFileReadsBackWithTheSameTranslations) {
    const QByteArray original(
        "Deutsch\r\n[Exit]=Beenden|$$\r\n[Show\r\n  Points]=Punkte\\nzeigen|$$"
        "\r\n[Temperature \xB0"
        "C]=Temperatur \xB0"
        "C|$$\r\n"
        "[Exit]=ignored|$$\r\n[ ]=leer|$$\r\n[k]=a[b]=c|$$");
    // The empty key finds "leer" through the "[ ]" entry. "Missing" and "Help" are absent from the
    // file and get collected.
    const QStringList keys = {"Exit", "Show Points", "Temperature °C", "", "k", "Missing", "Help"};
    QTemporaryDir dir;
    const QString path = dir.filePath("round.itl");
    TBabelfish2000 first;
    first.LoadFromStream(original);
    first.SetAutoCreateItlFile(true);
    QStringList before;
    for (const QString& k : keys) before << first.Translate(k);
    first.WriteNewItlFile(path);
    first.SetAutoCreateItlFile(false);

    TBabelfish2000 second;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    second.LoadFromStream(f);
    QStringList after;
    for (const QString& k : keys) after << second.Translate(k);
    EXPECT_EQ(after, before);
    EXPECT_EQ(before[1], "Punkte\nzeigen");
    // first holds 6 keys: exit, show points, the temperature key, exit again, the empty key and k.
    // second adds the two collected entries, giving 8.
    EXPECT_EQ(second.Keys().size(), first.Keys().size() + 2); // plus Missing and Help
}

// NewItlFileName takes its name from the application path through ItlFileNameFor, which for this
// test binary is test_translation.itl. On destruction the engine writes that file into the current
// directory, but only while auto-create is on.
TEST(Babelfish, DestructionWritesTheFileInTheCurrentDirectory) {
    InTemporaryDir cwd;
    const QString name = ItlFileNameFor(QCoreApplication::applicationFilePath());
    EXPECT_EQ(TBabelfish2000::NewItlFileName(), name);
    EXPECT_EQ(name, QStringLiteral("test_translation.itl"));
    const QString path = cwd.Path(name);

    { // Not auto-creating: no file.
        TBabelfish2000 b;
        b.Translate("Exit");
    }
    EXPECT_FALSE(QFile::exists(path));

    // A file already there shows that destruction replaces it rather than appending.
    ASSERT_TRUE(WriteFile(path, "old contents that are replaced"));
    {
        TBabelfish2000 b;
        b.SetAutoCreateItlFile(true);
        b.LoadFromStream(QByteArray("[Help]=Hilfe|$$"));
        b.Translate("Exit");
    }
    // The collected Exit line comes first, then the loaded entry with its lower-cased key.
    EXPECT_EQ(ReadFile(path), QByteArray("[Exit]=Exit|$$\r\n[help]=Hilfe|$$\r\n"));
    // Nothing but the language file is left behind.
    EXPECT_EQ(QDir(cwd.Path(".")).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

namespace {
// Kept at namespace scope because a Qt message handler is a plain function pointer with no place
// for context.
QStringList gWarnings;
// Only warnings are kept; debug and info output is ignored.
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) gWarnings << text;
}
} // namespace

// WriteNewItlFile throws with the quoted path in its message. When writing fails during
// destruction, the failure becomes a single qWarning instead.
TEST(Babelfish, UnwritableFileIsAClearErrorNeverACrash) {
    TBabelfish2000 b;
    b.SetAutoCreateItlFile(true);
    b.Translate("Exit");
    const QString path = QStringLiteral("/nonexistent-dir/new.itl");
    try {
        b.WriteNewItlFile(path);
        ADD_FAILURE() << "no error for an unwritable file";
    } catch (const EZOLBabelfishError& e) {
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Could not write the language file \"/nonexistent-dir/new.itl\": ")))
            << e.Message().toStdString();
    }
    // cwd is declared after b, so it is destroyed first and restores the old directory. With
    // auto-create still on, b's destructor would then write into the original working directory.
    b.SetAutoCreateItlFile(false);

    // On destruction the failure becomes a warning: a directory stands where the file should go.
    InTemporaryDir cwd;
    const QString name = TBabelfish2000::NewItlFileName();
    // A directory with the file's name makes opening the file for writing fail.
    ASSERT_TRUE(QDir(cwd.Path(".")).mkdir(name));
    gWarnings.clear();
    // The handler is installed only around the destruction and restored before the assertions, so
    // test output is not captured.
    const QtMessageHandler old = qInstallMessageHandler(CollectWarnings);
    {
        // The scope ends inside the block, so the destructor runs while CollectWarnings is
        // installed.
        auto doomed = std::make_unique<TBabelfish2000>();
        doomed->SetAutoCreateItlFile(true);
        doomed->Translate("Exit");
    }
    qInstallMessageHandler(old);
    ASSERT_EQ(gWarnings.size(), 1);
    EXPECT_TRUE(gWarnings[0].startsWith(
        QStringLiteral("Could not write the language file \"%1\": ").arg(name)))
        << gWarnings[0].toStdString();
    // The failed write leaves the directory in place.
    EXPECT_TRUE(QFileInfo(cwd.Path(name)).isDir());
}
