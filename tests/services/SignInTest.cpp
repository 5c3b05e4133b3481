// The sign-ins before the game server login: the platform's game service with the choices it
// keeps on the device, the wait for its platform id, the social login's kit, and the attribution
// start, on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/AttributionKit.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/GameServicePlatform.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SocialKit.h"
#include "engine/testing/World.h"
#include "server/HXSettings.h"
#include "services/attribution/AppsFlyerInit.h"
#include "services/gameservice/QFGameCenterManager.h"
#include "services/segmentation/OrvSegmentationManager.h"
#include "services/social/OrvFacebookManager.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {

using Engine::GameServicePlatform::Dialogue;
namespace Settings = Engine::SettingsStore;

constexpr const char* kDecline = OrvGameCenterManager::DECLINE_KEY;
constexpr const char* kUsing = QFGameCenterManager::USING_KEY;

class SignIn : public ::testing::Test {
protected:
    SignIn() { Fresh(); }
    ~SignIn() override {
        world.reset();
        Engine::GameServicePlatform::Reset();
        Engine::SocialKit::Reset();
        Engine::AttributionKit::Reset();
        Engine::Application::SetTargetFrameRate(-1);
    }
    void Fresh() {
        world.reset();
        world.emplace();
        Settings::Reload();
        Engine::GameServicePlatform::Reset();
        Engine::SocialKit::Reset();
        Engine::Application::SetTargetFrameRate(60);
    }
    static Engine::GameServicePlatform::Config Service(Dialogue dialogue, bool signedIn = false,
                                                       double answerSeconds = 1.0) {
        Engine::GameServicePlatform::Config c;
        c.available = true;
        c.signedIn = signedIn;
        c.playerId = "g-42";
        c.playerName = "Ann";
        c.dialogue = dialogue;
        c.answerSeconds = answerSeconds;
        return c;
    }
    static QFGameCenterManager* AddGameService() {
        return Engine::GameObject::Create("QFGameCenterManager")->AddComponent<QFGameCenterManager>();
    }
    std::optional<Engine::Testing::World> world;
};

} // namespace

TEST_F(SignIn, AFailedOrDeclinedSignInStopsTheStartUpPrompts) {
    const struct {
        const char* name;
        std::optional<Engine::GameServicePlatform::Config> device; // none: no game service
        const char* settings;                                      // the store before the start
        int dialogues;
        std::optional<bool> response; // none: no answer yet
        bool declineKey;
        int usingAfter;
    } cases[] = {
        {"no game service on the device", std::nullopt, "", 0, false, true, 1},
        {"signed in from an earlier run", Service(Dialogue::Declines, true), "", 0, true, false, 1},
        {"the player signs in", Service(Dialogue::Accepts), "", 1, true, false, 1},
        {"the player declines", Service(Dialogue::Declines), "", 1, false, true, 0},
        // A failure stops the prompts as a decline does: the next start-up makes no attempt.
        {"the service cannot be reached", Service(Dialogue::Fails), "", 1, false, true, 0},
        {"the dialogue never closes", Service(Dialogue::NeverAnswers), "", 1, std::nullopt, false, 1},
        {"declined before", Service(Dialogue::Accepts), "decline", 0, false, true, 1},
        {"the player stopped using the service", Service(Dialogue::Declines), "off", 0, std::nullopt, false,
         0},
        {"a using flag that is no number", Service(Dialogue::Accepts), "text", 1, true, false, 1},
    };
    for (const auto& c : cases) {
        Fresh();
        if (c.device) {
            Engine::GameServicePlatform::Configure(*c.device);
        }
        if (std::string(c.settings) == "decline") {
            Settings::SetInt(kDecline, 1);
        } else if (std::string(c.settings) == "off") {
            Settings::SetInt(kUsing, 0);
        } else if (std::string(c.settings) == "text") {
            Settings::SetString(kUsing, "yes");
        }
        QFGameCenterManager* manager = AddGameService();
        std::vector<bool> responses;
        manager->OnLoginResponse.Subscribe([&](bool success) { responses.push_back(success); });
        world->StepSeconds(60);
        EXPECT_EQ(Engine::GameServicePlatform::DialoguesShown(), c.dialogues) << c.name;
        EXPECT_EQ(responses, c.response ? std::vector<bool>{*c.response} : std::vector<bool>{}) << c.name;
        EXPECT_EQ(Settings::HasKey(kDecline), c.declineKey) << c.name;
        EXPECT_EQ(Settings::GetInt(kUsing, -1), c.usingAfter) << c.name;
        EXPECT_EQ(manager->IsSigningIn(), c.dialogues == 1 && !c.response) << c.name;
        EXPECT_EQ(manager->GetPlatformID(), c.response.value_or(false) ? "g-42" : "") << c.name;
        if (std::string(c.settings) == "off") {
            EXPECT_EQ(Engine::GameServicePlatform::SignInRequests(), 0) << c.name;
        }
    }
}

