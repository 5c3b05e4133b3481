/*
 * Carries out jumps to places in the front end, from a link or from a prepared location.
 * JumpToPvELeague and SetLeagueToOpen store a target, StartDeepLinkJump reads the location from
 * SceneFlowManager and starts MenuOpenSequence, and that routine waits on nested steps that switch
 * the menu and open the league and quest. JumpActive is true while a jump runs, and Update stops a
 * walk that exceeds its time limit. Links take another path: HandleOnDeepLinkRequested gives those
 * it can parse to a Redirect, which reports its result through a callback.
 */
#include "menus/deeplinks/DeepLinkManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "battle/model/MatchMode.h"
#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/SceneFlowManager.h"
#include "core/features/MenuType.h"
#include "engine/objects/Time.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "menus/navigation/BottomMenuController.h"
#include "menus/navigation/TopMenuController.h"
#include "menus/redirects/Redirect.h"
#include "server/bus/KQMultiplayer.h"
#include "ui/widgets/KQWaitIndicator.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/UIManager.h"

namespace {

// A toast's tap opens its link through the deep links.
[[maybe_unused]] const bool toastLinksInstalled = [] {
    // Registration happens during static initialisation and needs no manager yet, because
    // HandleOnDeepLinkRequested looks for the instance only when a toast is tapped.
    OrvCore::ToastController::RegisterOpenAction(
        OrvCore::ToastController::kOpenDeepLink,
        [](const std::string& link) { DeepLinkManager::HandleOnDeepLinkRequested(link, true); });
    return true;
}();

using ReturnLocation = OrvCore::SceneFlowManager::ReturnLocation;

BottomMenuController* Bottom() {
    return BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
}

// The walk presses nothing while input is locked or the bottom menu animates.
bool InputOrMenuBusy(const BottomMenuController* bottom) {
    return InputLock::IsLocked() || (bottom && bottom->IsAnimationActiveForCurrentFocusedMenu());
}

bool ScreensBusy() {
    return UIManager::HasInstance() && UIManager::Instance()->isScreenBusy();
}

void ShowDarkPanel(bool show) {
    if (!KQWaitIndicator::HasInstance()) {
        return;
    }
    if (show) {
        KQWaitIndicator::Instance()->ShowDarkPanelWithoutInputlock();
    } else {
        KQWaitIndicator::Instance()->HideDarkPanelWithoutInputlock();
    }
}

} // namespace

// ---- preparations ------------------------------------------------------------------------------

void DeepLinkManager::ClearParameters() {
    // Runs before a new target is stored, so that a jump to a league alone does not inherit the
    // quest of an earlier jump.
    mPVEParamQuest.clear();
    mOpenPrepScreen = false;
    mLeagueToOpen = nullptr;
}

void DeepLinkManager::JumpToPvPTournament(const std::optional<std::string>& _tournament_id,
                                          const std::string& _leaderboard_reward, int _fame_reward) {
    ClearParameters();
    jumpLog.push_back("pvp tournament " + _tournament_id.value_or("none") + " " + _leaderboard_reward + " " +
                      std::to_string(_fame_reward));
}

void DeepLinkManager::JumpToPvELeague(const std::string& leagueId, const std::string& questId, int difficulty,
                                      bool openPrepScreen, const QuestData* quest) {
    (void)difficulty;
    (void)quest;
    ClearParameters();
    // MainMenu makes StartDeepLinkJump walk to the home menu; the league stored below is what then
    // makes MenuOpenSequence go on to the mode select. A null league ends the walk at the home
    // menu.
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::MainMenu);
    mLeagueToOpen =
        LeagueDataManager::HasInstance() ? LeagueDataManager::Instance().GetData(leagueId, true) : nullptr;
    mPVEParamQuest = questId;
    mOpenPrepScreen = openPrepScreen;
    jumpLog.push_back("league " + leagueId + " quest " + questId);
}

void DeepLinkManager::SetLeagueToOpen(const std::string& league) {
    ClearParameters();
    mLeagueToOpen =
        LeagueDataManager::HasInstance() ? LeagueDataManager::Instance().GetData(league, true) : nullptr;
    jumpLog.push_back("league " + league);
}

