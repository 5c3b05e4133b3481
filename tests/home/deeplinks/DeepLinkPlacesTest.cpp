// The places a link opens over the code-built front end: each walks back to the home one screen
// at a time ("deeplink back <screen>"), opens its place's screen and ends, with no input lock, no
// running jump and no dark panel left; the target routines run when their parameters ask; and the
// chat's player menu opens the profile or the faction, or tells the faction menu is locked.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/screens/ModeSelectPVEController.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "city/views/CityView.h"
#include "core/MainThread.h"
#include "core/SceneFlowManager.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/util/Log.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/feud/FactionFeudManager.h"
#include "home/MenusFixture.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "navigation/MainMenuStackRoot.h"
#include "navigation/redirects/Redirect.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/economy/QFResourceData.h"
#include "social/ChatEntryInfo.h"
#include "social/ChatScreen.h"
#include "store/offers/OffersDataManager.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIPrefabs.h"

namespace MenusTest {
namespace {

using L = OrvCore::SceneFlowManager::ReturnLocation;

class DeepLinkPlaces : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        links = Engine::GameObject::Create("DeepLinks", root->transform())->AddComponent<DeepLinkManager>();
        for (const char* name : {"frontEnd_mission_main", "frontEnd_inventory_grid", "frontEnd_playHub",
                                 "frontEnd_rbe_event_list"}) {
            RegisterScreen<Probe<3>>(name);
        }
        // The city the missions button sits on.
        Engine::GameObject::Create("City", root->transform())->AddComponent<CityView>();
        // Two screens of their own classes to walk back over.
        RegisterScreen<Probe<4>>("test_a");
        RegisterScreen<Probe<5>>("test_b");
        Flow().ClearDeepLinkLocation();
        TutorialController::sFTUEComplete = true;
        BuildFrontEnd();
    }
    void TearDown() override {
        TutorialController::sFTUEComplete.reset();
        MenusFixture::TearDown();
    }
    static OrvCore::SceneFlowManager& Flow() { return *OrvCore::SceneFlowManager::Instance(); }
    std::size_t Count(const std::string& prefix) const {
        return std::size_t(std::count_if(journey.begin(), journey.end(),
                                         [&](const std::string& line) { return line.starts_with(prefix); }));
    }
    bool Told(const std::string& line) const { return std::find(journey.begin(), journey.end(), line) != journey.end(); }
    std::string Top() const { return manager->TopScreen() ? manager->TopScreen()->m_PrefabShortName : ""; }
    void Home() {
        manager->QueuePopToScreen<MainMenuStackRoot>();
        Settle();
        Frames(60);
    }
    // Starts the jump to the location and steps until its walk has ended.
    void Jump(L location, const std::function<void()>& parameters = {}) {
        journey.clear();
        Flow().SetDeepLinkJumpLocation(location);
        if (parameters) {
            parameters();
        }
        links->StartDeepLinkJump(false);
        ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 3000)) << DeepLinkManager::LocationName(location);
        Settle();
        Frames(10);
    }
    void ExpectNothingHeld() {
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        EXPECT_FALSE(links->JumpActive);
        EXPECT_FALSE(links->IsWalkRunning());
        EXPECT_EQ(Count("deeplink timeout"), 0u);
    }

    DeepLinkManager* links = nullptr;
};

