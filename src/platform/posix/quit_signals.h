// SIGINT and SIGTERM as the window's close request. The handler writes to
// a pipe that the event wait watches, so a signal wakes the wait whichever
// thread it reached. (SDL's own handlers only set a flag that SDL reads
// when it next reads the X connection, which the idle panel does not do.)
// One window at a time installs them.
#pragma once

#include <csignal>

#include "platform/posix/wait_set.h"

namespace pelora {

class QuitSignals {
public:
    QuitSignals() = default;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;
    ~QuitSignals() { remove(); }

    // Installs the handlers and watches their pipe in `waits`; false when
    // no pipe could be made (the signals then keep their actions).
    bool install(WaitSet& waits);
    void remove();
    // True when a signal came since the last call.
    bool take();

private:
    WaitSet* waits_ = nullptr;
    bool came_ = false;
    struct sigaction old_int_ {};
    struct sigaction old_term_ {};
};

}  // namespace pelora
