// The target routines that finish a walk inside a screen the walk reached: a fight card's rewards
// opened on the tier and match asked for over the card's lineup; the feud hub asked for from the
// faction home, and at the brawl its battle pressed; against the devserver, a PVP league reward or
// fame milestone centred in its list, and the racer's screen opened over the PVP hub a second
// after that hub is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "campaign/CampaignTesting.h"
#include "campaign/tables/LeagueDataManager.h"
#include "characters/CharacterItem.h"
#include "core/SceneFlowManager.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Json.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRankRewardsDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPScreens.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEEventListController.h"
#include "events/rbe/RBEManager.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionSearchController.h"
#include "factions/feud/FactionFeudBrawlTileScript.h"
#include "factions/feud/FactionFeudController.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudLayouts.h"
#include "factions/feud/FactionFeudLeaderboardController.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubController.h"
#include "game/ServerHooks.h"
#include "gear/boosts/MatchMode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "home/MenusFixture.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "navigation/MainMenuStackRoot.h"
#include "roster/CharacterSelectController.h"
#include "roster/racers/RacingCharacterItem.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/GameNoticeManager.h"
#include "support/TableRows.h"
#include "support/TestDevserver.h"
#include "teams/prematch/PreMatchController.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"

namespace MenusTest {
namespace {

using ReturnLocation = OrvCore::SceneFlowManager::ReturnLocation;

// A main-line league and a running fight card league with one match left to play.
CampaignTesting::TableTexts CardLeagues() {
    CampaignTesting::TableTexts t;
    t.leagues = R"([{"ID": "A", "QuestLine": "Main"},
                    {"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true,
                     "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"}])";
    t.quests[0] = R"([{"QuestID": "A1", "a0": "A", "o": 1}, {"QuestID": "F1", "a0": "FCL", "o": 1},
                      {"QuestID": "F2", "a0": "FCL", "o": 2}])";
    return t;
}

class DeepLinkTargets : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        tables =
            std::make_unique<CampaignTesting::Tables>(CardLeagues(), Engine::DateTime(2026, 1, 7, 12, 0, 0));
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        links = Engine::GameObject::Create("DeepLinks", root->transform())->AddComponent<DeepLinkManager>();
        notices = Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
        OrvCore::SceneFlowManager::Instance()->ClearReturnLocation();
        OrvCore::SceneFlowManager::Instance()->ClearDeepLinkLocation();
        MainMenuController::IsMainInitDone = false;
        TutorialController::sFTUEComplete = true;
        BuildFrontEnd();
        notices->que.clear();
        notices->active = false;
        Settle();
        Frames(60);
    }
    void TearDown() override {
        TutorialController::sFTUEComplete.reset();
        tables.reset();
        MenusFixture::TearDown();
    }
    bool Told(const std::string& line) const {
        return std::find(journey.begin(), journey.end(), line) != journey.end();
    }
    std::size_t At(const std::string& line) const {
        return std::size_t(std::find(journey.begin(), journey.end(), line) - journey.begin());
    }
    std::string Top() const { return manager->TopScreen() ? manager->TopScreen()->m_PrefabShortName : ""; }

    std::unique_ptr<CampaignTesting::Tables> tables;
    DeepLinkManager* links = nullptr;
    GameNoticeManager* notices = nullptr;
};

