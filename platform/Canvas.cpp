#include "Canvas.h"

#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Dash patterns of one-pixel pens: bit i of the mask tells whether pixel i of the period is
// drawn. Dash 18 on 6 off; dot 3 on 3 off; dash-dot 9-6-3-6; dash-dot-dot 9-3-3-3-3-3.
struct DashPattern {
    quint32 mask;
    unsigned period;
};

DashPattern PatternOf(TPenStyle s) {
    switch (s) {
    case psDash:
        return {0x3FFFFu, 24};
    case psDot:
        return {0x7u, 6};
    case psDashDot:
        return {0x1FFu | (0x7u << 15), 24};
    case psDashDotDot:
        return {0x1FFu | (0x7u << 12) | (0x7u << 18), 24};
    default:
        return {1u, 1};
    }
}

inline __int128 FloorDiv128(__int128 a, long long b) { // b > 0
    __int128 q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return q;
}
inline __int128 CeilDiv128(__int128 a, long long b) { // b > 0
    return -FloorDiv128(-a, b);
}

// A mapped coordinate stays well inside the int range whatever the unit coordinate.
int ClampPixel(double v) {
    constexpr double kLimit = 1 << 30;
    return int(std::llround(std::clamp(v, -kLimit, kLimit)));
}

// Dash patterns of a scaled one-unit pen, in pen widths: the one-pixel patterns above.
QList<qreal> ScaledDashPattern(TPenStyle s) {
    switch (s) {
    case psDash:
        return {18, 6};
    case psDot:
        return {3, 3};
    case psDashDot:
        return {9, 6, 3, 6};
    case psDashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

} // namespace

TCanvas::TCanvas(QImage* target) : fImage(target) {}

int TCanvas::Width() const {
    if (!fImage) return 0;
    if (!Scaled()) return fImage->width();
    return fUnitSize.isValid() ? fUnitSize.width() : int(std::lround(fImage->width() / fScale));
}

int TCanvas::Height() const {
    if (!fImage) return 0;
    if (!Scaled()) return fImage->height();
    return fUnitSize.isValid() ? fUnitSize.height() : int(std::lround(fImage->height() / fScale));
}

void TCanvas::SetScale(double scale, QPoint origin, QSize unitSize) {
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    scale = std::clamp(scale, 1.0 / 64, 64.0);
    fScale = scale;
    fOrigin = origin;
    fUnitSize = unitSize;
    fOriginPixels = QPoint(ClampPixel(origin.x() * scale), ClampPixel(origin.y() * scale));
    // A little slack, so that a scale computed as 2 from fractions still counts as 2.
    fScaleStep = std::max(1, int(std::floor(scale + 1e-9)));
    UpdateDevicePen();
}

int TCanvas::MapX(int x) const {
    return ClampPixel((double(x) + fOrigin.x()) * fScale) - fOriginPixels.x();
}

int TCanvas::MapY(int y) const {
    return ClampPixel((double(y) + fOrigin.y()) * fScale) - fOriginPixels.y();
}

const QPoint* TCanvas::MapPoints(const QPoint* points, int count) {
    if (!Scaled()) return points;
    fMapped.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) fMapped[std::size_t(i)] = Map(points[i]);
    return fMapped.data();
}

void TCanvas::UpdateDevicePen() {
    fDevPenWidth = Scaled() ? fPenWidth * fScaleStep : fPenWidth;
}

TCanvas::~TCanvas() {
    Flush();
}

void TCanvas::Retarget(QImage* target) {
    Flush();
    fImage = target;
    fBits = nullptr;
    fPainterBits = nullptr;
}

void TCanvas::Flush() {
    if (fPainter.isActive()) fPainter.end();
}

bool TCanvas::EnsureBits() {
    if (!fImage || fImage->isNull()) return false;
    // bits() detaches an implicitly shared image; a painter opened on the old buffer must then
    // be reopened on the new one.
    auto* b = reinterpret_cast<quint32*>(fImage->bits());
    if (b != fBits) {
        fBits = b;
        fStride = fImage->bytesPerLine() / 4;
    }
    if (fPainter.isActive() && fPainterBits != fBits) fPainter.end();
    return true;
}

QPainter& TCanvas::Painter() {
    if (!fPainter.isActive()) {
        fPainter.begin(fImage);
        fPainter.setRenderHint(QPainter::Antialiasing, false);
        fPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        fPainter.setRenderHint(QPainter::TextAntialiasing, true);
        fBits = reinterpret_cast<quint32*>(fImage->bits());
        fStride = fImage->bytesPerLine() / 4;
        fPainterBits = fBits;
    }
    fPainter.setCompositionMode(fPenMode == pmXor ? QPainter::RasterOp_SourceXorDestination
                                                  : QPainter::CompositionMode_SourceOver);
    return fPainter;
}

