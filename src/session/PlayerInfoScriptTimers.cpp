// The countdown texts of the player info script; the text rule itself lives in core.
#include <string>

#include "core/CountdownText.h"
#include "session/PlayerInfoScript.h"

std::string PlayerInfoScript::BuildSeasonDaysString(int seconds) {
    return OrvCore::BuildSeasonDaysString(seconds);
}
