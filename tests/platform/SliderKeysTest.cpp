// The keys of the sampling-period scroll bar: single steps, page steps of their own while the
// bar's page step stays 1, the ends of the range.
#include "platform/SliderKeys.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(ScrollBarKeys, StepsTowardsTheMinimumOrTheMaximum) {
    struct Case {
        const char* name;
        int start;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;
        Qt::LayoutDirection direction = Qt::LeftToRight;
    };
    const Case cases[] = {
        {"Right one step up", 10, Qt::Key_Right, Qt::NoModifier, 11},
        {"Left one step down", 10, Qt::Key_Left, Qt::NoModifier, 9},
        {"Down one step up", 10, Qt::Key_Down, Qt::NoModifier, 11},
        {"Up one step down", 10, Qt::Key_Up, Qt::NoModifier, 9},
        {"PageDown a page up", 10, Qt::Key_PageDown, Qt::NoModifier, 20},
        {"PageUp a page down", 50, Qt::Key_PageUp, Qt::NoModifier, 40},
        {"PageUp stops at the minimum", 5, Qt::Key_PageUp, Qt::NoModifier, 1},
        {"PageDown stops at the maximum", 195, Qt::Key_PageDown, Qt::NoModifier, 200},
        {"Home goes to the minimum", 100, Qt::Key_Home, Qt::NoModifier, 1},
        {"End goes to the maximum", 100, Qt::Key_End, Qt::NoModifier, 200},
        {"the keypad's keys", 10, Qt::Key_Right, Qt::KeypadModifier, 11},
        {"right-to-left: Left towards the maximum", 10, Qt::Key_Left, Qt::NoModifier, 11,
         Qt::RightToLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollBar bar(Qt::Horizontal); // controls inverted, as Qt makes every scroll bar
        bar.setLayoutDirection(c.direction);
        bar.setRange(1, 200);
        bar.setSingleStep(1);
        bar.setPageStep(1);
        bar.setValue(c.start);
        InstallScrollBarKeys(&bar, 10);
        QSignalSpy changes(&bar, &QScrollBar::valueChanged);
        QTest::keyClick(&bar, c.key, c.modifiers);
        EXPECT_EQ(bar.value(), c.expected);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(bar.pageStep(), 1); // the thumb and a click into the trough stay as they were
    }
}

TEST(ScrollBarKeys, AtTheEndsNothingChanges) {
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(1, 200);
    InstallScrollBarKeys(&bar, 10);
    QSignalSpy changes(&bar, &QScrollBar::valueChanged);
    bar.setValue(200);
    QTest::keyClick(&bar, Qt::Key_PageDown);
    QTest::keyClick(&bar, Qt::Key_Right);
    QTest::keyClick(&bar, Qt::Key_End);
    bar.setValue(1);
    QTest::keyClick(&bar, Qt::Key_PageUp);
    QTest::keyClick(&bar, Qt::Key_Left);
    QTest::keyClick(&bar, Qt::Key_Home);
    EXPECT_EQ(changes.count(), 2); // the two setValue calls
    EXPECT_EQ(bar.value(), 1);
}