void TCanvas::ApplyPen(QPainter& p) {
    if (fPenStyle == psClear) {
        p.setPen(Qt::NoPen);
        return;
    }
    // Wide pens draw solid, as one-pixel dash styles do not scale to wide lines.
    QPen pen(QColor::fromRgb(fPenRgb), fDevPenWidth <= 1 ? 0 : fDevPenWidth, Qt::SolidLine,
             Qt::RoundCap, Qt::RoundJoin);
    if (fDevPenWidth > 1 && fPenWidth <= 1) {
        // A one-unit pen made wide by the scale keeps its pattern, enlarged with it.
        const QList<qreal> dashes = ScaledDashPattern(fPenStyle);
        if (!dashes.isEmpty()) {
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern(dashes);
        }
    } else if (fDevPenWidth <= 1) {
        switch (fPenStyle) {
        case psDash:
            pen.setStyle(Qt::DashLine);
            break;
        case psDot:
            pen.setStyle(Qt::DotLine);
            break;
        case psDashDot:
            pen.setStyle(Qt::DashDotLine);
            break;
        case psDashDotDot:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        default:
            break;
        }
    }
    p.setPen(pen);
}

void TCanvas::ApplyBrush(QPainter& p) {
    if (fBrushStyle == bsClear)
        p.setBrush(Qt::NoBrush);
    else
        p.setBrush(QColor::fromRgb(fBrushRgb));
}

void TCanvas::SetPenColor(TColor c) {
    fPenColor = c;
    fPenRgb = ColorToRgb(c);
}
void TCanvas::SetPenWidth(int w) {
    fPenWidth = std::max(1, w);
    UpdateDevicePen();
}
void TCanvas::SetPenStyle(TPenStyle s) {
    if (s != fPenStyle) fDashPhase = 0;
    fPenStyle = s;
}
void TCanvas::SetPenMode(TPenMode m) {
    fPenMode = m;
}
void TCanvas::SetBrushColor(TColor c) {
    fBrushColor = c;
    fBrushRgb = ColorToRgb(c);
}
void TCanvas::SetBrushStyle(TBrushStyle s) {
    fBrushStyle = s;
}

namespace {

// Sets n pixels to one value, eight at a time where it can (the compiler makes wide stores of
// the fixed inner loop; a plain fill loop stays one store per pixel).
inline void FillPixels(quint32* p, qsizetype n, quint32 v) {
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8)
        for (int j = 0; j < 8; ++j) p[i + j] = v;
    for (; i < n; ++i) p[i] = v;
}

// The pixels of a solid one-pixel line in copy mode, from p on: count steps along the major
// axis (s its direction), and a step along the minor one whenever rem, counted in steps of
// 2·dmin, reaches twoMaj = 2·dmaj. Rows and columns are plain fills.
inline void PlotSolidRun(quint32* p, long long count, bool xMajor, qsizetype s, qsizetype stepMaj,
                         qsizetype stepMin, long long dmin, long long twoMaj, long long rem,
                         quint32 rgb) {
    if (dmin == 0) {
        if (xMajor) {
            FillPixels(s > 0 ? p : p - (count - 1), count, rgb);
        } else {
            for (long long k = 0; k < count; ++k, p += stepMaj) *p = rgb;
        }
        return;
    }
    const long long twoMin = 2 * dmin;
    for (long long k = 0; k < count; ++k) {
        *p = rgb;
        p += stepMaj;
        rem += twoMin;
        if (rem >= twoMaj) {
            rem -= twoMaj;
            p += stepMin;
        }
    }
}

} // namespace

void TCanvas::PlotSpanH(int x0, int x1, int y, QRgb rgb) {
    if (y < 0 || y >= fImage->height()) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, fImage->width() - 1);
    if (x0 > x1) return;
    quint32* row = fBits + fStride * y;
    if (fPenMode == pmXor) {
        const quint32 x = rgb & 0x00FFFFFFu;
        for (int i = x0; i <= x1; ++i) row[i] ^= x;
    } else {
        FillPixels(row + x0, x1 - x0 + 1, rgb);
    }
}

