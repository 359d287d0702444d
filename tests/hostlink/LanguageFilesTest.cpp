// Where the language files are looked for and which one a start reads.

#include "hostlink/LanguageFiles.h"
#include "translation/Babelfish.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// A prefix with the installed layout: <prefix>/bin/NAME and <prefix>/share/NAME/.
class LanguageFiles : public ::testing::Test {
protected:
    // Builds <prefix>/bin and <prefix>/share/sampling-theorem in a temporary directory. No file is
    // written at fExe: the functions tested here get only its path.
    void SetUp() override {
        ASSERT_TRUE(fPrefix.isValid());
        ASSERT_TRUE(QDir(fPrefix.path()).mkpath("bin"));
        ASSERT_TRUE(QDir(fPrefix.path()).mkpath("share/sampling-theorem"));
        fExe = fPrefix.filePath("bin/sampling-theorem");
    }
    QString Bin(const QString& name) const { return fPrefix.filePath("bin/" + name); }
    QString Share(const QString& name) const {
        return fPrefix.filePath("share/sampling-theorem/" + name);
    }
    // Writes one dictionary entry, 16 bytes long, so that a loaded file shows as Translate("Exit")
    // giving "Ende" instead of "Exit".
    static void Write(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("[Exit]=Ende|$$\r\n");
    }

    QTemporaryDir fPrefix;
    QString fExe;
};
} // namespace

// The name is the executable's base name with its last extension dropped, then the code in lower
// case if one is given, then ".itl". For example, "C:/Programs/Sampling.exe" with "" gives
// "Sampling.itl", and "pt_BR" becomes ".pt_br.". A leading dot, as in ".hidden", and a dot in a
// directory such as "v1.2" are not taken as extensions.
TEST(LanguageFileNames, ExtensionIsReplacedOrAppended) {
    struct Case {
        const char* exe;
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"/usr/bin/sampling-theorem", "", "sampling-theorem.itl"},
        {"/usr/bin/sampling-theorem", "de", "sampling-theorem.de.itl"},
        {"C:/Programs/Sampling.exe", "", "Sampling.itl"},
        {"/opt/x/demo.bin", "fr", "demo.fr.itl"},
        {"/opt/x/.hidden", "", ".hidden.itl"},
        {"/opt/v1.2/prog", "", "prog.itl"}, // a dot in the directory is no extension
        {"/usr/bin/sampling-theorem", "DE", "sampling-theorem.de.itl"}, // codes in lower case
        {"/usr/bin/sampling-theorem", "pt_BR", "sampling-theorem.pt_br.itl"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFileName(c.exe, c.code), c.expected) << c.exe << " " << c.code;
}

// The good codes use only ASCII letters, digits, '_' and '-'. The bad ones show that an empty code
// fails. So do a path separator, a dot, a trailing space, 17 characters and a non-ASCII letter.
TEST(LanguageFileNames, CodesThatCouldLeaveTheDirectoryAreInvalid) {
    for (const char* good : {"de", "pt_BR", "zh-Hans", "x1"})
        EXPECT_TRUE(IsValidLanguageCode(good)) << good;
    for (const char* bad : {"", "../de", "de/x", "d.e", "de ", "abcdefghijklmnopq", "ä"})
        EXPECT_FALSE(IsValidLanguageCode(QString::fromUtf8(bad))) << bad;
}

// Exactly two directories, each ending in '/': the executable's own directory first, then
// share/<executable name>/ beside bin.
TEST_F(LanguageFiles, DirectoriesAreBesideTheExecutableThenTheSharedFolder) {
    const QStringList dirs = LanguageFileDirectories(fExe);
    ASSERT_EQ(dirs.size(), 2);
    EXPECT_EQ(dirs[0], fPrefix.path() + "/bin/");
    EXPECT_EQ(dirs[1], fPrefix.path() + "/share/sampling-theorem/");
}

// Traced in order: no file gives "". The share file is found once it exists. Once the bin file
// also exists it wins, because bin is searched first. The same order holds for the "de" file.
TEST_F(LanguageFiles, TheFileBesideTheExecutableWinsOverTheInstalledOne) {
    EXPECT_EQ(FindLanguageFile(fExe), "");
    Write(Share("sampling-theorem.itl"));
    EXPECT_EQ(FindLanguageFile(fExe), Share("sampling-theorem.itl"));
    Write(Bin("sampling-theorem.itl"));
    EXPECT_EQ(FindLanguageFile(fExe), Bin("sampling-theorem.itl"));
    EXPECT_EQ(FindLanguageFile(fExe, "de"), "");
    Write(Share("sampling-theorem.de.itl"));
    EXPECT_EQ(FindLanguageFile(fExe, "de"), Share("sampling-theorem.de.itl"));
    // A code that could climb out of the directory finds nothing, even though
    // "../bin/sampling-theorem" would name an existing path. "De" is lower-cased and finds the
    // "de" file.
    EXPECT_EQ(FindLanguageFile(fExe, "../bin/sampling-theorem"), "");
    EXPECT_EQ(FindLanguageFile(fExe, "De"), Share("sampling-theorem.de.itl"));
}

