// The places a deep link opens from the home, the back sequence that brings the home on top first,
// and the final targets the walk opens inside the place's screen.
#include <memory>
#include <string>
#include <utility>

#include "campaign/screens/LimitedTimeLeagueList.h"
#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "characters/CharacterItem.h"
#include "city/InventoryController.h"
#include "city/views/CityView.h"
#include "core/SceneFlowManager.h"
#include "core/features/FeatureGateManager.h"
#include "core/features/MenuType.h"
#include "engine/objects/Routine.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/missions/MissionMainController.h"
#include "events/playhub/PlayEventsTabScreen.h"
#include "events/playhub/PlayHubController.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPScreens.h"
#include "events/rbe/RBEEventListController.h"
#include "factions/FactionHomeController.h"
#include "factions/feud/FactionFeudBrawlTileScript.h"
#include "factions/feud/FactionFeudController.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/FightClubController.h"
#include "home/MainMenuController.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "navigation/BottomMenuController.h"
#include "navigation/MenuBaseScript.h"
#include "navigation/TopMenuController.h"
#include "navigation/redirects/Redirect.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "store/StoreMain.h"
#include "store/offers/OffersDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabManager.h"

namespace {

using ReturnLocation = OrvCore::SceneFlowManager::ReturnLocation;

UIManager* Screens() { return UIManager::HasInstance() ? UIManager::Instance() : nullptr; }

bool Unsettled() {
    const UIManager* ui = Screens();
    return ui && (ui->isScreenBusy() || ui->QueueCount() > 0);
}

bool Blocked() {
    return OrvCore::KQMultiplayer::HasInstance() && OrvCore::KQMultiplayer::Instance()->IsBlocked();
}

std::string TopName() {
    const UIManager* ui = Screens();
    return ui && ui->TopScreen() ? ui->TopScreen()->m_PrefabShortName : std::string();
}

constexpr const char* kChatScreen = "frontEnd_chat";

// The racer's screen pages through every owned racer, in the order the save keeps them.
void PushRacerScreen(const std::shared_ptr<CharacterItem>& racer) {
    UIManager* ui = Screens();
    if (!ui) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(RosterSuperstarHubController::infoCurrentCharacter, racer);
    info->Add(RosterSuperstarHubController::CHARACTER_CYCLE_LIST,
              PlayerInfoScript::HasInstance()
                  ? RosterSuperstarHubController::CharacterList(
                        PlayerInfoScript::Instance()->SaveData.ResourceData.Characters)
                  : RosterSuperstarHubController::CharacterList{});
    ui->QueuePush(RosterSuperstarHubController::PREFAB_NAME, std::move(info));
}

// A screen in the stack (the top one included) has that name.
bool InStack(const std::string& name) {
    const UIManager* ui = Screens();
    return ui && ui->GetScreen(name);
}

} // namespace

// ---- the back sequence ---------------------------------------------------------------------------

Engine::Routine DeepLinkManager::HideChatWindowAndWaitToFinish() {
    // Without the chat the walk goes on in the same frame.
    if (!InStack(kChatScreen)) {
        co_return;
    }
    while (Unsettled()) {
        co_await Engine::NextFrame{};
    }
    UIManager* ui = Screens();
    if (!ui || TopName() != kChatScreen) {
        co_return;
    }
    Engine::Journey::Log(std::string("deeplink back ") + kChatScreen);
    ui->QueuePop();
    while (Unsettled() || TopName() == kChatScreen) {
        co_await Engine::NextFrame{};
    }
}

