// Pixel identity of the item pass: fixed item sets rendered into the chart area must give exactly
// the pictures recorded when the renderer was first checked (a 64-bit hash of the pixels). The
// sets cover every drawn kind but text and markers (which depend on the installed fonts and on
// the marker painter): curves denser than the pixel columns, the simulation's spectra and
// staircases, points without value, points far outside, items on the area's borders, dashed and
// wide pens, hidden layers and classes, logarithmic layers and every grid style.
//
// A failing hash means the renderer now draws something else. If that change is intended,
// the message prints the new hash to record here.
#include "rchart/ItemRenderer.h"

#include "tests/common/ChartItems.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// FNV-1a over the visible pixels, row by row (the alpha byte is ignored). With
// RENDER_IDENTITY_DUMP set to a directory, every hashed picture is also written there as PNG, to
// look at what a changed hash stands for.
std::uint64_t PixelHash(TestImage& area) {
    area.canvas.Flush();
    static int picture = 0;
    const QString dump = qEnvironmentVariable("RENDER_IDENTITY_DUMP");
    if (!dump.isEmpty())
        area.image.save(
            QStringLiteral("%1/identity-%2.png").arg(dump).arg(++picture, 3, 10, QLatin1Char('0')));
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < area.image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(area.image.constScanLine(y));
        for (int x = 0; x < area.image.width(); ++x) {
            const quint32 p = row[x] & 0x00FFFFFFu;
            for (int b = 0; b < 3; ++b) {
                h ^= (p >> (8 * b)) & 0xFFu;
                h *= 1099511628211ull;
            }
        }
    }
    return h;
}

// Uniform numbers from the raw output of mt19937 (whose sequence the standard fixes), so that
// the item sets are the same with every standard library.
struct Rng {
    std::mt19937 gen;
    explicit Rng(unsigned seed) : gen(seed) {}
    double Unit() { return double(gen()) / 4294967296.0; }
    double Range(double a, double b) { return a + (b - a) * Unit(); }
    int Int(int n) { return int(gen() % unsigned(n)); }
    bool Chance(int percent) { return Int(100) < percent; }
};

// A chart of 460 x 260 pixels with rims 50/20/20/40: the chart area is 391 x 201 pixels.
// Layer 1 maps 0..1000 x -5..5; layer 2 is logarithmic in both directions (1..1e4); layer 3
// runs backwards; layer 4 is hidden in some cases.
struct RenderIdentity : ::testing::Test {
    TRenderContext ctx;
    TestImage area{391, 201};
    std::vector<TChartItem> items;

    RenderIdentity() {
        ctx.Geometry = TChartGeometry{460, 260, 50, 20, 20, 40, 0};
        for (TLayerScaling& s : ctx.Layers)
            CalcLayerScaling(s, ctx.Geometry, 0, 1000, false, -5, 5, false);
        CalcLayerScaling(ctx.Layers[1], ctx.Geometry, 1, 1e4, true, 1, 1e4, true);
        CalcLayerScaling(ctx.Layers[2], ctx.Geometry, 1000, 0, false, 5, -5, false);
    }
    std::uint64_t Render() {
        RenderItems(area.canvas, items.data(), int(items.size()), ctx);
        return PixelHash(area);
    }
};

// A value from one of the ranges that matter: inside the axis range, on its ends, slightly
// beyond, far beyond, or without value.
double Coordinate(Rng& r, double low, double high) {
    switch (r.Int(20)) {
    case 0:
        return low;
    case 1:
        return high;
    case 2:
        return r.Range(-1e7, 1e7);
    case 3:
        return r.Chance(50) ? 1e300 : -1e300;
    case 4:
        return std::numeric_limits<double>::quiet_NaN();
    case 5:
        return r.Range(low - (high - low) * 0.2, low);
    case 6:
        return r.Range(high, high + (high - low) * 0.2);
    default:
        return r.Range(low, high);
    }
}

