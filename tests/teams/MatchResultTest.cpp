// The match's server messages on the client: the start and end forms field by field, the end
// reply filling the rewards and the racer's progress once per match, and the replies that are
// refused or unreadable delivering nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "campaign/rewards/QFBattleReward.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/model/QFOpponentData.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "core/data/Language.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/PubSub.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPConfigDataManager.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "fightcard/loadouts/LoadoutParamsDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/Session.h"
#include "session/economy/EconomyFixture.h"
#include "session/economy/RewardManager.h"
#include "session/player/QFPlayerData.h"
#include "social/PubNubManager.h"
#include "store/ads/QFAdsManager.h"
#include "support/FakeAnalyticsHost.h"
#include "support/FeatureGateSwitch.h"
#include "support/TableRows.h"
#include "teams/MatchMessages.h"
#include "teams/PostMatchUtils.h"
#include "tutorial/TutorialController.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"

namespace {

// Drives the server replies through Dispatch and watches what they leave in PostMatchUtils,
// RewardManager and KQMultiplayer. Much of that state is static and outlives a test, so SetUp
// clears the result, rewards and racer progress before subscribing. The delivered counter is the
// tests' measure of whether a result went out, and how often.
class MatchMessages : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        // TrainerSlotsMax of 2 is what gives each racer two trainer texts in the start form below.
        EconomyTest::LoadParams(R"({"Parameter": "TrainerSlotsMax", "Value": 2},
            {"Parameter": "OneLootDropReq", "Value": 3}, {"Parameter": "TwoLootDropReq", "Value": 6},
            {"Parameter": "ThreeLootDropReq", "Value": 9})");
        // The one racer the replies refer to: row A_1 with the innate move Move_1. Tests that
        // reach it through back() depend on it being added last.
        auto racer = CharacterItem::Create();
        racer->ID = "A_1";
        racer->InnateCards.push_back(std::make_shared<AbilityItem>("Move_1", false));
        Res().Characters.push_back(racer);
        PostMatchUtils::ResetEndMatchResult();
        RewardManager::SetCurrentQuestRewards(nullptr);
        RewardManager::SetCharacterProgress(std::nullopt);
        // Subscribed after the resets, so the count starts from 0 for the test's own replies.
        token = PostMatchUtils::onMatchResultReceived.Subscribe([this] { ++delivered; });
    }
    // The callback holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed; a later result would otherwise call into a dead object.
    void TearDown() override { PostMatchUtils::onMatchResultReceived.Unsubscribe(token); }

    // Lists the form's keys in payload order, so comparing with an expected list checks order as
    // well as presence. The cast to a reference throws when the request is not a JSON post, which
    // fails the test.
    static std::vector<std::string> Keys(const std::shared_ptr<OrvCore::RJServerOp>& op) {
        std::vector<std::string> keys;
        for (const auto& entry : dynamic_cast<OrvCore::RJServerOpPostJson&>(*op).payload()) {
            keys.emplace_back(entry.key());
        }
        return keys;
    }
    // The reference points into the request, so op must stay alive while the form is read.
    static const Engine::Json::Object& Form(const std::shared_ptr<OrvCore::RJServerOp>& op) {
        return dynamic_cast<OrvCore::RJServerOpPostJson&>(*op).payload();
    }

    Session session;
    int delivered = 0;
    Engine::SubscriptionToken token{};
};

using Names = std::vector<std::string>;

TEST_F(MatchMessages, TheStartFormCarriesOnlyWhatItsMatchTypeNeeds) {
    // Campaign matches carry the quest fields and, when given, the ad and then the consumables. A
    // feud takes consumables but no quest fields. A PVP match drops both extras even when the
    // caller passes C1 and a video. An empty ad or an empty list leaves its key out instead of
    // sending an empty value.
    const struct {
        const char* type;
        std::vector<std::string> consumables;
        const char* ad;
        Names keys;
    } cases[] = {
        {"pve", {}, "", {"wrestler_ids", "match_type", "book_id", "difficulty", "league_id", "quest_id"}},
        {"pve",
         {"C1"},
         "video",
         {"wrestler_ids", "match_type", "book_id", "difficulty", "league_id", "quest_id", "ad_id",
          "consumable_ids"}},
        {"pvp", {"C1"}, "video", {"wrestler_ids", "match_type"}},
        {"ff", {}, "", {"wrestler_ids", "match_type"}},
        {"ff", {"C1", "C2"}, "", {"wrestler_ids", "match_type", "consumable_ids"}},
    };
    for (const auto& c : cases) {
        auto op = Multiplayer::Multiplayer::StartMatch(session, {"A_1"}, c.type, "Book", 1, "L1", "Q1",
                                                       c.consumables, nullptr, c.ad);
        Names expected = c.keys;
        // The nonce and the signature close each form, whatever its match type, so they are added
        // to the expectation here and not repeated in the table.
        expected.insert(expected.end(), {"unique_nonce", "signature"});
        EXPECT_EQ(Keys(op), expected) << c.type;
        // One trainer text per slot, keyed by the character's row id.
        EXPECT_EQ(Form(op).at("wrestler_ids"), R"({"A_1":["",""]})");
    }
    // Several consumables travel as one JSON text inside the form, not as a nested array.
    auto op =
        Multiplayer::Multiplayer::StartMatch(session, {"A_1"}, "ff", "", 0, "", "", {"C1", "C2"}, nullptr);
    EXPECT_EQ(Form(op).at("consumable_ids"), R"(["C1","C2"])");
}

TEST_F(MatchMessages, TheEndFormHasItsFieldsInOrderAndWinAsTheOutcomesSign) {
    // An outcome of any size is reduced to its sign, so 5 is sent as "1" while -1 stays "-1".
    const struct {
        int outcome;
        const char* win;
    } cases[] = {{1, "1"}, {0, "0"}, {-1, "-1"}, {5, "1"}};
    for (const auto& c : cases) {
        // Fields that are not set here show their fallbacks below: no quest becomes "Unknown" and
        // no battle statistics become an empty object, so the keys are present in either case.
        Multiplayer::EndMatchRequest request;
        request.match_outcome = c.outcome;
        request.wrestler_ids = {"A_1"};
        request.damage_list = {0};
        request.damageDealtByCharacterId = {{"A_1", 0}};
        request.opponent_damage = {0.5f};
        request.op_wrestler_ids = {"B_1", "C_1"};
        auto op = Multiplayer::Multiplayer::EndMatch(session, request, nullptr);
        // With the faction-wars gate off, no "four_match" and "five_match".
        EXPECT_EQ(Keys(op), (Names{"match_type",
                                   "wrestler_ids",
                                   "damage_list",
                                   "damage_per_character",
                                   "book_id",
                                   "league_id",
                                   "quest_id",
                                   "difficulty",
                                   "stars",
                                   "pins",
                                   "pinned",
                                   "win",
                                   "loot_gems_destroyed",
                                   "total_player_talent",
                                   "total_opponent_talent",
                                   "battle_stats",
                                   "opponent_damage_list",
                                   "op_wrestler_ids",
                                   "battle_id",
                                   "unique_nonce",
                                   "signature"}));
        EXPECT_EQ(Form(op).at("win"), c.win);
        EXPECT_EQ(Form(op).at("quest_id"), "Unknown");
        EXPECT_EQ(Form(op).at("battle_stats"), "{}");
        EXPECT_EQ(Form(op).at("damage_per_character"), R"({"A_1":0})");
        EXPECT_EQ(Form(op).at("op_wrestler_ids"), R"(["B_1","C_1"])");
        // 0.5 has an exact binary form, so the float is written without stray digits and can be
        // compared as text.
        EXPECT_EQ(Form(op).at("opponent_damage_list"), "[0.5]");
    }
}

