#pragma once
// TRChart: a chart control that keeps a display list of drawing items in data coordinates and
// renders it through up to 16 layers of axes.
//
// The drawing calls (MoveTo, DrawTo, Line, ...) only append items; the list is rendered as a
// whole whenever the chart paints, so a resized, zoomed or panned chart redraws without help
// from the application. Several charts can show one list (UseDataOf).
//
// Painting is synchronous: Paint composes the picture off-screen and copies it into the chart's
// screen image, which the widget's paintEvent only blits. A chart counts as visible unless it has
// been hidden explicitly (hide(), setVisible(false)), so charts render headless and off-screen.
//
// The chart's parts: the 16 layers of axes with the mapping between data and pixels are its
// TAxisSet (AxisSet.h), what the mouse does is its TChartMouse (ChartMouse.h), and the renderer
// (ItemRenderer.h) draws the items. TRChart's own code lies in RChart*.cpp by concern: display
// list, sharing, geometry and layout, painting (with the paint lock), input, accessibility.

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Component.h"
#include "platform/Font.h"
#include "platform/NotifyThrottle.h"
#include "rchart/AxisSet.h"
#include "rchart/BakGndImg.h"
#include "rchart/ChartItem.h"
#include "rchart/ChartLayouts.h"
#include "rchart/ChartMapping.h"
#include "rchart/ChartMouse.h"
#include "rchart/ChartTypes.h"
#include "rchart/DisplayList.h"
#include "rchart/ItemRenderer.h"
#include "rchart/JointLayers.h"
#include "rchart/ScaleProps.h"
#include "rchart/TextLabel.h"
#include "scale/ScaleTypes.h"
#include "zolbase/CrossHair.h"
#include "zolbase/ZolTypes.h"

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <array>
#include <bitset>
#include <memory>

class TScale;

using TKeyEvent = std::function<void(QObject* Sender, int Key, Qt::KeyboardModifiers Shift)>;

