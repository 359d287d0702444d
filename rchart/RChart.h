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

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Component.h"
#include "rchart/ChartItem.h"
#include "rchart/DisplayList.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <bitset>

class TRChart : public QWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(int AllocSize READ AllocSize WRITE SetAllocSize)
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE SetAutoRedraw)
    Q_PROPERTY(int ClassDefault READ ClassDefault WRITE SetClassDefault)
    Q_PROPERTY(TColor DataColor READ DataColor WRITE SetDataColor)
    Q_PROPERTY(TPenStyle PenStyle READ PenStyle WRITE SetPenStyle)
    Q_PROPERTY(TColor FillColor READ FillColor WRITE SetFillColor)
    Q_PROPERTY(int LineWidth READ LineWidth WRITE SetLineWidth)
    Q_PROPERTY(TRChart* UseDataOf READ UseDataOf WRITE SetUseDataOf)

public:
    static constexpr int kMaxLayers = 16;
    static constexpr int kMaxClients = 4;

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
    // A byte: values outside 0..255 keep their low byte, as a byte property would.
    void SetLineWidth(int w) { fLineWidth = std::uint8_t(w); }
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
    // Hands this chart's array and count to every chart of its sharing group.
    void PropagateItems();

    // --- Data sharing ---
    TRChart* UseDataOf() const { return fUseDataOf; }
    // Joins the group of chart (its owner, if chart is itself a client) or, with nullptr,
    // leaves the group; refusals are shown in an information dialogue and change nothing.
    void SetUseDataOf(TRChart* chart);
    int ClientCount() const { return fNumClients; }
    TRChart* Client(int n) const { return n >= 0 && n < fNumClients ? fClients[n] : nullptr; }

    // --- Painting ---
    // Visible unless explicitly hidden (see the header comment).
    bool ChartVisible() const;
    // Full composition into the buffers and the screen image (nothing while hidden, loading or
    // paint-locked).
    void Paint();
    // A repaint request from the sharing group or a property write: paints when AutoRedraw is
    // set or the chart is being designed.
    void RequestRepaint();
    // Number of full paints so far (a diagnostic, e.g. for tests).
    int PaintCount() const { return fPaintCount; }
    // The picture last copied to the screen.
    const QImage& ScreenImage() const { return fScreen; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TChartItem& NewItem(TItemKind kind);
    void LeaveGroup();
    void RemoveClient(TRChart* client);
    bool CanPaint() const;
    void PaintChartBackground();
    // ShowItems with AutoRedraw: the chart area alone is redrawn and copied to the screen.
    void ShowChartArea();
    // Copies buffer to the screen image at (x, y).
    void ShowBuffer(int x, int y, TBitmap& buffer);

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

    // Painting
    TBitmap fDataBuffer;
    QImage fScreen;
    bool fScreenValid = false;
    int fPaintCount = 0;
    bool fPaintLocked = true;
};
