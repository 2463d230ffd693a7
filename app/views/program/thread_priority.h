#pragma once

#include <sched.h>

namespace vlm::app {

// Puts the calling thread under real-time scheduling at `priority` where the system grants it;
// a refusal (an ordinary user, as a rule) leaves the thread as it was. True when granted.
bool raiseToRealTime(int priority);

// The calling thread under real-time scheduling while this lives (where granted), then back to
// the scheduling it had: for a pool thread that runs one urgent job among ordinary ones.
class RealTimeStretch {
public:
    explicit RealTimeStretch(int priority);
    ~RealTimeStretch();

    RealTimeStretch(const RealTimeStretch&) = delete;
    RealTimeStretch& operator=(const RealTimeStretch&) = delete;

private:
    int _policy = SCHED_OTHER;
    sched_param _parameters{};
    bool _isRaised = false;
};

}  // namespace vlm::app
