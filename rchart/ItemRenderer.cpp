#include "ItemRenderer.h"

#include "GridSteps.h"
#include "TextLabel.h"

#include "platform/Win1252.h"
#include "zolbase/DrawHelpers.h"
#include "zolbase/Formatting.h"

#include <QStringList>
#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

// How many records ahead a run asks the processor to fetch.
constexpr int kPrefetchAhead = 24;

inline int LimitPixel(int v) {
    return v < -kPixelLimit ? -kPixelLimit : (v > kPixelLimit ? kPixelLimit : v);
}

// What the items of a run share with its first item: items of its class and layer are visible
// (the first one is) and are mapped through its factors; on linear axes directly, in double
// precision where that is exact.
struct TRunFactors {
    std::uint8_t Class;
    std::int32_t Layer;
    bool Linear;
    TNearMap X, Y;
    TNearMapXY XY;
    TRunFactors(const TChartItem& first, const TLayerScaling& s)
        : Class(first.Class), Layer(first.Layer), Linear(!s.LogX && !s.LogY),
          X(s.kxd, s.oxd, kPixelLimit), Y(s.kyd, s.oyd, kPixelLimit), XY(X, Y) {}
    bool Shares(const TChartItem& it) const {
        return Linear && it.Class == Class && it.Layer == Layer;
    }
};

// Whether two coordinates are the same value bit for bit, and so map to the same pixel.
inline bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline void MapPoint(const TRenderContext& ctx, const TLayerScaling& s, double x, double y,
                     QPoint& p) {
    int px, py;
    MapDataToPixel(s, ctx.Geometry, x, y, px, py);
    p.setX(LimitPixel(px) - ctx.Geometry.LRim);
    p.setY(LimitPixel(py) - ctx.Geometry.TRim);
}

// True when the straight one-pixel segment from a to b cannot set a pixel of a canvas of size
// w x h: all its pixels lie between its ends, so both ends beyond one edge hide it wholly.
inline bool SegmentOutside(const QPoint& a, const QPoint& b, int w, int h) {
    return (a.x() < 0 && b.x() < 0) || (a.y() < 0 && b.y() < 0) || (a.x() >= w && b.x() >= w) ||
           (a.y() >= h && b.y() >= h);
}

// Whether a coordinate the item's kind maps is NaN (the relative kinds take pixel offsets, which
// round NaN to 0).
bool HasNaN(const TChartItem& it) {
    switch (it.ItemKind) {
    case ikMoveRel:
    case ikDrawRel:
        return false;
    case ikMark:
    case ikText:
        return std::isnan(it.X1) || std::isnan(it.Y1);
    default:
        return std::isnan(it.X1) || std::isnan(it.Y1) || std::isnan(it.X2) || std::isnan(it.Y2);
    }
}

QString ItemText(const TChartItem& it) {
    const int n = std::min<int>(it.TextLen, kChartItemTextLen);
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i) s += Win1252ToChar(static_cast<unsigned char>(it.Text[i]));
    return s;
}

