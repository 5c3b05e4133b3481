// The missions screen "frontEnd_mission_main": the daily missions, the achievements and the running
// rules-based events in three tabs of its tab bar (the screen is the bar's data provider: it says
// which tab may open; each tab's show event switches the screen). The first two list mission cells
// (claimable, then in progress, then complete, each group by list priority) in a recycling list,
// with a counter at the top (the time to the daily
// reset, or the achievement rungs reached), a claim-all control and the presentations of claimed
// rewards. The events tab shows the running events' list inside the screen. Each tab carries the
// badge of what waits on it, shown by its tab button.
//
// Input holds are owned: the tile's claim and the claim-all each hold one count, handed to the
// presentation that ends them, and released by it however it ends (stopped by a refresh included).
// Nothing here drops other holders' counts.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Random.h"
#include "events/missions/MissionTileCell.h"
#include "events/rbe/RBEManager.h"
#include "ui/input/InputLock.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabManager.h"

namespace Engine {
struct AudioClip;
class Button;
class GameObject;
class Image;
class ScrollRect;
class TextLabel;
} // namespace Engine

class MissionInfo;
class MissionRewardInfo;
class MissionTileController;
class RBEEventListNestedController;
class RewardEntry;
class RewardRangeEntry;
class ScrollerController;
class ScrollerDataBase;
class ScrollerTileCellView;
class SimRewardTileScript;
class UITweenController;

class MissionMainController : public UIScreen, public IUITabController {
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
    // The claim-all's rewards as presented: one range of 1 per item (later amounts added to the
    // first), in the reward order, "PlayerRankXP" last.
    static std::vector<std::shared_ptr<RewardRangeEntry>>
    PresentedClaimAllRewards(const std::vector<std::shared_ptr<RewardEntry>>& rewards);
    // A presented reward: the template under root with an item tile of the reward on its attach
    // node (the first child without one), the tap leading nowhere; a range shows both ends.
    static SimRewardTileScript* CreateRewardTile(Engine::Transform* root, const RewardRangeEntry& range,
                                                 Engine::GameObject* tileTemplate);
    // "claimed / total" rungs of the achievements.
    static std::string AchievementsCounterText(const MissionCellList& achievements);

    // ---- the screen -------------------------------------------------------------------------------
    MissionTab currentMissionTab = MissionTab::Missions;
    MissionTab lastKnownMissionTab = MissionTab::Missions;
    bool IsFTUEComplete = false;
    float initialPresentationWait = 1.0f;
    float presentationWait = 1.0f;
    int preClaimAllPlayerLevel = 0;

    Engine::Ref<Engine::GameObject> timerRoot, claimAllButtonHolder, claimingLabel, claimingSpinner,
        unableClaimLabel, claimAllRewardsGroup, claimAllRewardLayoutGrid;
    Engine::Ref<Engine::TextLabel> val_TopCounter, val_TopCounterDesc, missionsText;
    // Beside the counter while it counts down to the daily reset.
    Engine::Ref<Engine::GameObject> topClockIcon;
    Engine::Ref<Engine::Button> claimAllButton;
    // The mission list's root and the embedded events list's, one shown at a time.
    Engine::Ref<Engine::GameObject> nonRBEScrollerRoot, RBEScrollerRoot, toolTipRoot;
    std::shared_ptr<UIToolTipController::Config> toolTipConfig;
    Engine::Ref<RBEEventListNestedController> rbeEventListNestedController;
    // The tab bar: tab i is MissionTab i; its buttons carry the badges.
    Engine::Ref<UITabManager> tabManager;
    // The recycling list of the shown tab's cells, one tile per visible cell.
    Engine::Ref<ScrollerController> Scroller;
    // The claim-all's presented rewards scroll, except while they are being presented.
    Engine::Ref<Engine::ScrollRect> claimAllRewardLayoutScrollRect;
    Engine::Ref<UITweenController> showClaimAllTween, hideClaimAllTween;
    // One presented reward of a claim-all (carrying a SimRewardTileScript).
    Engine::Ref<Engine::GameObject> claimAllRewardTemplate;
    // A tab refresh hides the shown list (the events' or the missions'), then shows the new one.
    Engine::Ref<UITweenController> switchTabHideTween, switchTabShowTween, hideRBEEventList, showRBEEventList;

    // Makes the screen the tab bar's data provider.
    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    // The bottom menu's title over the screen, after the push and at each focus.
    void PostPush() override;
    void OnFocus() override;
    // Lists that changed while the screen is open are shown once nothing is presenting or waiting.
    void ManagedUpdate() override;

