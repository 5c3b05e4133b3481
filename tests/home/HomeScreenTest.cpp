// The home screen: the return after a match by its location, the notice pass that tells the home
// is ready, the quest jump that finds no quest, and the campaign league jump through the bottom
// menu to the mode select and the pre-race screen, bounded by its time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "campaign/CampaignTesting.h"
#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueDataManager.h"
#include "characters/CharacterItem.h"
#include "core/SceneFlowManager.h"
#include "core/StackCountManager.h"
#include "core/data/MiscParams.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "events/playhub/PlayHubController.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionDetailsController.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "home/HomeEventCarousel.h"
#include "home/MoreMenuController.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "home/sidebar/SidebarLinkDataManager.h"
#include "loot/gacha/SSPreviewController.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/screens/PreRaceController.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/MainMenuStackRoot.h"
#include "navigation/loading/SlideShowController.h"
#include "roster/CharacterDetailsPopup.h"
#include "roster/racers/RacingCharacterItem.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/player/GameNoticeNode.h"
#include "social/GameNoticeManager.h"
#include "support/PlayerRanks.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupContentScreen.h"

namespace MenusTest {
namespace {

using ReturnLocation = OrvCore::SceneFlowManager::ReturnLocation;

CampaignTesting::TableTexts OneLeague() {
    CampaignTesting::TableTexts t;
    t.leagues = R"([{"ID": "A", "QuestLine": "Main"}])";
    t.quests[0] = R"([{"QuestID": "A1", "a0": "A", "o": 1}, {"QuestID": "A2", "a0": "A", "o": 2}])";
    return t;
}

class HomeScreen : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        tables =
            std::make_unique<CampaignTesting::Tables>(OneLeague(), Engine::DateTime(2026, 1, 10, 12, 0, 0));
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        links = Engine::GameObject::Create("DeepLinks", root->transform())->AddComponent<DeepLinkManager>();
        notices = Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
        RegisterScreen<Probe<7>>(PreRaceController::kShortName);
        Flow().ClearReturnLocation();
        Flow().ClearDeepLinkLocation();
        MainMenuController::IsMainInitDone = false;
        TutorialController::sFTUEComplete = true;
        BuildFrontEnd();
        home = MainMenuController::Instance();
    }
    void TearDown() override {
        tables.reset();
        MenusFixture::TearDown();
    }
    static OrvCore::SceneFlowManager& Flow() { return *OrvCore::SceneFlowManager::Instance(); }
    bool Told(const std::string& line) const {
        return std::find(journey.begin(), journey.end(), line) != journey.end();
    }
    std::size_t At(const std::string& line) const {
        return std::size_t(std::find(journey.begin(), journey.end(), line) - journey.begin());
    }

    std::unique_ptr<CampaignTesting::Tables> tables;
    DeepLinkManager* links = nullptr;
    GameNoticeManager* notices = nullptr;
    MainMenuController* home = nullptr;
};

TEST_F(HomeScreen, TheNoticePassTellsTheHomeIsReadyAndLeavesNoInputLock) {
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->isPopulated()) << "the home waits for the notice chain";
    ASSERT_EQ(notices->que.size(), 2u) << "the live events and their progress";
    notices->que.clear(); // no server here: the fetches are taken as done
    notices->active = false;
    Frames(2);
    EXPECT_TRUE(home->isPopulated());
    ASSERT_TRUE(world.StepUntil([&] { return Told("home ready"); }, 120));
    EXPECT_TRUE(MainMenuController::IsMainInitDone);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_EQ(std::count(journey.begin(), journey.end(), "screen push frontEnd_main_menu_root"), 1)
        << "the home pushes its root once";
}

// A pass that ends while another screen covers the home (a jump after a race) says nothing; the
// pass the home starts when it is back on top tells it once.
TEST_F(HomeScreen, OnlyANoticePassThatEndsOnTheHomeTellsItIsReady) {
    notices->que.clear();
    notices->active = false;
    ASSERT_TRUE(world.StepUntil([&] { return Told("home ready"); }, 120));
    manager->QueuePush(PreRaceController::kShortName);
    Settle();
    ASSERT_FALSE(MainMenuStackRoot::isTop());
    journey.clear();
    home->StartNoticeSequence();
    Frames(30);
    EXPECT_FALSE(Told("home ready")) << "the pass ended under the other screen";
    EXPECT_TRUE(MainMenuController::IsMainInitDone);

    manager->QueuePop();
    Settle();
    ASSERT_TRUE(MainMenuStackRoot::isTop());
    Frames(30);
    EXPECT_EQ(std::count(journey.begin(), journey.end(), "home ready"), 1);
}

