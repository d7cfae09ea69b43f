#pragma once
#include <cstdint>
#include <ctime>

#include "engine/device/Device.h"

namespace zv::test {

// Sets the device clock to a moment of the local calendar, whatever the machine's time zone.
inline void SetLocalClock(int year, int month, int day, int hour, int minute) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_isdst = -1;
    Device::SetUtcNowOverride(static_cast<std::int64_t>(std::mktime(&parts)) * 1000);
}

} // namespace zv::test
