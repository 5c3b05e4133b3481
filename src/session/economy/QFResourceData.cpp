/*
 * Keeps what the player owns (currency balances, posters, skins, parts and characters) and moves
 * it to the amounts the server states. ProcessUpdateInventory turns absolute amounts into
 * differences and passes them to the local add and consume methods, which store the new balance
 * before they refresh badges, report to analytics and call hooks. Full lists from the server
 * replace the parts and characters held, after which team slots and the selected character are
 * matched to the new objects. Parts have to be loaded before characters, because a character
 * record finds its parts by unique id in the parts already held. The selected character and the
 * team slots live in the shared PlayerInfoScript, and steps that need it are skipped while there
 * is none.
 */
#include "session/economy/QFResourceData.h"
#include "session/economy/SelectedCharacterRow.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "battle/model/GameStateData.h"
#include "characters/CharacterItem.h"
#include "characters/model/CharacterJourney.h"
#include "characters/sorting/WrestlerComparer.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "core/data/MiscParams.h"
#include "crew/boosts/BoostEventCalendar.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/ItemDataStrings.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyValues.h"
#include "session/economy/WeaponMessages.h"
#include "session/player/QFPlayerData.h"
#include "ui/popups/ToastController.h"

namespace {

using Engine::Json::Array;
using JObject = Engine::Json::Object;

// The name key of a skin's look, as the analytics report it; the skin's ID without a look.
std::string SkinNameKey(const SkinData& skin) {
    const SkinVisualData* look = skin.FindSkinVisual();
    return look && look->SkinNameUnlocalized() ? *look->SkinNameUnlocalized() : skin.ID();
}

// Null stands both for a table that is not loaded and for an id without a row, so callers have to
// test the result before reading from it.
const CurrencyData* CurrencyRow(std::string_view id) {
    return CurrencyDataManager::HasInstance() ? CurrencyDataManager::Instance().GetData(id, true) : nullptr;
}

// An id without a currency row belongs to no category. Its balance still moves through the add and
// consume methods, but the steps chosen by category (toast, promotion check, roster refresh) pass
// it by.
bool IsCategory(std::string_view id, std::initializer_list<CurrencyCategoryEnum> categories) {
    const CurrencyData* row = CurrencyRow(id);
    return row &&
           std::find(categories.begin(), categories.end(), row->CurrencyCategory()) != categories.end();
}

// Epoch seconds from the server clock helper. The refill timers below subtract their 32-bit stamps
// from this in 64 bits, so a stamp ahead of the clock gives a negative elapsed time instead of
// wrapping.
long long NowSeconds() {
    return OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
}

// The journey line of a balance that moved; capacities held beside the balances are no balances.
void LogBalance(std::string_view id, int balance) {
    // Capacities share the balance map, stored under the currency id plus this suffix, which is
    // also how GetCurrencyCapacity finds them. The size test comes first so that the start
    // position of substr cannot wrap below zero for an id shorter than the suffix.
    const std::string_view suffix = QFResourceData::CAPACITY_SUFFIX;
    if (id.size() >= suffix.size() && id.substr(id.size() - suffix.size()) == suffix) {
        return;
    }
    Engine::Journey::Log("balance changed " + std::string(id) + " " + std::to_string(balance));
}

// The change is signed and the balance is the one after it. A change of 0, such as an add to a
// balance already at the int maximum, writes no journey line but is still passed to analytics.
void ReportCurrency(std::string_view id, int change, int balance, const QFTransaction& transaction) {
    if (change != 0) {
        LogBalance(id, balance);
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackCurrencyTransaction(std::string(id), change, balance, transaction);
    }
}

// The quantity is signed, negative for something that leaves, and the balance is what remains
// afterwards: a new skin is reported as 1 and 1, a removed one as -1 and 0.
void ReportItem(const std::string& id, const std::string& name, int quantity, int balance,
                const QFTransaction& transaction) {
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackGameTransaction(id, name, quantity, balance, {}, transaction);
    }
}

// A character that joined the roster: its recruit, the roster's size and the marketing attributes.
void ReportRecruit(const CharacterItem& character, std::size_t owned, const QFTransaction& transaction) {
    // Callers add the character to the roster first, so that the owned count passed in already
    // includes it.
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics) {
        return;
    }
    analytics->TrackWrestlerRecruitGameTransaction(character.ID, character.Name(), 1, transaction, {});
    if (character.Form) {
        analytics->TrackLeanPlumLastRecruite(Engine::EnumToString(character.Form->GetCharacterClass()),
                                             character.Form->Rarity());
    }
    analytics->SetProperty("characters_owned", static_cast<int>(owned));
    analytics->SetUserAttributeForLeanplumSS();
}

// The one place that looks up the player's holder. A null result means the step that needs the
// holder is skipped by the code below, not that the operation fails.
PlayerInfoScript* Holder() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
}

GameStateData* StateData() {
    PlayerInfoScript* holder = Holder();
    return holder ? &holder->StateData : nullptr;
}

// Points into the saved progression itself, so an append through this pointer changes the save
// data directly.
std::vector<std::string>* CollectedItems() {
    PlayerInfoScript* holder = Holder();
    return holder ? &holder->SaveData.PVEProgressionData.AlreadyCollectedItems : nullptr;
}

} // namespace

QFResourceData::QFResourceData() = default;
QFResourceData::~QFResourceData() = default;
QFResourceData::QFResourceData(QFResourceData&&) noexcept = default;
QFResourceData& QFResourceData::operator=(QFResourceData&&) noexcept = default;

// ---- saved section ---------------------------------------------------------------------------------

bool QFResourceData::LoadFromDict(const JObject& dict) {
    // The sort list is checked before a single member is written, so a false result leaves this
    // object as it was.
    const auto* sorts = dict.if_contains("WrestlerSorts");
    if (!sorts || !sorts->is_array()) {
        Engine::Debug::LogError("ResourceData has no WrestlerSorts");
        return false;
    }
    // The whole section is kept because SaveToDict starts from this copy: keys that nothing here
    // reads are written back unchanged.
    section_ = dict;
    const auto* space = dict.if_contains("PosterInventorySpace");
    // Falls back to 5 both when the key is absent and when its value cannot be read as a 32-bit
    // integer.
    PosterInventorySpace = space ? Economy::ToInt32(*space).value_or(5) : 5;
    // Reset first, so that a missing or refused value leaves 0, which GetTimeToRefillHealthPack
    // reads as no timer running. The accepted range is that of the 32-bit member: 4294967295 is
    // taken, while -1 and 4294967296 are logged and leave 0.
    HealthPackLastUpdated = 0;
    if (const auto* time = dict.if_contains("HealthPackLastUpdated"); time) {
        const auto value = Economy::ToInt64(*time);
        if (value && *value >= 0 && *value <= UINT32_MAX) {
            HealthPackLastUpdated = std::uint32_t(*value);
        } else {
            Engine::Debug::LogWarning("ResourceData: HealthPackLastUpdated is not a time: " +
                                      Engine::Json::ToText(*time));
        }
    }
    // Without a Skins array the skins already held stay as they are; an empty array, by contrast,
    // clears them.
    if (const auto* skins = dict.if_contains("Skins"); skins && skins->is_array()) {
        DeserializeSkins(skins->as_array());
    }
    DeserializeCharacterSorts(sorts->as_array());
    return true;
}

// Replaces both skin lists. Entries that are not objects or have no string ID are dropped, ids the
// table knows become row pointers, and the rest are kept as plain ids for SaveToDict.
void QFResourceData::DeserializeSkins(const Array& skinsArray) {
    Skins.clear();
    unknownSkinIds_.clear();
    for (const auto& element : skinsArray) {
        const auto* id = element.is_object() ? element.as_object().if_contains("ID") : nullptr;
        if (!id || !id->is_string()) {
            continue;
        }
        SkinData* skin = SkinDataManager::HasInstance()
                             ? SkinDataManager::Instance().GetData(id->as_string(), true)
                             : nullptr;
        if (skin) {
            Skins.push_back(skin);
        } else {
            // An owned skin the tables do not know yet stays owned: it is written back as read.
            unknownSkinIds_.emplace_back(id->as_string());
        }
    }
    // Runs here and again in DeserializeCharacters, so it makes no difference whether the skins or
    // the characters are loaded first.
    AdoptCharacterSkins();
}

// Adds the skins that owned characters list as acquired but the skin list lacks; it removes none.
// Duplicates are found by comparing pointers, which works because Skins holds the rows the table
// hands out rather than copies.
void QFResourceData::AdoptCharacterSkins() {
    if (!SkinDataManager::HasInstance()) {
        return;
    }
    for (const auto& character : Characters) {
        if (!character) {
            continue;
        }
        for (const std::string& id : character->acquiredSkinIDs) {
            SkinData* skin = SkinDataManager::Instance().GetData(id, true);
            if (skin && std::find(Skins.begin(), Skins.end(), skin) == Skins.end()) {
                Skins.push_back(skin);
            }
        }
    }
}

void QFResourceData::DeserializeCharacterSorts(const Array& sortArray) {
    CharacterSorts.clear();
    for (std::size_t i = 0; i < sortArray.size(); ++i) {
        // A criterion that names no sort type is dropped alone: the others still sort.
        std::string error = "not an object";
        // The preset error text survives for an element that is no object, because FromSaved is
        // not called for it; for an object, FromSaved is given the same string to fill in its own
        // reason.
        std::optional<SortEntry> entry =
            sortArray[i].is_object() ? SortEntry::FromSaved(sortArray[i].as_object(), &error) : std::nullopt;
        if (entry) {
            CharacterSorts.push_back(std::move(*entry));
        } else {
            Engine::Debug::LogError("DATA ERROR: saved WrestlerSorts entry " + std::to_string(i) +
                                    " dropped: " + error);
        }
    }
}

