/*
 * Builds a player's progress record from the server's JSON and answers the questions the event
 * screens ask of it. Read merges a possibly partial object over the previous record into a fresh
 * one, leaving the previous untouched. The getters then combine the record's id-to-count maps with
 * table rows found through the event, the segment and the point method id. Table rows are held as
 * plain pointers and looked up by id, so a missing row shows up as null or zero rather than as an
 * error.
 */
#include "events/rbe/RBEUser.h"

#include <algorithm>

#include "core/RJUtils.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"

namespace {

// Rungs above this are never offered as the next claim.
constexpr int kClaimablePointsCeiling = 1000000;

std::string TextOf(const Engine::Json::Value& value) {
    return Engine::Json::ToText(value);
}

// Text that does not parse gives 0, not the previous value: a key that is present but malformed
// still overwrites.
int WholeNumberOf(const Engine::Json::Value& value) {
    int number = 0;
    return Engine::TryParseInt(TextOf(value), number) ? number : 0;
}

// A map key: present and an object gives its members; present otherwise gives none; missing
// gives the fallback.
RBEPointMap ReadMap(const Engine::Json::Object& object, std::string_view key, const RBEPointMap* fallback) {
    RBEPointMap map;
    const Engine::Json::Value* value = object.if_contains(key);
    if (!value) {
        return fallback ? *fallback : map;
    }
    if (value->is_object()) {
        for (const auto& member : value->get_object()) {
            map.Set(std::string(member.key()), WholeNumberOf(member.value()));
        }
    }
    return map;
}

std::string CurrentPlayerName() {
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        return PlayerInfoScript::Instance()->SaveData.PlayerData->PlayerName;
    }
    return {};
}

} // namespace

// A missing id and a stored 0 both read as 0; Contains tells them apart.
int RBEPointMap::Get(std::string_view id) const {
    for (const auto& [key, value] : entries_) {
        if (key == id) {
            return value;
        }
    }
    return 0;
}

bool RBEPointMap::Contains(std::string_view id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& entry) { return entry.first == id; });
}

// An existing id is updated in place and keeps its position. Order matters to operator== too,
// which compares the entries as a sequence: a, b and b, a with the same counts are unequal.
void RBEPointMap::Set(std::string id, int value) {
    for (auto& entry : entries_) {
        if (entry.first == id) {
            entry.second = value;
            return;
        }
    }
    entries_.emplace_back(std::move(id), value);
}

RBEPointMethodEntry::RBEPointMethodEntry(std::string id, RBEPointMethodType type, bool completed)
    : PointMethodID(std::move(id)), MethodType(type) {
    // A primary entry asked for as completed is logged and stays usable, with Completed left
    // false.
    if (completed && type == RBEPointMethodType::Primary) {
        Engine::Debug::LogError(
            "RBE primary objective entries cannot be set to completed. They are on-going and "
            "can contribute to numerous completions.");
        return;
    }
    Completed = completed && type == RBEPointMethodType::Bonus;
}

RBEPointMethodData* RBEPointMethodEntry::Data() const {
    return RBEPointMethodDataManager::Instance().GetData(PointMethodID, true);
}