TEST_F(LanguageFiles, OnlyRegularFilesCount) {
    // A directory and a named pipe of the file's name are skipped (opening the pipe would wait
    // for a writer); the installed file behind them is found.
    ASSERT_TRUE(QDir().mkpath(Bin("sampling-theorem.itl")));
    // mkfifo returns 0 on success. The pipe stands where the "de" file would be in bin.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Bin("sampling-theorem.de.itl")).constData(), 0600), 0);
    Write(Share("sampling-theorem.itl"));
    EXPECT_EQ(FindLanguageFile(fExe), Share("sampling-theorem.itl"));
    EXPECT_EQ(FindLanguageFile(fExe, "de"), "");
}

// Without an option, the desktop language's file is tried before the plain file. With an option,
// the option's file is tried and then the plain file, and the desktop language is not used. That
// is why "fr" over "de" gives the plain file although a "de" file exists.
TEST_F(LanguageFiles, ChoiceFollowsTheOptionThenTheDesktopThenThePlainFile) {
    Write(Bin("sampling-theorem.itl"));
    Write(Bin("sampling-theorem.de.itl"));
    struct Case {
        const char* explicitCode;
        const char* desktop;
        const char* expected; // file name in bin/
    };
    const Case cases[] = {
        {"", "", "sampling-theorem.itl"},        {"", "de", "sampling-theorem.de.itl"},
        {"", "fr", "sampling-theorem.itl"},      // desktop language not shipped
        {"de", "fr", "sampling-theorem.de.itl"}, // the option beats the desktop
        {"fr", "de", "sampling-theorem.itl"},    // an option whose file vanished
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLanguageFile(fExe, c.explicitCode, c.desktop), Bin(c.expected))
            << c.explicitCode << "/" << c.desktop;
    EXPECT_EQ(LanguageFileCandidates(fExe, "", "de"),
              QStringList({"sampling-theorem.de.itl", "sampling-theorem.itl"}));
    EXPECT_EQ(LanguageFileCandidates(fExe, "", ""), QStringList({"sampling-theorem.itl"}));
    // With the plain file gone and no "fr" file, no candidate exists and the result is "".
    QFile::remove(Bin("sampling-theorem.itl"));
    EXPECT_EQ(ChooseLanguageFile(fExe, "", "fr"), "");
}

// The result is "" when the option can be used and otherwise a message naming the file and both
// directories. The code is lower-cased, so "XX" produces the same message as "xx".
TEST_F(LanguageFiles, LanguageOptionIsCheckedWithAClearMessage) {
    Write(Share("sampling-theorem.de.itl"));
    EXPECT_EQ(CheckLanguageOption(fExe, "de"), "");
    EXPECT_EQ(CheckLanguageOption(fExe, "DE"), "");
    const QString noXx = QString("no language file \"sampling-theorem.xx.itl\" in %1/bin/ or "
                                 "%1/share/sampling-theorem/")
                             .arg(fPrefix.path());
    EXPECT_EQ(CheckLanguageOption(fExe, "xx"), noXx);
    EXPECT_EQ(CheckLanguageOption(fExe, "XX"), noXx);
    for (const char* bad : {"../de", "", "de.itl", "d e"})
        EXPECT_EQ(CheckLanguageOption(fExe, bad), QString("invalid language code \"%1\"").arg(bad));
    // English is the plain file's language: it needs no file of its own, but the plain one.
    EXPECT_EQ(CheckLanguageOption(fExe, "en"), QString(noXx).replace("xx", "en"));
    // "en" needs the plain file rather than a file of its own, so it passes only once the plain
    // file is written.
    Write(Bin("sampling-theorem.itl"));
    EXPECT_EQ(CheckLanguageOption(fExe, "en"), "");
    EXPECT_EQ(CheckLanguageOption(fExe, "EN"), "");
    // A courseware host serves the file: only the code itself is checked here.
    EXPECT_EQ(CheckLanguageOption(fExe, "fr", true), "");
    EXPECT_EQ(CheckLanguageOption(fExe, "../fr", true), "invalid language code \"../fr\"");
}