// Pixel k of the line (k = 0 at the start) lies at major = m0 + k·s and
// minor = n0 + t·floor((2k·dmin + dmaj) / (2·dmaj)): the minor step is taken at the half-way
// point, so the line is symmetric in its two directions. A line with both ends inside the image
// is drawn straight away; otherwise the visible k range is computed first, so that a line
// reaching far outside the image costs only its visible pixels. The dash pattern runs on by the
// line's whole length, visible or not.
void TCanvas::RasterLine(int x0, int y0, int x1, int y1, bool includeEnd) {
    const long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    const long long adx = std::llabs(dx), ady = std::llabs(dy);
    const long long n = std::max(adx, ady) + (includeEnd ? 1 : 0);
    if (n <= 0) return;
    if (fPenStyle == psClear) return;
    if (!EnsureBits()) return;
    const DashPattern pat = PatternOf(fPenStyle);
    const unsigned phase0 = fDashPhase;
    fDashPhase = unsigned((phase0 + n) % pat.period);

    const int w = fImage->width(), h = fImage->height();
    const bool xMajor = adx >= ady;
    const long long dmaj = xMajor ? adx : ady, dmin = xMajor ? ady : adx;
    const int s = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int t = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;

    long long kmin = 0, kmax = n - 1;
    const bool inside = unsigned(x0) < unsigned(w) && unsigned(x1) < unsigned(w) &&
                        unsigned(y0) < unsigned(h) && unsigned(y1) < unsigned(h);
    if (!inside) {
        const long long lenMaj = xMajor ? w : h;
        const long long lenMin = xMajor ? h : w;
        // major coordinate m0 + s·k within 0..lenMaj-1
        if (s > 0) {
            kmin = std::max(kmin, -m0);
            kmax = std::min(kmax, lenMaj - 1 - m0);
        } else {
            kmin = std::max(kmin, m0 - (lenMaj - 1));
            kmax = std::min(kmax, m0);
        }
        // minor offset off(k) within a..b (products in 128 bits: ends may lie anywhere in the
        // int range)
        const long long a = t > 0 ? -n0 : n0 - (lenMin - 1);
        const long long b = t > 0 ? lenMin - 1 - n0 : n0;
        if (dmin == 0) {
            if (a > 0 || b < 0) return;
        } else {
            if (b < 0) return;
            if (a > 0)
                kmin =
                    std::max(kmin, (long long)CeilDiv128((__int128)(2 * a - 1) * dmaj, 2 * dmin));
            kmax =
                std::min(kmax, (long long)FloorDiv128((__int128)(2 * b + 1) * dmaj - 1, 2 * dmin));
        }
        if (kmin > kmax) return;
    }

    const long long twoMaj = 2 * std::max(dmaj, 1LL);
    long long off = 0, rem = dmaj;
    if (kmin > 0) {
        const __int128 num = (__int128)2 * kmin * dmin + dmaj;
        off = (long long)(num / twoMaj);
        rem = (long long)(num % twoMaj);
    }
    const QRgb rgb = fPenRgb;
    const long long maj = m0 + s * kmin;
    const qsizetype stepMaj = xMajor ? s : s * fStride;
    const qsizetype stepMin = xMajor ? t * fStride : t;
    const long long px = xMajor ? maj : n0 + t * off;
    const long long py = xMajor ? n0 + t * off : maj;
    quint32* p = fBits + py * fStride + px;
    const long long count = kmax - kmin + 1;

    if (pat.period == 1 && fPenMode == pmCopy) {
        PlotSolidRun(p, count, xMajor, s, stepMaj, stepMin, dmin, twoMaj, rem, rgb);
        return;
    }

    const quint32 xorBits = rgb & 0x00FFFFFFu;
    const bool isXor = fPenMode == pmXor;
    const bool solid = pat.period == 1;
    unsigned ph = unsigned((phase0 + kmin) % pat.period);
    for (long long k = kmin; k <= kmax; ++k) {
        if (solid || ((pat.mask >> ph) & 1u)) {
            if (isXor)
                *p ^= xorBits;
            else
                *p = rgb;
        }
        if (++ph == pat.period) ph = 0;
        p += stepMaj;
        rem += 2 * dmin;
        if (rem >= twoMaj) {
            rem -= twoMaj;
            p += stepMin;
        }
    }
}

// Sets pixels y0..y1 (inclusive, any order) of column x, clipped to the image, in the pen colour.
void TCanvas::PlotSpanV(int x, int y0, int y1) {
    if (y0 > y1) std::swap(y0, y1);
    if (unsigned(x) >= unsigned(fImage->width())) return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, fImage->height() - 1);
    const QRgb rgb = fPenRgb;
    quint32* p = fBits + fStride * y0 + x;
    for (int y = y0; y <= y1; ++y, p += fStride) *p = rgb;
}