Engine::Routine DeepLinkManager::PopToHomeSequence() {
    // One screen at a time from the top: a popup closes itself, a screen is popped by the manager.
    for (int guard = 0; guard < 32; ++guard) {
        while (Unsettled()) {
            co_await Engine::NextFrame{};
        }
        UIManager* ui = Screens();
        UIScreen* top = ui ? ui->TopScreen() : nullptr;
        if (!top || top->m_PrefabShortName == UIManager::kMainMenuRoot || !InStack(UIManager::kMainMenuRoot)) {
            break;
        }
        Engine::Journey::Log("deeplink back " + top->m_PrefabShortName);
        if (auto* popup = dynamic_cast<PopupContentScreen*>(top)) {
            popup->CloseScreen();
        } else {
            ui->QueuePop();
        }
        Engine::WaitUntil gone{[top] { return !UIManager::HasInstance() || UIManager::Instance()->TopScreen() != top; }};
        co_await std::move(gone);
    }
    // The bottom menu follows: its current menu is the home again.
    BottomMenuController* bottom = BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
    if (bottom && bottom->GetCurrentMenu() != MenuType::Main && TopMenuController::HasInstance() &&
        TopName() == UIManager::kMainMenuRoot) {
        TopMenuController::Instance()->OnClickHome();
    }
    while ((bottom && bottom->IsMenuChanging()) || Unsettled()) {
        co_await Engine::NextFrame{};
    }
}

Engine::Routine DeepLinkManager::MenuBackSequence(int menu) {
    const MenuType target = MenuType(menu);
    JumpActive = true;
    mMenuList.clear();
    BottomMenuController* bottom =
        BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
    MenuBaseScript* panel = bottom ? bottom->GetMenuBase(target) : nullptr;
    MenuType current = bottom ? bottom->GetCurrentMenu() : target;
    // The back walk has no time-out of its own: a bottom menu that refuses every step back (locked,
    // or the input held by someone else) would keep JumpActive, and with it the notices and the
    // tutorial's triggers, held back for good. Each pass takes a frame at least, so the bound is the
    // walk's time-out counted in frames.
    constexpr int kMaxBackPasses = int(DEEPLINK_TIMEOUT_TIME * 60.0f);
    int passes = 0;
    while (bottom && panel && current != target) {
        if (++passes > kMaxBackPasses) {
            Engine::Debug::LogWarning("deep link: the way back to " + MenuTypes::Name(target) +
                                      " stopped at " + MenuTypes::Name(current));
            break;
        }
        panel->BackToAboveLayerMenu();
        panel = bottom->GetMenuBase(target);
        if (current == MenuType::FightModal) {
            // The play hub's menu is opened again on the way, without the league: the league is
            // the back walk's, not that open sequence's.
            LeagueData* league = std::exchange(mLeagueToOpen, nullptr);
            co_await StartNested(MenuOpenSequence(target, false), "MenuOpenSequence");
            mLeagueToOpen = league;
            co_await Engine::NextFrame{};
        } else if (current == MenuType::Main) {
            break;
        } else {
            co_await Engine::NextFrame{};
        }
        current = bottom->GetCurrentMenu();
    }
    mMenuTransitionCoroutine = {};
    ClearParameters();
    JumpActive = false;
    Engine::Journey::Log("deeplink end");
}

void DeepLinkManager::StartMenuTransitionBackwardFromMap(int menu) {
    if (mMenuTransitionCoroutine.IsRunning()) {
        return;
    }
    mMenuTransitionCoroutine = StartRoutine(MenuBackSequence(menu), "MenuBackSequence");
}

// ---- the places ----------------------------------------------------------------------------------

Engine::Routine DeepLinkManager::WaitForScreenOrQuiet(std::string screen) {
    // The input locks held when the wait starts are the walk's own (a routine that keeps the
    // player's hands off while it waits): only a lock taken since, by a screen on its way, is not
    // quiet.
    const int own = InputLock::lockInputCount();
    int quiet = 0;
    while (TopName() != screen) {
        // A second of quiet without the screen: a refusal, a locked menu or a notice instead.
        quiet = (Unsettled() || Blocked() || InputLock::lockInputCount() > own) ? 0 : quiet + 1;
        if (quiet > 60) {
            Engine::Debug::LogWarning("deep link: " + screen + " did not open");
            co_return;
        }
        co_await Engine::NextFrame{};
    }
    while (Unsettled()) {
        co_await Engine::NextFrame{};
    }
}

