#pragma once
// TChartOverlay: teaching drawings over a chart's data that are not part of its data: the
// reconstruction of the samples over "Sampled Signal", the dashed Nyquist marker over the
// spectra, the multiples of fs with the images of a line and the arrow to its alias, and lines
// of text that name what a chart shows. They are painted from the chart's OnDataRendered event,
// after the items and before the frame, mapped through layer 1 like the items, so they follow zoom
// and pan, reach saved and copied pictures, and leave the display list (and so the CSV data)
// untouched.
//
// With nothing set the overlay draws nothing: the chart looks exactly as without it.

#include "platform/Colors.h"
#include "rchart/RChart.h"
#include "simulation/Reconstruction.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class TCanvas;

// What the images drawing shows on a spectrum sampled at SampleMHz: the line at LineMHz, its
// images k fs +- f and the folding of the line onto AliasMHz.
struct TImageMarks {
    double LineMHz = 0;
    double AliasMHz = 0;
    double SampleMHz = 0;
};

// One line of text of the overlay, in its colour.
struct TOverlayNote {
    QString Text;
    TColor Color = clBlack;
    bool operator==(const TOverlayNote&) const = default;
};

class TChartOverlay : public QObject {
    Q_OBJECT

public:
    // Colours of the two drawings (the held signal is black, the spectrum bars black, the
    // sampling markers red).
    static constexpr TColor kReconstructionColor = clBlue;
    static constexpr TColor kNyquistColor = clMaroon;
    static constexpr TColor kImagesColor = clTeal;
    static constexpr TColor kFoldColor = clPurple;

    // Hooks into chart's OnDataRendered; a handler already there still runs first. The overlay
    // belongs to the chart (QObject child); destroyed earlier, it simply stops drawing.
    explicit TChartOverlay(TRChart* chart);
    ~TChartOverlay() override;

    TRChart* Chart() const { return fChart; }

    // The reconstruction of samples drawn over t0..t1 (data units of the x axis), evaluated
    // afresh at every pixel column of the visible part on each paint. rkNone removes it. The
    // chart is not repainted: the caller's next ShowItems (or Repaint) shows it.
    void SetReconstruction(TReconstructionKind kind, const TSampleSet& samples, double t0 = 0,
                           double t1 = 1000);
    TReconstructionKind Reconstruction() const { return fKind; }

    // A dashed vertical line at frequency mhz across the plot area, with label beside its top,
    // drawn while mhz lies within the visible x range. Off removes it. No repaint, as above.
    void SetNyquistMarker(bool on, double mhz = 0, const QString& label = QString());
    bool NyquistMarker() const { return fMarkerOn; }
    double NyquistMHz() const { return fMarkerMHz; }

    // Dashed lines at the multiples k fs within the visible x range (the first ones labelled
    // with fsLabel, "2" + fsLabel, ... where there is room), a small triangle at the top at each
    // image k fs +- f, and an arrow from the line to its alias. Off removes it. No repaint.
    void SetImages(bool on, const TImageMarks& marks = {}, const QString& fsLabel = QString());
    bool ImagesShown() const { return fImagesOn; }

    // Lines of text at the bottom left inside the plot area, the last one lowest; none removes
    // them. No repaint.
    void SetNotes(std::vector<TOverlayNote> notes) { fNotes = std::move(notes); }
    const std::vector<TOverlayNote>& Notes() const { return fNotes; }

    // Whether the overlay draws anything at all.
    bool Active() const { return fKind != rkNone || fMarkerOn || fImagesOn || !fNotes.empty(); }

    // Pixel column (control coordinates) of the marker at the chart's current mapping, or -1
    // when it is off or outside the visible range.
    int MarkerColumn() const;

    // Repaints the chart (full paint) so that a change shows without new data.
    void Repaint();

private:
    void Render(TCanvas& canvas, int top, int left);
    void DrawReconstruction(TCanvas& canvas, int top, int left);
    void DrawMarker(TCanvas& canvas, int left);
    void DrawImages(TCanvas& canvas, int left);
    void DrawNotes(TCanvas& canvas);
    // A note's text drawn once onto a transparent image: drawn text by text at every paint, the
    // notes cost more than the curves they name.
    const QImage& NoteImage(const TOverlayNote& note, const TFont& font);
    // Canvas column of frequency mhz (layer 1), or nothing outside the visible x range.
    std::optional<int> Column(double mhz, int left) const;

    QPointer<TRChart> fChart;
    TReconstructionKind fKind = rkNone;
    TSampleSet fSamples;
    double fT0 = 0, fT1 = 1000;
    bool fMarkerOn = false;
    double fMarkerMHz = 0;
    QString fMarkerLabel;
    bool fImagesOn = false;
    TImageMarks fImages;
    QString fFsLabel;
    std::vector<TOverlayNote> fNotes;
    struct TNoteImage {
        TOverlayNote Note;
        QFont Font;
        QImage Image;
    };
    std::vector<TNoteImage> fNoteImages;
    // Storage reused from paint to paint.
    std::vector<TReconstructedPoint> fCurve;
    std::vector<QPoint> fPixels;
};
