/*
 * Turns the player's saved JSON section into fields and back, and holds the rules for the
 * contracts, trackers, blocked users, join requests, notices and bans kept there. Loading goes
 * through Read, then a trial SaveToDict whose result is compared with the input, so that members
 * this code cannot represent are carried over by later writes. Most members are read one by one
 * through Member, so one bad value is logged and dropped while the rest still load. Features add
 * members of their own through registered hooks, which both Read and SaveToDict run.
 * LoadFromDict_New falls back on names set by LoadFromDict and so belongs after it. Several
 * setters save the live profile at once; others leave that to their caller.
 */
#include "session/player/QFPlayerData.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "core/RJUtils.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/features/GameFeature.h"
#include "crew/boosts/BoostController.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"

namespace {

using Engine::Json::Array;
using Engine::Json::Object;
using Engine::Json::Value;
using OrvCore::RJUtils;

// Epoch seconds of the server clock. Contract intervals, join-request blocks and the stored
// timestamps below are all compared with this value, so they must be in seconds too.
long long Now() {
    return RJUtils::EpochTime(RJUtils::ServerTimeUtc());
}

// Saves the live profile, whichever QFPlayerData made the call, and does nothing while no
// PlayerInfoScript exists.
void Save() {
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
}

void LogDropped(std::string_view key, std::string_view why) {
    Engine::Debug::LogWarning("PlayerData: dropped \"" + std::string(key) + "\" (" + std::string(why) +
                              "); it is kept as it was for the write-back");
}

// Runs one member's read; a read that fails leaves the field as it was and is logged.
template <class F> void Member(std::string_view key, F&& read) {
    // The try surrounds a single member, so the members after it are still read. A caller that
    // wants a default instead of the old value after a failure sets that default before calling.
    try {
        read();
    } catch (const std::exception& e) {
        LogDropped(key, e.what());
    }
}

bool Present(const Object& s, std::string_view key) {
    return s.contains(key);
}

// A JSON object held as JSON text in a member.
Object ObjectFromText(const Object& s, std::string_view key) {
    std::string text = RJUtils::LoadString(s, key, "");
    // A missing or empty text is an empty object and not an error.
    if (text.empty()) {
        return {};
    }
    std::string error;
    auto parsed = Engine::Json::TryParse(text, &error);
    // Text that parses but is, say, a list such as [1] is refused as well. The exception is meant
    // for Member, which logs its message under the member's name.
    if (!parsed || !parsed->is_object()) {
        throw std::runtime_error(parsed ? "not a JSON object" : error);
    }
    return std::move(parsed->as_object());
}

// Null means the member is absent, which callers treat as a normal case. A member of another kind,
// JSON null included, throws, so calls belong inside a Member read.
const Array* ArrayAt(const Object& s, std::string_view key) {
    const Value* v = s.if_contains(key);
    if (!v) {
        return nullptr;
    }
    if (!v->is_array()) {
        throw std::runtime_error(std::string("not an array but ") + Engine::Json::KindName(v->kind()));
    }
    return &v->as_array();
}

// Two lists of one length that make a table of text -> T, taken whole or not at all. Either
// list missing gives an empty table.
template <class T, class Convert>
std::vector<std::pair<std::string, T>> ReadPairs(const Object& s, const char* keys, const char* values,
                                                 Convert convert) {
    // Entries are joined by position: keys ["a","b"] with values ["x","y"] give (a, x) and (b, y).
    // With only ["x"] as values the lengths differ and nothing is taken, since there is no telling
    // which value is the missing one.
    const Array* ks = ArrayAt(s, keys);
    const Array* vs = ArrayAt(s, values);
    if (!ks || !vs) {
        return {};
    }
    if (ks->size() != vs->size()) {
        throw std::runtime_error(std::string(keys) + " and " + values + " differ in length");
    }
    std::vector<std::pair<std::string, T>> read;
    for (std::size_t i = 0; i < ks->size(); ++i) {
        std::optional<T> value = convert((*vs)[i]);
        if (!(*ks)[i].is_string() || !value) {
            throw std::runtime_error(std::string("an entry of ") + keys + " or " + values +
                                     " of the wrong form");
        }
        read.emplace_back(std::string((*ks)[i].as_string()), std::move(*value));
    }
    return read;
}

template <class T>
void WritePairs(Object& t, const char* keys, const char* values,
                const std::vector<std::pair<std::string, T>>& pairs) {
    // Both lists are filled in the same loop and written even when empty, so they come out with
    // the equal lengths that ReadPairs insists on.
    Array ks;
    Array vs;
    for (const auto& [k, v] : pairs) {
        ks.emplace_back(k);
        vs.emplace_back(v);
    }
    t[keys] = std::move(ks);
    t[values] = std::move(vs);
}

template <class E, std::size_t N> void ReadSwitches(const Object& s, const char* prefix, bool (&flags)[N]) {
    // Each flag has a member of its own, named by the prefix and the enumerator's name. The array
    // index is cast to the enum, so the enumerators must run from 0 to N - 1, and renaming one
    // changes the saved key.
    for (std::size_t i = 0; i < N; ++i) {
        const std::string key = prefix + Engine::EnumToString(static_cast<E>(i));
        flags[i] = RJUtils::LoadBool(s, key, false);
    }
}

template <class E, std::size_t N> void WriteSwitches(Object& t, const char* prefix, const bool (&flags)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        t[prefix + Engine::EnumToString(static_cast<E>(i))] = flags[i];
    }
}

// Makes the FTETracker key of one badge stack; set, clear and get must all build it here to reach
// the same entry.
std::string GroupKey(std::string_view prefix, std::string_view ssGroupId) {
    return std::string(prefix) + std::string(ssGroupId);
}

