// Cash contracts on the client: the proposals the server makes the player (which contracts are
// offered, until when), the rules of the running contract (its drop schedule, readiness, finish),
// how a contract record from the server updates the player's copy, the claim's analytics, and the
// bus handlers of the contract messages. The client never advances a contract itself: every change
// comes from a server message.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Json.h"
#include "session/player/QFPlayerData.h"

namespace OrvCore {
class KQMultiplayer;
}
class CashContractData;
class OffersData;
class StoreData;

class QFCashContractOffers {
public:
    // One contract proposed to the player.
    struct ContractOffer {
        std::string contractId;
        bool isRenewal = false;
        // Unix seconds at which the proposal expires; 0 for never.
        std::uint32_t expireTime = 0;
        CashContractData* contractData = nullptr;
        // The store packages that give this contract's token, in store-table order.
        std::vector<StoreData*> storeData;

        // 2147483647 without an expiry, else the seconds to it (at least 0).
        int GetTimeLeft() const;
        void populateRelatedData();
        // The contract offers of the store packages, in package then offer-table order, each once.
        std::vector<OffersData*> findRelatedOffers() const;
        // The first related offer that is active and in the player's segment; none without time left.
        OffersData* findActiveOfferData() const;
    };

    // The player's proposals.
    static QFCashContractOffers& ForPlayer();
    // Server now in Unix seconds; tests set their own clock.
    static std::function<std::int64_t()> clock;
    static std::int64_t Now();
    // Filled by the home: reloads its side-bar links when the proposals changed.
    static std::function<void()> onOffersChanged;

    // Rebuilds the proposals from the server's dictionary (contract id -> {"renewal", "expires"}).
    void SyncData(const Engine::Json::Object& dict);
    void ClearOffers() { validOffers.clear(); }
    // Nothing is proposed while the player holds any contract token.
    bool RemoveOffersForOwnedTokens();
    bool RemoveExpiredOffers();
    // Only contract offers can be invalid: one needs a proposal with time left.
    bool IsOfferValid(const OffersData& offer) const;
    const ContractOffer* GetOffer(const OffersData& offer) const;
    const ContractOffer* GetOffer(std::string_view contractId) const;
    const ContractOffer* FindRenewalOffer() const;
    int GetRenewalTimeLeft() const;
    bool IsTrackingOffers() const { return !validOffers.empty(); }
    const ContractOffer* FindAnyValidOffer() const;

    std::vector<ContractOffer> validOffers;
};

namespace CashContracts {

using Contract = QFPlayerData::QFCashContract;

const CashContractData* RowOf(const Contract& contract);
// Not active, or every drop of its schedule claimed.
bool IsFinished(const Contract& contract);
// 0 without a row, when finished or never claimed; else the seconds until the next drop, at least 0.
long long SecondsToNextDrop(const Contract& contract, long long now);
// Not finished, and nothing claimed yet or the interval has passed.
bool IsDropReady(const Contract& contract, long long now);
// When the next drop became claimable: the start before any claim, else the last claim plus the
// interval (0 without a row).
long long AvailableSince(const Contract& contract);
// No contract or a finished one, and nothing is proposed because a token is held.
bool IsReadyToStartCashContract(const std::optional<Contract>& contract);

// The player's contract; none without a player's data.
std::optional<Contract>* PlayerContract();

// Applies a contract record ("contract", "start", "claims", "time", "active"): false for none, an
// empty id or an id the table lacks.
bool UpdateContractFromData(std::optional<Contract>& contract, const Engine::Json::Object* record);
// The records in order until one applies; none applies (an empty list included): no contract.
void SyncPlayerContractData(std::optional<Contract>& contract, const Engine::Json::Array& records);
// Reports a claim of the contract, whose drop became claimable at prevAvailableClaimTime.
void TrackCashContractAnalytics(const std::optional<Contract>& contract, long long prevAvailableClaimTime,
                                long long now);

// Filled by the home: the contract notices are refreshed when a claim finished the contract.
inline std::function<void()> onContractFinished;

// The handlers of the contract messages (info, start, claim, expedite, delete, finish).
void RegisterMessageHandlers(OrvCore::KQMultiplayer& bus);

// What a claim brought: the items of the drop's bag (from the bag-open message of the same reply)
// and whether that message came at all.
struct ClaimedDrop {
    bool succeeded = false;
    int errorCode = 0;
    bool bagReceived = false;
    std::vector<std::pair<std::string, int>> bagItems;
};
// Claims the running contract's due drop, input blocked until the claim's reply; the server
// decides whether it is due. Refused without a contract, while another request blocks, or
// without a session (done gets a failure at once).
void ClaimDrop(std::function<void(const ClaimedDrop&)> done);
// Tells a claim's outcome once its reply has been handled: the drop now counted, then the items of
// its bag, or the refusal's code.
void FinishClaim(const std::string& contractId, bool success, int errorCode, ClaimedDrop& drop);
// The bag popup on the running contract's next drop, in its contract mode (whose open claims it);
// false (with the error logged) when that drop has no bag to show. isTest goes to the reveal as
// its "isTest".
bool OpenDropBag(bool isTest = false);
// Starts the contract of a held token, input blocked until the start's reply.
void StartContract(const std::string& currencyId, std::function<void(bool success)> done);

} // namespace CashContracts
