/*
 * Maps mouse actions to chart cursors, builds each cursor from its resource image or a system
 * shape, and keeps one chart's entry on the application's override-cursor stack. ArtOf supplies
 * the resource path, hot spot and fallback shape that both ChartCursorResource and MakeChartCursor
 * read. TScreenCursor::Show pushes an entry when it leaves Default and replaces that entry between
 * chart cursors. It pops the entry on the way back to Default, so fCurrent must always match what
 * the stack holds.
 */
#include "rchart/ChartCursors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

namespace {

struct TCursorArt {
    const char* Resource;
    int HotX, HotY;
    Qt::CursorShape Fallback;
};

// Hot spots: the middle of the palm, the corner cross of the zoom-window cursors, the centre of
// the zoom-drag lens.
TCursorArt ArtOf(TChartCursor cursor) {
    switch (cursor) {
    case TChartCursor::Hand:
        return {":/rchart/cursors/CURHAND", 17, 14, Qt::OpenHandCursor};
    case TChartCursor::ZoomWindow:
        return {":/rchart/cursors/CURZOOMW", 5, 5, Qt::CrossCursor};
    case TChartCursor::ZoomDrag:
        return {":/rchart/cursors/CURZOOMD", 11, 11, Qt::SizeVerCursor};
    case TChartCursor::ZoomWindowPos:
        return {":/rchart/cursors/CURZOOMP", 5, 5, Qt::CrossCursor};
    // Default, Unchanged and Cross have no drawn art; the null resource makes ChartCursorResource
    // return an empty string and MakeChartCursor an arrow.
    default:
        return {nullptr, 0, 0, Qt::ArrowCursor};
    }
}

} // namespace

TChartCursor ChartCursorOfMode(TMouseActMode mode) {
    switch (mode) {
    case maNone:
        return TChartCursor::Cross;
    case maPan:
    case maPanHoriz:
    case maPanVert:
        return TChartCursor::Hand;
    case maZoomWind:
        return TChartCursor::ZoomWindow;
    case maZoomDrag:
        return TChartCursor::ZoomDrag;
    case maZoomWindPos:
        return TChartCursor::ZoomWindowPos;
    case maDragCrossH:
    case maDragLabel:
        return TChartCursor::Default;
    default:
        // Modes of other controls: the chart leaves the cursor alone.
        return TChartCursor::Unchanged;
    }
}

QString ChartCursorResource(TChartCursor cursor) {
    const TCursorArt art = ArtOf(cursor);
    return art.Resource ? QString::fromLatin1(art.Resource) : QString();
}

QCursor MakeChartCursor(TChartCursor cursor) {
    if (cursor == TChartCursor::Cross) return QCursor(Qt::CrossCursor);
    const TCursorArt art = ArtOf(cursor);
    if (!art.Resource) return QCursor(Qt::ArrowCursor);
    const QImage image(QString::fromLatin1(art.Resource));
    // A missing or unreadable resource gives a null image, and the similar system shape stands in.
    if (image.isNull()) return QCursor(art.Fallback);
    return QCursor(QPixmap::fromImage(image), art.HotX, art.HotY);
}

TScreenCursor::~TScreenCursor() {
    // Pops the entry this object pushed, if any; with Default already current, Show returns at
    // once.
    Show(TChartCursor::Default);
}

void TScreenCursor::Show(TChartCursor cursor) {
    if (cursor == TChartCursor::Unchanged || cursor == fCurrent) return;
    // Without an application object there is no screen cursor to set (and none was set).
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (cursor == TChartCursor::Default) {
        QGuiApplication::restoreOverrideCursor();
    } else if (fCurrent == TChartCursor::Default) {
        QGuiApplication::setOverrideCursor(MakeChartCursor(cursor));
    } else {
        QGuiApplication::changeOverrideCursor(MakeChartCursor(cursor));
    }
    fCurrent = cursor;
}
