// Drawing at a finer resolution than the drawing code's units: sizes, alignment of bitmaps
// drawn into one another, line widths without in-between colours, and text.
#include "common/TestSupport.h"
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr TColor kPaper = clWhite;

void Fill(TBitmap& b, TColor c) {
    TCanvas& k = b.Canvas();
    k.SetPenColor(c);
    k.SetBrushColor(c);
    k.SetBrushStyle(bsSolid);
    k.Rectangle(0, 0, b.Width(), b.Height());
}

// A little of everything, at (x, y) in units: outlined and filled rectangles, a polyline, a
// dotted line, single pixels and a text.
void DrawScene(TCanvas& c, int x, int y) {
    c.SetPenWidth(1);
    c.SetPenStyle(psSolid);
    c.SetPenColor(clNavy);
    c.SetBrushColor(clYellow);
    c.SetBrushStyle(bsSolid);
    c.Rectangle(x + 1, y + 1, x + 6, y + 5);
    c.SetPenColor(clRed);
    const QPoint pts[] = {{x + 2, y + 8}, {x + 9, y + 6}, {x + 11, y + 9}};
    c.Polyline(pts, 3);
    c.SetPenStyle(psDot);
    c.MoveTo(x, y + 9);
    c.LineTo(x + 11, y + 9);
    c.SetPenStyle(psSolid);
    c.SetPixel(x + 10, y + 1, clGreen);
    c.SetPixel(x + 11, y + 2, clGreen);
    c.SetBrushStyle(bsClear);
    c.Font().SetColor(clBlack);
    c.TextOut(x + 7, y, QStringLiteral("A"));
}

} // namespace

TEST(CanvasScale, BitmapsCountInUnits) {
    struct Case {
        double scale;
        QPoint origin;
        QSize image; // of an 11 x 7 unit bitmap
    };
    const Case cases[] = {
        {1, {}, {11, 7}},        {1, {5, 9}, {11, 7}}, // an origin means nothing at scale 1
        {1.5, {}, {17, 11}},                           // 16.5 and 10.5 rounded
        {1.5, {1, 1}, {16, 10}}, // 18 - 2 and 12 - 2: edges on the larger picture's grid
        {2, {3, 0}, {22, 14}},   {0.5, {}, {6, 4}},
    };
    for (const Case& c : cases) {
        TBitmap b;
        b.SetScale(c.scale, c.origin);
        b.SetSize(11, 7);
        EXPECT_EQ(b.Width(), 11) << c.scale;
        EXPECT_EQ(b.Height(), 7) << c.scale;
        EXPECT_EQ(b.Canvas().Width(), 11) << c.scale;
        EXPECT_EQ(b.Canvas().Height(), 7) << c.scale;
        EXPECT_EQ(b.Image().size(), c.image) << c.scale << " at " << c.origin.x();
    }
    // A change of scale keeps the units and gives the image its new resolution.
    TBitmap b(10, 4);
    ASSERT_EQ(b.Image().size(), QSize(10, 4));
    b.SetScale(3);
    EXPECT_EQ(b.Image().size(), QSize(30, 12));
    b.SetScale(1);
    EXPECT_EQ(b.Image().size(), QSize(10, 4));
}

