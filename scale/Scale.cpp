/*
 * A widget that draws one axis of a chart and forwards mouse input to callback members. Each
 * property write stores its value and then either repaints or, when the change moves values to
 * other pixels (range, margins, decimal places, scale type, log mode), recomputes fTransform
 * first. Paint renders into the scale's own ARGB image, which paintEvent copies to the screen, or
 * into an external canvas set by SetExternalCanvas. The opaque path draws into an off-screen
 * bitmap with background and frame and copies it out, while the transparent path draws straight
 * onto the target. Painting is skipped while loading or suspended, and in embedded mode the widget
 * stays hidden and only produces pictures.
 */
#include "scale/Scale.h"

#include "scale/ScaleDraw.h"
#include "scale/ScaleError.h"
#include "zolbase/DrawHelpers.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr TColor FrameSilver = 0xC0C0C0;
// Smallest positive value a logarithmic axis accepts.
constexpr double MinLogValue = 1e-100;

// The partner of a range end written onto it: one unit beyond, or the next representable number
// where the magnitude of v swallows a unit, so that the range never becomes empty.
double Beyond(double v, double direction) {
    // Adds one unit in the given direction; where the magnitude swallows it (1e17 + 1 == 1e17 in
    // double) the next representable value (1e17 + 16) is taken instead, and at the largest double
    // this becomes infinity, which the range setters catch.
    const double r = v + direction;
    return r != v ? r : std::nextafter(v, direction * HUGE_VAL);
}

// Used in the assignment error messages; a null object reads "nil".
QString ClassNameOf(const QObject* o) {
    return o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("nil");
}

} // namespace

// Stays suspended while the size is set and the transform computed, so neither step paints; the
// stored 400x400 matches the widget size, so a later resize notification of that size returns
// early, and fPaintPending makes the first paintEvent or ScreenImage call draw.
TScale::TScale(QWidget* owner) : QWidget(owner) {
    // Painting stays suspended until the transform has been computed.
    fSuspended = true;
    QWidget::resize(400, 400);
    fSettings.Width = 400;
    fSettings.Height = 400;
    // fDateFormat starts with the settings of every axis: hh:mm:ss, dd-mm-yyyy, month by name.
    fDateFormat.OnChange = [this](TDTLabel*) { Repaint(); };
    fFont.OnChange = [this](TFont*) { Repaint(); };
    setMouseTracking(true); // OnMouseMove also without a pressed button
    UpdateTransform();
    fSuspended = false;
    fPaintPending = true;
}

// The callbacks capture this; they are cleared first so that no change raised while the members
// are destroyed calls Repaint on a half-destroyed scale.
TScale::~TScale() {
    fDateFormat.OnChange = nullptr;
    fFont.OnChange = nullptr;
}

// --- Property writes --------------------------------------------------------------------------

void TScale::SetCaption(const QString& v) {
    // Caption, alignment, inscript and similar text settings do not move any value to another
    // pixel, so these writes repaint without recomputing the transform.
    fSettings.Caption = v;
    Repaint();
}

void TScale::SetCaptionPosX(int v) {
    fSettings.CaptionPosX = v;
    Repaint();
}

void TScale::SetCaptionPosY(int v) {
    fSettings.CaptionPosY = v;
    Repaint();
}

void TScale::SetCaptionAlignment(TAlignment v) {
    fSettings.CaptionAlignment = v;
    Repaint();
}

void TScale::SetCaptionAnchor(TScaleUnitAnchor v) {
    fSettings.CaptionAnchor = v;
    Repaint();
}

void TScale::SetColorBackGnd(TColor v) {
    // Writing the current colour is a no-op; the plain setters above repaint even on an unchanged
    // value.
    if (v == fColorBackGnd) return;
    fColorBackGnd = v;
    Repaint();
}

void TScale::SetColorScale(TColor v) {
    if (v == fColorScale) return;
    fColorScale = v;
    Repaint();
}

void TScale::SetColorScheme(TColorScheme v) {
    if (v == fColorScheme) return;
    fColorScheme = v;
    // The system scheme takes the button shadow and highlight colours; every other scheme uses
    // fixed values.
    if (v == csSystem) {
        fColorShadow = clBtnShadow;
        fColorHighlight = clBtnHighlight;
    } else {
        fColorShadow = 0x808080;
        fColorHighlight = 0xFFFFFF;
    }
    Repaint();
}

void TScale::SetDateFormat(const TDTLabel& v) {
    // One repaint after the whole format has been copied, not one per changed field.
    CopyDateFormat(v);
    Repaint();
}