// One pass over the display list. It caches the pen, brush and font attributes it has set, so
// that the canvas is touched only when an item's attribute differs, and collects consecutive
// ikDrawTo items into polylines of up to kPolylineMax points.
class TItemPass {
public:
    TItemPass(TCanvas& canvas, const TRenderContext& ctx) : c(canvas), ctx(ctx) {}
    void Run(const TChartItem* items, int count);

private:
    void Flush();
    // Every kind but ikDrawTo ends the pending polyline first. The canvas's pen position then
    // follows the run, so that relative moves continue from its last point.
    void EndRun() {
        Flush();
        if (runMoved) {
            c.MoveTo(runStart.x(), runStart.y());
            runMoved = false;
        }
    }
    void SetPen(TColor color, TPenStyle style) {
        if (color != penColor) {
            c.SetPenColor(color);
            penColor = color;
        }
        if (style != penStyle) {
            c.SetPenStyle(style);
            penStyle = style;
        }
    }
    void SetPenColor(TColor color) {
        if (color != penColor) {
            c.SetPenColor(color);
            penColor = color;
        }
    }
    void SetBrush(TColor color, bool clear) {
        if (color != brushColor) {
            c.SetBrushColor(color);
            brushColor = color;
        }
        c.SetBrushStyle(clear ? bsClear : bsSolid);
    }
    void SetFontColor(TColor color) {
        if (color != fontColor) {
            c.Font().SetColor(color);
            fontColor = color;
        }
    }
    // Skipping segments beyond the canvas is exact only where breaking a polyline changes
    // nothing: one-pixel pens without a dash pattern.
    bool CanSkip() const {
        return penWidth <= 1 &&
               (penStyle == psSolid || penStyle == psInsideFrame || penStyle == psClear);
    }
    // Both points of a two-point item, mapped through its layer.
    void MapEnds(const TChartItem& it, QPoint& a, QPoint& b) const {
        const TLayerScaling& s = Layer(it);
        MapPoint(ctx, s, it.X1, it.Y1, a);
        MapPoint(ctx, s, it.X2, it.Y2, b);
    }
    // One coordinate through a layer's factors, limited (control pixels), as MapPoint maps it.
    int MapX(const TLayerScaling& s, double x) const {
        return LimitPixel(s.LogX ? MapLogX(s, ctx.Geometry, x)
                                 : MapLinear(s.kx, s.ox, s.kxd, s.oxd, x));
    }
    int MapY(const TLayerScaling& s, double y) const {
        return LimitPixel(s.LogY ? MapLogY(s, ctx.Geometry, y)
                                 : MapLinear(s.ky, s.oy, s.kyd, s.oyd, y));
    }
    const TLayerScaling& Layer(const TChartItem& it) const {
        return ctx.Layers[LayerIndex(it.Layer)];
    }

    void DrawTo(const TChartItem& it);
    int DrawToRun(const TChartItem* items, int i, int count);
    int LineRun(const TChartItem* items, int i, int count);
    void Line(const TChartItem& it);
    void Mark(const TChartItem& it);
    void Rect(const TChartItem& it);
    void Box(const TChartItem& it);
    void Bar3D(const TChartItem& it);
    void Text(const TChartItem& it);
    void Ellipse(const TChartItem& it);
    void MoveRel(const TChartItem& it);
    void DrawRel(const TChartItem& it);
    void Arrow(const TChartItem& it);

    TCanvas& c;
    const TRenderContext& ctx;
    int areaW = 0, areaH = 0;

    QPoint poly[kPolylineMax];
    int nPoly = 0;
    QPoint runStart;        // where the next ikDrawTo run starts
    bool runMoved = false;  // runStart moved by ikDrawTo since the canvas pen was last placed
    bool runBroken = false; // a point without a value ended the run: the next one starts anew

    TColor penColor = clBlack, brushColor = clBlack, fontColor = clBlack;
    TPenStyle penStyle = psSolid;
    int penWidth = 1;
};

void TItemPass::Flush() {
    if (nPoly >= 2) {
        c.Polyline(poly, nPoly);
        if (ctx.Recorder) ctx.Recorder->Polyline(poly, nPoly);
    }
    nPoly = 0;
}

