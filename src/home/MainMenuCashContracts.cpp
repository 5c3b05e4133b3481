// The home's cash-contract operations: the contract check the notice chain runs (the player's
// contracts, then a held token starts its contract), the contract button, and the buy screen for a
// proposal.
#include <algorithm>
#include <climits>
#include <utility>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/CountdownText.h"
#include "engine/util/Unicode.h"

#include "core/SceneFlowManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "home/MainMenuController.h"
#include "navigation/MainMenuStackRoot.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "social/GameNoticeManager.h"
#include "store/StoreMain.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/CashContractDetailsController.h"
#include "store/offers/CashContracts.h"
#include "store/offers/OffersDataManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"

namespace {

// Asked afresh by the click and by the per-frame update, so a gate that closes hides both contract
// buttons at the next update and makes a click do nothing, not even a sound.
bool GateOn() { return FeatureGateManager::IsFeatureActive(FeatureGate::gate_hc_contract); }

// Null both when there is no session manager and when the manager holds no session yet, so callers
// need only one test.
ServerSession* CurrentSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

// Folds two kinds of absence into one null: no stored contract at all, and a stored optional that
// is empty. The pointer leads into the storage that CashContracts owns, so use it at once and
// fetch it again after a reply. A finished contract is returned too; callers that need a live one
// also ask IsFinished.
const CashContracts::Contract* RunningContract() {
    std::optional<CashContracts::Contract>* contract = CashContracts::PlayerContract();
    return contract && *contract ? &**contract : nullptr;
}

constexpr const char* kContractHelpImage = "UI/Misc/CashContract_Help";

} // namespace

// Sends the request and returns its operation. With no session it returns null and the callback is
// neither kept nor called, so the caller must take null as the end of the check and go on by
// itself.
std::shared_ptr<OrvCore::RJServerOp> MainMenuController::CashContractCheck(std::function<void()> callback) {
    ServerSession* session = CurrentSession();
    if (!session) {
        return nullptr;
    }
    // The reply can arrive after the home is gone. The handlers hold this reference and test it
    // first; without a home the reply is dropped, and the callback with it.
    Engine::Ref<MainMenuController> self(this);
    // Every check's callback is kept until a check finishes: a reply that comes while an earlier
    // check still starts its contract must not drop that check's callback (the notice chain would
    // wait for it for ever).
    return Multiplayer::Multiplayer::GetPlayerCashContracts(
        *session, [self, callback = std::move(callback)](bool success, const Engine::Json::Object*) {
            if (self) {
                // An empty function is left out here because the finishing step calls the stored
                // entries untested, and calling an empty std::function throws.
                if (callback) {
                    self->CashContractCheckCallbacks.push_back(callback);
                }
                self->CashContractCheckMessageCallback(success);
            }
        });
}

// A failed reply skips the token step and finishes the check straight away, so the waiting
// callbacks run on failure as well as on success.
void MainMenuController::CashContractCheckMessageCallback(bool success) {
    if (success) {
        CashContractTryAutoConsumeToken();
    } else {
        TriggerCashContractCheckFinishedCallback();
    }
}

// Starts at most one contract per check. The walk takes the first held token that has contract
// data; a held token without data is only remembered and used if the walk finds nothing better.
// Holding A without data and B with data starts B and leaves A in the inventory. A path that
// starts a contract leaves the finishing to the reply; the others finish the check here.
void MainMenuController::CashContractTryAutoConsumeToken() {
    // Only an unfinished contract blocks a new one. A finished contract that is still stored lets
    // the held tokens be tried.
    if (const CashContracts::Contract* contract = RunningContract(); contract && !CashContracts::IsFinished(*contract)) {
        TriggerCashContractCheckFinishedCallback();
        return;
    }
    std::string orphan;
    if (PlayerInfoScript::HasInstance() && CurrencyDataManager::Instance().IsLoaded()) {
        const QFResourceData& balances = PlayerInfoScript::Instance()->SaveData.ResourceData;
        // The balances are held unordered: the walk takes the currency table's order, so the
        // same inventory always starts the same contract.
        for (const CurrencyData* currency : CurrencyDataManager::Instance().GetDatabase()) {
            // Rows that are null, belong to another category or have a balance below one are
            // passed over.
            if (!currency || currency->CurrencyCategory() != CurrencyCategoryEnum::CashContractToken ||
                balances.GetCurrencyAmount(currency->ID()) < 1) {
                continue;
            }
            // While the contract data is not loaded, no token can be matched, so the first held
            // one in table order ends up as the orphan and is still sent.
            if (CashContractDataManager::Instance().IsLoaded() &&
                CashContractDataManager::Instance().GetFromCurrencyId(currency->ID())) {
                // Returns without running the callbacks: they wait for the reply to this start,
                // which finishes the check whether it succeeds or not.
                ConsumeCashContractToken(currency->ID());
                return;
            }
            // Keeps the first token without data and ignores later ones, so the fallback follows
            // the table's order as well.
            if (orphan.empty()) {
                orphan = currency->ID();
            }
        }
    }
    if (!orphan.empty()) {
        // The server decides: it keeps a token that no contract names.
        Engine::Debug::LogWarning("trying to start a contract for a token with no corresponding contract data: " +
                                  orphan);
        ConsumeCashContractToken(orphan);
        return;
    }
    TriggerCashContractCheckFinishedCallback();
}

