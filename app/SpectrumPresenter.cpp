#include "SpectrumPresenter.h"

#include "ChartTools.h"
#include "ChartToolsOverlay.h"
#include "TeachingOptions.h"
#include "numlab/NumLab.h"
#include "rchart/RChart.h"
#include "simulation/Aliasing.h"

TSpectrumPresenter::TSpectrumPresenter(TRChart* chart, TChartTools* tools, TChartOverlay* overlay,
                                       const TTeachingOptions* options)
    : fChart(chart), fTools(tools), fOverlay(overlay), fOptions(options) {}

void TSpectrumPresenter::Show(const std::vector<TPowerLine>& lines, double maxPower,
                              unsigned revision, int periodNs,
                              const std::optional<TPowerLine>& signalStrongest) {
    const bool db = fOptions->PowerInDb();
    if (fDrawn != std::make_pair(revision, db)) {
        fDrawn.reset(); // until the chart holds the new lines
        fChart->ClearItems();
        // Each line a vertical bar from the bottom of the axis up to its power.
        fChart->AddItems(ikLine, int(lines.size()), [&lines, db](int i, TChartItem& item) {
            const TPowerLine& l = lines[std::size_t(i)];
            item.X1 = l.MHz;
            item.Y1 = db ? kDbFloor : 0;
            item.X2 = l.MHz;
            item.Y2 = db ? PowerToDb(l.Power) : l.Power;
        });
        fDrawn = std::make_pair(revision, db);
    }
    std::optional<double> low;
    double high = maxPower * 1.05; // 5 % headroom above the strongest line
    if (db) {
        const TDbRange range = DbAxisRange(maxPower);
        low = range.Low;
        high = range.High;
    }
    TScalePropsVert* y = fChart->Scale1Y();
    // A new axis range repaints the chart at once, the items included, and showing the items
    // afterwards would render them a second time. While the ranges change the chart is held,
    // and its one paint comes when the list is complete: the chart area alone while the power
    // axis is hidden (linear powers), the whole chart when a shown axis moved.
    const TPaintHold hold(*fChart);
    const bool newTop = fShownTopMHz != fTopMHz;
    // Low first: the new top may lie below the current bottom.
    if (low) y->SetRangeLow(*low);
    y->SetRangeHigh(high);

    // Back from decibels, the linear axis starts at 0 again.
    if (!db && y->RangeLow() != 0) y->SetRangeLow(0);
    fTools->SetHomeView({0, fTopMHz, y->RangeLow(), y->RangeHigh()});
    if (newTop) {
        fChart->SetLayerRange(1, 0, fTopMHz, y->RangeLow(), y->RangeHigh());
        fShownTopMHz = fTopMHz;
    }
    if (fOptions->NyquistMarker() || fOverlay->NyquistMarker())
        fOverlay->SetNyquistMarker(fOptions->NyquistMarker(), NyquistFrequencyMHz(periodNs),
                                   fTools->Tr(QStringLiteral("BF_fs/2")));
    const double fs = periodNs > 0 ? 1000.0 / periodNs : 0;
    if (fAlias && fOptions->AliasReadout()) {
        // The signal's strongest line folded into 0..fs/2; empty for a signal without lines.
        fAlias->SetEmpty(!signalStrongest);
        if (signalStrongest) {
            fAlias->SetValue(AliasFrequencyMHz(signalStrongest->MHz, fs));
            fAlias->SetRightText(fTools->Tr(QStringLiteral("BF_MHz, the %1 MHz line folded"))
                                     .arg(signalStrongest->MHz, 0, 'g', 6));
        }
    }
    if (fShowsImages && (fOptions->Images() || fOverlay->ImagesShown())) {
        TImageMarks marks;
        if (signalStrongest)
            marks = {signalStrongest->MHz, AliasFrequencyMHz(signalStrongest->MHz, fs), fs};
        fOverlay->SetImages(fOptions->Images() && signalStrongest, marks,
                            fTools->Tr(QStringLiteral("BF_fs")));
    }
    fChart->ShowItems();
}

void TSpectrumPresenter::SetPowerAxisInDb(bool db, const QString& dbCaption) {
    if (db == fAxisInDb) return;
    fAxisInDb = db;
    constexpr int kDesignedLRim = 20;
    constexpr int kDbLRim = 44; // room for "-80" and the tick marks
    TScalePropsVert* y = fChart->Scale1Y();
    const TPaintLockGuard lock(*fChart);
    if (db) {
        fStoredCaption = y->Caption();
        y->SetCaption(dbCaption);
        fChart->SetLRim(kDbLRim);
        y->SetVisible(true);
    } else {
        y->SetVisible(false);
        fChart->SetLRim(kDesignedLRim);
        y->SetCaption(fStoredCaption);
    }
}
