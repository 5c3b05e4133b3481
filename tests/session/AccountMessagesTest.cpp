// The account messages that reach the saved player section: the player's name (3100) and the
// ban status (3110).
#include <gtest/gtest.h>

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/testing/World.h"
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

} // namespace
