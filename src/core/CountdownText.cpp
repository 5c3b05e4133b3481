#include "core/CountdownText.h"

#include <cstdlib>
#include <string>

#include "core/data/OrvLocalization.h"

namespace OrvCore {

namespace {

// Two digits at least, the sign in front ("-05"), as the invariant "D2" format writes it.
std::string TwoDigits(int value) {
    std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

} // namespace

std::string BuildSeasonDaysString(int seconds) {
    // Integer division and remainder truncate towards zero, so a count that has run out reads as
    // negative seconds ("-05s") rather than wrapping to a large value.
    const int days = seconds / 86400;
    const int hours = (seconds / 3600) % 24;
    const int minutes = (seconds % 3600) / 60;
    const int secs = seconds % 60;
    if (seconds >= 86400) {
        return std::to_string(days) + OrvLocalization::Get("!!DAY_ABBREV") + " " + TwoDigits(hours) +
               OrvLocalization::Get("!!HR_ABBREV");
    }
    if (hours >= 1) {
        return std::to_string(hours) + OrvLocalization::Get("!!HR_ABBREV") + " " + TwoDigits(minutes) +
               OrvLocalization::Get("!!MIN_ABBREV");
    }
    if (seconds % 3600 >= 60) {
        return std::to_string(minutes) + OrvLocalization::Get("!!MIN_ABBREV") + " " + TwoDigits(secs) +
               OrvLocalization::Get("!!SEC_ABBREV");
    }
    return TwoDigits(secs) + OrvLocalization::Get("!!SEC_ABBREV");
}

} // namespace OrvCore
