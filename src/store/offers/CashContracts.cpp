/*
 * Keeps the player's contract proposals and the running contract in step with the server's
 * messages. A message first passes the error check set up in RegisterMessageHandlers; its handler
 * then reads the payload items by position and hands them to SyncData for proposals or to
 * UpdateContractFromData for the contract. The proposals live in one static QFCashContractOffers,
 * the contract in the player's saved data, reached through PlayerContract. Holding a contract
 * token empties the proposals on every sync. Table rows are borrowed pointers, so the tables must
 * be loaded before a sync can link to them.
 */
#include "store/offers/CashContracts.h"

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

#include "core/RJUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "store/StoreDataManager.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/OffersDataManager.h"

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;

// Null covers an empty id as well as a table that is absent or not loaded yet, so a record that
// arrives too early is treated like one with an unknown id.
CashContractData* ContractRow(std::string_view id) {
    if (id.empty() || !CashContractDataManager::HasInstance() || !CashContractDataManager::Instance().IsLoaded()) {
        return nullptr;
    }
    return CashContractDataManager::Instance().GetData(id, true);
}

int Balance(const std::string& currencyId) {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount(currencyId)
                                           : 0;
}

// An object as it stands, or a JSON text that holds one.
std::optional<Engine::Json::Object> ObjectOf(const Engine::Json::Value* v) {
    if (v && v->is_object()) {
        return v->as_object();
    }
    if (v && v->is_string()) {
        // Text that does not parse, or that parses to another kind such as "[1]", falls through to
        // none.
        if (auto parsed = Engine::Json::TryParse(v->as_string()); parsed && parsed->is_object()) {
            return parsed->as_object();
        }
    }
    return std::nullopt;
}

// The array twin of ObjectOf. SyncContractsFrom reads none as an empty list, which ends the
// contract.
std::optional<Engine::Json::Array> ArrayOf(const Engine::Json::Value* v) {
    if (v && v->is_array()) {
        return v->as_array();
    }
    if (v && v->is_string()) {
        if (auto parsed = Engine::Json::TryParse(v->as_string()); parsed && parsed->is_array()) {
            return parsed->as_array();
        }
    }
    return std::nullopt;
}

// A whole number of a record, or the fallback for a missing or unreadable value.
long long WholeOf(const Engine::Json::Object& o, std::string_view key, long long fallback = 0) {
    const auto* v = o.if_contains(key);
    if (!v) {
        return fallback;
    }
    if (v->is_int64()) {
        return v->as_int64();
    }
    if (v->is_uint64()) {
        // Capped before the cast, because a larger unsigned value would turn negative.
        return static_cast<long long>(std::min<std::uint64_t>(v->as_uint64(), LLONG_MAX));
    }
    if (v->is_double()) {
        // The fraction is cut off: 12.9 gives 12.
        return static_cast<long long>(v->as_double());
    }
    return fallback;
}

// Clamped to what 32 bits hold: -5 gives 0 and 5000000000 gives 4294967295, where a plain cast
// would wrap to an unrelated time. A missing value also gives 0, which for "expires" means never.
std::uint32_t UnixOf(const Engine::Json::Object& o, std::string_view key) {
    return static_cast<std::uint32_t>(std::clamp<long long>(WholeOf(o, key), 0, UINT32_MAX));
}

// Accepts true or a signed integer other than 0. Anything else, such as the text "true" or the
// number 1.0, reads as false.
bool BoolOf(const Engine::Json::Object& o, std::string_view key) {
    const auto* v = o.if_contains(key);
    return v && ((v->is_bool() && v->as_bool()) || (v->is_int64() && v->as_int64() != 0));
}

std::string TextOf(const Engine::Json::Object& o, std::string_view key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// The first store package that gives the currency; none for an empty id.
StoreData* FirstPackageOf(const CurrencyData* currency) {
    if (!currency || !StoreDataManager::HasInstance() || !StoreDataManager::Instance().IsLoaded()) {
        return nullptr;
    }
    // Table order decides when several packages give the same currency.
    for (StoreData* row : StoreDataManager::Instance().GetDatabase()) {
        if (row && row->CurrencyConvertTo == currency->ID()) {
            return row;
        }
    }
    return nullptr;
}

} // namespace

// ---- proposals ------------------------------------------------------------------------------------

