// The account links on the game server, with a logged-in session on the devserver. The Apple ID:
// a free alias is linked, the same alias again is left alone, one another account holds brings
// the prompt, and the logout unlinks, forgets the user and reloads. The social login: closing the
// prompt ends the social login.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MainThread.h"
#include "core/data/Language.h"
#include "core/data/OrvLocalization.h"
#include "devserver/SocialAliasRoutes.h"
#include "devserver/Store.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SocialKit.h"
#include "engine/platform/TextAssets.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "services/social/OrvSignInWithAppleManager.h"
#include "services/social/QFFacebookManager.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "social/PubNubManager.h"
#include "support/TestDevserver.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"

namespace {

using Apple = OrvCore::OrvSignInWithAppleManager;

class ServerLink : public ::testing::Test {
protected:
    void SetUp() override {
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::SetServerUrl(server.Url());
        world.AddScene("Client", PlaceClient);
        world.LoadSceneNow("Client");
        popups = PopupLayouts::BuildSimplePopup();
        session = SessionManager::Instance()->session.get();
        token = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { journey.push_back(line); });
        Engine::SettingsStore::DeleteKey(Apple::SAVED_KEY);
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        OrvCore::HXSettings::SetServerUrl(savedUrl);
        Engine::SettingsStore::DeleteKey(Apple::SAVED_KEY);
    }
    static void PlaceClient(Engine::Scene&) {
        auto* root = Engine::GameObject::Create("Client");
        root->AddComponent<OrvCore::MainThread>();
        root->AddComponent<OrvCore::KQMultiplayer>();
        root->AddComponent<PubNubManager>();
        root->AddComponent<SessionManager>()->session = std::make_unique<Session>();
    }
    bool StepUntil(const std::function<bool()>& done) { return Testing::StepUntilServed(world, done); }
    // Logs the session in as that device and takes the player the server names.
    std::string Login(const std::string& device) {
        std::optional<Engine::Json::Object> reply;
        session->Auth().AuthUser(
            *session,
            [&](const Engine::Json::Object* dict, int) { reply = dict ? *dict : Engine::Json::Object(); },
            device, "", "", "");
        EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
        if (!reply) {
            return {};
        }
        session->player = Player::LoadFromDataDict(*reply);
        SessionManager::Instance()->loginFinished = true;
        return session->ThePlayer() ? session->ThePlayer()->playerId : std::string();
    }
    // The Apple manager signed in as that user, as a restart restores it.
    Apple* SignedIn(const std::string& userId) {
        Engine::SettingsStore::SetString(Apple::SAVED_KEY, R"({"userId": ")" + userId + R"("})");
        if (Apple::HasInstance()) {
            Apple::Instance()->Load();
        }
        return Apple::Instance();
    }
    std::size_t Count(const std::string& line) const {
        std::size_t n = 0;
        for (const std::string& l : journey) {
            n += l == line;
        }
        return n;
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    Engine::Testing::World world;
    Session* session = nullptr;
    OrvCore::SimplePopupController* popups = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token{};
};

TEST_F(ServerLink, AFreeAliasIsLinkedAndTheSameAliasAgainIsLeftAlone) {
    const std::string player = Login("apple-device-1");
    ASSERT_FALSE(player.empty());
    ASSERT_TRUE(SessionManager::Instance()->IsLoggedIn());
    Apple* apple = SignedIn("fake00.one.fake");
    {
        Engine::LogCapture log;
        apple->Link();
        ASSERT_TRUE(
            StepUntil([&] { return !Devserver::AliasPlayer(server.Store(), "ai_fake00.one.fake").empty(); }));
        ASSERT_TRUE(
            StepUntil([&] { return log.Contains("New Apple ID user fake00.one.fake has been linked"); }));
        EXPECT_TRUE(
            log.Contains("New Apple ID user fake00.one.fake has been linked to user account " + player));
    }
    EXPECT_EQ(Devserver::AliasPlayer(server.Store(), "ai_fake00.one.fake"), player);

    Engine::LogCapture log;
    apple->Link();
    ASSERT_TRUE(
        StepUntil([&] { return log.Contains("Apple ID user is already connected to this user account"); }));
    EXPECT_FALSE(log.Contains("has been linked"));
    EXPECT_EQ(popups->currentPopupData(), nullptr) << "no prompt";
}

TEST_F(ServerLink, AnAliasAnotherAccountHoldsBringsThePromptInAppleWords) {
    // Only the social key has a text: the Apple prompt borrows it with "Apple" for "Facebook".
    Language::Reset();
    Engine::TextAssets::UnregisterAll();
    Engine::DeviceLanguage::SetOverride("English", "en");
    Engine::TextAssets::Register(
        "Languages/LocalizationSettings",
        R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": true, "defaultLangCode": "EN"})");
    Engine::TextAssets::Register("Languages/EN_General",
                                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>\n"
                                 "  <entry name=\"!!FB_SETTINGS_LINKED\">Facebook already linked</entry>\n"
                                 "</sheet>\n");
    const std::string player = Login("apple-device-2");
    ASSERT_FALSE(player.empty());
    server.Store().Put("alias:ai_fake00.two.fake", "someone-else");
    Apple* apple = SignedIn("fake00.two.fake");
    Engine::LogCapture log;
    apple->Link();
    ASSERT_TRUE(StepUntil([&] { return popups->currentPopupData() != nullptr; }));
    EXPECT_EQ(popups->currentPopupData()->Title, "Apple already linked");
    EXPECT_TRUE(
        log.Contains("Apple ID user fake00.two.fake is already connected to a different user account"));
    EXPECT_EQ(Count("account prompt load-or-override"), 1u);
    EXPECT_EQ(Devserver::AliasPlayer(server.Store(), "ai_fake00.two.fake"), "someone-else")
        << "nothing moved yet";
    Language::Reset();
    Engine::TextAssets::UnregisterAll();
    Engine::DeviceLanguage::ClearOverride();
}

TEST_F(ServerLink, TheLogoutUnlinksForgetsTheUserAndReloads) {
    const std::string player = Login("apple-device-3");
    ASSERT_FALSE(player.empty());
    server.Store().Put("alias:ai_fake00.three.fake", player);
    Apple* apple = SignedIn("fake00.three.fake");
    ASSERT_TRUE(apple->IsLoggedIn());
    apple->Logout();
    ASSERT_TRUE(
        StepUntil([&] { return Devserver::AliasPlayer(server.Store(), "ai_fake00.three.fake").empty(); }));
    ASSERT_TRUE(StepUntil([&] { return Count("reload game") == 1; }));
    // The unlink's answer, not the server having handled it, is what forgets the user.
    ASSERT_TRUE(StepUntil([&] { return Engine::Http::PendingCount() == 0; }));
    world.Step();
    EXPECT_FALSE(Engine::SettingsStore::HasKey(Apple::SAVED_KEY));
    EXPECT_FALSE(apple->IsLoggedIn());
    EXPECT_EQ(Count("reload game"), 1u);
}

TEST_F(ServerLink, ClosingTheSocialPromptEndsTheSocialLogin) {
    Engine::SocialKit::Reset();
    Engine::SocialKit::Config kit;
    kit.userId = "42";
    kit.dialogue = Engine::SocialKit::Config::Dialogue::Accepts;
    Engine::SocialKit::Configure(kit);
    const std::string player = Login("social-device-1");
    ASSERT_FALSE(player.empty());
    server.Store().Put("alias:fb_42", "someone-else");
    QFFacebookManager* social = QFFacebookManager::Instance();
    social->Link();
    ASSERT_TRUE(StepUntil([&] { return popups->currentPopupData() != nullptr; }));
    ASSERT_TRUE(social->IsLoggedIn());
    popups->OnClickClose();
    world.Step();
    EXPECT_FALSE(social->IsLoggedIn());
    EXPECT_EQ(Devserver::AliasPlayer(server.Store(), "fb_42"), "someone-else");
    EXPECT_EQ(Count("account link fb_42"), 0u);
    Engine::SocialKit::Reset();
}

} // namespace