    // The tabs: each opens while its menu is open (missions, achievements, events), else the
    // bottom menu explains the lock; they have no tab screens of their own.
    UIScreen::InfoPtr GetScreenInfo(const std::string& tabScreenPrefabName) override;
    bool CanTabBeOpened(int tabIndex, const std::string& tabScreenPrefabName = {}) override;
    bool CanTabBeClosed(int, const std::string&) override { return true; }
    void OnTabChangeStart() override {}
    void OnTabChanged() override {}
    void OnClickTab_Missions();
    void OnClickTab_Achievements();
    void OnClickTab_RBE();
    void OnClickClaimAll();
    // The claim-all's completion: the success or the failure presentation, which ends the hold.
    void OnClaimAllRBEMilestoneRewardsCallback(bool success, InputLock::Scope hold);
    // The first-time achievements' tab control: refreshes from the server once the first run is
    // complete, else at once; the shown tab stays.
    void OnClickTab_Ftue_Missions();
    // The info tool tip at toolTipRoot.
    void OnClickInfo();
    // The tab badges: the claimable rungs of the missions and the achievements, the events' badge.
    void UpdateTabStack();
    int TabBadge(MissionTab tab) const;
    // For the tutorial: the Show Me control of a first-time achievement's tile, the list filled with
    // the first-time achievements when empty; none with scrollOnly or without such a tile.
    Engine::GameObject* GetTrainingMissionShowMeObject(const std::string& rbeId, bool scrollOnly);
    MissionTileController* GetMissionTileByID(const std::string& rbeId) const;
    // The cells' populate callback: fills a list tile from the cell it now shows.
    static void PopulateMissionEntryTile(ScrollerTileCellView* cellView, ScrollerDataBase* data,
                                         Engine::GameObject* go);
    // Clicks the tab through the tab bar, as a tap on its button would.
    void OnTapTab(int index);
    void Refresh();
    // Stops the running presentation (which lets go of its hold) and refreshes the shown tab.
    void RefreshTab();
    // The tile's claim landed with this screen on top: the tile's hold goes to the presentation.
    void StartCollectionSequence(MissionTileController* tile, InputLock::Scope hold);
    bool IsTopScreen() const;
    // The tiles the list shows now.
    int TileCount() const;

    Engine::RoutineHandle claimCo;
    Engine::RoutineHandle CoRoutineMissionTimerReset;

    // ---- table-driven missions and their completion reward ------------------------------------
    std::vector<Engine::Ref<MissionTileController>> tileCtrls;
    Engine::Ref<Engine::GameObject> missionListGrid, missionTilePrefab, progressGroup;
    std::vector<Engine::Ref<Engine::GameObject>> progressCheckmarks;
    Engine::Ref<Engine::TextLabel> completionRewardText, rewardNameText;
    std::shared_ptr<Engine::AudioClip> clickSound, CheckMarkSound;
    // The completion reward's bag picture, shown once its store texture has loaded.
    Engine::Ref<Engine::Image> rewardImage;
    Engine::Ref<UITweenController> showClaimTween, hideClaimTween;
    // Brings the tiles to the list: tiles of missions no longer listed go, listed ones are filled
    // again in place, new ones are added at their position.
    Engine::Routine UpdateMissionList(std::vector<std::shared_ptr<MissionInfo>> missions);
    int FindMissionTileIndex(const std::string& id) const;
    void AddMissionTile(std::shared_ptr<MissionInfo> mission, int newPos);
    void RemoveMissionTile(MissionTileController* tile);
    bool IsAnyTileWaitingForServerCallback() const;
    // The completion reward's name, while no tile waits for the server and the bag exists.
    void OnRewardUpdate(std::shared_ptr<MissionRewardInfo> e);
    // Checkmarks below progress are on; all on plays the claim tween.
    void UpdateCompletionProgress(int progress);
    // Both open the completion reward's bag in the grab-bag popup as a mission reward, not opened
    // by itself; nothing without a track.
    void OnClickClaimGrabBag();
    void OnClickClaimGrabBagInfo();
    // Development switch: the next frame plays the collection on one of the first two tiles.
    bool TEST = false;
    void OnLostFocus() override;
    Engine::Routine PopRoutine() override;

private:
    // standalone: started by RefreshTab (not run inside a presentation), which it tells when done.
    Engine::Routine RefreshTabCo(bool standalone = false);
    Engine::Routine MissionResetTimerCoroutine();
    Engine::Routine CollectionSequence(Engine::Ref<MissionTileController> tile, InputLock::Scope hold);
    Engine::Routine OnClaimAllSucceed(InputLock::Scope hold);
    Engine::Routine OnClaimAllFail(InputLock::Scope hold);
    // resetList: the list starts over at its first cell (a tab shown afresh), else it keeps its
    // place (lists that changed under the player).
    void ShowTab(bool resetList = true);
    // The header: the events' text, else the missions' text naming the tab (missionTypeName, a
    // localised name). The image path is not shown.
    void SetHeader(const std::string& headerImagePath, const std::string& missionTypeName, bool setRBE);
    // The list's records: a copy of each cell of list.
    void SetScrollerData(const MissionCellList& list);
    void ResetScroller(bool keepPosition);
    // The tab bar's buttons show tab as the one that is on, without its show event.
    void MarkTab(MissionTab tab);
    void UpdateClaimbutton(const MissionCellList& list);
    void UpdateResetTimer();
    void OnMissionsUpdateFinished();
    void OnMissionsTimerResetFinished();
    void OnListsChanged();
    // What the shown tab draws from the lists, to tell whether new lists change it.
    std::string ShownState();
    void PushGrabBag();
    void SetBottomTitle();
    void SetClaimAllLabel(const std::string& text);
    void UpdateVisibleMissionTileControllers();

    Engine::RoutineHandle refreshCo_;
    // The development switch's own draw, so that it takes nothing from the game's generator.
    Engine::RandomStream testPick_{1};
    bool listsChanged_ = false;
    std::string shownState_;
};