TEST_F(MatchMessages, ACampaignEndFillsTheRewardsAndTheRacersProgressOnce) {
    Engine::LogCapture log;
    // A reply is a list of messages, each starting with its message code and an error code, where
    // 0 means accepted. In a campaign end the reward object is followed by the progress tree, the
    // faction XP and, at the end, the racer's progress, which may be missing. Base rewards and
    // loot share one entry form.
    Dispatch(R"([[8001, 0, "pve", true, [],
        {"xp": 40, "base": [{"item_id": "SoftCurrency", "amount": 50, "drop_level": 0, "balance": 1050,
                             "poster_usage": 2, "converted_to": "", "converted_to_amount": 0},
                            {"item_id": "Nothing", "amount": 1, "drop_level": 0, "balance": 0,
                             "poster_usage": 2, "converted_to": "", "converted_to_amount": 0}],
         "loot": [{"item_id": "Poster_A", "amount": 1, "drop_level": 0, "balance": 2, "poster_usage": 1,
                   "converted_to": "Shard_A", "converted_to_amount": 5}]},
        {}, 0, {"Level": 4, "Xp": 370}]])");
    const auto& rewards = RewardManager::CurrentQuestRewards();
    EXPECT_EQ(rewards->XP, 40);
    // The item "Nothing" is not known, so of two base entries one remains. The bad entry is logged
    // and does not spoil the XP, the other entry or the loot.
    ASSERT_EQ(rewards->BaseRewards.size(), 1u) << "the unknown item is skipped";
    EXPECT_EQ(rewards->BaseRewards[0]->ItemRewarded->Balance, 1050);
    ASSERT_EQ(rewards->LootBoxRewards.size(), 1u);
    // A non-empty converted_to gives the entry a second item beside the one rewarded; an empty
    // text means no conversion.
    ASSERT_TRUE(rewards->LootBoxRewards[0]->ConvertedToItem);
    EXPECT_EQ(rewards->LootBoxRewards[0]->ConvertedToItem->GetItemID(), "Shard_A");
    EXPECT_TRUE(log.Contains("Bad base reward: "));
    ASSERT_TRUE(RewardManager::CharacterProgress());
    EXPECT_EQ(RewardManager::CharacterProgress()->at("Xp"), 370);
    EXPECT_TRUE(PostMatchUtils::resultReceived);
    EXPECT_FALSE(PostMatchUtils::resultErrorCode);
    EXPECT_EQ(delivered, 1);
    // The item numbers run on from the base rewards into the loot, so the poster is item 2 and not
    // item 1 again.
    EXPECT_EQ(rewards->ToString(), "xp : 40\nloot : Item 1: SoftCurrency (50)\nloot : Item 2: Poster_A (1)");
}

// A won match counts as played and won and ends the run of losses; a lost one counts the run on
// the same quest and starts a new one on another.
TEST_F(MatchMessages, TheBattleCountersAndTheRunOfLossesFollowEachResult) {
    // Stands in for the analytics service. The mirror is filled with zeros before the manager
    // starts, so the expected values below are plain counts of this test's matches.
    Testing::FakeAnalyticsHost host;
    host.mirror = {{"battles_completed", OrvCore::AnalyticsValue(0)},
                   {"battles_won", OrvCore::AnalyticsValue(0)},
                   {"battles_lost", OrvCore::AnalyticsValue(0)},
                   {"num_pve_played", OrvCore::AnalyticsValue(0)},
                   {"num_pve_won", OrvCore::AnalyticsValue(0)}};
    Engine::GameObject::Create("analytics")->AddComponent<QFAnalyticsManager>();
    // The manager starts over several frames. Waiting until it is no longer pending, for at most
    // 20 steps, comes before the first counter is touched.
    world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 20);
    // The tutorial flag is static and shared with other tests, so its value is kept here and put
    // back on the last line.
    const auto savedFtue = TutorialController::sFTUEComplete;
    TutorialController::sFTUEComplete = true;
    holder->StateData.matchMode = MatchMode::PVE;
    GameStateData& state = holder->StateData;

    // Two losses with no quest set: the stored and the current quest agree, so the run grows to 2.
    PostMatchUtils::HandleAnalytics(false);
    PostMatchUtils::HandleAnalytics(false);
    EXPECT_EQ(state.FailedQuestCount, 2) << "twice on the same quest";
    EXPECT_EQ(host.ProfileCustom("lp.failed_same_quest_count"), OrvCore::AnalyticsValue(2));
    EXPECT_EQ(host.mirror.at("battles_lost"), OrvCore::AnalyticsValue(2));
    // Changing the remembered quest makes the next loss look like one on a different quest. The
    // run restarts at 1 rather than 0, because the loss itself counts.
    state.PreviouslyFailedQuestID = "Another";
    PostMatchUtils::HandleAnalytics(false);
    EXPECT_EQ(state.FailedQuestCount, 1) << "a loss on another quest starts again";

    // The end reply of a won campaign match runs the counters once.
    PostMatchUtils::StartPostMatch(true);
    Dispatch(R"([[8001, 0, "pve", true, [], {"xp": 1}, {}, 0]])");
    EXPECT_EQ(state.FailedQuestCount, 0);
    EXPECT_TRUE(state.PreviouslyFailedQuestID.empty());
    EXPECT_EQ(host.mirror.at("battles_completed"), OrvCore::AnalyticsValue(4));
    EXPECT_EQ(host.mirror.at("num_pve_played"), OrvCore::AnalyticsValue(4));
    EXPECT_EQ(host.mirror.at("battles_won"), OrvCore::AnalyticsValue(1));
    EXPECT_EQ(host.mirror.at("num_pve_won"), OrvCore::AnalyticsValue(1));
    EXPECT_EQ(host.ProfileCustom("lp.failed_same_quest_count"), OrvCore::AnalyticsValue(0));
    // Written as an empty text because the win unlocked no league. That differs from not being
    // written at all, which a later test checks for.
    EXPECT_EQ(host.ProfileCustom("lp.completed_circuit"), OrvCore::AnalyticsValue(""));

    // Before the first-run tutorial ends a win is counted as played only.
    TutorialController::sFTUEComplete = false;
    state.FailedQuestCount = 3;
    PostMatchUtils::HandleAnalytics(true);
    EXPECT_EQ(state.FailedQuestCount, 3);
    EXPECT_EQ(host.mirror.at("battles_won"), OrvCore::AnalyticsValue(1));
    EXPECT_EQ(host.mirror.at("battles_completed"), OrvCore::AnalyticsValue(5));
    TutorialController::sFTUEComplete = savedFtue;
}