TEST_F(SignIn, TheAchievementsScreenSignsInFirstAndTellsAPlayerWhoIsNotSignedIn) {
    const struct {
        const char* name;
        Engine::GameServicePlatform::Config device;
        bool declinedBefore;
        int dialogues;
        bool opened;
        bool message;
    } cases[] = {
        {"signed in", Service(Dialogue::Declines, true), false, 0, true, false},
        {"signs in at the press", Service(Dialogue::Accepts), false, 1, true, false},
        {"declines at the press", Service(Dialogue::Declines), false, 1, false, true},
        {"the service cannot be reached", Service(Dialogue::Fails), false, 1, false, true},
        {"declined before: no dialogue", Service(Dialogue::Accepts), true, 0, false, true},
    };
    for (const auto& c : cases) {
        Fresh();
        Engine::GameServicePlatform::Configure(c.device);
        Settings::SetInt(kUsing, 0); // no start-up attempt: the press makes the only one
        if (c.declinedBefore) {
            Settings::SetInt(kDecline, 1);
        }
        KQWaitIndicator* spinner = KQWaitIndicator::Build();
        OrvCore::SimplePopupController* popups = PopupLayouts::BuildSimplePopup();
        QFGameCenterManager* manager = AddGameService();
        world->StepSeconds(0.5f);
        const int openedBefore = Engine::GameServicePlatform::AchievementsOpened();
        manager->ShowAchievementsUI();
        EXPECT_EQ(spinner->Shown(), c.dialogues == 1) << c.name << ": the wait shows while the dialogue is up";
        world->StepSeconds(5);
        EXPECT_FALSE(spinner->Shown()) << c.name;
        EXPECT_EQ(Engine::GameServicePlatform::DialoguesShown(), c.dialogues) << c.name;
        EXPECT_EQ(Engine::GameServicePlatform::AchievementsOpened() - openedBefore, c.opened ? 1 : 0) << c.name;
        EXPECT_EQ(popups->currentPopupData() != nullptr, c.message) << c.name;
        EXPECT_EQ(Settings::HasKey(kDecline), c.message) << c.name;
        // The handler went with its attempt: a later sign-in opens nothing by itself.
        Settings::DeleteKey(kDecline);
        manager->SignIn();
        world->StepSeconds(5);
        EXPECT_EQ(Engine::GameServicePlatform::AchievementsOpened() - openedBefore, c.opened ? 1 : 0) << c.name;
    }
}

TEST_F(SignIn, ASecondGameServiceManagerGivesWay) {
    Engine::GameServicePlatform::Configure(Service(Dialogue::Accepts));
    QFGameCenterManager* first = AddGameService();
    world->Step();
    Engine::Ref<QFGameCenterManager> second(AddGameService());
    world->StepSeconds(3);
    EXPECT_FALSE(second);
    EXPECT_EQ(QFGameCenterManager::Instance(), first);
    EXPECT_EQ(Engine::GameServicePlatform::SignInRequests(), 1);
}

TEST_F(SignIn, ThePlatformIdWaitEndsByItsLimitUnlessASignInIsUnderWay) {
    const struct {
        const char* name;
        std::optional<Engine::GameServicePlatform::Config> device;
        bool storedSegmentationId;
        double readyBy; // seconds: the wait is over, and was not before readyBy - 0.1
        const char* line;
    } cases[] = {
        {"no game service: the limit of 120 frames", std::nullopt, false, 2.05, "[NOT Signed In]"},
        {"signed in already: at once", Service(Dialogue::Accepts, true), false, 0.1, "[Signed In]"},
        // The dialogue's three seconds keep the wait open past its limit.
        {"a sign-in that takes 3 s", Service(Dialogue::Accepts, false, 3.0), false, 3.1, "[Signed In]"},
        {"a declined sign-in", Service(Dialogue::Declines, false, 3.0), false, 3.1, "[NOT Signed In]"},
        {"a dialogue that never answers: the bound", Service(Dialogue::NeverAnswers), false,
         PlayerInfoScript::PLATFORM_ID_WAIT_BOUND_SECONDS + 0.05, "[NOT Signed In]"},
        {"a stored segmentation user id: at once", Service(Dialogue::NeverAnswers), true, 0.1,
         "[NOT Signed In]"},
    };
    for (const auto& c : cases) {
        Fresh();
        if (c.device) {
            Engine::GameServicePlatform::Configure(*c.device);
        }
        if (c.storedSegmentationId) {
            Settings::SetString(OrvCore::OrvSegmentationManager::UserIdPrefsKey, "P3");
            OrvCore::OrvSegmentationManager::Instance()->Init(std::nullopt, "");
        }
        Engine::LogCapture log;
        AddGameService();
        auto* holder = Engine::GameObject::Create("PlayerInfoScript")->AddComponent<PlayerInfoScript>();
        if (c.readyBy > 0.1) {
            world->StepSeconds(float(c.readyBy - 0.1));
            EXPECT_FALSE(holder->PlatformIDReady) << c.name;
        }
        world->StepSeconds(0.1f);
        EXPECT_TRUE(holder->PlatformIDReady) << c.name;
        EXPECT_TRUE(log.Contains("Platform ID check started.")) << c.name;
        EXPECT_TRUE(log.Contains(std::string("Platform ID check done. ") + c.line)) << c.name;
        EXPECT_EQ(log.Contains("has not answered"), std::string(c.name).find("bound") != std::string::npos)
            << c.name;
    }
}