// Starts from the section as it was loaded and overwrites the three keys written below. A member
// that is to be saved needs its own line here, otherwise the loaded value goes out again.
JObject QFResourceData::SaveToDict() const {
    JObject out = section_;
    out["HealthPackLastUpdated"] = HealthPackLastUpdated;
    Array sorts;
    for (const SortEntry& sort : CharacterSorts) {
        sorts.emplace_back(sort.SaveToDict());
    }
    out["WrestlerSorts"] = std::move(sorts);
    Array skins;
    for (const SkinData* skin : Skins) {
        JObject entry;
        entry["ID"] = skin->ID();
        skins.emplace_back(std::move(entry));
    }
    // The unknown ids follow the known ones, so the order of the saved list can differ from the
    // one read. Nothing here reads meaning into that order.
    for (const std::string& id : unknownSkinIds_) {
        JObject entry;
        entry["ID"] = id;
        skins.emplace_back(std::move(entry));
    }
    // The characters and posters are the server's: the document carries neither.
    out["Skins"] = std::move(skins);
    return out;
}

// ---- balances and caps ------------------------------------------------------------------------------

void QFResourceData::SetCurrencyInventory(std::unordered_map<std::string, int> inventory) {
    // Every balance that differs from the one held (a missing one reads 0), in id order.
    std::map<std::string, int> changed;
    // The differences have to be gathered before the new map is moved in, because that move
    // discards the old balances. Held A 5 and B 3 against a new A 5 and C 2 gives C 2 from this
    // pass and B 0 from the next one.
    for (const auto& [id, amount] : inventory) {
        const auto held = _currencyInventory.find(id);
        if (amount != (held == _currencyInventory.end() ? 0 : held->second)) {
            changed.emplace(id, amount);
        }
    }
    // Finds balances that dropped out of the new map. One that was already 0 is left out, since an
    // absent entry reads as 0 as well.
    for (const auto& [id, amount] : _currencyInventory) {
        if (amount != 0 && !inventory.count(id)) {
            changed.emplace(id, 0);
        }
    }
    // A wholesale replacement: the moved balances get a journey line and the stack counts are
    // refreshed, but no toast is shown, no transaction is reported and onCurrencyChanged is not
    // called. The methods that end in Local do those things.
    _currencyInventory = std::move(inventory);
    for (const auto& [id, amount] : changed) {
        LogBalance(id, amount);
    }
    UpdateInventoryRelatedStackCounts();
}

int QFResourceData::GetCurrencyAmount(std::string_view currencyName) const {
    // A currency without an entry returns 0 before the boost is looked up. With a boost of 2
    // running, an entry of 0 therefore reads 2 while no entry reads 0. The boost exists in the
    // returned figure alone; the stored balance, which the local changes work on, does not contain
    // it.
    auto it = _currencyInventory.find(std::string(currencyName));
    if (it == _currencyInventory.end()) {
        return 0;
    }
    // An owned-currency boost of the event calendar counts as held while it runs; without the
    // calendar feature there is none.
    int boost = 0;
    if (const EventCalendar* calendar = PlayerEventCalendar()) {
        boost = BoostEventCalendar::GetActiveBoostAbsolute(*calendar, BuffData::BuffEffectType::CurrencyOwned,
                                                           std::nullopt, std::string(currencyName));
    }
    return it->second + boost;
}

// Returns -1 when no capacity is stored, which keeps an uncapped currency apart from one whose
// capacity is 0.
int QFResourceData::GetCurrencyCapacity(std::string_view currencyID) const {
    auto it = _currencyInventory.find(std::string(currencyID) + CAPACITY_SUFFIX);
    return it == _currencyInventory.end() ? -1 : it->second;
}

// The test for a capacity of at least 0 keeps an uncapped currency from counting as full: without
// it, a balance of 0 would exceed the -1 that means no cap. A running boost counts towards the
// amount compared.
bool QFResourceData::IsCurrencyAtCapacity(std::string_view currencyID) const {
    const int capacity = GetCurrencyCapacity(currencyID);
    return capacity >= 0 && GetCurrencyAmount(currencyID) >= capacity;
}

// An empty cost list is affordable. Each entry is compared with the whole balance, running boosts
// included; the two overloads below work the same way on their own cost types.
bool QFResourceData::CanAfford(const std::vector<CurrencyAmount>& costs) const {
    return std::all_of(costs.begin(), costs.end(),
                       [this](const CurrencyAmount& c) { return GetCurrencyAmount(c.itemID) >= c.amount; });
}

bool QFResourceData::CanAfford(const std::vector<ItemDataStrings>& costs) const {
    return std::all_of(costs.begin(), costs.end(), [this](const ItemDataStrings& c) {
        return GetCurrencyAmount(c.CurrencyID()) >= c.CurrencyAmount();
    });
}

bool QFResourceData::CanAfford(const CurrencyAmountMap& costs) const {
    return std::all_of(costs.begin(), costs.end(),
                       [this](const auto& c) { return GetCurrencyAmount(c.first) >= c.second; });
}

// Sums the stored entries, so boosts are not included. The sum runs in 64 bits because two large
// balances, say 2000000000 each, would already overflow an int; Clamp32 then brings it back into
// range.
int QFResourceData::GetGachaTokenCount() const {
    long long sum = 0;
    for (const auto& [id, amount] : _currencyInventory) {
        if (IsCategory(id, {CurrencyCategoryEnum::GachaToken})) {
            sum += amount;
        }
    }
    return Economy::Clamp32(sum);
}

// Counts bag tokens that the isGrabBagCurrency hook accepts, walking the currencies held. The hook
// is installed on demand, hence the EnsureInstalled call before it is read; without a hook the
// result is 0. This is the figure behind the inventory badge, whereas GetTotalInventoryStackCount
// walks the list of current grab bag currencies.
int QFResourceData::GetTotalInventoryStackCount_r12() const {
    SessionHooks::EnsureInstalled();
    long long sum = 0;
    for (const auto& [id, amount] : _currencyInventory) {
        if (IsCategory(id, {CurrencyCategoryEnum::BagToken}) && isGrabBagCurrency && isGrabBagCurrency(id)) {
            sum += amount;
        }
    }
    return Economy::Clamp32(sum);
}

// Adds up the pulls the hook reports per event. An empty eventId takes in the pulls of every
// event, a given one just its own, and without the hook the answer is 0.
int QFResourceData::GetActiveGachaTokenCount(std::string_view eventId) const {
    SessionHooks::EnsureInstalled();
    if (!currentGachaEventPulls) {
        return 0;
    }
    long long sum = 0;
    for (const auto& [id, pulls] : currentGachaEventPulls()) {
        if (eventId.empty() || id == eventId) {
            sum += pulls;
        }
    }
    return Economy::Clamp32(sum);
}

// Walks the currencies the hook names as current and reads each through GetCurrencyAmount, so
// running boosts are included here, unlike in the variant that sums the stored entries.
int QFResourceData::GetTotalInventoryStackCount() const {
    SessionHooks::EnsureInstalled();
    if (!currentGrabBagCurrencies) {
        return 0;
    }
    // An id can be named more than once by the hook. The list of ids seen makes it count once: a
    // balance of 3 under an id named twice adds 3, not 6.
    std::vector<std::string> seen;
    long long sum = 0;
    for (const std::string& id : currentGrabBagCurrencies()) {
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
            continue;
        }
        seen.push_back(id);
        if (IsCategory(id, {CurrencyCategoryEnum::BagToken})) {
            sum += GetCurrencyAmount(id);
        }
    }
    return Economy::Clamp32(sum);
}

// The stack counts are shared by the whole game, so they are set just for the section that sits
// inside the holder, recognised by its address. Another QFResourceData object can change its
// balances without disturbing the badges. A feature that is still locked keeps the count it had;
// it is not set to 0.
void QFResourceData::UpdateInventoryRelatedStackCounts() {
    PlayerInfoScript* holder = Holder();
    if (!holder || &holder->SaveData.ResourceData != this || !holder->SaveData.PlayerData) {
        return;
    }
    if (holder->SaveData.PlayerData->IsFeatureUnlocked(MenuType::Inventory)) {
        StackCountManager::Instance().Set(StackCountType::Stack_Inventory, GetTotalInventoryStackCount_r12());
    }
    if (holder->SaveData.PlayerData->IsFeatureUnlocked(MenuType::Gacha)) {
        StackCountManager::Instance().Set(StackCountType::Stack_Loot, GetActiveGachaTokenCount());
    }
}

int QFResourceData::GetXPValueOfAllXPCurrencies() const {
    if (!GantrekXPCurrencyValuesDataManager::HasInstance()) {
        return 0;
    }
    // Wraps as the 32-bit sum would.
    unsigned int sum = 0;
    // The factors are made unsigned because signed overflow is undefined in C++, while unsigned
    // arithmetic wraps. In the ordinary case 3 units worth 100 and 2 units worth 500 give 1300. A
    // currency without an entry adds 0.
    for (const GantrekXPCurrencyValues* row : GantrekXPCurrencyValuesDataManager::Instance().GetDatabase()) {
        sum += static_cast<unsigned int>(GetCurrencyAmount(row->CurrencyID)) *
               static_cast<unsigned int>(row->XPValue);
    }
    return static_cast<int>(sum);
}

// ---- local changes --------------------------------------------------------------------------------

