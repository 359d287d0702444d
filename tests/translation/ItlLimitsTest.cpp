// What a language file cannot do to the engine: make it hold texts that a file it writes reads
// back differently, take unbounded memory, or keep it reading an endless stream.
#include "common/TestSupport.h"
#include "translation/AllocationMeter.h"
#include "translation/Babelfish.h"
#include "translation/BabelfishError.h"
#include "translation/ItlFile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Loads bytes with an empty AppName (as the program does), writes the new language file with the
// given missing keys asked for first, and loads that file into a second engine.
struct RoundTrip {
    TBabelfish2000 first;
    TBabelfish2000 second;
    QByteArray written;

    RoundTrip(const QByteArray& bytes, const QStringList& missingFirst,
              const QStringList& missingAfter = {}) {
        first.SetAutoCreateItlFile(true);
        for (const QString& k : missingFirst) first.Translate(k);
        first.LoadFromStream(bytes);
        for (const QString& k : missingAfter) first.Translate(k);
        QTemporaryDir dir;
        const QString path = dir.filePath("new.itl");
        first.WriteNewItlFile(path);
        first.SetAutoCreateItlFile(false);
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) written = f.readAll();
        second.LoadFromStream(written);
    }
};

// An endless stream of one byte, like a device file.
class EndlessDevice : public QIODevice {
public:
    EndlessDevice() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 read_total = 0;

protected:
    qint64 readData(char* data, qint64 max) override {
        std::fill(data, data + max, '|');
        read_total += max;
        return max;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

} // namespace

TEST(ItlRoundTrip, ValuesWhosePlaceholderWouldMakeMarkupReadBackUnchanged) {
    struct Row {
        const char* file;
        const char* key;
        QString value; // as loaded, with an empty AppName
    };
    const Row rows[] = {
        {"[a]=\\<%APPNAME%>n|$$", "a", "\\<%APPNAME%>n"},
        {"[a]=x\\<%appname%>ny|$$", "a", "x\\<%appname%>ny"},
        {"[b]=<%APP<%APPNAME%>NAME%>|$$", "b", "<%APP<%APPNAME%>NAME%>"},
        {"[c]=|$<%APPNAME%>$|$$", "c", "|$<%APPNAME%>$"},
        {"[d]=About <%APPNAME%>\\nnow|$$", "d", "About \nnow"},
        {"[e]=\\\\n|$$", "e", "\\\n"},
    };
    for (const Row& r : rows) {
        RoundTrip t(QByteArray(r.file), {});
        EXPECT_EQ(t.first.Translate(r.key), r.value) << r.file;
        EXPECT_EQ(t.second.Keys(), t.first.Keys()) << r.file << " wrote " << t.written.data();
        EXPECT_EQ(t.second.Values(), t.first.Values()) << r.file << " wrote " << t.written.data();
    }
}

TEST(ItlRoundTrip, MissingKeysNeverHideALoadedEntry) {
    // "a  b" and "A\tB" read back as the key "a b", "EXIT" as "exit".
    RoundTrip t(QByteArray("[a b]=A und B|$$[Exit]=Beenden|$$"), {"EXIT", "Other"},
                {"a  b", "A\tB", "More"});
    EXPECT_EQ(t.first.NewEntries().size(), 5); // collected as asked ...
    // ... but only those that cannot hide a loaded entry are written.
    EXPECT_EQ(t.written, QByteArray("[Other]=Other|$$\r\n[More]=More|$$\r\n[a b]=A und B|$$\r\n"
                                    "[exit]=Beenden|$$\r\n"));
    for (const char* k : {"a b", "Exit", "EXIT", "Other", "More"})
        EXPECT_EQ(t.second.Translate(k), t.first.Translate(k)) << k;
}

TEST(ItlRoundTrip, MissingKeysWithMarkupAreNotCollected) {
    TBabelfish2000 b;
    b.SetAutoCreateItlFile(true);
    // Each would read back as a different translation of itself.
    for (const char* k : {"C:\\new", "About <%APPNAME%>", "a\rb", "x|$$", "k]=v"})
        EXPECT_EQ(b.Translate(k), QString(k));
    b.Translate("Keep\nme");
    EXPECT_EQ(b.NewEntries(), QStringList{"[Keep\nme]=Keep\\nme|$$"});
    b.SetAutoCreateItlFile(false);
}

TEST(ItlLimits, FileAboveTheLimitIsRefusedWithAClearError) {
    const QByteArray atLimit = QByteArray("[a]=b|$$").leftJustified(kMaxItlFileSize, ' ');
    const QByteArray above = atLimit + ' ';
    TBabelfish2000 b;
    b.LoadFromStream(atLimit);
    EXPECT_EQ(b.Translate("a"), QStringLiteral("b"));

    QByteArray copy = above;
    QBuffer buffer(&copy);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EndlessDevice endless;
    for (int source = 0; source < 3; ++source) {
        b.LoadFromStream(atLimit);
        try {
            if (source == 0) b.LoadFromStream(above);
            if (source == 1) b.LoadFromStream(buffer);
            if (source == 2) b.LoadFromStream(endless);
            ADD_FAILURE() << "source " << source << " was not refused";
        } catch (const EZOLBabelfishError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral(
                "Could not read the language file: it holds 1048577 bytes or more, a language "
                "file may hold at most 1048576 bytes (1 MiB)")))
                << e.Message().toStdString();
        }
        EXPECT_TRUE(b.Keys().isEmpty() && b.Values().isEmpty()) << source;
    }
    EXPECT_EQ(buffer.pos(), 0); // refused by its size, before reading
    // An endless stream is read only a little beyond the limit (the device reads ahead in
    // blocks of its own).
    EXPECT_LE(endless.read_total, kMaxItlFileSize + 65536);
}

TEST(ItlLimits, LoadingTakesAtMostTwentyFourTimesTheFileSize) {
    if (!AllocationMeter::Available()) GTEST_SKIP() << "needs the sanitizer's allocation hooks";
    const qsizetype n = kMaxItlFileSize;
    const auto fill = [n](const QByteArray& unit) { return unit.repeated(n / unit.size()); };
    const struct Row {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"bare terminators", fill("|$$")},
        {"tiny entries", fill("a]=b|$$")},
        {"one-character values", fill("x|$$")},
        {"placeholders", fill("[k]=<%APPNAME%>\\n|$$")},
        {"a key of line feeds", "[" + QByteArray(n - 10, '\n') + "]=v|$$"},
        {"a value of line feeds", "[k]=" + QByteArray(n - 10, '\n') + "|$$"},
        {"line feeds and no entry", QByteArray(n, '\n')},
    };
    for (const Row& r : rows) {
        const QByteArray& bytes = r.bytes;
        long long peak = 0;
        {
            TBabelfish2000 b;
            AllocationMeter meter;
            b.LoadFromStream(bytes);
            peak = meter.Peak();
        }
        EXPECT_LE(peak, 24 * bytes.size()) << r.name << ": " << double(peak) / bytes.size();
    }
}
