// The bottom menu's presentation: the bar that slides in on the home screen and the section hubs
// and out elsewhere, the title strip that takes its place, the fly icons that carry collected
// currency into the bar's counter, and the scrim over the city camera switch.
#include <algorithm>
#include <memory>
#include <optional>

#include "content/fx/ParticleCanvasController.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "core/StackCountManager.h"
#include "session/PlayerInfoScript.h"
#include "navigation/MainMenuStackRoot.h"
#include "navigation/BottomMenuController.h"
#include "navigation/BottomMenuProviders.h"
#include "navigation/NavigationHooks.h"
#include "navigation/ResourceCounterBar.h"
#include "navigation/TopMenuController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {
// Null while no UIManager exists, so callers test the result before they use it.
UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}
// A tween that was not set counts as not playing, so callers can ask without a null test of their
// own.
bool Playing(const Engine::Ref<UITweenController>& tween) {
    return tween && tween->AnyTweenPlaying();
}
void Play(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play(true);
    }
}
void SetShown(const Engine::Ref<ResourceCounterBar>& bar, bool shown) {
    if (bar) {
        bar->gameObject()->SetActive(shown);
    }
}
// The group of the part a fade acts on (the target of its first targeted tween); none without one.
Engine::CanvasGroup* FadedGroup(const Engine::Ref<UITweenController>& fade) {
    // A fade that is not set or has no tween list gives null, and the title strip code then leaves
    // tap blocking as it is.
    if (!fade || !fade->Tweens()) {
        return nullptr;
    }
    for (const auto& tween : *fade->Tweens()) {
        // The first tween with a target decides. If that target has no CanvasGroup the result is
        // null, and later tweens are not tried.
        if (tween && tween->target) {
            return tween->target->gameObject()->GetComponent<Engine::CanvasGroup>();
        }
    }
    return nullptr;
}
// A null screen gives false, because dynamic_cast of a null pointer is null.
template <class T> bool Is(const UIScreen* screen) {
    return dynamic_cast<const T*>(screen) != nullptr;
}
// Whether the screen is the menu's own section screen.
bool Is(const UIScreen* screen, MenuType menu) {
    // The providers must be installed before the hook is read. Without a hook the answer is false
    // for every menu, and the bar then shows on the home screen alone.
    BottomMenuProviders::EnsureInstalled();
    return screen && BottomMenuProviders::isSectionScreen && BottomMenuProviders::isSectionScreen(screen, menu);
}
bool IsEventScreen(const UIScreen* screen) {
    return Is(screen, MenuType::RBEEvent) || Is(screen, MenuType::RBEEvent_Detail);
}
bool CityCameraPresent() {
    // Installing comes first here as well; with no hook set, the camera counts as absent.
    NavigationHooks::EnsureInstalled();
    return NavigationHooks::cityCameraPresent && NavigationHooks::cityCameraPresent();
}
} // namespace

void BottomMenuController::SetEnergyBars() {
    // Both counters are set on every call, so leaving the home hides them as surely as coming back
    // shows them. The PVP counter also needs its menu unlocked.
    const bool home = MainMenuStackRoot::isTop();
    SetShown(PVEResourceBar, home);
    SetShown(PVPResourceBar, home && IsMenuUnlocked(MenuType::PVPHub));
}

void BottomMenuController::UpdateCharactersActionable() {
    const bool actionable = PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->AnyCharactersActionable();
    // The result goes to StackCountManager and not straight to a badge. The value works as a flag:
    // -1 when there is something to do, whatever the number of characters, and 0 when there is
    // nothing.
    StackCountManager::Instance().Set(StackCountType::Stack_Formations, actionable ? -1 : 0);
}

void BottomMenuController::OnEnable() {
    UpdateCharactersActionable();
    SetEnergyBars();
    if (BattleButton) {
        BattleButton->SetActive(MainMenuStackRoot::isTop());
    }
}