TEST_F(HomeScreen, TheReturnAfterAMatchFollowsItsLocation) {
    struct Case {
        const char* name;
        ReturnLocation location;
        std::vector<std::string> jumps;
        bool jumpWaits;
    } cases[] = {
        {"Map: only an error", ReturnLocation::Map, {}, false},
        {"MainMenu: whatever location is pending", ReturnLocation::MainMenu, {"jump shaded"}, false},
        {"Roster: that location", ReturnLocation::Roster, {"walk shaded Roster"}, false},
        {"Pvp: the stack up to the hub", ReturnLocation::Pvp, {}, true},
        {"PVEQuest: the campaign walk", ReturnLocation::PVEQuest, {"walk shaded PVECircuitSelect"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from the home: the roster's walk leaves its hub on top.
        manager->QueuePopToScreen<MainMenuStackRoot>();
        Settle();
        Frames(60);
        links->jumpLog.clear();
        Flow().SetReturnLocation(c.location);
        home->ProcessMenuJump();
        EXPECT_EQ(links->jumpLog, c.jumps);
        EXPECT_EQ(home->QuestMapDirectJumpInProcess, c.jumpWaits);
        world.StepUntil([&] { return !links->JumpActive && !manager->MenuRecoveryInProgress(); }, 1200);
        Frames(2);
        EXPECT_FALSE(home->QuestMapDirectJumpInProcess) << "the recovered stack lets the home's waits go on";
        Flow().ClearReturnLocation();
    }
    EXPECT_TRUE(Told("deeplink start PVEQuest"));
}

TEST_F(HomeScreen, AQuestJumpWithoutAQuestEndsAndLeavesOtherHoldersLocksAlone) {
    Settle();
    InputLock::Lock(); // someone else's
    home->StartRoutine(home->GoToMapDirectlyAfterBattle(nullptr, "", false));
    Frames(2);
    EXPECT_FALSE(home->QuestMapDirectJumpInProcess) << "the notice pass does not wait for a jump that ended";
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    InputLock::Unlock();
}

// The quest jump shows the common loading tips while it walks to the league, and puts them away
// when it ends, also when it finds no quest.
TEST_F(HomeScreen, TheQuestJumpShowsTheTipsUntilItEnds) {
    // The tips' panel comes from the game's own layouts (registered with the fixture's).
    ASSERT_TRUE(Engine::Resources::HasTemplate(SlideShowController::kTemplatePath));
    struct Unregister {
        ~Unregister() {
            if (SlideShowController::HasInstance()) {
                Engine::Object::DestroyImmediate(SlideShowController::Instance()->gameObject());
            }
            Engine::Resources::UnregisterTemplate(SlideShowController::kTemplatePath);
        }
    } unregister;
    Settle();
    Frames(60);
    struct Case {
        const char* name;
        const QuestData* quest;
        const char* end; // the journey line the jump ends with
    } cases[] = {{"no quest", nullptr, ""},
                 {"a quest of a league", CampaignTesting::Tables::Quest("A1"), "deeplink end"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journey.clear();
        home->OpenMapWithCoRoutine(c.quest);
        ASSERT_TRUE(SlideShowController::HasInstance()) << "the tips' panel is made for the jump";
        SlideShowController* tips = SlideShowController::Instance();
        if (c.quest) {
            Frames(2);
            EXPECT_TRUE(tips->IsNowShowing) << "shown while the jump walks";
            ASSERT_TRUE(world.StepUntil([&] { return Told(c.end); }, 1200));
        }
        ASSERT_TRUE(world.StepUntil([&] { return !tips->IsNowShowing; }, 120)) << "put away at the end";
        manager->QueuePopToClearStack();
        Settle();
    }
}

// With the city standing in for the home's art, the home's own art goes: the stand, the racer
// previews, the background group, the carousel and every button under the home, asleep ones too.
TEST_F(HomeScreen, TheCityPutsAwayTheOldHomesArt) {
    Engine::Transform* under = home->transform();
    Engine::GameObject* group = Engine::GameObject::Create("PreviewGroup", under);
    group->AddComponent<SSPreviewActorGroupScript>();
    Engine::GameObject* background = Engine::GameObject::Create("Background", under);
    home->bgGroupRoot.Reset(background);
    Engine::GameObject* asleep = Engine::GameObject::Create("Asleep", under);
    Engine::GameObject* button = Engine::GameObject::Create("Button", asleep->transform());
    button->AddComponent<Engine::Button>();
    asleep->SetActive(false);
    Engine::GameObject* carousel = HomeEventCarousel::Instance()->mScrollRect->gameObject();
    ASSERT_TRUE(carousel->activeSelf());

    home->HideOldMainMenu();
    for (Engine::GameObject* gone : {group, background, button, carousel, home->characterRotateArea.Get()}) {
        EXPECT_FALSE(gone->activeSelf()) << gone->name;
    }
}

// Each notice pass counts the roster's badge again from the player's racers first.
TEST_F(HomeScreen, TheNoticePassRecountsTheRostersBadge) {
    Settle();
    StackCountManager::Instance().Set(StackCountType::Stack_Roster, 7); // stale
    home->StartNoticeSequence();
    Frames(1);
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_Roster), 0)
        << "no racer has anything to do";
}

// The controls reach the carousel by name: a wake from sleep forgets the layout and the bags, and a
// refresh builds it only once the bags are known (asking for them first).
TEST_F(HomeScreen, TheCarouselsControlsReachItByName) {
    auto* carousel = HomeEventCarousel::Instance();
    ASSERT_TRUE(carousel);
    using State = HomeEventCarousel::EventCarouselLoadState;
    carousel->mAdvertisementPopulated = true;
    carousel->mEventCarouselGrabBagState = State::Loaded;
    ASSERT_TRUE(Engine::Methods::Call(*home, "ResetStatusAfterSleepMode"));
    EXPECT_FALSE(carousel->mAdvertisementPopulated);
    EXPECT_EQ(carousel->mEventCarouselGrabBagState, State::Uninitialized);

    ASSERT_TRUE(Engine::Methods::Call(*home, "RefreshEventCarousel"));
    EXPECT_NE(carousel->mEventCarouselGrabBagState, State::Uninitialized) << "the bags are asked for";
    carousel->mAdvertisementPopulated = false;
    carousel->mEventCarouselGrabBagState = State::Loaded;
    ASSERT_TRUE(Engine::Methods::Call(*home, "RefreshEventCarousel"));
    EXPECT_TRUE(carousel->mAdvertisementPopulated) << "built with the bags known";

    const std::type_info* seconds = Engine::Methods::ParameterOf(*home, "SetCountdownSec");
    ASSERT_NE(seconds, nullptr);
    EXPECT_EQ(*seconds, typeid(double));
    EXPECT_TRUE(Engine::Methods::Call(*home, "SetCountdownSec", 10.0)) << "no second tile: nothing to end";
}

// The carousel waits for the home's notices: with the bags known it stays unbuilt until they are
// in. A wake from sleep then builds it as soon as the bags answer, not on a later frame.
TEST_F(HomeScreen, TheCarouselIsBuiltOnceTheNoticesAreInAndAgainWhenTheBagsAnswer) {
    auto* carousel = HomeEventCarousel::Instance();
    ASSERT_TRUE(carousel);
    using State = HomeEventCarousel::EventCarouselLoadState;
    notices->GameNoticeReceiveDone = false;
    carousel->mAdvertisementPopulated = false;
    carousel->mEventCarouselGrabBagState = State::Loaded;
    Frames(3);
    EXPECT_FALSE(carousel->mAdvertisementPopulated) << "the notices are not in yet";
    notices->GameNoticeReceiveDone = true;
    Frames(1);
    EXPECT_TRUE(carousel->mAdvertisementPopulated);

    home->ResetStatusAfterSleepMode();
    ASSERT_FALSE(carousel->mAdvertisementPopulated);
    // No server here: the bags' answer comes at once, inside the check.
    EXPECT_TRUE(carousel->CheckEventCarouselLoadingStates());
    EXPECT_TRUE(carousel->mAdvertisementPopulated) << "the bags' answer builds it";
}

// An offers refresh while another screen covers the home builds the carousel again there, so
// the home shows it at once when it comes back.
TEST_F(HomeScreen, AnOffersRefreshUnderAnotherScreenBuildsTheCarouselBeforeTheHomeShows) {
    Settle();
    auto* carousel = HomeEventCarousel::Instance();
    ASSERT_TRUE(carousel);
    notices->GameNoticeReceiveDone = true;
    Frames(1);
    ASSERT_TRUE(carousel->mAdvertisementPopulated);
    manager->QueuePush(PreRaceController::kShortName);
    Settle();
    ASSERT_FALSE(MainMenuStackRoot::isTop());
    home->UpdateOffers(false);
    ASSERT_FALSE(carousel->mAdvertisementPopulated);
    Frames(2);
    EXPECT_TRUE(carousel->mAdvertisementPopulated) << "built under the other screen";
    EXPECT_FALSE(MainMenuStackRoot::isTop());
}

// The carousel's tiles are checked only while the home is focused: with the root on top but the
// home object hidden, an advert without its video stays until the home shows again.
TEST_F(HomeScreen, TheCarouselDropsAnEndedTileOnlyWhileTheHomeIsFocused) {
    TableRows::Reload(EventCarouselDataManager::Instance(), R"([
        {"ID": "Ad", "PrefabTemplate": "EventTile_Advert", "Title": "Watch", "LinkUri": "dat.action.advert", "Priority": 3}])");
    struct Unload {
        ~Unload() { EventCarouselDataManager::Instance().Unload(); }
    } unload;
    Settle();
    auto* carousel = HomeEventCarousel::Instance();
    ASSERT_TRUE(carousel);
    auto advert =
        std::make_shared<LimitedTimeEventItem>(EventCarouselDataManager::Instance().GetData("Ad", true));
    advert->isAdvert = true;
    carousel->mEventList = {advert};
    carousel->RefreshEventAdvertisement();
    ASSERT_EQ(carousel->mAdTileScripts.size(), 1u);

    home->gameObject()->SetActive(false);
    ASSERT_TRUE(MainMenuStackRoot::isTop());
    carousel->CheckEventAvailability();
    EXPECT_EQ(carousel->mAdTileScripts.size(), 1u) << "the home is hidden: not focused";

    home->gameObject()->SetActive(true);
    Frames(1);
    ASSERT_TRUE(home->mFocused);
    carousel->CheckEventAvailability();
    EXPECT_TRUE(carousel->mAdTileScripts.empty()) << "no video: the advert goes";
}

