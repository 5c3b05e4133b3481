/*
 * Drives a tabbed screen of missions, achievements and events. UpdateMissionProgress_V2 rebuilds
 * the cell lists from what RBEManager last received, and ShowTab turns the current tab's list into
 * scroller records, counters and the claim-all control. Tab clicks and server replies go through
 * RefreshTab, which stops a running presentation and plays the hide and show tweens around
 * ShowTab. A change of the manager's lists merely sets a flag, which ManagedUpdate acts on once no
 * claim, refresh, input lock, blocked bus or tutorial is in the way. Claim presentations run as
 * routines that own an input hold until the screen is settled again. A second path, fed by
 * MissionManager, handles table-driven tiles and the completion reward bag.
 */
#include "events/missions/MissionMainController.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtils.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/missions/MissionDataDataManager.h"
#include "events/missions/MissionTileController.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEEventListController.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEUser.h"
#include "gear/economy/RewardEntry.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "navigation/BottomMenuController.h"
#include "navigation/HomeHooks.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/RewardManager.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tiles/SimRewardTileScript.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/input/InputLock.h"
#include "ui/lists/ScrollerController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Tab = MissionMainController::MissionTab;

// Null both when the player script does not exist yet and when its save holds no player data, so
// every caller has to test the result.
QFPlayerData* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// Without a player nothing is locked, as for the bottom menu.
bool FeatureOpen(MenuType type) {
    const QFPlayerData* player = Player();
    return !player || player->IsFeatureUnlocked(type);
}

bool FtueUnlocked(const RBEEventData& event) {
    return TutorialHooks::IsFTUEAchievementUnlocked(event.ID(), event.EventTutorialBlockID);
}

// Says whether the player has reached the feature an event belongs to. Tutorial achievements
// depend on their tutorial block, missions and achievements on their menu's unlock; other kinds
// are open, and a cell without an event is closed.
bool GateOpen(const MissionTileCell& cell) {
    if (!cell.Event) {
        return false;
    }
    switch (cell.Event->EventType) {
    case RBEEventType::FTUE_Achievement:
        return FtueUnlocked(*cell.Event);
    case RBEEventType::Mission:
        return FeatureOpen(MenuType::Missions);
    case RBEEventType::Achievement:
        return FeatureOpen(MenuType::Achievements);
    default:
        return true;
    }
}

// The events and progress requests through the home, each blocking until its message.
void SendEventList(OrvCore::MessageCallback done) {
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    HomeHooks::Home* home = HomeHooks::Current();
    auto op = home ? home->GetRBEEvents(std::move(done)) : nullptr;
    // When the home or the bus is missing, nothing is sent and this function does not call done.
    // Callers must therefore not hang work on the callback that has to happen in every case.
    if (!op || !bus) {
        return;
    }
    // The block is set up before the request is executed, so that it is in place by the time an
    // answer can come.
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_RULES_BASED_EVENTS, nullptr, op);
    op->Execute();
}

// Follows the same steps as SendEventList but waits on the progress message. The two are kept
// apart because the reset needs one after the other.
void SendProgress(OrvCore::MessageCallback done) {
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    HomeHooks::Home* home = HomeHooks::Current();
    auto op = home ? home->GetRBEEventProgress(std::move(done)) : nullptr;
    if (!op || !bus) {
        return;
    }
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_RULES_BASED_EVENTS_PROGRESS, nullptr, op);
    op->Execute();
}

} // namespace

// These words go into the journey log and open the text that ShownState compares, so each tab
// needs a distinct one.
const char* MissionMainController::TabName(MissionTab tab) {
    switch (tab) {
    case MissionTab::Missions:
        return "Missions";
    case MissionTab::Achievements:
        return "Achievements";
    case MissionTab::RBEs:
        return "RBEs";
    case MissionTab::None:
        break;
    }
    return "None";
}

// ---- the lists ------------------------------------------------------------------------------------

void MissionMainController::CollectActiveMissions(MissionCellList& list, const RBEEventList& events,
                                                  const RBEUserList& progress) {
    list.clear();
    // The groups are joined in this order: claimable, in progress, complete. Priority sorts within
    // a group only, so a claimable cell of priority 0 still stands before an unfinished one of
    // priority 5. Unfinished cells of priorities 1, 5 and 5 come out as 5, 5, 1, the two equal
    // ones in their incoming order because the sort is stable.
    MissionCellList claimable, inProgress, complete;
    for (const auto& event : events) {
        if (!event) {
            continue;
        }
        MissionTileCell cell;
        cell.Event = event;
        // The first record with the event's id is taken. An event without one still gets a cell,
        // with an empty Progress.
        for (const auto& record : progress) {
            if (record && record->EventID == event->ID()) {
                cell.Progress = record;
                break;
            }
        }
        // Must precede the grouping below, which reads claimable and IsComplete.
        cell.GetProgress();
        // The cell carries the function that fills its tile, so the list can show it without
        // knowing about missions.
        cell.DataPopulateCallback = &MissionMainController::PopulateMissionEntryTile;
        (cell.claimable ? claimable : cell.IsComplete() ? complete : inProgress).push_back(std::move(cell));
    }
    for (MissionCellList* group : {&claimable, &inProgress, &complete}) {
        std::stable_sort(group->begin(), group->end(), &PrioritySort);
        list.insert(list.end(), group->begin(), group->end());
    }
}

// The comparison has to stay strict: with >= two equal priorities would each come before the
// other, which a standard sort does not allow. Both events are read untested, because
// CollectActiveMissions makes no cell without one.
bool MissionMainController::PrioritySort(const MissionTileCell& a, const MissionTileCell& b) {
    return a.Event->ListPriority > b.Event->ListPriority;
}

// Rebuilds the three lists from the manager's latest data and sends nothing to the server.
// Pointers and references to earlier cells are invalid afterwards.
void MissionMainController::UpdateMissionProgress_V2() {
    RBEManager& rbe = RBEManager::Instance();
    CollectActiveMissions(Missions, rbe.lastMissions, rbe.lastMissionsUserData);
    CollectActiveMissions(Achievements, rbe.lastAchievements, rbe.lastAchievementsUserData);
    CollectActiveMissions(FTUE_Achievements, rbe.lastFTUE_Achievements, rbe.lastFTUE_AchievementUserData);
    UpdateTabStack();
    // Cells whose tutorial block is still locked are dropped, so users of this list see just the
    // tutorial achievements open to the player.
    std::erase_if(FTUE_Achievements, [](const MissionTileCell& cell) { return !cell.Event || !FtueUnlocked(*cell.Event); });
}

