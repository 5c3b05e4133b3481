/*
 * Builds and runs the pause menu of a battle. Showing it registers a back call, plays the frame's
 * show tween, stops the time scale and filters the music down; resuming saves the volumes, plays
 * the hide tween and undoes the rest. The open_ flag ties the parts together: CreateFrame takes
 * the frame's visibility from it, LateUpdate holds the clock at zero by it, and OnDestroy learns
 * from it whether a stopped clock must still be released. Giving up passes through a prompt, whose
 * confirmation resumes the match first and then calls the forfeit handlers.
 */
#include "teams/BattlePauseController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/ui/BattleAudioController.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "teams/ResurrectionPopup.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/SetCanvasBounds.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Identifies the back call both when it is added and when it is removed, so the two sides must
// share this one string.
constexpr const char* kResumeMethod = "OnClicResume";
constexpr const char* kFramePrefab = "frontEnd_popupFrame";

// The lambda runs during static initialisation, for its side effects alone. The names registered
// here must match the strings Build gives to its buttons.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<BattlePauseController>("OnClicResume", &BattlePauseController::OnClicResume);
    Engine::Methods::Register<BattlePauseController>("OnClickQuitBattle",
                                                     &BattlePauseController::OnClickQuitBattle);
    // Over the pause menu the back key on a prompt keeps the match going.
    OrvCore::SimplePopupController::SetPauseMenuOpenQuery(&BattlePauseController::IsPauseMenuOpen);
    return true;
}();

bool IsPVPMatch() {
    return PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->StateData.IsPVP();
}

} // namespace

// ---- forfeit event -------------------------------------------------------------------------------

void BattlePauseController::AddForfeitHandler(const void* owner, ForfeitHandler handler) {
    // Replacing in place keeps the owner's position in the calling order; only a new owner goes to
    // the end.
    for (auto& entry : forfeitHandlers_) {
        if (entry.first == owner) {
            entry.second = std::move(handler);
            return;
        }
    }
    forfeitHandlers_.emplace_back(owner, std::move(handler));
}

void BattlePauseController::RemoveForfeitHandler(const void* owner) {
    std::erase_if(forfeitHandlers_, [owner](const auto& entry) { return entry.first == owner; });
}

// ---- start ---------------------------------------------------------------------------------------

void BattlePauseController::Start() {
    // The menu object itself is left active. Whether it can be seen depends on its parents, which
    // is why PauseMenuOpen asks for the state in the hierarchy.
    if (PauseMenu) {
        PauseMenu->SetActive(true);
    }
    StartRoutine(CreateFrame());
    // A mixer from the asset bundles takes precedence over the one set on the scene object.
    if (Engine::AudioMixer* bundles = OrvCore::QFAssetBundleDownloader::BundleMasterMixer()) {
        masterMixer = bundles;
    }
    volumes.masterMixer = masterMixer;
    volumes.sfxSlider = mSliderSFX;
    volumes.musicSlider = mSliderMusic;
    // Loading comes last, when the mixer and both sliders are already in place.
    volumes.Load();
}

Engine::Routine BattlePauseController::CreateFrame() {
    // Tries again every frame until the prefab is available. A frame already set on the scene
    // object skips both the wait and the creation.
    while (!popupFrame && !UIPrefabs::GetPrefab(kFramePrefab)) {
        co_await Engine::NextFrame{};
    }
    if (!popupFrame) {
        popupFrame.Reset(PopupFrameController::CreatePopupFrame(frameRoot.Get(), contentRoot.Get(),
                                                                "!!PAUSE_PAUSED", false, false, false,
                                                                kFramePrefab, nullptr, 400, true));
        if (!popupFrame) {
            Engine::Debug::LogError("the pause menu's frame could not be made");
            co_return;
        }
        popupFrame->ChangeTitleText("!!PAUSE_PAUSED", true);
        // Hidden until the menu is shown; no tap on its background closes it.
        popupFrame->DisableBackgroundClose = true;
        // The menu may have been opened while the prefab was still awaited, so the new frame takes
        // the current state instead of simply starting hidden.
        popupFrame->gameObject()->SetActive(open_);
    }
    co_await Engine::NextFrame{};
    // The frame may have been destroyed during the wait, hence the second test. Anchors at 0 and 1
    // with no offset and no extra size stretch it over its whole parent.
    if (auto* rect = popupFrame ? popupFrame->GetComponent<Engine::RectTransform>() : nullptr) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
    }
    // The frame's safe-area fitter fits itself anew to this menu's canvas.
    if (auto* fitter = GetComponentInChildren<SetCanvasBounds>(true)) {
        Engine::CanvasScaler* scaler = GetComponent<Engine::CanvasScaler>();
        // Prefers the scaler on this object and otherwise takes one from the parents, inactive
        // ones included.
        fitter->canvasScaler.Reset(scaler ? scaler : GetComponentInParent<Engine::CanvasScaler>(true));
        fitter->lastSafeArea = Engine::Rect{};
    }
}