// A won match of any kind counts for the achievements when its result arrives, once however many
// messages deliver it; a loss counts nothing.
TEST_F(MatchMessages, EveryWonMatchCountsItsWinAchievementsOnce) {
    QFPlayerData& player = *holder->SaveData.PlayerData;
    // Reads the achievement's running total, which is never reset between cases; the loop
    // therefore compares differences.
    const auto count = [&player](const char* key) { return player.GetAccumulatedExperience(key); };
    // FC and FF wins count as PVE wins, and as daily ones, just like the campaign. A PVP win has
    // its own counter and adds nothing to the other two.
    const struct {
        MatchMode mode;
        bool win;
        int pvp, pve, daily;
    } cases[] = {
        {MatchMode::PVE, true, 0, 1, 1}, {MatchMode::FC, true, 0, 1, 1},   {MatchMode::FF, true, 0, 1, 1},
        {MatchMode::PVP, true, 1, 0, 0}, {MatchMode::PVE, false, 0, 0, 0}, {MatchMode::PVP, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const int pvp = count("Win_PVP"), pve = count("Win_PVE"), daily = count("Daily_Win_PVE");
        holder->StateData.matchMode = c.mode;
        // Clears the mark of an already handled result. Without it the second and later cases
        // would count nothing.
        PostMatchUtils::ResetEndMatchResult();
        PostMatchUtils::SetMatchResult(c.win, nullptr);
        // Called twice on purpose: the second call stands for another message that delivers the
        // same result, and must add nothing.
        PostMatchUtils::MatchResultReceived();
        PostMatchUtils::MatchResultReceived();
        const std::string label = std::to_string(int(c.mode)) + (c.win ? " win" : " loss");
        EXPECT_EQ(count("Win_PVP") - pvp, c.pvp) << label;
        EXPECT_EQ(count("Win_PVE") - pve, c.pve) << label;
        EXPECT_EQ(count("Daily_Win_PVE") - daily, c.daily) << label;
    }
    // The end reply of a won campaign match is the road a basketball match takes too.
    holder->StateData.matchMode = MatchMode::PVE;
    // Runs the same count through a real reply, so that the path from the message to the
    // achievements is covered too.
    const int before = count("Win_PVE");
    PostMatchUtils::StartPostMatch(true);
    Dispatch(R"([[8001, 0, "pve", true, [], {"xp": 1}, {}, 0]])");
    EXPECT_EQ(count("Win_PVE"), before + 1);
}

// With interstitials on and the player's segment offering them, a result has one loading for the
// way back to the front end; with the gate off nothing is loaded.
TEST_F(MatchMessages, AResultPreloadsAnInterstitialOnlyWhereTheGateAndSegmentOfferOne) {
    // Copies the placements when it is created, before the test changes them, and restores both
    // the placements and the gates in its destructor, which also runs when the test leaves early.
    struct Restore {
        GameSegmentationManager::AdvertPlacementMap placements =
            GameSegmentationManager::Instance().AdvertPlacements;
        ~Restore() {
            Testing::SetFeatureGates({});
            GameSegmentationManager::Instance().AdvertPlacements = placements;
        }
    } restore;
    auto* ads = Engine::GameObject::Create("Ads")->AddComponent<QFAdsManager>();
    GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
    // The segment offers an interstitial in both cases, so the feature gate is the one thing that
    // differs between them.
    segmentation.AdvertPlacements =
        GameSegmentationManager::ParseAdvertPlacements(std::string("Interstitial:5"));
    const struct {
        std::vector<std::string> gates;
        bool loads;
    } cases[] = {{{}, false}, {{"gate_interstitial_ads"}, true}};
    // The closed gate goes first. The load state is set back to NONE in each pass, so a loading
    // left from one case cannot be taken for the next one's.
    for (const auto& c : cases) {
        Testing::SetFeatureGates(c.gates);
        ads->interstitialLoadState = QFAdsManager::LoadingState::NONE;
        PostMatchUtils::ResetEndMatchResult();
        // The match is a loss, which shows that the preload does not depend on winning.
        PostMatchUtils::SetMatchResult(false, nullptr);
        PostMatchUtils::MatchResultReceived();
        EXPECT_EQ(ads->isInterstitialLoading(), c.loads) << c.gates.size();
    }
    Engine::Object::DestroyImmediate(ads->gameObject());
}

// The racers of a battle in a match scene: the player's side holds one racer.
class OneSideBattle : public IBattleGame {
public:
    // Not owned; the test keeps the racer alive and sets this before the battle is asked for its
    // players, since side 0 returns the pointer as it is.
    PlayerState* racer = nullptr;
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return true; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    // Both sides exist, but side 1 has no racers. Code that walks the teams must cope with an
    // empty side.
    int GetTeamSize(int t) const override { return t == 0 ? 1 : 0; }
    bool TeamExists(int t) const override { return t == 0 || t == 1; }
    std::vector<PlayerState*> GetTeamPlayers(int t) const override {
        return t == 0 ? std::vector<PlayerState*>{racer} : std::vector<PlayerState*>{};
    }
    PlayerState* GetTeammate(int, int) const override { return racer; }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    std::vector<PlayerState*> GetActivePlayers(int t) const override { return GetTeamPlayers(t); }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }
};

// With health kept between matches, a feud's end gives the battle's racer the HP the server
// reports for the first updated character, or the character's own stored HP when it reports none;
// an empty update list, or health not kept, leaves the racer's HP as the match left it.
TEST_F(MatchMessages, AFeudEndGivesTheRacerTheHPTheServerReports) {
    // Closes the gates when the test ends, also after a failed assertion, so kept health does not
    // leak into the next test.
    struct GateGuard {
        ~GateGuard() { Testing::SetFeatureGates({}); }
    } gates;
    auto* registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    OneSideBattle battle;
    // The registry is given the address of a local battle, which is why its object is destroyed at
    // the end of the test, before the battle goes out of scope.
    registry->Register(&battle);
    std::unique_ptr<PlayerState> racer = PlayerState::Create(0);
    auto character = Res().GetCharacter("A_1");
    ASSERT_TRUE(character);
    character->StoreCurrentHPBase(55);
    racer->Init(OrvCore::PlayerType::User(), character);
    battle.racer = racer.get();
    // The three numbers are kept apart to show where the HP came from: 37 from the server, 55 from
    // the character's store, 12 from the match. An update without CurrentHP falls back to 55. An
    // empty list or a closed gate touches nothing, so 12 remains.
    const struct {
        bool healthKept;
        const char* updates;
        int hp;
    } cases[] = {
        {true, R"([{"ID": "A_1", "CurrentHP": 37}])", 37},
        {true, R"([{"ID": "A_1"}])", 55},
        {true, "[]", 12},
        {false, R"([{"ID": "A_1", "CurrentHP": 37}])", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.updates);
        Testing::SetFeatureGates(c.healthKept ? std::vector<std::string>{"gate_health_on"}
                                              : std::vector<std::string>{});
        // Set anew in each pass, so an HP stored by an earlier update cannot stand in for the 55.
        character->StoreCurrentHPBase(55);
        racer->SetHP(12); // what the match left
        // The list of updated characters comes before the damage score and its object; this is the
        // feud form of the end reply, without the campaign's reward object.
        Dispatch(std::string(R"([[8001, 0, "ff", true, )") + c.updates + R"(, 40, {"damage_score": 40}]])");
        EXPECT_EQ(racer->HP(), c.hp);
    }
    Engine::Object::DestroyImmediate(registry->gameObject());
}

// The post-match screens, the unlocks and the battle report all ask for the stars of a win
// without a count of their own: the running battle's racers at HP below 1 cost a star each while
// health is kept, never the last one.
TEST_F(MatchMessages, TheStarsOfAWinCountTheRacersKnockedOutOfTheRunningBattle) {
    // Puts the gates back however the test ends, because the cases below switch the kept health on
    // and off.
    struct GateGuard {
        ~GateGuard() { Testing::SetFeatureGates({}); }
    } gates;
    auto* registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    OneSideBattle battle;
    registry->Register(&battle);
    std::unique_ptr<PlayerState> racer = PlayerState::Create(0);
    auto character = Res().GetCharacter("A_1");
    ASSERT_TRUE(character);
    racer->Init(OrvCore::PlayerType::User(), character);
    battle.racer = racer.get();
    // Three stars is the full count. HP 0 is below 1, so one racer down gives 3 - 1 = 2, while HP
    // 1 still counts as standing. With health not kept nobody is counted as down, and a loss gives
    // 0 whatever the HP.
    const struct {
        bool healthKept;
        int hp;
        bool won;
        int stars;
    } cases[] = {
        {true, 0, true, 2},
        {true, 1, true, 3},
        {false, 0, true, 3},
        {true, 0, false, 0},
    };
    for (const auto& c : cases) {
        Testing::SetFeatureGates(c.healthKept ? std::vector<std::string>{"gate_health_on"}
                                              : std::vector<std::string>{});
        racer->SetHP(c.hp);
        EXPECT_EQ(RewardManager::GetStarCount(c.won), c.stars) << c.healthKept << " " << c.hp << " " << c.won;
        // StarsEarned is given no outcome, so it is compared in the won cases.
        if (c.won) {
            EXPECT_EQ(PostMatchUtils::StarsEarned(), c.stars);
        }
    }
    Engine::Object::DestroyImmediate(registry->gameObject());
    // The last case left the health gate on and the racer at HP 0, so the full three stars here
    // come from the missing battle and not from a closed gate.
    EXPECT_EQ(RewardManager::GetStarCount(true), 3) << "no battle running: nobody is down";
}

