// The superstar hub with the sample level curve: Character_1 (power 100 to 1100 and health 50 to
// 500 over its ten levels) owned at level 2 with 120 XP, the player at rank 3, coins as the level-up
// currency, and a recording level-up request with the journey lines it tells.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LevelUpFixture.h"
#include "SuperstarHubFixture.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "gear/levels/XPTableDataManager.h"
#include "core/data/MiscParams.h"
#include "engine/util/Journey.h"
#include "roster/levelup/LevelUpRequest.h"

namespace RosterTest {

// Prepares a hub on which a level-up can be sent, answered and followed. SetUp loads the tables
// first, then owns the racer and replaces the static request sender with a recorder. A test calls
// reply to give the answer and reads what was told through Lines. TearDown takes back the static
// state before the hub fixture's own teardown.
class LevelUpHubFixture : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        Reload(CurrencyDataManager::Instance(), Sample("db_Currency.json"));
        Reload(CharacterDataManager::Instance(),
               R"([{"ID": "Character_1", "a0": "1", "a7": "10", "e8": "SSGroup_1", "g1": "s1", "e5": "2",
                    "e2": "100", "e3": "1100", "b0": "50", "b1": "500"},
                   {"ID": "Character_3", "a0": "2", "e8": "SSGroup_3"}])");
        Reload(CharacterLevelDataManager::Instance(), Sample("db_CharacterLevels.json"));
        Reload(XPTableDataManager::Instance(), Sample("db_XPTables.json"));
        Reload(GantrekXPCurrencyValuesDataManager::Instance(), Sample("db_GantrekXPCurrencyValues.json"));
        MiscParams::SetGantrekLevelGraceProgressionCap(20);
        // Made only when absent, so data the hub fixture has set is kept; the rank line below
        // needs it to be there.
        if (!player->SaveData.PlayerData) {
            player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        }
        player->SaveData.PlayerData->RankXpLevelData.mCurrentLevel = 3;
        savedCurrency = MiscParams::CharacterLevelUpCurrency();
        MiscParams::SetCharacterLevelUpCurrency("SoftCurrency");
        // Drops the characters owned so far, so that Character_1 is owned afresh with the new rows
        // already loaded.
        player->SaveData.ResourceData.Characters.clear();
        racer = Own("Character_1");
        racer->SetLevel(2);
        racer->Xp = 120;
        LevelUpRequest::ResetPresentations();
        // Only records: the racer and the balances stay as they are, so a test that grants a
        // level-up writes the new level and XP itself before calling reply.
        LevelUpRequest::sender = [this](const std::string&, const XPItemDictionary& items,
                                        std::function<void(bool)> done) {
            sent.push_back(items);
            reply = std::move(done);
        };
        journeyToken = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { journey.push_back(line); });
    }
    void TearDown() override {
        // The listener and the sender capture this, so both go before the fixture does.
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        LevelUpRequest::sender = nullptr;
        LevelUpRequest::ResetPresentations();
        MiscParams::SetCharacterLevelUpCurrency(savedCurrency);
        Reload(XPTableDataManager::Instance(), "[]");
        SuperstarHubFixture::TearDown();
    }
    void Hold(const char* currency, int amount) {
        player->SaveData.ResourceData.SetCurrencyToInventoryLocal(currency, amount, nullptr);
    }
    // Keeps the order in which the lines were told: "presentation" returns both the start and the
    // end line, and an empty prefix returns them all.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : journey) {
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

    std::shared_ptr<CharacterItem> racer;
    std::string savedCurrency;
    std::vector<XPItemDictionary> sent;
    std::function<void(bool)> reply;
    std::vector<std::string> journey;
    Engine::SubscriptionToken journeyToken = 0;
};


} // namespace RosterTest