// The team a player supports until choosing one: the first team category whose id has the
// default-team word in it, else the first team category, so that every player has a team.
std::optional<std::string> DefaultTeamCategory() {
    // Without a loaded category table there is no team to choose, and the favorite stays unset.
    if (!CharacterCategoryDataManager::HasInstance() ||
        !CharacterCategoryDataManager::Instance().IsLoaded()) {
        return std::nullopt;
    }
    const CharacterCategoryData* first = nullptr;
    for (const CharacterCategoryData* row : CharacterCategoryDataManager::Instance().GetDatabase()) {
        if (row->Category() != Link_Category::Team) {
            continue;
        }
        // Remembered in case no team id has the default word in it.
        if (!first) {
            first = row;
        }
        std::string id = row->ID();
        // The id is lowered before the search, so the default-team word has to be lower case
        // itself. The unsigned char parameter matters because tolower is undefined for negative
        // values.
        std::transform(id.begin(), id.end(), id.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (id.find(QFPlayerData::DEFAULT_TEAM_WORD) != std::string::npos) {
            // Returns the id as the table spells it, not the lowered copy used for the search.
            return row->ID();
        }
    }
    return first ? std::optional<std::string>(first->ID()) : std::nullopt;
}

// What features hand in through the two Register methods: extra saved members, and the functions
// that know the cash contract table.
struct FeatureMembers {
    std::vector<QFPlayerData::SavedSection> sections;
    QFPlayerData::CashContractLookup cashContracts;
};

FeatureMembers& Registered() {
    // Built on first use, so a registration made during static initialization finds it ready.
    static FeatureMembers members;
    return members;
}

const FeatureMembers& FeatureHooks() {
    // Readers of the hooks come through here so that installation has been asked for before the
    // lists are used. The Register methods go to Registered() directly.
    SessionHooks::EnsureInstalled();
    return Registered();
}

Orv::GameFeatures::GameFeatureManager* Features() {
    auto* manager = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false);
    // Callers get null until the manager is initialized, and then skip the features' members
    // altogether.
    return manager && manager->IsInitialized() ? manager : nullptr;
}

} // namespace

// ---- Tracker ------------------------------------------------------------------------------------

const int* QFPlayerData::Tracker::Find(std::string_view k) const {
    // A linear search over entries kept in the order they were added. The pointer leads into that
    // storage, so it must not be held across a change to the tracker.
    for (const auto& entry : entries_) {
        if (entry.first == k) {
            return &entry.second;
        }
    }
    return nullptr;
}

bool QFPlayerData::Tracker::TryGetValue(std::string_view k, int& value) const {
    const int* v = Find(k);
    // On a missing key the caller's value is left untouched.
    if (v) {
        value = *v;
    }
    return v != nullptr;
}

void QFPlayerData::Tracker::Set(std::string_view k, int value) {
    // Find is const but this method is not, so writing through the cast pointer is allowed.
    // Changing the entry in place keeps its position and keeps the key unique.
    if (int* v = const_cast<int*>(Find(k))) {
        *v = value;
    } else {
        entries_.emplace_back(std::string(k), value);
    }
}

bool QFPlayerData::Tracker::Remove(std::string_view k) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == k; });
    if (it == entries_.end()) {
        return false;
    }
    entries_.erase(it);
    return true;
}

bool QFPlayerData::Tracker::IsNew(std::string_view k) const {
    // An entry at 0 is new and one above 0 is not new. A key that is absent is neither, so IsNew
    // and IsNotNew can both be false and one is not the negation of the other.
    const int* v = Find(k);
    return v && *v == 0;
}

bool QFPlayerData::Tracker::IsNotNew(std::string_view k) const {
    const int* v = Find(k);
    return v && *v > 0;
}

bool QFPlayerData::Tracker::SetNew(std::string_view k) {
    // A key already known keeps its value, so something already seen does not become new again.
    if (Contains(k)) {
        return false;
    }
    entries_.emplace_back(std::string(k), 0);
    return true;
}

int QFPlayerData::Tracker::Increment(std::string_view k) {
    const int* v = Find(k);
    // A missing key and an entry at 0 both go to 1; an entry at 3 goes to 4.
    const int next = v ? *v + 1 : 1;
    Set(k, next);
    return next;
}

void QFPlayerData::Tracker::Cleanup() {
    // Forgets the entries at exactly 1 and keeps those at 0 or at 2 and above. A forgotten key is
    // then neither new nor not new.
    std::erase_if(entries_, [](const auto& e) { return e.second == 1; });
}

void QFPlayerData::Tracker::LoadFromDict(const Object& section) {
    const Array* list = ArrayAt(section, key);
    // A missing list leaves the present entries alone, and a member of the wrong kind throws
    // before the clear below, with the same effect. Only a real list, even an empty one, replaces
    // them.
    if (!list) {
        return;
    }
    entries_.clear();
    for (const Value& element : *list) {
        if (!element.is_object()) {
            LogDropped(key, "an entry that is not an object");
            continue;
        }
        std::string k;
        // An entry without VALUE counts as 1, which is "not new" and not "new".
        int value = 1;
        try {
            k = RJUtils::LoadString(element.as_object(), "KEY", "");
            value = RJUtils::LoadInt(element.as_object(), "VALUE", 1);
        } catch (const std::exception& e) {
            LogDropped(key, std::string("an entry: ") + e.what());
            continue;
        }
        // The first entry of a key wins: "a" at 0 followed by "a" at 3 reads as 0. Find stops at
        // the first match, so a second entry could never be reached.
        if (Contains(k)) {
            LogDropped(key, "the repeated key \"" + k + "\"");
            continue;
        }
        entries_.emplace_back(std::move(k), value);
    }
}

void QFPlayerData::Tracker::SaveToDict(Object& table) const {
    // An empty tracker still writes an empty list. Leaving the member out would make a later load
    // keep whatever entries the tracker then held.
    Array list;
    list.reserve(entries_.size());
    for (const auto& [k, v] : entries_) {
        Object entry;
        entry["KEY"] = k;
        entry["VALUE"] = v;
        list.emplace_back(std::move(entry));
    }
    table[key] = std::move(list);
}

// ---- cash contract --------------------------------------------------------------------------------

QFPlayerData::QFCashContract::QFCashContract(std::string id) : CashContractID(std::move(id)) {
    // The contract table belongs to a feature. Without a registered lookup the contract has its id
    // but takes no row, and the methods below allow for that.
    if (const auto& find = FeatureHooks().cashContracts.find) {
        data = find(CashContractID);
    }
}

// Keeps a pointer to the row, so the row must outlive this contract.
QFPlayerData::QFCashContract::QFCashContract(const CashContractData& row) : data(&row) {
    if (const auto& id = FeatureHooks().cashContracts.id) {
        CashContractID = id(row);
    }
}

bool QFPlayerData::QFCashContract::IsContractFinished() const {
    const auto& count = FeatureHooks().cashContracts.bagCount;
    // An inactive contract is finished whatever its count. With a row of 5 bags, 4 claimed is
    // unfinished and 5 is finished. An active contract with no row or no registered bag count is
    // not taken as finished.
    return !isActive || (data && count && BagCountAlreadyClaimed >= count(*data));
}

