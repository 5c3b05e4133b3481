#include "session/economy/EconomyMessages.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/PosterDataManager.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/economy/EconomyValues.h"
#include "session/economy/QFResourceData.h"
#include "session/economy/WeaponMessages.h"

namespace Economy {

QFResourceData* Resources() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData : nullptr;
}

bool IsWellFormedInventoryUpdate(const Engine::Json::Object& update) {
    for (const auto& [category, items] : update) {
        if (!items.is_object()) {
            return false;
        }
        for (const auto& [id, value] : items.as_object()) {
            if (value.is_array()) {
                const auto& list = value.as_array();
                for (std::size_t i = 0; i < list.size() && i < 2; ++i) {
                    if (!ToInt32(list[i])) {
                        return false;
                    }
                }
            } else if (!value.is_null() && !ToInt32(value)) {
                return false;
            }
        }
    }
    return true;
}

void SetCurrency(OrvCore::KQMultiplayer& bus, std::string_view currencyName, int amount) {
    QFResourceData* resources = Resources();
    if (!resources) {
        return;
    }
    amount = std::max(0, amount);
    std::lock_guard lock(bus.currencyLock);
    resources->SetCurrencyToInventoryLocal(currencyName, amount, QFAnalyticsTransaction::IGNORE());
    Engine::Debug::Log("Set currency from server " + std::string(currencyName) + " : " +
                       std::to_string(amount));
}

void SetPoster(OrvCore::KQMultiplayer& bus, std::string_view posterName, int amount) {
    QFResourceData* resources = Resources();
    if (!resources) {
        return;
    }
    amount = std::max(0, amount);
    std::lock_guard lock(bus.posterLock);
    PosterData* poster =
        PosterDataManager::HasInstance() ? PosterDataManager::Instance().GetData(posterName, true) : nullptr;
    if (!poster) {
        Engine::Debug::LogWarning("Couldn't find Poster [" + std::string(posterName) + "]");
        return;
    }
    resources->SetPosterCount(poster, amount);
    Engine::Debug::Log("Set Poster from Server" + poster->ID() + " : " + std::to_string(amount));
}

void ProcessUpdateWrestlersAndPVP(const Engine::Json::Array& wrestlerUpdates, bool forceUpdatePvP) {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder) {
        return;
    }
    std::vector<std::shared_ptr<CharacterItem>> changed;
    for (const auto& update : wrestlerUpdates) {
        if (!update.is_object()) {
            Engine::Debug::LogWarning("a character update that is no record: " + Engine::Json::Write(update));
            continue;
        }
        if (auto character = holder->SaveData.ResourceData.ProcessUpdateWrestler(update.as_object())) {
            changed.push_back(std::move(character));
        }
    }
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        bus->QueueUnifiedUpdateAndRefreshOnWrestlerChange(changed);
    }
    holder->SaveData.MultiplayerData.UpdatePvPData(forceUpdatePvP ? std::nullopt : std::optional(changed));
}

void ProcessUpdateWrestlersAndPVP(const Engine::Json::Object& wrestlerUpdate) {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder) {
        return;
    }
    if (auto character = holder->SaveData.ResourceData.ProcessUpdateWrestler(wrestlerUpdate)) {
        const std::vector<std::shared_ptr<CharacterItem>> changed{character};
        holder->SaveData.MultiplayerData.UpdatePvPData(changed);
        if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
            bus->QueueUnifiedUpdateAndRefreshOnWrestlerChange(changed);
        }
    }
}

} // namespace Economy

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;
using JObject = Engine::Json::Object;

// The player's racers changed on the server: the saved state (the selection, the team slots) is
// written back at once, so that the next start does not select a row the player no longer holds.
void SaveChangedRacers(const QFResourceData& res) {
    if (PlayerInfoScript::HasInstance() && &PlayerInfoScript::Instance()->SaveData.ResourceData == &res) {
        PlayerInfoScript::Instance()->SaveQF();
    }
}

