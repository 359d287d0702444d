#pragma once
// TBabelfish2000: the translation engine. It holds a dictionary that maps English user-interface
// texts (keys) to translations read from a language file (ItlFormat.h), answers single lookups,
// and can write a new language file listing every text that was asked for and missing, each
// with itself as its translation, so that a translator has a complete list to work from.
//
// Texts that are to be translated carry the Marker ("BF_") in front; callers strip it before
// they call Translate. A missing key comes back unchanged, which is how a caller recognises it.
//
// The engine is a plain object, created and owned by the host link client, which decides where
// the language file comes from and hands it over as a stream.

#include "ObjectRef.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class QMetaProperty;
class QObject;
class TBabelfish2000;

// Called after a key was found; may change the translation.
using TTranslateEvent =
    std::function<void(TBabelfish2000* Sender, const QString& Key, QString& Translation)>;
// Called by the window walk before the texts of an object are translated; setting DoTranslate
// to false leaves that object's texts as they are.
using TTranslateObjectEvent =
    std::function<void(TBabelfish2000* Sender, TObjectRef Obj, bool& DoTranslate)>;

class TBabelfish2000 {
public:
    // AppName replaces the placeholder "<%APPNAME%>" in translations loaded afterwards.
    explicit TBabelfish2000(const QString& AppName = QString());
    // Writes the new language file when AutoCreateItlFile is set (see WriteNewItlFile). A file
    // that cannot be written is reported as a warning on the error output; it never throws.
    ~TBabelfish2000();
    TBabelfish2000(const TBabelfish2000&) = delete;
    TBabelfish2000& operator=(const TBabelfish2000&) = delete;

    // Replaces the dictionary with the entries of a language file, read from position 0 of a
    // readable stream; the caller keeps the stream. A read error, or a file larger than
    // kMaxItlFileSize (ItlFile.h), throws EZOLBabelfishError and leaves the dictionary empty. A
    // stream without any entry gives an empty dictionary. Loading takes at most about twenty
    // times the file's size in memory.
    void LoadFromStream(QIODevice& Stream);
    // The same for the bytes of a language file held in memory.
    void LoadFromStream(const QByteArray& Bytes);

    // The translation of Key (compared after lower-casing A to Z, without any other
    // normalisation), with "<%1%>", "<%2%>", ... filled from Args. The first entry of a key
    // wins. A missing key returns Key itself (arguments filled in as well) and, with
    // AutoCreateItlFile, is remembered for the new language file, unless a language file cannot
    // hold it as a key translated by itself: one with "]=", "|$$", a carriage return, a
    // backslash followed by a lower-case n or "<%APPNAME%>".
    QString Translate(const QString& Key, const QStringList& Args = {});

    // Writes the new language file to path: first the missing keys in the order they were first
    // asked for, spelled as asked, each translated by itself; then every loaded entry. A missing
    // key that reads back as the key of a loaded entry (after lower-casing and the white-space
    // rules of keys: "a  b" reads as "a b") is left out, since it would hide that entry. The
    // file reads back to the same loaded translations. Throws
    // EZOLBabelfishError naming the file when it cannot be written; an existing file is then
    // left unchanged.
    void WriteNewItlFile(const QString& path) const;
    // The lines WriteNewItlFile writes, without the line ends.
    QStringList NewItlFileLines() const;
    // Where the destructor writes the new language file: the executable's ItlFileNameFor, in the
    // current directory.
    static QString NewItlFileName();

    // Normalised lower-case keys in file order, duplicates included; parallel to Values.
    const QStringList& Keys() const { return fKeys; }
    const QStringList& Values() const { return fValues; }
    // Complete lines for the new language file: the missing keys collected so far. They survive
    // loads and only grow.
    const QStringList& NewEntries() const { return fNewEntries; }

    // The prefix of a translatable text; "BF_" after creation.
    const QString& Marker() const { return fMarker; }
    void SetMarker(const QString& v) { fMarker = v; }
    // When true, missing keys are collected and the destructor writes a new language file.
    bool AutoCreateItlFile() const { return fAutoCreateItlFile; }
    void SetAutoCreateItlFile(bool v) { fAutoCreateItlFile = v; }
    const QString& AppName() const { return fAppName; }

    // The window walk (ComponentWalk.h): translates every marked text of Component and,
    // depth-first, of every component it owns.
    void TranslateComponent(QObject* Component);
    // Translates the marked texts of one object (a component, a collection item or a gadget such
    // as an axis settings object), without entering the components it owns. OnTranslateObject
    // may veto it.
    void TranslateObject(TObjectRef Obj);
    // A text as the walk maps it: with the Marker in front, the translation of the rest;
    // otherwise the text unchanged.
    QString TranslateMarked(const QString& text);

    TTranslateEvent OnTranslate;
    TTranslateObjectEvent OnTranslateObject;

private:
    bool MayTranslate(TObjectRef Obj);
    void TranslateProperty(TObjectRef Obj, const QMetaProperty& Prop);
    // Replaces the marked lines, from the last to the first; true when any line changed.
    bool TranslateLines(QStringList& lines);
    void TranslateStandardControl(QObject* control);

    QStringList fKeys;
    QStringList fValues;
    QStringList fNewEntries;
    QString fMarker = QStringLiteral("BF_");
    bool fAutoCreateItlFile = false;
    QString fAppName;
};