// Every place with a screen of its own ends on that screen, from the home and from two screens
// above it. The places reached from the home walk back over each screen above it first, the top
// one first; the gacha hub, the roster hub and the faction screens open over whatever is shown,
// and when their screen is on top already nothing is pushed.
TEST_F(DeepLinkPlaces, EachPlaceOpensItsScreenFromTheHomeOrOverTheTop) {
    Rank() = 2; // the faction menu is open
    const struct {
        L location;
        const char* top; // the screen on top at the end
        bool overTop;
    } cases[] = {
        {L::Missions, "frontEnd_mission_main", false},   {L::Inventory, "frontEnd_inventory_grid", false},
        {L::FightMenu, "frontEnd_playHub", false},       {L::PVEMissions, "frontEnd_playHub", false},
        {L::RBE, "frontEnd_rbe_event_list", false},      {L::Setting, "frontEnd_more_menu", false},
        {L::GachaMain, "frontEnd_gacha_main", true},     {L::Roster, "frontEnd_roster_hub", true},
        {L::RosterWeapons, "frontEnd_roster_hub", true}, {L::Alliance, "frontEnd_allianceNoAlliance", true},
    };
    for (const auto& c : cases) {
        for (int depth = 0; depth <= 2; ++depth) {
            SCOPED_TRACE(std::string(DeepLinkManager::LocationName(c.location)) + " from depth " +
                         std::to_string(depth));
            Home();
            ASSERT_EQ(Top(), UIManager::kMainMenuRoot);
            if (depth >= 1) {
                Push("test_a");
            }
            if (depth >= 2) {
                Push("test_b");
            }
            Jump(c.location);
            EXPECT_EQ(Count("deeplink back "), c.overTop ? 0u : std::size_t(depth));
            if (depth == 2 && !c.overTop) {
                const auto b = std::find(journey.begin(), journey.end(), "deeplink back test_b");
                const auto a = std::find(journey.begin(), journey.end(), "deeplink back test_a");
                EXPECT_LT(b, a) << "the top screen goes first";
            }
            if (c.overTop) {
                EXPECT_EQ(manager->GetScreen("test_b") != nullptr, depth >= 2) << "the screens under it stay";
                EXPECT_EQ(manager->GetScreen("test_a") != nullptr, depth >= 1);
            }
            EXPECT_EQ(Top(), c.top);
            EXPECT_EQ(Count("deeplink end"), 1u);
            ExpectNothingHeld();
        }
        if (c.overTop) {
            SCOPED_TRACE(std::string(DeepLinkManager::LocationName(c.location)) + " on top already");
            Jump(c.location);
            EXPECT_EQ(Count(std::string("screen push ")), 0u) << "nothing is pushed";
            EXPECT_EQ(Top(), c.top);
            ExpectNothingHeld();
        }
    }
}

// The words of a link, with and without their parameters, to the screen their walk ends on and
// the target routine their parameter runs; the social connect has no screen and stays home.
TEST_F(DeepLinkPlaces, EachWordEndsOnItsScreenAndRunsItsRoutine) {
    const struct {
        const char* word;
        const char* path;
        const char* top;
        const char* routine; // the "deeplink target" line; empty for none
    } cases[] = {
        {"missions", "", "frontEnd_mission_main", ""}, {"inventory", "", "frontEnd_inventory_grid", ""},
        {"fight", "", "frontEnd_playHub", ""},         {"pvedaily", "", "frontEnd_playHub", ""},
        {"mission", "", "frontEnd_playHub", ""},       {"book", "", "frontEnd_playHub", ""},
        {"book", "/NoBook", "frontEnd_playHub", ""},   {"rbe", "", "frontEnd_rbe_event_list", ""},
        {"settings", "", "frontEnd_more_menu", ""},    {"connect", "", "frontEnd_main_menu_root", ""},
        {"inbox", "", "frontEnd_mail_main", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + c.path);
        Home();
        links->ClearParameters();
        const L location = links->ApplyTargetWord(c.word, c.path);
        ASSERT_NE(location, L::NotSet);
        journey.clear();
        Flow().SetDeepLinkJumpLocation(location);
        links->StartDeepLinkJump(false);
        ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 3000));
        Settle();
        Frames(10);
        EXPECT_EQ(Top(), c.top);
        EXPECT_EQ(Count("deeplink target "), std::string(c.routine).empty() ? 0u : 1u);
        if (*c.routine) {
            EXPECT_TRUE(Told(c.routine));
        }
        ExpectNothingHeld();
    }
}