void TItemPass::Run(const TChartItem* items, int count) {
    areaW = c.Width();
    areaH = c.Height();

    penWidth = ctx.LineWidth;
    c.SetPenWidth(penWidth);
    c.SetPenMode(pmCopy);
    runStart = QPoint(0, 0);
    runBroken = false;
    c.MoveTo(0, 0);
    penColor = brushColor = fontColor = ctx.ChartColor;
    c.SetPenColor(penColor);
    c.SetBrushColor(brushColor);
    c.SetBrushStyle(bsSolid); // a pass never depends on the brush the previous one left
    penStyle = psSolid;
    c.SetPenStyle(psSolid);
    if (ctx.Font) {
        if (!c.Font().SameFace(*ctx.Font)) c.SetFont(*ctx.Font);
    } else {
        static const TFont defaultFont;
        if (!c.Font().SameFace(defaultFont)) c.SetFont(defaultFont);
    }
    c.Font().SetColor(fontColor);

    for (int i = 0; i < count; ++i) {
        const TChartItem& it = items[i];
        const std::uint8_t kind = it.ItemKind;
        if (kind == ikEmpty || kind == 10 || kind == 11 || kind > ikArrow) continue;
        if (!ctx.ClassVisible[it.Class] || !ctx.LayerVisible[LayerIndex(it.Layer)]) continue;
        // A point without a value (NaN) has no pixel: such an item is left out, and a run of
        // ikDrawTo items gets a gap there instead of a stroke to an arbitrary place.
        if (kind != ikDrawTo && kind != ikMoveTo && HasNaN(it)) continue;
        if (it.LineWidth != penWidth) {
            Flush();
            penWidth = it.LineWidth;
            c.SetPenWidth(penWidth);
        }
        switch (kind) {
        case ikDrawTo:
            DrawTo(it);
            if (!runBroken) i = DrawToRun(items, i, count);
            break;
        case ikMoveTo: {
            Flush();
            if (std::isnan(it.X1) || std::isnan(it.Y1)) {
                runBroken = true;
                break;
            }
            MapPoint(ctx, Layer(it), it.X1, it.Y1, runStart);
            c.MoveTo(runStart.x(), runStart.y());
            runMoved = false;
            runBroken = false;
            break;
        }
        case ikLine:
            Line(it);
            i = LineRun(items, i, count);
            break;
        case ikMark:
            Mark(it);
            break;
        case ikRect:
            Rect(it);
            break;
        case ikBox:
            Box(it);
            break;
        case ikBar3D:
            Bar3D(it);
            break;
        case ikText:
            Text(it);
            break;
        case ikEllipse:
            Ellipse(it);
            break;
        case ikMoveRel:
            MoveRel(it);
            break;
        case ikDrawRel:
            DrawRel(it);
            break;
        case ikArrow:
            Arrow(it);
            break;
        default:
            break;
        }
    }
    Flush();
    c.SetPenWidth(1);
}

void TItemPass::DrawTo(const TChartItem& it) {
    if (it.Color != penColor || it.PenStyle != penStyle) {
        Flush();
        SetPen(it.Color, it.PenStyle);
    }
    if (std::isnan(it.X1) || std::isnan(it.Y1)) {
        Flush();
        runBroken = true;
        return;
    }
    QPoint p;
    MapPoint(ctx, Layer(it), it.X1, it.Y1, p);
    if (runBroken) {
        runBroken = false; // the run resumes here, as after a MoveTo
    } else if (CanSkip() && SegmentOutside(runStart, p, areaW, areaH)) {
        // Nothing of this segment is visible: end the polyline here, the next visible segment
        // starts a new one at p.
        Flush();
    } else {
        if (nPoly == 0) poly[nPoly++] = runStart;
        poly[nPoly++] = p;
        // A full buffer is drawn; the run goes on from its last point.
        if (nPoly == kPolylineMax) Flush();
    }
    runStart = p;
    runMoved = true;
}

// The items after an ikDrawTo that continue its run unchanged: ikDrawTo in the current pen
// colour, style and width, with a value. They are taken here in one tight loop, with exactly the
// steps DrawTo takes for them; hidden items are passed over as the main loop does. Returns the
// index of the last item taken; the main loop goes on with the next one.
int TItemPass::DrawToRun(const TChartItem* items, int i, int count) {
    const bool skip = CanSkip();
    const TColor color = penColor;
    const TPenStyle style = penStyle;
    const int width = penWidth;
    const int w = areaW, h = areaH;
    const int lrim = ctx.Geometry.LRim, trim = ctx.Geometry.TRim;
    const TRunFactors run(items[i], Layer(items[i]));
    // The run's pen position in plain integers: a point written as two halves and read back
    // whole stalls the processor at every item.
    int sx = runStart.x(), sy = runStart.y();
    bool taken = false;
    while (i + 1 < count) {
        const TChartItem& it = items[i + 1];
        // Long lists stream through memory: ask for the records a few items ahead.
        // (A prefetch never faults, so the addresses may lie beyond the list's end; they are
        // formed as plain numbers, not as pointers into the list.)
        const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(items) +
                                     std::uintptr_t(i + kPrefetchAhead) * sizeof(TChartItem);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): a hint, never dereferenced
        __builtin_prefetch(reinterpret_cast<const void*>(ahead));
        // a record may reach into the next cache line
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        __builtin_prefetch(reinterpret_cast<const void*>(ahead + 63));
        if (it.ItemKind != ikDrawTo || it.Color != color || it.PenStyle != style ||
            it.LineWidth != width)
            break;
        int px, py;
        if (run.Shares(it) && run.XY.Map(it.X1, it.Y1, px, py)) {
            px -= lrim;
            py -= trim;
        } else {
            if (!ctx.ClassVisible[it.Class] || !ctx.LayerVisible[LayerIndex(it.Layer)]) {
                ++i;
                continue;
            }
            if (std::isnan(it.X1) || std::isnan(it.Y1)) break;
            MapDataToPixel(Layer(it), ctx.Geometry, it.X1, it.Y1, px, py);
            px = LimitPixel(px) - lrim;
            py = LimitPixel(py) - trim;
        }
        // A point inside the area makes the segment visible; otherwise both ends are checked.
        const bool inside = unsigned(px) < unsigned(w) && unsigned(py) < unsigned(h);
        if (skip && !inside &&
            ((sx < 0 && px < 0) || (sy < 0 && py < 0) || (sx >= w && px >= w) ||
             (sy >= h && py >= h))) {
            Flush();
        } else {
            if (nPoly == 0) poly[nPoly++] = QPoint(sx, sy);
            poly[nPoly++] = QPoint(px, py);
            if (nPoly == kPolylineMax) Flush();
        }
        sx = px;
        sy = py;
        taken = true;
        ++i;
    }
    if (taken) {
        runStart = QPoint(sx, sy);
        runMoved = true;
    }
    return i;
}