// ---- starting a jump ---------------------------------------------------------------------------

void DeepLinkManager::StartDeepLinkJump(bool shade) {
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    const ReturnLocation location = flow->GetDeepLinkJumpLocation();
    switch (location) {
    case ReturnLocation::MainMenu:
        flow->ClearDeepLinkLocation();
        Engine::Journey::Log("deeplink start MainMenu");
        StartMenuTransition(MenuType::Main, shade);
        return;
    case ReturnLocation::PVEQuest:
    case ReturnLocation::PVELeague:
        flow->ClearDeepLinkLocation();
        Engine::Journey::Log(location == ReturnLocation::PVEQuest ? "deeplink start PVEQuest"
                                                                  : "deeplink start PVELeague");
        StartMenuTransition(MenuType::PVECircuitSelect, shade);
        return;
    default:
        // The walks of the other places are not built: the jump is noted, lasts one frame and
        // leaves the location to whoever set it.
        jumpLog.push_back(shade ? "jump shaded" : "jump");
        JumpActive = true;
        StartRoutine(RunJump(), "RunJump");
        return;
    }
}

Engine::Routine DeepLinkManager::RunJump() {
    co_await Engine::NextFrame{};
    JumpActive = false;
}

void DeepLinkManager::StartMenuTransition(MenuType menu, bool shade) {
    // One walk at a time: a request made during a walk is dropped, not queued, since both would
    // work on the same mMenuList and timer.
    if (mMenuTransitionCoroutine.IsRunning()) {
        return;
    }
    jumpLog.push_back(std::string(shade ? "walk shaded " : "walk ") + MenuTypes::Name(menu));
    mMenuTransitionCoroutine = StartRoutine(MenuOpenSequence(menu, shade), "MenuOpenSequence");
}

Engine::RoutineHandle DeepLinkManager::StartNested(Engine::Routine routine, std::string name) {
    // Finished handles are dropped on each start, so nested_ holds the running steps and the new
    // one, and ClearTransition can stop them.
    std::erase_if(nested_, [](const Engine::RoutineHandle& handle) { return !handle.IsRunning(); });
    Engine::RoutineHandle handle = StartRoutine(std::move(routine), std::move(name));
    nested_.push_back(handle);
    return handle;
}

void DeepLinkManager::ClearTransition() {
    StopRoutine(mMenuTransitionCoroutine);
    mMenuTransitionCoroutine = {};
    // The steps the walk waits on go with it, and with them the input locks they hold.
    for (const Engine::RoutineHandle& handle : nested_) {
        StopRoutine(handle);
    }
    nested_.clear();
}

// Watchdog of the walk: time adds up only between the start of MenuOpenSequence and EndWalk. On a
// timeout the stopped walk never reaches EndWalk, so its cleanup is repeated here; the panel is
// hidden whether or not the walk was shaded.
void DeepLinkManager::Update() {
    if (!mCheckTimerActive) {
        return;
    }
    mCheckTimer += Engine::Time::deltaTime();
    if (mCheckTimer <= DEEPLINK_TIMEOUT_TIME) {
        return;
    }
    ClearTransition();
    ShowDarkPanel(false);
    JumpActive = false;
    mCheckTimerActive = false;
    Engine::Debug::LogWarning("--------------> DeepLinkManager Timeout      [" +
                              std::to_string(GetInstanceID()) + "]");
    Engine::Journey::Log("deeplink timeout");
}

// ---- the walk ------------------------------------------------------------------------------------

