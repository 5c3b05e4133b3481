// The start-up progress screen: which phase each scene and session state is, the share of the bar
// each phase fills, the percentage text, when the bar hides, and the mobile-data warning.
#include <gtest/gtest.h>

#include <array>

#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "navigation/loading/SlideShowController.h"
#include "navigation/loading/TipsDataManager.h"

namespace {

using Phase = ABLoadingPhase;
using State = QFAssetBundleDownloaderUI::LoadingState;

// Holds a world and a screen component added directly to an object, enough for the tests of pure
// calculation; tests that need labels, the bar or the pop-up call Build. The world member is
// constructed before the constructor body runs, so the object is created inside a live world. The
// quit request is application-wide and outlasts a test, so the destructor resets it.
class ProgressScreen : public ::testing::Test {
protected:
    ProgressScreen() {
        auto* go = Engine::GameObject::Create("Screen");
        screen = go->AddComponent<QFAssetBundleDownloaderUI>();
    }
    ~ProgressScreen() override { Engine::Application::ResetQuit(); }
    Engine::Testing::World world;
    QFAssetBundleDownloaderUI* screen = nullptr;
};

TEST_F(ProgressScreen, PhaseFollowsTheSceneAndTheSession) {
    // The flags are positional and left-out ones keep their defaults. In ConnectScene they take
    // effect from the back: the fifth alone gives VersionCheck, adding the fourth DataLoading, the
    // third UserLoading and the second CharacterODB. The sixth turns SceneLoading into Completed
    // in the front-end and battle scenes.
    struct Case {
        State state;
        Phase phase;
    } cases[] = {
        {{"AssetLoaderScene"}, Phase::InitialAB},
        {{"StartUpScene"}, Phase::InitialAB},
        {{"ConnectScene"}, Phase::InitialAB}, // no session manager yet
        {{"ConnectScene", true}, Phase::None},
        {{"ConnectScene", true, false, false, false, true}, Phase::VersionCheck},
        {{"ConnectScene", true, false, false, true, true}, Phase::DataLoading},
        {{"ConnectScene", true, false, true, true, true}, Phase::UserLoading},
        {{"ConnectScene", true, true, true, true, true}, Phase::CharacterODB},
        {{"LoadingScreen"}, Phase::SceneLoading},
        {{"FrontEndScene"}, Phase::SceneLoading},
        {{"FrontEndScene", false, false, false, false, false, true}, Phase::Completed},
        {{"BattleScene", false, false, false, false, false, true}, Phase::Completed},
        {{"AppReloadScene"}, Phase::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QFAssetBundleDownloaderUI::PhaseOf(c.state), c.phase) << c.state.scene;
    }
}

TEST_F(ProgressScreen, EachPhaseFillsItsShareOfTheBar) {
    // A fraction is the sum of the shares before the phase plus the phase's own share times done
    // over total. DataLoading at 30 of 60 gives 0.2 + 0.6 * 0.5 = 0.5, and CharacterODB at 1 of 2
    // gives 0.9 + 0.1 * 0.5 = 0.95.
    struct Case {
        Phase phase;
        QFAssetBundleDownloaderUI::PhaseProgress within;
        float fraction;
    } cases[] = {
        {Phase::None, {0, 0}, 0.0f},
        {Phase::InitialAB, {3, 6}, 0.05f},
        {Phase::InitialAB, {6, 6}, 0.1f},
        {Phase::VersionCheck, {5, 10}, 0.15f},
        {Phase::DataLoading, {30, 60}, 0.5f},
        {Phase::DataLoading, {5, 0}, 0.5f},                 // a total of 0 counts as 10
        {Phase::DataLoading, {30, 60, false}, 0.2f},        // no table loader: nothing added
        {Phase::UserLoading, {3, 3}, 0.9f},
        {Phase::CharacterODB, {1, 2}, 0.95f},
        {Phase::SceneLoading, {0, 0}, 1.0f},
        {Phase::Completed, {0, 0}, 1.0f},                   // capped
    };
    for (const auto& c : cases) {
        // Starting each row from the same progress keeps one row's result from influencing the
        // next.
        screen->currentProgress = 0.0f;
        EXPECT_NEAR(screen->FractionOf(c.phase, c.within), c.fraction, 1e-5f) << static_cast<int>(c.phase);
    }
    EXPECT_FLOAT_EQ(screen->GetSegmentRatio(Phase::DataLoading), 0.6f);
    // The sum of the shares ahead of UserLoading: 0.1 + 0.1 + 0.6.
    EXPECT_FLOAT_EQ(screen->GetDoneLoadProgress(Phase::UserLoading), 0.8f);
}

// Rounding is to the nearest percent, so 0.456 reads "46%" and 0.004 reads "0%". A negative
// fraction stands for no progress yet and gives an empty text.
TEST_F(ProgressScreen, PercentTextRoundsToWholeNumbers) {
    struct Case {
        float fraction;
        const char* text;
    } cases[] = {{0.456f, "46%"}, {0.0f, "0%"}, {1.0f, "100%"}, {0.004f, "0%"}, {-1.0f, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(QFAssetBundleDownloaderUI::PercentText(c.fraction), c.text) << c.fraction;
    }
}

TEST_F(ProgressScreen, ARequestedHideWaitsUntilTheFullBarWasShownOnce) {
    EXPECT_FALSE(screen->ShouldDisplayProgressBar(-1.0f)) << "no progress yet hides everything";
    screen->ForceHideProgressBar = true;
    EXPECT_TRUE(screen->ShouldDisplayProgressBar(0.5f)) << "before completion the bar stays";
    // One refresh at 100 % makes three tests, all still shown; the next refresh hides.
    EXPECT_TRUE(screen->ShouldDisplayProgressBar(1.0f));
    EXPECT_TRUE(screen->ShouldDisplayProgressBar(1.0f));
    EXPECT_TRUE(screen->ShouldDisplayProgressBar(1.0f));
    // The fourth test at the full bar is the first to obey the hide request; the earlier one at
    // 0.5 did not count towards the three.
    EXPECT_FALSE(screen->ShouldDisplayProgressBar(1.0f));
    screen->ForceHideProgressBar = false;
    EXPECT_TRUE(screen->ShouldDisplayProgressBar(1.0f));
    // Hiding the message label takes the bar away too, even with the force switch off again.
    screen->HideMessageLabel(true);
    EXPECT_FALSE(screen->ShouldDisplayProgressBar(1.0f));
}

// A release without a matching request leaves the count at 0, so it cannot cancel a later request.
// After that, two requests and one release leave 1.
TEST_F(ProgressScreen, DisableRequestsCountAndNeverGoNegative) {
    screen->DisableProgressBar(false);
    EXPECT_EQ(screen->disableProgressBarCount, 0);
    screen->DisableProgressBar(true);
    screen->DisableProgressBar(true);
    screen->DisableProgressBar(false);
    EXPECT_EQ(screen->disableProgressBarCount, 1);
}

TEST_F(ProgressScreen, MobileDataWarningStoresTheAnswer) {
    auto* built = QFAssetBundleDownloaderUI::Build(nullptr);
    world.Step();
    // Presses a button by invoking its click event, without pointer input. A failed ASSERT inside
    // a lambda leaves the lambda alone, not the test.
    auto press = [&](const char* name) {
        Engine::Transform* button = built->DownloadWarningPopUp->transform()->Find(name);
        ASSERT_NE(button, nullptr) << name;
        button->gameObject()->GetComponent<Engine::Button>()->onClick.Invoke();
    };
    auto* group = built->DownloadWarningPopUp->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(built->allowDownloadingData());
    built->ShowDownloadWarning();
    EXPECT_TRUE(built->IsDownloadWarningShown());
    EXPECT_TRUE(built->DownloadWarningPopUp->activeSelf());
    // Half a second of steps outlasts the show tween, so the alpha has reached its end value.
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "the show tween fades it in";
    press("YesButton");
    world.Step();
    EXPECT_TRUE(built->IsDownloadWarningShown()) << "open while its hide tween plays";
    EXPECT_LT(group->alpha(), 1.0f);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(built->IsDownloadWarningShown());
    EXPECT_FALSE(built->DownloadWarningPopUp->activeSelf());
    EXPECT_TRUE(built->allowDownloadingData());
    EXPECT_FALSE(Engine::Application::quitRequested());

    // The same screen is asked again, so the refusal has to replace the stored yes.
    built->ShowDownloadWarning();
    world.StepSeconds(0.5f);
    press("NoButton");
    // Quitting waits for the hide tween: the press alone requests nothing, and the request is
    // there half a second later.
    EXPECT_FALSE(Engine::Application::quitRequested());
    world.StepSeconds(0.5f);
    EXPECT_TRUE(Engine::Application::quitRequested());
    // Reading the settings again first makes the checks below look at the stored answer, not at a
    // value just held in memory.
    Engine::SettingsStore::Reload();
    EXPECT_TRUE(Engine::SettingsStore::HasKey("allowDataDownloading")) << "kept before the app quits";
    EXPECT_FALSE(built->allowDownloadingData());
}

} // namespace

// The built screen scales with the screen as the other screens do: its labels and bar keep their
// share of the screen at any resolution, in the lower part, and the bar fills from its left end.
TEST_F(ProgressScreen, TheBuiltLabelsAndBarAreSizedAndPlacedOnTheScreen) {
    // The first two sizes share one aspect ratio and differ in scale; the third is taller, which
    // shows that sizes follow the width. At 720 wide the scale is 2/3, so the 800-unit track must
    // measure about 533 pixels.
    for (const auto [width, height] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{720, 1600}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Engine::Screen::SetResolution(width, height);
        auto* built = QFAssetBundleDownloaderUI::Build(nullptr);
        world.Step();
        // Half way: the screen sets the fraction every frame, the bar then sizes its fill.
        built->fillBar->fillPercent = 0.5f;
        // Calling Update directly sizes the fill from 0.5; a world step would let the screen write
        // its own fraction first.
        built->fillBar->Update();
        const float scale = float(width) / 1080.0f;
        // The lambda returns a value, so it cannot use a fatal ASSERT; a part without a rectangle
        // records a failure and yields an empty one.
        const auto onScreen = [](const Engine::Component* part) {
            const auto* rect = dynamic_cast<const Engine::RectTransform*>(part->transform());
            EXPECT_NE(rect, nullptr) << part->gameObject()->name << " has no rectangle";
            return rect ? Engine::RectTransformUtility::ScreenRect(rect, nullptr) : Engine::Rect();
        };
        for (const Engine::TextLabel* label : {built->messageLabel.Get(), built->percentLabel.Get()}) {
            ASSERT_NE(label, nullptr);
            const Engine::Rect r = onScreen(label);
            EXPECT_GT(r.width, 250 * scale) << label->gameObject()->name;
            EXPECT_GT(r.height, 50 * scale) << label->gameObject()->name;
            EXPECT_GE(r.xMin(), 0);
            EXPECT_LE(r.xMax(), float(width));
            EXPECT_GT(r.yMin(), 0);
            // Screen y grows upwards, so the top edge has to lie under half the height.
            EXPECT_LT(r.yMax(), height / 2.0f) << "below the middle of the screen";
        }
        const Engine::Rect track = onScreen(built->fillBar->Track.Get());
        const Engine::Rect fill = onScreen(built->fillBar->Fill.Get());
        EXPECT_NEAR(track.width, 800 * scale, 1);
        EXPECT_NEAR(fill.xMin(), track.xMin(), 0.5f);
        EXPECT_NEAR(fill.width, track.width / 2, 1);
        EXPECT_LT(track.yMax(), onScreen(built->percentLabel.Get()).yMin() + 1) << "the bar is under the percentage";
        // Removes this resolution's screen before the next is built; the step lets the destruction
        // take effect.
        Engine::Object::Destroy(built->gameObject());
        world.Step();
    }
    // The resolution is global and would otherwise carry over into later tests.
    Engine::Screen::Reset();
}

// A slide show takes the bar down from its first tip on; one with no tips to show leaves it.
TEST_F(ProgressScreen, ASlideShowWithTipsForcesTheBarHidden) {
    auto* slides = Engine::GameObject::Create("Slides")->AddComponent<SlideShowController>();
    // The tips live in a singleton, so the no-tips case begins by emptying it, and the end empties
    // it again.
    TipsDataManager::Instance().Unload();
    slides->TriggerSlideShow(TipsType::Common);
    EXPECT_FALSE(screen->ForceHideProgressBar);
    TipsDataManager::Instance().Load(R"([{"TipID": "Tips_1"}])");
    slides->TriggerSlideShow(TipsType::AfterFTUE);
    EXPECT_TRUE(screen->ForceHideProgressBar);
    TipsDataManager::Instance().Unload();
}

// Once the loading is over the full bar stays as the last refresh left it and the frames stop
// refreshing it (its done count stops); a switch that hides it, or one that lets it show again,
// still takes effect on the next frame, and so does a new scene.
TEST_F(ProgressScreen, AfterTheLoadingTheFramesLeaveTheFullBarUntilASwitchOrTheSceneChanges) {
    world.AddScene("FrontEndScene", [](Engine::Scene&) {});
    world.AddScene("BattleScene", [](Engine::Scene&) {});
    world.LoadSceneNow("FrontEndScene");
    auto* built = QFAssetBundleDownloaderUI::Build(nullptr);
    // The object has to survive the later load of BattleScene, or the pointer used after it would
    // dangle. It also means the test must destroy it itself at the end.
    Engine::DontDestroyOnLoad(built->gameObject());
    const auto shown = [built] {
        return std::array{built->messageLabel->gameObject()->activeSelf(), built->percentLabel->gameObject()->activeSelf(),
                          built->progressBar->activeSelf()};
    };
    const std::array all{true, true, true}, none{false, false, false};
    for (int frame = 0; frame < 3; ++frame) {
        world.Step();
    }
    EXPECT_EQ(shown(), all);
    EXPECT_EQ(built->percentLabel->text(), "100%");
    EXPECT_FLOAT_EQ(built->fillBar->fillPercent, 1.0f);
    const int done = built->progressBarDone;
    // Three tests at the full bar pass before a hide request is obeyed; with the count already
    // past them, the switches below act on the very next frame.
    EXPECT_GE(done, 4);
    for (int frame = 0; frame < 5; ++frame) {
        world.Step();
    }
    EXPECT_EQ(built->progressBarDone, done) << "no refresh while nothing changed";
    EXPECT_EQ(shown(), all);

    built->ForceHideProgressBar = true;
    world.Step();
    EXPECT_EQ(shown(), none);
    built->ForceHideProgressBar = false;
    world.Step();
    EXPECT_EQ(shown(), all);
    built->DisableProgressBar(true);
    world.Step();
    EXPECT_EQ(shown(), none);
    // The disable request is released in the same frame in which the label is hidden, so what
    // keeps everything hidden now is the label switch alone.
    built->DisableProgressBar(false);
    built->HideMessageLabel(true);
    world.Step();
    EXPECT_EQ(shown(), none);
    // A scene load shows the labels again; the frames then refresh in the new scene.
    world.LoadSceneNow("BattleScene");
    world.Step();
    EXPECT_EQ(shown(), all);
    // The fourth switch to be tried, checked in the new scene after the bar has shown again.
    built->progressBarEnabled = false;
    world.Step();
    EXPECT_EQ(shown(), none);
    Engine::Object::Destroy(built->gameObject());
    world.Step();
}