// For missions and achievements the badge counts claimable milestones behind an open gate, not
// tiles. The events tab takes its number from the manager.
int MissionMainController::TabBadge(MissionTab tab) const {
    switch (tab) {
    case MissionTab::Missions:
        return GetClaimableCount(Missions);
    case MissionTab::Achievements:
        return GetClaimableCount(Achievements);
    case MissionTab::RBEs:
        return RBEManager::Instance().GetCurrentRBEStackCount();
    default:
        return 0;
    }
}

void MissionMainController::UpdateTabStack() {
    if (!tabManager) {
        return;
    }
    // The index is cast straight to a MissionTab, so the enum's values and the bar's order must
    // agree, as they do with 0, 1 and 2 in CanTabBeOpened.
    for (int tab = 0; tab < 3; ++tab) {
        tabManager->SetStackCount(tab, TabBadge(static_cast<MissionTab>(tab)), false);
    }
}

void MissionMainController::OnClickInfo() {
    if (!UIToolTipController::HasInstance()) {
        return;
    }
    // No width limit: the tip is as wide as its text wants.
    UIToolTipController::Instance()->Show(toolTipRoot ? toolTipRoot.Get() : gameObject(),
                                          toolTipConfig ? toolTipConfig
                                                        : std::make_shared<UIToolTipController::Config>(),
                                          OrvCore::OrvLocalization::Get("!!MISSION_INFO_BUTTON"), -1);
}

// Searches the tiles that exist under the screen, not the cell lists. An id that is listed but has
// no tile at the moment therefore gives null.
MissionTileController* MissionMainController::GetMissionTileByID(const std::string& rbeId) const {
    for (MissionTileController* tile : gameObject()->GetComponentsInChildren<MissionTileController>(false)) {
        if (tile->hasCell && tile->Cell.Event && tile->Cell.Event->ID() == rbeId) {
            return tile;
        }
    }
    return nullptr;
}

// Finds the button a tutorial points at. An empty scroller is first filled with the tutorial
// achievements, since no tile could be found otherwise; a filled one is left as it is. With
// scrollOnly the work ends there and null is the normal result.
Engine::GameObject* MissionMainController::GetTrainingMissionShowMeObject(const std::string& rbeId, bool scrollOnly) {
    if (Scroller && (!Scroller->GetData() || Scroller->GetData()->empty())) {
        SetScrollerData(FTUE_Achievements);
        ResetScroller(false);
    }
    if (scrollOnly) {
        return nullptr;
    }
    MissionTileController* tile = GetMissionTileByID(rbeId);
    return tile ? tile->GetShowMeButton() : nullptr;
}

void MissionMainController::OnClickTab_Ftue_Missions() {
    // Once the tutorial is complete, a fresh event list is asked for and the tab is refreshed when
    // the answer comes. Before that, the data at hand is enough and the refresh is immediate.
    if (IsFTUEComplete || TutorialHooks::IsFTUEComplete()) {
        // The answer can arrive after the screen is gone. The reference then tests false, where a
        // captured this would be left dangling.
        Engine::Ref<MissionMainController> self(this);
        SendEventList([self](bool, const Engine::Json::Object*) {
            if (self) {
                self->OnMissionsUpdateFinished();
            }
        });
        return;
    }
    RefreshTab();
}

// Adds up milestones rather than cells: one cell with three claimable milestones and another with
// one give 4. A cell behind a locked feature adds nothing, even when its progress is sufficient.
int MissionMainController::GetClaimableCount(const MissionCellList& list) {
    int count = 0;
    for (const MissionTileCell& cell : list) {
        if (cell.claimable && cell.Progress && GateOpen(cell)) {
            count += static_cast<int>(cell.Progress->ClaimableMilestones.size());
        }
    }
    return count;
}

// Counts the missions that have reached their target and have no claimable entry left. At 5 of 5 a
// mission with its entry still waiting is not counted.
int MissionMainController::GetClaimedDailyRewardCount() const {
    return static_cast<int>(std::count_if(Missions.begin(), Missions.end(), [](const MissionTileCell& cell) {
        return cell.point >= cell.target && !cell.MSClaimableEntry;
    }));
}

// An achievement counts while there is still something to do or to collect: unlocked, and either
// claimable or short of its target.
bool MissionMainController::IsFTUE_AchievementAvailable() const {
    return std::any_of(FTUE_Achievements.begin(), FTUE_Achievements.end(), [](const MissionTileCell& cell) {
        return cell.Event && FtueUnlocked(*cell.Event) && (cell.claimable || cell.point < cell.target);
    });
}

// Picks the tab with more to claim, and Missions on a tie: 3 achievements against 2 missions open
// Achievements, 2 against 2 open Missions. A requested tab takes precedence if its menu is
// unlocked and otherwise falls back to that choice. The events tab is reached by request alone.
MissionMainController::MissionTab MissionMainController::DefaultTab(const MissionCellList& missions,
                                                                    const MissionCellList& achievements,
                                                                    std::optional<MissionTab> startTab) {
    MissionTab tab = GetClaimableCount(achievements) > GetClaimableCount(missions) ? MissionTab::Achievements
                                                                                   : MissionTab::Missions;
    if (!startTab) {
        return tab;
    }
    switch (*startTab) {
    case MissionTab::Missions:
        return BottomMenuController::IsMenuUnlocked(MenuType::Missions) ? MissionTab::Missions : tab;
    case MissionTab::Achievements:
        return BottomMenuController::IsMenuUnlocked(MenuType::Achievements) ? MissionTab::Achievements : tab;
    case MissionTab::RBEs:
        return BottomMenuController::IsMenuUnlocked(MenuType::RBEEvent) ? MissionTab::RBEs : tab;
    case MissionTab::None:
        return tab;
    }
    return tab;
}

// Merges rewards of the same item, sorts them and puts the rank experience last. Gold 5, gems 1
// and gold 7 become gold 12 and gems 1 before sorting. Null entries are passed over, and an empty
// input gives an empty list.
std::vector<std::shared_ptr<RewardRangeEntry>>
MissionMainController::PresentedClaimAllRewards(const std::vector<std::shared_ptr<RewardEntry>>& rewards) {
    std::vector<std::shared_ptr<RewardEntry>> merged;
    // Maps an item id to its position in merged. A position stays valid while the vector grows,
    // which an address of an element would not.
    std::map<std::string, std::size_t> at;
    for (const auto& reward : rewards) {
        if (!reward) {
            continue;
        }
        const std::string id = reward->GetItemID();
        if (auto it = at.find(id); it != at.end()) {
            merged[it->second]->Amount += reward->Amount;
            continue;
        }
        at.emplace(id, merged.size());
        // A copy, because later amounts are added to it; adding to the original would change the
        // rewards the manager keeps.
        merged.push_back(std::make_shared<RewardEntry>(*reward));
    }
    std::vector<std::shared_ptr<RewardRangeEntry>> ranges;
    std::shared_ptr<RewardRangeEntry> rankXp;
    for (auto& entry : merged) {
        // Equal bounds mark a fixed amount, so CreateRewardTile leaves the tile's ordinary count
        // alone.
        auto range = std::make_shared<RewardRangeEntry>(entry, 1, 1);
        if (entry->GetItemID() == "PlayerRankXP") {
            rankXp = std::move(range);
        } else {
            ranges.push_back(std::move(range));
        }
    }
    // The rank experience was set aside before this call, so the sort cannot move it from its
    // place at the end.
    RewardManager::SortRewardList(ranges);
    if (rankXp) {
        ranges.push_back(std::move(rankXp));
    }
    return ranges;
}

