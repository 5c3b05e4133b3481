/*
 * Keeps the event lists and the player's progress in step with the server's messages and with
 * copies in the device's settings store. Server progress goes to the "last" lists and progress
 * read back from the device to the "presented" ones, both through the same parser. Writing a list
 * to the device is followed by reading it back, so memory takes the form the store holds. Progress
 * changes then refresh the home screen, the mission badge, the reset time and the listeners.
 * Badges, the end toast and the analytics reports work from the differences between these copies.
 */
#include "events/rbe/RBEManager.h"

#include <algorithm>

#include "core/RJUtils.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "navigation/HomeHooks.h"
#include "navigation/BottomMenuController.h"
#include "gear/economy/ItemDataStrings.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "gear/economy/RewardEntry.h"
#include "session/player/QFPlayerData.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/popups/ToastController.h"

namespace {

std::unique_ptr<RBEManager>& TheManager() {
    static std::unique_ptr<RBEManager> manager;
    return manager;
}

// Borrowed from the player info, and null while there is no player info or it holds no player
// data, so callers have to check it.
QFPlayerData* Profile() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                           : nullptr;
}

// Run before a new record is added, which is how the lists keep one record per event.
void RemoveEvent(RBEUserList& list, const std::string& eventId) {
    std::erase_if(list, [&](const std::shared_ptr<RBEUser>& record) { return record->EventID == eventId; });
}

// Returns a shared pointer, so the record outlives a list that is cleared or rebuilt while the
// caller still uses it.
std::shared_ptr<RBEUser> FindIn(const RBEUserList& list, const std::string& eventId) {
    for (const auto& record : list) {
        if (record->EventID == eventId) {
            return record;
        }
    }
    return nullptr;
}

// The end time as epoch text, the form in which opened events are compared with the stored ones.
std::string EndText(const RBEEventData& event) {
    return std::to_string(OrvCore::RJUtils::EpochTime(event.EndTime));
}

// The stored list under the key; none when it is missing or unreadable (logged).
std::optional<Engine::Json::Array> ReadStoredList(const char* key) {
    const std::string text = Engine::SettingsStore::GetString(key);
    // Empty text counts as an empty list, not as a failure, so callers do not rebuild the record
    // because of it.
    if (text.empty()) {
        return Engine::Json::Array();
    }
    try {
        Engine::Json::Value value = Engine::Json::Parse(text);
        // Text that parses to something other than a list falls through to the same log and result
        // as text that does not parse.
        if (value.is_array()) {
            return std::move(value.get_array());
        }
    } catch (const std::exception&) {
    }
    Engine::Debug::LogError(std::string("the device record ") + key + " is not a list; it is rebuilt");
    return std::nullopt;
}

// True while the event's tutorial block is still to be completed. Events of other types, or
// without a block id, are not held back.
bool FtueBlockPending(const RBEUser& record) {
    const RBEEventData* event = record.Event();
    return event && event->EventType == RBEEventType::FTUE_Achievement &&
           !event->EventTutorialBlockID.empty() &&
           !TutorialHooks::IsBlockComplete(event->EventTutorialBlockID);
}

} // namespace

RBEStack::RBEStack(const Engine::Json::Object& object) {
    auto text = [&](std::string_view key) {
        const Engine::Json::Value* value = object.if_contains(key);
        return value ? Engine::Json::ToText(*value) : std::string();
    };
    // A stored record without a user name is taken as the current account's, so it passes the
    // account check made after loading.
    UserName = object.contains("UserName") ? text("UserName") : RBEManager::CurrentAccountKey();
    eventID = text("eventID");
    eventEnd = text("eventEnd");
}

RBEStack::RBEStack(std::string eventId, std::string eventEnd)
    : UserName(RBEManager::CurrentAccountKey()), eventID(std::move(eventId)), eventEnd(std::move(eventEnd)) {}

RBEManager& RBEManager::Instance() {
    if (!TheManager()) {
        TheManager() = std::make_unique<RBEManager>();
    }
    return *TheManager();
}

// The next Instance() call builds a new manager with fresh lists. References and raw event
// pointers taken before this call dangle.
void RBEManager::Reset() {
    TheManager().reset();
}