// Items of random kinds; with linesOnly only the kinds drawn as one-pixel-wide lines and moves.
void AddMixed(Rng& r, std::vector<TChartItem>& items, int count, bool linesOnly) {
    static const TColor colors[] = {clBlack, clRed, clBlue, clLime, TColor(0x808000), clWhite};
    static const std::uint8_t kinds[] = {
        ikDrawTo, ikDrawTo, ikDrawTo, ikMoveTo,  ikLine,  ikLine,  ikDrawRel, ikMoveRel,
        ikRect,   ikBox,    ikBar3D,  ikEllipse, ikArrow, ikEmpty, 10,        ikDrawTo};
    for (int i = 0; i < count; ++i) {
        const std::uint8_t kind = kinds[r.Int(linesOnly ? 8 : int(std::size(kinds)))];
        // Drawn one by one in a fixed order (the order in which arguments of one call are
        // evaluated differs between compilers), last argument first as the hashes were taken.
        const TColor color = colors[r.Int(6)];
        const double y2 = Coordinate(r, -5, 5);
        const double x2 = Coordinate(r, 0, 1000);
        const double y1 = Coordinate(r, -5, 5);
        const double x1 = Coordinate(r, 0, 1000);
        TChartItem it = MakeItem(kind, x1, y1, x2, y2, color);
        if (kind == ikEllipse) {
            it.X2 = r.Range(0, 300);
            it.Y2 = r.Range(0, 3);
        } else if (kind == ikMoveRel || kind == ikDrawRel) {
            it.X1 = r.Range(-60, 60);
            it.Y1 = r.Range(-60, 60);
        }
        it.FillColor = colors[r.Int(6)];
        it.FrameColorA = colors[r.Int(6)];
        it.FrameColorB = colors[r.Int(6)];
        it.FrameStyle = TFrameStyle(r.Int(6));
        it.Transparent = r.Chance(30);
        it.PenStyle = r.Chance(70) ? psSolid : TPenStyle(r.Int(7));
        it.LineWidth = r.Chance(85) || linesOnly ? 1 : 1 + r.Int(4);
        it.Layer = r.Chance(80) ? 1 : 1 + r.Int(5);
        it.Class = std::uint8_t(r.Chance(90) ? 0 : r.Int(4));
        it.Size = kind == ikBar3D ? r.Int(180) : r.Int(14);
        it.Depth = r.Int(20);
        items.push_back(it);
    }
}

// A noisy sine of n points across the whole x range, in one colour.
void AddCurve(std::vector<TChartItem>& items, int n, unsigned seed, TColor color = clBlack) {
    Rng r(seed);
    items.push_back(MakeItem(ikMoveTo, 0, 0));
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) * 1000.0 / n;
        items.push_back(
            MakeItem(ikDrawTo, t, 4 * std::sin(t * 0.03) + r.Range(-0.4, 0.4), 0, 0, color));
    }
}

TEST_F(RenderIdentity, MixedItemSets) {
    const struct {
        unsigned seed;
        int count;
        bool linesOnly;
        bool hide;
        std::uint64_t hash;
    } cases[] = {
        {1, 400, false, false, 0xd5e84dc7ea822aaa},  {2, 400, false, true, 0x7e22564c5b561f8b},
        {3, 2000, false, false, 0x722efb36cbbb6cab}, {4, 2000, false, true, 0xbb7bc4723a7dd45e},
        {5, 50, false, false, 0x37ed958d66e7c930},   {6, 600, true, false, 0x545f7361b95bdb6d},
        {7, 3000, true, true, 0xcc4e4923db96a5b2},
    };
    for (const auto& c : cases) {
        items.clear();
        area.image.fill(0xFFFFFFFFu);
        Rng r(c.seed);
        AddMixed(r, items, c.count, c.linesOnly);
        ctx.LayerVisible.fill(true);
        ctx.ClassVisible.fill(true);
        if (c.hide) {
            ctx.LayerVisible[3] = false;
            ctx.ClassVisible[2] = false;
        }
        const std::uint64_t h = Render();
        EXPECT_EQ(h, c.hash) << "seed " << c.seed << ": hash 0x" << std::hex << h;
    }
}

TEST_F(RenderIdentity, DenseCurvesAndTheirRuns) {
    const struct {
        int points;
        TPenStyle style;
        int width;
        std::uint64_t hash;
    } cases[] = {
        {100, psSolid, 1, 0x46cb727c5c4cb589},        {391, psSolid, 1, 0xa6eb8c3a5e6697da},
        {4096, psSolid, 1, 0x57a46d934f133a8d},       {65536, psSolid, 1, 0x2dcfbdb6530dfda},
        {4096, psDot, 1, 0x550773c03f678afa},         {4096, psDashDot, 1, 0x6a8a706c3db6b46e},
        {4096, psInsideFrame, 1, 0x57a46d934f133a8d}, {4096, psSolid, 2, 0x6f3eda4ddbf3426a},
        {4096, psClear, 1, 0x28410d7af6ab8624},
    };
    for (const auto& c : cases) {
        items.clear();
        area.image.fill(0xFFFFFFFFu);
        AddCurve(items, c.points, 7);
        for (TChartItem& it : items) {
            it.PenStyle = c.style;
            it.LineWidth = c.width;
        }
        const std::uint64_t h = Render();
        EXPECT_EQ(h, c.hash) << c.points << " points: hash 0x" << std::hex << h;
    }
}

