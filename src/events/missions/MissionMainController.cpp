#include "events/missions/MissionMainController.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/RJUtils.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/missions/MissionTileController.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEUser.h"
#include "menus/MainMenuController.h"
#include "menus/navigation/BottomMenuController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/RewardEntry.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "tutorial/TutorialController.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {

using Tab = MissionMainController::MissionTab;

const QFPlayerData* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// Without a player nothing is locked, as for the bottom menu.
bool FeatureOpen(MenuType type) {
    const QFPlayerData* player = Player();
    return !player || player->IsFeatureUnlocked(type);
}

bool FtueUnlocked(const RBEEventData& event) {
    TutorialDataManager* table = &TutorialDataManager::Instance();
    if (!table->IsLoaded()) {
        return event.EventTutorialBlockID.empty() || TutorialController::IsBlockComplete(event.EventTutorialBlockID);
    }
    return table->IsFTUEAchievementUnlocked(event.ID());
}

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
    auto op = MainMenuController::HasInstance() ? MainMenuController::Instance()->GetRBEEvents(std::move(done)) : nullptr;
    if (!op || !bus) {
        return;
    }
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_RULES_BASED_EVENTS, nullptr, op);
    op->Execute();
}

void SendProgress(OrvCore::MessageCallback done) {
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    auto op = MainMenuController::HasInstance() ? MainMenuController::Instance()->GetRBEEventProgress(std::move(done))
                                                : nullptr;
    if (!op || !bus) {
        return;
    }
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_RULES_BASED_EVENTS_PROGRESS, nullptr, op);
    op->Execute();
}

} // namespace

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
    MissionCellList claimable, inProgress, complete;
    for (const auto& event : events) {
        if (!event) {
            continue;
        }
        MissionTileCell cell;
        cell.Event = event;
        for (const auto& record : progress) {
            if (record && record->EventID == event->ID()) {
                cell.Progress = record;
                break;
            }
        }
        cell.GetProgress();
        (cell.claimable ? claimable : cell.IsComplete() ? complete : inProgress).push_back(std::move(cell));
    }
    for (MissionCellList* group : {&claimable, &inProgress, &complete}) {
        std::stable_sort(group->begin(), group->end(), &PrioritySort);
        list.insert(list.end(), group->begin(), group->end());
    }
}

bool MissionMainController::PrioritySort(const MissionTileCell& a, const MissionTileCell& b) {
    return a.Event->ListPriority > b.Event->ListPriority;
}

void MissionMainController::UpdateMissionProgress_V2() {
    RBEManager& rbe = RBEManager::Instance();
    CollectActiveMissions(Missions, rbe.lastMissions, rbe.lastMissionsUserData);
    CollectActiveMissions(Achievements, rbe.lastAchievements, rbe.lastAchievementsUserData);
    CollectActiveMissions(FTUE_Achievements, rbe.lastFTUE_Achievements, rbe.lastFTUE_AchievementUserData);
    std::erase_if(FTUE_Achievements, [](const MissionTileCell& cell) { return !cell.Event || !FtueUnlocked(*cell.Event); });
}

int MissionMainController::GetClaimableCount(const MissionCellList& list) {
    int count = 0;
    for (const MissionTileCell& cell : list) {
        if (cell.claimable && cell.Progress && GateOpen(cell)) {
            count += static_cast<int>(cell.Progress->ClaimableMilestones.size());
        }
    }
    return count;
}

int MissionMainController::GetClaimedDailyRewardCount() const {
    return static_cast<int>(std::count_if(Missions.begin(), Missions.end(), [](const MissionTileCell& cell) {
        return cell.point >= cell.target && !cell.MSClaimableEntry;
    }));
}

bool MissionMainController::IsFTUE_AchievementAvailable() const {
    return std::any_of(FTUE_Achievements.begin(), FTUE_Achievements.end(), [](const MissionTileCell& cell) {
        return cell.Event && FtueUnlocked(*cell.Event) && (cell.claimable || cell.point < cell.target);
    });
}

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

std::vector<std::shared_ptr<RewardEntry>> MissionMainController::PresentedClaimAllRewards(
    const std::vector<std::shared_ptr<RewardEntry>>& rewards) {
    std::vector<std::shared_ptr<RewardEntry>> merged;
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
        merged.push_back(std::make_shared<RewardEntry>(*reward));
    }
    std::shared_ptr<RewardEntry> rankXp;
    std::erase_if(merged, [&rankXp](const std::shared_ptr<RewardEntry>& entry) {
        if (entry->GetItemID() == "PlayerRankXP") {
            rankXp = entry;
            return true;
        }
        return false;
    });
    if (rankXp) {
        merged.push_back(std::move(rankXp));
    }
    return merged;
}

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
    IsFTUEComplete = TutorialController::IsFTUEComplete();
    UpdateMissionProgress_V2();
    std::optional<MissionTab> start;
    if (info && info->KeyExists(infoStartTab)) {
        start = info->TryGet<MissionTab>(infoStartTab);
    }
    currentMissionTab = DefaultTab(Missions, Achievements, start);
    UIUtils::SetShown(timerRoot, false);
    ShowTab();
    co_await UIScreen::PushRoutine(std::move(info));
}

