#pragma once
// TBakGndImg: the chart's background image setting: a file name, whether the name keeps its
// directory, and how the image fills the chart area. Every write fires OnChange (the chart then
// repaints).

#include "zolbase/ZolTypes.h"

#include <QString>
#include <functional>

class TBakGndImg {
public:
    QString Name() const { return fName; }
    bool IncludePath() const { return fIncludePath; }
    TBkgFill FillMode() const { return fFillMode; }

    // With IncludePath the name is kept as given; otherwise only its file-name part (both '/'
    // and '\' count as directory separators, as stored layouts may come from either system).
    void SetName(const QString& v);
    // Writing false also strips the stored name to its file-name part.
    void SetIncludePath(bool v);
    void SetFillMode(TBkgFill v);

    // Copies the three settings of another object; fires OnChange once.
    void Assign(const TBakGndImg& source);

    // Drops the name after its file could not be loaded. The background is already painted plain
    // at that point, so no change notification (and no repaint) follows.
    void ClearNameSilently() { fName.clear(); }

    // The file-name part of a path.
    static QString FileNamePart(const QString& path);

    std::function<void(TBakGndImg* Sender)> OnChange;

private:
    void Changed() {
        if (OnChange) OnChange(this);
    }

    QString fName;
    bool fIncludePath = false;
    TBkgFill fFillMode = bfStretch;
};
