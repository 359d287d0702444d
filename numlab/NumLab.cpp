/*
 * Implements the read-out. Each setter stores a change that has an effect and calls Paint. Paint
 * draws the whole control into the off-screen bitmap fBuffer and asks Qt to update the screen.
 * paintEvent only copies that bitmap, and draws it again first when it is stale or its size or
 * scale no longer match. Render fills the background, draws the side texts and the frame, then
 * draws the number through the fClip bitmap, records fShownValue and tells screen readers of the
 * new line. While the control is hidden, Paint only sets fStale, and showEvent or paintEvent
 * catches up later.
 */
#include "NumLab.h"

#include "NumLabAccessible.h"
#include "zolbase/ZolError.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The text whose height sets the text line: it reaches from the highest accents to the lowest
// descenders of the code page.
const QString kHeightTestText = QStringLiteral(u"(8g]}\u00DC\u00C4\u00A7");

} // namespace

TNumLab::TNumLab(QWidget* parent) : QWidget(parent) {
    InstallNumLabAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // OnMouseMove also without a pressed button
    // The font's change callback only marks the canvases' font as outdated. Render gives the new
    // font to both canvases before it draws.
    fFont.OnChange = [this](TFont*) {
        fFontChanged = true;
        Paint();
    };
    resize(160, 28);
    Paint();
}

TNumLab::~TNumLab() = default;

void TNumLab::SetValue(double value) {
    // NaN never equals itself, so setting NaN repaints every time.
    if (value == fValue) return; // numeric comparison: 0 and -0 are the same value
    fValue = value;
    Paint();
}

void TNumLab::SetDisplayType(TDisplay type) {
    Change(fOptions.DisplayType, type);
}

void TNumLab::SetPrecision(int precision) {
    if (precision < 0) return;
    // The comparison is made after the clamp. Setting 20 stores 15, and setting 20 again when 15
    // is stored does not repaint.
    Change(fOptions.Precision, std::min(precision, 15));
}

void TNumLab::SetEmpty(bool empty) {
    Change(fEmpty, empty);
}
void TNumLab::SetComma(bool comma) {
    Change(fOptions.Comma, comma);
}
void TNumLab::SetForcePlusSign(bool force) {
    Change(fOptions.ForcePlusSign, force);
}
void TNumLab::SetDTFormat(const QString& format) {
    Change(fOptions.DTFormat, format);
}
void TNumLab::SetStateText(const QString& text) {
    Change(fOptions.StateText, text);
}
void TNumLab::SetOverflowIndicator(const QString& text) {
    Change(fOverflowIndicator, text);
}
void TNumLab::SetLeftText(const QString& text) {
    Change(fLeftText, text);
}
void TNumLab::SetRightText(const QString& text) {
    Change(fRightText, text);
}

void TNumLab::SetLeftSpace(int space) {
    if (space < 0) return;
    // The cap counts in designed pixels: a control 320 wide at ContentScale 2 caps LeftSpace at
    // 160.
    Change(fLeftSpace, std::min(space, DesignSize().width()));
}

void TNumLab::SetLabelWidth(int width) {
    if (width < 0) return;
    Change(fLabelWidth, width);
}

void TNumLab::SetAlignment(TAlignment alignment) {
    Change(fAlignment, alignment);
}
void TNumLab::SetLeftTextAlignment(TAlignment alignment) {
    Change(fLeftTextAlignment, alignment);
}
void TNumLab::SetRightTextAlignment(TAlignment alignment) {
    Change(fRightTextAlignment, alignment);
}
void TNumLab::SetFrameStyle(TFrameStyle style) {
    Change(fFrameStyle, style);
}

void TNumLab::SetColorScheme(TColorScheme scheme) {
    // The scheme is compared on its own because setting it also rewrites both frame colours.
    // csSystem takes the button shadow and highlight colours; every other scheme takes gray and
    // white.
    if (scheme == fColorScheme) return;
    fColorScheme = scheme;
    if (scheme == csSystem) {
        fColorShadow = clBtnShadow;
        fColorHighlight = clBtnHighlight;
    } else {
        fColorShadow = clGray;
        fColorHighlight = clWhite;
    }
    Paint();
}

void TNumLab::SetColorLabBakG(TColor color) {
    Change(fColorLabBakG, color);
}
void TNumLab::SetColorLabText(TColor color) {
    Change(fColorLabText, color);
}
void TNumLab::SetColorOutBakG(TColor color) {
    Change(fColorOutBakG, color);
}
void TNumLab::SetColorOutText(TColor color) {
    Change(fColorOutText, color);
}

