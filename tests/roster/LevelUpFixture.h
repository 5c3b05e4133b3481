// A racer row R of group G with maximum level 10 on the sample curve "s1" (half a coin an XP
// point), the sample XP table and XP item (25 XP a unit), and the player at rank 3.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "gear/levels/XPTableDataManager.h"
#include "session/PlayerInfoScript.h"
#include "support/FakeAnalyticsHost.h"

namespace RosterTest {

// The analytics manager over a recording host that owns the levelled character and another one
// with other stats, and holds a snapshot of that other one, as an earlier upgrade of it leaves.
class StaleSnapshotAnalytics {
public:
    StaleSnapshotAnalytics(Engine::Testing::World& world, const std::string& levelled) {
        OrvCore::AnalyticsCharacter own, other;
        own.id = levelled;
        other.id = levelled + "_other";
        for (int i = 0; i < 7; ++i) {
            own.stats[i] = 10 + i;
            other.stats[i] = 90 - i;
        }
        host.owned = {own, other};
        analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
        EXPECT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
        otherId = other.id;
        Stale();
    }
    // As another character's upgrade leaves the manager.
    void Stale() {
        analytics->TakeOwnedCharacterStatsSnapshot(otherId);
        analytics->SetCharacterUpgradeCost(-1);
    }
    // The levelled character's stats, as its own snapshot holds them.
    static std::vector<int> OwnStats() { return {10, 11, 12, 13, 14, 15, 16}; }
    // The forced refreshes of the marketing power figures so far.
    long PowerReports() const {
        return std::count_if(host.profileCustoms.begin(), host.profileCustoms.end(),
                             [](const auto& entry) { return entry.first == "lp.characters.power.total"; });
    }

    Testing::FakeAnalyticsHost host;
    QFAnalyticsManager* analytics = nullptr;
    std::string otherId;
};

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
