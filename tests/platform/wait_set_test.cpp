/*
 * Exercises WaitSet with real pipes and the real clock. A test makes a descriptor readable by
 * writing a byte, then waits. The handler's result decides whether the wait ends as woken, while
 * deadlines, alarms and the caller's own descriptor end it without that. Handlers read their byte,
 * since an unread one would keep the descriptor ready.
 */
#include "platform/posix/wait_set.h"

#include <poll.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace pelora {
namespace {

using std::chrono::milliseconds;
using Clock = WaitSet::Clock;

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(fd), 0); }
    ~Pipe() {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    void put() { EXPECT_EQ(::write(fd[1], "x", 1), 1); }
    void take() {
        char c;
        EXPECT_EQ(::read(fd[0], &c, 1), 1);
    }
    int fd[2] = {-1, -1};
};

long long elapsed_ms(Clock::time_point since) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - since).count();
}

TEST(WaitSet, SleepsUntilTheDeadlineWhenNothingIsReady) {
    WaitSet set;
    Pipe quiet;
    set.add(quiet.fd[0], POLLIN, [](short) { return true; });
    auto start = Clock::now();
    auto outcome = set.wait(-1, start + milliseconds(30));
    EXPECT_FALSE(outcome.woken);
    EXPECT_GE(elapsed_ms(start), 30);
    // The upper bound is loose, to allow for a busy machine.
    EXPECT_LT(elapsed_ms(start), 300);
}

TEST(WaitSet, AReadyDescriptorRunsItsHandlerWhichDecidesWhetherTheWaitEnds) {
    WaitSet set;
    Pipe a, b;
    std::string seen;
    set.add(a.fd[0], POLLIN, [&](short revents) {
        seen += (revents & POLLIN) ? "a" : "?";
        a.take();
        // False keeps the wait going, so the first wait below runs on to its deadline and reports
        // no wake.
        return false;
    });
    set.add(b.fd[0], POLLIN, [&](short) {
        seen += "b";
        b.take();
        return true;
    });
    a.put();
    EXPECT_FALSE(set.wait(-1, Clock::now() + milliseconds(1000)).woken);
    b.put();
    auto start = Clock::now();
    EXPECT_TRUE(set.wait(-1, Clock::now() + milliseconds(1000)).woken);
    EXPECT_LT(elapsed_ms(start), 500);
    EXPECT_EQ(seen, "ab");
}

TEST(WaitSet, TheCallersDescriptorEndsTheWaitWithoutAHandler) {
    WaitSet set;
    Pipe display;
    display.put();
    // With no deadline and no alarm, only the display descriptor can end this wait.
    auto outcome = set.wait(display.fd[0], std::nullopt);
    EXPECT_TRUE(outcome.extra_ready);
    EXPECT_FALSE(outcome.woken);
}

// Both pipes are ready in the same pass. The first handler removes the second, which must then not
// run although it was ready, so calls stays at 1.
TEST(WaitSet, AHandlerMayRemoveItselfAndAnotherReadyOne) {
    WaitSet set;
    Pipe a, b;
    int calls = 0;
    set.add(a.fd[0], POLLIN, [&](short) {
        ++calls;
        set.remove(a.fd[0]);
        set.remove(b.fd[0]);
        return false;
    });
    set.add(b.fd[0], POLLIN, [&](short) {
        ++calls;
        return false;
    });
    a.put();
    b.put();
    set.poll_now();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(set.watches(a.fd[0]));
    EXPECT_FALSE(set.watching());
}

TEST(WaitSet, AlarmsRunOnceWhenDueAndCanBeCancelled) {
    WaitSet set;
    std::string ran;
    auto start = Clock::now();
    // Far enough apart that a loaded machine still wakes between them.
    set.set_alarm(start + milliseconds(300), [&] { ran += "late"; });
    set.set_alarm(start + milliseconds(10), [&] { ran += "early"; });
    auto cancelled = set.set_alarm(start + milliseconds(5), [&] { ran += "cancelled"; });
    set.cancel_alarm(cancelled);
    ASSERT_TRUE(set.next_alarm());
    // The alarm at 5 ms is cancelled and the one at 300 ms is later, so 10 ms is next, whatever
    // the order of setting.
    EXPECT_EQ(*set.next_alarm(), start + milliseconds(10));
    // No deadline of its own: the wait ends at the first alarm.
    set.wait(-1, std::nullopt);
    EXPECT_GE(elapsed_ms(start), 10);
    EXPECT_EQ(ran, "early");
    // Bounded: should both alarms have run in the first wait, this one
    // must not wait for ever.
    set.wait(-1, Clock::now() + std::chrono::seconds(5));
    EXPECT_EQ(ran, "earlylate");
    EXPECT_FALSE(set.next_alarm());
}

}  // namespace
}  // namespace pelora
