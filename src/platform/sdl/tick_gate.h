// Coalesces timer ticks the way a Windows window timer does: a tick that
// falls due while the previous one is still waiting in the queue is
// dropped, so a thread that was busy for seconds gets one late tick, not
// a pile. The timer thread calls raise(); the event thread calls take().
#pragma once

#include <atomic>

namespace pelora {

class TickGate {
public:
    // True when this tick should be queued; false when one already waits.
    bool raise() { return !pending_.exchange(true); }
    // The waiting tick has been handed over; the next tick may be queued.
    void take() { pending_.store(false); }
    bool pending() const { return pending_.load(); }

private:
    std::atomic<bool> pending_{false};
};

}  // namespace pelora