void TItemPass::Line(const TChartItem& it) {
    EndRun();
    SetPen(it.Color, it.PenStyle);
    QPoint a, b;
    MapEnds(it, a, b);
    if (a == b) {
        // A line of no length would draw nothing: the point itself is set.
        c.SetPixel(a.x(), a.y(), it.Color);
    } else if (CanSkip() && SegmentOutside(a, b, areaW, areaH)) {
        c.MoveTo(b.x(), b.y()); // where the line would have left the pen
    } else {
        c.MoveTo(a.x(), a.y());
        c.LineTo(b.x(), b.y());
    }
}

// The items after an ikLine that are ikLine items in the same pen, with values: drawn as Line
// draws them, in one tight loop. Only for pens whose lines may be skipped beyond the area; the
// pen position a skipped line leaves is handed to the canvas once, when it matters (before the
// next drawn line, or at the end of the run). Returns the index of the last item taken.
int TItemPass::LineRun(const TChartItem* items, int i, int count) {
    if (!CanSkip()) return i;
    const TColor color = penColor;
    const TPenStyle style = penStyle;
    const int width = penWidth;
    const int w = areaW, h = areaH;
    const int lrim = ctx.Geometry.LRim, trim = ctx.Geometry.TRim;
    const TRunFactors run(items[i], Layer(items[i]));
    // The pixel of the last first-point y mapped on that way (a spectrum's lines share their
    // base line).
    bool memoValid = false;
    double memoY = 0;
    int memoPy = 0;
    bool movePending = false;
    int mx = 0, my = 0;
    while (i + 1 < count) {
        const TChartItem& it = items[i + 1];
        if (it.ItemKind != ikLine || it.Color != color || it.PenStyle != style ||
            it.LineWidth != width)
            break;
        int ax, ay, bx, by;
        // A coordinate equal to the other one of its line (vertical and horizontal lines) takes
        // its pixel.
        bool fast = run.Shares(it) && run.X.Map(it.X1, ax) &&
                    (Same(it.X2, it.X1) ? (bx = ax, true) : run.X.Map(it.X2, bx));
        if (fast) {
            if (memoValid && Same(it.Y1, memoY)) {
                ay = memoPy;
            } else if (run.Y.Map(it.Y1, ay)) {
                memoValid = true;
                memoY = it.Y1;
                memoPy = ay;
            } else {
                fast = false;
            }
        }
        fast = fast && (Same(it.Y2, it.Y1) ? (by = ay, true) : run.Y.Map(it.Y2, by));
        if (fast) {
            ax -= lrim;
            bx -= lrim;
            ay -= trim;
            by -= trim;
        } else {
            if (!ctx.ClassVisible[it.Class] || !ctx.LayerVisible[LayerIndex(it.Layer)]) {
                ++i;
                continue;
            }
            if (std::isnan(it.X1) || std::isnan(it.Y1) || std::isnan(it.X2) || std::isnan(it.Y2))
                break;
            const TLayerScaling& s = Layer(it);
            ax = MapX(s, it.X1) - lrim;
            bx = MapX(s, it.X2) - lrim;
            ay = MapY(s, it.Y1) - trim;
            by = MapY(s, it.Y2) - trim;
        }
        if (ax == bx && ay == by) {
            // A line of no length sets its point (nothing when that lies beyond the area).
            if (unsigned(ax) < unsigned(w) && unsigned(ay) < unsigned(h)) c.SetPixel(ax, ay, color);
        } else if ((ax < 0 && bx < 0) || (ay < 0 && by < 0) || (ax >= w && bx >= w) ||
                   (ay >= h && by >= h)) {
            movePending = true; // where the line would have left the pen
            mx = bx;
            my = by;
        } else {
            c.MoveTo(ax, ay);
            c.LineTo(bx, by);
            movePending = false;
        }
        ++i;
    }
    if (movePending) c.MoveTo(mx, my);
    return i;
}