// The session's player id comes first, and the profile's name stands in until there is one.
// Records stored under the name no longer match once the id is known, and the account checks then
// treat them as another account's.
std::string RBEManager::CurrentAccountKey() {
    if (SessionManager::HasInstance() && SessionManager::Instance()->session &&
        !SessionManager::Instance()->session->PlayerID.empty()) {
        return SessionManager::Instance()->session->PlayerID;
    }
    const QFPlayerData* profile = Profile();
    return profile ? profile->PlayerName : std::string();
}

// ---- filing -------------------------------------------------------------------------------------

RBEUserList* RBEManager::ListFor(RBEEventType type, bool presented) {
    // Individual and Faction events share one list per side. A new event type needs a case here,
    // because the parsers dereference the result without a check.
    switch (type) {
    case RBEEventType::Individual:
    case RBEEventType::Faction:
        return presented ? &presentedRBEUserData : &lastRBEUserData;
    case RBEEventType::FTUE_Achievement:
        return presented ? &presentedFTUE_AchievementUserData : &lastFTUE_AchievementUserData;
    case RBEEventType::Achievement:
        return presented ? &presentedAchievementsUserData : &lastAchievementsUserData;
    case RBEEventType::Mission:
        return presented ? &presentedMissionsUserData : &lastMissionsUserData;
    }
    return nullptr;
}

// Replaces the four event lists as a whole, so raw pointers handed out by GetRBEEvent end with the
// next event message.
void RBEManager::ParseRBEEvents(const Engine::Json::Array& list) {
    lastRBEEvents.clear();
    lastFTUE_Achievements.clear();
    lastAchievements.clear();
    lastMissions.clear();
    for (const Engine::Json::Value& element : list) {
        if (!element.is_object()) {
            Engine::Debug::LogError("an event of the event list is not a record; it is skipped");
            continue;
        }
        auto event = std::make_shared<RBEEventData>();
        event->SetParent(&RBEEventDataManager::Instance());
        event->Populate(&element.get_object());
        // An event whose type matches no case is put in no list and is freed at the end of this
        // pass.
        switch (event->EventType) {
        case RBEEventType::Individual:
        case RBEEventType::Faction:
            lastRBEEvents.push_back(std::move(event));
            break;
        case RBEEventType::FTUE_Achievement:
            lastFTUE_Achievements.push_back(std::move(event));
            break;
        case RBEEventType::Achievement:
            lastAchievements.push_back(std::move(event));
            break;
        case RBEEventType::Mission:
            lastMissions.push_back(std::move(event));
            break;
        }
    }
    if (QFPlayerData* profile = Profile()) {
        bool marked = false;
        for (const auto& event : lastFTUE_Achievements) {
            if (!event->EventTutorialBlockID.empty() &&
                TutorialHooks::IsBlockComplete(event->EventTutorialBlockID)) {
                // The call stands left of the "||" so that it runs for each completed event. The
                // other way round, the first success would short-circuit it and later missions
                // would stay unmarked.
                marked = profile->SetNewFtueMission(event->ID()) || marked;
            }
        }
        // One save covers the whole batch, and none is made when nothing changed.
        if (marked) {
            PlayerInfoScript::Instance()->SaveQF();
        }
    }
    if (HomeHooks::Home* home = HomeHooks::Current()) {
        home->UpdateRBE();
    }
    SetNextResetTime();
    listsChanged.Invoke();
}

void RBEManager::ParseRBEProgress(const Engine::Json::Array& list, bool fromDevice) {
    // Four types are enough to clear the side's lists, as Faction shares the list of Individual.
    // Lists for which the message brings no record are emptied too, so this parser needs the full
    // set and not an update.
    for (RBEEventType type : {RBEEventType::Individual, RBEEventType::FTUE_Achievement,
                              RBEEventType::Achievement, RBEEventType::Mission}) {
        ListFor(type, fromDevice)->clear();
    }
    for (const Engine::Json::Value& element : list) {
        if (!element.is_object()) {
            continue;
        }
        std::shared_ptr<RBEUser> record = RBEUser::Read(element.get_object(), nullptr);
        const RBEEventData* event = record->Event();
        // A record whose event is not known cannot be filed, as the event's type chooses the list.
        if (!event) {
            continue;
        }
        // Device copies are not reported, so reading back a write sends nothing to analytics. The
        // report comes before the record is moved into its list.
        if (!fromDevice && (event->EventType == RBEEventType::Individual || event->EventType == RBEEventType::Faction)) {
            ReportProgress(record);
        }
        RBEUserList* target = ListFor(event->EventType, fromDevice);
        // If a message names an event twice, the later record wins.
        RemoveEvent(*target, record->EventID);
        target->push_back(std::move(record));
    }
    AfterProgressChange();
}

