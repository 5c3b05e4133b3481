/*
 * Runs the home screen from a start-up routine, a per-frame step and a set of click handlers.
 * Start-up waits for the session and pushes the root screen; the frame step then handles the
 * return from a match, fills the home once the notices have arrived, and watches for focus.
 * Gaining focus starts the notice routine, which waits for those two steps and for an idle screen
 * before it shows notices and unlocks. QuestMapDirectJumpInProcess holds that routine back during
 * a jump, so code that sets it must also see it cleared.
 */
#include "home/MainMenuController.h"
#include "home/HomeEventCarousel.h"
#include "social/mail/MailScreens.h"

#include <algorithm>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/LeagueManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tiles/CircuitTileCell.h"
#include "characters/CharacterItem.h"
#include "content/OrvLODManager.h"
#include "content/TipsType.h"
#include "content/audio/OrvMusicController.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/SceneFlowManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "core/features/MenuType.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/missions/MissionMainController.h"
#include "events/playhub/PlayHubController.h"
#include "events/rewards/DailyRewardController.h"
#include "events/calendar/LiveEventAdvertisementTileScript.h"
#include "events/rbe/RBEEventListController.h"
#include "events/rbe/RBEManager.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "navigation/MainMenuStackRoot.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "loot/gacha/SSPreviewController.h"
#include "navigation/loading/LoadingScreenController.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuTitleBarController.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/screens/KartStand.h"
#include "navigation/loading/SlideShowController.h"
#include "roster/CharacterDetailsPopup.h"
#include "roster/RosterHubController.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/SelectedCharacterRow.h"
#include "session/player/GameNoticeNode.h"
#include "session/player/QFPVEProgressionData.h"
#include "social/GameNoticeManager.h"
#include "tutorial/TutorialController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/KQWaitIndicator.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

using ReturnLocation = OrvCore::SceneFlowManager::ReturnLocation;

// The lambda runs during static initialisation and makes four methods callable by name. The
// strings are what name-based callers look up, so renaming a method must leave its string as it is
// or change the callers too.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<MainMenuController>("RefreshEventCarousel",
                                                  &MainMenuController::RefreshEventCarousel);
    Engine::Methods::Register<MainMenuController>("ResetStatusAfterSleepMode",
                                                  &MainMenuController::ResetStatusAfterSleepMode);
    Engine::Methods::Register<MainMenuController>("SetCountdownSec", &MainMenuController::SetCountdownSec);
    Engine::Methods::Register<MainMenuController>("LoadBattleScene", &MainMenuController::LoadBattleScene);
    return true;
}();

// A missing session manager counts as not ready, so the loops that wait on this can start before
// the manager exists.
bool SessionReady() {
    return SessionManager::HasInstance() && SessionManager::Instance()->IsReady();
}

// Returns a bare pointer into the save data, null when there is no player info or no player data.
// Routines ask again after waiting a frame instead of trusting an old pointer.
QFPlayerData* ProfileData() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                           : nullptr;
}

Session* CurrentSession() {
    return SessionManager::HasInstance() ? SessionManager::Instance()->session.get() : nullptr;
}

// True once the notices have been received. The first fill of the home waits for this, and through
// it the notice routine.
bool NoticesReceived() {
    return GameNoticeManager::HasInstance() && GameNoticeManager::Instance()->GameNoticeReceiveDone;
}

bool JumpRunning() {
    return DeepLinkManager::HasInstance() && DeepLinkManager::Instance()->JumpActive;
}

void StopSlideShow() {
    if (SlideShowController::HasInstance()) {
        SlideShowController::Instance()->StopSlideShow(nullptr);
    }
}

// The mail button's badge counts the unread reward mails and messages.
constexpr int kMailBadgeTypes = int(StackCountType::Stack_MailRewards) | int(StackCountType::Stack_MailMessages);

void TriggerHomeInterstitial() {
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_home", "", "");
    }
}

void HideDarkPanel() {
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->HideDarkPanelWithoutInputlock();
    }
}

} // namespace

// ---- start-up and the per-frame step -----------------------------------------------------------

void MainMenuController::Start() {
    // The screen manager shows and hides the home with the screen it stands for.
    UIManager::mainMenuObject = [] {
        // Looks the home up at each call and captures nothing, so the screen manager gets null,
        // not a dangling pointer, once the home is gone.
        return MainMenuController::HasInstance() ? MainMenuController::Instance()->gameObject() : nullptr;
    };
    StartRoutine(StartUp(), "StartUp");
}