void QFResourceData::SetCurrencyToInventoryLocal(std::string_view currencyName, int amount,
                                                 const QFTransaction& transaction) {
    // Takes the absolute amount and turns it into a difference, so that the add and consume
    // methods do the reporting and the badges. Held 10 and told 25 adds 15, told 4 consumes 6,
    // told 10 does nothing at all. A negative amount is treated as 0.
    const int target = std::max(0, amount);
    auto it = _currencyInventory.find(std::string(currencyName));
    if (it != _currencyInventory.end()) {
        // Computed in 64 bits because SetCurrencyInventory stores amounts as they come, so a
        // negative one may be held, and the int maximum less a negative balance does not fit an
        // int.
        const long long d = static_cast<long long>(target) - it->second;
        if (d > 0) {
            AddCurrencyToInventoryLocal(currencyName, Economy::Clamp32(d), transaction);
        } else if (d < 0) {
            ConsumeCurrencyFromInventoryLocal(currencyName, Economy::Clamp32(-d), transaction);
        }
        return;
    }
    // No entry is made for nothing.
    if (amount >= 1) {
        AddCurrencyToInventoryLocal(currencyName, target, transaction);
    }
}

// Here the delta is an amount to add, and 0 or less is ignored; lowering a balance goes through
// ConsumeCurrencyFromInventoryLocal. The order below matters: the balance is stored first, so that
// the badge counts, the promotion check and the hook see the new value.
void QFResourceData::AddCurrencyToInventoryLocal(std::string_view currencyName, int delta,
                                                 const QFTransaction& transaction) {
    if (delta <= 0) {
        return;
    }
    // Creates an entry of 0 for a currency not held before, so the rest of the method need not
    // tell the two cases apart.
    auto [it, inserted] = _currencyInventory.try_emplace(std::string(currencyName), 0);
    const int before = it->second;
    // Near the upper limit the stored balance can rise by less than the delta: 5 below the int
    // maximum, an add of 10 stores the maximum. The report and the hook are given balance minus
    // before, which is 5 in that case.
    it->second = Economy::Clamp32(static_cast<long long>(it->second) + delta);
    // Copied out because the calls below can reach other code that touches the map, and an
    // insertion there may rehash it and invalidate the iterator.
    const int balance = it->second;
    UpdateInventoryRelatedStackCounts();
    if (IsCategory(currencyName, {CurrencyCategoryEnum::GachaToken, CurrencyCategoryEnum::BagToken,
                                  CurrencyCategoryEnum::Consumable})) {
        OrvCore::ToastController::ShowItemReceived();
    }
    if (IsCategory(currencyName, {CurrencyCategoryEnum::CharacterShard})) {
        if (PlayerInfoScript* holder = Holder(); holder && holder->SaveData.PlayerData) {
            // The row cannot be null at this point, since IsCategory has just found it and matched
            // its category.
            holder->SaveData.PlayerData->CheckForGantrekActivatePromote(CurrencyRow(currencyName), false);
        }
    }
    if (IsCategory(currencyName,
                   {CurrencyCategoryEnum::AbilityToken, CurrencyCategoryEnum::CharacterShard})) {
        // Only marks the roster badge as stale. The recount walks the whole roster and the
        // character groups, so ProcessUpdateInventory does it once at the end of its batch. A
        // caller that adds currency directly and needs the badge current has to call
        // UpdateHangerStackCount itself.
        bHangerRefresh = true;
    }
    ReportCurrency(currencyName, balance - before, balance, transaction);
    // Called last, when the balance, the flag and the report are settled, and skipped when
    // clamping left the balance where it was.
    if (onCurrencyChanged && balance != before) {
        onCurrencyChanged(std::string(currencyName), balance - before);
    }
}

void QFResourceData::ConsumeCurrencyFromInventoryLocal(std::string_view currencyName, int delta,
                                                       const QFTransaction& transaction) {
    // The delta is the amount to take, as a positive number; 0 or less is ignored.
    if (delta <= 0) {
        return;
    }
    auto it = _currencyInventory.find(std::string(currencyName));
    // With no entry there is no balance to move, so this path creates none and reports no
    // transaction; it logs, refreshes the counts and tells the hook.
    if (it == _currencyInventory.end()) {
        Engine::Debug::LogError(
            Engine::Format("Currency {0} is not in the Currency Inventory!", currencyName));
        UpdateInventoryRelatedStackCounts();
        // The spend still counts towards the currency's achievements, as a present one's does.
        if (onCurrencyChanged) {
            onCurrencyChanged(std::string(currencyName), -delta);
        }
        return;
    }
    // A consume of more than the balance leaves 0, and the report says what really went.
    const int before = it->second;
    // Held 3 with a consume of 5 stores 0, and the change reported below is -3, not -5.
    it->second = std::max(0, it->second - delta);
    const int balance = it->second;
    if (IsCategory(currencyName,
                   {CurrencyCategoryEnum::AbilityToken, CurrencyCategoryEnum::CharacterShard})) {
        bHangerRefresh = true;
    }
    UpdateInventoryRelatedStackCounts();
    ReportCurrency(currencyName, balance - before, balance, transaction);
    if (onCurrencyChanged && balance != before) {
        onCurrencyChanged(std::string(currencyName), balance - before);
    }
}

void QFResourceData::AddHealthPackLocal(int count, const QFTransaction& transaction) {
    AddCurrencyToInventoryLocal("HealthPack", count, transaction);
}

void QFResourceData::AddWrestlerInventorySlotsLocal(int count, const QFTransaction& transaction) {
    if (count > 0) {
        AddCurrencyToInventoryLocal("WrestlerInventorySlot", count, transaction);
    }
}

void QFResourceData::AddRewardInventoryItemLocal(const RewardEntry& entry, const QFTransaction& transaction,
                                                 bool addToCollectedList) {
    // Sends a reward to the method for its type. Health packs, inventory slots and other
    // currencies end up as balances, but rank XP belongs to the player section and makes no
    // balance entry. For a skin the amount is not used, because a skin is either owned or not. A
    // reward without an item grants nothing.
    const InventoryItem* item = entry.ItemRewarded.get();
    if (item && item->ItemType == InventoryItemType::Poster && item->Poster) {
        AddPosterLocal(item->Poster, entry.Amount, transaction);
    } else if (item && item->ItemType == InventoryItemType::Currency && item->Currency) {
        const std::string& id = item->Currency->ID();
        if (id == "HealthPack") {
            AddHealthPackLocal(entry.Amount, transaction);
        } else if (id == "WrestlerInventorySlot") {
            AddWrestlerInventorySlotsLocal(entry.Amount, transaction);
        } else if (id == "PlayerRankXP") {
            if (PlayerInfoScript* holder = Holder(); holder && holder->SaveData.PlayerData) {
                holder->SaveData.PlayerData->AddPlayerRankXP(entry.Amount, transaction);
            }
        } else {
            AddCurrencyToInventoryLocal(id, entry.Amount, transaction);
        }
    } else if (item && item->ItemType == InventoryItemType::Skin && item->Skin) {
        AddSkinsLocal({item->Skin}, transaction);
    }
    if (addToCollectedList) {
        AddInventoryItemToCollectedList(entry);
    }
}

// The pointer leads into the Posters vector and holds until that vector grows or shrinks, so it
// must not be kept across an insertion. Null means the poster has no entry, which is not the same
// as a count of 0.
std::pair<PosterData*, int>* QFResourceData::PosterEntry(const PosterData* poster) {
    auto it =
        std::find_if(Posters.begin(), Posters.end(), [poster](const auto& e) { return e.first == poster; });
    return it == Posters.end() ? nullptr : &*it;
}

// Sets the count and nothing else: no toast, report or badge follows. DeserializePosters relies on
// that while it fills the list.
void QFResourceData::SetPosterCount(PosterData* poster, int count) {
    if (auto* entry = PosterEntry(poster)) {
        entry->second = count;
    } else {
        Posters.emplace_back(poster, count);
    }
}

void QFResourceData::AddPosterLocal(PosterData* poster, int num, const QFTransaction& transaction) {
    if (!poster) {
        return;
    }
    auto* entry = PosterEntry(poster);
    const bool isNew = entry == nullptr;
    if (entry) {
        entry->second = Economy::Clamp32(static_cast<long long>(entry->second) + num);
    } else {
        Posters.emplace_back(poster, num);
        // Taken again after the insertion, because emplace_back may have moved the vector's
        // storage.
        entry = &Posters.back();
    }
    // Runs after the count is stored, so the check meets a list that already contains the poster.
    if (poster->CharacterToRecruit) {
        if (PlayerInfoScript* holder = Holder(); holder && holder->SaveData.PlayerData) {
            holder->SaveData.PlayerData->CheckForGantrekActivateFromPoster(poster->CharacterToRecruit->ID(), false);
        }
    }
    if (num != 0) {
        OrvCore::ToastController::ShowItemReceived();
        ReportItem(poster->ID(), poster->Name, num, entry->second, transaction);
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->SetProperty("posters_balance", GetTotalPosterCount());
        }
    }
    if (isNew) {
        UpdateHangerStackCount();
    }
}

// All or nothing: held 2 with a removal of 3 logs a warning and leaves 2, unlike a currency
// consume, which would stop at 0. An entry that reaches 0 stays in the list, so code that walks
// Posters has to expect counts of 0.
void QFResourceData::RemovePosterLocal(PosterData* poster, int num, const QFTransaction& transaction) {
    if (!poster) {
        return;
    }
    auto* entry = PosterEntry(poster);
    if (!entry) {
        Engine::Debug::Log("do not have the poster " + poster->ID());
        return;
    }
    if (entry->second < num) {
        Engine::Debug::LogWarning("not enough poster " + poster->ID());
        return;
    }
    entry->second -= num;
    ReportItem(poster->ID(), poster->Name, -num, entry->second, transaction);
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->SetProperty("posters_balance", GetTotalPosterCount());
    }
    UpdateHangerStackCount();
}