long long QFPlayerData::QFCashContract::GetNextBagAvailableTime(long long now) const {
    const auto& interval = FeatureHooks().cashContracts.dropIntervalSeconds;
    // Zero also stands for no row, a finished contract or no claim yet, so zero alone does not
    // mean that a bag can be opened; IsBagReadyToOpen asks about the finished case itself.
    if (!data || IsContractFinished() || LastTimeClaimed == 0 || !interval) {
        return 0;
    }
    // Last claim at 1000, an interval of 86400 and now at 40000 leave 47400 seconds. Once the
    // interval has passed the difference is negative and is raised to 0.
    return std::max<long long>(0, static_cast<long long>(LastTimeClaimed) + interval(*data) - now);
}

long long QFPlayerData::QFCashContract::GetNextBagAvailableTime() const {
    return GetNextBagAvailableTime(Now());
}

long long QFPlayerData::QFCashContract::GetTimeSinceLastTimeClaimed(long long now) const {
    // Before the first claim LastTimeClaimed is 0, so the result is then the whole of now and not
    // a real waiting time.
    return now - static_cast<long long>(LastTimeClaimed);
}

long long QFPlayerData::QFCashContract::GetTimeSinceLastTimeClaimed() const {
    return GetTimeSinceLastTimeClaimed(Now());
}

void QFPlayerData::QFCashContract::OpenBag(long long now) {
    // Only the row and the finished state are tested here, not the wait between bags; a caller
    // asks IsBagReadyToOpen for that. Nothing is saved here either.
    if (!data || IsContractFinished()) {
        return;
    }
    LastTimeClaimed = static_cast<std::uint32_t>(now);
    ++BagCountAlreadyClaimed;
}

void QFPlayerData::QFCashContract::OpenBag() {
    OpenBag(Now());
}

bool QFPlayerData::QFCashContract::CheckBaseBagAvailability() const {
    // Tells whether bags remain at all, without regard to the wait for the next one.
    return data && !IsContractFinished();
}

bool QFPlayerData::QFCashContract::IsBagReadyToOpen(long long now) const {
    // The first bag needs no wait; each later one is ready when the remaining time has come down
    // to 0.
    return !IsContractFinished() && (BagCountAlreadyClaimed == 0 || GetNextBagAvailableTime(now) == 0);
}

bool QFPlayerData::QFCashContract::IsBagReadyToOpen() const {
    return IsBagReadyToOpen(Now());
}

bool QFPlayerData::QFCashContract::IsReadyToStartCashContract() {
    // Looks at the live player's contract, not at this object.
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData
            ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
            : nullptr;
    // A running contract ends the check before the removal hook below is reached, so the offers
    // are left as they are.
    if (player && player->CashContract && !player->CashContract->IsContractFinished()) {
        return false;
    }
    // This is more than a question: the registered hook removes offers for tokens already owned,
    // and its answer is the result. With no hook registered, no contract can start.
    const auto& remove = FeatureHooks().cashContracts.removeOffersForOwnedTokens;
    return remove && remove();
}

// ---- members kept by features ---------------------------------------------------------------------

void QFPlayerData::RegisterSavedSection(SavedSection section) {
    // Sections are loaded and saved in the order registered. Duplicates are not looked for, so a
    // section registered twice would run twice.
    Registered().sections.push_back(std::move(section));
}

void QFPlayerData::RegisterCashContractLookup(CashContractLookup lookup) {
    // The whole lookup is replaced, so the last registration wins and a function left empty in it
    // is not filled in from the one before.
    Registered().cashContracts = std::move(lookup);
}

// ---- reading --------------------------------------------------------------------------------------

QFPlayerData::QFPlayerData() = default;

std::optional<std::string> QFPlayerData::RefusalOf(const Object& section) {
    // Gives the first reason to refuse the whole section, or nothing if it is acceptable. Read is
    // more lenient with the same conditions: it logs them and goes on.
    if (!section.contains("Notices")) {
        return std::string("PlayerData has no \"Notices\"");
    }
    for (const char* trackerKey :
         {LABEL_FTE_TRACKER, LABEL_PURCHASE_TRACKER, LABEL_NEW_CHARACTER_TRACKER, LABEL_NEW_WEAPON_TRACKER,
          LABEL_NEW_MISSION_TRACKER, LABEL_FAVORITE_WEAPON_TRACKER, LABEL_BOOK_DIFFICULTY_TRACKER,
          LABEL_NEW_FORMATION_TRACKER}) {
        const Value* list = section.if_contains(trackerKey);
        // A tracker that is missing or is not a list is no reason to refuse.
        if (!list || !list->is_array()) {
            continue;
        }
        // The keys as the tracker reads them; an element it drops cannot repeat one.
        std::vector<std::string> seen;
        for (const Value& element : list->as_array()) {
            if (!element.is_object()) {
                continue;
            }
            std::string k;
            try {
                // Entries without KEY all take the same default key, so two of them in one tracker
                // count as a repeat.
                k = RJUtils::LoadString(element.as_object(), "KEY", "");
            } catch (const std::exception&) {
                continue;
            }
            if (std::find(seen.begin(), seen.end(), k) != seen.end()) {
                return std::string(trackerKey) + " repeats the key \"" + k + "\"";
            }
            seen.push_back(std::move(k));
        }
    }
    // A missing tip flag is accepted; one of another kind is refused.
    if (const Value* tip = section.if_contains(LABEL_FTUE_HIDE_RESOURCE_TIP); tip && !tip->is_bool()) {
        return std::string(LABEL_FTUE_HIDE_RESOURCE_TIP) + " is not a boolean but " +
               Engine::Json::KindName(tip->kind());
    }
    return std::nullopt;
}

void QFPlayerData::LoadFromDict(const Object& section) {
    // The section is read and at once written to a scratch object. Remember gets both, so it can
    // tell which members would not come back as they were. A notice of an unknown kind, for
    // example, is dropped by Read, which makes the written "Notices" differ from the one read.
    Read(section);
    Object written;
    SaveToDict(written);
    kept_.Remember(section, written);
    for (const auto& key : kept_.LossyKeys()) {
        Engine::Debug::Log("PlayerData: \"" + key + "\" is kept as read until the game changes it");
    }
    // After the section has been remembered: this is a change the next write-back carries.
    if (!analyticsProperties.contains("first_play_time")) {
        // The analytics manager keeps its properties on the live profile; a section read anywhere
        // else, or before the manager is up, takes the same text form, so the manager's own later
        // store finds it and keeps it.
        QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
        if (analytics && PlayerInfoScript::HasInstance() &&
            PlayerInfoScript::Instance()->SaveData.PlayerData.get() == this) {
            analytics->StoreFirstPlayTime();
        }
        // Asked again because the branch above may have been skipped, and then the property must
        // be set directly.
        if (!analyticsProperties.contains("first_play_time")) {
            SetAnalyticsProperty("first_play_time",
                                 Engine::Json::Value(QFAnalyticsManager::FirstPlayTimeNow()));
        }
    }
}

