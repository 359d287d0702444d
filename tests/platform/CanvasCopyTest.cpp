// Copying bitmaps onto a canvas: the row copy of opaque images must give what a painter gives,
// also where the image reaches beyond the target on any side.
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// Fills an opaque RGB32 image with pseudo-random pixels; the same size and seed always give the
// same image, so the painter's and the canvas's targets start out equal.
QImage Pattern(int w, int h, quint32 seed) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A linear congruential step; the unsigned arithmetic wraps modulo 2^32.
            seed = seed * 1664525u + 1013904223u;
            // The state's upper 24 bits become the colour, and the alpha byte is forced to 0xFF so
            // that every pixel is opaque.
            img.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    return img;
}

TEST(CanvasCopy, DrawMatchesAPainterAtEveryOffset) {
    const QImage source = Pattern(13, 9, 7);
    // The offsets cover a 13 x 9 source placed inside the 20 x 12 target, reaching past the right,
    // bottom, left or top edge, and lying wholly beyond the right, left or top edge.
    const int offsets[][2] = {{0, 0}, {3, 2}, {-5, -4}, {15, 10}, {20, 3}, {-13, 0}, {4, -9}};
    for (const auto& o : offsets) {
        QImage want = Pattern(20, 12, 99);
        QImage got = want.copy();
        {
            QPainter p(&want);
            p.drawImage(o[0], o[1], source);
        }
        TCanvas c(&got);
        c.Draw(o[0], o[1], source);
        c.Flush();
        EXPECT_EQ(got, want) << "offset " << o[0] << "," << o[1];

        QImage screen = Pattern(20, 12, 99);
        // The direct row copy must report success for an opaque source, even at offsets where
        // nothing lands, and match the painter's pixels.
        EXPECT_TRUE(CopyImagePixels(screen, o[0], o[1], source));
        EXPECT_EQ(screen, want) << "offset " << o[0] << "," << o[1];
    }
}

TEST(CanvasCopy, XorModeAndOtherFormatsStillBlendThroughThePainter) {
    const QImage source = Pattern(6, 6, 3);
    QImage target = Pattern(10, 10, 5);
    const QImage before = target.copy();
    TCanvas c(&target);
    c.SetPenMode(pmXor);
    c.Draw(2, 2, source);
    // Xor applied twice cancels, so the target must come back unchanged.
    c.Draw(2, 2, source); // twice: back to the start
    c.Flush();
    EXPECT_EQ(target, before);

    QImage premultiplied(10, 10, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(Qt::white);
    // Onto a premultiplied target the row copy reports false, yet the source's first pixel still
    // arrives at (1, 1) while (0, 0) keeps its white.
    EXPECT_FALSE(CopyImagePixels(premultiplied, 1, 1, source));
    EXPECT_EQ(premultiplied.pixel(1, 1), source.pixel(0, 0));
    EXPECT_EQ(premultiplied.pixel(0, 0), 0xFFFFFFFFu);
}

} // namespace
