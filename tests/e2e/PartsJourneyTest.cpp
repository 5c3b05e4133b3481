// The player's parts against the development server: an exhaust part equipped (the screen's slot
// ignored), levelled up with two copies and charged once, and the same parts on the racer after
// the client and the server (on the same database file) start again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Json.h"
#include "gear/parts/WeaponItem.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "session/economy/WeaponMessages.h"
#include "support/TestDevserver.h"

#include "SessionClient.h"

namespace {

using E2e::ClientRun;

// Runs a real client session against a development server and checks that changes to the player's
// parts and part limit hold on both sides. Each test has two blocks: the first changes things and
// checks the client's data, and the second starts server and client anew on the same database file
// and device folder and reads the results back. The fixture supplies the shared database path,
// access to the client's resources, and a helper that turns a callback request into a plain
// success value.
class PartsJourney : public E2e::SessionRunTest {
protected:
    Devserver::ServerOptions Options() const {
        Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
        // The file lies under the fixture's home, outside any one server object, so the second
        // server in a test opens what the first one stored.
        options.dbFile = home / "devserver.db";
        return options;
    }
    // Looked up through the singleton on every call, so no test keeps a reference from before the
    // restart.
    static QFResourceData& Resources() { return PlayerInfoScript::Instance()->SaveData.ResourceData; }
    // Sends the request as a screen does, blocked on its reply's type; whether it succeeded.
    using Build = std::function<std::shared_ptr<OrvCore::RJServerOp>(OrvCore::MessageCallback)>;
    static bool Send(ClientRun& run, OrvCore::KQMPMessageType type, const Build& build) {
        bool done = false;
        bool ok = false;
        auto op = build([&](bool success, const Engine::Json::Object*) {
            done = true;
            ok = success;
        });
        // The block is set before Execute, so the request never runs without it.
        OrvCore::KQMultiplayer::Instance()->BlockTillMessage(type, nullptr, op);
        op->Execute();
        // Waits for the callback and for the block to lift, so the next request starts unblocked.
        // On a timeout ok is still false, but the failed EXPECT tells that apart from a refusal.
        // ASSERT can't be used here because it needs a void function.
        EXPECT_TRUE(run.StepUntil([&] { return done && !OrvCore::KQMultiplayer::Instance()->IsBlocked(); }));
        return ok;
    }
};

} // namespace