Engine::Routine DeepLinkManager::StackMenuTransitionSequence(std::string screen, std::shared_ptr<void> info) {
    while (Unsettled()) {
        co_await Engine::NextFrame{};
    }
    UIManager* ui = Screens();
    if (!ui) {
        co_return;
    }
    auto screenInfo = std::static_pointer_cast<UIScreen::ScreenInfo>(info);
    ui->QueuePush(screen, screenInfo ? screenInfo : std::make_shared<UIScreen::ScreenInfo>());
    co_await WaitForScreenOrQuiet(screen);
}

Engine::Routine DeepLinkManager::SelectPVEBaseSequence(bool eventsTab) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (eventsTab) {
        info->Set("default_tab", 1);
    }
    co_await StackMenuTransitionSequence(PlayHubController::PREFAB_NAME, info);
}

Engine::Routine DeepLinkManager::DoPVPNavigate(MenuType menu, std::string screen) {
    // Without the hub on screen its tournament is fetched anew.
    if (!Screens() || !Screens()->TryGetScreen<PVPHubPanel>()) {
        if (OrvCore::KQMultiplayer::HasInstance()) {
            OrvCore::KQMultiplayer::Instance()->lastActiveTournamentEntry.reset();
        }
        OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
    }
    PVPHubController::Instance().OnClickRivalries(menu);
    co_await WaitForScreenOrQuiet(PVPHubPanel::PREFAB_NAME);
    if (!screen.empty() && screen != PVPHubPanel::PREFAB_NAME && TopName() == PVPHubPanel::PREFAB_NAME) {
        co_await WaitForScreenOrQuiet(screen);
    }
    while (Blocked()) {
        co_await Engine::NextFrame{};
    }
}

Engine::Routine DeepLinkManager::PlaceSequence(ReturnLocation location) {
    using L = ReturnLocation;
    switch (location) {
    case L::Missions: {
        // The missions button sits on the city: the walk waits for the city, then lets it settle.
        // A front end without the city (its gate off) has none to wait for.
        while (InputLock::IsLocked()) {
            co_await Engine::NextFrame{};
        }
        while (FeatureGateManager::IsFeatureActive(FeatureGate::city) && !CityView::HasInstance()) {
            co_await Engine::NextFrame{};
        }
        co_await Engine::WaitForSeconds{1.0f};
        InputLock::Scope lock;
        if (MainMenuController::HasInstance()) {
            MainMenuController::Instance()->OnClickMissions();
        } else if (UIManager* ui = Screens()) {
            ui->QueuePush(MissionMainController::PREFAB_NAME);
        }
        break;
    }
    case L::Inventory:
        if (MainMenuController::HasInstance()) {
            MainMenuController::Instance()->OnClickInventory();
        } else if (UIManager* ui = Screens()) {
            ui->QueuePush(InventoryController::kShortName);
        }
        co_await WaitForScreenOrQuiet(InventoryController::kShortName);
        co_return;
    case L::FightMenu:
    case L::PVEDaily:
        co_await SelectPVEBaseSequence(false);
        if (mLeagueToOpen) {
            // The play hub has no way to a league of its own: the walk stops at the hub.
            Engine::Debug::LogError("need to implement deeplink to league: " + mLeagueToOpen->ID());
            ClearParameters();
        }
        if (location == L::PVEDaily && LeagueDataManager::HasInstance()) {
            if (LeagueData* daily = LeagueDataManager::Instance().GetCurrentDailyPvEEvent()) {
                mPVEParamBook = daily->ID();
            }
        }
        co_return;
    case L::PVEMissions:
        co_await SelectPVEBaseSequence(true);
        co_return;
    case L::PVEBook:
        // A book nobody knows was cleared by the jump: the play hub as it opens.
        co_await SelectPVEBaseSequence(!mPVEParamBook.empty());
        co_return;
    case L::PVPMain:
        co_await DoPVPNavigate(MenuType::PVPHub, PVPHubPanel::PREFAB_NAME);
        co_return;
    case L::PVPLeaderboard:
        co_await DoPVPNavigate(MenuType::PVPLeaderboard, PVPLeaderboardController::PREFAB_NAME);
        co_return;
    case L::PVPLeaderboardReward:
        co_await DoPVPNavigate(MenuType::PVPLeaderboardReward, PVPLeaderboardRewardController::PREFAB_NAME);
        co_return;
    case L::PVPMilestoneReward:
        co_await DoPVPNavigate(MenuType::PVPMilestoneReward, PVPMilestoneRewardController::PREFAB_NAME);
        co_return;
    case L::BattleLog:
        co_await DoPVPNavigate(MenuType::PVPBattleLog, "");
        co_return;
    case L::PvpPreMatch:
        co_await DoPVPNavigate(MenuType::PVPVSScreen, "");
        co_return;
    case L::RBE:
        co_await StackMenuTransitionSequence(RBEEventListController::kShortName, nullptr);
        co_return;
    default:
        co_return;
    }
    if (location == L::Missions) {
        co_await WaitForScreenOrQuiet(MissionMainController::PREFAB_NAME);
    }
}