// Null for a missing root, template or entry, and also when the template carries no
// SimRewardTileScript. In that last case the tile has been made and filled all the same.
SimRewardTileScript* MissionMainController::CreateRewardTile(Engine::Transform* root,
                                                             const RewardRangeEntry& range,
                                                             Engine::GameObject* tileTemplate) {
    if (!root || !tileTemplate || !range.Entry) {
        return nullptr;
    }
    Engine::GameObject* tile = ScenicExtensions::InstantiateAsChild(root->gameObject(), tileTemplate);
    if (!tile) {
        return nullptr;
    }
    tile->SetActive(true);
    auto* script = tile->GetComponent<SimRewardTileScript>();
    // The item goes under the node the script names, else under the tile's first child, else under
    // the tile itself.
    Engine::Transform* attach = script && script->rewardAttachNode    ? script->rewardAttachNode->transform()
                                : tile->transform()->childCount() > 0 ? tile->transform()->GetChild(0)
                                                                      : tile->transform();
    if (ItemTileScript* item = ItemTileScript::CreateItemTile(attach)) {
        item->SetNoRedirectFlag(true);
        item->Populate(range.Entry, ItemNumberOrientation::RewardFrame);
        // A true range replaces the count: 2 to 5 reads as "x2 - x5", each x smaller and raised.
        if (range.min != range.max) {
            const std::string x = "<size=66%><voffset=.25em>x</voffset></size>";
            item->OverrideCountDisplay(x + std::to_string(range.min) + " - " + x + std::to_string(range.max));
        }
    }
    return script;
}

// Sums milestones over the cells, so two achievements with 1 of 3 and 2 of 4 claimed read "3 / 7".
// Unlike the claimable count it does not look at locked features.
std::string MissionMainController::AchievementsCounterText(const MissionCellList& achievements) {
    int claimed = 0;
    int total = 0;
    for (const MissionTileCell& cell : achievements) {
        claimed += cell.GetClaimedMilestoneCount();
        total += cell.GetTotalMilestoneCount();
    }
    return std::to_string(claimed) + " / " + std::to_string(total);
}

// ---- the screen -----------------------------------------------------------------------------------

Engine::Routine MissionMainController::PushRoutine(InfoPtr info) {
    // Remembers the state at opening; OnFocus compares against it to notice that the tutorial was
    // completed in the meantime.
    IsFTUEComplete = TutorialHooks::IsFTUEComplete();
    SetClaimAllLabel(" ");
    // Comes before DefaultTab, which chooses by the claimable counts of these lists.
    UpdateMissionProgress_V2();
    std::optional<MissionTab> start;
    if (info && info->KeyExists(infoStartTab)) {
        start = info->TryGet<MissionTab>(infoStartTab);
    }
    currentMissionTab = DefaultTab(Missions, Achievements, start);
    // Marks the button alone. The contents follow from ShowTab below, which reads
    // currentMissionTab.
    MarkTab(currentMissionTab);
    TutorialHooks::ClearBattleCountForMissionTutorialTrigger();
    // No match is being set up from here: the match context speaks for no particular mode.
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->StateData.SetMatchMode(MatchMode::ALL);
    }
    if (rewardImage) {
        UIUtils::SetShown(rewardImage->gameObject(), false);
    }
    UIUtils::SetShown(timerRoot, false);
    ShowTab();
    RBEManager& rbe = RBEManager::Instance();
    // The test keeps a repeated push from subscribing twice. PopRoutine takes the subscription
    // back.
    if (!rbe.listsChanged.Contains(this, &MissionMainController::OnListsChanged)) {
        rbe.listsChanged.Subscribe(this, &MissionMainController::OnListsChanged);
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

// Merely notes the change, since it may be announced in the middle of a claim; ManagedUpdate
// decides when to act on it.
void MissionMainController::OnListsChanged() {
    listsChanged_ = true;
}

void MissionMainController::ManagedUpdate() {
    if (TEST) {
        // A developer's look at the collection without claiming: the first or the second tile.
        TEST = false;
        UpdateVisibleMissionTileControllers();
        if (!tileCtrls.empty()) {
            // The smaller of the two indexes is used, so with a single tile a pick of 1 becomes 0.
            const std::size_t pick =
                std::min<std::size_t>(tileCtrls.size() - 1, static_cast<std::size_t>(testPick_.Next(0, 2)));
            StartCollectionSequence(tileCtrls[pick].Get(), InputLock::Scope());
        }
    }
    if (!listsChanged_) {
        return;
    }
    // A claim's presentation, a request the screen waits on and a tutorial pointing at a tile each
    // end in a refresh of their own or must keep their tiles; the lists are looked at after them.
    const auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    // The flag stays set on this return, so the question is asked again at each update and the
    // change is delayed rather than lost.
    if (claimCo || refreshCo_ || InputLock::IsLocked() || (bus && bus->IsBlocked()) ||
        TutorialHooks::IsAnyTutorialActive()) {
        return;
    }
    listsChanged_ = false;
    UpdateMissionProgress_V2();
    // The lists are fresh by now, so a differing text means that something on the tab would look
    // different. Equal texts leave the tiles alone, and a redraw keeps the scroll position.
    if (ShownState() != shownState_) {
        ShowTab(false);
    }
}

// Writes down what the current tab shows as one text, for comparison only. A mission "m1" at 3 of
// 5 with no entry, nothing claimable and 0 of 2 milestones claimed gives "Missions|m1 3/5 0 0
// 0/2". Anything new that a tile displays has to be added here, or a change in it alone will not
// redraw the tab.
std::string MissionMainController::ShownState() {
    std::string state = TabName(currentMissionTab);
    const auto addCells = [&state](const MissionCellList& list) {
        for (const MissionTileCell& cell : list) {
            state += '|';
            state += cell.Event ? cell.Event->ID() : std::string();
            state += ' ' + std::to_string(cell.point) + '/' + std::to_string(cell.target);
            state += cell.claimable ? " claimable" : "";
            state += cell.MSClaimableEntry ? " rung" : "";
            // The rung whose rewards the tile shows, by identity: rungs are table rows.
            state += ' ' + std::to_string(reinterpret_cast<std::uintptr_t>(cell.MSEntry));
            state += ' ' + std::to_string(cell.Progress ? cell.Progress->ClaimableMilestones.size() : 0);
            state += ' ' + std::to_string(cell.GetClaimedMilestoneCount()) + '/' +
                     std::to_string(cell.GetTotalMilestoneCount());
        }
    };
    // The events tab is compared by the ids and the stack count alone. None is treated as
    // Missions, just as in ShowTab.
    switch (currentMissionTab) {
    case MissionTab::Achievements:
        addCells(Achievements);
        break;
    case MissionTab::RBEs: {
        RBEManager& rbe = RBEManager::Instance();
        for (const auto& event : rbe.lastRBEEvents) {
            state += '|' + (event ? event->ID() : std::string());
        }
        state += ' ' + std::to_string(rbe.GetCurrentRBEStackCount());
        break;
    }
    case MissionTab::Missions:
    case MissionTab::None:
        addCells(Missions);
        break;
    }
    return state;
}

void MissionMainController::SetBottomTitle() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(OrvCore::OrvLocalization::Get("!!NAV_TITLE_ACTIVITIES"),
                                                   true, true, false, false);
    }
}