// ---- volumes -------------------------------------------------------------------------------------

void BattlePauseController::SetSfxVolume(float sfxLvl) {
    volumes.SetSfxVolume(sfxLvl);
}

void BattlePauseController::SetMusicVolume(float musicLvl) {
    volumes.SetMusicVolume(musicLvl);
}

// ---- the menu ------------------------------------------------------------------------------------

bool BattlePauseController::PauseMenuOpen() const {
    // Reads the objects, not open_: it remains true while the hide tween plays, although open_ is
    // already false by then.
    return PauseMenu && PauseMenu->activeInHierarchy();
}

void BattlePauseController::TryShowPauseMenu() {
    if (BattleSceneRegistry::HasInstance()) {
        IBattleGame* game = BattleSceneRegistry::Instance()->BattleGame();
        // Only a game that exists and refuses input blocks the menu; without a registry or a game
        // the check is passed over.
        if (game && !game->OKToAcceptInputForMoveSimple()) {
            return;
        }
    }
    if (UIManager::HasInstance()) {
        ResurrectionPopup* revive = UIManager::Instance()->TryGetScreen<ResurrectionPopup>();
        if (revive && revive->shown) {
            return;
        }
    }
    ShowPauseMenu();
}

void BattlePauseController::ShowFrame(bool show) {
    // Until the popup frame exists, the frame root itself is switched. Afterwards the root is kept
    // active and only the frame is toggled, since an active frame under the inactive root that
    // Build leaves would not appear.
    Engine::GameObject* frame = popupFrame ? popupFrame->gameObject() : frameRoot.Get();
    if (frameRoot && popupFrame) {
        frameRoot->SetActive(true);
    }
    if (frame) {
        frame->SetActive(show);
    }
}

bool BattlePauseController::HideTweenPlaying() const {
    return popupFrame && popupFrame->hidePopupTween && popupFrame->hidePopupTween->AnyTweenPlaying();
}

void BattlePauseController::ShowPauseMenu() {
    Engine::Ref<BattlePauseController> self(this);
    BackButtonManager::AddBackCall({this, kResumeMethod, [self] {
                                        if (self) {
                                            self->OnClicResume();
                                        }
                                    }});
    Engine::Debug::LogWarning("BACK BUTTON : ");
    // Showing a menu that is already open is not logged as another pause.
    if (!open_) {
        Engine::Journey::Log("race pause");
    }
    open_ = true;
    ShowFrame(true);
    // Runs when the show tween ends, or at once without one. The quit button is locked only if a
    // tutorial controller is placed and the tutorial is incomplete; with no controller it is
    // usable.
    auto shown = [self] {
        if (self && self->quitButton) {
            // No giving up before the first-run tutorial is complete.
            self->quitButton->SetInteractable(!TutorialHooks::ControllerPlaced() ||
                                              TutorialHooks::IsFTUEComplete());
        }
    };
    if (popupFrame && popupFrame->showPopupTween) {
        popupFrame->showPopupTween->PlayWithCallback(shown, true);
    } else {
        shown();
    }
    StartPauseTimer();
    if (BattleAudioController::HasInstance()) {
        BattleAudioController::Instance()->FilterMusicDown();
    }
}

