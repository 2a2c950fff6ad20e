// Local date and time from the C library, in the system's time zone, and
// the same moment in UTC.
#include <ctime>

#include "platform/platform.h"

namespace pelora {
namespace {

LocalTime from_tm(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

class PosixClock : public Clock {
public:
    LocalTime local_time() override {
        std::time_t now = std::time(nullptr);
        std::tm t{};
        if (!localtime_r(&now, &t)) return {};
        return from_tm(t);
    }
    LocalTime utc_time() override {
        std::time_t now = std::time(nullptr);
        std::tm t{};
        if (!gmtime_r(&now, &t)) return {};
        return from_tm(t);
    }
};

}  // namespace

std::unique_ptr<Clock> make_clock() { return std::make_unique<PosixClock>(); }

}  // namespace pelora