void TCanvas::MoveTo(int x, int y) {
    fPenPos = QPoint(x, y);
    fDashPhase = 0;
}

void TCanvas::LineTo(int x, int y) {
    const QPoint a = Map(fPenPos), b = Map(QPoint(x, y));
    if (ThinPen()) {
        RasterLine(a.x(), a.y(), b.x(), b.y(), false);
    } else if (Scaled() && fPenWidth == 1 && fPenStyle == psSolid &&
               (fPenPos.x() == x || fPenPos.y() == y)) {
        ScaledStraightLine(fPenPos, QPoint(x, y));
    } else if (EnsureBits()) {
        QPainter& p = Painter();
        ApplyPen(p);
        const double m = CellMiddle();
        p.drawLine(QPointF(a.x() + m, a.y() + m), QPointF(b.x() + m, b.y() + m));
    }
    fPenPos = QPoint(x, y);
}

// A level or upright one-unit line at a scale that makes it wide: the units a one-pixel line
// covers (its end left out), each as floor(scale) pixels across and its unit's pixels along, so
// that frames and ticks meet as they do at scale 1.
void TCanvas::ScaledStraightLine(QPoint from, QPoint to) {
    if (from == to || !EnsureBits()) return;
    int x0 = from.x(), x1 = to.x(), y0 = from.y(), y1 = to.y();
    if (y0 == y1) {
        x1 += x1 > x0 ? -1 : 1;
        if (x1 < x0) std::swap(x0, x1);
    } else {
        y1 += y1 > y0 ? -1 : 1;
        if (y1 < y0) std::swap(y0, y1);
    }
    const int left = MapX(x0), top = MapY(y0);
    const int right = y0 == y1 && from.x() != to.x() ? MapX(x1 + 1) : left + fDevPenWidth;
    const int bottom = x0 == x1 && from.y() != to.y() ? MapY(y1 + 1) : top + fDevPenWidth;
    for (int y = top; y < bottom; ++y) PlotSpanH(left, right - 1, y, fPenRgb);
}

// A solid one-pixel polyline in copy mode sets the union of its segments' pixels, whatever
// their order. Consecutive vertical segments in one column (a curve denser than the columns
// gives long runs of them) cover one unbroken span: each starts on the pixel next to the ones
// the previous covered. Such runs are gathered and drawn as one span; other segments are
// drawn one by one.
// The pixels RasterLine sets for a solid one-pixel line in copy mode without its end pixel,
// for a line with both ends inside the image (so nothing is clipped); its pen position and
// dash phase are left alone. Lines of one step set just their first pixel.
void TCanvas::SolidSegmentInside(int x0, int y0, int x1, int y1) {
    const int dx = x1 - x0, dy = y1 - y0;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const QRgb rgb = fPenRgb;
    quint32* p = fBits + qsizetype(y0) * fStride + x0;
    const bool xMajor = adx >= ady;
    const int n = xMajor ? adx : ady;
    if (n <= 1) {
        if (n == 1) *p = rgb;
        return;
    }
    const qsizetype s = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const qsizetype t = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const qsizetype stepMaj = xMajor ? s : s * fStride;
    const qsizetype stepMin = xMajor ? t * fStride : t;
    // Nothing is clipped: the line starts at its first pixel, half a step from the minor one.
    PlotSolidRun(p, n, xMajor, s, stepMaj, stepMin, xMajor ? ady : adx, 2LL * n, n, rgb);
}

void TCanvas::SolidPolyline(const QPoint* points, int count) {
    if (!EnsureBits()) return;
    fBitsW = fImage->width();
    fBitsH = fImage->height();
    int i = 1;
    while (i < count) {
        const int ax = points[i - 1].x();
        int ay = points[i - 1].y();
        int bx = points[i].x(), by = points[i].y();
        if (bx != ax) {
            SolidSegment(ax, ay, bx, by);
            ++i;
            continue;
        }
        // A run of segments in column ax: each covers its pixels from its start towards its end,
        // the end left out; one of no length covers nothing.
        int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
        for (;;) {
            if (by != ay) {
                lo = std::min(lo, by > ay ? ay : by + 1);
                hi = std::max(hi, by > ay ? by - 1 : ay);
            }
            ay = by;
            if (++i >= count) break;
            bx = points[i].x();
            by = points[i].y();
            if (bx != ax) break;
        }
        if (lo <= hi) PlotSpanV(ax, lo, hi);
    }
    fDashPhase = 0;
}

