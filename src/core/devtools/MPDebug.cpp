#include "core/devtools/MPDebug.h"

std::string MPDebug::SerializeBots(const std::vector<CharacterItemPtr>& characters) {
    Engine::Json::Array bots;
    for (const auto& c : characters) {
        if (!c) {
            continue;
        }
        Engine::Json::Object bot;
        bot["cards"] = Engine::Json::Array();
        bot["StartStar"] = c->StartedRarity;
        bot["ID"] = c->ID;
        bot["GearLvl"] = 0;
        bot["GearSlots"] = Engine::Json::Array();
        bot["level"] = c->Level;
        bots.emplace_back(std::move(bot));
    }
    return Engine::Json::Write(bots);
}
