#pragma once
// TAxisSet: the 16 layers of axes of a chart. Each layer has a horizontal and a vertical axis,
// each described by its settings (TScalePropsHoriz, TScalePropsVert) and drawn by an internal
// scale engine (TScale), and the mapping factors between data and chart pixels that follow from
// the axes' ranges and the chart's geometry. Layers can be joined so that one layer's x or y
// range follows another's (TJointLayers).
//
// A chart (TRChart) owns one set. The set reads the chart's size and rims through the geometry
// function it was given and follows its loading state (Logarithmic writes unchecked, no mapping
// while loading); it never paints the chart. The chart's paint lock around compound changes,
// and the refresh after a write to an axis (OnAxisChanged), are the chart's.

#include "platform/Colors.h"
#include "platform/Component.h"
#include "rchart/ChartLayouts.h"
#include "rchart/ChartMapping.h"
#include "rchart/JointLayers.h"
#include "rchart/ScaleProps.h"

#include <array>
#include <functional>
#include <memory>

class QWidget;
class TCanvas;
class TScale;

class TAxisSet {
public:
    static constexpr int kLayers = kChartLayers;

    // Creates the 16 pairs of axes, in the colour of their layer and at their default places,
    // and their engines: children of parent that stay hidden and draw on canvas over the
    // background colour. owner is the component whose loading state the axes follow; geometry
    // gives the chart's size and rims at the moment it is asked.
    TAxisSet(QWidget* parent, const TComponent* owner, std::function<TChartGeometry()> geometry,
             TCanvas* canvas, TColor background);
    ~TAxisSet();
    TAxisSet(const TAxisSet&) = delete;
    TAxisSet& operator=(const TAxisSet&) = delete;

    // --- Axes, engines and joins; a layer outside 1..16 gives layer 1 ---
    TScalePropsHoriz* ScaleX(int layer) const { return fScaleX[LayerIndex(layer)].get(); }
    TScalePropsVert* ScaleY(int layer) const { return fScaleY[LayerIndex(layer)].get(); }
    TScale* EngineX(int layer) const { return fEngineX[LayerIndex(layer)]; }
    TScale* EngineY(int layer) const { return fEngineY[LayerIndex(layer)]; }
    TJointLayers& JointLayers() { return fJointLayers; }

    // After a write to any axis (its OnChange), unless the set is quiet or its owner loading.
    // plotAreaOnly: the written axis is hidden, was hidden when the engines were last
    // synchronised, and no other layer follows it, so the change can show only inside the plot
    // area (through its layer's mapping); nothing drawn around the plot area changes.
    std::function<void(bool plotAreaOnly)> OnAxisChanged;
    // Holds OnAxisChanged back for the axis writes of a compound change, which synchronises the
    // engines itself at its end. Scopes nest.
    class TQuiet {
    public:
        explicit TQuiet(TAxisSet& set) : fSet(set) { ++fSet.fQuiet; }
        ~TQuiet() { --fSet.fQuiet; }
        TQuiet(const TQuiet&) = delete;
        TQuiet& operator=(const TQuiet&) = delete;

    private:
        TAxisSet& fSet;
    };

    // --- Mapping between data and chart pixels ---
    // Recomputes the factors of all layers from their ranges (skipped while the owner loads).
    void CalcScaling();
    void DataToPixel(int layer, double x, double y, int& px, int& py) const {
        MapDataToPixel(fScalings[LayerIndex(layer)], fGeometry(), x, y, px, py);
    }
    void PixelToData(int layer, int px, int py, double& x, double& y) const {
        MapPixelToData(fScalings[LayerIndex(layer)], px, py, x, y);
    }
    const TLayerScaling& Scaling(int layer) const { return fScalings[LayerIndex(layer)]; }
    const TLayerScalings& Scalings() const { return fScalings; }

    // --- Engines ---
    // Copies an axis's settings into its engine and places the engine: as large as the chart,
    // the margin across the axis putting its line ScalePos pixels outside the plot area.
    void SyncScale(TScale* engine, TScaleProps* props);
    // SyncScale for all 32 axes.
    void SyncEngines();
    // After a rim or size change: each layer made isometric (when set), its engines
    // synchronised, sized to the chart and given their rim margins.
    void PlaceEngines();
    // Draws the visible axes on the canvas: the x axes of layers 1..16, then the y axes.
    void PaintEngines();

    // --- Ranges ---
    // One layer's ranges, taken as given except that a bound that is not finite keeps its value
    // (the caller keeps the spans non-zero); engines synchronised, mapping recomputed.
    void ApplyLayerRange(int layer, double xl, double xh, double yl, double yh);
    // One layer's ranges and those of the layers joined to it; a joined axis keeps its range.
    void SetLayerRange(int layer, double xl, double xh, double yl, double yh);
    // All engines synchronised and every layer's range re-applied, so joined layers follow.
    void RefreshScales();

    // --- Isometric scaling ---
    // When set, PlaceEngines keeps one data unit equally long on both axes of every layer by
    // adjusting the y range. Setting it only stores it.
    bool Isometric() const { return fIsometric; }
    void SetIsometric(bool v) { fIsometric = v; }
    // Height of a screen pixel relative to its width (read once at construction; 1 when the
    // platform does not report the physical resolution).
    double ScreenAspect() const { return fAspectRatio; }

    // --- Standard layouts ---
    // The axis columns of a layout row: location, caption and visibility of the axes of layers
    // 1..4 through their ordinary writes; the axes of layers 5..16 hidden.
    void ApplyLayout(const TLayoutRow& row);

private:
    void AxisChanged(const TScaleProps* axis);
    bool ShowsInPlotAreaOnly(const TScaleProps* axis) const;
    void MakeIsometric(int layer);
    // Layer n takes the ranges of the layers that control its axes (an unjoined axis keeps its
    // own).
    void FollowControllers(int n);

    std::function<TChartGeometry()> fGeometry;
    const TComponent* fOwner;
    std::array<std::unique_ptr<TScalePropsHoriz>, kLayers> fScaleX;
    std::array<std::unique_ptr<TScalePropsVert>, kLayers> fScaleY;
    std::array<TScale*, kLayers> fEngineX{};
    std::array<TScale*, kLayers> fEngineY{};
    TLayerScalings fScalings;
    TJointLayers fJointLayers;
    bool fIsometric = false;
    double fAspectRatio = 1; // screen pixel height / width, read once
    int fQuiet = 0;          // > 0: axis writes do not call OnAxisChanged
    int fScalingHeld = 0;    // > 0: CalcScaling waits (RefreshScales computes once at its end)
};