// The bottom menu's PVP link opens the tournament hub through the deep links, with the shade.
TEST_F(HomeScreen, TheBottomMenusPVPLinkJumpsToTheTournament) {
    Settle();
    links->jumpLog.clear();
    bottom->DeepLinkToPVPHub();
    ASSERT_FALSE(links->jumpLog.empty());
    EXPECT_EQ(links->jumpLog.front(), "pvp tournament none  -1");
    EXPECT_TRUE(Told("deeplink start PVPMain")) << "the jump starts at once";
}

TEST_F(HomeScreen, TheStandShowsTheSelectedRacerAlsoWhenItIsNotOwned) {
    player->SaveData.PlayerData->SelectedCharacterID = "Char_NotOwned";
    home->LoadCharacterModel();
    ASSERT_TRUE(home->mStandCharacter);
    EXPECT_EQ(home->mStandCharacter->ID, "Char_NotOwned");
}

TEST_F(HomeScreen, AScreenOverTheHomeLetsTheStandsKartGoButTheUnlockPopupKeepsIt) {
    Settle();
    int exits = 0;
    const auto token = CarODBManager::Instance()->onExitMainMenu.Subscribe([&] { ++exits; });
    const struct {
        bool unlockShowing;
        int exits;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        exits = 0;
        CharacterDetailsPopup::isShowingUnlock = c.unlockShowing;
        Push(PreRaceController::kShortName);
        EXPECT_EQ(exits, c.exits) << "unlock popup showing " << c.unlockShowing;
        Close();
    }
    CharacterDetailsPopup::isShowingUnlock = false;
    CarODBManager::Instance()->onExitMainMenu.Unsubscribe(token);
}