void TCanvas::Polyline(const QPoint* points, int count) {
    if (count < 2 || !points) return;
    points = MapPoints(points, count);
    if (ThinPen()) {
        fDashPhase = 0;
        if (fPenStyle == psClear) return;
        if (PatternOf(fPenStyle).period == 1 && fPenMode == pmCopy) {
            SolidPolyline(points, count);
            return;
        }
        for (int i = 1; i < count; ++i)
            RasterLine(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y(), false);
    } else if (EnsureBits()) {
        QPainter& p = Painter();
        ApplyPen(p);
        p.save();
        p.translate(CellMiddle(), CellMiddle());
        p.drawPolyline(points, count);
        p.restore();
    }
}

void TCanvas::Polygon(const QPoint* points, int count) {
    if (count < 1 || !points || !EnsureBits()) return;
    points = MapPoints(points, count);
    if (fBrushStyle != bsClear && count >= 3) {
        QPainter& p = Painter();
        p.setPen(Qt::NoPen);
        ApplyBrush(p);
        p.save();
        p.translate(CellMiddle(), CellMiddle()); // vertices at pixel centres
        p.drawPolygon(points, count, Qt::OddEvenFill);
        p.restore();
    }
    if (fPenStyle == psClear) return;
    if (ThinPen()) {
        fDashPhase = 0;
        if (count == 1) {
            RasterLine(points[0].x(), points[0].y(), points[0].x(), points[0].y(), true);
            return;
        }
        for (int i = 0; i < count; ++i) {
            const QPoint& a = points[i];
            const QPoint& b = points[(i + 1) % count];
            RasterLine(a.x(), a.y(), b.x(), b.y(), false);
        }
    } else {
        QPainter& p = Painter();
        ApplyPen(p);
        p.setBrush(Qt::NoBrush);
        p.save();
        p.translate(CellMiddle(), CellMiddle());
        p.drawPolygon(points, count);
        p.restore();
    }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (Scaled())
        RectangleInPixels(MapX(x1), MapY(y1), MapX(x2), MapY(y2));
    else
        RectangleInPixels(x1, y1, x2, y2);
}

void TCanvas::RectangleInPixels(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1 || !EnsureBits()) return;
    if (fBrushStyle != bsClear)
        for (int y = y1; y < y2; ++y) PlotSpanH(x1, x2 - 1, y, fBrushRgb);
    if (fPenStyle == psClear) return;
    if (fDevPenWidth > 1) {
        // Wide pens stay inside the rectangle.
        const int w = fDevPenWidth;
        for (int y = y1; y < y2; ++y) {
            if (y < y1 + w || y >= y2 - w)
                PlotSpanH(x1, x2 - 1, y, fPenRgb);
            else {
                PlotSpanH(x1, std::min(x1 + w - 1, x2 - 1), y, fPenRgb);
                PlotSpanH(std::max(x2 - w, x1), x2 - 1, y, fPenRgb);
            }
        }
        return;
    }
    const int r = x2 - 1, b = y2 - 1;
    if (r == x1 || b == y1) { // one pixel wide or high: a single line
        RasterLine(x1, y1, r, b, true);
        return;
    }
    fDashPhase = 0;
    RasterLine(x1, y1, r, y1, false);
    RasterLine(r, y1, r, b, false);
    RasterLine(r, b, x1, b, false);
    RasterLine(x1, b, x1, y1, false);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (Scaled()) {
        x1 = MapX(x1);
        y1 = MapY(y1);
        x2 = MapX(x2);
        y2 = MapY(y2);
    }
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1 || !EnsureBits()) return;
    QPainter& p = Painter();
    ApplyPen(p);
    ApplyBrush(p);
    // A one-pixel aliased outline of QRect(x, y, w, h) covers x..x+w, so the box x1..x2-1 is
    // QRect(x1, y1, x2-x1-1, y2-y1-1).
    const int w = x2 - x1 - 1, h = y2 - y1 - 1;
    if (w == 0 || h == 0) {
        RasterLine(x1, y1, x2 - 1, y2 - 1, true);
        return;
    }
    p.drawEllipse(QRect(x1, y1, w, h));
}

