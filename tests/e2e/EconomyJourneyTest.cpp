// The player's balances against the development server: a new player's seeded balances after
// READY, a conversion the server prices and applies through its inventory update, and the same
// balances after both the client and the server (on the same database file) start again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "characters/tables/PosterDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Journey.h"
#include "engine/objects/Time.h"
#include "session/CurrencyDataManager.h"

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
        EXPECT_TRUE(run.Journeyed("login " + run.Manager()->PlayerID + " returning"));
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
