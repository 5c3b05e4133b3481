/*
 * Compares a player's balance with the cost of a spend and opens the popup that fits. When the
 * balance covers the cost, the caller's callback goes to a confirmation prompt; nothing here
 * deducts currency, so the callback has to carry out the spend. Otherwise control goes to the pack
 * offer or, through Shortfall, to a notice that may lead into the store. Balances are read afresh
 * on each call, and popups are skipped when the popup controller does not exist.
 */
#include "store/CurrencyPrompts.h"

#include <utility>

#include "content/audio/OrvSoundPlayer.h"
#include "core/SceneFlowManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Text.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/popups/SimplePopupController.h"

namespace CurrencyPrompts {

namespace {

using OrvCore::OrvLocalization;
using OrvCore::SimplePopupController;

// Without resource data the balance counts as 0, so any positive cost takes the shortfall path.
int Balance(const char* currency) {
    const QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrencyAmount(currency) : 0;
}

// May return null, so each caller tests the result before showing anything.
SimplePopupController* Popups() {
    return SimplePopupController::HasInstance() ? SimplePopupController::Instance() : nullptr;
}

// "<message with <val1> as '<amount> <name>'>\n\n<label>: <balance> <name>".
std::string Body(std::string message, int amount, const char* labelKey, int balance, const char* nameKey) {
    const std::string name = OrvLocalization::Get(nameKey);
    // With amount 30 and a localized name of "Coins", "Spend <val1>?" becomes "Spend 30 Coins?". A
    // message without the marker keeps its text and still gets the balance line.
    Engine::ReplaceAll(message, "<val1>", std::to_string(amount) + " " + name);
    return message + "\n\n" + OrvLocalization::Get(labelKey) + ": " + std::to_string(balance) + " " + name;
}

// The store is offered only where the bottom menu can open it.
bool StoreReachable(bool takeToBank) {
    if (!takeToBank) {
        return false;
    }
    auto* flow = OrvCore::SceneFlowManager::FindInstance();
    return flow && (flow->InFrontEnd() || flow->InBattleScene());
}

// The openStore member pointer picks the store page, which lets both currencies share this code.
void Shortfall(const std::string& body, bool takeToBank, const std::string& title, const char* buyKey,
               void (SimplePopupController::*openStore)()) {
    SimplePopupController* popups = Popups();
    if (!popups) {
        return;
    }
    if (StoreReachable(takeToBank)) {
        popups->ShowPrompt(
            title, body,
            [openStore] {
                // The controller is looked up again when the button's action runs, because the one
                // that showed the prompt may be gone by then. The lambda therefore captures only
                // the member pointer.
                if (SimplePopupController* p = Popups()) {
                    (p->*openStore)();
                }
            },
            nullptr, OrvLocalization::Get(buyKey), OrvLocalization::Get("!!BUTTON_CANCEL"));
    } else {
        popups->ShowMessage(title, body, nullptr);
    }
}

std::string OrDefault(const std::string& text, const char* key) {
    return text.empty() ? OrvLocalization::Get(key) : text;
}

} // namespace

void ShowHardCurrencyPurchasePrompt(const std::string& confirmMsg, const std::string& insufficientActionMsg,
                                    int cost, Callback confirmCallback, const std::string& confirmTitle,
                                    const std::string& buttonYes, const std::string& buttonNo,
                                    const ProposalContext& context, const std::string& currencyId) {
    if (currencyId == "SoftCurrency") {
        ShowSoftCurrencyPurchasePrompt(confirmMsg, insufficientActionMsg, cost, std::move(confirmCallback),
                                       true, confirmTitle);
        return;
    }
    const int balance = Balance(currencyId.c_str());
    // A balance equal to the cost is enough: 50 against 50 goes on to the confirmation, while 30
    // against 50 is a shortfall of 20.
    if (balance < cost) {
        // An unset hook is an empty std::function, and calling it would throw, hence the test.
        if (ShowCashPackOffer) {
            ShowCashPackOffer(cost - balance, insufficientActionMsg, std::move(confirmCallback), context);
        } else {
            // The notice names what is missing, as the offer would, not the whole cost.
            ShowNotEnoughHardCurrency(insufficientActionMsg, cost - balance);
        }
        return;
    }
    // With no popup controller the callback is dropped without being run, so the spend does not
    // happen unconfirmed.
    if (SimplePopupController* popups = Popups()) {
        popups->ShowPrompt(confirmTitle, Body(confirmMsg, cost, "!!YOU_HAVE", balance, "!!CURRENCY_HARD"),
                           std::move(confirmCallback), nullptr, OrDefault(buttonYes, "!!YES"),
                           OrDefault(buttonNo, "!!NO"));
    }
}

void ShowNotEnoughHardCurrency(const std::string& message, int coinAmount, bool takeToBank, const std::string& title) {
    Shortfall(Body(message, coinAmount, "!!YOUR_BALANCE", Balance("HardCurrency"), "!!CURRENCY_HARD"),
              takeToBank, title, "!!BUY_HARD_CURRENCY", &SimplePopupController::OpenStoreToHardCurrency);
}

void ShowSoftCurrencyPurchasePrompt(const std::string& confirmMsg, const std::string& insufficientString, int cost,
                                    Callback confirmCallback, bool takeToStore, const std::string& confirmTitle,
                                    const std::string& insufficientTitle) {
    const int balance = Balance("SoftCurrency");
    if (balance < cost) {
        ShowNotEnoughSoftCurrency(insufficientString, cost, takeToStore, insufficientTitle);
        return;
    }
    if (SimplePopupController* popups = Popups()) {
        popups->ShowPrompt(confirmTitle, Body(confirmMsg, cost, "!!YOU_HAVE", balance, "!!CURRENCY_SOFT"),
                           std::move(confirmCallback), nullptr, OrvLocalization::Get("!!YES"),
                           OrvLocalization::Get("!!NO"));
    }
}

void ShowNotEnoughSoftCurrency(const std::string& message, int cost, bool takeToBank, const std::string& title) {
    Shortfall(Body(message, cost, "!!YOUR_BALANCE", Balance("SoftCurrency"), "!!CURRENCY_SOFT"), takeToBank,
              title, "!!BUY_SOFT_CURRENCY", &SimplePopupController::OpenStoreToSoftCurrency);
    // Plays whichever popup Shortfall chose, and also when it showed none.
    OrvCore::OrvSoundPlayer::PlayErrorSound();
}

} // namespace CurrencyPrompts
