// A racer row R of group G with maximum level 10 on the sample curve "s1" (half a coin an XP
// point), the sample XP table and XP item (25 XP a unit), and the player at rank 3.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "gear/levels/XPTableDataManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "session/PlayerInfoScript.h"

namespace RosterTest {

inline std::string Sample(const char* file) {
    std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/data/blueprints/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelUpFixture : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(CurrencyDataManager::Instance(), Sample("db_Currency.json"));
        LoadCharacters(R"([{"ID": "R", "a0": "1", "a7": "10", "e8": "G", "g1": "s1", "e5": "2"}])");
        TableRows::Reload(CharacterLevelDataManager::Instance(), Sample("db_CharacterLevels.json"));
        TableRows::Reload(XPTableDataManager::Instance(), Sample("db_XPTables.json"));
        TableRows::Reload(GantrekXPCurrencyValuesDataManager::Instance(),
                          Sample("db_GantrekXPCurrencyValues.json"));
        MiscParams::SetGantrekLevelGraceProgressionCap(20);
        player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        player->SaveData.PlayerData->RankXpLevelData.mCurrentLevel = 3;
    }
    void TearDown() override {
        TableRows::Reload(XPTableDataManager::Instance(), "[]");
        MiscParams::SetGantrekLevelGraceProgressionCap(20);
    }

    std::shared_ptr<CharacterItem> Owned(int level, int xp) {
        auto c = CharacterItem::Create();
        c->Populate(Engine::Json::Parse(R"({"ID": "R", "StartedRarity": 1, "Level": )" +
                                        std::to_string(level) + R"(, "Xp": )" + std::to_string(xp) + "}")
                        .as_object(),
                    true, false);
        return c;
    }
    void Hold(const char* currency, int amount) {
        player->SaveData.ResourceData.SetCurrencyToInventoryLocal(currency, amount, nullptr);
    }
    void HoldXpItems(int items) {
        player->SaveData.ResourceData.SetCurrencyToInventoryLocal("XP_Gantrek_1", items, nullptr);
    }

    PlayerInfoScript* player = nullptr;
};

} // namespace RosterTest
