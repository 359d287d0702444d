// The chart's display list: adding items of every kind, growth, read-back, clearing.

#include "rchart/RChart.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(ChartDisplayList, ItemsTakeTheAddingStateOfTheirMoment) {
    TRChart chart;
    chart.SetDataColor(clRed);
    chart.SetFillColor(clYellow);
    chart.SetPenStyle(psDot);
    chart.SetLineWidth(3);
    chart.SetClassDefault(7);
    chart.SetCurrentLayer(5);
    chart.Line(1, 2, 3, 4);
    chart.SetDataColor(clBlue); // later changes leave the item alone
    chart.MoveTo(5, 6);

    const TChartItem line = chart.Item(0);
    EXPECT_EQ(line.ItemKind, ikLine);
    EXPECT_EQ(line.X1, 1);
    EXPECT_EQ(line.Y1, 2);
    EXPECT_EQ(line.X2, 3);
    EXPECT_EQ(line.Y2, 4);
    EXPECT_EQ(line.Color, clRed);
    EXPECT_EQ(line.FillColor, clYellow);
    EXPECT_EQ(line.PenStyle, psDot);
    EXPECT_EQ(line.LineWidth, 3);
    EXPECT_EQ(line.Class, 7);
    EXPECT_EQ(line.Layer, 5);
    const TChartItem move = chart.Item(1);
    EXPECT_EQ(move.ItemKind, ikMoveTo);
    EXPECT_EQ(move.Color, clBlue); // MoveTo records the pen attributes too
    EXPECT_EQ(move.LineWidth, 3);
    EXPECT_EQ(chart.Item(2).ItemKind, ikEmpty);
    EXPECT_EQ(chart.Item(-1).ItemKind, ikEmpty);
}

// Ten calls of ten kinds leave ten items in call order; each kind keeps its own extra arguments in
// fields such as MarkType, Transparent, FrameStyle, Depth or Size.
TEST(ChartDisplayList, EveryKindFillsItsFields) {
    TRChart chart;
    chart.MarkAt(1, 2, 17);
    chart.DrawTo(3, 4);
    chart.Rectangle(0, 0, 1, 1, true);
    chart.Box(0, 0, 2, 2, fsRaised, clRed, clLime);
    chart.Bar3D(0, 0, 1, 5, 8, 30);
    chart.Text(1, 1, QStringLiteral("Frequency in MHz ±2"), 16);
    chart.Ellipse(5, 6, 2, 1);
    chart.MoveRel(3, -4);
    chart.DrawRel(-1.5, 2.5);
    chart.Arrow(0, 0, 4, 4, 12, true);
    ASSERT_EQ(chart.ItemCount(), 10);

    const TItemKind kinds[] = {ikMark, ikDrawTo,  ikRect,    ikBox,     ikBar3D,
                               ikText, ikEllipse, ikMoveRel, ikDrawRel, ikArrow};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(chart.Item(i).ItemKind, kinds[i]) << i;
    EXPECT_EQ(chart.Item(0).MarkType, 17);
    EXPECT_TRUE(chart.Item(2).Transparent);
    EXPECT_EQ(chart.Item(3).FrameStyle, fsRaised);
    EXPECT_EQ(chart.Item(3).FrameColorA, clRed);
    EXPECT_EQ(chart.Item(3).FrameColorB, clLime);
    EXPECT_EQ(chart.Item(4).Depth, 8);
    EXPECT_EQ(chart.Item(4).Size, 30);
    EXPECT_EQ(chart.Item(5).Size, 16);
    // The text item is expected to record a length of 17 and read back only "Frequency in MHz ",
    // so the trailing "±2" is not returned; ItemText of a non-text item (index 4, the Bar3D) is an
    // empty string.
    EXPECT_EQ(chart.Item(5).TextLen, 17);
    EXPECT_EQ(chart.ItemText(5), QStringLiteral("Frequency in MHz "));
    EXPECT_EQ(chart.ItemText(4), QString());
    // The last two Ellipse arguments, 2 and 1, are stored in X2 and Y2.
    EXPECT_EQ(chart.Item(6).X2, 2);
    EXPECT_EQ(chart.Item(6).Y2, 1);
    // DrawRel keeps its offset as given, -1.5, in X1.
    EXPECT_EQ(chart.Item(8).X1, -1.5);
    EXPECT_EQ(chart.Item(9).Size, 12);
    EXPECT_TRUE(chart.Item(9).Transparent);
}

// Text is stored one byte per character in Windows-1252: in "5 µs", byte 2 is µ, stored as 0xB5,
// and the whole string, € included, reads back unchanged.
TEST(ChartDisplayList, TextKeepsWindows1252Characters) {
    TRChart chart;
    chart.Text(0, 0, QStringLiteral("5 µs ± 2 €"));
    EXPECT_EQ(chart.ItemText(0), QStringLiteral("5 µs ± 2 €"));
    EXPECT_EQ(static_cast<unsigned char>(chart.Item(0).Text[2]), 0xB5);
}

