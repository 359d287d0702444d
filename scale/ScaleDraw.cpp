#include "scale/ScaleDraw.h"

#include "scale/DateTimeTicks.h"
#include "scale/TickEngine.h"
#include "zolbase/Formatting.h"

#include <algorithm>

namespace {

// Pixels between the baseline and the near edge of a label: horizontal scales (beyond the
// ticks) and vertical scales (beside the baseline).
constexpr int HorizLabelGap = 7;
constexpr int VertLabelGap = 8;
// Pixels between the baseline and the lines of a message on a vertical scale.
constexpr int MessageGap = 2;
// Screen resolution the font sizes are given for.
constexpr int ScreenDpi = 96;

// Draws the ticks handed over by the tick engine.
class TScaleDrawer final : public TTickSink {
public:
    TScaleDrawer(const TScaleDrawContext& ctx, TCanvas*& canvas, int baseline)
        : fCtx(ctx), fS(ctx.Settings), fCanvas(canvas), fBaseline(baseline),
          fHoriz(ctx.Settings.Horizontal()) {
        if (!fHoriz && fCanvas) fHalfDigitHeight = fCanvas->TextHeight(QStringLiteral("0")) / 2;
    }

    void Tick(const TTick& t) override {
        if (t.Recorded) fCtx.Ticks.Append(t.Value);
        const int p = fCtx.Transform.ValueToPixel(fS, t.Value);
        if (t.Length > 0 && fCanvas) DrawTick(p, t.Length);
        if (!t.EventAfterLabel) Fire(t.Value, p);
        if (t.Labelled && fCanvas && !t.Label.isEmpty()) DrawLabel(p, t.Label);
        if (t.Labelled && fCanvas && !t.DateLabel.isEmpty()) DrawDateLabel(p, t.DateLabel);
        if (t.EventAfterLabel) Fire(t.Value, p);
    }

    // Horizontal scales: the whole text centred on the middle of the axis, 7 pixels below the
    // baseline on either side. Vertical scales: one word group per line, starting one line
    // above the middle, 2 pixels beside the baseline on the side of the labels.
    void Message(TScaleMessage m) override {
        if (!fCanvas) return;
        TCanvas& c = *fCanvas;
        const int mid = fCtx.Transform.ValueToPixel(fS, (fS.RangeLow + fS.RangeHigh) / 2);
        if (fHoriz) {
            const QString text = ScaleMessageText(m);
            c.TextOut(mid - c.TextWidth(text) / 2, fBaseline + HorizLabelGap, text);
            return;
        }
        const int lineHeight = c.TextHeight(QStringLiteral("T"));
        int y = mid - lineHeight;
        for (const QLatin1StringView line : ScaleMessageLines(m)) {
            const QString text = line;
            const int x = fS.ScaleType == sctYL ? fBaseline + MessageGap
                                                : fBaseline - MessageGap - c.TextWidth(text);
            c.TextOut(x, y, text);
            y += lineHeight;
        }
    }

private:
    void DrawTick(int p, int length) {
        TCanvas& c = *fCanvas;
        switch (fS.ScaleType) {
        case sctXT: // ticks point down from the baseline
            c.MoveTo(p, fBaseline);
            c.LineTo(p, fBaseline + length);
            break;
        case sctXB: // up
            c.MoveTo(p, fBaseline);
            c.LineTo(p, fBaseline - length);
            break;
        case sctYL: // right
            c.MoveTo(fBaseline, p);
            c.LineTo(fBaseline + length, p);
            break;
        case sctYR: // left
            c.MoveTo(fBaseline, p);
            c.LineTo(fBaseline - length, p);
            break;
        }
    }

    void DrawLabel(int p, const QString& text) {
        TCanvas& c = *fCanvas;
        if (fHoriz) {
            PlaceHorizLabel(c, fS, p, fBaseline, text);
            return;
        }
        // Vertical labels are centred on the tick by the height of "0" and are not kept
        // inside the control.
        const int top = p - fHalfDigitHeight;
        if (fS.ScaleType == sctYL)
            c.TextOut(fBaseline + VertLabelGap, top, text);
        else
            c.TextOut(fBaseline - c.TextWidth(text) - VertLabelGap, top, text);
    }

    // The date that goes with a time label, on the line beyond it: horizontal scales one label
    // height further from the baseline, vertical scales on the line above the time.
    void DrawDateLabel(int p, const QString& text) {
        TCanvas& c = *fCanvas;
        const int h = c.TextHeight(text);
        if (fHoriz) {
            PlaceHorizLabel(c, fS, p, fS.ScaleType == sctXT ? fBaseline + h : fBaseline - h, text);
            return;
        }
        const int top = p - 3 * h / 2;
        if (fS.ScaleType == sctYL)
            c.TextOut(fBaseline + VertLabelGap, top, text);
        else
            c.TextOut(fBaseline - c.TextWidth(text) - VertLabelGap, top, text);
    }