void Malformed(const std::string& type, const Engine::Json::Value* item) {
    Engine::Debug::LogError("message " + type + " has a malformed payload, nothing changed: " +
                            (item ? Engine::Json::ToText(*item).substr(0, 200) : std::string("(none)")));
}

// A list handler stopped at a bad element; what it applied before stays.
void StoppedAtMalformed(const std::string& type, const Engine::Json::Value* item) {
    Engine::Debug::LogError("message " + type + " has a malformed element, stopped there: " +
                            (item ? Engine::Json::ToText(*item).substr(0, 200) : std::string("(none)")));
}

// The error rule: a negative code is logged and the message changes nothing.
bool Refused(KQMultiplayer& bus, const std::string& type) {
    return bus.IsRefused(type);
}

// Called for each well-formed element in order; the readers stop at the first bad one.
using PairVisitor = std::function<void(const std::string& id, int amount)>;

// [id, amount, id, amount ...]; a trailing id without its amount is ignored. False when it stopped
// at a bad pair (or the item is no list): the pairs before it have been visited, as the server
// set those balances whatever came after them.
bool ForEachPair(const Engine::Json::Value* item, const PairVisitor& visit) {
    if (!item || !item->is_array()) {
        return false;
    }
    const auto& list = item->as_array();
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
        const auto amount = Economy::ToInt32(list[i + 1]);
        if (!list[i].is_string() || !amount) {
            return false;
        }
        visit(std::string(list[i].as_string()), *amount);
    }
    return true;
}

// A JSON text holding one object id -> integer, visited in its order up to the first bad value.
bool ForEachObjectTextEntry(const Engine::Json::Value* item, const PairVisitor& visit) {
    if (!item || !item->is_string()) {
        return false;
    }
    auto parsed = Engine::Json::TryParse(item->as_string());
    if (!parsed || !parsed->is_object()) {
        return false;
    }
    for (const auto& [id, value] : parsed->as_object()) {
        const auto amount = Economy::ToInt32(value);
        if (!amount) {
            return false;
        }
        visit(std::string(id), *amount);
    }
    return true;
}

std::shared_ptr<QFAnalyticsTransaction> TransactionAfter(MessageCursor& payload) {
    if (!payload.MoveNext()) {
        return nullptr;
    }
    const Engine::Json::Value* item = payload.Current();
    return item && item->is_object() ? std::make_shared<QFAnalyticsTransaction>(item->as_object()) : nullptr;
}

using Handler = void (*)(KQMultiplayer& bus, const std::string& type, MessageCursor payload,
                         QFResourceData& res);

void Add(KQMultiplayer& bus, std::initializer_list<KQMPMessageType> types, Handler handler) {
    for (const KQMPMessageType type : types) {
        bus.AddCommMessageHandlerAction(type, [&bus, handler](const std::string& t, MessageCursor payload) {
            if (Refused(bus, t)) {
                return;
            }
            if (QFResourceData* res = Economy::Resources()) {
                handler(bus, t, std::move(payload), *res);
            }
        });
    }
}

void SetBalances(KQMultiplayer& bus, const std::string& type, MessageCursor payload, QFResourceData&) {
    const bool whole = ForEachPair(payload.Current(), [&bus](const std::string& id, int amount) {
        Economy::SetCurrency(bus, id, amount);
    });
    if (!whole) {
        StoppedAtMalformed(type, payload.Current());
    }
}

// The whole dictionary is built first and replaces the saved one only once it is complete: a bad
// value stops the building, before anything changed.
void ReplaceAllBalances(KQMultiplayer& bus, const std::string& type, MessageCursor payload,
                        QFResourceData& res) {
    std::unordered_map<std::string, int> inventory;
    const bool whole = ForEachObjectTextEntry(
        payload.Current(), [&inventory](const std::string& id, int amount) { inventory[id] = amount; });
    if (!whole) {
        Malformed(type, payload.Current());
        return;
    }
    std::lock_guard lock(bus.currencyLock);
    res.SetCurrencyInventory(std::move(inventory));
}

