// A move card a character holds. So far it keeps its ability row id and whether it is passive;
// the rest belongs to the battle.
#pragma once
#include <string>

class AbilityItem {
public:
    AbilityItem() = default;
    AbilityItem(std::string abilityId, bool passive) : AbilityID(std::move(abilityId)), isPassive(passive) {}

    std::string AbilityID;
    bool isPassive = false;
};