// A link the game builds itself is taken in as an outside link: read on the next frame and walked;
// a link with a word nobody knows, or without a word, is dropped with its line.
TEST_F(DeepLinkPlaces, AGameBuiltLinkWalksAsAnOutsideLinkDoes) {
    Engine::GameObject::Create("Tutorial", root->transform())->AddComponent<TutorialController>();
    const auto scene = std::exchange(Flow().mCurrentScene, OrvCore::SceneFlowManager::Scene::FrontEnd);
    Home();
    links->hostToLoad.reset();
    journey.clear();
    DeepLinkManager::HandleOnDeepLinkRequested("quillfen://dat.action.inbox", false);
    EXPECT_EQ(Count("deeplink start"), 0u) << "read on the next frame";
    // Kept as an outside link is, then read as the front end reads it.
    ASSERT_EQ(links->hostToLoad, std::optional<std::string>("dat.action.inbox"));
    links->StartHost(*std::exchange(links->hostToLoad, std::nullopt), links->mLocalPath);
    ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 3000));
    Settle();
    Frames(10);
    EXPECT_TRUE(Told("deeplink start Inbox"));
    EXPECT_TRUE(Told("deeplink walk Mailbox"));
    EXPECT_EQ(Top(), "frontEnd_mail_main");
    EXPECT_EQ(Count("redirect "), 0u);
    ExpectNothingHeld();

    const struct {
        const char* link;
        const char* line;
    } dropped[] = {{"quillfen://dat.action.nowhere", "deeplink dropped unknown"},
                   {"quillfen://dat.action", "deeplink dropped empty"},
                   {"quillfen://", "deeplink dropped empty"}};
    for (const auto& d : dropped) {
        SCOPED_TRACE(d.link);
        Home();
        journey.clear();
        DeepLinkManager::HandleOnDeepLinkRequested(d.link, true);
        if (links->hostToLoad) {
            links->StartHost(*std::exchange(links->hostToLoad, std::nullopt), links->mLocalPath);
        }
        Frames(30);
        EXPECT_EQ(Count(d.line), 1u);
        EXPECT_EQ(Count("deeplink start"), 0u);
        ExpectNothingHeld();
    }
    Flow().mCurrentScene = scene;
}

// Every location of a jump opens its menu through the walk, which names the menu it walks to; the
// part cache's menu, reached from a building too, is the roster hub on its parts tab.
TEST_F(DeepLinkPlaces, AJumpWalksToTheMenuOfItsLocation) {
    RegisterScreen<Probe<7>>("frontEnd_roster_hub");
    const struct {
        L location;
        const char* walk;
    } cases[] = {{L::Inventory, "deeplink walk Inventory"}, {L::Missions, "deeplink walk Missions"},
                 {L::Setting, "deeplink walk More"},       {L::Inbox, "deeplink walk Mailbox"},
                 {L::RosterWeapons, "deeplink walk Roster_Weapons"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(DeepLinkManager::LocationName(c.location));
        Home();
        Jump(c.location);
        EXPECT_TRUE(Told(c.walk));
        EXPECT_EQ(Count("deeplink start "), 1u);
        ExpectNothingHeld();
    }
    Home();
    journey.clear();
    {
        Engine::LogCapture log;
        links->StartMenuTransition(MenuType::Roster_Weapons, false);
        ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 3000));
        EXPECT_FALSE(log.Contains("TVW")) << "the menu has its route";
    }
    Settle();
    Frames(10);
    EXPECT_EQ(Top(), "frontEnd_roster_hub");
    ExpectNothingHeld();

    // A menu no route reaches says so, and the walk still ends with the input free.
    Home();
    journey.clear();
    {
        Engine::LogCapture log;
        links->StartMenuTransition(MenuType::Chat, false);
        ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 3000));
        EXPECT_TRUE(log.Contains("TVW: DeepLink MenuType: Chat"));
    }
    ExpectNothingHeld();
}

// A link that names no place still opens the place the game left pending.
TEST_F(DeepLinkPlaces, ALinkNamingNoPlaceStillOpensThePendingOne) {
    Home();
    journey.clear();
    Flow().SetDeepLinkJumpLocation(L::Missions);
    links->StartHost("dat.action", "");
    ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 3000));
    Settle();
    Frames(10);
    EXPECT_EQ(Top(), "frontEnd_mission_main");
    EXPECT_EQ(Flow().GetDeepLinkJumpLocation(), L::NotSet);
    ExpectNothingHeld();

    // With nothing pending the link opens nothing.
    Home();
    journey.clear();
    links->StartHost("dat.action.nowhere", "");
    Frames(30);
    EXPECT_EQ(Top(), UIManager::kMainMenuRoot);
    EXPECT_EQ(Count("deeplink start"), 0u);
}