void TCanvas::FillRect(const QRect& r) {
    if (fBrushStyle == bsClear || !EnsureBits()) return;
    const TPenMode saved = fPenMode;
    fPenMode = pmCopy;
    if (Scaled()) {
        const int x0 = MapX(r.left()), x1 = MapX(r.right() + 1) - 1;
        for (int y = MapY(r.top()), y1 = MapY(r.bottom() + 1); y < y1; ++y)
            PlotSpanH(x0, x1, y, fBrushRgb);
    } else {
        for (int y = r.top(); y <= r.bottom(); ++y) PlotSpanH(r.left(), r.right(), y, fBrushRgb);
    }
    fPenMode = saved;
}

void TCanvas::SetPixel(int x, int y, TColor c) {
    if (Scaled()) {
        // A dot as wide as a one-unit line.
        if (!EnsureBits()) return;
        const int px = MapX(x), py = MapY(y);
        const TPenMode saved = fPenMode;
        fPenMode = pmCopy;
        for (int yy = py; yy < py + fScaleStep; ++yy)
            PlotSpanH(px, px + fScaleStep - 1, yy, ColorToRgb(c));
        fPenMode = saved;
        return;
    }
    // Points off the image are common (the chart sets single pixels far outside its area):
    // reject them before touching the image data.
    if (!fImage || x < 0 || y < 0 || x >= fImage->width() || y >= fImage->height() || !EnsureBits())
        return;
    fBits[fStride * y + x] = ColorToRgb(c);
}

TColor TCanvas::Pixel(int x, int y) const {
    if (Scaled()) {
        x = MapX(x);
        y = MapY(y);
    }
    if (!fImage || fImage->isNull() || x < 0 || y < 0 || x >= fImage->width() ||
        y >= fImage->height())
        return TColor(-1);
    const auto* row = reinterpret_cast<const quint32*>(fImage->constScanLine(y));
    return RgbToColor(row[x]);
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    if (text.isEmpty() || !EnsureBits()) return;
    const QFontMetrics& fm = fFont.Metrics();
    if (Scaled()) {
        // The text keeps its measured size in units and is drawn k times larger, so that it
        // lands where the drawing code placed it.
        if (fBrushStyle != bsClear) FillRect(QRect(x, y, fFont.TextAdvance(text), fm.height()));
        QPainter& p = Painter();
        p.save();
        p.translate(MapX(x), MapY(y));
        p.scale(fScale, fScale);
        p.setFont(fFont.QtFont());
        p.setPen(ColorToQColor(fFont.Color()));
        p.drawText(QPointF(0, fm.ascent()), text);
        p.restore();
        fPenPos = QPoint(x + fFont.TextAdvance(text), y);
        return;
    }
    if (fBrushStyle != bsClear) {
        const TPenMode saved = fPenMode;
        fPenMode = pmCopy;
        const int w = fFont.TextAdvance(text), h = fm.height();
        for (int yy = y; yy < y + h; ++yy) PlotSpanH(x, x + w - 1, yy, fBrushRgb);
        fPenMode = saved;
    }
    if (fPenMode != pmCopy || !StampText(x, y, text)) {
        QPainter& p = Painter();
        p.setFont(fFont.QtFont());
        p.setPen(ColorToQColor(fFont.Color()));
        p.drawText(QPointF(x, y + fm.ascent()), text);
    }
    fPenPos = QPoint(x + fFont.TextAdvance(text), y);
}

namespace {

// A painter set up as the canvas sets up its own, for drawing texts into scratch images.
void BeginTextPainter(QPainter& p, QImage& image) {
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Finds the pixels a text may touch: it is drawn onto a transparent image with room all round,
// and every pixel it gives any coverage counts, with two pixels more on every side. A text whose
// coverage reaches the edge of the room is not stamped.
void MeasureStamp(TTextStampEntry& e, const TFont& font, const QString& text, QRgb color) {
    e.Measured = true;
    const QFontMetrics& fm = font.Metrics();
    const int pad = fm.height() + 8;
    const int w = font.TextAdvance(text) + 2 * pad, h = fm.height() + 2 * pad;
    if (w <= 0 || h <= 0 || qint64(w) * h > 4'000'000) return;
    QImage probe(w, h, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    {
        QPainter p;
        BeginTextPainter(p, probe);
        p.setFont(font.QtFont());
        p.setPen(QColor::fromRgb(color));
        p.drawText(QPointF(pad, pad + fm.ascent()), text);
    }
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) { // nothing drawn
        e.Stampable = true;
        return;
    }
    constexpr int kMargin = 2;
    if (left < kMargin + 1 || top < kMargin + 1 || right >= w - kMargin - 1 ||
        bottom >= h - kMargin - 1)
        return;
    e.Box = QRect(QPoint(left - kMargin - pad, top - kMargin - pad),
                  QPoint(right + kMargin - pad, bottom + kMargin - pad));
    e.Stampable = true;
}

// Draws the text of an entry over a plain background into a stamp of its box. The box is drawn
// with a ring of one more pixel, which must stay untouched: otherwise the text is not stamped.
bool MakeStamp(TTextStamp& st, const TTextStampEntry& e, const TFont& font, const QString& text,
               QRgb color, QRgb background) {
    const QRect ring = e.Box.adjusted(-1, -1, 1, 1);
    QImage scratch(ring.size(), QImage::Format_RGB32);
    scratch.fill(background);
    {
        QPainter p;
        BeginTextPainter(p, scratch);
        p.setFont(font.QtFont());
        p.setPen(QColor::fromRgb(color));
        p.drawText(QPointF(-ring.left(), -ring.top() + font.Metrics().ascent()), text);
    }
    const int w = ring.width(), h = ring.height();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        if (y == 0 || y == h - 1) {
            for (int x = 0; x < w; ++x)
                if (row[x] != background) return false;
        } else if (row[0] != background || row[w - 1] != background) {
            return false;
        }
    }
    st.Background = background;
    st.Pixels.clear();
    st.Pixels.reserve(std::size_t(e.Box.width()) * e.Box.height());
    for (int y = 1; y < h - 1; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        st.Pixels.insert(st.Pixels.end(), row + 1, row + w - 1);
    }
    return true;
}

} // namespace