TEST_F(SignIn, TheSocialKitStartsOnceAndReadsAKeptLoginsProfile) {
    Engine::SocialKit::Config kit;
    kit.loggedIn = true;
    kit.userId = "555";
    kit.token = "secret-token";
    kit.profile["name"] = "Ann Example";
    kit.profile["email"] = "ann@example.org";
    Engine::SocialKit::Configure(kit);
    auto* social = OrvCore::OrvFacebookManager::Instance();
    ASSERT_NE(social, nullptr);
    int first = 0;
    int second = 0;
    social->Init([&] { ++first; });
    // Asked again while the kit starts: answered at once, before the kit has finished.
    social->Init([&] { ++second; });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    world->StepSeconds(1);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(social->initialized);
    EXPECT_TRUE(social->IsLoggedIn());
    EXPECT_EQ(social->GetMyName(), "Ann Example");
    EXPECT_EQ(social->GetMyUserID(), "555");
    EXPECT_EQ(OrvCore::OrvFacebookManager::FbIdToken(), "fb_555");
    EXPECT_EQ(social->GetAccessToken(), "secret-token");
    social->Logout();
    EXPECT_FALSE(social->IsLoggedIn());
    EXPECT_EQ(OrvCore::OrvFacebookManager::FbIdToken(), std::nullopt);
    EXPECT_EQ(social->GetAccessToken(), "");
    EXPECT_EQ(Engine::SocialKit::LoginsEnded(), 1);
}

TEST_F(SignIn, AProfileThatCannotBeReadIsToldToTheCaller) {
    const struct {
        const char* name;
        std::optional<std::string> kitError;
        const char* profile; // the reply's members, as JSON
        std::optional<std::string> error;
        bool loggedIn;
    } cases[] = {
        {"read", std::nullopt, R"({"name": "Ann"})", std::nullopt, true},
        // The login stands, but the caller hears the profile was not read.
        {"the kit failed the query", "graph down", "{}", "graph down", true},
        {"an error object", std::nullopt, R"({"error": {"message": "bad token"}})", "bad token", false},
        {"an error without a message", std::nullopt, R"({"error": 3})", "!!FB_UNKNOWN_ERROR", false},
    };
    for (const auto& c : cases) {
        Fresh();
        Engine::SocialKit::Config kit;
        kit.loggedIn = true;
        kit.userId = "555";
        kit.profile = Engine::Json::Parse(c.profile).as_object();
        kit.profileError = c.kitError;
        Engine::SocialKit::Configure(kit);
        auto* social = OrvCore::OrvFacebookManager::Instance();
        social->Init(nullptr);
        world->StepSeconds(1);
        std::optional<std::optional<std::string>> heard;
        social->GetMyInfo(
            [&](const std::optional<std::string>& error, const Engine::Json::Object*) { heard = error; });
        world->StepSeconds(1);
        ASSERT_TRUE(heard) << c.name;
        EXPECT_EQ(*heard, c.error) << c.name;
        EXPECT_EQ(social->IsLoggedIn(), c.loggedIn) << c.name;
    }
}

TEST_F(SignIn, TheAttributionServiceStartsOnceTheVersionIsKnownWithItsKeyNeverLogged) {
    const std::string savedKey = OrvCore::HXSettings::ATTRIBUTION_DEV_KEY;
    OrvCore::HXSettings::ATTRIBUTION_DEV_KEY = "Key0123456789abcdefKEY";
    Engine::AttributionKit::Reset();
    Engine::LogCapture log;
    auto* init = Engine::GameObject::Create("AppsFlyerInit")->AddComponent<AppsFlyerInit>();
    // Without a session manager it keeps asking and starts nothing.
    world->StepSeconds(3);
    EXPECT_FALSE(Engine::AttributionKit::IsStarted());
    auto* manager = Engine::GameObject::Create("SessionManager")->AddComponent<SessionManager>();
    world->StepSeconds(1.2f);
    EXPECT_FALSE(Engine::AttributionKit::IsStarted());
    manager->IsServerVersionInfoReady = true;
    // The next poll, at most half a second on, starts it.
    world->StepSeconds(0.55f);
    EXPECT_TRUE(Engine::AttributionKit::IsStarted());
    EXPECT_TRUE(init->IsStarted());
    world->StepSeconds(5);
    EXPECT_EQ(Engine::AttributionKit::Starts(), 1);
    EXPECT_TRUE(Engine::AttributionKit::UsesDeveloperKey("Key0123456789abcdefKEY"));
    EXPECT_EQ(Engine::AttributionKit::AppId(), OrvCore::HXSettings::BundleIdentifier);
    EXPECT_EQ(Engine::AttributionKit::ReceiverName(), "AppsFlyerTrackerCallbacks");
    EXPECT_TRUE(log.Contains("attribution service started"));
    EXPECT_FALSE(log.Contains("Key0123456789abcdefKEY"));
    OrvCore::HXSettings::ATTRIBUTION_DEV_KEY = savedKey;
}