// The store-page words open the platform's page once, at once and over whatever is shown, with
// no walk; the event ids a place carries run their routines; a book nobody knows opens the play
// hub without its routine.
TEST_F(DeepLinkPlaces, TheTargetRoutinesRunWhenTheirParametersAsk) {
    for (const char* word : {"appstore", "googleplay"}) {
        SCOPED_TRACE(word);
        Engine::Application::openedURLs().clear();
        Home();
        Push("test_a");
        journey.clear();
        links->StartHost(std::string("dat.action.") + word, "");
        EXPECT_EQ(Count("deeplink open store google"), 1u);
        ASSERT_EQ(Engine::Application::openedURLs().size(), 1u);
        EXPECT_TRUE(Engine::Application::openedURLs()[0].starts_with("https://"));
        Frames(30);
        EXPECT_EQ(Count("deeplink start"), 0u);
        EXPECT_EQ(Count("deeplink back "), 0u);
        EXPECT_EQ(Top(), "test_a") << "the screen shown stays";
        ExpectNothingHeld();
    }

    // An event whose tile never shows holds the walk on the event list until the time-out, which
    // gives back the routine's input lock.
    Home();
    journey.clear();
    Flow().SetDeepLinkJumpLocation(L::RBE);
    links->mRBEEvent = "RBE_Missing";
    links->StartDeepLinkJump(false);
    world.StepSeconds(5.0f);
    EXPECT_TRUE(Told("deeplink target OpenRBEEventTileSequence RBE_Missing"));
    EXPECT_EQ(Top(), "frontEnd_rbe_event_list");
    EXPECT_TRUE(links->JumpActive) << "still waiting for the tile";
    EXPECT_TRUE(InputLock::IsLocked());
    world.StepSeconds(DeepLinkManager::DEEPLINK_TIMEOUT_TIME);
    EXPECT_TRUE(Told("deeplink timeout"));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(links->JumpActive);
    EXPECT_FALSE(links->IsWalkRunning());
    links->ClearParameters(); // as the next link does: a time-out leaves them

    Home();
    Jump(L::PVEBook, [&] { links->mPVEParamBook = "NoSuchBook"; });
    EXPECT_FALSE(Told("deeplink target OpenPvEBook NoSuchBook"));
    EXPECT_TRUE(Told("deeplink walk FightModal"));
    EXPECT_EQ(Top(), "frontEnd_playHub");
    ExpectNothingHeld();

    // The parameters go with the walk.
    EXPECT_TRUE(links->mRBEEvent.empty());
    EXPECT_TRUE(links->mPVEParamBook.empty());
}

