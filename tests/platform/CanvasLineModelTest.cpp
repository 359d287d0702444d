// One-pixel lines of the canvas against a plain model of the raster rule, on random lines and
// polylines: inside the image, along and across its borders, far outside it, of no length, in
// every pen style and in both pen modes. The canvas takes shortcuts (clipping up front, spans of
// a column drawn at once); the model walks every pixel of every line, so any shortcut that
// changes a pixel shows here.
#include "platform/Canvas.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

namespace {

// The dash pattern of a one-pixel pen as the canvas draws it along a straight line from the
// pattern's start (bit i: pixel i of the period is drawn). Every pattern repeats within 24 pixels;
// the pixels themselves are pinned down by Canvas.DashPatternsOfOnePixelPens.
struct Pattern {
    unsigned mask, period;
};

Pattern MeasurePattern(TPenStyle s) {
    constexpr int kPeriod = 24;
    QImage image(kPeriod + 1, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    canvas.SetPenStyle(s);
    canvas.MoveTo(0, 0);
    canvas.LineTo(kPeriod, 0);
    canvas.Flush();
    unsigned mask = 0;
    for (int x = 0; x < kPeriod; ++x)
        if ((image.pixel(x, 0) & 0xFFFFFFu) != 0xFFFFFFu) mask |= 1u << x;
    return {mask, kPeriod};
}

Pattern PatternOf(TPenStyle s) {
    static std::map<TPenStyle, Pattern> known;
    const auto it = known.find(s);
    return it != known.end() ? it->second : known.emplace(s, MeasurePattern(s)).first->second;
}

long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

// The raster rule, pixel by pixel: pixel k of a line lies at major = m0 + k * s and
// minor = n0 + t * floor((2k * dmin + dmaj) / (2 * dmaj)); the end pixel is left out unless
// includeEnd. The dash phase runs on along consecutive lines.
struct LineModel {
    QImage& image;
    TPenStyle style = psSolid;
    bool xorMode = false;
    QRgb rgb = 0xFF000000u;
    unsigned phase = 0;

    void Line(int x0, int y0, int x1, int y1, bool includeEnd) {
        const long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
        const long long adx = std::llabs(dx), ady = std::llabs(dy);
        const long long n = std::max(adx, ady) + (includeEnd ? 1 : 0);
        if (n <= 0 || style == psClear) return;
        const bool xMajor = adx >= ady;
        const long long dmaj = std::max(xMajor ? adx : ady, 1LL), dmin = xMajor ? ady : adx;
        const int s = (xMajor ? dx : dy) < 0 ? -1 : 1, t = (xMajor ? dy : dx) < 0 ? -1 : 1;
        const Pattern pat = PatternOf(style);
        for (long long k = 0; k < n; ++k) {
            const long long maj = (xMajor ? x0 : y0) + s * k;
            const long long mnr = (xMajor ? y0 : x0) + t * FloorDiv(2 * k * dmin + dmaj, 2 * dmaj);
            const long long x = xMajor ? maj : mnr, y = xMajor ? mnr : maj;
            if (!((pat.mask >> ((phase + k) % pat.period)) & 1u)) continue;
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
            auto* p = reinterpret_cast<quint32*>(image.scanLine(int(y))) + x;
            *p = xorMode ? (*p ^ (rgb & 0x00FFFFFFu)) : rgb;
        }
        phase = unsigned((phase + n) % pat.period);
    }
};

struct Rng {
    std::mt19937 gen;
    explicit Rng(unsigned seed) : gen(seed) {}
    int Int(int n) { return int(gen() % unsigned(n)); }
    int Between(int a, int b) { return a + Int(b - a + 1); }
};

// A coordinate along an axis of length len: mostly inside, often on or next to the border,
// sometimes far out.
int Coordinate(Rng& r, int len) {
    switch (r.Int(12)) {
    case 0:
        return 0;
    case 1:
        return len - 1;
    case 2:
        return r.Between(-3, 2);
    case 3:
        return r.Between(len - 3, len + 2);
    case 4:
        return r.Between(-30000, 30000);
    case 5:
        return r.Between(-400000, 400000);
    default:
        return r.Between(0, len - 1);
    }
}

// A polyline as the chart hands it over: short steps within a few columns, with jumps.
std::vector<QPoint> Curve(Rng& r, int w, int h, int n) {
    std::vector<QPoint> pts;
    QPoint p(Coordinate(r, w), Coordinate(r, h));
    for (int i = 0; i < n; ++i) {
        pts.push_back(p);
        if (r.Int(25) == 0)
            p = QPoint(Coordinate(r, w), Coordinate(r, h));
        else
            p += QPoint(r.Between(-1, 2) * (r.Int(4) == 0), r.Between(-9, 9));
    }
    return pts;
}

TEST(CanvasLineModel, RandomLinesAndPolylinesMatchThePixelRule) {
    constexpr int w = 97, h = 61;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Rng r(seed);
        const TPenStyle style = TPenStyle(r.Int(7));
        const bool xorMode = r.Int(3) == 0;
        TestImage got(w, h);
        QImage want(w, h, QImage::Format_RGB32);
        want.fill(0xFFFFFFFFu);
        LineModel model{want};
        model.style = style;
        model.xorMode = xorMode;
        got.canvas.SetPenStyle(style);
        got.canvas.SetPenMode(xorMode ? pmXor : pmCopy);
        for (int op = 0; op < 40; ++op) {
            const TColor color = r.Int(2) ? clBlack : clRed;
            got.canvas.SetPenColor(color);
            model.rgb = ColorToRgb(color);
            switch (r.Int(3)) {
            case 0: { // MoveTo and a few LineTo: the dash phase runs on
                int x = Coordinate(r, w), y = Coordinate(r, h);
                got.canvas.MoveTo(x, y);
                model.phase = 0;
                for (int i = r.Int(4); i >= 0; --i) {
                    const int nx = Coordinate(r, w), ny = Coordinate(r, h);
                    got.canvas.LineTo(nx, ny);
                    model.Line(x, y, nx, ny, false);
                    x = nx;
                    y = ny;
                }
                break;
            }
            default: { // a polyline of up to 200 points
                const std::vector<QPoint> pts = Curve(r, w, h, 2 + r.Int(199));
                got.canvas.Polyline(pts.data(), int(pts.size()));
                model.phase = 0;
                for (size_t i = 1; i < pts.size(); ++i)
                    model.Line(pts[i - 1].x(), pts[i - 1].y(), pts[i].x(), pts[i].y(), false);
                break;
            }
            }
        }
        got.canvas.Flush();
        int differ = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differ += (got.image.pixel(x, y) | 0xFF000000u) != (want.pixel(x, y) | 0xFF000000u);
        EXPECT_EQ(differ, 0) << "seed " << seed << ", pen style " << int(style)
                             << (xorMode ? ", xor" : ", copy");
    }
}

// A polyline that stays in one pixel column, up and down over itself, as a curve much denser
// than the columns gives: in copy mode every pixel it passes is set, in xor mode each pass
// toggles the pixel again.
TEST(CanvasLineModel, ColumnRunsUpAndDown) {
    const std::vector<std::vector<QPoint>> runs = {
        {{5, 10}, {5, 20}, {5, 12}, {5, 30}, {5, 30}, {5, 2}},
        {{5, 10}, {5, 10}, {5, 10}},
        {{5, 10}, {5, 20}, {6, 21}, {6, 5}, {6, 40}, {7, 40}},
        {{5, -10}, {5, 100}, {5, 50}, {5, 70}},
        {{5, 20}, {5, 10}},
    };
    for (size_t i = 0; i < runs.size(); ++i)
        for (const bool xorMode : {false, true}) {
            TestImage got(12, 50);
            QImage want(12, 50, QImage::Format_RGB32);
            want.fill(0xFFFFFFFFu);
            LineModel model{want};
            model.xorMode = xorMode;
            got.canvas.SetPenMode(xorMode ? pmXor : pmCopy);
            const auto& pts = runs[i];
            got.canvas.Polyline(pts.data(), int(pts.size()));
            for (size_t k = 1; k < pts.size(); ++k)
                model.Line(pts[k - 1].x(), pts[k - 1].y(), pts[k].x(), pts[k].y(), false);
            got.canvas.Flush();
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 12; ++x)
                    ASSERT_EQ(got.image.pixel(x, y) | 0xFF000000u, want.pixel(x, y) | 0xFF000000u)
                        << "run " << i << (xorMode ? " xor" : " copy") << " at " << x << "," << y;
        }
}

} // namespace