void QFResourceData::SetPosterToInventory(std::string_view poster_id, int num,
                                          const QFTransaction& transaction) {
    PosterData* poster =
        PosterDataManager::HasInstance() ? PosterDataManager::Instance().GetData(poster_id, true) : nullptr;
    if (!poster) {
        return;
    }
    // The stated amount is absolute, as with currencies: held 4 and told 1 removes 3, held 4 and
    // told 6 adds 2. Going through the add and remove methods keeps the toast, the report and the
    // activation check. A poster the table lacks is ignored, and no entry is made for 0 or less.
    if (auto* entry = PosterEntry(poster)) {
        const int count = entry->second;
        if (num > count) {
            AddPosterLocal(poster, num - count, transaction);
        } else if (num < count) {
            RemovePosterLocal(poster, count - num, transaction);
        }
        return;
    }
    if (num >= 1) {
        AddPosterLocal(poster, num, transaction);
    }
}

void QFResourceData::AddSkinsLocal(const std::vector<SkinData*>& skins, const QFTransaction& transaction) {
    // The first skin decides which character the whole batch is recorded on, so a call is expected
    // to hold skins of one group. For the same reason a null first element drops the batch, while
    // a null further back is just skipped.
    if (skins.empty() || !skins.front()) {
        return;
    }
    std::shared_ptr<CharacterItem> character = GetCharacterBySSGroupID(skins.front()->SSGroupID);
    std::vector<std::string> acquired = character ? character->acquiredSkinIDs : std::vector<std::string>();
    std::vector<std::string> obtained;
    for (SkinData* skin : skins) {
        if (!skin) {
            continue;
        }
        // This test keeps Skins free of duplicates and limits the report to skins that are new to
        // the player.
        if (std::find(Skins.begin(), Skins.end(), skin) == Skins.end()) {
            Skins.push_back(skin);
            ReportItem(skin->ID(), SkinNameKey(*skin), 1, 1, transaction);
        }
        // Granted again or not, the skin is shown as new.
        obtained.push_back(skin->ID());
        if (character && std::find(acquired.begin(), acquired.end(), skin->ID()) == acquired.end()) {
            acquired.push_back(skin->ID());
        }
    }
    if (character) {
        character->acquiredSkinIDs = std::move(acquired);
    }
    // The hook is called after both the owned list and the character's list are complete, so a
    // listener that reads either sees the whole batch, not a half of it.
    for (const std::string& id : obtained) {
        if (onSkinObtained) {
            onSkinObtained(id);
        }
    }
    // Skins are part of the saved section, so the save follows the change at once.
    SaveState();
}

void QFResourceData::RemoveSkinsLocal(const std::vector<std::string>& skinIds,
                                      const QFTransaction& transaction) {
    if (skinIds.empty()) {
        return;
    }
    // As in AddSkinsLocal, the first entry decides which character's list is edited. When its id
    // has no table row, or the group is not owned, the skins still leave the owned list but no
    // character is touched.
    SkinData* first =
        SkinDataManager::HasInstance() ? SkinDataManager::Instance().GetData(skinIds.front(), true) : nullptr;
    std::shared_ptr<CharacterItem> character = first ? GetCharacterBySSGroupID(first->SSGroupID) : nullptr;
    std::vector<std::string> acquired = character ? character->acquiredSkinIDs : std::vector<std::string>();
    for (const std::string& id : skinIds) {
        auto it = std::find_if(Skins.begin(), Skins.end(), [&](const SkinData* s) { return s->ID() == id; });
        if (it != Skins.end()) {
            // Reported before the erase, because the erase invalidates the iterator the name is
            // read through.
            ReportItem(id, SkinNameKey(**it), -1, 0, transaction);
            Skins.erase(it);
        }
        // Done even when the owned list lacked the skin, so the character's list cannot keep an id
        // that was to go. AdoptCharacterSkins would otherwise bring that skin back at the next
        // load.
        acquired.erase(std::remove(acquired.begin(), acquired.end(), id), acquired.end());
    }
    if (character) {
        character->acquiredSkinIDs = std::move(acquired);
    }
    for (const std::string& id : skinIds) {
        if (onSkinRemoved) {
            onSkinRemoved(id);
        }
    }
    SaveState();
}

void QFResourceData::SaveState() const {
    if (PlayerInfoScript* holder = Holder()) {
        holder->SaveQF();
    }
}

// ---- the inventory update ---------------------------------------------------------------------------

void QFResourceData::ProcessUpdateInventory(const JObject& update, const QFTransaction& transaction) {
    // Clears a mark left by an earlier direct add or consume, so the recount at the end answers
    // for this update alone.
    bHangerRefresh = false;
    for (const auto& [categoryKey, itemsValue] : update) {
        const std::string_view category = categoryKey;
        if (!itemsValue.is_object()) {
            Engine::Debug::LogWarning("inventory update category " + std::string(category) + " is no object");
            continue;
        }
        for (const auto& [idKey, value] : itemsValue.as_object()) {
            const std::string id(idKey);
            int amount = 0;
            int quantity = 0;
            // A value is either a plain number or an array of amount, quantity and then data
            // objects. The array [5, 2, {..}, {..}] reads as amount 5 and quantity 2, with the
            // objects at index 2 and 3. A missing or unreadable number reads as 0.
            const Array* list = value.is_array() ? &value.as_array() : nullptr;
            if (list) {
                amount = list->empty() ? 0 : Economy::ToInt32((*list)[0]).value_or(0);
                quantity = list->size() < 2 ? 0 : Economy::ToInt32((*list)[1]).value_or(0);
            } else {
                amount = Economy::ToInt32(value).value_or(0);
            }
            if (category == "Currency") {
                SetCurrencyToInventoryLocal(id, amount, transaction);
            } else if (category == "Poster") {
                SetPosterToInventory(id, amount, transaction);
            } else if (category == "Skins") {
                if (SkinData* skin = SkinDataManager::HasInstance()
                                         ? SkinDataManager::Instance().GetData(id, true)
                                         : nullptr) {
                    AddSkinsLocal({skin}, transaction);
                } else {
                    Engine::Debug::LogError("inventory update names skin " + id + ", which the skin table lacks");
                }
            } else if (category == "Weapons") {
                // The table row serves the reported name alone, and the id stands in when there is
                // no row; the parts themselves are built from the records in the list.
                const WeaponData* row = WeaponDataManager::HasInstance()
                                            ? WeaponDataManager::Instance().GetData(id, true)
                                            : nullptr;
                ReportItem(id, row ? row->Name : id, quantity, 0, transaction);
                // Bounded by the list itself: the count the server sends never runs past its data.
                for (long long k = 2; k <= static_cast<long long>(quantity) + 1; ++k) {
                    const bool present =
                        list && std::size_t(k) < list->size() && (*list)[std::size_t(k)].is_object();
                    if (!present) {
                        Engine::Debug::LogError(Engine::Format(
                            "weapon inventory update does not include weapon data at index {0}: {1}", k,
                            Engine::Json::ToText(value)));
                        // Past the end of the list further indexes would fail the same way, so one
                        // log line is enough and the loop stops. An element inside the list that
                        // is no object costs itself alone, and the next one is tried.
                        if (!list || std::size_t(k) >= list->size()) {
                            break;
                        }
                        continue;
                    }
                    auto part = WeaponItem::Read((*list)[std::size_t(k)].as_object());
                    if (!part) {
                        continue;
                    }
                    auto it = std::find_if(Weapons.begin(), Weapons.end(),
                                           [&](const auto& e) { return e.first == part->UniqueID; });
                    // A part not held before is reported as activated. This has to come before the
                    // store below, because the pointer is moved from there.
                    if (it == Weapons.end()) {
                        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                            analytics->TrackUpgradeUpgradableEntity_Activate(
                                Economy::WeaponAnalyticsFacts(*part));
                        }
                    }
                    if (it != Weapons.end()) {
                        it->second = std::move(part);
                    } else {
                        // Reading the unique id beside the move works because emplace_back binds
                        // both arguments as references and the pair copies its first member before
                        // it takes over the second.
                        Weapons.emplace_back(part->UniqueID, std::move(part));
                    }
                }
            } else if (category == "Unknown") {
                Engine::Debug::Log("Item of Unknown Category: " + id);
            } else if (category == "None" && id.rfind("TP_Color_", 0) == 0) {
                // Has its own branch so that these ids pass quietly instead of reaching the
                // warning at the end of the chain.
                continue;
            } else if (category == "None" && id == "RankXP") {
                if (PlayerInfoScript* holder = Holder(); holder && holder->SaveData.PlayerData) {
                    QFPlayerData& player = *holder->SaveData.PlayerData;
                    // The old XP has to be recorded before the setter runs, since the setter
                    // overwrites the value it is read from.
                    player.PreMatchRankXP = Economy::Clamp32(player.RankXP);
                    // Through the setter, so that a rise in rank is noticed here too.
                    player.SetPlayerRankXP(amount, transaction);
                }
            } else if (category == "None" && id == "FactionXP") {
                // Faction XP is reported but not stored in this section: no balance changes.
                ReportItem(id, id, quantity, amount, transaction);
            } else {
                Engine::Debug::LogWarning("Unprocessed Inventory Category: " + std::string(category));
            }
        }
    }
    // One recount for the whole update, however many shard or ability currencies moved in it.
    if (bHangerRefresh) {
        UpdateHangerStackCount();
        bHangerRefresh = false;
    }
}

// ---- posters, parts and counts ----------------------------------------------------------------------

int QFResourceData::GetPosterCount(const PosterData* poster) const {
    // A null poster, like one without an entry, counts as 0.
    auto it =
        std::find_if(Posters.begin(), Posters.end(), [poster](const auto& e) { return e.first == poster; });
    return poster && it != Posters.end() ? it->second : 0;
}