    void Fire(double v, int p) {
        if (!fCtx.OnScaleTickDrawn) return;
        if (fHoriz)
            fCtx.OnScaleTickDrawn(fCtx.Sender, fCanvas, fS.ScaleType, v, p, fBaseline);
        else
            fCtx.OnScaleTickDrawn(fCtx.Sender, fCanvas, fS.ScaleType, v, fBaseline, p);
    }

    const TScaleDrawContext& fCtx;
    const TScaleSettings& fS;
    TCanvas*& fCanvas;
    int fBaseline;
    bool fHoriz;
    int fHalfDigitHeight = 0;
};

void DrawPass(const TScaleDrawContext& ctx, TCanvas*& canvas, int baseline) {
    const TScaleSettings& s = ctx.Settings;
    if (canvas) {
        // Labels use the scale's font; selecting it only when it differs keeps a repeated pass
        // free of font rebuilding.
        const TFont& cf = canvas->Font();
        if (!cf.SameFace(ctx.Font) || cf.Color() != ctx.Font.Color()) canvas->SetFont(ctx.Font);
        if (canvas->IsPrinter()) {
            // Labels keep their size on paper: the screen pixel size at the printer resolution.
            const int size =
                RoundInt(double(ctx.Font.Size()) * canvas->PrinterResolution() / ScreenDpi);
            canvas->Font().SetSize(size);
        }
        canvas->SetBrushStyle(s.Transparent ? bsClear : bsSolid);
    }
    ctx.Ticks.Clear();

    TScaleDrawer drawer(ctx, canvas, baseline);
    switch (s.LabelType) {
    case ftDateTime:
        DateTimeTicks(s, ctx.DateFormat, drawer);
        break;
    case ftTime:
        // Durations too short or too long for clock steps are labelled with numbers.
        if (DurationTicks(s, drawer)) break;
        [[fallthrough]];
    default:
        NumericTicks(s, drawer);
        break;
    }
    if (canvas) DrawScaleCaption(*canvas, s, baseline);
}

} // namespace

void DrawHorizScale(const TScaleDrawContext& ctx, TCanvas*& canvas, int y) {
    DrawPass(ctx, canvas, y);
}

void DrawVertScale(const TScaleDrawContext& ctx, TCanvas*& canvas, int x) {
    DrawPass(ctx, canvas, x);
}

void PlaceHorizLabel(TCanvas& canvas, const TScaleSettings& s, int x, int y, const QString& text) {
    const int w2 = canvas.TextWidth(text) / 2;
    const int h = canvas.TextHeight(text);
    int left;
    if (x + w2 >= s.Width - 2)
        left = s.Width - 2 * w2 - 2; // right-aligned, ending at Width - 2
    else
        left = x - std::min(w2, x - 2); // centred, but never left of pixel 2
    const int top = s.ScaleType == sctXT ? y + HorizLabelGap : y - HorizLabelGap - h;
    canvas.TextOut(left, top, text);
}

void DrawScaleCaption(TCanvas& canvas, const TScaleSettings& s, int baseline) {
    if (s.Caption.isEmpty()) return;
    int x = s.CaptionPosX;
    int y = s.CaptionPosY;
    if (s.Horizontal()) {
        y += baseline;
        switch (s.CaptionAnchor) {
        case uaSclTopLft:
            x += s.MarginLeft;
            break;
        case uaSclCenter:
            x += s.MarginLeft + (s.Width - s.MarginLeft - s.MarginRight) / 2;
            break;
        case uaSclBotRgt:
            x += s.Width - s.MarginRight;
            break;
        }
    } else {
        x += baseline;
        switch (s.CaptionAnchor) {
        case uaSclTopLft:
            y += s.MarginTop;
            break;
        case uaSclCenter:
            y += s.MarginTop + (s.Height - s.MarginTop - s.MarginBottom) / 2;
            break;
        case uaSclBotRgt:
            y += s.Height - s.MarginBottom;
            break;
        }
    }
    const int tw = canvas.TextWidth(s.Caption);
    if (s.CaptionAlignment == taRightJustify)
        x -= tw;
    else if (s.CaptionAlignment == taCenter)
        x -= tw / 2;
    canvas.TextOut(x, y, s.Caption);
}
