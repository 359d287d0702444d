// With every teaching option off, the window with the chart tools and overlays attached renders
// exactly as the designed window rendered before they were attached, pixel for pixel.
#ifdef ZOL_APP_HAS_WINDOW
#include "app/ChartTools.h"
#include "app/ChartToolsOverlay.h"
#include "app/MainForm.h"
#include "rchart/RChart.h"

#include <QComboBox>
#include <QScrollBar>
#include <gtest/gtest.h>

TEST(ChartToolsDefaultRender, AllOptionsOffLeaveTheWindowUnchanged) {
    TFormStart start;
    start.MultiStart = true;
    TForm1 form(start);
    form.CBoxSignalForm->setCurrentIndex(0);
    form.RecalcAndShow();
    const QImage designed = form.RenderToImage();
    ASSERT_FALSE(designed.isNull());

    TTeachingOptions options; // all off
    std::vector<TChartOverlay*> overlays;
    const std::pair<TRChart*, TChartDataKind> charts[] = {{form.RCSig, cdkCurve},
                                                          {form.RCSpecSig, cdkSpectrum},
                                                          {form.RCSample, cdkCurve},
                                                          {form.RCSpecSample, cdkSpectrum}};
    for (const auto& [chart, kind] : charts) {
        new TChartTools(chart, kind, &options);
        overlays.push_back(new TChartOverlay(chart));
    }
    form.RecalcAndShow();
    EXPECT_EQ(form.RenderToImage(), designed);
    // The same after the period changed and came back.
    form.SBarSampleFreq->setValue(37);
    form.SBarSampleFreq->setValue(10);
    EXPECT_EQ(form.RenderToImage(), designed);

    // An option switched on does change the picture (the comparison can fail).
    overlays[1]->SetNyquistMarker(true, 50, QStringLiteral("fs/2"));
    form.RecalcAndShow();
    EXPECT_NE(form.RenderToImage(), designed);
}
#endif