// Unlike ParseRBEProgress, this clears nothing: events that the message does not name keep their
// records.
void RBEManager::ParsePartialUpdatedRBEProgress(const Engine::Json::Array& list) {
    for (const Engine::Json::Value& element : list) {
        if (!element.is_object()) {
            continue;
        }
        const Engine::Json::Object& object = element.get_object();
        const Engine::Json::Value* id = object.if_contains("eventID");
        const std::string eventId = id ? Engine::Json::ToText(*id) : std::string();
        const RBEEventData* event = RBEEventDataManager::Instance().GetData(eventId, true);
        if (!event) {
            continue;
        }
        RBEUserList* target = ListFor(event->EventType, false);
        // Looked up before the removal. The shared pointer keeps the old record alive while Read
        // builds the new one with it at hand.
        const std::shared_ptr<RBEUser> previous = FindIn(*target, eventId);
        RemoveEvent(*target, eventId);
        target->push_back(RBEUser::Read(object, previous.get()));
    }
    AfterProgressChange();
}

// Replaces the record of one event. Without progress the event's record is just removed, and
// without a target the list of Individual and Faction events is used.
void RBEManager::ParseSingleRBEProgress(const std::string& eventId, const Engine::Json::Object* progress,
                                        RBEUserList* target) {
    RBEUserList& list = target ? *target : lastRBEUserData;
    RemoveEvent(list, eventId);
    if (progress) {
        list.push_back(RBEUser::Read(*progress, nullptr));
    }
    AfterProgressChange();
}

void RBEManager::ParseRBELeaderboards(const Engine::Json::Object& data) {
    // The old board is replaced as a whole, so row pointers from an earlier FindUser are no longer
    // valid.
    lastRBELeaderboard = RBELeaderboard(data, UseDebugLeaderboard);
}

// Shared end of the progress parsers. Device writes come through here as well, by way of their
// read-back, so a listener that saves progress is called again from within its own save.
void RBEManager::AfterProgressChange() {
    if (HomeHooks::Home* home = HomeHooks::Current()) {
        home->UpdateRBE();
    }
    UpdateMissionStack();
    SetNextResetTime();
    listsChanged.Invoke();
}

// ---- queries ------------------------------------------------------------------------------------

std::shared_ptr<RBEUser> RBEManager::GetRBEUser(const std::string& eventId) const {
    return FindIn(lastRBEUserData, eventId);
}

// Searches the Individual and Faction events; missions and achievements are not found here.
RBEEventData* RBEManager::GetRBEEvent(const std::string& eventId) const {
    for (const auto& event : lastRBEEvents) {
        if (event->ID() == eventId) {
            return event.get();
        }
    }
    return nullptr;
}

// Counts rungs, not records, and leaves out rungs without rewards. A record with three claimable
// rungs, one of them without a reward, adds 2.
int RBEManager::GetClaimableMissionCount(const RBEUserList* records) {
    if (!records) {
        return 0;
    }
    int count = 0;
    for (const auto& record : *records) {
        if (FtueBlockPending(*record)) {
            continue;
        }
        for (const RBEMilestoneEntry* rung : record->ClaimableMilestones) {
            if (!rung->RewardEntries.empty()) {
                ++count;
            }
        }
    }
    return count;
}

// The count is set even when it is 0, which clears a badge left from before. Missions and
// achievements add to it once their menu is unlocked, and without a profile neither does.
void RBEManager::UpdateMissionStack() {
    int count = 0;
    if (const QFPlayerData* profile = Profile()) {
        if (profile->IsFeatureUnlocked(MenuType::Missions)) {
            count += GetClaimableMissionCount(&lastMissionsUserData);
        }
        if (profile->IsFeatureUnlocked(MenuType::Achievements)) {
            count += GetClaimableMissionCount(&lastAchievementsUserData);
        }
    }
    StackCountManager::Instance().Set(StackCountType::Stack_Missions, count);
}