void BattlePauseController::OnClicResume() {
    // A second tap or back key during the hide tween would otherwise report the same pause time
    // again.
    if (HideTweenPlaying()) {
        return;
    }
    volumes.Save();
    Engine::Ref<BattlePauseController> self(this);
    auto hidden = [self] {
        if (self) {
            self->ShowFrame(false);
        }
    };
    // With no tween, or with the frame already inactive, the menu is hidden directly instead of
    // waiting for a tween's callback.
    if (popupFrame && popupFrame->hidePopupTween && popupFrame->gameObject()->activeInHierarchy()) {
        popupFrame->hidePopupTween->PlayWithCallback(hidden, true);
    } else {
        hidden();
    }
    // The clock runs again from here, not from the end of the hide tween, so the match moves on
    // while the menu fades.
    StopPauseTimer();
    if (BattleAudioController::HasInstance()) {
        BattleAudioController::Instance()->FilterMusicUp();
    }
}

void BattlePauseController::StartPauseTimer() {
    // Set here as well as in ShowPauseMenu because this method is public, and without the flag
    // LateUpdate would not hold the clock.
    open_ = true;
    Engine::Time::SetTimeScale(0);
    // Real time is needed, as scaled time stands still at a scale of 0.
    pauseStartTime = Engine::Time::realtimeSinceStartup();
}

void BattlePauseController::StopPauseTimer() {
    // Must be cleared along with the release of the clock, or LateUpdate would set the scale back
    // to 0 in the same frame.
    open_ = false;
    // A tutorial step that stopped time keeps it stopped: the pause gives back only its own stop.
    if (!TutorialHooks::TimePausedByTutorial()) {
        Engine::Time::SetTimeScale(1);
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        // A pause begun at 120 seconds and ended at 150 adds 30.
        analytics->AddBattlePauseTime(Engine::Time::realtimeSinceStartup() - pauseStartTime);
    }
    if (BackButtonManager::HasInstance()) {
        BackButtonManager::RemoveBackCall(this, kResumeMethod);
    }
}

void BattlePauseController::HidePauseMenu() {
    if (PauseMenuOpen()) {
        OnClicResume();
    }
    // Closes whichever simple popup is active, while ClosePauseMenu removes only the prompt this
    // menu raised.
    if (OrvCore::SimplePopupController::HasInstance() && OrvCore::SimplePopupController::Instance()->IsActive()) {
        OrvCore::SimplePopupController::Instance()->OnClickClose();
    }
    // Repeated for the case where the menu was not open and the resume above did not run.
    if (BattleAudioController::HasInstance()) {
        BattleAudioController::Instance()->FilterMusicUp();
    }
}

void BattlePauseController::ClosePauseMenu() {
    // The give-up prompt goes first, so that it does not outlast the menu it belongs to.
    if (popupData) {
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->RemovePopup(popupData);
        }
        popupData.reset();
    }
    if (PauseMenuOpen()) {
        OnClicResume();
    }
}

void BattlePauseController::DestroyPauseMenu() {
    if (popupData) {
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->RemovePopup(popupData);
        }
        popupData.reset();
    }
    // The clock is not restarted here: OnDestroy does that if the menu is still open.
    Engine::Object::Destroy(gameObject());
}

// ---- giving up -----------------------------------------------------------------------------------

