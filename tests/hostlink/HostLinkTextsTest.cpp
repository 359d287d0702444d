// The host link's messages for the user in the program's language: every message and every
// system reason it quotes goes through the texts the program hands in, keyed by its English
// text, and comes out English, values filled in, without them.

#include "hostlink/HostLinkTexts.h"
#include "hostlink/MessageWindow.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Texts that show which key was asked with which values: "<<key|value|value>>".
QString Marked(const QString& key, const QStringList& args) {
    return QStringLiteral("<<") + QStringList(QStringList{key} + args).join(QLatin1Char('|')) +
           QStringLiteral(">>");
}

// A runtime directory of the test's own, and the texts handed in for the test's duration.
class HostLinkTexts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fTemp.isValid());
        fOldRuntime = qgetenv("XDG_RUNTIME_DIR");
        SetHostLinkTexts(Marked);
    }
    void TearDown() override {
        SetHostLinkTexts({});
        qputenv("XDG_RUNTIME_DIR", fOldRuntime);
    }
    // The message of the error the call raises; empty when it raises none.
    template <typename F> static QString Raised(F call) {
        try {
            call();
        } catch (const EDidacto& e) {
            return e.Message();
        }
        return QString();
    }

    QTemporaryDir fTemp;
    QByteArray fOldRuntime;
};

} // namespace

TEST_F(HostLinkTexts, EveryMessageHasAKeyOfItsOwn) {
    QSet<QString> keys;
    for (int m = 0; m < hlmCount; ++m) {
        const QString key = HostLinkMessageKey(THostLinkMessage(m));
        EXPECT_FALSE(key.isEmpty()) << m;
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys.insert(key);
        // Filled in without texts, no placeholder is left over.
        SetHostLinkTexts({});
        EXPECT_FALSE(HostLinkText(THostLinkMessage(m), {"a", "b"}).contains("<%")) << m;
    }
    EXPECT_EQ(HostLinkMessageKey(hlmCount), QString());
    EXPECT_EQ(HostLinkMessageKey(THostLinkMessage(-1)), QString());
}

TEST_F(HostLinkTexts, TheHostLinkDirectorysProblemsAreShownInTheGivenTexts) {
    const QString dir = fTemp.path() + "/didacto";
    const QString missingParent = fTemp.path() + "/missing";
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString runtime;
        QString expected;
    };
    const Case cases[] = {
        {"open to others",
         [&] {
             QDir().mkpath(dir);
             ::chmod(QFile::encodeName(dir).constData(), 0755);
         },
         fTemp.path(), Marked(HostLinkMessageKey(hlmDirectoryOpenToOthers), {dir, "0755"})},
        {"a file in its place",
         [&] {
             QDir(dir).removeRecursively();
             QFile f(dir);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         fTemp.path(), Marked(HostLinkMessageKey(hlmDirectoryNotADirectory), {dir})},
        {"a runtime directory that does not exist", [] {}, missingParent,
         Marked(HostLinkMessageKey(hlmCannotCreateDirectory),
                {missingParent + "/didacto", Marked("No such file or directory", {})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        qputenv("XDG_RUNTIME_DIR", c.runtime.toLocal8Bit());
        EXPECT_EQ(Raised([] { DidactoDirectory(); }), c.expected);
    }
}

TEST_F(HostLinkTexts, AMessageWindowWithoutRoomForItsPathIsShownInTheGivenTexts) {
    // A socket address holds about a hundred bytes; the directory alone is longer.
    const QString runtime = fTemp.path() + "/" + QString(120, QLatin1Char('r'));
    ASSERT_TRUE(QDir().mkpath(runtime));
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    const QString raised = Raised([] { TMessageWindow("c", "t"); });
    EXPECT_TRUE(raised.startsWith("<<" + HostLinkMessageKey(hlmPathTooLong) + "|" + runtime))
        << raised.toStdString();
}

TEST_F(HostLinkTexts, SystemReasonsOfTheirOwnAreTheSystemsEnglishTexts) {
    // Without texts a reason reads as the system says it in English, so that the keys are the
    // texts a translator finds in the English program.
    const char* const before = std::setlocale(LC_MESSAGES, nullptr);
    const std::string saved = before ? before : "C";
    std::setlocale(LC_MESSAGES, "C");
    const QStringList keys = SystemErrorKeys();
    ASSERT_FALSE(keys.isEmpty());
    SetHostLinkTexts({});
    QStringList known;
    for (int error = 1; error < 134; ++error) {
        const QString text = SystemErrorText(error);
        EXPECT_EQ(text, QString::fromLocal8Bit(std::strerror(error))) << error;
        if (keys.contains(text)) known << text;
    }
    std::setlocale(LC_MESSAGES, saved.c_str());
    known.sort();
    QStringList sortedKeys = keys;
    sortedKeys.sort();
    EXPECT_EQ(known, sortedKeys); // every key belongs to one reason

    // With texts, those reasons go through them; any other stays the system's.
    SetHostLinkTexts(Marked);
    EXPECT_EQ(SystemErrorText(EACCES), Marked("Permission denied", {}));
    EXPECT_EQ(SystemErrorText(ENOENT), Marked("No such file or directory", {}));
    EXPECT_EQ(SystemErrorText(EPIPE), QString::fromLocal8Bit(std::strerror(EPIPE)));
    errno = EROFS;
    EXPECT_EQ(GetLastErrorString(), Marked("Read-only file system", {}));
}