// Adds up the copies, not the entries, and leaves out posters that recruit nobody: 3 copies of one
// recruiting poster and 2 of another give 5. Entries are read without a null check; AddPosterLocal
// and DeserializePosters keep null posters out, and SetPosterCount leaves that to its caller.
int QFResourceData::GetTotalPosterCount() const {
    long long sum = 0;
    for (const auto& [poster, count] : Posters) {
        if (poster->CharacterToRecruit) {
            sum += count;
        }
    }
    return Economy::Clamp32(sum);
}

// Finds the first entry that recruits this character, whatever its count. Since RemovePosterLocal
// keeps emptied entries, a result does not prove that a copy is still held; GetPosterCount tells
// that.
PosterData* QFResourceData::GetPosterDataByWresterId(std::string_view wrestlerId) const {
    for (const auto& [poster, count] : Posters) {
        if (poster->CharacterToRecruit && poster->CharacterToRecruit->ID() == wrestlerId) {
            return poster;
        }
    }
    return nullptr;
}

PosterData* QFResourceData::GetPosterDataByGroupId(std::string_view groupId) const {
    for (const auto& [poster, count] : Posters) {
        if (poster->CharacterToRecruit && poster->CharacterToRecruit->GroupID() == groupId) {
            return poster;
        }
    }
    return nullptr;
}

// Replaces the list. Entries whose ID is missing or unknown to the poster table are dropped, and
// an unreadable count becomes 0. An ID that comes twice keeps the later count, because
// SetPosterCount overwrites: 2 and then 5 gives 5.
void QFResourceData::DeserializePosters(const Array& posterArray) {
    Posters.clear();
    for (const auto& element : posterArray) {
        if (!element.is_object()) {
            continue;
        }
        const JObject& o = element.as_object();
        const auto* id = o.if_contains("ID");
        PosterData* poster = id && id->is_string() && PosterDataManager::HasInstance()
                                 ? PosterDataManager::Instance().GetData(id->as_string(), true)
                                 : nullptr;
        if (poster) {
            const auto* count = o.if_contains("Count");
            SetPosterCount(poster, count ? Economy::ToInt32(*count).value_or(0) : 0);
        }
    }
    UpdateHangerStackCount();
}

// Several owned parts can share one WeaponID, so this is a count; the UniqueID that keys the list
// stands for a single part.
int QFResourceData::GetWeaponAmount(std::string_view weaponID) const {
    return int(std::count_if(Weapons.begin(), Weapons.end(),
                             [&](const auto& e) { return e.second->WeaponID == weaponID; }));
}

std::shared_ptr<WeaponItem> QFResourceData::GetWeapon(std::string_view uniqueId) const {
    auto it =
        std::find_if(Weapons.begin(), Weapons.end(), [&](const auto& e) { return e.first == uniqueId; });
    return it == Weapons.end() ? nullptr : it->second;
}

std::shared_ptr<CharacterItem> QFResourceData::GetCharacterWithWeapon(const std::string& uniqueId) const {
    // Without this test an empty id would be passed on to the characters as if it named a part.
    if (uniqueId.empty()) {
        return nullptr;
    }
    for (const auto& character : Characters) {
        if (character && character->HasEquippedWeapon(uniqueId)) {
            return character;
        }
    }
    return nullptr;
}

std::shared_ptr<CharacterItem> QFResourceData::GetCharacterWithWeapon(const WeaponItem* weapon) const {
    return weapon ? GetCharacterWithWeapon(weapon->UniqueID) : nullptr;
}

// The first part of this kind, in list order, that no character has equipped. Null therefore also
// means that parts of the kind are owned but in use.
std::shared_ptr<WeaponItem> QFResourceData::GetFirstWeapon(std::string_view weaponID) const {
    for (const auto& [uid, part] : Weapons) {
        if (part && part->WeaponID == weaponID && !GetCharacterWithWeapon(part->UniqueID)) {
            return part;
        }
    }
    return nullptr;
}

std::vector<std::string> QFResourceData::GetEquippedWeaponUniqueIds() const {
    std::vector<std::string> ids;
    for (const auto& character : Characters) {
        if (!character) {
            continue;
        }
        for (const auto& part : character->WeaponSet) {
            if (part && !part->UniqueID.empty()) {
                ids.push_back(part->UniqueID);
            }
        }
    }
    return ids;
}

// ---- collected items --------------------------------------------------------------------------------

bool QFResourceData::IsInventoryItemAlreadyCollected(const RewardEntry& entry) const {
    // A currency counts as collected without a look at the list, and a poster is looked up by its
    // item ID. AddInventoryItemToCollectedList accordingly records posters and ignores other
    // rewards.
    const InventoryItem* item = entry.ItemRewarded.get();
    if (item && item->ItemType == InventoryItemType::Currency) {
        return true;
    }
    if (item && item->ItemType == InventoryItemType::Poster) {
        return IsInventoryItemAlreadyCollected(item->GetItemID());
    }
    return IsInventoryItemAlreadyCollected(std::string_view());
}

bool QFResourceData::IsInventoryItemAlreadyCollected(std::string_view id) const {
    const std::vector<std::string>* list = CollectedItems();
    return list && std::find(list->begin(), list->end(), id) != list->end();
}

void QFResourceData::AddInventoryItemToCollectedList(const RewardEntry& entry) {
    const InventoryItem* item = entry.ItemRewarded.get();
    if (item && item->ItemType == InventoryItemType::Poster) {
        AddInventoryItemToCollectedList(item->GetItemID());
    }
}

void QFResourceData::AddInventoryItemToCollectedList(std::string_view id) {
    if (std::vector<std::string>* list = CollectedItems()) {
        list->emplace_back(id);
    }
}

// ---- timers -----------------------------------------------------------------------------------------

int QFResourceData::GetHealthPackCapacity() const {
    // The bank grows with the roster. With a minimum of 5, a maximum of 20 and a ratio of 0.5, 11
    // characters give 10.5, cut to 10, and 40 characters give 25, held at 20. The upper bound is
    // tested first, so it wins if the two bounds ever cross. Without the parameters the capacity
    // is 0.
    const int bankMin = MiscParams::HasInstance() ? MiscParams::HealthPackBankMin() : 0;
    const int bankMax = MiscParams::HasInstance() ? MiscParams::HealthPackBankMax() : 0;
    const float ratio = MiscParams::HasInstance() ? MiscParams::HealthPackBankRatio() : 0.0f;
    const float value = static_cast<float>(bankMin) + ratio * static_cast<float>(Characters.size());
    const int truncated = static_cast<int>(std::trunc(value));
    return truncated > bankMax ? bankMax : std::max(truncated, bankMin);
}

// Answers 0 both when no timer was ever stamped and when the interval has passed. With a
// regeneration time of 30 minutes, 600 seconds after the stamp leaves 1800 - 600 = 1200. Without a
// currency row the interval is 0.
long long QFResourceData::GetTimeToRefillHealthPack() const {
    if (HealthPackLastUpdated == 0) {
        return 0;
    }
    const CurrencyData* row = CurrencyRow("HealthPack");
    const long long interval = row ? static_cast<long long>(row->RegenerationTimeInMin()) * 60 : 0;
    const long long elapsed = NowSeconds() - HealthPackLastUpdated;
    return elapsed < interval ? interval - elapsed : 0;
}

// Saves at once, so the stamp is passed to the save before the health pack balance goes to
// analytics.
void QFResourceData::UpdateHealthPackUpdatedTime(std::uint32_t timestamp) {
    HealthPackLastUpdated = timestamp;
    SaveState();
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->SetUserAttributeForLeanplum("lp.inventory.health_packs", GetCurrencyAmount("HealthPack"), true);
    }
}

long long QFResourceData::GetTimeToRefillFightTickets() const {
    SessionHooks::EnsureInstalled();
    if (!fightTicketBank) {
        return 0;
    }
    const long long now = NowSeconds();
    // Taking the later of the two times first keeps the result from going negative: a restore time
    // 90 seconds ahead gives 90, one in the past gives 0.
    return std::max(fightTicketBank().restoreDate, now) - now;
}

bool QFResourceData::IsFightTicketBankMax() const {
    SessionHooks::EnsureInstalled();
    // Without the hook the limit is taken as 0, so a balance of 0 or more counts as a full bank.
    return FightCardGenericCurrency() >= (fightTicketBank ? fightTicketBank().max : 0);
}

std::uint32_t QFResourceData::GetRegenerationCurrencyLastUpdatedTime(std::string_view key) const {
    auto it = RegenerationCurrencyTimers.find(std::string(key));
    return it == RegenerationCurrencyTimers.end() ? 0 : it->second;
}

// Differs from the health pack timer in its answers: 0 means there is no stamp for the key, and -1
// means the interval has passed. With 10 minutes of regeneration, 240 seconds after the stamp
// gives 600 - 240 = 360, and 600 or more gives -1. Callers have to keep 0 and -1 apart.
long long QFResourceData::GetTimeToRefillRegenerationCurrency(std::string_view key,
                                                              int regenTimeInMin) const {
    const std::uint32_t last = GetRegenerationCurrencyLastUpdatedTime(key);
    if (last == 0) {
        return 0;
    }
    const long long interval = static_cast<long long>(regenTimeInMin) * 60;
    const long long elapsed = NowSeconds() - last;
    return elapsed < interval ? interval - elapsed : -1;
}

// ---- owned characters -------------------------------------------------------------------------------

std::string QFResourceData::SelectedCharacterID() {
    PlayerInfoScript* holder = Holder();
    if (!holder || !holder->SaveData.PlayerData) {
        return {};
    }
    return holder->SaveData.PlayerData->SelectedCharacterID;
}

void QFResourceData::SetSelectedCharacterID(const std::string& id) {
    PlayerInfoScript* holder = Holder();
    if (holder && holder->SaveData.PlayerData) {
        holder->SaveData.PlayerData->SelectedCharacterID = id;
    }
}

