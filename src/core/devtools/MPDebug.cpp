/*
 * Turns each bot into one JSON object, in input order, and writes the array as text; no bots give
 * an empty array.
 */
#include "core/devtools/MPDebug.h"

std::string MPDebug::SerializeBots(const std::vector<Bot>& bots) {
    Engine::Json::Array list;
    for (const Bot& b : bots) {
        Engine::Json::Object bot;
        bot["cards"] = b.cards;
        bot["StartStar"] = b.StartStar;
        bot["ID"] = b.ID;
        bot["GearLvl"] = b.GearLvl;
        bot["GearSlots"] = b.GearSlots;
        bot["level"] = b.level;
        list.emplace_back(std::move(bot));
    }
    return Engine::Json::Write(list);
}
