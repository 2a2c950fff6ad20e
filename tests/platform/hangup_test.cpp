// SIGHUP wakes the window's wait and is taken once; a program that was
// started with SIGHUP ignored keeps ignoring it.
#include "platform/posix/hangup.h"

#include <csignal>

#include <gtest/gtest.h>

namespace pelora {
namespace {

using std::chrono::milliseconds;
using Clock = WaitSet::Clock;

TEST(HangupWatch, ASignalEndsTheWaitAndIsTakenOnce) {
    WaitSet waits;
    HangupWatch watch;
    watch.start(waits);
    EXPECT_FALSE(watch.take());
    std::raise(SIGHUP);
    std::raise(SIGHUP);
    auto start = Clock::now();
    EXPECT_TRUE(waits.wait(-1, start + milliseconds(5000)).woken);
    EXPECT_LT(Clock::now() - start, milliseconds(1000));
    EXPECT_TRUE(watch.take());
    EXPECT_FALSE(watch.take());
    // Nothing left to wake the next wait.
    EXPECT_FALSE(waits.wait(-1, Clock::now() + milliseconds(20)).woken);
    watch.stop();
    struct sigaction action {};
    sigaction(SIGHUP, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
}

TEST(HangupWatch, LeavesAnIgnoredSignalIgnored) {
    std::signal(SIGHUP, SIG_IGN);
    WaitSet waits;
    HangupWatch watch;
    watch.start(waits);
    EXPECT_FALSE(waits.watching());
    std::raise(SIGHUP);
    EXPECT_FALSE(watch.take());
    std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace pelora