void StoreRegenTimers(KQMultiplayer&, const std::string& type, MessageCursor payload, QFResourceData& res) {
    const Engine::Json::Value* item = payload.Current();
    if (!item || !item->is_object()) {
        Malformed(type, item);
        return;
    }
    for (const auto& [id, value] : item->as_object()) {
        const auto time = Economy::ToInt64(value);
        if (!time || *time < 0 || *time > UINT32_MAX) {
            StoppedAtMalformed(type, item);
            return;
        }
        res.RegenerationCurrencyTimers[std::string(id)] = std::uint32_t(*time);
        if (id == "HealthPack") {
            res.UpdateHealthPackUpdatedTime(std::uint32_t(*time));
        }
    }
}

void SetPosters(KQMultiplayer& bus, const std::string& type, MessageCursor payload, QFResourceData&) {
    const auto set = [&bus](const std::string& id, int amount) { Economy::SetPoster(bus, id, amount); };
    const bool whole = type == OrvCore::MessageTypeText(KQMPMessageType::GET_ALL_POSTERS)
                           ? ForEachObjectTextEntry(payload.Current(), set)
                           : ForEachPair(payload.Current(), set);
    if (!whole) {
        StoppedAtMalformed(type, payload.Current());
    }
}

void InventoryUpdate(KQMultiplayer& bus, const std::string& type, MessageCursor payload,
                     QFResourceData& res) {
    const Engine::Json::Value* item = payload.Current();
    const bool wellFormed =
        item && item->is_object() && Economy::IsWellFormedInventoryUpdate(item->as_object());
    if (type == OrvCore::MessageTypeText(KQMPMessageType::INVENTORY_UPDATE_FULL)) {
        if (!wellFormed) {
            Malformed(type, item);
            return;
        }
        // The message stays alive for the whole dispatch; moving the cursor on does not free it.
        const JObject& update = item->as_object();
        res.ProcessUpdateInventory(update, TransactionAfter(payload));
        bus.onProcessInventoryUpdate.Invoke(false);
        return;
    }
    // The partial update replaces the bus's transaction before it applies anything, so a bad
    // update leaves no transaction of an earlier request behind.
    const Engine::Json::Value* update = item;
    bus.OnGoingTransaction = TransactionAfter(payload);
    if (bus.OnGoingTransaction && KQMultiplayer::OnGoingTransactionSubType &&
        !KQMultiplayer::OnGoingTransactionSubType->empty()) {
        bus.OnGoingTransaction->mTransactionSubType = KQMultiplayer::OnGoingTransactionSubType;
    }
    if (!wellFormed) {
        // The sub-type belongs to the request this update answers: kept, it would tag the next,
        // unrelated update with it.
        KQMultiplayer::OnGoingTransactionSubType.reset();
        Malformed(type, update);
        return;
    }
    res.ProcessUpdateInventory(update->as_object(), bus.OnGoingTransaction);
    KQMultiplayer::OnGoingTransactionSubType.reset();
    bus.onProcessInventoryUpdate.Invoke(true);
}

void HealthPackTime(KQMultiplayer&, const std::string& type, MessageCursor payload, QFResourceData& res) {
    const Engine::Json::Value* item = payload.Current();
    const auto time = item ? Economy::ToInt64(*item) : std::nullopt;
    if (!time || *time < 0 || *time > UINT32_MAX) {
        Malformed(type, item);
        return;
    }
    res.UpdateHealthPackUpdatedTime(std::uint32_t(*time));
}

void RankXP(KQMultiplayer&, const std::string& type, MessageCursor payload, QFResourceData&) {
    const Engine::Json::Value* item = payload.Current();
    const auto xp = item ? Economy::ToInt64(*item) : std::nullopt;
    if (!xp) {
        Malformed(type, item);
        return;
    }
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
        player.RankXP = *xp;
        player.RefreshRankXpData();
    }
}

// ---- owned characters ---------------------------------------------------------------------------