TEST_F(HomeScreen, TheSideButtonsFollowTheirFeaturesAndTheirBadgesFollowTheCounts) {
    Reload(PlayerRankRewardsDataManager::Instance(),
           R"([{"Level": "1", "Unlocks": "Mailbox, FreeDailyGacha"}, {"Level": "2", "Unlocks": "Inventory"}])");
    Settle();
    const struct {
        int rank;
        const char* line;
        bool inventory;
    } cases[] = {{1, "home buttons mail 1 inventory 0 rewards 1", false},
                 {2, "home buttons mail 1 inventory 1 rewards 1", true}};
    for (const auto& c : cases) {
        PlayerRanks::Set(*player->SaveData.PlayerData, c.rank);
        journey.clear();
        home->MenuShowFunc();
        EXPECT_EQ(std::count(journey.begin(), journey.end(), std::string(c.line)), 1) << c.rank;
        EXPECT_EQ(home->inventoryButton->Root()->activeSelf(), c.inventory);
        EXPECT_TRUE(home->rewardsButton->Root()->activeSelf());
        journey.clear();
        home->UpdateFeatureLocking();
        EXPECT_TRUE(journey.empty()) << "told only when the shown set changes";
    }
    StackCountManager::Instance().Set(StackCountType::Stack_MailRewards, 2);
    StackCountManager::Instance().Set(StackCountType::Stack_MailMessages, 1);
    StackCountManager::Instance().Set(StackCountType::Stack_Inventory, 4);
    EXPECT_TRUE(Told("home badge Mail 2"));
    EXPECT_TRUE(Told("home badge Mail 3")) << "rewards and messages together";
    EXPECT_TRUE(Told("home badge Inventory 4"));
    for (const auto type : {StackCountType::Stack_MailRewards, StackCountType::Stack_MailMessages,
                            StackCountType::Stack_Inventory}) {
        StackCountManager::Instance().Set(type, 0);
    }
    PlayerRankRewardsDataManager::Instance().Unload();
}

TEST_F(HomeScreen, AFreshPlayerIsNotOfferedTheFreeLootBeforeAnyCalendar) {
    ASSERT_TRUE(home->rewardsButton);
    notices->que.clear();
    notices->active = false;
    Frames(2);
    ASSERT_TRUE(home->isPopulated());
    EXPECT_FALSE(home->rewardsButton->button->interactable());
}

TEST_F(HomeScreen, TheFreeLootIsOfferedOnceADaysCalendarWasShown) {
    ASSERT_TRUE(home->rewardsButton);
    EXPECT_FALSE(home->rewardsButton->button->interactable()) << "built not interactable";
    player->SaveData.PlayerData->DailyRewardNotificationProgress = 0;
    notices->que.clear();
    notices->active = false;
    Frames(2);
    ASSERT_TRUE(home->isPopulated());
    EXPECT_TRUE(home->rewardsButton->button->interactable());
}

TEST_F(HomeScreen, TheUnlockSequenceWaitsWhileADailyRewardIsQueuedAndGivesItsLockBack) {
    Settle();
    QFPlayerData& profile = *player->SaveData.PlayerData;
    auto daily = std::shared_ptr<GameNoticeNode>(GameNoticeNode::Create("DailyRewardNoticeNode"));
    profile.Notices.push_back(daily);
    home->CheckForUnlocks();
    Frames(5);
    EXPECT_EQ(InputLock::lockInputCount(), 0) << "waiting for the daily reward, before the lock";
    profile.Notices.clear();
    Frames(3);
    EXPECT_EQ(InputLock::lockInputCount(), 0) << "no character to unlock: the lock is given back at once";
}

TEST_F(HomeScreen, AJumpToALeagueWithoutARowOpensTheHomeOnly) {
    Settle();
    Frames(60);
    links->JumpToPvELeague("NoSuchLeague", "A1", 0, true, nullptr);
    EXPECT_EQ(links->mLeagueToOpen, nullptr);
    links->StartDeepLinkJump(false);
    ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 1200));
    EXPECT_FALSE(Told("screen push frontEnd_battle_pve"));
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, MainMenuStackRoot::kShortName);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(HomeScreen, ALeagueJumpOpensTheModeSelectOnTheLeagueAndThePreRaceScreen) {
    Settle();
    Frames(60);
    links->JumpToPvELeague("A", "A2", 0, true, nullptr);
    links->StartDeepLinkJump(false);
    ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 1200));
    ASSERT_TRUE(Told("deeplink start MainMenu"));
    EXPECT_LT(At("deeplink start MainMenu"), At("screen push frontEnd_battle_pve"));
    EXPECT_LT(At("campaign league A"), At("screen push frontEnd_battle_pve"));
    EXPECT_LT(At("screen push frontEnd_battle_pve"), At("screen push frontEnd_preRace"));
    Settle();
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, PreRaceController::kShortName);
    // The pre-race screen starts the quest of the jump.
    ASSERT_NE(player->StateData.CurrentActiveQuest(), nullptr);
    EXPECT_EQ(player->StateData.CurrentActiveQuest()->ID(), "A2");
    EXPECT_FALSE(links->JumpActive);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_EQ(Flow().GetDeepLinkJumpLocation(), ReturnLocation::NotSet);

    // A quest missing at that difficulty opens the league only.
    journey.clear();
    manager->QueuePopToClearStack();
    Settle();
    links->JumpToPvELeague("A", "Nope", 0, true, nullptr);
    links->StartDeepLinkJump(false);
    ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 1200));
    EXPECT_TRUE(Told("screen push frontEnd_battle_pve"));
    EXPECT_FALSE(Told("screen push frontEnd_preRace"));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// The finish screen's karts button after a campaign race prepares the racer's jump through the
