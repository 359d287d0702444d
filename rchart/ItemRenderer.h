#pragma once
// Renders a chart's display list into the chart-area buffer: grid, items, text labels and the
// frame, with the render events at their fixed points. The renderer is plain code: the chart
// fills a TRenderContext with its state and calls RenderItems.
//
// Pixel coordinates in the chart-area canvas are control coordinates minus (LRim, TRim). Every
// mapped coordinate is limited to -30000..30000 first, so that far-away points still give lines
// in the right direction.

#include "ChartItem.h"
#include "ChartMapping.h"
#include "ChartTypes.h"

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Font.h"

#include <QObject>
#include <QPoint>
#include <array>
#include <vector>

class TTextLabel;

// Number of text labels of a chart (numbered 1..20).
constexpr int kChartTextLabels = 20;
// Longest polyline handed to the canvas in one call.
constexpr int kPolylineMax = 200;
// Mapped pixel coordinates are limited to this magnitude before drawing.
constexpr int kPixelLimit = 30000;

// Lets tests observe how runs of ikDrawTo items reach the canvas.
class TRenderRecorder {
public:
    virtual ~TRenderRecorder() = default;
    // One polyline drawn from a run of ikDrawTo items (chart-area pixel coordinates).
    virtual void Polyline(const QPoint* points, int count) = 0;
};

// Everything RenderItems reads from the chart. The chart may keep one as a member and refresh
// it before each pass (the tick vectors then keep their capacity).
struct TRenderContext {
    TChartGeometry Geometry;
    TLayerScalings Layers;              // layer n at index n - 1
    std::array<bool, 256> ClassVisible; // all set by default
    std::array<bool, kChartLayers> LayerVisible;

    TColor ChartColor = clWhite;
    TColor ChartFrameColor = clBlack;
    int LineWidth = 1; // the chart's LineWidth: the pen width a pass starts with

    GridStyleType GridStyle = gsNone;
    double GridDx = 0;
    double GridDy = 0;
    TColor GridColor = clBlack;
    int CurrentLayer = 1; // its axes place the grid
    // Tick values the x and y engines of CurrentLayer recorded in their last draw pass; the grid
    // uses them when GridDx or GridDy is 0.
    std::vector<double> GridTicksX;
    std::vector<double> GridTicksY;

    // ikText items
    TColor TextBkColor = clWhite;
    TTextBkg TextBkStyle = tbClear;
    TAlignment TextAlignment = taCenter;
    TFontStyles TextFontStyle = 0;
    const TFont* Font = nullptr; // the chart's font (face of ikText items); null: default font

    // Text label n at index n - 1; null entries are skipped.
    std::array<const TTextLabel*, kChartTextLabels> TextLabels{};

    QObject* Sender = nullptr; // the chart, passed to the events
    TRenderEvent OnBeforeRenderData;
    TRenderEvent OnDataRendered;

    TRenderRecorder* Recorder = nullptr; // tests only

    TRenderContext() {
        ClassVisible.fill(true);
        LayerVisible.fill(true);
    }
};

// Maps a data point through a layer of the context into chart-area pixels (limited to
// -30000..30000, then shifted by (-LRim, -TRim)).
void MapToArea(const TRenderContext& ctx, int layer, double x, double y, int& px, int& py);

// The whole pass into the chart-area canvas: OnBeforeRenderData (the canvas's pen and brush
// colours are restored after it), the grid, the items in list order, the text labels 20 down to
// 1, OnDataRendered, and the frame round the area (w + 1) x (h + 1).
void RenderItems(TCanvas& canvas, const TChartItem* items, int count, const TRenderContext& ctx);

// The grid alone, on the axes of ctx.CurrentLayer (nothing for gsNone).
void DrawGrid(TCanvas& canvas, const TRenderContext& ctx);

// The text labels alone, 20 down to 1 (so label 1 lies on top).
void DrawTextLabels(TCanvas& canvas, const TRenderContext& ctx);

// One text label, whatever its Mode's visibility (tlOff draws nothing).
void DrawTextLabel(TCanvas& canvas, const TTextLabel& label, const TRenderContext& ctx);