// A jump to a fight card's reward enters the running card, opens its lineup and there the rewards
// popup, previewing the tier and scrolled to the match the jump names. The walk ends with the
// popup on top and nothing held.
TEST_F(DeepLinkTargets, AFightCardRewardJumpOpensTheRewardsOfItsTierAndMatchOverTheLineup) {
    BotConstructionDataManager::Instance().Unload();
    BotConstructionDataManager::Instance().Load(std::optional<std::string>(
        R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])"));
    FightCardTiersDataManager::Instance().Unload();
    FightCardTiersDataManager::Instance().Load(std::optional<std::string>(
        R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999,
             "RewardTable_1": "SoftCurrency:10", "RewardTable_2": "SoftCurrency:20"},
            {"id": "T2", "RewardTierID": "G", "Tier": 2, "MinTalent": 0, "MaxTalent": 999,
             "RewardTable_1": "SoftCurrency:30", "RewardTable_2": "SoftCurrency:40"}])"));
    FightCardDataManager::Instance().Unload();
    FightCardDataManager::Instance().Load(std::optional<std::string>(
        R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT"}])"));
    auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
    features->Initialize();
    features->RegisterFeature(std::make_unique<Orv::GameFeatures::FightCardFeature>());
    Orv::GameFeatures::FightCardFeature::Instance()->Manager = std::make_unique<FightCardManager>();
    GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
    segmentation.IsReady = true;
    segmentation.FeatureGates = {"fightcard"};
    FeatureGateDataManager::Instance().Unload();
    FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "chatV2", "a": false, "f": false}])"));
    LeagueData* league = LeagueDataManager::Instance().GetData("FCL", true);
    ASSERT_TRUE(league && league->IsFightCard);

    const struct {
        int tier;
        int match;
    } cases[] = {{1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tier) + " match " + std::to_string(c.match));
        manager->QueuePopToScreen<MainMenuStackRoot>();
        Settle();
        Frames(60);
        journey.clear();
        links->JumpToFightCardReward(league, c.tier, c.match);
        ASSERT_EQ(links->mFCTier, c.tier);
        links->StartDeepLinkJump(false);
        ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end") || Told("deeplink timeout"); }, 1500));
        Settle();
        EXPECT_TRUE(Told("deeplink end"));
        EXPECT_TRUE(Told("deeplink target OpenFightCardRewardSequence " + std::to_string(c.tier)));
        EXPECT_LT(At(std::string("screen push ") + FightClubController::PREFAB_NAME),
                  At(std::string("screen push ") + FightCardRewardsScreen::PREFAB_NAME))
            << "the rewards open over the card's lineup";
        EXPECT_TRUE(manager->TryGetScreen<FightClubController>());
        auto* rewards = manager->TryGetScreen<FightCardRewardsScreen>();
        ASSERT_TRUE(rewards);
        EXPECT_EQ(Top(), FightCardRewardsScreen::PREFAB_NAME);
        ASSERT_TRUE(rewards->InfoParam);
        const UIScreen::ScreenInfo& info = *rewards->InfoParam;
        // The first tier is the popup's own start, so only a later one is asked for.
        EXPECT_EQ(info.KeyExists(FightCardRewardsScreen::kTierPreview), c.tier > 0);
        if (c.tier > 0) {
            EXPECT_EQ(info.Get<int>(FightCardRewardsScreen::kTierPreview), c.tier);
        }
        ASSERT_TRUE(info.KeyExists(FightCardRewardsScreen::kQuestIndexPreview));
        EXPECT_EQ(info.Get<int>(FightCardRewardsScreen::kQuestIndexPreview), c.match);
        EXPECT_EQ(links->mFCTier, -1) << "the parameters go with the walk";
        EXPECT_FALSE(links->JumpActive);
        EXPECT_EQ(InputLock::lockInputCount(), 0);
    }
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

