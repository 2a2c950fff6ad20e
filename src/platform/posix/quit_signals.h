// SIGINT and SIGTERM as the window's close request, and SIGHUP (the
// terminal or session the program runs in has closed) as one with its own
// reason. The handler writes to a pipe that the event wait watches, so a
// signal wakes the wait whichever thread it reached. (SDL's own handlers
// only set a flag that SDL reads when it next reads the X connection, which
// the idle panel does not do.) A program started with SIGHUP ignored
// (nohup) keeps ignoring it. One window at a time installs them.
#pragma once

#include <csignal>
#include <optional>

#include "platform/platform.h"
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
    // Why the program is asked to close, when a signal came since the last
    // call: close_box for SIGINT and SIGTERM, hangup for SIGHUP (several
    // signals: the hangup).
    std::optional<CloseReason> take();

private:
    WaitSet* waits_ = nullptr;
    std::optional<CloseReason> came_;
    bool hangup_caught_ = false;
    struct sigaction old_int_ {};
    struct sigaction old_term_ {};
    struct sigaction old_hup_ {};
};

}  // namespace pelora