void BottomMenuController::ShowBottomMenuButtons() {
    // Done before the lock test, so the energy counters follow the home screen even when the bar
    // itself may not come out.
    SetEnergyBars();
    if (isExpandLocked) {
        // mStatus stays unchanged on this path, so a call after the lock is lifted still finds the
        // bar not shown and plays the slide.
        return;
    }
    if (mStatus != BottomMenuStatus::Show) {
        // A hide still running is stopped first; otherwise both tweens would move the bar at once.
        if (Playing(HideTween)) {
            HideTween->StopAndReset();
        }
        Play(ShowTween);
    }
    // The status changes when the slide starts, not when it ends, so a second call during the
    // slide does not start it again.
    mStatus = BottomMenuStatus::Show;
}

void BottomMenuController::HideBottomMenuButtons() {
    SetEnergyBars();
    // The mirror of the show: a running slide-in is stopped before the slide-out starts, so the
    // two do not work against each other.
    if (Playing(ShowTween)) {
        ShowTween->StopAndReset();
    }
    Play(HideTween);
    mStatus = BottomMenuStatus::Hide;
}

void BottomMenuController::SetMenuStatus(BottomMenuStatus status, std::function<void()> callback,
                                         bool playSound) {
    // HideAll maps to no tween, so it ends at the check below, as does a status whose tween is not
    // set; the callback is not run then.
    UITweenController* tween = status == BottomMenuStatus::Hide   ? HideTween.Get()
                               : status == BottomMenuStatus::Show ? ShowTween.Get()
                                                                  : nullptr;
    if (!tween) {
        return;
    }
    if (callback) {
        tween->PlayWithCallback(std::move(callback), playSound);
    } else {
        tween->Play(true);
    }
}

// Answers whether the bar belongs on the current screens, not whether it is out right now; mStatus
// holds that. UpdateBottomButtonsState compares the two and plays the slide that closes the gap.
bool BottomMenuController::IsShowingBottomMenu() const {
    UIManager* screens = Screens();
    if (!screens) {
        return false;
    }
    UIScreen* under = screens->UnderFullScreen();
    // The faction search alone would show the bar, but not while a faction home screen is anywhere
    // in the screen list. This test has to come before the general one, which would answer true.
    if (Is(under, MenuType::No_Alliance) && std::ranges::any_of(screens->ScreenList(), [](UIScreen* s) {
            return Is(s, MenuType::Alliance);
        })) {
        return false;
    }
    // The events hub, the play hub, the roster, the faction home and search, the store and the
    // campaign's mode select. The play hub is the hub of the bar's own Fight section here, and the
    // bar stays on the hubs of its sections.
    const bool shown = Is(under, MenuType::PVECircuitSelect_Missions) || Is(under, MenuType::FightModal) ||
                       Is(under, MenuType::Roster) || Is(under, MenuType::Alliance) ||
                       Is(under, MenuType::No_Alliance) || Is(under, MenuType::Store) ||
                       Is(under, MenuType::PVECircuitSelect) || MainMenuStackRoot::isTop();
    // The roster's inventory page hides the bar while it picks a racer for something.
    if (shown && under && BottomMenuProviders::barShownOver) {
        // The screen is asked only when the bar would be shown, so its answer can take the bar
        // away but never add it. With the roster underneath, an answer of false hides the bar, and
        // no answer leaves it shown.
        if (const std::optional<bool> own = BottomMenuProviders::barShownOver(under)) {
            return *own;
        }
    }
    return shown;
}

