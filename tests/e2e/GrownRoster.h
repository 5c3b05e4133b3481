// A returning player's roster grown to eleven racers in the devserver's database: the sample's
// racers of the groups that can train (3 and 5 to 12) join the two a first run leaves, Character_11
// the strongest of them, so that it is the last candidate of a trainer list; the second racer
// already trains the first in its first slot.
#pragma once
#include <string>

#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace E2e {

inline void GrowRoster(Testing::TestDevserver& server, const std::string& player) {
    Engine::Json::Value holdings = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
    auto& characters = holdings.as_object()["characters"].as_array();
    for (auto& value : characters) {
        auto& record = value.as_object();
        if (record["ID"] == "Character_1") {
            record["TrainerIDs"] = Engine::Json::Array{"Character_2", "", ""};
        } else if (record["ID"] == "Character_2") {
            record["TrainingID"] = "Character_1";
        }
    }
    for (int n = 3; n <= 12; ++n) {
        if (n == 4) {
            continue; // its group cannot train
        }
        Engine::Json::Object record;
        record["ID"] = "Character_" + std::to_string(n);
        record["UniqueID"] = "grown-" + std::to_string(n);
        record["Talent"] = 10 * n;
        record["Level"] = n == 12 ? 1 : n - 1;
        record["Xp"] = 0;
        record["HPUpdatedTime"] = 0;
        record["HPInjuredTime"] = 0;
        record["StartedRarity"] = 1;
        record["GearLevel"] = 1;
        record["Loadout"] = Engine::Json::Array{"Ability_1", "", ""};
        record["TrainerIDs"] = Engine::Json::Array{"", "", ""};
        record["Trainers"] = Engine::Json::Object{};
        characters.emplace_back(std::move(record));
    }
    server.Store().Put("holdings:" + player, Engine::Json::Write(holdings));
}

} // namespace E2e
