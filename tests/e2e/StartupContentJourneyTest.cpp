// A fresh install against the in-process development server, from the asset-loader scene through
// the start-up and connect scenes to READY and the character bundles: the start-up bundles come
// down once, in order; a later start of the same version fetches nothing; a bundle the server
// fails once is retried through its popup; an updated client clears the bundle cache once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "ClientProcess.h"
#include "content/AssetLoaderScene.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/StartupSceneController.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "navigation/loading/LoadingScreenController.h"
#include "session/SessionManager.h"
#include "startup/ConnectScreenController.h"
#include "support/StubMatch.h"
#include "support/TestDevserver.h"
#include "tutorial/TutorialController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {

namespace fs = std::filesystem;
using OrvCore::QFAssetBundleDownloader;

const std::vector<std::string> kStartUpBundles = {"ondemandloose/bgm/music_12.high", "qf_common",
                                                  "qf_resources_tex.high", "qf_resources", "qf_scenes"};
const std::vector<std::string> kCharacterBundles = {"odb/chars/brawlers_kit",
                                                    "odb/chars/brawlers_kit_tex.high"};

class AppStart {
public:
    AppStart(const fs::path& home, const std::string& serverUrl) {
        Testing::PrepareClientRun(home.string(), serverUrl);
        QFAssetBundleDownloader::reloadedUI = false;
        ConnectScreenController::assetBundlesDownloaded = false;
        token =
            Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
        // The scene lines the program's journey log has.
        sceneToken = Engine::SceneManager::sceneLoaded().Subscribe(
            [this](Engine::Scene* scene, Engine::LoadSceneMode) {
                journey.push_back("scene " + scene->name());
            });
        world.AddScene("AssetLoaderScene", [](Engine::Scene&) { AssetLoaderScene::Build("StartUpScene"); });
        world.AddScene("StartUpScene", [](Engine::Scene&) {
            Engine::GameObject::Create("StartupSceneController")
                ->AddComponent<OrvCore::StartupSceneController>();
        });
        world.AddScene("ConnectScene", &ConnectScreenController::BuildScene);
        for (const char* name : {"FrontEndScene", "AppReloadScene"}) {
            world.AddScene(name, [](Engine::Scene&) {});
        }
        // The first race is entered through the loading screen.
        world.AddScene("LoadingScreen", [](Engine::Scene&) {
            Engine::GameObject::Create("LoadingScreen")->AddComponent<LoadingScreenController>();
        });
        world.AddScene("BattleScene", [](Engine::Scene&) { Testing::BuildStubMatch(); });
        // The camera popups are shown with, which the connect screen waits for before it hands over.
        Engine::DontDestroyOnLoad(Engine::GameObject::Create("PopupCamera"));
        // The tutorial controller, which the hand-over waits for, lives for the run as well, as do
        // the analytics the start-up download waits for.
        Engine::GameObject* analytics = Engine::GameObject::Create("AnalyticsManager");
        Engine::DontDestroyOnLoad(analytics);
        analytics->AddComponent<QFAnalyticsManager>();
        Engine::GameObject* tutorial = Engine::GameObject::Create("TutorialController");
        Engine::DontDestroyOnLoad(tutorial);
        tutorial->AddComponent<TutorialController>();
        // The world's own data folder is replaced by the device's.
        Engine::Application::SetPersistentDataPath(home.string());
        Engine::SettingsStore::Reload();
        world.LoadSceneNow("AssetLoaderScene");
    }
    ~AppStart() {
        Engine::Journey::lineLogged().Unsubscribe(token);
        Engine::SceneManager::sceneLoaded().Unsubscribe(sceneToken);
        Engine::Http::Shutdown();
    }
    // The downloads of the start-up, before the race entry's loading screen asks for the race's
    // own packages.
    std::vector<std::string> Downloads() const {
        const auto entry = std::find(journey.begin(), journey.end(), "scene LoadingScreen");
        return Testing::LinesOfKind(std::vector<std::string>(journey.begin(), entry), "download ");
    }
    std::string Scene() const {
        const Engine::Scene* s = Engine::SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    }
    // Until the game has left the connect scene for the first race or the front end.
    bool StepUntilHandedOver() {
        return Testing::StepUntilServed(world, [this] {
            return SessionManager::HasInstance() && SessionManager::Instance()->IsReady() &&
                   (Scene() == "BattleScene" || Scene() == "FrontEndScene");
        });
    }
    bool Journeyed(const std::string& line) const {
        return std::find(journey.begin(), journey.end(), line) != journey.end();
    }

