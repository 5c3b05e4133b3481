// The social login for a link: the login dialogue's answers, one login at a time however often
// the button is pressed, the server's answer on who holds the alias read strictly, and the
// simulated Apple sign-in's user and token.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/MainThread.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/AccountSignInKit.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SocialKit.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/Codecs.h"
#include "server/HXSettings.h"
#include "services/social/OrvSignInWithAppleManager.h"
#include "services/social/QFFacebookManager.h"
#include "services/social/SocialAccountLink.h"

namespace {

using Engine::SocialKit::Config;
using Holder = SocialAccountLink::Holder;

class SocialLink : public ::testing::Test {
protected:
    SocialLink() {
        Engine::SocialKit::Reset();
        Engine::GameObject::Create("MainThread")->AddComponent<OrvCore::MainThread>();
    }
    ~SocialLink() override { Engine::SocialKit::Reset(); }
    Engine::Testing::World world;
};

TEST_F(SocialLink, TheLoginDialogueAnswersItsCallerOnce) {
    const struct {
        const char* name;
        Config::Dialogue dialogue;
        const char* id;
        std::optional<std::string> profileError;
        std::optional<bool> heard; // none: never called
        bool loggedIn;
    } cases[] = {
        {"accepted", Config::Dialogue::Accepts, "42", std::nullopt, true, true},
        {"cancelled", Config::Dialogue::Cancels, "42", std::nullopt, false, false},
        {"no account", Config::Dialogue::Accepts, "", std::nullopt, false, false},
        // A profile that could not be read fails the login for its caller (a link would track a
        // stale profile), though the kit's login stands.
        {"profile unread", Config::Dialogue::Accepts, "42", std::string("graph down"), false, true},
        {"never answers", Config::Dialogue::NeverAnswers, "42", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        Engine::SocialKit::Reset();
        Config kit;
        kit.userId = c.id;
        kit.dialogue = c.dialogue;
        kit.profileError = c.profileError;
        Engine::SocialKit::Configure(kit);
        auto* social = OrvCore::OrvFacebookManager::Instance();
        std::vector<bool> heard;
        social->Login(0, QFFacebookManager::PERMISSIONS, [&](bool ok, const std::string&) { heard.push_back(ok); });
        // Pressed again while the first is under way: no second dialogue.
        social->Login(0, QFFacebookManager::PERMISSIONS, [&](bool ok, const std::string&) { heard.push_back(ok); });
        world.StepSeconds(2);
        EXPECT_EQ(Engine::SocialKit::LoginDialogues(), 1) << c.name;
        if (c.heard) {
            ASSERT_EQ(heard.size(), 1u) << c.name;
            EXPECT_EQ(heard[0], *c.heard) << c.name;
            EXPECT_FALSE(social->IsLoginInProgress()) << c.name;
        } else {
            EXPECT_TRUE(heard.empty()) << c.name;
        }
        EXPECT_EQ(social->IsLoggedIn(), c.loggedIn) << c.name;
        social->Logout();
        Engine::Object::DestroyImmediate(social->gameObject());
        world.Step();
    }
}

// A caller that goes away takes its callback back; a stale number leaves a newer login's alone.
TEST_F(SocialLink, ALoginCallbackTakenBackIsNeverCalled) {
    Config kit;
    kit.userId = "42";
    kit.dialogue = Config::Dialogue::Accepts;
    Engine::SocialKit::Configure(kit);
    auto* social = OrvCore::OrvFacebookManager::Instance();
    std::vector<std::string> heard;
    const int first = social->Login(0, QFFacebookManager::PERMISSIONS, [&](bool, const std::string&) {
        heard.push_back("first");
    });
    ASSERT_NE(first, 0);
    EXPECT_EQ(social->Login(0, QFFacebookManager::PERMISSIONS, nullptr), 0) << "dropped while one runs";
    EXPECT_TRUE(social->RemoveLoginCallback(first));
    EXPECT_FALSE(social->RemoveLoginCallback(first));
    world.StepSeconds(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(social->IsLoginInProgress()) << "the login itself ran to its end";

    social->Logout();
    const int second = social->Login(7, QFFacebookManager::PERMISSIONS, [&](bool ok, const std::string&) {
        heard.push_back(ok ? "second" : "second failed");
    });
    EXPECT_EQ(social->loginOrigin, 7);
    EXPECT_FALSE(social->RemoveLoginCallback(first));
    world.StepSeconds(2);
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    EXPECT_FALSE(social->RemoveLoginCallback(second)) << "an answered login holds nothing";

    // App requests are not offered; a delete answers at once so that nothing waits for it.
    std::vector<bool> deleted;
    social->DeleteAppRequest("r1", [&](bool ok) { deleted.push_back(ok); });
    EXPECT_EQ(deleted, std::vector<bool>{false});
    social->Logout();
}

// A login whose profile could not be read ends the link logged out, so the settings show no link
// that was never made.
TEST_F(SocialLink, ALinkWhoseProfileCannotBeReadEndsLoggedOut) {
    Config kit;
    kit.userId = "42";
    kit.dialogue = Config::Dialogue::Accepts;
    kit.profileError = std::string("graph down");
    Engine::SocialKit::Configure(kit);
    QFFacebookManager* social = QFFacebookManager::Instance();
    social->Link();
    world.StepSeconds(2);
    EXPECT_EQ(Engine::SocialKit::LoginDialogues(), 1);
    EXPECT_FALSE(social->IsLoginInProgress());
    EXPECT_FALSE(social->IsLoggedIn());
    Engine::Object::DestroyImmediate(social->gameObject());
    world.Step();
}

TEST_F(SocialLink, TheCheckAnswerIsReadStrictly) {
    const struct {
        const char* name;
        const char* reply; // null: no reply at all
        Holder holder;
    } cases[] = {
        {"no reply", nullptr, Holder::Invalid},
        {"no data", R"({"success": false})", Holder::Invalid},
        {"data not a dictionary", R"({"data": [1, 2]})", Holder::Invalid},
        {"no is_new", R"({"data": {"user_id": "P1"}})", Holder::Invalid},
        {"is_new a text", R"({"data": {"is_new": "true"}})", Holder::Invalid},
        {"free", R"({"data": {"is_new": true}})", Holder::Nobody},
        {"this account", R"({"data": {"is_new": false, "user_id": "P1"}})", Holder::ThisAccount},
        {"another account", R"({"data": {"is_new": false, "user_id": "P2"}})", Holder::OtherAccount},
        {"held by nobody named", R"({"data": {"is_new": false}})", Holder::OtherAccount},
    };
    for (const auto& c : cases) {
        std::optional<Engine::Json::Object> reply;
        if (c.reply) {
            reply = Engine::Json::Parse(c.reply).as_object();
        }
        EXPECT_EQ(SocialAccountLink::Read(reply ? &*reply : nullptr, "P1", "no data", "invalid"), c.holder) << c.name;
    }
}

TEST_F(SocialLink, TheSimulatedAppleUserComesFromTheDeviceAndTheDeviceKeepsNoToken) {
    using Apple = OrvCore::OrvSignInWithAppleManager;
    EXPECT_EQ(Apple::SimulatedUserId("AB-12_c.d=E"), "fake00.ab12cde.fake");
    EXPECT_EQ(Apple::SimulatedUserId("AB-12_c.d=E"), Apple::SimulatedUserId("AB-12_c.d=E"));

    const std::string sample =
        "eyJhbGciOiJSUzI1NiJ9.eyJpc3MiOiJodHRwczovL2lkLmV4YW1wbGUiLCJlbWFpbCI6ImFAZXhhbXBsZS5vcmcifQ.c2lnbmF0dXJl";
    const std::optional<std::string> token = Apple::SimulatedIdToken(sample, "com.quillfen", "fake00.x.fake", 1000);
    ASSERT_TRUE(token);
    const OrvCore::JWT::JsonWebToken read(*token);
    ASSERT_TRUE(read.Payload.claims);
    const auto& claims = *read.Payload.claims;
    EXPECT_EQ(claims.at("sub").as_string(), "fake00.x.fake");
    EXPECT_EQ(claims.at("aud").as_string(), "com.quillfen");
    EXPECT_EQ(claims.at("exp").to_number<long long>() - claims.at("iat").to_number<long long>(), 6000);
    EXPECT_EQ(claims.at("email").as_string(), "a@example.org") << "the sample's other claims stay";
    EXPECT_FALSE(Apple::SimulatedIdToken("not a token", "a", "b", 1));

    // Any run signs in with the stand-in; the device keeps the record without its token, and no
    // log line holds the token.
    DevTools::SetDeveloperRun(false);
    auto* apple = Apple::Instance();
    ASSERT_NE(apple->SIWA(), nullptr) << "the kit component is added to the manager's object";
    EXPECT_EQ(apple->gameObject()->GetComponent<Engine::AccountSignInKit>(), apple->SIWA());
    std::optional<Apple::UserInfo> signedIn;
    std::optional<Apple::CredentialState> heardState;
    const std::string savedSample = OrvCore::HXSettings::APPLE_SAMPLE_ID_TOKEN;
    OrvCore::HXSettings::APPLE_SAMPLE_ID_TOKEN = sample;
    {
        Engine::LogCapture log;
        apple->Login([&](const Apple::UserInfo& info, const std::string&, Apple::CredentialState state) {
            signedIn = info;
            heardState = state;
        });
        world.StepSeconds(3);
        ASSERT_TRUE(signedIn);
        EXPECT_EQ(heardState, Apple::CredentialState{}) << "the kit's state at its first value";
        ASSERT_FALSE(signedIn->idToken.empty()) << "the settings' sample token makes one";
        EXPECT_FALSE(log.Contains(signedIn->idToken));
        EXPECT_FALSE(log.Contains(signedIn->idToken.substr(0, 40)));
    }
    OrvCore::HXSettings::APPLE_SAMPLE_ID_TOKEN = savedSample;
    ASSERT_TRUE(signedIn);
    EXPECT_TRUE(apple->IsLoggedIn());
    EXPECT_EQ(apple->UserIDAsOrvAlias(), "ai_" + signedIn->userId);
    const std::string saved = Engine::SettingsStore::GetString(Apple::SAVED_KEY);
    EXPECT_NE(saved.find(signedIn->userId), std::string::npos);
    EXPECT_EQ(saved.find(signedIn->idToken), std::string::npos);
    EXPECT_EQ(saved.find("eyJ"), std::string::npos) << "no part of the token";
    // A restart restores the user's record (the e-mail the token named among it); an unreadable
    // record leaves the manager signed out.
    Engine::Object::DestroyImmediate(apple->gameObject());
    world.Step();
    EXPECT_TRUE(Apple::Instance()->IsLoggedIn());
    EXPECT_EQ(Apple::Instance()->UserID(), signedIn->userId);
    EXPECT_EQ(Apple::Instance()->Email(), "a@example.org");
    EXPECT_EQ(Apple::Instance()->Username(), "Simulated Login");
    EXPECT_FALSE(Apple::Instance()->AppleIdToken());
    Engine::SettingsStore::SetString(Apple::SAVED_KEY, "{not json");
    Engine::Object::DestroyImmediate(Apple::Instance()->gameObject());
    world.Step();
    EXPECT_FALSE(Apple::Instance()->IsLoggedIn());
    Apple::Instance()->Reset();
}

} // namespace
