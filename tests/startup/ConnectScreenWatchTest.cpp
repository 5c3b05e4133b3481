// The connect screen's network watch: the connection error once the device has been without a
// network for more than five seconds, counted across losses.
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "session/SessionManager.h"
#include "startup/ConnectScreenController.h"
#include "ui/popups/PopupLayouts.h"

namespace {

void SetReachability(int reachability) {
    Engine::DeviceProfile profile = Engine::Device::Current();
    profile.internetReachability = reachability;
    Engine::Device::Set(profile);
}

TEST(ConnectScreen, MoreThanFiveSecondsOfflineShowTheConnectionError) {
    Engine::Testing::World world;
    Engine::GameObject::Create("Session")->AddComponent<SessionManager>()->state =
        SessionManager::States::WAITING_FOR_VERSION_CHECK;
    PopupLayouts::BuildSimplePopup();
    auto* screen = Engine::GameObject::Create("ConnectScreen")->AddComponent<ConnectScreenController>();
    screen->IsLogoTweenCompleted = true;
    world.Step(2);

    SetReachability(0);
    world.StepSeconds(4.9f);
    EXPECT_FALSE(screen->mShowingErrorMessage);
    // Back online: the time spent offline stays and counts on at the next loss.
    SetReachability(2);
    world.StepSeconds(3.0f);
    EXPECT_FALSE(screen->mShowingErrorMessage);
    SetReachability(0);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(screen->mShowingErrorMessage);
    EXPECT_GT(screen->mConnectionWaitTime, ConnectScreenController::SESSION_TIMEOUT_TIME);
    Engine::Device::Reset();
}

} // namespace