// A live-event link walks to the event list, waits there for the list's tile of that event, which
// fills once the list's progress fetch has answered, and taps it: the tile opens the event's
// details. The walk ends with no lock and no jump left; the event named by a link and by the
// game's own jump take the same road.
TEST_F(DeepLinkTargets, ALiveEventLinkTapsItsTileOnTheEventList) {
    RBEEventListController::RegisterTemplate();
    RegisterScreen<Probe<9>>("frontEnd_rbe_event_details");
    const Engine::Json::Value events = Engine::Json::Parse(R"([
        {"EventID": "RBE_Rally", "EventName": "!!RALLY", "EndTime": "2026-01-09 12:00:00"},
        {"EventID": "RBE_Other", "EventName": "!!RALLY", "EndTime": "2026-01-09 12:00:00"}])");
    RBEManager::Instance().ParseRBEEvents(events.as_array());
    const std::function<void()> starts[] = {
        [&] { links->StartHost("dat.action.rbe", "/RBE_Rally"); },
        [&] {
            OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::RBE);
            links->mRBEEvent = "RBE_Rally";
            links->StartDeepLinkJump(false);
        },
    };
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        SCOPED_TRACE(i == 0 ? "link" : "jump");
        manager->QueuePopToScreen<MainMenuStackRoot>();
        Settle();
        Frames(30);
        journey.clear();
        starts[i]();
        ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end") || Told("deeplink timeout"); }, 1500))
            << ::testing::PrintToString(journey);
        Settle();
        EXPECT_TRUE(Told("deeplink end")) << ::testing::PrintToString(journey);
        EXPECT_TRUE(Told("deeplink target OpenRBEEventTileSequence RBE_Rally"));
        auto* list = manager->TryGetScreen<RBEEventListController>();
        ASSERT_TRUE(list) << "the tile is tapped on the list, which stays under the details";
        ASSERT_TRUE(list->GetEventTile("RBE_Rally"));
        EXPECT_LT(At("rbe list 2"), At("screen push frontEnd_rbe_event_details"))
            << "the tap waits for the filled list";
        EXPECT_EQ(Top(), "frontEnd_rbe_event_details");
        ASSERT_TRUE(manager->TopScreen()->InfoParam);
        EXPECT_EQ(manager->TopScreen()->InfoParam->Get<std::shared_ptr<RBEEventData>>("event")->ID(),
                  "RBE_Rally")
            << "the tapped tile is the linked event's";
        EXPECT_TRUE(links->mRBEEvent.empty()) << "the parameters go with the walk";
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        EXPECT_FALSE(links->JumpActive);
        EXPECT_FALSE(links->IsWalkRunning());
    }
    manager->QueuePopToScreen<MainMenuStackRoot>();
    Settle();
    RBEManager::Reset();
}

// The feud's server as a script: each ask for the feud's state is answered on the next frame, the
// state unchanged, and the manager then follows the routing the asker queued with it.
class ScriptedFeudServer : public Engine::Behaviour {
public:
    void Update() override {
        for (; pending > 0; --pending) {
            FactionFeudManager::Instance().UnifiedUpdateCallback();
        }
    }
    int pending = 0;
};

FactionFeudMember FeudMember(const std::string& id, int hp) {
    auto racer = CharacterItem::Create();
    racer->ID = "C-" + id;
    racer->StoreCurrentHPBase(hp);
    racer->InFactionFeud = true;
    FactionFeudMember m;
    m.Populate(nullptr, {FeudLineup{racer}}, {"L-" + id});
    m.SetID(id);
    m.name = "N" + id;
    m.totalTalent = 1200;
    return m;
}

