// Texts drawn by the canvas must give exactly the pixels a painter gives when it draws them
// itself, whether the canvas copies an earlier picture of the text (plain backgrounds) or draws
// it (anything else), at every place, in part or wholly off the image.
#include "platform/Canvas.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// What drawing the text with a painter of its own gives: the canvas's settings, origin at the
// baseline below the top left corner.
QImage DrawnByPainter(const QImage& before, const TFont& font, int x, int y, const QString& text) {
    QImage out = before.copy();
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font.QtFont());
    p.setPen(ColorToQColor(font.Color()));
    p.drawText(QPointF(x, y + font.Metrics().ascent()), text);
    return out;
}

TFont MakeFont(const char* name, int size, TFontStyles style, TColor color) {
    TFont f;
    f.SetName(QString::fromLatin1(name));
    f.SetSize(size);
    f.SetStyle(style);
    f.SetColor(color);
    return f;
}

// A background of one colour, or one with a stripe of another crossing the texts.
QImage Background(QRgb plain, bool striped) {
    QImage img(90, 40, QImage::Format_RGB32);
    img.fill(plain);
    if (striped)
        for (int y = 0; y < img.height(); ++y) img.setPixel(30 + y % 3, y, qRgb(0, 128, 255));
    return img;
}

} // namespace

TEST(CanvasTextStamp, TextsGiveThePaintersPixelsEverywhere) {
    const TFont fonts[] = {
        MakeFont("MS Sans Serif", 13, 0, clBlack),
        MakeFont("Arial", 20, FontStyleBit(fsBold), clRed),
        MakeFont("Times New Roman", 17, FontStyleBit(fsItalic) | FontStyleBit(fsStrikeOut),
                 clNavy),
        MakeFont("Courier New", 11, FontStyleBit(fsUnderline), clWhite),
    };
    const QString texts[] = {QStringLiteral("0"), QStringLiteral("-2.5E-3"),
                             QStringLiteral("Ag|j\u00c4ff"), QStringLiteral("BF_Power [dB]"),
                             QStringLiteral("   ")};
    const QPoint places[] = {{10, 8}, {-6, 5}, {70, 3}, {12, -7}, {20, 30}, {-200, 10}, {5, 90}};
    const QRgb backgrounds[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(192, 220, 192)};
    int cases = 0;
    for (const TFont& font : fonts)
        for (const QString& text : texts)
            for (const QRgb bg : backgrounds)
                for (const bool striped : {false, true})
                    for (const QPoint& at : places) {
                        SCOPED_TRACE(testing::Message()
                                     << font.Name().toStdString() << " '" << text.toStdString()
                                     << "' bg " << std::hex << bg << std::dec << " striped "
                                     << striped << " at " << at.x() << "," << at.y());
                        // Twice onto fresh images: the first drawing may make the picture the
                        // second one copies.
                        for (int round = 0; round < 2; ++round) {
                            QImage img = Background(bg, striped);
                            const QImage expected = DrawnByPainter(img, font, at.x(), at.y(), text);
                            {
                                TCanvas c(&img);
                                c.SetFont(font);
                                c.SetBrushStyle(bsClear);
                                c.TextOut(at.x(), at.y(), text);
                                c.Flush();
                            }
                            ASSERT_TRUE(img == expected) << "round " << round;
                        }
                        ++cases;
                    }
    EXPECT_EQ(cases, 4 * 5 * 3 * 2 * 7);
}

TEST(CanvasTextStamp, TextOverTextAndAfterColourChangesStaysExact) {
    // A second text over the first one (no longer a plain background), and the same text in
    // another colour, over and over on one canvas.
    QImage img = Background(qRgb(255, 255, 255), false);
    QImage expected = img.copy();
    TCanvas c(&img);
    c.SetBrushStyle(bsClear);
    const TColor colors[] = {clBlack, clRed, clBlack, clBlue};
    int x = 4;
    for (const TColor color : colors) {
        c.Font().SetColor(color);
        c.TextOut(x, 6, QStringLiteral("Wave 4 MHz"));
        expected = DrawnByPainter(expected, c.Font(), x, 6, QStringLiteral("Wave 4 MHz"));
        c.Flush();
        ASSERT_TRUE(img == expected) << x;
        x += 3;
    }
}
