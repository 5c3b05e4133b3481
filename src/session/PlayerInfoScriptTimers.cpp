// The countdown texts of the player info script; the text rule itself lives in core.
#include <string>

#include "core/CountdownText.h"
#include "session/PlayerInfoScript.h"

std::string PlayerInfoScript::BuildSeasonDaysString(int seconds) {
    return OrvCore::BuildSeasonDaysString(seconds);
}

std::string PlayerInfoScript::BuildTimerString(int seconds) {
    return OrvCore::BuildTimerString(seconds);
}

std::string PlayerInfoScript::BuildTimerString2(int seconds) {
    return OrvCore::BuildTimerString2(seconds);
}

std::string PlayerInfoScript::BuildTimerStringForHealthPack(int seconds) {
    return OrvCore::BuildTimerStringForHealthPack(seconds);
}

std::string PlayerInfoScript::BuildTimerStringForDailyGacha(int seconds) {
    return OrvCore::BuildTimerStringForDailyGacha(seconds);
}
