#include "ChartToolsOverlay.h"

#include "platform/Canvas.h"
#include "rchart/RChart.h"
#include "simulation/Aliasing.h"
#include "simulation/SpectrumMath.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Far-away points are limited like the chart's own items, so lines keep their direction.
int Limit(int v) {
    return std::clamp(v, -kPixelLimit, kPixelLimit);
}

// Keeps the canvas settings a drawing changes and puts them back.
class TCanvasStateGuard {
public:
    explicit TCanvasStateGuard(TCanvas& c)
        : fCanvas(c), fPen(c.PenColor()), fWidth(c.PenWidth()), fStyle(c.PenStyle()),
          fBrush(c.BrushStyle()), fBrushColor(c.BrushColor()), fFont(c.Font()) {}
    ~TCanvasStateGuard() {
        fCanvas.SetPenColor(fPen);
        fCanvas.SetPenWidth(fWidth);
        fCanvas.SetPenStyle(fStyle);
        fCanvas.SetBrushStyle(fBrush);
        fCanvas.SetBrushColor(fBrushColor);
        fCanvas.SetFont(fFont);
    }
    TCanvasStateGuard(const TCanvasStateGuard&) = delete;
    TCanvasStateGuard& operator=(const TCanvasStateGuard&) = delete;

private:
    TCanvas& fCanvas;
    TColor fPen;
    int fWidth;
    TPenStyle fStyle;
    TBrushStyle fBrush;
    TColor fBrushColor;
    TFont fFont;
};

} // namespace

TChartOverlay::TChartOverlay(TRChart* chart) : QObject(chart), fChart(chart) {
    if (!chart) return;
    // The hook stays on the chart for the chart's life; once the overlay is gone it only runs
    // the handler it found. (The overlay may die inside the chart's destructor, when the chart
    // can no longer be touched, so it does not unhook itself.)
    const QPointer<TChartOverlay> self(this);
    const TRenderEvent previous = chart->OnDataRendered;
    chart->OnDataRendered = [self, previous](QObject* sender, TCanvas*& canvas, int top, int left) {
        if (previous) previous(sender, canvas, top, left);
        if (self && canvas) self->Render(*canvas, top, left);
    };
}

TChartOverlay::~TChartOverlay() = default;

void TChartOverlay::SetReconstruction(TReconstructionKind kind, const TSampleSet& samples,
                                      double t0, double t1) {
    fKind = kind;
    if (kind == rkNone) {
        fSamples = TSampleSet();
        return;
    }
    fSamples = samples;
    fT0 = std::min(t0, t1);
    fT1 = std::max(t0, t1);
}

void TChartOverlay::SetNyquistMarker(bool on, double mhz, const QString& label) {
    fMarkerOn = on && std::isfinite(mhz);
    fMarkerMHz = mhz;
    fMarkerLabel = label;
}

int TChartOverlay::MarkerColumn() const {
    if (!fChart || !fMarkerOn) return -1;
    const TLayerScaling& s = fChart->Scaling(1);
    if (!MarkerOnAxis(fMarkerMHz, s.XLow, s.XHigh)) return -1;
    int px = 0, py = 0;
    fChart->DataToPixel(1, fMarkerMHz, s.YLow, px, py);
    return px;
}

void TChartOverlay::Repaint() {
    if (fChart) fChart->Paint();
}

void TChartOverlay::Render(TCanvas& canvas, int top, int left) {
    if (!fChart || !Active()) return;
    const TCanvasStateGuard keep(canvas);
    if (fKind != rkNone) DrawReconstruction(canvas, top, left);
    if (fMarkerOn) DrawMarker(canvas, left);
    if (fImagesOn) DrawImages(canvas, left);
    if (!fNotes.empty()) DrawNotes(canvas);
}

void TChartOverlay::DrawReconstruction(TCanvas& canvas, int top, int left) {
    const TChartGeometry g = fChart->Geometry();
    const int plotW = g.PlotW();
    if (plotW <= 0 || fSamples.Values.empty()) return;
    // The visible part of t0..t1, one point per pixel column.
    double xa = 0, xb = 0, y = 0;
    fChart->PixelToData(1, g.LRim, g.TRim, xa, y);
    fChart->PixelToData(1, g.LRim + plotW, g.TRim, xb, y);
    const double lo = std::max(std::min(xa, xb), fT0);
    const double hi = std::min(std::max(xa, xb), fT1);
    if (!(lo <= hi)) return;
    const double span = std::fabs(xb - xa);
    const int columns = span > 0 ? int(std::ceil((hi - lo) / span * plotW)) : 0;
    Reconstruct(fKind, fSamples, lo, hi, std::max(columns + 1, 2), fCurve);

    fPixels.resize(fCurve.size());
    for (size_t i = 0; i < fCurve.size(); ++i) {
        int px = 0, py = 0;
        fChart->DataToPixel(1, fCurve[i].T, fCurve[i].Volts, px, py);
        fPixels[i] = QPoint(Limit(px) - left, Limit(py) - top);
    }
    canvas.SetPenColor(kReconstructionColor);
    canvas.SetPenStyle(psSolid);
    canvas.SetPenWidth(1);
    // The canvas leaves out a polyline's end pixel; the last point is drawn on its own.
    canvas.Polyline(fPixels.data(), int(fPixels.size()));
    const QPoint end = fPixels.back();
    canvas.SetPixel(end.x(), end.y(), kReconstructionColor);
}