Engine::Routine DeepLinkManager::MenuOpenSequence(MenuType menu, bool shade) {
    // The lock is checked only once the first-run tutorial is complete; before that this test is
    // skipped. A locked menu shows its notice and leaves before JumpActive, the timer or the dark
    // panel is set, so there is nothing to undo.
    if (TutorialController::IsFTUEComplete() && !BottomMenuController::IsMenuUnlocked(menu)) {
        if (BottomMenuController* bottom = Bottom()) {
            bottom->HandleOnClickLockedMenu(menu);
        }
        co_return;
    }
    // Every walk is bounded, also one the first-run tutorial starts: a stuck walk would hold
    // JumpActive, which keeps the tutorial's own triggers back.
    mCheckTimerActive = true;
    mCheckTimer = 0;
    Engine::Debug::LogWarning("--------------> MenuOpenSequence Start  [" + std::to_string(GetInstanceID()) +
                              "]");
    JumpActive = true;
    if (shade) {
        ShowDarkPanel(true);
    }
    mMenuList.clear();
    BottomMenuController* bottom = Bottom();
    // Three ways from here: a menu the bottom bar has goes through mMenuList, PVECircuitSelect
    // goes by way of home, and another one is logged as an error. The error case still runs on to
    // EndWalk, which lowers JumpActive again.
    if (bottom && bottom->GetMenuBase(menu)) {
        mMenuList.push_back(menu);
        while (!mMenuList.empty()) {
            const Engine::RoutineHandle step =
                StartNested(MenuTransitionSequence(), "MenuTransitionSequence");
            co_await step;
            // The step empties the list itself when the menu is locked; erasing begin() of an
            // empty vector is undefined, hence the check.
            if (!mMenuList.empty()) {
                mMenuList.erase(mMenuList.begin());
            }
        }
    } else if (menu == MenuType::PVECircuitSelect) {
        // Home first, then the campaign's mode select on the league.
        while (InputOrMenuBusy(bottom)) {
            co_await Engine::NextFrame{};
        }
        if (TopMenuController::HasInstance()) {
            TopMenuController::Instance()->OnClickHome();
        }
        while (bottom && bottom->IsMenuChanging()) {
            co_await Engine::NextFrame{};
        }
        while (ScreensBusy()) {
            co_await Engine::NextFrame{};
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set("focusLeague", mLeagueToOpen);
        if (UIManager::HasInstance()) {
            UIManager::Instance()->QueuePush(ModeSelectPVEController::kShortName, info);
        }
        while (UIManager::HasInstance() && UIManager::Instance()->TopScreen() &&
               UIManager::Instance()->TopScreen()->m_PrefabShortName != ModeSelectPVEController::kShortName) {
            co_await Engine::NextFrame{};
        }
    } else {
        Engine::Debug::LogError("TVW: DeepLink MenuType: " + MenuTypes::Name(menu));
    }
    if (mLeagueToOpen) {
        const Engine::RoutineHandle step =
            StartNested(OpenPvEQuestSequence(mLeagueToOpen), "OpenPvEQuestSequence");
        co_await step;
    }
    // Cleared only now because OpenPvEQuestSequence reads mPVEParamQuest and mOpenPrepScreen while
    // it runs.
    ClearParameters();
    co_await Engine::WaitForSeconds{0.2f};
    EndWalk(shade);
}

// The normal end of a walk. Emptying the handle lets StartMenuTransition accept a new walk, and
// switching the timer off keeps Update from timing out a walk that has ended.
void DeepLinkManager::EndWalk(bool shade) {
    if (shade) {
        ShowDarkPanel(false);
    }
    mMenuTransitionCoroutine = {};
    JumpActive = false;
    Engine::Debug::LogWarning("--------------> MenuOpenSequence End  [" + std::to_string(GetInstanceID()) +
                              "]");
    mCheckTimerActive = false;
    Engine::Journey::Log("deeplink end");
}

// Brings the bottom bar to the front menu of mMenuList and returns once it is current and settled.
// The entry stays in the list for MenuOpenSequence to remove, except for a locked menu, where the
// list is cleared to end the caller's loop.
Engine::Routine DeepLinkManager::MenuTransitionSequence() {
    if (mMenuList.empty()) {
        co_return;
    }
    const MenuType menu = mMenuList.front();
    BottomMenuController* bottom = Bottom();
    while (InputOrMenuBusy(bottom)) {
        co_await Engine::NextFrame{};
    }
    if (!BottomMenuController::IsMenuUnlocked(menu)) {
        mMenuList.clear();
        co_return;
    }
    if (!bottom || !bottom->IsTopLayerMenu(menu)) {
        Engine::Debug::Log("MenuTransitionSequence: Deep Link -- " + MenuTypes::Name(menu));
        Engine::Debug::LogError("TVW: MenuType " + MenuTypes::Name(menu) + " needs DeepLink Support!");
        co_return;
    }
    // Polls once a frame: presses the button while another menu is current, then waits for the
    // change to finish. While KQMultiplayer is blocked the press is held back and the loop tries
    // again next frame; Update's time limit ends it if that lasts.
    while (true) {
        if (bottom->GetCurrentMenu() == menu) {
            if (!bottom->IsMenuChanging()) {
                co_return;
            }
        } else if (menu == MenuType::Main || menu == MenuType::PVPHub) {
            if (!OrvCore::KQMultiplayer::HasInstance() || !OrvCore::KQMultiplayer::Instance()->IsBlocked()) {
                bottom->OnClickButton(menu);
            }
        } else {
            Engine::Debug::LogError("TVW: MenuType " + MenuTypes::Name(menu) +
                                    " needs DeepLink Support! -- TopLayer");
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Routine DeepLinkManager::OpenPvEQuestSequence(LeagueData* league) {
    // The lock lives in the coroutine frame, so it spans every wait below and is released when the
    // routine ends or is destroyed.
    InputLock::Scope lock;
    while (ScreensBusy()) {
        co_await Engine::NextFrame{};
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set("focusLeague", league);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(ModeSelectPVEController::kShortName, info);
    }
    // The league screen must exist before a quest opens over it. This wait has no limit of its
    // own; Update's timeout covers it.
    while (!UIManager::HasInstance() || !UIManager::Instance()->TryGetScreen<ModeSelectPVEController>()) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{1.0f};
    QuestData* quest = nullptr;
    // Both are needed: a quest id without mOpenPrepScreen stops at the league, as SetLeagueToOpen
    // does with neither. The lookup uses difficulty 0, and an unknown quest leaves the player on
    // the league with a warning.
    if (!mPVEParamQuest.empty() && mOpenPrepScreen) {
        quest = QuestDataManagerShared::GetDataWithDifficulty(mPVEParamQuest, 0);
        if (!quest) {
            Engine::Debug::LogWarning("deep link: no quest " + mPVEParamQuest +
                                      "; the pre-race screen stays closed");
        }
    }
    if (quest) {
        ModeSelectPVEController::OpenPreRace(quest);
    }
}

void DeepLinkManager::HandleOnDeepLinkRequested(const std::string& link, bool shade) {
    if (!HasInstance()) {
        return;
    }
    DeepLinkManager* self = Instance();
    self->jumpLog.push_back("link " + link);
    // A link that parses runs as a Redirect and leaves JumpActive alone here; one that does not is
    // logged with its target, or "-" when it has none.
    if (std::shared_ptr<Redirect> redirect = Redirect::CreateFromUri(link)) {
        RunRedirect(redirect);
        return;
    }
    const std::string target = Redirect::TargetOf(link);
    Engine::Journey::Log("redirect refused " + (target.empty() ? std::string("-") : target) + " unknown");
    // The places no redirect reaches have no walks yet: the jump is noted and lasts one frame.
    self->jumpLog.push_back(shade ? "jump shaded" : "jump");
    self->JumpActive = true;
    self->StartRoutine(self->RunJump(), "RunJump");
}

void DeepLinkManager::RunRedirect(const std::shared_ptr<Redirect>& redirect) {
    if (HasInstance()) {
        Instance()->jumpLog.push_back("redirect " + redirect->Target());
    }
    // The callback holds the redirect: a report that waits for a reply finds it alive.
    redirect->Go([redirect](bool success) {
        Engine::Journey::Log(success ? "redirect ok " + redirect->Target()
                                     : "redirect refused " + redirect->Target() + " " + redirect->RefusalReason());
    });
}
