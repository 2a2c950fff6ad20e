// Simulated time shared by the fakes: clips advance it by their length,
// the serial fake delivers answers by it, the scenario runner ticks by it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace pelora::testing {

struct SimClock {
    std::int64_t now_ms = 0;
    void advance(std::int64_t ms) {
        if (ms > 0) now_ms += ms;
    }
};

// A local date and time that never changes: 5 March 2025, 08:04:09, which
// is 07:04:09 UTC.
class FixedClock : public Clock {
public:
    LocalTime time{2025, 3, 5, 8, 4, 9};
    LocalTime utc{2025, 3, 5, 7, 4, 9};
    LocalTime local_time() override { return time; }
    LocalTime utc_time() override { return utc; }
};

}  // namespace pelora::testing