void BottomMenuController::UpdateBottomButtonsState() {
    UIManager* screens = Screens();
    UIScreen* top = screens ? screens->TopScreen() : nullptr;
    const bool eventOnTop = IsEventScreen(top);
    // Event screens are let through even when they are marked as overlay popups, because the
    // highlights below depend on them. With no top screen at all the update also goes on.
    if (top && !eventOnTop && (Is<PopupContentScreen>(top) || top->OverlayPopup)) {
        return; // a popup over a screen leaves the bar as it was
    }
    // The energy counters belong to the home screen alone, also while the bar shows on a hub.
    SetEnergyBars();
    UIScreen* under = screens ? screens->UnderFullScreen() : nullptr;
    if (!IsShowingBottomMenu()) {
        // Only a change of state plays the slide, so repeated updates away from the hubs do
        // nothing more. The highlights keep their last values while the bar is hidden.
        if (mStatus != BottomMenuStatus::Hide) {
            if (!Playing(HideTween)) {
                Play(HideTween);
            }
            mStatus = BottomMenuStatus::Hide;
        }
        return;
    }
    // The order must match ButtonSelectedRoots. Sections are judged by the screen under any popup,
    // so a popup does not clear them, while an event screen on top does: with RBEEvent over the
    // roster, eventOnTop is true and the roster entry becomes false.
    const bool highlights[5] = {
        Is(top, MenuType::PVECircuitSelect_Missions) || (!eventOnTop && Is(under, MenuType::FightModal)),
        !eventOnTop && Is(under, MenuType::Roster),
        MainMenuStackRoot::isTop(),
        (!eventOnTop && Is(under, MenuType::Alliance)) || Is(under, MenuType::No_Alliance),
        !eventOnTop && Is(under, MenuType::Store),
    };
    for (std::size_t i = 0; i < ButtonSelectedRoots.size(); ++i) {
        if (ButtonSelectedRoots[i]) {
            ButtonSelectedRoots[i]->SetActive(highlights[i]);
        }
    }
    if (mStatus != BottomMenuStatus::Show) {
        // A hide of the bar or a show of the section title still running would land after the bar
        // came back: the bar would switch off and the title of the screen left would stay.
        if (Playing(HideTween)) {
            HideTween->StopAndReset();
        }
        if (Playing(ShowTitleBarTween)) {
            ShowTitleBarTween->End();
        }
        // The show tween may already be running without mStatus knowing, since FlyIconSeq plays it
        // and leaves the status alone. It is not restarted then, but the status below is still
        // brought up to date.
        if (!Playing(ShowTween)) {
            Play(ShowTween);
            if (isShowingTitleBar) {
                HideTitleBar();
            }
        }
        if (TopMenuController::HasInstance()) {
            // Brings back a top bar that an earlier SetTitle hid. SetTitle cannot do it here,
            // because it returns early wherever the bottom bar is shown.
            TopMenuController::Instance()->HideTopBar(false);
        }
        mStatus = BottomMenuStatus::Show;
    }
}

// --- the title strip --------------------------------------------------------------------------------

void BottomMenuController::SetTitle(const std::string& title, bool showBackButton, bool showMissionsButton,
                                    bool hideTopBar, bool semiHide) {
    if (backButton) {
        backButton->SetActive(showBackButton);
    }
    if (titleBarMissionButton) {
        titleBarMissionButton->SetActive(showMissionsButton);
    }
    // Where the bar is shown the strip has no place, so only the two buttons above have been set
    // and the title is left alone.
    if (IsShowingBottomMenu()) {
        return;
    }
    // The swap callback runs later, when the controller may be gone, so it holds a Ref and tests
    // it instead of using a bare this.
    Engine::Ref<BottomMenuController> self(this);
    // A strip coming in has no old title to swap out, so the text is set at once. With the strip
    // up, the same title again plays nothing: "Store" after "Store" is skipped, while "Roster"
    // after "Store" plays the swap-out and changes the text in its callback.
    if (!isShowingTitleBar) {
        ShowTitleBar();
        SetTitleAfterSwap(title, showBackButton, showMissionsButton);
    } else if (title != lastKnownTitle && SwapOutTitleTween) {
        SwapOutTitleTween->PlayWithCallback(
            [self, title, showBackButton, showMissionsButton] {
                if (self) {
                    self->SetTitleAfterSwap(title, showBackButton, showMissionsButton);
                }
            },
            true);
    }
    // isSemiHidingTitleBar makes each tween play only on a change, so several semi-hidden screens
    // in a row do not replay it.
    if (semiHide && !isSemiHidingTitleBar) {
        Play(SemiHideTitleTween);
        isSemiHidingTitleBar = true;
    } else if (!semiHide && isSemiHidingTitleBar) {
        Play(ShowSemiHidTitleTween);
        isSemiHidingTitleBar = false;
    }
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->HideTopBar(hideTopBar);
    }
}

