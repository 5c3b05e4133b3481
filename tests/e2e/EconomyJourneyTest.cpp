// The player's balances against the development server: a new player's seeded balances after
// READY, a conversion the server prices and applies through its inventory update, and the same
// balances after both the client and the server (on the same database file) start again. The
// player's characters arrive whole (level, XP, stats, power, parts, skin), and the client's
// write-back and a fresh run of both sides give the same characters while the server's records
// keep what the client does not write.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "gear/parts/WeaponItem.h"
#include "gear/economy/CurrencyDataManager.h"

#include "session/PlayerInfoScript.h"
#include "session/economy/CurrencyManager.h"
#include "session/economy/QFResourceData.h"
#include "support/TestDevserver.h"

#include "SessionClient.h"

namespace {

namespace fs = std::filesystem;
using E2e::ClientRun;

// The base's device folder; a test that restarts the server gives it a database file there.
class EconomyJourney : public E2e::SessionRunTest {
protected:
    Devserver::ServerOptions Options() const {
        Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
        options.dbFile = home / "devserver.db";
        return options;
    }
    static const QFResourceData& Resources() { return PlayerInfoScript::Instance()->SaveData.ResourceData; }
    // The player's characters as the client writes them back.
    static std::string CharacterRecords() {
        Engine::Json::Array list;
        for (const auto& character : Resources().Characters) {
            Engine::Json::Object record;
            character->SaveToDict(record);
            list.emplace_back(std::move(record));
        }
        return Engine::Json::Write(list);
    }
};

} // namespace

TEST_F(EconomyJourney, ConvertedBalanceSurvivesARestartOfBothSides) {
    {
        Testing::TestDevserver server(Options());
        ClientRun run(home / "device", server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        // The new player's seeded balances and starter character arrived with the load steps.
        EXPECT_EQ(Resources().SoftCurrency(), 1000);
        EXPECT_EQ(Resources().HardCurrency(), 50);
        EXPECT_EQ(Resources().GetCurrencyCapacity("HealthPack"), 10);
        ASSERT_EQ(Resources().Characters.size(), 1u);

        bool done = false;
        bool ok = false;
        CurrencyManager::Instance()->ConvertCurrency("Store_SoftCurrency_1", [&](bool success, const auto*) {
            done = true;
            ok = success;
        });
        ASSERT_TRUE(run.StepUntil([&] { return done; }));
        EXPECT_TRUE(ok);
        EXPECT_EQ(Resources().SoftCurrency(), 1500);
        EXPECT_EQ(Resources().HardCurrency(), 40);

        // A package the server's table does not price is refused, and nothing moves.
        done = false;
        CurrencyManager::Instance()->ConvertCurrency("Store_HardCurrency_1", [&](bool success, const auto*) {
            done = true;
            ok = success;
        });
        ASSERT_TRUE(run.StepUntil([&] { return done; }));
        EXPECT_FALSE(ok);
        EXPECT_EQ(Resources().HardCurrency(), 40);

        // Shards unlock the second character; its poster then recruits nothing more.
        done = false;
        PlayerInfoScript::Instance()->SaveData.ResourceData.UnlockWrestler("Character_2", 10,
                                                                           [&](bool success, const auto*) {
                                                                               done = true;
                                                                               ok = success;
                                                                           });
        ASSERT_TRUE(run.StepUntil([&] { return done; }));
        EXPECT_TRUE(ok);
        EXPECT_TRUE(Resources().GetCharacter("Character_2"));
        EXPECT_EQ(Resources().GetCurrencyAmount("Shard_SSGroup_2"), 0);
        done = false;
        PlayerInfoScript::Instance()->SaveData.ResourceData.RecruitWrestler("Poster_2", 1,
                                                                            [&](bool success, const auto*) {
                                                                                done = true;
                                                                                ok = success;
                                                                            });
        ASSERT_TRUE(run.StepUntil([&] { return done; }));
        EXPECT_FALSE(ok);
        EXPECT_EQ(Resources().Characters.size(), 2u);
        EXPECT_EQ(Resources().GetPosterCount(PosterDataManager::Instance().GetData("Poster_2")), 1);
    }
    {
        Testing::TestDevserver server(Options());
        ClientRun run(home / "device", server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        EXPECT_TRUE(run.Journeyed("login " + run.Manager()->PlayerID() + " returning"));
        EXPECT_EQ(Resources().SoftCurrency(), 1500);
        EXPECT_EQ(Resources().HardCurrency(), 40);
        EXPECT_EQ(Resources().Characters.size(), 2u);
    }
}

TEST_F(EconomyJourney, PollAsksForTimersThenRegeneratingBalancesOnceAUnitIsDue) {
    ClientRun run(home / "device", server.Url());
    ASSERT_TRUE(run.StepUntilReady());
    ASSERT_TRUE(run.StepUntil([&] { return run.ActiveScene() == "BattleScene"; }));
    // The sample data regenerates only health packs, behind a gate that is off: nothing is asked.
    run.world.Step(240);
    const auto count = [&](const std::string& line) {
        return std::count(run.journey.begin(), run.journey.end(), line);
    };
    EXPECT_EQ(count("request qf_inventory/get_all_currency_regen_timers/"), 0);

    // A regenerating currency below its maximum with no timer known is due at once. Its list is
    // made once per manager, so a fresh manager picks the new row up.
    Engine::Json::Object row;
    row["CurrencyID"] = "Oil";
    row["RegenType"] = "Delay";
    row["RegenValue"] = 5;
    row["Max"] = 10;
    CurrencyDataManager::Instance().Debug_AddNewData(row);
    Engine::Object::DestroyImmediate(CurrencyManager::Instance()->gameObject());
    auto* manager = Engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    const float start = Engine::Time::time();
    float asked = -1.0f;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (asked < 0.0f && line == "request qf_inventory/get_all_currency_regen_timers/") {
            asked = Engine::Time::time();
        }
    });
    ASSERT_TRUE(run.StepUntil([&] { return count("request qf_userdata/get_user_currency/") == 1; }));
    Engine::Journey::lineLogged().Unsubscribe(token);
    // The first poll finds it due; the request leaves after the start delay.
    EXPECT_GE(asked - start, CurrencyManager::REFRESH_START_DELAY - 0.05f);
    EXPECT_LT(asked - start, CurrencyManager::REFRESH_START_DELAY + 0.5f);
    EXPECT_EQ(count("request qf_inventory/get_all_currency_regen_timers/"), 1);
    EXPECT_FALSE(manager->IsRefreshRunning());
}

