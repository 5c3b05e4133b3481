// The small tables a character row refers to: currencies with a shard, colour and era
// categories, two groups with their looks, moves and a gem.
#pragma once
#include <gtest/gtest.h>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"
#include "gear/economy/CurrencyDataManager.h"
#include "support/TableRows.h"

namespace CharacterTest {

class CharacterTables : public ::testing::Test {
protected:
    void SetUp() override {
        using TableRows::Reload;
        // The gem table takes the obstacle table's place before anything asks for that.
        Reload(CharacterGemDataManager::Instance(),
               R"([{"ObstacleID": "Gem_1", "ObstacleType": "CharacterGem_Basic"}])");
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}, {"CurrencyID": "Gold"},
                   {"CurrencyID": "S", "CurrencyCategory": "CharacterShard"}])");
        Reload(
            CharacterCategoryDataManager::Instance(),
            R"([{"ID": "A", "LinkCategory": "Era"}, {"ID": "B"}, {"ID": "C"}, {"ID": "D"}, {"ID": "E"}, {"ID": "F"},
                   {"ID": "Color_Red", "LinkCategory": "Color"}, {"ID": "Team_1", "LinkCategory": "Team"}])");
        Reload(AbilityDataManager::Instance(), R"([{"ID": "Move_1", "b1": "Blue"}])");
        Reload(PassiveAbilityDataManager::Instance(), R"([{"ID": "Passive_1"}])");
        TableRows::Reload(SkinDataManager::Instance(), "[]");
        Reload(SkinVisualDataManager::Instance(),
               R"([{"a0": "Look_1", "a4": "kit"}, {"a0": "Look_2", "a4": "van"}])");
        Reload(SSGroupDataManager::Instance(),
               R"([{"ID": "G", "a0": "!!NAME_G", "sn": "!!SHORT_G", "b1": "brawlers",
                                                  "d1": "Look_1", "c6": "Aggressive"},
                                                 {"ID": "H", "d1": "Look_2"}])");
        CharacterLevelDataManager::Instance().Unload();
    }
    // The tables are process-wide: a later test loading the sample set must not find these rows.
    void TearDown() override {
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
        SkinDataManager::Instance().Unload();
        PassiveAbilityDataManager::Instance().Unload();
        AbilityDataManager::Instance().Unload();
        CharacterCategoryDataManager::Instance().Unload();
        CurrencyDataManager::Instance().Unload();
        CharacterGemDataManager::Instance().Unload();
        CharacterLevelDataManager::Instance().Unload();
    }

    // The character table read from rows (a JSON list).
    void LoadCharacters(std::string_view rows) { TableRows::Reload(CharacterDataManager::Instance(), rows); }
    CharacterData* Row(const char* id) { return CharacterDataManager::Instance().GetData(id, true); }

    Engine::Testing::World world;
};

} // namespace CharacterTest
