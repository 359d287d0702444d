#pragma once
// TNumLab: a numeric read-out. It shows one number in a framed value box, with a fixed text to
// its left ("f(sample) = ") and a unit text to its right ("MHz"). The number is formatted by
// FormatDisplayValue; a number that does not fit the box shows the overflow indicator.
//
// The control paints into an off-screen bitmap of its own size and the paint event only copies
// that bitmap to the screen, so a value that changes on every scroll-bar step never flickers.
// Every effective property change repaints the bitmap at once.

#include "numlab/DisplayFormat.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Component.h"
#include "platform/Font.h"
#include "platform/NotifyThrottle.h"
#include "zolbase/ZolTypes.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

// Called just before the number's text is measured and drawn; may change the text.
using TBeforeDisplayEvent = std::function<void(QObject* Sender, QString& Text)>;

class TNumLab : public QWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(TDisplay DisplayType READ DisplayType WRITE SetDisplayType)
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_PROPERTY(bool Empty READ Empty WRITE SetEmpty)
    Q_PROPERTY(bool Comma READ Comma WRITE SetComma)
    Q_PROPERTY(bool ForcePlusSign READ ForcePlusSign WRITE SetForcePlusSign)
    Q_PROPERTY(QString DTFormat READ DTFormat WRITE SetDTFormat)
    Q_PROPERTY(QString StateText READ StateText WRITE SetStateText)
    Q_PROPERTY(QString OverflowIndicator READ OverflowIndicator WRITE SetOverflowIndicator)
    Q_PROPERTY(QString LeftText READ LeftText WRITE SetLeftText)
    Q_PROPERTY(QString RightText READ RightText WRITE SetRightText)
    Q_PROPERTY(int LeftSpace READ LeftSpace WRITE SetLeftSpace)
    Q_PROPERTY(int LabelWidth READ LabelWidth WRITE SetLabelWidth)
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(TAlignment LeftTextAlignment READ LeftTextAlignment WRITE SetLeftTextAlignment)
    Q_PROPERTY(TAlignment RightTextAlignment READ RightTextAlignment WRITE SetRightTextAlignment)
    Q_PROPERTY(TFrameStyle FrameStyle READ FrameStyle WRITE SetFrameStyle)
    Q_PROPERTY(TColorScheme ColorScheme READ ColorScheme WRITE SetColorScheme)
    Q_PROPERTY(TColor ColorLabBakG READ ColorLabBakG WRITE SetColorLabBakG)
    Q_PROPERTY(TColor ColorLabText READ ColorLabText WRITE SetColorLabText)
    Q_PROPERTY(TColor ColorOutBakG READ ColorOutBakG WRITE SetColorOutBakG)
    Q_PROPERTY(TColor ColorOutText READ ColorOutText WRITE SetColorOutText)