class TRChart : public QWidget, public TComponent {
    Q_OBJECT
    // Published properties in the order stored layouts list them.
    Q_PROPERTY(int AllocSize READ AllocSize WRITE SetAllocSize)
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE SetAutoRedraw)
    Q_PROPERTY(int LRim READ LRim WRITE SetLRim)
    Q_PROPERTY(int RRim READ RRim WRITE SetRRim)
    Q_PROPERTY(int TRim READ TRim WRITE SetTRim)
    Q_PROPERTY(int BRim READ BRim WRITE SetBRim)
    Q_PROPERTY(TBakGndImg* BackGroundImg READ BackGroundImgObject)
    Q_PROPERTY(int ClassDefault READ ClassDefault WRITE SetClassDefault)
    Q_PROPERTY(GridStyleType GridStyle READ GridStyle WRITE SetGridStyle)
    Q_PROPERTY(double GridDx READ GridDx WRITE SetGridDx)
    Q_PROPERTY(double GridDy READ GridDy WRITE SetGridDy)
    Q_PROPERTY(bool Isometric READ Isometric WRITE SetIsometric)
    Q_PROPERTY(TColor DataColor READ DataColor WRITE SetDataColor)
    Q_PROPERTY(TPenStyle PenStyle READ PenStyle WRITE SetPenStyle)
    Q_PROPERTY(TColor ChartFrameColor READ ChartFrameColor WRITE SetChartFrameColor)
    Q_PROPERTY(TColor FillColor READ FillColor WRITE SetFillColor)
    Q_PROPERTY(TColor ChartColor READ ChartColor WRITE SetChartColor)
    Q_PROPERTY(TColor WindColor READ WindColor WRITE SetWindColor)
    Q_PROPERTY(TColor GridColor READ GridColor WRITE SetGridColor)
    Q_PROPERTY(TJointLayers* JointLayers READ JointLayersObject)
    Q_PROPERTY(int LineWidth READ LineWidth WRITE SetLineWidth)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int CaptionPosX READ CaptionPosX WRITE SetCaptionPosX)
    Q_PROPERTY(int CaptionPosY READ CaptionPosY WRITE SetCaptionPosY)
    Q_PROPERTY(TAlignment CaptionAlignment READ CaptionAlignment WRITE SetCaptionAlignment)
    Q_PROPERTY(
        TCaptionAnchorHoriz CaptionAnchorHoriz READ CaptionAnchorHoriz WRITE SetCaptionAnchorHoriz)
    Q_PROPERTY(
        TCaptionAnchorVert CaptionAnchorVert READ CaptionAnchorVert WRITE SetCaptionAnchorVert)
    Q_PROPERTY(TCrossHair* CrossHair1 READ CrossHair1)
    Q_PROPERTY(TCrossHair* CrossHair2 READ CrossHair2)
    Q_PROPERTY(TCrossHair* CrossHair3 READ CrossHair3)
    Q_PROPERTY(TCrossHair* CrossHair4 READ CrossHair4)
    Q_PROPERTY(TMouseActMode MouseAction READ MouseAction WRITE SetMouseAction)
    Q_PROPERTY(bool MouseCursorFixed READ MouseCursorFixed WRITE SetMouseCursorFixed)
    Q_PROPERTY(TScalePropsHoriz* Scale1X READ Scale1X)
    Q_PROPERTY(TScalePropsVert* Scale1Y READ Scale1Y)
    Q_PROPERTY(TScalePropsHoriz* Scale2X READ Scale2X)
    Q_PROPERTY(TScalePropsVert* Scale2Y READ Scale2Y)
    Q_PROPERTY(TScalePropsHoriz* Scale3X READ Scale3X)
    Q_PROPERTY(TScalePropsVert* Scale3Y READ Scale3Y)
    Q_PROPERTY(TScalePropsHoriz* Scale4X READ Scale4X)
    Q_PROPERTY(TScalePropsVert* Scale4Y READ Scale4Y)
    Q_PROPERTY(int ShadowWidth READ ShadowWidth WRITE SetShadowWidth)
    Q_PROPERTY(TShadowStyle ShadowStyle READ ShadowStyle WRITE SetShadowStyle)
    Q_PROPERTY(TColor ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(TColor ShadowBakColor READ ShadowBakColor WRITE SetShadowBakColor)
    Q_PROPERTY(TRChart* UseDataOf READ UseDataOf WRITE SetUseDataOf)
    Q_PROPERTY(TFontStyles TextFontStyle READ TextFontStyle WRITE SetTextFontStyle)
    Q_PROPERTY(TTextBkg TextBkStyle READ TextBkStyle WRITE SetTextBkStyle)
    Q_PROPERTY(TColor TextBkColor READ TextBkColor WRITE SetTextBkColor)
    Q_PROPERTY(TAlignment TextAlignment READ TextAlignment WRITE SetTextAlignment)
    Q_PROPERTY(TrcLayout StandardLayout READ StandardLayout WRITE SetStandardLayout STORED false)

public:
    static constexpr int kMaxLayers = TAxisSet::kLayers;
    static constexpr int kMaxClients = 4;
    // Rims are limited to -kMaxRim..kMaxRim pixels.
    static constexpr int kMaxRim = 10000;

    explicit TRChart(QWidget* parent = nullptr);
    ~TRChart() override;

    // --- Adding state (read when an item is added; plain stores, no repaint) ---
    TColor DataColor() const { return fDataColor; }
    void SetDataColor(TColor c) { fDataColor = c; }
    TColor FillColor() const { return fFillColor; }
    void SetFillColor(TColor c) { fFillColor = c; }
    TPenStyle PenStyle() const { return fPenStyle; }
    void SetPenStyle(TPenStyle s) { fPenStyle = s; }
    int LineWidth() const { return fLineWidth; }
    // Pen width in pixels, a byte: limited to 0..255.
    void SetLineWidth(int w) { fLineWidth = std::uint8_t(std::clamp(w, 0, 255)); }
    int ClassDefault() const { return fClassDefault; }
    // 0..254 are stored; 255 and values outside a byte are ignored.
    void SetClassDefault(int c);
    int AllocSize() const { return fAllocSize; }
    // 1..1000000 are stored; other values are ignored.
    void SetAllocSize(int n);
    bool AutoRedraw() const { return fAutoRedraw; }
    void SetAutoRedraw(bool b) { fAutoRedraw = b; }

    // Layer (1..16) of the items added next; also the layer of the grid and of the mouse
    // position read-out. Values outside 1..16 are ignored.
    int CurrentLayer() const { return fCurrentLayer; }
    void SetCurrentLayer(int layer);
    // Visibility of item classes (0..255) and layers (1..16) for rendering. Stored only: the
    // change shows at the next paint. Indices out of range are ignored (reads give false).
    bool ClassVisible(int cls) const;
    void SetClassVisible(int cls, bool visible);
    bool LayerVisible(int layer) const;
    void SetLayerVisible(int layer, bool visible);

    // --- Adding items (no drawing; call ShowItems when a batch is complete) ---
    void MoveTo(double x, double y);
    void DrawTo(double x, double y);
    void Line(double x1, double y1, double x2, double y2);
    // Marker number markType (0..47 shapes, 48 and above the font character) at (x, y).
    void MarkAt(double x, double y, int markType);
    // Rectangle with opposite corners (x1, y1), (x2, y2): outline DataColor, fill FillColor,
    // or the outline alone when transparent.
    void Rectangle(double x1, double y1, double x2, double y2, bool transparent = false);
    // Filled box (FillColor) with a 3-D frame of two colours.
    void Box(double x1, double y1, double x2, double y2, TFrameStyle frameStyle, TColor frameColorA,
             TColor frameColorB);
    // Front face (x1, y1)-(x2, y2) with a top and side face depth pixels deep, receding at
    // angle degrees (0..180; above 90 the side face is on the left).
    void Bar3D(double x1, double y1, double x2, double y2, int depth, int angle = 45);
    // Text vertically centred on (x, y), placed by TextAlignment; at most 17 characters are
    // kept (Windows-1252). size is the character height in pixels.
    void Text(double x, double y, const QString& text, int size = 13);
    // Ellipse with centre (xc, yc) and semi-axes rx, ry in data units.
    void Ellipse(double xc, double yc, double rx, double ry, bool transparent = false);
    // Pen moves and draws by pixel offsets from the current pen position.
    void MoveRel(double dx, double dy);
    void DrawRel(double dx, double dy);
    // Arrow from the tail (x1, y1) to the head (x2, y2); headSize is the barb length in pixels
    // (0: no head); openHead draws the barbs as two lines instead of a filled triangle.
    void Arrow(double x1, double y1, double x2, double y2, int headSize = 10,
               bool openHead = false);
    // count items of one kind at once, as count calls of the kind's operation append them: in the
    // adding state's attributes, their points written by place(i, item) for i = 0 .. count - 1
    // (X1, Y1 and, for two-point kinds, X2, Y2). For the thousands of points of one curve.
    template <class TPlace> void AddItems(TItemKind kind, int count, TPlace&& place) {
        if (count <= 0) return;
        const TChartItem prototype = NewItemPrototype(kind);
        TChartItem* items = fList.AppendMany(count, fAllocSize);
        for (int i = 0; i < count; ++i) {
            items[i] = prototype;
            place(i, items[i]);
        }
        PropagateItems();
    }

    // --- Reading the list back ---
    int ItemCount() const { return fList.Count(); }
    int ItemCapacity() const { return fList.Capacity(); }
    // A copy of item index (0-based); an ikEmpty item for an index outside the list.
    TChartItem Item(int index) const;
    // Text of the ikText item at index (empty for other items).
    QString ItemText(int index) const;
    const TDisplayList& DisplayList() const { return fList; }

    // Empties the list of this chart and of every chart sharing it; redraws only the chart-area
    // buffer, nothing reaches the screen.
    void ClearItems();
    // Makes the items added since the last paint visible (and asks the sharing group to repaint).
    void ShowItems();
    // Hands this chart's array and count to every chart of its sharing group. Called for every
    // appended item: a chart that shares with no one returns at once.
    void PropagateItems() {
        if (fUseDataOf || fNumClients > 0) PropagateToGroup();
    }

    // --- Data sharing ---
    TRChart* UseDataOf() const { return fUseDataOf; }
    // Joins the group of chart (its owner, if chart is itself a client) or, with nullptr,
    // leaves the group; refusals are shown in an information dialogue and change nothing.
    void SetUseDataOf(TRChart* chart);
    int ClientCount() const { return fNumClients; }
    TRChart* Client(int n) const { return n >= 0 && n < fNumClients ? fClients[n] : nullptr; }

    // --- Geometry (rims in pixels; the plot area lies between them) ---
    int LRim() const { return fLRim; }
    void SetLRim(int v);
    int RRim() const { return fRRim; }
    void SetRRim(int v);
    int TRim() const { return fTRim; }
    void SetTRim(int v);
    int BRim() const { return fBRim; }
    void SetBRim(int v);
    // A shadow strip at the right and bottom, clamped to 0..32.
    int ShadowWidth() const { return fShadowWidth; }
    void SetShadowWidth(int v);
    // Keeps one data unit equally long on both axes by adjusting each layer's y range.
    bool Isometric() const { return fAxes->Isometric(); }
    void SetIsometric(bool v);
    TrcLayout StandardLayout() const { return fStandardLayout; }
    void SetStandardLayout(TrcLayout v);
    // New bounds, raised to at least (LRim + RRim + ShadowWidth + 80) x
    // (TRim + BRim + ShadowWidth + 20); the axes follow and the chart repaints.
    void SetBounds(int left, int top, int width, int height);
    TChartGeometry Geometry() const;

    // --- Content scale ---
    // The chart drawn this many times larger than designed (0.25..16; 1, the default, draws
    // the chart as designed): rims, fonts and lines grow with it, and every pixel coordinate of
    // the chart (rims, mapping, mouse positions, Geometry) counts in chart pixels, the control's
    // size divided by the scale.
    double ContentScale() const { return fContentScale; }
    void SetContentScale(double scale);
    // The control's size in chart pixels: its size at content scale 1.
    QSize ChartSize() const;
    // Image pixels per chart pixel: the content scale times the screen's device pixel ratio.
    // The buffers and the screen image hold that many pixels per chart pixel, so the chart is
    // drawn at the screen's resolution and nothing is enlarged afterwards.
    double RenderScale() const;
    // A position on the control (in its own coordinates) in chart pixels, and back.
    QPoint WidgetToChart(const QPointF& p) const;
    QPoint ChartToWidget(const QPoint& p) const;

    // --- Axes and layers (the chart's axis set, see AxisSet.h) ---
    TAxisSet& Axes() { return *fAxes; }
    const TAxisSet& Axes() const { return *fAxes; }
    TScalePropsHoriz* Scale1X() const { return fAxes->ScaleX(1); }
    TScalePropsHoriz* Scale2X() const { return fAxes->ScaleX(2); }
    TScalePropsHoriz* Scale3X() const { return fAxes->ScaleX(3); }
    TScalePropsHoriz* Scale4X() const { return fAxes->ScaleX(4); }
    TScalePropsVert* Scale1Y() const { return fAxes->ScaleY(1); }
    TScalePropsVert* Scale2Y() const { return fAxes->ScaleY(2); }
    TScalePropsVert* Scale3Y() const { return fAxes->ScaleY(3); }
    TScalePropsVert* Scale4Y() const { return fAxes->ScaleY(4); }
    // The axes and the internal axis engines of a layer; a layer outside 1..16 gives layer 1.
    TScalePropsHoriz* ScaleX(int layer) const { return fAxes->ScaleX(layer); }
    TScalePropsVert* ScaleY(int layer) const { return fAxes->ScaleY(layer); }
    TScale* EngineX(int layer) const { return fAxes->EngineX(layer); }
    TScale* EngineY(int layer) const { return fAxes->EngineY(layer); }
    TJointLayers& JointLayers() { return fAxes->JointLayers(); }
    TJointLayers* JointLayersObject() { return &fAxes->JointLayers(); }
    // Copies the tables of another object into the chart's own; then a repaint.
    void SetJointLayers(const TJointLayers& v);

    // Recomputes the mapping factors of all layers (skipped while loading).
    virtual void CalcScaling();
    // Data coordinates of a layer (1..16, else layer 1) to control pixels and back.
    void DataToPixel(int layer, double x, double y, int& px, int& py) const;
    void PixelToData(int layer, int px, int py, double& x, double& y) const;
    const TLayerScaling& Scaling(int layer) const { return fAxes->Scaling(layer); }
    // Copies an axis's settings into its engine and places the engine.
    void SyncScale(TScale* engine, TScaleProps* props) { fAxes->SyncScale(engine, props); }
    // All engines synchronised, every layer's range re-applied (joined layers follow), a paint.
    void RefreshScales();
    // One layer's ranges, taken as given (the caller keeps the spans non-zero).
    void ApplyLayerRange(int layer, double xl, double xh, double yl, double yh);
    // One layer's ranges and those of the layers joined to it (a joined axis keeps its range);
    // one paint.
    void SetLayerRange(int layer, double xl, double xh, double yl, double yh);

    // --- Appearance (a write repaints when AutoRedraw is set or the chart is being designed) ---
    GridStyleType GridStyle() const { return fGridStyle; }
    void SetGridStyle(GridStyleType v);
    // Grid steps; values below -3 are ignored (see the grid rules of the renderer).
    double GridDx() const { return fGridDx; }
    void SetGridDx(double v);
    double GridDy() const { return fGridDy; }
    void SetGridDy(double v);
    TColor GridColor() const { return fGridColor; }
    void SetGridColor(TColor v);
    TColor ChartFrameColor() const { return fChartFrameColor; }
    void SetChartFrameColor(TColor v);
    TColor ChartColor() const { return fChartColor; }
    void SetChartColor(TColor v);
    TColor WindColor() const { return fWindColor; }
    void SetWindColor(TColor v);
    QString Caption() const { return fCaption; }
    void SetCaption(const QString& v);
    int CaptionPosX() const { return fCaptionPosX; }
    void SetCaptionPosX(int v);
    int CaptionPosY() const { return fCaptionPosY; }
    void SetCaptionPosY(int v);
    TAlignment CaptionAlignment() const { return fCaptionAlignment; }
    void SetCaptionAlignment(TAlignment v);
    TCaptionAnchorHoriz CaptionAnchorHoriz() const { return fCaptionAnchorHoriz; }
    void SetCaptionAnchorHoriz(TCaptionAnchorHoriz v);
    TCaptionAnchorVert CaptionAnchorVert() const { return fCaptionAnchorVert; }
    void SetCaptionAnchorVert(TCaptionAnchorVert v);
    TShadowStyle ShadowStyle() const { return fShadowStyle; }
    void SetShadowStyle(TShadowStyle v);
    TColor ShadowColor() const { return fShadowColor; }
    void SetShadowColor(TColor v);
    TColor ShadowBakColor() const { return fShadowBakColor; }
    void SetShadowBakColor(TColor v);
    TFontStyles TextFontStyle() const { return fTextFontStyle; }
    void SetTextFontStyle(TFontStyles v);
    TTextBkg TextBkStyle() const { return fTextBkStyle; }
    void SetTextBkStyle(TTextBkg v);
    TColor TextBkColor() const { return fTextBkColor; }
    void SetTextBkColor(TColor v);
    TAlignment TextAlignment() const { return fTextAlignment; }
    void SetTextAlignment(TAlignment v);
    // The chart's font (caption, ikText face); SetFont copies another font's settings.
    TFont& Font() { return fFont; }
    void SetFont(const TFont& v);
    // What the mouse does (see ChartMouse.h); maNone only reports the position.
    TChartMouse& Mouse() { return fMouse; }
    const TChartMouse& Mouse() const { return fMouse; }
    TMouseActMode MouseAction() const { return fMouse.MouseAction(); }
    void SetMouseAction(TMouseActMode v) { fMouse.SetMouseAction(v); }
    bool MouseCursorFixed() const { return fMouse.MouseCursorFixed(); }
    void SetMouseCursorFixed(bool v) { fMouse.SetMouseCursorFixed(v); }

    // Sub-objects; their writes repaint.
    TBakGndImg& BackGroundImg() { return fBackGroundImg; }
    TBakGndImg* BackGroundImgObject() { return &fBackGroundImg; }
    void SetBackGroundImg(const TBakGndImg& v) { fBackGroundImg.Assign(v); }
    TCrossHair* CrossHair1() { return &fCrossHairs[0]; }
    TCrossHair* CrossHair2() { return &fCrossHairs[1]; }
    TCrossHair* CrossHair3() { return &fCrossHairs[2]; }
    TCrossHair* CrossHair4() { return &fCrossHairs[3]; }
    // Cross-hair n (1..4) or text label n (1..20); nullptr for other numbers.
    TCrossHair* CrossHair(int n) { return n >= 1 && n <= 4 ? &fCrossHairs[n - 1] : nullptr; }
    TTextLabel* TextLabel(int n) {
        return n >= 1 && n <= kChartTextLabels ? fTextLabels[n - 1].get() : nullptr;
    }

    // --- Events ---
    TMouseMoveInChartEvent OnMouseMoveInChart;
    TScaleTickDrawnEvent OnScaleTickDrawn;
    TRenderEvent OnBeforeRenderData;
    TRenderEvent OnDataRendered;
    TRenderEvent OnScalesRendered;
    TKeyEvent OnKeyDown;
    TNotifyEvent OnResize;
    TZoomPanEvent OnZoomPan;
    TCrossHairMoveEvent OnCrossHairMove;
    TTextLabelMoveEvent OnTextLabelMove;

    // --- Loading ---
    // Ends the loading phase (the axes check Logarithmic from then on), synchronises the
    // engines, computes the mapping and paints.
    void Loaded() override;

    // --- Painting ---
    // Visible unless explicitly hidden (see the header comment).
    bool ChartVisible() const;
    // While set, paint requests are ignored; clearing it (from set) paints. Set during
    // construction and, through TPaintLockGuard, around compound changes.
    bool PaintLocked() const { return fPaintLocked; }
    void SetPaintLocked(bool v);
    // Full composition into the buffers and the screen image (nothing while hidden, loading or
    // paint-locked).
    void Paint();
    // Window background, shadow, caption, the 32 axis engines, OnScalesRendered.
    void PaintWindow();
    // Resizes the chart-area buffer and fills it with the chart background.
    void PaintChartBackground();
    // Grid, items, text labels and frame into the chart-area buffer.
    void RenderItems();
    // Draws the cross-hairs into buffer (whose top-left lies at control pixel (x, y)) and copies
    // it to the screen image at (x, y).
    void DrawCrossHairsAndShow(int x, int y, TBitmap& buffer);
    TBitmap& WindowBuffer() { return fWindowBuffer; }
    // The chart-area buffer (with a background that ClearItems left pending painted first).
    TBitmap& DataBuffer() {
        if (fBackgroundPending) PaintChartBackground();
        return fDataBuffer;
    }
    // A repaint request from the sharing group or a property write: paints when AutoRedraw is
    // set or the chart is being designed.
    void RequestRepaint();
    // Number of full paints so far (a diagnostic, e.g. for tests).
    int PaintCount() const { return fPaintCount; }
    // Number of pictures (whole chart or chart area) copied to the screen image so far: each
    // replaces what was drawn straight onto the screen image (the zoom rectangle).
    int ShowCount() const { return fShowCount; }
    // The picture last copied to the screen, RenderScale image pixels per chart pixel.
    const QImage& ScreenImage() const { return fScreen; }

    // --- Keyboard focus and screen readers ---
    // While the chart has the keyboard focus, a dotted mark runs along the inside of its edge,
    // in the rims (see platform/FocusMark.h); ScreenImage and the chart area never hold it.
    QRect FocusMarkRect() const;
    // What the chart shows, in words, for screen readers (e.g. "Strongest line at 4 MHz"); the
    // chart's accessible name is its caption. Either a fixed text, or a source that is asked
    // each time a screen reader reads the description, so that a program that redraws on every
    // step of a drag computes the text only when someone listens; the source wins while set.
    // Screen readers are told of a change (a new text; with a source, every ShowItems or a call
    // of AccessibleDescriptionChanged) at most every kAccessibleNoticeMs, the latest one always
    // reaching them.
    QString AccessibleDescription() const;
    void SetAccessibleDescription(const QString& text);
    void SetAccessibleDescriptionSource(std::function<QString()> source);
    void AccessibleDescriptionChanged();
    static constexpr int kAccessibleNoticeMs = 500;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void PropagateToGroup();
    // Tells screen readers that the caption, the chart's accessible name, changed.
    void NoticeNameChanged();
    // Appends an item of the kind at the given points with the adding state's attributes.
    TChartItem& NewItem(TItemKind kind, double x1, double y1, double x2 = 0, double y2 = 0);
    // The item NewItem appends, at the points (0, 0), (0, 0).
    TChartItem NewItemPrototype(TItemKind kind) const;
    void TakeAddingState(TChartItem& item, TItemKind kind) const;
    void LeaveGroup();
    void RemoveClient(TRChart* client);
    bool CanPaint() const;
    // ShowItems with AutoRedraw: the chart area alone is redrawn and copied to the screen.
    void ShowChartArea();
    // After a write to an axis: RefreshScales, painting the chart area alone when the change
    // can show only there.
    void AxisChanged(bool plotAreaOnly);
    // Copies buffer to the screen image at (x, y).
    void ShowBuffer(int x, int y, TBitmap& buffer);
    // Gives both buffers the render scale (the chart-area buffer lies at (LRim, TRim)).
    void ApplyRenderScale();
    // The screen image's size in image pixels.
    QSize ScreenSize() const;
    // At content scale 1 on a surface of one pixel per pixel: the chart's pixels are the
    // control's, as designed.
    bool DrawnAsDesigned() const;
    void FillRenderContext();
    // Draws the outline of the rectangle with corners (x1, y1), (x2, y2) in exclusive-or mode
    // straight onto the screen image (drawing it again restores the pixels): the zoom rectangle.
    void XorRectangle(int x1, int y1, int x2, int y2);
    friend class TChartMouse;
    // After a rim or size change: the axis set's engines placed for the chart's size now.
    void PlaceEngines();
    void SizeChanged();
    void RimChanged();
    template <typename T> void StoreAndRepaint(T& field, const T& v) {
        if (field == v) return;
        field = v;
        RequestRepaint();
    }

    // Display list and adding state
    TDisplayList fList;
    TColor fDataColor = clBlack;
    TColor fFillColor = clSilver;
    TPenStyle fPenStyle = psSolid;
    std::uint8_t fLineWidth = 1;
    std::uint8_t fClassDefault = 0;
    int fCurrentLayer = 1;
    std::bitset<256> fClassVisible;
    std::bitset<kMaxLayers> fLayerVisible;
    int fAllocSize = 1000;
    bool fAutoRedraw = true;

    // Sharing
    TRChart* fUseDataOf = nullptr;
    std::array<TRChart*, kMaxClients> fClients{};
    int fNumClients = 0;

    // Geometry and axes
    int fLRim = 50, fRRim = 10, fTRim = 16, fBRim = 32;
    int fShadowWidth = 0;
    TrcLayout fStandardLayout = rcl_X1Bottom_Y1Left;
    double fContentScale = 1;
    // The pixel ratio of a surface other than the screen while the chart paints into it.
    double fPaintRatio = 0;
    QSize fPlacedSize; // control size the engines and the mapping were last placed for
    std::unique_ptr<TAxisSet> fAxes;

    // Appearance
    GridStyleType fGridStyle = gsNone;
    double fGridDx = 0, fGridDy = 0;
    TColor fGridColor = clBlack;
    TColor fChartFrameColor = clBlack;
    TColor fChartColor = clWhite;
    TColor fWindColor = clBtnFace;
    QString fCaption;
    int fCaptionPosX = 0, fCaptionPosY = -16;
    TAlignment fCaptionAlignment = taRightJustify;
    TCaptionAnchorHoriz fCaptionAnchorHoriz = cahChartRight;
    TCaptionAnchorVert fCaptionAnchorVert = cavChartTop;
    TShadowStyle fShadowStyle = ssFlying;
    TColor fShadowColor = clGrayText;
    TColor fShadowBakColor = clBtnFace;
    TFontStyles fTextFontStyle = 0;
    TTextBkg fTextBkStyle = tbClear;
    TColor fTextBkColor = clWhite;
    TAlignment fTextAlignment = taCenter;
    TFont fFont;
    TChartMouse fMouse{*this};
    std::array<TCrossHair, 4> fCrossHairs;
    std::array<std::unique_ptr<TTextLabel>, kChartTextLabels> fTextLabels;
    TBakGndImg fBackGroundImg;

    // Painting
    TBitmap fWindowBuffer;
    TBitmap fDataBuffer;
    TBitmap fImageBuffer;
    TRenderContext fContext;
    QImage fScreen;
    bool fScreenValid = false;
    // ClearItems leaves the chart-area background to the next paint of the area, which draws it
    // anyway before anything reads the buffer.
    bool fBackgroundPending = false;
    int fPaintCount = 0;
    int fShowCount = 0;
    bool fPaintLocked = true;
    // What the paint requests made while paints were held ask for: the chart area alone, or the
    // whole chart (window, axes and chart area).
    enum class TPaintWish : std::uint8_t { None, ChartArea, Whole };
    TPaintWish fHeldWish = TPaintWish::None;
    friend class TPaintLockGuard;
    friend class TPaintHold;

    // Screen readers
    QString fAccessibleDescription;
    std::function<QString()> fAccessibleDescriptionSource;
    std::unique_ptr<TNotifyThrottle> fDescriptionNotice; // made when first needed
};

// Saves the chart's paint lock and sets it; restores it at the end of the scope (clearing it
// paints once). For compound changes that must paint once at the end.
class TPaintLockGuard {
public:
    explicit TPaintLockGuard(TRChart& chart);
    ~TPaintLockGuard();
    TPaintLockGuard(const TPaintLockGuard&) = delete;
    TPaintLockGuard& operator=(const TPaintLockGuard&) = delete;

private:
    TRChart& fChart;
    bool fSaved;
};

// Holds the chart's paints back for a compound change and, at the end of the scope, makes the
// one paint its requests asked for: the chart area alone when only the chart area was to be
// redrawn (ShowItems, a hidden axis's new range), otherwise the whole chart; none when nothing
// asked to paint. Inside another hold or lock the requests pass on to that one.
class TPaintHold {
public:
    explicit TPaintHold(TRChart& chart);
    ~TPaintHold();
    TPaintHold(const TPaintHold&) = delete;
    TPaintHold& operator=(const TPaintHold&) = delete;

private:
    TRChart& fChart;
    bool fSaved;
};
