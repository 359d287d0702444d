// Pictures of the read-out: frame styles, text positions, clipping and the overflow indicator.
#include "numlab/NumLab.h"
#include "tests/common/TestSupport.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The fixture colours all differ, so each sampled pixel's colour tells which part of the picture
// drew it.
constexpr TColor kOut = clSilver;  // background of the control
constexpr TColor kLab = clAqua;    // fill of the value box
constexpr TColor kShadow = clGray; // csBWG shadow
constexpr TColor kLight = clWhite; // csBWG highlight
constexpr TColor kDark = clBlack;  // frame's dark colour

// Reads the control's painted bitmap, not a screen grab, as a TColor comparable with the constants
// above.
TColor At(TNumLab& lab, int x, int y) {
    return RgbToColor(lab.Image().pixel(x, y));
}

// The bounding box of the pixels in region that differ from background.
QRect InkBox(const QImage& image, const QRect& region, TColor background) {
    // The OR sets the alpha byte so pixels compare by colour alone.
    const QRgb bg = ColorToRgb(background);
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) != bg) box |= QRect(x, y, 1, 1);
    return box;
}

// Where the ink of a text lies relative to the point it is drawn at.
QRect InkOfText(const TFont& font, const QString& text) {
    // Black text drawn at the origin with no brush on a white scratch image, so the box is the
    // ink's offset from the drawing point; tests translate it to where they expect the read-out to
    // draw.
    TestImage ref(400, 60, clWhite);
    ref.canvas.SetFont(font);
    ref.canvas.Font().SetColor(clBlack);
    ref.canvas.SetBrushStyle(bsClear);
    ref.canvas.TextOut(0, 0, text);
    ref.canvas.Flush();
    return InkBox(ref.image, ref.image.rect(), clWhite);
}

int TextWidth(const TFont& font, const QString& text) {
    // Expected positions below are computed from this advance width.
    return font.Metrics().horizontalAdvance(text);
}
int TextTop(const TNumLab& lab) {
    // Text is expected vertically centred, rounding down: with a 16-pixel font in height 23 the
    // top is 3.
    return (lab.height() - lab.Font().Metrics().height()) / 2;
}

// The main window's read-out geometry.
struct PaintTest : ::testing::Test {
    // Gives the outside and the box distinct fills so text and frame can be found by colour.
    PaintTest() {
        lab.resize(209, 23);
        lab.SetLeftSpace(80);
        lab.SetLabelWidth(80);
        lab.SetColorOutBakG(kOut);
        lab.SetColorLabBakG(kLab);
        lab.SetColorOutText(clBlack);
        lab.SetColorLabText(clBlack);
    }
    // Mirror the sizes set in the constructor; the sampled coordinates are written in them.
    static constexpr int LS = 80, LW = 80, W = 209, H = 23;
    TNumLab lab;
};

// Sample points of the frame and the colour each frame style gives them.
struct FrameCase {
    TFrameStyle style;
    // rect is the outer rectangle's colour, upperLeft and lowerRight the colours of the two shaded
    // lines.
    TColor rect, upperLeft, lowerRight;
};
std::ostream& operator<<(std::ostream& os, const FrameCase& c) {
    return os << "frame style " << int(c.style);
}

class FrameStyles : public PaintTest, public ::testing::WithParamInterface<FrameCase> {};

