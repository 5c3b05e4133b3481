// The pause menu over a match: the stopped clock, the volumes and their saving, giving up through
// the prompt, the back key, the tutorial's own stop of time, and the muffled audio.
#include <string>
#include <vector>

#include "battle/ui/BattleAudioController.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvMusicController.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/components/AudioMixer.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "teams/BattlePauseController.h"
#include "teams/ResurrectionPopup.h"
#include "tutorial/TutorialController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/screens/SetCanvasBounds.h"

namespace {

using Engine::AudioMixer;

// Drives a built pause menu through button taps, the back key and direct calls, then reads the
// results from the global time scale, the audio mixer, the settings store and the popup state. The
// fixture adds a battle audio controller, whose filters follow the menu opening and closing. Menu
// changes run over frames, so most tests wait between an action and its check. Clock and tutorial
// state are shared by the whole process, so they are put back around each test. The last test
// needs no scene and checks how revive costs add up.
class PauseMenu : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        TutorialController::ResetForTests();
        audio = Engine::GameObject::Create("BattleAudio")->AddComponent<BattleAudioController>();
    }
    // A test may end with the menu open after a failed assertion, so the clock is set running
    // again here; otherwise the next test would start with time stopped.
    void TearDown() override {
        TutorialController::ResetForTests();
        Engine::Time::SetTimeScale(1.0f);
        ScreensFixture::TearDown();
    }
    BattlePauseController* Build() {
        BattlePauseController* pause = BattlePauseController::Build();
        Frames(3); // the frame is made once its template is found
        return pause;
    }
    // Frames on real time until the menu's tweens have run (the clock may be stopped).
    void Wait(int frames = 40) { Frames(frames); }
    // Looks through the registered back-key calls by method name, which tells whether the open
    // menu has claimed the key and whether closing gave it back.
    bool HasBackCall(const std::string& method) const {
        for (const auto& call : back->backCalls()) {
            if (call.method == method) {
                return true;
            }
        }
        return false;
    }
    // A parameter the mixer doesn't expose reads as -1, so a missing name shows up as a failed
    // comparison.
    static float Mixer(const char* name) { return AudioMixer::Master().GetFloat(name).value_or(-1); }

    BattleAudioController* audio = nullptr;
};

TEST_F(PauseMenu, PausingStopsTheClockAndMufflesTheAudioUntilResumeOrTheBackKey) {
    BattlePauseController* pause = Build();
    ASSERT_FALSE(pause->PauseMenuOpen());
    // Both passes use the same menu, so the second also shows that a resumed menu can be opened
    // again.
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "resume button");
        pause->TryShowPauseMenu();
        Wait();
        EXPECT_TRUE(pause->PauseMenuOpen());
        EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
        EXPECT_TRUE(HasBackCall("OnClicResume"));
        EXPECT_EQ(Mixer("musicLPF"), BattleAudioController::kMusicDown);
        EXPECT_EQ(Mixer("sfxLPF"), BattleAudioController::kSfxDown);
        if (byBackKey) {
            PressBack();
        } else {
            ASSERT_TRUE(Engine::Testing::TapButton("!!PAUSE_RESUME"));
        }
        Wait();
        EXPECT_FALSE(pause->PauseMenuOpen());
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(HasBackCall("OnClicResume"));
        EXPECT_EQ(Mixer("musicLPF"), BattleAudioController::kMusicUp);
        EXPECT_EQ(Mixer("sfxLPF"), BattleAudioController::kSfxUp);
    }
    // One entry per opening: the two passes of the loop give two.
    EXPECT_EQ(JourneyWith("race pause").size(), 2u);
}

