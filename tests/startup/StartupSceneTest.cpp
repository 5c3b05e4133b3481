/*
 * Runs the start-up scene from its opening to the hand-over to the connect scene, with the
 * expansion file step in between. The controller starts that step when its scene opens, shows a
 * progress dialog while it waits, and either goes on or raises an alert whose answer starts the
 * step again. Some tests put a fetchOverride in place of the downloader's work and keep its
 * callback, so they choose when and how it answers. The ExpansionFile tests let the downloader run
 * against a fake Java bridge and a temporary folder. Overrides, storage path and stored values
 * have to be set before the scene is loaded.
 */
#include "StartupTesting.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "battle/BattleSceneRegistry.h"
#include "content/audio/OrvMusicController.h"
#include "core/OrvAndroidPlugin.h"
#include "core/StartupSceneController.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/platform/ExpansionFiles.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Log.h"
#include "social/QFLocalNotificationManager.h"

using namespace StartupTesting;
namespace Platform = Engine::Platform;

namespace {

class StartupScene : public StartupWorld {
protected:
    void SetUp() override {
        // The controller is created by the scene's builder, so loading StartUpScene is all a test
        // needs to set the start going.
        RegisterScenes({{"StartUpScene", [](Engine::Scene&) {
                             Engine::GameObject::Create("StartupSceneController")
                                 ->AddComponent<OrvCore::StartupSceneController>();
                         }}});
    }
};

TEST_F(StartupScene, PresentExpansionFileGoesOnToTheConnectScene) {
    // Set to true beforehand so that the check after the load shows the start-up scene clearing
    // it.
    BattleSceneRegistry::IsDebugBattle = true;
    world.LoadSceneNow("StartUpScene");
    EXPECT_FALSE(BattleSceneRegistry::IsDebugBattle);
    EXPECT_TRUE(QFLocalNotificationManager::HasInstance());
    // An open scene is not enough, as the loader stays busy for a while after opening it; both
    // conditions are needed before the state below is final.
    world.StepUntil([&] { return IsOpen("ConnectScene") && !Loader().IsBusy(); }, 10);
    EXPECT_TRUE(IsOpen("ConnectScene"));
    EXPECT_EQ(Platform::AlertCount(), 0);
    EXPECT_FALSE(Platform::ProgressDialogShown());
    EXPECT_EQ(Flow().GetCurrentScene(), Scene::Connect);
}

TEST_F(StartupScene, FailedExpansionFileIsRetriedByEitherAnswerOfTheAlert) {
    int attempts = 0;
    std::string progressWhileFetching;
    // Holds the callback of the fetch under way. Until the test calls it, the controller keeps
    // waiting.
    OrvOBBDownloader::DoneCallback pending;
    OrvOBBDownloader::fetchOverride = [&](OrvOBBDownloader::DoneCallback done) {
        ++attempts;
        // The message is copied during the fetch, while the progress dialog is up.
        progressWhileFetching = Platform::ProgressDialogMessage();
        pending = std::move(done);
    };
    Engine::LogCapture log;
    world.LoadSceneNow("StartUpScene");
    world.Step();
    ASSERT_EQ(attempts, 1);
    EXPECT_EQ(progressWhileFetching, "Downloading OBB...");

    // Every failure shows the alert with the downloader's reason; pressing Retry or cancelling
    // starts the step again, without limit.
    const std::function<void()> answers[] = {Platform::PressAlertButton, Platform::CancelAlert,
                                             Platform::PressAlertButton};
    for (int i = 0; i < 3; ++i) {
        // Emptying pending before the call keeps the running callback apart from the variable that
        // the next fetch writes to, and makes sure that no attempt is answered twice.
        std::exchange(pending, nullptr)(false, "no storage");
        EXPECT_FALSE(Platform::ProgressDialogShown());
        ASSERT_TRUE(Platform::AlertShown());
        EXPECT_EQ(Platform::CurrentAlert().title, "OBB download failed.");
        EXPECT_EQ(Platform::CurrentAlert().message, "no storage");
        EXPECT_EQ(Platform::CurrentAlert().button, "Retry");
        world.Step(5);
        EXPECT_FALSE(IsOpen("ConnectScene")) << "nothing goes on while the alert is up";
        answers[i]();
        // The first attempt was made before the loop and each answer adds one, so the count is 2
        // after the first round and 4 after the third.
        EXPECT_EQ(attempts, i + 2);
    }
    EXPECT_TRUE(log.Contains("no storage"));

    std::exchange(pending, nullptr)(true, "");
    EXPECT_FALSE(Platform::ProgressDialogShown());
    world.StepUntil([&] { return IsOpen("ConnectScene"); }, 10);
    EXPECT_TRUE(IsOpen("ConnectScene"));
    // One alert for each of the three failures, and none for the fourth attempt, which succeeded.
    EXPECT_EQ(Platform::AlertCount(), 3);

    // This alert doesn't belong to the start-up step. If the controller were still listening,
    // pressing its button would bring a fifth attempt.
    Platform::ShowAlert("another", "alert", "OK");
    Platform::PressAlertButton();
    EXPECT_EQ(attempts, 4) << "the controller has gone with its scene and no longer listens";
}

// The music controller of the persistent root outlives a reload; the start-up scene puts it back
// to the stored music level and clears a stale "another app plays music" mark.
TEST_F(StartupScene, TheMusicIsPutBackToTheStoredState) {
    auto* music = Engine::GameObject::Create("Music")->AddComponent<OrvCore::OrvMusicController>();
    // Without this the controller would go away with its scene when StartUpScene is loaded.
    Engine::DontDestroyOnLoad(music->gameObject());
    Engine::SettingsStore::SetFloat(OrvCore::OrvMusicController::MUSIC_VOLUME_KEY, 0.5f);
    Engine::SettingsStore::SetInt(OrvCore::OrvMusicController::MUSIC_DISABLED_KEY, 1);
    // The mixer starts away from the stored level, so the value read at the end can only be right
    // if the start-up scene applied it.
    Engine::AudioMixer::Master().SetFloat("musicVol", 0.0f);
    world.LoadSceneNow("StartUpScene");
    EXPECT_EQ(Engine::SettingsStore::GetInt(OrvCore::OrvMusicController::MUSIC_DISABLED_KEY, -1), 0);
    // The stored volume is linear and the mixer works in decibels: 20 * log10(0.5) is about
    // -6.0206.
    EXPECT_NEAR(*Engine::AudioMixer::Master().GetFloat("musicVol"), -6.0206f, 1e-3f);
}

TEST_F(StartupScene, AnAnswerAfterTheSceneHasGoneDoesNothing) {
    OrvOBBDownloader::DoneCallback pending;
    OrvOBBDownloader::fetchOverride = [&](OrvOBBDownloader::DoneCallback done) { pending = std::move(done); };
    world.LoadSceneNow("StartUpScene");
    world.Step();
    // The test only means something if the fetch is still unanswered when the scene is left.
    ASSERT_TRUE(pending);
    world.LoadSceneNow("FrontEndScene");
    // The callback outlives the controller that handed it out. A success is sent because that is
    // the answer that would otherwise open ConnectScene over the present scene.
    pending(true, "");
    world.Step(3);
    EXPECT_TRUE(IsOpen("FrontEndScene"));
    EXPECT_FALSE(IsOpen("ConnectScene"));
}

// A manifest that asks for an expansion file: the device's service gives the folder, and a missing
// main file is fetched and waited for before the start goes on.
class ExpansionFile : public StartupScene {
protected:
    // Plays the Java side. Every boolean manifest key reads as supportObb whatever its name, other
    // static calls give an empty value, and each static field gives the same object, whose methods
    // return an empty value too.
    struct ManifestJava : Platform::JavaBridge {
        bool supportObb = true;
        Platform::JavaValue CallStatic(const std::string&, const std::string& method,
                                       const std::vector<Platform::JavaValue>&) override {
            return method == "GetManifestKeyBool" ? Platform::JavaValue{supportObb} : Platform::JavaValue{};
        }
        Platform::JavaValue GetStaticField(const std::string&, const std::string&) override {
            return Platform::JavaObject{1};
        }
        Platform::JavaValue Call(const Platform::JavaObject&, const std::string&,
                                 const std::vector<Platform::JavaValue>&) override {
            return {};
        }
    };
    void SetUp() override {
        StartupScene::SetUp();
        OrvAndroidPlugin::ResetForTests();
        Platform::SetJavaBridge(java);
        Engine::ExpansionFiles::Reset();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = (std::filesystem::temp_directory_path() / ("quillfen-obb-" + std::to_string(::getpid())))
                     .string();
        // A folder left by an earlier process with the same id could hold a main file and make the
        // fetch look unnecessary. Removing a folder that doesn't exist is not an error.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        Engine::ExpansionFiles::Reset();
        OrvAndroidPlugin::ResetForTests();
        std::filesystem::remove_all(folder);
    }
    std::shared_ptr<ManifestJava> java = std::make_shared<ManifestJava>();
    std::string folder;
};

TEST_F(ExpansionFile, AMissingMainFileIsFetchedAndWaitedFor) {
    Engine::ExpansionFiles::SetStoragePath(folder);
    // A held fetch stays unanswered until DeliverHeldFetch, which gives the test time to see the
    // start waiting.
    Engine::ExpansionFiles::SetHoldFetches(true);
    world.LoadSceneNow("StartUpScene");
    world.StepSeconds(2.0f);
    EXPECT_EQ(Engine::ExpansionFiles::fetchesAsked(), 1);
    EXPECT_TRUE(Platform::ProgressDialogShown());
    EXPECT_FALSE(IsOpen("ConnectScene"));
    Engine::ExpansionFiles::DeliverHeldFetch();
    world.StepUntil([&] { return IsOpen("ConnectScene"); }, 10);
    EXPECT_TRUE(IsOpen("ConnectScene"));
    // Still one: after the delivery the start goes on without asking for the file again.
    EXPECT_EQ(Engine::ExpansionFiles::fetchesAsked(), 1);
    EXPECT_FALSE(OrvOBBDownloader::HasInstance()) << "the checker goes once it has answered";
}

TEST_F(ExpansionFile, APresentFileIsNotFetchedAndNoStorageFails) {
    Engine::ExpansionFiles::SetStoragePath(folder);
    // The folder has to exist first, since opening an output stream creates the file but not its
    // directories. The file stays empty, so its presence alone is enough to skip the fetch.
    std::filesystem::create_directories(folder);
    std::ofstream(Engine::ExpansionFiles::MainFilePath(folder)).flush();
    world.LoadSceneNow("StartUpScene");
    world.StepUntil([&] { return IsOpen("ConnectScene"); }, 10);
    EXPECT_TRUE(IsOpen("ConnectScene"));
    EXPECT_EQ(Engine::ExpansionFiles::fetchesAsked(), 0);

    // No path at all differs from a folder without the file: the missing file is fetched, but
    // without storage the step fails and the alert gives the reason. Loading the scene again
    // brings a new controller that meets this state.
    Engine::ExpansionFiles::SetStoragePath(std::nullopt);
    world.LoadSceneNow("StartUpScene");
    world.Step(3);
    ASSERT_TRUE(Platform::AlertShown());
    EXPECT_EQ(Platform::CurrentAlert().message, "External storage is not available!");
}

} // namespace