void TNumLab::Assign(const QObject* source) {
    const auto* s = qobject_cast<const TNumLab*>(source);
    // qobject_cast also yields null for a null source, which the message names "nil".
    if (!s) {
        const QString from =
            source ? QString::fromLatin1(source->metaObject()->className()) : QStringLiteral("nil");
        throw EZOLError(QStringLiteral("Cannot assign a %1 to a TNumLab").arg(from));
    }
    if (s == this) return;
    // Fields are copied directly rather than through the setters, so no clamping is applied again
    // and the single Paint at the end draws once. ContentScale is not copied.
    fLeftSpace = s->fLeftSpace;
    fEmpty = s->fEmpty;
    fLabelWidth = s->fLabelWidth;
    fOptions.Precision = s->fOptions.Precision;
    fLeftText = s->fLeftText;
    fRightText = s->fRightText;
    fFrameStyle = s->fFrameStyle;
    fAlignment = s->fAlignment;
    fRightTextAlignment = s->fRightTextAlignment;
    fLeftTextAlignment = s->fLeftTextAlignment;
    fOverflowIndicator = s->fOverflowIndicator;
    fValue = s->fValue;
    fOptions.StateText = s->fOptions.StateText;
    fColorLabBakG = s->fColorLabBakG;
    fColorLabText = s->fColorLabText;
    fColorOutBakG = s->fColorOutBakG;
    fColorOutText = s->fColorOutText;
    fColorDark = s->fColorDark;
    fColorShadow = s->fColorShadow;
    fColorHighlight = s->fColorHighlight;
    fColorScheme = s->fColorScheme;
    fOptions.DisplayType = s->fOptions.DisplayType;
    Paint();
}

void TNumLab::AssignTo(QObject* dest) const {
    // Hands the work to the destination's Assign, so both directions share one copy routine.
    if (auto* d = qobject_cast<TNumLab*>(dest)) {
        d->Assign(this);
        return;
    }
    const QString to =
        dest ? QString::fromLatin1(dest->metaObject()->className()) : QStringLiteral("nil");
    throw EZOLError(QStringLiteral("Cannot assign a TNumLab to a %1").arg(to));
}

void TNumLab::Loaded() {
    // Paint does nothing while Loading(), so the first real drawing happens here, after all loaded
    // properties are in place.
    TComponent::Loaded();
    Paint();
}

// Hidden means hidden on purpose (hide() or setVisible(false)); a control whose window has not
// been shown yet still paints, so that it is ready when the window appears.
bool TNumLab::Hidden() const {
    // In design mode the control always paints.
    return isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide) && !Designing();
}

void TNumLab::Paint() {
    if (Loading()) return;
    // A skipped paint is remembered in fStale, so that showEvent or the next paintEvent draws the
    // control.
    if (Hidden()) {
        fStale = true;
        return;
    }
    Render();
    update();
}

QSize TNumLab::DesignSize() const {
    // A scale of exactly 1 skips the rounding. At scale 2 a width of 321 gives lround(160.5) =
    // 161.
    if (fContentScale == 1) return size();
    return QSize(int(std::lround(width() / fContentScale)),
                 int(std::lround(height() / fContentScale)));
}

double TNumLab::RenderScale() const {
    // fPaintRatio is nonzero only while paintEvent draws for another surface. For example, a
    // device ratio of 1.5 and a content scale of 2 give 3.
    return (fPaintRatio > 0 ? fPaintRatio : devicePixelRatioF()) * fContentScale;
}

void TNumLab::SetContentScale(double scale) {
    if (!std::isfinite(scale)) return;
    // Non-finite scales are ignored; others are clamped, so 20 becomes 16 and 0 becomes 0.25.
    Change(fContentScale, std::clamp(scale, 0.25, 16.0));
}

