/*
 * Fills an inventory cell from either a currency or a boost and keeps its refill timer current,
 * and separately runs the opening of a grab bag. Both Populate overloads go through PopulateBase;
 * the currency one also sets regenCurrency, which switches on the polling in Update. Update picks
 * one of three refill checks by category, and these meet in UpdateRegenLabels, which writes the
 * timer and the amount. The opener is a coroutine run by the screen manager: it takes the input
 * lock, lets the screens settle, queues the bag screen and gives the lock back through a scope
 * guard.
 */
#include "city/InventoryTileScript.h"

#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

// May be null, so the callers below test it before reading a balance.
const QFResourceData* Resources() { return Economy::Resources(); }

} // namespace

void InventoryTileScript::PopulateBase(int aQuantity, ClickAction click) {
    onClick = std::move(click);
    Quantity = aQuantity;
    UIUtils::SetText(ItemAmount, std::to_string(aQuantity));
    if (StackSpawner) {
        StackSpawner->SetCount(aQuantity, false);
    }
}

// The row must be stored in data before SwitchStackDisplay runs, because that method reads data to
// decide on the full overlay and on whether the button can be pressed. A null row is accepted: the
// name is emptied and no timer runs.
void InventoryTileScript::Populate(const CurrencyData* gachaToken, int aQuantity, ClickAction click) {
    PopulateBase(aQuantity, std::move(click));
    data = gachaToken;
    SwitchStackDisplay();
    if (gachaToken && ItemImage) {
        const_cast<CurrencyData*>(gachaToken)->LoadTextureToImage(ItemImage.Get(), 0.15f, nullptr);
    }
    UIUtils::SetText(ItemName, gachaToken ? gachaToken->CurrencyName() : std::string());
    regenCurrency = nullptr;
    // Health packs and fight card tokens are tracked by category whatever their regeneration type;
    // any other currency needs the Delay type. Leaving regenCurrency null is what keeps Update
    // idle for this cell.
    if (gachaToken && (gachaToken->CurrencyCategory() == CurrencyCategoryEnum::HealthPack ||
                       gachaToken->CurrencyCategory() == CurrencyCategoryEnum::FightCardToken ||
                       gachaToken->RegenerationType() == CurrencyRegenType::Delay)) {
        regenCurrency = gachaToken;
    }
    // The timer starts hidden, and a zero countdown makes the next Update refresh at once, so a
    // reused cell does not show the previous item's time for up to a second.
    UIUtils::SetShown(HealthPackTimerObject, false);
    timeTillUpdate = 0;
}

// Clearing data and regenCurrency matters when a cell showed a currency before: otherwise Update
// would go on writing that currency's balance into ItemAmount. A quantity of 3 gives the label
// "x3".
void InventoryTileScript::Populate(std::shared_ptr<BoostData> boost, int quantity, ClickAction click) {
    PopulateBase(quantity, std::move(click));
    Boost = std::move(boost);
    data = nullptr;
    regenCurrency = nullptr;
    UIUtils::SetText(QuantityLabel, "x" + std::to_string(quantity));
}

// Picks the amount label over the badge bubble. The bubble's object is hidden but its count, set
// in PopulateBase, is kept.
void InventoryTileScript::SwitchStackDisplay() {
    if (data && data->CurrencyCategory() == CurrencyCategoryEnum::BagToken) {
        const bool full = ContainsCurrencyOverLimit(data->ID());
        UIUtils::SetShown(FullOverlay, full);
        UIUtils::SetInteractable(button, !full);
    }
    UIUtils::SetShown(StackObjectBlack, true);
    SetBubbleShown(false);
    UIUtils::SetShown(ItemAmount, true);
}

void InventoryTileScript::SetBubbleShown(bool shown) {
    if (StackSpawner) {
        StackSpawner->gameObject()->SetActive(shown);
    }
}