// True as soon as one of these events has something to claim or a score still below its target.
// Events without a progress record are passed over.
bool RBEManager::IsFTUE_AchievementAvailable() const {
    for (const auto& event : lastFTUE_Achievements) {
        const std::shared_ptr<RBEUser> record = FindIn(lastFTUE_AchievementUserData, event->ID());
        if (!record) {
            continue;
        }
        if (!record->ClaimableMilestones.empty()) {
            return true;
        }
        // Logged for whoever maintains the event data; the check of this event goes on regardless.
        if (!event->PointMethodGroup || event->PointMethodGroup->MethodEntries.empty()) {
            Engine::Debug::LogError("mission is missing a primary objective point method! " + event->ID());
        }
        const RBESegmentEntry* segment = nullptr;
        if (event->SegmentData) {
            // A segment that the event does not list falls back to the first one, so the player
            // still gets a ladder to be measured against.
            segment = event->SegmentData->GetSegmentEntry(record->Segment);
            if (!segment && !event->SegmentData->SegmentEntries.empty()) {
                segment = event->SegmentData->SegmentEntries.front().get();
            }
        }
        // The next rung sets the target, then the previous one, then the ladder's first. With a
        // target of 50, a score of 30 makes the event available and a score of 50 moves on to the
        // next event. Without a ladder the target stays 0, which a score of 0 does not fall below.
        int target = 0;
        if (segment && segment->MilestoneReward) {
            const RBEMilestoneData& ladder = *segment->MilestoneReward;
            if (const RBEMilestoneEntry* next = ladder.GetNextMilestoneEntry(record->Score)) {
                target = next->MilestonePoint;
            } else if (const RBEMilestoneEntry* below = ladder.GetPreviousMilestoneEntry(record->Score)) {
                target = below->MilestonePoint;
            } else if (!ladder.MilestoneEntries.empty()) {
                target = ladder.MilestoneEntries.front()->MilestonePoint;
            }
        }
        if (record->Score < target) {
            return true;
        }
    }
    return false;
}

// Starts from today's reset hour in server time and moves on by whole days while that lies in the
// past. With a reset at 5:00, a call at 3:00 gives 5:00 today and a call at 14:00 gives 5:00
// tomorrow. A call at the exact moment of the reset keeps that moment.
void RBEManager::SetNextResetTime() {
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    Engine::DateTime reset = now.Date().AddHours(MiscParams::DailyMissionResetTimeInUTC());
    while (reset < now) {
        reset = reset.AddDays(1);
    }
    nextResetTime = reset;
}

// ---- claims -------------------------------------------------------------------------------------

void RBEManager::ParseClaimAllReturns(const Engine::Json::Array& list) {
    lastClaimAllRewards.clear();
    // Starts at 1: the first element of the reply is not read for rewards.
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (!list[i].is_object()) {
            continue;
        }
        const Engine::Json::Value* rewards = list[i].get_object().if_contains("rewards");
        if (!rewards || !rewards->is_string()) {
            continue;
        }
        for (const ItemDataStrings& item :
             ItemDataStrings::Parse(nullptr, std::string(rewards->get_string()))) {
            // Building a reward can throw. Catching it per item keeps the other rewards of the
            // reply.
            try {
                lastClaimAllRewards.push_back(std::make_shared<RewardEntry>(
                    item.CurrencyID(), item.CurrencyAmount(), 0, -1, PosterUsageType::None, 0));
            } catch (const std::exception& error) {
                Engine::Debug::LogError(std::string("a claimed reward names no item: ") + error.what());
            }
        }
    }
}

// Sets the starting amounts for isCurrencyNowOverCapacity, so it has to run before a series of
// rewards is checked. Without resource data both start at 0.
void RBEManager::UpdateCapacityCurrencyTrackers() {
    const QFResourceData* resources = Economy::Resources();
    lastKnownOil = resources ? resources->GetCurrencyAmount("SoftCurrency_Oil") : 0;
    lastKnownSupply = resources ? resources->GetCurrencyAmount("SoftCurrency_Supply") : 0;
}

