#pragma once
// The chart's mouse cursors: the shapes of the pan and zoom modes, drawn for this program and
// kept as images in the Qt resources (":/rchart/cursors/CURHAND", "CURZOOMW", "CURZOOMD",
// "CURZOOMP"), and the screen cursor a chart sets application-wide while the mouse is over its
// plot area.

#include "zolbase/ZolTypes.h"

#include <QCursor>
#include <QString>

enum class TChartCursor {
    Default,       // the application's ordinary cursor (no cursor of the chart's own)
    Unchanged,     // whatever cursor is showing stays
    Cross,         // the system's cross (maNone)
    Hand,          // cursor 1, "CURHAND": the pan modes
    ZoomWindow,    // cursor 2, "CURZOOMW": zoom to a rectangle
    ZoomDrag,      // cursor 3, "CURZOOMD": zoom by dragging
    ZoomWindowPos, // cursor 4, "CURZOOMP": zoom to a rectangle keeping the axes' direction
};

// The cursor a mouse action shows over the plot area when the cursor is not fixed.
TChartCursor ChartCursorOfMode(TMouseActMode mode);

// Resource path of one of the four drawn cursors ("" for the others).
QString ChartCursorResource(TChartCursor cursor);

// The cursor itself. A drawn cursor whose image cannot be loaded falls back to a similar
// system shape, so a damaged build still shows a usable cursor.
QCursor MakeChartCursor(TChartCursor cursor);

// The application-wide cursor of one chart: at most one entry on the application's override
// cursor stack, changed in place while the mouse moves and removed again by Show(Default) and by
// the destructor. Showing the cursor that is already up does nothing, so mouse moves cost no
// cursor changes.
class TScreenCursor {
public:
    TScreenCursor() = default;
    ~TScreenCursor();
    TScreenCursor(const TScreenCursor&) = delete;
    TScreenCursor& operator=(const TScreenCursor&) = delete;

    void Show(TChartCursor cursor);
    // What the chart shows now (Default when it has no cursor up).
    TChartCursor Current() const { return fCurrent; }

private:
    TChartCursor fCurrent = TChartCursor::Default;
};
