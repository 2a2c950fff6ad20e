// What the window's event wait sleeps on besides the display connection:
// descriptors of other back-end services (network clients, for example)
// and alarms (closing the idle audio device). One poll() covers them all,
// so the program sleeps until something happens and needs no thread for
// any of it. Used on the event thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pelora {

class WaitSet {
public:
    using Clock = std::chrono::steady_clock;
    // Called on the event thread with poll()'s revents for the descriptor.
    // Returns true to end the wait: the window's wait then returns what it
    // has, possibly no event at all, so that the program can act.
    using Handler = std::function<bool(short revents)>;
    using AlarmHandler = std::function<void()>;

    // Watches fd for the poll() events given (POLLIN, POLLOUT, ...). A
    // second add of the same fd replaces the first. A handler may add and
    // remove descriptors, itself included.
    void add(int fd, short events, Handler on_ready);
    void remove(int fd);
    bool watches(int fd) const;
    bool watching() const { return !watches_.empty(); }

    // Runs the handler once, on the event thread, at the first wait that
    // ends at or after `when`. Returns an id for cancel_alarm.
    std::uint64_t set_alarm(Clock::time_point when, AlarmHandler handler);
    void cancel_alarm(std::uint64_t id);
    std::optional<Clock::time_point> next_alarm() const;

    struct Outcome {
        bool extra_ready = false;  // the caller's own descriptor is readable
        bool woken = false;        // a handler asked to end the wait
    };
    // Sleeps in one poll() until extra_fd (when >= 0) is readable, a
    // watched descriptor is ready, an alarm falls due, `until` passes (when
    // given) or a signal arrives; then runs the handlers of what is ready
    // and of the alarms that fell due.
    Outcome wait(int extra_fd, std::optional<Clock::time_point> until);
    // Runs the handlers of descriptors already ready and of alarms already
    // due, without sleeping.
    Outcome poll_now() { return wait(-1, Clock::now()); }

private:
    struct Watch {
        int fd;
        short events;
        std::uint64_t id;  // tells a watch from a later one on the same fd
        Handler handler;
    };
    struct Alarm {
        Clock::time_point when;
        std::uint64_t id;
        AlarmHandler handler;
    };

    void run_alarms(Clock::time_point now);

    std::vector<Watch> watches_;
    std::vector<Alarm> alarms_;
    std::uint64_t next_id_ = 1;
};

// The set the window's wait sleeps on: one per process, as there is one
// event loop.
WaitSet& main_wait_set();

}  // namespace pelora
