// The two contract requests that block input until their message: the start with a token and the
// claim of a drop, with the journey lines that tell them.
#include <memory>
#include <utility>

#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagReplies.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/CashContracts.h"
#include "ui/screens/UIManager.h"

namespace CashContracts {

namespace {

using OrvCore::KQMPMessageType;

// The returned session is borrowed from the manager, so look it up again for each request instead
// of keeping the pointer. Null means there is no manager or no open session, and callers then
// refuse to send.
ServerSession* CurrentSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

OrvCore::KQMultiplayer* Bus() {
    return OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
}

// A missing response reads as 0, the same as a response without an error, so the code alone proves
// nothing. Callers pair it with the request's success flag.
int CodeOf(OrvCore::KQMultiplayer& bus, KQMPMessageType type) {
    const auto* response = bus.GetMessageResponse(type);
    return response ? response->errorCode : 0;
}

// The claim in flight collects the bag of its reply; a bag-open message outside a claim is not ours.
std::shared_ptr<ClaimedDrop>& PendingClaim() {
    static std::shared_ptr<ClaimedDrop> pending;
    return pending;
}

// Subscribes once per bus. Without the check on the remembered bus, a second claim would add a
// second subscription, and each item of the bag would be collected twice.
void ListenForBags(OrvCore::KQMultiplayer& bus) {
    static Engine::Ref<OrvCore::KQMultiplayer> listened;
    if (listened.Get() == &bus) {
        return;
    }
    listened.Reset(&bus);
    bus.onProcessGrabBagOpen.Subscribe([](const std::vector<std::shared_ptr<GrabBagOpenData>>& items,
                                          const std::vector<std::string>&, const auto&) {
        if (const auto& pending = PendingClaim()) {
            // Set before the items are read, so a bag that arrives empty still counts as received
            // and FinishClaim logs no error for it.
            pending->bagReceived = true;
            for (const auto& item : items) {
                if (item) {
                    pending->bagItems.emplace_back(item->itemID, item->amount);
                }
            }
        }
    });
}

} // namespace

// A claim succeeds with both the success flag and code 0: success with code 5 is still a refusal.
// The drop is changed in place, and ClaimDrop then passes it to its caller.
void FinishClaim(const std::string& contractId, bool success, int errorCode, ClaimedDrop& drop) {
    drop.errorCode = errorCode;
    drop.succeeded = success && errorCode == 0;
    if (!drop.succeeded) {
        // Items may have been collected before the refusal was known; dropping them keeps a
        // refused claim from revealing anything.
        drop.bagItems.clear();
        Engine::Journey::Log("contract claim " + contractId + " refused " + std::to_string(errorCode));
        return;
    }
    // The count is read from the player's contract, so the reply's record must be applied first or
    // the line would tell the count before the claim. After the third of ten drops it reads "drop
    // 3/10"; without a contract it reads "drop 0/0".
    std::optional<Contract>* now = PlayerContract();
    const int claimed = now && *now ? (*now)->BagCountAlreadyClaimed : 0;
    const int drops = now && *now && RowOf(**now) ? RowOf(**now)->NumDrops() : 0;
    Engine::Journey::Log("contract claim " + contractId + " drop " + std::to_string(claimed) + "/" +
                         std::to_string(drops));
    if (!drop.bagReceived) {
        // The balances still come with the inventory update; only the reveal is lost.
        Engine::Debug::LogError("cash contract: the claim's reply carried no bag; nothing to reveal");
    }
    for (const auto& [item, amount] : drop.bagItems) {
        Engine::Journey::Log("contract bag " + item + " x" + std::to_string(amount));
    }
}

void ClaimDrop(std::function<void(const ClaimedDrop&)> done) {
    // Lets the caller pass an empty function; both the early refusal and the reply answer through
    // here.
    auto answer = [done](const ClaimedDrop& drop) {
        if (done) {
            done(drop);
        }
    };
    std::optional<Contract>* contract = PlayerContract();
    OrvCore::KQMultiplayer* bus = Bus();
    ServerSession* session = CurrentSession();
    // PendingClaim holds one claim at a time. A second one would replace the slot and mix the bags
    // of two replies.
    if (!contract || !*contract || !bus || !session || bus->IsBlocked() || PendingClaim()) {
        Engine::Debug::LogWarning("cash contract: no claim can be sent now");
        // A default ClaimedDrop has succeeded false but errorCode 0, so callers must test
        // succeeded and not the code.
        answer({});
        return;
    }
    ListenForBags(*bus);
    // Copied because the reply may replace or reset the contract before the callback logs its id.
    const std::string id = (*contract)->CashContractID;
    // The slot must be filled before the request is executed, since the bag listener ignores bags
    // while it is empty.
    PendingClaim() = std::make_shared<ClaimedDrop>();
    auto op = Multiplayer::Multiplayer::ClaimCashContractRewards(
        *session, id, [answer, id](bool success, const Engine::Json::Object*) {
            // Takes the drop and empties the slot in one step, before the caller is answered. If
            // the slot stayed filled, every later claim would be refused.
            std::shared_ptr<ClaimedDrop> drop = std::exchange(PendingClaim(), nullptr);
            if (!drop) {
                drop = std::make_shared<ClaimedDrop>();
            }
            OrvCore::KQMultiplayer* bus = Bus();
            FinishClaim(id, success, bus ? CodeOf(*bus, KQMPMessageType::CLAIM_CASH_CONTRACT_REWARDS) : 0, *drop);
            answer(*drop);
        });
    // The block is set before the request is sent, so no other input can slip in between the two.
    bus->BlockTillMessage(KQMPMessageType::CLAIM_CASH_CONTRACT_REWARDS, nullptr, op);
    op->Execute();
}

bool OpenDropBag(bool isTest) {
    std::optional<Contract>* contract = PlayerContract();
    const CashContractData* row = contract && *contract ? RowOf(**contract) : nullptr;
    if (!row) {
        return false;
    }
    // The count of claimed drops is also the zero-based index of the next one: with 2 claimed,
    // schedule[2] is the third drop. Once all are claimed the index equals the schedule's size,
    // and the range check gives no bag.
    const int next = (*contract)->BagCountAlreadyClaimed;
    const auto& schedule = row->RewardsSchedule();
    GrabBagData* bag = next >= 0 && next < static_cast<int>(schedule.size()) ? schedule[next].BaseBagData : nullptr;
    if (!bag) {
        Engine::Debug::LogError("NO bag Data to display! " + row->ID() + " for (" + std::to_string(next) + ") th bag");
        return false;
    }
    auto view = std::make_shared<GrabBagInfo>();
    view->SetAvailableGrabBag(std::make_shared<GrabBag>(bag, false));
    view->generatedPools = view->GeneratePool(-1);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(GrabBagModalScript::infoGrabBag, view);
    info->Add(GrabBagModalScript::infoIsTest, isTest);
    info->Add(GrabBagModalScript::infoGrabBagMode, GrabBagModalScript::GrabBagMode::CashContractBag);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(GrabBagModalScript::kShortName, info);
    }
    return true;
}

