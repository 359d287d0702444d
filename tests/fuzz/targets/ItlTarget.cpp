// The language file: loaded, used for lookups, written as a new language file and read back.
// Properties: loading stays within its memory bound, and the written file reads back to the
// same translations of every loaded key, with the loaded entries at its end unchanged.
#include "fuzz/FuzzSupport.h"
#include "translation/AllocationMeter.h"
#include "translation/Babelfish.h"
#include "translation/BabelfishError.h"
#include "translation/ItlFile.h"
#include "translation/ItlFormat.h"
#include "translation/TextRules.h"

namespace {

// Upper-cases A to Z only, so that the text stays inside the code page.
QString AsciiUpper(QString text) {
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z') c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    return text;
}

} // namespace

ZOL_FUZZ_TARGET(itl) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first byte chooses the program's name; the whole input is the file.
    const QString appName = size > 0 && (data[0] & 1) ? QStringLiteral("Demo") : QString();

    TBabelfish2000 first(appName);
    try {
        AllocationMeter meter;
        first.LoadFromStream(bytes);
        // Loading allocates at most 24 times the file's size (plus a little for tiny files).
        FUZZ_CHECK(!AllocationMeter::Available() || meter.Peak() <= 24 * qint64(size) + 4096,
                   QStringLiteral("loading %1 bytes took %2 bytes").arg(size).arg(meter.Peak()));
    } catch (const EZOLBabelfishError&) {
        FUZZ_CHECK(qint64(size) > kMaxItlFileSize, QStringLiteral("refused a small file"));
        FUZZ_CHECK(first.Keys().isEmpty(), QStringLiteral("a refused file left entries"));
        return 0;
    }
    FUZZ_CHECK(first.Keys().size() == first.Values().size(), QStringLiteral("lists differ"));
    FUZZ_CHECK(first.Keys().size() == CountItlEntries(bytes), QStringLiteral("entry count"));

    // Lookups search linearly; checking every key of a file of a thousand tiny entries would
    // make each run quadratic, so the first and the last keys stand for all.
    QList<qsizetype> sample;
    for (qsizetype i = 0; i < first.Keys().size(); ++i)
        if (i < 32 || i >= first.Keys().size() - 32) sample << i;

    // Every loaded key finds the first entry of its key.
    for (const qsizetype i : sample) {
        const qsizetype firstIndex = first.Keys().indexOf(first.Keys()[i]);
        FUZZ_CHECK(first.Translate(first.Keys()[i]) == first.Values()[firstIndex],
                   QStringLiteral("lookup of loaded key %1").arg(i));
    }
    // Texts the program asks for and does not find, taken from the input itself: its keys in
    // other spellings and pieces of its values.
    first.SetAutoCreateItlFile(true);
    QStringList asked;
    for (qsizetype i = 0; i < first.Keys().size() && i < 8; ++i) {
        asked << AsciiUpper(first.Keys()[i]) << first.Keys()[i] + QStringLiteral("  x")
              << QStringLiteral(" ") + first.Keys()[i] << first.Values()[i].left(12);
    }
    QStringList before;
    for (const QString& k : asked) before << first.Translate(k, {QStringLiteral("arg")});

    // The file's bytes as WriteNewItlFile writes them (the disk is left out to keep runs fast;
    // the file layer has tests of its own).
    const QByteArray written = FormatItlFile(first.NewItlFileLines());
    first.SetAutoCreateItlFile(false);

    TBabelfish2000 second(appName);
    if (qint64(written.size()) > kMaxItlFileSize) return 0; // cannot happen from small inputs
    second.LoadFromStream(written);
    // The loaded entries come back at the end, unchanged and in order.
    const qsizetype n = first.Keys().size();
    const qsizetype m = second.Keys().size();
    FUZZ_CHECK(m >= n, QStringLiteral("entries lost: %1 of %2").arg(m).arg(n));
    FUZZ_CHECK(second.Keys().mid(m - n) == first.Keys(), QStringLiteral("keys changed"));
    FUZZ_CHECK(second.Values().mid(m - n) == first.Values(), QStringLiteral("values changed"));
    // Every loaded key still gets the same translation.
    for (const qsizetype i : sample)
        FUZZ_CHECK(second.Translate(first.Keys()[i]) == first.Translate(first.Keys()[i]),
                   QStringLiteral("translation of \"%1\" changed").arg(first.Keys()[i]));
    // A missing text that was written comes back as itself (unless an earlier missing text
    // reads as the same key).
    for (const QString& k : asked) {
        if (first.Keys().contains(AsciiLower(k))) continue;
        const QString line = FormatItlLine(k, k);
        const qsizetype at = first.NewEntries().indexOf(line);
        if (at < 0 || AsciiLower(k) != NormalizeKey(AsciiLower(k))) continue;
        bool earlier = false;
        for (qsizetype j = 0; j < at; ++j) {
            const QList<TItlEntry> e = ParseItlText(first.NewEntries()[j]);
            earlier =
                earlier || (e.size() == 1 && NormalizeKey(AsciiLower(e[0].Key)) == AsciiLower(k));
        }
        if (!earlier)
            FUZZ_CHECK(second.Translate(k) == k,
                       QStringLiteral("missing text \"%1\" read back as \"%2\"")
                           .arg(k, second.Translate(k)));
    }
    return 0;
}