// A roster link with a character id opens the roster hub's list, then that owned character's
// superstar screen, whether the list shows its card or not; a character the player does not own
// opens its recruit screen when the player holds its poster, and otherwise leaves the list as it
// is.
TEST_F(DeepLinkPlaces, ARosterLinkOpensAnOwnedCharacterOnly) {
    RegisterScreen<Probe<8>>(RosterInventoryController::kSuperstarHubName);
    Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_9", "a0": "!!SS_NAME_4"}])");
    Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_9", "a0": "1", "e8": "SSGroup_9"}])");
    Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_9", "WrestlerToUnlock": "Character_9"}])");
    QFResourceData& resources = player->SaveData.ResourceData;
    resources.Posters = {{PosterDataManager::Instance().GetData("Poster_9", true), 1}};
    ASSERT_TRUE(resources.GetPosterDataByGroupId("SSGroup_9")) << "the poster recruits the character";
    auto owned = CharacterItem::Create();
    owned->ID = "Character_1";
    resources.AddWrestlerLocal(owned, nullptr);
    const struct {
        const char* id;
        const char* top;
    } cases[] = {{"Character_1", RosterInventoryController::kSuperstarHubName},
                 {"Character_9", "frontEnd_activatePromote"},
                 {"Character_8", RosterHubController::kShortName}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Home();
        Jump(L::Roster, [&] { links->mRosterCharacterID = c.id; });
        EXPECT_TRUE(Told(std::string("deeplink target OpenRosterCharacterHub ") + c.id));
        EXPECT_EQ(Top(), c.top);
        EXPECT_EQ(Count("screen push frontEnd_activatePromote"),
                  std::string(c.top) == "frontEnd_activatePromote" ? 1u : 0u);
        if (manager->TopScreen() &&
            manager->TopScreen()->m_PrefabShortName == RosterInventoryController::kSuperstarHubName) {
            ASSERT_TRUE(manager->TopScreen()->InfoParam);
            EXPECT_EQ(manager->TopScreen()->InfoParam->Get<std::shared_ptr<CharacterItem>>("wrestler"),
                      owned);
        }
        ExpectNothingHeld();
    }
    resources.Posters.clear();
    PosterDataManager::Instance().Unload();
    CharacterDataManager::Instance().Unload();
    SSGroupDataManager::Instance().Unload();
}

// A link while the chat window is open closes the chat first, then walks on to its place.
TEST_F(DeepLinkPlaces, TheChatWindowClosesBeforeTheWalk) {
    RegisterScreen<Probe<6>>("frontEnd_chat");
    Home();
    Push("frontEnd_chat");
    ASSERT_EQ(Top(), "frontEnd_chat");
    Jump(L::Inventory);
    EXPECT_EQ(Count("deeplink back frontEnd_chat"), 1u);
    EXPECT_EQ(Top(), "frontEnd_inventory_grid");
    ExpectNothingHeld();
}

// A link while a walk runs is dropped; the walk under way still ends where it was going.
TEST_F(DeepLinkPlaces, ASecondJumpWhileAWalkRunsIsIgnored) {
    Home();
    journey.clear();
    Flow().SetDeepLinkJumpLocation(L::Missions);
    links->StartDeepLinkJump(false);
    Flow().SetDeepLinkJumpLocation(L::Inventory);
    links->StartDeepLinkJump(false);
    ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 3000));
    Settle();
    Frames(10);
    EXPECT_EQ(Count("deeplink start"), 1u);
    EXPECT_EQ(Top(), "frontEnd_mission_main");
    ExpectNothingHeld();
}

// A link read while a walk runs is dropped before it touches the parameters: the roster walk
// under way still opens the character it was asked for.
TEST_F(DeepLinkPlaces, ALinkDuringAWalkLeavesTheWalksTargetAlone) {
    RegisterScreen<Probe<8>>(RosterInventoryController::kSuperstarHubName);
    auto owned = CharacterItem::Create();
    owned->ID = "Character_1";
    player->SaveData.ResourceData.AddWrestlerLocal(owned, nullptr);
    Home();
    journey.clear();
    links->StartHost("dat.action.roster", "/Character_1");
    ASSERT_TRUE(links->IsWalkRunning());
    Frames(1);
    for (const char* host : {"dat.action.gacha", "dat.action.nowhere"}) {
        links->StartHost(host, "/GachaEvents_9");
        EXPECT_EQ(links->mRosterCharacterID, "Character_1") << host;
        EXPECT_TRUE(links->mGachaParam.empty()) << host;
    }
    EXPECT_EQ(Count("deeplink dropped busy"), 2u);
    ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 3000));
    Settle();
    Frames(10);
    EXPECT_TRUE(Told("deeplink target OpenRosterCharacterHub Character_1"));
    EXPECT_EQ(Top(), RosterInventoryController::kSuperstarHubName);
    EXPECT_EQ(Count("deeplink start"), 1u);
    ExpectNothingHeld();
}