std::function<std::int64_t()> QFCashContractOffers::clock;
// SyncData calls this. ClearOffers and the two Remove methods change the list without it, so their
// callers must refresh what depends on the proposals.
std::function<void()> QFCashContractOffers::onOffersChanged;

QFCashContractOffers& QFCashContractOffers::ForPlayer() {
    static QFCashContractOffers offers;
    return offers;
}

std::int64_t QFCashContractOffers::Now() {
    return clock ? clock() : OrvCore::RJUtils::EpochTime();
}

// With expireTime 1000 the result is 60 at 940 and 0 from 1000 on. The difference is taken in
// signed 64 bits, since an unsigned one would wrap to a huge value after the expiry.
int QFCashContractOffers::ContractOffer::GetTimeLeft() const {
    if (expireTime == 0) {
        return INT_MAX;
    }
    return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(expireTime) - Now(), 0, INT_MAX));
}

// Starts clean, so it can be called again. If the contract row or the store table is unavailable,
// storeData stays empty and GetOffer cannot match a store offer to this proposal.
void QFCashContractOffers::ContractOffer::populateRelatedData() {
    contractData = ContractRow(contractId);
    storeData.clear();
    const CurrencyData* currency = contractData ? contractData->Currency() : nullptr;
    if (!currency || !StoreDataManager::HasInstance() || !StoreDataManager::Instance().IsLoaded()) {
        return;
    }
    for (StoreData* row : StoreDataManager::Instance().GetDatabase()) {
        if (row && row->CurrencyConvertTo == currency->ID()) {
            storeData.push_back(row);
        }
    }
}

std::vector<OffersData*> QFCashContractOffers::ContractOffer::findRelatedOffers() const {
    std::vector<OffersData*> related;
    for (const StoreData* package : storeData) {
        for (OffersData* offer : OffersDataManager::Instance().GetDatabase()) {
            // The search of the result keeps an offer from being listed twice when two packages
            // share its package id.
            if (offer && offer->OfferType == OfferTypeEnum::CashContract &&
                offer->hardCurrencyPackageID == package->ID() &&
                std::find(related.begin(), related.end(), offer) == related.end()) {
                related.push_back(offer);
            }
        }
    }
    return related;
}

OffersData* QFCashContractOffers::ContractOffer::findActiveOfferData() const {
    if (GetTimeLeft() < 1) {
        return nullptr;
    }
    const auto& segmentIds = OffersDataManager::GetHooks().segmentOfferIds;
    for (OffersData* offer : findRelatedOffers()) {
        if (!offer->IsActive()) {
            continue;
        }
        // An unset hook means no segment filter at all, while a set hook that returns an empty
        // list rules out every offer.
        if (segmentIds) {
            const auto& ids = segmentIds();
            if (std::find(ids.begin(), ids.end(), offer->ID()) == ids.end()) {
                continue;
            }
        }
        return offer;
    }
    return nullptr;
}

void QFCashContractOffers::SyncData(const Engine::Json::Object& dict) {
    // The old ids are kept so that the end of the sync can tell whether the set of proposals
    // differs.
    std::set<std::string> before;
    for (const ContractOffer& offer : validOffers) {
        before.insert(offer.contractId);
    }
    const std::size_t countBefore = validOffers.size();
    validOffers.clear();
    for (const auto& entry : dict) {
        ContractOffer offer;
        offer.contractId = std::string(entry.key());
        if (entry.value().is_object()) {
            offer.isRenewal = BoolOf(entry.value().as_object(), "renewal");
            offer.expireTime = UnixOf(entry.value().as_object(), "expires");
        }
        offer.populateRelatedData();
        validOffers.push_back(std::move(offer));
    }
    // Runs before the comparison below, so proposals that vanish because of a held token count as
    // a change.
    RemoveOffersForOwnedTokens();
    // Moves renewals to the front and keeps the order within both groups: A, B (renewal), C, D
    // (renewal) becomes B, D, A, C. Searches that take the first match therefore prefer a renewal.
    std::stable_partition(validOffers.begin(), validOffers.end(),
                          [](const ContractOffer& offer) { return offer.isRenewal; });
    // An equal size and no new id mean the same set: going from A, B to A, C keeps the size, but C
    // is new. A changed expiry or renewal flag alone does not count as a change.
    bool changed = validOffers.size() != countBefore;
    for (const ContractOffer& offer : validOffers) {
        changed = changed || !before.contains(offer.contractId);
    }
    if (changed && onOffersChanged) {
        onOffersChanged();
    }
}