void QFPlayerData::Read(const Object& s) {
    // Has to come before the trial write in LoadFromDict: SaveToDict ends with kept_.Apply, and
    // members remembered from an earlier section must not find their way into that comparison.
    kept_.Clear();
    Member("PlayerName", [&] { PlayerName = RJUtils::LoadString(s, "PlayerName", ""); });
    Member("MultiplayerPlayerName",
           [&] { MultiplayerPlayerName = RJUtils::LoadString(s, "MultiplayerPlayerName", ""); });
    // Reset outside Member, so that an unreadable value gives 0 and not the time from a section
    // loaded before. PlayerName and the other names read without a reset keep their old value in
    // that case.
    MultiplayerBroadcastTimeLast = 0;
    Member("MultiplayerBroadcastTimeLast", [&] {
        if (Present(s, "MultiplayerBroadcastTimeLast")) {
            MultiplayerBroadcastTimeLast = RJUtils::LoadULong(s, "MultiplayerBroadcastTimeLast", 0);
        }
    });
    Member("FirstPlayTime", [&] { FirstPlayTime = RJUtils::LoadString(s, "FirstPlayTime", ""); });

    FavoriteCharacterCategoryId.reset();
    Member("FavoriteCharacterCategory",
           [&] { FavoriteCharacterCategoryId = RJUtils::TryLoadString(s, "FavoriteCharacterCategory"); });
    // A missing, empty or unreadable favorite ends in the default team. If the category table is
    // not loaded yet, the favorite stays unset and is saved as null.
    if (!FavoriteCharacterCategoryId || FavoriteCharacterCategoryId->empty()) {
        FavoriteCharacterCategoryId = DefaultTeamCategory();
    }

    // A text sets the selection and a missing member clears it. JSON null leaves the current
    // selection without a message, and any other kind leaves it with one.
    if (const Value* selected = s.if_contains("SelectedWrestlerID")) {
        if (selected->is_string()) {
            SelectedCharacterID = std::string(selected->as_string());
        } else if (!selected->is_null()) {
            LogDropped("SelectedWrestlerID", "not a text");
        }
    } else {
        SelectedCharacterID.clear();
    }

    SelectedConsumableIDs.clear();
    Member("SelectedConsumableIDs", [&] {
        if (const Array* list = ArrayAt(s, "SelectedConsumableIDs")) {
            // An entry that is not a text becomes an empty slot, not a gap closed up, so positions
            // hold: ["a", null, "b"] gives three slots with the second empty, and SaveToDict
            // writes that slot as null again.
            for (const Value& v : *list) {
                SelectedConsumableIDs.push_back(
                    v.is_string() ? std::optional<std::string>(std::string(v.as_string())) : std::nullopt);
            }
        }
    });

    // The numeric members are driven by small tables, one for each integer type. Each field is
    // first set to its default, then read under its own Member. Some keys differ from their field
    // names, such as PVEStaminaTime, and must match the ones in SaveToDict.
    struct U32 {
        const char* key;
        std::uint32_t* field;
    };
    for (const U32& m :
         {U32{"PVEStaminaTime", &PVEStaminaFullAtTime}, U32{"PVPStaminaTime", &PVPStaminaFullAtTime},
          U32{"ExtraPVEStamina", &ExtraPVEStamina}, U32{"ExtraPVPStamina", &ExtraPVPStamina},
          U32{"DailyGachaLastReceivedTime", &DailyGachaLastReceivedTime},
          U32{"SessionCountForTutorial", &SessionCountForTutorial},
          U32{"PreRaceLastAdViewTime", &PreRaceLastAdViewTime},
          U32{"PostRaceLastAdViewTime", &PostRaceLastAdViewTime}}) {
        *m.field = 0;
        Member(m.key, [&] { *m.field = RJUtils::LoadUint(s, m.key, 0); });
    }
    struct I64 {
        const char* key;
        long long* field;
    };
    for (const I64& m : {I64{"CreatedAt", &CreatedAt}, I64{"LevelupAt", &LevelupAt},
                         I64{"ChatLastReceivedAt", &ChatLastReceivedAt},
                         I64{"AllianceChatLastReceivedAt", &AllianceChatLastReceivedAt},
                         I64{"FactionFeudChatLastReceivedAt", &FactionFeudChatLastReceivedAt},
                         I64{"AdvertCountTodayEnd", &AdvertCountTodayEnd}}) {
        *m.field = 0;
        Member(m.key, [&] { *m.field = RJUtils::LoadLong(s, m.key, 0); });
    }
    struct I32 {
        const char* key;
        int* field;
        // Most counters fall back to 0, but DailyRewardNoticeProgress falls back to -1, so a
        // missing value can be told from a progress of 0.
        int fallback;
    };
    for (const I32& m :
         {I32{"HighestPurchase", &HighestPurchase, 0}, I32{"HighestRankUpShown", &HighestRankUpShown, 0},
          I32{"DailyRewardNoticeProgress", &DailyRewardNotificationProgress, -1},
          I32{"AdvertCountLifetime", &AdvertCountLifetime, 0}, I32{"AdvertCountToday", &AdvertCountToday, 0},
          I32{"PreRaceAdViewCountToday", &PreRaceAdViewCountToday, 0},
          I32{"PostRaceAdViewCountToday", &PostRaceAdViewCountToday, 0}}) {
        *m.field = m.fallback;
        Member(m.key, [&] { *m.field = RJUtils::LoadInt(s, m.key, m.fallback); });
    }
    GauntletRulesFirstTime = RJUtils::LoadBool(s, "GauntletRulesFirstTime", false);
    UsingFacebook = RJUtils::LoadBool(s, "UsingFacebook", false);
    // Missing reads as viewed; LocalNotificationsEnabled below also defaults to true, unlike the
    // other switches, which default to false.
    DailyRewardAdvertViewed = RJUtils::LoadBool(s, "DailyRewardAdvertViewed", true);

    // This object is stored as JSON text inside the section. It is emptied first, so a text that
    // cannot be parsed leaves no properties, and LoadFromDict then finds first_play_time missing
    // and sets it.
    analyticsProperties.clear();
    Member("AnalyticsProperties", [&] { analyticsProperties = ObjectFromText(s, "AnalyticsProperties"); });
    AdData.clear();
    Member("AdData", [&] { AdData = ObjectFromText(s, "AdData"); });

    ReadSwitches<DisableWarningType>(s, "DisableWarning", DisableWarnings);
    ReadSwitches<DisableNotificationType>(s, "DisableNotification", disableNotifications);
    LocalNotificationsEnabled = RJUtils::LoadBool(s, "LocalNotificationsEnabled", true);

    rosterSortType = CharacterSelectSortType::Stardom;
    Member("RosterSortType", [&] {
        auto sort =
            Engine::ParseEnum<CharacterSelectSortType>(RJUtils::LoadString(s, "RosterSortType", "Stardom"));
        // A sort name the enum does not know is not an error; it falls back to the same default as
        // a missing member.
        rosterSortType = sort.value_or(CharacterSelectSortType::Stardom);
    });
    rosterReverseSort = RJUtils::LoadBool(s, "RosterReverseSort", false);

    // Emptied first, so a table refused by ReadPairs leaves nobody blocked in memory. Both lists
    // are read under one Member, so a fault in either is logged under the uuid key.
    BlockedUsers.clear();
    Member("BlockedUsers_uuid", [&] {
        BlockedUsers =
            ReadPairs<std::string>(s, "BlockedUsers_uuid", "BlockedUsers_name", [](const Value& v) {
                return v.is_string() ? std::optional<std::string>(std::string(v.as_string())) : std::nullopt;
            });
    });
    JoinRequestedFactions.clear();
    Member("RequestedFaction_id", [&] {
        JoinRequestedFactions =
            ReadPairs<long long>(s, "RequestedFaction_id", "RequestedFaction_time", [](const Value& v) {
                // The time must be an integer of either sign type. One stored as a floating-point
                // number is of the wrong form, and the whole table is then refused.
                return v.is_int64() || v.is_uint64() ? std::optional<long long>(v.to_number<long long>())
                                                     : std::nullopt;
            });
    });

    // Lends the registered sections the same guarded read as the members here, so a bad value in a
    // feature's member is logged and dropped in the same way.
    const MemberReader readMember = [](std::string_view key, const std::function<void()>& read) {
        Member(key, read);
    };
    for (const SavedSection& section : FeatureHooks().sections) {
        if (section.load) {
            section.load(s, readMember);
        }
    }

    Member("Notices", [&] {
        const Array* notices = ArrayAt(s, "Notices");
        // Missing notices empty the list, while missing "Boosts" below leave ActiveBoosts as they
        // are.
        if (!notices) {
            Notices.clear();
            LogDropped("Notices", "missing; read as no notices");
            return;
        }
        DeserializeNotices(*notices);
    });
    Member("Boosts", [&] {
        if (const Array* boosts = ArrayAt(s, "Boosts")) {
            DeserializeBoosts(*boosts);
        }
    });

    // Each tracker carries its own member key. A new tracker has to be added here and in
    // SaveFTETrackerToDict to survive a save, and in RefusalOf if its repeated keys are to be
    // refused.
    for (Tracker* tracker :
         {&FTETracker, &PurchaseTracker, &NewCharacterTracker, &NewWeaponTracker, &NewFtueMissionTracker,
          &FavoriteWeaponTracker, &BookDifficultyTracker, &NewFormationTracker}) {
        Member(tracker->key, [&] { tracker->LoadFromDict(s); });
    }
    if (const Value* tip = s.if_contains(LABEL_FTUE_HIDE_RESOURCE_TIP)) {
        if (tip->is_bool()) {
            FTUEHideResourceTip = tip->as_bool();
        } else {
            LogDropped(LABEL_FTUE_HIDE_RESOURCE_TIP, "not a boolean");
        }
    }
    // Comes after the Boosts have been read, so that the controller is given this section's list
    // and not the one before.
    BoostController::Instance().InitLegalBoosts(ActiveBoosts);
    if (auto* features = Features()) {
        for (auto* feature : features->GetFeatures()) {
            // Each feature reads from the whole section under its own Member, so a feature that
            // throws is logged by its id and the next one still loads.
            Member(feature->FeatureID(), [&] { feature->LoadClientPlayerData(s); });
        }
    }
}

