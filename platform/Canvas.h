#pragma once
// TCanvas: the drawing surface every component paints on. It draws into a QImage (an off-screen
// bitmap or a widget's screen image) and keeps the raster conventions the drawing code relies on:
//  - lines (LineTo, Polyline) leave out their end pixel;
//  - Rectangle and Ellipse paint inside x1..x2-1, y1..y2-1;
//  - polygons are filled with the brush and outlined with the pen;
//  - text is placed by its top-left corner, on a brush-coloured background unless the brush
//    is clear;
//  - lines and shapes are never anti-aliased.
// One-pixel lines are rasterised here directly into the image (that keeps them exact and fast);
// wide pens, fills of curved shapes, text and bitmaps go through a QPainter that is opened on
// first use and kept open.

#include "Colors.h"
#include "Font.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>

enum TPenStyle : std::uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};
enum TPenMode : std::uint8_t { pmCopy, pmXor };
enum TBrushStyle : std::uint8_t { bsSolid, bsClear };
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

class TCanvas {
public:
    // Draws into *target, which must stay alive (and keep its size) while the canvas is used;
    // call Retarget after the image has been reallocated. Format_RGB32 and
    // Format_ARGB32_Premultiplied images are supported.
    explicit TCanvas(QImage* target = nullptr);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void Retarget(QImage* target);
    QImage* Image() const { return fImage; }
    int Width() const { return fImage ? fImage->width() : 0; }
    int Height() const { return fImage ? fImage->height() : 0; }
    // Ends any pending QPainter work so that the image can be read or copied.
    void Flush();

    // Pen
    TColor PenColor() const { return fPenColor; }
    void SetPenColor(TColor c);
    int PenWidth() const { return fPenWidth; }
    void SetPenWidth(int w);
    TPenStyle PenStyle() const { return fPenStyle; }
    void SetPenStyle(TPenStyle s);
    TPenMode PenMode() const { return fPenMode; }
    void SetPenMode(TPenMode m);

    // Brush
    TColor BrushColor() const { return fBrushColor; }
    void SetBrushColor(TColor c);
    TBrushStyle BrushStyle() const { return fBrushStyle; }
    void SetBrushStyle(TBrushStyle s);

    // Font (its Color is the text colour)
    TFont& Font() { return fFont; }
    const TFont& Font() const { return fFont; }
    void SetFont(const TFont& f) { fFont = f; }

    // Drawing
    QPoint PenPos() const { return fPenPos; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const QPoint* points, int count);
    void Polygon(const QPoint* points, int count);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void FillRect(const QRect& r); // brush colour, no outline (nothing with a clear brush)
    void SetPixel(int x, int y, TColor c);
    TColor Pixel(int x, int y) const; // -1 (all bits) outside the image
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    void Draw(int x, int y, const QImage& image);
    void StretchDraw(const QRect& dest, const QImage& image);

    // Printer canvases: the marker and scale code draw differently on paper.
    bool IsPrinter() const { return fIsPrinter; }
    int PrinterResolution() const { return fPrinterDpiY; }
    void SetPrinter(bool isPrinter, int verticalDpi = 600) {
        fIsPrinter = isPrinter;
        fPrinterDpiY = verticalDpi;
    }

private:
    // One-pixel line from (x0, y0) to (x1, y1); the end pixel only when includeEnd.
    void RasterLine(int x0, int y0, int x1, int y1, bool includeEnd);
    void PlotSpanH(int x0, int x1, int y, QRgb rgb); // inclusive, clipped, pen mode applied
    void PlotSpanV(int x, int y0, int y1);           // inclusive, clipped, pen colour, copy mode
    void SolidPolyline(const QPoint* points, int count);
    bool ThinPen() const { return fPenWidth <= 1 || fPenStyle == psClear; }
    bool EnsureBits();
    QPainter& Painter();
    // Draws a text by copying its picture from an earlier drawing (see TextOut); false when that
    // cannot be done here and it must be drawn.
    bool StampText(int x, int y, const QString& text);
    // One segment of a solid one-pixel polyline: from (x0, y0) towards (x1, y1), its end pixel
    // left out, clipped to the image (of fBitsW x fBitsH pixels).
    void SolidSegmentInside(int x0, int y0, int x1, int y1);
    void SolidSegment(int x0, int y0, int x1, int y1) {
        if (unsigned(x0) < unsigned(fBitsW) && unsigned(y0) < unsigned(fBitsH) &&
            unsigned(x1) < unsigned(fBitsW) && unsigned(y1) < unsigned(fBitsH))
            SolidSegmentInside(x0, y0, x1, y1);
        else
            RasterLine(x0, y0, x1, y1, false);
    }
    void ApplyPen(QPainter& p);
    void ApplyBrush(QPainter& p);

    QImage* fImage = nullptr;
    quint32* fBits = nullptr;
    qsizetype fStride = 0;      // in pixels
    int fBitsW = 0, fBitsH = 0; // the image size, as SolidPolyline found it
    QPainter fPainter;
    quint32* fPainterBits = nullptr;

    TColor fPenColor = clBlack;
    QRgb fPenRgb = 0xFF000000u;
    int fPenWidth = 1;
    TPenStyle fPenStyle = psSolid;
    TPenMode fPenMode = pmCopy;
    TColor fBrushColor = clWhite;
    QRgb fBrushRgb = 0xFFFFFFFFu;
    TBrushStyle fBrushStyle = bsSolid;
    TFont fFont;
    QPoint fPenPos;
    unsigned fDashPhase = 0; // position in the pen's dash pattern, kept along a run of lines
    bool fIsPrinter = false;
    int fPrinterDpiY = 600;
};

// Copies source into target with its top-left corner at (x, y), clipped to target: the pixels
// are replaced, not blended. Images of one 32-bit format are copied row by row; other formats go
// through a painter (and the function returns false).
bool CopyImagePixels(QImage& target, int x, int y, const QImage& source);

// TBitmap: an off-screen image with its canvas.
class TBitmap {
public:
    TBitmap(int width = 0, int height = 0);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return fImage.width(); }
    int Height() const { return fImage.height(); }
    // Reallocates the image when the size changes; the contents are then undefined (white).
    void SetSize(int width, int height);
    TCanvas& Canvas() { return fCanvas; }
    // The image, with pending drawing finished.
    const QImage& Image() {
        fCanvas.Flush();
        return fImage;
    }
    // Loads an image file (any format Qt reads); false and unchanged contents on failure.
    bool LoadFromFile(const QString& fileName);

private:
    QImage fImage;
    TCanvas fCanvas;
};
