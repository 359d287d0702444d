// TRChart: the display list - adding items, reading them back, clearing and showing.

#include "rchart/RChart.h"

#include <algorithm>
#include <cstring>

// Inline: appending the many points of a curve should not pay for a call per item. Only this
// file appends items.
// The kind and the adding state's attributes of a new item.
[[gnu::always_inline]] inline void TRChart::TakeAddingState(TChartItem& item,
                                                            TItemKind kind) const {
    item.ItemKind = kind;
    item.Layer = fCurrentLayer;
    item.Class = fClassDefault;
    item.Color = fDataColor;
    item.FillColor = fFillColor;
    item.PenStyle = fPenStyle;
    item.LineWidth = fLineWidth;
}

[[gnu::always_inline]] inline TChartItem& TRChart::NewItem(TItemKind kind, double x1, double y1,
                                                           double x2, double y2) {
    // The record starts as a copy of a blank one in static storage: a plain block copy, where
    // building a temporary first costs a string store and a stalled re-read of the stack.
    static const TChartItem kBlank{};
    TChartItem& item = fList.Append(fAllocSize);
    std::memcpy(static_cast<void*>(&item), &kBlank, sizeof(TChartItem));
    TakeAddingState(item, kind);
    item.X1 = x1;
    item.Y1 = y1;
    item.X2 = x2;
    item.Y2 = y2;
    return item;
}

TChartItem TRChart::NewItemPrototype(TItemKind kind) const {
    TChartItem item;
    TakeAddingState(item, kind);
    return item;
}

void TRChart::MoveTo(double x, double y) {
    NewItem(ikMoveTo, x, y);
    PropagateItems();
}

void TRChart::DrawTo(double x, double y) {
    NewItem(ikDrawTo, x, y);
    PropagateItems();
}

void TRChart::Line(double x1, double y1, double x2, double y2) {
    NewItem(ikLine, x1, y1, x2, y2);
    PropagateItems();
}

void TRChart::MarkAt(double x, double y, int markType) {
    TChartItem& item = NewItem(ikMark, x, y);
    item.MarkType = std::uint8_t(std::clamp(markType, 0, 255));
    PropagateItems();
}

void TRChart::Rectangle(double x1, double y1, double x2, double y2, bool transparent) {
    TChartItem& item = NewItem(ikRect, x1, y1, x2, y2);
    item.Transparent = transparent;
    PropagateItems();
}

void TRChart::Box(double x1, double y1, double x2, double y2, TFrameStyle frameStyle,
                  TColor frameColorA, TColor frameColorB) {
    TChartItem& item = NewItem(ikBox, x1, y1, x2, y2);
    item.FrameStyle = frameStyle;
    item.FrameColorA = frameColorA;
    item.FrameColorB = frameColorB;
    PropagateItems();
}

void TRChart::Bar3D(double x1, double y1, double x2, double y2, int depth, int angle) {
    TChartItem& item = NewItem(ikBar3D, x1, y1, x2, y2);
    item.Depth = depth;
    item.Size = angle;
    PropagateItems();
}

void TRChart::Text(double x, double y, const QString& text, int size) {
    TChartItem& item = NewItem(ikText, x, y);
    item.Size = size;
    TDisplayList::SetText(item, text);
    PropagateItems();
}

void TRChart::Ellipse(double xc, double yc, double rx, double ry, bool transparent) {
    TChartItem& item = NewItem(ikEllipse, xc, yc, rx, ry);
    item.Transparent = transparent;
    PropagateItems();
}

void TRChart::MoveRel(double dx, double dy) {
    NewItem(ikMoveRel, dx, dy);
    PropagateItems();
}

void TRChart::DrawRel(double dx, double dy) {
    NewItem(ikDrawRel, dx, dy);
    PropagateItems();
}

void TRChart::Arrow(double x1, double y1, double x2, double y2, int headSize, bool openHead) {
    TChartItem& item = NewItem(ikArrow, x1, y1, x2, y2);
    item.Size = headSize;
    item.Transparent = openHead;
    PropagateItems();
}

TChartItem TRChart::Item(int index) const {
    if (index < 0 || index >= fList.Count()) return TChartItem{};
    return fList.Items()[index];
}

QString TRChart::ItemText(int index) const {
    if (index < 0 || index >= fList.Count()) return {};
    const TChartItem& item = fList.Items()[index];
    return item.ItemKind == ikText ? TDisplayList::TextOf(item) : QString();
}

void TRChart::ClearItems() {
    // The chart-area buffer is repainted with the background; nothing reaches the screen. Every
    // path that shows or reads the buffer paints the background first, so the fill is left to it
    // (a background image is loaded at once, since failing to load it clears its name).
    if (fBackGroundImg.Name().isEmpty())
        fBackgroundPending = true;
    else
        PaintChartBackground();
    fList.Clear();
    PropagateItems();
}

void TRChart::ShowItems() {
    if (ChartVisible()) {
        PropagateItems();
        if (fAutoRedraw)
            ShowChartArea();
        else
            Paint();
    }
    // Every chart that shows this list is asked to repaint: the owner, all its clients (this
    // chart among them) and this chart's own clients.
    if (fUseDataOf) {
        TRChart* owner = fUseDataOf;
        owner->RequestRepaint();
        for (int i = 0; i < owner->fNumClients; ++i) owner->fClients[i]->RequestRepaint();
    }
    for (int i = 0; i < fNumClients; ++i) fClients[i]->RequestRepaint();
    // New items: a description computed from what the chart shows has changed too.
    if (fAccessibleDescriptionSource) AccessibleDescriptionChanged();
}