void TNumLab::Render() {
    const QSize size = DesignSize();
    const int w = size.width(), h = size.height();
    // The scale and size are set before the early return, so the bitmap follows the control even
    // when there is nothing to draw.
    fBuffer.SetScale(RenderScale());
    fBuffer.SetSize(w, h);
    fStale = false;
    if (w <= 0 || h <= 0) return;
    TCanvas& c = fBuffer.Canvas();
    if (fFontChanged) {
        c.SetFont(fFont);
        fClip.Canvas().SetFont(fFont);
        fFontChanged = false;
    }
    c.SetPenMode(pmCopy);
    c.SetPenStyle(psSolid);
    c.SetPenWidth(1);
    c.SetBrushStyle(bsSolid);

    c.SetPenColor(fColorOutBakG);
    c.SetBrushColor(fColorOutBakG);
    c.Rectangle(0, 0, w, h);

    const int ls = fLeftSpace, lw = fLabelWidth;
    // Centres the test text's height. With h 28 and a text height of 16, ty is 6; with h 11 it is
    // -5/2 = -2.
    const int ty = (h - c.TextHeight(kHeightTestText)) / 2; // C++ division truncates like div

    // Left and right texts, not clipped.
    c.Font().SetColor(fColorOutText);
    if (!fLeftText.isEmpty()) {
        const int wl = c.TextWidth(fLeftText);
        // Left-justified text starts 7 pixels in. Right-justified text ends 5 pixels before the
        // value box: with ls 35 and wl 20, x is 10. Centred text sits in the space 0..ls.
        int x = 7;
        if (fLeftTextAlignment == taRightJustify)
            x = ls - wl - 5;
        else if (fLeftTextAlignment == taCenter)
            x = (ls - wl) / 2;
        c.TextOut(x, ty, fLeftText);
    }
    if (!fRightText.isEmpty()) {
        const int wr = c.TextWidth(fRightText);
        // Right text starts by default 7 pixels after the box's right edge ls + lw.
        // Right-justified, it ends 6 pixels from the control's edge. Centred, it sits in the space
        // to the right of the box: with w 160, ls 35, lw 80 and wr 25, x is 10 + 116 = 126.
        int x = ls + lw + 7;
        if (fRightTextAlignment == taRightJustify)
            x = w - wr - 6;
        else if (fRightTextAlignment == taCenter)
            x = (w - ls - lw - wr) / 2 + ls + lw + 1;
        c.TextOut(x, ty, fRightText);
    }

    DrawFrame(c, ls, lw, h);
    // Cleared first so that an Empty read-out reports no number; NoticeLineChange runs last so
    // that it sees the final line.
    fShownValue.clear();
    if (!fEmpty) DrawValue(c, ls, lw, h, ty);
    NoticeLineChange();
}

void TNumLab::DrawFrame(TCanvas& c, int ls, int lw, int h) {
    // With fsNone the outline takes the box's own background colour and does not show. The box
    // spans ls..ls+lw+2.
    c.SetPenColor(fFrameStyle == fsNone       ? fColorLabBakG
                  : fFrameStyle == fsEmbossed ? fColorHighlight
                                              : fColorShadow);
    c.SetBrushColor(fColorLabBakG);
    if (fFrameStyle == fsNone || fFrameStyle == fsSimple) {
        c.Rectangle(ls, 0, ls + lw + 2, h);
        return;
    }
    // The bevelled styles end their rectangle one pixel higher, leaving the bottom row to the
    // lower bevel line.
    c.Rectangle(ls, 0, ls + lw + 2, h - 1);
    // Raised reverses the lowered colours. Embossed and engraved give both lines one colour,
    // opposite to the rectangle's outline colour.
    TColor upperLeft = fColorDark, lowerRight = fColorHighlight; // fsLowered
    switch (fFrameStyle) {
    case fsRaised:
        upperLeft = fColorHighlight;
        lowerRight = fColorDark;
        break;
    case fsEmbossed:
        upperLeft = lowerRight = fColorShadow;
        break;
    case fsEngraved:
        upperLeft = lowerRight = fColorHighlight;
        break;
    default:
        break;
    }
    // Lines leave out their end pixel.
    c.SetPenColor(upperLeft);
    // Upper-left lines: up the left side at ls + 1, then along the top at y 1. Lower-right lines:
    // along the bottom at h - 1, then up the right side at ls + lw + 2.
    c.MoveTo(ls + 1, h - 3);
    c.LineTo(ls + 1, 1);
    c.LineTo(ls + lw + 1, 1);
    c.SetPenColor(lowerRight);
    c.MoveTo(ls + 1, h - 1);
    c.LineTo(ls + lw + 2, h - 1);
    c.LineTo(ls + lw + 2, 0);
}

void TNumLab::DrawValue(TCanvas& c, int ls, int lw, int h, int ty) {
    const std::optional<QString> formatted = FormatDisplayValue(fValue, fOptions);
    // A value out of range shows the overflow indicator. OnBeforeDisplay sees either text and may
    // replace it.
    QString s = formatted ? *formatted : fOverflowIndicator;
    if (OnBeforeDisplay) OnBeforeDisplay(this, s);
    int ws = c.TextWidth(s);
    // The state text is shown however wide it is.
    if (ws > lw - 6 && fOptions.DisplayType != dtState) {
        s = fOverflowIndicator;
        ws = c.TextWidth(s);
    }
    // With ls 35, lw 80 and a text 40 wide, centring gives x 57. Left alignment starts 4 pixels
    // into the box; right alignment ends 2 pixels before ls + lw.
    int x = ls + 2 + (lw - ws) / 2; // taCenter
    if (fAlignment == taLeftJustify)
        x = ls + 4;
    else if (fAlignment == taRightJustify)
        x = ls + lw - 2 - ws;

    // The text is clipped to (ls + 3, 2)..(ls + lw - 2, h - 4), which is filled first: it is
    // drawn into a bitmap of exactly that rectangle and copied into place.
    fShownValue = s;
    const int left = ls + 3, top = 2;
    const int cw = lw - 4, ch = h - 5;
    // fShownValue is already set, so a box too small to draw in (lw ≤ 4 or h ≤ 5) still reports
    // its text to screen readers.
    if (cw <= 0 || ch <= 0) return;
    // Lined up with the control's picture, so that its pixels are copied as they are.
    fClip.SetScale(c.Scale(), QPoint(left, top));
    fClip.SetSize(cw, ch);
    TCanvas& clip = fClip.Canvas();
    clip.SetBrushStyle(bsSolid);
    clip.SetBrushColor(fColorLabBakG);
    clip.FillRect(QRect(0, 0, cw, ch));
    clip.Font().SetColor(fColorLabText);
    // Moves the text's position into the clip bitmap's own origin.
    clip.TextOut(x - left, ty - top, s);
    c.DrawBitmap(left, top, fClip);
}

