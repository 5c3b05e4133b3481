// Multiplayer debugging helpers. SerializeBots also gives the form in which a player's PVP
// defence travels to the server.
#pragma once
#include <string>
#include <vector>

#include "engine/util/Json.h"

class MPDebug {
public:
    // What a bot is made of, taken from one character by the caller.
    struct Bot {
        Engine::Json::Array cards;
        int StartStar = 0;
        std::string ID;
        int GearLvl = 0;
        Engine::Json::Array GearSlots;
        int level = 1;
    };

    // A JSON array with one object per bot: "cards", "StartStar", "ID", "GearLvl", "GearSlots"
    // and "level".
    static std::string SerializeBots(const std::vector<Bot>& bots);
};