void TScale::CopyDateFormat(const TDTLabel& source) {
    if (&source == &fDateFormat) return;
    // All settings first, then a single repaint by the caller.
    auto onChange = std::move(fDateFormat.OnChange);
    fDateFormat.OnChange = nullptr;
    fDateFormat.Assign(source);
    fDateFormat.OnChange = std::move(onChange);
}

void TScale::SetDecPlaces(int v) {
    // Out-of-range values are clipped, not rejected: 15 becomes 12 and -5 becomes -3.
    fSettings.DecPlaces = std::clamp(v, -3, 12);
    TransformAndRepaint();
}

void TScale::SetFont(const TFont& v) {
    fFont = v; // keeps OnChange, which repaints
}

void TScale::SetFrameStyle(TFrameStyle v) {
    if (v == fFrameStyle) return;
    fFrameStyle = v;
    Repaint();
}

void TScale::SetLabelType(TFigType v) {
    fSettings.LabelType = v;
    // A date/time axis is always linear, and the transform must be recomputed when the log mode is
    // switched off.
    if (v == ftDateTime) {
        fSettings.Logarithmic = false;
        UpdateTransform();
    }
    if (v == ftTime) fSettings.DecPlaces = 4;
    Repaint();
}

void TScale::SetLogarithmic(bool v) {
    // Switching off is always accepted. Once loaded, switching on is ignored for a date/time axis
    // or when either end is below 1e-100, so a range of 0 to 100 stays linear; the transform is
    // recomputed in every case.
    if (!v) {
        fSettings.Logarithmic = false;
    } else if (!fLoaded ||
               (fSettings.RangeLow >= MinLogValue && fSettings.RangeHigh >= MinLogValue &&
                fSettings.LabelType != ftDateTime)) {
        // Until the stored settings have been loaded the range may still change: no checks.
        fSettings.Logarithmic = true;
    }
    TransformAndRepaint();
}

void TScale::SetMarginTop(int v) {
    // Negative margins become 0; margins change the pixel span of the axis, hence the transform
    // update.
    fSettings.MarginTop = std::max(v, 0);
    TransformAndRepaint();
}

void TScale::SetMarginBottom(int v) {
    fSettings.MarginBottom = std::max(v, 0);
    TransformAndRepaint();
}

void TScale::SetMarginLeft(int v) {
    fSettings.MarginLeft = std::max(v, 0);
    TransformAndRepaint();
}

void TScale::SetMarginRight(int v) {
    fSettings.MarginRight = std::max(v, 0);
    TransformAndRepaint();
}

void TScale::SetMinTicks(int v) {
    // Clipped to 2..10, so the divisions by MinTicks in the tick code never see zero.
    fSettings.MinTicks = std::clamp(v, 2, 10);
    Repaint();
}

void TScale::SetRangeLow(double v) {
    // Ends may be reversed (low above high); only equal ends are prevented. With both at 5,
    // writing low = 5 moves high to 6; at the largest double high would overflow, so high keeps v
    // and low moves one step down instead.
    if (!std::isfinite(v)) return; // an axis end must be a number
    fSettings.RangeLow = v;
    if (v == fSettings.RangeHigh) {
        fSettings.RangeHigh = Beyond(v, 1);
        // At the top of the number range the written end gives way instead.
        if (!std::isfinite(fSettings.RangeHigh)) {
            fSettings.RangeHigh = v;
            fSettings.RangeLow = Beyond(v, -1);
        }
    }
    TransformAndRepaint();
}

void TScale::SetRangeHigh(double v) {
    // Mirror of SetRangeLow: an equal low is pushed one unit down, or high moves up when that
    // overflows.
    if (!std::isfinite(v)) return;
    fSettings.RangeHigh = v;
    if (v == fSettings.RangeLow) {
        fSettings.RangeLow = Beyond(v, -1);
        if (!std::isfinite(fSettings.RangeLow)) {
            fSettings.RangeLow = v;
            fSettings.RangeHigh = Beyond(v, 1);
        }
    }
    TransformAndRepaint();
}

void TScale::SetShortTicks(bool v) {
    if (v == fSettings.ShortTicks) return;
    fSettings.ShortTicks = v;
    Repaint();
}

void TScale::SetShowBaseLine(bool v) {
    fSettings.ShowBaseLine = v;
    Repaint();
}

void TScale::SetScaleInscript(const QString& v) {
    fSettings.ScaleInscript = v;
    Repaint();
}

void TScale::SetScaleType(TScaleType v) {
    if (v == fSettings.ScaleType) return;
    fSettings.ScaleType = v;
    TransformAndRepaint();
}