void MissionMainController::OnFocus() {
    UIScreen::OnFocus();
    if (!IsFTUEComplete && TutorialController::IsFTUEComplete()) {
        IsFTUEComplete = true;
        Engine::Ref<MissionMainController> self(this);
        SendEventList([self](bool, const Engine::Json::Object*) {
            if (self) {
                self->OnMissionsUpdateFinished();
            }
        });
    }
}

bool MissionMainController::IsTopScreen() const {
    return UIManager::HasInstance() && UIManager::Instance()->TopScreen() == this;
}

void MissionMainController::OnClickTab_Missions() {
    currentMissionTab = MissionTab::Missions;
    RefreshTab();
}
void MissionMainController::OnClickTab_Achievements() {
    if (!BottomMenuController::IsMenuUnlocked(MenuType::Achievements)) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleLockedMenu(MenuType::Achievements);
        }
        return;
    }
    currentMissionTab = MissionTab::Achievements;
    RefreshTab();
}
void MissionMainController::OnClickTab_RBE() {
    if (!BottomMenuController::IsMenuUnlocked(MenuType::RBEEvent)) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleLockedMenu(MenuType::RBEEvent);
        }
        return;
    }
    currentMissionTab = MissionTab::RBEs;
    RefreshTab();
}

void MissionMainController::OnTapTab(int index) {
    switch (index) {
    case 0:
        OnClickTab_Missions();
        break;
    case 1:
        OnClickTab_Achievements();
        break;
    case 2:
        OnClickTab_RBE();
        break;
    default:
        break;
    }
}

void MissionMainController::Refresh() {
    RefreshTab();
}

void MissionMainController::RefreshTab() {
    // A stopped presentation lets go of its own hold only.
    if (claimCo) {
        StopRoutine(claimCo);
    }
    claimCo = {};
    ShowTab();
}

Engine::Routine MissionMainController::RefreshTabCo() {
    ShowTab();
    co_return;
}