TEST(CanvasScale, NeighbouringRectanglesTileTheImageAtAnyScale) {
    // Three bands of 7, 6 and 7 units: no pixel left out, none covered twice, each band a
    // whole run of columns as wide as its units at the scale.
    const TColor colors[] = {clRed, clGreen, clBlue};
    const int edges[] = {0, 7, 13, 20};
    for (double scale : {1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        for (int origin : {0, 7}) {
            TBitmap b;
            b.SetScale(scale, QPoint(origin, origin));
            b.SetSize(20, 4);
            Fill(b, kPaper);
            TCanvas& c = b.Canvas();
            for (int i = 0; i < 3; ++i) {
                c.SetPenColor(colors[i]);
                c.SetBrushColor(colors[i]);
                c.Rectangle(edges[i], 0, edges[i + 1], 4);
            }
            const QImage& img = b.Image();
            std::vector<TColor> row;
            for (int x = 0; x < img.width(); ++x) row.push_back(RgbToColor(img.pixel(x, 1)));
            int x = 0;
            for (int i = 0; i < 3; ++i) {
                int run = 0;
                while (x < int(row.size()) && row[std::size_t(x)] == colors[i]) ++x, ++run;
                const double want = (edges[i + 1] - edges[i]) * scale;
                EXPECT_NEAR(run, want, 1.0) << "band " << i << " at " << scale << ", " << origin;
            }
            EXPECT_EQ(x, img.width()) << scale << ", " << origin; // nothing else in the row
            EXPECT_EQ(ColorsIn(img, img.rect()).count(kPaper), 0u) << scale << ", " << origin;
        }
    }
}

TEST(CanvasScale, ABitmapAtItsOriginLinesUpWithThePicture) {
    // A scene drawn into a bitmap that lies at (7, 3) of a larger picture, then copied there,
    // gives the pixels of the scene drawn into the picture itself.
    for (double scale : {1.0, 1.5, 1.75, 2.0, 2.5}) {
        TBitmap direct, composed, part;
        for (TBitmap* b : {&direct, &composed}) {
            b->SetScale(scale);
            b->SetSize(24, 20);
            Fill(*b, kPaper);
        }
        DrawScene(direct.Canvas(), 7, 3);

        part.SetScale(scale, QPoint(7, 3));
        part.SetSize(17, 16);
        Fill(part, kPaper);
        DrawScene(part.Canvas(), 0, 0);
        composed.Canvas().DrawBitmap(7, 3, part);
        EXPECT_EQ(composed.Image(), direct.Image()) << scale;
    }
}

TEST(CanvasScale, LinesAreWholePixelsWideWithoutInBetweenColours) {
    struct Case {
        double scale;
        int width; // of a one-unit pen
    };
    const Case cases[] = {{1, 1}, {1.25, 1}, {1.5, 1}, {1.75, 1}, {2, 2}, {2.5, 2}, {3, 3}};
    for (const Case& c : cases) {
        for (int pen : {1, 2}) {
            for (TPenStyle style : {psSolid, psDot}) {
                TBitmap b;
                b.SetScale(c.scale);
                b.SetSize(40, 40);
                Fill(b, kPaper);
                TCanvas& k = b.Canvas();
                k.SetPenColor(clRed);
                k.SetPenWidth(pen);
                k.SetPenStyle(style);
                k.MoveTo(2, 10);
                k.LineTo(38, 10); // horizontal
                k.MoveTo(20, 15);
                k.LineTo(20, 38); // vertical
                k.MoveTo(2, 15);
                k.LineTo(15, 35); // slanted
                k.SetPixel(30, 30, clBlue);
                const QImage& img = b.Image();
                const std::string what = std::to_string(c.scale) + " pen " + std::to_string(pen) +
                                         (style == psDot ? " dotted" : " solid");
                EXPECT_EQ(ColorsIn(img, img.rect()), (std::set<TColor>{kPaper, clRed, clBlue}))
                    << what;
                // Thickness across the horizontal line, in a column where it is drawn.
                const int x = k.DeviceX(5);
                int thick = 0;
                for (int y = 0; y < k.DeviceY(13); ++y)
                    if (RgbToColor(img.pixel(x, y)) == clRed) ++thick;
                if (style == psSolid || thick > 0) {
                    EXPECT_EQ(thick, c.width * pen) << what;
                }
                // Across the vertical one, on every row it covers.
                for (int y = k.DeviceY(17); y < k.DeviceY(36); y += 3) {
                    const QImage across = img.copy(k.DeviceX(18), y, k.DeviceX(5), 1);
                    const std::vector<int> runs = RunsOfColor(across, 0, clRed);
                    if (style == psSolid) {
                        EXPECT_EQ(runs, std::vector<int>{c.width * pen}) << what;
                    }
                }
                // A single pixel is a dot as wide as a one-unit line.
                EXPECT_EQ(PixelsOfColor(img, clBlue).size(), std::size_t(c.width * c.width))
                    << what;
            }
        }
    }
}

TEST(CanvasScale, TextKeepsItsPlaceAndGrowsWithTheScale) {
    auto inked = [](double scale) {
        TBitmap b;
        b.SetScale(scale);
        b.SetSize(120, 40);
        Fill(b, kPaper);
        TCanvas& c = b.Canvas();
        c.Font().SetSize(13);
        c.Font().SetColor(clBlack);
        c.SetBrushStyle(bsClear);
        c.TextOut(10, 8, QStringLiteral("Time [ns]"));
        EXPECT_EQ(c.TextWidth(QStringLiteral("Time [ns]")),
                  c.Font().Metrics().horizontalAdvance(QStringLiteral("Time [ns]")));
        QRect box;
        const QImage& img = b.Image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (RgbToColor(img.pixel(x, y)) != kPaper) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect one = inked(1), two = inked(2), three = inked(3);
    ASSERT_FALSE(one.isEmpty());
    for (const auto& [scale, box] : {std::pair{2.0, two}, std::pair{3.0, three}}) {
        EXPECT_NEAR(box.width(), one.width() * scale, one.width() * scale * 0.15) << scale;
        EXPECT_NEAR(box.height(), one.height() * scale, one.height() * scale * 0.2) << scale;
        EXPECT_NEAR(box.left(), one.left() * scale, scale + 1) << scale;
        EXPECT_NEAR(box.top(), one.top() * scale, scale + 1) << scale;
    }
}
