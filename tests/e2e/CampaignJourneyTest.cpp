// The campaign progress from a fresh account on: fetched at start-up from the devserver's record,
// changed by a race on the server and a label on the client, and read back the same after both
// the server and the client restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "devserver/CampaignRecord.h"
#include "engine/util/Json.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPVEProgressionData.h"
#include "support/TestDevserver.h"

#include "SessionClient.h"

namespace {

namespace fs = std::filesystem;
using E2e::ClientRun;
namespace Campaign = Devserver::Campaign;

class CampaignJourney : public E2e::SessionRunTest {
protected:
    CampaignJourney() {
        options = Testing::TestDevserver::DefaultOptions();
        options.logRequests = false;
        options.dbFile = home / "devserver.db";
    }
    Devserver::CampaignTables Tables() const {
        return Devserver::CampaignTables::Load(options.dataDir / "blueprints");
    }
    // The status tree the client makes of what the server has stored for the player.
    Engine::Json::Object StoredStatusTree(Devserver::Store& store, const std::string& player) const {
        QFPVEProgressionData expected;
        expected.DeserializePVEProgress(
            Campaign::ProgressTree(Campaign::Load(store, options, player), Tables()));
        return expected.MapNodeStatus;
    }
    static QFPVEProgressionData& Progress() {
        return PlayerInfoScript::Instance()->SaveData.PVEProgressionData;
    }
    static const Engine::Json::Value* Star(const char* line, const char* league, const char* quest) {
        const auto* entry =
            Progress().MapNodeStatus.at(line).at("0").as_object().at(league).as_object().if_contains(quest);
        return entry ? entry->as_object().if_contains("star") : nullptr;
    }

    Devserver::ServerOptions options;
};

} // namespace

TEST_F(CampaignJourney, AFreshAccountsProgressIsItsRecordAndReadsBackAfterAChangeAndARestart) {
    std::string player;
    {
        Testing::TestDevserver devserver(options);
        ClientRun run(home, devserver.Url());
        ASSERT_TRUE(run.StepUntilReady());
        player = run.Manager()->PlayerID();
        EXPECT_TRUE(run.Journeyed("login " + player + " new"));
        EXPECT_TRUE(run.Journeyed("request pve/progress/"));
        // A reply line would say that it failed.
        EXPECT_TRUE(std::none_of(run.journey.begin(), run.journey.end(), [](const std::string& line) {
            return line.starts_with("reply pve/progress/");
        }));
        // The tree equals the record the account was given: both first leagues with their first
        // quest new; besides, the client opens the sample's running limited-time league, which
        // nothing gates.
        Engine::Json::Object tree = Progress().MapNodeStatus;
        EXPECT_TRUE(tree.erase("Event")) << "the running limited-time league";
        EXPECT_EQ(tree, StoredStatusTree(devserver.Store(), player));
        ASSERT_NE(Star("Main", "B1_CH1", "Q_B1_CH1_N1"), nullptr);
        EXPECT_EQ(*Star("Main", "B1_CH1", "Q_B1_CH1_N1"), -1);
        EXPECT_EQ(*Star("PVESimple", "PVE_Simple", "Q_FTUE_001"), -1);

        // A race recorded on the server, as the match route does, and a label of the client's own,
        // saved with the player's state.
        Devserver::RaceResult race;
        race.leagueId = "B1_CH1";
        race.questId = "Q_B1_CH1_N1";
        race.stars = 2;
        race.win = true;
        Campaign::RecordRace(devserver.Store(), options, player, race);
        Progress().SetUnlockFeature(QFPVEProgressionData::UNLOCK_LEAGUE, "B1_CH1", "1");
        bool saved = false;
        PlayerInfoScript::Instance()->SaveQF([&] { saved = true; });
        ASSERT_TRUE(run.StepUntil([&] { return saved; }));

        bool fetched = false;
        QFPVEProgressionData::RefreshPVEProgress(
            [&](bool success, const Engine::Json::Object*) { fetched = success; });
        ASSERT_TRUE(run.StepUntil([&] { return fetched; }));
        EXPECT_EQ(*Star("Main", "B1_CH1", "Q_B1_CH1_N1"), 2);
        EXPECT_EQ(*Star("Main", "B1_CH1", "Q_B1_CH1_N2"), -1);
        EXPECT_EQ(Progress().LastActiveQuest, "Q_B1_CH1_N1");
    }
    {
        Testing::TestDevserver devserver(options);
        ClientRun run(home, devserver.Url());
        ASSERT_TRUE(run.StepUntilReady());
        EXPECT_TRUE(run.Journeyed("login " + player + " returning"));
        // A restart opens the running limited-time league again, as the first start did.
        Engine::Json::Object tree = Progress().MapNodeStatus;
        EXPECT_TRUE(tree.erase("Event")) << "the running limited-time league";
        EXPECT_EQ(tree, StoredStatusTree(devserver.Store(), player));
        EXPECT_EQ(*Star("Main", "B1_CH1", "Q_B1_CH1_N1"), 2);
        EXPECT_EQ(Progress().GetUnlockFeature(QFPVEProgressionData::UNLOCK_LEAGUE), "B1_CH1");
        EXPECT_TRUE(Progress().OtherKeys().contains("TutorialsDone"));
    }
}
