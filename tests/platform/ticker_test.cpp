/*
 * Checks when a Ticker grants a tick, on invented times passed to start and take, so nothing
 * sleeps. Each take either consumes one due tick or returns false.
 */
#include "platform/sdl/ticker.h"

#include <gtest/gtest.h>

namespace pelora {
namespace {

using ms = std::chrono::milliseconds;

class TickerTest : public ::testing::Test {
protected:
    Ticker::Clock::time_point at(int t) const { return start + ms(t); }
    Ticker::Clock::time_point start{ms(1000000)};
    Ticker ticker;
};

TEST_F(TickerTest, TicksOncePerPeriodOnTime) {
    ticker.start(50, start);
    EXPECT_FALSE(ticker.take(at(49)));
    EXPECT_TRUE(ticker.take(at(50)));
    EXPECT_FALSE(ticker.take(at(50)));
    EXPECT_EQ(ticker.due(), at(100));
    EXPECT_TRUE(ticker.take(at(101)));  // a little late: the phase stays
    EXPECT_EQ(ticker.due(), at(150));
}

TEST_F(TickerTest, ATickThatFellDueWhileBusyComesOnceAndMissedPeriodsAreNotMadeUp) {
    ticker.start(50, start);
    // Busy for 1.3 s, as while a clip plays: 26 periods pass.
    EXPECT_EQ(ticker.periods_elapsed(at(1310)), 26);
    EXPECT_TRUE(ticker.take(at(1310)));
    EXPECT_FALSE(ticker.take(at(1310)));
    // After 26 periods the next tick is a full period from the late take, 1310 + 50 = 1360, not at
    // the old phase's 1350.
    EXPECT_FALSE(ticker.take(at(1359)));
    EXPECT_TRUE(ticker.take(at(1360)));
}

TEST_F(TickerTest, AStoppedTickerDropsItsWaitingTick) {
    ticker.start(50, start);
    ticker.stop();
    EXPECT_FALSE(ticker.running());
    EXPECT_FALSE(ticker.take(at(200)));
    ticker.start(50, at(200));
    // The new start sets the phase afresh: 200 + 50 = 250.
    EXPECT_FALSE(ticker.take(at(220)));
    EXPECT_TRUE(ticker.take(at(250)));
}

}  // namespace
}  // namespace pelora
