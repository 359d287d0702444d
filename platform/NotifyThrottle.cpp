#include "NotifyThrottle.h"

#include <utility>

TNotifyThrottle::TNotifyThrottle(int intervalMs, std::function<void()> notify)
    : fNotify(std::move(notify)) {
    fTimer.setSingleShot(true);
    fTimer.setInterval(intervalMs);
    QObject::connect(&fTimer, &QTimer::timeout, [this] { Expire(); });
}

void TNotifyThrottle::Request() {
    if (fTimer.isActive()) {
        fPending = true;
        return;
    }
    NotifyNow();
}

void TNotifyThrottle::Expire() {
    fTimer.stop();
    if (!fPending) return;
    fPending = false;
    NotifyNow();
}

void TNotifyThrottle::NotifyNow() {
    // The interval starts before the listener runs, so that a request it makes is held back.
    fTimer.start();
    if (fNotify) fNotify();
}