// A jump to a location with nothing to open starts no walk and does not count as a running jump,
// not even for a frame: the notices and tutorial triggers that hold back for a jump are not kept.
TEST_F(DeepLinkPlaces, AJumpToALocationWithNothingToOpenHoldsNothingBack) {
    Home();
    for (const L location : {L::NotSet, L::Map, L::SpecialQuests, L::Pvp, L::PvPGacha, L::PremiumGacha,
                             L::QuestGacha, L::EventGacha, L::PVPTournament, L::PVEMap, L::PVEPrep}) {
        SCOPED_TRACE(DeepLinkManager::LocationName(location));
        journey.clear();
        Flow().SetDeepLinkJumpLocation(location);
        links->StartDeepLinkJump(false);
        EXPECT_FALSE(links->JumpActive);
        EXPECT_EQ(Flow().GetDeepLinkJumpLocation(), L::NotSet);
        Frames(2);
        EXPECT_FALSE(links->JumpActive);
        EXPECT_EQ(Count("deeplink start"), 0u);
        EXPECT_EQ(Top(), UIManager::kMainMenuRoot);
        ExpectNothingHeld();
    }
}

// The missions button sits on the city: the missions walk waits for the city, then a second more,
// before it opens the missions screen. A front end without the city has none to wait for.
TEST_F(DeepLinkPlaces, TheMissionsWalkWaitsForTheCityThenASecond) {
    Engine::Object::DestroyImmediate(CityView::Instance()->gameObject());
    ASSERT_FALSE(CityView::HasInstance());
    GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
    segmentation.IsReady = true;
    FeatureGateDataManager::Instance().Unload();
    FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "chatV2", "a": false, "f": false}])"));
    for (const bool city : {true, false}) {
        SCOPED_TRACE(city ? "city on" : "city off");
        segmentation.FeatureGates = city ? std::vector<std::string>{"city"} : std::vector<std::string>{};
        Home();
        journey.clear();
        Flow().SetDeepLinkJumpLocation(L::Missions);
        links->StartDeepLinkJump(false);
        if (city) {
            world.StepSeconds(3.0f);
            EXPECT_FALSE(Told("screen push frontEnd_mission_main")) << "no city yet";
            EXPECT_TRUE(links->JumpActive);
            Engine::GameObject::Create("City", root->transform())->AddComponent<CityView>();
        }
        world.StepSeconds(0.9f);
        EXPECT_FALSE(Told("screen push frontEnd_mission_main")) << "a second passes first";
        ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 600));
        Settle();
        Frames(10);
        EXPECT_EQ(Top(), "frontEnd_mission_main");
        ExpectNothingHeld();
    }
    segmentation.FeatureGates.clear();
    segmentation.ResetIsReady();
    FeatureGateDataManager::Instance().Unload();
}

// The walk's start line names the walker and counts the objects that outlive the scenes.
TEST_F(DeepLinkPlaces, TheWalksStartLineCountsThePersistentObjects) {
    for (const char* name : {"KeepA", "KeepB"}) {
        Engine::GameObject::Create(name, root->transform())->tag = "Persistent";
    }
    const std::size_t persistent = Engine::GameObject::FindGameObjectsWithTag("Persistent").size();
    ASSERT_GE(persistent, 2u);
    Home();
    Engine::LogCapture log;
    Jump(L::Inventory);
    EXPECT_TRUE(log.Contains("--------------> MenuOpenSequence Start  [" +
                             std::to_string(links->GetInstanceID()) + "]  Persistent Count[" +
                             std::to_string(persistent) + "]"));
}

// A walk to a tournament screen without the tournament hub shown forgets the cached tournament
// entry and the player's tournament record, so that the hub fetches both anew.
TEST_F(DeepLinkPlaces, APVPWalkWithoutTheHubForgetsTheCachedTournament) {
    Home();
    OrvCore::KQMultiplayer::lastTournamentPlayerData = std::make_shared<QFTournamentPlayerData>();
    journey.clear();
    Flow().SetDeepLinkJumpLocation(L::PVPLeaderboard);
    links->StartDeepLinkJump(false);
    EXPECT_TRUE(world.StepUntil([] { return !OrvCore::KQMultiplayer::lastTournamentPlayerData; }, 600));
    world.StepUntil([&] { return Told("deeplink end") || Told("deeplink timeout"); },
                    int(DeepLinkManager::DEEPLINK_TIMEOUT_TIME * 70));
    EXPECT_FALSE(links->JumpActive);
    OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
}