// A member of a named faction during a running feud, on its pending team or, with Brawl(), at the
// brawl against a rival team; a bus to carry the home's ask for the feud.
class DeepLinkFeud : public DeepLinkTargets {
protected:
    void SetUp() override {
        DeepLinkTargets::SetUp();
        Rank() = 2; // the faction menu is open
        FactionFeudLayouts::RegisterTemplates();
        Engine::SettingsStore::DeleteKey(FactionFeudBrawlTileScript::OPPONENT_CACHE_KEY);
        bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        server =
            Engine::GameObject::Create("FeudServer", root->transform())->AddComponent<ScriptedFeudServer>();
        FactionFeudManager& feud = Feud();
        feud.Clear();
        // As the front end's feud host makes it, for the bus to reach.
        feud.SetPresent(true);
        FactionFeudMember::PlayerID() = "me";
        FactionFeudMember::HealthOnCharacters() = true;
        auto faction = std::make_shared<AllianceData>();
        faction->ID = "f1";
        faction->Name = "Alpha Racers";
        AllianceManager::Instance().PlayerAlliance = faction;
        FactionFeudManager::Hooks().send = [this](int type, const std::string&) {
            sent.push_back(type);
            if (type == int(OrvCore::KQMPMessageType::FF_GET_FEUD_STATE)) {
                ++server->pending;
            }
            return true;
        };
        const Engine::DateTime now = tables->Now();
        auto record = std::make_shared<FactionFeudData>();
        record->maxMember = 3;
        record->costAmount = 1;
        record->startTime = now.AddSeconds(-3600);
        record->endTime = now.AddSeconds(86400);
        feud.curFactionFeud = record;
        feud.curPlayerRoster = FeudMember("me", 100);
        FactionFeudMatchup pending;
        pending.name = "Alpha";
        pending.factionName = "Alpha Racers";
        pending.members = {FeudMember("u1", 40), std::nullopt, std::nullopt};
        feud.curPendingMatchup = pending;
        feud.RefreshCurState();
    }
    void TearDown() override {
        manager->QueuePopToScreen<MainMenuStackRoot>();
        Settle();
        FactionFeudManager::Hooks() = {};
        CharacterSelectController::FactionFeudScreenOpen = nullptr;
        Feud().Clear();
        Feud().SetPresent(false);
        FactionFeudMember::PlayerID().clear();
        FactionFeudMember::HealthOnCharacters() = false;
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        DeepLinkTargets::TearDown();
    }
    static FactionFeudManager& Feud() { return FactionFeudManager::Instance(); }
    // The faction's team at the brawl against a rival with lineups free to claim.
    void Brawl() {
        FactionFeudMatchup own = *Feud().curPendingMatchup;
        own.teamID = "t1";
        own.isActive = true;
        own.members = {FeudMember("u1", 40), FeudMember("me", 100), std::nullopt};
        FactionFeudMatchup rival;
        rival.teamID = "t2";
        rival.factionName = "Beta Karts";
        rival.members = {FeudMember("r1", 50), FeudMember("r2", 50), FeudMember("r3", 50)};
        // Back from a feud race the player has seen the match-up's sequence already.
        Feud().ShowBrawlMatchMakeAnim(own.brawlID());
        Feud().curAllianceMatchup = own;
        Feud().curOpponentMatchup = rival;
        Feud().RefreshCurState();
    }
    // From the home, the jump of the location, stepped until its walk has ended.
    bool Walk(ReturnLocation location) {
        manager->QueuePopToScreen<MainMenuStackRoot>();
        Settle();
        Frames(30);
        journey.clear();
        sent.clear();
        // As the return from a feud race sets it.
        OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(location);
        links->StartDeepLinkJump(false);
        // The fixture has no server: the faction home's own requests fail, on the network's
        // thread. A frame waits for a failure on its way, so the walk's quiet second is counted
        // after the failures land however loaded the machine is.
        const bool ended = world.StepUntil(
            [&] {
                if (Engine::Http::PendingCount() > 0) {
                    Engine::Http::WaitForCompletion(0.05);
                }
                return Told("deeplink end") || Told("deeplink timeout");
            },
            1500);
        Settle();
        return ended;
    }
    int Asks() const {
        return int(std::count(sent.begin(), sent.end(), int(OrvCore::KQMPMessageType::FF_GET_FEUD_STATE)));
    }

    OrvCore::KQMultiplayer* bus = nullptr;
    ScriptedFeudServer* server = nullptr;
    std::vector<int> sent;
};