bool RBEManager::isCurrencyNowOverCapacity(const std::string& currencyId, int amount) {
    // The amount is added to the noted total on each call, so call this once per reward. With 900
    // noted and a capacity of 1000, adding 80 gives 980 and false, and adding 50 more gives 1030
    // and true. Exactly 1000 is not over, a negative capacity counts as no limit, and other
    // currencies give false.
    int* noted = currencyId == "SoftCurrency_Oil"      ? &lastKnownOil
                 : currencyId == "SoftCurrency_Supply" ? &lastKnownSupply
                                                       : nullptr;
    if (!noted) {
        return false;
    }
    *noted += amount;
    const QFResourceData* resources = Economy::Resources();
    const int capacity = resources ? resources->GetCurrencyCapacity(currencyId) : -1;
    return capacity >= 0 && *noted > capacity;
}

// ---- device records -----------------------------------------------------------------------------

Engine::Json::Object RBEManager::GetUserDict(const RBEUser& record) {
    // The stored record is read by the same RBEUser::Read as the server's, so these keys have to
    // stay the ones it understands.
    auto mapObject = [](const RBEPointMap& map) {
        Engine::Json::Object object;
        for (const auto& [id, value] : map.Entries()) {
            object[id] = value;
        }
        return object;
    };
    Engine::Json::Object dict;
    dict["eventID"] = record.EventID;
    // The records are the signed-in account's: the account check reads this back. It holds the
    // account's id rather than the player's name: names are not unique, so a renamed account, or
    // another one of the same name on this device, would otherwise read these records as its own.
    dict["name"] = CurrentAccountKey();
    dict["event_active"] = record.IsEventActive;
    dict["event_points"] = mapObject(record.EventProgression);
    dict["event_completions"] = mapObject(record.CompletedPrimaryObjectives);
    dict["bonus_points"] = mapObject(record.BonusProgression);
    dict["bonus_completions"] = mapObject(record.CompletedBonusList);
    // Stored empty: the badge counts take claimable rungs from the server's records, not from this
    // copy.
    dict["claimable_milestones"] = Engine::Json::Array();
    dict["score"] = record.Score;
    dict["rank"] = record.Rank;
    return dict;
}

// Overwrites the whole list under the key. A caller that wants to keep other events' records has
// to pass them in too.
void RBEManager::WriteRecords(const char* key, const RBEUserList& records) {
    Engine::Json::Array list;
    for (const auto& record : records) {
        list.emplace_back(GetUserDict(*record));
    }
    Engine::SettingsStore::SetString(key, Engine::Json::Write(list));
}

void RBEManager::WriteToPlayerPref(const RBEUserList& records) {
    const RBEUserList kept = records; // the list may be one this write replaces
    WriteRecords(presentedRBEKey, kept);
    // Reading back rebuilds the presented list as new objects, separate from the server records
    // that were passed in. It also drops records whose event is not known and notifies the
    // listeners.
    if (const std::optional<Engine::Json::Array> stored = ReadStoredList(presentedRBEKey)) {
        ParseRBEProgress(*stored, true);
    }
}

// Gives one record per server record, so a stored event that the server no longer lists drops out.
// With server records A and B, the id "A" takes the server's A and the presented B, and an empty
// id takes both from the server. With preferPresented the presented ones stay, and the server's
// record fills in where there is none.
RBEUserList RBEManager::MergedForSaving(const std::string& eventId, bool preferPresented) {
    RBEUserList merged;
    for (const auto& server : lastRBEUserData) {
        std::shared_ptr<RBEUser> seen = FindIn(presentedRBEUserData, server->EventID);
        const bool takeServer = !preferPresented && (eventId.empty() || eventId == server->EventID);
        merged.push_back(takeServer || !seen ? server : seen);
    }
    return merged;
}

void RBEManager::SaveRBEProgressionToPlayerPref(const std::string& eventId) {
    WriteToPlayerPref(MergedForSaving(eventId, false));
}

// Gives new events a first stored record without moving on the progress already presented for the
// others.
void RBEManager::FillEmptyProgressionsToPlayerPref() {
    WriteToPlayerPref(MergedForSaving({}, true));
}

// Removes the stored copy; the presented list in memory stays as it is.
void RBEManager::DeleteRBEProgressionFromPlayerPref() {
    Engine::SettingsStore::DeleteKey(presentedRBEKey);
}