// hooks and lands on the home; the walk to the home's menu then opens the campaign screen and the
// racer's superstar screen over it, as a jump ending on any other route would. That screen pages
// through every owned racer in the order the save keeps them, so its arrows move from the racer.
TEST_F(HomeScreen, TheKartsJumpAfterACampaignRaceOpensTheRacerOverTheCampaign) {
    RegisterScreen<Probe<8>>(RosterSuperstarHubController::PREFAB_NAME);
    notices->que.clear();
    notices->active = false;
    Settle();
    Frames(60);
    auto racer = std::make_shared<RacingCharacterItem>();
    racer->ID = "Racer_A";
    auto owned = [](const char* id) {
        auto item = std::make_shared<RacingCharacterItem>();
        item->ID = id;
        return item;
    };
    std::vector<std::shared_ptr<CharacterItem>>& roster = player->SaveData.ResourceData.Characters;
    roster = {owned("Racer_C"), racer, owned("Racer_B")};
    const std::vector<std::shared_ptr<CharacterItem>> saved = roster;
    DeepLinkHooks::Links* hooks = DeepLinkHooks::Current();
    ASSERT_EQ(hooks, links) << "the finish screen reaches the manager through the hooks";
    hooks->JumpToRosterCharacterViaPVE(racer);
    ASSERT_EQ(Flow().GetDeepLinkJumpLocation(), ReturnLocation::MainMenu);
    journey.clear();
    hooks->StartDeepLinkJump(true);
    ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 1200));
    Settle();
    EXPECT_TRUE(Told("deeplink target OpenRosterCharacterFromPVE"));
    EXPECT_LT(At("screen push frontEnd_battle_pve"), At("screen push frontEnd_roster_ss"));
    ASSERT_TRUE(manager->TopScreen());
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, RosterSuperstarHubController::PREFAB_NAME);
    ASSERT_TRUE(manager->TopScreen()->InfoParam);
    const UIScreen::ScreenInfo& info = *manager->TopScreen()->InfoParam;
    EXPECT_EQ(info.Get<std::shared_ptr<CharacterItem>>(RosterSuperstarHubController::infoCurrentCharacter),
              racer);
    ASSERT_TRUE(info.KeyExists(RosterSuperstarHubController::CHARACTER_CYCLE_LIST))
        << "no list to page through";
    const auto list = info.Get<RosterSuperstarHubController::CharacterList>(
        RosterSuperstarHubController::CHARACTER_CYCLE_LIST);
    EXPECT_EQ(list, saved);
    const auto next = RosterSuperstarHubController::FindNextOwned(list, racer->ID, +1);
    const auto prev = RosterSuperstarHubController::FindNextOwned(list, racer->ID, -1);
    ASSERT_TRUE(next && prev);
    EXPECT_EQ(next->ID, "Racer_B");
    EXPECT_EQ(prev->ID, "Racer_C");
    roster.clear();
    EXPECT_EQ(links->mCharacterItem, nullptr) << "the parameters go with the walk";
    EXPECT_FALSE(links->JumpActive);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// Skipping the first-run tutorial in the front end walks at once, shaded, to the league of the
// campaign's furthest quest.
TEST_F(HomeScreen, SkippingTheTutorialWalksToTheFurthestQuestsLeague) {
    Settle();
    Frames(60);
    TutorialPanel* panel = TutorialPanel::GetController(root->transform());
    ASSERT_NE(panel, nullptr);
    // The campaign starts at A1, so the furthest quest of a fresh player is A1.
    CampaignTesting::TableTexts texts = OneLeague();
    texts.misc.replace(texts.misc.find(R"("FirstPostFTUEQuest", "Value": "Q1")"), 35,
                       R"("FirstPostFTUEQuest", "Value": "A1")");
    texts.misc.replace(texts.misc.find(R"("FirstFTUEQuest", "Value": "Q1")"), 31,
                       R"("FirstFTUEQuest", "Value": "A1")");
    MiscParams::Instance().Unload();
    MiscParams::Instance().Load(texts.misc);
    player->SaveData.PVEProgressionData.AddUnlockedLeague(0,
                                                          LeagueDataManager::Instance().GetData("A", true));
    TutorialController::sFTUEComplete = false;
    journey.clear();
    links->jumpLog.clear();
    // Without a session the skip ends at once, without the server's reset.
    auto session = std::move(sessions->session);
    panel->SkipTutorial();
    sessions->session = std::move(session);
    EXPECT_EQ(links->jumpLog, (std::vector<std::string>{"league A quest A1", "walk shaded Main"}));
    ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 1200));
    EXPECT_LT(At("deeplink start MainMenu"), At("campaign league A"));
    EXPECT_TRUE(Told("screen push frontEnd_battle_pve"));
    EXPECT_FALSE(Told("screen push frontEnd_preRace")) << "no pre-race screen";
    EXPECT_EQ(Flow().GetReturnLocation(), ReturnLocation::NotSet) << "the front end keeps its return";
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    TutorialController::sFTUEComplete = true;
}

