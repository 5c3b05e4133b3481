// The store's entries that end at one offer: the offer's confirmation (a contract's screen first)
// or a bag's popup, with or without an open store; and the store opened at a tab.
#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <utility>

#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreDataManager.h"
#include "store/StoreMain.h"
#include "store/StoreOfferTile.h"
#include "store/StoreTiles.h"
#include "store/offers/CashContractDetailsController.h"
#include "store/offers/OffersDataManager.h"
#include "ui/screens/UIManager.h"

namespace {

// Queued screens count as busy too, because a pushed popup may still wait behind another screen.
// Without a UIManager the answer is false.
bool ScreensBusy() {
    return UIManager::HasInstance() && (UIManager::Instance()->isScreenBusy() || UIManager::Instance()->QueueCount() > 0);
}

// Until the screen of that name is on top and settled, so that whoever waits for the entry finds
// it up; bounded like the store's opening.
Engine::Routine WaitForTop(std::string screen) {
    const float start = Engine::Time::realtimeSinceStartup();
    while (Engine::Time::realtimeSinceStartup() - start <= StoreMain::kOpenSeconds) {
        const UIScreen* top = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
        if (top && top->m_PrefabShortName == screen && !ScreensBusy()) {
            co_return;
        }
        co_await Engine::NextFrame{};
    }
    // Running out of time only logs. The routine then ends normally, so whoever awaits it cannot
    // tell a timeout from success.
    Engine::Debug::LogWarning("StoreMain: " + screen + " did not come up in time");
}

} // namespace

// A contract reaches its confirmation later, through the callback; any other offer gets it within
// this call.
void StoreMain::StartConfirmPurchaseOfferSequence(OffersData* offer) {
    if (!offer) {
        Engine::Debug::LogWarning("StoreMain: no offer to confirm");
        return;
    }
    if (offer->OfferType == OfferTypeEnum::CashContract) {
        // A contract is bought from its own screen, whose start leads to the confirmation. The
        // offers list may be replaced meanwhile: the row is taken again by its id.
        const std::string offerId = offer->ID();
        // The callback ignores the value it is handed and relies on the captured id. If no row has
        // that id by then, no confirmation opens.
        CashContractDetailsController::OpenContractBuyScreen(
            *offer,
            [offerId](const std::any&) {
                if (OffersData* row = OffersDataManager::Instance().GetData(offerId)) {
                    OfferConfirmModalCallback(row);
                }
            },
            offer);
        return;
    }
    StoreConfirmModals::Show(TabType::Offers, nullptr, offer);
}

// Only a bag that GetPurchasableShared returns gets a popup; otherwise the call logs and queues
// nothing. The popup is merely queued, so it may not be up on return; GrabBagOfferSequence adds
// the wait.
void StoreMain::StartGrabBagOfferSequence(const std::string& grabbagID) {
    std::shared_ptr<GrabBag> bag = GrabBagManager::Instance().GetPurchasableShared(grabbagID);
    if (!bag || !UIManager::HasInstance()) {
        Engine::Journey::Log("store grabbag " + grabbagID + " not on offer");
        return;
    }
    auto view = std::make_shared<GrabBagInfo>();
    view->SetAvailableGrabBag(bag);
    auto info = std::make_shared<ScreenInfo>();
    info->Add(GrabBagModalScript::infoGrabBag, view);
    info->Add(GrabBagModalScript::infoIsTest, false);
    UIManager::Instance()->QueuePush(GrabBagModalScript::kShortName, info);
}

