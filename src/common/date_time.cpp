/*
 * Reads the host's clock and turns a local date and time into the text a log line carries.
 */
#include "common/date_time.h"

#include <array>
#include <ctime>
#include <string_view>

#include "common/text.h"

namespace orfzelk {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string dateTimeText(const DateTime& when) {
    const std::string_view month = when.month >= 1 && when.month <= 12
                                       ? kMonths[static_cast<std::size_t>(when.month - 1)]
                                       : std::string_view("???");
    // The double remainder keeps the two-digit year within 0-99 for a negative year too: 2027
    // gives 27, and -1 gives (-1 + 100) % 100 = 99.
    return formatText("%02d %.3s %02d %02d:%02d:%02d", when.day, month.data(),
                      (when.year % 100 + 100) % 100, when.hour, when.minute, when.second);
}

DateTime localDateTime() {
    const std::time_t now = std::time(nullptr);
    // One thread: the static result of localtime is read before anything else asks for it.
    const std::tm* local = std::localtime(&now);
    if (local == nullptr)
        return {};
    // The C library counts years from 1900 and months from 0, so 127 and 0 become 2027 and 1.
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
            local->tm_hour,        local->tm_min,     local->tm_sec};
}

std::uint32_t clockSeconds() {
    const std::time_t now = std::time(nullptr);
    // A failed clock reads as -1 and gives 0, as does a time before 1970.
    return now > 0 ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(now) & 0xFFFFFFFFu) : 0;
}

}  // namespace orfzelk
