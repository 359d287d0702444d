// With every teaching option off, the window (which builds its chart tools and overlays itself)
// renders exactly as it does with the overlays unhooked from the charts, pixel for pixel.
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
    ASSERT_TRUE(form.Options->AllOff());
    const QImage withTools = form.RenderToImage();
    ASSERT_FALSE(withTools.isNull());
    for (TRChart* chart : {form.RCSig, form.RCSpecSig, form.RCSample, form.RCSpecSample})
        chart->OnDataRendered = nullptr;
    form.RecalcAndShow();
    const QImage designed = form.RenderToImage();
    EXPECT_EQ(withTools, designed);
    std::vector<TChartOverlay*> overlays;
    for (TRChart* chart : {form.RCSig, form.RCSpecSig, form.RCSample, form.RCSpecSample})
        overlays.push_back(new TChartOverlay(chart));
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