void TItemPass::Mark(const TChartItem& it) {
    EndRun();
    SetPen(it.Color, it.PenStyle);
    QPoint p;
    MapPoint(ctx, Layer(it), it.X1, it.Y1, p);
    // Character markers are written with the font: in the item's colour like the drawn ones.
    if (it.MarkType >= 48) SetFontColor(it.Color);
    DrawMark(c, it.MarkType, p.x(), p.y());
}

void TItemPass::Rect(const TChartItem& it) {
    EndRun();
    SetPen(it.Color, it.PenStyle);
    SetBrush(it.FillColor, it.Transparent);
    QPoint a, b;
    MapEnds(it, a, b);
    if (a == b) {
        c.SetPixel(a.x(), a.y(), it.Color);
        return;
    }
    // Both corners belong to the rectangle: the canvas leaves out the right and bottom edge.
    c.Rectangle(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 1,
                std::max(a.y(), b.y()) + 1);
}

void TItemPass::Box(const TChartItem& it) {
    EndRun();
    SetPen(it.FillColor, it.PenStyle);
    SetBrush(it.FillColor, false);
    QPoint a, b;
    MapEnds(it, a, b);
    const int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
    const int t = std::min(a.y(), b.y()), bt = std::max(a.y(), b.y());
    if (l == r && t == bt) {
        c.SetPixel(l, t, it.FillColor);
        return;
    }
    c.Rectangle(l, t, r, bt);
    // Closed outline through four corners; every corner pixel is drawn.
    auto outline = [this](int x1, int y1, int x2, int y2) {
        c.MoveTo(x1, y1);
        c.LineTo(x2, y1);
        c.LineTo(x2, y2);
        c.LineTo(x1, y2);
        c.LineTo(x1, y1);
    };
    TColor first = it.FrameColorA, second = it.FrameColorB;
    switch (it.FrameStyle) {
    case fsRaised:
        std::swap(first, second);
        [[fallthrough]];
    case fsLowered:
        // Left and top edges in the first colour, right and bottom edges in the second.
        SetPenColor(first);
        c.MoveTo(l, bt);
        c.LineTo(l, t);
        c.LineTo(r, t);
        SetPenColor(second);
        c.LineTo(r, bt);
        c.LineTo(l, bt);
        break;
    case fsEngraved:
        std::swap(first, second);
        [[fallthrough]];
    case fsEmbossed:
        SetPenColor(first);
        outline(l + 1, t + 1, r, bt);
        SetPenColor(second);
        outline(l, t, r - 1, bt - 1);
        break;
    default:
        break;
    }
}

void TItemPass::Bar3D(const TChartItem& it) {
    EndRun();
    SetPen(it.Color, it.PenStyle);
    SetBrush(it.FillColor, false);
    QPoint a, b;
    MapEnds(it, a, b);
    int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
    const double angle = it.Size * std::numbers::pi / 180.0;
    const int dx = LimitPixel(RoundInt(std::cos(angle) * it.Depth));
    const int dy = LimitPixel(RoundInt(-std::sin(angle) * it.Depth));
    // Seen from the left the depth goes to the left: the side face is then on the left.
    if (it.Size > 90) std::swap(left, right);
    const QPoint topFace[4] = {
        {left, top}, {left + dx, top + dy}, {right + dx, top + dy}, {right, top}};
    c.Polygon(topFace, 4);
    const QPoint sideFace[4] = {
        {right + dx, top + dy}, {right, top}, {right, bottom}, {right + dx, bottom + dy}};
    c.Polygon(sideFace, 4);
    c.Rectangle(std::min(left, right), top, std::max(left, right) + 1, bottom + 1);
}