// The samples trace a rectangle from x = LS to LS + LW + 1 ending at y = H - 2, a top-left line
// one pixel inside it, and a bottom-right line at y = H - 1 and x = LS + LW + 2 that stops short
// of y = 0.
TEST_P(FrameStyles, DrawTheBoxOutlineAndBothCorners) {
    const FrameCase& c = GetParam();
    lab.SetEmpty(true);
    lab.SetFrameStyle(c.style);
    EXPECT_EQ(At(lab, LS, 5), c.rect);               // rectangle, left edge
    EXPECT_EQ(At(lab, LS + 10, H - 2), c.rect);      // rectangle, bottom edge
    EXPECT_EQ(At(lab, LS + LW + 1, 1), c.rect);      // upper-left line ends before it
    EXPECT_EQ(At(lab, LS + 1, H - 2), c.rect);       // upper-left line starts above it
    EXPECT_EQ(At(lab, LS + 1, H - 3), c.upperLeft);  // upper-left line, first pixel
    EXPECT_EQ(At(lab, LS + 10, 1), c.upperLeft);     // upper-left line, top
    EXPECT_EQ(At(lab, LS + 1, H - 1), c.lowerRight); // lower-right line, first pixel
    EXPECT_EQ(At(lab, LS + LW + 2, 5), c.lowerRight);
    EXPECT_EQ(At(lab, LS + LW + 2, 1), c.lowerRight);
    EXPECT_EQ(At(lab, LS + LW + 2, 0), kOut); // the end pixel is left out
    EXPECT_EQ(At(lab, LS, H - 1), kOut);      // below the rectangle
    EXPECT_EQ(At(lab, LS + LW + 3, 5), kOut);
    EXPECT_EQ(At(lab, LS - 1, 5), kOut);
    EXPECT_EQ(At(lab, LS + 10, 10), kLab);
}

// Lowered and raised swap dark and light around a shadow rectangle; embossed and engraved draw
// both lines in one shade, the rectangle in the other.
INSTANTIATE_TEST_SUITE_P(Shaded, FrameStyles,
                         ::testing::Values(FrameCase{fsLowered, kShadow, kDark, kLight},
                                           FrameCase{fsRaised, kShadow, kLight, kDark},
                                           FrameCase{fsEmbossed, kLight, kShadow, kShadow},
                                           FrameCase{fsEngraved, kShadow, kLight, kLight}));

// Both draw one rectangle over the full height from LS to LS + LW + 1, outlined in shadow for
// simple and in the box fill for none, so nothing else may appear.
TEST_F(PaintTest, SimpleAndNoFrameAreOneFullHeightRectangle) {
    lab.SetEmpty(true);
    for (TFrameStyle style : {fsSimple, fsNone}) {
        SCOPED_TRACE(int(style));
        lab.SetFrameStyle(style);
        const TColor outline = style == fsSimple ? kShadow : kLab;
        EXPECT_EQ(At(lab, LS, 0), outline);
        EXPECT_EQ(At(lab, LS, H - 1), outline);
        EXPECT_EQ(At(lab, LS + LW + 1, H - 1), outline);
        EXPECT_EQ(At(lab, LS + LW + 1, 0), outline);
        EXPECT_EQ(At(lab, LS + 1, 1), kLab);
        EXPECT_EQ(At(lab, LS + LW, H - 2), kLab);
        EXPECT_EQ(At(lab, LS + LW + 2, 5), kOut);
        // Nothing but the box and the background.
        EXPECT_EQ(CountOtherThan(lab.Image(), kOut),
                  int(PixelsOfColor(lab.Image(), outline).size() +
                      (style == fsSimple ? PixelsOfColor(lab.Image(), kLab).size() : 0)));
    }
}

// csSystem takes the rectangle and highlight from the system button colours while the dark line
// stays black; switching back restores the fixed grey.
TEST_F(PaintTest, ColorSchemeSystemUsesTheButtonColours) {
    lab.SetEmpty(true);
    lab.SetColorScheme(csSystem);
    EXPECT_EQ(At(lab, LS, 5), ResolveColor(clBtnShadow));
    EXPECT_EQ(At(lab, LS + 10, H - 1), ResolveColor(clBtnHighlight));
    EXPECT_EQ(At(lab, LS + 1, 5), kDark);
    lab.SetColorScheme(csBWG);
    EXPECT_EQ(At(lab, LS, 5), kShadow);
}

class TextPositions : public PaintTest, public ::testing::WithParamInterface<TAlignment> {};

TEST_P(TextPositions, NumberSitsWhereItsAlignmentPutsIt) {
    lab.SetAlignment(GetParam());
    lab.SetValue(1000.0 / 3);
    const QString s = QStringLiteral("333.33");
    const int ws = TextWidth(lab.Font(), s);
    // Left aligned starts 4 pixels into the box, right aligned ends 2 before LS + LW, centred
    // splits LW - ws from LS + 2: a 40-pixel text gives 80 + 2 + 20 = 102.
    const int x = GetParam() == taLeftJustify    ? LS + 4
                  : GetParam() == taRightJustify ? LS + LW - 2 - ws
                                                 : LS + 2 + (LW - ws) / 2;
    const QRect ink = InkOfText(lab.Font(), s);
    // Only the frame's inside is searched, LW - 4 wide and H - 5 tall from LS + 3.
    const QRect clip(LS + 3, 2, LW - 4, H - 5);
    EXPECT_EQ(InkBox(lab.Image(), clip, kLab), ink.translated(x, TextTop(lab)));
}

