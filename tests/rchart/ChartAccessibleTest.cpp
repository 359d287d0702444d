// The chart as screen readers see it: role, name from the caption, the description the program
// sets, no children.

#include "rchart/ChartAccessible.h"
#include "rchart/RChart.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <gtest/gtest.h>

TEST(ChartAccessible, AChartIsNamedByItsCaptionAndDescribedByTheProgram) {
    TRChart chart;
    chart.SetCaption(QStringLiteral("Power Spectrum of Sampled Signal"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_NE(iface, nullptr);
    EXPECT_NE(dynamic_cast<TRChartAccessible*>(iface), nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Chart);
    EXPECT_EQ(iface->text(QAccessible::Name), "Power Spectrum of Sampled Signal");
    EXPECT_EQ(iface->text(QAccessible::Description), "");

    chart.SetAccessibleDescription(QStringLiteral("Strongest line at 4 MHz; 12 lines above 1 % "
                                                  "of it"));
    EXPECT_EQ(chart.AccessibleDescription(), "Strongest line at 4 MHz; 12 lines above 1 % of it");
    EXPECT_EQ(iface->text(QAccessible::Description),
              "Strongest line at 4 MHz; 12 lines above 1 % of it");

    // The interface reads the chart each time: a translated caption is read at once.
    chart.SetCaption(QStringLiteral("Leistungsspektrum des abgetasteten Signals"));
    EXPECT_EQ(iface->text(QAccessible::Name), "Leistungsspektrum des abgetasteten Signals");
    // A name given by the program wins over the caption.
    chart.setAccessibleName(QStringLiteral("Sampled spectrum"));
    EXPECT_EQ(iface->text(QAccessible::Name), "Sampled spectrum");
    // Without a description of the chart's own, the widget's property is read.
    chart.SetAccessibleDescription(QString());
    chart.setAccessibleDescription(QStringLiteral("set on the widget"));
    EXPECT_EQ(iface->text(QAccessible::Description), "set on the widget");
}

TEST(ChartAccessible, ADescriptionSourceIsAskedOnlyWhenTheDescriptionIsRead) {
    TRChart chart;
    chart.SetAccessibleDescription(QStringLiteral("fixed"));
    int asked = 0;
    double strongest = 4;
    chart.SetAccessibleDescriptionSource([&] {
        ++asked;
        return QStringLiteral("Strongest line at %1 MHz").arg(strongest);
    });
    // Runs that change what the chart shows cost nothing until a screen reader reads.
    for (int run = 0; run < 10; ++run) {
        strongest = run;
        chart.AccessibleDescriptionChanged();
    }
    EXPECT_EQ(asked, 0);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Description), "Strongest line at 9 MHz");
    EXPECT_EQ(asked, 1);
    // Without the source the fixed text is back.
    chart.SetAccessibleDescriptionSource(nullptr);
    EXPECT_EQ(iface->text(QAccessible::Description), "fixed");
}

TEST(ChartAccessible, TheAxisEnginesInsideAreNoChildren) {
    TRChart chart;
    int widgetChildren = 0;
    for (QObject* child : chart.children()) widgetChildren += child->isWidgetType() ? 1 : 0;
    ASSERT_GT(widgetChildren, 0); // the axis engines are widgets of the chart
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->childCount(), 0);
    EXPECT_EQ(iface->child(0), nullptr);
    EXPECT_EQ(iface->childAt(100, 100), nullptr);
}

TEST(ChartAccessible, FocusStatesFollowTheWidget) {
    QWidget window;
    auto* chart = new TRChart(&window);
    chart->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    chart->clearFocus(); // the window gave its only focusable widget the focus
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(chart);
    ASSERT_NE(iface, nullptr);
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_FALSE(iface->state().focused);
    chart->setFocus();
    EXPECT_TRUE(iface->state().focused);
    // The parent lists the chart among its children, so a screen reader finds it.
    QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(parent, nullptr);
    EXPECT_GE(parent->indexOfChild(iface), 0);
}

TEST(ChartAccessible, OtherWidgetsKeepTheirOwnInterfaces) {
    TRChart chart; // registers the chart's factory
    QWidget plain;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&plain);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(dynamic_cast<TRChartAccessible*>(iface), nullptr);
    EXPECT_NE(iface->role(), QAccessible::Chart);
}
