// A racer R of group G whose stock parts are Stock_E, Stock_X and Stock_W, and the player's part
// rows: exhaust parts X1 (tier 1, shards "Shard_X" to promote), X2 (tier 2), XSoft (promoted with
// soft currency alone) and XLast (cannot be promoted); an engine part E1.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "roster/PartLevelRows.h"
#include "roster/parts/PartsPopupController.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/WeaponMessages.h"
#include "support/TableRows.h"

namespace RosterTest {

class PartsFixture : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        using TableRows::Reload;
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "Shard_X"},
                   {"CurrencyID": "S", "CurrencyCategory": "CharacterShard"}])");
        Reload(SSGroupDataManager::Instance(),
               R"([{"ID": "G", "a0": "!!NAME_G", "d1": "Look_1", "wpn": ["Stock_E", "Stock_X", "Stock_W"]}])");
        LoadCharacters(R"([{"ID": "R", "a0": "1", "a7": "10", "e8": "G"}])");
        Reload(WeaponDataManager::Instance(), R"([
            {"ID": "Stock_E", "a5": "Red", "fam1": "Engine"},
            {"ID": "Stock_X", "a5": "Red", "fam1": "Exhaust"},
            {"ID": "Stock_W", "a5": "Red", "fam1": "Wheels"},
            {"ID": "X1", "a0": "!!PIPE", "a5": "Red", "fam1": "Exhaust", "a7": "10", "a9": "1", "a10": "Gold",
             "e0": "10", "e1": "100", "f1": "SoftCurrency:500,Shard_X:5"},
            {"ID": "X2", "a0": "!!PIPE", "a5": "Red", "fam1": "Exhaust", "a7": "10", "a9": "2",
             "e0": "20", "e1": "200", "f1": "SoftCurrency:900,Shard_X:8"},
            {"ID": "XSoft", "a5": "Blue", "fam1": "Exhaust", "a7": "10", "f1": "SoftCurrency:300"},
            {"ID": "XLast", "a5": "Blue", "fam1": "Exhaust", "a7": "10", "a9": "3"},
            {"ID": "E1", "a5": "Red", "fam1": "Engine", "a7": "10"}])");
        player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        racer = CharacterItem::Create();
        racer->Populate(Engine::Json::Parse(R"({"ID": "R", "StartedRarity": 1, "Level": 1})").as_object(), true,
                        false);
        player->SaveData.ResourceData.Characters.push_back(racer);
        savedSender = PartsPopupController::Sender();
    }
    // The popup's senders go back to the real ones, and no promoted part is left for the next test.
    void TearDown() override {
        PartsPopupController::Sender() = savedSender;
        Economy::LastUpgradedWeapon = nullptr;
        CharacterTables::TearDown();
    }

    // A part the player owns, held by nobody.
    std::shared_ptr<WeaponItem> Own(const std::string& id, float level, const std::string& uid) {
        auto part = std::make_shared<WeaponItem>(id, level, 0, false);
        part->UniqueID = uid;
        player->SaveData.ResourceData.Weapons.emplace_back(uid, part);
        return part;
    }
    // An owned part in the racer's slot of its family.
    std::shared_ptr<WeaponItem> Equip(const std::string& id, float level, const std::string& uid) {
        auto part = Own(id, level, uid);
        racer->UpdateEquippedWeapon(part, int(part->Weapon->Family));
        return part;
    }
    void Hold(const char* currency, int amount) {
        player->SaveData.ResourceData.SetCurrencyToInventoryLocal(currency, amount, nullptr);
    }
    // Four levels of 100, 150, 200 and 250 XP at 2, 3, 4 and 5 soft currency per XP point; the
    // part "target" 40 XP into level 1 and two engine parts to feed it, "big" (250 XP) and "small".
    void OwnLevelUpParts() {
        TableRows::Reload(WeaponLevelDataManager::Instance(), kFourPartLevels);
        target = Own("X1", 1, "target");
        target->Xp = 40;
        big = Own("E1", 3, "big");
        small = Own("E1", 1, "small");
        small->Xp = 50;
    }
    // With that much soft currency and exhaust shards held, a new level-10 part of the row opened
    // in the popup's details pane.
    std::shared_ptr<WeaponItem> OpenDetails(PartsPopupController& popup, const char* row, int soft,
                                            int shards) {
        Hold("SoftCurrency", soft);
        Hold("Shard_X", shards);
        auto part = Own(row, 10, "details" + std::to_string(detailsOpened++));
        popup.EquipSelectedPart(racer, part, true);
        return part;
    }

    PlayerInfoScript* player = nullptr;
    std::shared_ptr<CharacterItem> racer;
    int detailsOpened = 0;
    std::shared_ptr<WeaponItem> target, big, small;
    PartsPopupController::Requests savedSender;
};

} // namespace RosterTest
