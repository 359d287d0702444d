/*
 * Paints marker symbols and 3-D frames on a TCanvas. DrawMark takes one of three routes: codes 48
 * and above are drawn as a character, codes found in the glyph table are pixel bitmaps on screen
 * or line drawings on a printer, and the remaining codes are shapes from a switch. DrawFrame draws
 * either a one-pen outline or two nested rings of edges, whose colours a per-style table picks.
 */
#include "DrawHelpers.h"

#include "platform/Win1252.h"

#include <array>

namespace {

// 7 x 7 glyphs, top row first; bit b of a row is the pixel at x + 3 - b.
struct Glyph {
    // The marker code this bitmap stands for. Lookup is a linear search on it, so the order of the
    // table does not matter.
    std::uint8_t mark;
    std::array<std::uint8_t, 7> rows;
};
constexpr std::array<Glyph, 8> kGlyphs = {{
    {1, {0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00}},
    {2, {0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00}},
    {3, {0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08}},
    {4, {0x00, 0x00, 0x14, 0x08, 0x14, 0x00, 0x00}},
    {5, {0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00}},
    {6, {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41}},
    {18, {0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55}},
    {25, {0x63, 0x77, 0x3E, 0x1C, 0x3E, 0x77, 0x63}},
}};

void DrawGlyph(TCanvas& c, const Glyph& g, int x, int y) {
    const TColor color = c.PenColor();
    // Row r lands on y - 3 + r and bit b on x + 3 - b. For example, 0x08 (bit 3) is the pixel at x
    // itself, and 0x7F fills x - 3 to x + 3.
    for (int r = 0; r < 7; ++r)
        for (int b = 0; b < 7; ++b)
            if (g.rows[r] & (1u << b)) c.SetPixel(x + 3 - b, y - 3 + r, color);
}

void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// On paper single pixels vanish, so the glyph markers become lines there.
void DrawPrinterGlyph(TCanvas& c, std::uint8_t mark, int x, int y) {
    if (mark >= 1 && mark <= 3) {
        // Marks 1 to 3 give arms of 2 to 4. Mark 3 draws from x - 4 to x + 5 across and from y - 4
        // to y + 5 down.
        const int arm = mark + 1;
        Line(c, x - arm, y, x + arm + 1, y);
        Line(c, x, y - arm, x, y + arm + 1);
    } else if (mark >= 4 && mark <= 6) {
        // Marks 4 to 6 give the two diagonals of an X with arms of 2 to 4.
        const int arm = mark - 2;
        Line(c, x - arm, y - arm, x + arm + 1, y + arm + 1);
        Line(c, x - arm, y + arm, x + arm + 1, y - arm - 1);
    } else if (mark == 18) {
        // Pixels where i + j is even form the same 7 x 7 checkerboard as the 0x55/0x2A bitmap,
        // which is 25 pixels.
        for (int i = -3; i <= 3; ++i)
            for (int j = -3; j <= 3; ++j)
                if ((i + j) % 2 == 0) c.SetPixel(x + i, y + j, c.PenColor());
    } else if (mark == 25) {
        // Three parallel lines in each direction give the X of mark 25 its thickness.
        Line(c, x - 3, y - 3, x + 4, y + 4);
        Line(c, x - 2, y - 3, x + 4, y + 3);
        Line(c, x - 3, y - 2, x + 3, y + 4);
        Line(c, x - 3, y + 3, x + 4, y - 4);
        Line(c, x - 2, y + 3, x + 4, y - 3);
        Line(c, x - 3, y + 2, x + 3, y - 4);
    }
}

void Triangle(TCanvas& c, bool filled, QPoint a, QPoint b, QPoint d) {
    const QPoint pts[3] = {a, b, d};
    // Filling uses the pen colour. DrawMark puts the brush colour back afterwards.
    if (filled) {
        c.SetBrushColor(c.PenColor());
        c.Polygon(pts, 3);
    } else {
        // The outline is drawn with a clear brush, and the style is then set to bsSolid rather
        // than to whatever it was before.
        c.SetBrushStyle(bsClear);
        c.Polygon(pts, 3);
        c.SetBrushStyle(bsSolid);
    }
}

void Circle(TCanvas& c, bool filled, int x1, int y1, int x2, int y2) {
    if (filled) {
        c.SetBrushColor(c.PenColor());
        c.Ellipse(x1, y1, x2, y2);
    } else {
        c.SetBrushStyle(bsClear);
        c.Ellipse(x1, y1, x2, y2);
        c.SetBrushStyle(bsSolid);
    }
}

} // namespace

