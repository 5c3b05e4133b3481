// The connect screen: its network watch (the connection error once the device has been without a
// network for more than five seconds, counted across losses), the stored sound levels and the
// start-up downloader's screen as the only progress display until the popup camera is there.
#include <gtest/gtest.h>

#include <optional>

#include "content/audio/OrvMusicController.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "core/OrvLogger.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "social/QFLocalNotificationManager.h"
#include "startup/ConnectScreenController.h"
#include "support/FakeAnalyticsHost.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {

void SetReachability(int reachability) {
    Engine::DeviceProfile profile = Engine::Device::Current();
    profile.internetReachability = reachability;
    Engine::Device::Set(profile);
}

// A connect screen past its logo, over a session that waits for the version check.
ConnectScreenController* StartScreen(Engine::Testing::World& world) {
    // The connect screen follows the start-up download, whose downloader no longer watches the
    // connection; here it stands switched off, so only the screen's own watch runs.
    OrvCore::QFAssetBundleDownloader::Instance()->SetEnabled(false);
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
            EXPECT_EQ(event.parameters.at("error_header"),
                      OrvCore::AnalyticsValue("!!WARNING_CONNECTIONERROR"));
        }
    }
    EXPECT_EQ(reports, 1u);
    EXPECT_EQ(critical,
              std::vector<std::string>{"!!WARNING_CONNECTIONERROR - !!WARNING_CONNECTIONERROR_DESC"});

    InputLock::Lock();
    screen->OnClickRetry();
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    OrvDebug::RemoveCriticalMessageRecieved(token);
    Engine::Device::Reset();
    // The start-up timings this run's session reported must not carry into the next test.
    QFAnalyticsManager::ResetClassState();
}

// The error popup outlives the connect scene. A retry pressed once the screen has gone reaches
// no destroyed screen (a sanitizer build reports the stale call) and still reloads the game.
TEST(ConnectScreen, ARetryPressedAfterTheScreenHasGoneStillReloadsTheGame) {
    Engine::Testing::World world;
    ConnectScreenController* screen = StartScreen(world);
    SetReachability(0);
    world.StepSeconds(5.5f);
    SetReachability(2);
    ASSERT_TRUE(screen->mShowingErrorMessage);
    ASSERT_TRUE(OrvCore::SimplePopupController::HasInstance());
    ASSERT_EQ(OrvCore::SimplePopupController::Instance()->GetPopupPriority(), OrvCore::PopupPriority::Normal);

    Engine::Object::Destroy(screen->gameObject());
    world.Step(1);
    const int reloadsBefore = Session::ReloadGameCalls;
    InputLock::Lock();
    OrvCore::SimplePopupController::Instance()->OnClickYes();
    ASSERT_TRUE(world.StepUntil([&] { return Session::ReloadGameCalls > reloadsBefore; }, 120));
    EXPECT_EQ(Session::ReloadGameCalls, reloadsBefore + 1);
    EXPECT_FALSE(InputLock::IsLocked());
    Engine::Device::Reset();
}

// The device's notification channel is set up as soon as the connect screen starts, before any
// reminder is scheduled.
TEST(ConnectScreen, LocalNotificationsAreSwitchedOnWhenTheScreenStarts) {
    Engine::Testing::World world;
    StartScreen(world);
    ASSERT_TRUE(QFLocalNotificationManager::HasInstance());
    EXPECT_TRUE(QFLocalNotificationManager::Instance()->notificationsEnabled);
}

// The connect screen puts the player's stored sound levels back when it is enabled: effects on
// the mixer, music through the game's music controller. A level that was never stored is full.
TEST(ConnectScreen, TheStoredSoundLevelsComeBackWhenTheScreenIsEnabled) {
    struct Case {
        const char* name;
        std::optional<float> sfx, music;
        float sfxDb, musicDb; // what the mixer holds afterwards; -50 is "left alone"
        std::optional<float> musicKey;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, 0.0f, -50.0f, std::nullopt},
        {"only effects stored", 0.5f, std::nullopt, -50.0f, 0.0f, 1.0f},
        {"both stored", 0.5f, 0.25f, -6.0206f, -12.0412f, 0.25f},
        {"effects muted", 0.0f, 1.0f, -144.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::World world;
        Engine::GameObject::Create("Music")->AddComponent<OrvCore::ZUMusicController>();
        world.Step(1);
        if (c.sfx) {
            Engine::SettingsStore::SetFloat("SFX_Volume", *c.sfx);
        }
        if (c.music) {
            Engine::SettingsStore::SetFloat("Music_Volume", *c.music);
        }
        Engine::AudioMixer& mixer = Engine::AudioMixer::Master();
        mixer.SetFloat("sfxVol", -50.0f);
        mixer.SetFloat("musicVol", -50.0f);
        Engine::GameObject::Create("ConnectScreen")->AddComponent<ConnectScreenController>();
        EXPECT_NEAR(*mixer.GetFloat("sfxVol"), c.sfxDb, 1e-3f);
        EXPECT_NEAR(*mixer.GetFloat("musicVol"), c.musicDb, 1e-3f);
        if (c.musicKey) {
            EXPECT_FLOAT_EQ(Engine::SettingsStore::GetFloat("Music_Volume", -1.0f), *c.musicKey);
        } else {
            EXPECT_FALSE(Engine::SettingsStore::HasKey("Music_Volume"));
        }
        mixer.SetFloat("sfxVol", 0.0f);
        mixer.SetFloat("musicVol", 0.0f);
    }
}

// While the start-up downloader's screen is up it alone shows progress: busy, without the
// screen's own loading label and the server spinner. Once the session is ready and the popup
// camera is there it is released: its message is refreshed over two frames and then hidden.
TEST(ConnectScreen, TheDownloadersScreenShowsTheProgressUntilThePopupCameraIsThere) {
    Engine::Testing::World world;
    KQWaitIndicator* wait = KQWaitIndicator::Build();
    QFAssetBundleDownloaderUI* progress = QFAssetBundleDownloaderUI::Build(nullptr);
    world.Step(1);
    ConnectScreenController* screen = StartScreen(world);
    EXPECT_TRUE(progress->forceBusy);
    EXPECT_TRUE(wait->disabled);
    screen->SetLoadingText("Loading Ch ...");
    EXPECT_EQ(screen->LoadingText, "Connecting") << "the loading label is gone";

    SessionManager* manager = SessionManager::Instance();
    manager->session = std::make_unique<Session>();
    manager->loginFinished = true;
    manager->state = SessionManager::States::READY;
    world.Step(5);
    EXPECT_TRUE(progress->forceBusy) << "no popup camera yet: nothing is handed over";
    EXPECT_TRUE(wait->disabled);

    Engine::GameObject* camera = Engine::GameObject::Create("PopupCamera");
    world.Step(1);
    EXPECT_TRUE(screen->PopupCameraFound);
    EXPECT_FALSE(progress->forceBusy);
    EXPECT_FALSE(wait->disabled);
    EXPECT_FALSE(progress->messageLabelsHidden) << "the message is refreshed for two frames first";
    world.Step(2);
    EXPECT_TRUE(progress->messageLabelsHidden);
    Engine::Object::DestroyImmediate(camera);
}

} // namespace
