// A move card a character holds. So far it keeps its ability row id, whether it is passive, and
// its level and priority; the rest belongs to the battle.
#pragma once
#include <string>

class AbilityItem {
public:
    AbilityItem() = default;
    AbilityItem(std::string abilityId, bool passive) : AbilityID(std::move(abilityId)), isPassive(passive) {}

    std::string AbilityID;
    bool isPassive = false;
    int AbilityLevel = 1;
    int AbilityPriority = -1;
};