void DrawMark(TCanvas& c, std::uint8_t mark, int x, int y) {
    // The character is centred by half its measured width and height, using integer division.
    if (mark >= 48) {
        const QString s(Win1252ToChar(mark));
        const int w = c.TextWidth(s), h = c.TextHeight(s);
        c.TextOut(x - w / 2, y - h / 2, s);
        return;
    }
    // Saved because the filled shapes below set the brush to the pen colour. The glyph route
    // returns before the restore, but it only draws pixels and lines.
    const TColor savedBrush = c.BrushColor();
    for (const Glyph& g : kGlyphs) {
        if (g.mark != mark) continue;
        if (c.IsPrinter())
            DrawPrinterGlyph(c, mark, x, y);
        else
            DrawGlyph(c, g, x, y);
        return;
    }
    switch (mark) {
    case 0:
        c.SetPixel(x, y, c.PenColor());
        break;
    case 7:
    case 8:
    case 9: {
        // Marks 7 to 9 are filled squares with half-sizes 1 to 3. Mark 9 covers x - 3 to x + 4.
        const int a = mark - 6;
        c.SetBrushColor(c.PenColor());
        c.Rectangle(x - a, y - a, x + a + 1, y + a + 1);
        break;
    }
    case 10:
    case 11:
    case 12: {
        // Marks 10 to 12 are open squares with half-sizes 1 to 3, drawn as lines so the brush is
        // untouched.
        const int a = mark - 9;
        c.MoveTo(x - a, y - a);
        c.LineTo(x + a, y - a);
        c.LineTo(x + a, y + a);
        c.LineTo(x - a, y + a);
        c.LineTo(x - a, y - a);
        break;
    }
    case 13:
    case 14:
    case 15: {
        // Marks 13 to 15 are filled diamonds with half-sizes 1 to 3.
        const int a = mark - 12;
        const QPoint pts[4] = {{x - a, y}, {x, y + a}, {x + a, y}, {x, y - a}};
        c.SetBrushColor(c.PenColor());
        c.Polygon(pts, 4);
        break;
    }
    case 16:
    case 17: {
        // Marks 16 and 17 are open circles with radii 2 and 3.
        const int a = mark - 14;
        Circle(c, false, x - a, y - a, x + a + 1, y + a + 1);
        break;
    }
    case 19:
        c.MoveTo(x - 3, y);
        c.LineTo(x, y + 3);
        c.LineTo(x + 3, y);
        c.LineTo(x, y - 3);
        c.LineTo(x - 3, y);
        break;
    case 20:
    case 21: {
        // Marks 20 and 21 draw two legs of length 3 or 4, going down-left and down-right from the
        // centre.
        const int a = mark - 17;
        Line(c, x, y, x - a, y + a);
        Line(c, x, y, x + a, y + a);
        break;
    }
    case 22:
    case 23: {
        // Marks 22 and 23 draw the same legs going upwards, with lengths 3 and 4.
        const int a = mark - 19;
        Line(c, x, y, x - a, y - a);
        Line(c, x, y, x + a, y - a);
        break;
    }
    case 24:
        Circle(c, true, x - 3, y - 3, x + 4, y + 4);
        break;
    case 26:
        Circle(c, true, x - 2, y - 2, x + 3, y + 3);
        break;
    case 27:
        Circle(c, false, x - 2, y - 2, x + 2, y + 2);
        break;
    case 28:
        Circle(c, true, x - 2, y - 2, x + 2, y + 2);
        break;
    case 29:
    case 30:
    case 31:
    case 32: {
        // Marks 29 and 31 have size 2, and 30 and 32 have size 3. Marks 29 and 30 are filled, and
        // 31 and 32 are open.
        const int a = (mark == 29 || mark == 31) ? 2 : 3;
        Triangle(c, mark <= 30, {x - a, y}, {x, y + a}, {x + a, y});
        break;
    }
    case 33:
    case 34:
        // Marks 33 and 34 point down and marks 35 and 36 point up; the even code of each pair is
        // open and the odd one filled.
        Triangle(c, mark == 34, {x - 4, y - 3}, {x, y + 4}, {x + 4, y - 3});
        break;
    case 35:
    case 36:
        Triangle(c, mark == 36, {x - 4, y + 3}, {x, y - 4}, {x + 4, y + 3});
        break;
    case 37:
        Line(c, x - 3, y, x + 4, y);
        Line(c, x, y, x, y - 8);
        break;
    case 38:
        Line(c, x - 3, y - 2, x + 4, y - 2);
        Line(c, x - 3, y + 2, x + 4, y + 2);
        Line(c, x, y - 2, x, y + 2);
        break;
    case 39:
        Circle(c, false, x - 3, y - 3, x + 4, y + 4);
        Line(c, x - 3, y, x + 4, y);
        Line(c, x, y - 3, x, y + 4);
        break;
    case 40:
    case 41:
        // Marks 40 to 43 point left and 44 to 47 point right. Even codes are open, odd codes are
        // filled.
        Triangle(c, mark == 41, {x + 3, y - 2}, {x - 2, y}, {x + 3, y + 2});
        break;
    case 42:
    case 43:
        Triangle(c, mark == 43, {x + 4, y - 3}, {x - 3, y}, {x + 4, y + 3});
        break;
    case 44:
    case 45:
        Triangle(c, mark == 45, {x - 3, y - 2}, {x + 2, y}, {x - 3, y + 2});
        break;
    case 46:
    case 47:
        Triangle(c, mark == 47, {x - 4, y - 3}, {x + 3, y}, {x - 4, y + 3});
        break;
    // Unlisted codes below 48 draw nothing, but the brush colour is still restored.
    default:
        break;
    }
    c.SetBrushColor(savedBrush);
}