void QFPlayerData::DeserializeNotices(const Array& list) {
    Notices.clear();
    for (const Value& element : list) {
        if (!element.is_object()) {
            LogDropped("Notices", "an entry that is not an object");
            continue;
        }
        const Object& o = element.as_object();
        std::string id;
        std::string type;
        // The type is needed before a notice can be created, since it decides which kind of node
        // is made. An entry whose id or type cannot be read is skipped alone.
        try {
            id = RJUtils::LoadString(o, "ID", "");
            type = RJUtils::LoadString(o, "Type", "");
        } catch (const std::exception& e) {
            LogDropped("Notices", e.what());
            continue;
        }
        auto notice = GameNoticeNode::Create(type);
        if (!notice) {
            LogDropped("Notices", "a notice of the unknown kind \"" + type + "\"");
            continue;
        }
        notice->ID = std::move(id);
        notice->Deserialize(o);
        Notices.push_back(std::move(notice));
    }
}

void QFPlayerData::DeserializeBoosts(const Array& list) {
    ActiveBoosts.clear();
    for (const Value& element : list) {
        if (!element.is_object()) {
            LogDropped("Boosts", "an entry that is not an object");
            continue;
        }
        BoostItem boost;
        // The boost joins the list only after it has been read completely, so a failure part of
        // the way leaves no half-filled boost behind.
        try {
            boost.Deserialize(element.as_object());
        } catch (const std::exception& e) {
            LogDropped("Boosts", e.what());
            continue;
        }
        ActiveBoosts.push_back(std::move(boost));
    }
}

void QFPlayerData::LoadFromDict_New(const Object& p) {
    // Falls back on PlayerName, and the next line on MultiplayerPlayerName, so LoadFromDict has to
    // run first. It would also clear the player_name property if it ran afterwards.
    Member("PlayerId", [&] { ID = RJUtils::LoadString(p, "PlayerId", PlayerName); });
    Member("Name", [&] { Name = RJUtils::LoadString(p, "Name", MultiplayerPlayerName); });
    SetAnalyticsProperty("player_name", Engine::Json::Value(Name.c_str()));
    bool banned = RJUtils::LoadBool(p, "BanHammer", false);
    // These defaults stand if a read fails. A length of 0 makes ParseBanStatus report a permanent
    // ban, but whether the player is banned at all is decided by the BanHammer flag.
    int type = -1;
    long long length = 0;
    std::string reason;
    Member("BanHammerType", [&] { type = RJUtils::LoadInt(p, "BanHammerType", -1); });
    Member("BanHammerLength", [&] { length = RJUtils::LoadLong(p, "BanHammerLength", 0); });
    Member("BanHammerReason", [&] { reason = RJUtils::LoadString(p, "BanHammerReason", ""); });
    LoadBanStatus(banned, type, length, reason);
    Member("AdvertLastRewardedTime",
           [&] { AdvertLastRewardedTime = RJUtils::LoadUint(p, "AdvertLastRewardedTime", 0); });
    PlayerDataLoaded = true;
}