void RBEManager::LoadRBEProgressionFromPlayerPref() {
    if (!Engine::SettingsStore::HasKey(presentedRBEKey)) {
        SaveRBEProgressionToPlayerPref({});
        return; // the save read the records back
    }
    const std::optional<Engine::Json::Array> stored = ReadStoredList(presentedRBEKey);
    // An unreadable record is replaced by the server's state, just like a missing one.
    if (!stored) {
        SaveRBEProgressionToPlayerPref({});
        return;
    }
    // The account check below can look at the first record alone, because a write stamps its
    // records with one account key. The save it triggers stamps the current key, so the check
    // passes next time.
    ParseRBEProgress(*stored, true);
    // Compared by account id, not by name (see GetUserDict).
    if (!presentedRBEUserData.empty() && presentedRBEUserData.front()->UserName != CurrentAccountKey()) {
        // Another account's records: start from this account's server state, once.
        SaveRBEProgressionToPlayerPref({});
    }
}

// Loads on demand. As long as the presented list is empty, each call loads again, and with it can
// notify the listeners.
std::shared_ptr<RBEUser> RBEManager::GetPresentedRBEUser(const std::string& eventId) {
    if (presentedRBEUserData.empty()) {
        LoadRBEProgressionFromPlayerPref();
    }
    return FindIn(presentedRBEUserData, eventId);
}

int RBEManager::GetProgressScore(const std::string& eventId) {
    const std::shared_ptr<RBEUser> record = GetPresentedRBEUser(eventId);
    return record ? record->Score : 0;
}

void RBEManager::LoadReportedRBEProgressionFromPlayerPref() {
    lastReportedRBEUserData.clear();
    if (!Engine::SettingsStore::HasKey(analyticsResportedRBEKey)) {
        return;
    }
    const std::optional<Engine::Json::Array> stored = ReadStoredList(analyticsResportedRBEKey);
    if (!stored) {
        return;
    }
    // Records whose event is no longer known are left out, and the next write, made from this
    // list, removes them from the store too.
    for (const Engine::Json::Value& element : *stored) {
        if (!element.is_object()) {
            continue;
        }
        std::shared_ptr<RBEUser> record = RBEUser::Read(element.get_object(), nullptr);
        if (record->Event()) {
            lastReportedRBEUserData.push_back(std::move(record));
        }
    }
}

void RBEManager::WriteReportedRBEToPlayerPref(const RBEUserList& records) {
    // A copy, because the reload below clears the member list that the argument may refer to.
    const RBEUserList kept = records;
    WriteRecords(analyticsResportedRBEKey, kept);
    LoadReportedRBEProgressionFromPlayerPref();
}

// Compares a server record with the copy last reported for the event and reports the methods that
// moved on. Without analytics it returns early and leaves that copy alone, so the progress is
// still there to report later.
void RBEManager::ReportProgress(const std::shared_ptr<RBEUser>& record) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics) {
        return;
    }
    const RBEEventData* event = record ? record->Event() : nullptr;
    if (!event) {
        Engine::Debug::LogWarning("QFAnalytics: NO rbe Information");
        return;
    }
    if (!event->PointMethodGroup) {
        Engine::Debug::LogWarning("QFAnalytics: NO rbe Point Method Information for [" + record->EventID + "]");
        return;
    }
    QFAnalyticsManager::RBEProgress report;
    report.eventType = static_cast<int>(event->EventType);
    report.eventId = record->EventID;
    report.segment = record->Segment;
    report.score = record->Score;
    report.startTime = event->StartTime.ToString("yyyy-MM-dd HH:mm:ss");
    report.endTime = event->EndTime.ToString("yyyy-MM-dd HH:mm:ss");
    const std::shared_ptr<RBEUser> reported = GetReportedRBEProgression(record->EventID);
    const std::vector<RBEPointMethodEntry> reportedMethods =
        reported ? reported->GetAllMethodList(false) : std::vector<RBEPointMethodEntry>{};
    for (const RBEPointMethodEntry& method : record->GetAllMethodList(false)) {
        const int points = record->GetProgressPoints(&method, true);
        const int completions = record->GetCompletionCount(&method);
        if (points == 0 && completions == 0) {
            continue;
        }
        if (reported) {
            const auto before = std::find_if(reportedMethods.begin(), reportedMethods.end(),
                                             [&](const RBEPointMethodEntry& m) { return m.PointMethodID == method.PointMethodID; });
            // Skipped when neither value rose. With 40 points and 1 completion reported before, 40
            // and 2 is sent, while 40 and 1 is not. A method missing from the earlier record's
            // list is skipped as well.
            if (before == reportedMethods.end() ||
                (reported->GetProgressPoints(&*before, true) >= points &&
                 reported->GetCompletionCount(&*before) >= completions)) {
                continue;
            }
        }
        const RBEPointMethodData* row = method.Data();
        // Sends the points reached so far, not the gain since the last report. A method without a
        // table row is sent with a completion count of 0.
        report.objectives.push_back({method.MethodType == RBEPointMethodType::Bonus ? "Bonus" : "Primary",
                                     row ? row->CompletionCount : 0, points});
    }
    // The reported copy moves on only with what was told.
    if (analytics->TrackRBEProgress(report)) {
        // When tracking returns false the old copy stays, and the next server record is compared
        // with it again.
        UpdateReportedRBEProgression(record);
    }
}