// Prepares the home in a fixed order: background, session, screen manager, root screen, badges,
// music and finally the offers and buttons. It is a routine because the session and the managers
// may come up frames after the home does.
Engine::Routine MainMenuController::StartUp() {
    if (OrvCore::OrvLODManager::IsLowEndDevice() && bgGroupRoot) {
        for (Engine::Transform* node : bgGroupRoot->GetComponentsInChildren<Engine::Transform>(true)) {
            // Nodes with this tag are switched off, not destroyed. The search includes inactive
            // children, so a node whose parent is off at this moment is caught too.
            if (node->gameObject()->tag == "DestroyInLow") {
                node->gameObject()->SetActive(false);
            }
        }
    }
    // The steps from here on need the session, so they wait for as many frames as it takes.
    while (!SessionReady()) {
        co_await Engine::NextFrame{};
    }
    while (!UIManager::HasInstance()) {
        co_await Engine::NextFrame{};
    }
    // The root is pushed once per visit: a stack that holds it already keeps it.
    if (!UIManager::Instance()->GetScreen(MainMenuStackRoot::kShortName)) {
        UIManager::Instance()->QueuePush(MainMenuStackRoot::kShortName);
    }
    while (!SessionManager::HasInstance() && !KQWaitIndicator::HasInstance()) {
        co_await Engine::NextFrame{};
    }
    if (!SessionReady() && KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->Show();
        while (!SessionReady()) {
            co_await Engine::NextFrame{};
        }
        if (KQWaitIndicator::HasInstance()) {
            KQWaitIndicator::Instance()->Hide();
        }
    }
    if (TutorialController::IsFTUEComplete()) {
        LiveEventAdvertisementTileScript::GetPvPTournamentEvent(nullptr);
    }
    // The mail and inventory badges follow their counts from now on, starting with the current ones.
    if (!badgesSubscribed_) {
        // Marks the tokens below as valid for OnDestroy and keeps a second run from subscribing
        // twice.
        badgesSubscribed_ = true;
        Engine::Ref<MainMenuController> self(this);
        // Builds a count handler from two member pointers: the button to mark and the count last
        // logged for it. The mail and inventory badges share this code, and the button is read at
        // the moment of the call, so one that is gone is skipped.
        const auto badge = [self](Engine::Ref<SidebarButton> MainMenuController::*button, int MainMenuController::*told,
                                  const char* name) {
            return [self, button, told, name](int count) {
                if (!self || !((*self).*button)) {
                    return;
                }
                ((*self).*button)->SetStackCount(count, true);
                // The badge is set on each call, but only a changed count is logged: after 2, the
                // counts 3, 3, 4 set the badge three times and log two lines.
                if ((*self).*told != count) {
                    (*self).*told = count;
                    Engine::Journey::Log(std::string("home badge ") + name + " " + std::to_string(count));
                }
            };
        };
        StackCountManager& counts = StackCountManager::Instance();
        mailBadgeToken_ = counts.SubscribeToChanged(kMailBadgeTypes, badge(&MainMenuController::mailButton,
                                                                           &MainMenuController::toldMailBadge_, "Mail"));
        inventoryBadgeToken_ = counts.SubscribeToChanged(
            StackCountType::Stack_Inventory,
            badge(&MainMenuController::inventoryButton, &MainMenuController::toldInventoryBadge_, "Inventory"));
    }
    // The list at index 0 is left playing; with another one current, the front end's music is
    // started.
    if (auto* music = OrvCore::ZUMusicController::Instance();
        music && music->GetCurrentPlayListIndex() != 0) {
        music->StartPlayListMusic("FrontEnd", true, OrvCore::FadeMode::None, -1);
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->SetProperty("marketing", true);
    }
    // Last, so the first offers, event button and button visibility are worked out after the
    // session is ready.
    UpdateOffers(false);
    UpdateRBE();
    UpdateFeatureLocking();
}

void MainMenuController::OnDestroy() {
    // A home destroyed while StartUp was still waiting has not subscribed and holds no tokens to
    // give back.
    if (badgesSubscribed_) {
        StackCountManager& counts = StackCountManager::Instance();
        counts.UnsubscribeFromChanged(kMailBadgeTypes, mailBadgeToken_);
        counts.UnsubscribeFromChanged(StackCountType::Stack_Inventory, inventoryBadgeToken_);
        badgesSubscribed_ = false;
    }
    OrvCore::Singleton<MainMenuController>::OnDestroy();
}

// Shows the mail, inventory and rewards buttons according to the player's unlocked features.
// Without player data the three are hidden, so a locked entry does not flash up before the profile
// is there.
void MainMenuController::UpdateFeatureLocking() {
    const QFPlayerData* player = ProfileData();
    const auto follow = [player](const Engine::Ref<SidebarButton>& button, MenuType feature) {
        const bool shown = player && player->IsFeatureUnlocked(feature);
        if (button) {
            button->Root()->SetActive(shown);
        }
        // A missing button counts as not shown, so the log line tells what is on the screen and
        // not merely what is unlocked.
        return button && shown;
    };
    const bool mail = follow(mailButton, MenuType::Mailbox);
    const bool inventory = follow(inventoryButton, MenuType::Inventory);
    const bool rewards = follow(rewardsButton, MenuType::FreeDailyGacha);
    const std::string shown = std::string("mail ") + (mail ? "1" : "0") + " inventory " + (inventory ? "1" : "0") +
                              " rewards " + (rewards ? "1" : "0");
    // Runs at start-up and on each showing of the menu, but logs only a change, for example from
    // "mail 0 inventory 1 rewards 0" to "mail 1 inventory 1 rewards 0".
    if (shown != shownButtons_) {
        shownButtons_ = shown;
        Engine::Journey::Log("home buttons " + shown);
    }
}

// Clicks count only with the home on top and at rest. During a menu animation or a screen's outro
// a tap could start a second move on top of the first.
bool MainMenuController::CanButtonClick() const {
    const bool menuTween =
        BottomMenuController::HasInstance() && BottomMenuController::Instance()->IsAnimationActiveForCurrentFocusedMenu();
    const bool outro = UIManager::HasInstance() && UIManager::Instance()->isOutroTweenActive();
    return MainMenuStackRoot::isTop() && !menuTween && !outro;
}