void BattlePauseController::OnClickQuitBattle() {
    // Held data means the prompt is already up, so a further tap does not stack a second one.
    if (popupData || !OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    Engine::Ref<BattlePauseController> self(this);
    // The first callback belongs to the stay button and the second to the give-up button, in the
    // same order as their labels below.
    popupData = OrvCore::SimplePopupController::Instance()->ShowPrompt(
        "!!GIVE_UP_TITLE", IsPVPMatch() ? "!!GIVE_UP_PROMPT2" : "!!GIVE_UP_PROMPT1",
        [self] {
            if (self) {
                self->OnClickStay();
            }
        },
        [self] {
            if (self) {
                self->OnClickForfeit();
            }
        },
        "!!BUTTON_STAY", "!!BUTTON_GIVE_UP", OrvCore::PopupPriority::Normal, false, nullptr, false, "", 0);
}

void BattlePauseController::OnClickStay() {
    // Letting go of the data is what allows the quit button to raise the prompt again.
    popupData.reset();
}

void BattlePauseController::OnClickForfeit() {
    popupData.reset();
    // The match clock runs again before the match mode hears of the forfeit.
    OnClicResume();
    // A copy: a handler may leave the scene, which removes handlers.
    const auto handlers = forfeitHandlers_;
    for (const auto& entry : handlers) {
        // An owner may have registered an empty function, and calling one would throw.
        if (entry.second) {
            entry.second();
        }
    }
}

// ---- frame ---------------------------------------------------------------------------------------

void BattlePauseController::LateUpdate() {
    // While the menu is up the match clock stays stopped, whatever else asked time to run.
    if (open_ && Engine::Time::timeScale() != 0) {
        Engine::Time::SetTimeScale(0);
    }
}

void BattlePauseController::OnDestroy() {
    // The back call is keyed by this object, so it has to go before the object does.
    if (BackButtonManager::HasInstance()) {
        BackButtonManager::RemoveBackCall(this, kResumeMethod);
    }
    // The time scale is global and outlives this object: destroyed while open, the menu would
    // leave whatever follows frozen. Unlike StopPauseTimer, this path reports no pause time.
    if (open_) {
        open_ = false;
        if (!TutorialHooks::TimePausedByTutorial()) {
            Engine::Time::SetTimeScale(1);
        }
    }
    OrvCore::Singleton<BattlePauseController>::OnDestroy();
}

// ---- layout --------------------------------------------------------------------------------------

BattlePauseController* BattlePauseController::Build(Engine::Transform* parent) {
    using namespace ScreenLayout;
    // Becomes an overlay when given a parent and a screen root of its own otherwise.
    Engine::GameObject* root = parent ? OverlayRoot("BattlePause", parent, 30) : ScreenRoot("BattlePause", 30);
    auto* pause = root->AddComponent<BattlePauseController>();
    // The content sits in the frame root and the menu in the content, so switching off the frame
    // root hides everything.
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("PauseContent", frameRoot->transform(), {0, 0}, {800, 620});
    Engine::GameObject* menu = Box("PauseMenu", content->transform(), {0, 0}, {800, 620});
    pause->frameRoot.Reset(frameRoot);
    pause->contentRoot.Reset(content);
    pause->PauseMenu.Reset(menu);

    // Makes one labelled row at height y: the bar carries the slider, and its full-width child is
    // the fill the slider drives.
    auto slider = [menu](const std::string& name, const std::string& key, float y) {
        KeyLabel(Box(name + "Label", menu->transform(), {-250, y}, {260, 70}), key, 36);
        Engine::GameObject* bar = Box(name, menu->transform(), {120, y}, {440, 50});
        Paint(bar, Engine::Color(0.22f, 0.26f, 0.38f));
        Engine::GameObject* fill = Box("Fill", bar->transform(), {0, 0}, {440, 50});
        Paint(fill, Engine::Color(0.4f, 0.7f, 1.0f));
        auto* s = bar->AddComponent<Engine::Slider>();
        s->fillRect.Reset(fill->GetComponent<Engine::RectTransform>());
        return s;
    };
    pause->mSliderMusic.Reset(slider("MusicSlider", "!!PAUSE_MUSIC", 200));
    pause->mSliderSFX.Reset(slider("SFXSlider", "!!PAUSE_SFX", 90));
    Engine::Ref<BattlePauseController> self(pause);
    // The listeners are added before Start loads the saved levels, and they check the reference
    // because a slider may signal after the controller has gone.
    pause->mSliderMusic->onValueChanged.AddListener([self](float v) {
        if (self) {
            self->SetMusicVolume(v);
        }
    });
    pause->mSliderSFX->onValueChanged.AddListener([self](float v) {
        if (self) {
            self->SetSfxVolume(v);
        }
    });
    KeyButton("ResumeButton", menu->transform(), {0, -60}, {520, 120}, "!!PAUSE_RESUME", pause, "OnClicResume");
    pause->quitButton.Reset(KeyButton("QuitButton", menu->transform(), {0, -220}, {520, 120}, "!!PAUSE_GIVE_UP",
                                      pause, "OnClickQuitBattle"));
    // Closed until shown.
    frameRoot->SetActive(false);
    // Only the frame root is off. The root stays active so that Start can run and prepare the
    // frame while the menu is still closed.
    root->SetActive(true);
    return pause;
}