// ---- the final targets ---------------------------------------------------------------------------

Engine::Routine DeepLinkManager::FinalTargetsSequence() {
    if (!mGachaParam.empty()) {
        co_await StartNested(OpenGachaTileSequence(mGachaParam), "OpenGachaTileSequence");
        co_await Engine::WaitForSeconds{1.0f};
    }
    if (!mRBEEvent.empty()) {
        co_await StartNested(OpenRBEEventTileSequence(mRBEEvent), "OpenRBEEventTileSequence");
        co_await Engine::WaitForSeconds{1.0f};
    }
    if (!mPVEParamBook.empty()) {
        co_await StartNested(OpenPvEBook(), "OpenPvEBook");
    }
    if (mLeagueToOpen) {
        co_await StartNested(OpenPvEQuestSequence(mLeagueToOpen), "OpenPvEQuestSequence");
    }
    if (!mPackageID.empty()) {
        co_await StartNested(OpenPurchasePromptSequence(), "OpenPurchasePromptSequence");
    }
    if (!mOfferParam.empty()) {
        co_await StartNested(OpenProductOfferSequence(), "OpenProductOfferSequence");
    }
    if (mFCTier >= 0) {
        co_await StartNested(OpenFightCardRewardSequence(mFCTier, mFCQuestIndex),
                             "OpenFightCardRewardSequence");
    }
    if (!mPVPLeaderboardRewardID.empty() || mPVPFameRewardID >= 0) {
        co_await StartNested(OpenPVPRewardSequence(mPVPLeaderboardRewardID, mPVPFameRewardID),
                             "OpenPVPRewardSequence");
    }
    if (mTargetChatMenu != 0) {
        co_await StartNested(OpenTargetChat(), "OpenTargetChat");
    }
    if (mIsFactionFeud) {
        co_await StartNested(OpenFactionFeudSequence(), "OpenFactionFeudSequence");
    }
    if (!mRosterCharacterID.empty()) {
        co_await StartNested(OpenRosterCharacterHub(), "OpenRosterCharacterHub");
        co_await Engine::WaitForSeconds{1.0f};
    }
    if (mCharacterItem) {
        if (mOpenRosterFromPVE) {
            co_await StartNested(OpenRosterCharacterFromPVE(), "OpenRosterCharacterFromPVE");
        } else if (mOpenRosterFromPVP) {
            co_await StartNested(OpenRosterCharacterFromPVP(), "OpenRosterCharacterFromPVP");
        }
        co_await Engine::WaitForSeconds{1.0f};
    }
}