// The frame step's order matters: the return jump is handled before the fill, because the jump may
// set QuestMapDirectJumpInProcess and the fill reads it. Focus comes after both.
void MainMenuController::Update() {
    if (!SessionReady()) {
        return;
    }
    // Holds everything back while the loading screen still preloads. With no loading screen
    // controller there is nothing to wait for.
    if (LoadingScreenController::HasInstance() && !LoadingScreenController::Instance()->IsPreloadDone()) {
        return;
    }
    // Done once for this home. The notice routine waits for the flag, so it cannot run before the
    // jump has been decided.
    if (!mMenuJumpProcessed) {
        ProcessMenuJump();
        mMenuJumpProcessed = true;
    }
    if (!mPopulated && NoticesReceived()) {
        PopulateIfReady();
    }
    // The carousel's own frame runs only on top (its scroll steps); the build does not wait.
    if (!MainMenuStackRoot::isTop() && HomeEventCarousel::HasInstance()) {
        HomeEventCarousel::Instance()->PopulateWhenReady();
    }
    // Comes before the focused updates, so the frame that gains focus already refreshes the mail
    // and contract buttons, and the frame that loses it no longer does.
    CheckOnFocus();
    if (mFocused) {
        UpdateMailButton();
        UpdateCashContract();
    }
}

void MainMenuController::FocusLost() {
    // The unlock popup over the home keeps the stand's kart: the home comes back under it.
    if (!CharacterDetailsPopup::isShowingUnlock) {
        CarODBManager::Instance()->onExitMainMenu();
    }
}

void MainMenuController::MenuShowFunc() {
    if (auto* raycaster = GetComponent<Engine::GraphicRaycaster>()) {
        // Turns input on the home back on whenever it is shown, in case it was off while the home
        // was away.
        raycaster->SetEnabled(true);
    }
    if (sidebarLinkButton) {
        sidebarLinkButton->ForceDataReset();
    }
    UpdateFeatureLocking();
    // The racer is loaded again on each showing, so a selection made on another screen appears on
    // the stand.
    LoadCharacterModel();
}

// ---- focus and the colour cycle ------------------------------------------------------------------

void MainMenuController::CheckOnFocus() {
    // Compares the current state with mFocused and acts only on a change. Focus lasts while the
    // home is both on top and active; losing either one stops the colours and hides the side
    // buttons.
    const bool onTop = MainMenuStackRoot::isTop();
    const bool active = gameObject()->activeInHierarchy();
    if (mFocused) {
        if (onTop && active) {
            return;
        }
        StopColorCycle();
        mFocused = false;
        UIUtils::SetShown(sideButtonsRoot, false);
        return;
    }
    if (!onTop) {
        return;
    }
    if (active) {
        // Each new gain of focus may log "home ready" once. A notice pass restarted without losing
        // focus leaves this flag alone.
        readyTold_ = false;
        StartNoticeSequence();
        // The flag doubles as the cycle's run condition and must be set before the routine starts,
        // or its loop would end at once.
        if (!BGColorIsAnimating) {
            BGColorIsAnimating = true;
            BGColorCoroutine = StartRoutine(BackgroundColorCycle(), "BackgroundColorCycle");
        }
    }
    TriggerHomeInterstitial();
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->UpdateBottomButtonsState();
    }
    mFocused = true;
    UIUtils::SetShown(sideButtonsRoot, true);
    // The events may have changed while another screen was on top.
    UpdateRBE();
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
}

// Stopping the routine alone is not enough: a tween it has already started would play on, so the
// tweens are stopped and reset as well.
void MainMenuController::StopColorCycle() {
    if (!BGColorIsAnimating) {
        return;
    }
    // Cleared first, so both loops of the cycle would end by themselves and a later focus can
    // start a new cycle.
    BGColorIsAnimating = false;
    StopRoutine(BGColorCoroutine);
    for (auto& tween : BGColorTweens) {
        if (tween) {
            tween->StopAndReset();
        }
    }
}

// Plays the tweens one after another, pauses and begins again until the flag is cleared.
Engine::Routine MainMenuController::BackgroundColorCycle() {
    while (BGColorIsAnimating) {
        for (std::size_t i = 0; i < BGColorTweens.size() && BGColorIsAnimating; ++i) {
            if (BGColorTweens[i]) {
                BGColorTweens[i]->Play();
            }
            // Waits also for a missing tween, which keeps the others at their usual time in the
            // cycle.
            co_await Engine::WaitForSeconds{kColorTweenSeconds};
        }
        // Besides being the pause between rounds, this is the only wait when the list is empty;
        // without it the loop would spin without giving up the frame.
        co_await Engine::WaitForSeconds{kColorCyclePauseSeconds};
    }
}

// ---- the return after a match --------------------------------------------------------------------

void MainMenuController::ProcessMenuJump() {
    // Starts from a clear flag; only the cases that recover screens set it again.
    QuestMapDirectJumpInProcess = false;
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    DeepLinkManager* deepLinks = DeepLinkManager::HasInstance() ? DeepLinkManager::Instance() : nullptr;
    const ReturnLocation location = flow->GetReturnLocation();
    // Chooses how the player comes back. The player-versus-player and preparation cases rebuild
    // the earlier screens and return, so no deep link starts on top of that. Quest, roster and
    // missions are turned into a jump target and go on to the deep link below, as do the locations
    // not named here.
    switch (location) {
    case ReturnLocation::Map:
        Engine::Debug::LogError("return location Map: the campaign map screen does not exist");
        return;
    case ReturnLocation::Pvp:
        RecoverScreens("frontEnd_pvp_hub");
        return;
    case ReturnLocation::PvpPreMatch:
    case ReturnLocation::PVEPrep:
        RecoverScreens("");
        return;
    case ReturnLocation::PVEQuest:
    case ReturnLocation::Roster:
    case ReturnLocation::PVEMissions:
        flow->SetDeepLinkJumpLocation(location);
        break;
    default:
        break;
    }
    if (deepLinks) {
        deepLinks->StartDeepLinkJump(true);
    }
}