// The shared last step for matched and orphan tokens. The reply carries only success or failure,
// so its handler reads the contract that now runs from CashContracts.
void MainMenuController::ConsumeCashContractToken(const std::string& contractCurrencyId) {
    Engine::Ref<MainMenuController> self(this);
    CashContracts::StartContract(contractCurrencyId, [self](bool success) {
        if (self) {
            self->ConsumeCashContractTokenMessageCallback(success);
        }
    });
}

// Announces the new contract, then finishes the check. The popup needs a successful reply, a
// stored contract and a popup controller; if one is missing the announcement is left out, but the
// callbacks below still run, or the notice chain would stay waiting.
void MainMenuController::ConsumeCashContractTokenMessageCallback(bool success) {
    const CashContracts::Contract* contract = RunningContract();
    if (success && contract && OrvCore::SimplePopupController::HasInstance()) {
        const CashContractData* row = CashContracts::RowOf(*contract);
        std::string body = OrvCore::OrvLocalization::Get("!!CASH_CONTRACT_NEW_BODY");
        // A contract without a table row puts an empty name in the text, so the raw placeholder is
        // not shown to the player.
        Engine::ReplaceAll(body, "<contract_name>", row ? OrvCore::OrvLocalization::Get(row->ContractName()) : std::string());
        OrvCore::SimplePopupController* popup = OrvCore::SimplePopupController::Instance();
        // The message carries the contract's help picture.
        OrvCore::CustomDataObject picture;
        // The picture's path is paired with the popup's own image element, which tells the message
        // where to draw it.
        picture.odlImageDataSets.push_back({kContractHelpImage, popup->img_ODL});
        popup->ShowMessage(OrvCore::OrvLocalization::Get("!!CASH_CONTRACT_NEW_TITLE"), body, nullptr,
                           OrvCore::OrvLocalization::Get("!!BUTTON_OK"), OrvCore::PopupPriority::Normal, false, false,
                           nullptr, std::move(picture));
    }
    TriggerCashContractCheckFinishedCallback();
}

// Ends the check for all replies gathered so far. If a second reply adds its callback while the
// first is still starting a contract, whichever finishes first calls both, and the other then
// finds an empty list.
void MainMenuController::TriggerCashContractCheckFinishedCallback() {
    // The list is emptied before the first call. A callback that leads to a new entry then adds to
    // a fresh list, not to the one being walked, and no callback runs twice.
    for (const std::function<void()>& callback : std::exchange(CashContractCheckCallbacks, {})) {
        callback();
    }
}

// A request made outside the front end or under another screen is dropped, not remembered; the
// caller must ask again once the home is on top.
void MainMenuController::RefreshCashContractInfo() {
    const bool inFrontEnd = OrvCore::SceneFlowManager::HasInstance() && OrvCore::SceneFlowManager::Instance()->InFrontEnd();
    if (inFrontEnd && MainMenuStackRoot::isTop() && GameNoticeManager::HasInstance()) {
        GameNoticeManager::Instance()->ForceRefreshCashContract();
    }
}

void MainMenuController::OpenContractBuyScreen(const QFCashContractOffers::ContractOffer& contractOffer,
                                               std::function<void(const std::any&)> callback, std::any callbackParam) {
    CashContractDetailsController::OpenContractBuyScreen(contractOffer, std::move(callback), std::move(callbackParam));
}

void MainMenuController::OpenContractBuyScreen(OffersData& offer, std::function<void(const std::any&)> callback,
                                               std::any callbackParam) {
    CashContractDetailsController::OpenContractBuyScreen(offer, std::move(callback), std::move(callbackParam));
}

