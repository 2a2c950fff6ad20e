// The window's periodic timer as a deadline the event wait sleeps towards,
// so no thread is needed. Ticks coalesce as a Windows window timer's do: a
// tick that fell due while the program was busy is delivered once, late,
// and the periods missed meanwhile are not made up.
#pragma once

#include <algorithm>
#include <chrono>

namespace pelora {

class Ticker {
public:
    using Clock = std::chrono::steady_clock;

    void start(int interval_ms, Clock::time_point now) {
        period_ = std::chrono::milliseconds(std::max(interval_ms, 1));
        started_ = now;
        due_ = now + period_;
        running_ = true;
    }
    void stop() { running_ = false; }
    bool running() const { return running_; }
    // When the next tick falls due; meaningful while running.
    Clock::time_point due() const { return due_; }

    // True when a tick is due at `now`; the tick is then taken and the next
    // one falls due a period later, or a period after now when the program
    // was late by more than a period.
    bool take(Clock::time_point now) {
        if (!running_ || now < due_) return false;
        due_ += period_;
        if (due_ <= now) due_ = now + period_;
        return true;
    }

    // Whole periods since start, taken or not.
    long periods_elapsed(Clock::time_point now) const {
        if (!running_) return 0;
        return static_cast<long>((now - started_) / period_);
    }

private:
    Clock::duration period_{};
    Clock::time_point started_{};
    Clock::time_point due_{};
    bool running_ = false;
};

}  // namespace pelora