// Capacity starts at 0 and grows by one AllocSize step (1000 by default) only when the list is
// full: 1000 items fit exactly, the 1001st makes it 2000. ClearItems drops the capacity back to 0,
// and the next item allocates one step of the new size, 7.
TEST(ChartDisplayList, GrowsInStepsOfAllocSize) {
    TRChart chart;
    EXPECT_EQ(chart.ItemCapacity(), 0);
    for (int i = 0; i < 1000; ++i) chart.DrawTo(i, i);
    EXPECT_EQ(chart.ItemCapacity(), 1000);
    chart.DrawTo(1000, 0); // the 1001st item
    EXPECT_EQ(chart.ItemCapacity(), 2000);
    EXPECT_EQ(chart.ItemCount(), 1001);
    EXPECT_EQ(chart.Item(999).X1, 999); // contents survive the reallocation
    EXPECT_EQ(chart.Item(1000).X1, 1000);

    chart.ClearItems();
    EXPECT_EQ(chart.ItemCount(), 0);
    EXPECT_EQ(chart.ItemCapacity(), 0);
    chart.SetAllocSize(7);
    chart.MoveTo(0, 0);
    EXPECT_EQ(chart.ItemCapacity(), 7);
}

// Many items at once are the items of as many single calls, to the byte, in a list grown to the
// same capacity; charts sharing the list see them.
TEST(ChartDisplayList, ManyItemsAtOnceAreTheItemsOfSingleCalls) {
    // allocSize is the growth step, before the items added singly first, count the items in each
    // of the two batches.
    struct TCase {
        int allocSize, before, count;
    };
    // Each case has before + 2 * count items. 7/3/4 fills 7 exactly with the first batch and
    // crosses it with the second; 7/3/5 crosses it inside the first batch (8 items), ending at 13
    // in capacity 14; 1000/999/1 and 1000/999/2 cross 1000; 3/0/0 adds nothing.
    for (const TCase& c : {TCase{1000, 0, 4096}, TCase{7, 3, 1}, TCase{7, 3, 4}, TCase{7, 3, 5},
                           TCase{1000, 999, 1}, TCase{1000, 999, 2}, TCase{3, 0, 0}}) {
        TRChart single, many, client;
        // The client reads many's list, so items added to many later show in its ItemCount.
        client.SetUseDataOf(&many);
        for (TRChart* chart : {&single, &many}) {
            chart->SetAllocSize(c.allocSize);
            for (int i = 0; i < c.before; ++i) chart->MoveTo(-i, i);
            chart->SetDataColor(clRed);
            chart->SetPenStyle(psDash);
            chart->SetLineWidth(2);
            chart->SetClassDefault(9);
            chart->SetCurrentLayer(3);
        }
        auto x = [](int i) { return 0.5 * i; };
        auto y = [](int i) { return std::sin(0.01 * i); };
        for (int i = 0; i < c.count; ++i) single.DrawTo(x(i), y(i));
        for (int i = 0; i < c.count; ++i) single.Line(x(i), 0, x(i), y(i));
        // The lambda gets each item's index within the batch, 0 to count-1, and sets only
        // coordinates; the colour, pen, width, class and layer set above must come from the chart,
        // since the memcmp below compares every byte of each item against its DrawTo twin.
        many.AddItems(ikDrawTo, c.count, [&](int i, TChartItem& item) {
            item.X1 = x(i);
            item.Y1 = y(i);
        });
        many.AddItems(ikLine, c.count, [&](int i, TChartItem& item) {
            // Y1 is left unset, so it must come out as the 0 that single.Line passes.
            item.X1 = item.X2 = x(i);
            item.Y2 = y(i);
        });
        const std::string name = std::to_string(c.allocSize) + "/" + std::to_string(c.before) +
                                 "/" + std::to_string(c.count);
        ASSERT_EQ(many.ItemCount(), single.ItemCount()) << name;
        EXPECT_EQ(many.ItemCapacity(), single.ItemCapacity()) << name;
        EXPECT_EQ(client.ItemCount(), single.ItemCount()) << name;
        for (int i = 0; i < single.ItemCount(); ++i) {
            const TChartItem a = single.Item(i), b = many.Item(i);
            ASSERT_EQ(std::memcmp(&a, &b, sizeof(TChartItem)), 0) << name << ", item " << i;
        }
    }
}

// AllocSize takes 1 to 1000000 and otherwise keeps 1000; class 255 is refused, keeping 0;
// LineWidth is clamped to 0..255; layers 0 and 17 are refused, so the current layer stays 1 and
// LayerVisible(17) reads false.
TEST(ChartDisplayList, OutOfRangeSettingsAreIgnored) {
    TRChart chart;
    chart.SetAllocSize(0);
    EXPECT_EQ(chart.AllocSize(), 1000);
    chart.SetAllocSize(1000001);
    EXPECT_EQ(chart.AllocSize(), 1000);
    chart.SetAllocSize(1000000);
    EXPECT_EQ(chart.AllocSize(), 1000000);
    chart.SetClassDefault(255);
    EXPECT_EQ(chart.ClassDefault(), 0);
    chart.SetClassDefault(254);
    EXPECT_EQ(chart.ClassDefault(), 254);
    chart.SetLineWidth(300);
    EXPECT_EQ(chart.LineWidth(), 255);
    chart.SetLineWidth(-2);
    EXPECT_EQ(chart.LineWidth(), 0);
    chart.SetCurrentLayer(17);
    chart.SetCurrentLayer(0);
    EXPECT_EQ(chart.CurrentLayer(), 1);
    chart.SetLayerVisible(3, false);
    chart.SetClassVisible(200, false);
    EXPECT_FALSE(chart.LayerVisible(3));
    EXPECT_TRUE(chart.LayerVisible(4));
    EXPECT_FALSE(chart.ClassVisible(200));
    EXPECT_FALSE(chart.LayerVisible(17));
}
