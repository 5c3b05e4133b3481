/*
 * Keeps one power-up button's picture, count and tint in step with its consumable. Init looks up
 * the table row, makes the ability state that holds the quantity and passes the count to
 * UpdateCounterLabel, which can later be called alone to refresh the look. Awake has to record the
 * normal colours before GreyOut can dim or restore anything. CanUsePowerup is the gate before a
 * use and, when it passes, also writes the button's consumable into the board driver.
 */
#include "collapse/levelgame/BattlePowerupButton.h"

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gear/economy/CurrencyDataManager.h"

namespace GXProto {

namespace {

// Null while the consumable table is absent or not loaded, so callers cover that case and a
// missing row with one check.
const ConsumableData* Row(const std::string& id) {
    return ConsumableDataManager::HasInstance() && ConsumableDataManager::Instance().IsLoaded()
               ? ConsumableDataManager::Instance().GetData(id, true)
               : nullptr;
}

// Alpha is kept, so a dimmed graphic gets darker but no more transparent: (1, 0.8, 0.4, 1) becomes
// (0.5, 0.4, 0.2, 1).
Engine::Color Halved(Engine::Color c) { return {c.r / 2, c.g / 2, c.b / 2, c.a}; }

} // namespace

BattlePowerupButton::BattlePowerupButton() = default;
BattlePowerupButton::~BattlePowerupButton() = default;

// Fills only what is still unset, so it can run more than once. A colour recorded again after
// GreyOut would take the halved colour for the normal one.
void BattlePowerupButton::Awake() {
    if (!button) {
        button = gameObject()->GetComponent<Engine::Button>();
    }
    if (!bgIcon) {
        bgIcon = gameObject()->GetComponent<Engine::Image>();
    }
    if (Engine::Image* icon = powerupIcon.Get(); icon && !iconColor) {
        iconColor = icon->color();
    }
    if (Engine::TextLabel* label = counterLabel.Get(); label && !textColor) {
        textColor = label->color();
    }
    if (Engine::Image* bg = bgIcon.Get(); bg && !bgColor) {
        bgColor = bg->color();
    }
}

// The button keeps ownership: the pointer ends when Init makes a new state or the button is
// destroyed.
AbilityState* BattlePowerupButton::abilityState() const { return abilityState_.get(); }

int BattlePowerupButton::Count() const { return abilityState_ ? abilityState_->quantity : 0; }

void BattlePowerupButton::Init(const std::string& powerupID, int count, int slotIndex) {
    boostID = powerupID;
    const ConsumableData* row = Row(powerupID);
    if (!row) {
        return;
    }
    if (row->ConsumableAbility()) {
        abilityState_ = ConsumableAbilityState::Create(row, count, slotIndex);
        UpdateCounterLabel(count);
    }
}

void BattlePowerupButton::UpdateCounterLabel(int count) {
    // Stored before the row lookup, so Count() follows the new number even when the table can't be
    // read.
    if (abilityState_) {
        abilityState_->quantity = count;
    }
    if (Engine::GameObject* backing = powerLockedBacking.Get()) {
        backing->SetActive(false);
    }
    const ConsumableData* row = Row(boostID);
    if (!row) {
        return;
    }
    const CurrencyData* currency = row->ConsumableCurrency();
    std::string texture = currency ? currency->IconTexture() : std::string();
    Engine::TextLabel* label = counterLabel.Get();
    Engine::TextLabel* zero = counterLabelZero.Get();
    if (count <= 0) {
        // With a currency texture "X", a count of 3 gives "X", 0 gives "X_Empty" and -1 gives
        // "X_Locked".
        texture += count == 0 ? "_Empty" : "_Locked";
        if (Engine::GameObject* backing = powerLockedBacking.Get()) {
            // The backing covers both the empty and the locked look; the zero label tells them
            // apart.
            backing->SetActive(true);
        }
        if (label) {
            label->gameObject()->SetActive(false);
        }
        if (zero) {
            zero->gameObject()->SetActive(count == 0);
        }
    } else {
        if (label) {
            label->SetText(std::to_string(count));
            label->gameObject()->SetActive(true);
        }
        if (zero) {
            zero->gameObject()->SetActive(false);
        }
    }
    iconTexture_ = texture;
    // The icon: the shared art's picture of this power-up when it has one, else the texture.
    if (Engine::Image* icon = powerupIcon.Get()) {
        const SharedSpritesHolderGX* holder =
            SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
        // The shared art is looked up by boostID alone, so the suffix for empty or locked matters
        // only to the texture path below.
        if (auto sprite = holder ? holder->GetPowerupIcon(boostID) : nullptr) {
            icon->SetSprite(sprite);
        } else if (!texture.empty()) {
            BattleTopPanel::LoadODLImage(icon, texture);
        }
    }
}

bool BattlePowerupButton::CanUsePowerup(bool) {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (!driver || driver->GetPuzzleState() != PZGame::PuzzleState::Play) {
        return false;
    }
    if (!GXGame::HasInstance() || !GXGame::Instance()->CanAcceptUserInput(true, true, false) || !abilityState_) {
        return false;
    }
    // A side effect of a passed check: call this for a real press, not just to ask whether the
    // button is usable.
    PZGame::Instance()->CurrentSelectedConsumableID = boostID;
    return true;
}

// An empty string means that some link from state to item to form to script row is absent.
std::string BattlePowerupButton::GetCurrentScriptID() const {
    const AbilityData* form = abilityState_ && abilityState_->Item ? abilityState_->Item->Form() : nullptr;
    const TriggerScriptData* row = form ? form->GetTriggerScriptData() : nullptr;
    return row ? row->ID() : std::string();
}

void BattlePowerupButton::GreyOut(const AbilityState* selectedPowerupData) {
    // States are compared by address, so the caller must pass the pointer a button handed out. The
    // colours below come from the recorded originals, so repeated calls don't darken further.
    const bool dim = selectedPowerupData && selectedPowerupData != abilityState_.get();
    if (Engine::Image* icon = powerupIcon.Get(); icon && iconColor) {
        icon->SetColor(dim ? Halved(*iconColor) : *iconColor);
    }
    if (Engine::TextLabel* label = counterLabel.Get(); label && textColor) {
        label->SetColor(dim ? Halved(*textColor) : *textColor);
    }
    if (Engine::Image* bg = bgIcon.Get(); bg && bgColor) {
        bg->SetColor(dim ? Halved(*bgColor) : *bgColor);
    }
}

} // namespace GXProto