TEST_F(MatchMessages, AnEndReplyThatIsRefusedOrUnreadableDeliversNoResult) {
    // A refusal passes the server's own code on. The other three replies are accepted by the
    // server but cannot be read, and are reported as -4000: a type that is not known, no type at
    // all, and a PVP result that lacks the required keys.
    const struct {
        const char* what;
        const char* reply;
        int code;
    } cases[] = {
        {"refused", R"([[8001, -2030]])", -2030},
        {"an unknown match type", R"([[8001, 0, "race", true, []]])", -4000},
        {"no match type", R"([[8001, 0]])", -4000},
        {"a PVP result without its keys", R"([[8001, 0, "pvp", true, [], {"xp": 3}]])", -4000},
    };
    for (const auto& c : cases) {
        // Starts a fresh post-match state, so the flags and the code of the case before do not
        // count for this one.
        PostMatchUtils::StartPostMatch(true);
        auto before = std::make_shared<RewardManager::QuestRewards>();
        // A marker value: if a failed reply replaced or cleared the rewards, the 7 would be gone.
        before->XP = 7;
        RewardManager::SetCurrentQuestRewards(before);
        int failedWith = 0;
        // The callback writes to a variable of this loop pass, so it is unsubscribed before the
        // pass ends.
        const auto failed =
            PostMatchUtils::onMatchResultFailed.Subscribe([&](int code) { failedWith = code; });
        Dispatch(c.reply);
        PostMatchUtils::onMatchResultFailed.Unsubscribe(failed);
        EXPECT_FALSE(PostMatchUtils::resultReceived) << c.what;
        // The code is both stored and passed to the failure event, so a screen that opens after
        // the event can still find it.
        EXPECT_EQ(PostMatchUtils::resultErrorCode.value_or(0), c.code) << c.what;
        EXPECT_EQ(failedWith, c.code) << c.what;
        EXPECT_EQ(RewardManager::CurrentQuestRewards()->XP, 7)
            << c.what << ": no reward the server did not grant";
    }
    // Checked once after the loop: none of the four replies counted as a result.
    EXPECT_EQ(delivered, 0);

    // A start refused after the race began leaves the result to the end's own reply.
    PostMatchUtils::StartPostMatch(true);
    Dispatch(R"([[8000, -2091]])");
    EXPECT_TRUE(PostMatchUtils::resultWin);
    EXPECT_FALSE(PostMatchUtils::resultErrorCode);

    // Missing pieces of a campaign end: no XP, no racer progress, a tree that is no object.
    Engine::LogCapture log;
    PostMatchUtils::StartPostMatch(false);
    // The reply is accepted although parts are absent. Without "xp" the rewards have 0, which also
    // shows the marker 7 was replaced; the text "tree" in place of an object is logged; and the
    // list ends before the racer's progress, so none is stored.
    Dispatch(R"([[8001, 0, "pve", true, [], {"base": []}, "tree", 0]])");
    EXPECT_TRUE(PostMatchUtils::resultReceived);
    EXPECT_EQ(RewardManager::CurrentQuestRewards()->XP, 0);
    EXPECT_FALSE(RewardManager::CharacterProgress());
    EXPECT_TRUE(log.Contains("the progress tree is"));
    EXPECT_EQ(delivered, 1);
}

// The battle-complete report names the transaction of the end's inventory update; a refused end
// leaves the last match's transaction as it was.
TEST_F(MatchMessages, OnlyAnAcceptedEndNamesTheMatchTransaction) {
    // A known starting value, to tell an untouched name from a cleared one.
    QFAnalyticsManager::lastMatchTransaction = "earlier";
    // The transaction the next accepted end should be named after. It is set before both replies,
    // so the refused one had the chance to take it and must not.
    bus->OnGoingTransaction =
        std::make_shared<QFAnalyticsTransaction>(Engine::Json::Parse(R"({"id": "t-9"})").as_object());
    PostMatchUtils::StartPostMatch(false);
    Dispatch(R"([[8001, -2030]])");
    EXPECT_EQ(QFAnalyticsManager::lastMatchTransaction.value_or(""), "earlier");
    // Accepted this time, with the same transaction waiting, and the name moves from "earlier" to
    // "t-9".
    Dispatch(R"([[8001, 0, "pve", true, [], {"base": []}, {}, 0]])");
    EXPECT_EQ(QFAnalyticsManager::lastMatchTransaction.value_or(""), "t-9");
    // The static name and the waiting transaction are both emptied again for the tests that
    // follow.
    bus->OnGoingTransaction.reset();
    QFAnalyticsManager::lastMatchTransaction.reset();
}

TEST_F(MatchMessages, APVPResultDeliveredByTheEndAndTheResultMessageIsHandledOnce) {
    // One result text used for both messages: 8001 carries it behind its match type and list, 2010
    // directly after the error code.
    const char* result = R"({"win_streak": 2, "fame": 30, "fame_delta": 5, "elo": 1012, "elo_delta": 12,
        "opponent_elo": 988, "opponent_elo_delta": -12, "xp": 30, "win": true,
        "rewards": [{"item_id": "SoftCurrency", "amount": 9, "drop_level": 0, "balance": 0,
                     "poster_usage": 2, "converted_to": "", "converted_to_amount": 0}]})";
    PostMatchUtils::StartPostMatch(true);
    Dispatch(std::string(R"([[8001, 0, "pvp", true, [], )") + result + "]]");
    // Brings the same match a second time, in the other message. The result was already taken, so
    // the count stays at 1.
    Dispatch(std::string(R"([[2010, 0, )") + result + "]]");
    EXPECT_EQ(delivered, 1);
    ASSERT_TRUE(OrvCore::KQMultiplayer::lastPVPBattleReward);
    // The delta comes from elo_delta, 12 here. The reset time is optional and reads as 0 when it
    // is not sent.
    EXPECT_EQ(OrvCore::KQMultiplayer::lastPVPBattleReward->rankpointdelta, 12);
    EXPECT_EQ(OrvCore::KQMultiplayer::lastPVPBattleReward->winstreakresettime, 0);
    EXPECT_EQ(OrvCore::KQMultiplayer::lastPVPBattleReward->otherRewards.size(), 1u);
    // The next match has a result of its own.
    PostMatchUtils::StartPostMatch(false);
    Dispatch(std::string(R"([[2010, 0, )") + result + "]]");
    EXPECT_EQ(delivered, 2);
}

// The match channel is left by every result, granted or refused, and by a cancel.
TEST_F(MatchMessages, EveryResultAndCancelLeavesTheMatchChannel) {
    // The channel name is built from the player's ID, so "p1" gives "pvpmatch_p1". It has to be
    // set before subscribing.
    holder->SaveData.PlayerData->ID = "p1";
    auto* client = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
    // A local service replaces the network, so a subscription takes effect within the test.
    client->InitPubNub(std::make_unique<Engine::PubSub::LocalService>());
    const char* result = R"({"win_streak": 0, "fame": 0, "fame_delta": 0, "elo": 1000, "elo_delta": 0,
        "opponent_elo": 1000, "opponent_elo_delta": 0, "xp": 0, "win": false})";
    // A refused result, a granted one and message 2008, the cancel. The refused reply has no
    // payload, so leaving the channel cannot wait until a result has been read.
    for (const std::string& reply :
         {std::string(R"([[2010, -2000]])"), std::string(R"([[2010, 0, )") + result + "]]",
          std::string(R"([[2008, 0, )") + result + "]]"}) {
        // Joined again in each pass and asserted, since the check after the reply would mean
        // nothing if the channel had never been joined.
        OrvCore::MatchMessages::MatchChannelSubscribe();
        ASSERT_TRUE(client->IsSubscribed("pvpmatch_p1"));
        Dispatch(reply);
        EXPECT_FALSE(client->IsSubscribed("pvpmatch_p1")) << reply;
    }
}

TEST_F(MatchMessages, AMoveUpgradeRaisesTheLevelOncePerUpgradeAskedFor) {
    const char* reply = R"([[7008, 0, {"character_id": "A_1", "ability_id": "Move_1"}]])";
    // Refers to the pointer inside the racer's card list, so neither the characters nor the cards
    // may be added to or removed while it is in use.
    const auto& move = Res().Characters.back()->InnateCards.back();
    // No upgrade is waiting, so the reply changes nothing and the level stays at 1.
    Dispatch(reply);
    EXPECT_EQ(move->AbilityLevel(), 1) << "an upgrade nobody asked for";
    // One request allows one raise. The first reply uses it up and takes the level to 2; the
    // second finds none waiting and is ignored.
    Multiplayer::Multiplayer::CharacterUpgradeAbility(session, "A_1", "Move_1", nullptr);
    Dispatch(reply);
    Dispatch(reply);
    EXPECT_EQ(move->AbilityLevel(), 2) << "the same reply delivered twice";
}