void BottomMenuController::SetTitleAfterSwap(const std::string& title, bool showBackButton,
                                             bool showMissionsButton) {
    (void)showBackButton;
    // Recorded even without a label, because SetTitle compares the next title with it. During a
    // swap-out it still holds the old title.
    lastKnownTitle = title;
    if (val_Title) {
        val_Title->SetText(title);
    }
    Play(SwapInTitleTween);
    if (titleBarMissionButton) {
        titleBarMissionButton->SetActive(showMissionsButton);
    }
}

// Shared by the show and the hide. isShowingTitleBar changes in the tween's callback, or at once
// when there is no tween, so during a slide it still tells the state before it.
void BottomMenuController::PlayTitleStrip(const Engine::Ref<UITweenController>& tween, bool showing) {
    if (!tween) {
        isShowingTitleBar = showing;
        return;
    }
    Engine::Ref<BottomMenuController> self(this);
    tween->PlayWithCallback(
        [self, showing] {
            if (self) {
                self->isShowingTitleBar = showing;
                // Only a finished hide restores tap blocking here; ShowTitleBar does it before its
                // own tween starts.
                Engine::CanvasGroup* strip = showing ? nullptr : FadedGroup(self->HideTitleBarTween);
                if (strip) {
                    strip->SetBlocksRaycasts(true);
                }
            }
        },
        true);
}

void BottomMenuController::ShowTitleBar() {
    // A hide cut short left the strip letting taps through: shown, it catches them again.
    if (Engine::CanvasGroup* strip = FadedGroup(HideTitleBarTween)) {
        strip->SetBlocksRaycasts(true);
    }
    PlayTitleStrip(ShowTitleBarTween, true);
}

void BottomMenuController::HideTitleBar() {
    // The strip on its way out is gone for the player: the bar's buttons under it (the home's
    // Fight among them) take taps from the start of the fade, not only once the strip is switched
    // off at its end. It blocks again once hidden, and when shown after a hide cut short.
    PlayTitleStrip(HideTitleBarTween, false);
    Engine::CanvasGroup* strip = FadedGroup(HideTitleBarTween);
    // Tested after the play call on purpose. If the hide has already ended, its callback has run,
    // and switching blocking off now would leave the strip letting taps through until it is next
    // shown or hidden.
    if (strip && Playing(HideTitleBarTween)) {
        strip->SetBlocksRaycasts(false);
    }
}

void BottomMenuController::ShowBottomGradient() {
    if (ShowBottomGradientTween) {
        // Rewound first, so that each call plays the gradient from its start even if an earlier
        // run has finished.
        ShowBottomGradientTween->ResetToBeginning();
        ShowBottomGradientTween->Play(true);
    }
}

void BottomMenuController::HideBottomGradient() {
    if (HideBottomGradientTween) {
        HideBottomGradientTween->ResetToBeginning();
        HideBottomGradientTween->Play(true);
    }
}

void BottomMenuController::DelayBrightenGlobalBG() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->BrightenPanel(nullptr, 0.2f);
    }
}

// --- fly icons -----------------------------------------------------------------------------------------

void BottomMenuController::StartFlyIcon(MenuType type, const std::string& currencyID,
                                        Engine::GameObject* source, int startingCount,
                                        const std::string& sourceText, int iconCount,
                                        std::function<void()> onComplete) {
    if (flyIconCo) {
        // The stopped flight's frame goes, and with it its hold of the input lock.
        StopRoutine(flyIconCo);
    }
    flyIconCo = StartRoutine(FlyIconSeq(type, currencyID, Engine::Ref<Engine::GameObject>(source),
                                        startingCount, sourceText, iconCount, std::move(onComplete)),
                             "FlyIconSeq");
}