// The feud's jump opens the faction home, asks from there for the feud hub and ends on it; the
// prep jump then presses the brawl panel's battle, which opens the feud's pre-match, and only
// when the hub shows that panel. Neither leaves a lock, the jump or its parameters behind.
TEST_F(DeepLinkFeud, TheFeudJumpEndsOnTheHubAndThePrepJumpPressesTheBrawlsBattle) {
    const std::string homePush = std::string("screen push ") + FactionHomeController::PREFAB_NAME;
    const std::string hubPush = std::string("screen push ") + FactionFeudController::kShortName;
    const std::string preMatchPush = std::string("screen push ") + PreMatchController::kShortName;
    const struct {
        ReturnLocation location;
        bool brawling;
        bool battles;
    } cases[] = {
        {ReturnLocation::FactionFeud, false, false},
        {ReturnLocation::FactionFeud, true, false},
        {ReturnLocation::FactionFeudPrep, true, true},
        {ReturnLocation::FactionFeudPrep, false, false},
    };
    for (const auto& c : cases) {
        const bool prep = c.location == ReturnLocation::FactionFeudPrep;
        SCOPED_TRACE(std::string(prep ? "prep" : "hub") +
                     (c.brawling ? " at the brawl" : " before the brawl"));
        if (c.brawling) {
            Brawl();
        }
        ASSERT_EQ(Feud().curState == FactionFeudManager::State::Brawling, c.brawling);
        player->StateData.matchMode = MatchMode::ALL;
        ASSERT_TRUE(Walk(c.location)) << ::testing::PrintToString(journey);
        EXPECT_TRUE(Told("deeplink end")) << ::testing::PrintToString(journey);
        EXPECT_TRUE(Told(std::string("deeplink target OpenFactionFeudSequence ") + (prep ? "prep" : "hub")));
        EXPECT_EQ(Asks(), 1) << "the home asks for the feud once";
        ASSERT_TRUE(Told(hubPush)) << ::testing::PrintToString(journey);
        EXPECT_LT(At(homePush), At(hubPush)) << "the hub opens from the faction home";
        auto* hub = manager->TryGetScreen<FactionFeudController>();
        ASSERT_TRUE(hub);
        EXPECT_EQ(hub->routing, "") << "the hub itself, no page of it";
        EXPECT_EQ(bool(hub->BrawlTileScript), c.brawling);
        EXPECT_EQ(Told(preMatchPush), c.battles);
        if (c.battles) {
            EXPECT_LT(At(hubPush), At(preMatchPush));
            EXPECT_EQ(Top(), PreMatchController::kShortName);
            EXPECT_EQ(player->StateData.matchMode, MatchMode::FF) << "the feud's own race";
        } else {
            EXPECT_EQ(Top(), FactionFeudController::kShortName);
        }
        EXPECT_FALSE(links->mIsFactionFeud) << "the parameters go with the walk";
        EXPECT_FALSE(links->mOpenFactionFeudPrepScreen);
        EXPECT_FALSE(links->JumpActive);
        EXPECT_FALSE(links->IsWalkRunning());
        // The hub's own intro may still hold the input for its tweens; once it has played nothing
        // is held.
        EXPECT_EQ(InputLock::lockInputCount(), hub->isIntroPlaying ? 1 : 0);
        ASSERT_TRUE(world.StepUntil(
            [&] {
                auto* shown = manager->TryGetScreen<FactionFeudController>();
                return shown && !shown->isIntroPlaying;
            },
            120));
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        Feud().curAllianceMatchup.reset();
        Feud().curOpponentMatchup.reset();
        Feud().RefreshCurState();
    }
}

// Where the feud cannot be shown the jump still ends, with nothing held and no feud screen: a
// player without a faction is left on the faction search, and nothing is asked; a feud state that
// never comes, or one between feuds (its board instead of the hub), ends the wait after a quiet
// second, long before the walk's time-out.
TEST_F(DeepLinkFeud, AFeudThatCannotBeShownEndsTheJumpWithNothingHeld) {
    const struct {
        const char* what;
        bool faction;
        bool answers;
        bool running;
        const char* top;
        int asks;
    } cases[] = {
        {"no faction", false, true, true, FactionSearchController::PREFAB_NAME, 0},
        {"no answer", true, false, true, FactionHomeController::PREFAB_NAME, 1},
        {"between feuds", true, true, false, FactionFeudLeaderboardController::kShortName, 1},
    };
    for (const ReturnLocation location : {ReturnLocation::FactionFeud, ReturnLocation::FactionFeudPrep}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (location == ReturnLocation::FactionFeudPrep ? " prep" : ""));
            AllianceManager::Instance().PlayerAlliance->Name = c.faction ? "Alpha Racers" : "";
            auto& send = FactionFeudManager::Hooks().send;
            const auto answering = send;
            if (!c.answers) {
                send = [this](int type, const std::string&) {
                    sent.push_back(type);
                    return true;
                };
            }
            const auto record = Feud().curFactionFeud;
            if (!c.running) {
                Feud().curFactionFeud.reset();
                Feud().RefreshCurState();
            }
            ASSERT_TRUE(Walk(location)) << ::testing::PrintToString(journey);
            EXPECT_TRUE(Told("deeplink end")) << ::testing::PrintToString(journey);
            EXPECT_FALSE(Told("deeplink timeout"));
            EXPECT_TRUE(Told("deeplink target OpenFactionFeudSequence " +
                             std::string(location == ReturnLocation::FactionFeudPrep ? "prep" : "hub")));
            EXPECT_EQ(Asks(), c.asks);
            EXPECT_FALSE(manager->TryGetScreen<FactionFeudController>());
            EXPECT_FALSE(Told(std::string("screen push ") + PreMatchController::kShortName));
            EXPECT_EQ(Top(), c.top);
            EXPECT_EQ(InputLock::lockInputCount(), 0);
            EXPECT_FALSE(links->JumpActive);
            EXPECT_FALSE(links->IsWalkRunning());
            EXPECT_FALSE(links->mIsFactionFeud);
            send = answering;
            Feud().curFactionFeud = record;
            Feud().RefreshCurState();
        }
    }
}

