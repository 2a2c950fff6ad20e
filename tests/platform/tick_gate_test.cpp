#include "platform/sdl/tick_gate.h"

#include <gtest/gtest.h>

namespace pelora {
namespace {

TEST(TickGate, TicksWhileOneWaitsAreDroppedNotPiledUp) {
    TickGate gate;
    EXPECT_TRUE(gate.raise());
    // The event thread is busy (a clip plays): twenty more periods elapse.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(gate.raise());
    EXPECT_TRUE(gate.pending());
    gate.take();
    EXPECT_FALSE(gate.pending());
    EXPECT_TRUE(gate.raise());
    EXPECT_FALSE(gate.raise());
}

TEST(TickGate, TakingWithoutATickLeavesTheGateOpen) {
    TickGate gate;
    gate.take();
    EXPECT_TRUE(gate.raise());
}

}  // namespace
}  // namespace pelora
