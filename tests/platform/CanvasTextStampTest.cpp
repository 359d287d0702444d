// Texts drawn by the canvas must give exactly the pixels a painter gives when it draws them
// itself, whether the canvas copies an earlier picture of the text (plain backgrounds) or draws
// it (anything else), at every place, in part or wholly off the image.
#include "platform/Canvas.h"

#include <QFontDatabase>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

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
        MakeFont("Times New Roman", 17, FontStyleBit(fsItalic) | FontStyleBit(fsStrikeOut), clNavy),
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

namespace {

// Draws the text at (x, y) on a fresh white image with the canvas and returns the image.
QImage DrawnByCanvas(const TFont& font, int x, int y, const QString& text) {
    QImage img = Background(qRgb(255, 255, 255), false);
    TCanvas c(&img);
    c.SetFont(font);
    c.SetBrushStyle(bsClear);
    c.TextOut(x, y, text);
    c.Flush();
    return img;
}

} // namespace

TEST(CanvasTextStamp, RememberedTextsStayWithinTheBound) {
    // A face no other test uses, so its tables start empty.
    const TFont font = MakeFont("Arial", 23, FontStyleBit(fsItalic), clBlack);
    const qsizetype bound = TFontFace::kMaxRemembered;
    qsizetype mostStamps = 0, mostWidths = 0;
    for (int k = 0; k < 2 * bound + 100; ++k) {
        const QString text = QString::number(k);
        for (int round = 0; round < 2; ++round) DrawnByCanvas(font, 4, 4, text);
        mostStamps = std::max(mostStamps, font.Face().Stamps.size());
        mostWidths = std::max(mostWidths, font.Face().Advances.size());
    }
    EXPECT_EQ(mostStamps, bound);
    EXPECT_EQ(mostWidths, bound);
    EXPECT_LE(font.Face().Stamps.size(), 100);

    // One text on more backgrounds than it keeps pictures of: right on every one of them.
    const QString text = QStringLiteral("fs/2");
    for (int round = 0; round < 2; ++round)
        for (int shade = 0; shade < 8; ++shade) {
            QImage img = Background(qRgb(255, 255 - 20 * shade, 255), false);
            const QImage expected = DrawnByPainter(img, font, 5, 6, text);
            TCanvas c(&img);
            c.SetFont(font);
            c.SetBrushStyle(bsClear);
            c.TextOut(5, 6, text);
            c.Flush();
            ASSERT_TRUE(img == expected) << "shade " << shade << " round " << round;
        }
    const auto entry = font.Face().Stamps.constFind({text, qRgb(0, 0, 0)});
    ASSERT_NE(entry, font.Face().Stamps.cend());
    EXPECT_EQ(entry->Stamps.size(), 4u);
}

TEST(CanvasTextStamp, AChangeOfTheInstalledFontsForgetsPicturesAndWidths) {
    const TFont font = MakeFont("Courier New", 19, FontStyleBit(fsBold), clBlack);
    const QString text = QStringLiteral("Amplitude [V]");
    const QImage painted = DrawnByPainter(Background(qRgb(255, 255, 255), false), font, 3, 5, text);
    for (int round = 0; round < 2; ++round) ASSERT_TRUE(DrawnByCanvas(font, 3, 5, text) == painted);

    // Spoil what the face remembers: from now on the canvas shows the spoilt picture and width.
    const int width = font.Metrics().horizontalAdvance(text);
    font.Face().Advances[text] = width + 50;
    auto entry = font.Face().Stamps.find({text, qRgb(0, 0, 0)});
    ASSERT_NE(entry, font.Face().Stamps.end());
    ASSERT_EQ(entry->Stamps.size(), 1u);
    for (QRgb& p : entry->Stamps[0].Pixels) p = qRgb(255, 0, 0);
    EXPECT_EQ(font.TextAdvance(text), width + 50);
    EXPECT_FALSE(DrawnByCanvas(font, 3, 5, text) == painted);

    // Adding a font to the installed ones may change what any face looks like.
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf"));
    ASSERT_GE(id, 0);
    EXPECT_EQ(font.TextAdvance(text), width);
    for (int round = 0; round < 3; ++round)
        EXPECT_TRUE(DrawnByCanvas(font, 3, 5, text) == painted) << "round " << round;

    // And so may removing it.
    font.Face().Advances[text] = width + 50;
    EXPECT_TRUE(QFontDatabase::removeApplicationFont(id));
    EXPECT_EQ(font.TextAdvance(text), width);
}