// The parameters are taken by value because the routine outlives the call that started it;
// references would dangle after the first wait. The source is a Ref for the same reason, as it may
// be destroyed during the flight.
Engine::Routine BottomMenuController::FlyIconSeq(MenuType type, std::string currencyID,
                                                 Engine::Ref<Engine::GameObject> source, int startingCount,
                                                 std::string sourceText, int iconCount,
                                                 std::function<void()> onComplete) {
    // Holds the input lock across all the waits below, so the player cannot navigate while the
    // icons fly. It ends with the routine's frame, whether the flight finishes or is stopped.
    InputLock::Scope hold;
    ResourceCounterBar* bar = FlyIconTargetBar.Get();
    // With no counter to fly to, the completion is called straight away, so that whoever waits for
    // the flight can go on.
    if (!bar) {
        if (onComplete) {
            onComplete();
        }
        co_return;
    }
    // The bar can be destroyed during any wait, so after the first one only this Ref is used and
    // tested; the plain pointer serves just the setup before it.
    Engine::Ref<ResourceCounterBar> target(bar);
    bar->gameObject()->SetActive(true);
    if (type == MenuType::Inventory && InventoryButton) {
        bar->transform()->SetPosition(InventoryButton->transform()->position());
    }
    bar->PopulateResourceCounterBar(currencyID, false);
    co_await Engine::NextFrame{};
    const bool home = MainMenuStackRoot::isTop();
    if (!home) {
        // Away from the home the bar is slid in for the flight. mStatus is left alone, since this
        // is no lasting change of the bar's state. The 0.2 s gives the slide time before the icons
        // start.
        Play(ShowTween);
        co_await Engine::WaitForSeconds{0.2f};
    }
    // Waits for the icon image, but for 100 frames at most, about 1.7 s at 60 frames per second.
    // After that the flight starts anyway, so a missing image cannot hold the input lock for good.
    for (int frame = 0; frame < 100 && target && !target->isFlyIconImageReady(); ++frame) {
        co_await Engine::NextFrame{};
    }
    if (target) {
        target->TriggerFlyIcons(source.Get(), startingCount, sourceText, iconCount, std::move(onComplete));
    }
    // Both must end before the counter is switched off: the icons may have landed while the number
    // is still counting up, or the other way round.
    while (target && (target->isAnimatingCurrency || target->IsFlying())) {
        co_await Engine::NextFrame{};
    }
    if (target) {
        target->gameObject()->SetActive(false);
    }
    // Asked anew and not taken from the earlier value, because the top screen may have changed in
    // between. If the flight began elsewhere and the home is on top by now, the bar stays out.
    if (!MainMenuStackRoot::isTop()) {
        Play(HideTween);
        co_await Engine::WaitForSeconds{0.2f};
    }
    hold.Release();
}

// --- the city camera reveal -------------------------------------------------------------------------

void BottomMenuController::OnScreenPostUpdateProcess(UIScreen* screen) {
    (void)screen;
    UIManager* screens = Screens();
    if (!screens) {
        return;
    }
    // Queued screens mean that the home is only being passed through. Without this the camera
    // would be revealed and hidden again at once.
    if (screens->QueueCount() > 0) {
        notActuallyHome = true;
    }
    UIScreen* shown = screens->GetNonOverlayPopupTopScreen();
    if (!shown) {
        return;
    }
    if (CityCameraPresent()) {
        // With the home on top and one screen queued, the flag is true and the camera is asked to
        // be off; at the next update with an empty queue the same home screen asks for it on.
        RevealCityCam(shown->m_PrefabShortName == MainMenuStackRoot::kShortName && !notActuallyHome);
    }
    // Cleared only after a screen was judged. The early return without a top screen keeps the flag
    // for the next update.
    notActuallyHome = false;
}

void BottomMenuController::RevealCityCam(bool show) {
    // The newest request wins: a reveal still running is stopped, so that it cannot switch the
    // camera the old way after this one.
    if (RevealCityCamCo) {
        StopRoutine(RevealCityCamCo);
    }
    RevealCityCamCo = StartRoutine(RevealCityCamSeq(show), "RevealCityCamSeq");
}

