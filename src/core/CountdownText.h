// The countdown text of a number of seconds with the localised unit abbreviations: days and
// hours from one day up, else hours and minutes, else minutes and seconds ("2d 05h").
#pragma once
#include <string>

namespace OrvCore {

std::string BuildSeasonDaysString(int seconds);

} // namespace OrvCore
