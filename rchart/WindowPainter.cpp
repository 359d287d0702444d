#include "WindowPainter.h"

#include <algorithm>

QPoint CaptionPosition(const TWindowPaintSettings& s, int textWidth) {
    const TChartGeometry& g = s.Geometry;
    int x = s.CaptionPosX;
    switch (s.CaptionAnchorHoriz) {
    case cahControlLeft:
        break;
    case cahChartLeft:
        x += g.LRim;
        break;
    case cahChartCenter:
        x += g.LRim + g.PlotW() / 2;
        break;
    case cahChartRight:
        x += g.Width - g.RRim - g.ShadowWidth;
        break;
    case cahControlRight:
        x += g.Width;
        break;
    }
    int y = s.CaptionPosY;
    switch (s.CaptionAnchorVert) {
    case cavControlTop:
        break;
    case cavChartTop:
        y += g.TRim;
        break;
    case cavChartCenter:
        y += g.TRim + g.PlotH() / 2;
        break;
    case cavChartBottom:
        y += g.Height - g.BRim;
        break;
    case cavControlBottom:
        y += g.Height;
        break;
    }
    if (s.CaptionAlignment == taRightJustify)
        x -= textWidth;
    else if (s.CaptionAlignment == taCenter)
        x -= textWidth / 2;
    return QPoint(x, y);
}

void PaintWindowBackground(TBitmap& buffer, const TWindowPaintSettings& s) {
    const TChartGeometry& g = s.Geometry;
    buffer.SetSize(g.Width, g.Height);
    TCanvas& c = buffer.Canvas();
    const int W = buffer.Width(), H = buffer.Height();
    c.SetPenStyle(psSolid);
    c.SetPenMode(pmCopy);
    c.SetPenWidth(1);
    c.SetPenColor(s.WindColor);
    c.SetBrushColor(s.WindColor);
    c.SetBrushStyle(bsSolid);
    c.Rectangle(0, 0, W, H);

    const int sw = g.ShadowWidth;
    if (sw > 0) {
        // The two corners beside the shadow strip show what lies behind the control.
        c.SetPenColor(s.ShadowBakColor);
        c.SetBrushColor(s.ShadowBakColor);
        c.Rectangle(W - sw, 0, W, sw);
        c.Rectangle(0, H - sw, sw, H);
        // A flying shadow has straight inner ends; a box shadow, outlined in black, has its
        // ends slanted towards the corners of the window.
        c.SetBrushColor(s.ShadowColor);
        int e;
        if (s.ShadowStyle == ssFlying) {
            c.SetPenColor(s.ShadowColor);
            e = sw - 1;
        } else {
            c.SetPenColor(clBlack);
            e = 0;
        }
        const QPoint bottom[4] = {{e, H - sw}, {sw - 1, H - 1}, {W - 1, H - 1}, {W - sw, H - sw}};
        c.Polygon(bottom, 4);
        const QPoint right[4] = {{W - sw, H - sw}, {W - 1, H - 1}, {W - 1, sw - 1}, {W - sw, e}};
        c.Polygon(right, 4);
        c.SetPenColor(clBlack);
        c.MoveTo(0, 0);
        c.LineTo(W - sw, 0);
        c.LineTo(W - sw, H - sw);
        c.LineTo(0, H - sw);
        c.LineTo(0, 0);
    }

    c.SetPenColor(s.ChartFrameColor);
    c.SetBrushStyle(bsClear);
    if (s.Font)
        c.SetFont(*s.Font);
    else
        c.SetFont(TFont());
    if (!s.Caption.isEmpty()) {
        const QPoint p = CaptionPosition(s, c.TextWidth(s.Caption));
        c.TextOut(p.x(), p.y(), s.Caption);
    }
}

void PaintChartBackground(TBitmap& dataBuffer, int w, int h, TColor chartColor, TColor frameColor,
                          TBakGndImg& img, TBitmap& imageBuffer) {
    dataBuffer.SetSize(std::max(0, w + 1), std::max(0, h + 1));
    TCanvas& c = dataBuffer.Canvas();
    const int bw = dataBuffer.Width(), bh = dataBuffer.Height();
    c.SetPenStyle(psSolid);
    c.SetPenMode(pmCopy);
    c.SetPenWidth(1);
    c.SetBrushStyle(bsSolid);
    c.SetBrushColor(chartColor);
    c.SetPenColor(frameColor);

    bool haveImage = false;
    if (!img.Name().isEmpty()) {
        haveImage = imageBuffer.LoadFromFile(img.Name()) && imageBuffer.Width() > 0 &&
                    imageBuffer.Height() > 0;
        if (!haveImage) img.ClearNameSilently();
    }
    if (!haveImage || img.FillMode() == bfSimple) c.Rectangle(0, 0, bw, bh);
    if (!haveImage || bw == 0 || bh == 0) return;

    const QImage& image = imageBuffer.Image();
    const int iw = image.width(), ih = image.height();
    switch (img.FillMode()) {
    case bfSimple:
        c.Draw(0, 0, image);
        break;
    case bfStretch:
        c.StretchDraw(QRect(0, 0, bw, bh), image);
        break;
    case bfTile: {
        // ((bw - 1) div iw + 1) columns by ((bh - 1) div ih + 1) rows of the image at natural
        // size. The tiles are exact copies, so the area is filled by doubling what is already
        // there: a handful of copies even for a tiny image on a large chart.
        const int cols = (bw - 1) / iw + 1, rows = (bh - 1) / ih + 1;
        if (c.Scaled()) {
            // Enlarged tiles are drawn one by one: the buffer's pixels are not the image's.
            for (int col = 0; col < cols; ++col)
                for (int row = 0; row < rows; ++row) c.Draw(col * iw, row * ih, image);
            break;
        }
        c.Draw(0, 0, image);
        for (int done = 1; done < cols;) {
            const int n = std::min(done, cols - done);
            c.Draw(done * iw, 0, dataBuffer.Image().copy(0, 0, n * iw, ih));
            done += n;
        }
        for (int done = 1; done < rows;) {
            const int n = std::min(done, rows - done);
            c.Draw(0, done * ih, dataBuffer.Image().copy(0, 0, bw, n * ih));
            done += n;
        }
        break;
    }
    }
}
