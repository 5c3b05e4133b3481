/*
 * Lets the player choose how many of one held currency to spend, and redraws the counter after
 * each change. Populate binds the currency, stores the host's callback, adds the item tile and
 * reads the balance. Plus and minus then go through SetUsedAmount, which redraws, before the host
 * is called, so the host reads amounts that are already updated. Item clicks and FindShardOf leave
 * the amounts alone and pass a FindItemRequest to the static ShowUpsellAndFind hook.
 */
#include "roster/levelup/RosterSuperstarXPSpinner.h"

#include <algorithm>

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/tweens/UITweenController.h"

namespace {

void PlayTween(const Engine::Ref<UITweenController>& tween) {
    if (UITweenController* t = tween.Get()) {
        t->Play();
    }
}

} // namespace

void RosterSuperstarXPSpinner::SetCurrency(const CurrencyData* currency) {
    currency_ = currency;
    // The XP of a single item, which XPValue and XPCostValue multiply by their counts. It is read
    // only here, so a table that appears later counts from the next SetCurrency on.
    currencyXPValue_ = GantrekXPCurrencyValuesDataManager::HasInstance()
                           ? GantrekXPCurrencyValuesDataManager::Instance().CalcXPValue(currency, 1)
                           : 0;
}

// Does not call onChanged_, so a host can correct the amount from inside its own callback without
// being called again.
void RosterSuperstarXPSpinner::SetUsedAmount(int value) {
    usedAmount_ = std::clamp(value, 0, std::max(0, ownedAmount_));
    RefreshLook();
}

void RosterSuperstarXPSpinner::SetOwnedAmount(int value) {
    ownedAmount_ = std::max(0, value);
    // With 5 used of 8, an owned amount of 3 gives 3 of 3; raising it again leaves the used amount
    // at 3.
    usedAmount_ = std::clamp(usedAmount_, 0, ownedAmount_);
    RefreshLook();
}

void RosterSuperstarXPSpinner::Populate(const CurrencyData* currency, ChangedCallback onChanged) {
    SetCurrency(currency);
    onChanged_ = std::move(onChanged);
    if (Engine::Transform* parent = itemTileParent.Get(); parent && currency) {
        if (ItemTileScript* tile = ItemTileScript::CreateItemTile(parent)) {
            tile->Populate(currency->ID(), ItemNumberOrientation::None, 0,
                           [this](Engine::GameObject* clicked) { OnClickItem(clicked); });
        }
    }
    // Set directly because RefreshOwnedAmount redraws right after; the setter would first draw the
    // new currency against the old owned amount.
    usedAmount_ = 0;
    RefreshOwnedAmount();
}

void RosterSuperstarXPSpinner::RefreshOwnedAmount() {
    const PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    SetOwnedAmount(player && currency_ ? player->SaveData.ResourceData.GetCurrencyAmount(currency_->ID())
                                       : 0);
}

void RosterSuperstarXPSpinner::OnClickPlus() {
    // At the limit the amount stays and the host is not told; with nothing owned the very first
    // click ends here.
    if (usedAmount_ >= ownedAmount_) {
        if (UIToolTipController::HasInstance() && buttonPlus.Get()) {
            UIToolTipController::Instance()->Show(buttonPlus.Get(), tooltipCnfig, kLimitText);
        }
        return;
    }
    SetUsedAmount(usedAmount_ + 1);
    if (onChanged_) {
        onChanged_(*this);
    }
}

void RosterSuperstarXPSpinner::OnClickMinus() {
    if (usedAmount_ <= 0) {
        return;
    }
    SetUsedAmount(usedAmount_ - 1);
    if (onChanged_) {
        onChanged_(*this);
    }
}

void RosterSuperstarXPSpinner::OnClickItem(Engine::GameObject*) {
    FindItemRequest request;
    if (GantrekXPCurrencyValuesDataManager::HasInstance()) {
        for (const GantrekXPCurrencyValues* row :
             GantrekXPCurrencyValuesDataManager::Instance().GetDatabase()) {
            request.targetCurrencyList.push_back(row->CurrencyID);
        }
    }
    request.targetCurrency = currency_ ? currency_->ID() : std::string();
    // Comes before the test of ShowUpsellAndFind, so that a hook set by this call is already seen.
    SessionHooks::EnsureInstalled();
    if (ShowUpsellAndFind) {
        ShowUpsellAndFind(request);
    }
}

void RosterSuperstarXPSpinner::FindShardOf(const CharacterData* row) {
    SessionHooks::EnsureInstalled();
    if (!row || !row->ShardType || !ShowUpsellAndFind) {
        return;
    }
    FindItemRequest request;
    request.targetCurrency = row->ShardType->ID();
    request.targetAmount = 1;
    ShowUpsellAndFind(request);
}

std::string RosterSuperstarXPSpinner::CounterText(int used, int owned) {
    // Only a chosen amount is coloured: 0 of 7 gives plain 0/7, while 2 of 7 wraps the 2 in the
    // white colour tag and leaves /7 outside it.
    const std::string usedText =
        used >= 1 ? "<color=\"white\">" + std::to_string(used) + "</color>" : std::to_string(used);
    return usedText + "/" + std::to_string(owned);
}

void RosterSuperstarXPSpinner::RefreshLook() {
    if (Engine::TextLabel* counter = xpCurrencyCounter.Get()) {
        counter->SetText(CounterText(usedAmount_, ownedAmount_));
    }
    if (Engine::CanvasGroup* group = canvas.Get()) {
        group->SetAlpha(ownedAmount_ <= 0 ? 0.5f : 1.0f);
    }
    // The activate and deactivate tweens play only when the amount leaves or reaches 0: going from
    // 0 to 1 plays one, from 1 to 2 neither. The reset tween below plays on every redraw.
    const bool active = usedAmount_ > 0;
    if (active != isActivated_) {
        isActivated_ = active;
        PlayTween(active ? activateTween : deactivateTween);
    }
    PlayTween(resetTween);
}

// Applies the look even when the flag does not change, so calling it again with the same value
// brings newly set colours onto the images.
void RosterSuperstarXPNode::SetInUse(bool inUse) {
    isInUse_ = inUse;
    if (Engine::GameObject* fx = activeFX.Get()) {
        fx->SetActive(inUse);
    }
    for (const auto& image : imagesToActivate) {
        if (Engine::Image* i = image.Get()) {
            i->SetColor(inUse ? activeImageColor : inactiveImageColor);
        }
    }
}