// A step that holds the input while it waits for a screen still gives up after a second of quiet
// when the screen does not come: the racer link over the campaign ends long before the time-out.
TEST_F(DeepLinkPlaces, ARacerLinkWhoseCampaignScreenNeverComesEndsAtTheTimeOutWithNothingHeld) {
    auto racer = CharacterItem::Create();
    racer->ID = "Character_1";
    // The campaign screen cannot be built: its push never shows it, and the racer routine waits
    // for it while holding the input, so only the walk's time-out ends it.
    std::string& campaign = UIPrefabs::Paths[ModeSelectPVEController::kShortName];
    const std::string saved = std::exchange(campaign, "Test/no_such_screen");
    Home();
    journey.clear();
    links->JumpToRosterCharacterViaPVE(racer);
    links->StartDeepLinkJump(false);
    EXPECT_TRUE(world.StepUntil([&] { return Told("deeplink timeout"); }, 60 * 20));
    EXPECT_TRUE(Told("deeplink target OpenRosterCharacterFromPVE"));
    UIPrefabs::Paths[ModeSelectPVEController::kShortName] = saved;
    Settle();
    EXPECT_EQ(Count("deeplink timeout"), 1u);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(links->JumpActive);
    EXPECT_FALSE(links->IsWalkRunning());
}

// The player menu of a chat line: View opens the member's profile; Faction tells the faction menu
// is locked at rank 1 and opens the faction's details at rank 2.
TEST_F(DeepLinkPlaces, ThePlayerMenuOpensTheProfileOrTheFactionOrTellsItIsLocked) {
    ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
    auto faction = std::make_shared<AllianceData>("Others", "OT", 5);
    faction->ID = "F2";
    AllianceManager::Instance().OtherAlliances.push_back(faction);
    auto member = std::make_shared<AllianceUserData>("Birch", "U7", 1, 0, 0, 0, 0);
    member->AllianceID = "F2";
    AllianceManager::Instance().AddAllianceUserData(member);
    std::vector<OrvCore::NewButtonContext> shown;
    PlayerContextualMenu::showContext = [&](const std::vector<OrvCore::NewButtonContext>& buttons) { shown = buttons; };

    const struct {
        int rank;
        const char* line;
        bool jumps;
    } cases[] = {{1, "chat menu faction locked", false}, {2, "chat menu faction F2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Home();
        Rank() = c.rank;
        shown.clear();
        PlayerContextualMenu::Show("U7", "F2", {});
        ASSERT_EQ(shown.size(), 2u);
        for (const auto& button : shown) {
            EXPECT_FALSE(button.Title.starts_with("!!")) << button.Title;
        }
        journey.clear();
        shown[0].OnClickCallback();
        EXPECT_TRUE(Told("chat menu view U7"));
        Settle();
        Frames(30);
        Home();
        journey.clear();
        shown[1].OnClickCallback();
        EXPECT_TRUE(Told(c.line));
        if (c.jumps) {
            ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end"); }, 3000));
            EXPECT_TRUE(Told("deeplink start FactionDetails"));
        } else {
            Frames(30);
            EXPECT_EQ(Count("deeplink start"), 0u);
        }
        Settle();
        Frames(10);
        ExpectNothingHeld();
    }
    PlayerContextualMenu::showContext = nullptr;
    ChatEntryInfo::localPlayerId = nullptr;
    AllianceManager::Instance().OtherAlliances.clear();
}

// A link to the player's own faction opens the faction menu as its button does (the faction
// home, pushed only when not on top) and the details from the home's own button; the social
// connect has no screen and leaves the player where they are.
TEST_F(DeepLinkPlaces, TheOwnFactionsLinkOpensItsDetailsFromTheFactionHome) {
    Rank() = 2;
    auto own = std::make_shared<AllianceData>("Alpha Racers", "AR", 2);
    own->ID = "F1";
    AllianceManager::Instance().PlayerAlliance = own;
    for (const bool homeOnTop : {false, true}) {
        SCOPED_TRACE(homeOnTop ? "the faction home on top" : "from the home");
        Home();
        if (homeOnTop) {
            Push("frontEnd_allianceMain");
        }
        bottom->ActivatedMenu = MenuType::Main;
        Jump(L::MyFaction, [&] {
            links->JumpToFactionDetails(own);
            Flow().SetDeepLinkJumpLocation(L::MyFaction);
        });
        EXPECT_TRUE(Told("deeplink start MyFaction"));
        EXPECT_EQ(Count("screen push frontEnd_allianceMain"), homeOnTop ? 0u : 1u);
        EXPECT_EQ(Count("screen push frontEnd_allianceDetail"), 1u);
        EXPECT_EQ(Top(), "frontEnd_allianceDetail");
        if (!homeOnTop) {
            EXPECT_EQ(bottom->ActivatedMenu, MenuType::Alliance);
        }
        ExpectNothingHeld();
    }
    AllianceManager::Instance().PlayerAlliance = nullptr;

    Home();
    Push("test_a");
    Engine::LogCapture log;
    Jump(L::Connect);
    EXPECT_EQ(Top(), "test_a") << "nothing is walked back over, nothing opens";
    EXPECT_EQ(Count("screen push"), 0u);
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const Engine::LogCapture::Line& line) {
        return line.message == "TVW: DeepLink MenuType: Facebook_Connect";
    }));
    ExpectNothingHeld();
}