// Makes this screen the tab bar's data provider, which is how CanTabBeOpened gets to refuse a
// locked tab.
void MissionMainController::Setup() {
    if (tabManager) {
        tabManager->SetDataProvider(this);
    }
}

// MissionTab::None and a tab the bar does not have are ignored, so the range test must come before
// the bar is touched.
void MissionMainController::MarkTab(MissionTab tab) {
    const int index = static_cast<int>(tab);
    if (!tabManager || index < 0 || index >= tabManager->tabCount()) {
        return;
    }
    tabManager->SetDefaultOnTab(index);
    tabManager->switchTabButtons(index, true, true);
}

void MissionMainController::PostPush() {
    UIScreen::PostPush();
    Setup();
    SetBottomTitle();
}

void MissionMainController::OnFocus() {
    MissionManager& missions = MissionManager::Instance();
    // Focus can come more than once, so the subscription is tested first; OnLostFocus removes it.
    if (!missions.OnRewardUpdate.Contains(this, &MissionMainController::OnRewardUpdate)) {
        missions.OnRewardUpdate.Subscribe(this, &MissionMainController::OnRewardUpdate);
    }
    // Reward updates announced while the screen had no focus were not heard, so the current record
    // is applied now.
    Refresh();
    SetFocusRootState(true);
    // Catches the tutorial being completed after the screen was opened. The flag is set before the
    // request goes out, so a later focus does not send it again.
    if (!IsFTUEComplete && TutorialHooks::IsFTUEComplete()) {
        IsFTUEComplete = true;
        Engine::Ref<MissionMainController> self(this);
        SendEventList([self](bool, const Engine::Json::Object*) {
            if (self) {
                self->OnMissionsUpdateFinished();
            }
        });
    }
    UIScreen::OnFocus();
    SetBottomTitle();
}

bool MissionMainController::IsTopScreen() const {
    return UIManager::HasInstance() && UIManager::Instance()->TopScreen() == this;
}

// The tabs swap lists inside this screen and open no screens of their own. A call is a mistake in
// the setup, so it throws instead of handing back an empty info.
UIScreen::InfoPtr MissionMainController::GetScreenInfo(const std::string& tabScreenPrefabName) {
    throw std::logic_error("the missions screen's tabs open no tab screens (" + tabScreenPrefabName + ")");
}

// Refuses a tab whose menu is locked and passes the refusal to the bottom menu, which handles it
// for the player. An index outside 0 to 2 has no lock and is allowed.
bool MissionMainController::CanTabBeOpened(int tabIndex, const std::string&) {
    MenuType menu = MenuType::None;
    switch (tabIndex) {
    case 0:
        menu = MenuType::Missions;
        break;
    case 1:
        menu = MenuType::Achievements;
        break;
    case 2:
        menu = MenuType::RBEEvent;
        break;
    default:
        return true;
    }
    if (BottomMenuController::IsMenuUnlocked(menu)) {
        return true;
    }
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->HandleLockedMenu(menu);
    }
    return false;
}

// The tab bar has asked CanTabBeOpened before a tab's show event calls these.
void MissionMainController::OnClickTab_Missions() {
    // The tab is set before the refresh because ShowTab reads it. lastKnownMissionTab still names
    // the tab being left, which is how the right hide tween is found.
    currentMissionTab = MissionTab::Missions;
    RefreshTab();
}
void MissionMainController::OnClickTab_Achievements() {
    currentMissionTab = MissionTab::Achievements;
    RefreshTab();
}
void MissionMainController::OnClickTab_RBE() {
    currentMissionTab = MissionTab::RBEs;
    RefreshTab();
}

void MissionMainController::OnTapTab(int index) {
    if (tabManager) {
        tabManager->ClickTab(index);
    }
}

// Applies the current record as if it had just been announced. With none set this does nothing,
// since OnRewardUpdate ignores null.
void MissionMainController::Refresh() {
    OnRewardUpdate(MissionManager::Instance().currentMissionInfo());
}

// ---- table-driven missions --------------------------------------------------------------------------