TEST_F(LanguageFiles, LanguageOptionMessagesGoThroughTheProgramsTexts) {
    QStringList asked;
    const TMessageTexts texts = [&](const QString& key, const QStringList& args) {
        asked << key;
        return QStringLiteral("[%1]").arg(args.join('|'));
    };
    EXPECT_EQ(CheckLanguageOption(fExe, "../x", false, texts), "[../x]");
    EXPECT_EQ(CheckLanguageOption(fExe, "xx", false, texts),
              QString("[sampling-theorem.xx.itl|%1/bin/|%1/share/sampling-theorem/]")
                  .arg(fPrefix.path()));
    EXPECT_EQ(asked, QStringList({"invalid language code \"<%1%>\"",
                                  "no language file \"<%1%>\" in <%2%> or <%3%>"}));
}

// An explicit code is returned in lower case without looking for its file, as "fr" shows. A
// desktop code counts only if its file is shipped somewhere in the search directories; "de" lies
// in share. Otherwise the result is "", meaning the plain file.
TEST_F(LanguageFiles, TheChosenLanguageIsTheOptionsOrAShippedDesktopLanguage) {
    Write(Bin("sampling-theorem.itl"));
    Write(Share("sampling-theorem.de.itl"));
    struct Case {
        const char* explicitCode;
        const char* desktop;
        const char* chosen;
    };
    const Case cases[] = {
        {"", "", ""},       {"", "de", "de"},   {"", "DE", "de"},   {"", "fr", ""},
        {"en", "de", "en"}, {"DE", "fr", "de"}, {"fr", "de", "fr"}, // checked before, if at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenLanguageCode(fExe, c.explicitCode, c.desktop), c.chosen)
            << c.explicitCode << "/" << c.desktop;
}

// Loading succeeds only for a readable regular file no larger than kMaxLanguageFileSize. Bin("")
// is the bin directory itself. Each failing path gets a fresh engine, so an earlier load cannot
// make Translate succeed.
TEST_F(LanguageFiles, ALanguageFileIsLoadedWhenItCanBeRead) {
    Write(Bin("sampling-theorem.itl"));
    TBabelfish2000 engine;
    EXPECT_TRUE(LoadLanguageFile(engine, Bin("sampling-theorem.itl")));
    EXPECT_EQ(engine.Translate("Exit"), "Ende");
    // Nothing to read: no path, a missing file, a directory, a pipe (which would wait for a
    // writer), a file above the size limit. The dictionary is left empty.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Bin("pipe.itl")).constData(), 0600), 0);
    QFile big(Bin("big.itl"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("[Exit]=Ende|$$\r\n");
    // With the 16-byte entry in front, big.itl is kMaxLanguageFileSize plus 16 bytes, just over
    // the limit.
    big.write(QByteArray(kMaxLanguageFileSize, ' '));
    big.close();
    for (const QString& path :
         {QString(), Bin("missing.itl"), Bin(""), Bin("pipe.itl"), Bin("big.itl")}) {
        TBabelfish2000 e;
        EXPECT_FALSE(LoadLanguageFile(e, path)) << path.toStdString();
        EXPECT_EQ(e.Translate("Exit"), "Exit") << path.toStdString();
    }
}

// InstallToolkitTranslation installs the toolkit's own German texts with the application object as
// parent. This changes key names such as Ctrl to Strg and standard button texts.
TEST(ToolkitTranslation, TheToolkitsOwnTextsFollowTheLanguage) {
    const QKeySequence save(Qt::CTRL | Qt::Key_S);
    ASSERT_EQ(save.toString(QKeySequence::NativeText), "Ctrl+S");
    // The caller gets the translator back so it can remove and delete it, as this test does to
    // bring the English texts back.
    QTranslator* german = InstallToolkitTranslation("de");
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->parent(), QCoreApplication::instance());
    EXPECT_EQ(save.toString(QKeySequence::NativeText), "Strg+S");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    // Numbers keep their decimal point.
    EXPECT_EQ(QLocale().toString(2.5, 'f', 2), "2.50");
    QCoreApplication::removeTranslator(german);
    delete german;
    EXPECT_EQ(save.toString(QKeySequence::NativeText), "Ctrl+S");
    // No code, a code the toolkit has no translation for, or one that could name another file.
    for (const char* code : {"", "xx", "../de"})
        EXPECT_EQ(InstallToolkitTranslation(code), nullptr);
    // A refused code installs nothing, so the English key name is unchanged.
    EXPECT_EQ(save.toString(QKeySequence::NativeText), "Ctrl+S");
}

// The path must be absolute and name this test binary, test_hostlink.
TEST(LanguageFileNames, RunningExecutableIsThisTestProgram) {
    const QString exe = RunningExecutablePath();
    EXPECT_TRUE(QFileInfo(exe).isAbsolute());
    EXPECT_EQ(QFileInfo(exe).fileName(), "test_hostlink");
}