void TScale::SetTransparent(bool v) {
    fSettings.Transparent = v;
    Repaint();
}

void TScale::SetUserTickText(const QString& v) {
    fSettings.UserTickText = v;
    Repaint();
}

void TScale::SetVisible(bool v) {
    // An engine keeps the flag only; a scale without a parent is not placed anywhere, so the
    // property does not open a window of its own for it (show() still does).
    if (fEmbedded || (v && !parentWidget())) {
        fVisible = v;
        if (v) fPaintPending = true;
        return;
    }
    // Otherwise the widget is shown or hidden through the override below, which records the flag.
    setVisible(v);
}

// Also reached through show() and hide(). An embedded scale is forced hidden without touching
// fVisible, so the flag survives until embedding ends.
void TScale::setVisible(bool visible) {
    if (fEmbedded) {
        // An engine is never shown as a widget, whatever its Visible flag says.
        QWidget::setVisible(false);
        return;
    }
    fVisible = visible;
    if (visible) fPaintPending = true;
    QWidget::setVisible(visible);
}

// --- Embedding --------------------------------------------------------------------------------

void TScale::SetSuspended(bool v) {
    // Only a switch from suspended to running repaints; writing false twice does not.
    const bool changed = v != fSuspended;
    fSuspended = v;
    if (changed && !v) Repaint();
}

void TScale::SetEmbedded(bool v) {
    if (v == fEmbedded) return;
    fEmbedded = v;
    // Leaving embedded mode shows the widget again only if it was meant to be visible and has a
    // parent to be placed in.
    setAttribute(Qt::WA_DontShowOnScreen, v);
    if (v)
        QWidget::setVisible(false);
    else if (fVisible && parentWidget())
        QWidget::setVisible(true);
    Repaint();
}

void TScale::SetExternalCanvas(TCanvas* canvas, int x, int y) {
    // While the pointer is non-null Paint draws through it instead of the own image, so the canvas
    // must outlive that use; passing null returns to the own image.
    fExternalCanvas = canvas;
    fExternalX = x;
    fExternalY = y;
}

void TScale::PaintNow() {
    // Forces one painting pass even while suspended and then restores the previous state.
    const bool saved = fSuspended;
    fSuspended = false;
    Repaint();
    fSuspended = saved;
}

// --- Control operations -----------------------------------------------------------------------

void TScale::SetBounds(int left, int top, int width, int height) {
    // The new size is stored first, so the resize notification does not repaint a second time.
    fSettings.Width = std::max(width, 0);
    fSettings.Height = std::max(height, 0);
    setGeometry(left, top, fSettings.Width, fSettings.Height);
    // The widget size is read back because setGeometry may adjust the requested size.
    fSettings.Width = QWidget::width();
    fSettings.Height = QWidget::height();
    TransformAndRepaint();
}

void TScale::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The same size was already stored by SetBounds or the constructor, so this returns without a
    // second transform and repaint.
    if (event->size() == QSize(fSettings.Width, fSettings.Height)) return;
    fSettings.Width = event->size().width();
    fSettings.Height = event->size().height();
    TransformAndRepaint();
}

void TScale::Loaded() {
    // UpdateTransform does nothing while loading, so the transform is computed here; fLoaded is
    // set only after it, which turns on the checks in SetLogarithmic.
    TComponent::Loaded();
    UpdateTransform();
    fLoaded = true; // from now on Logarithmic is checked
    Repaint();
}

void TScale::Assign(const QObject* source) {
    // A source that is not a TScale throws, naming both classes; assigning a scale to itself only
    // repaints.
    const TScale* src = qobject_cast<const TScale*>(source);
    if (!src)
        throw EZOLScaleError(QStringLiteral("Cannot assign a %1 to a %2")
                                 .arg(ClassNameOf(source), ClassNameOf(this)));
    if (src == this) {
        Repaint();
        return;
    }
    // Everything but the size, the font, the rendering events and the embedded flag, copied
    // without the write rules.
    const int width = fSettings.Width;
    const int height = fSettings.Height;
    fSettings = src->fSettings;
    fSettings.Width = width;
    fSettings.Height = height;
    fFrameStyle = src->fFrameStyle;
    fColorBackGnd = src->fColorBackGnd;
    fColorScale = src->fColorScale;
    fColorDark = src->fColorDark;
    fColorShadow = src->fColorShadow;
    fColorHighlight = src->fColorHighlight;
    fColorScheme = src->fColorScheme;
    // The mouse and click callbacks, fVisible, fEmbedded and fLoaded are left as they are.
    OnScaleTickDrawn = src->OnScaleTickDrawn;
    fTransform = src->fTransform;
    fTicks = src->fTicks;
    CopyDateFormat(src->fDateFormat);
    fExternalCanvas = src->fExternalCanvas;
    fExternalX = src->fExternalX;
    fExternalY = src->fExternalY;
    fSuspended = src->fSuspended;
    Repaint();
}