// The PVP roads against the devserver, logged in at the rank that opens the tournament menu: the
// hub asks for the tournaments, the player's record and the battle log as it opens.
class DeepLinkTargetsServed : public DeepLinkTargets {
protected:
    void SetUp() override {
        DeepLinkTargets::SetUp();
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        sessions->session = std::make_unique<Session>();
        Session* session = sessions->session.get();
        std::optional<bool> logged;
        session->Auth().AuthUser(
            *session,
            [&](const Engine::Json::Object* dict, int) {
                logged = dict != nullptr;
                if (auto account = dict ? Player::LoadFromDataDict(*dict) : nullptr) {
                    session->PlayerID = account->playerId;
                }
            },
            "device-deeplink-targets", "", "", "");
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return logged.has_value(); }));
        ASSERT_TRUE(*logged);
        for (const auto& [table, file] :
             std::initializer_list<std::pair<std::function<void(const std::string&)>, const char*>>{
                 {[](const std::string& t) { TableRows::Reload(CurrencyDataManager::Instance(), t); },
                  "db_Currency.json"},
                 {[](const std::string& t) { TableRows::Reload(PVPLeaderboardDataManager::Instance(), t); },
                  "db_PVPLeaderboard.json"},
                 {[](const std::string& t) {
                      TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(), t);
                  },
                  "db_PVPLeaderboardReward.json"},
                 {[](const std::string& t) {
                      TableRows::Reload(PVPLeaderboardRankRewardsDataManager::Instance(), t);
                  },
                  "db_PVPLeaderboardRankRewards.json"},
                 {[](const std::string& t) {
                      TableRows::Reload(PVPMilestoneRewardDataManager::Instance(), t);
                  },
                  "db_PVPMilestoneReward.json"}}) {
            std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/data/blueprints/" + file);
            std::stringstream text;
            text << in.rdbuf();
            table(text.str());
        }
        OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
        Rank() = 2;
        // A named player: the tournament asks for no name first.
        player->SaveData.PlayerData->MultiplayerPlayerName = "Birch";
    }
    void TearDown() override {
        server.Faults().Clear();
        HXServer::Forget(sessions->session.get());
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
        PVPHubController::Instance().ActiveTournament.reset();
        PVPHubController::Instance().BattleLog.reset();
        DeepLinkTargets::TearDown();
    }
    // Starts the jump its caller prepared and steps, served, until its walk has ended.
    bool Walk() {
        journey.clear();
        links->StartDeepLinkJump(false);
        return Testing::StepUntilServed(world,
                                        [&] { return Told("deeplink end") || Told("deeplink timeout"); });
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    OrvCore::KQMultiplayer* bus = nullptr;
};

