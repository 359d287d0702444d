/*
 * Derives the names of an executable's language files from its file name and searches the
 * directory beside it and then ../share/NAME/ for them. From an explicit code or the desktop's
 * code it picks the file to read and the code to show. FindLanguageFile and LanguageFileCandidates
 * drop a code that fails IsValidLanguageCode before it becomes part of a file name. Only
 * LoadLanguageFile reads a file's contents, and only InstallToolkitTranslation touches the running
 * application.
 */
#include "LanguageFiles.h"

#include "translation/Babelfish.h"
#include "translation/TextRules.h"
#include "zolbase/ZolError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// "demo.exe" gives "demo", "a.b.c" gives "a.b", and ".hidden" (dot at index 0) stays ".hidden".
QString LanguageBaseName(const QString& executablePath) {
    const QString file = QFileInfo(executablePath).fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // A leading dot is part of the name, not an extension.
    return dot > 0 ? file.left(dot) : file;
}

// For "/bin/demo" and code "DE" the name is "demo.de.itl"; an empty code gives "demo.itl".
QString LanguageFileName(const QString& executablePath, const QString& code) {
    const QString base = LanguageBaseName(executablePath);
    return code.isEmpty() ? base + QStringLiteral(".itl")
                          : base + QLatin1Char('.') + AsciiLower(code) + QStringLiteral(".itl");
}

// For "/opt/st/bin/sampling-theorem" the list is "/opt/st/bin/" and
// "/opt/st/share/sampling-theorem/". The endsWith checks stop a doubled slash when the
// executable's directory is "/".
QStringList LanguageFileDirectories(const QString& executablePath) {
    const QFileInfo exe(executablePath);
    QString beside = exe.absolutePath();
    if (!beside.endsWith(QLatin1Char('/'))) beside += QLatin1Char('/');
    QString shared = QDir::cleanPath(exe.absolutePath() + QStringLiteral("/../share/") +
                                     LanguageBaseName(executablePath));
    if (!shared.endsWith(QLatin1Char('/'))) shared += QLatin1Char('/');
    return {beside, shared};
}

// A non-empty code that fails validation gives the same empty result as a missing file. Otherwise
// the first directory holding a regular file wins.
QString FindLanguageFile(const QString& executablePath, const QString& code) {
    if (!code.isEmpty() && !IsValidLanguageCode(code)) return QString();
    const QString name = LanguageFileName(executablePath, code);
    for (const QString& dir : LanguageFileDirectories(executablePath)) {
        const QFileInfo candidate(dir + name);
        // Only regular files: a directory or a pipe of that name is not a language file, and
        // opening a pipe would wait for a writer.
        if (candidate.isFile()) return candidate.filePath();
    }
    return QString();
}

// The ranges compare code points, so non-ASCII letters such as 'é' are refused, as are '.', '/'
// and codes over 16 characters.
bool IsValidLanguageCode(const QString& code) {
    if (code.isEmpty() || code.size() > 16) return false;
    for (const QChar c : code) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
                        c == QLatin1Char('-');
        if (!ok) return false;
    }
    return true;
}

// canonicalFilePath is empty when the link cannot be resolved. argv0 is then made absolute against
// the current directory.
QString RunningExecutablePath(const QString& argv0) {
    QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!self.isEmpty() || argv0.isEmpty()) return self;
    return QFileInfo(argv0).absoluteFilePath();
}

// Validity is checked before fileFromHost, so "../x" is refused even when the host supplies the
// file. "EN" lowers to "en" and passes whenever the plain NAME.itl exists.
QString CheckLanguageOption(const QString& executablePath, const QString& code, bool fileFromHost,
                            const TMessageTexts& texts) {
    auto say = [&texts](const QString& key, const QStringList& args) {
        return texts ? texts(key, args) : SubstituteArgs(key, args);
    };
    if (!IsValidLanguageCode(code))
        return say(QStringLiteral("invalid language code \"<%1%>\""), {code});
    if (fileFromHost || !FindLanguageFile(executablePath, code).isEmpty()) return QString();
    // English is what the plain language file holds.
    if (AsciiLower(code) == QLatin1String("en") && !FindLanguageFile(executablePath).isEmpty())
        return QString();
    const QStringList dirs = LanguageFileDirectories(executablePath);
    return say(QStringLiteral("no language file \"<%1%>\" in <%2%> or <%3%>"),
               {LanguageFileName(executablePath, code), dirs.value(0), dirs.value(1)});
}

// ISO639Part1 is empty for a language that has no two-letter code, and the size check turns that
// into the empty result.
QString DesktopLanguageCode() {
    const QLocale::Language language = QLocale::system().language();
    if (language == QLocale::C || language == QLocale::AnyLanguage) return QString();
    const QString code = QLocale::languageToCode(language, QLocale::ISO639Part1);
    return code.size() == 2 ? code : QString();
}

// An explicit code hides the desktop code. An invalid code is dropped without a message: "../x"
// leaves only "NAME.itl", while "de" gives "NAME.de.itl" then "NAME.itl".
QStringList LanguageFileCandidates(const QString& executablePath, const QString& explicitCode,
                                   const QString& desktopCode) {
    QStringList names;
    const QString code = explicitCode.isEmpty() ? desktopCode : explicitCode;
    if (!code.isEmpty() && IsValidLanguageCode(code))
        names << LanguageFileName(executablePath, code);
    names << LanguageFileName(executablePath);
    return names;
}

// FindLanguageFile returns empty for an invalid code, so the search falls through to the plain
// file, matching LanguageFileCandidates.
QString ChooseLanguageFile(const QString& executablePath, const QString& explicitCode,
                           const QString& desktopCode) {
    const QString code = explicitCode.isEmpty() ? desktopCode : explicitCode;
    if (!code.isEmpty()) {
        QString coded = FindLanguageFile(executablePath, code);
        if (!coded.isEmpty()) return coded;
    }
    return FindLanguageFile(executablePath);
}

// An explicit code is returned lowered without checking that its file exists, whereas the desktop
// code counts only when its file is found.
QString ChosenLanguageCode(const QString& executablePath, const QString& explicitCode,
                           const QString& desktopCode) {
    if (!explicitCode.isEmpty()) return AsciiLower(explicitCode);
    if (!desktopCode.isEmpty() && !FindLanguageFile(executablePath, desktopCode).isEmpty())
        return AsciiLower(desktopCode);
    return QString();
}

// LoadFromStream reports an oversized or unreadable file by throwing EZOLError, which becomes
// false here.
bool LoadLanguageFile(TBabelfish2000& engine, const QString& path) {
    // Only a regular file: opening a pipe would wait for a writer.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    try {
        engine.LoadFromStream(file);
    } catch (const EZOLError&) {
        return false; // too large or unreadable: the dictionary stays empty
    }
    return true;
}

// The translator has the application as parent, so a failed load or install deletes it at once;
// after success the application keeps it.
QTranslator* InstallToolkitTranslation(const QString& code) {
    QCoreApplication* app = QCoreApplication::instance();
    if (code.isEmpty() || !app || !IsValidLanguageCode(code)) return nullptr;
    auto* translator = new QTranslator(app);
    // The locale's names are tried from the most specific ("qtbase_de_DE") to the language
    // alone ("qtbase_de").
    if (!translator->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