void TScale::AssignTo(QObject* dest) const {
    // Only a TScale destination is accepted; the copy itself is done by the destination's Assign.
    if (TScale* d = qobject_cast<TScale*>(dest)) {
        d->Assign(this);
        return;
    }
    throw EZOLScaleError(
        QStringLiteral("Cannot assign a %1 to a %2").arg(ClassNameOf(this), ClassNameOf(dest)));
}

// --- Painting ---------------------------------------------------------------------------------

void TScale::Repaint() {
    // Opaque or embedded scales paint at once; a shown transparent scale only marks itself and
    // schedules a widget update, and paintEvent does the painting.
    if (!fSettings.Transparent || fEmbedded) {
        Paint();
    } else {
        // The background under a transparent scale has to be redrawn first.
        fPaintPending = true;
        update();
    }
}

void TScale::TransformAndRepaint() {
    UpdateTransform();
    Repaint();
}

void TScale::UpdateTransform() {
    if (Loading()) return;
    fTransform.Update(fSettings);
}

int TScale::ValueToPixel(double value) const {
    return fTransform.ValueToPixel(fSettings, value);
}

// Pixel row or column of the axis line: on a bottom scale 400 pixels high with MarginBottom 20 it
// is 400 - 20 - 1 = 379, and a right scale counts inward from the width the same way.
int TScale::Baseline(int width, int height) const {
    switch (fSettings.ScaleType) {
    case sctXB:
        return height - fSettings.MarginBottom - 1;
    case sctXT:
        return fSettings.MarginTop;
    case sctYL:
        return fSettings.MarginLeft;
    case sctYR:
        return width - fSettings.MarginRight - 1;
    }
    return 0;
}

void TScale::DrawHorizScale(TCanvas*& canvas, int y) {
    const TScaleDrawContext ctx{fSettings, fTransform, fFont,           fDateFormat,
                                fTicks,    this,       OnScaleTickDrawn};
    ::DrawHorizScale(ctx, canvas, y);
}

void TScale::DrawVertScale(TCanvas*& canvas, int x) {
    const TScaleDrawContext ctx{fSettings, fTransform, fFont,           fDateFormat,
                                fTicks,    this,       OnScaleTickDrawn};
    ::DrawVertScale(ctx, canvas, x);
}

void TScale::DrawPass(TCanvas*& canvas, int baseline) {
    if (fSettings.Horizontal())
        DrawHorizScale(canvas, baseline);
    else
        DrawVertScale(canvas, baseline);
}

// Runs between the margins, inclusive, so its last pixel lies at Width - MarginRight - 1 or Height
// - MarginBottom - 1.
void TScale::DrawBaseLine(TCanvas& canvas, int b) {
    const TScaleSettings& s = fSettings;
    if (s.Horizontal()) {
        canvas.MoveTo(s.MarginLeft, b);
        canvas.LineTo(s.Width - s.MarginRight - 1, b);
    } else {
        canvas.MoveTo(b, s.MarginTop);
        canvas.LineTo(b, s.Height - s.MarginBottom - 1);
    }
}

void TScale::Paint() {
    // An invisible scale is still drawn in design mode unless it is embedded.
    if (!fVisible && (!Designing() || fEmbedded)) return;
    if (Loading() || fSuspended) return;
    const bool own = fExternalCanvas == nullptr;
    if (own) {
        // Only the own image needs a positive size; an external canvas is drawn on regardless of
        // this size.
        if (fSettings.Width <= 0 || fSettings.Height <= 0) return;
        EnsureScreenImage();
    }
    TCanvas& target = own ? *fScreenCanvas : *fExternalCanvas;
    const int x = own ? 0 : fExternalX;
    const int y = own ? 0 : fExternalY;
    // The font is set only when face or colour differ, so an unchanged font is not written again
    // on each pass.
    if (!target.Font().SameFace(fFont) || target.Font().Color() != fFont.Color())
        target.SetFont(fFont);
    if (OnBeforeScaleRendered) OnBeforeScaleRendered(this, &target);
    if (fSettings.Transparent)
        PaintTransparent(target, x, y);
    else
        PaintOpaque(target, x, y);
    // Clears the pending mark and asks the widget to show the new picture.
    if (own) {
        fPaintPending = false;
        update();
    }
}

