/*
 * Works out, from one event and the player's progress record, the points, objective and milestone
 * entry that a mission tile shows. GetProgress fills the fields; RefreshProgress swaps in new
 * data, clears the old choice and runs it again. The counts and the analytics report are computed
 * on demand from what the last run left in the fields. The entries and the point method are raw
 * pointers into data reached through Event and Progress.
 */
#include "events/missions/MissionTileCell.h"

#include <string>

#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/Log.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEUser.h"

namespace {

// The segment entry of that id, else the first; none for an event without segments.
RBESegmentEntry* SegmentOf(const RBEEventData& event, const std::string& segmentId) {
    if (!event.SegmentData || event.SegmentData->SegmentEntries.empty()) {
        return nullptr;
    }
    if (RBESegmentEntry* entry = event.SegmentData->GetSegmentEntry(segmentId)) {
        return entry;
    }
    return event.SegmentData->SegmentEntries.front().get();
}

RBEPointMethodData* FirstMethod(const RBEEventData& event) {
    if (!event.PointMethodGroup) {
        return nullptr;
    }
    for (RBEPointMethodData* method : event.PointMethodGroup->MethodEntries) {
        if (method) {
            return method;
        }
    }
    return nullptr;
}

} // namespace

void MissionTileCell::GetProgress() {
    std::string segment;
    point = 0;
    target = 0;
    if (!Event) {
        return;
    }
    if (Progress) {
        point = Progress->Score;
        PointMethod = FirstMethod(*Event);
        if (!PointMethod) {
            Engine::Debug::LogError("mission is missing a primary objective point method! " + Event->ID());
        }
        // A claimable rung takes precedence: once MSEntry is set here, the ladder search below is
        // skipped, so the tile keeps offering the waiting reward even when the points already
        // reach a later rung.
        if (!Progress->ClaimableMilestones.empty()) {
            MSEntry = MSClaimableEntry = Progress->ClaimableMilestones.front();
            claimable = true;
            target = MSEntry ? MSEntry->MilestonePoint : 0;
        }
        segment = Progress->Segment;
    }
    // Without progress the segment is empty and the points are 0. The ladder is asked for the next
    // rung, then for the previous one when there is no next, and its first rung is the last
    // resort.
    if (!MSEntry) {
        const RBESegmentEntry* entry = SegmentOf(*Event, segment);
        if (const RBEMilestoneData* ladder = entry ? entry->MilestoneReward : nullptr) {
            MSEntry = ladder->GetNextMilestoneEntry(point);
            if (!MSEntry) {
                MSEntry = ladder->GetPreviousMilestoneEntry(point);
            }
            if (!MSEntry && !ladder->MilestoneEntries.empty()) {
                MSEntry = ladder->MilestoneEntries.front().get();
            }
            target = MSEntry ? MSEntry->MilestonePoint : 0;
        }
    }
    if (!PointMethod) {
        PointMethod = FirstMethod(*Event);
    }
}

void MissionTileCell::RefreshProgress(std::shared_ptr<RBEEventData> event, std::shared_ptr<RBEUser> progress) {
    Event = std::move(event);
    Progress = std::move(progress);
    // GetProgress sets claimable to true but not back to false, and searches the ladder only while
    // MSEntry is null. With an old entry left in place, target would stay at the 0 it is reset to.
    claimable = false;
    MSEntry = nullptr;
    GetProgress();
}

RBEMilestoneData* MissionTileCell::GetMSData() const {
    if (!Progress || !Event) {
        return nullptr;
    }
    const RBESegmentEntry* entry = SegmentOf(*Event, Progress->Segment);
    return entry ? entry->MilestoneReward : nullptr;
}

int MissionTileCell::GetTotalMilestoneCount() const {
    const RBEMilestoneData* ladder = GetMSData();
    return ladder ? static_cast<int>(ladder->MilestoneEntries.size()) : 0;
}

int MissionTileCell::GetClaimedMilestoneCount() const {
    const RBEMilestoneData* ladder = GetMSData();
    if (!ladder) {
        return 0;
    }
    const RBEMilestoneEntry* reached = ladder->GetCurrentMilestoneEntry(point);
    return reached ? reached->MilestoneIndex : 0;
}

void MissionTileCell::TrackProgress(const std::string& action) const {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics || !Event) {
        return;
    }
    QFAnalyticsManager::MissionCell cell;
    cell.eventType = static_cast<int>(Event->EventType);
    cell.eventId = Event->ID();
    cell.condition = PointMethod ? PointMethod->CompletionCondition : std::string();
    analytics->TrackMissionProgress(&cell, action);
}
