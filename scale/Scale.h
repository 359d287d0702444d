#pragma once
// TScale: an axis scale control, a baseline with ticks, labels and a caption, optionally on its
// own background with a 3-D frame. It is also the axis engine of the chart, which embeds one
// scale per axis, never shows it as a widget and makes it draw into the chart's buffer
// (SetSuspended, SetEmbedded, SetExternalCanvas, PaintNow).
//
// The tick choice, label texts and draw passes live in plain code (ScaleTransform, TickInterval,
// TickLabels, TickEngine, ScaleDraw); this class keeps the properties with their write rules and
// decides when and where to paint.
//
// A standalone scale paints into its own screen image (ARGB32 premultiplied, the widget's size,
// transparent where a transparent scale draws nothing); paintEvent only copies that image.

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Component.h"
#include "platform/Font.h"
#include "scale/ScaleSettings.h"
#include "scale/ScaleTransform.h"
#include "scale/ScaleTypes.h"
#include "scale/TickList.h"
#include "zolbase/DTLabel.h"
#include "zolbase/ZolTypes.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class TScale : public QWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int CaptionPosX READ CaptionPosX WRITE SetCaptionPosX)
    Q_PROPERTY(int CaptionPosY READ CaptionPosY WRITE SetCaptionPosY)
    Q_PROPERTY(TAlignment CaptionAlignment READ CaptionAlignment WRITE SetCaptionAlignment)
    Q_PROPERTY(TScaleUnitAnchor CaptionAnchor READ CaptionAnchor WRITE SetCaptionAnchor)
    Q_PROPERTY(TColor ColorBackGnd READ ColorBackGnd WRITE SetColorBackGnd)
    Q_PROPERTY(TColor ColorScale READ ColorScale WRITE SetColorScale)
    Q_PROPERTY(TColorScheme ColorScheme READ ColorScheme WRITE SetColorScheme)
    Q_PROPERTY(int DecPlaces READ DecPlaces WRITE SetDecPlaces)
    Q_PROPERTY(TFrameStyle FrameStyle READ FrameStyle WRITE SetFrameStyle)
    Q_PROPERTY(TFigType LabelType READ LabelType WRITE SetLabelType)
    Q_PROPERTY(bool Logarithmic READ Logarithmic WRITE SetLogarithmic)
    Q_PROPERTY(int MarginTop READ MarginTop WRITE SetMarginTop)
    Q_PROPERTY(int MarginBottom READ MarginBottom WRITE SetMarginBottom)
    Q_PROPERTY(int MarginLeft READ MarginLeft WRITE SetMarginLeft)
    Q_PROPERTY(int MarginRight READ MarginRight WRITE SetMarginRight)
    Q_PROPERTY(int MinTicks READ MinTicks WRITE SetMinTicks)
    Q_PROPERTY(int NumTicks READ NumTicks)
    Q_PROPERTY(double RangeLow READ RangeLow WRITE SetRangeLow)
    Q_PROPERTY(double RangeHigh READ RangeHigh WRITE SetRangeHigh)
    Q_PROPERTY(bool ShortTicks READ ShortTicks WRITE SetShortTicks)
    Q_PROPERTY(bool ShowBaseLine READ ShowBaseLine WRITE SetShowBaseLine)
    Q_PROPERTY(QString ScaleInscript READ ScaleInscript WRITE SetScaleInscript)
    Q_PROPERTY(TScaleType ScaleType READ ScaleType WRITE SetScaleType)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QString UserTickText READ UserTickText WRITE SetUserTickText)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
    explicit TScale(QWidget* owner = nullptr);
    ~TScale() override;

    // --- Published properties -------------------------------------------------------------
    QString Caption() const { return fSettings.Caption; }
    void SetCaption(const QString& v);
    int CaptionPosX() const { return fSettings.CaptionPosX; }
    void SetCaptionPosX(int v);
    int CaptionPosY() const { return fSettings.CaptionPosY; }
    void SetCaptionPosY(int v);
    TAlignment CaptionAlignment() const { return fSettings.CaptionAlignment; }
    void SetCaptionAlignment(TAlignment v);
    TScaleUnitAnchor CaptionAnchor() const { return fSettings.CaptionAnchor; }
    void SetCaptionAnchor(TScaleUnitAnchor v);
    TColor ColorBackGnd() const { return fColorBackGnd; }
    void SetColorBackGnd(TColor v);
    TColor ColorScale() const { return fColorScale; }
    void SetColorScale(TColor v);
    TColorScheme ColorScheme() const { return fColorScheme; }
    void SetColorScheme(TColorScheme v);
    // The scale's own date/time settings; SetDateFormat copies the given settings into it.
    TDTLabel& DateFormat() { return fDateFormat; }
    const TDTLabel& DateFormat() const { return fDateFormat; }
    void SetDateFormat(const TDTLabel& v);
    int DecPlaces() const { return fSettings.DecPlaces; }
    void SetDecPlaces(int v);
    // Label and caption font (a TFont of the library, not QWidget::font).
    TFont& Font() { return fFont; }
    const TFont& Font() const { return fFont; }
    void SetFont(const TFont& v);
    TFrameStyle FrameStyle() const { return fFrameStyle; }
    void SetFrameStyle(TFrameStyle v);
    TFigType LabelType() const { return fSettings.LabelType; }
    void SetLabelType(TFigType v);
    bool Logarithmic() const { return fSettings.Logarithmic; }
    void SetLogarithmic(bool v);
    int MarginTop() const { return fSettings.MarginTop; }
    void SetMarginTop(int v);
    int MarginBottom() const { return fSettings.MarginBottom; }
    void SetMarginBottom(int v);
    int MarginLeft() const { return fSettings.MarginLeft; }
    void SetMarginLeft(int v);
    int MarginRight() const { return fSettings.MarginRight; }
    void SetMarginRight(int v);
    int MinTicks() const { return fSettings.MinTicks; }
    void SetMinTicks(int v);
    int NumTicks() const { return fTicks.NumTicks(); }
    double RangeLow() const { return fSettings.RangeLow; }
    void SetRangeLow(double v);
    double RangeHigh() const { return fSettings.RangeHigh; }
    void SetRangeHigh(double v);
    bool ShortTicks() const { return fSettings.ShortTicks; }
    void SetShortTicks(bool v);
    bool ShowBaseLine() const { return fSettings.ShowBaseLine; }
    void SetShowBaseLine(bool v);
    QString ScaleInscript() const { return fSettings.ScaleInscript; }
    void SetScaleInscript(const QString& v);
    TScaleType ScaleType() const { return fSettings.ScaleType; }
    void SetScaleType(TScaleType v);
    bool Transparent() const { return fSettings.Transparent; }
    void SetTransparent(bool v);
    QString UserTickText() const { return fSettings.UserTickText; }
    void SetUserTickText(const QString& v);

    // The scale's own Visible flag. A hidden scale is not drawn (except at design time when it
    // is not embedded). For a standalone scale it also shows or hides the widget; an embedded
    // engine is never shown as a widget.
    bool Visible() const { return fVisible; }
    void SetVisible(bool v);
    void setVisible(bool visible) override;

    // --- Events ---------------------------------------------------------------------------
    TScaleTickDrawnEvent OnScaleTickDrawn;
    TScaleRenderedEvent OnBeforeScaleRendered;
    TScaleRenderedEvent OnAfterScaleRendered;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    std::function<void(QObject*Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y)>
        OnMouseDown, OnMouseUp;
    std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;
    // Fired before the context menu opens; a handler that sets Handled suppresses the default.
    std::function<void(QObject* Sender, QPoint MousePos, bool& Handled)> OnContextPopup;

    // --- Embedding ------------------------------------------------------------------------
    // While suspended, Paint draws nothing. Clearing the flag (from set) repaints.
    void SetSuspended(bool v);
    bool Suspended() const { return fSuspended; }
    // An embedded scale is a drawing engine: hidden, it is never drawn, and a property write on
    // a transparent embedded scale paints at once instead of invalidating.
    void SetEmbedded(bool v);
    bool Embedded() const { return fEmbedded; }
    // Paint draws on canvas (nullptr: the own screen image) with x added to the x coordinates of
    // vertical scales and y to the y coordinates of horizontal scales. The canvas must outlive
    // its use here (or be replaced first).
    void SetExternalCanvas(TCanvas* canvas, int x, int y);
    TCanvas* ExternalCanvas() const { return fExternalCanvas; }
    // Draws the scale now even if suspended (the suspension is restored afterwards).
    void PaintNow();

    // The n-th tick value of the last draw pass, n from 1; 0 outside 1..NumTicks.
    double TickPos(int n) const { return fTicks.TickPos(n); }

    // --- Control operations ---------------------------------------------------------------
    // New bounds; then the transform and a repaint.
    void SetBounds(int left, int top, int width, int height);
    // Draws the whole scale on its target (see SetExternalCanvas).
    void Paint();
    // Copies the settings of another TScale (not its font, geometry, rendering events or the
    // embedded flag) and repaints. Any other source raises EZOLScaleError.
    void Assign(const QObject* source);
    void AssignTo(QObject* dest) const;
    void Loaded() override;

    // --- Tick engine ----------------------------------------------------------------------
    void UpdateTransform();
    int ValueToPixel(double value) const;
    const TScaleTransform& Transform() const { return fTransform; }
    // One complete draw pass along the baseline y (horizontal) or x (vertical). The canvas
    // may be replaced by an OnScaleTickDrawn handler.
    void DrawHorizScale(TCanvas*& canvas, int y);
    void DrawVertScale(TCanvas*& canvas, int x);
    const TScaleSettings& Settings() const { return fSettings; }

    // The own screen image (for tests and for paintEvent), painted first when the scale has
    // been invalidated. It is allocated on first use, so an embedded engine drawing on an
    // external canvas never holds one.
    const QImage& ScreenImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Repaint rule of the property writes: Paint at once unless the scale is transparent and
    // not embedded, which is invalidated so that the background is redrawn first.
    void Repaint();
    void TransformAndRepaint();
    void SizeChanged();
    void EnsureScreenImage();
    void PaintOpaque(TCanvas& target, int x, int y);
    void PaintTransparent(TCanvas& target, int x, int y);
    void DrawBaseLine(TCanvas& canvas, int baseline);
    void DrawPass(TCanvas*& canvas, int baseline);
    int Baseline(int width, int height) const;
    // Copies date/time settings into the own object without a repaint per setting.
    void CopyDateFormat(const TDTLabel& source);

    TScaleSettings fSettings;
    TScaleTransform fTransform;
    TTickList fTicks;
    TFont fFont;
    TDTLabel fDateFormat;
    TColor fColorBackGnd = clBtnFace;
    TColor fColorScale = clBlack;
    TColorScheme fColorScheme = csBWG;
    TFrameStyle fFrameStyle = fsLowered;
    TColor fColorDark = clBlack;
    TColor fColorShadow = 0x808080;
    TColor fColorHighlight = 0xFFFFFF;
    bool fVisible = true;
    bool fLoaded = false;
    bool fSuspended = false;
    bool fEmbedded = false;
    bool fPaintPending = false; // invalidated: paintEvent repaints before it shows the image
    TCanvas* fExternalCanvas = nullptr;
    int fExternalX = 0;
    int fExternalY = 0;

    QImage fScreenImage;
    std::unique_ptr<TCanvas> fScreenCanvas;
    std::unique_ptr<TBitmap> fBuffer; // off-screen bitmap of an opaque scale, kept between paints
};