// ---- writing --------------------------------------------------------------------------------------

void QFPlayerData::SaveToDict(Object& t) const {
    // The keys here and in Read must agree. A member written under another name or in another form
    // would not be read back, and the comparison in LoadFromDict would find a difference.
    t["PlayerName"] = PlayerName;
    t["MultiplayerPlayerName"] = MultiplayerPlayerName;
    t["MultiplayerBroadcastTimeLast"] = MultiplayerBroadcastTimeLast;
    t["SelectedWrestlerID"] = SelectedCharacterID;
    if (FavoriteCharacterCategoryId) {
        t["FavoriteCharacterCategory"] = *FavoriteCharacterCategoryId;
    } else {
        t["FavoriteCharacterCategory"] = nullptr;
    }
    Array consumables;
    for (const auto& id : SelectedConsumableIDs) {
        if (id) {
            consumables.emplace_back(*id);
        } else {
            consumables.emplace_back(nullptr);
        }
    }
    t["SelectedConsumableIDs"] = std::move(consumables);
    t["PVEStaminaTime"] = PVEStaminaFullAtTime;
    t["PVPStaminaTime"] = PVPStaminaFullAtTime;
    t["ExtraPVEStamina"] = ExtraPVEStamina;
    t["ExtraPVPStamina"] = ExtraPVPStamina;
    t["CreatedAt"] = CreatedAt;
    t["LevelupAt"] = LevelupAt;
    t["HighestPurchase"] = HighestPurchase;
    t["HighestRankUpShown"] = HighestRankUpShown;
    t["GauntletRulesFirstTime"] = GauntletRulesFirstTime;
    // Written as text because ObjectFromText expects a string in this member, not a nested object;
    // AdData is handled the same way.
    t["AnalyticsProperties"] = Engine::Json::Write(analyticsProperties);
    t["DailyRewardNoticeProgress"] = DailyRewardNotificationProgress;
    t["DailyGachaLastReceivedTime"] = DailyGachaLastReceivedTime;
    t["SessionCountForTutorial"] = SessionCountForTutorial;
    t["ChatLastReceivedAt"] = ChatLastReceivedAt;
    t["AllianceChatLastReceivedAt"] = AllianceChatLastReceivedAt;
    t["FactionFeudChatLastReceivedAt"] = FactionFeudChatLastReceivedAt;
    t["UsingFacebook"] = UsingFacebook;
    t["AdvertCountLifetime"] = AdvertCountLifetime;
    t["AdvertCountToday"] = AdvertCountToday;
    t["AdvertCountTodayEnd"] = AdvertCountTodayEnd;
    t["DailyRewardAdvertViewed"] = DailyRewardAdvertViewed;
    t["PreRaceAdViewCountToday"] = PreRaceAdViewCountToday;
    t["PreRaceLastAdViewTime"] = PreRaceLastAdViewTime;
    t["PostRaceAdViewCountToday"] = PostRaceAdViewCountToday;
    t["PostRaceLastAdViewTime"] = PostRaceLastAdViewTime;
    t["AdData"] = Engine::Json::Write(AdData);
    // Left out while empty, unlike PlayerName, which is written even then.
    if (!FirstPlayTime.empty()) {
        t["FirstPlayTime"] = FirstPlayTime;
    }
    WriteSwitches<DisableWarningType>(t, "DisableWarning", DisableWarnings);
    WriteSwitches<DisableNotificationType>(t, "DisableNotification", disableNotifications);
    t["LocalNotificationsEnabled"] = LocalNotificationsEnabled;
    // Stored by name, so reordering the enumerators does not change what an existing save means,
    // while renaming one does.
    t["RosterSortType"] = Engine::EnumToString(rosterSortType);
    t["RosterReverseSort"] = rosterReverseSort;
    WritePairs(t, "BlockedUsers_uuid", "BlockedUsers_name", BlockedUsers);
    WritePairs(t, "RequestedFaction_id", "RequestedFaction_time", JoinRequestedFactions);
    for (const SavedSection& section : FeatureHooks().sections) {
        if (section.save) {
            section.save(t);
        }
    }
    SaveNoticeToDict(t);
    SaveBoostsToDict(t);
    SaveFTETrackerToDict(t);
    if (auto* features = Features()) {
        for (auto* feature : features->GetFeatures()) {
            feature->SaveClientPlayerData(t);
        }
    }
    // Must stay last: it works on the finished table, and a member written after it could
    // overwrite one that had been put back as read.
    kept_.Apply(t);
}

void QFPlayerData::SaveNoticeToDict(Object& t) const {
    Array notices;
    // List order is kept, because RemoveFirstNotice depends on which notice comes first.
    for (const auto& notice : Notices) {
        Object o;
        notice->SaveToDict(o);
        notices.emplace_back(std::move(o));
    }
    t["Notices"] = std::move(notices);
}

void QFPlayerData::SaveBoostsToDict(Object& t) const {
    // The boosts saved are the one-time boosts still legal.
    std::vector<BoostItem> boosts = ActiveBoosts;
    // Given a copy, so that what saving does to the list leaves the running ActiveBoosts alone.
    BoostController::Instance().SaveOneTimeBoosts(boosts);
    Array boostList;
    for (const BoostItem& boost : boosts) {
        Object o;
        boost.SaveToDict(o);
        boostList.emplace_back(std::move(o));
    }
    t["Boosts"] = std::move(boostList);
}

void QFPlayerData::SaveFTETrackerToDict(Object& t) const {
    for (const Tracker* tracker :
         {&FTETracker, &PurchaseTracker, &NewWeaponTracker, &BookDifficultyTracker, &FavoriteWeaponTracker,
          &NewFtueMissionTracker, &NewFormationTracker, &NewCharacterTracker}) {
        tracker->SaveToDict(t);
    }
    t[LABEL_FTUE_HIDE_RESOURCE_TIP] = FTUEHideResourceTip;
}

