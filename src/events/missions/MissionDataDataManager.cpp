/*
 * Turns rows of the mission table into typed records, joins a row with a server progress
 * dictionary into a mission a tile can show, and reports progress once the bus has received an
 * update. Populate fills the row. GetMissionInfo then looks the row up by id and copies its texts
 * and rewards beside the player's numbers, keeping a borrowed pointer to the row.
 * OnMissionCallback works apart from that table: it takes the event ids gathered on the bus, pairs
 * each with its event and user record, and tracks the result. MissionManager also holds the
 * current completion-reward record and announces each replacement.
 */
#include "events/missions/MissionDataDataManager.h"

#include <string>
#include <utility>

#include "campaign/tables/QuestDataManager.h"
#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/data/DataTables.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/missions/MissionTileCell.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "session/tutorial/TutorialHooks.h"

// These two definitions answer the extern template declarations in the header. Other sources that
// include it rely on this one to supply the members, so removing either line breaks the link.
template class OrvCore::DataManagerCore<MissionDataDataManager, MissionData>;
template class OrvCore::DataManager<MissionDataDataManager, MissionData>;

namespace {

const Engine::Json::Value* Member(const Engine::Json::Object& o, std::string_view key) {
    return o.if_contains(key);
}

// Reads a whole number from whichever numeric form the JSON parser chose. A fraction is cut toward
// zero, so 4.9 gives 4. Text, booleans, null and a missing value give none, which leaves the
// default to the caller.
std::optional<long long> WholeOf(const Engine::Json::Value* v) {
    if (!v) {
        return std::nullopt;
    }
    if (v->is_int64()) {
        return v->as_int64();
    }
    if (v->is_uint64()) {
        return static_cast<long long>(v->as_uint64());
    }
    if (v->is_double()) {
        return static_cast<long long>(v->as_double());
    }
    return std::nullopt;
}

} // namespace

// Compares the word exactly, case included, so "Win" is not "win" and falls through to the victory
// default at the end.
MissionType MissionData::TypeOfCondition(const std::string& word) {
    static const std::pair<const char*, MissionType> kWords[] = {
        {"win", MissionType::Victory},           {"levelSS", MissionType::SS_Levelup},
        {"gacha", MissionType::Loot},            {"item", MissionType::UseItem},
        {"evo", MissionType::Enhance},           {"levelAbility", MissionType::Moves},
        {"ability", MissionType::Moves_Levelup}, {"poster", MissionType::Posters},
        {"factionJoin", MissionType::FactionJoin}, {"factionBeg", MissionType::FactionBeg},
        {"factionHelp", MissionType::FactionHelp},
    };
    for (const auto& [known, type] : kWords) {
        if (word == known) {
            return type;
        }
    }
    // An empty condition becomes a victory silently; the warning is kept for words that were
    // written but not recognised.
    if (!word.empty()) {
        Engine::Debug::LogWarning("db_Missions.json: the condition \"" + word + "\" is no known word; counted as a victory");
    }
    return MissionType::Victory;
}

void MissionData::Populate(const Engine::Json::Object* row) {
    using OrvCore::DataTables::RowInt;
    using OrvCore::DataTables::RowText;
    SetID(RowText(row, "ID"));
    Title = OrvCore::OrvLocalization::Get(RowText(row, "Title"));
    Description = OrvCore::OrvLocalization::Get(RowText(row, "Description"));
    // Both lists are emptied first because the code below appends to Rewards; filling the same row
    // twice would otherwise double its entries.
    Reward.clear();
    Rewards.clear();
    if (const std::string cell = RowText(row, "Reward"); !cell.empty()) {
        Reward = OrvCore::DataTables::SplitList(cell, ',', false);
        for (const std::string& part : Reward) {
            // The table's own reward form: a bare id is one of it. An amount that is no number
            // makes no entry rather than stopping the table's load.
            try {
                // A part that makes no entry is skipped, so Rewards can be shorter than Reward and
                // an index into one does not fit the other.
                if (auto entry = QuestData::CreateRewardEntry(part)) {
                    Rewards.push_back(std::move(entry));
                }
            } catch (const OrvCore::FormatException&) {
                Engine::Debug::LogWarning("db_Missions.json: the reward \"" + part + "\" of " + ID() +
                                          " has no whole amount; it is left out");
            }
        }
    }
    Category = RowText(row, "Category");
    // Missing, 0; present but no whole number (an empty text included), 2147483647.
    const std::string number = RowText(row, "Number");
    Number = 0;
    if (row && row->if_contains("Number") && !Engine::TryParseInt(number, Number)) {
        Number = 2147483647;
    }
    Condition = RowText(row, "CompletionCondition");
    X = RowText(row, "X");
    Y = RowText(row, "Y");
    Z = RowText(row, "Z");
    MinLevel = RowInt(row, "MinLevel", INT_MIN);
    MaxLevel = RowInt(row, "MaxLevel", INT_MAX);
    Duration = 0;
    // Derived from Condition, so it has to follow that assignment.
    Type = TypeOfCondition(Condition);
}