void TItemPass::Text(const TChartItem& it) {
    EndRun();
    TFont& f = c.Font();
    SetFontColor(it.Color);
    if (f.Style() != ctx.TextFontStyle) f.SetStyle(ctx.TextFontStyle);
    if (f.Size() != it.Size) f.SetSize(it.Size);
    SetBrush(ctx.TextBkColor, ctx.TextBkStyle != tbSolid);
    QPoint p;
    MapPoint(ctx, Layer(it), it.X1, it.Y1, p);
    const QString text = ItemText(it);
    const int w = c.TextWidth(text), h = c.TextHeight(text);
    int x = p.x();
    if (ctx.TextAlignment == taRightJustify)
        x -= w;
    else if (ctx.TextAlignment == taCenter)
        x -= w / 2;
    c.TextOut(x, p.y() - h / 2, text); // vertically centred on the point
}

void TItemPass::Ellipse(const TChartItem& it) {
    EndRun();
    SetPen(it.Color, it.PenStyle);
    SetBrush(it.FillColor, it.Transparent);
    QPoint a, b;
    const TLayerScaling& s = Layer(it);
    MapPoint(ctx, s, it.X1 - it.X2, it.Y1 + it.Y2, a);
    MapPoint(ctx, s, it.X1 + it.X2, it.Y1 - it.Y2, b);
    if (a == b) {
        c.SetPixel(a.x(), a.y(), it.Color);
        return;
    }
    c.Ellipse(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 1,
              std::max(a.y(), b.y()) + 1);
}

// Pixel offsets are rounded and the resulting position kept within the drawable range.
inline QPoint Offset(QPoint from, double dx, double dy) {
    const long long x = (long long)from.x() + RoundInt(dx);
    const long long y = (long long)from.y() + RoundInt(dy);
    auto lim = [](long long v) { return int(std::clamp<long long>(v, -kPixelLimit, kPixelLimit)); };
    return QPoint(lim(x), lim(y));
}

void TItemPass::MoveRel(const TChartItem& it) {
    EndRun();
    runStart = Offset(c.PenPos(), it.X1, it.Y1);
    runBroken = false;
    c.MoveTo(runStart.x(), runStart.y());
}

void TItemPass::DrawRel(const TChartItem& it) {
    EndRun();
    c.SetPenColor(it.Color);
    penColor = it.Color;
    SetPen(it.Color, it.PenStyle);
    const QPoint to = Offset(c.PenPos(), it.X1, it.Y1);
    c.LineTo(to.x(), to.y());
    c.SetPixel(to.x(), to.y(), it.Color); // the end pixel belongs to the step
}

void TItemPass::Arrow(const TChartItem& it) {
    EndRun();
    SetPen(it.Color, it.PenStyle);
    SetBrush(it.FillColor, it.Transparent);
    QPoint a, b;
    MapEnds(it, a, b);
    if (a == b) {
        c.SetPixel(a.x(), a.y(), it.Color);
        return;
    }
    // The shaft includes both ends: the greater coordinate of each axis is moved out by one,
    // since the canvas leaves out the end pixel of a line.
    QPoint sa = a, sb = b;
    if (sa.x() > sb.x())
        sa.rx() += 1;
    else if (sb.x() > sa.x())
        sb.rx() += 1;
    if (sa.y() > sb.y())
        sa.ry() += 1;
    else if (sb.y() > sa.y())
        sb.ry() += 1;
    c.MoveTo(sa.x(), sa.y());
    c.LineTo(sb.x(), sb.y());
    if (it.Size < 1) return;
    // phi is the shaft's direction turned by a right angle; the barbs lie behind the tip, 20
    // degrees either side of the shaft.
    const double phi =
        std::atan2(double(b.y() - a.y()), double(b.x() - a.x())) + std::numbers::pi / 2;
    const double spread = 20.0 * std::numbers::pi / 180.0;
    QPoint barb[2];
    for (int k = 0; k < 2; ++k) {
        const double p = phi + (k == 0 ? spread : -spread);
        barb[k] = QPoint(b.x() - LimitPixel(RoundInt(std::sin(p) * it.Size)),
                         b.y() + LimitPixel(RoundInt(std::cos(p) * it.Size)));
    }
    if (it.Transparent) {
        for (const QPoint& e : barb) {
            c.MoveTo(b.x(), b.y());
            c.LineTo(e.x(), e.y());
        }
    } else {
        const QPoint head[3] = {b, barb[0], barb[1]};
        c.Polygon(head, 3);
    }
}

} // namespace

