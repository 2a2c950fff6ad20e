// The signals that ask the program to close wake the window's wait and are
// taken once, with their reason; a program started with SIGHUP ignored
// keeps ignoring it.
#include "platform/posix/quit_signals.h"

#include <csignal>

#include <gtest/gtest.h>

namespace pelora {
namespace {

using std::chrono::milliseconds;
using Clock = WaitSet::Clock;

struct Case {
    std::vector<int> signals;
    CloseReason reason;
};

TEST(QuitSignals, EachWakesTheWaitAndIsTakenOnceWithItsReason) {
    // A hangup outranks the other signals wherever it comes in the sequence: SIGTERM, SIGHUP,
    // SIGTERM still gives hangup.
    const Case cases[] = {
        {{SIGTERM}, CloseReason::close_box},
        {{SIGINT, SIGINT}, CloseReason::close_box},
        {{SIGHUP}, CloseReason::hangup},
        {{SIGTERM, SIGHUP, SIGTERM}, CloseReason::hangup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signals.size());
        WaitSet waits;
        QuitSignals quit;
        ASSERT_TRUE(quit.install(waits));
        EXPECT_FALSE(quit.take());
        for (int sig : c.signals) std::raise(sig);
        auto start = Clock::now();
        // The signals were raised before this wait, so the wake-up has to last until it begins.
        // Returning within 1 s of a 5 s deadline shows that a signal ended the wait, not the
        // timeout.
        waits.wait(-1, start + milliseconds(5000));
        EXPECT_LT(Clock::now() - start, milliseconds(1000));
        auto reason = quit.take();
        ASSERT_TRUE(reason);
        EXPECT_EQ(*reason, c.reason);
        // Even two SIGINTs leave a single reason, so a second take finds nothing.
        EXPECT_FALSE(quit.take());
        quit.remove();
        struct sigaction action {};
        sigaction(SIGHUP, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL);
    }
}

TEST(QuitSignals, LeaveAnIgnoredHangupIgnored) {
    std::signal(SIGHUP, SIG_IGN);
    WaitSet waits;
    QuitSignals quit;
    ASSERT_TRUE(quit.install(waits));
    std::raise(SIGHUP);
    waits.wait(-1, Clock::now() + milliseconds(20));
    EXPECT_FALSE(quit.take());
    quit.remove();
    struct sigaction action {};
    sigaction(SIGHUP, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
    // Signal dispositions belong to the whole process, so the default is put back: the test above,
    // if run later in this process, expects SIG_DFL after remove.
    std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace pelora