Engine::Routine DeepLinkManager::OpenGachaTileSequence(std::string gachaEventId) {
    Engine::Journey::Log("deeplink target OpenGachaTileSequence " + gachaEventId);
    InputLock::Scope lock;
    while (Unsettled()) {
        co_await Engine::NextFrame{};
    }
    GachaMainController* hub = Screens() ? Screens()->TryGetScreen<GachaMainController>() : nullptr;
    if (!hub) {
        co_return;
    }
    Engine::Ref<GachaMainController> hubRef(hub);
    Engine::WaitUntil populated{[hubRef] { return !hubRef || hubRef->IsPopulated(); }};
    co_await std::move(populated);
    // Centring brings the event's tile into the list; the walk's time-out bounds the wait.
    while (hubRef) {
        if (GachaTileScript* tile = hubRef->GetGachaTileScript(gachaEventId, false)) {
            lock.Release();
            tile->OnClick();
            co_return;
        }
        // An event the hub does not list leaves the hub as it is.
        if (!hubRef->CenteringCell(gachaEventId)) {
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Routine DeepLinkManager::OpenRBEEventTileSequence(std::string eventId) {
    Engine::Journey::Log("deeplink target OpenRBEEventTileSequence " + eventId);
    InputLock::Scope lock;
    while (Unsettled()) {
        co_await Engine::NextFrame{};
    }
    // The list and then its tile, which fills from the server's reply; the walk's time-out bounds
    // both waits.
    RBEEventListController* list = nullptr;
    while (!(list = Screens() ? Screens()->TryGetScreen<RBEEventListController>() : nullptr)) {
        co_await Engine::NextFrame{};
    }
    Engine::Ref<RBEEventListController> listRef(list);
    RBEEventListTileScript* tile = nullptr;
    while (!(tile = listRef ? listRef->GetEventTile(eventId) : nullptr)) {
        co_await Engine::NextFrame{};
        if (!listRef) {
            listRef = Engine::Ref<RBEEventListController>(
                Screens() ? Screens()->TryGetScreen<RBEEventListController>() : nullptr);
        }
    }
    lock.Release();
    tile->OnClickEventTile();
}

Engine::Routine DeepLinkManager::OpenPvEBook() {
    Engine::Journey::Log("deeplink target OpenPvEBook " + mPVEParamBook);
    InputLock::Scope lock;
    co_await Engine::NextFrame{};
    LeagueData* league = LeagueDataManager::HasInstance() && !mPVEParamBook.empty()
                             ? LeagueDataManager::Instance().GetData(mPVEParamBook, true)
                             : nullptr;
    if (!league) {
        co_return;
    }
    const std::string id = league->IsBook() ? league->BookID : league->ID();
    const bool campaign = TopName() == ModeSelectPVEController::kShortName;
    if (!campaign && TopName() != PlayHubController::PREFAB_NAME) {
        co_return;
    }
    // Looked up again each frame: the list is the campaign screen itself, or the events tab inside
    // the play hub, which shows once the hub has built its tabs. The walk's time-out bounds both
    // waits.
    auto find = [campaign]() -> LimitedTimeLeagueList* {
        UIManager* ui = Screens();
        if (!ui) {
            return nullptr;
        }
        if (campaign) {
            return ui->TryGetScreen<ModeSelectPVEController>();
        }
        UIScreen* hub = ui->TopScreen();
        return hub ? hub->gameObject()->GetComponentInChildren<PlayEventsTabScreen>(true) : nullptr;
    };
    LimitedTimeLeagueList* list = nullptr;
    while (!(list = find()) || !list->CenteringPanel(id)) {
        co_await Engine::NextFrame{};
    }
    // The list opens the chapter its own way (the events tab tries again for a while).
    co_await list->OpenPVE(league);
}

Engine::Routine DeepLinkManager::OpenPurchasePromptSequence() {
    Engine::Journey::Log("deeplink target OpenPurchasePromptSequence " + mPackageID);
    InputLock::Scope lock;
    co_await Engine::NextFrame{};
    if (StoreMain* store = mPackageID.empty() ? nullptr : StoreMain::GetStoreScreen()) {
        co_await store->ConfirmPurchasePackageCoroutine(mPackageID);
    }
}

Engine::Routine DeepLinkManager::OpenFightCardRewardSequence(int tier, int questIndex) {
    Engine::Journey::Log("deeplink target OpenFightCardRewardSequence " + std::to_string(tier));
    while (Unsettled()) {
        co_await Engine::NextFrame{};
    }
    FightClubController* lineup = nullptr;
    while (!(lineup = Screens() ? Screens()->TryGetScreen<FightClubController>() : nullptr)) {
        co_await Engine::NextFrame{};
    }
    lineup->OpenRewardsPopup(tier, questIndex);
    while (Unsettled()) {
        co_await Engine::NextFrame{};
    }
    while (!(Screens() && Screens()->TryGetScreen<FightCardRewardsScreen>())) {
        co_await Engine::NextFrame{};
    }
}

Engine::Routine DeepLinkManager::OpenProductOfferSequence() {
    Engine::Journey::Log("deeplink target OpenProductOfferSequence " + mOfferParam +
                         (mAutoClickBuyButton ? " buy" : ""));
    Engine::RoutineHandle opening;
    {
        InputLock::Scope lock;
        co_await Engine::NextFrame{};
        MainMenuController* home =
            MainMenuController::HasInstance() ? MainMenuController::Instance() : nullptr;
        if (home && !mOfferParam.empty()) {
            if (mOfferIsGrabbag) {
                opening = home->StartOpenStoreOfferGrabBagPanelSequence(mOfferParam, mAutoClickBuyButton);
            } else if (OffersData* offer = OffersDataManager::Instance().GetData(mOfferParam)) {
                opening = offer->OfferType == OfferTypeEnum::HardCurrency
                              ? home->StartOpenStoreHCPanelSequence(offer, mAutoClickBuyButton)
                              : home->StartOpenStoreOfferPanelSequence(offer, mAutoClickBuyButton);
            }
        }
    }
    // The panel's push waits for free input, so the walk waits for it only once the lock is back.
    co_await opening;
}

Engine::Routine DeepLinkManager::OpenPVPRewardSequence(std::string rewardId, int famePoints) {
    Engine::Journey::Log("deeplink target OpenPVPRewardSequence " +
                         (rewardId.empty() ? std::to_string(famePoints) : rewardId));
    while (Unsettled()) {
        co_await Engine::NextFrame{};
    }
    // The list fills after the screen opens, so the cell is asked for once a frame until it is
    // there; the walk's time-out ends a reward the tournament does not list. A walk that reached
    // the reward screen already does not open a second one.
    if (!rewardId.empty()) {
        if (TopName() != PVPLeaderboardRewardController::PREFAB_NAME) {
            PVPHubController::Instance().OnClickLeaderboardReward(false);
        }
        for (;;) {
            auto* rewards = Screens() ? Screens()->TryGetScreen<PVPLeaderboardRewardController>() : nullptr;
            if (rewards && rewards->StartCenteringCell(rewardId)) {
                break;
            }
            co_await Engine::NextFrame{};
        }
        Engine::Journey::Log("deeplink target centred " + rewardId);
    } else if (famePoints >= 0) {
        if (TopName() != PVPMilestoneRewardController::PREFAB_NAME) {
            PVPHubController::Instance().OnClickFameReward(true);
        }
        for (;;) {
            auto* milestones = Screens() ? Screens()->TryGetScreen<PVPMilestoneRewardController>() : nullptr;
            if (milestones && milestones->StartCenteringCell(famePoints)) {
                break;
            }
            co_await Engine::NextFrame{};
        }
        Engine::Journey::Log("deeplink target centred " + std::to_string(famePoints));
    }
}

Engine::Routine DeepLinkManager::OpenTargetChat() {
    Engine::Journey::Log("deeplink target OpenTargetChat " + std::to_string(mTargetChatMenu));
    // The chat tab itself is opened by the menu walk when its list reaches the chat menu; this
    // only holds the input for the frame in which that tab settles.
    InputLock::Scope lock;
    co_await Engine::NextFrame{};
}

Engine::Routine DeepLinkManager::OpenFactionFeudSequence() {
    Engine::Journey::Log(std::string("deeplink target OpenFactionFeudSequence ") +
                         (mOpenFactionFeudPrepScreen ? "prep" : "hub"));
    while (Unsettled()) {
        co_await Engine::NextFrame{};
    }
    FactionHomeController* home = Screens() ? Screens()->TryGetScreen<FactionHomeController>() : nullptr;
    if (!home) {
        // A player without a faction is shown the faction search instead, and no faction home
        // ever comes: waiting for one would hold the walk (and every notice it holds back) until
        // the time-out. The faction screen the walk reached stays.
        co_return;
    }
    home->onClickGoToFeud("");
    // A feud that is not running answers with a notice instead of its screen, so the wait also
    // ends after a quiet second.
    co_await WaitForScreenOrQuiet(FactionFeudController::kShortName);
    auto* feud = Screens() ? Screens()->TryGetScreen<FactionFeudController>() : nullptr;
    if (feud && mOpenFactionFeudPrepScreen && feud->BrawlTileScript) {
        feud->BrawlTileScript->OnClickBattle();
    }
}

Engine::Routine DeepLinkManager::OpenRosterCharacterHub() {
    Engine::Journey::Log("deeplink target OpenRosterCharacterHub " + mRosterCharacterID);
    const std::string id = mRosterCharacterID;
    std::shared_ptr<Redirect> recruit;
    {
        InputLock::Scope lock;
        while (Screens() && Screens()->isScreenBusy()) {
            co_await Engine::NextFrame{};
        }
        RosterInventoryController* list = nullptr;
        while (!(list = UITabManager::GetActiveTab<RosterHubController, RosterInventoryController>())) {
            co_await Engine::NextFrame{};
        }
        std::shared_ptr<CharacterItem> owned =
            PlayerInfoScript::HasInstance()
                ? PlayerInfoScript::Instance()->SaveData.ResourceData.GetCharacter(id)
                : nullptr;
        WrestlerTileScript* tile = owned ? list->GetWrestlerCell(id) : nullptr;
        if (tile) {
            list->OnPortraitClicked(tile);
        } else if (owned) {
            list->OnPortraitClicked(owned, false);
        } else {
            // Not owned: the racer's recruit screen when the player can recruit it (a poster held,
            // shards enough), as the game's own links to a racer do; a racer out of reach opens
            // nothing. The front end has no other way to a held poster's recruit: the roster
            // list's card of such a racer sends the shard unlock, which the server refuses for a
            // racer short of shards.
            recruit = std::make_shared<RedirectToCharacterHub>(id);
        }
    }
    if (recruit) {
        co_await StartNested(RedirectSequence(recruit), "RedirectSequence");
    }
}

Engine::Routine DeepLinkManager::OpenQuestNodeSequence(const QuestData* quest) {
    while (Screens() && Screens()->isScreenBusy()) {
        co_await Engine::NextFrame{};
    }
    if (quest) {
        Engine::Debug::LogError("VRN : MapCylinderStackController is removed. Need to refactor");
    }
}

Engine::Routine DeepLinkManager::OpenRosterCharacterFromPVE() {
    Engine::Journey::Log("deeplink target OpenRosterCharacterFromPVE");
    InputLock::Scope lock;
    while (Unsettled()) {
        co_await Engine::NextFrame{};
    }
    if (UIManager* ui = Screens()) {
        ui->QueuePush(ModeSelectPVEController::kShortName, std::make_shared<UIScreen::ScreenInfo>());
    }
    while (!(Screens() && Screens()->TryGetScreen<ModeSelectPVEController>())) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{1.0f};
    PushRacerScreen(mCharacterItem);
}

Engine::Routine DeepLinkManager::OpenRosterCharacterFromPVP() {
    Engine::Journey::Log("deeplink target OpenRosterCharacterFromPVP");
    InputLock::Scope lock;
    while (Unsettled()) {
        co_await Engine::NextFrame{};
    }
    while (!(Screens() && Screens()->TryGetScreen<PVPHubPanel>())) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{1.0f};
    PushRacerScreen(mCharacterItem);
}