QString TNumLab::ShownLine() const {
    QStringList parts;
    // Empty parts are skipped, so no blanks double up: "f = " and "MHz" with no number give "f =
    // MHz".
    for (const QString& part : {fLeftText.trimmed(), fShownValue.trimmed(), fRightText.trimmed()})
        if (!part.isEmpty()) parts << part;
    return parts.join(QLatin1Char(' '));
}

void TNumLab::NoticeLineChange() {
    // Nothing listens while no screen reader is active, and a read-out not on the screen is
    // read when it is asked for: no timer, no notice.
    if (!QAccessible::isActive() || !isVisible()) return;
    // The throttle is made on first use. Its callback compares with fNoticedLine, so a repaint
    // that leaves the line unchanged sends nothing. NameChanged is sent because the accessible
    // name is this line.
    if (!fLineNotice)
        fLineNotice = std::make_unique<TNotifyThrottle>(kAccessibleNoticeMs, [this] {
            const QString line = ShownLine();
            if (line == fNoticedLine) return;
            fNoticedLine = line;
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        });
    fLineNotice->Request();
}

void TNumLab::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Drawn for the surface the picture goes to: the screen, or for an image of another
    // resolution (a picture of the window) that image alone.
    const QPaintDevice* surface = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const double dpr = surface ? surface->devicePixelRatioF() : devicePixelRatioF();
    const bool foreign = dpr != devicePixelRatioF();
    // Render and RenderScale then produce pixels for that surface. They switch back after drawing.
    if (foreign) fPaintRatio = dpr;
    const QSize size = DesignSize();
    // Draws again after a skipped paint, or when the bitmap no longer fits the designed size or
    // the current scale, for example after moving to a screen with another pixel ratio.
    if (fStale || fBuffer.Width() != size.width() || fBuffer.Height() != size.height() ||
        fBuffer.Scale() != RenderScale())
        Render();
    if (RenderScale() == 1 && fContentScale == 1) {
        // At scale 1 only the exposed rectangle is copied.
        p.drawImage(event->rect(), fBuffer.Image(), event->rect());
    } else if (const QImage& image = fBuffer.Image(); !image.isNull()) {
        // The picture holds the surface's own pixels: drawn at its pixel ratio, one to one.
        QImage view(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                    image.format());
        view.setDevicePixelRatio(dpr);
        p.drawImage(QPointF(0, 0), view);
    }
    if (foreign) {
        // The picture is the screen's again.
        fPaintRatio = 0;
        // Draws again for the screen, so the buffer matches the screen for the following paints
        // and for Image().
        Render();
    }
}

void TNumLab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The buffer follows the new size.
    Paint();
}

void TNumLab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Catches up on a paint skipped while the control was hidden.
    if (fStale) Paint();
}

void TNumLab::mousePressEvent(QMouseEvent* event) {
    // Only a left press can lead to a click, and the event positions are cut to whole control
    // pixels.
    fPressed = event->button() == Qt::LeftButton;
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), int(event->position().x()),
                    int(event->position().y()));
}

void TNumLab::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left press followed by a left release inside the control. OnMouseUp is
    // called before OnClick.
    const bool click = fPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    fPressed = false;
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), int(event->position().x()),
                  int(event->position().y()));
    if (click && OnClick) OnClick(this);
}

void TNumLab::mouseDoubleClickEvent(QMouseEvent* event) {
    // Because this is overridden, the second press of a double click never reaches
    // mousePressEvent, so its release raises no second OnClick.
    if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
}

void TNumLab::mouseMoveEvent(QMouseEvent* event) {
    // The mouse tracking set in the constructor makes this fire even with no button pressed.
    if (OnMouseMove)
        OnMouseMove(this, event->modifiers(), int(event->position().x()),
                    int(event->position().y()));
}