// Sets the flag before the recovery begins, so no notice comes up between the restored screens.
// The flag and the routine that clears it go together: without a screen manager neither is
// started.
void MainMenuController::RecoverScreens(const std::string& upTo) {
    if (UIManager::HasInstance()) {
        QuestMapDirectJumpInProcess = true;
        UIManager::Instance()->RecoverPreviousScreens(upTo);
        StartRoutine(WaitForScreenRecovery(), "WaitForScreenRecovery");
    }
}

Engine::Routine MainMenuController::WaitForScreenRecovery() {
    // One frame passes before the first question, so a recovery that has not yet got going is not
    // mistaken for one that has finished.
    co_await Engine::NextFrame{};
    while (UIManager::HasInstance() && UIManager::Instance()->MenuRecoveryInProgress()) {
        co_await Engine::NextFrame{};
    }
    // Left set, the notice pass and the rank-up notice would wait until the next visit.
    QuestMapDirectJumpInProcess = false;
}

void MainMenuController::PopulateIfReady() {
    // The fill happens once for this home; later calls change nothing.
    if (mPopulated) {
        return;
    }
    // Set before the rest because others read it: the notice routine stops waiting for the fill,
    // and event progress that arrives from now on shows its toast directly.
    mPopulated = true;
    // Event progress came in before the fill and left its toast here; it is shown now and the mark
    // is cleared so that it comes only once.
    if (endToastPending_) {
        endToastPending_ = false;
        RBEManager::Instance().EventEndToast();
    }
    // The free loot is offered once a day's calendar has been shown.
    if (const QFPlayerData* player = ProfileData(); player && player->DailyRewardNotificationProgress >= 0 && rewardsButton) {
        // A negative progress or a missing button leaves the state untouched. OnClickDailyReward
        // uses the same limit, so 0 is already a valid progress.
        UIUtils::SetInteractable(rewardsButton->button, true);
    }
    TriggerHomeInterstitial();
    // During a jump the rank-up notice is left to a routine that waits for the flag to clear;
    // otherwise it is shown at once. In both cases the temporary node serves only to name the
    // notice type.
    if (QuestMapDirectJumpInProcess) {
        StartRoutine(RankupNotification_Process(), "RankupNotification_Process");
    } else if (GameNoticeManager::HasInstance()) {
        GameNoticeManager::Instance()->ShowNoticeIfSameType(RankupRewardNoticeNode().MyType());
    }
    if (QFPlayerData* player = ProfileData()) {
        player->CheckForLevelUp(player->HighestRankUpShown, player->RankXpLevelData.mCurrentLevel, true);
    }
}

// The delayed form of the rank-up notice. It ends only once the jump flag is cleared, which is why
// each jump has to clear it on its failing paths too.
Engine::Routine MainMenuController::RankupNotification_Process() {
    while (QuestMapDirectJumpInProcess) {
        co_await Engine::NextFrame{};
    }
    if (GameNoticeManager::HasInstance()) {
        GameNoticeManager::Instance()->ShowNoticeIfSameType(RankupRewardNoticeNode().MyType());
    }
}

// The routine holds the bare pointer across frames, so the quest must live until the jump is over.
// Null is allowed and means the player's last active quest.
void MainMenuController::OpenMapWithCoRoutine(const QuestData* quickNavQuest) {
    StartRoutine(GoToMapDirectlyAfterBattle(quickNavQuest, "", false), "GoToMapDirectlyAfterBattle");
}

// Walks from the home to a quest's league under a slide show. The quest is the one given,
// otherwise the one named by quickNav, otherwise the last active one. Each way out stops the slide
// show and clears the jump flag.
Engine::Routine MainMenuController::GoToMapDirectlyAfterBattle(const QuestData* quest, std::string quickNav,
                                                               bool openPrepScreen) {
    // The tips cover the walk to the league.
    OrvCore::QFAssetBundleDownloader::StartSlideShow(int(TipsType::Common));
    if (quickNav.empty()) {
        QuestMapDirectJumpInProcess = true;
    }
    // Measured in real time, so the limit still works when game time is slowed or paused.
    const float started = Engine::Time::realtimeSinceStartup();
    while (!UIManager::HasInstance() || !UIManager::Instance()->TopScreen()) {
        // Running out of time ends only the wait. The jump is still tried, since the league is
        // reached through the deep links and not through the top screen.
        if (Engine::Time::realtimeSinceStartup() - started > GoToMapDirectlyAfterBattleForceEndDelay) {
            Engine::Debug::LogWarning("GoToMapDirectlyAfterBattle timed out.");
            Engine::Debug::LogError("Timed out during UI screen check!");
            break;
        }
        co_await Engine::NextFrame{};
    }
    if (!quest) {
        std::string id = quickNav;
        if (id.empty() && PlayerInfoScript::HasInstance()) {
            // A player without a last active quest gets an empty id, which skips the lookup and
            // ends in the branch for no league.
            id = PlayerInfoScript::Instance()->SaveData.PVEProgressionData.LastActiveQuest.value_or("");
        }
        quest = id.empty() ? nullptr : QuestDataManagerShared::GetDataWithDifficulty(id, 0);
    }
    LeagueData* league = quest ? quest->League() : nullptr;
    // Covers a quest that was not found as well as a quest without a league.
    if (!league) {
        // The jump is over: the home's waits go on, and no lock held by others is touched.
        Engine::Debug::LogWarning("No quest found.");
        QuestMapDirectJumpInProcess = false;
        HideDarkPanel();
        StopSlideShow();
        co_return;
    }
    if (DeepLinkManager::HasInstance()) {
        DeepLinkManager* deepLinks = DeepLinkManager::Instance();
        // The target is set first and the jump started afterwards. The slide show stays up until
        // the jump reports that it is no longer active.
        deepLinks->JumpToPvELeague(league->ID(), quest->ID(), quest->Difficulty(), openPrepScreen, nullptr);
        deepLinks->StartDeepLinkJump(false);
        while (deepLinks && deepLinks->JumpActive) {
            co_await Engine::NextFrame{};
        }
    }
    StopSlideShow();
    // Nothing else clears it; left set, the notice pass would wait until the next visit.
    QuestMapDirectJumpInProcess = false;
}