void MapToArea(const TRenderContext& ctx, int layer, double x, double y, int& px, int& py) {
    QPoint p;
    MapPoint(ctx, ctx.Layers[LayerIndex(layer)], x, y, p);
    px = p.x();
    py = p.y();
}

void DrawGrid(TCanvas& c, const TRenderContext& ctx) {
    if (ctx.GridStyle == gsNone) return;
    const TLayerScaling& s = ctx.Layers[LayerIndex(ctx.CurrentLayer)];
    double xs[kMaxGridValues], ys[kMaxGridValues];
    const int nx = GridValues(ctx.GridDx, s.LogX, s.XLow, s.XHigh, ctx.GridTicksX.data(),
                              int(ctx.GridTicksX.size()), xs, kMaxGridValues);
    const int ny = GridValues(ctx.GridDy, s.LogY, s.YLow, s.YHigh, ctx.GridTicksY.data(),
                              int(ctx.GridTicksY.size()), ys, kMaxGridValues);
    c.SetPenColor(ctx.GridColor);
    c.SetPenWidth(1);
    c.SetPenMode(pmCopy);
    QPoint a, b;
    if (ctx.GridStyle == gsPoints) {
        int drawn = 0;
        for (int i = 0; i < nx && drawn < kMaxGridValues; ++i)
            for (int j = 0; j < ny && drawn < kMaxGridValues; ++j, ++drawn) {
                MapPoint(ctx, s, xs[i], ys[j], a);
                c.SetPixel(a.x(), a.y(), ctx.GridColor);
            }
        return;
    }
    const bool dotted = ctx.GridStyle == gsVertDotLines || ctx.GridStyle == gsHorizDotLines ||
                        ctx.GridStyle == gsDotLines;
    const bool vert = ctx.GridStyle == gsVertLines || ctx.GridStyle == gsLines ||
                      ctx.GridStyle == gsVertDotLines || ctx.GridStyle == gsDotLines;
    const bool horiz = ctx.GridStyle == gsHorizLines || ctx.GridStyle == gsLines ||
                       ctx.GridStyle == gsHorizDotLines || ctx.GridStyle == gsDotLines;
    c.SetPenStyle(dotted ? psDot : psSolid);
    if (vert)
        for (int i = 0; i < nx; ++i) {
            MapPoint(ctx, s, xs[i], s.YLow, a);
            MapPoint(ctx, s, xs[i], s.YHigh, b);
            c.MoveTo(a.x(), a.y());
            c.LineTo(b.x(), b.y());
        }
    if (horiz)
        for (int j = 0; j < ny; ++j) {
            MapPoint(ctx, s, s.XLow, ys[j], a);
            MapPoint(ctx, s, s.XHigh, ys[j], b);
            c.MoveTo(a.x(), a.y());
            c.LineTo(b.x(), b.y());
        }
    c.SetPenStyle(psSolid);
}