// The four pictures of one simulation step: the signal with its sampling ticks, the spectrum
// bars (most of them beyond the axis), and the staircase of the held samples.
TEST_F(RenderIdentity, SimulationPictures) {
    const struct {
        int period;
        std::uint64_t signal, spectrum, staircase;
    } cases[] = {
        {1, 0x53e484e5627edf0a, 0x1a9523aac8c97238, 0xdecabd2bd68fc1fa},
        {7, 0x777ce05fdcf5d128, 0xad9429fc50c0b054, 0x40e56413f7ea1dec},
        {200, 0x1eee590cfaf1b625, 0x1dd9ace19425569b, 0x636f272cfcf39675},
    };
    for (const auto& c : cases) {
        items.clear();
        area.image.fill(0xFFFFFFFFu);
        AddCurve(items, 4096, 11);
        for (int s = 0; s < 1000; s += c.period)
            items.push_back(MakeItem(ikLine, s, -1, s, 1, clRed));
        const std::uint64_t signal = Render();
        EXPECT_EQ(signal, c.signal) << c.period << ": signal hash 0x" << std::hex << signal;

        items.clear();
        area.image.fill(0xFFFFFFFFu);
        for (TLayerScaling& s : ctx.Layers)
            CalcLayerScaling(s, ctx.Geometry, 0, 100, false, 0, 34406.4, false);
        for (int l = 1; l <= 2048; ++l) {
            const double p = 32768.0 / (1 + std::fabs(l - 4.0 - c.period % 50)) / (1 + l % 7);
            items.push_back(MakeItem(ikLine, l, 0, l, p));
        }
        const std::uint64_t spectrum = Render();
        EXPECT_EQ(spectrum, c.spectrum) << c.period << ": spectrum hash 0x" << std::hex << spectrum;

        items.clear();
        area.image.fill(0xFFFFFFFFu);
        for (TLayerScaling& s : ctx.Layers)
            CalcLayerScaling(s, ctx.Geometry, 0, 1000, false, -5, 5, false);
        items.push_back(MakeItem(ikMoveTo, 0, 0));
        for (int k = 1; k <= 4096; ++k) {
            const double t = k * 1000.0 / 4096;
            const double ts = std::trunc(t / c.period) * c.period;
            items.push_back(MakeItem(ikDrawTo, t, 4 * std::sin(3.14159265358979 * ts / 125)));
        }
        const std::uint64_t staircase = Render();
        EXPECT_EQ(staircase, c.staircase)
            << c.period << ": staircase hash 0x" << std::hex << staircase;
    }
}

TEST_F(RenderIdentity, GridStyles) {
    const std::uint64_t hashes[] = {0xfc7af2c3a367dd69, 0x8e2e2e7b1354e253, 0xe676736a711bc2af,
                                    0xaa2f221560d29579, 0xce7b12f8c0d3e939, 0xea69f08d0cd1fd05,
                                    0xf93457e37ebf48fd, 0xa51885079f28d67d};
    for (int style = gsNone; style <= gsDotLines; ++style) {
        items.clear();
        area.image.fill(0xFFFFFFFFu);
        ctx.GridStyle = GridStyleType(style);
        ctx.GridColor = clBlue;
        ctx.GridDx = style % 2 ? 100 : -70;
        ctx.GridDy = style % 3 ? 1 : 0;
        ctx.GridTicksY = {-4, -2.5, 0, 2.5, 4};
        ctx.CurrentLayer = style == gsLines ? 2 : 1;
        if (ctx.CurrentLayer == 2) ctx.GridDx = ctx.GridDy = -3;
        AddCurve(items, 500, 3);
        const std::uint64_t h = Render();
        EXPECT_EQ(h, hashes[style]) << "grid style " << style << ": hash 0x" << std::hex << h;
    }
}

} // namespace
