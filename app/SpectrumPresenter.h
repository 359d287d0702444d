#pragma once
// TSpectrumPresenter: draws the power lines of one run onto a spectrum chart, as bars of linear
// power or in decibels, and keeps what belongs to the drawn spectrum: the power axis and its
// layout, the home view that Reset View returns to, the Nyquist marker and (for the sampled
// spectrum) the alias read-out and the images of the signal's strongest line.

#include "simulation/SpectrumMath.h"

#include <QString>
#include <optional>
#include <vector>

class TChartOverlay;
class TChartTools;
class TNumLab;
class TRChart;
class TTeachingOptions;

class TSpectrumPresenter {
public:
    // All must outlive the presenter; options decide the power axis, the marker and the alias.
    TSpectrumPresenter(TRChart* chart, TChartTools* tools, TChartOverlay* overlay,
                       const TTeachingOptions* options);

    // The read-out that names the alias of the signal's strongest line (null: none), and whether
    // this spectrum shows that line's images (with the option): both for the sampled spectrum.
    void SetAliasReadout(TNumLab* readout) { fAlias = readout; }
    void SetShowsImages(bool shows) { fShowsImages = shows; }

    // Shows the lines of a run whose strongest line (over lines 1..N/2-1) has maxPower, sampled
    // every periodNs; signalStrongest is the strongest line of the original signal, the one
    // whose alias and images are shown. The lines are drawn anew unless the chart shows the
    // same revision in the same power mode already; the axis, the home view, the marker, the
    // images and the read-out are set on every call, and the chart's data area is shown once.
    void Show(const std::vector<TPowerLine>& lines, double maxPower, unsigned revision,
              int periodNs, const std::optional<TPowerLine>& signalStrongest);

    // The upper end of the frequency axis in MHz (the designed 100 by default): the home view
    // spans 0..mhz, and the next Show brings the chart there.
    void SetFrequencyTop(double mhz) { fTopMHz = mhz; }

    // Switches the power axis between the designed layout (hidden, narrow rim, stored caption)
    // and the decibel layout (visible with room for its labels, caption dbCaption). Takes effect
    // on the chart at once; the lines follow at the next Show.
    void SetPowerAxisInDb(bool db, const QString& dbCaption);

private:
    TRChart* fChart;
    TChartTools* fTools;
    TChartOverlay* fOverlay;
    const TTeachingOptions* fOptions;
    TNumLab* fAlias = nullptr;
    bool fShowsImages = false;
    // What the chart's display list holds: the revision of its lines and their power mode.
    std::optional<std::pair<unsigned, bool>> fDrawn;
    bool fAxisInDb = false;
    double fTopMHz = 100;
    double fShownTopMHz = 100; // the top the chart's frequency axis was last brought to
    QString fStoredCaption;
};
