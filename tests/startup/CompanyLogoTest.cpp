/*
 * Runs a half-second logo with and without a connect screen, and checks that the screen stays idle
 * until the logo has ended.
 */
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "session/SessionManager.h"
#include "startup/CompanyLogoTweenController.h"
#include "startup/ConnectScreenController.h"

namespace {

TEST(CompanyLogo, TheEndOfTheLogoReleasesTheConnectScreen) {
    struct Case {
        const char* name;
        bool withScreen;
    };
    for (const Case c : {Case{"connect scene", true}, Case{"no connect screen open", false}}) {
        SCOPED_TRACE(c.name);
        Engine::Testing::World world;
        auto* holder = Engine::GameObject::Create("Session");
        // A session waiting for its user id gives an empty loading text, which tells a released
        // screen from one still showing "Connecting".
        holder->AddComponent<SessionManager>()->state = SessionManager::States::WAITING_FOR_USERID;
        ConnectScreenController* screen = nullptr;
        if (c.withScreen) {
            screen = Engine::GameObject::Create("ConnectScreen")->AddComponent<ConnectScreenController>();
        }
        CompanyLogoTweenController* logo = CompanyLogoTweenController::BuildLogo(0.5f);
        // 0.3 s falls short of the logo's 0.5 s; the 0.4 s stepped later bring the total to 0.7 s,
        // past its end.
        world.StepSeconds(0.3f);
        if (screen) {
            EXPECT_FALSE(screen->IsLogoTweenCompleted);
            EXPECT_EQ(screen->LoadingText, "Connecting") << "the screen does nothing before the logo ends";
        }
        world.StepSeconds(0.4f);
        if (screen) {
            EXPECT_TRUE(screen->IsLogoTweenCompleted);
            // The flag is already set, but the screen needs one more frame to act on it and change
            // its text.
            world.Step();
            EXPECT_EQ(screen->LoadingText, "") << "released, it follows the session state";
        }
        EXPECT_TRUE(logo) << "the logo stays; only the screen's flag changes";
    }
}

} // namespace