// True tells that a token is held, even if the list was already empty; IsReadyToStartCashContract
// relies on that. Without a loaded currency table no token can be recognised, and the list stays.
bool QFCashContractOffers::RemoveOffersForOwnedTokens() {
    if (!CurrencyDataManager::HasInstance() || !CurrencyDataManager::Instance().IsLoaded()) {
        return false;
    }
    for (const CurrencyData* currency : CurrencyDataManager::Instance().GetDatabase()) {
        if (currency && currency->CurrencyCategory() == CurrencyCategoryEnum::CashContractToken &&
            Balance(currency->ID()) >= 1) {
            validOffers.clear();
            return true;
        }
    }
    return false;
}

bool QFCashContractOffers::RemoveExpiredOffers() {
    const std::int64_t now = Now();
    const std::size_t before = validOffers.size();
    std::erase_if(validOffers, [now](const ContractOffer& offer) {
        // The comparison is strict: a proposal with expireTime 1000 is removed from 1001 on,
        // though its time left is already 0 at 1000. An expireTime of 0 never expires.
        return offer.expireTime != 0 && static_cast<std::int64_t>(offer.expireTime) < now;
    });
    return validOffers.size() != before;
}

bool QFCashContractOffers::IsOfferValid(const OffersData& offer) const {
    if (offer.OfferType != OfferTypeEnum::CashContract) {
        return true;
    }
    const ContractOffer* proposal = GetOffer(offer);
    return proposal && proposal->GetTimeLeft() > 0;
}

// Links a store offer to its proposal through the package id. The pointer leads into validOffers,
// so it must not be kept across a sync or a removal.
const QFCashContractOffers::ContractOffer* QFCashContractOffers::GetOffer(const OffersData& offer) const {
    for (const ContractOffer& proposal : validOffers) {
        for (const StoreData* package : proposal.storeData) {
            if (package && package->ID() == offer.hardCurrencyPackageID) {
                return &proposal;
            }
        }
    }
    return nullptr;
}

const QFCashContractOffers::ContractOffer* QFCashContractOffers::GetOffer(std::string_view contractId) const {
    for (const ContractOffer& proposal : validOffers) {
        if (proposal.contractId == contractId) {
            return &proposal;
        }
    }
    return nullptr;
}

const QFCashContractOffers::ContractOffer* QFCashContractOffers::FindRenewalOffer() const {
    const std::int64_t now = Now();
    for (const ContractOffer& proposal : validOffers) {
        // Checks the expiry itself, so an expired renewal that RemoveExpiredOffers has not taken
        // out yet is skipped.
        if (proposal.isRenewal && (proposal.expireTime == 0 || static_cast<std::int64_t>(proposal.expireTime) > now)) {
            return &proposal;
        }
    }
    return nullptr;
}

// 0 stands for no renewal, and INT_MAX for a renewal without an expiry.
int QFCashContractOffers::GetRenewalTimeLeft() const {
    const ContractOffer* renewal = FindRenewalOffer();
    return renewal ? renewal->GetTimeLeft() : 0;
}

// Stricter than time left alone: the proposal must also lead to an offer that is active and passes
// the segment filter.
const QFCashContractOffers::ContractOffer* QFCashContractOffers::FindAnyValidOffer() const {
    for (const ContractOffer& proposal : validOffers) {
        if (proposal.findActiveOfferData()) {
            return &proposal;
        }
    }
    return nullptr;
}

// ---- the running contract -------------------------------------------------------------------------