TEST_F(HomeScreen, AStuckWalkTimesOutAlsoBeforeTheTutorialEndsAndReleasesEveryLock) {
    struct Case {
        const char* name;
        bool ftueComplete;
        bool othersLock;   // holds the walk at its first wait
        bool noModeSelect; // holds the walk inside its league step, which locks input
    } cases[] = {
        {"another holder's lock", true, true, false},
        {"another holder's lock, tutorial running", false, true, false},
        {"the league step's own lock", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settle();
        Frames(60);
        journey.clear();
        TutorialController::sFTUEComplete = c.ftueComplete;
        if (c.noModeSelect) {
            UIPrefabs::Paths.erase(ModeSelectPVEController::kShortName);
        }
        if (c.othersLock) {
            InputLock::Lock();
        }
        links->JumpToPvELeague("A", "", 0, false, nullptr);
        links->StartDeepLinkJump(false);
        Frames(60);
        EXPECT_TRUE(links->JumpActive);
        world.StepSeconds(DeepLinkManager::DEEPLINK_TIMEOUT_TIME + 0.5f);
        EXPECT_TRUE(Told("deeplink timeout"));
        EXPECT_FALSE(Told("deeplink end"));
        EXPECT_FALSE(links->JumpActive);
        EXPECT_FALSE(links->IsWalkRunning());
        EXPECT_EQ(InputLock::lockInputCount(), 0) << "a holder that never let go is no longer waited for";
        InputLock::ForceUnlock();
        FrontEndLayouts::RegisterTemplates();
    }
}

class PopupProbe : public PopupContentScreen {};

// A fight card jump walks to the campaign's mode select. A card whose matches are all played is
// over: its results show and the league is forgotten instead of the card being entered. A running
// card's tile is tapped, which opens the card's own screen; the league is forgotten then too.
TEST_F(HomeScreen, AFightCardJumpEntersARunningCardAndShowsTheResultsOfOneThatIsOver) {
    const struct {
        const char* name;
        bool over;
    } cases[] = {{"over", true}, {"running", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignTesting::TableTexts texts = OneLeague();
        texts.leagues = R"([{"ID": "A", "QuestLine": "Main"},
                            {"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true,
                             "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"}])";
        if (!c.over) {
            texts.quests[0] = R"([{"QuestID": "A1", "a0": "A", "o": 1}, {"QuestID": "A2", "a0": "A", "o": 2},
                                  {"QuestID": "F1", "a0": "FCL", "o": 1}])";
        }
        tables.reset();
        tables = std::make_unique<CampaignTesting::Tables>(texts, Engine::DateTime(2026, 1, 7, 12, 0, 0));
        BotConstructionDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Load(std::optional<std::string>(
            R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])"));
        FightCardTiersDataManager::Instance().Unload();
        FightCardTiersDataManager::Instance().Load(std::optional<std::string>(
            R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999,
                 "RewardTable_1": "SoftCurrency:10"}])"));
        FightCardDataManager::Instance().Unload();
        FightCardDataManager::Instance().Load(std::optional<std::string>(
            R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT"}])"));
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<Orv::GameFeatures::FightCardFeature>());
        Orv::GameFeatures::FightCardFeature::Instance()->Manager = std::make_unique<FightCardManager>();
        ASSERT_EQ(Orv::GameFeatures::FightCardFeature::Instance()->Manager->GetCurrentFightCards(true).size(),
                  1u);
        LeagueData* league = LeagueDataManager::Instance().GetData("FCL", true);
        ASSERT_TRUE(league && league->IsFightCard);
        ASSERT_EQ(league->Quests.empty(), c.over) << "no match left to play when over";
        // The mode select shows the cards' tiles with their gate on.
        GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
        segmentation.IsReady = true;
        segmentation.FeatureGates = {"fightcard"};
        FeatureGateDataManager::Instance().Unload();
        FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "chatV2", "a": false, "f": false}])"));
        manager->QueuePopToScreen<MainMenuStackRoot>();
        notices->que.clear();
        notices->active = false;
        Settle();
        Frames(60);
        journey.clear();
        Engine::LogCapture log;
        links->JumpToFightCardReward(league, -1, -1);
        links->StartDeepLinkJump(false);
        ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 1200));
        Settle();
        EXPECT_TRUE(Told("screen push frontEnd_battle_pve")) << "the card's tiles are on the mode select";
        EXPECT_EQ(Told("deeplink fightcard FCL over"), c.over);
        EXPECT_EQ(Told("screen push frontEnd_fight_card_prejoin_hub"), !c.over)
            << "only a running card is entered";
        EXPECT_EQ(log.Contains("VRN : MapCylinderStackController is removed. Need to refactor"), !c.over);
        EXPECT_EQ(links->mLeagueToOpen, nullptr);
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        manager->QueuePopToScreen<MainMenuStackRoot>();
        Settle();
        Engine::Object::DestroyImmediate(features->gameObject());
        FightCardDataManager::Instance().Unload();
        FightCardTiersDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Unload();
        segmentation.FeatureGates.clear();
        segmentation.ResetIsReady();
        FeatureGateDataManager::Instance().Unload();
    }
}

// A book link walks to the campaign screen its book's quest line belongs to: the circuit select for
// a main-line book, the play hub's events for any other; a book nobody knows opens the play hub.
// The book's routine waits for its panel without a limit of its own: the campaign list shows no
// panel for the main line and the bare play hub here has no events tab, so those walks are ended
// by the time-out, which gives the input back.
TEST_F(HomeScreen, ABookLinkWalksToTheScreenOfItsQuestLine) {
    RegisterScreen<Probe<9>>(PlayHubController::PREFAB_NAME);
    CampaignTesting::TableTexts texts = OneLeague();
    texts.leagues = R"([{"ID": "A", "QuestLine": "Main"}, {"ID": "E", "QuestLine": "Event"}])";
    tables.reset();
    tables = std::make_unique<CampaignTesting::Tables>(texts, Engine::DateTime(2026, 1, 10, 12, 0, 0));
    notices->que.clear();
    notices->active = false;
    const struct {
        const char* book;
        const char* walk;
        bool kept; // the book's routine runs
        const char* end;
    } cases[] = {{"A", "deeplink walk PVECircuitSelect", true, "deeplink timeout"},
                 {"E", "deeplink walk PVECircuitSelect_Missions", true, "deeplink timeout"},
                 {"Nowhere", "deeplink walk FightModal", false, "deeplink end"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book);
        manager->QueuePopToScreen<MainMenuStackRoot>();
        Settle();
        Frames(60);
        journey.clear();
        links->ClearParameters();
        ASSERT_EQ(links->ApplyTargetWord("book", std::string("/") + c.book), ReturnLocation::PVEBook);
        Flow().SetDeepLinkJumpLocation(ReturnLocation::PVEBook);
        links->StartDeepLinkJump(false);
        EXPECT_TRUE(Told(c.walk));
        ASSERT_TRUE(world.StepUntil([&] { return Told(c.end); }, 1500));
        EXPECT_EQ(Told(std::string("deeplink target OpenPvEBook ") + c.book), c.kept);
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        EXPECT_FALSE(links->JumpActive);
    }
}

