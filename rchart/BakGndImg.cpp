/*
 * Holds the background image settings: every setter and Assign fire the change callback once after
 * writing, and a name loses its directory unless the path is kept.
 */
#include "BakGndImg.h"

#include <algorithm>

QString TBakGndImg::FileNamePart(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // With no separator, both searches give -1, so the whole path is returned.
    return cut < 0 ? path : path.mid(cut + 1);
}

void TBakGndImg::SetName(const QString& v) {
    fName = fIncludePath ? v : FileNamePart(v);
    Changed();
}

void TBakGndImg::SetIncludePath(bool v) {
    fIncludePath = v;
    if (!v) fName = FileNamePart(fName);
    Changed();
}

void TBakGndImg::SetFillMode(TBkgFill v) {
    fFillMode = v;
    Changed();
}

void TBakGndImg::Assign(const TBakGndImg& source) {
    if (&source == this) return;
    fName = source.fName;
    fIncludePath = source.fIncludePath;
    fFillMode = source.fFillMode;
    Changed();
}