void DrawFrame(TCanvas& c, std::uint8_t style, int left, int top, int right, int bottom,
               TColor color1, TColor color2, TColor color3, TColor color4, TColor lineColor) {
    // The high bit is dropped, so a style of 0x82 draws like 2.
    style &= 0x7F;
    if (style == 1) {
        c.SetPenColor(lineColor);
        c.MoveTo(left, top);
        c.LineTo(left, bottom);
        c.LineTo(right, bottom);
        c.LineTo(right, top);
        c.LineTo(left, top);
        return;
    }
    // Style 0 and any style above 5 draw nothing.
    if (style < 2 || style > 5) return;
    // Colours 1..4 are passed as highlight, light grey, shadow and dark. A lowered frame is shaded
    // like a hole (shadow and dark above and left, highlight and light grey below and right); a
    // raised one the other way round; embossed and engraved are a ridge and a groove.
    static constexpr int kOrder[4][4] = {
        {3, 1, 4, 2}, // lowered
        {1, 4, 2, 3}, // raised
        {1, 3, 3, 1}, // embossed
        {3, 1, 1, 3}, // engraved
    };
    // Slot 0 is unused, so the order table can hold colour numbers 1 to 4 directly.
    const TColor pick[5] = {0, color1, color2, color3, color4};
    // Style 2 (lowered) selects row 0. For raised, row {1,4,2,3} gives an outer top-left in
    // highlight, outer bottom-right in dark, inner top-left in light grey and inner bottom-right
    // in shadow.
    const int* o = kOrder[style - 2];
    // outer top-left, outer bottom-right, inner top-left, inner bottom-right
    c.SetPenColor(pick[o[0]]);
    // Each edge is an L of two segments. The inner ring sits one pixel inside the outer ring.
    c.MoveTo(left, bottom);
    c.LineTo(left, top);
    c.LineTo(right + 1, top);
    c.SetPenColor(pick[o[1]]);
    c.MoveTo(right, top + 1);
    c.LineTo(right, bottom);
    c.LineTo(left - 1, bottom);
    c.SetPenColor(pick[o[2]]);
    c.MoveTo(left + 1, bottom - 1);
    c.LineTo(left + 1, top + 1);
    c.LineTo(right, top + 1);
    c.SetPenColor(pick[o[3]]);
    c.MoveTo(right - 1, top + 2);
    c.LineTo(right - 1, bottom - 1);
    c.LineTo(left, bottom - 1);
}