void MissionMainController::ShowTab() {
    UpdateMissionProgress_V2();
    if (CoRoutineMissionTimerReset) {
        StopRoutine(CoRoutineMissionTimerReset);
    }
    CoRoutineMissionTimerReset = {};
    const auto header = [this](const char* tabKey) {
        std::string text = OrvCore::OrvLocalization::Get("!!MISSION_DESC");
        const std::string name = OrvCore::OrvLocalization::Get(tabKey);
        if (const std::size_t at = text.find("<missionType>"); at != std::string::npos) {
            text.replace(at, 13, name);
        }
        UIUtils::SetText(missionsText, text);
    };
    int cells = 0;
    int claimable = 0;
    switch (currentMissionTab) {
    case MissionTab::Achievements:
        UIUtils::SetShown(timerRoot, true);
        UIUtils::SetText(val_TopCounterDesc, OrvCore::OrvLocalization::Get("!!ACHIEVEMENTS_COMPLETE_SIMPLE"));
        UIUtils::SetText(val_TopCounter, AchievementsCounterText(Achievements));
        header("!!MISSION_TYPE_ACHIEVEMENTS");
        UpdateClaimbutton(Achievements);
        PopulateTiles(Achievements);
        cells = static_cast<int>(Achievements.size());
        claimable = GetClaimableCount(Achievements);
        break;
    case MissionTab::RBEs:
        UIUtils::SetShown(timerRoot, false);
        UIUtils::SetText(missionsText, OrvCore::OrvLocalization::Get("!!MISSION_DESC_RBE"));
        {
            MissionCellList none;
            PopulateTiles(none);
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
        PopulateTiles(Missions);
        cells = static_cast<int>(Missions.size());
        claimable = GetClaimableCount(Missions);
        break;
    }
    lastKnownMissionTab = currentMissionTab;
    Engine::Journey::Log(std::string("missions tab ") + TabName(currentMissionTab) + " cells " + std::to_string(cells) +
                         " claimable " + std::to_string(claimable));
}

void MissionMainController::PopulateTiles(MissionCellList& list) {
    UIUtils::DestroyChildren(listRoot);
    if (!listRoot || !tilePrefab) {
        return;
    }
    for (const MissionTileCell& cell : list) {
        Engine::GameObject* tileObject = ScenicExtensions::InstantiateAsChild(listRoot.Get(), tilePrefab.Get());
        if (!tileObject) {
            break;
        }
        tileObject->SetActive(true);
        if (auto* tile = tileObject->GetComponent<MissionTileController>()) {
            tile->Populate(cell);
        }
    }
}

int MissionMainController::TileCount() const {
    return listRoot ? listRoot->transform()->childCount() : 0;
}

void MissionMainController::UpdateClaimbutton(const MissionCellList& list) {
    UIUtils::SetShown(claimAllButtonHolder, GetClaimableCount(list) >= 1);
}

void MissionMainController::UpdateResetTimer() {
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    const Engine::DateTime reset = RBEManager::Instance().nextResetTime;
    const long long seconds = std::max<long long>(0, static_cast<long long>((reset - now).TotalSeconds()));
    UIUtils::SetText(val_TopCounter, PlayerInfoScript::BuildSeasonDaysString(static_cast<int>(seconds)));
    std::string desc = OrvCore::OrvLocalization::Get("!!MISSION_RESET_IN");
    if (const std::size_t at = desc.find("<time>"); at != std::string::npos) {
        desc.erase(at, 6);
    }
    UIUtils::SetText(val_TopCounterDesc, desc);
}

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

void MissionMainController::StartCollectionSequence(MissionTileController* tile, InputLock::Scope hold) {
    if (claimCo) {
        StopRoutine(claimCo);
    }
    claimCo = StartRoutine(CollectionSequence(Engine::Ref<MissionTileController>(tile), std::move(hold)),
                           "CollectionSequence");
}

Engine::Routine MissionMainController::CollectionSequence(Engine::Ref<MissionTileController> tile,
                                                          InputLock::Scope hold) {
    co_await Engine::WaitForSeconds{0.1f};
    if (tile) {
        for (const auto& holder : tile->RewardHolders) {
            if (holder && holder->activeInHierarchy()) {
                co_await Engine::WaitForSeconds{0.2f};
            }
        }
    }
    co_await Engine::WaitForSeconds{0.2f};
    claimCo = {};
    ShowTab();
    hold.Release();
}

void MissionMainController::OnClickClaimAll() {
    auto hold = std::make_shared<InputLock::Scope>();
    RBEManager& rbe = RBEManager::Instance();
    rbe.UpdateCapacityCurrencyTrackers();
    const RBEEventType type =
        currentMissionTab == MissionTab::Missions ? RBEEventType::Mission : RBEEventType::Achievement;
    UIUtils::SetShown(claimAllButtonHolder, false);
    UIUtils::SetShown(claimAllRewardsGroup, false);
    UIUtils::SetShown(claimingLabel, true);
    if (const QFPlayerData* player = Player()) {
        preClaimAllPlayerLevel = player->RankXpLevelData.mCurrentLevel;
    }
    Engine::Ref<MissionMainController> self(this);
    const std::string typeName = Engine::EnumToString(type);
    rbe.OnClickClaimAll(type, [self, hold, typeName](bool success, const Engine::Json::Object*) {
        Engine::Journey::Log("missions claim all " + typeName + (success ? " ok" : " failed"));
        if (self) {
            self->OnClaimAllRBEMilestoneRewardsCallback(success, std::move(*hold));
        }
    });
}

void MissionMainController::OnClaimAllRBEMilestoneRewardsCallback(bool success, InputLock::Scope hold) {
    UIUtils::SetShown(claimingLabel, false);
    if (claimCo) {
        StopRoutine(claimCo);
    }
    claimCo = success ? StartRoutine(OnClaimAllSucceed(std::move(hold)), "OnClaimAllSucceed")
                      : StartRoutine(OnClaimAllFail(std::move(hold)), "OnClaimAllFail");
}

Engine::Routine MissionMainController::OnClaimAllSucceed(InputLock::Scope hold) {
    UIUtils::SetShown(claimAllRewardsGroup, true);
    UIUtils::DestroyChildren(claimAllRewardLayoutGrid);
    const auto rewards = PresentedClaimAllRewards(RBEManager::Instance().GetLastClaimAllRewards());
    co_await Engine::WaitForSecondsRealtime{initialPresentationWait};
    for (const auto& reward : rewards) {
        if (claimAllRewardLayoutGrid) {
            if (ItemTileScript* tile = ItemTileScript::CreateItemTile(claimAllRewardLayoutGrid->transform())) {
                tile->Populate(reward, ItemNumberOrientation::RewardFrame);
            }
        }
        co_await Engine::WaitForSeconds{0.25f};
    }
    co_await Engine::WaitForSeconds{presentationWait};
    UIUtils::SetShown(claimAllRewardsGroup, false);
    if (currentMissionTab == MissionTab::Missions || currentMissionTab == MissionTab::Achievements) {
        for (const MissionTileCell& cell : currentMissionTab == MissionTab::Missions ? Missions : Achievements) {
            if (cell.claimable) {
                cell.TrackProgress("Claimed");
            }
        }
    }
    claimCo = {};
    ShowTab();
    hold.Release();
}

Engine::Routine MissionMainController::OnClaimAllFail(InputLock::Scope hold) {
    UIUtils::SetShown(unableClaimLabel, true);
    co_await Engine::WaitForSeconds{2.0f};
    UIUtils::SetShown(unableClaimLabel, false);
    UIUtils::SetShown(claimAllButtonHolder, true);
    claimCo = {};
    hold.Release();
}