void MainMenuController::OpenContractBuyScreen(OffersData* offerData, const CashContractData* contractData,
                                               std::function<void(const std::any&)> callback, std::any callbackParam) {
    CashContractDetailsController::ShowBuy(offerData, contractData, std::move(callback), std::move(callbackParam));
}

// A running contract takes the click first: a ready drop opens its bag, otherwise the contract's
// details are shown. Only without a running contract is an offer looked for, and with none found
// the click has no effect beyond its sound.
void MainMenuController::OnClickContractBag() {
    if (!GateOn()) {
        return;
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    const CashContracts::Contract* contract = RunningContract();
    if (contract && !CashContracts::IsFinished(*contract)) {
        if (CashContracts::IsDropReady(*contract, QFCashContractOffers::Now())) {
            CashContracts::OpenDropBag(TestRevealContract);
        } else {
            CashContractDetailsController::ShowActive(false);
        }
        // Leaves here in both cases, so an offer is not put up for sale while a contract runs.
        return;
    }
    if (const QFCashContractOffers::ContractOffer* offer = QFCashContractOffers::ForPlayer().FindAnyValidOffer()) {
        // The buy screen's start leads to the store's purchase confirmation of the offer.
        OpenContractBuyScreen(*offer, &StoreMain::OfferConfirmModalCallback, {});
    }
}

// Called each frame while the home has focus. Shows at most one of the two buttons: the bag for a
// running contract, the sale button for a valid offer, neither while the gate is closed.
void MainMenuController::UpdateCashContract() {
    if (!GateOn()) {
        UIUtils::SetShown(contractBagButton, false);
        UIUtils::SetShown(contractSaleButton, false);
        return;
    }
    const CashContracts::Contract* contract = RunningContract();
    if (contract && !CashContracts::IsFinished(*contract)) {
        UIUtils::SetShown(contractSaleButton, false);
        // The bag can stay hidden although a contract runs; its label and picture are still kept
        // up to date below.
        UIUtils::SetShown(contractBagButton, contract->CheckBaseBagAvailability());
        // This one reading decides the label, the effect and the picture, so they agree within a
        // frame. Zero or less means the drop can be collected now.
        const long long seconds = CashContracts::SecondsToNextDrop(*contract, QFCashContractOffers::Now());
        const bool ready = seconds <= 0;
        // The cap comes before the cast because the seconds are 64 bits wide: 3,000,000,000
        // seconds becomes 2,147,483,647 where a bare cast would not keep the value.
        UIUtils::SetText(contractBagLabel,
                         ready ? OrvCore::OrvLocalization::Get("!!BUTTON_COLLECT") + "!"
                               : OrvCore::BuildSeasonDaysString(static_cast<int>(std::min<long long>(seconds, INT_MAX))));
        UIUtils::SetShown(contractBagReadyFX, ready);
        // The first frame with a contract draws its picture whatever the state.
        SwitchContractButtonState(ready, !contractBag || contractBag->loadedButtonImagePath.empty());
        return;
    }
    UIUtils::SetShown(contractBagButton, false);
    const QFCashContractOffers::ContractOffer* offer = QFCashContractOffers::ForPlayer().FindAnyValidOffer();
    UIUtils::SetShown(contractSaleButton, offer != nullptr);
    if (!offer) {
        return;
    }
    const int left = offer->GetTimeLeft();
    // The largest int marks an offer without a countdown, so the label is a plain call to buy, not
    // a huge time.
    if (left == INT_MAX) {
        UIUtils::SetText(contractSaleLabel, Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!BUTTON_BUYNOW")));
    } else {
        UIUtils::SetShown(contractSaleLabel.Get() ? contractSaleLabel->gameObject() : nullptr, true);
        // Neither half breaks inside itself.
        UIUtils::SetText(contractSaleLabel, "<nobr>" + Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!BUTTON_BUY")) +
                                                "</nobr> <nobr>" + OrvCore::BuildSeasonDaysString(left) + "</nobr>");
    }
    // An offer without contract data is still sold from the button, which then keeps the picture
    // it had.
    if (offer->contractData && contractSale) {
        contractSale->LoadButtonImage(offer->contractData->SideBarAttractIcon());
    }
}

void MainMenuController::SwitchContractButtonState(bool isReady, bool force) {
    if (contractBag) {
        contractBag->SwitchContractButtonState(isReady, force);
    }
}