void ProcessGetAllWrestlers(KQMultiplayer& bus, const std::string& type, MessageCursor payload,
                            QFResourceData& res) {
    const Engine::Json::Value* item = payload.Current();
    // The object may also come as its JSON text.
    std::optional<Engine::Json::Value> unpacked;
    if (item && item->is_string()) {
        unpacked = Engine::Json::TryParse(item->as_string());
    }
    const Engine::Json::Value* holder = unpacked ? &*unpacked : item;
    const auto* text =
        holder && holder->is_object() ? holder->as_object().if_contains("wrestler_data") : nullptr;
    auto parsed = text && text->is_string() ? Engine::Json::TryParse(text->as_string()) : std::nullopt;
    if (!parsed || !parsed->is_array()) {
        Malformed(type, item);
        return;
    }
    res.DeserializeCharacters(parsed->as_array());
    // The feud's refresh listens to this event.
    bus.onGetAllCharacters.Invoke();
    SessionHooks::EnsureInstalled();
    if (Economy::refreshFightCardCharacters) {
        Economy::refreshFightCardCharacters();
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackLeanPlumTotalTalent(false);
        analytics->TrackLeanPlumCharacterCount(true);
    }
}

// The player's parts: item 0 is the list of part records (also as its JSON text).
void OwnedWeapons(KQMultiplayer&, const std::string& type, MessageCursor payload, QFResourceData& res) {
    const Engine::Json::Value* item = payload.Current();
    std::optional<Engine::Json::Value> unpacked;
    if (item && item->is_string()) {
        unpacked = Engine::Json::TryParse(item->as_string());
    }
    const Engine::Json::Value* list = unpacked ? &*unpacked : item;
    if (!list || !list->is_array()) {
        Malformed(type, item);
        return;
    }
    res.ReplaceOwnedWeapons(list->as_array());
}

// The analytics facts of the owned character the record names; none without analytics or such a
// character.
std::optional<OrvCore::AnalyticsCharacter> ProgressionFacts(const Engine::Json::Object& record) {
    const QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    return analytics ? analytics->GetCharacterDataByDict(record) : std::nullopt;
}

std::string TransactionIdOf(const KQMultiplayer& bus) {
    return bus.OnGoingTransaction ? bus.OnGoingTransaction->mTransactionID : std::string();
}

// The shared body of a recruited or unlocked character's reply.
void NewCharacter(KQMultiplayer& bus, const std::string& type, MessageCursor payload, QFResourceData& res) {
    const Engine::Json::Value* item = payload.Current();
    if (!item || !item->is_object()) {
        Malformed(type, item);
        return;
    }
    const JObject data = item->as_object();
    auto transaction = TransactionAfter(payload);
    const std::shared_ptr<CharacterItem> added = type == OrvCore::MessageTypeText(KQMPMessageType::RECRUIT_WRESTLER)
                                                     ? res.ProcessRecruitWrestler(data, transaction)
                                                     : res.ProcessUnlockWrestler(data, transaction);
    SessionHooks::EnsureInstalled();
    // A record of no known row has nothing to present.
    if (added && added->Form && !added->SSGroupID.empty() && Economy::queueActivatePresentation) {
        Economy::queueActivatePresentation(added->SSGroupID);
    }
    if (added && type == OrvCore::MessageTypeText(KQMPMessageType::UNLOCK_WRESTLER)) {
        if (const auto facts = ProgressionFacts(data)) {
            QFAnalyticsManager::IfPresent()->TrackCharacterActivate(*facts, TransactionIdOf(bus));
        }
    }
}

void ProcessRecuitWrestlers(KQMultiplayer& bus, const std::string& type, MessageCursor payload,
                            QFResourceData& res) {
    NewCharacter(bus, type, std::move(payload), res);
}

void ProcessUnlockWrestlers(KQMultiplayer& bus, const std::string& type, MessageCursor payload,
                            QFResourceData& res) {
    NewCharacter(bus, type, std::move(payload), res);
}