void MainMenuController::StartUnlockSequenceFromMap(MenuType menu) {
    StartRoutine(GoBackToAboveScreenForUnlockSequence(menu), "GoBackToAboveScreenForUnlockSequence");
}

// Goes back to the play hub or to the campaign's mode selection, the screens above the two menus
// handled here. Other menus end the routine without a change.
Engine::Routine MainMenuController::GoBackToAboveScreenForUnlockSequence(MenuType menu) {
    // Comes first, so nothing is popped while another sequence still holds the input lock.
    while (InputLock::IsLocked()) {
        co_await Engine::NextFrame{};
    }
    if (menu != MenuType::FightModal && menu != MenuType::PVECircuitSelect) {
        co_return;
    }
    if (TopMenuTitleBarController::HasInstance()) {
        // The title bar is hidden before the pop is queued, so it does not stay over the change of
        // screens.
        TopMenuTitleBarController::Instance()->HideTitleBar(true, "");
    }
    if (!UIManager::HasInstance()) {
        co_return;
    }
    if (menu == MenuType::FightModal) {
        UIManager::Instance()->QueuePopToScreen<PlayHubController>();
    } else {
        UIManager::Instance()->QueuePopToScreen<ModeSelectPVEController>();
    }
}

void MainMenuController::LoadBattleScene() {
    if (PlayerInfoScript::HasInstance()) {
        // Saved before the scene change begins, so the battle does not start with unsaved
        // progress.
        PlayerInfoScript::Instance()->SaveQF();
    }
    // Captures nothing of the home, so the fade may call it even when the home is already being
    // torn down.
    auto load = [] { OrvCore::SceneFlowManager::Instance()->LoadBattleScene(false, false); };
    // With a fade controller the load is handed over as the fade's callback; without one the scene
    // loads directly, so a missing fade does not block the battle.
    if (ScreenFadeController::HasInstance()) {
        ScreenFadeController::Instance()->ShowBlackFade(load, false);
    } else {
        load();
    }
}

// ---- the notice pass and the unlocks -----------------------------------------------------------

void MainMenuController::StartNoticeSequence() {
    // A pass that is still waiting is replaced, so two passes do not show the notices side by
    // side.
    StopRoutine(CoNotices);
    CoNotices = StartRoutine(ProcessNoticesQueue(), "ProcessNoticesQueue");
}

// Waits until the home is idle, hands the notices to their manager, checks the unlocks and reports
// the home as ready. The top screen is asked for anew at each step, since every wait can bring
// another screen up.
Engine::Routine MainMenuController::ProcessNoticesQueue() {
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveData.ResourceData.UpdateHangerStackCount();
    }
    // The input lock is waited for only after the FTUE is complete; before that the pass goes
    // straight on to the busy test.
    if (TutorialController::IsFTUEComplete()) {
        while (InputLock::IsLocked()) {
            co_await Engine::NextFrame{};
        }
    }
    // Asked again each frame. It holds the pass until Update has handled the return jump and
    // filled the home, no screen is changing, no jump is running and no popup is open.
    auto busy = [this] {
        const bool screenBusy = UIManager::HasInstance() && UIManager::Instance()->isScreenBusy();
        const bool popup = OrvCore::SimplePopupController::HasInstance() &&
                           OrvCore::SimplePopupController::Instance()->IsActive();
        return !mMenuJumpProcessed || !mPopulated || screenBusy || QuestMapDirectJumpInProcess || popup;
    };
    while (busy()) {
        co_await Engine::NextFrame{};
    }
    // Looked at after the wait: a queued screen or a running jump is about to cover the home, so
    // the notices are left for a later pass.
    const bool queued = UIManager::HasInstance() && UIManager::Instance()->QueueCount() > 0;
    if (!JumpRunning() && !queued && MainMenuStackRoot::isTop() && GameNoticeManager::HasInstance()) {
        GameNoticeManager::Instance()->ProcessNotices();
    }
    // Read once and used for both steps below, so unlocks are checked and readiness is told under
    // the same condition.
    const bool onHome = MainMenuStackRoot::isTop();
    if (onHome) {
        CheckForUnlocks();
    }
    // Set even when the pass ended under another screen: it says that a pass has run through, not
    // that the home is visible.
    IsMainInitDone = true;
    // Told only by a pass that ended on the home: a pass overtaken by a jump (the campaign after a
    // race) leaves the telling to the pass that runs when the home is back on top. A pass started
    // again while the home stays on top (the calendar's reply) does not tell it twice.
    if (onHome && !readyTold_) {
        readyTold_ = true;
        Engine::Journey::Log("home ready");
    }
}