// A walk a tutorial step starts holds that step's input lock: one count is let go before the
// screens' waits, so the walk reaches its place instead of timing out.
TEST_F(HomeScreen, AWalkDuringATutorialStepLetsOneInputLockGo) {
    RegisterScreen<Probe<9>>(PlayHubController::PREFAB_NAME);
    notices->que.clear();
    notices->active = false;
    Settle();
    Frames(60);
    TutorialController::sAnyTutorialActive = true;
    InputLock::Lock(); // the step's own
    journey.clear();
    Flow().SetDeepLinkJumpLocation(ReturnLocation::FightMenu);
    links->StartDeepLinkJump(false);
    ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end") || Told("deeplink timeout"); }, 1200));
    TutorialController::sAnyTutorialActive = false;
    Settle();
    EXPECT_TRUE(Told("deeplink end"));
    ASSERT_TRUE(manager->TopScreen());
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, PlayHubController::PREFAB_NAME);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// The play hub has no way to a league: a walk to it with a league says so and forgets the league,
// so no league screen opens over the hub.
TEST_F(HomeScreen, AWalkToThePlayHubWithALeagueSaysSoAndForgetsIt) {
    RegisterScreen<Probe<9>>(PlayHubController::PREFAB_NAME);
    notices->que.clear();
    notices->active = false;
    Settle();
    Frames(60);
    links->SetLeagueToOpen("A");
    ASSERT_TRUE(links->mLeagueToOpen);
    journey.clear();
    Engine::LogCapture log;
    links->StartMenuTransition(MenuType::FightModal, false);
    ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 1200));
    Settle();
    EXPECT_TRUE(log.Contains("need to implement deeplink to league: A"));
    EXPECT_FALSE(Told("deeplink target OpenPvEQuestSequence A"));
    ASSERT_TRUE(manager->TopScreen());
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, PlayHubController::PREFAB_NAME);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// The places opened from the home: a popup on top is closed before the place opens; a place with
// nothing to show ends with its log. Each frees the input it held.
TEST_F(HomeScreen, ThePlacesOpenedFromTheHomeCloseThePopupFirst) {
    RegisterScreen<PopupProbe>("test_popup");
    auto& factions = AllianceManager::Instance();
    factions.PlayerAlliance = std::make_shared<AllianceData>("Mine", "MN", 3);
    factions.PlayerAlliance->ID = "F1";
    const auto other = std::make_shared<AllianceData>("Others", "OT", 5);
    other->ID = "F2";
    const struct {
        const char* name;
        std::function<void()> prepare;
        const char* start;
        const char* top; // the screen on top at the end
    } cases[] = {
        {"settings", [&] { Flow().SetDeepLinkJumpLocation(ReturnLocation::Setting); },
         "deeplink start Setting", MoreMenuController::PREFAB_NAME},
        {"another faction", [&] { links->JumpToFactionDetails(other); }, "deeplink start FactionDetails",
         FactionDetailsController::PREFAB_NAME},
        // Without a league the walk stops on the mode select, where the cards have their tiles.
        {"no fight card", [&] { Flow().SetDeepLinkJumpLocation(ReturnLocation::FightCard); },
         "deeplink start FightCard", ModeSelectPVEController::kShortName},
        // The home's own menu, walked by its bottom-menu panel.
        {"a league", [&] { links->JumpToPvELeague("A", "", 0, false, nullptr); }, "deeplink start MainMenu",
         ModeSelectPVEController::kShortName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->QueuePopToScreen<MainMenuStackRoot>();
        Settle();
        Frames(60);
        ASSERT_TRUE(manager->TopScreen());
        ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, MainMenuStackRoot::kShortName);
        Push("test_popup");
        journey.clear();
        c.prepare();
        links->StartDeepLinkJump(false);
        ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 1200));
        Settle();
        EXPECT_TRUE(Told(c.start));
        ASSERT_TRUE(manager->TopScreen());
        EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, c.top);
        EXPECT_EQ(manager->TryGetScreen<PopupProbe>(), nullptr);
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        EXPECT_FALSE(links->JumpActive);
        if (auto* details = dynamic_cast<FactionDetailsController*>(manager->TopScreen())) {
            EXPECT_EQ(details->Data, other) << "the details show the faction of the jump";
        }
    }
    factions.PlayerAlliance = std::make_shared<AllianceData>();
}