namespace {
// While a record is read, its parts given by unique id are this player's owned parts.
class OwnedPartsInScope {
public:
    // The lookup is one function shared by the character code, so it is swapped for the lifetime
    // of this object and put back by the destructor, also when reading a record throws. The
    // previous function is saved rather than cleared, which lets scopes nest. The lambda keeps a
    // reference to the section, so the scope must not outlive it.
    explicit OwnedPartsInScope(const QFResourceData& res) : saved_(CharacterItem::OwnedWeaponLookup()) {
        CharacterItem::OwnedWeaponLookup() = [&res](const std::string& uid) { return res.GetWeapon(uid); };
    }
    ~OwnedPartsInScope() { CharacterItem::OwnedWeaponLookup() = std::move(saved_); }
    // A copy would put the saved lookup back a second time, perhaps after another scope had
    // installed its own.
    OwnedPartsInScope(const OwnedPartsInScope&) = delete;
    OwnedPartsInScope& operator=(const OwnedPartsInScope&) = delete;

private:
    std::function<std::shared_ptr<WeaponItem>(const std::string&)> saved_;
};
} // namespace

void QFResourceData::ReplaceOwnedWeapons(const Array& records) {
    // A unique id listed twice makes the reply malformed. The list is built aside first so that
    // such a reply leaves the parts the player owned as they were, not half replaced.
    decltype(Weapons) owned;
    // A record that is no object, or that WeaponItem cannot read, is skipped and the others still
    // load. A repeated unique id, in contrast, throws to the caller before Weapons is assigned.
    for (const auto& record : records) {
        if (!record.is_object()) {
            Engine::Debug::LogError("owned part record is not an object: " + Engine::Json::ToText(record));
            continue;
        }
        auto part = WeaponItem::Read(record.as_object());
        if (!part) {
            continue;
        }
        if (std::any_of(owned.begin(), owned.end(),
                        [&part](const auto& entry) { return entry.first == part->UniqueID; })) {
            throw OrvCore::FormatException("owned part " + part->UniqueID + " listed twice");
        }
        owned.emplace_back(part->UniqueID, std::move(part));
    }
    Weapons = std::move(owned);
    PlayerInfoScript* holder = Holder();
    if (!holder || !holder->SaveData.PlayerData) {
        return;
    }
    QFPlayerData& player = *holder->SaveData.PlayerData;
    // The new and favorite marks of parts no longer owned are dropped. This relies on Weapons
    // being replaced already, since GetWeapon searches the new list. The ids are collected first
    // and cleared afterwards, so the tracker is not changed while its entries are being walked.
    std::vector<std::string> gone;
    for (const auto& [id, value] : player.NewWeaponTracker.Entries()) {
        if (!GetWeapon(id)) {
            gone.push_back(id);
        }
    }
    for (const auto& id : gone) {
        player.ClearWeaponNotNewStatus(id);
    }
    gone.clear();
    for (const auto& [id, value] : player.FavoriteWeaponTracker.Entries()) {
        if (!GetWeapon(id)) {
            gone.push_back(id);
        }
    }
    for (const auto& id : gone) {
        player.SetFavoriteWeapon(id, false);
    }
}

std::shared_ptr<CharacterItem> QFResourceData::MakeCharacter(const JObject& data) const {
    auto character = CharacterItem::Create();
    // Has to be in place before Populate, which takes parts given by unique id from the owned
    // list. Characters read before the parts are loaded would not find them.
    OwnedPartsInScope parts(*this);
    try {
        character->Populate(data, true, false);
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("character object not readable: ") + error.what());
        return nullptr;
    }
    return character;
}

void QFResourceData::DeserializeCharacters(const Array& characterArray) {
    GameStateData* state = StateData();
    // Each slot's character row before the list is replaced (none for an empty slot).
    std::array<std::optional<std::pair<std::string, std::string>>, GameStateData::TEAM_SLOTS> remembered;
    // The slots are remembered by ID and group instead of by pointer, because the objects they
    // point to are about to be replaced by new ones.
    if (state) {
        for (int i = 0; i < GameStateData::TEAM_SLOTS; ++i) {
            if (const auto& slot = state->PlayerCharacters[std::size_t(i)]) {
                remembered[std::size_t(i)] = std::make_pair(slot->ID, slot->SSGroupID);
            }
        }
    }
    // Made whole before the old list goes, so a bad entry cannot leave the roster half replaced.
    std::vector<std::shared_ptr<CharacterItem>> fresh;
    for (const auto& element : characterArray) {
        auto character = element.is_object() ? MakeCharacter(element.as_object()) : nullptr;
        if (!character) {
            Engine::Debug::LogWarning("character list entry skipped: " +
                                      Engine::Json::ToText(element).substr(0, 200));
            continue;
        }
        fresh.push_back(std::move(character));
    }
    Characters = std::move(fresh);
    // Listeners are told once the complete list is in place. They must not add or remove
    // characters from inside the call, since that would invalidate the loop over the roster.
    for (const auto& character : Characters) {
        CharacterChanged(character.get());
    }
    AdoptCharacterSkins();
    if (state) {
        for (int i = 0; i < GameStateData::TEAM_SLOTS; ++i) {
            auto& slot = state->PlayerCharacters[std::size_t(i)];
            const auto& was = remembered[std::size_t(i)];
            if (!was) {
                continue;
            }
            // The exact row is looked for first, then the same group, which covers a character
            // whose row ID changed while its group did not: a slot that held row B of a group
            // finds row C of it. When neither is in the new list the slot becomes empty, so no
            // slot keeps an object the roster has dropped.
            std::shared_ptr<CharacterItem> match = GetCharacter(was->first);
            if (!match && !was->second.empty()) {
                match = GetCharacterBySSGroupID(was->second);
            }
            slot = match;
        }
    }
    // The PVP teams follow the new list too.
    if (PlayerInfoScript* holder = Holder(); holder && &holder->SaveData.ResourceData == this) {
        holder->UpdateMultiplayerData(true);
    } else if (holder) {
        holder->SaveData.MultiplayerData.UpdateTeams(Characters, true);
    }
    // Comes before the default is chosen, because it can move the selection to the owned row of
    // the same group. The default below applies when nothing is selected: first the configured
    // group, then the first character of the list.
    SelectOwnedRowOfSelectedGroup(*this);
    if (SelectedCharacterID().empty() && !Characters.empty()) {
        const auto& group = MiscParams::DefaultCharacterGroup();
        if (group && !group->empty()) {
            if (auto character = GetCharacterBySSGroupID(*group)) {
                SetSelectedCharacterID(character->ID);
            } else {
                Engine::Debug::LogWarning("Default character not found: " + *group);
            }
        }
        if (SelectedCharacterID().empty()) {
            SetSelectedCharacterID(Characters.front()->ID);
        }
    }
}

// Shared by unlock and recruit. The transaction pointer tells them apart: a null one, as unlock
// passes, skips the recruit report, while the hook and the move badge follow in both cases. Null
// is returned, and the roster left alone, when the record cannot be read.
std::shared_ptr<CharacterItem> QFResourceData::AddNewCharacter(const JObject& data, const QFTransaction* recruit) {
    auto character = MakeCharacter(data);
    if (!character) {
        return nullptr;
    }
    // Added before the report and the hook, both of which pass on the roster's size with the new
    // character counted.
    Characters.push_back(character);
    // A new character is not an update of an owned one: only the journey hears of it.
    if (ownedJourney_) {
        CharacterJourney::LogOwned(*character);
    }
    if (recruit) {
        ReportRecruit(*character, Characters.size(), *recruit);
    }
    if (onRosterGrew) {
        onRosterGrew(static_cast<int>(Characters.size()));
    }
    // The roster shows at once which of its moves the player can raise.
    if (const int moves = character->GetAvailableMoveUpgrades(); moves > 0) {
        if (PlayerInfoScript* holder = Holder(); holder && holder->SaveData.PlayerData) {
            holder->SaveData.PlayerData->SetSSBadgeStackInfo(QFPlayerData::SS_MOVE_BADGE_HEADER,
                                                             character->SSGroupID, moves);
        }
    }
    return character;
}

std::shared_ptr<CharacterItem> QFResourceData::ProcessUnlockWrestler(const JObject& data,
                                                                     const QFTransaction&) {
    return AddNewCharacter(data, nullptr);
}

std::shared_ptr<CharacterItem> QFResourceData::ProcessRecruitWrestler(const JObject& data,
                                                                      const QFTransaction& transaction) {
    return AddNewCharacter(data, &transaction);
}

std::shared_ptr<CharacterItem> QFResourceData::ProcessUpdateWrestler(const JObject& data) {
    // A missing ID, or one that is no string, leads to no character being found, and the overload
    // below then returns null.
    const auto* id = data.if_contains("ID");
    return ProcessUpdateWrestler(
        data, GetCharacter(id && id->is_string() ? std::string_view(id->as_string()) : std::string_view()));
}

std::shared_ptr<CharacterItem>
QFResourceData::ProcessUpdateWrestler(const JObject& data, const std::shared_ptr<CharacterItem>& wrestler) {
    // The result is null in three cases: no character given, data that could not be read, and data
    // that changed nothing. Callers that need to tell these apart cannot do it from the return
    // value.
    if (!wrestler) {
        return nullptr;
    }
    bool changed = false;
    OwnedPartsInScope parts(*this);
    try {
        changed = wrestler->UpdateCharacter(data);
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("character update not readable, nothing changed: ") +
                                error.what());
        return nullptr;
    }
    // The buffs are rebuilt first, so that the badge count and the listeners work with the
    // finished character. These steps run even when the update changed nothing.
    wrestler->PopulatePersistentBuffs();
    UpdateHangerStackCount();
    CharacterChanged(wrestler.get());
    return changed ? wrestler : nullptr;
}