TEST_F(MatchMessages, ThePVPRecordIsReplacedByEveryReplyAndAlwaysTold) {
    int told = 0;
    // A local token that hides the fixture's own. The callback refers to the local counter, so the
    // test must unsubscribe it itself before returning.
    const auto token = bus->onProcessGetPVP.Subscribe([&] { ++told; });
    // The cooldown arrives in thousandths and is kept in whole seconds, rounded down: 90500
    // becomes 90 and 999 becomes 0. Without the field it is 0 as well.
    const struct {
        const char* cooldown;
        long long seconds;
    } cases[] = {{R"(, "match_cooldown": 90500)", 90}, {R"(, "match_cooldown": 999)", 0}, {"", 0}};
    for (const auto& c : cases) {
        Dispatch(
            std::string(R"([[2050, 0, {"player_name": "Pia", "league_id": "", "battles": 4, "atk_wins": 1,
            "def_wins": 2, "win_streak": 0, "fame": 7, "last_milestone_fame": 0, "elo": 1010,
            "used_free_plays": 1)") +
            c.cooldown + "}]]");
        const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
        ASSERT_TRUE(record) << c.cooldown;
        // An empty league text is stored as "Unranked", and a record without a rank gets 999.
        EXPECT_EQ(record->leagueID, "Unranked");
        EXPECT_EQ(record->currentRank, 999);
        EXPECT_EQ(record->pvpCooldownTime, c.seconds) << c.cooldown;
        EXPECT_EQ(holder->SaveData.PlayerData->MultiplayerPlayerName, "Pia");
    }
    // A refusal clears the stored record instead of leaving the old one, and listeners are still
    // told, so a screen waiting for the reply can go on: three records and one refusal make 4.
    Dispatch(R"([[2050, -2000]])");
    EXPECT_FALSE(OrvCore::KQMultiplayer::lastTournamentPlayerData);
    EXPECT_EQ(told, 4);
    bus->onProcessGetPVP.Unsubscribe(token);
}

// A player who has not joined the tournament in force gets an empty record: no record and no
// error; a record without its optional fields keeps their defaults; a record that lacks a field
// the server always sends is unreadable and leaves none.
TEST_F(MatchMessages, APlayerWithoutARecordGetsNoneAndNoError) {
    int told = 0;
    const auto token = bus->onProcessGetPVP.Subscribe([&] { ++told; });
    // Holds the required fields other than the name, so that the cases can add or drop the name
    // around it.
    const std::string full =
        R"("league_id": "L2", "battles": 4, "atk_wins": 1, "def_wins": 2, "win_streak": 3,
        "fame": 7, "last_milestone_fame": 5, "elo": 1010, "used_free_plays": 1)";
    // An empty object, an empty list and null all mean "no record" and log nothing. The last case
    // has a name and a league but lacks the remaining fields, which is an error. Both outcomes
    // leave no record, so the logged line is what tells them apart.
    const struct {
        std::string payload;
        bool record;
        bool error;
        // Cases that do not give a name expect "Pia"; the nameless record overrides it with an
        // empty text.
        const char* name = "Pia";
    } cases[] = {
        {"{}", false, false},
        {"[]", false, false},
        {"null", false, false},
        {R"({"player_name": "Pia", )" + full + "}", true, false},
        // A record without the name is read all the same, with no name.
        {"{" + full + "}", true, false, ""},
        {R"({"player_name": "Pia", "league_id": "L2"})", false, true},
    };
    for (const auto& c : cases) {
        // Starts each case with some record in place, so a missing one afterwards was really
        // cleared by the reply.
        OrvCore::KQMultiplayer::lastTournamentPlayerData = std::make_shared<QFTournamentPlayerData>();
        Engine::LogCapture capture;
        Dispatch("[[2050, 0, " + c.payload + "]]");
        const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
        EXPECT_EQ(static_cast<bool>(record), c.record) << c.payload;
        // Searches for the message anywhere in a line, so the details logged with it do not
        // matter.
        const bool error = std::any_of(capture.lines.begin(), capture.lines.end(), [](const auto& line) {
            return line.message.find("the PVP record is unreadable") != std::string::npos;
        });
        EXPECT_EQ(error, c.error) << c.payload;
        if (record) {
            EXPECT_EQ(record->playerName, c.name);
            EXPECT_EQ(record->leagueID, "L2");
            EXPECT_EQ(record->winStreak, 3);
            EXPECT_EQ(record->fameLastMilestone, 5);
            // Rank, reset time and cooldown were not sent, so these are the defaults 999, 0 and 0.
            EXPECT_EQ(record->currentRank, 999);
            EXPECT_EQ(record->winStreakResetTime, 0);
            EXPECT_EQ(record->pvpCooldownTime, 0);
        }
    }
    // One call for each of the six cases, including the unreadable record.
    EXPECT_EQ(told, 6);
    bus->onProcessGetPVP.Unsubscribe(token);
}

// The defence team in the PVP record is in the loadout form; it becomes the player's defence as
// it was set, and the next re-send carries the same racers, levels and gear.
TEST_F(MatchMessages, TheDefenceInThePVPRecordIsReadAsALoadout) {
    // The defence is a JSON text inside a string field, hence the escaped quotes; it is parsed a
    // second time after the record itself.
    const std::string record =
        R"({"player_name": "Pia", "league_id": "L2", "battles": 4, "atk_wins": 1, "def_wins": 2,
        "win_streak": 3, "fame": 7, "last_milestone_fame": 5, "elo": 1010, "used_free_plays": 1,
        "loadout": "[{\"cards\": [], \"StartStar\": 1, \"ID\": \"A_1\", \"GearLvl\": 3, \"GearSlots\": [1, 0], \"level\": 4}]"})";
    Dispatch("[[2050, 0, " + record + "]]");
    const auto team = holder->SaveData.MultiplayerData.GetDefensiveTeam();
    ASSERT_EQ(team.size(), 1u);
    ASSERT_TRUE(team[0]);
    EXPECT_EQ(team[0]->ID, "A_1");
    EXPECT_EQ(team[0]->Level, 4);
    EXPECT_EQ(team[0]->GearLevel, 3);
    // The racers come back as the player's own, unlike those read for an opponent's team.
    EXPECT_TRUE(team[0]->isPlayerOwned);
    // Reads back what a re-send would carry. Level 4 and gear level 3 must return under the same
    // keys, or sending the defence again would change it.
    const auto sent = Engine::Json::Parse(holder->SaveData.MultiplayerData.SerializeDefensiveTeam());
    const auto& racer = sent.as_array().at(0).as_object();
    EXPECT_EQ(racer.at("level").to_number<int>(), 4);
    EXPECT_EQ(racer.at("GearLvl").to_number<int>(), 3);
    // A defence that does not read is logged and the record is still taken.
    Engine::LogCapture log;
    // This loadout has an ID but no cards and no level, so it cannot be read. The failure is
    // confined to the defence: the record is stored and the team of one racer set before stays.
    Dispatch(R"([[2050, 0, {"player_name": "Pia", "league_id": "L2", "battles": 4, "atk_wins": 1,
        "def_wins": 2, "win_streak": 3, "fame": 7, "last_milestone_fame": 5, "elo": 1010,
        "used_free_plays": 1, "loadout": "[{\"ID\": \"A_1\"}]"}]])");
    EXPECT_TRUE(log.Contains("Exception trying to parse the pvp defense loadout for current user: "));
    EXPECT_TRUE(OrvCore::KQMultiplayer::lastTournamentPlayerData);
    EXPECT_EQ(holder->SaveData.MultiplayerData.GetDefensiveTeam().size(), 1u);
}