// Texts are drawn again and again in the same font and colour onto plain backgrounds (axis
// labels, captions, read-outs), and shaping and drawing them is costly. Where every pixel the
// text may touch has one colour, the picture the text gave on that colour before is copied
// instead; on such a background the text gives the same pixels wherever it stands, as its
// origin is always a whole pixel. Anything else is drawn.
bool TCanvas::StampText(int x, int y, const QString& text) {
    const QRgb color = ColorToQColor(fFont.Color()).rgb();
    TFontFace& face = fFont.Face();
    const QPair<QString, QRgb> key(text, color);
    auto it = face.Stamps.find(key);
    if (it == face.Stamps.end()) {
        if (face.Stamps.size() >= TFontFace::kMaxRemembered) face.Stamps.clear();
        it = face.Stamps.insert(key, TTextStampEntry{});
    }
    TTextStampEntry& e = *it;
    if (!e.Measured) {
        // A text drawn once (most texts of a program's first paint) is not worth a stamp.
        if (++e.Drawn < 2) return false;
        MeasureStamp(e, fFont, text, color);
    }
    if (!e.Stampable) return false;
    const QRect box = e.Box.translated(x, y);
    const QRect shown = box & QRect(0, 0, fImage->width(), fImage->height());
    if (shown.isEmpty()) return true; // nothing of it would land on the image
    const QRgb background = fBits[qsizetype(shown.top()) * fStride + shown.left()];
    if (qAlpha(background) != 0xFF) return false; // stamps are drawn on opaque backgrounds
    for (int yy = shown.top(); yy <= shown.bottom(); ++yy) {
        const quint32* row = fBits + qsizetype(yy) * fStride;
        for (int xx = shown.left(); xx <= shown.right(); ++xx)
            if (row[xx] != background) return false;
    }
    const TTextStamp* stamp = nullptr;
    for (const TTextStamp& st : e.Stamps)
        if (st.Background == background) stamp = &st;
    if (!stamp) {
        constexpr std::size_t kMaxBackgrounds = 4;
        if (e.Stamps.size() >= kMaxBackgrounds) return false;
        TTextStamp st;
        if (!MakeStamp(st, e, fFont, text, color, background)) {
            e.Stampable = false;
            return false;
        }
        e.Stamps.push_back(std::move(st));
        stamp = &e.Stamps.back();
    }
    const int bw = box.width();
    for (int yy = shown.top(); yy <= shown.bottom(); ++yy) {
        const QRgb* src =
            stamp->Pixels.data() + qsizetype(yy - box.top()) * bw + (shown.left() - box.left());
        std::copy(src, src + shown.width(), fBits + qsizetype(yy) * fStride + shown.left());
    }
    return true;
}

int TCanvas::TextWidth(const QString& text) const {
    return fFont.TextAdvance(text);
}

int TCanvas::TextHeight(const QString& /*text*/) const {
    return fFont.Metrics().height();
}

