// The home's three ways into the store at one offer: the targeted offers' side buttons and the
// product links take them.
#include <string>
#include <utility>

#include "engine/objects/Routine.h"
#include "home/MainMenuController.h"
#include "navigation/BottomMenuController.h"
#include "store/StoreMain.h"
#include "store/offers/OffersDataManager.h"
#include "ui/input/InputLock.h"

Engine::Routine MainMenuController::WaitForFocusedMenuTween() {
    InputLock::Scope lock;
    while (BottomMenuController::HasInstance() &&
           BottomMenuController::Instance()->IsAnimationActiveForCurrentFocusedMenu()) {
        co_await Engine::NextFrame{};
    }
}

Engine::RoutineHandle MainMenuController::StartOpenStoreOfferPanelSequence(OffersData* offer, bool) {
    return offer ? StartRoutine(OpenStoreOfferPanelSequence(offer->ID()), "OpenStoreOfferPanelSequence")
                 : Engine::RoutineHandle{};
}

Engine::RoutineHandle MainMenuController::StartOpenStoreHCPanelSequence(OffersData* offer, bool) {
    return offer ? StartRoutine(OpenStoreHCPanelSequence(offer->ID()), "OpenStoreHCPanelSequence")
                 : Engine::RoutineHandle{};
}

Engine::RoutineHandle MainMenuController::StartOpenStoreOfferGrabBagPanelSequence(const std::string& grabbagID,
                                                                                  bool) {
    return StartRoutine(OpenStoreOfferGrabBagPanelSequence(grabbagID), "OpenStoreOfferGrabBagPanelSequence");
}

// The lock is given back before the store is asked: the store's push waits for free input.
Engine::Routine MainMenuController::OpenStoreOfferPanelSequence(std::string offerId) {
    co_await WaitForFocusedMenuTween();
    co_await StoreMain::ConfirmPurchaseOfferSequence(std::move(offerId));
}

Engine::Routine MainMenuController::OpenStoreHCPanelSequence(std::string offerId) {
    co_await WaitForFocusedMenuTween();
    co_await StoreMain::ConfirmPurchaseOfferSequence(std::move(offerId));
}

Engine::Routine MainMenuController::OpenStoreOfferGrabBagPanelSequence(std::string grabbagID) {
    co_await WaitForFocusedMenuTween();
    co_await StoreMain::GrabBagOfferSequence(std::move(grabbagID));
}