    Engine::Testing::World world;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token{};
    Engine::SubscriptionToken sceneToken{};
};

class StartupContentJourney : public ::testing::Test {
protected:
    StartupContentJourney() {
        std::random_device random;
        home = fs::temp_directory_path() / ("quillfen-content-journey-" + std::to_string(random()));
        fs::create_directories(home);
    }
    ~StartupContentJourney() override {
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    static std::vector<std::string> AllBundles() {
        std::vector<std::string> all = kStartUpBundles;
        all.insert(all.end(), kCharacterBundles.begin(), kCharacterBundles.end());
        return all;
    }
    Testing::TestDevserver server;
    fs::path home;
};

TEST_F(StartupContentJourney, ColdStartDownloadsEachBundleOnceInOrderAndAWarmStartNone) {
    {
        AppStart run(home, server.Url());
        ASSERT_TRUE(run.StepUntilHandedOver());
        EXPECT_EQ(run.Downloads(), AllBundles());
        // The scenes in their order, the downloads before the start-up scene.
        const auto at = [&](const std::string& line) {
            return std::find(run.journey.begin(), run.journey.end(), line) - run.journey.begin();
        };
        EXPECT_LT(at("download qf_scenes"), at("scene StartUpScene"));
        EXPECT_LT(at("scene StartUpScene"), at("scene ConnectScene"));
        EXPECT_LT(at("session READY"), at("download odb/chars/brawlers_kit"));
        auto* downloader = QFAssetBundleDownloader::Instance();
        EXPECT_EQ(downloader->LoadCount(), downloader->DoneCount());
        EXPECT_TRUE(downloader->IsDoneDownloadingCharacters());
        EXPECT_TRUE(downloader->Messages().empty());
    }
    {
        AppStart run(home, server.Url());
        ASSERT_TRUE(run.StepUntilHandedOver());
        EXPECT_TRUE(run.Downloads().empty());
        EXPECT_TRUE(run.Journeyed("session READY"));
    }
}

// The start-up progress screen stands in for the server spinner while it is up, and the connect
// screen shows the spinner without its background; once the character bundles are in and the
// screen goes, the spinner shows again, with its background.
TEST_F(StartupContentJourney, TheServerSpinnerIsBackOnceTheProgressScreenHasGone) {
    AppStart run(home, server.Url());
    KQWaitIndicator* wait = KQWaitIndicator::Build();
    Engine::DontDestroyOnLoad(wait->gameObject());
    const Engine::Color background(0.2f, 0.3f, 0.4f, 0.8f);
    wait->defaultBGColor = background;
    ASSERT_TRUE(Testing::StepUntilServed(run.world, [&] {
        return run.Scene() == "ConnectScene" && wait->defaultBGColor == Engine::Color::clear();
    }));
    EXPECT_TRUE(wait->disabled);
    ASSERT_TRUE(run.StepUntilHandedOver());
    EXPECT_FALSE(wait->disabled);
    EXPECT_EQ(wait->defaultBGColor, background);
}

TEST_F(StartupContentJourney, BundleFailedOnceIsRetriedThroughThePopup) {
    server.Faults().Fail("/content/odl/1001/Android/ondemandloose/bgm/music_12.high", 1);
    AppStart run(home, server.Url());
    ASSERT_TRUE(Testing::StepUntilServed(run.world, [] {
        return QFAssetBundleDownloader::HasInstance() &&
               !QFAssetBundleDownloader::Instance()->Messages().empty();
    }));
    auto* downloader = QFAssetBundleDownloader::Instance();
    EXPECT_TRUE(downloader->Messages()[0].title.ends_with("1"));
    EXPECT_TRUE(run.Downloads().empty()) << "nothing after the failed entry starts";
    downloader->PressButton();
    ASSERT_TRUE(run.StepUntilHandedOver());
    EXPECT_EQ(run.Downloads(), AllBundles());
}

TEST_F(StartupContentJourney, UpdatedClientClearsTheCacheOnce) {
    {
        AppStart run(home, server.Url());
        ASSERT_TRUE(run.StepUntilHandedOver());
    }
    // As if the device had run an older client last time.
    Engine::Application::SetPersistentDataPath(home.string());
    Engine::SettingsStore::Reload();
    Engine::SettingsStore::SetString(QFAssetBundleDownloader::CLIENT_VERSION_KEY, "0.9.0");
    {
        AppStart run(home, server.Url());
        ASSERT_TRUE(run.StepUntilHandedOver());
        EXPECT_EQ(run.Downloads(), AllBundles());
    }
    {
        AppStart run(home, server.Url());
        ASSERT_TRUE(run.StepUntilHandedOver());
        EXPECT_TRUE(run.Downloads().empty());
    }
}

TEST_F(StartupContentJourney, PlayedRunShowsEachDownloadAndRetriesAFailedBundleAtItsPopup) {
    server.Faults().Fail("/content/odl/1001/Android/ondemandloose/bgm/music_12.high", 1);
    const fs::path script = home / "retry.txt";
    {
        std::ofstream out(script);
        out << "until \"popup\" 30\n"
            << "tap \"Retry\"\n"
            << "until \"session READY\" 60\n";
    }
    const E2e::RunResult r =
        E2e::RunQuillfen("--fast --seconds 120 --server " + server.Url() + " --home '" +
                         (home / "device").string() + "' --script '" + script.string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = Testing::SplitLines(r.out);
    const std::vector<std::string> downloads = Testing::LinesOfKind(lines, "download ");
    std::vector<std::string> scenes = Testing::LinesOfKind(lines, "scene ");
    EXPECT_EQ(std::vector<std::string>(downloads.begin(),
                                       downloads.begin() + std::min<std::size_t>(5, downloads.size())),
              kStartUpBundles)
        << r.out;
    scenes.resize(std::min<std::size_t>(3, scenes.size()));
    EXPECT_EQ(scenes, (std::vector<std::string>{"AssetLoaderScene", "StartUpScene", "ConnectScene"}))
        << r.out;
    const bool popup1 = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("popup \"", 0) == 0 && l.ends_with("1\"");
    });
    EXPECT_TRUE(popup1) << r.out;
}

TEST_F(StartupContentJourney, DeviceProfileOfTheDataFolderSetsTheFreeSpaceAndTheNetwork) {
    struct Case {
        const char* profile;
        std::string popup; // the popup the start-up stops at
    } cases[] = {
        {R"({"freeStorageMB": 300})", "Download error #"},
        {R"({"internetReachability": 0})", "Connection error"},
    };
    for (const auto& c : cases) {
        const fs::path device = home / "device";
        fs::remove_all(device);
        fs::create_directories(device);
        std::ofstream(device / "device.json") << c.profile;
        const E2e::RunResult r = E2e::RunQuillfen("--fast --seconds 5 --server " + server.Url() +
                                                  " --home '" + device.string() + "'");
        EXPECT_NE(r.out.find("popup \"" + c.popup + "\"\n"), std::string::npos) << c.profile << "\n" << r.out;
        EXPECT_EQ(r.out.find("scene StartUpScene"), std::string::npos) << c.profile << "\n" << r.out;
    }
}

} // namespace