namespace CashContracts {

const CashContractData* RowOf(const Contract& contract) { return contract.data; }

// The contract's own rules (QFPlayerData::QFCashContract) decide; these keep the store's names.
bool IsFinished(const Contract& contract) {
    return contract.IsContractFinished();
}

long long SecondsToNextDrop(const Contract& contract, long long now) {
    return contract.GetNextBagAvailableTime(now);
}

bool IsDropReady(const Contract& contract, long long now) {
    return contract.IsBagReadyToOpen(now);
}

// With a start of 1000 and no claims the result is 1000; with a last claim at 5000 and an interval
// of 3600 it is 8600. ClaimContractRewards needs the value from before the claim, as the claim
// moves LastTimeClaimed.
long long AvailableSince(const Contract& contract) {
    const CashContractData* row = RowOf(contract);
    if (!row) {
        return 0;
    }
    if (contract.BagCountAlreadyClaimed == 0) {
        return contract.ContractStartTime;
    }
    return static_cast<long long>(contract.LastTimeClaimed) + row->DropIntervalSeconds();
}

// More than a query: when a token is held it also clears the proposals. The order of the two
// conditions matters, as a contract still running stops the check before that happens.
bool IsReadyToStartCashContract(const std::optional<Contract>& contract) {
    return (!contract || IsFinished(*contract)) && QFCashContractOffers::ForPlayer().RemoveOffersForOwnedTokens();
}

// There are two levels to test: a null pointer means no player data, an empty optional means a
// player without a contract. The pointer leads into the saved data, so changes through it change
// the player's contract.
std::optional<Contract>* PlayerContract() {
    if (!PlayerInfoScript::HasInstance() || !PlayerInfoScript::Instance()->SaveData.PlayerData) {
        return nullptr;
    }
    return &PlayerInfoScript::Instance()->SaveData.PlayerData->CashContract;
}

bool UpdateContractFromData(std::optional<Contract>& contract, const Engine::Json::Object* record) {
    if (!record) {
        return false;
    }
    const std::string id = TextOf(*record, "contract");
    if (id.empty()) {
        return false;
    }
    // Looked up before anything is changed, so a record with an unknown id leaves the present
    // contract as it was.
    const CashContractData* row = ContractRow(id);
    if (!row) {
        Engine::Debug::LogError("player has an active contract which no longer exists in data! " + id);
        return false;
    }
    // A new object is built for a first contract or a different id. A record with the same id
    // updates the present one in place.
    if (!contract || contract->CashContractID != id) {
        if (contract) {
            Engine::Debug::LogWarning(Engine::Format(
                "replacing client tracked contract ID {0} with a different one: {1}", contract->CashContractID, id));
        }
        contract.emplace(*row);
        contract->CashContractID = id;
    }
    // The record replaces these fields as a whole and is not merged: a missing "claims" sets the
    // count to 0 and a missing "active" makes the contract inactive.
    contract->ContractStartTime = UnixOf(*record, "start");
    contract->LastTimeClaimed = UnixOf(*record, "time");
    contract->BagCountAlreadyClaimed =
        static_cast<int>(std::clamp<long long>(WholeOf(*record, "claims"), INT_MIN, INT_MAX));
    contract->isActive = BoolOf(*record, "active");
    return true;
}

void SyncPlayerContractData(std::optional<Contract>& contract, const Engine::Json::Array& records) {
    for (const auto& element : records) {
        const auto record = ObjectOf(&element);
        // The first record that applies wins and the rest are ignored, as the client holds one
        // contract.
        if (record && UpdateContractFromData(contract, &*record)) {
            return;
        }
    }
    // Reached when no record applied, so a contract the server no longer lists disappears here.
    contract.reset();
}

void TrackCashContractAnalytics(const std::optional<Contract>& contract, long long prevAvailableClaimTime,
                                long long now) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    const CashContractData* row = contract ? RowOf(*contract) : nullptr;
    if (!row) {
        Engine::Debug::LogWarning("missing contract data for analytics. contract: " +
                                  (contract ? contract->CashContractID : std::string()));
        if (analytics) {
            // A claim without a table row is still reported, with an empty package and zeros.
            analytics->TrackCashContractClaim("", 0, 0, 0, 0);
        }
        return;
    }
    const StoreData* package = FirstPackageOf(row->Currency());
    // The seconds the player let the drop wait: claimable at 8600 and claimed at 9000 gives 400. A
    // time of 0 means unknown and must not be subtracted, or the wait would come out as the whole
    // Unix time.
    const long long since = prevAvailableClaimTime != 0 ? now - prevAvailableClaimTime : 0;
    // Taken from the contract after the claim, so it counts towards the drop that follows the one
    // just claimed.
    const long long next = SecondsToNextDrop(*contract, now);
    if (analytics) {
        analytics->TrackCashContractClaim(package ? package->ID() : std::string(),
                                          static_cast<int>(std::clamp<long long>(since, INT_MIN, INT_MAX)),
                                          static_cast<int>(std::min<long long>(next, INT_MAX)),
                                          contract->BagCountAlreadyClaimed, row->NumDrops());
    }
}

// ---- messages -------------------------------------------------------------------------------------