public:
    explicit TNumLab(QWidget* parent = nullptr);
    ~TNumLab() override;

    double Value() const { return fValue; }
    void SetValue(double value);
    TDisplay DisplayType() const { return fOptions.DisplayType; }
    void SetDisplayType(TDisplay type);
    // Digits; what they count depends on the display type. Negative values are ignored and
    // values above 15 are stored as 15.
    int Precision() const { return fOptions.Precision; }
    void SetPrecision(int precision);
    // True: the value box stays empty (and OnBeforeDisplay is not called).
    bool Empty() const { return fEmpty; }
    void SetEmpty(bool empty);
    bool Comma() const { return fOptions.Comma; }
    void SetComma(bool comma);
    bool ForcePlusSign() const { return fOptions.ForcePlusSign; }
    void SetForcePlusSign(bool force);
    QString DTFormat() const { return fOptions.DTFormat; }
    void SetDTFormat(const QString& format);
    QString StateText() const { return fOptions.StateText; }
    void SetStateText(const QString& text);
    QString OverflowIndicator() const { return fOverflowIndicator; }
    void SetOverflowIndicator(const QString& text);
    QString LeftText() const { return fLeftText; }
    void SetLeftText(const QString& text);
    QString RightText() const { return fRightText; }
    void SetRightText(const QString& text);
    // Where the value box begins; negative values are ignored, larger ones than the control's
    // width are cut to the width.
    int LeftSpace() const { return fLeftSpace; }
    void SetLeftSpace(int space);
    // Width of the value box; negative values are ignored.
    int LabelWidth() const { return fLabelWidth; }
    void SetLabelWidth(int width);
    TAlignment Alignment() const { return fAlignment; }
    void SetAlignment(TAlignment alignment);
    TAlignment LeftTextAlignment() const { return fLeftTextAlignment; }
    void SetLeftTextAlignment(TAlignment alignment);
    TAlignment RightTextAlignment() const { return fRightTextAlignment; }
    void SetRightTextAlignment(TAlignment alignment);
    TFrameStyle FrameStyle() const { return fFrameStyle; }
    void SetFrameStyle(TFrameStyle style);
    // Also sets the shadow and highlight colours of the frame.
    TColorScheme ColorScheme() const { return fColorScheme; }
    void SetColorScheme(TColorScheme scheme);
    TColor ColorLabBakG() const { return fColorLabBakG; }
    void SetColorLabBakG(TColor color);
    TColor ColorLabText() const { return fColorLabText; }
    void SetColorLabText(TColor color);
    TColor ColorOutBakG() const { return fColorOutBakG; }
    void SetColorOutBakG(TColor color);
    TColor ColorOutText() const { return fColorOutText; }
    void SetColorOutText(TColor color);

    // The font of all texts (default "MS Sans Serif", 13 pixels); changing it repaints.
    TFont& Font() { return fFont; }
    const TFont& Font() const { return fFont; }
    void SetFont(const TFont& font) { fFont = font; }

    TBeforeDisplayEvent OnBeforeDisplay;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    std::function<void(QObject*Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y)>
        OnMouseDown, OnMouseUp;
    std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;

    // Copies the appearance and the value of another read-out (not Comma, ForcePlusSign,
    // DTFormat, OnBeforeDisplay or the font) and repaints. Any other source raises EZOLError.
    void Assign(const QObject* source);
    // Makes a read-out destination assign from this one; any other destination raises EZOLError.
    void AssignTo(QObject* dest) const;

    // Draws the control into its off-screen bitmap and asks for the screen to be updated.
    // Nothing is drawn while loading or while the control is hidden (outside design mode).
    void Paint();
    // The painted picture, as the screen shows it (RenderScale image pixels per pixel).
    const QImage& Image() { return fBuffer.Image(); }
    // The number's text as last painted: the formatted value after OnBeforeDisplay, or the
    // overflow indicator; empty while Empty is set.
    QString ShownValue() const { return fShownValue; }
    // The whole line as shown, for screen readers: left text, number and right text, each
    // without its outer blanks, joined by single blanks ("f(sample) = 100.00 MHz").
    QString ShownLine() const;
    // Screen readers are told of a changed line at most this often; the latest change always
    // reaches them.
    static constexpr int kAccessibleNoticeMs = 500;

    // The read-out drawn this many times larger than designed (0.25..16, default 1): its
    // texts, frame and spaces grow with it, and its pixel properties (LeftSpace, LabelWidth)
    // count in pixels of the designed size, the control's size divided by the scale. (The
    // mouse events' positions stay in the control's own pixels.)
    double ContentScale() const { return fContentScale; }
    void SetContentScale(double scale);
    // Image pixels per designed pixel: the content scale times the screen's device pixel
    // ratio; the picture is drawn at that resolution, so the screen shows it unstretched.
    double RenderScale() const;

    void Loaded() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    template <typename T> void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Paint();
    }
    bool Hidden() const;
    void Render();
    // The control's size in designed pixels.
    QSize DesignSize() const;
    void DrawFrame(TCanvas& c, int ls, int lw, int h);
    void DrawValue(TCanvas& c, int ls, int lw, int h, int ty);
    void NoticeLineChange();

    double fValue = 0;
    TDisplayOptions fOptions; // display type, precision, separator, sign, DTFormat, StateText
    bool fEmpty = false;
    QString fOverflowIndicator = QStringLiteral("*********");
    QString fLeftText;
    QString fRightText;
    int fLeftSpace = 35;
    int fLabelWidth = 80;
    TAlignment fAlignment = taCenter;
    TAlignment fLeftTextAlignment = taRightJustify;
    TAlignment fRightTextAlignment = taLeftJustify;
    TFrameStyle fFrameStyle = fsLowered;
    TColorScheme fColorScheme = csBWG;
    TColor fColorLabBakG = clBtnFace;
    TColor fColorLabText = clBlack;
    TColor fColorOutBakG = clBtnFace;
    TColor fColorOutText = clBlack;
    // Frame colours set by the colour scheme; dark is always black.
    TColor fColorDark = clBlack;
    TColor fColorShadow = clGray;
    TColor fColorHighlight = clWhite;

    TFont fFont;
    bool fFontChanged = true; // the canvases still draw with an older font
    TBitmap fBuffer;          // the whole control
    TBitmap fClip;            // the number's clip rectangle inside the value box
    bool fStale = true;       // a paint was skipped while hidden
    double fContentScale = 1;
    // The pixel ratio of a surface other than the screen while the read-out paints into it.
    double fPaintRatio = 0;
    bool fPressed = false;
    QString fShownValue;
    QString fNoticedLine;                         // the line screen readers were last told of
    std::unique_ptr<TNotifyThrottle> fLineNotice; // made when first needed
};