TEST_F(EconomyJourney, CharactersArriveWholeAndAWriteBackAndAFreshRunGiveTheSame) {
    std::string first;
    std::string player;
    {
        Testing::TestDevserver server(Options());
        ClientRun run(home / "device", server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        player = run.Manager()->PlayerID();
        ASSERT_EQ(Resources().Weapons.size(), 6u);
        ASSERT_EQ(Resources().Characters.size(), 1u);
        const CharacterItem& c = *Resources().Characters.front();
        EXPECT_EQ(c.Level, 3);
        EXPECT_EQ(c.Xp, 300);
        ASSERT_TRUE(c.Form);
        EXPECT_GT(c.GetBaseStat(0), c.Form->MinHP());
        ASSERT_EQ(c.WeaponSet.size(), 3u);
        // The equipped parts are the player's owned parts themselves.
        EXPECT_EQ(c.WeaponSet[0], Resources().GetWeapon("part-engine-1"));
        EXPECT_FALSE(c.WeaponSet[1]);
        ASSERT_TRUE(c.WeaponSet[2]);
        EXPECT_EQ(c.WeaponSet[2]->WeaponID, "Weapon_Wheels_1");
        EXPECT_EQ(c.GetPower(), c.GetLevelPower() + c.GetAbilityPower() + c.GetGearPower() +
                                    c.WeaponSet[0]->GetPower() + c.WeaponSet[2]->GetPower());
        // By hand: level 3 of 10 at growth factor 4 is (4^(2/9) - 1) / 3 = 0.1202 of the way, so
        // the level adds 50 + trunc(0.1202 x 100) = 62; the one equipped move, Ability_1 at level 1
        // of 5, adds its level-1 power 4; the one equipped gear slot of tier 1 adds 1; the engine at
        // level 1 adds 10 and the wheels at level 10 add 40.
        EXPECT_EQ(c.GetLevelPower(), 62);
        EXPECT_EQ(c.GetAbilityPower(), 4);
        EXPECT_EQ(c.GetGearPower(), 1);
        EXPECT_EQ(c.GetPower(), 62 + 4 + 1 + 10 + 40);
        EXPECT_EQ(c.SkinID, "Skins_1");
        ASSERT_TRUE(c.EquipedSkinVisual);
        EXPECT_EQ(c.EquipedSkinVisual->ID(), "SkinVisual_1_Gold");
        EXPECT_TRUE(c.IsAcquiredSkin("Skins_1"));
        EXPECT_EQ(c.GearSlotState.size(), 6u);
        EXPECT_TRUE(c.GearSlotState[0]);
        first = CharacterRecords();

        bool written = false;
        PlayerInfoScript::Instance()->SaveQF([&] { written = true; });
        ASSERT_TRUE(run.StepUntil([&] { return written; }));
        // The characters are the server's: the saved document carries no copy of them.
        const auto saved = server.Store().Get("client_data:" + player);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->find("\"Wrestlers\""), std::string::npos);
        // The server's record still holds the members the client's write-back leaves out.
        const auto holdings = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
        const auto& record = holdings.as_object().at("characters").as_array().at(0).as_object();
        for (const char* kept : {"GearLevel", "GearSlots", "TrainerIDs", "SkinID", "SkinsOwned"}) {
            EXPECT_TRUE(record.contains(kept)) << kept;
        }
        EXPECT_EQ(record.at("SkinID"), "Skins_1");
    }
    {
        Testing::TestDevserver server(Options());
        ClientRun run(home / "device", server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        EXPECT_TRUE(run.Journeyed("login " + run.Manager()->PlayerID() + " returning"));
        EXPECT_EQ(CharacterRecords(), first);
    }
}
