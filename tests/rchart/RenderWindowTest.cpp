// The window background (shadow, outline, caption) and the chart-area background (colour or
// image), and the background image setting.
#include "rchart/BakGndImg.h"
#include "rchart/WindowPainter.h"

#include "tests/common/TestSupport.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The bitmap's RGB pixel is converted back to a TColor so results can be compared with named
// colours.
TColor At(TBitmap& b, int x, int y) {
    return RgbToColor(b.Image().pixel(x, y));
}

TWindowPaintSettings Shadowed(TShadowStyle style) {
    TWindowPaintSettings s;
    // The window is 100 x 80 with rims of 10 and a shadow 6 wide; its black outline reaches x 94
    // and y 74, and the shadow strips lie to the right and below.
    s.Geometry = TChartGeometry{100, 80, 10, 10, 10, 10, 6};
    s.WindColor = clWhite;
    s.ShadowBakColor = clYellow;
    s.ShadowColor = clGray;
    s.ShadowStyle = style;
    return s;
}

TEST(RenderWindow, FlyingShadowHasStraightInnerEnds) {
    TBitmap buf;
    PaintWindowBackground(buf, Shadowed(ssFlying));
    ASSERT_EQ(buf.Width(), 100);
    ASSERT_EQ(buf.Height(), 80);
    EXPECT_EQ(At(buf, 99, 0), clYellow); // corners beside the shadow
    EXPECT_EQ(At(buf, 0, 79), clYellow);
    EXPECT_EQ(At(buf, 4, 77), clYellow);
    EXPECT_EQ(At(buf, 5, 77), clGray); // bottom shadow starts straight at x = 5
    EXPECT_EQ(At(buf, 97, 5), clGray); // right shadow starts straight at y = 5
    EXPECT_EQ(At(buf, 97, 4), clYellow);
    EXPECT_EQ(At(buf, 50, 77), clGray);
    EXPECT_EQ(At(buf, 0, 0), clBlack); // outline of the window
    EXPECT_EQ(At(buf, 94, 40), clBlack);
    EXPECT_EQ(At(buf, 40, 74), clBlack);
    EXPECT_EQ(At(buf, 40, 40), clWhite);
}

TEST(RenderWindow, BoxShadowEndsSlantTowardsTheCorners) {
    TBitmap buf;
    PaintWindowBackground(buf, Shadowed(ssBox));
    EXPECT_EQ(At(buf, 3, 77), clBlack); // on the slanted end from (0, 74) to (5, 79)
    // Inside the slanted end is the shadow colour; outside it, at (1, 78), the shadow background
    // shows.
    EXPECT_EQ(At(buf, 4, 76), clGray);
    EXPECT_EQ(At(buf, 1, 78), clYellow);
    EXPECT_EQ(At(buf, 50, 79), clBlack); // black outline of the shadow
    EXPECT_EQ(At(buf, 50, 77), clGray);
}

TEST(RenderWindow, NoShadowNoOutline) {
    TWindowPaintSettings s = Shadowed(ssFlying);
    s.Geometry.ShadowWidth = 0;
    TBitmap buf;
    PaintWindowBackground(buf, s);
    // With a shadow width of 0 the whole bitmap is window colour, with neither a shadow nor an
    // outline.
    EXPECT_EQ(CountOtherThan(buf.Image(), clWhite), 0);
}

