// The top panel's power-up buttons: one per power-up consumable, with the player's count.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/BattlePowerupButton.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/GXPowerupScript.h"
#include "collapse/powers/TempAbilityHelp.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Journey.h"
#include "engine/util/Math.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "ui/screens/ScreenLayout.h"

namespace GXProto {

namespace {

// The distance between button centres, not the button's size: buttons are 200 by 100, so 210 and
// 110 leave gaps of 10. A full row spans 4 * 210 + 200 = 1040.
constexpr float kButtonWidth = 210;
constexpr float kRowY = -420;
constexpr float kRowHeight = 110;
constexpr std::size_t kButtonsPerRow = 5;

// Whether the consumable's ability runs a power-up script of the level game.
bool IsPowerupConsumable(const ConsumableData* row) {
    const ConsumableAbilityData* ability = row ? row->ConsumableAbility() : nullptr;
    const TriggerScriptData* script = ability ? ability->GetTriggerScriptData() : nullptr;
    if (!script) {
        return false;
    }
    // The table has no flag for this, so a script is made just to test its type and is dropped on
    // return. A null result fails the cast and counts as no power-up.
    const std::unique_ptr<AbilityTriggerScript> made = AbilityTriggerScriptRegistry::Create(script->TriggerScript());
    return dynamic_cast<GXPowerupScript*>(made.get()) != nullptr;
}

int Balance(const ConsumableData* row) {
    // A missing row or player counts as 0, which the button shows as empty rather than locked.
    if (!row || !PlayerInfoScript::HasInstance()) {
        return 0;
    }
    return PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount(row->CurrencyID());
}

} // namespace

// Builds the whole row anew, so it may be called again after the table or the player's data
// changes. Old buttons and both lists go first, so an unloaded table leaves the panel with no
// buttons rather than stale ones.
void BattleTopPanel::SetupPowerupButtons() {
    for (const Engine::Ref<BattlePowerupButton>& old : powerupButtons) {
        if (BattlePowerupButton* b = old.Get()) {
            Engine::Object::Destroy(b->gameObject());
        }
    }
    powerupButtons.clear();
    powerButtonGraphics.clear();
    if (!ConsumableDataManager::HasInstance() || !ConsumableDataManager::Instance().IsLoaded()) {
        return;
    }
    std::vector<const ConsumableData*> rows;
    for (const ConsumableData* row : ConsumableDataManager::Instance().GetDatabase()) {
        if (IsPowerupConsumable(row)) {
            rows.push_back(row);
        }
    }
    // The row sits below the board, on the trigger button's canvas, clear of the top panel, the
    // board and the help panels further down.
    Engine::Transform* parent = transform()->parent();
    Engine::GameObject* root = parent ? parent->gameObject() : ScreenLayout::ScreenRoot(kCanvasName, 20);
    // Rows of at most five keep every button inside the screen's width.
    for (std::size_t slot = 0; slot < rows.size(); ++slot) {
        const ConsumableData* row = rows[slot];
        const std::size_t line = slot / kButtonsPerRow;
        const std::size_t inLine = std::min(kButtonsPerRow, rows.size() - line * kButtonsPerRow);
        // Centres each row on x = 0. Five buttons start at -420 and two at -105, so slot 6 of 7
        // lands at x = 105, y = -530.
        const float first = -kButtonWidth * float(inLine - 1) / 2;
        const Engine::Vector2 at{first + kButtonWidth * float(slot % kButtonsPerRow),
                                 kRowY - kRowHeight * float(line)};
        const CurrencyData* currency = row->ConsumableCurrency();
        const std::string name = currency ? currency->CurrencyName() : std::string();
        Engine::Button* pressed =
            ScreenLayout::MakeButton(PowerupButtonName(row->ID()), root->transform(), at, {200, 100}, name);
        Engine::GameObject* object = pressed->gameObject();
        auto* button = object->AddComponent<BattlePowerupButton>();
        // The power-up's picture sits at the button's left, drawn beneath its caption so the
        // name stays readable; it is in place before Awake so its colour is recorded for GreyOut.
        Engine::GameObject* iconObject = ScreenLayout::Box("Icon", object->transform(), {-62, 0}, {56, 56});
        iconObject->transform()->SetAsFirstSibling();
        button->powerupIcon = iconObject->AddComponent<Engine::Image>();
        // Both labels take the same place, as UpdateCounterLabel shows at most one of them at a
        // time.
        button->counterLabel = ScreenLayout::BlankText("Count", object->transform(), {80, -30}, {60, 40}, 30);
        button->counterLabelZero = ScreenLayout::BlankText("CountZero", object->transform(), {80, -30}, {60, 40}, 30);
        // Written once here; later updates only show or hide this label.
        button->counterLabelZero->SetText("0");
        Engine::GameObject* backing = ScreenLayout::Box("Locked", object->transform(), {0, 0}, {200, 100});
        // The dark sheet is as large as the button, so it is made without raycasts of its own.
        ScreenLayout::Paint(backing, {0, 0, 0, 0.4f})->raycastTarget = false;
        button->powerLockedBacking = backing;
        // Called by hand because the fields were filled only after AddComponent; the button's
        // colours must be on record before the first GreyOut.
        button->Awake();
        const int count = Balance(row);
        // Comes after the labels, icon and backing are assigned, since it sets their first look
        // through UpdateCounterLabel.
        button->Init(row->ID(), count, int(slot));
        // The listener holds a reference that it checks on each press, instead of a bare pointer
        // that could outlast the button. The panel too is looked up at the press.
        Engine::Ref<BattlePowerupButton> ref(button);
        pressed->onClick.AddListener([ref] {
            if (BattlePowerupButton* b = ref.Get(); b && BattleTopPanel::HasInstance()) {
                BattleTopPanel::Instance()->OnPowerupButtonClick(b);
            }
        });
        powerupButtons.emplace_back(button);
        // Gathered after the children are made, so the icon and the labels can be switched
        // together with the button by EnablePowerupButtonRaycast.
        for (Engine::Graphic* graphic : object->GetComponentsInChildren<Engine::Graphic>()) {
            powerButtonGraphics.emplace_back(graphic);
        }
        Engine::Journey::Log("powerup " + row->ID() + " count=" + std::to_string(count));
    }
}

// Refreshes the counts on the existing buttons without rebuilding them; each finds its row by the
// boostID that Init stored.
void BattleTopPanel::UpdateBoosts() {
    if (!ConsumableDataManager::HasInstance()) {
        return;
    }
    for (const Engine::Ref<BattlePowerupButton>& ref : powerupButtons) {
        if (BattlePowerupButton* button = ref.Get()) {
            button->UpdateCounterLabel(Balance(ConsumableDataManager::Instance().GetData(button->boostID, true)));
        }
    }
}

// Null when no living button carries the id, so callers must check the result.
BattlePowerupButton* BattleTopPanel::FindPowerupButton(const std::string& consumableId) const {
    for (const Engine::Ref<BattlePowerupButton>& ref : powerupButtons) {
        if (BattlePowerupButton* button = ref.Get(); button && button->boostID == consumableId) {
            return button;
        }
    }
    return nullptr;
}

void BattleTopPanel::OnPowerupButtonClick(BattlePowerupButton* button) {
    // A press with none held goes on like any other: the server refuses the spend, and the
    // power-up then acts on nothing.
    if (!button || !button->CanUsePowerup(false)) {
        return;
    }
    if (GXGame::HasInstance()) {
        // By now CanUsePowerup has put this button's consumable into the board driver. The state
        // passed on still belongs to the button.
        GXGame::Instance()->UsePowerup(button->abilityState());
    }
    // The power-up's effect starts its flight from the button, as the particle canvas sees it.
    if (BattleVFXController::HasInstance()) {
        const ParticleCanvasController* canvas =
            ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
        // The camera is chosen by the button's layer, so the position is projected through the one
        // that draws the button.
        BattleVFXController::Instance()->currentPowerUpItemPos = ParticleCanvasControllerExtensions::GetProjectedUIPos(
            canvas, button->transform()->position(), OrvCore::OrvUtils::FindCameraForLayer(button->gameObject()->layer),
            nullptr);
    }
    // Reached only by an accepted press; a refused one returned above without a sound.
    OrvCore::OrvSoundPlayer::PlayClickSound2();
}

// Works on the graphics listed by SetupPowerupButtons; a graphic added to a button later is not
// covered until the next rebuild.
void BattleTopPanel::EnablePowerupButtonRaycast(bool enable) {
    for (const Engine::Ref<Engine::Graphic>& ref : powerButtonGraphics) {
        if (Engine::Graphic* graphic = ref.Get()) {
            graphic->raycastTarget = enable;
        }
    }
}

namespace {
// The banner may be made after the panel wakes (a power-up makes it on first use).
TempAbilityHelp* Banner(const Engine::Ref<TempAbilityHelp>& field) {
    // The field is preferred and the shared instance is looked up afresh otherwise. Init fills the
    // field only if the banner already exists then, so code here should go through this function
    // rather than read the field.
    if (TempAbilityHelp* help = field.Get()) {
        return help;
    }
    return TempAbilityHelp::HasInstance() ? TempAbilityHelp::Instance() : nullptr;
}
} // namespace

bool BattleTopPanel::abilityHelpShown() const {
    const TempAbilityHelp* help = Banner(abilityHelp);
    return help && help->IsShown();
}

void BattleTopPanel::ShowAbilityHelp(const std::string& instructions, const std::string& iconTexture,
                                     int selectCount, std::function<void()> confirmedCallback,
                                     bool selectColumns, bool selectRows, bool selectArea) {
    // Once the match is over no banner opens, and the confirm callback is dropped without being
    // called.
    if (GXGame::HasInstance() && GXGame::Instance()->isMatchOver) {
        return;
    }
    if (TempAbilityHelp* help = Banner(abilityHelp)) {
        help->Show(instructions, iconTexture, selectCount, std::move(confirmedCallback), selectColumns,
                   selectRows, selectArea);
    }
}

// Doesn't look at whether the match is over, so a banner opened before the end can still be taken
// down.
void BattleTopPanel::HideAbilityHelp() {
    if (TempAbilityHelp* help = Banner(abilityHelp)) {
        help->Hide();
    }
}

} // namespace GXProto
