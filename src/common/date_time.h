#pragma once

#include <cstdint>
#include <string>

namespace orfzelk {

// A local date and time as the host's clock gives it.
struct DateTime {
    int year = 2000;  // all four digits
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const DateTime&) const = default;
};

// The date as the logs of the tossers write it: "01 Jan 27 03:12:44", the day, the month's
// English abbreviation, the last two digits of the year and the time. A month outside 1-12 shows
// as "???".
std::string dateTimeText(const DateTime& when);

// The host's local date and time now.
DateTime localDateTime();
// The host's clock now in seconds since 1970 (UTC), cut to 32 bits.
std::uint32_t clockSeconds();

}  // namespace orfzelk
