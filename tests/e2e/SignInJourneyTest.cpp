// The sign-ins around the login, against the in-process development server: the platform id
// reported while the game runs, and a social login kept from an earlier run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/GameServicePlatform.h"
#include "engine/util/Json.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SocialKit.h"
#include "services/gameservice/QFGameCenterManager.h"
#include "session/PlayerInfoScript.h"

#include "SessionClient.h"

namespace {

using E2e::ClientRun;

class SignInJourney : public E2e::SessionRunTest {
protected:
    SignInJourney() { Engine::Application::SetTargetFrameRate(60); }
    ~SignInJourney() override {
        Engine::GameServicePlatform::Reset();
        Engine::SocialKit::Reset();
        Engine::Application::SetTargetFrameRate(-1);
    }
    static long Count(const ClientRun& run, const std::string& line) {
        return std::count(run.journey.begin(), run.journey.end(), line);
    }
    static long Logins(const ClientRun& run) {
        return std::count_if(run.journey.begin(), run.journey.end(),
                             [](const std::string& l) { return l.starts_with("login "); });
    }
};

} // namespace

TEST_F(SignInJourney, APlatformIdTheServerLacksIsReportedOnceWhileTheGameRuns) {
    // The player signs in while the login waits; the new player's saved state knows no id yet.
    Engine::GameServicePlatform::Config service;
    service.available = true;
    service.playerId = "g-42";
    service.answerSeconds = 3;
    Engine::GameServicePlatform::Configure(service);
    ClientRun run(home, server.Url());
    ASSERT_TRUE(run.StepUntilReady());
    EXPECT_EQ(Logins(run), 1);
    QFGameCenterManager* gameService = QFGameCenterManager::Instance();
    ASSERT_NE(gameService, nullptr);
    EXPECT_TRUE(gameService->IsSignedIn());
    QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
    EXPECT_EQ(player.GPS_ID, "");
    // A saved state that names the player by the device's own id, a name the game made.
    player.PlayerName = Engine::SettingsStore::GetString(PlayerInfoScript::LAST_USER_FILE);
    ASSERT_NE(player.PlayerName.find('-'), std::string::npos);
    // Every 30 s of play the id is compared with the one the server has; the game's own player
    // names (device ids with "-") are reported like any other.
    ASSERT_TRUE(run.StepUntil([&] { return player.GPS_ID == "g-42"; }));
    EXPECT_EQ(Count(run, "request account/reportPlatformID/"), 1);
    const auto ids = server.Store().Get("platform_ids:" + run.Manager()->PlayerID());
    ASSERT_TRUE(ids);
    EXPECT_EQ(Engine::Json::Parse(*ids).as_object().at("gps_id"), "g-42");
    run.world.StepSeconds(65);
    EXPECT_EQ(Count(run, "request account/reportPlatformID/"), 1);
}

TEST_F(SignInJourney, ASocialLoginKeptFromAnEarlierRunLogsInOnceAndEndsWhenTheServerDidNotUseIt) {
    Engine::SocialKit::Config social;
    social.loggedIn = true;
    social.userId = "555";
    social.token = "kept-token";
    social.profile["name"] = "Ann";
    Engine::SocialKit::Configure(social);
    // A device whose saved name is a social alias gets a name of its own first.
    Engine::Files::WriteAllText((home / "settings.json").string(), R"({"lastUserName": "fb_555"})");
    ClientRun run(home, server.Url());
    ASSERT_TRUE(run.StepUntilReady());
    EXPECT_EQ(Logins(run), 1);
    EXPECT_FALSE(Engine::SettingsStore::GetString(PlayerInfoScript::LAST_USER_FILE).starts_with("fb_"));
    // The server logged the account in by its device: the social login ends.
    EXPECT_EQ(run.Manager()->session->authMethod, "device");
    EXPECT_EQ(Engine::SocialKit::LoginsEnded(), 1);
    EXPECT_FALSE(Engine::SocialKit::HasLogin());
    // The login is not asked for again however long the connect scene runs.
    run.world.StepSeconds(10);
    EXPECT_EQ(Logins(run), 1);
}
