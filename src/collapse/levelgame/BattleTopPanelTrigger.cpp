#include <string>

#include "collapse/board/driver/PZGame.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/PowerData.h"
#include "collapse/powers/PowerState.h"
#include "engine/ui/Selectable.h"
#include "ui/screens/ScreenLayout.h"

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
    if (GXGame::HasInstance() && GXGame::Instance()->levelPowerState) {
        if (const PowerData* pd = GXGame::Instance()->levelPowerState->powerData()) {
            label = pd->Name();
        }
    }
    Engine::Button* button = ScreenLayout::MakeButton(kTriggerButtonName, root->transform(), {0, 800}, {420, 110}, label);
    button->onClick.AddListener([] {
        if (BattleTopPanel::HasInstance()) {
            BattleTopPanel::Instance()->OnTriggerAbility();
        }
    });
    triggerButton_ = button->gameObject();
    button->gameObject()->SetActive(false);
    return button->gameObject();
}

void BattleTopPanel::ShowAbilityTriggerButton() {
    Engine::GameObject* button = TriggerButton();
    if (!button->activeInHierarchy()) {
        if (showAbilityTrigger) showAbilityTrigger->Play();
        if (readyVFX) readyVFX->SetActive(true);
        if (hideAbilityGauge) hideAbilityGauge->Play();
    }
    button->SetActive(true);
}

void BattleTopPanel::HideAbilityTriggerButton() {
    if (Engine::GameObject* made = triggerButton_.Get()) {
        if (made->activeInHierarchy() && hideAbilityTrigger) hideAbilityTrigger->Play();
        made->SetActive(false);
    }
}

bool BattleTopPanel::IsAbilityTriggerButtonShown() const {
    const Engine::GameObject* made = triggerButton_.Get();
    return made && made->activeSelf();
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