TEST(RenderWindow, CaptionAnchors) {
    TWindowPaintSettings s;
    s.Geometry = TChartGeometry{300, 200, 50, 20, 20, 40, 4}; // w = 226, h = 136
    s.CaptionPosX = 3;
    // These offsets are added to whichever anchor is chosen.
    s.CaptionPosY = -16;
    struct Row {
        TCaptionAnchorHoriz h;
        TCaptionAnchorVert v;
        TAlignment a;
        int x, y;
    } rows[] = {
        {cahControlLeft, cavControlTop, taLeftJustify, 3, -16},
        {cahChartLeft, cavChartTop, taLeftJustify, 53, 4},
        {cahChartCenter, cavChartCenter, taCenter, 50 + 113 + 3 - 20, 20 + 68 - 16},
        {cahChartRight, cavChartBottom, taRightJustify, 276 + 3 - 40, 160 - 16},
        {cahControlRight, cavControlBottom, taRightJustify, 300 + 3 - 40, 200 - 16},
    };
    // Each row's expected point is its anchor plus the offsets (3, -16), minus the text width 40
    // when right-justified or half of it when centred; for the chart centre that is x 50 + 226/2 +
    // 3 - 20 = 146 and y 20 + 136/2 - 16 = 72.
    for (const Row& r : rows) {
        s.CaptionAnchorHoriz = r.h;
        s.CaptionAnchorVert = r.v;
        s.CaptionAlignment = r.a;
        // The second argument is the caption's text width.
        EXPECT_EQ(CaptionPosition(s, 40), QPoint(r.x, r.y)) << int(r.h);
    }
}

TEST(RenderWindow, CaptionIsWrittenWithoutBackground) {
    TWindowPaintSettings s;
    // The plot area's right edge is at 280 - 20 = 260 and its top at 20.
    s.Geometry = TChartGeometry{280, 200, 50, 20, 20, 40, 0};
    s.WindColor = clWhite;
    TFont font;
    font.SetColor(clBlack);
    s.Font = &font;
    s.Caption = QStringLiteral("Signal");
    TBitmap buf;
    PaintWindowBackground(buf, s);
    // Right-justified at the plot area's right edge, 16 pixels above the plot area.
    int minX = 1000, maxX = -1, minY = 1000;
    const QImage& img = buf.Image();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 280; ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y);
            }
    EXPECT_LT(maxX, 260);
    EXPECT_GE(maxX, 256);
    EXPECT_GT(minX, 200);
    EXPECT_GE(minY, 4);
    EXPECT_LT(minY, 20);
    // The canvas is left with a clear brush after the caption is written.
    EXPECT_EQ(buf.Canvas().BrushStyle(), bsClear);
}

struct RenderChartBackground : ::testing::Test {
    // imageBuffer starts at 10 x 10 and is passed to each paint call together with the image
    // setting.
    TBitmap data, imageBuffer{10, 10};
    TBakGndImg img;
    QTemporaryDir dir;
    // A 3 x 2 image: red, lime, blue over yellow, aqua, fuchsia.
    QString WriteImage() {
        QImage im(3, 2, QImage::Format_RGB32);
        const TColor c[2][3] = {{clRed, clLime, clBlue}, {clYellow, clAqua, clFuchsia}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) im.setPixel(x, y, ColorToRgb(c[y][x]));
        QString path = dir.filePath(QStringLiteral("tile.png"));
        EXPECT_TRUE(im.save(path));
        return path;
    }
    TColor Tile(int x, int y) {
        const TColor c[2][3] = {{clRed, clLime, clBlue}, {clYellow, clAqua, clFuchsia}};
        // This is the expected colour of a tiled image: the 3 x 2 pattern repeats from (0, 0).
        return c[y % 2][x % 3];
    }
};

TEST_F(RenderChartBackground, PlainColourWithFrameColourOutline) {
    // Sizes include both edges, so 7 and 4 give an 8 x 5 buffer with the frame colour on its outer
    // ring and the plain colour inside.
    PaintChartBackground(data, 7, 4, clSilver, clRed, img, imageBuffer);
    ASSERT_EQ(data.Width(), 8);
    ASSERT_EQ(data.Height(), 5);
    EXPECT_EQ(At(data, 0, 0), clRed);
    EXPECT_EQ(At(data, 7, 4), clRed);
    EXPECT_EQ(At(data, 3, 2), clSilver);
    PaintChartBackground(data, -3, 0, clSilver, clRed, img, imageBuffer);
    EXPECT_EQ(data.Width(), 0); // an area below zero size gives an empty buffer
}

