// The home's three ways into the store at one offer: the targeted offers' side buttons and the
// product links take them.
#include <string>
#include <utility>

#include "engine/objects/Routine.h"
#include "engine/util/Journey.h"
#include "home/MainMenuController.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "navigation/BottomMenuController.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreMain.h"
#include "store/offers/OffersDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIManager.h"

// Runs first in each of the store routines below, so the store is asked only after the focused
// menu has stopped moving. The lock is a local of this coroutine, so it lasts across every frame
// of the wait and is released when the body ends, before the awaiting routine goes on.
Engine::Routine MainMenuController::WaitForFocusedMenuTween() {
    InputLock::Scope lock;
    // Tested before the first yield, so with no bottom menu or no tween running the wait ends
    // without costing a frame. The instance is checked again on each pass because the menu may go
    // away between frames.
    while (BottomMenuController::HasInstance() &&
           BottomMenuController::Instance()->IsAnimationActiveForCurrentFocusedMenu()) {
        co_await Engine::NextFrame{};
    }
}

// Only the offer's ID goes into the routine, as its own copy, so the offer pointer is not used
// after this call returns. A null offer starts nothing and gives an empty handle.
Engine::RoutineHandle MainMenuController::StartOpenStoreOfferPanelSequence(OffersData* offer,
                                                                           bool autoClickBuyButton) {
    return offer ? StartRoutine(OpenStoreOfferPanelSequence(offer->ID(), autoClickBuyButton),
                                "OpenStoreOfferPanelSequence")
                 : Engine::RoutineHandle{};
}

Engine::RoutineHandle MainMenuController::StartOpenStoreHCPanelSequence(OffersData* offer,
                                                                        bool autoClickBuyButton) {
    return offer ? StartRoutine(OpenStoreHCPanelSequence(offer->ID(), autoClickBuyButton),
                                "OpenStoreHCPanelSequence")
                 : Engine::RoutineHandle{};
}

Engine::RoutineHandle
MainMenuController::StartOpenStoreOfferGrabBagPanelSequence(const std::string& grabbagID,
                                                            bool autoClickBuyButton) {
    // The routine takes the ID by value, so the caller's string need not outlive this call while
    // the routine is suspended.
    return StartRoutine(OpenStoreOfferGrabBagPanelSequence(grabbagID, autoClickBuyButton),
                        "OpenStoreOfferGrabBagPanelSequence");
}

namespace {

// The offer's confirmation when it is the screen on top, so that a link that asks to buy presses
// the buy button the player would press there.
StoreConfirmModals* ShownConfirmation(const std::string& offerId) {
    auto* modal = UIManager::HasInstance()
                      ? dynamic_cast<StoreConfirmModals*>(UIManager::Instance()->TopScreen())
                      : nullptr;
    // The ID must match too: if "a" was asked for but the confirmation on top shows "b", the
    // result is null and nothing is bought.
    return modal && modal->ShownOffer() && modal->ShownOffer()->ID() == offerId ? modal : nullptr;
}

void PressOfferBuy(const std::string& offerId) {
    if (StoreConfirmModals* modal = ShownConfirmation(offerId)) {
        Engine::Journey::Log("store buy offer " + offerId + " via link");
        modal->OnClickGoldBuy();
    }
}

} // namespace

// The lock is given back before the store is asked: the store's push waits for free input.
Engine::Routine MainMenuController::OpenStoreOfferPanelSequence(std::string offerId,
                                                                bool autoClickBuyButton) {
    co_await WaitForFocusedMenuTween();
    co_await StoreMain::ConfirmPurchaseOfferSequence(offerId);
    // Checked after the await, since the confirmation is looked up on top of the screen stack at
    // the moment of the press.
    if (autoClickBuyButton) {
        PressOfferBuy(offerId);
    }
}

Engine::Routine MainMenuController::OpenStoreHCPanelSequence(std::string offerId, bool autoClickBuyButton) {
    co_await WaitForFocusedMenuTween();
    // Takes the same confirmation path as the other offer form; the two differ in the name their
    // routine is started under.
    co_await StoreMain::ConfirmPurchaseOfferSequence(offerId);
    if (autoClickBuyButton) {
        PressOfferBuy(offerId);
    }
}

Engine::Routine MainMenuController::OpenStoreOfferGrabBagPanelSequence(std::string grabbagID,
                                                                       bool autoClickBuyButton) {
    co_await WaitForFocusedMenuTween();
    co_await StoreMain::GrabBagOfferSequence(grabbagID);
    // Looked up only once the store's sequence has ended. With no top screen, or one of another
    // type, the cast gives null and the buy press is skipped.
    auto* bag = UIManager::HasInstance()
                    ? dynamic_cast<GrabBagModalScript*>(UIManager::Instance()->TopScreen())
                    : nullptr;
    if (autoClickBuyButton && bag) {
        Engine::Journey::Log("store buy grabbag " + grabbagID + " via link");
        bag->OnClickBuy();
    }
}