// The parts are checked in a single call, while the characters need a routine because each one
// brings up a popup the player has to close.
void MainMenuController::CheckForUnlocks() {
    if (QFPlayerData* player = ProfileData()) {
        player->CheckForUnlockableParts();
    }
    StartRoutine(UnlockCharactersRoutine(), "UnlockCharactersRoutine");
}

// Unlocks the characters one at a time after the daily reward is out of the way. For each, the
// request is sent, the popup is shown and a pause follows; the next waits until the reply is in as
// well.
Engine::Routine MainMenuController::UnlockCharactersRoutine() {
    // Searches the player's queued notices by type. Missing player data counts as none queued, so
    // the wait cannot hang on it.
    auto dailyRewardQueued = [] {
        QFPlayerData* player = ProfileData();
        if (!player) {
            return false;
        }
        for (const auto& notice : player->Notices) {
            if (dynamic_cast<DailyRewardNoticeNode*>(notice.get())) {
                return true;
            }
        }
        return false;
    };
    // The daily reward comes first; otherwise an unlock popup could open over it or under it.
    while (dailyRewardQueued()) {
        co_await Engine::NextFrame{};
    }
    // One count for the whole sequence, released however the routine ends.
    InputLock::Scope lock;
    QFPlayerData* player = ProfileData();
    // The ids are copied once before the loop, so unlocks made during the sequence do not disturb
    // the walk.
    const std::vector<std::string> ids =
        player ? player->CheckForUnlockableCharacters(false) : std::vector<std::string>();
    for (const std::string& id : ids) {
        // Shared with the reply, because the routine can be stopped before the reply arrives; the
        // flag then still exists for it to write to.
        auto done = std::make_shared<bool>(false);
        if (QFPlayerData* owner = ProfileData()) {
            // A failed reply counts as done too, so the sequence goes on to the next character.
            owner->UnlockCharacter(id, [done](bool, const Engine::Json::Object*) { *done = true; });
        } else {
            *done = true;
        }
        // Raised without waiting for the server's reply, so the player sees the character at once
        // and the network time passes behind the popup.
        CharacterDetailsPopup::RaiseUnlockedPopup(id);
        while (CharacterDetailsPopup::isShowingUnlock) {
            co_await Engine::NextFrame{};
        }
        co_await Engine::WaitForSeconds{kUnlockPauseSeconds};
        // Usually over already by the time the popup is closed. It keeps two unlock requests from
        // being under way at once.
        while (!*done) {
            co_await Engine::NextFrame{};
        }
    }
}

// ---- the racer on the stand ----------------------------------------------------------------------

void MainMenuController::HideOldMainMenu() {
    // Switches off the racer previews, the background, the carousel's scroll area and the buttons
    // below this object, while the home object itself stays active and its frame step goes on. The
    // searches include inactive children, so parts under a hidden parent are switched off as well.
    oldMainMenuHidden = true;
    // The stand's drag area stands for the racer preview of this home.
    UIUtils::SetShown(characterRotateArea, false);
    for (SSPreviewController* preview : GetComponentsInChildren<SSPreviewController>(true)) {
        preview->gameObject()->SetActive(false);
    }
    for (SSPreviewActorGroupScript* group : GetComponentsInChildren<SSPreviewActorGroupScript>(true)) {
        group->gameObject()->SetActive(false);
    }
    UIUtils::SetShown(bgGroupRoot, false);
    if (HomeEventCarousel::HasInstance() && HomeEventCarousel::Instance()->mScrollRect) {
        HomeEventCarousel::Instance()->mScrollRect->gameObject()->SetActive(false);
    }
    for (Engine::Button* button : GetComponentsInChildren<Engine::Button>(true)) {
        button->gameObject()->SetActive(false);
    }
}

void MainMenuController::SetSSPreviewLightObject(bool on) {
    // Reaches inactive groups too, so a group shown later already has the right light state.
    for (SSPreviewActorGroupScript* group : GetComponentsInChildren<SSPreviewActorGroupScript>(true)) {
        UIUtils::SetShown(group->light_object, on);
    }
}

// Puts the selected racer on the stand, owned or not. Without player data or a selection the stand
// is left as it was.
void MainMenuController::LoadCharacterModel() {
    QFPlayerData* player = ProfileData();
    if (!player || player->SelectedCharacterID.empty()) {
        return;
    }
    QFResourceData& resources = PlayerInfoScript::Instance()->SaveData.ResourceData;
    // The stand shows the row of the selected racer's group the player holds now.
    SelectOwnedRowOfSelectedGroup(resources);
    // The selected id is read again here, after the call above, so that a row chosen there is the
    // one looked up.
    mStandCharacter = resources.GetCharacter(player->SelectedCharacterID);
    // The racer is kept in a member because the stand's drag area reads its id when a drag ends.
    if (!mStandCharacter) {
        // Shown even when not owned, as a fresh racer of that id.
        mStandCharacter = std::make_shared<CharacterItem>();
        mStandCharacter->Populate(player->SelectedCharacterID, 0);
    }
    // The counterpart of the onExitMainMenu call in FocusLost. The spawn particles are left to the
    // callback, so they follow the kart and do not play on an empty stand.
    CarODBManager::Instance()->onEnterMainMenu(mStandCharacter, [](Engine::GameObject*) {
        KartStandParticleController::Instance()->PlaySpawnParticles();
    });
}