void TScale::PaintTransparent(TCanvas& target, int x, int y) {
    // An external canvas is drawn over as it is; only the own image is emptied, after its canvas
    // has been flushed.
    if (&target == fScreenCanvas.get()) {
        // The own image stands for the parent's surface: start from a clear background.
        fScreenCanvas->Flush();
        fScreenImage.fill(Qt::transparent);
    }
    target.SetPenColor(fColorScale);
    // The offsets act only across the axis.
    const int b = Baseline(fSettings.Width, fSettings.Height) + (fSettings.Horizontal() ? y : x);
    TCanvas* canvas = &target;
    DrawPass(canvas, b);
    if (fSettings.ShowBaseLine) DrawBaseLine(target, b);
    if (OnAfterScaleRendered) OnAfterScaleRendered(this, &target);
}

void TScale::PaintOpaque(TCanvas& target, int x, int y) {
    const int w = fSettings.Width;
    const int h = fSettings.Height;
    if (w <= 0 || h <= 0) return;
    // The bitmap is created on first use and resized when the scale size has changed.
    if (!fBuffer) fBuffer = std::make_unique<TBitmap>(w, h);
    if (fBuffer->Width() != w || fBuffer->Height() != h) fBuffer->SetSize(w, h);
    TCanvas& bc = fBuffer->Canvas();
    if (!bc.Font().SameFace(fFont) || bc.Font().Color() != fFont.Color()) bc.SetFont(fFont);
    bc.SetPenWidth(1);
    bc.SetPenStyle(psSolid);
    bc.SetPenMode(pmCopy);
    bc.SetPenColor(fColorBackGnd);
    bc.SetBrushStyle(bsSolid);
    bc.SetBrushColor(fColorBackGnd);
    // The background fill comes first, then ticks, base line and the after-render callback, which
    // gets the bitmap canvas rather than the target; the frame comes last and lies over them.
    bc.Rectangle(0, 0, w, h);
    bc.SetPenColor(fColorScale);
    const int b = Baseline(w, h);
    TCanvas* canvas = &bc;
    DrawPass(canvas, b);
    if (fSettings.ShowBaseLine) DrawBaseLine(bc, b);
    if (OnAfterScaleRendered) OnAfterScaleRendered(this, &bc);
    DrawFrame(bc, fFrameStyle, 0, 0, w - 1, h - 1, fColorHighlight, FrameSilver, fColorShadow,
              fColorDark, fColorDark);
    target.Draw(x, y, fBuffer->Image());
}

void TScale::EnsureScreenImage() {
    // At least 1x1, so the image is never null even for a zero size.
    const int w = std::max(fSettings.Width, 1);
    const int h = std::max(fSettings.Height, 1);
    if (fScreenCanvas && fScreenImage.width() == w && fScreenImage.height() == h) return;
    if (fScreenCanvas) fScreenCanvas->Flush();
    fScreenImage = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    fScreenImage.fill(Qt::transparent);
    // An existing canvas is pointed at the new image instead of being replaced.
    if (fScreenCanvas)
        fScreenCanvas->Retarget(&fScreenImage);
    else
        fScreenCanvas = std::make_unique<TCanvas>(&fScreenImage);
}

const QImage& TScale::ScreenImage() {
    // An invalidated scale is brought up to date before its picture is handed out.
    if (fPaintPending && !fExternalCanvas) Paint();
    EnsureScreenImage();
    fScreenCanvas->Flush();
    return fScreenImage;
}

void TScale::paintEvent(QPaintEvent*) {
    // Draws first when something is pending, then copies the own image to the widget origin.
    if (fPaintPending) Paint();
    QPainter p(this);
    p.drawImage(0, 0, ScreenImage());
}

void TScale::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), int(event->position().x()),
                    int(event->position().y()));
}

void TScale::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), int(event->position().x()),
                  int(event->position().y()));
    // A click is a left-button release over the control.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick)
        OnClick(this);
}

void TScale::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (OnMouseMove)
        OnMouseMove(this, event->modifiers(), int(event->position().x()),
                    int(event->position().y()));
}

void TScale::contextMenuEvent(QContextMenuEvent* event) {
    bool handled = false;
    // The callback may set handled; otherwise the default context-menu handling runs.
    if (OnContextPopup) OnContextPopup(this, event->pos(), handled);
    if (handled)
        event->accept();
    else
        QWidget::contextMenuEvent(event);
}

void TScale::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    if (OnDblClick) OnDblClick(this);
}