// Playing from bundles, the menu's volumes and the audio's filters go to the downloader's mixer;
// the frame's safe-area fitter is handed the menu's canvas scaler.
TEST_F(PauseMenu, WithBundlesTheMenuAndTheAudioUseTheDownloadersMixer) {
    AudioMixer bundles;
    // The parameters start at 1, a value the menu doesn't set here, so the 0 dB read further down
    // must have been written by it.
    for (const char* name : {"sfxVol", "musicVol", "musicLPF", "sfxLPF"}) {
        bundles.Expose(name, 1.0f);
    }
    auto* downloader = OrvCore::QFAssetBundleDownloader::Instance();
    // Puts the downloader's mixer and the bundle setting back even when an ASSERT leaves the test
    // early. It is declared after the local mixer and so is destroyed before it, which keeps the
    // downloader from holding a pointer to a dead mixer.
    struct Restore {
        OrvCore::QFAssetBundleDownloader* downloader;
        AudioMixer* mixer;
        ~Restore() {
            downloader->masterMixer = mixer;
            OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
        }
    } restore{downloader, downloader->masterMixer};
    downloader->masterMixer = &bundles;
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    // The fixture made its audio controller before the bundles were switched on, so a new one is
    // needed to take up the downloader's mixer.
    Engine::Object::DestroyImmediate(audio->gameObject());
    audio = Engine::GameObject::Create("BattleAudio")->AddComponent<BattleAudioController>();
    EXPECT_EQ(audio->masterMixer, &bundles);

    BattlePauseController* pause = Build();
    EXPECT_EQ(pause->masterMixer, &bundles);
    EXPECT_NEAR(bundles.GetFloat("sfxVol").value_or(0), 0.0f, 1e-6f)
        << "full level, 0 dB, on the bundles' mixer";
    pause->SetSfxVolume(0.5f);
    // Half level is 20 * log10(0.5), about -6.02 dB.
    EXPECT_NEAR(bundles.GetFloat("sfxVol").value_or(0), -6.0206f, 1e-3f);
    pause->ShowPauseMenu();
    // Read with no frame in between: the filter is set within the call that shows the menu.
    EXPECT_EQ(bundles.GetFloat("musicLPF"), BattleAudioController::kMusicDown);
    pause->OnClicResume();
    Engine::CanvasScaler* scaler = pause->GetComponent<Engine::CanvasScaler>();
    // The scaler may sit on the menu's own object or on one above it, so both places are tried.
    if (!scaler) {
        scaler = pause->GetComponentInParent<Engine::CanvasScaler>(true);
    }
    ASSERT_NE(scaler, nullptr);
    // The first fitter below the menu (the frame's own) fits to the menu's canvas.
    const auto* fitter = pause->GetComponentInChildren<SetCanvasBounds>(true);
    ASSERT_NE(fitter, nullptr);
    EXPECT_EQ(fitter->canvasScaler.Get(), scaler);
}

