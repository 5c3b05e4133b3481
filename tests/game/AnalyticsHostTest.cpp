// What the game's analytics host tells of the device.
#include <gtest/gtest.h>

#include "core/analytics/AnalyticsHost.h"
#include "engine/platform/Application.h"

namespace {

// "push_enabled" says whether the platform delivers pushes: only Android does here, whatever
// the settings store holds.
TEST(GameAnalyticsHost, PushNotificationsAreEnabledOnlyOnAndroid) {
    const bool android = Engine::Application::platform() == Engine::RuntimePlatform::Android;
    EXPECT_EQ(OrvCore::GameAnalyticsHost().PushNotificationsEnabled(), android);
}

} // namespace