const CharacterCategoryData* QFPlayerData::FavoriteCharacterCategory() const {
    if (!FavoriteCharacterCategoryId || !CharacterCategoryDataManager::HasInstance()) {
        return nullptr;
    }
    return CharacterCategoryDataManager::Instance().GetData(*FavoriteCharacterCategoryId, true);
}

// ---- ban record -----------------------------------------------------------------------------------

BanParameters QFPlayerData::ParseBanStatus(int status, long long lengthTimestamp, const std::string& reason) {
    BanParameters ban;
    // A number that names no BanType leaves UserBanStatus at its default instead of forcing an
    // undefined enum value into it.
    if (Engine::EnumDetail::IsDefined<BanType>(status)) {
        ban.UserBanStatus = static_cast<BanType>(status);
    }
    // The length is the moment the ban ends, not a duration. Zero means no end, which gives a
    // PermaBan; any other value gives a Suspension.
    if (lengthTimestamp != 0) {
        try {
            ban.UserBannedUntil = RJUtils::ServerTimestamp(lengthTimestamp);
        } catch (const std::exception&) {
            // A ban end the calendar cannot hold must not stop the saved state loading: far
            // ahead reads as banned for good, far behind as already over.
            Engine::Debug::LogWarning("ban end " + std::to_string(lengthTimestamp) +
                                      " is out of range; clamped");
            ban.UserBannedUntil =
                lengthTimestamp > 0 ? Engine::DateTime::MaxValue() : Engine::DateTime::MinValue();
        }
        ban.UserBanType = BanStatus::Suspension;
    } else {
        // A permanent ban gets a far end date too, so UserBannedUntil holds a usable time in both
        // cases.
        ban.UserBannedUntil =
            Engine::DateTime(2200, 1, 1, 0, 0, 0, Engine::DateTimeKind::Local).ToUniversalTime();
        ban.UserBanType = BanStatus::PermaBan;
    }
    ban.UserBanReason = reason;
    return ban;
}

void QFPlayerData::LoadBanStatus(bool banned, int status, long long lengthTimestamp,
                                 const std::string& reason) {
    const BanParameters ban = ParseBanStatus(status, lengthTimestamp, reason);
    // UserBanned has to be asked before the other ban fields. A player who is not banned usually
    // arrives with length 0, and UserBanType then still says PermaBan.
    UserBanned = banned;
    UserBanType = ban.UserBanType;
    UserBanStatus = ban.UserBanStatus;
    UserBannedUntil = ban.UserBannedUntil;
    UserBanReason = ban.UserBanReason;
}

// ---- trackers -------------------------------------------------------------------------------------

bool QFPlayerData::IsExperienced(std::string_view key) const {
    // An entry at 0 counts as not experienced, the same as a missing one.
    const int* v = FTETracker.Find(key);
    return v && *v > 0;
}

int QFPlayerData::AccumulateExperience(std::string_view key, int value) {
    // A missing key starts from 0: adding 2 and then 3 stores 2 and then 5. The new total is not
    // saved here.
    const int next = GetAccumulatedExperience(key) + value;
    FTETracker.Set(key, next);
    return next;
}

int QFPlayerData::GetAccumulatedExperience(std::string_view key) const {
    const int* v = FTETracker.Find(key);
    return v ? *v : 0;
}

void QFPlayerData::SetSSBadgeStackInfo(std::string_view prefix, std::string_view ssGroupId, int v) {
    // Zero is ignored, not stored: after 4, setting 0 leaves 4. Use ClearSSBadgeStackInfo to go
    // back to 0, which is what a missing entry reads as.
    if (v != 0) {
        FTETracker.Set(GroupKey(prefix, ssGroupId), v);
    }
}

void QFPlayerData::ClearSSBadgeStackInfo(std::string_view prefix, std::string_view ssGroupId) {
    FTETracker.Remove(GroupKey(prefix, ssGroupId));
}

int QFPlayerData::GetSSBadgeStackInfo(std::string_view prefix, std::string_view ssGroupId) const {
    return GetAccumulatedExperience(GroupKey(prefix, ssGroupId));
}

std::vector<std::string> QFPlayerData::GetPurchasedIDs() const {
    std::vector<std::string> ids;
    // Being in the tracker is enough; the value of the entry is not looked at.
    for (const auto& entry : PurchaseTracker.Entries()) {
        ids.push_back(entry.first);
    }
    return ids;
}

void QFPlayerData::CleanUpNewCharacterTracker() {
    NewCharacterTracker.Cleanup();
    Save();
}

void QFPlayerData::SetFavoriteWeapon(std::string_view weaponId, bool favorite) {
    if (favorite) {
        // A favorite is marked by an entry, and unmarking deletes the entry instead of setting it
        // to 0.
        FavoriteWeaponTracker.SetNotNew(weaponId);
    } else {
        FavoriteWeaponTracker.Remove(weaponId);
    }
}

int QFPlayerData::GetBookDifficulty(std::string_view bookId) {
    if (bookId.empty()) {
        return 0;
    }
    if (const int* v = BookDifficultyTracker.Find(bookId)) {
        return *v;
    }
    // Asking about an unknown book records it at 0, which is why this getter is not const. An
    // empty id gets the same answer but leaves no entry.
    BookDifficultyTracker.Set(bookId, 0);
    return 0;
}

std::string QFPlayerData::GetGameDifficultyAnalyticsText() const {
    const GameStateData* match =
        PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->StateData : nullptr;
    // With no quest running there is no difficulty to ask for, and the text is the same as for
    // difficulty 0.
    if (!match || !match->CurrentActiveQuest()) {
        return "Normal";
    }
    switch (match->GetCurrentQuestDifficulty()) {
    case 0:
        return "Normal";
    case 1:
        return "Hard";
    case 2:
        return "Hell";
    default:
        return "Unknown";
    }
}

bool QFPlayerData::IsFormationNew(std::string_view formationId) const {
    // A formation the tracker has not heard of counts as new here, whereas Tracker::IsNew is false
    // for a missing key.
    return !NewFormationTracker.Contains(formationId) || NewFormationTracker.IsNew(formationId);
}

void QFPlayerData::SetFormationNotNew(std::string_view formationId) {
    NewFormationTracker.SetNotNew(formationId);
    Save();
    // The formations badge: owned formations less those already seen.
    const int owned = formationsOwnedCount ? formationsOwnedCount() : 0;
    const auto& seen = NewFormationTracker.Entries();
    // Entries at 0 are still new, so only those above 0 are taken off.
    const int notNew =
        int(std::count_if(seen.begin(), seen.end(), [](const auto& entry) { return entry.second > 0; }));
    StackCountManager::Instance().Set(StackCountType::Stack_Formations, owned - notNew);
}

