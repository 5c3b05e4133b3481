// The countdown text of a number of seconds with the localised unit abbreviations: days and
// hours from one day up, else hours and minutes, else minutes and seconds ("2d 05h").
#pragma once
#include <string>

namespace OrvCore {

std::string BuildSeasonDaysString(int seconds);
// "!!TIMER_COUNTDOWN" with the countdown text in place of "<timer>".
std::string BuildTimerString(int seconds);
// Total hours, minutes and seconds as "h:mm:ss".
std::string BuildTimerString2(int seconds);
// "m:ss" under an hour, "h:mm" under a day, then days and hours.
std::string BuildTimerStringForHealthPack(int seconds);
// The collect text once the token is due, else "!!DAILY_GACHA_COUNTDOWN" with the countdown.
std::string BuildTimerStringForDailyGacha(int seconds);

} // namespace OrvCore