// Whether a key is present decides, not its value. With a previous Score of 120, an object without
// "score" keeps 120, while one whose "score" is not a number gives 0. With no previous record,
// missing texts are empty and missing numbers 0.
std::shared_ptr<RBEUser> RBEUser::Read(const Engine::Json::Object& object, const RBEUser* previous) {
    auto record = std::make_shared<RBEUser>();
    auto text = [&](std::string_view key, const std::string* kept) {
        if (const Engine::Json::Value* value = object.if_contains(key)) {
            return TextOf(*value);
        }
        return kept ? *kept : std::string();
    };
    auto number = [&](std::string_view key, const int* kept) {
        if (const Engine::Json::Value* value = object.if_contains(key)) {
            return WholeNumberOf(*value);
        }
        return kept ? *kept : 0;
    };
    // EventID has to be set before the event_active step below, whose last branch looks up the
    // event by it.
    record->EventID = text("eventID", previous ? &previous->EventID : nullptr);
    record->Segment = text("segment", previous ? &previous->Segment : nullptr);
    record->Score = number("score", previous ? &previous->Score : nullptr);
    record->Rank = number("rank", previous ? &previous->Rank : nullptr);
    record->UserId = text("user_id", previous ? &previous->UserId : nullptr);

    if (const Engine::Json::Value* active = object.if_contains("event_active")) {
        record->IsEventActive =
            active->is_bool() ? active->get_bool() : OrvCore::RJUtils::GetBoolValue(TextOf(*active), true);
    } else if (previous) {
        record->IsEventActive = previous->IsEventActive;
    } else {
        const RBEEventData* event = record->Event();
        record->IsEventActive = event && event->IsActive;
    }

    if (const Engine::Json::Value* name = object.if_contains("name")) {
        record->UserName = TextOf(*name);
    } else {
        // A first record without a name is taken to be the local player's; the name is empty when
        // no player data is loaded.
        record->UserName = previous ? previous->UserName : CurrentPlayerName();
    }

    record->BonusProgression =
        ReadMap(object, "bonus_points", previous ? &previous->BonusProgression : nullptr);
    record->CompletedBonusList =
        ReadMap(object, "bonus_completions", previous ? &previous->CompletedBonusList : nullptr);
    record->EventProgression =
        ReadMap(object, "event_points", previous ? &previous->EventProgression : nullptr);
    // EventProgression must already be filled here, because a first record without
    // "event_completions" copies it.
    record->CompletedPrimaryObjectives =
        ReadMap(object, "event_completions",
                previous ? &previous->CompletedPrimaryObjectives : &record->EventProgression);

    // A present key replaces the whole list, so an empty array clears it; only a missing key keeps
    // the previous rungs.
    if (const Engine::Json::Value* claimable = object.if_contains("claimable_milestones")) {
        if (claimable->is_array()) {
            for (const Engine::Json::Value& element : claimable->get_array()) {
                RBEMilestoneEntry* rung =
                    RBEMilestoneDataManager::Instance().GetMilestoneEntryOfNumberID(WholeNumberOf(element));
                // Numbers that match no rung in the milestone table are dropped, so the list never
                // holds null and the getters below can dereference freely.
                if (!rung) {
                    continue;
                }
                // One claim per ladder at a time: the first rung named wins.
                const bool ladderTaken = std::any_of(
                    record->ClaimableMilestones.begin(), record->ClaimableMilestones.end(),
                    [&](const RBEMilestoneEntry* taken) { return taken->MilestoneID == rung->MilestoneID; });
                if (!ladderTaken) {
                    record->ClaimableMilestones.push_back(rung);
                }
            }
        }
    } else if (previous) {
        record->ClaimableMilestones = previous->ClaimableMilestones;
    }
    // ClaimableMilestonesList and mAfterClaimCallback are not carried over from the previous
    // record; they start empty in the new one.
    return record;
}

RBEEventData* RBEUser::Event() const {
    if (RBEEventData* listed = RBEManager::Instance().GetRBEEvent(EventID)) {
        return listed;
    }
    return RBEEventDataManager::Instance().GetData(EventID, true);
}

// Gives none when the event, its segment group or the segment id within that group is missing.
RBESegmentEntry* RBEUser::SegmentEntry() const {
    const RBEEventData* event = Event();
    return event && event->SegmentData ? event->SegmentData->GetSegmentEntry(Segment) : nullptr;
}

// Bonus points are returned as stored, whatever currentCompletionOnly says; the flag affects
// primary methods only.
int RBEUser::GetProgressPoints(const RBEPointMethodEntry* entry, bool currentCompletionOnly) const {
    if (!entry || entry->Completed) {
        return 0;
    }
    if (entry->MethodType == RBEPointMethodType::Bonus) {
        return BonusProgression.Get(entry->PointMethodID);
    }
    const int points = EventProgression.Get(entry->PointMethodID);
    if (!currentCompletionOnly) {
        return points;
    }
    // A method the table lacks counts every point toward its next completion.
    const RBEPointMethodData* method = entry->Data();
    // With a CompletionCount of 5, 13 points leave 3 toward the next completion, where the full
    // total would be 13. The max keeps a count of 0 from dividing by zero; a count of 1 or less
    // always leaves 0.
    return method ? points % std::max(1, method->CompletionCount) : points;
}