// Refused at once without a bus or session or while another request blocks; an empty done is
// allowed.
void StartContract(const std::string& currencyId, std::function<void(bool success)> done) {
    OrvCore::KQMultiplayer* bus = Bus();
    ServerSession* session = CurrentSession();
    if (!bus || !session || bus->IsBlocked()) {
        Engine::Debug::LogWarning("cash contract: the start of " + currencyId + " cannot be sent now");
        if (done) {
            done(false);
        }
        return;
    }
    auto op = Multiplayer::Multiplayer::StartCashContract(
        *session, currencyId, [done, currencyId](bool success, const Engine::Json::Object*) {
            OrvCore::KQMultiplayer* bus = Bus();
            const int code = bus ? CodeOf(*bus, KQMPMessageType::START_CASH_CONTRACT) : 0;
            std::optional<Contract>* contract = PlayerContract();
            // A clean reply is not enough: the player must also hold a contract by now. If none
            // was applied, the journey line reads "refused 0" and names the currency, as there is
            // no contract id to tell.
            const bool started = success && code == 0 && contract && *contract;
            Engine::Journey::Log(started ? "contract start " + (*contract)->CashContractID
                                         : "contract start " + currencyId + " refused " + std::to_string(code));
            if (done) {
                done(started);
            }
        });
    bus->BlockTillMessage(KQMPMessageType::START_CASH_CONTRACT, nullptr, op);
    op->Execute();
}

} // namespace CashContracts