// The shared body of the character-update replies: one update record or a list of them.
void UpdateCharacters(KQMultiplayer&, const std::string& type, MessageCursor payload, QFResourceData& res) {
    const Engine::Json::Value* item = payload.Current();
    if (!item) {
        return;
    }
    // "0" (or 0) says that nothing changed.
    if ((item->is_string() && item->as_string() == "0") || (item->is_int64() && item->as_int64() == 0)) {
        return;
    }
    std::vector<JObject> updates;
    if (item->is_object()) {
        updates.push_back(item->as_object());
    } else if (item->is_array()) {
        for (const auto& element : item->as_array()) {
            if (!element.is_object()) {
                Malformed(type, item);
                return;
            }
            updates.push_back(element.as_object());
        }
    } else {
        Malformed(type, item);
        return;
    }
    // The match road's character updates re-send the PVP defence when a defender changed.
    if (item->is_object()) {
        Economy::ProcessUpdateWrestlersAndPVP(updates.front());
    } else {
        Economy::ProcessUpdateWrestlersAndPVP(item->as_array(), false);
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
        analytics && type == OrvCore::MessageTypeText(KQMPMessageType::UPDATE_WRESTLER)) {
        analytics->TrackLeanPlumTotalTalent(true);
    }
}

void ProcessUpdateWrestlers(KQMultiplayer& bus, const std::string& type, MessageCursor payload,
                            QFResourceData& res) {
    UpdateCharacters(bus, type, std::move(payload), res);
}

void ProcessAssignMovesWrestlers(KQMultiplayer& bus, const std::string& type, MessageCursor payload,
                                 QFResourceData& res) {
    UpdateCharacters(bus, type, std::move(payload), res);
}

void ProcessUpdateTrainers(KQMultiplayer& bus, const std::string& type, MessageCursor payload,
                           QFResourceData& res) {
    UpdateCharacters(bus, type, std::move(payload), res);
}

// A heal's records: one (HEAL_WRESTLER) or a list (HEAL_WRESTLER_BATCH) of owned characters with
// the HP the server set. A record of a character the player does not own, or none at all, is an
// error and changes nothing.
void HealedCharacters(KQMultiplayer&, const std::string& type, MessageCursor payload, QFResourceData& res) {
    const Engine::Json::Value* item = payload.Current();
    const bool single = type == OrvCore::MessageTypeText(KQMPMessageType::HEAL_WRESTLER);
    if (!item || (single ? !item->is_object() : !item->is_array())) {
        Malformed(type, item);
        return;
    }
    const Engine::Json::Array records = single ? Engine::Json::Array{*item} : item->as_array();
    for (const auto& record : records) {
        const auto* id = record.is_object() ? record.as_object().if_contains("ID") : nullptr;
        if (!id || !id->is_string() || !res.GetCharacter(std::string_view(id->as_string()))) {
            Engine::Debug::LogError("message " + type + " heals no owned character, nothing changed: " +
                                    Engine::Json::ToText(record).substr(0, 200));
            return;
        }
    }
    if (single) {
        Economy::ProcessUpdateWrestlersAndPVP(item->as_object());
    } else {
        Economy::ProcessUpdateWrestlersAndPVP(records, false);
    }
}

// The levelled character's whole record; one the player does not own changes nothing.
void ProcessLevelUpWrestlers(KQMultiplayer& bus, const std::string& type, MessageCursor payload,
                             QFResourceData& res) {
    const Engine::Json::Value* item = payload.Current();
    if (!item || !item->is_object()) {
        Malformed(type, item);
        return;
    }
    const auto* id = item->as_object().if_contains("ID");
    if (!id || !id->is_string() || !res.GetCharacter(std::string_view(id->as_string()))) {
        Engine::Debug::LogError("message " + type + " names a character the player does not own, nothing changed: " +
                                Engine::Json::ToText(*item).substr(0, 200));
        return;
    }
    const std::string characterId(id->as_string());
    const int previousLevel = res.GetCharacter(characterId)->Level;
    Economy::ProcessUpdateWrestlersAndPVP(item->as_object());
    SaveChangedRacers(res);
    if (const auto facts = ProgressionFacts(item->as_object())) {
        QFAnalyticsManager::IfPresent()->TrackCharacterLevelup(*facts, TransactionIdOf(bus), previousLevel);
    }
}