std::shared_ptr<RBEUser> RBEManager::GetReportedRBEProgression(const std::string& eventId) const {
    return FindIn(lastReportedRBEUserData, eventId);
}

void RBEManager::UpdateReportedRBEProgression(const std::shared_ptr<RBEUser>& record) {
    if (!record) {
        return;
    }
    // Built from the list in memory, and the write replaces the stored one, so the reported
    // records have to be loaded before this runs.
    RBEUserList updated = lastReportedRBEUserData;
    RemoveEvent(updated, record->EventID);
    updated.push_back(record);
    WriteReportedRBEToPlayerPref(updated);
}

void RBEManager::LoadRBEStackFromPlayerPref() {
    if (!Engine::SettingsStore::HasKey(shownRBEStackKey)) {
        // The write ends by calling this method again. By then the key exists, so the second pass
        // goes on to read the list and the recursion stops there.
        WriteRBEStackToPlayerPref(shownRBEStack);
        return;
    }
    const std::optional<Engine::Json::Array> stored = ReadStoredList(shownRBEStackKey);
    // Cleared before the check, so an unreadable record leaves no opened events.
    shownRBEStack.clear();
    if (!stored) {
        return;
    }
    const std::int64_t now = OrvCore::RJUtils::EpochTime();
    for (const Engine::Json::Value& element : *stored) {
        if (!element.is_object()) {
            continue;
        }
        RBEStack record(element.get_object());
        long long end = 0;
        // Keeps events up to and including their end second: an end of 1000 stays at 1000 and goes
        // at 1001. An end that is not a number is dropped too. The store itself loses these
        // records with the next save.
        if (Engine::TryParseLong(record.eventEnd, end) && end >= now) {
            shownRBEStack.push_back(std::move(record));
        }
    }
    // By account id, as the presented records (see GetUserDict).
    if (!shownRBEStack.empty() && shownRBEStack.front().UserName != CurrentAccountKey()) {
        // Both copies go, so no opened event of the other account hides a badge here. The next
        // load finds no key and stores the empty list.
        DeleteRBEStackFromPlayerPref();
        shownRBEStack.clear();
    }
}

// The argument may be shownRBEStack itself, as when the load calls this. It is turned into text in
// full before the reload at the end clears that list.
void RBEManager::WriteRBEStackToPlayerPref(const std::vector<RBEStack>& records) {
    Engine::Json::Array list;
    for (const RBEStack& record : records) {
        Engine::Json::Object object;
        object["UserName"] = record.UserName;
        object["eventID"] = record.eventID;
        object["eventEnd"] = record.eventEnd;
        list.emplace_back(std::move(object));
    }
    Engine::SettingsStore::SetString(shownRBEStackKey, Engine::Json::Write(list));
    LoadRBEStackFromPlayerPref();
}

void RBEManager::SaveRBEStackToPlayerPref() {
    const std::vector<RBEStack> kept = shownRBEStack;
    WriteRBEStackToPlayerPref(kept);
}

void RBEManager::DeleteRBEStackFromPlayerPref() {
    Engine::SettingsStore::DeleteKey(shownRBEStackKey);
}

void RBEManager::ShownEventUpdateRBEStack(const std::string& eventId, const std::string& eventEnd) {
    // The stored list first: the save below writes the whole list, and one never loaded (details
    // opened before any badge was counted) would replace the other opened events with this one.
    LoadRBEStackFromPlayerPref();
    // Id and end time have to match, so an event that runs again with a new end counts as not yet
    // opened. The end has to be passed as epoch text: the load parses it as a number, and the
    // badge count compares it as text.
    const bool known = std::any_of(shownRBEStack.begin(), shownRBEStack.end(), [&](const RBEStack& record) {
        return record.eventID == eventId && record.eventEnd == eventEnd;
    });
    if (!known) {
        shownRBEStack.emplace_back(eventId, eventEnd);
        SaveRBEStackToPlayerPref();
    }
}