// The result message must say whether the match was won; without it the result is malformed
// and nothing is delivered.
// An unavailable opponent (-2020) is told, and its button ends the match as a loss without a
// reward; any other refusal (-1, the player not found) only logs, the last result kept.
TEST_F(MatchMessages, ARefusedResultShowsTheUnavailablePopupOnlyForAnInvalidBattle) {
    // The sample English texts, put back as they were however the test ends.
    struct Texts {
        // A member's initialiser runs before the constructor's body, so this keeps the old folder
        // before SetFolder replaces it.
        std::string folder = Engine::TextAssets::Folder();
        Texts() {
            // The language is reset before the folder and the device language change, so the texts
            // are loaded again from the sample data and not kept from an earlier test.
            Language::Reset();
            Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
            Engine::DeviceLanguage::SetOverride("English", "en");
            Language::SwitchLanguage(LanguageCode::EN);
        }
        ~Texts() {
            Language::Reset();
            Engine::DeviceLanguage::ClearOverride();
            Engine::TextAssets::SetFolder(folder);
        }
    } texts;
    // Checks that the sample texts really loaded. The placeholder is needed further down too,
    // where replacing at a position that was not found would throw.
    ASSERT_NE(OrvCore::OrvLocalization::Get("!!SERVER_RESPONSE").find("{0}"), std::string::npos);
    auto* popups = PopupLayouts::BuildSimplePopup();
    // A popup may still be queued or already be on display, so both places are searched.
    const auto shown = [popups] {
        std::vector<OrvCore::PopupHandle> all = popups->Waiting(OrvCore::PopupPriority::ServerError);
        if (popups->currentPopupData()) {
            all.push_back(popups->currentPopupData());
        }
        return all;
    };
    // Compared by pointer later on, which shows that the last reward was kept and not replaced by
    // an equal one.
    auto kept = std::make_shared<QFBattleReward>();
    OrvCore::KQMultiplayer::lastPVPBattleReward = kept;
    // Starts as a win, so the change to a loss after the popup's button can be seen.
    PostMatchUtils::StartPostMatch(true);
    Dispatch(R"([[2010, -1]])");
    EXPECT_TRUE(shown().empty()) << "no popup for another code";
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(OrvCore::KQMultiplayer::lastPVPBattleReward, kept);
    EXPECT_TRUE(PostMatchUtils::resultWin) << "the post-match state unchanged";

    // Gives the post-match state a reward to lose; without it the check for an empty one below
    // would pass by itself.
    PostMatchUtils::pvpReward = kept;
    Dispatch(R"([[2010, -2020]])");
    const auto popupsShown = shown();
    ASSERT_EQ(popupsShown.size(), 1u);
    const OrvCore::PopupHandle popup = popupsShown[0];
    EXPECT_EQ(popup->Title, OrvCore::OrvLocalization::Get("!!OPPONENT_UNAVAILABLE_TITLE"));
    std::string body = OrvCore::OrvLocalization::Get("!!SERVER_RESPONSE");
    // Fills the placeholder the way the popup should, using the translated text for -2020, and
    // then looks for the result inside the body, which may hold more.
    body.replace(body.find("{0}"), 3, OrvCore::KQMultiplayer::TranslateErrorCode(-2020));
    EXPECT_NE(popup->Body.find(body), std::string::npos) << popup->Body;
    EXPECT_EQ(delivered, 0) << "nothing until the player answers";
    ASSERT_TRUE(popup->PositiveCallback);
    // The button is what ends the match: the result is delivered now, as a loss and with the
    // post-match reward removed. The last PVP reward kept in KQMultiplayer is a separate record
    // and does not change.
    popup->PositiveCallback();
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(PostMatchUtils::resultWin) << "a loss";
    EXPECT_FALSE(PostMatchUtils::pvpReward) << "without a reward";
    EXPECT_EQ(OrvCore::KQMultiplayer::lastPVPBattleReward, kept);
}

// A "rewards" object that gives no reward entry is left out; the others keep their order.
TEST_F(MatchMessages, AResultRewardThatGivesNoEntryIsSkipped) {
    // Five entries of which two can be read. The empty object, the number 7 and the unknown item
    // are passed over one by one, so a bad entry does not end the list, and HardCurrency after
    // them still arrives as the second reward.
    const auto result = Engine::Json::Parse(R"({"win_streak": 1, "fame": 3, "fame_delta": 3, "elo": 1000,
        "elo_delta": 0, "opponent_elo": 1000, "opponent_elo_delta": 0, "xp": 0,
        "rewards": [{"item_id": "SoftCurrency", "amount": 9, "drop_level": 0, "balance": 0, "poster_usage": 2,
                     "converted_to": "", "converted_to_amount": 0},
                    {}, 7, {"item_id": "NoSuchThing", "amount": 4, "poster_usage": 0},
                    {"item_id": "HardCurrency", "amount": 2, "drop_level": 0, "balance": 0, "poster_usage": 2,
                     "converted_to": "", "converted_to_amount": 0}]})");
    const auto reward = OrvCore::MatchMessages::ParseMatchResults(result.as_object());
    ASSERT_EQ(reward->otherRewards.size(), 2u);
    EXPECT_EQ(reward->otherRewards[0]->GetItemID(), "SoftCurrency");
    EXPECT_EQ(reward->otherRewards[1]->GetItemID(), "HardCurrency");
    EXPECT_EQ(reward->otherRewards[1]->Amount, 2);
}

TEST_F(MatchMessages, AMatchResultWithoutItsOutcomeDeliversNothing) {
    // The other required fields are all present, so the four cases differ in "win" alone.
    const std::string fields = R"("win_streak": 2, "fame": 30, "fame_delta": 5, "elo": 1012, "elo_delta": 12,
        "opponent_elo": 988, "opponent_elo_delta": -12, "xp": 30)";
    const struct {
        std::string win;
        bool delivered;
    } cases[] = {
        {"", false}, {R"(, "win": [])", false}, {R"(, "win": "True")", true}, {R"(, "win": 0)", true}};
    for (const auto& c : cases) {
        // Both the stored reward and the post-match state are cleared, since a reward left from
        // one case, or a result already handled, would hide what the next one does.
        OrvCore::KQMultiplayer::lastPVPBattleReward.reset();
        PostMatchUtils::StartPostMatch(true);
        // The fixture's counter runs on through the loop, so each case is judged by its
        // difference.
        const int before = delivered;
        Dispatch("[[2010, 0, {" + fields + c.win + "}]]");
        EXPECT_EQ(delivered - before, c.delivered ? 1 : 0) << c.win;
        EXPECT_EQ(static_cast<bool>(OrvCore::KQMultiplayer::lastPVPBattleReward), c.delivered) << c.win;
    }
}

TEST(QuestRewards, PopulateAddAndStars) {
    RewardManager::QuestRewards rewards;
    rewards.XP = 12;
    // An object without keys returns early in effect: the 12 stays, while a record with "xp"
    // replaces it with 40 rather than adding to it.
    rewards.Populate(Engine::Json::Object());
    EXPECT_EQ(rewards.XP, 12) << "an empty record changes nothing";
    rewards.Populate(Engine::Json::Parse(R"({"xp": 40})").as_object());
    EXPECT_EQ(rewards.XP, 40);
    EXPECT_TRUE(rewards.BaseRewards.empty());
    RewardManager::QuestRewards total;
    // Add sums up, in contrast to Populate, so two records of 40 make 80.
    total.Add(rewards);
    total.Add(rewards);
    EXPECT_EQ(total.XP, 80);
    // No object and an object without an item both give no entry, so callers have to test the
    // result before using it.
    EXPECT_FALSE(RewardManager::GachaResultToRewardEntry(nullptr));
    const Engine::Json::Object empty;
    EXPECT_FALSE(RewardManager::GachaResultToRewardEntry(&empty));
    const struct {
        bool won;
        int down;
        int stars;
    } stars[] = {{false, 0, 0}, {true, 0, 3}, {true, 2, 1}, {true, 3, 1}};
    for (const auto& s : stars) {
        EXPECT_EQ(RewardManager::GetStarCount(s.won, s.down), s.stars);
    }
}