// The one path by which a change to an owned character is announced: listeners first, then the
// journey line once StartOwnedCharacterJourney has been called.
void QFResourceData::CharacterChanged(CharacterItem* character) {
    onCharacterUpdated.Invoke(character);
    if (ownedJourney_ && character) {
        CharacterJourney::LogOwned(*character);
    }
}

// Sets the flag and logs the roster as it stands; from then on changes and new characters are
// logged one by one. Before this call they leave no owned line.
void QFResourceData::StartOwnedCharacterJourney() {
    ownedJourney_ = true;
    for (const auto& character : Characters) {
        if (character) {
            CharacterJourney::LogOwned(*character);
        }
    }
}

void QFResourceData::ProcessRemoveWrestler(const JObject& data, const QFTransaction& transaction) {
    const auto* id = data.if_contains("ID");
    if (!id || !id->is_string()) {
        return;
    }
    auto it = std::find_if(Characters.begin(), Characters.end(),
                           [&](const auto& c) { return c->ID == id->as_string(); });
    if (it != Characters.end()) {
        // Reported while the entry still exists. The owned count further down is read after the
        // erase, so it no longer includes this character.
        ReportItem((*it)->ID, (*it)->Name(), -1, 0, transaction);
        Characters.erase(it);
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->SetProperty("characters_owned", static_cast<int>(Characters.size()));
            analytics->SetUserAttributeForLeanplumSS();
        }
    }
}

void QFResourceData::AddWrestlerLocal(const std::shared_ptr<CharacterItem>& wrestler, const QFTransaction& transaction) {
    // Takes a ready-made object, not a server record. It is reported as a recruit, but unlike
    // AddNewCharacter this neither calls onRosterGrew nor sets the move badge.
    if (!wrestler) {
        return;
    }
    if (wrestler->UniqueId.empty()) {
        wrestler->AssignUniqueId();
    }
    Characters.push_back(wrestler);
    ReportRecruit(*wrestler, Characters.size(), transaction);
}

namespace {

void SendBlocking(const std::function<std::shared_ptr<OrvCore::RJServerOp>(Session&)>& build,
                  OrvCore::KQMPMessageType messageType) {
    // Without a session nothing is built or sent, and the caller's callback is not called; the
    // warning is the one sign of it.
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session) {
        Engine::Debug::LogWarning("no session to send the request awaiting " +
                                  OrvCore::MessageTypeText(messageType));
        return;
    }
    // The builder runs at once, inside this call, which is why the callers' lambdas can capture
    // their arguments by reference.
    auto op = build(*manager->session);
    // The wait is registered before the request is executed, so that a quick reply cannot arrive
    // while the bus is not yet waiting for it. Without a bus the request goes out with no wait.
    if (OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->BlockTillMessage(messageType, nullptr, op);
    }
    op->Execute();
}

} // namespace

void QFResourceData::UnlockWrestler(const std::string& wrestlerID, int cost,
                                    std::function<void(bool, const JObject*)> callback) {
    // Sends the request and changes no character itself. The snapshot and the cost have to be set
    // before sending, because the reply may already change the character.
    mCharacterUpgradeCost = cost;
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        // The progression report compares with the character as it was and reports the cost.
        if (GetCharacter(wrestlerID)) {
            analytics->TakeOwnedCharacterStatsSnapshot(wrestlerID);
        }
        analytics->SetCharacterUpgradeCost(cost);
    }
    SendBlocking(
        [&](Session& session) {
            return Multiplayer::Multiplayer::UnlockWrestler(session, wrestlerID, callback);
        },
        OrvCore::KQMPMessageType::UNLOCK_WRESTLER);
}

void QFResourceData::CreateWeaponsFromCurrency(const std::string& weaponId,
                                               std::function<void(bool, const JObject*)> callback) {
    SendBlocking(
        [&](Session& session) {
            return Multiplayer::Multiplayer::CreateWeaponsFromCurrency(session, weaponId, callback);
        },
        OrvCore::KQMPMessageType::CREATE_WEAPON);
}

// Unlike the inventory update, which replaces a part with the same unique id, this refuses it: a
// created part has to bring a new, non-empty id. False means the list is unchanged.
bool QFResourceData::AddOwnedWeapon(const Engine::Json::Value& record) {
    if (!record.is_object() || !record.as_object().if_contains("UniqueID")) {
        Engine::Debug::LogError("created part record is not a part: " + Engine::Json::ToText(record));
        return false;
    }
    auto part = WeaponItem::Read(record.as_object());
    if (!part) {
        return false;
    }
    if (part->UniqueID.empty() || GetWeapon(part->UniqueID)) {
        Engine::Debug::LogError("created part " + part->UniqueID + " has no new unique id; not added");
        return false;
    }
    Weapons.emplace_back(part->UniqueID, std::move(part));
    return true;
}

void QFResourceData::RecruitWrestler(const std::string& poster_id, int cost,
                                     std::function<void(bool, const JObject*)> callback) {
    // Works from a poster's id rather than a character's, so no snapshot of an owned character is
    // taken; the cost is still passed on for the report.
    mCharacterUpgradeCost = cost;
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->SetCharacterUpgradeCost(cost);
    }
    SendBlocking(
        [&](Session& session) {
            return Multiplayer::Multiplayer::RecruitWrestler(session, poster_id, callback);
        },
        OrvCore::KQMPMessageType::RECRUIT_WRESTLER);
}

// Searches by row ID. The entries are read without a null check, which holds as long as additions
// go on refusing null, as AddNewCharacter, AddWrestlerLocal and DeserializeCharacters do.
std::shared_ptr<CharacterItem> QFResourceData::GetCharacter(std::string_view characterID) const {
    auto it = std::find_if(Characters.begin(), Characters.end(),
                           [&](const auto& c) { return c->ID == characterID; });
    return it == Characters.end() ? nullptr : *it;
}

// Returns the first match in roster order. Should two characters share a group,
// SortWrestlerInventory can change which one is found.
std::shared_ptr<CharacterItem> QFResourceData::GetCharacterBySSGroupID(std::string_view groupId) const {
    auto it = std::find_if(Characters.begin(), Characters.end(),
                           [&](const auto& c) { return c->SSGroupID == groupId; });
    return it == Characters.end() ? nullptr : *it;
}

// More than a getter: when the selected ID is not owned, the first character becomes the
// selection. Null is returned for an empty roster alone, and the selection is then left as it is.
std::shared_ptr<CharacterItem> QFResourceData::GetCurrentCharacter() {
    if (auto current = GetCharacter(SelectedCharacterID())) {
        return current;
    }
    if (Characters.empty()) {
        return nullptr;
    }
    SetSelectedCharacterID(Characters.front()->ID);
    return Characters.front();
}

// Slot 0 leads the team, so filling it also moves the selection, even when there is no battle
// state. Null empties a slot and keeps the selection. With A in slot 0 and B in slot 1, setting A
// into slot 1 leaves slot 0 empty and drops B from the team. A slot out of range changes no team.
void QFResourceData::SetCurrentCharacter(const std::shared_ptr<CharacterItem>& character, int slot) {
    if (character && slot == 0) {
        SetSelectedCharacterID(character->ID);
    }
    GameStateData* state = StateData();
    if (!state || slot < 0 || slot >= GameStateData::TEAM_SLOTS) {
        return;
    }
    state->PlayerCharacters[std::size_t(slot)] = character;
    // A character stands in one slot at most.
    for (int i = 0; i < GameStateData::TEAM_SLOTS; ++i) {
        if (i != slot && character && state->PlayerCharacters[std::size_t(i)] == character) {
            state->PlayerCharacters[std::size_t(i)] = nullptr;
        }
    }
}

void QFResourceData::OverwritePlayerCharacters(const std::shared_ptr<CharacterItem>& character) {
    if (!character) {
        return;
    }
    // The selection follows the given character when it is of the selected group, and also when
    // the selected ID has no table row at all. A selection from another group stays, while the
    // team slots are still searched.
    const std::string selected = SelectedCharacterID();
    const CharacterData* row = selected.empty() || !CharacterDataManager::HasInstance()
                                   ? nullptr
                                   : CharacterDataManager::Instance().GetData(selected, true);
    if (!row || row->GroupID() == character->SSGroupID) {
        SetSelectedCharacterID(character->ID);
    }
    if (GameStateData* state = StateData()) {
        // Compared by group, not by ID, so a slot that holds an older row or an older object of
        // the same character is switched to the given one.
        for (auto& slot : state->PlayerCharacters) {
            if (slot && slot->SSGroupID == character->SSGroupID) {
                slot = character;
            }
        }
    }
}

// Repairs a selection whose row is no longer owned while its group still is, as after a change of
// row: with row B selected and row C of the same group owned, C becomes the selection. It does
// nothing when the selection is empty, still owned, or unknown to the table.
void SelectOwnedRowOfSelectedGroup(QFResourceData& resources) {
    const std::string selected = QFResourceData::SelectedCharacterID();
    if (selected.empty() || resources.GetCharacter(selected) || !CharacterDataManager::HasInstance()) {
        return;
    }
    const CharacterData* row = CharacterDataManager::Instance().GetData(selected, true);
    if (!row || row->GroupID().empty()) {
        return;
    }
    if (auto owned = resources.GetCharacterBySSGroupID(row->GroupID())) {
        QFResourceData::SetSelectedCharacterID(owned->ID);
    }
}

bool QFResourceData::IsCharacterSelected(const CharacterItem& character) const {
    return character.ID == SelectedCharacterID();
}

