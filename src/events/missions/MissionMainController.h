// The missions screen "frontEnd_mission_main": the daily missions, the achievements and the running
// rules-based events in three tabs. The first two list mission cells (claimable, then in progress,
// then complete, each group by list priority), with a counter at the top (the time to the daily
// reset, or the achievement rungs reached), a claim-all control and the presentations of claimed
// rewards. The events tab counts the listed events; their list is the events screen's.
//
// Input holds are owned: the tile's claim and the claim-all each hold one count, handed to the
// presentation that ends them, and released by it however it ends (stopped by a refresh included).
// Nothing here drops other holders' counts.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "events/missions/MissionTileCell.h"
#include "events/rbe/RBEManager.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
} // namespace Engine

class MissionTileController;
class RewardEntry;

class MissionMainController : public UIScreen {
public:
    enum class MissionTab { Missions = 0, Achievements = 1, RBEs = 2, None = 3 };

    static constexpr const char* PREFAB_NAME = "frontEnd_mission_main";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/MissionMain";
    static constexpr const char* infoStartTab = "startTabType";

    static void RegisterTemplate();
    static const char* TabName(MissionTab tab);

    // ---- the lists --------------------------------------------------------------------------------
    MissionCellList Missions, Achievements, FTUE_Achievements;

    // Rebuilds the three lists from the rules-based events and the player's progress, and the tab
    // badges; first-time achievements whose tutorial block is pending are left out.
    void UpdateMissionProgress_V2();
    static void CollectActiveMissions(MissionCellList& list, const RBEEventList& events, const RBEUserList& progress);
    // Higher list priority first.
    static bool PrioritySort(const MissionTileCell& a, const MissionTileCell& b);
    // The claimable rungs of the cells whose gate is open (the Missions or Achievements feature, a
    // first-time achievement's tutorial block).
    static int GetClaimableCount(const MissionCellList& list);
    int GetClaimedDailyRewardCount() const;
    bool IsFTUE_AchievementAvailable() const;
    // The tab a push opens: achievements when they have more to claim than the missions, else the
    // missions; a start tab whose menu is open replaces it.
    static MissionTab DefaultTab(const MissionCellList& missions, const MissionCellList& achievements,
                                 std::optional<MissionTab> startTab);
    // The claim-all's rewards as presented: one entry per item (later amounts added to the first),
    // "PlayerRankXP" last.
    static std::vector<std::shared_ptr<RewardEntry>> PresentedClaimAllRewards(
        const std::vector<std::shared_ptr<RewardEntry>>& rewards);
    // "claimed / total" rungs of the achievements.
    static std::string AchievementsCounterText(const MissionCellList& achievements);

    // ---- the screen -------------------------------------------------------------------------------
    MissionTab currentMissionTab = MissionTab::Missions;
    MissionTab lastKnownMissionTab = MissionTab::Missions;
    bool IsFTUEComplete = false;
    float initialPresentationWait = 1.0f;
    float presentationWait = 1.0f;
    int preClaimAllPlayerLevel = 0;

    Engine::Ref<Engine::GameObject> listRoot, tilePrefab, timerRoot, claimAllButtonHolder, claimingLabel,
        unableClaimLabel, claimAllRewardsGroup, claimAllRewardLayoutGrid;
    Engine::Ref<Engine::TextLabel> val_TopCounter, val_TopCounterDesc, missionsText;
    Engine::Ref<Engine::Button> claimAllButton;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;

    void OnClickTab_Missions();
    void OnClickTab_Achievements();
    void OnClickTab_RBE();
    void OnClickClaimAll();
    void OnTapTab(int index);
    void Refresh();
    // Stops the running presentation (which lets go of its hold) and refreshes the shown tab.
    void RefreshTab();
    // The tile's claim landed with this screen on top: the tile's hold goes to the presentation.
    void StartCollectionSequence(MissionTileController* tile, InputLock::Scope hold);
    bool IsTopScreen() const;
    int TileCount() const;

    Engine::RoutineHandle claimCo;
    Engine::RoutineHandle CoRoutineMissionTimerReset;

private:
    Engine::Routine RefreshTabCo();
    Engine::Routine MissionResetTimerCoroutine();
    Engine::Routine CollectionSequence(Engine::Ref<MissionTileController> tile, InputLock::Scope hold);
    Engine::Routine OnClaimAllSucceed(InputLock::Scope hold);
    Engine::Routine OnClaimAllFail(InputLock::Scope hold);
    void OnClaimAllRBEMilestoneRewardsCallback(bool success, InputLock::Scope hold);
    void ShowTab();
    void PopulateTiles(MissionCellList& list);
    void UpdateClaimbutton(const MissionCellList& list);
    void UpdateResetTimer();
    void OnMissionsUpdateFinished();
    void OnMissionsTimerResetFinished();
};