TEST_F(MatchMessages, LoadoutsAndOpponentsAreReadFieldByField) {
    using OrvCore::KQMultiplayer;
    // The list is flat, an ID followed by its level, so four elements make two pairs.
    const auto pairs =
        KQMultiplayer::ReadOpponentItemsList(Engine::Json::Parse(R"(["a", 3, "b", 5])").as_array());
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].ID, "b");
    EXPECT_EQ(pairs[1].level, 5);
    EXPECT_TRUE(KQMultiplayer::ReadOpponentItemsList(Engine::Json::Array()).empty());

    // Loaded before the loadout is parsed, because a racer without "GearSlots" takes its number of
    // slots from this parameter.
    EconomyTest::LoadParams(R"({"Parameter": "GantrekGearSlotCount", "Value": 4})");
    // The first racer leaves out gear and weapons; the second has both. Its slots mix numbers with
    // the text "False", and its first weapon is null.
    const auto loadout = KQMultiplayer::ParsePVPLoadout(Engine::Json::Parse(R"([
        {"ID": "A_1", "level": 3, "cards": ["Move_1", 2]},
        {"ID": "B_1", "level": 1, "cards": [], "GearSlots": [1, 0, "False"], "Weapons": [null, {"ID": "W_1", "Level": 2}]}])")
                                                            .as_array());
    ASSERT_EQ(loadout.size(), 2u);
    EXPECT_EQ(loadout[0].gearSlots, std::vector<bool>(4, false))
        << "no gear slots: the parameter's count, empty";
    // No "Weapons" key leaves no list, which is different from a list with empty places.
    EXPECT_FALSE(loadout[0].weapons);
    EXPECT_EQ(loadout[0].cards.at(0).level, 2);
    // 1, 0 and "False" are read as true, false, false, and the length is the three that were sent,
    // not the parameter's 4.
    EXPECT_EQ(loadout[1].gearSlots, (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(loadout[1].weapons);
    ASSERT_EQ(loadout[1].weapons->size(), 2u);
    // A null weapon keeps its position as an empty entry, so W_1 remains the second weapon and
    // matches the second slot.
    EXPECT_FALSE(loadout[1].weapons->at(0));
    EXPECT_TRUE(loadout[1].weapons->at(1));
    // Gear and weapons may be missing, but a racer without "cards" makes the whole loadout
    // unreadable.
    EXPECT_THROW(
        KQMultiplayer::ParsePVPLoadout(Engine::Json::Parse(R"([{"ID": "A_1", "level": 1}])").as_array()),
        std::exception)
        << "cards are required";

    // The loadout text is pasted between quotes, so a team passed in must have its own quotes
    // escaped already.
    const auto opponent = [](const std::string& talent, const std::string& loadoutText) {
        return KQMultiplayer::ParseOpponentData(
            Engine::Json::Parse(R"({"user_id": "u1", "player_name": "Rex", "talent": )" + talent +
                                R"(, "elo": 1000, "league_id": "L", "elos_expected": {"p1_win_delta": 12,
                "p1_lose_delta": -8}, "loadout": ")" +
                                loadoutText + "\"}")
                .as_object());
    };
    // Two kinds of bad loadout end differently. An empty text gives no opponent at all, while a
    // text that does not parse is logged and gives an opponent without characters, whose other
    // fields, such as the lose delta of -8, are still read.
    EXPECT_FALSE(opponent("700", "")) << "an empty loadout text drops the opponent";
    Engine::LogCapture log;
    const auto broken = opponent("700", "not json");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->numCharacters, 0);
    EXPECT_TRUE(log.Contains("Exception trying to parse the loadout for user u1 (Rex)"));
    EXPECT_EQ(broken->rankpointLoseDelta, -8);
    // 600 is the lowest talent that is believed. Anything below it is worked out from the loadout,
    // and an empty team sums to 0.
    EXPECT_EQ(opponent("600", "[]")->talent, 600) << "600 and above stay as sent";
    EXPECT_EQ(opponent("450", "[]")->talent, 0) << "below it, the loadout's own sum";
    EXPECT_TRUE(log.Contains("opponent talent 450 is too low to be valid, recalculated as 0"));
    // Below 600 the team's talent is its racers' power as the race builds them.
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "O_1", "e2": "5000", "e3": "5000"}])");
    // Escaped because it goes inside the string field of the opponent's record.
    const std::string team = R"([{\"ID\": \"O_1\", \"level\": 1, \"cards\": []}])";
    // 599 is just below the bound and is replaced by the racer's 5000; 600 with the same team is
    // kept, which pins the bound from both sides.
    EXPECT_EQ(opponent("599", team)->talent, 5000);
    EXPECT_TRUE(log.Contains("opponent talent 599 is too low to be valid, recalculated as 5000"));
    EXPECT_EQ(opponent("600", team)->talent, 600);
    // An empty record gives no opponent and does not throw, although the fields it lacks are
    // otherwise expected.
    EXPECT_FALSE(KQMultiplayer::ParseOpponentData(Engine::Json::Object()));
}

// With formations on, an opponent carries a formation and a team: an empty formation is the
// formation loadouts' default, a missing or empty team the first team category.
TEST_F(MatchMessages, WithFormationsAnOpponentHasAFormationAndATeam) {
    // Formations on, and the tables emptied again, whatever the test's end.
    struct FormationsOn {
        // Filled before the constructor's body turns formations on, so the destructor can restore
        // the earlier value. The destructor also empties the two tables that the test loads.
        bool saved = PVPConfigDataManager::UseFormations;
        FormationsOn() { PVPConfigDataManager::UseFormations = true; }
        ~FormationsOn() {
            PVPConfigDataManager::UseFormations = saved;
            EconomyTest::Reload(EvergreenLoadoutParamDataManager::Instance(), std::string("[]"));
            TableRows::Reload(CharacterCategoryDataManager::Instance(), "[]");
        }
    } on;
    EconomyTest::Reload(EvergreenLoadoutParamDataManager::Instance(),
                        std::string(R"([{"id": "DefaultFormationID", "v": "F_Base"}])"));
    // The Era row stands first on purpose: the fallback has to be the first row of the Team
    // category, Team_Red, and not the first row of the table.
    TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
        {"ID": "Era_Old", "LinkCategory": "Era"},
        {"ID": "Team_Red", "LinkCategory": "Team"},
        {"ID": "Team_Blue", "LinkCategory": "Team"}])");
    // The extra fields are added after the loadout, each starting with its own comma, so an empty
    // text still leaves a valid record.
    const auto opponent = [](const std::string& extra) {
        return OrvCore::KQMultiplayer::ParseOpponentData(
            Engine::Json::Parse(R"({"user_id": "u1", "player_name": "Rex", "talent": 700, "elo": 1000,
                "league_id": "L", "elos_expected": {"p1_win_delta": 12, "p1_lose_delta": -8},
                "loadout": "[]")" +
                                extra + "}")
                .as_object());
    };
    // Empty texts take the defaults F_Base and Team_Red. A team that was named but has no row is
    // not replaced by the default and stays null, so users of the opponent have to check for it.
    const struct {
        std::string extra;
        const char* formation;
        const char* team;
    } cases[] = {
        {R"(, "formation_id": "F_7", "team": "Team_Blue")", "F_7", "Team_Blue"},
        {R"(, "formation_id": "", "team": "")", "F_Base", "Team_Red"},
        {R"(, "formation_id": "F_7")", "F_7", "Team_Red"},
        {R"(, "formation_id": "F_7", "team": "Team_Gone")", "F_7", nullptr},
    };
    for (const auto& c : cases) {
        const auto read = opponent(c.extra);
        ASSERT_TRUE(read) << c.extra;
        EXPECT_EQ(read->formationID, c.formation) << c.extra;
        EXPECT_EQ(read->team ? read->team->ID() : std::string("none"), c.team ? c.team : "none") << c.extra;
    }
    // An absent formation is an error, whereas the empty one above was given a default.
    EXPECT_THROW(opponent(""), std::exception) << "the formation is required with formations on";
}

TEST(PVPRecords, AMatchResultWithoutARequiredKeyIsMalformed) {
    // One key out of those required is not enough, so the parser throws and the message handlers
    // must catch it.
    EXPECT_THROW(
        OrvCore::KQMultiplayer::ParseMatchResults(Engine::Json::Parse(R"({"win_streak": 1})").as_object()),
        std::exception);
    // The streak sent as the text "3" is read as a number. The reset time is taken when present,
    // and no "rewards" key gives an empty list. There is no "win" here either: the parser does
    // without it, and the outcome is demanded by the handler of the result message.
    const auto reward = OrvCore::KQMultiplayer::ParseMatchResults(
        Engine::Json::Parse(R"({"win_streak": "3", "fame": 1, "fame_delta": 1, "elo": 2, "elo_delta": 0,
            "opponent_elo": 0, "opponent_elo_delta": 0, "xp": 4, "win_streak_reset_time": 99})")
            .as_object());
    EXPECT_EQ(reward->winstreak, 3);
    EXPECT_EQ(reward->winstreakresettime, 99);
    EXPECT_TRUE(reward->otherRewards.empty());
}

} // namespace

namespace {

// Leaving a match before the first-run tutorial is done asks for the after-tutorial download and
// its slide show; afterwards it does not.
TEST(MatchExit, TheFirstReturnBeforeTheTutorialEndsAsksForTheAfterTutorialDownload) {
    for (const bool ftueDone : {false, true}) {
        // A new world in each pass gives a downloader with no requests left from the pass before.
        Engine::Testing::World world;
        auto* downloader =
            Engine::GameObject::Create("Downloader")->AddComponent<OrvCore::QFAssetBundleDownloader>();
        TutorialController::sFTUEComplete = ftueDone;
        PostMatchUtils::LoadFrontEndSceneAfterFade();
        // Both requests follow the tutorial flag: made when it is false, not made when it is true.
        EXPECT_EQ(downloader->IsAfterFTUEDownloadRequested(), !ftueDone) << ftueDone;
        EXPECT_EQ(downloader->IsSlideShowRequested(), !ftueDone) << ftueDone;
        // Back to unset, since the flag is static and the world's end does not clear it.
        TutorialController::sFTUEComplete.reset();
    }
}

} // namespace