// ---- star progress -------------------------------------------------------------------------------

void MainMenuController::GetStarProgress(CircuitTileCell& cell, bool lifetime) {
    CircuitTileCell::GetStarProgress(cell, lifetime);
}

// ---- the live-event fetches ----------------------------------------------------------------------

std::shared_ptr<OrvCore::RJServerOp> MainMenuController::GetRBEEvents(OrvCore::MessageCallback callback) {
    // Without a session the result is null and the callback is dropped uncalled, so callers must
    // not wait for it in that case.
    Session* session = CurrentSession();
    return session ? Multiplayer::Multiplayer::GetRulesBasedEvents(*session, std::move(callback)) : nullptr;
}

std::shared_ptr<OrvCore::RJServerOp>
MainMenuController::GetRBEEventProgress(OrvCore::MessageCallback callback) {
    Session* session = CurrentSession();
    if (!session) {
        return nullptr;
    }
    // The event data and the home's button are brought up to date before the caller's callback
    // runs, so the callback can rely on them. The handler does not capture the home, which may be
    // gone when the reply arrives.
    return Multiplayer::Multiplayer::GetRulesBasedEventsProgress(
        *session, [callback = std::move(callback)](bool success, const Engine::Json::Object* data) {
            OnGetRBEEventProgress(success, data);
            if (callback) {
                callback(success, data);
            }
        });
}

// Static, so a reply can be taken in with or without a home: the event data is refreshed either
// way and the home is touched only if it exists.
void MainMenuController::OnGetRBEEventProgress(bool success, const Engine::Json::Object*) {
    // A failed reply leaves the stored progress, the toast and the button as they were.
    if (!success) {
        return;
    }
    RBEManager& events = RBEManager::Instance();
    // The stored progress is loaded first and only the gaps are filled afterwards; the other way
    // round, the filling could not tell what was missing.
    events.LoadRBEProgressionFromPlayerPref();
    events.FillEmptyProgressionsToPlayerPref();
    // The start-up chain answers before the home's first fill: the toast waits for the fill, so
    // it does not come up over a home still laying out its buttons.
    if (HasInstance() && !Instance()->mPopulated) {
        Instance()->endToastPending_ = true;
    } else {
        events.EventEndToast();
    }
    if (HasInstance()) {
        Instance()->UpdateRBE();
    }
}

// Refreshes the event button after start-up, on gaining focus and after a progress reply. The
// badge needs the unlocked menu, the open gate and at least one event; the button itself is shown
// regardless.
void MainMenuController::UpdateRBE() {
    if (!rbeButton) {
        return;
    }
    RBEManager& events = RBEManager::Instance();
    const bool badge = BottomMenuController::IsMenuUnlocked(MenuType::RBEEvent) &&
                       FeatureGateManager::IsFeatureActive(FeatureGate::gate_rbe) && !events.lastRBEEvents.empty();
    UIUtils::SetShown(rbeButtonStackSpawnerHolder.Get(), badge);
    // The count is worked out only when the badge is visible.
    if (badge && rbeButtonStack) {
        rbeButtonStack->SetCount(events.GetCurrentRBEStackCount(), false);
    }
    rbeButton->gameObject()->SetActive(true);
    // Called with an empty list too, so the button also learns that the events have ended.
    rbeButton->StartCycle(events.lastRBEEvents);
}

void MainMenuController::UpdateBoosted() {
    if (!boostedButton) {
        return;
    }
    const QFPlayerData* player = ProfileData();
    // Evaluated from left to right: the cycle is advanced only once the feature is unlocked, and
    // its result then decides whether the button is shown.
    const bool shown = player && player->IsFeatureUnlocked(MenuType::LTECharacterBoosts) && boostedButton->UpdateCycle();
    boostedButton->Root()->SetActive(shown);
}

// Runs each frame while the home has focus. It sets the same object as UpdateFeatureLocking but
// asks the bottom menu, so during focus this answer is the one that stands.
void MainMenuController::UpdateMailButton() {
    if (mailButton) {
        mailButton->Root()->SetActive(BottomMenuController::IsMenuUnlocked(MenuType::Mailbox));
    }
}

void MainMenuController::OnClickBoosted() {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The mode is passed as a std::string and not as a character pointer, so the stored value has
    // the type a reader of the screen info would ask for.
    info->Set("Mode", std::string("Boosted"));
    RosterHubController::PushRosterHub(info);
}

void MainMenuController::OnClickInventory() {
    // Side entrances stay closed during a tutorial, so the player cannot leave the guided path.
    if (TutorialController::IsAnyTutorialActive() || !BottomMenuController::HasInstance()) {
        return;
    }
    BottomMenuController::Instance()->OnClickButton(MenuType::Inventory);
}

void MainMenuController::OnClickReward() {
    if (TutorialController::IsAnyTutorialActive()) {
        return;
    }
    if (QFPlayerData* player = ProfileData()) {
        player->ClaimDailyGachaToken();
    }
}

void MainMenuController::OnClickMissions() {
    // A locked menu is handed to the bottom menu, which owns the reaction to locked entries; the
    // missions screen is not pushed.
    if (!BottomMenuController::IsMenuUnlocked(MenuType::Missions)) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleLockedMenu(MenuType::Missions);
        }
        return;
    }
    UIManager* ui = UIManager::Instance();
    // A second tap while the missions are open pushes no second screen.
    if (ui && !ui->TryGetScreen<MissionMainController>()) {
        ui->QueuePush(MissionMainController::PREFAB_NAME);
    }
}

