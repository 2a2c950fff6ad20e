// One ppoll() over the caller's descriptor and the watched ones, with the
// earliest deadline as its time-out (nanoseconds, so a tick is not late by
// a rounded millisecond).
#include "platform/posix/wait_set.h"

#include <algorithm>

#include <poll.h>
#include <time.h>

namespace pelora {

// Dropping the old watch first keeps at most one per descriptor. The new one gets a fresh id, so a
// wait() already under way won't hand it results polled for the old one.
void WaitSet::add(int fd, short events, Handler on_ready) {
    remove(fd);
    watches_.push_back({fd, events, next_id_++, std::move(on_ready)});
}

void WaitSet::remove(int fd) {
    watches_.erase(std::remove_if(watches_.begin(), watches_.end(),
                                  [fd](const Watch& w) { return w.fd == fd; }),
                   watches_.end());
}

bool WaitSet::watches(int fd) const {
    return std::any_of(watches_.begin(), watches_.end(), [fd](const Watch& w) { return w.fd == fd; });
}

std::uint64_t WaitSet::set_alarm(Clock::time_point when, AlarmHandler handler) {
    std::uint64_t id = next_id_++;
    alarms_.push_back({when, id, std::move(handler)});
    return id;
}

// An id that has already run or was never given matches nothing, so the call does nothing.
void WaitSet::cancel_alarm(std::uint64_t id) {
    alarms_.erase(std::remove_if(alarms_.begin(), alarms_.end(),
                                 [id](const Alarm& a) { return a.id == id; }),
                  alarms_.end());
}

std::optional<WaitSet::Clock::time_point> WaitSet::next_alarm() const {
    std::optional<Clock::time_point> first;
    for (const Alarm& a : alarms_)
        if (!first || a.when < *first) first = a.when;
    return first;
}

// Due alarms, including one due exactly at `now`, leave the list before any handler runs, so
// handlers may set or cancel alarms without upsetting the loop. They run in the order they were
// set, not by deadline; one set by a handler waits for the next call.
void WaitSet::run_alarms(Clock::time_point now) {
    std::vector<Alarm> due;
    auto split = std::stable_partition(alarms_.begin(), alarms_.end(),
                                       [now](const Alarm& a) { return a.when > now; });
    std::move(split, alarms_.end(), std::back_inserter(due));
    alarms_.erase(split, alarms_.end());
    for (Alarm& a : due) a.handler();
}

WaitSet::Outcome WaitSet::wait(int extra_fd, std::optional<Clock::time_point> until) {
    std::optional<Clock::time_point> deadline = next_alarm();
    if (until && (!deadline || *until < *deadline)) deadline = until;

    std::vector<pollfd> fds;
    std::vector<std::uint64_t> ids;  // of the watches, after the extra entry
    fds.reserve(watches_.size() + 1);
    if (extra_fd >= 0) fds.push_back({extra_fd, POLLIN, 0});
    std::size_t first_watch = fds.size();
    for (const Watch& w : watches_) {
        fds.push_back({w.fd, w.events, 0});
        ids.push_back(w.id);
    }

    timespec timeout{};
    // A null limit makes ppoll() sleep with no time-out.
    timespec* limit = nullptr;
    if (deadline) {
        auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - Clock::now()).count();
        // A deadline already past becomes zero, so ppoll() only checks and returns; poll_now()
        // relies on this. With 1.5 s left, tv_sec is 1 and tv_nsec 500000000.
        if (left < 0) left = 0;
        timeout.tv_sec = static_cast<time_t>(left / 1000000000);
        timeout.tv_nsec = static_cast<long>(left % 1000000000);
        limit = &timeout;
    }
    Outcome outcome;
    int ready = ::ppoll(fds.data(), fds.size(), limit, nullptr);
    // A time-out gives 0 and a signal -1: both skip the descriptors but still reach the alarms.
    if (ready > 0) {
        if (extra_fd >= 0) outcome.extra_ready = fds[0].revents != 0;
        for (std::size_t i = first_watch; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            // Looked up by id because earlier handlers may have reshaped watches_ or reused the
            // descriptor number.
            std::uint64_t id = ids[i - first_watch];
            auto w = std::find_if(watches_.begin(), watches_.end(),
                                  [id](const Watch& x) { return x.id == id; });
            if (w == watches_.end()) continue;  // removed by an earlier handler
            // A copy: the handler may remove its own watch.
            Handler handler = w->handler;
            if (handler(fds[i].revents)) outcome.woken = true;
        }
    }
    // The clock is read again, so alarms that fell due during the handlers run too.
    run_alarms(Clock::now());
    return outcome;
}

// Built on the first call, then shared by every caller.
WaitSet& main_wait_set() {
    static WaitSet set;
    return set;
}

}  // namespace pelora