// Showing goes back through SwitchStackDisplay, so a bag token's full state is worked out afresh.
// Hiding also sets the bubble's count to 0, and showing again does not restore that count;
// PopulateBase does.
void InventoryTileScript::ToggleStackDisplay(bool show) {
    if (show) {
        SwitchStackDisplay();
        return;
    }
    UIUtils::SetShown(StackObjectBlack, false);
    SetBubbleShown(false);
    UIUtils::SetShown(ItemAmount, false);
    if (StackSpawner) {
        StackSpawner->SetCount(0, false);
    }
}

// Expands the bag sold for this currency into its pool groups and stops at the first currency
// found at capacity, so one capped entry among many is enough. Pool items that carry no currency
// are passed over. Without bag data, a matching bag or resource data the answer is false, which
// leaves the cell tappable.
bool InventoryTileScript::ContainsCurrencyOverLimit(const std::string& currencyID) {
    if (!GrabBagDataManager::HasInstance()) {
        return false;
    }
    const GrabBagData* row = GrabBagDataManager::Instance().GetGrabBagDataByCurrency(currencyID);
    const QFResourceData* resources = Resources();
    if (!row || !resources) {
        return false;
    }
    for (const GrabBagInfo::PoolGroup& group : GrabBagInfo::GeneratePool(row, -1)) {
        for (const GrabBagInfo::PoolItemData& item : group.items) {
            if (item.currency && resources->IsCurrencyAtCapacity(item.currency->ID())) {
                return true;
            }
        }
    }
    return false;
}