// Splits at the first colon. "gold:5" gives item "gold" with amount 5, while "gold:x" still gives
// an entry, with amount 0. An item the entry's constructor rejects by throwing gives none instead
// of passing the exception on.
std::shared_ptr<RewardEntry> MissionInfo::ParseReward(const std::string& reward) {
    const std::size_t colon = reward.find(':');
    if (colon == std::string::npos) {
        return nullptr;
    }
    int amount = 0;
    if (!Engine::TryParseInt(std::string_view(reward).substr(colon + 1), amount)) {
        amount = 0;
    }
    try {
        return std::make_shared<RewardEntry>(std::string_view(reward).substr(0, colon), amount, 0, -1,
                                             PosterUsageType::None, 0);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Gives the first reward alone, shared with the table row rather than copied, so a change made
// through it shows in the row as well.
std::shared_ptr<RewardEntry> MissionInfo::rewardEntry() const {
    return Data && !Data->Rewards.empty() ? Data->Rewards.front() : nullptr;
}

// Two cases give no mission: an id the table does not hold, which is logged, and a progress
// dictionary whose "progress_data" is missing or no object, which is not. Callers must test the
// result.
std::shared_ptr<MissionInfo> MissionInfo::GetMissionInfo(const std::string& id, const Engine::Json::Object& progress) {
    MissionData* row = MissionDataDataManager::Instance().IsLoaded()
                           ? MissionDataDataManager::Instance().GetData(id, true)
                           : nullptr;
    if (!row) {
        Engine::Debug::LogWarning("Invalid Mission ID received: [" + id + "]");
        return nullptr;
    }
    auto info = std::make_shared<MissionInfo>();
    info->ID = id;
    // Borrowed from the table, not owned: the record may use Data only for as long as that row
    // exists.
    info->Data = row;
    const Engine::Json::Value* lte = Member(progress, "is_LTE");
    info->IsLimitedTime = lte && lte->is_bool() && lte->as_bool();
    if (const Engine::Json::Value* end = Member(progress, "cool_down_end"); end && end->is_string() &&
                                                                           !end->as_string().empty()) {
        if (const auto when = Engine::DateTime::TryParse(std::string_view(end->as_string()),
                                                         Engine::CultureInfo::Invariant())) {
            const long long at = OrvCore::RJUtils::EpochTime(*when);
            const long long now = OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
            // DumpTimer holds the moment of the end in epoch seconds, not the time left. With the
            // server at 1000, an end of 1001 is stored as 1001, while an end of 1000 or earlier is
            // stored as 0.
            info->DumpTimer = at - now < 1 ? 0u : static_cast<unsigned>(at);
        }
    }
    const Engine::Json::Value* data = Member(progress, "progress_data");
    if (!data || !data->is_object()) {
        return nullptr;
    }
    const Engine::Json::Object& values = data->as_object();
    info->Progress = static_cast<int>(WholeOf(Member(values, "progress")).value_or(0));
    // Without a "total" the target stays at the largest int, which keeps the mission from looking
    // complete. A numeric total is cut to a whole number, the text "10" is parsed to 10, and any
    // other value gives 0.
    info->Target = 2147483647;
    if (const Engine::Json::Value* total = Member(values, "total")) {
        if (const auto whole = WholeOf(total)) {
            info->Target = static_cast<int>(*whole);
        } else {
            int parsed = 0;
            info->Target = total->is_string() && Engine::TryParseInt(std::string_view(total->as_string()), parsed)
                               ? parsed
                               : 0;
        }
    }
    info->TimeLimit = static_cast<unsigned>(WholeOf(Member(values, "lte_timer")).value_or(0));
    info->SpeedupCost = 50;
    // Needs both Progress and Target set above. Reaching the target exactly is enough: 5 of 5 can
    // be claimed, 4 of 5 cannot.
    info->CanClaim = info->Progress >= info->Target;
    info->Title = row->Title;
    info->Description = row->Description;
    info->Reward = row->Reward;
    info->Type = row->Type;
    return info;
}

namespace {

// The event's row in the event table, held by no one: the cell lives only for the report.
std::shared_ptr<RBEEventData> FindEvent(const std::string& id) {
    RBEEventDataManager& table = RBEEventDataManager::Instance();
    RBEEventData* row = table.IsLoaded() ? table.GetData(id, true) : nullptr;
    // The aliasing constructor with an empty owner makes a pointer that never deletes the row. The
    // table keeps ownership, so the result must not be stored beyond the row's life.
    return row ? std::shared_ptr<RBEEventData>(std::shared_ptr<RBEEventData>(), row) : nullptr;
}

// The first record with the id wins; none is a normal result for an event the player has no record
// of.
std::shared_ptr<RBEUser> FindProgress(const RBEUserList& list, const std::string& id) {
    for (const auto& record : list) {
        if (record && record->EventID == id) {
            return record;
        }
    }
    return nullptr;
}

} // namespace

// After a failed update nothing is tracked, but the ids are still dropped. Without a bus there is
// no list to read or empty.
void MissionManager::OnMissionCallback(bool success) {
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!bus) {
        return;
    }
    if (success) {
        const RBEManager& rbe = RBEManager::Instance();
        // The bus's own list is walked in place, so nothing called from this loop may add to it or
        // clear it; the clearing waits until after the loop.
        for (const std::string& id : bus->eventsWithProgress) {
            std::shared_ptr<RBEEventData> event = FindEvent(id);
            if (!event) {
                continue;
            }
            MissionTileCell cell;
            cell.Event = event;
            // Each kind of event has its user records in a list of its own. Other kinds are
            // tracked with no progress record attached.
            switch (event->EventType) {
            case RBEEventType::Mission:
                cell.Progress = FindProgress(rbe.lastMissionsUserData, id);
                break;
            case RBEEventType::Achievement:
                cell.Progress = FindProgress(rbe.lastAchievementsUserData, id);
                break;
            case RBEEventType::FTUE_Achievement:
                cell.Progress = FindProgress(rbe.lastFTUE_AchievementUserData, id);
                break;
            default:
                break;
            }
            // Has to run before point and target are compared on the next line, since the cell was
            // only just given its event and record.
            cell.GetProgress();
            cell.TrackProgress(cell.point == cell.target ? "Complete" : "Progress");
        }
    }
    // Done after success and failure alike, so that the next callback does not report the same ids
    // a second time.
    bus->eventsWithProgress.clear();
}

// Built at the first call and shared from then on.
MissionManager& MissionManager::Instance() {
    static MissionManager manager;
    return manager;
}

// The record is stored before the event is raised, so a listener that reads currentMissionInfo
// already sees the new one. A null record is stored and announced like any other, and listeners
// have to cope with it.
void MissionManager::SetCurrentMissionInfo(std::shared_ptr<MissionRewardInfo> info) {
    current_ = std::move(info);
    if (!OnRewardUpdate.Empty()) {
        OnRewardUpdate.Invoke(current_);
    }
}

// True means that this call started the block; false means that it was complete already and
// nothing happened.
bool MissionManager::StartFTUMissionTutorial() {
    if (TutorialHooks::IsBlockComplete("MissionStart")) {
        return false;
    }
    TutorialHooks::StartTutorialBlock("MissionStart", false);
    return true;
}

bool MissionManager::StartFTUMissionEndTutorial() {
    if (TutorialHooks::IsBlockComplete("FTUEMissionEnd")) {
        return false;
    }
    TutorialHooks::StartTutorialBlock("FTUEMissionEnd", false);
    return true;
}
