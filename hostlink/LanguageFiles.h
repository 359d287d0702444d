#pragma once
// Where a program's language files live, and which one it reads.
//
// The language file of an executable NAME is "NAME.itl" (Windows-1252); a file for one language
// is "NAME.CODE.itl" ("sampling-theorem.de.itl"). An extension of the executable's file name is
// replaced ("demo.exe" gives "demo.itl"). Files are looked up in two places, in this order:
//   1. beside the executable (the build tree puts the shipped files there);
//   2. <executable dir>/../share/NAME/ (the installed layout: <prefix>/bin/NAME,
//      <prefix>/share/NAME/NAME.itl), NAME without the extension.
// The first regular file found is the one read. A language code is taken without regard to
// case: files are named with the code in lower case ("--language DE" reads NAME.de.itl).
//
// Everything here but InstallToolkitTranslation is plain code over paths: usable by main()
// before the toolkit starts.

#include "translation/ItlFile.h"

#include <QString>
#include <QStringList>
#include <functional>

class QTranslator;
class TBabelfish2000;

// A language file larger than this is refused with an error instead of being read: the same
// limit as the translation engine's, so that one message names it.
constexpr qint64 kMaxLanguageFileSize = kMaxItlFileSize;

// The executable's file name without directory and without its extension ("sampling-theorem").
QString LanguageBaseName(const QString& executablePath);

// The file name of the language file for `code`: "NAME.itl" for an empty code, otherwise
// "NAME.code.itl" with the code in lower case (A to Z only).
QString LanguageFileName(const QString& executablePath, const QString& code = QString());

// The directories searched, in order, each ending in "/": the executable's directory, then
// <executable dir>/../share/NAME/ (cleaned, so it reads "<prefix>/share/NAME/").
QStringList LanguageFileDirectories(const QString& executablePath);

// The first existing regular file LanguageFileName(executablePath, code) in those directories;
// empty when there is none.
QString FindLanguageFile(const QString& executablePath, const QString& code = QString());

// True when `code` can name a language file: 1 to 16 letters, digits, '_' or '-' (no path
// separators, no dots), so that "--language ../x" cannot reach another file.
bool IsValidLanguageCode(const QString& code);

// The path of the running executable, read from /proc/self/exe; usable before the toolkit
// starts (afterwards it equals QCoreApplication::applicationFilePath()). Where that link cannot
// be read, argv0 made absolute; empty when that is empty too.
QString RunningExecutablePath(const QString& argv0 = QString());

// Turns a message into the text shown: `key` is its English text with the placeholders <%1%>,
// <%2%>, ... and `args` what goes there. The program passes its language file's translation.
using TMessageTexts = std::function<QString(const QString& key, const QStringList& args)>;

// Checks a "--language CODE" choice before the program starts: empty when the choice can be
// read, otherwise a one-line message naming the problem. A code that cannot name a file gives
//   invalid language code "../x"
// With fileFromHost (a courseware host supplies the language file) nothing more is checked.
// Otherwise NAME.CODE.itl must exist in one of the two places, except for English ("en"),
// which the plain NAME.itl holds as well; a missing file gives
//   no language file "sampling-theorem.xx.itl" in /opt/st/bin/ or /opt/st/share/sampling-theorem/
// The message goes through `texts`; without one it is the English text with the arguments
// filled in as they are.
QString CheckLanguageOption(const QString& executablePath, const QString& code,
                            bool fileFromHost = false, const TMessageTexts& texts = {});

// The desktop's language as a two-letter code ("de"), from QLocale::system(); empty when the
// system locale names no language ("C", "POSIX").
QString DesktopLanguageCode();

// The language file a start reads:
// - with an explicit code: NAME.CODE.itl; when that file is missing, the plain NAME.itl;
// - without one: NAME.<desktop code>.itl when it is shipped, otherwise NAME.itl.
// Empty when no file is found (the program then runs with its stored texts).
QString ChooseLanguageFile(const QString& executablePath, const QString& explicitCode,
                           const QString& desktopCode);

// The candidate file names (no directory) in the order ChooseLanguageFile tries them; also the
// order in which a client asks a courseware host for them.
QStringList LanguageFileCandidates(const QString& executablePath, const QString& explicitCode,
                                   const QString& desktopCode);

// The language a start shows, as a code in lower case: the explicit code when there is one,
// otherwise the desktop's when its file NAME.CODE.itl is shipped, otherwise empty (the plain
// NAME.itl, English).
QString ChosenLanguageCode(const QString& executablePath, const QString& explicitCode,
                           const QString& desktopCode);

// Loads the language file at path into engine. Returns false, leaving the engine's dictionary
// empty, when there is no path, or the file cannot be read or is too large; the window's host
// link client reports such a file when it reads it.
bool LoadLanguageFile(TBabelfish2000& engine, const QString& path);

// The toolkit's own texts (file dialogues, message boxes, the names of keys in shortcuts such
// as "Strg+S") in the language of `code`: the toolkit's translation file "qtbase_<code>.qm" from
// its translations directory (QLibraryInfo::TranslationsPath) is installed in the application.
// Returns the translator, owned by the application, or null when the code is empty, no
// application exists or the toolkit has no translation for the code. Decimal separators and
// other number formats are not touched.
QTranslator* InstallToolkitTranslation(const QString& code);
