// The screen of one rules-based event: a header with the player's rank and score as last shown,
// a countdown that returns to the event list when the event ends, the scoring section, and two
// tabs: the milestone track of the player's segment with its claim, and the event's leaderboard,
// fetched on each visit and centred on the player's row.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "events/rbe/RBEEntry.h"
#include "server/ServerCallbacks.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"
#include "ui/tweens/UITweenController.h"

namespace RGlyph {
class OrvRichGlyphLabel;
}
namespace Engine {
class Image;
}
class MilestoneRewardTrack;
class RBEScoringSection;
class RBEEventData;
class RBESegmentEntry;
class RBEUser;
struct MilestoneRewardTrackNodeData;

enum class RBEPanelMode { Milestone = 0, Leaderboard = 1 };

// One leaderboard row of the list.
class RBELeaderboardTileCell : public ScrollerDataBase {
public:
    RBEEntry Entry;
};

class RBELeaderboardTileScript : public Engine::Behaviour {
public:
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_Rank, val_Score, val_PrimaryName, val_SecondaryName;
    Engine::Ref<Engine::GameObject> MySelfGroup, OddRowBG, factionIcon;
    Engine::Color highlightTextColor{1.0f, 0.85f, 0.2f};
    Engine::Color greenishTextColor{0.6f, 0.9f, 0.6f};

    const RBEEventData* mEvent = nullptr;
    RBEEntry mEntry;
    bool mIsMe = false;

    void Populate(const RBEEventData* ev, const RBEEntry& entry, bool myself);
    void RefreshOverlay();
    // The row's button: the contextual menu of that player.
    void OnClick();

private:
    void ShowFactionLogo(const std::string& symbol);
};

class RBEEventDetailsController : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_rbe_event_details";
    static constexpr const char* INFO_EVENT = "event";
    static constexpr const char* kTemplatePath = "UI/Screens/RBEEventDetails";
    static void RegisterTemplate();

    // ---- template fields ----------------------------------------------------------------------
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_Title, userOrFactionName, val_Rank, val_Score, val_Timer;
    Engine::Ref<Engine::GameObject> mainScoreObject, joinFactionButtonObject, factionIcon;
    Engine::Ref<MilestoneRewardTrack> milestoneRewardTrack;
    Engine::Ref<UITweenController> SwitchTabStartTween, SwitchTabFinishTween;
    // Played after an award cell claimed a milestone of this event; may be absent.
    Engine::Ref<UITweenController> shiftFameBGTween;
    Engine::Ref<Engine::GameObject> milestonesRoot, leaderboardRoot;
    Engine::Ref<ScrollerController> lbScrollers;
    Engine::Ref<ScrollerTileCellView> lbTilePlayerPrefab, lbTileFactionPrefab;
    Engine::Ref<Engine::GameObject> toolTipRoot;
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();
    // Where the scoring section (one tile per point method and its presentation) is placed.
    Engine::Ref<Engine::GameObject> scoringSectionRoot;
    Engine::Ref<RBEScoringSection> scoringSection;
    // The next countdown tick acts as if the event had just ended.
    bool debugExpire = false;

    // ---- run-time state -----------------------------------------------------------------------
    std::shared_ptr<RBEEventData> mEvent;
    RBESegmentEntry* mSegmentEntry = nullptr;
    RBEPanelMode mPanelMode = RBEPanelMode::Milestone;
    std::vector<std::shared_ptr<RBELeaderboardTileCell>> mEntryCellList;
    std::shared_ptr<RBELeaderboardTileCell> mFocusedTile;
    bool isMilestonesOpen = false;
    bool isLeaderboardOpen = false;
    int lastSecond = 0;

    const RBEEventData* SelectedEvent() const { return mEvent.get(); }

    void Setup() override {}
    void Start() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void PostTween() override;
    void OnFocus() override;

    // Builds the screen for the event: segment, shown mark, header, scoring and milestones.
    void Populate(std::shared_ptr<RBEEventData> event);
    void PopulateHeaderSection();
    // Fills the scoring section's container for the event shown.
    void PopulateScoringSection();
    // The end of the score presentation: the current record becomes the one shown, the header
    // follows it and the journey hears the score shown.
    void OnPresentationFinished();
    void PopulateRewardSection();
    // After an award cell's claim: the shift tween, then the track built again; nothing without
    // the tween.
    void PlayClaimTweens();
    // The track's nodes for a record in a segment: the rungs before the next claimable one shown
    // claimed, the reached ones from it on claimable.
    static std::vector<std::shared_ptr<MilestoneRewardTrackNodeData>> BuildMilestoneNodes(
        const RBEUser& record, const RBESegmentEntry& segment);
    void PopulateLeaderboard();
    // Whether a leaderboard row is the player's: by user id when the row carries one, else by
    // the player's saved name.
    static bool IsPlayerRow(const RBEEntry& row);

    void OnClickClaim();
    void OnClickMilestonesTab();
    void OnClickLeaderboardTab();
    void OnClickLeaderboardCallback(bool success, const Engine::Json::Object* data);
    void OnClickLeaderBoardRewards();
    void OnClickViewAllRewards();
    void OnClickJoinFaction();
    void OnClickInfo();

private:
    void SetBottomMenuTitle();
    void LogShownScore();
    void SwitchTab(bool toLeaderboard);
    void PopulateLeaderboardEntryTile(ScrollerTileCellView* cellView, ScrollerDataBase* data,
                                      Engine::GameObject* obj);
    Engine::Routine UpdateEventTimer();
    Engine::Routine FocusRoutine();
    Engine::Routine RepopulateAfter(float seconds);

    Engine::RoutineHandle timerCo, focusCo;
};
