// The connect screen's network watch: the connection error once the device has been without a
// network for more than five seconds, counted across losses.
#include <gtest/gtest.h>

#include "core/OrvLogger.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/platform/Device.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "session/SessionManager.h"
#include "startup/ConnectScreenController.h"
#include "support/FakeAnalyticsHost.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupLayouts.h"

namespace {

void SetReachability(int reachability) {
    Engine::DeviceProfile profile = Engine::Device::Current();
    profile.internetReachability = reachability;
    Engine::Device::Set(profile);
}

// A connect screen past its logo, over a session that waits for the version check.
ConnectScreenController* StartScreen(Engine::Testing::World& world) {
    Engine::GameObject::Create("Session")->AddComponent<SessionManager>()->state =
        SessionManager::States::WAITING_FOR_VERSION_CHECK;
    PopupLayouts::BuildSimplePopup();
    auto* screen = Engine::GameObject::Create("ConnectScreen")->AddComponent<ConnectScreenController>();
    screen->IsLogoTweenCompleted = true;
    world.Step(2);
    return screen;
}

TEST(ConnectScreen, MoreThanFiveSecondsOfflineShowTheConnectionError) {
    Engine::Testing::World world;
    ConnectScreenController* screen = StartScreen(world);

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

// The connection error is reported to analytics and as a critical error; its retry leaves the
// screen and frees the input before the game reloads.
TEST(ConnectScreen, TheConnectionErrorIsReportedAndItsRetryFreesTheInput) {
    Engine::Testing::World world;
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    std::vector<std::string> critical;
    const auto token = OrvDebug::AddCriticalMessageRecieved(
        [&](const std::string& condition, const std::string&, OrvDebug::CriticalLogType type) {
            if (type == OrvDebug::CriticalLogType::CriticalError) {
                critical.push_back(condition);
            }
        });
    ConnectScreenController* screen = StartScreen(world);
    SetReachability(0);
    world.StepSeconds(5.5f);
    SetReachability(2);
    ASSERT_TRUE(screen->mShowingErrorMessage);
    std::size_t reports = 0;
    for (const auto& event : analytics->TrackedEvents()) {
        if (event.name == "game_crash") {
            ++reports;
            EXPECT_EQ(event.parameters.at("type"), OrvCore::AnalyticsValue("no_connection"));
            EXPECT_EQ(event.parameters.at("error_header"), OrvCore::AnalyticsValue("!!WARNING_CONNECTIONERROR"));
        }
    }
    EXPECT_EQ(reports, 1u);
    EXPECT_EQ(critical, std::vector<std::string>{"!!WARNING_CONNECTIONERROR - !!WARNING_CONNECTIONERROR_DESC"});

    InputLock::Lock();
    screen->OnClickRetry();
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    OrvDebug::RemoveCriticalMessageRecieved(token);
    Engine::Device::Reset();
    // The start-up timings this run's session reported must not carry into the next test.
    QFAnalyticsManager::ResetClassState();
}

} // namespace
