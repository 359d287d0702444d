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
//
// A canvas may draw at a finer resolution than its coordinates (a screen with a device pixel
// ratio, a chart shown larger than designed): with a scale k, the drawing code keeps working in
// its own whole-number units, and unit x covers the image pixels D(x)..D(x + 1) - 1 with
// D(x) = round((x + origin) * k) - round(origin * k). The origin is where the image lies in a
// larger picture drawn at the same scale, so that its pixels line up with that picture's. Lines
// are then floor(k) pixels wide per unit of pen width, text is drawn at k times its size, and
// the raster conventions hold in image pixels. At scale 1 nothing of this applies.

#include "Colors.h"
#include "Font.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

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

class TBitmap;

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
    // The size in units: the image's size at scale 1.
    int Width() const;
    int Height() const;

    // Drawing scale (see above); scale is limited to 1/64..64, unitSize is the size Width and
    // Height report (empty: the image's size divided by the scale).
    void SetScale(double scale, QPoint origin = QPoint(), QSize unitSize = QSize());
    double Scale() const { return fScale; }
    QPoint ScaleOrigin() const { return fOrigin; }
    bool Scaled() const { return fScale != 1.0; }
    // Unit coordinate to image pixel (the identity at scale 1).
    int DeviceX(int x) const { return Scaled() ? MapX(x) : x; }
    int DeviceY(int y) const { return Scaled() ? MapY(y) : y; }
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
    // Draws an image of unit pixels (at a scale it is enlarged to cover its units).
    void Draw(int x, int y, const QImage& image);
    void StretchDraw(const QRect& dest, const QImage& image);
    // Draws a bitmap whose canvas has this canvas's scale and, as its origin, this canvas's
    // origin plus (x, y): its pixels are copied as they are. Any other bitmap is drawn as Draw
    // would draw its image.
    void DrawBitmap(int x, int y, TBitmap& bitmap);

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
    bool ThinPen() const { return fDevPenWidth <= 1 || fPenStyle == psClear; }
    // Unit to image pixel at a scale other than 1.
    int MapX(int x) const;
    int MapY(int y) const;
    QPoint Map(const QPoint& p) const { return Scaled() ? QPoint(MapX(p.x()), MapY(p.y())) : p; }
    // The points mapped to image pixels (into a buffer of the canvas); the points themselves at
    // scale 1.
    const QPoint* MapPoints(const QPoint* points, int count);
    void UpdateDevicePen();
    // Where a painter puts a point's line: the middle of its pixel, or at a scale the middle of
    // the first floor(scale) pixels of its unit, so that a wide line covers its units' pixels.
    double CellMiddle() const { return Scaled() ? fScaleStep * 0.5 : 0.5; }
    void RectangleInPixels(int x1, int y1, int x2, int y2);
    void ScaledStraightLine(QPoint from, QPoint to);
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
    int fDevPenWidth = 1; // in image pixels
    double fScale = 1.0;
    QPoint fOrigin;
    QPoint fOriginPixels; // the origin in image pixels, rounded
    QSize fUnitSize;      // what Width and Height report at a scale (empty: derived)
    int fScaleStep = 1;   // image pixels per unit of pen width: floor(scale), at least 1
    std::vector<QPoint> fMapped;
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

    // The size in units (the image's pixels at scale 1).
    int Width() const { return fImage.isNull() ? 0 : fWidth; }
    int Height() const { return fImage.isNull() ? 0 : fHeight; }
    // Reallocates the image when the size changes; the contents are then undefined (white).
    void SetSize(int width, int height);
    // Draws at a finer resolution (see TCanvas::SetScale): the image holds the units' pixels at
    // the scale, and a change of scale or origin reallocates it.
    void SetScale(double scale, QPoint origin = QPoint());
    double Scale() const { return fCanvas.Scale(); }
    TCanvas& Canvas() { return fCanvas; }
    // The image, with pending drawing finished.
    const QImage& Image() {
        fCanvas.Flush();
        return fImage;
    }
    // Loads an image file (any format Qt reads); false and unchanged contents on failure.
    bool LoadFromFile(const QString& fileName);

private:
    void Allocate();
    QImage fImage;
    TCanvas fCanvas;
    int fWidth = 0, fHeight = 0;
};
