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

// "<timer>" in a localised sentence replaced, every time it stands, by the countdown text.
std::string WithTimer(const char* key, int seconds) {
    std::string text = OrvLocalization::Get(key);
    const std::string marker = "<timer>";
    const std::string timer = BuildSeasonDaysString(seconds);
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + timer.size())) {
        text.replace(at, marker.size(), timer);
    }
    return text;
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

std::string BuildTimerString(int seconds) {
    return WithTimer("!!TIMER_COUNTDOWN", seconds);
}

std::string BuildTimerString2(int seconds) {
    // Hours are not wrapped at a day: a clock-like "25:01:01".
    return std::to_string(seconds / 3600) + ":" + TwoDigits((seconds % 3600) / 60) + ":" + TwoDigits(seconds % 60);
}

std::string BuildTimerStringForHealthPack(int seconds) {
    if (seconds < 3600) {
        return std::to_string(seconds / 60) + ":" + TwoDigits(seconds % 60);
    }
    if (seconds < 86400) {
        return std::to_string((seconds / 3600) % 24) + ":" + TwoDigits((seconds % 3600) / 60);
    }
    return std::to_string(seconds / 86400) + OrvLocalization::Get("!!DAY_ABBREV") + ":" +
           TwoDigits((seconds / 3600) % 24);
}

std::string BuildTimerStringForDailyGacha(int seconds) {
    if (seconds == 0) {
        return OrvLocalization::Get("!!BUTTON_COLLECT") + "!";
    }
    return WithTimer("!!DAILY_GACHA_COUNTDOWN", seconds);
}

} // namespace OrvCore