// A link to the feud asks for the feud's state with the feud hub as its road: the hub opens when
// the state arrives, from wherever the player is.
TEST_F(DeepLinkPlaces, TheFeudLinkAsksForTheFeudHubWithTheFeudsState) {
    Engine::GameObject::Create("Main", root->transform())->AddComponent<OrvCore::MainThread>();
    FactionFeudManager& feud = FactionFeudManager::Instance();
    feud.Clear();
    std::vector<int> sent;
    FactionFeudManager::Hooks().send = [&](int awaited, const std::string&) {
        sent.push_back(awaited);
        return true;
    };
    Home();
    std::vector<bool> reports;
    Redirect::CreateFromUri("quillfen://dat.action.factionwar")->Go([&](bool ok) { reports.push_back(ok); });
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(sent, std::vector<int>{int(OrvCore::KQMPMessageType::FF_GET_FEUD_STATE)});
    using Flag = FactionFeudManager::Flag;
    EXPECT_EQ(feud.unifiedUpdateCallbacks, std::deque<Flag>{Flag::Routing_FeudHub});
    Frames(30);
    EXPECT_EQ(Top(), "frontEnd_main_menu_root") << "no list in between";
    FactionFeudManager::Hooks().send = nullptr;
    feud.Clear();
}

// A carousel entry without a link of its own jumps by its kind: an offer to its product, a gacha
// only while it is a running limited-time one.
TEST_F(DeepLinkPlaces, ACarouselEntryWithoutALinkJumpsByItsKind) {
    Home();
    OffersData offer;
    offer.SetID("Offer_A");
    GachaEventStatus ended;
    ended.LimitedTimeGacha = true;
    const struct {
        const char* name;
        LimitedTimeEventItem item;
        std::vector<std::string> jumps;
    } cases[] = {
        {"offer", LimitedTimeEventItem(&offer), {"walk shaded Offer"}},
        {"gacha that is not running", LimitedTimeEventItem(ended), {}},
    };
    for (const auto& c : cases) {
        Flow().ClearDeepLinkLocation();
        links->jumpLog.clear();
        Engine::LogCapture log;
        LimitedTimeEventItem item = c.item;
        item.JumpToEvent();
        EXPECT_EQ(links->jumpLog, c.jumps) << c.name;
        EXPECT_FALSE(log.Contains("has no place")) << c.name;
    }
}

} // namespace
} // namespace MenusTest