TEST_F(HomeScreen, TheFactionHelpButtonTakesAMemberToTheFactionMenuAndTellsOthersWhyNot) {
    auto& factions = AllianceManager::Instance();
    auto named = std::make_shared<AllianceData>("Mine", "MN", 3);
    named->ID = "F1";
    const struct {
        const char* name;
        int rank; // the faction menu opens at rank 2
        bool member, tutorial;
        int notices;      // locked notices shown
        const char* line; // the journey line the tap leaves; "" for none of popups and jumps
        bool walks;       // the walk to the faction menu starts
    } cases[] = {
        {"locked", 1, true, false, 1, "", false},
        {"during a tutorial", 2, true, true, 0, "", false},
        {"a member", 2, true, false, 0, "deeplink start AllianceHelp", true},
        {"without a faction", 2, false, false, 0, "popup \"Join a faction\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRanks::Set(*player->SaveData.PlayerData, c.rank);
        factions.PlayerAlliance = c.member ? named : std::make_shared<AllianceData>();
        TutorialController::sAnyTutorialActive = c.tutorial;
        const int noticesBefore = bottom->lockedNoticeCount();
        links->jumpLog.clear();
        journey.clear();
        home->OnClickAllianceHelp();
        TutorialController::sAnyTutorialActive = false;
        Frames(2);
        EXPECT_EQ(bottom->lockedNoticeCount() - noticesBefore, c.notices);
        const auto told = std::count_if(journey.begin(), journey.end(), [](const std::string& line) {
            return line.starts_with("popup ") || line.starts_with("deeplink start");
        });
        if (*c.line) {
            EXPECT_TRUE(Told(c.line));
            EXPECT_EQ(told, 1);
        } else {
            EXPECT_EQ(told, 0);
        }
        EXPECT_EQ(std::count(links->jumpLog.begin(), links->jumpLog.end(), "walk Alliance"), c.walks ? 1 : 0)
            << "no shade on the way";
        manager->QueuePopToScreen<MainMenuStackRoot>();
        Settle();
        Frames(60);
    }
    factions.PlayerAlliance = std::make_shared<AllianceData>();
}

// The home's carousel loops through its scroller, which follows the carousel's own scroll view
// and strip.
TEST_F(HomeScreen, TheCarouselLoopsThroughItsScroller) {
    auto* carousel = HomeEventCarousel::Instance();
    ASSERT_TRUE(carousel);
    ScrollLoopController* looping = carousel->ScrollLoopHandler.Get();
    ASSERT_TRUE(looping);
    EXPECT_EQ(looping->_mScrollRect, carousel->mScrollRect);
    EXPECT_TRUE(looping->_mScrollRect->horizontal) << "it loops sideways";
    EXPECT_EQ(looping->_mContent, carousel->mScrollRectTransform);
}

// An offers refresh (or changed contract proposals) makes the home's link columns again from the
// table, makes the fixed link read its row again and has the carousel built anew.
TEST_F(HomeScreen, AnOffersRefreshRemakesTheSideLinksAndTheCarousel) {
    ASSERT_EQ(home->sidebarLinkColumns.size(), 2u);
    SidebarLinksColumn& links = *home->sidebarLinkColumns[0];
    const std::size_t before = links.buttons.size();
    TableRows::Reload(SidebarLinkDataManager::Instance(), R"([
        {"ID": "Road", "Type": "NonOffer", "LinkUri": "dat.action.road", "Schedules": [["01/01/2026 00:00:00", "02/01/2026 00:00:00"]]},
        {"ID": "Later", "Type": "NonOffer", "LinkUri": "dat.action.road", "Schedules": [["03/01/2026 00:00:00", "04/01/2026 00:00:00"]]}])");
    auto* carousel = HomeEventCarousel::Instance();
    ASSERT_TRUE(carousel);
    carousel->mAdvertisementPopulated = true;
    carousel->mEventCarouselGrabBagState = HomeEventCarousel::EventCarouselLoadState::Loaded;
    home->sidebarLinkButton->isDataSet = true;

    home->UpdateOffers(false);
    ASSERT_EQ(links.buttons.size(), before + 1) << "only the link whose window is open";
    EXPECT_EQ(links.buttons.back()->data->ID(), "Road");
    EXPECT_FALSE(home->sidebarLinkButton->isDataSet);
    EXPECT_FALSE(carousel->mAdvertisementPopulated);
    EXPECT_EQ(carousel->mEventCarouselGrabBagState, HomeEventCarousel::EventCarouselLoadState::Uninitialized);
    SidebarLinkDataManager::Instance().Unload();
}

// The side columns hide and show with every change of focus; a visit to another screen must not
// make the offers again: the offer whose turn it is stays in front with its advert timer, and
// the rotation goes on from there.
TEST_F(HomeScreen, LeavingTheHomeAndComingBackKeepsTheOffersRotation) {
    TableRows::Reload(SidebarLinkDataManager::Instance(), R"([
        {"ID": "OfferA", "Type": "Offer", "LinkUri": "dat.action.store", "Locations": ["Home2"], "Duration": 30,
         "Schedules": [["01/01/2026 00:00:00", "02/01/2026 00:00:00"]]},
        {"ID": "OfferB", "Type": "Offer", "LinkUri": "dat.action.store", "Locations": ["Home2"], "Duration": 30,
         "Schedules": [["01/02/2026 00:00:00", "02/01/2026 00:00:00"]]}])");
    home->UpdateOffers(false);
    ASSERT_EQ(home->sidebarLinkColumns.size(), 2u);
    SidebarLinksColumn& offers = *home->sidebarLinkColumns[1];
    ASSERT_EQ(offers.type, SidebarLinkType::Offer);
    const auto front = [&]() -> std::string {
        for (const auto& b : offers.buttons) {
            if (b && b->isButtonShown && b->data) {
                return b->data->ID();
            }
        }
        return "";
    };
    const Engine::DateTime start = tables->Now();
    Frames(5);
    ASSERT_EQ(front(), "OfferA") << "the earlier start comes first";
    // OfferA's 30 s run out: OfferB takes the place.
    tables->SetNow(start.AddSeconds(31));
    Frames(5);
    ASSERT_EQ(front(), "OfferB");
    SidebarLinkButton* shown = offers.buttons.front().Get();
    const std::optional<Engine::DateTime> timerEnd = shown->advertTimerEnd;
    ASSERT_TRUE(timerEnd);

    Push(PreRaceController::kShortName);
    ASSERT_FALSE(home->sideButtonsRoot->activeSelf()) << "the columns hide with the home's focus";
    Close();
    ASSERT_TRUE(home->sideButtonsRoot->activeSelf());
    Frames(5);
    EXPECT_EQ(front(), "OfferB") << "the rotation did not start again";
    ASSERT_FALSE(offers.buttons.empty());
    EXPECT_EQ(offers.buttons.front().Get(), shown) << "the same button, not a new one";
    EXPECT_EQ(shown->advertTimerEnd, timerEnd) << "its advert timer went on";
    // Only an offers refresh makes them again, from the first.
    home->UpdateOffers(false);
    Frames(5);
    EXPECT_EQ(front(), "OfferA");
    SidebarLinkDataManager::Instance().Unload();
}

} // namespace
} // namespace MenusTest