// A cell that is not highlighted has its picture dimmed to half brightness at full opacity.
void InventoryTileScript::SetHighlightActive(bool aActive) {
    highlighted_ = aActive;
    UIUtils::SetShown(Highlight, aActive);
    if (ItemImage) {
        ItemImage->SetColor(aActive ? Engine::Color::white() : Engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    }
}

void InventoryTileScript::OnClick() {
    if (onClick) {
        // The call goes through a copy because the handler receives this tile and may populate it
        // again; that replaces onClick, which would destroy the function while it is still
        // running.
        ClickAction click = onClick;
        click(this);
        OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    }
}

// At the cap the time is ignored. Below it, a time of 0 or less hides the timer, while 1 is
// already shown.
void InventoryTileScript::UpdateRegenLabels(bool max, int time) {
    if (max) {
        UIUtils::SetShown(HealthPackTimerObject, true);
        UIUtils::SetText(HealthPack_Timer, OrvCore::OrvLocalization::Get("!!MAX"));
    } else if (time < 1) {
        UIUtils::SetShown(HealthPackTimerObject, false);
    } else {
        UIUtils::SetShown(HealthPackTimerObject, true);
        UIUtils::SetText(HealthPack_Timer,
                         OrvCore::OrvLocalization::Get("!!NEW_IN") + " " + PlayerInfoScript::BuildSeasonDaysString(time));
    }
    // The amount is read again with every refresh, so a unit that came back while the list is open
    // shows up without a new Populate. Quantity and the bubble's count keep the values given at
    // population.
    const QFResourceData* resources = Resources();
    if (regenCurrency && resources) {
        UIUtils::SetText(ItemAmount, std::to_string(resources->GetCurrencyAmount(regenCurrency->ID())));
    }
}

void InventoryTileScript::UpdateHealthPack() {
    const QFResourceData* resources = Resources();
    if (!resources) {
        return;
    }
    const bool max = resources->IsHealthPackBankMax();
    // At the cap the wait is not asked for; 0 merely fills the argument, since UpdateRegenLabels
    // does not use it then.
    UpdateRegenLabels(max, max ? 0 : int(resources->GetTimeToRefillHealthPack()));
}

void InventoryTileScript::UpdateFightCardTicket() {
    const QFResourceData* resources = Resources();
    if (!resources || !regenCurrency) {
        return;
    }
    // Tickets come back all at once on the fight card's restore date.
    const bool max = resources->IsFightTicketBankMax();
    UpdateRegenLabels(max, max ? 0 : int(resources->GetTimeToRefillFightTickets()));
}

void InventoryTileScript::UpdateRegenCurrency() {
    const QFResourceData* resources = Resources();
    if (!resources || !regenCurrency) {
        return;
    }
    // The comparison is "at least", so a balance above the regeneration cap, say 7 with a cap of
    // 5, also reads as full.
    const bool max = resources->GetCurrencyAmount(regenCurrency->ID()) >= regenCurrency->RegenerationMax();
    UpdateRegenLabels(max, max ? 0
                               : int(resources->GetTimeToRefillRegenerationCurrency(regenCurrency->ID(),
                                                                                     regenCurrency->RegenerationTimeInMin())));
}

void InventoryTileScript::Update() {
    if (!regenCurrency) {
        return;
    }
    // Unscaled time keeps the countdown running when game time is slowed or paused. With frames of
    // 0.25 s, the first frame after Populate goes to -0.25 and refreshes; the countdown then
    // restarts at 1 and reaches 0 four frames later for the next refresh.
    timeTillUpdate -= Engine::Time::unscaledDeltaTime();
    if (timeTillUpdate > 0) {
        return;
    }
    // Set to the full interval instead of adding to what is left, so one long frame leads to a
    // single refresh, not several in a row.
    timeTillUpdate = UPDATE_TIME;
    switch (regenCurrency->CurrencyCategory()) {
    case CurrencyCategoryEnum::FightCardToken: UpdateFightCardTicket(); break;
    case CurrencyCategoryEnum::HealthPack: UpdateHealthPack(); break;
    default: UpdateRegenCurrency(); break;
    }
}

// ---- the grab bag opener ----------------------------------------------------------------------------------

InventoryOpenController& InventoryOpenController::Instance() {
    static InventoryOpenController controller;
    return controller;
}

// Comparing with the stored state first keeps Lock and Unlock calls paired, so repeated requests
// neither stack up counts nor release one that this controller does not hold.
void InventoryOpenController::SetInputLock(bool lock) {
    if (lock == mInputLock) {
        return;
    }
    mInputLock = lock;
    if (lock) {
        InputLock::Lock();
    } else {
        InputLock::Unlock();
    }
}

void InventoryOpenController::GrabBag(std::shared_ptr<::GrabBag> bag) {
    if (!bag || !UIManager::HasInstance()) {
        return;
    }
    // The bag is captured and then passed by value, so the coroutine frame owns its own reference
    // while it waits over several frames.
    UIManager::Instance()->StartRoutine([this, bag]() { return DoOpenGrabBag(bag); }, "DoOpenGrabBag");
}

Engine::Routine InventoryOpenController::DoOpenGrabBag(std::shared_ptr<::GrabBag> bag) {
    SetInputLock(true);
    // However the routine ends (the screens may go while it waits), the lock goes with it; an
    // opener destroyed meanwhile has released it already and is not touched again.
    const std::weak_ptr<char> alive = mAlive;
    struct Release {
        InventoryOpenController* opener;
        std::weak_ptr<char> alive;
        ~Release() {
            if (!alive.expired()) {
                opener->SetInputLock(false);
            }
        }
    } release{this, alive};
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    if (!screens) {
        co_return;
    }
    // The pop happens only when the item modal is the top screen; any other top screen stays, and
    // the bag screen is pushed over it.
    if (UIScreen* top = screens->TopScreen(); top && top->m_PrefabShortName == "frontEnd_inventory_modal") {
        screens->QueuePop(false);
    }
    // The manager takes up a queued pop at its next step: wait until it has run it and any other.
    while (UIManager::HasInstance() && (UIManager::Instance()->isScreenBusy() || UIManager::Instance()->QueueCount() > 0)) {
        co_await Engine::NextFrame{};
    }
    // Both the controller and the screen manager may have gone during the wait, so they are
    // checked again after the last suspension and before the push.
    if (alive.expired() || !UIManager::HasInstance()) {
        co_return;
    }
    auto view = std::make_shared<GrabBagInfo>();
    view->SetUnclaimedGrabBag(std::move(bag));
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(GrabBagModalScript::infoGrabBag, view);
    // The routine ends here, so the guard releases the lock once the push is queued, not once the
    // bag screen has appeared.
    UIManager::Instance()->QueuePush(GrabBagModalScript::kShortName, info);
}