namespace {

// An item that holds no object leaves the proposals as they are; an empty object clears them.
void SyncOffersFrom(const Engine::Json::Value* item) {
    if (auto dict = ObjectOf(item)) {
        QFCashContractOffers::ForPlayer().SyncData(*dict);
    }
}

void SyncContractsFrom(const Engine::Json::Value* item) {
    std::optional<Contract>* contract = PlayerContract();
    if (!contract) {
        return;
    }
    SyncPlayerContractData(*contract, ArrayOf(item).value_or(Engine::Json::Array{}));
}

// Without a readable record the contract stays unchanged, unlike SyncContractsFrom, which would
// reset it.
void UpdateContractFrom(const Engine::Json::Value* item) {
    std::optional<Contract>* contract = PlayerContract();
    if (!contract) {
        return;
    }
    const auto record = ObjectOf(item);
    UpdateContractFromData(*contract, record ? &*record : nullptr);
}

// 3300: the player's contracts, then the proposals.
void PlayerContractInfo(MessageCursor payload) {
    SyncContractsFrom(payload.Current());
    payload.MoveNext();
    SyncOffersFrom(payload.Current());
}

// 3301: the contract just started; nothing is proposed any more.
void StartContract(MessageCursor payload) {
    // This is the handler of the reply and is local to this namespace block; the function of the
    // same name that takes a currency id sends the request.
    UpdateContractFrom(payload.Current());
    QFCashContractOffers::ForPlayer().ClearOffers();
}

// 3302: item 0 belongs to the bag popup; item 1 is the contract after the claim.
void ClaimContractRewards(MessageCursor payload) {
    std::optional<Contract>* contract = PlayerContract();
    if (!contract) {
        return;
    }
    // Both values must be taken before the record is applied, because UpdateContractFrom
    // overwrites the count and the claim time they are computed from.
    const bool wasRunning = *contract && !IsFinished(**contract);
    const long long availableSince = *contract ? AvailableSince(**contract) : 0;
    payload.MoveNext();
    // Only the server moves the contract on: a reply without its record changes nothing here.
    UpdateContractFrom(payload.Current());
    // Fires on the step from running to finished, so a reply for a contract that had already ended
    // does not notify again.
    if (wasRunning && (!*contract || IsFinished(**contract)) && onContractFinished) {
        onContractFinished();
    }
    // Combines the time from before the claim with the contract as it stands after it.
    TrackCashContractAnalytics(*contract, availableSince, QFCashContractOffers::Now());
}

// 3303: the contract with its time moved on, then perhaps the proposals.
void ExpediteContractTime(MessageCursor payload) {
    UpdateContractFrom(payload.Current());
    // Without a second item the proposals stay as they are.
    if (payload.MoveNext()) {
        SyncOffersFrom(payload.Current());
    }
}

// 3304 and 3305: the contracts that remain, then perhaps the proposals.
void EndContracts(MessageCursor payload) {
    // An empty list is the usual sign that nothing remains, and it resets the player's contract.
    SyncContractsFrom(payload.Current());
    if (payload.MoveNext()) {
        SyncOffersFrom(payload.Current());
    }
}

} // namespace

// The handlers keep a reference to the bus, so it must outlive them.
void RegisterMessageHandlers(KQMultiplayer& bus) {
    const std::pair<KQMPMessageType, void (*)(MessageCursor)> handlers[] = {
        {KQMPMessageType::GET_PLAYER_CASH_CONTRACT_INFO, &PlayerContractInfo},
        {KQMPMessageType::START_CASH_CONTRACT, &StartContract},
        {KQMPMessageType::CLAIM_CASH_CONTRACT_REWARDS, &ClaimContractRewards},
        {KQMPMessageType::EXPEDITE_CASH_CONTRACT_TIME, &ExpediteContractTime},
        {KQMPMessageType::DELETE_CASH_CONTRACTS, &EndContracts},
        {KQMPMessageType::FINISH_CASH_CONTRACTS, &EndContracts},
    };
    for (const auto& [type, handler] : handlers) {
        // The handler is captured by value because the table it comes from is gone once this
        // function returns.
        bus.AddCommMessageHandlerAction(type, [&bus, handler](const std::string& text,
                                                              MessageCursor payload) {
            // Any code but 0 is a refusal here, a positive one too: it is logged and changes nothing.
            if (const auto* response = bus.GetMessageResponse(text); response && response->errorCode != 0) {
                KQMultiplayer::LogErrorToConsole(*response, text);
                return;
            }
            handler(std::move(payload));
        });
    }
}

} // namespace CashContracts