Engine::Routine StoreMain::OpenTabSequence(TabType tab) {
    StoreMain* open = GetStoreScreen();
    // Three cases: open on this tab, nothing changes; open on another tab, it switches; not open,
    // Show starts the store. The loop below then decides when the tab is ready.
    if (open && IsStoreMenuActive()) {
        if (open->currentTab() != tab) {
            open->SelectTab(tab, false);
        }
    } else {
        Show(tab, OfferSortType::Default);
    }
    // Bounded: a store that never comes (a locked menu, a refused change) leaves nothing waiting.
    const float start = Engine::Time::realtimeSinceStartup();
    while (true) {
        StoreMain* store = GetStoreScreen();
        // Tested before the time limit, so a tab that is already ready ends the routine without
        // waiting a frame.
        if (store && IsStoreMenuActive() && store->IsTabReady(tab) && !ScreensBusy()) {
            co_return;
        }
        if (Engine::Time::realtimeSinceStartup() - start > kOpenSeconds) {
            Engine::Debug::LogWarning("StoreMain: the store did not open on its " +
                                      Engine::EnumToString(tab) + " tab in time");
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

// Two kinds of id meet here: the parameter is matched against ProductID_Google, and the row's own
// ID then finds the gold tile to click. Only tiles of the current tab are searched, so that tab
// must already be the right one.
Engine::Routine StoreMain::ConfirmPurchasePackageCoroutine(std::string packageID) {
    Engine::Ref<StoreMain> self(this);
    for (const StoreData* row : StoreDataManager::Instance().GetDatabase()) {
        if (!row || row->ProductID_Google != packageID) {
            continue;
        }
        // Copied before the wait, so that the comparison with the tiles afterwards does not read
        // the row.
        const std::string rowId = row->ID();
        while (self && (!self->initialized || self->settingUpTab)) {
            co_await Engine::NextFrame{};
        }
        if (!self) {
            co_return;
        }
        for (StoreTile* tile : self->TabTiles(self->currentTabType)) {
            auto* conversion = dynamic_cast<StoreGoldTile*>(tile);
            if (conversion && conversion->packageID == rowId) {
                Engine::Journey::Log("store open package " + rowId + " via link");
                conversion->OnClick();
                break;
            }
        }
    }
}

void StoreMain::OfferConfirmModalCallback(const std::any& offer) {
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing. The value must hold exactly an OffersData*.
    OffersData* const* row = std::any_cast<OffersData*>(&offer);
    if (!row || !*row) {
        Engine::Debug::LogWarning("store: an offer confirmation without its offer row");
        return;
    }
    StoreConfirmModals::Show(TabType::Offers, nullptr, *row);
}

Engine::Routine StoreMain::ConfirmPurchaseOfferSequence(std::string offerId) {
    OffersData* offer = OffersDataManager::Instance().GetData(offerId);
    if (!offer) {
        Engine::Journey::Log("store offer " + offerId + " unknown");
        co_return;
    }
    const bool contract = offer->OfferType == OfferTypeEnum::CashContract;
    StartConfirmPurchaseOfferSequence(offer);
    // A contract is not waited for: its confirmation comes from its own screen's callback, at a
    // time this routine does not control.
    if (!contract) {
        co_await WaitForTop(StoreConfirmModals::kShortName);
    }
}

Engine::Routine StoreMain::GrabBagOfferSequence(std::string grabbagID) {
    // Asked up front because StartGrabBagOfferSequence reports nothing back. For a bag not on
    // offer no popup is queued, and waiting for one would use up the whole time limit.
    const bool onOffer = GrabBagManager::Instance().GetPurchasableShared(grabbagID) != nullptr;
    StartGrabBagOfferSequence(grabbagID);
    if (onOffer) {
        co_await WaitForTop(GrabBagModalScript::kShortName);
    }
}

// Goes straight to the confirmation, without a tile or a contract's own screen. True means the
// confirmation was requested, not that it is already up.
bool StoreMain::OpenOfferModal(const std::string& offerId) {
    OffersData* offer = offerId.empty() ? nullptr : OffersDataManager::Instance().GetData(offerId);
    if (!offer) {
        return false;
    }
    if (!offer->HasAvailableStock()) {
        Engine::Debug::LogError("cannot open offer modal because offer is out of stock: " + offerId);
        return false;
    }
    if (!StoreDataManager::Instance().IsLoaded() ||
        !StoreDataManager::Instance().GetData(offer->hardCurrencyPackageID, true)) {
        return false;
    }
    StoreConfirmModals::Show(TabType::Offers, nullptr, offer);
    return true;
}

bool StoreMain::OpenOfferConfirmation(const std::string& offerId) {
    for (StoreTile* tile : TabTiles(TabType::Offers)) {
        auto* offerTile = dynamic_cast<StoreOfferTile*>(tile);
        // The id is compared first because RefreshOffer has a side effect: it destroys a tile
        // whose row is gone. Such a tile is passed over and the search goes on.
        if (offerTile && offerTile->offerID == offerId && offerTile->RefreshOffer()) {
            OnProcessOfferTile(offerTile);
            return true;
        }
    }
    // A currency offer that is not featured has no tile of its own; its confirmation still opens.
    RefreshActiveOffers();
    for (const auto* list : {&activeOffers, &activeHCOffers}) {
        for (const ActiveOfferInfo& info : *list) {
            if (info.offersData && info.offersData->ID() == offerId) {
                StoreConfirmModals::Show(TabType::Offers, nullptr, info.offersData);
                return true;
            }
        }
    }
    Engine::Journey::Log("store offer " + offerId + " not on offer");
    return false;
}
