// The account messages that reach the saved player section: the player's name (3100), the ban
// status (3110) and the reset from the tutorial (3082); and the debug console's reply (5000).
#include <gtest/gtest.h>

#include <string>

#include "core/devtools/DebugRemoteConsoleController.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "game/ServerHooks.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"

namespace {

class AccountMessages : public ::testing::Test {
protected:
    void SetUp() override {
        // The bus's handlers, as the game installs them before its bus wakes.
        OrvCore::InstallServerHooks();
        auto* root = Engine::GameObject::Create("Client");
        bus = root->AddComponent<OrvCore::KQMultiplayer>();
        holder = root->AddComponent<PlayerInfoScript>();
        player = holder->SaveData.PlayerData.get();
        ASSERT_NE(player, nullptr);
    }
    bool Push(const std::string& message) { return bus->UpdateMessagesHandler(message, 0.0); }

    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
    PlayerInfoScript* holder = nullptr;
    QFPlayerData* player = nullptr;
};

TEST_F(AccountMessages, ThePlayersNameBecomesTheSavedAndMultiplayerName) {
    player->Name = "old";
    ASSERT_TRUE(Push(R"([3100, -1, "refused"])"));
    EXPECT_EQ(player->Name, "old"); // a refusal is only logged
    ASSERT_TRUE(Push(R"([3100, 0, "Rosa"])"));
    EXPECT_EQ(player->Name, "Rosa");
    EXPECT_EQ(player->MultiplayerPlayerName, "Rosa");
    Engine::Json::Value property;
    ASSERT_TRUE(player->TryGetAnalyticsProperty("player_name", property));
    EXPECT_EQ(property, "Rosa");
}

TEST_F(AccountMessages, TheBanStatusIsReadOnlyFromFourItems) {
    const struct {
        const char* message;
        bool banned;
        std::string reason;
    } cases[] = {
        {R"([3110, 0, [true, 0, 0, "cheating"]])", true, "cheating"},
        {R"([3110, 0, [1, 0, 0, "bots"]])", true, "bots"},
        {R"([3110, 0, [false, -1, 0, ""]])", false, ""},
        // Not four items, items of another form, a refusal: nothing changes.
        {R"([3110, 0, [true, 0, 0]])", false, ""},
        {R"([3110, 0, [true, "0", 0, "x"]])", false, ""},
        {R"([3110, -40, [true, 0, 0, "x"]])", false, ""},
    };
    for (const auto& c : cases) {
        player->LoadBanStatus(false, -1, 0, "");
        ASSERT_TRUE(Push(c.message)) << c.message;
        EXPECT_EQ(player->UserBanned, c.banned) << c.message;
        EXPECT_EQ(player->UserBanReason, c.reason) << c.message;
    }
}

// Every bus knows these from its start; a refusal is only logged.
TEST_F(AccountMessages, TheResetAndTheDebugConsoleReplies) {
    const struct {
        const char* message;
        std::string response; // the console's text after it
        bool refused;
    } cases[] = {
        {R"([5000, 0, "3 rows changed"])", "3 rows changed", false},
        {R"([5000, -34, "refused"])", "3 rows changed", true},
        {R"([5000, 0, 12])", "12", false},
        {R"([5000, 0])", "", false},
        {R"([3082, -34])", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Engine::LogCapture log;
        ASSERT_TRUE(Push(c.message));
        EXPECT_FALSE(log.Contains("has no message processor"));
        EXPECT_EQ(DebugRemoteConsoleController::Response(), c.response);
        EXPECT_EQ(log.Contains("Error Code-34 : "), c.refused);
    }
}

} // namespace
