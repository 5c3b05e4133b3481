/*
 * Builds the battle screen's ability button on first use, then shows it, hides it and answers its
 * taps. Showing creates the button when there is none yet, while hiding and the shown test only
 * look at one that exists. The hide is a fade that takes time, so a flag marks it as running: a
 * show can cut it short, and a second hide is ignored. A tap is dropped unless the board is in
 * play and takes input; then it either uses the power and hides the button or opens the ability
 * dialogue.
 */
#include <string>

#include "collapse/board/driver/PZGame.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/PowerData.h"
#include "collapse/powers/PowerState.h"
#include "engine/ui/Selectable.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

namespace GXProto {

Engine::GameObject* BattleTopPanel::TriggerButton() {
    if (Engine::GameObject* made = triggerButton_.Get()) {
        return made;
    }
    // The button sits above the board on a canvas of its own, so that taps elsewhere reach the
    // board's cells.
    Engine::Transform* parent = transform()->parent();
    Engine::GameObject* root = parent ? parent->gameObject() : ScreenLayout::ScreenRoot(kCanvasName, 20);
    std::string label;
    // The caption is read only here, when the button is built; a later change of the power does
    // not reach it through this function.
    if (GXGame::HasInstance() && GXGame::Instance()->levelPowerState) {
        if (const PowerData* pd = GXGame::Instance()->levelPowerState->powerData()) {
            label = pd->Name();
        }
    }
    Engine::Button* button = ScreenLayout::MakeButton(kTriggerButtonName, root->transform(), {0, 800}, {420, 110}, label);
    // The handler looks the panel up at the tap instead of capturing this, so it does not depend
    // on this panel still being there.
    button->onClick.AddListener([] {
        if (BattleTopPanel::HasInstance()) {
            BattleTopPanel::Instance()->OnTriggerAbility();
        }
    });
    triggerButton_ = button->gameObject();
    // The glow that tells the power is ready, behind the button's caption.
    Engine::GameObject* glow = ScreenLayout::Fill("ReadyVFX", button->transform());
    ScreenLayout::Paint(glow, {1, 0.9f, 0.4f, 0.35f})->raycastTarget = false;
    glow->transform()->SetSiblingIndex(0);
    glow->SetActive(false);
    readyVFX = glow;
    button->gameObject()->SetActive(false);
    showAbilityTrigger =
        ScreenLayout::Fade(button->gameObject(), root->transform(), "ShowAbilityTrigger", true, 0.2f, false);
    hideAbilityTrigger =
        ScreenLayout::Fade(button->gameObject(), root->transform(), "HideAbilityTrigger", false, 0.2f, true);
    for (UITweenController* tween : {showAbilityTrigger.Get(), hideAbilityTrigger.Get()}) {
        tween->ResetOnPlay = true;
    }
    return button->gameObject();
}

void BattleTopPanel::ShowAbilityTriggerButton() {
    Engine::GameObject* button = TriggerButton();
    // A button that is fading out is still active, so the flag is tested too; the active test
    // alone would swallow a show asked for during a hide.
    if (button->activeInHierarchy() && !triggerHiding_) {
        return;
    }
    // A show ends a hide still fading, which would switch the button off at its end.
    if (triggerHiding_ && hideAbilityTrigger)
        hideAbilityTrigger->StopAndReset();
    triggerHiding_ = false;
    if (showAbilityTrigger)
        showAbilityTrigger->Play();
    if (readyVFX)
        readyVFX->SetActive(true);
    if (hideAbilityGauge)
        hideAbilityGauge->Play();
    button->SetActive(true);
}

void BattleTopPanel::HideAbilityTriggerButton() {
    Engine::GameObject* made = triggerButton_.Get();
    if (!made || !made->activeInHierarchy() || triggerHiding_) {
        return;
    }
    if (hideAbilityTrigger) {
        // Set before the fade starts, so that its end callback is what clears the flag. The
        // callback holds a reference to the panel and tests it, since the panel may go during the
        // fade.
        triggerHiding_ = true;
        Engine::Ref<BattleTopPanel> self = this;
        UITweenController::PlayThen(hideAbilityTrigger.Get(), this, [self] {
            if (self)
                self->triggerHiding_ = false;
        });
    } else {
        made->SetActive(false);
    }
}

bool BattleTopPanel::IsAbilityTriggerButtonShown() const {
    const Engine::GameObject* made = triggerButton_.Get();
    // Reads the button's own switch and not its parents', so a button under an inactive parent
    // still counts as shown, though the hide above would return early for it.
    return made && made->activeSelf() && !triggerHiding_;
}

void BattleTopPanel::OnTriggerAbility() {
    GXGame* game = GXGame::HasInstance() ? GXGame::Instance() : nullptr;
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (!game || !driver || driver->GetPuzzleState() != PZGame::PuzzleState::Play ||
        !game->CanAcceptUserInput(true, true, false)) {
        return;
    }
    // Not usable now: the button tells what the power does instead.
    if (game->CheckForPowerUsage()) {
        HideAbilityTriggerButton();
    } else {
        OnClickOpenAbilityDialoge();
    }
}

} // namespace GXProto