// An entry marked Completed gives 0 even though CompletedBonusList holds a count for its id.
int RBEUser::GetCompletionCount(const RBEPointMethodEntry* entry) const {
    if (!entry || entry->Completed) {
        return 0;
    }
    return entry->MethodType == RBEPointMethodType::Bonus
               ? CompletedBonusList.Get(entry->PointMethodID)
               : CompletedPrimaryObjectives.Get(entry->PointMethodID);
}

int RBEUser::GetCompletionsScore(const RBEPointMethodEntry* entry) const {
    if (!entry || entry->Completed) {
        return 0;
    }
    // A method the table lacks has no score per completion.
    const RBEPointMethodData* method = entry->Data();
    // Three completions of a method with a Score of 50 give 150.
    return method ? GetCompletionCount(entry) * method->Score : 0;
}

std::vector<RBEPointMethodEntry> RBEUser::GetAllMethodList(bool addCompletedBonuses) const {
    std::vector<RBEPointMethodEntry> list;
    if (const RBEEventData* event = Event(); event && event->PointMethodGroup) {
        for (const RBEPointMethodData* method : event->PointMethodGroup->MethodEntries) {
            list.emplace_back(method->ID(), RBEPointMethodType::Primary);
        }
    }
    // Every id in the map is listed, even one with 0 points so far.
    for (const auto& [id, points] : BonusProgression.Entries()) {
        list.emplace_back(id, RBEPointMethodType::Bonus);
    }
    if (addCompletedBonuses) {
        for (const auto& [id, count] : CompletedBonusList.Entries()) {
            // A bonus that is completed and again in progress appears once, as in progress. With
            // b1 in progress and b1 and b2 completed, the list gets b1 open and b2 completed.
            const bool listed = std::any_of(list.begin(), list.end(), [&](const RBEPointMethodEntry& entry) {
                return entry.PointMethodID == id;
            });
            if (!listed) {
                list.emplace_back(id, RBEPointMethodType::Bonus, true);
            }
        }
    }
    return list;
}

RBEMilestoneEntry* RBEUser::GetNextClaimable() const {
    RBEMilestoneEntry* best = nullptr;
    for (RBEMilestoneEntry* rung : ClaimableMilestones) {
        // The lowest rung under the ceiling wins, and the earlier one on equal points. The result
        // is null when the list is empty or every rung is at or above the ceiling.
        if (rung->MilestonePoint < kClaimablePointsCeiling &&
            (!best || rung->MilestonePoint < best->MilestonePoint)) {
            best = rung;
        }
    }
    return best;
}

// Relies on the list running from low to high points: 100, 200, 300 gives 200, the first rung not
// below the lowest one before it. A lone rung under the ceiling gives none.
RBEMilestoneEntry* RBEUser::GetNextNextClaimable() const {
    int lowest = kClaimablePointsCeiling;
    for (RBEMilestoneEntry* rung : ClaimableMilestones) {
        if (rung->MilestonePoint >= lowest) {
            return rung;
        }
        lowest = rung->MilestonePoint;
    }
    return nullptr;
}

RBEMilestoneEntry* RBEUser::GetLastClaimed() const {
    const RBESegmentEntry* segment = SegmentEntry();
    if (!segment || !segment->MilestoneReward) {
        return nullptr;
    }
    const RBEMilestoneEntry* next = GetNextClaimable();
    // The ladder is searched back from the next claimable rung or, when nothing is waiting to be
    // claimed, from the player's score.
    return segment->MilestoneReward->GetPreviousMilestoneEntry(next ? next->MilestonePoint : Score);
}