// The racer link from a PVP race's finish holds the input until the PVP hub is there, then waits
// a second and opens the racer's screen over it, paging through every owned racer.
TEST_F(DeepLinkTargetsServed, TheRacerJumpAfterAPVPRaceWaitsForTheHubThenASecond) {
    RegisterScreen<Probe<8>>(RosterSuperstarHubController::PREFAB_NAME);
    auto racer = std::make_shared<RacingCharacterItem>();
    racer->ID = "Racer_A";
    auto other = std::make_shared<RacingCharacterItem>();
    other->ID = "Racer_B";
    player->SaveData.ResourceData.Characters = {other, racer};
    const std::vector<std::shared_ptr<CharacterItem>> saved = player->SaveData.ResourceData.Characters;
    links->JumpToRosterCharacterViaPVP(racer);
    ASSERT_EQ(OrvCore::SceneFlowManager::Instance()->GetDeepLinkJumpLocation(), ReturnLocation::PVPMain);
    journey.clear();
    links->StartDeepLinkJump(false);
    const std::string pushed = std::string("screen push ") + RosterSuperstarHubController::PREFAB_NAME;
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] {
        return manager->TryGetScreen<PVPHubPanel>() != nullptr;
    })) << ::testing::PrintToString(journey);
    EXPECT_FALSE(Told(pushed)) << "not before the hub";
    int frames = 0;
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] {
        ++frames;
        return Told(pushed);
    })) << ::testing::PrintToString(journey);
    EXPECT_GE(frames, 58) << "a second after the hub";
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return Told("deeplink end"); }));
    Settle();
    EXPECT_EQ(Top(), RosterSuperstarHubController::PREFAB_NAME);
    ASSERT_TRUE(manager->TopScreen()->InfoParam);
    const UIScreen::ScreenInfo& info = *manager->TopScreen()->InfoParam;
    EXPECT_EQ(info.Get<std::shared_ptr<CharacterItem>>(RosterSuperstarHubController::infoCurrentCharacter),
              racer);
    ASSERT_TRUE(info.KeyExists(RosterSuperstarHubController::CHARACTER_CYCLE_LIST));
    EXPECT_EQ(info.Get<RosterSuperstarHubController::CharacterList>(
                  RosterSuperstarHubController::CHARACTER_CYCLE_LIST),
              saved);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(links->JumpActive);
    player->SaveData.ResourceData.Characters.clear();
}

// A jump to a PVP reward walks into the served tournament's hub and opens its league rewards
// centred on the league, or its fame track centred on the milestone of those fame points. A league
// the tournament does not list is asked for until the walk's time-out, which gives everything back.
TEST_F(DeepLinkTargetsServed, APVPRewardJumpCentresTheLeagueOrTheMilestoneItNames) {
    const struct {
        const char* league;
        int fame;
        const char* screen;
        bool centred;
    } cases[] = {
        {"PVPLeague_Silver", -1, PVPLeaderboardRewardController::PREFAB_NAME, true},
        {"", 30, PVPMilestoneRewardController::PREFAB_NAME, true},
        {"PVPLeague_Nowhere", -1, PVPLeaderboardRewardController::PREFAB_NAME, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.league) + " " + std::to_string(c.fame));
        manager->QueuePopToScreen<MainMenuStackRoot>();
        Settle();
        Frames(30);
        links->JumpToPvPTournament(std::nullopt, c.league, c.fame);
        ASSERT_TRUE(Walk()) << ::testing::PrintToString(journey);
        Settle();
        const std::string target = *c.league ? std::string(c.league) : std::to_string(c.fame);
        EXPECT_TRUE(Told("deeplink target OpenPVPRewardSequence " + target));
        EXPECT_EQ(Told("deeplink target centred " + target), c.centred) << ::testing::PrintToString(journey);
        EXPECT_EQ(Told("deeplink end"), c.centred);
        EXPECT_EQ(Told("deeplink timeout"), !c.centred);
        EXPECT_TRUE(manager->TryGetScreen<PVPHubPanel>()) << "the rewards open from the hub";
        EXPECT_EQ(Top(), c.screen);
        if (c.fame >= 0) {
            auto* track = manager->TryGetScreen<PVPMilestoneRewardController>();
            ASSERT_TRUE(track);
            EXPECT_TRUE(track->StartCenteringCell(c.fame)) << "the track lists the milestone";
        }
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        EXPECT_FALSE(links->JumpActive);
        if (c.centred) {
            EXPECT_TRUE(links->mPVPLeaderboardRewardID.empty()) << "the parameters go with the walk";
            EXPECT_EQ(links->mPVPFameRewardID, -1);
        }
    }
}

} // namespace
} // namespace MenusTest
