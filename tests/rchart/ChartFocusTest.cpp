// The chart and the keyboard: the focus mark drawn on the widget while the chart has the focus,
// and Tab leaving a chart that has no key handler of its own.

#include "platform/FocusMark.h"
#include "rchart/RChart.h"

#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A window with a signal chart laid out like the program's and a button to take the focus.
struct FocusFixture : ::testing::Test {
    FocusFixture() {
        chart = new TRChart(&window);
        chart->SetBounds(0, 0, 424, 224);
        chart->setFocusPolicy(Qt::StrongFocus);
        chart->SetCaption(QStringLiteral("Original Signal"));
        chart->SetWindColor(0xB4DDE9);
        chart->Scale1X()->SetRangeHigh(1000);
        chart->Scale1X()->SetCaption(QStringLiteral("Time [ns]"));
        chart->Scale1Y()->SetRangeLow(-5);
        chart->Scale1Y()->SetRangeHigh(5);
        chart->Scale1Y()->SetCaption(QStringLiteral("Amplitude [V]"));
        chart->MoveTo(0, 0);
        for (int i = 1; i <= 1000; ++i) chart->DrawTo(i, 4 * std::sin(i / 40.0));
        chart->ShowItems();
        button = new QPushButton(QStringLiteral("elsewhere"), &window);
        button->move(0, 230);
        window.resize(430, 260);
        window.show();
        window.activateWindow();
    }
    // The chart as it appears on the screen, through its paint event.
    QImage Shown() { return chart->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget window;
    TRChart* chart = nullptr;
    QPushButton* button = nullptr;
};

} // namespace

TEST_F(FocusFixture, TheMarkAppearsOnlyWithTheFocusAndStaysInTheRims) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    // Without the focus the widget shows exactly the chart's picture.
    EXPECT_EQ(Shown(), chart->ScreenImage());

    chart->setFocus();
    ASSERT_TRUE(chart->hasFocus());
    const QRect mark = chart->FocusMarkRect();
    EXPECT_EQ(mark, QRect(1, 1, 422, 222));
    const QRect plot(chart->LRim(), chart->TRim(), 424 - chart->LRim() - chart->RRim(),
                     224 - chart->TRim() - chart->BRim());
    const QImage& picture = chart->ScreenImage();
    const QImage focused = Shown();
    int marked = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x) {
            if (FocusMarkCovers(mark, x, y)) {
                ++marked;
                EXPECT_FALSE(plot.contains(x, y)) << x << "," << y;
                ASSERT_EQ(focused.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
            } else {
                ASSERT_EQ(focused.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
            }
        }
    EXPECT_GT(marked, 800); // about half of the two-pixel band along 1288 pixels of edge

    // A new drawing while the chart keeps the focus keeps the mark, in the frame colour.
    chart->SetChartFrameColor(clRed);
    chart->Line(100, -4, 100, 4);
    chart->ShowItems();
    const QImage again = Shown();
    EXPECT_EQ(again.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(again.pixel(3, 1), chart->ScreenImage().pixel(3, 1)); // a gap between two dots

    button->setFocus();
    EXPECT_EQ(Shown(), chart->ScreenImage());
}

TEST_F(FocusFixture, TabLeavesAChartWithoutAKeyHandler) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Tab);
    EXPECT_TRUE(button->hasFocus());
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(button->hasFocus());
    // Arrow keys stay with the chart.
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Right);
    EXPECT_TRUE(chart->hasFocus());
}