Engine::Routine BottomMenuController::RevealCityCamSeq(bool show) {
    // Ends before any scrim is shown when the camera is already as wanted, so moving between two
    // screens that both want it off causes no flash. A missing cityCameraEnabled hook counts as
    // off.
    if (!CityCameraPresent() ||
        (NavigationHooks::cityCameraEnabled && NavigationHooks::cityCameraEnabled()) == show) {
        co_return;
    }
    isScrimAnimating = true;
    if (ShowScrimTween) {
        ShowScrimTween->Play(true);
        Engine::Ref<UITweenController> scrim = ShowScrimTween;
        // The wait holds its own Ref to the tween and ends when the tween is gone, so the routine
        // does not hang on a destroyed object.
        Engine::WaitWhile shown{[scrim] { return scrim && scrim->AnyTweenPlaying(); }};
        co_await std::move(shown);
    }
    // Asked again because the camera may have gone while the scrim came in. The switch sits
    // between the two waits, so the scrim covers the cut.
    if (CityCameraPresent() && NavigationHooks::setCityCameraEnabled) {
        NavigationHooks::setCityCameraEnabled(show);
    }
    if (HideScrimTween) {
        HideScrimTween->Play(true);
        Engine::Ref<UITweenController> scrim = HideScrimTween;
        Engine::WaitWhile hidden{[scrim] { return scrim && scrim->AnyTweenPlaying(); }};
        co_await std::move(hidden);
    }
    isScrimAnimating = false;
}

// ---- the campaign's reward fly-ins ----------------------------------------------------------------

void BottomMenuController::CreateMapExpPresentation(int amount) {
    // Without a root node set, the reward is parented to this controller's own transform.
    Engine::Transform* parent = FactionXP_RootNode ? FactionXP_RootNode->transform() : transform();
    BottomMenuProviders::EnsureInstalled();
    if (BottomMenuProviders::makeMapExperienceFly) {
        BottomMenuProviders::makeMapExperienceFly(FactionXP_prefab.Get(), parent, amount);
    }
}

Engine::Vector3 BottomMenuController::GetMapExpMenuItemPosition(MapExperienceType type) const {
    // The enum value is the slot in the two-entry arrays: FactionXP is 0 and Inventory is 1. The
    // bound test keeps any other value from reading past the end.
    const auto index = std::size_t(type);
    if (index < nodeMapExperienceTargetRoot.size() && nodeMapExperienceTargetRoot[index]) {
        return nodeMapExperienceTargetRoot[index]->transform()->position();
    }
    return Engine::Vector3();
}

void BottomMenuController::OpenMapExpMenuItem(MapExperienceType type) {
    const auto index = std::size_t(type);
    // While the bar is shown the item is already in view, so nothing is played.
    if (mStatus != BottomMenuStatus::Show && index < showMapExperienceTweens.size()) {
        Play(showMapExperienceTweens[index]);
    }
}

void BottomMenuController::CloseMapExpMenuItem(MapExperienceType type) {
    const auto index = std::size_t(type);
    // The same test as on opening: with the bar shown the item belongs to it and must not slide
    // out.
    if (mStatus != BottomMenuStatus::Show && index < hideMapExperienceTweens.size()) {
        Play(hideMapExperienceTweens[index]);
    }
}

void BottomMenuController::ButtonStackVFX(Engine::GameObject* button) {
    if (!button || !ButtonStackVfxPrefab) {
        return;
    }
    Engine::GameObject* effect = Engine::Instantiate(ButtonStackVfxPrefab.Get(), button->transform());
    effect->SetActive(true);
    // Without a particle canvas the effect stays a child of the button and is drawn there.
    if (ParticleCanvasController::HasInstance()) {
        ParticleCanvasController* canvas = ParticleCanvasController::Instance();
        // Drawn on the particle canvas, where it stays over the button it was made on.
        effect->transform()->SetParent(canvas->transform(), true);
        effect->layer = canvas->gameObject()->layer;
    }
}