TEST_F(PartsJourney, AnEquippedAndLevelledPartIsTheRacersOnBothSidesAfterARestart) {
    {
        Testing::TestDevserver server(Options());
        // Declared after the server, so it is destroyed first at the end of the block and the
        // server outlives its client.
        ClientRun run(home / "device", server.Url());
        E2e::AddRunManagers();
        ASSERT_TRUE(run.StepUntilReady());
        Session& session = *run.Manager()->session;
        const CharacterItem& racer = *Resources().Characters.front();
        ASSERT_FALSE(racer.WeaponSet.at(1));
        // Copied as a number because racer refers to the live object, whose power changes with the
        // equip below.
        const int power = racer.GetPower();

        using M = Multiplayer::Multiplayer;
        using T = OrvCore::KQMPMessageType;
        // The 0 passed here is the slot the screen asks for; the part still lands in slot 1, as
        // the next checks show.
        ASSERT_TRUE(Send(run, T::EQUIP_WEAPON, [&](auto done) {
            return M::WeaponEquip(session, racer.ID, "part-exhaust-1", 0, done);
        }));
        ASSERT_TRUE(racer.WeaponSet.at(1));
        EXPECT_EQ(racer.WeaponSet.at(1), Resources().GetWeapon("part-exhaust-1"));
        EXPECT_TRUE(racer.WeaponSet.at(0)) << "the engine slot keeps its part";
        EXPECT_GT(racer.GetPower(), power);

        // Two copies: 150 XP, level 1 -> 2; level 1's 100 XP at 1 and 50 at level 2's 1.5: 175
        // soft currency.
        const std::vector<std::string> copies{"part-exhaust-2", "part-exhaust-3"};
        ASSERT_TRUE(Send(run, T::UPGRADE_WEAPON, [&](auto done) {
            return M::WeaponUpgrade(session, "part-exhaust-1", copies, done);
        }));
        ::Economy::RemoveConsumedWeapons(Resources(), copies);
        EXPECT_EQ(Resources().GetWeapon("part-exhaust-1")->Xp, 150);
        EXPECT_EQ(Resources().GetWeapon("part-exhaust-1")->Level(), 2);
        EXPECT_EQ(racer.WeaponSet.at(1), Resources().GetWeapon("part-exhaust-1"))
            << "the racer holds the new part";
        // 1000 before the upgrade, less 175.
        EXPECT_EQ(Resources().SoftCurrency(), 825);
        EXPECT_FALSE(Resources().GetWeapon("part-exhaust-2"));

        // Consuming a part the racer holds is refused: the error shows, nothing changes.
        EXPECT_FALSE(Send(run, T::UPGRADE_WEAPON, [&](auto done) {
            return M::WeaponUpgrade(session, "part-exhaust-1", {"part-engine-1"}, done);
        }));
        // The callback's false and the popup are separate results, so the popup gets its own wait.
        EXPECT_TRUE(
            run.StepUntil([&] { return run.Popup(OrvCore::OrvLocalization::Get("!!SERVER_ERROR")); }));
        EXPECT_EQ(Resources().GetWeapon("part-exhaust-1")->Xp, 150);
        EXPECT_EQ(Resources().SoftCurrency(), 825);
    }
    {
        Testing::TestDevserver server(Options());
        ClientRun run(home / "device", server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        const CharacterItem& racer = *Resources().Characters.front();
        ASSERT_TRUE(racer.WeaponSet.at(1));
        EXPECT_EQ(racer.WeaponSet.at(1)->UniqueID, "part-exhaust-1");
        EXPECT_EQ(racer.WeaponSet.at(1)->Xp, 150);
        // In the first block the test itself removed the copies from the client's data; here the
        // data is freshly loaded, so their absence shows that the server consumed them.
        EXPECT_FALSE(Resources().GetWeapon("part-exhaust-2"));
        EXPECT_FALSE(Resources().GetWeapon("part-exhaust-3"));
        EXPECT_EQ(Resources().SoftCurrency(), 825);
    }
}

TEST_F(PartsJourney, TheCacheLimitRisesStepByStepAndStaysRaised) {
    {
        Testing::TestDevserver server(Options());
        ClientRun run(home / "device", server.Url());
        E2e::AddRunManagers();
        ASSERT_TRUE(run.StepUntilReady());
        ASSERT_EQ(Resources().WeaponInventorySpace, 50) << "the first step on both sides";
        // Enough hard currency for the two steps left (100, then 200).
        const std::string key = "holdings:" + run.Manager()->PlayerID();
        // The stored holdings are dereferenced unchecked, so this must come after the session is
        // ready.
        auto holdings = Engine::Json::Parse(*server.Store().Get(key)).as_object();
        holdings["currency"].as_object()["HardCurrency"] = 300;
        // Only the server's store is written; the 200 expected after the first raise is this 300
        // less 100.
        server.Store().Put(key, Engine::Json::Write(holdings));
        const auto raise = [&] {
            bool done = false;
            bool ok = false;
            WeaponCacheTabController::IncreaseWeaponLimit([&](bool success) {
                done = true;
                ok = success;
            });
            // Also waits for the block to lift, since the raises follow one another directly.
            EXPECT_TRUE(run.StepUntil([&] { return done && !OrvCore::KQMultiplayer::Instance()->IsBlocked(); }));
            return ok;
        };
        ASSERT_TRUE(raise());
        EXPECT_EQ(Resources().WeaponInventorySpace, 75);
        EXPECT_EQ(Resources().GetCurrencyAmount("HardCurrency"), 200);
        ASSERT_TRUE(raise());
        EXPECT_EQ(Resources().WeaponInventorySpace, 100);
        EXPECT_EQ(Resources().GetCurrencyAmount("HardCurrency"), 0);
        // Past the last step: refused, shown, nothing changed.
        EXPECT_FALSE(raise());
        EXPECT_TRUE(run.StepUntil([&] { return run.Popup(OrvCore::OrvLocalization::Get("!!SERVER_ERROR")); }));
        EXPECT_EQ(Resources().WeaponInventorySpace, 100);
    }
    {
        Testing::TestDevserver server(Options());
        ClientRun run(home / "device", server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        EXPECT_EQ(Resources().WeaponInventorySpace, 100);
    }
}
