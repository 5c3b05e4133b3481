// The popup that lists the rank brackets of a leaderboard with their rewards, marking the bracket
// that holds the player's rank.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "events/pvp/FameAwardCellScript.h"
#include "events/pvp/PVPMilestoneRewardTileScript.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class LayoutElement;
}
namespace RGlyph {
class OrvRichGlyphLabel;
}
class RBEEventData;
class RBELeaderboardEntry;
class RBEMilestoneEntry;
class RBESegmentEntry;

class RBELeaderboardRewardsTileScript : public Engine::Behaviour {
public:
    Engine::Ref<RGlyph::OrvRichGlyphLabel> rankTitleText;
    Engine::Ref<Engine::GameObject> rewardsGrid, thisIsYouObj, OddRowBG;

    void Populate(const RBELeaderboardEntry& lbEntry, int currentRank, int index);
};

// One row of the list: its bracket (or, listing milestones, its rung) and its place counted from
// the bottom.
struct RBERewardTileCell : public ScrollerDataBase {
    int index = 0;
    const RBELeaderboardEntry* BoardEntry = nullptr;
    const RBEMilestoneEntry* MilestoneEntry = nullptr;
};

class RBERewardsController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_rbe_rewards";
    static constexpr const char* infoTitle = "infoTitle";
    static constexpr const char* infoDesc = "infoDesc";
    static constexpr const char* infoEntries = "infoEntries";
    static constexpr const char* infoRank = "infoRank";
    static constexpr const char* infoMilestoneEvent = "infoMilestoneEvent";
    static constexpr const char* infoSegment = "infoSegment";
    static void RegisterTemplate();

    // The leaderboard of the player's segment in the event.
    static void RaiseRBELeaderboardRewards(const RBEEventData* mEvent, const std::string& seg);
    static void RaiseLeaderboardRewards(const std::string& title, const std::string& desc,
                                        std::vector<const RBELeaderboardEntry*> entries, int currentRank);
    // The milestone ladder of the player's segment in the event, highest rung first, with the
    // award cell of the rung to collect or to reach next.
    static void RaiseRBEMilestoneRewards(const RBEEventData* mEvent, const std::string& seg);
    // PVP leaderboards have a rewards screen of their own.
    static void RaisePVPLeaderboardRewards() {}

    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_Desc;
    Engine::Ref<Engine::LayoutElement> mainLayoutElement;
    int tileHeight = 100;
    int maxHeight = 900;
    Engine::Ref<Engine::GameObject> listContent;
    // The brackets' list; its cells are made from RewardsTileLeaderboard.
    Engine::Ref<ScrollerController> simpleScroller;
    Engine::Ref<RBELeaderboardRewardsTileScript> RewardsTileLeaderboard;
    std::vector<const RBELeaderboardEntry*> leaderboardEntires;
    int currentRank = -1;
    std::vector<std::shared_ptr<RBERewardTileCell>> mEntryCellList;
    const RBERewardTileCell* mFocusedTile = nullptr;
    // Milestone mode: the event and segment listed, the tile template and the tiles, the award cell.
    const RBEEventData* milestoneEvent = nullptr;
    const RBESegmentEntry* milestoneSegment = nullptr;
    Engine::Ref<PVPMilestoneRewardTileScript> MilestoneTileTemplate;
    std::vector<Engine::Ref<PVPMilestoneRewardTileScript>> milestoneTiles;
    Engine::Ref<FameAwardCellScript> awardCell;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    // Rows from the best ranks down; the brackets are ordered on a copy, the table keeps its own.
    void Populate();
    void SetFocusTile();
    void PopulateRewardEntryTile(ScrollerTileCellView* view, ScrollerDataBase* data, Engine::GameObject* obj);
    // The bracket rows the list shows now, top down.
    std::vector<RBELeaderboardRewardsTileScript*> Rows() const;
    // Milestone mode: the rungs from the highest down, focused on the rung to claim or to reach.
    void PopulateMilestones();
    void OnClaimed(PVPMilestoneRewardTileScript* tile);
    // The rung the list centres on: the one to claim, else the next to reach.
    const RBEMilestoneEntry* FocusedMilestone() const;
    // milestoneTiles becomes the rows the list shows now, highest rung first.
    void CollectMilestoneTiles();
    void FillAwardCell();
    void OnClickBack() { CloseScreen(); }

private:
    // Once the intro has played, the list centres on the player's bracket.
    Engine::Routine DoCenterToFocusedTile();
};