void TChartOverlay::DrawMarker(TCanvas& canvas, int left) {
    const int column = MarkerColumn();
    if (column < 0) return;
    const TChartGeometry g = fChart->Geometry();
    const int x = column - left;
    const int plotH = g.PlotH();
    canvas.SetPenColor(kNyquistColor);
    canvas.SetPenStyle(psDash);
    canvas.SetPenWidth(1);
    // Inside the frame: from the first row below the top edge to the last above the bottom.
    canvas.MoveTo(x, 1);
    canvas.LineTo(x, plotH);
    if (fMarkerLabel.isEmpty()) return;
    TFont font = fChart->Font();
    font.SetColor(kNyquistColor);
    canvas.SetFont(font);
    canvas.SetBrushStyle(bsClear);
    const int w = canvas.TextWidth(fMarkerLabel);
    // Right of the line, or left of it where the label would leave the plot area.
    const int tx = x + 4 + w <= g.PlotW() - 2 ? x + 4 : x - 4 - w;
    canvas.TextOut(tx, 3, fMarkerLabel);
}

void TChartOverlay::SetImages(bool on, const TImageMarks& marks, const QString& fsLabel) {
    fImagesOn = on && std::isfinite(marks.LineMHz) && std::isfinite(marks.AliasMHz) &&
                marks.SampleMHz > 0 && std::isfinite(marks.SampleMHz);
    fImages = marks;
    fFsLabel = fsLabel;
}

std::optional<int> TChartOverlay::Column(double mhz, int left) const {
    const TLayerScaling& s = fChart->Scaling(1);
    if (!MarkerOnAxis(mhz, s.XLow, s.XHigh)) return std::nullopt;
    int px = 0, py = 0;
    fChart->DataToPixel(1, mhz, s.YLow, px, py);
    return Limit(px) - left;
}

void TChartOverlay::DrawImages(TCanvas& canvas, int left) {
    const TChartGeometry g = fChart->Geometry();
    const TLayerScaling& s = fChart->Scaling(1);
    const double fs = fImages.SampleMHz;
    const double low = std::min(s.XLow, s.XHigh), high = std::max(s.XLow, s.XHigh);
    TFont font = fChart->Font();
    font.SetColor(kImagesColor);
    canvas.SetFont(font);
    canvas.SetBrushStyle(bsClear);
    canvas.SetPenWidth(1);

    // The multiples of fs, dotted; labelled while their spacing leaves room for the texts, and
    // fs and 2fs as long as their own texts fit.
    const double pixelsPerFs = high > low ? fs * g.PlotW() / (high - low) : 0;
    const bool allLabels = pixelsPerFs > canvas.TextWidth(QStringLiteral("10") + fFsLabel) + 6;
    constexpr int kMaxLines = 400; // a view zoomed far out shows no more than these
    const int firstK = std::max(1, int(std::ceil(low / fs)));
    for (int k = firstK; k * fs <= high && k - firstK < kMaxLines; ++k) {
        const auto x = Column(k * fs, left);
        if (!x) continue;
        canvas.SetPenColor(kImagesColor);
        canvas.SetPenStyle(psDot);
        canvas.MoveTo(*x, 1);
        canvas.LineTo(*x, g.PlotH());
        if (fFsLabel.isEmpty()) continue;
        const QString text = k == 1 ? fFsLabel : QString::number(k) + fFsLabel;
        if (allLabels || (k <= 2 && pixelsPerFs > canvas.TextWidth(text) + 6))
            canvas.TextOut(*x + 3, 16, text);
    }
    // A small triangle pointing down at every image.
    canvas.SetPenStyle(psSolid);
    canvas.SetBrushStyle(bsSolid);
    canvas.SetBrushColor(kImagesColor);
    for (const TImageLine& image : ImageLines(fImages.LineMHz, fs, low, high)) {
        const auto x = Column(image.MHz, left);
        if (!x) continue;
        const QPoint tri[3] = {{*x - 4, 2}, {*x + 4, 2}, {*x, 8}};
        canvas.Polygon(tri, 3);
    }
    // The folding: an arrow from the line down to its alias, one row below the labels.
    const int y = 36;
    int px = 0, py = 0, qx = 0;
    fChart->DataToPixel(1, fImages.LineMHz, s.YLow, px, py);
    fChart->DataToPixel(1, fImages.AliasMHz, s.YLow, qx, py);
    const int from = Limit(px) - left, to = Limit(qx) - left;
    canvas.SetPenColor(kFoldColor);
    canvas.SetBrushColor(kFoldColor);
    canvas.Ellipse(from - 3, y - 3, from + 4, y + 4);
    if (std::abs(to - from) < 6) return;
    canvas.MoveTo(from, y);
    canvas.LineTo(to, y);
    const int dir = to > from ? -1 : 1;
    const QPoint head[3] = {{to, y}, {to + dir * 7, y - 4}, {to + dir * 7, y + 4}};
    canvas.Polygon(head, 3);
}

const QImage& TChartOverlay::NoteImage(const TOverlayNote& note, const TFont& font) {
    for (const TNoteImage& n : fNoteImages)
        if (n.Note == note && n.Font == font.QtFont()) return n.Image;
    if (fNoteImages.size() >= 16) fNoteImages.clear();
    const QFontMetrics& fm = font.Metrics();
    QImage image(std::max(1, font.TextAdvance(note.Text) + 2), std::max(1, fm.height()),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font.QtFont());
    p.setPen(ColorToQColor(note.Color));
    p.drawText(QPointF(0, fm.ascent()), note.Text);
    p.end();
    fNoteImages.push_back({note, font.QtFont(), std::move(image)});
    return fNoteImages.back().Image;
}

void TChartOverlay::DrawNotes(TCanvas& canvas) {
    const TChartGeometry g = fChart->Geometry();
    const TFont font = fChart->Font();
    const int lineHeight = font.Metrics().height() + 1;
    int y = g.PlotH() - 3 - lineHeight * int(fNotes.size());
    for (const TOverlayNote& note : fNotes) {
        canvas.Draw(5, y, NoteImage(note, font));
        y += lineHeight;
    }
}