void ProcessRemoveWrestlers(KQMultiplayer&, const std::string& type, MessageCursor payload,
                            QFResourceData& res) {
    const Engine::Json::Value* item = payload.Current();
    if (!item || !item->is_object()) {
        Malformed(type, item);
        return;
    }
    const JObject data = item->as_object();
    res.ProcessRemoveWrestler(data, TransactionAfter(payload));
}

// Applies a promotion; false when the record names no character row, so nothing could be applied.
bool ApplyPromotion(KQMultiplayer& bus, const Engine::Json::Object& record, QFResourceData& res) {
    // Read as the roster's records are, so that the parts it names by unique id are the player's.
    auto promoted = res.MakeCharacter(record);
    if (!promoted || !promoted->Form || promoted->SSGroupID.empty()) {
        return false;
    }
    const std::string group = promoted->SSGroupID;
    auto& list = res.Characters;
    const auto previous =
        std::find_if(list.begin(), list.end(), [&](const auto& c) { return c && c->SSGroupID == group; });
    // The server's copy holds the promoted character whether or not its group was owned here.
    if (previous != list.end()) {
        std::shared_ptr<CharacterItem> replaced = *previous;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c && c->SSGroupID == group; }),
                   list.end());
        SessionHooks::EnsureInstalled();
        if (Economy::queuePromotePresentation) {
            Economy::queuePromotePresentation(replaced);
        }
    }
    list.push_back(promoted);
    // The promoted row has a new id: the selection, the team slots and the PVP teams follow it.
    res.OverwritePlayerCharacters(promoted);
    res.CharacterChanged(promoted.get());
    if (const auto facts = ProgressionFacts(record)) {
        QFAnalyticsManager::IfPresent()->TrackCharacterPromote(*facts, TransactionIdOf(bus));
    }
    bus.onEvoWrestler.Invoke(promoted);
    if (PlayerInfoScript::HasInstance() && &PlayerInfoScript::Instance()->SaveData.ResourceData == &res) {
        QFMultiplayerData& teams = PlayerInfoScript::Instance()->SaveData.MultiplayerData;
        teams.UpdateTeams(res.Characters, false);
        teams.UpdatePvPData(std::vector<std::shared_ptr<CharacterItem>>{promoted});
    }
    SessionHooks::EnsureInstalled();
    if (Economy::refreshFeudPlayerRoster) {
        Economy::refreshFeudPlayerRoster();
    }
    SaveChangedRacers(res);
    return true;
}

void ProcessEvoWrestler(KQMultiplayer& bus, const std::string& type, MessageCursor payload,
                        QFResourceData& res) {
    const Engine::Json::Value* item = payload.Current();
    bool applied = false;
    if (item && item->is_object()) {
        try {
            applied = ApplyPromotion(bus, item->as_object(), res);
        } catch (const std::exception& e) {
            Engine::Debug::LogError("message " + type + ": " + e.what());
        }
    }
    if (!applied) {
        Engine::Debug::LogWarning("Failed to receive Evo/Awakened Wrestler Information");
        Malformed(type, item);
    }
    // The marketing attributes follow the roster, whatever came of the promotion.
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackLeanPlumTotalTalent(false);
        analytics->TrackLeanPlumCharacterCount(true);
    }
}

void Acknowledged(KQMultiplayer&, const std::string&, MessageCursor, QFResourceData&) {}

