// One mission of the missions screen: an event of type Mission, Achievement or FTUE_Achievement
// with the player's progress in it, and what the screen works out from them (the points, the rung
// that is the current target, whether a rung waits to be claimed). Cells are made anew each time
// a list is rebuilt. A cell is a record of the screen's recycling list: its populate callback fills
// the tile that shows it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/lists/ScrollerController.h"

class RBEEventData;
class RBEMilestoneData;
class RBEMilestoneEntry;
class RBEPointMethodData;
class RBEUser;

class MissionTileCell : public ScrollerDataBase {
public:
    std::shared_ptr<RBEEventData> Event;
    // None when the server sent no progress for the event.
    std::shared_ptr<RBEUser> Progress;
    // The rung the tile shows; its rewards are the tile's reward icons.
    RBEMilestoneEntry* MSEntry = nullptr;
    // The first claimable rung; cleared after a claim.
    RBEMilestoneEntry* MSClaimableEntry = nullptr;
    // The event's primary objective.
    RBEPointMethodData* PointMethod = nullptr;
    bool claimable = false;
    int point = 0;
    // The points of MSEntry; 0 without one.
    int target = 0;

    void GetProgress();
    void RefreshProgress(std::shared_ptr<RBEEventData> event, std::shared_ptr<RBEUser> progress);
    bool IsComplete() const { return point >= target && !claimable; }
    // The ladder of the player's segment (else the first segment's); none without progress.
    RBEMilestoneData* GetMSData() const;
    int GetTotalMilestoneCount() const;
    // The 1-based position of the last rung reached; 0 when none is.
    int GetClaimedMilestoneCount() const;
    // The mission-progress analytics report of the cell ("Claimed", "Complete", "Progress").
    void TrackProgress(const std::string& action) const;
};

using MissionCellList = std::vector<MissionTileCell>;
