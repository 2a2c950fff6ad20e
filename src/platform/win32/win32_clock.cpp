// Local date and time from GetLocalTime, in the system's time zone; UTC
// from GetSystemTime.
#include <windows.h>

#include "platform/platform.h"

namespace pelora {
namespace {

class Win32Clock : public Clock {
public:
    LocalTime local_time() override {
        SYSTEMTIME t{};
        GetLocalTime(&t);
        return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
    }
    LocalTime utc_time() override {
        SYSTEMTIME t{};
        GetSystemTime(&t);
        return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
    }
};

}  // namespace

std::unique_ptr<Clock> make_clock() { return std::make_unique<Win32Clock>(); }

}  // namespace pelora
