// The throttle of change notices: the first at once, at most one per interval after it, and the
// latest change always told in the end.
#include "platform/NotifyThrottle.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// An interval that never ends by itself within a test: the test ends it with Expire.
constexpr int kLongMs = 3'600'000;

} // namespace

TEST(NotifyThrottle, FirstNoticeAtOnceTheRestHeldBackAndOneAtTheEnd) {
    int notices = 0;
    TNotifyThrottle throttle(kLongMs, [&] { ++notices; });
    EXPECT_FALSE(throttle.Throttling());

    throttle.Request();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(throttle.Throttling());
    EXPECT_FALSE(throttle.Pending());

    // A drag: many changes within the interval, none told yet.
    for (int i = 0; i < 25; ++i) throttle.Request();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(throttle.Pending());

    // The end of the interval tells the held-back change once and starts a new interval.
    throttle.Expire();
    EXPECT_EQ(notices, 2);
    EXPECT_FALSE(throttle.Pending());
    EXPECT_TRUE(throttle.Throttling());
    throttle.Request();
    EXPECT_EQ(notices, 2);

    // An interval without changes leaves the throttle idle: the next change is told at once.
    throttle.Expire();
    EXPECT_EQ(notices, 3);
    throttle.Expire();
    EXPECT_EQ(notices, 3);
    EXPECT_FALSE(throttle.Throttling());
    throttle.Request();
    EXPECT_EQ(notices, 4);
}

TEST(NotifyThrottle, AChangeMadeByTheListenerIsHeldBack) {
    int notices = 0;
    TNotifyThrottle* self = nullptr;
    TNotifyThrottle throttle(kLongMs, [&] {
        if (++notices == 1) self->Request();
    });
    self = &throttle;
    throttle.Request();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(throttle.Pending());
}

TEST(NotifyThrottle, TheTimerEndsTheInterval) {
    int notices = 0;
    TNotifyThrottle throttle(20, [&] { ++notices; });
    EXPECT_EQ(throttle.IntervalMs(), 20);
    throttle.Request();
    throttle.Request();
    EXPECT_EQ(notices, 1);
    // Waits for the behaviour, not for a time: the held-back notice arrives, then the throttle
    // goes idle.
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices == 2; }, 10'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !throttle.Throttling(); }, 10'000));
    EXPECT_EQ(notices, 2);
}