TEST_P(TextPositions, LeftTextSitsWhereItsAlignmentPutsIt) {
    lab.SetLeftTextAlignment(GetParam());
    const QString s = QStringLiteral("f(sample) =");
    lab.SetLeftText(s);
    const int wl = TextWidth(lab.Font(), s);
    // The left text sits 7 pixels from the edge, ends 5 before LS, or is centred in the LS pixels.
    const int x = GetParam() == taLeftJustify    ? 7
                  : GetParam() == taRightJustify ? LS - wl - 5
                                                 : (LS - wl) / 2;
    const QRect ink = InkOfText(lab.Font(), s);
    EXPECT_EQ(InkBox(lab.Image(), QRect(0, 0, LS, H), kOut), ink.translated(x, TextTop(lab)));
}

TEST_P(TextPositions, RightTextSitsWhereItsAlignmentPutsIt) {
    lab.SetRightTextAlignment(GetParam());
    const QString s = QStringLiteral("MHz");
    lab.SetRightText(s);
    const int wr = TextWidth(lab.Font(), s);
    const int x = GetParam() == taLeftJustify    ? LS + LW + 7
                  : GetParam() == taRightJustify ? W - wr - 6
                                                 : (W - LS - LW - wr) / 2 + LS + LW + 1;
    const QRect ink = InkOfText(lab.Font(), s);
    const QRect right(LS + LW + 3, 0, W - LS - LW - 3, H);
    EXPECT_EQ(InkBox(lab.Image(), right, kOut), ink.translated(x, TextTop(lab)));
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextPositions,
                         ::testing::Values(taLeftJustify, taRightJustify, taCenter));

// A read-out showing the text t as its state text, which is drawn as it stands.
void ShowAsState(TNumLab& lab, const QString& t) {
    lab.SetDisplayType(dtState);
    lab.SetStateText(t);
}

class Overflow : public PaintTest, public ::testing::WithParamInterface<TAlignment> {};

// The expected picture is a copy showing the indicator as state text, so the indicator must be
// aligned by its own width, not the number's.
TEST_P(Overflow, TooWideTextShowsTheIndicatorAlignedByItsOwnWidth) {
    lab.SetAlignment(GetParam());
    lab.SetValue(1e9); // "1000000000.00" is wider than LW - 6
    TNumLab expected;
    expected.resize(W, H);
    expected.Assign(&lab);
    ShowAsState(expected, lab.OverflowIndicator());
    EXPECT_EQ(lab.Image(), expected.Image());
    // Out of range values look the same.
    lab.SetPrecision(4);
    lab.SetDisplayType(dtZeroInt);
    lab.SetValue(3e9);
    expected.SetPrecision(4);
    EXPECT_EQ(lab.Image(), expected.Image());
}

INSTANTIATE_TEST_SUITE_P(Alignments, Overflow,
                         ::testing::Values(taLeftJustify, taRightJustify, taCenter));

// Assign copies each new width to the reference. At six pixels more than the text the number still
// shows; at five it gives way to the indicator.
TEST_F(PaintTest, TextUpToSixPixelsNarrowerThanTheBoxStillShows) {
    const QString s = QStringLiteral("333.33");
    const int ws = TextWidth(lab.Font(), s);
    lab.SetValue(1000.0 / 3);
    TNumLab expected;
    expected.resize(W, H);
    for (int lw : {ws + 6, ws + 5}) {
        SCOPED_TRACE(lw);
        lab.SetLabelWidth(lw);
        expected.Assign(&lab);
        ShowAsState(expected, lw == ws + 6 ? s : lab.OverflowIndicator());
        EXPECT_EQ(lab.Image(), expected.Image());
    }
}