int MissionMainController::FindMissionTileIndex(const std::string& id) const {
    // Tiles that are gone or carry no table-driven mission are passed over; -1 means that the id
    // has no tile yet.
    for (std::size_t i = 0; i < tileCtrls.size(); ++i) {
        if (tileCtrls[i] && tileCtrls[i]->m_Mission && tileCtrls[i]->m_Mission->ID == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// newPos is the place in the grid, while tileCtrls takes the tile at its end. The order of
// tileCtrls is therefore not the order on screen.
void MissionMainController::AddMissionTile(std::shared_ptr<MissionInfo> mission, int newPos) {
    if (!missionListGrid || !missionTilePrefab) {
        return;
    }
    Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(missionListGrid.Get(), missionTilePrefab.Get());
    if (!copy) {
        return;
    }
    copy->SetActive(true);
    copy->transform()->SetSiblingIndex(newPos);
    auto* tile = copy->GetComponent<MissionTileController>();
    if (!tile) {
        return;
    }
    tileCtrls.emplace_back(tile);
    // Subscribed before Populate, so that a removal raised while the tile is being filled would
    // already be heard.
    tile->OnRemoved.Subscribe(this, &MissionMainController::RemoveMissionTile);
    tile->Populate(std::move(mission));
}

// Takes a tile out of the list and destroys it. A tile not in the list is ignored, so a second
// call for the same one does nothing.
void MissionMainController::RemoveMissionTile(MissionTileController* tile) {
    const auto it = std::find_if(tileCtrls.begin(), tileCtrls.end(),
                                 [tile](const Engine::Ref<MissionTileController>& t) { return t.Get() == tile; });
    if (it == tileCtrls.end()) {
        return;
    }
    // The list holds references and not ownership, so the tile is still there to be detached and
    // destroyed below.
    tileCtrls.erase(it);
    tile->OnRemoved.Unsubscribe(this, &MissionMainController::RemoveMissionTile);
    tile->transform()->SetParent(nullptr);
    Destroy(tile->gameObject());
}

Engine::Routine MissionMainController::UpdateMissionList(std::vector<std::shared_ptr<MissionInfo>> missions) {
    // Collected first and removed afterwards: RemoveMissionTile erases from tileCtrls, which would
    // upset a loop still walking it.
    std::vector<MissionTileController*> gone;
    for (const auto& tile : tileCtrls) {
        const bool listed = tile && tile->m_Mission &&
                            std::any_of(missions.begin(), missions.end(), [&](const std::shared_ptr<MissionInfo>& m) {
                                return m && m->ID == tile->m_Mission->ID;
                            });
        if (tile && !listed) {
            gone.push_back(tile.Get());
        }
    }
    for (MissionTileController* tile : gone) {
        RemoveMissionTile(tile);
    }
    // The removed tiles leave the grid at the end of the frame.
    while (missionListGrid && missionListGrid->transform()->childCount() != static_cast<int>(tileCtrls.size())) {
        co_await Engine::NextFrame{};
    }
    // A listed mission that has a tile is refilled where it stands, not moved. With A shown and
    // the list B, A, tile A is refilled and B is inserted at place 0. Null entries are skipped but
    // still count toward the position.
    for (std::size_t i = 0; i < missions.size(); ++i) {
        if (!missions[i]) {
            continue;
        }
        const int at = FindMissionTileIndex(missions[i]->ID);
        if (at >= 0) {
            tileCtrls[std::size_t(at)]->Populate(missions[i]);
        } else {
            AddMissionTile(missions[i], static_cast<int>(i));
        }
    }
}

bool MissionMainController::IsAnyTileWaitingForServerCallback() const {
    return std::any_of(tileCtrls.begin(), tileCtrls.end(), [](const Engine::Ref<MissionTileController>& tile) {
        return tile && tile->m_IsWaitingForServerCallback;
    });
}

void MissionMainController::OnRewardUpdate(std::shared_ptr<MissionRewardInfo> e) {
    // While a tile waits for its server answer the reward display is left alone. The skipped
    // update is not queued; the next focus applies whatever record is current then.
    if (!e || IsAnyTileWaitingForServerCallback()) {
        return;
    }
    GrabBagDataManager& bags = GrabBagDataManager::Instance();
    const GrabBagData* bag = bags.IsLoaded() ? bags.GetData(e->RewardID, true) : nullptr;
    // An unknown reward id, or a bag table not loaded yet, leaves the name and image as they were.
    if (!bag) {
        return;
    }
    if (rewardImage && !bag->BagTextureStore.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        // Captured by value so that the callback can tell whether the image still exists when the
        // texture arrives.
        Engine::Ref<Engine::Image> image = rewardImage;
        const int load = OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            bag->BagTextureStore, rewardImage.Get(), {},
            [image](const std::string&, const std::shared_ptr<Engine::Texture>& texture, const std::any&) {
                if (image && texture) {
                    UIUtils::SetShown(image->gameObject(), true);
                }
            },
            false, true, {}, 0.25f, true);
        // Already showing that texture: no load runs, so nothing would call back.
        if (load == 0) {
            UIUtils::SetShown(rewardImage->gameObject(), true);
        }
    }
    UIUtils::SetText(rewardNameText, OrvCore::OrvLocalization::Get(bag->DisplayName));
}

void MissionMainController::OnClickClaimGrabBag() {
    PushGrabBag();
}

void MissionMainController::OnClickClaimGrabBagInfo() {
    PushGrabBag();
}

// Opens the popup for the track's reward bag, for the claim and the info button alike. Without a
// track, a known bag or the UI manager nothing opens.
void MissionMainController::PushGrabBag() {
    const std::shared_ptr<MissionRewardInfo>& track = MissionManager::Instance().currentMissionInfo();
    GrabBagDataManager& bags = GrabBagDataManager::Instance();
    GrabBagData* row = track && bags.IsLoaded() ? bags.GetData(track->RewardID, true) : nullptr;
    if (!row || !UIManager::HasInstance()) {
        return;
    }
    auto bag = std::make_shared<GrabBag>(nullptr, false);
    bag->Populate(row->ID(), row, 1);
    auto view = std::make_shared<GrabBagInfo>();
    // Held as the bag waiting to be claimed: the popup's refresh replaces an available bag with the
    // store's listing of it, which a mission's reward bag does not have.
    view->SetUnclaimedGrabBag(std::move(bag));
    view->generatedPools = view->GeneratePool(-1);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(GrabBagModalScript::infoGrabBagMode, GrabBagModalScript::GrabBagMode::MissionReward);
    info->Add(GrabBagModalScript::infoGrabBagAutoClaim, false);
    info->Add("grabbag_progress_description",
              completionRewardText ? completionRewardText->text() : std::string());
    // The bag counts as earned once progress covers the check marks: with five of them, 5 is
    // enough and 4 is not. UpdateCompletionProgress uses the same limit.
    info->Add(GrabBagModalScript::infoGrabBagRewardAvailable,
              track->Progress >= static_cast<int>(progressCheckmarks.size()));
    info->Add(GrabBagModalScript::infoGrabBagRewardProgress, track->Progress);
    info->Add(GrabBagModalScript::infoGrabBag, std::move(view));
    UIManager::Instance()->QueuePush(GrabBagModalScript::kShortName, std::move(info));
    Engine::Journey::Log("missions reward bag " + row->ID());
}

// Replaces tileCtrls with the tiles now found under the screen. These are not subscribed to for
// removal, unlike the ones AddMissionTile makes.
void MissionMainController::UpdateVisibleMissionTileControllers() {
    tileCtrls.clear();
    for (MissionTileController* tile : gameObject()->GetComponentsInChildren<MissionTileController>(false)) {
        tileCtrls.emplace_back(tile);
    }
}

void MissionMainController::OnLostFocus() {
    MissionManager::Instance().OnRewardUpdate.Unsubscribe(this, &MissionMainController::OnRewardUpdate);
    UIScreen::OnLostFocus();
}

void MissionMainController::UpdateCompletionProgress(int progress) {
    UIUtils::SetText(completionRewardText, OrvCore::OrvLocalization::Get("!!QUEST_REWARD_COMP"));
    for (std::size_t i = 0; i < progressCheckmarks.size(); ++i) {
        // Progress 2 lights the marks at 0 and 1 and hides the rest; a progress beyond the number
        // of marks lights them all.
        UIUtils::SetShown(progressCheckmarks[i], static_cast<int>(i) < progress);
    }
    if (progress >= static_cast<int>(progressCheckmarks.size())) {
        if (progressGroup && progressGroup->activeInHierarchy()) {
            OrvCore::OrvSoundPlayer::PlayOneShot(CheckMarkSound);
        }
        if (showClaimTween) {
            showClaimTween->Play();
        }
        OrvCore::OrvSoundPlayer::PlayOneShot(CheckMarkSound);
    } else if (progressGroup && !progressGroup->activeInHierarchy() && hideClaimTween) {
        hideClaimTween->Play();
    }
}

// Takes back the subscriptions before the base class pops the screen, so no event reaches it
// afterwards. The pending flag is cleared too, or a later opening would begin with an old change.
Engine::Routine MissionMainController::PopRoutine() {
    RBEManager::Instance().listsChanged.Unsubscribe(this, &MissionMainController::OnListsChanged);
    listsChanged_ = false;
    for (const auto& tile : tileCtrls) {
        if (tile) {
            tile->OnRemoved.Unsubscribe(this, &MissionMainController::RemoveMissionTile);
        }
    }
    tileCtrls.clear();
    MissionManager::Instance().OnRewardUpdate.Unsubscribe(this, &MissionMainController::OnRewardUpdate);
    co_await UIScreen::PopRoutine();
}

// The common way to redraw after a tab click or a server answer. A running claim presentation or
// earlier refresh is stopped first, so that two routines do not play tweens on the same panels.
void MissionMainController::RefreshTab() {
    // A stopped presentation lets go of its own hold only.
    if (claimCo) {
        StopRoutine(claimCo);
    }
    // The handle is emptied as well as stopped, because ManagedUpdate takes a filled one to mean
    // that a presentation is still running.
    claimCo = {};
    if (refreshCo_) {
        StopRoutine(refreshCo_);
    }
    refreshCo_ = {};
    // On an inactive screen the tab is set up directly, with no tweens to wait for.
    if (!gameObject()->activeInHierarchy()) {
        ShowTab();
        return;
    }
    refreshCo_ = StartRoutine(RefreshTabCo(true), "RefreshTabCo");
}

// The hide tween belongs to the tab on screen and the show tween to the one being opened, so
// leaving Missions for the events plays switchTabHideTween and then showRBEEventList. The claim
// routines await this without standalone: they are tracked by claimCo, and refreshCo_ is not
// theirs to clear.
Engine::Routine MissionMainController::RefreshTabCo(bool standalone) {
    UITweenController* hide =
        lastKnownMissionTab == MissionTab::RBEs ? hideRBEEventList.Get() : switchTabHideTween.Get();
    if (hide) {
        hide->Play();
        while (hide && hide->AnyTweenPlaying()) {
            co_await Engine::NextFrame{};
        }
    }
    // Once hidden, the list of the tab being opened is the one shown (ShowTab); from the events
    // tab to itself that keeps the events' list, where switching by the tab left behind would
    // show the empty missions' list.
    ShowTab();
    if (UITweenController* show =
            currentMissionTab == MissionTab::RBEs ? showRBEEventList.Get() : switchTabShowTween.Get()) {
        show->Play();
    }
    if (standalone) {
        refreshCo_ = {};
    }
}

// Fills the header, counters, claim control and list of the current tab at once, without tweens.
// The lists are rebuilt first, so everything below works on the same data.
void MissionMainController::ShowTab(bool resetList) {
    UpdateMissionProgress_V2();
    // The reset timer writes to the same counter texts as the Achievements tab. Left running, it
    // would overwrite them every second, so it is stopped whichever tab is shown.
    if (CoRoutineMissionTimerReset) {
        StopRoutine(CoRoutineMissionTimerReset);
    }
    CoRoutineMissionTimerReset = {};
    const auto header = [this](const char* tabKey) {
        SetHeader("UI/Misc/Missions_Logo", OrvCore::OrvLocalization::Get(tabKey), false);
    };
    // Both numbers serve the journey line at the end; nothing on the screen reads them.
    int cells = 0;
    int claimable = 0;
    switch (currentMissionTab) {
    case MissionTab::Achievements:
        UIUtils::SetShown(timerRoot, true);
        UIUtils::SetText(val_TopCounterDesc, OrvCore::OrvLocalization::Get("!!ACHIEVEMENTS_COMPLETE_SIMPLE"));
        UIUtils::SetText(val_TopCounter, AchievementsCounterText(Achievements));
        UIUtils::SetShown(topClockIcon, false);
        header("!!MISSION_TYPE_ACHIEVEMENTS");
        UpdateClaimbutton(Achievements);
        SetScrollerData(Achievements);
        cells = static_cast<int>(Achievements.size());
        claimable = GetClaimableCount(Achievements);
        break;
    case MissionTab::RBEs:
        UIUtils::SetShown(timerRoot, false);
        SetHeader("UI/Misc/Missions_Logo", {}, true);
        // The claim-all control and the (hidden) mission list keep what they show.
        if (rbeEventListNestedController) {
            rbeEventListNestedController->RefreshDataAndPopulate();
        }
        cells = static_cast<int>(RBEManager::Instance().lastRBEEvents.size());
        claimable = RBEManager::Instance().GetCurrentRBEStackCount();
        break;
    case MissionTab::Missions:
    case MissionTab::None:
        UIUtils::SetShown(timerRoot, true);
        if (gameObject()->activeInHierarchy()) {
            CoRoutineMissionTimerReset = StartRoutine(MissionResetTimerCoroutine(), "MissionResetTimerCoroutine");
        }
        header("!!MISSION_TYPE_MISSIONS");
        UpdateClaimbutton(Missions);
        SetScrollerData(Missions);
        cells = static_cast<int>(Missions.size());
        claimable = GetClaimableCount(Missions);
        break;
    }
    // One list shown at a time: the events' on their tab, the missions' on the others.
    UIUtils::SetShown(nonRBEScrollerRoot, currentMissionTab != MissionTab::RBEs);
    UIUtils::SetShown(RBEScrollerRoot, currentMissionTab == MissionTab::RBEs);
    // The flag is turned round here: ShowTab() goes back to the start of the list, and
    // ShowTab(false) keeps the scroll position.
    ResetScroller(!resetList);
    // Set only now that the tab is really up; the next RefreshTabCo picks its hide tween by it.
    lastKnownMissionTab = currentMissionTab;
    // A change announced before this point is already in the lists rebuilt above, so the flag is
    // dropped. The snapshot is taken at the same moment, to have ManagedUpdate compare with what
    // is really on screen.
    listsChanged_ = false;
    shownState_ = ShownState();
    Engine::Journey::Log(std::string("missions tab ") + TabName(currentMissionTab) + " cells " + std::to_string(cells) +
                         " claimable " + std::to_string(claimable));
}

void MissionMainController::SetHeader(const std::string&, const std::string& missionTypeName, bool setRBE) {
    if (!missionsText) {
        return;
    }
    if (setRBE) {
        UIUtils::SetText(missionsText, OrvCore::OrvLocalization::Get("!!MISSION_DESC_RBE"));
        return;
    }
    std::string text = OrvCore::OrvLocalization::Get("!!MISSION_DESC");
    // Replaces the first placeholder. A translation without one is shown as it stands.
    if (const std::size_t at = text.find("<missionType>"); at != std::string::npos) {
        text.replace(at, std::string("<missionType>").size(), missionTypeName);
    }
    UIUtils::SetText(missionsText, text);
}

// An empty list is handed over like any other, so that a tab with nothing to show does not keep
// the previous tab's cells.
void MissionMainController::SetScrollerData(const MissionCellList& list) {
    if (!Scroller) {
        return;
    }
    // The list keeps its own copies: the screen's lists are rebuilt under it.
    ScrollerController::Records records;
    records.reserve(list.size());
    for (const MissionTileCell& cell : list) {
        records.push_back(std::make_shared<MissionTileCell>(cell));
    }
    Scroller->SetData(std::move(records));
}

void MissionMainController::ResetScroller(bool keepPosition) {
    if (Scroller) {
        Scroller->Reset(keepPosition);
    }
}

void MissionMainController::PopulateMissionEntryTile(ScrollerTileCellView*, ScrollerDataBase* data,
                                                     Engine::GameObject* go) {
    // The scroller passes its records as the base type. A record of another kind, or an object
    // without a mission tile, is left unfilled.
    auto* cell = dynamic_cast<MissionTileCell*>(data);
    if (auto* tile = cell && go ? go->GetComponent<MissionTileController>() : nullptr) {
        tile->Populate(*cell);
    }
}

// Counts the cells the scroller has active, which is not necessarily the number of records it was
// given.
int MissionMainController::TileCount() const {
    return Scroller ? static_cast<int>(Scroller->GetActiveCells().size()) : 0;
}

void MissionMainController::SetClaimAllLabel(const std::string& text) {
    if (Engine::TextLabel* label =
            claimAllButton ? claimAllButton->gameObject()->GetComponentInChildren<Engine::TextLabel>(true)
                           : nullptr) {
        label->SetText(text);
    }
}

// Goes by the gated count, so claimable milestones of a locked feature alone do not bring up the
// button.
void MissionMainController::UpdateClaimbutton(const MissionCellList& list) {
    if (GetClaimableCount(list) < 1) {
        UIUtils::SetShown(claimAllButtonHolder, false);
        return;
    }
    UIUtils::SetShown(claimAllButtonHolder, true);
    SetClaimAllLabel(OrvCore::OrvLocalization::Get("!!MAIL_CLAIM_ALL"));
}

void MissionMainController::UpdateResetTimer() {
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    const Engine::DateTime reset = RBEManager::Instance().nextResetTime;
    // Held at 0 once the reset time has passed, so the counter never runs negative. A reset 90.7
    // seconds away is shown as 90.
    const long long seconds = std::max<long long>(0, static_cast<long long>((reset - now).TotalSeconds()));
    UIUtils::SetText(val_TopCounter, PlayerInfoScript::BuildSeasonDaysString(static_cast<int>(seconds)));
    std::string desc = OrvCore::OrvLocalization::Get("!!MISSION_RESET_IN");
    // The time has a text of its own above, so the six characters of the placeholder are cut from
    // the description instead of being filled in.
    if (const std::size_t at = desc.find("<time>"); at != std::string::npos) {
        desc.erase(at, 6);
    }
    UIUtils::SetText(val_TopCounterDesc, desc);
    UIUtils::SetShown(topClockIcon, true);
}

// Shows the time left once a second, and at the reset asks for the new event list and ends. The
// text is updated before the test, so the last thing shown is zero. The refresh that follows the
// answers starts a new countdown through ShowTab.
Engine::Routine MissionMainController::MissionResetTimerCoroutine() {
    while (true) {
        UpdateResetTimer();
        if (OrvCore::RJUtils::ServerTimeUtc() >= RBEManager::Instance().nextResetTime) {
            break;
        }
        co_await Engine::WaitForSecondsRealtime{1.0f};
    }
    Engine::Ref<MissionMainController> self(this);
    SendEventList([self](bool, const Engine::Json::Object*) {
        if (self) {
            self->OnMissionsTimerResetFinished();
        }
    });
}

// Second step of the reset: progress is asked for after the event list has been answered, and the
// tab is refreshed after both. The success flag is not read; the refresh shows what the manager
// holds.
void MissionMainController::OnMissionsTimerResetFinished() {
    Engine::Ref<MissionMainController> self(this);
    SendProgress([self](bool, const Engine::Json::Object*) {
        if (self) {
            self->OnMissionsUpdateFinished();
            Engine::Journey::Log("missions reset");
        }
    });
}

void MissionMainController::OnMissionsUpdateFinished() {
    RefreshTab();
}

// The hold moves into the routine, so input stays locked for as long as the presentation runs. A
// presentation already under way is stopped first.
void MissionMainController::StartCollectionSequence(MissionTileController* tile, InputLock::Scope hold) {
    if (claimCo) {
        StopRoutine(claimCo);
    }
    claimCo = StartRoutine(CollectionSequence(Engine::Ref<MissionTileController>(tile), std::move(hold)),
                           "CollectionSequence");
}

Engine::Routine MissionMainController::CollectionSequence(Engine::Ref<MissionTileController> tile,
                                                          InputLock::Scope hold) {
    if (tile && tile->claimRewardsTween) {
        tile->claimRewardsTween->Play();
    }
    co_await Engine::WaitForSeconds{0.1f};
    // Each shown reward leaves in turn; a hidden holder has nothing to play and is not waited for.
    for (std::size_t i = 0; tile && i < tile->RewardHolders.size(); ++i) {
        const auto& holder = tile->RewardHolders[i];
        if (!holder || !holder->activeInHierarchy()) {
            continue;
        }
        // The tweens are matched to the holders by index, and there may be fewer of them. A holder
        // without one still takes its 0.2 seconds.
        if (i < tile->claimRewardItemsTweens.size() && tile->claimRewardItemsTweens[i]) {
            tile->claimRewardItemsTweens[i]->Play();
        }
        co_await Engine::WaitForSeconds{0.2f};
    }
    co_await Engine::WaitForSeconds{0.2f};
    if (tile && tile->hasCell) {
        tile->Populate(tile->Cell);
    }
    // Awaited before claimCo is cleared, so ManagedUpdate keeps off the tiles until the refresh is
    // over. Input is released last.
    co_await RefreshTabCo();
    claimCo = {};
    hold.Release();
}

void MissionMainController::OnClickClaimAll() {
    // Shared so that copies of the callback refer to one hold, which whichever branch runs then
    // moves on or releases.
    auto hold = std::make_shared<InputLock::Scope>();
    RBEManager& rbe = RBEManager::Instance();
    rbe.UpdateCapacityCurrencyTrackers();
    const RBEEventType type =
        currentMissionTab == MissionTab::Missions ? RBEEventType::Mission : RBEEventType::Achievement;
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    UIUtils::SetShown(claimAllButtonHolder, false);
    UIUtils::SetShown(claimAllRewardsGroup, false);
    UIUtils::SetShown(claimingLabel, true);
    UIUtils::SetShown(claimingSpinner, true);
    if (showClaimAllTween) {
        showClaimAllTween->Play();
    }
    if (const QFPlayerData* player = Player()) {
        // Taken before the claim is sent, because the rewards may raise the level.
        // OnClaimAllSucceed compares the level it finds with this one.
        preClaimAllPlayerLevel = player->RankXpLevelData.mCurrentLevel;
    }
    Engine::Ref<MissionMainController> self(this);
    const std::string typeName = Engine::EnumToString(type);
    rbe.OnClickClaimAll(type, [self, hold, typeName](bool success, const Engine::Json::Object*) {
        Engine::Journey::Log("missions claim all " + typeName + (success ? " ok" : " failed"));
        if (self) {
            self->OnClaimAllRBEMilestoneRewardsCallback(success, std::move(*hold));
        } else {
            // The manager keeps this callback until the next claim-all: the hold goes now.
            hold->Release();
        }
    });
}

// Passes the hold to exactly one of two routines, each of which releases it at its end. The
// progress label and spinner go in both cases.
void MissionMainController::OnClaimAllRBEMilestoneRewardsCallback(bool success, InputLock::Scope hold) {
    UIUtils::SetShown(claimingLabel, false);
    UIUtils::SetShown(claimingSpinner, false);
    if (claimCo) {
        StopRoutine(claimCo);
    }
    claimCo = success ? StartRoutine(OnClaimAllSucceed(std::move(hold)), "OnClaimAllSucceed")
                      : StartRoutine(OnClaimAllFail(std::move(hold)), "OnClaimAllFail");
}

// Presents the rewards in steps: create the tiles, reveal them, check for a level-up, fade the
// panel, track the claims and refresh the tab. The hold is kept throughout, so no tap can start
// another claim in between.
Engine::Routine MissionMainController::OnClaimAllSucceed(InputLock::Scope hold) {
    UIUtils::SetShown(claimAllRewardsGroup, true);
    if (claimAllRewardLayoutScrollRect) {
        claimAllRewardLayoutScrollRect->SetEnabled(false);
    }
    // Clears the tiles of an earlier claim-all, which would otherwise stand among the new ones.
    UIUtils::DestroyChildren(claimAllRewardLayoutGrid);
    // Copied out before the first wait, so a change to the manager's list during the presentation
    // does not reach these tiles.
    const auto rewards = PresentedClaimAllRewards(RBEManager::Instance().GetLastClaimAllRewards());
    co_await Engine::WaitForSecondsRealtime{initialPresentationWait};
    // Each tile comes in small, then they are revealed one after another.
    std::vector<Engine::Ref<SimRewardTileScript>> tiles;
    // Four rewards take 4 x 0.25 = 1 second to come in and, if each got its tile, 4 x 0.3 = 1.2
    // seconds to be revealed.
    for (const auto& reward : rewards) {
        if (claimAllRewardLayoutGrid) {
            if (SimRewardTileScript* tile = CreateRewardTile(claimAllRewardLayoutGrid->transform(), *reward,
                                                             claimAllRewardTemplate.Get())) {
                if (tile->preRevealTween) {
                    tile->preRevealTween->Play();
                }
                tiles.emplace_back(tile);
            }
        }
        co_await Engine::WaitForSeconds{0.25f};
    }
    for (const auto& tile : tiles) {
        if (tile && tile->revealTween) {
            tile->revealTween->Play();
        }
        co_await Engine::WaitForSeconds{0.3f};
    }
    // Rank experience among the rewards may have raised the rank: its popup comes up now, over
    // the presented rewards, rather than waiting for the home.
    if (QFPlayerData* player = Player();
        player && player->CheckForLevelUp(preClaimAllPlayerLevel, player->RankXpLevelData.mCurrentLevel, true)) {
        co_await Engine::WaitForSecondsRealtime{0.2f};
    }
    co_await Engine::WaitForSeconds{presentationWait};
    // The panel goes once faded out, so that it takes no taps meanwhile invisible.
    Engine::Ref<Engine::GameObject> panel = claimAllRewardsGroup;
    // The callback holds its own reference to the panel and does not go through the screen, which
    // may be gone when the fade ends.
    UITweenController::PlayThen(hideClaimAllTween.Get(), this, [panel] { UIUtils::SetShown(panel, false); });
    if (currentMissionTab == MissionTab::Missions || currentMissionTab == MissionTab::Achievements) {
        // The cells still carry their state from before the claim, and that is how the claimed
        // ones are recognised. This must stay ahead of RefreshTabCo, which rebuilds the lists.
        for (const MissionTileCell& cell : currentMissionTab == MissionTab::Missions ? Missions : Achievements) {
            if (cell.claimable) {
                cell.TrackProgress("Claimed");
            }
        }
    }
    co_await Engine::WaitForSecondsRealtime{0.1f};
    // As in CollectionSequence, the refresh is finished before claimCo is emptied and the hold let
    // go.
    co_await RefreshTabCo();
    claimCo = {};
    hold.Release();
}

// Shows the failure text for two seconds and fades the panel. The tab is not refreshed; the
// claim-all button simply comes back, so the player can try again.
Engine::Routine MissionMainController::OnClaimAllFail(InputLock::Scope hold) {
    UIUtils::SetShown(unableClaimLabel, true);
    co_await Engine::WaitForSeconds{2.0f};
    if (hideClaimAllTween) {
        hideClaimAllTween->Play();
        // The label stays up until the fade is over, and the button returns after that. The tween
        // is tested on each pass because it can go away while this waits.
        while (hideClaimAllTween && hideClaimAllTween->AnyTweenPlaying()) {
            co_await Engine::NextFrame{};
        }
    }
    UIUtils::SetShown(unableClaimLabel, false);
    UIUtils::SetShown(claimAllButtonHolder, true);
    claimCo = {};
    hold.Release();
}
