// SIGHUP (the terminal or the session the program runs in has closed) as a
// close request: the signal writes a byte to a pipe that the window's wait
// watches, so the wait wakes and the program shuts down as when its close
// box is clicked, saving what it keeps. A program started with SIGHUP
// ignored (nohup) keeps ignoring it.
#pragma once

#include "platform/posix/wait_set.h"

namespace pelora {

class HangupWatch {
public:
    HangupWatch() = default;
    HangupWatch(const HangupWatch&) = delete;
    HangupWatch& operator=(const HangupWatch&) = delete;
    ~HangupWatch() { stop(); }

    // Catches SIGHUP and watches for it in `waits`. One watch per process.
    void start(WaitSet& waits);
    // Gives SIGHUP its old action back; a hangup not yet taken is dropped.
    void stop();
    // True once for each hangup since the last call (several as one).
    bool take();

private:
    WaitSet* waits_ = nullptr;
};

}  // namespace pelora