void TCanvas::Draw(int x, int y, const QImage& image) {
    if (image.isNull() || !EnsureBits()) return;
    if (Scaled()) {
        StretchDraw(QRect(x, y, image.width(), image.height()), image);
        return;
    }
    // An opaque image drawn in copy mode replaces the pixels it covers: rows are copied as they
    // are, without a painter.
    if (fPenMode == pmCopy && image.format() == QImage::Format_RGB32 &&
        fImage->format() == QImage::Format_RGB32) {
        CopyImagePixels(*fImage, x, y, image);
        return;
    }
    QPainter& p = Painter();
    p.drawImage(x, y, image);
}

bool CopyImagePixels(QImage& target, int x, int y, const QImage& source) {
    if (target.isNull() || source.isNull()) return true;
    if (target.depth() != 32 || target.format() != source.format()) {
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(x, y, source);
        return false;
    }
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + source.width(), target.width());
    const int y1 = std::min(y + source.height(), target.height());
    if (x0 >= x1 || y0 >= y1) return true;
    const std::size_t bytes = std::size_t(x1 - x0) * 4;
    // The rows are reached from the first one: asking the image for each row would check every
    // time whether it is shared.
    uchar* to = target.bits() + qsizetype(y0) * target.bytesPerLine() + qsizetype(x0) * 4;
    const uchar* from =
        source.constBits() + qsizetype(y0 - y) * source.bytesPerLine() + qsizetype(x0 - x) * 4;
    for (int row = y0; row < y1; ++row) {
        std::memcpy(to, from, bytes);
        to += target.bytesPerLine();
        from += source.bytesPerLine();
    }
    return true;
}

void TCanvas::StretchDraw(const QRect& dest, const QImage& image) {
    if (image.isNull() || dest.isEmpty() || !EnsureBits()) return;
    QPainter& p = Painter();
    if (Scaled()) {
        p.drawImage(QRect(QPoint(MapX(dest.left()), MapY(dest.top())),
                          QPoint(MapX(dest.right() + 1) - 1, MapY(dest.bottom() + 1) - 1)),
                    image);
        return;
    }
    p.drawImage(dest, image);
}

void TCanvas::DrawBitmap(int x, int y, TBitmap& bitmap) {
    const TCanvas& source = bitmap.Canvas();
    const QImage& image = bitmap.Image();
    if (!Scaled() && !source.Scaled()) {
        Draw(x, y, image);
        return;
    }
    if (image.isNull() || !EnsureBits()) return;
    if (source.fScale == fScale && source.fOrigin == fOrigin + QPoint(x, y)) {
        // Drawn at this canvas's resolution and lined up with it: the pixels as they are.
        if (fPenMode == pmCopy && image.format() == fImage->format() && image.depth() == 32)
            CopyImagePixels(*fImage, MapX(x), MapY(y), image);
        else
            Painter().drawImage(MapX(x), MapY(y), image);
        return;
    }
    StretchDraw(QRect(x, y, bitmap.Width(), bitmap.Height()), image);
}

TBitmap::TBitmap(int width, int height) : fCanvas(&fImage) {
    SetSize(width, height);
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == fWidth && height == fHeight && !fImage.isNull()) return;
    fWidth = width;
    fHeight = height;
    Allocate();
}

void TBitmap::SetScale(double scale, QPoint origin) {
    const double before = fCanvas.Scale();
    const QPoint beforeOrigin = fCanvas.ScaleOrigin();
    fCanvas.SetScale(scale, origin, QSize(fWidth, fHeight));
    if (fCanvas.Scale() == before && (origin == beforeOrigin || !fCanvas.Scaled())) return;
    Allocate();
}

void TBitmap::Allocate() {
    fCanvas.Flush();
    const int w = fCanvas.DeviceX(fWidth), h = fCanvas.DeviceY(fHeight);
    if (w <= 0 || h <= 0) {
        fImage = QImage();
    } else {
        fImage = QImage(w, h, QImage::Format_RGB32);
        fImage.fill(0xFFFFFFFFu);
    }
    fCanvas.Retarget(&fImage);
    fCanvas.SetScale(fCanvas.Scale(), fCanvas.ScaleOrigin(), QSize(fWidth, fHeight));
}

bool TBitmap::LoadFromFile(const QString& fileName) {
    QImageReader reader(fileName);
    reader.setAutoTransform(false);
    QImage img = reader.read();
    if (img.isNull()) return false;
    fCanvas.Flush();
    fImage = img.convertToFormat(QImage::Format_RGB32);
    fWidth = fImage.width();
    fHeight = fImage.height();
    fCanvas.Retarget(&fImage);
    // A picture from a file holds unit pixels.
    fCanvas.SetScale(1);
    return true;
}