int RBEManager::GetCurrentRBEStackCount() {
    // Nothing is counted while the event menu cannot be opened.
    if (!BottomMenuController::HasInstance() || !BottomMenuController::IsMenuUnlocked(MenuType::RBEEvent)) {
        return 0;
    }
    LoadRBEStackFromPlayerPref();
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    int count = 0;
    for (const auto& event : lastRBEEvents) {
        const std::shared_ptr<RBEUser> record = GetRBEUser(event->ID());
        const int claimable = record ? record->GetNumUncollectedMilestones() : 0;
        const std::string end = EndText(*event);
        const bool seen = std::any_of(shownRBEStack.begin(), shownRBEStack.end(), [&](const RBEStack& shown) {
            return shown.eventID == event->ID() && shown.eventEnd == end;
        });
        // An event adds the larger of the two numbers, not their sum. Unopened with nothing to
        // claim it adds 1, unopened with three rungs to claim 3, opened with two 2. After its end
        // it no longer counts as new, but its uncollected rungs still do.
        const int unseen = !seen && now < event->EndTime ? 1 : 0;
        count += std::max(unseen, claimable);
    }
    return count;
}

// A positive result is the number of rungs to collect, 0 means opened with nothing to collect, and
// -1 means not opened. Rungs to collect win over the opened state.
int RBEManager::GetRBEStackCountForEvent(const std::string& eventId) {
    const std::shared_ptr<RBEUser> record = GetRBEUser(eventId);
    if (record && record->GetNumUncollectedMilestones() > 0) {
        return record->GetNumUncollectedMilestones();
    }
    // Read from the store: a tile drawn before anything loaded the list would mark every opened
    // event as never opened.
    LoadRBEStackFromPlayerPref();
    // Matches by id alone, whereas the total count also compares the end time.
    const bool opened = std::any_of(shownRBEStack.begin(), shownRBEStack.end(),
                                    [&](const RBEStack& shown) { return shown.eventID == eventId; });
    return opened ? 0 : -1;
}

void RBEManager::EventEndToast() {
    const RBEUserList walk = presentedRBEUserData; // saving rebuilds the live list
    bool toasted = false;
    for (const auto& record : walk) {
        const RBEEventData* event = GetRBEEvent(record->EventID);
        // Picks events that the server's list shows as over while the presented record still has
        // them active. That difference is what marks an end the player has not been told about.
        if (!event || event->IsActive || !record->IsEventActive) {
            continue;
        }
        // One toast per call, for the first such event. Others that ended in the meantime are
        // stored as ended without a toast of their own.
        if (!toasted) {
            toasted = true;
            const std::string name = OrvCore::OrvLocalization::Get(event->EventName);
            const std::string text = Engine::Format(OrvCore::OrvLocalization::Get("!!RBE_EVENT_END"), name);
            const std::string link = EventDeepLink(record->EventID);
            OrvCore::ToastController::ShowSimpleText(text, link);
            Engine::Debug::Log("event end toast for " + record->EventID + ", linking to " + link);
            Engine::Journey::Log("rbe toast " + record->EventID + " ended");
        }
        // The event's stored record takes the server's state, and is stored as ended even when
        // the server still calls its record active, so that the toast comes once.
        SaveRBEProgressionToPlayerPref(record->EventID);
        // Looked up anew, because the save has rebuilt the presented list and "record" is the old
        // object. It is null when the server has no record of the event, as the merge then drops
        // it.
        if (const std::shared_ptr<RBEUser> saved = FindIn(presentedRBEUserData, record->EventID);
            saved && saved->IsEventActive) {
            RBEUserList marked = presentedRBEUserData;
            // The flag is changed on a copy, since others may hold the shared record. The replace
            // compares pointers, so exactly this record is swapped and the rest are written back
            // as they were.
            auto ended = std::make_shared<RBEUser>(*saved);
            ended->IsEventActive = false;
            std::replace(marked.begin(), marked.end(), saved, ended);
            WriteToPlayerPref(marked);
        }
    }
}
