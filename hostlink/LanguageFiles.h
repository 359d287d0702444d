#pragma once
// Where a program's language files live, and which one it reads.
//
// The language file of an executable NAME is "NAME.itl" (Windows-1252); a file for one language
// is "NAME.CODE.itl" ("sampling-theorem.de.itl"). An extension of the executable's file name is
// replaced ("demo.exe" gives "demo.itl"). Files are looked up in two places, in this order:
//   1. beside the executable (the build tree puts the shipped files there);
//   2. <executable dir>/../share/NAME/ (the installed layout: <prefix>/bin/NAME,
//      <prefix>/share/NAME/NAME.itl), NAME without the extension.
// The first regular file found is the one read.
//
// Everything here is plain code over paths: usable by main() before the toolkit starts.

#include "translation/ItlFile.h"

#include <QString>
#include <QStringList>

// A language file larger than this is refused with an error instead of being read: the same
// limit as the translation engine's, so that one message names it.
constexpr qint64 kMaxLanguageFileSize = kMaxItlFileSize;

// The executable's file name without directory and without its extension ("sampling-theorem").
QString LanguageBaseName(const QString& executablePath);

// The file name of the language file for `code`: "NAME.itl" for an empty code, otherwise
// "NAME.CODE.itl".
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
// starts (afterwards it equals QCoreApplication::applicationFilePath()). Empty when unknown.
QString RunningExecutablePath();

// Checks a "--language CODE" choice before the program starts: empty when
// FindLanguageFile(executablePath, code) finds a file, otherwise a one-line error naming the
// file and the places searched, e.g.
//   no language file "sampling-theorem.xx.itl" in /opt/st/bin/ or /opt/st/share/sampling-theorem/
// or, for a code that cannot name a file, `invalid language code "../x"`.
QString CheckLanguageOption(const QString& executablePath, const QString& code);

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