void DrawTextLabel(TCanvas& c, const TTextLabel& label, const TRenderContext& ctx) {
    if (label.Mode() == tlOff) return;
    QPoint anchor;
    if (label.AttachToData()) {
        MapPoint(ctx, ctx.Layers[LayerIndex(label.Layer())], label.PosX(), label.PosY(), anchor);
    } else {
        anchor = QPoint(LimitPixel(RoundInt(label.PosX())) - ctx.Geometry.LRim,
                        LimitPixel(RoundInt(label.PosY())) - ctx.Geometry.TRim);
    }
    c.SetFont(label.Font());
    c.SetPenColor(label.ColorBorder());
    c.SetPenStyle(psSolid);
    c.SetBrushColor(label.ColorBkg());
    c.SetBrushStyle(label.Transparent() ? bsClear : bsSolid);

    const QString caption = label.Caption();
    const QStringList lines = caption.split(QLatin1Char('\n'));
    const int n = int(lines.size());
    int bw = 0;
    for (const QString& line : lines) bw = std::max(bw, c.TextWidth(line));
    if (bw == 0) bw = c.TextWidth(caption);
    const int lh = c.TextHeight(caption);

    // The anchor is the bottom of the text block; x is its left edge.
    int x = anchor.x();
    if (label.Alignment() == taRightJustify)
        x -= bw;
    else if (label.Alignment() == taCenter)
        x -= bw / 2;
    const int y = anchor.y();
    const int bx1 = x - 4, by1 = y - lh * n - 2, bx2 = x + bw + 4, by2 = y + 2;

    switch (label.Mode()) {
    case tlsimple:
        if (!label.Transparent()) {
            c.SetPenColor(label.ColorBkg());
            c.Rectangle(bx1, by1, bx2, by2);
        }
        break;
    case tlBox:
        c.Rectangle(bx1, by1, bx2, by2);
        break;
    case tlUnderline:
        if (!label.Transparent()) {
            c.SetPenColor(label.ColorBkg());
            c.Rectangle(bx1, by1, bx2, by2);
            c.SetPenColor(label.ColorBorder());
        }
        c.MoveTo(x, y);
        c.LineTo(x + bw, y);
        break;
    case tlShadow: {
        c.SetPenColor(label.ColorShadow());
        c.SetBrushColor(label.ColorShadow());
        const int sx = LimitPixel(label.ShadowDx()), sy = LimitPixel(label.ShadowDy());
        c.Rectangle(bx1 + sx, by1 + sy, bx2 + sx, by2 + sy);
        c.SetPenColor(label.ColorBorder());
        c.SetBrushColor(label.ColorBkg());
        c.Rectangle(bx1, by1, bx2, by2);
        break;
    }
    default:
        break;
    }

    for (int k = 1; k <= n; ++k) {
        const QString& line = lines[k - 1];
        int shift = 0;
        if (label.Alignment() == taRightJustify)
            shift = bw - c.TextWidth(line);
        else if (label.Alignment() == taCenter)
            shift = (bw - c.TextWidth(line)) / 2;
        c.TextOut(x + shift, y - lh * (n - k + 1), line);
    }
}

void DrawTextLabels(TCanvas& c, const TRenderContext& ctx) {
    for (int n = kChartTextLabels; n >= 1; --n) {
        const TTextLabel* label = ctx.TextLabels[n - 1];
        if (!label || label->Mode() == tlOff || !ctx.LayerVisible[LayerIndex(label->Layer())])
            continue;
        DrawTextLabel(c, *label, ctx);
    }
}

namespace {

// Fires a render event; a handler may hand back another canvas for the rest of the step.
void FireRenderEvent(const TRenderEvent& ev, const TRenderContext& ctx, TCanvas*& cv,
                     bool restoreColours) {
    if (!ev) return;
    TCanvas* const before = cv;
    const TColor pen = cv->PenColor(), brush = cv->BrushColor();
    ev(ctx.Sender, cv, ctx.Geometry.TRim, ctx.Geometry.LRim);
    if (!cv) cv = before;
    if (restoreColours) {
        cv->SetPenColor(pen);
        cv->SetBrushColor(brush);
    }
}

} // namespace

void RenderItems(TCanvas& canvas, const TChartItem* items, int count, const TRenderContext& ctx) {
    TCanvas* cv = &canvas;
    FireRenderEvent(ctx.OnBeforeRenderData, ctx, cv, true);
    DrawGrid(*cv, ctx);
    {
        TItemPass pass(*cv, ctx);
        pass.Run(items, items ? count : 0);
    }
    DrawTextLabels(*cv, ctx);
    FireRenderEvent(ctx.OnDataRendered, ctx, cv, false);

    // Frame round the chart area, on its outermost pixels.
    const int w = ctx.Geometry.PlotW(), h = ctx.Geometry.PlotH();
    cv->SetPenColor(ctx.ChartFrameColor);
    cv->SetPenStyle(psSolid);
    cv->SetPenWidth(1);
    cv->MoveTo(0, 0);
    cv->LineTo(w, 0);
    cv->LineTo(w, h);
    cv->LineTo(0, h);
    cv->LineTo(0, 0);
}
