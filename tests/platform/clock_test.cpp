/*
 * Checks the clock's local and UTC times against the C library's, with TZ set to a zone ahead of
 * UTC. TZ belongs to the whole process, so both tests unset it and call tzset() again before their
 * final check.
 */
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace pelora {
namespace {

// A std::tm counts years from 1900 and months from 0: March 2024 is held as 124 and 2.
bool same_second(const LocalTime& a, const std::tm& b) {
    return a.year == b.tm_year + 1900 && a.month == b.tm_mon + 1 && a.day == b.tm_mday &&
           a.hour == b.tm_hour && a.minute == b.tm_min && a.second == b.tm_sec;
}

TEST(Clock, LocalTimeHasCalendarFieldsInTheLocalZone) {
    // A zone 5 h 30 min east of UTC shows that the zone is applied.
    setenv("TZ", "IST-5:30", 1);
    tzset();
    auto clock = make_clock();
    bool matched = false;
    for (int attempt = 0; attempt < 3 && !matched; ++attempt) {
        // Adds 19800 s and splits the sum as UTC, so 20:00 UTC is expected as 01:30 the next day.
        std::time_t now = std::time(nullptr) + (5 * 60 + 30) * 60;
        std::tm expected{};
        gmtime_r(&now, &expected);
        matched = same_second(clock->local_time(), expected);  // unless a second turned
    }
    unsetenv("TZ");
    tzset();
    EXPECT_TRUE(matched);
}

TEST(Clock, UtcTimeIgnoresTheLocalZone) {
    setenv("TZ", "IST-5:30", 1);
    tzset();
    auto clock = make_clock();
    bool matched = false;
    for (int attempt = 0; attempt < 3 && !matched; ++attempt) {
        std::time_t now = std::time(nullptr);
        std::tm expected{};
        gmtime_r(&now, &expected);
        matched = same_second(clock->utc_time(), expected);
    }
    unsetenv("TZ");
    tzset();
    EXPECT_TRUE(matched);
}

}  // namespace
}  // namespace pelora