TEST_F(PauseMenu, VolumesAreDecibelsOnTheMixerAndAreSavedOnResumeOnlyWhenChanged) {
    // Stored before the menu is built, because the level is read when it starts. A level of 0.25
    // is 20 * log10(0.25), about -12.04 dB.
    Engine::SettingsStore::SetFloat("SFX_Volume", 0.25f);
    BattlePauseController* pause = Build();
    // The stored level is applied at start; music, absent, is full.
    EXPECT_NEAR(Mixer("sfxVol"), -12.0412f, 1e-3f);
    EXPECT_NEAR(Mixer("musicVol"), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(pause->mSliderSFX->value(), 0.25f);

    // Opens and resumes without touching a slider, to show that resuming alone doesn't write the
    // music level.
    pause->ShowPauseMenu();
    Wait();
    pause->OnClicResume();
    Wait();
    EXPECT_FALSE(Engine::SettingsStore::HasKey("Music_Volume")) << "nothing changed, nothing written";

    pause->ShowPauseMenu();
    Wait();
    pause->mSliderMusic->SetValue(0.5f);
    EXPECT_NEAR(Mixer("musicVol"), -6.0206f, 1e-3f);
    pause->mSliderSFX->SetValue(0.0f);
    // The logarithm of zero has no finite value, so a silent slider maps to a fixed floor of -144
    // dB.
    EXPECT_EQ(Mixer("sfxVol"), -144.0f);
    pause->OnClicResume();
    Wait();
    // The default of -1 is outside the slider values used here, so a key that was never saved
    // can't pass for a saved 0.
    EXPECT_FLOAT_EQ(Engine::SettingsStore::GetFloat("Music_Volume", -1), 0.5f);
    EXPECT_FLOAT_EQ(Engine::SettingsStore::GetFloat("SFX_Volume", -1), 0.0f);

    // With the race's music controller the level goes through it: it stores and applies it.
    auto* music = Engine::GameObject::Create("Music")->AddComponent<OrvCore::OrvMusicController>();
    // This level is stored at once, with no resume in between. 0.75 gives 20 * log10(0.75), about
    // -2.5 dB.
    pause->SetMusicVolume(0.75f);
    EXPECT_NEAR(music->musicVolDB, -2.4988f, 1e-3f);
    EXPECT_NEAR(Mixer("musicVol"), -2.4988f, 1e-3f);
    EXPECT_FLOAT_EQ(Engine::SettingsStore::GetFloat("Music_Volume", -1), 0.75f);
    Engine::Object::DestroyImmediate(music->gameObject());
}

TEST_F(PauseMenu, GivingUpRunsTheClockThenRaisesTheForfeitAndStayKeepsTheMenu) {
    BattlePauseController* pause = Build();
    // Records the time scale at each raise, so one list shows both how often the forfeit came and
    // whether the clock was running by then.
    std::vector<float> forfeitsAtScale;
    int owner = 0;
    pause->AddForfeitHandler(&owner, [&] { forfeitsAtScale.push_back(Engine::Time::timeScale()); });
    pause->AddForfeitHandler(&owner, [&] { forfeitsAtScale.push_back(Engine::Time::timeScale()); });
    EXPECT_EQ(pause->ForfeitHandlerCount(), 1) << "an owner holds one handler";

    pause->TryShowPauseMenu();
    Wait();
    ASSERT_TRUE(Engine::Testing::TapButton("!!PAUSE_GIVE_UP"));
    Wait();
    ASSERT_TRUE(pause->popupData);
    const auto prompt = pause->popupData;
    // Called directly, since the prompt is already up. The same popup data afterwards means no
    // second prompt replaced the first.
    pause->OnClickQuitBattle(); // a second tap while the prompt is up
    EXPECT_EQ(pause->popupData, prompt);
    ASSERT_TRUE(Engine::Testing::TapButton("!!BUTTON_STAY"));
    Wait();
    EXPECT_FALSE(pause->popupData);
    EXPECT_TRUE(pause->PauseMenuOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // Staying closes just the prompt: the menu remains, the clock stays stopped and no forfeit has
    // been raised.
    EXPECT_TRUE(forfeitsAtScale.empty());

    ASSERT_TRUE(Engine::Testing::TapButton("!!PAUSE_GIVE_UP"));
    Wait();
    ASSERT_TRUE(Engine::Testing::TapButton("!!BUTTON_GIVE_UP"));
    Wait();
    // A single 1.0 means one raise, made after the clock was started again. A raise while still
    // paused would have recorded 0.
    EXPECT_EQ(forfeitsAtScale, (std::vector<float>{1.0f}));
    EXPECT_FALSE(pause->PauseMenuOpen());
    pause->RemoveForfeitHandler(&owner);
    EXPECT_EQ(pause->ForfeitHandlerCount(), 0);
}

TEST_F(PauseMenu, TheBackKeyOnTheGiveUpPromptStaysAndThenResumes) {
    world.LoadSceneNow("BattleScene");
    BattlePauseController* pause = Build();
    int forfeits = 0;
    pause->AddForfeitHandler(this, [&] { ++forfeits; });
    pause->TryShowPauseMenu();
    Wait();
    ASSERT_TRUE(Engine::Testing::TapButton("!!PAUSE_GIVE_UP"));
    Wait();
    ASSERT_TRUE(pause->popupData);
    // The prompt lies over the menu and takes this first press; the next press reaches the menu
    // and resumes the match.
    PressBack();
    Wait();
    EXPECT_EQ(forfeits, 0) << "the key never gives up";
    EXPECT_FALSE(pause->popupData);
    EXPECT_TRUE(pause->PauseMenuOpen());
    PressBack();
    Wait();
    EXPECT_FALSE(pause->PauseMenuOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

// The ways a match puts the menu away: hiding resumes it and closes the popup on top; closing
// removes the give-up prompt and resumes; destroying removes the prompt and goes with the object.
TEST_F(PauseMenu, HidingClosingAndDestroyingPutTheMenuAndItsPromptAway) {
    enum class Way { Hide, Close, Destroy };
    for (const Way way : {Way::Hide, Way::Close, Way::Destroy}) {
        SCOPED_TRACE(int(way));
        BattlePauseController* pause = Build();
        pause->TryShowPauseMenu();
        Wait();
        ASSERT_TRUE(Engine::Testing::TapButton("!!PAUSE_GIVE_UP"));
        Wait();
        ASSERT_TRUE(pause->popupData);
        auto* popups = OrvCore::SimplePopupController::Instance();
        ASSERT_TRUE(popups->IsActive());
        // A checked reference, because the raw pointer can't be tested once the menu has been
        // destroyed.
        const Engine::Ref<BattlePauseController> held(pause);
        switch (way) {
        case Way::Hide:
            pause->HidePauseMenu();
            break;
        case Way::Close:
            pause->ClosePauseMenu();
            // Checked before any frame runs: closing lets go of the prompt within the call itself.
            EXPECT_FALSE(pause->popupData);
            break;
        case Way::Destroy:
            pause->DestroyPauseMenu();
            break;
        }
        Wait();
        EXPECT_FALSE(popups->IsActive()) << "the prompt is gone";
        if (way == Way::Destroy) {
            EXPECT_FALSE(held) << "the menu goes with its object";
            // The remaining checks read the menu, which no longer exists on this path, so the
            // clock is set by hand and the pass ends here.
            Engine::Time::SetTimeScale(1.0f);
            continue;
        }
        EXPECT_FALSE(pause->PauseMenuOpen());
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(Mixer("musicLPF"), BattleAudioController::kMusicUp);
        // Each pass builds its own menu, so the old one is removed and given a few frames to go
        // before the next is built.
        Engine::Object::Destroy(pause->gameObject());
        Wait(3);
    }
}

TEST_F(PauseMenu, NoGivingUpBeforeTheFirstRunTutorialIsComplete) {
    Engine::GameObject::Create("Tutorial")->AddComponent<TutorialController>();
    BattlePauseController* pause = Build();
    for (const bool complete : {false, true}) {
        // The menu is built once and the flag changes between showings, so the button has to
        // follow the flag at each showing and not keep its state from the build.
        TutorialController::sFTUEComplete = complete;
        pause->ShowPauseMenu();
        Wait();
        EXPECT_EQ(pause->quitButton->interactable(), complete);
        pause->OnClicResume();
        Wait();
    }
}

TEST_F(PauseMenu, TimeStoppedByATutorialStepStaysStoppedThroughAPause) {
    BattlePauseController* pause = Build();
    // The tutorial and the pause menu can each hold the clock. Time runs again when neither does,
    // so the test releases the two holds in both orders.
    TutorialController::RunActions({"PauseTime"});
    pause->ShowPauseMenu();
    Wait();
    pause->OnClicResume();
    Wait();
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f) << "the tutorial's stop is not the pause's to end";
    TutorialController::RunActions({"UnpauseTime"});
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    // Nor does a step under the menu start the match clock.
    pause->ShowPauseMenu();
    // Two frames instead of the usual forty, so the tutorial step arrives soon after the menu is
    // shown.
    Wait(2);
    TutorialController::RunActions({"UnpauseTime"});
    Frames(1);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // The tutorial let go while the menu was up, so the menu's hold is the last one and resuming
    // starts the clock.
    pause->OnClicResume();
    Wait();
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

// No fighters cost 0, which must stay distinct from the unaffordable cost. Where int has 32 bits,
// adding two costs of 2147483647 would give 4294967294, past its range, so the sum has to stop at
// the largest value and compare equal to kNoCost.
TEST(ResurrectionCost, EachFighterAddsItsRaritysCostAndTheSumStopsAtTheLargestInt) {
    // No cost parameters are loaded: every rarity is unaffordable, and two of them do not overflow.
    EXPECT_EQ(ResurrectionPopup::CostFor({}, 0), 0);
    EXPECT_EQ(ResurrectionPopup::CostFor({3}, 2), ResurrectionPopup::kNoCost);
    EXPECT_EQ(ResurrectionPopup::CostFor({3, 4}, 2), ResurrectionPopup::kNoCost);
}

} // namespace
