// What the game's analytics host tells of the device.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/SceneFlowManager.h"
#include "core/analytics/AnalyticsHost.h"
#include "engine/platform/Application.h"
#include "engine/testing/World.h"
#include "server/HXSettings.h"

namespace {

// "push_enabled" says whether the platform delivers pushes: only Android does here, whatever
// the settings store holds.
TEST(GameAnalyticsHost, PushNotificationsAreEnabledOnlyOnAndroid) {
    const bool android = Engine::Application::platform() == Engine::RuntimePlatform::Android;
    EXPECT_EQ(OrvCore::GameAnalyticsHost().PushNotificationsEnabled(), android);
}

// The crash reporter's "server_env" is the environment part of the server address: after the
// plain web scheme up to the domain suffix (the host's last two labels), else up to the last "/";
// without the plain scheme the cut starts six characters in.
TEST(GameAnalyticsHost, TheServerEnvironmentIsCutFromTheServerAddress) {
    const std::string saved = OrvCore::HXSettings::serverUrl();
    const struct {
        const char* url;
        const char* env;
    } cases[] = {
        {"http://dev.quillfen.example/api/", "dev"},
        {"http://qa.eu.quillfen.example/", "qa.eu"},
        {"http://127.0.0.1:8765/", "127.0.0.1:8765"},
        {"http://localhost:8765/game/", "localhost:8765/game"},
        {"https://stage.quillfen.example/", "//stage"},
    };
    for (const auto& c : cases) {
        OrvCore::HXSettings::SetServerUrl(c.url);
        EXPECT_EQ(OrvCore::GameAnalyticsHost().CrashReportingMetaData().TextOf("server_env"),
                  std::optional<std::string>(c.env))
            << c.url;
    }
    OrvCore::HXSettings::SetServerUrl(saved);
}

// "blueprint_version": the version code, the version name, the device's CPU class and the level
// of detail's configuration.
TEST(GameAnalyticsHost, TheBlueprintVersionNamesTheBuildAndTheDevicesClass) {
    OrvCore::AnalyticsHost& host = OrvCore::GameAnalyticsHost();
    const std::string version = host.CrashReportingMetaData().TextOf("blueprint_version").value_or("");
    const std::string build = host.ClientReleaseVersionCode() + "." + host.ClientReleaseVersion() + ".";
    EXPECT_EQ(version.rfind(build, 0), 0u) << version;
    EXPECT_TRUE(std::regex_match(version.substr(build.size()), std::regex("(high|low)CPU/.*"))) << version;
}

// The scene an error is reported in is the scene flow's own name for it, whatever the loaded
// level is called ("LoadingScreen", "AssetLoaderScene").
TEST(GameAnalyticsHost, TheCurrentSceneIsNamedAsTheSceneFlowNamesIt) {
    Engine::Testing::World world;
    using Scene = OrvCore::SceneFlowManager::Scene;
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    ASSERT_NE(flow, nullptr);
    const struct {
        Scene scene;
        const char* name;
    } cases[] = {{Scene::Loading, "Loading"},
                 {Scene::AssetLoader, "AssetLoader"},
                 {Scene::FrontEnd, "FrontEnd"},
                 {Scene::Battle, "Battle"}};
    for (const auto& c : cases) {
        flow->mCurrentScene = c.scene;
        EXPECT_EQ(OrvCore::GameAnalyticsHost().CurrentScene(), c.name);
    }
}

} // namespace