void MainMenuController::OnClickSidebarLink() {
    if (sidebarLinkButton) {
        sidebarLinkButton->OpenUriLink();
    }
}

void MainMenuController::OnClickAlliance() {
    if (!TutorialController::IsAnyTutorialActive() && BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->OnClickAllianceMenu();
    }
}

void MainMenuController::OnClickMail() {
    if (TutorialController::IsAnyTutorialActive()) {
        return;
    }
    if (UIManager* ui = UIManager::Instance()) {
        if (MailMainController* open = ui->TryGetScreen<MailMainController>()) {
            // The mail is already in front, so a second tap does nothing.
            if (ui->TopScreen() == open) {
                return;
            }
            ui->QueuePopToScreen<MailMainController>();
        }
    }
    // The locked case goes through the bottom menu's own button handling and never reaches the
    // opening below.
    if (!BottomMenuController::IsMenuUnlocked(MenuType::Mailbox)) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->OnClickButton(MenuType::Mailbox);
        }
        return;
    }
    MailMainController::Open();
}

// Three outcomes: a locked alliance menu gets the bottom menu's reaction, a member jumps to the
// alliance chat, and a player without an alliance is asked to join one.
void MainMenuController::OnClickAllianceHelp() {
    if (TutorialController::IsAnyTutorialActive()) {
        return;
    }
    if (!BottomMenuController::IsMenuUnlocked(MenuType::Alliance)) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::Alliance);
        }
        return;
    }
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    // An alliance record without a real name counts as having none, so that player sees the prompt
    // to join.
    if (mine && mine->hasRealAllianceName()) {
        if (DeepLinkManager::HasInstance()) {
            // Sets the chat as target before the next call starts the jump.
            DeepLinkManager::Instance()->JumpToAllianceChat();
            DeepLinkManager::Instance()->StartDeepLinkJump(false);
        }
        return;
    }
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            OrvCore::OrvLocalization::Get("!!ALLIANCE_JOIN_PROMPT_TITLE"),
            OrvCore::OrvLocalization::Get("!!ALLIANCE_JOIN_PROMPT_MESSAGE"));
    }
}

void MainMenuController::OnClickDailyReward() {
    const QFPlayerData* player = ProfileData();
    // Progress below zero means there is no calendar to show; 0 passes and opens it.
    if (!player || TutorialController::IsAnyTutorialActive() || player->DailyRewardNotificationProgress < 0) {
        return;
    }
    DailyRewardController::Show(player->DailyRewardNotificationProgress);
}

// From the home the click takes the bottom menu's normal route. Over another screen it works on
// the screen stack itself.
void MainMenuController::OnClickRBE() {
    if (!BottomMenuController::IsMenuUnlocked(MenuType::RBEEvent)) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleLockedMenu(MenuType::RBEEvent);
        }
        return;
    }
    if (MainMenuStackRoot::isTop()) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->OnClickButton(MenuType::RBEEvent);
        }
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        return;
    }
    // Goes back to a list that is already on the stack, so the same list is not stacked twice.
    if (ui->TryGetScreen<RBEEventListController>()) {
        ui->QueuePopToScreen<RBEEventListController>();
    } else {
        ui->QueuePush("frontEnd_rbe_event_list", std::make_shared<UIScreen::ScreenInfo>());
    }
}

void MainMenuController::RemoveEventAdvertisement(const std::string& eventID) {
    // An empty id names no event and is ignored, as is a call made while there is no carousel.
    if (!eventID.empty() && HomeEventCarousel::HasInstance()) {
        HomeEventCarousel::Instance()->RemoveEventAdvertisement(eventID);
    }
}

// With a carousel the whole refresh is its task, including the wish to renew the contract data.
// Without one, only the sidebar links are rebuilt here and the flag has no effect.
void MainMenuController::UpdateOffers(bool refreshCashContractInfo) {
    if (HomeEventCarousel::HasInstance()) {
        HomeEventCarousel::Instance()->UpdateOffers(refreshCashContractInfo);
    } else {
        LoadSidebarLinkButtons();
    }
}

// Registered by name above, so it can be called at a time when no carousel exists; the call is
// then dropped.
void MainMenuController::RefreshEventCarousel() {
    if (HomeEventCarousel::HasInstance()) {
        HomeEventCarousel::Instance()->RefreshEventCarousel();
    }
}

void MainMenuController::SetCountdownSec(double seconds) {
    // Without a carousel the seconds are lost, not kept for one that appears later.
    if (HomeEventCarousel::HasInstance()) {
        HomeEventCarousel::Instance()->SetCountdownSec(seconds);
    }
}

void MainMenuController::LoadSidebarLinkButtons() {
    for (const auto& column : sidebarLinkColumns) {
        // Column slots may be empty; the others are still rebuilt.
        if (column) {
            column->Rebuild();
        }
    }
}

void MainMenuController::RefreshEventAdvertisement() {
    // Like the two methods below, this passes the call on only while a carousel exists, so callers
    // need not test for one.
    if (HomeEventCarousel::HasInstance()) {
        HomeEventCarousel::Instance()->RefreshEventAdvertisement();
    }
}

void MainMenuController::OnEndDragAndRefresh() {
    if (HomeEventCarousel::HasInstance()) {
        HomeEventCarousel::Instance()->OnEndDragAndRefresh();
    }
}

void MainMenuController::StopScrollCoroutine() {
    if (HomeEventCarousel::HasInstance()) {
        HomeEventCarousel::Instance()->StopScrollCoroutine();
    }
}