bool QFResourceData::IsCharacterSetInStateData(const CharacterItem& character) const {
    const GameStateData* state = StateData();
    if (!state) {
        return false;
    }
    // How many slots count depends on the mode: 1 by default, 2 in PVP, otherwise the size of the
    // active quest's team. PVP is tested first and so wins over a quest size that is also set. The
    // cut to TEAM_SLOTS keeps the index inside the array.
    int n = 1;
    if (state->IsPVP()) {
        n = 2;
    } else if (state->CurrentActiveQuestTeamSize) {
        n = *state->CurrentActiveQuestTeamSize;
        if (n < 1) {
            return false;
        }
    }
    n = std::min(n, GameStateData::TEAM_SLOTS);
    for (int i = 0; i < n; ++i) {
        const auto& slot = state->PlayerCharacters[std::size_t(i)];
        if (slot && slot->ID == character.ID) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<CharacterItem> QFResourceData::Neighbour(int step) {
    if (Characters.empty()) {
        return nullptr;
    }
    auto current = GetCurrentCharacter();
    auto it = std::find(Characters.begin(), Characters.end(), current);
    const long long size = static_cast<long long>(Characters.size());
    const long long index = it == Characters.end() ? 0 : it - Characters.begin();
    // In C++ the remainder of a negative number is negative, so the size is added before the
    // second remainder. Among 4 characters, a step of -1 from index 0 gives -1, then 3; a step of
    // 1 from index 3 gives 0.
    return Characters[std::size_t(((index + step) % size + size) % size)];
}

std::shared_ptr<CharacterItem> QFResourceData::GetPrevCharacter() {
    return Neighbour(-1);
}

std::shared_ptr<CharacterItem> QFResourceData::GetNextCharacter() {
    return Neighbour(1);
}

// Returns the first character, in roster order, whose ID is not in the list. A caller that adds
// each result to the list walks the roster one by one and gets null at the end.
std::shared_ptr<CharacterItem> QFResourceData::GetNthCharacter(const std::vector<std::string>& used) const {
    auto it = std::find_if(Characters.begin(), Characters.end(), [&](const auto& c) {
        return std::find(used.begin(), used.end(), c->ID) == used.end();
    });
    return it == Characters.end() ? nullptr : *it;
}

std::shared_ptr<CharacterItem> QFResourceData::GetHighestTalentSS() const {
    // Starts from 0 with a strict comparison, so a tie goes to the earlier character and a roster
    // without a talent above 0 gives null. Talents of 10, 30 and 30 return the second.
    std::shared_ptr<CharacterItem> best;
    int bestTalent = 0;
    for (const auto& c : Characters) {
        if (c->Talent > bestTalent) {
            best = c;
            bestTalent = c->Talent;
        }
    }
    return best;
}

int QFResourceData::GetTotalTalentOfAllWrestlers() const {
    long long sum = 0;
    for (const auto& c : Characters) {
        sum += c->Talent;
    }
    return Economy::Clamp32(sum);
}

// Reads the team slots of the battle state, not the roster; empty slots add nothing.
int QFResourceData::GetTotalTalentOfWrestlersOnTeam(bool isPlayer) const {
    const GameStateData* state = StateData();
    if (!state) {
        return 0;
    }
    long long sum = 0;
    for (const auto& slot : isPlayer ? state->PlayerCharacters : state->OpponentCharacters) {
        if (slot) {
            sum += slot->Talent;
        }
    }
    return Economy::Clamp32(sum);
}

// Reorders the roster itself. The previous and next character, and the lookups that return the
// first match, follow the new order from here on.
void QFResourceData::SortWrestlerInventory() {
    WrestlerComparer(CharacterSorts).Sort(Characters);
}

void QFResourceData::AutoUnlockedCharacter(bool, const JObject*) {
    UpdateHangerStackCount();
}

std::optional<int> QFResourceData::FullHealthAllDelay() const {
    // The answer is the time until the slowest one is healed: waits of 120, 45 and 600 seconds
    // give 600. Characters who are in a fight card or a feud, or already at full health, are
    // passed over. When none has to wait there is no value, so no reminder is set.
    int longest = 0;
    for (const auto& character : Characters) {
        if (!character || character->InFightCard || character->InFactionFeud ||
            character->CalculateCurrentHP() >= character->GetStat(0)) {
            continue;
        }
        const int left = character->GetTimeUntilFullHealth();
        // One that never heals means "all healed" never comes: no reminder at all, rather than
        // one scheduled decades ahead.
        if (left == INT_MAX) {
            return std::nullopt;
        }
        longest = std::max(longest, left);
    }
    return longest > 0 ? std::optional<int>(longest) : std::nullopt;
}

void QFResourceData::SetLocalPushNotification() const {
    SessionHooks::EnsureInstalled();
    if (const std::optional<int> seconds = FullHealthAllDelay(); seconds && scheduleFullHealthNotification) {
        scheduleFullHealthNotification(*seconds);
    }
}

// ---- badges -------------------------------------------------------------------------------------------

void QFResourceData::UpdateHangerStackCount() {
    // The roster badge adds two things: owned characters with something to do, each counted once
    // however many of the conditions hold, and groups not owned that the player could unlock now.
    int count = 0;
    for (const auto& c : Characters) {
        if (c->CanCraftUpgradeOrEquipAnyGear() || c->CanEquipAnyBetterParts() ||
            (c->CanPromoteNow() && c->CanAffordPromote())) {
            ++count;
        }
    }
    if (SSGroupDataManager::HasInstance() && CharacterDataManager::HasInstance()) {
        for (const SSGroupData* group : SSGroupDataManager::Instance().GetDatabase()) {
            if (GetCharacterBySSGroupID(group->ID())) {
                continue;
            }
            // The lowest row of the group is the one whose unlock cost and shard type decide.
            const CharacterData* lowest = CharacterDataManager::Instance().GetData(
                CharacterItem::GetLowestCharacterIDOnSSGroup(group->ID()), true);
            if (!lowest) {
                continue;
            }
            // The -1 for a row without a shard type keeps it out even at a cost of 0, since -1 is
            // less than 0. With a shard type the balance has to reach the cost: 30 shards against
            // a cost of 30 count.
            const int balance = lowest->ShardType ? GetCurrencyAmount(lowest->ShardType->ID()) : -1;
            if (balance >= lowest->UnlockShardCost) {
                ++count;
            }
        }
    }
    StackCountManager::Instance().Set(StackCountType::Stack_Roster, count);
}

void QFResourceData::UpdateWeaponStackCount() {
    StackCountManager::Instance().Set(StackCountType::Stack_Weapons, 0);
}

// ---- move cards ----------------------------------------------------------------------------------------

CharacterItem* QFResourceData::CardHolder(CharacterItem* character) {
    if (character) {
        return character;
    }
    auto current = GetCurrentCharacter();
    return current.get();
}

bool QFResourceData::IsCardEquiped(const AbilityItem* item, CharacterItem* character) {
    return GetEquipedSlotForCard(item, character) >= 0;
}

void QFResourceData::EquipCard(const std::shared_ptr<AbilityItem>& ability, int slot,
                               CharacterItem* character) {
    CharacterItem* holder = CardHolder(character);
    if (!holder || !ability) {
        return;
    }
    if (ability->isPassive) {
        Engine::Debug::LogError("We do not allow equipping passive abilities!");
        return;
    }
    // A card that is already equipped stays in its slot, so equipping it elsewhere takes an
    // unequip first. A slot that is in use by another card is overwritten.
    if (IsCardEquiped(ability.get(), holder) || slot < 0 || slot >= int(holder->AbilitySet.size())) {
        return;
    }
    holder->AbilitySet[std::size_t(slot)] = ability;
}

void QFResourceData::UnequipCard(const AbilityItem* ability, int slot, CharacterItem* character) {
    CharacterItem* holder = CardHolder(character);
    if (!holder || !ability) {
        return;
    }
    if (ability->isPassive) {
        Engine::Debug::LogError("We do not allow unequipping passive abilities!");
        return;
    }
    if (IsCardEquiped(ability, holder)) {
        UnequipCardOnSlot(slot, holder);
    }
}

void QFResourceData::UnequipCardOnSlot(int slot, CharacterItem* character) {
    CharacterItem* holder = CardHolder(character);
    if (holder && slot >= 0 && slot < int(holder->AbilitySet.size())) {
        holder->AbilitySet[std::size_t(slot)] = nullptr;
    }
}

// Matches the object itself, not the ability's id: a second object for the same ability does not
// count as equipped. The result is -1 when there is no holder, no card or no match.
int QFResourceData::GetEquipedSlotForCard(const AbilityItem* item, CharacterItem* character) {
    CharacterItem* holder = CardHolder(character);
    if (!holder || !item) {
        return -1;
    }
    for (std::size_t i = 0; i < holder->AbilitySet.size(); ++i) {
        if (holder->AbilitySet[i].get() == item) {
            return int(i);
        }
    }
    return -1;
}

// The first empty slot, or -1 both when the set is full and when there is no character to look at.
int QFResourceData::GetAvailableSlot(CharacterItem* character) {
    CharacterItem* holder = CardHolder(character);
    if (!holder) {
        return -1;
    }
    for (std::size_t i = 0; i < holder->AbilitySet.size(); ++i) {
        if (!holder->AbilitySet[i]) {
            return int(i);
        }
    }
    return -1;
}

std::shared_ptr<AbilityItem> QFResourceData::GetCharacterCard(std::string_view characterId,
                                                              std::string_view uniqueId) const {
    auto character = GetCharacter(characterId);
    if (!character) {
        return nullptr;
    }
    // Searches the innate cards, not the equipped set, and compares the second argument with
    // AbilityID.
    for (const auto& card : character->InnateCards) {
        if (card && card->AbilityID == uniqueId) {
            return card;
        }
    }
    return nullptr;
}