// A conversion the server made; its balances came before it in the inventory update, so only the
// report is left.
void ConvertedCurrency(KQMultiplayer&, const std::string&, MessageCursor payload, QFResourceData&) {
    std::vector<std::string> items;
    for (int i = 0; i < 3 && !payload.AtEnd(); ++i) {
        const Engine::Json::Value* item = payload.Current();
        items.push_back(item->is_string() ? std::string(item->as_string()) : std::string());
        payload.MoveNext();
    }
    SessionHooks::EnsureInstalled();
    if (Economy::conversionCompleted) {
        Economy::conversionCompleted(items);
    }
}

} // namespace

void RegisterEconomyHandlers(KQMultiplayer& bus) {
    using T = KQMPMessageType;
    // ProcessGetAllCurrency
    Add(bus, {T::GET_ALL_CURRENCY}, &ReplaceAllBalances);
    // ProcessAddCurrency, ProcessSetCurrency, ProcessGetCurrency and ProcessGetAllCurrencyRegenTimers (the
    // latter answers GET_CURRENCY_REGEN_TIMERS with balances)
    Add(bus, {T::ADD_CURRENCY, T::SET_CURRENCY, T::GET_CURRENCY, T::GET_CURRENCY_REGEN_TIMERS}, &SetBalances);
    // ProcessGetCurrencyRegenTimers (it answers GET_ALL_CURRENCY_REGEN_TIMERS with times)
    Add(bus, {T::GET_ALL_CURRENCY_REGEN_TIMERS}, &StoreRegenTimers);
    // ProcessAddPosters, ProcessGetPosters, ProcessGetAllPosters
    Add(bus, {T::ADD_POSTERS, T::GET_POSTERS, T::GET_ALL_POSTERS}, &SetPosters);
    // ProcessUpdateInventoryPartial, ProcessUpdateInventoryFull
    Add(bus, {T::INVENTORY_UPDATE_PARTIAL, T::INVENTORY_UPDATE_FULL}, &InventoryUpdate);
    // ProcessUpdateHealthPackTimestamp
    Add(bus, {T::UPDATE_HEALTHPACK_TIMESTAMP}, &HealthPackTime);
    // ProcessGetXP
    Add(bus, {T::GET_XP}, &RankXP);
    Add(bus, {T::GET_ALL_WRESTLERS}, &ProcessGetAllWrestlers);
    Add(bus, {T::GET_OWNED_WEAPONS, T::WEAPONS_MAX_LEVEL_ALL}, &OwnedWeapons);
    Add(bus, {T::RECRUIT_WRESTLER}, &ProcessRecuitWrestlers);
    Add(bus, {T::UNLOCK_WRESTLER}, &ProcessUnlockWrestlers);
    Add(bus, {T::UPDATE_WRESTLER}, &ProcessUpdateWrestlers);
    Add(bus, {T::ASSIGN_MOVES}, &ProcessAssignMovesWrestlers);
    Add(bus, {T::UPDATE_TRAINERS}, &ProcessUpdateTrainers);
    Add(bus, {T::LEVEL_UP_WRESTLER}, &ProcessLevelUpWrestlers);
    Add(bus, {T::REMOVE_WRESTLER}, &ProcessRemoveWrestlers);
    Add(bus, {T::EVO_WRESTLER}, &ProcessEvoWrestler);
    // CREATE_WEAPON has no handler: the server sends the owned list and balances with it.
    // ProcessHealWrestlers, ProcessHealWrestlersBatch
    Add(bus, {T::HEAL_WRESTLER, T::HEAL_WRESTLER_BATCH}, &HealedCharacters);
    // Replies whose effects belong to screens and features not built yet: a refusal is logged.
    // ProcessConvertCurrency
    Add(bus, {T::CONVERT_CURRENCY}, &ConvertedCurrency);
    // ProcessPurchaseItem, ProcessStoreOffersState, ProcessResetOffersState, ProcessCurrencyCraft
    Add(bus,
        {T::PURCHASE_ITEM, T::STORE_OFFER_STATE, T::RESET_OFFER_STATE,
         T::CURRENCY_CRAFT},
        &Acknowledged);
}
