// The start-up session against the in-process development server: from a fresh install to READY,
// a returning player on the same device, and what the player sees when the server fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/LoadingManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/util/Journey.h"
#include "engine/objects/Scene.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "server/HXSettings.h"
#include "roster/CharacterSelectController.h"
#include "server/bus/KQMultiplayer.h"
#include "characters/CharacterItem.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "startup/ConnectScreenController.h"
#include "support/TestDevserver.h"

#include "SessionClient.h"

namespace {

namespace fs = std::filesystem;

using E2e::ClientRun;

class SessionJourney : public E2e::SessionRunTest {};

} // namespace

TEST_F(SessionJourney, NewPlayerThenReturningPlayerWithCachedArchives) {
    std::string player;
    {
        ClientRun run(home, server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        player = run.Manager()->PlayerID();
        ASSERT_FALSE(player.empty());
        EXPECT_TRUE(run.Journeyed("login " + player + " new"));
        for (const char* state : {"START_VERSION_CHECK", "LOAD_BLUEPRINTS_DICT", "LOGGING_IN", "LOAD_DATA",
                                  "LOAD_GAMEDATA_FROM_SERVER", "GET_CURRENCY", "READY"}) {
            EXPECT_TRUE(run.Journeyed(std::string("session ") + state)) << state;
        }
        // A new player's state is there to be written back.
        ASSERT_TRUE(PlayerInfoScript::Instance()->IsInitialized);
        // Saves asked for while one is in flight leave as one, with the latest state: an older
        // snapshot can never arrive last.
        PlayerInfoScript* holder = PlayerInfoScript::Instance();
        int saved = 0;
        holder->SaveData.PVEProgressionData.OtherKeys()["TutorialsDone"] = Engine::Json::Array{"Prelim"};
        holder->SaveQF([&] { ++saved; });
        holder->SaveData.PVEProgressionData.OtherKeys()["TutorialsDone"] = Engine::Json::Array{"Race1"};
        holder->SaveQF([&] { ++saved; });
        holder->SaveQF([&] { ++saved; });
        ASSERT_TRUE(run.StepUntil([&] { return saved == 3; }));
        EXPECT_EQ(std::count_if(run.journey.begin(), run.journey.end(),
                                [](const std::string& l) { return l.starts_with("save client_data "); }),
                  2);
        // The first race stands in for the tutorial of a new player.
        EXPECT_TRUE(run.StepUntil([&] { return run.ActiveScene() == "BattleScene"; }));
        // It is entered through the loading screen, which its match takes down when it starts.
        EXPECT_TRUE(run.StepUntil([] { return !LoadingScreenController::HasInstance(); }));
        EXPECT_FALSE(run.Loaded("LoadingScreen"));
    }
    {
        ClientRun run(home, server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        EXPECT_EQ(run.Manager()->PlayerID(), player);
        EXPECT_TRUE(run.Journeyed("login " + player + " returning"));
        // The cached archive is current: the address request answers 304 and nothing is downloaded.
        EXPECT_FALSE(run.Journeyed("session LOAD_BLUEPRINTS_DICT"));
        EXPECT_TRUE(run.Journeyed("reply kq_blueprint/get_blueprints_zip_url/ 304"));
        // The change written back by the first run is read back.
        const auto& done = PlayerInfoScript::Instance()
                               ->SaveData.PVEProgressionData.OtherKeys()
                               .at("TutorialsDone")
                               .as_array();
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0], "Race1");
        EXPECT_TRUE(run.StepUntil([&] { return run.Loaded("FrontEndScene"); }));
    }
}

// A refused login is not sent again by itself: the connect screen's retry reloads the game,
// whose new login goes through.
TEST_F(SessionJourney, LoginAnswered503IsTriedAgainThroughTheConnectScreensRetry) {
    server.Faults().Fail("/account/newAuth/", 1);
    {
        ClientRun run(home, server.Url());
        ASSERT_TRUE(run.StepUntil([&] { return run.ConnectionError(); }));
        OrvCore::QFAssetBundleDownloader::Instance()->PressButton();
        ASSERT_TRUE(run.StepUntil([&] { return ClientRun::Loaded("AppReloadScene"); }));
    }
    ClientRun again(home, server.Url());
    ASSERT_TRUE(again.StepUntilReady());
    EXPECT_FALSE(again.ConnectionError());
}