TEST_F(RenderChartBackground, MissingImageGivesPlainBackgroundAndClearsTheName) {
    img.SetIncludePath(true);
    img.SetName(dir.filePath(QStringLiteral("missing.png")));
    int changes = 0;
    img.OnChange = [&](TBakGndImg*) { ++changes; };
    // The missing file is found during the paint: the name is cleared without OnChange firing, and
    // the background falls back to the plain colour with its outline.
    PaintChartBackground(data, 7, 4, clSilver, clRed, img, imageBuffer);
    EXPECT_TRUE(img.Name().isEmpty());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(At(data, 3, 2), clSilver);
    EXPECT_EQ(At(data, 0, 0), clRed);
}

TEST_F(RenderChartBackground, TileSimpleAndStretch) {
    img.SetIncludePath(true);
    img.SetName(WriteImage());
    img.SetFillMode(bfTile);
    PaintChartBackground(data, 7, 4, clSilver, clBlack, img, imageBuffer);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(At(data, x, y), Tile(x, y)) << x << "," << y;
    EXPECT_FALSE(img.Name().isEmpty());

    // A 1 x 1 image tiles a large area quickly and exactly.
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.setPixel(0, 0, ColorToRgb(clTeal));
    const QString dotPath = dir.filePath(QStringLiteral("dot.png"));
    ASSERT_TRUE(dot.save(dotPath));
    img.SetName(dotPath);
    // A 2000 x 1500 buffer is filled from the 1 x 1 image.
    PaintChartBackground(data, 1999, 1499, clSilver, clBlack, img, imageBuffer);
    EXPECT_EQ(CountOtherThan(data.Image(), clTeal), 0);
    // This switches back to the 3 x 2 file written above, which is still in the temporary
    // directory.
    img.SetName(dir.filePath(QStringLiteral("tile.png")));

    img.SetFillMode(bfSimple);
    PaintChartBackground(data, 7, 4, clSilver, clBlack, img, imageBuffer);
    // Simple mode draws the image once at the top-left over the outline; past its 3 x 2 pixels the
    // plain colour shows, and the far corner keeps the frame colour.
    EXPECT_EQ(At(data, 0, 0), clRed);
    EXPECT_EQ(At(data, 2, 1), clFuchsia);
    EXPECT_EQ(At(data, 4, 2), clSilver);
    EXPECT_EQ(At(data, 7, 4), clBlack);

    img.SetFillMode(bfStretch);
    PaintChartBackground(data, 5, 3, clSilver, clBlack, img, imageBuffer); // 6 x 4: twice
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(At(data, x, y), Tile(x / 2, y / 2)) << x << "," << y;
}

TEST(RenderBakGndImg, NameKeepsItsPathOnlyWithIncludePath) {
    TBakGndImg img;
    // Stretch is the default fill mode.
    EXPECT_EQ(img.FillMode(), bfStretch);
    int changes = 0;
    img.OnChange = [&](TBakGndImg* s) {
        EXPECT_EQ(s, &img);
        ++changes;
    };
    img.SetName(QStringLiteral("/data/pics/back.png"));
    // Without IncludePath only the file part is kept, whether the separators are slashes or
    // backslashes.
    EXPECT_EQ(img.Name(), QStringLiteral("back.png"));
    img.SetName(QStringLiteral("C:\\pics\\win.bmp"));
    EXPECT_EQ(img.Name(), QStringLiteral("win.bmp"));
    img.SetIncludePath(true);
    img.SetName(QStringLiteral("/data/pics/back.png"));
    EXPECT_EQ(img.Name(), QStringLiteral("/data/pics/back.png"));
    img.SetIncludePath(false);
    // Turning IncludePath off afterwards also strips the path from the stored name.
    EXPECT_EQ(img.Name(), QStringLiteral("back.png"));
    img.SetFillMode(bfTile);
    img.SetFillMode(bfTile);
    // The count is three names, two IncludePath switches and two fill-mode writes; each one
    // notifies, including the repeated bfTile.
    EXPECT_EQ(changes, 7);
}

} // namespace