namespace {

// A match's faction XP is kept in the campaign progress only while the player's faction can still
// level up; a campaign end keeps it only while the screens exist, a simulation also without them.
TEST_F(MatchMessages, FactionXPIsKeptOnlyForAFactionThatCanStillLevel) {
    const auto saved = AllianceManager::Instance().PlayerAlliance;
    // Carried from one case to the next and created or destroyed where the cases differ.
    Engine::GameObject* screens = nullptr;
    // The first case is the one where everything fits: in a faction, XP still needed, screens
    // present, so 25 is kept. The following ones break one condition each: no screens, nothing
    // left to gain, no faction, and an XP sent as the text "25", which is not converted. A
    // simulation, message 8003, keeps its 30 without screens, but not for a full faction or when
    // refused with -2090.
    const struct {
        const char* reply;
        bool inFaction;
        int xpToNext;
        bool screensExist;
        int kept;
    } cases[] = {
        {R"([[8001, 0, "pve", true, [], {}, {}, 25]])", true, 100, true, 25},
        {R"([[8001, 0, "pve", true, [], {}, {}, 25]])", true, 100, false, 0},
        {R"([[8001, 0, "pve", true, [], {}, {}, 25]])", true, 0, true, 0},
        {R"([[8001, 0, "pve", true, [], {}, {}, 25]])", false, 100, true, 0},
        {R"([[8001, 0, "pve", true, [], {}, {}, "25"]])", true, 100, true, 0},
        {R"([[8003, 0, "b1", [], {}, 30]])", true, 100, false, 30},
        {R"([[8003, 0, "b1", [], {}, 30]])", true, 0, false, 0},
        {R"([[8003, -2090, "b1", [], {}, 30]])", true, 100, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Set to 0 in each pass, so the value checked afterwards was written by this reply alone.
        holder->SaveData.PVEProgressionData.EarnedFactionXP = 0;
        auto faction = std::make_shared<AllianceData>();
        // A faction object without an ID stands for a player who is in none.
        if (c.inFaction) {
            faction->ID = "f1";
        }
        faction->XPtoNext = c.xpToNext;
        AllianceManager::Instance().PlayerAlliance = faction;
        // Creates the screens when a case needs them and there are none, and destroys them in the
        // opposite case. Cases with the same need in a row share one object.
        if (c.screensExist && !screens) {
            screens = Engine::GameObject::Create("screens");
            screens->AddComponent<UIManager>();
        } else if (!c.screensExist && screens) {
            Engine::GameObject::DestroyImmediate(screens);
            screens = nullptr;
        }
        Dispatch(c.reply);
        EXPECT_EQ(holder->SaveData.PVEProgressionData.EarnedFactionXP, c.kept);
    }
    // The present table ends with cases that have no screens, so there is nothing left to destroy;
    // this matters once a case with screens is added last.
    if (screens) {
        Engine::GameObject::DestroyImmediate(screens);
    }
    AllianceManager::Instance().PlayerAlliance = saved;
}

// A simulation reports its loot boxes per simulated match and its battle id.
TEST_F(MatchMessages, ASimulationIsReportedWithItsBattleIdAndLootBoxes) {
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // The analytics manager has to finish starting before the simulation is announced to it.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // Announced before the reply, because the event is completed from what was noted here together
    // with the battle ID and loot the server sends.
    analytics->StartSimBattle(2, OrvCore::AnalyticsQuest{"Q1", 0, "", false, true}, 0, {{"Poster_A"}});
    // Two simulated matches: the first opened one Poster_A, the second nothing. The first box is
    // reported with 1 and the second has no parameter at all, rather than a 0.
    Dispatch(R"([[8003, 0, "b9", [
        {"xp": 0, "base": [], "loot": [{"item_id": "Poster_A", "amount": 1, "drop_level": 0, "balance": 2,
                                        "poster_usage": 1, "converted_to": "", "converted_to_amount": 0}]},
        {"xp": 0, "base": [], "loot": []}], {}, 0]])");
    const OrvCore::OrvAnalyticsEvent* sim = nullptr;
    // Other events may have been tracked as well, so the report is found by its name.
    for (const auto& e : analytics->TrackedEvents()) {
        if (e.name == "battle_sim") {
            sim = &e;
        }
    }
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(sim->parameters.at("transaction_id"), OrvCore::AnalyticsValue("b9"));
    EXPECT_EQ(sim->parameters.at("loot_box1_opens"), OrvCore::AnalyticsValue(1));
    EXPECT_FALSE(sim->parameters.Has("loot_box2_opens"));
}

// A won campaign or feud match tells the marketing service which quest it was and, when the win
// unlocked a league or a book, which; a PVP win, a loss or a win before the first-run tutorial is
// done leaves them unwritten.
TEST_F(MatchMessages, AWonMatchWritesTheCompletedQuestAndWhatItUnlocked) {
    // Ties the league L1 to Book_1, which is how an unlocked book can be reported for a quest of
    // that league.
    TableRows::Reload(LeagueDataManager::Instance(), R"([{"ID": "L1", "BookID": "Book_1"}])");
    QuestData quest;
    quest.SetID("Q1");
    quest.a0 = "L1";
    // A null expectation means the value was never written, an empty text that it was written as
    // empty. A win without an unlock writes the quest and empties the other two, so an earlier
    // unlock is not reported again. The last three cases do have an unlock and still write
    // nothing, because of the tutorial, the loss or the PVP mode.
    const struct {
        MatchMode mode;
        bool win;
        bool ftue;
        const char* unlock;
        const char* quest;
        const char* circuit;
        const char* tour;
    } cases[] = {
        {MatchMode::PVE, true, true, nullptr, "Q1", "", ""},
        {MatchMode::PVE, true, true, QFPVEProgressionData::UNLOCK_LEAGUE, "Q1", "L1", ""},
        {MatchMode::FC, true, true, QFPVEProgressionData::UNLOCK_BOOK, "Q1", "", "Book_1"},
        {MatchMode::PVE, true, false, QFPVEProgressionData::UNLOCK_LEAGUE, nullptr, nullptr, nullptr},
        {MatchMode::PVE, false, true, QFPVEProgressionData::UNLOCK_LEAGUE, nullptr, nullptr, nullptr},
        {MatchMode::PVP, true, true, QFPVEProgressionData::UNLOCK_LEAGUE, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // A new host for each case, so a value written by one case cannot be found by the next.
        Testing::FakeAnalyticsHost host;
        auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
        ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
        TutorialController::sFTUEComplete = c.ftue;
        holder->StateData.matchMode = c.mode;
        QFPVEProgressionData& progress = holder->SaveData.PVEProgressionData;
        // Unlocks stay in the player's progress, so those of the case before are cleared first.
        progress.ClearAllUnlockFeatures();
        if (c.unlock) {
            progress.SetUnlockFeature(c.unlock, "Next", "");
        }
        PostMatchUtils::ResetEndMatchResult();
        // Set after the reset and before the result arrives, since the handler takes the quest
        // from here. The quest is a local object and is passed by address.
        PostMatchUtils::SetMatchQuest(&quest, 0);
        PostMatchUtils::SetMatchResult(c.win, nullptr);
        Engine::LogCapture log;
        PostMatchUtils::MatchResultReceived();
        const auto text = [&](const char* name) -> std::optional<OrvCore::AnalyticsValue> {
            return host.ProfileCustom(name);
        };
        // Turns a null into "not written" and any other text, also an empty one, into a value, to
        // match what the host returns.
        const auto expect = [](const char* value) {
            return value ? std::optional<OrvCore::AnalyticsValue>(std::string(value)) : std::nullopt;
        };
        const std::string label = std::to_string(int(c.mode)) + (c.win ? " win" : " loss") +
                                  (c.ftue ? "" : " in the tutorial") + (c.unlock ? c.unlock : "");
        EXPECT_EQ(text("lp.completed_quest"), expect(c.quest)) << label;
        EXPECT_EQ(text("lp.completed_circuit"), expect(c.circuit)) << label;
        EXPECT_EQ(text("lp.completed_tour"), expect(c.tour)) << label;
        // Destroy is followed by a step so that this manager is gone before the next case creates
        // its own.
        Engine::Object::Destroy(analytics->gameObject());
        world.Step();
    }
    TutorialController::sFTUEComplete.reset();
    // The local quest is about to go out of scope, so the pointer to it is taken back here.
    PostMatchUtils::SetMatchQuest(nullptr, 0);
    holder->StateData.matchMode = MatchMode::PVE;
    TableRows::Reload(LeagueDataManager::Instance(), "[]");
}

} // namespace