namespace {

// The roster badge counts what is new: it changes as soon as a character or part stops being new.
void RecountRosterBadge() {
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveData.ResourceData.UpdateHangerStackCount();
    }
}

} // namespace

void QFPlayerData::SetCharacterNotNewStatus(std::string_view ssGroupId) {
    // The tracker changes before the recount, so that the badge is counted from the new state.
    // Unlike SetFormationNotNew, this does not save.
    NewCharacterTracker.SetNotNew(ssGroupId);
    RecountRosterBadge();
}

void QFPlayerData::SetWeaponNotNewStatus(std::string_view weaponId) {
    NewWeaponTracker.SetNotNew(weaponId);
    RecountRosterBadge();
}

void QFPlayerData::ClearWeaponNotNewStatus(std::string_view weaponId) {
    // The weapon is forgotten, not marked new: afterwards both IsNew and IsNotNew are false for
    // it.
    NewWeaponTracker.Remove(weaponId);
    RecountRosterBadge();
}

// ---- blocked users, join requests, notices --------------------------------------------------------

void QFPlayerData::BlockUser(const std::string& udid, const std::string& userName) {
    // Blocking someone twice keeps the first name and causes neither a save nor an event. This
    // check is also what keeps the ids in the list unique.
    if (IsUserBlocked(udid)) {
        return;
    }
    BlockedUsers.emplace_back(udid, userName);
    Save();
    // Raised after the list has changed and the save was asked for, so a listener that calls
    // IsUserBlocked gets the new answer.
    onBlockUser.Invoke(udid);
}

void QFPlayerData::UnblockUser(const std::string& udid) {
    auto it = std::find_if(BlockedUsers.begin(), BlockedUsers.end(),
                           [&](const auto& e) { return e.first == udid; });
    // An id that is not blocked returns early, with no save and no event.
    if (it == BlockedUsers.end()) {
        return;
    }
    BlockedUsers.erase(it);
    Save();
    onUnblockUser.Invoke(udid);
}

bool QFPlayerData::IsUserBlocked(std::string_view udid) const {
    return std::any_of(BlockedUsers.begin(), BlockedUsers.end(),
                       [&](const auto& e) { return e.first == udid; });
}

bool QFPlayerData::FindBlockedUserName(std::string_view udid, std::string& name) const {
    // The name is set only on a match; otherwise the caller's text stays as it was.
    for (const auto& [id, userName] : BlockedUsers) {
        if (id == udid) {
            name = userName;
            return true;
        }
    }
    return false;
}

void QFPlayerData::SaveJoinRequest(const std::string& factionId) {
    const long long now = Now();
    // Each faction has one entry. Asking again renews its time, so the waiting period in
    // CanMakeNewRequest starts over.
    auto it = std::find_if(JoinRequestedFactions.begin(), JoinRequestedFactions.end(),
                           [&](const auto& e) { return e.first == factionId; });
    if (it != JoinRequestedFactions.end()) {
        it->second = now;
    } else {
        JoinRequestedFactions.emplace_back(factionId, now);
    }
    Save();
}

void QFPlayerData::ClearJoinRequest() {
    JoinRequestedFactions.clear();
    Save();
}

bool QFPlayerData::CanMakeNewRequest(std::string_view factionId, int blockMinutes) const {
    for (const auto& [id, time] : JoinRequestedFactions) {
        if (id == factionId) {
            // With 30 blocking minutes, a request 1799 seconds old still blocks and one 1800
            // seconds old does not. A faction with no recorded request can be asked at once.
            return Now() - time >= static_cast<long long>(blockMinutes) * 60;
        }
    }
    return true;
}

void QFPlayerData::AddNotice(std::shared_ptr<GameNoticeNode> notice) {
    // The notice must not be null: saving and removal by id both dereference each entry.
    Notices.push_back(std::move(notice));
    Save();
}

void QFPlayerData::RemoveFirstNotice() {
    // Erasing from an empty list would be undefined behavior, so this case is logged and nothing
    // is saved.
    if (Notices.empty()) {
        Engine::Debug::LogError("RemoveFirstNotice: there is no notice");
        return;
    }
    Notices.erase(Notices.begin());
    Save();
}

void QFPlayerData::RemoveNotice(const std::shared_ptr<GameNoticeNode>& notice) {
    // Matches by pointer, so another notice with the same ID stays. It saves even when nothing was
    // removed, unlike the removal by id below, which takes out the first match and saves only
    // then.
    std::erase(Notices, notice);
    Save();
}

void QFPlayerData::RemoveNotice(std::string_view id) {
    auto it = std::find_if(Notices.begin(), Notices.end(), [&](const auto& n) { return n->ID == id; });
    if (it == Notices.end()) {
        return;
    }
    Notices.erase(it);
    Save();
}

// ---- analytics properties and timestamps ----------------------------------------------------------

void QFPlayerData::SetAnalyticsProperty(std::string_view key, Value value) {
    // Replaces a value already under the key. Nothing is saved here; the property goes out with
    // the next write of AnalyticsProperties.
    analyticsProperties[key] = std::move(value);
}

bool QFPlayerData::TryGetAnalyticsProperty(std::string_view key, Value& value) const {
    const Value* v = analyticsProperties.if_contains(key);
    // The caller's value changes only if the property exists.
    if (v) {
        value = *v;
    }
    return v != nullptr;
}

void QFPlayerData::SetTimeForCreation() {
    CreatedAt = Now();
}

void QFPlayerData::SetTimeForLevelUp() {
    LevelupAt = Now();
}

void QFPlayerData::SetTimeForFTE() {
    FTECompleteAt = Now();
}

long long QFPlayerData::TimeSinceCreation() const {
    // With CreatedAt still 0 this is the full epoch time and not an age; the same holds for
    // LevelupAt below.
    return Now() - CreatedAt;
}

long long QFPlayerData::GetTimeSinceLastLevelup() const {
    return Now() - LevelupAt;
}

long long QFPlayerData::GetTimeSinceLastFTEComplete() {
    // SaveToDict writes no member for FTECompleteAt itself, and Read does not set it. While it is
    // 0, the time of creation is taken and stored as the starting point, so this getter changes
    // the object.
    if (FTECompleteAt == 0) {
        FTECompleteAt = CreatedAt;
    }
    return Now() - FTECompleteAt;
}
