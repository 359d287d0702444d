#pragma once
// TNotifyThrottle: passes a stream of change notices on at most once per interval. The first
// notice goes out at once; notices that come within the interval are held back, and one goes out
// when the interval ends, so the listener is never flooded and always ends up told of the latest
// state. Screen readers get the changes of a value that moves on every step of a drag this way.

#include <QTimer>
#include <functional>

class TNotifyThrottle {
public:
    TNotifyThrottle(int intervalMs, std::function<void()> notify);
    TNotifyThrottle(const TNotifyThrottle&) = delete;
    TNotifyThrottle& operator=(const TNotifyThrottle&) = delete;

    // A change happened: notify now, or at the end of the running interval.
    void Request();
    // Ends the running interval now (the timer calls it): a held-back notice goes out and starts
    // a new interval; without one the throttle is idle again.
    void Expire();
    // A notice is held back for the end of the interval.
    bool Pending() const { return fPending; }
    // An interval is running: the next request is held back.
    bool Throttling() const { return fTimer.isActive(); }
    int IntervalMs() const { return fTimer.interval(); }

private:
    void NotifyNow();

    QTimer fTimer;
    std::function<void()> fNotify;
    bool fPending = false;
};
