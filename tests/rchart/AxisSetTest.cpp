// The axis set on its own, without a chart: when it reports axis writes to its owner, and how its
// mapping follows the geometry it is given and the owner's loading state.

#include "rchart/AxisSet.h"

#include "platform/Canvas.h"

#include <gtest/gtest.h>

namespace {
// A set whose plot area is 200 x 160 pixels at (50, 20)..(250, 180).
struct AxisSet : ::testing::Test {
    AxisSet() {
        geometry.Width = 270;
        geometry.Height = 220;
        set.OnAxisChanged = [this](bool plotAreaOnly) {
            ++changes;
            lastPlotAreaOnly = plotAreaOnly;
        };
    }
    QPoint Pixel(int layer, double x, double y) const {
        int px = 0, py = 0;
        set.DataToPixel(layer, x, y, px, py);
        return {px, py};
    }
    TComponent owner;
    TChartGeometry geometry;
    TBitmap window;
    TAxisSet set{nullptr, &owner, [this] { return geometry; }, &window.Canvas(), clBtnFace};
    int changes = 0;
    bool lastPlotAreaOnly = false;
};
} // namespace

TEST_F(AxisSet, AxisWritesAreReportedExceptInQuietScopesAndWhileLoading) {
    set.ScaleX(1)->SetRangeHigh(10);
    set.ScaleY(16)->SetCaption("y");
    EXPECT_EQ(changes, 2);
    {
        // A compound change: nothing is reported until the outermost scope ends.
        TAxisSet::TQuiet outer(set);
        {
            TAxisSet::TQuiet inner(set);
            set.ScaleX(2)->SetVisible(true);
        }
        set.ScaleY(2)->SetScalePos(30);
    }
    EXPECT_EQ(changes, 2);
    set.ScaleY(2)->SetScalePos(40);
    EXPECT_EQ(changes, 3);
    // Stored settings arrive in any order while the owner loads; the owner refreshes once at
    // the end.
    owner.BeginLoading();
    set.ScaleX(1)->SetRangeHigh(20);
    owner.Loaded();
    EXPECT_EQ(changes, 3);
    // The range changes of the set itself (zoom, pan, joins) are no axis writes.
    set.SetLayerRange(1, 0, 5, 0, 5);
    set.JointLayers().SetXControlledBy(2, 1);
    EXPECT_EQ(changes, 3);
}

// Whether a write can show only inside the plot area: only for an axis that is hidden now and
// was hidden when its engine was last synchronised, and that no other layer follows.
TEST_F(AxisSet, WritesToHiddenAxesAreReportedAsPlotAreaOnly) {
    set.ScaleY(3)->SetVisible(false);
    set.ScaleX(3)->SetVisible(true);
    set.SyncEngines();

    set.ScaleY(3)->SetRangeHigh(50); // hidden, drawn hidden
    EXPECT_TRUE(lastPlotAreaOnly);
    set.ScaleY(3)->SetCaption("not drawn");
    EXPECT_TRUE(lastPlotAreaOnly);
    set.ScaleX(3)->SetRangeHigh(50); // shown
    EXPECT_FALSE(lastPlotAreaOnly);

    set.ScaleY(3)->SetVisible(true); // appears
    EXPECT_FALSE(lastPlotAreaOnly);
    set.SyncEngines();
    set.ScaleY(3)->SetVisible(false); // still drawn until the engine follows
    EXPECT_FALSE(lastPlotAreaOnly);
    set.SyncEngines();
    set.ScaleY(3)->SetRangeLow(-5);
    EXPECT_TRUE(lastPlotAreaOnly);

    // Layer 4's y axis follows layer 3's, and may be shown: the whole chart is concerned.
    set.JointLayers().SetYControlledBy(4, 3);
    set.ScaleY(3)->SetRangeLow(-6);
    EXPECT_FALSE(lastPlotAreaOnly);
    // A follower of the x axis leaves writes to the y axis alone.
    set.JointLayers().SetYControlledBy(4, 4);
    set.JointLayers().SetXControlledBy(4, 3);
    set.ScaleY(3)->SetRangeLow(-7);
    EXPECT_TRUE(lastPlotAreaOnly);
}

TEST_F(AxisSet, MappingFollowsTheGeometryAndWaitsForTheOwnerToLoad) {
    set.CalcScaling();
    EXPECT_EQ(Pixel(1, 0, 0), QPoint(50, 180));
    EXPECT_EQ(Pixel(1, 1, 1), QPoint(250, 20));
    // The geometry is asked anew: a wider chart maps x = 1 to its new right edge.
    geometry.Width = 370;
    set.CalcScaling();
    EXPECT_EQ(Pixel(1, 1, 1), QPoint(350, 20));
    // While the owner loads, ranges are taken but the mapping stays as it was.
    owner.BeginLoading();
    set.ApplyLayerRange(1, 0, 2, 0, 2);
    EXPECT_EQ(Pixel(1, 1, 1), QPoint(350, 20));
    owner.Loaded();
    set.CalcScaling();
    EXPECT_EQ(Pixel(1, 1, 1), QPoint(200, 100));
}
