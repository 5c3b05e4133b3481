// Multiplayer debugging helpers. SerializeBots also gives the form in which a player's PVP
// defence travels to the server.
#pragma once
#include <string>
#include <vector>

#include "characters/CharacterItem.h"

class MPDebug {
public:
    // A JSON array with one object per character: "cards", then "StartStar", "ID", "GearLvl",
    // "GearSlots" and "level". Abilities, trainers, skins and parts are not held by the
    // characters yet, so "cards" is empty and the optional members are left out.
    static std::string SerializeBots(const std::vector<CharacterItemPtr>& characters);
};