// State text is clipped to the frame's inside rather than replaced: ink touches both clip edges
// and none reaches the side areas.
TEST_F(PaintTest, WideStateTextIsClippedToTheBoxNotReplaced) {
    ShowAsState(lab, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"));
    const QImage& img = lab.Image();
    const QRect clip(LS + 3, 2, LW - 4, H - 5);
    // Ink reaches both ends of the clip rectangle and no further.
    const QRect ink = InkBox(img, clip, kLab);
    EXPECT_EQ(ink.left(), clip.left());
    EXPECT_EQ(ink.right(), clip.right());
    // The columns just outside the clip keep the box fill on every inner row.
    for (int y = 2; y < H - 3; ++y) {
        EXPECT_EQ(At(lab, LS + 2, y), kLab) << y;
        EXPECT_EQ(At(lab, LS + LW - 1, y), kLab) << y;
        EXPECT_EQ(At(lab, LS + LW, y), kLab) << y;
    }
    EXPECT_EQ(InkBox(img, QRect(0, 0, LS, H), kOut), QRect());
    EXPECT_EQ(InkBox(img, QRect(LS + LW + 3, 0, W - LS - LW - 3, H), kOut), QRect());
}

// Text set by OnBeforeDisplay is painted exactly as the same text shown as state text.
TEST_F(PaintTest, OnBeforeDisplayCanReplaceTheText) {
    lab.OnBeforeDisplay = [](QObject*, QString& text) { text = QStringLiteral("n/a"); };
    lab.SetValue(5);
    TNumLab expected;
    expected.resize(W, H);
    expected.Assign(&lab);
    ShowAsState(expected, QStringLiteral("n/a"));
    EXPECT_EQ(lab.Image(), expected.Image());
}

// Empty hides only the number: the inside stays fill, both side texts still draw, and the dark
// frame line stays.
TEST_F(PaintTest, EmptyBoxKeepsFrameAndTextsButNoNumber) {
    lab.SetLeftText(QStringLiteral("f ="));
    lab.SetRightText(QStringLiteral("MHz"));
    lab.SetValue(123);
    lab.SetEmpty(true);
    const QImage& img = lab.Image();
    EXPECT_EQ(InkBox(img, QRect(LS + 2, 2, LW - 1, H - 4), kLab), QRect());
    EXPECT_NE(InkBox(img, QRect(0, 0, LS, H), kOut), QRect());
    EXPECT_NE(InkBox(img, QRect(LS + LW + 3, 0, W - LS - LW - 3, H), kOut), QRect());
    EXPECT_EQ(At(lab, LS + 1, 5), kDark);
}

// Precision 0 gives bit patterns an empty text, painted as an empty box, not as the indicator.
TEST_F(PaintTest, PrecisionZeroBitPatternsLeaveTheBoxEmpty) {
    lab.SetValue(255);
    lab.SetPrecision(0);
    for (TDisplay type : {dtHex, dtBin, dtOct}) {
        lab.SetDisplayType(type);
        EXPECT_EQ(InkBox(lab.Image(), QRect(LS + 2, 2, LW - 1, H - 4), kLab), QRect());
    }
}

// grab goes through the paint event; converting to RGB32 lets QImage equality compare it with the
// stored bitmap.
TEST_F(PaintTest, ThePaintEventCopiesThePaintedBitmap) {
    lab.SetLeftText(QStringLiteral("T ="));
    lab.SetValue(3);
    const QImage screen = lab.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen, lab.Image());
}

// After resize and Paint the bitmap takes the new size, and the right-aligned unit text ends 6
// pixels before the new width 250.
TEST_F(PaintTest, ResizingRepaintsAtTheNewSize) {
    lab.SetRightTextAlignment(taRightJustify);
    lab.SetRightText(QStringLiteral("ns"));
    lab.resize(250, 30);
    lab.Paint();
    ASSERT_EQ(lab.Image().size(), QSize(250, 30));
    const QRect ink = InkOfText(lab.Font(), QStringLiteral("ns"));
    const int x = 250 - TextWidth(lab.Font(), QStringLiteral("ns")) - 6;
    EXPECT_EQ(InkBox(lab.Image(), QRect(LS + LW + 3, 0, 250 - LS - LW - 3, 30), kOut),
              ink.translated(x, TextTop(lab)));
}

} // namespace