TEST_F(SessionJourney, ServerDownAtStartThenBack) {
    // Every connection is cut until the server is back.
    server.Faults().Drop("/", 1000000);
    ClientRun run(home, server.Url());
    ASSERT_TRUE(run.StepUntil([&] { return run.ConnectionError(); }));
    run.world.Step(30);
    EXPECT_FALSE(run.Manager()->IsReady());
    server.Faults().Clear();
    OrvCore::QFAssetBundleDownloader::Instance()->PressButton();
    EXPECT_TRUE(run.StepUntilReady());
}

TEST_F(SessionJourney, CorruptArchiveIsRefusedWithADataError) {
    server.Faults().Corrupt("/blueprints/blueprints.zip", 1);
    ClientRun run(home, server.Url());
    ASSERT_TRUE(run.StepUntil([&] { return run.Popup("DATA ERROR"); }));
    EXPECT_FALSE(Engine::Files::Exists(OrvCore::HXSettings::PERSISTENT_ASSETS_PATH + "/blueprints.zip"));
    EXPECT_EQ(run.Manager()->state, SessionManager::States::LOAD_BLUEPRINTS_DICT);
}

TEST_F(SessionJourney, PlayerSectionWrittenBackIsReadByTheNextRun) {
    {
        ClientRun run(home, server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
        player.rosterSortType = CharacterSelectController::SortType::Level;
        player.SetExperience("FTE_Roster");
        player.BookDifficultyTracker.Set("Book_2", 2);
        player.AddNotice(std::shared_ptr<GameNoticeNode>(GameNoticeNode::Create("DailyRewardNoticeNode")));
        player.Notices.back()->ID = "daily-1";
        bool saved = false;
        player.BlockUser("udid-9", "Spammer");
        PlayerInfoScript::Instance()->SaveQF([&] { saved = true; });
        ASSERT_TRUE(run.StepUntil([&] { return saved; }));
    }
    {
        ClientRun run(home, server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        const QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
        EXPECT_EQ(player.rosterSortType, CharacterSelectController::SortType::Level);
        EXPECT_TRUE(player.IsExperienced("FTE_Roster"));
        EXPECT_EQ(*player.BookDifficultyTracker.Find("Book_2"), 2);
        ASSERT_EQ(player.Notices.size(), 1u);
        EXPECT_EQ(player.Notices[0]->ID, "daily-1");
        EXPECT_TRUE(player.IsUserBlocked("udid-9"));
        ASSERT_TRUE(player.analyticsProperties.contains("first_play_time"));
        // The time as the analytics manager writes it, not a number of seconds.
        EXPECT_TRUE(player.analyticsProperties.at("first_play_time").is_string());
    }
}

// Each write-back takes the league of the latest PVP record and re-points the offence at the
// characters owned now: a racer no longer owned leaves it.
TEST_F(SessionJourney, TheWriteBackCarriesTheLeagueOfTheLatestPVPRecordAndTheOwnedTeam) {
    {
        ClientRun run(home, server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        PlayerInfoScript* holder = PlayerInfoScript::Instance();
        EXPECT_EQ(holder->SaveData.TournamentData.at("CurrentLeague"), "Unranked");
        auto record = std::make_shared<QFTournamentPlayerData>();
        record->leagueID = "League_Gold";
        OrvCore::KQMultiplayer::lastTournamentPlayerData = record;
        auto gone = CharacterItem::Create();
        gone->Populate(Engine::Json::Object{{"ID", "Character_NotOwned"}, {"SSGroupID", "SSGroup_None"}}, true, false);
        holder->SaveData.MultiplayerData.SetOffensiveTeam(std::vector<CharacterItemPtr>{gone});
        bool saved = false;
        holder->SaveQF([&] { saved = true; });
        ASSERT_TRUE(run.StepUntil([&] { return saved; }));
        OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
    }
    {
        ClientRun run(home, server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        const PlayerSaveData& save = PlayerInfoScript::Instance()->SaveData;
        EXPECT_EQ(save.TournamentData.at("CurrentLeague"), "League_Gold");
        EXPECT_TRUE(save.MultiplayerData.GetOffensiveTeam().empty());
    }
}
