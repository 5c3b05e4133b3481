// A fight card's match gives, as its first-time rewards, the items of the card's tier at the
// match's place in its league; with no card there is nothing to give. A locked bag's drop rates
// come from the quest's weight table of the bag's place, or from the card's loot band.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/GameStateData.h"
#include "campaign/CampaignTesting.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "gear/boosts/MatchMode.h"
#include "gear/economy/RewardEntry.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "session/PlayerInfoScript.h"
#include "support/FakeAnalyticsHost.h"
#include "support/TableRows.h"
#include "teams/BattleServerController.h"
#include "teams/PostMatchUtils.h"
#include "teams/postmatch/PostMatchScreens.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Orv::GameFeatures::FightCardFeature;
using Orv::GameFeatures::GameFeatureManager;

// Two leagues: FCL is a fight card with quests FQ1 to FQ3 at places 1 to 3, and L is an ordinary
// league whose one quest, Q, names the weight tables T1 and T2 for its bags.
CampaignTesting::TableTexts Texts() {
    CampaignTesting::TableTexts texts;
    texts.leagues = R"([{"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true,
                         "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"},
                        {"ID": "L", "Name": "L", "BookID": "B1"}])";
    texts.quests[0] = R"([{"QuestID": "FQ1", "a0": "FCL", "o": 1}, {"QuestID": "FQ2", "a0": "FCL", "o": 2},
                          {"QuestID": "FQ3", "a0": "FCL", "o": 3},
                          {"QuestID": "Q", "a0": "L", "o": 1, "c1": "T1", "c2": "T2"}])";
    return texts;
}

// The rows loaded here form a chain: the card FC belongs to league FCL, its reward ID G selects
// the tier row, and that row lists items by the match's place. The place itself comes from the
// quest table in Texts.
class PostMatchFirstTime : public ::testing::Test {
protected:
    void SetUp() override {
        // These managers are shared by the whole process, so each one is emptied before loading to
        // drop any rows left by another test.
        BotConstructionDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Load(
            std::optional<std::string>(R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])"));
        FightCardTiersDataManager::Instance().Unload();
        // Only the first two places have items, which leaves the third match of the card as the
        // empty case.
        FightCardTiersDataManager::Instance().Load(std::optional<std::string>(
            R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999,
                 "RewardTable_1": "SoftCurrency:10", "RewardTable_2": "HardCurrency:5"}])"));
        FightCardDataManager::Instance().Unload();
        FightCardDataManager::Instance().Load(std::optional<std::string>(
            R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT"}])"));
        holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        // The fight card mode is the starting point; tests that need another mode set it
        // themselves.
        holder->StateData.matchMode = MatchMode::FC;
    }
    void TearDown() override {
        // The match's quest is kept outside the fixture and comes from its tables, so it is
        // cleared while those tables still exist.
        PostMatchUtils::SetMatchQuest(nullptr, 0);
        // Not every test calls WithCard, so there may be no manager to destroy. Where there is one
        // it has to go at once, because other tests begin by checking what happens without the
        // fight card feature.
        if (auto* features = GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        FightCardDataManager::Instance().Unload();
        FightCardTiersDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Unload();
    }
    // Kept out of SetUp so that a test can first check the behaviour without the feature. The
    // feature must be registered before its Instance is used, and the card manager is made after
    // SetUp has loaded the card tables.
    static void WithCard() {
        auto* features = GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<FightCardFeature>());
        FightCardFeature::Instance()->Manager = std::make_unique<FightCardManager>();
    }
    // Makes the quest the current match and returns its first-time rewards as "item:amount", for
    // example "SoftCurrency:10". The quest stays set after the call.
    static std::vector<std::string> FirstTime(const char* quest) {
        PostMatchUtils::SetMatchQuest(CampaignTesting::Tables::Quest(quest), 0);
        std::vector<std::string> ids;
        for (const auto& reward : PostMatchUtils::GetFirstTimeRewards()) {
            ids.push_back(reward->GetItemID() + ":" + std::to_string(reward->Amount));
        }
        return ids;
    }
    Engine::Testing::World world;
    // This moment is a Wednesday at noon, inside the card league's window from Monday 00:00 to
    // Sunday 22:00. The world is declared first, so it exists before the tables and outlasts them.
    CampaignTesting::Tables tables{Texts(), Engine::DateTime(2026, 1, 7, 12, 0, 0)};
    PlayerInfoScript* holder = nullptr;
};

TEST_F(PostMatchFirstTime, AFightCardMatchGivesItsTiersItemsOfItsPlace) {
    using Ids = std::vector<std::string>;
    EXPECT_EQ(FirstTime("FQ1"), Ids{}) << "no fight card feature";
    WithCard();
    EXPECT_EQ(FirstTime("FQ1"), (Ids{"SoftCurrency:10"}));
    // FQ2 has place 2 in its league, so its items come from RewardTable_2 of the tier.
    EXPECT_EQ(FirstTime("FQ2"), (Ids{"HardCurrency:5"}));
    EXPECT_EQ(FirstTime("FQ3"), Ids{}) << "the tier has no items for the third match";
    // The feature and the card are still there; the match mode alone turns the rewards off.
    holder->StateData.matchMode = MatchMode::PVP;
    EXPECT_EQ(FirstTime("FQ1"), Ids{}) << "a PVP match has no first-time rewards";
}

// The end of a card's match refreshes the campaign progress except after a win of the card's last
// quest; which quest is the last comes from the card's league.
TEST_F(PostMatchFirstTime, OnlyTheLastQuestOfACardIsItsFinale) {
    EXPECT_FALSE(BattleServerController::IsLastQuestOfFightCard("FCL", "FQ3")) << "no fight card feature";
    WithCard();
    // FQ3 has the highest place of the three quests in FCL, so it is the finale and FQ1 is not.
    EXPECT_TRUE(BattleServerController::IsLastQuestOfFightCard("FCL", "FQ3"));
    EXPECT_FALSE(BattleServerController::IsLastQuestOfFightCard("FCL", "FQ1"));
    // Q is the only quest of L and so also its last, which shows that being last is not enough
    // without a card.
    EXPECT_FALSE(BattleServerController::IsLastQuestOfFightCard("L", "Q")) << "a league without a card";
}

// The battle report of a card's match carries the card's transaction when the end reply named
// none, and a feud match's report carries how its war score was made up.
TEST_F(PostMatchFirstTime, TheBattleReportNamesTheCardsTransactionAndTheFeudsBreakdown) {
    WithCard();
    // The transaction is stored under the card's league, and the report has to find it from there.
    FightCardFeature::Instance()->Manager->SetLeagueTransID("FCL", "tx-card");
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // The end reply's transaction is static and could be left from an earlier match. It is cleared
    // so that the card's own transaction is the one to be reported.
    QFAnalyticsManager::lastMatchTransaction.reset();
    // Plays one match end in the given mode and returns the parameters of its battle report, or an
    // empty set if none was tracked. The mode is set before the battle data is captured, and the
    // previous result is reset so that a second match can be reported in the same test.
    const auto report = [&](MatchMode mode) -> OrvCore::AnalyticsKeySet {
        holder->StateData.matchMode = mode;
        analytics->SetParametersForBattleDataTrack();
        PostMatchUtils::ResetEndMatchResult();
        PostMatchUtils::SetMatchResult(true, nullptr);
        PostMatchUtils::MatchResultReceived();
        // Searched from the newest event back, because on the second call the first match's report
        // is still in the list.
        for (auto e = analytics->TrackedEvents().rbegin(); e != analytics->TrackedEvents().rend(); ++e) {
            if (e->name == "battle.complete") {
                return e->parameters;
            }
        }
        return {};
    };
    PostMatchUtils::SetMatchQuest(CampaignTesting::Tables::Quest("FQ1"), 0);
    const auto card = report(MatchMode::FC);
    EXPECT_EQ(card.TextOf("transaction_id").value_or("(none)"), "tx-card");
    EXPECT_FALSE(card.Has("score_breakdown"));

    // The score and its breakdown are given separately: 120 is reported as the score, and the
    // object is reported as its compact JSON text.
    PostMatchUtils::SetFFResult(
        120, Engine::Json::Parse(R"({"damage_score": 100, "score_multiplier": 1.5})").as_object());
    const auto feud = report(MatchMode::FF);
    EXPECT_TRUE(feud.at("transaction_id").IsNull()) << "only a card's match has the card's transaction";
    EXPECT_EQ(feud.TextOf("score_breakdown").value_or(""), R"({"damage_score":100,"score_multiplier":1.5})");
    EXPECT_EQ(feud.at("score"), OrvCore::AnalyticsValue(120));
    // Clears the feud result, which is static and would otherwise stay for later tests.
    PostMatchUtils::SetFFResult(std::nullopt, std::nullopt);
    // Destroyed here because the analytics host is local to this test and ends with it, while the
    // world lives on until the fixture is destroyed.
    Engine::Object::DestroyImmediate(analytics->gameObject());
}

// The list is asked for by its screen's name; no screen of it is registered here, so the manager
// logs the request it cannot serve.
TEST_F(PostMatchFirstTime, ABagsDropRatesComeFromItsPlacesTableOrAreLogged) {
    TableRows::Reload(GachaWeightDataManager::Instance(), R"([
      {"GachaID": "W", "ItemID": "SoftCurrency", "Amount": 100, "T1": 70, "T2": 5}])");
    Engine::GameObject::Create("screens")->AddComponent<UIManager>();
    // The bag as the victory screen makes it: its drop-rates button is the way in.
    PostMatchScreens::RegisterTemplates();
    Engine::GameObject* made =
        Engine::Instantiate(Engine::Resources::Load(PostMatchVictoryController::kBagTemplatePath));
    made->SetActive(true);
    auto* bag = made->GetComponent<PostMatchVictoryStarLootScript>();
    ASSERT_TRUE(bag && bag->gachaInfoButton);
    // The index counts from 0 and Q has two tables, so index 1 takes T2 and finds a weight in W,
    // while index 2 is past the end and is logged. FC names no loot band, so the card case is
    // logged with the card's ID.
    const struct {
        const char* what;
        MatchMode mode;
        const char* quest;
        int index;
        const char* logged; // empty: nothing
    } cases[] = {
        {"the second bag's table", MatchMode::PVE, "Q", 1, "no screen is registered as frontEnd_gacha_weightList"},
        {"a bag past the tables", MatchMode::PVE, "Q", 2, "can't open drop rates. quest: Q, tables: 2, lootIndex: 2"},
        {"a PVP match has none", MatchMode::PVP, "Q", 0, ""},
        {"a card without a loot row", MatchMode::FC, "FQ1", 0, "can't open drop rates. quest: FQ1, fight card: FC"},
    };
    WithCard();
    for (const auto& c : cases) {
        holder->StateData.matchMode = c.mode;
        // The mode and the quest have to be in place before Populate, which decides from them
        // whether the button is shown.
        PostMatchUtils::SetMatchQuest(CampaignTesting::Tables::Quest(c.quest), 0);
        bag->Populate(c.index, nullptr, nullptr, true, false);
        EXPECT_EQ(bag->gachaInfoButton->gameObject()->activeSelf(), c.mode != MatchMode::PVP) << c.what;
        // Starts after Populate, so only the lines logged by the click are captured.
        Engine::LogCapture capture;
        // Invoked directly, so the handler runs in the PVP case too although its button is hidden,
        // and there it must log nothing.
        bag->gachaInfoButton->onClick.Invoke();
        if (*c.logged) {
            EXPECT_TRUE(capture.Contains(c.logged)) << c.what;
        } else {
            EXPECT_TRUE(capture.lines.empty()) << c.what;
        }
    }
    // TearDown does not unload this table, so the test that loaded it does.
    GachaWeightDataManager::Instance().Unload();
}

} // namespace

namespace {

TEST_F(PostMatchFirstTime, TheEndRequestTakesTheContextsActiveLeagueInEveryModeAndTheFeudsHealthLeft) {
    // The damage function is a replaceable static. It is saved here and swapped for a simple rule:
    // an opponent who finished behind has 0 health left, any other has 1.
    const auto saved = BattleServerController::FeudDamage;
    BattleServerController::FeudDamage = [](const std::vector<bool>& behind) {
        std::vector<float> left;
        for (bool beaten : behind) {
            left.push_back(beaten ? 0.0f : 1.0f);
        }
        return left;
    };
    BattleServerController::MatchReport report;
    report.quest = CampaignTesting::Tables::Quest("Q");
    // The two lists run in parallel and start with the player's own racer. R1 is therefore the one
    // reported as the player's, and the flags of O1 and O2, true and false, become the damage
    // values 0 and 1.
    report.racerIds = {"R1", "O1", "O2"};
    report.finishedBehind = {false, true, false};
    struct Case {
        MatchMode mode;
        LeagueData* active;
        const char* type;
        const char* league;
        const char* quest;
        const char* book;
    };
    // With no active league a PVE match falls back to the league of its quest, L, and a feud match
    // to "Default". An active league replaces either one, but the quest and book stay as they
    // were: Q and B1 outside a feud, "Unknown" and "Default" in it.
    const Case cases[] = {
        {MatchMode::PVE, nullptr, "pve", "L", "Q", "B1"},
        {MatchMode::PVE, CampaignTesting::Tables::League("FCL"), "pve", "FCL", "Q", "B1"},
        {MatchMode::PVP, CampaignTesting::Tables::League("FCL"), "pvp", "FCL", "Q", "B1"},
        {MatchMode::FF, nullptr, "ff", "Default", "Unknown", "Default"},
        {MatchMode::FF, CampaignTesting::Tables::League("L"), "ff", "L", "Unknown", "Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.league);
        holder->StateData.matchMode = c.mode;
        // Only the league is made active. The quest in the request comes from the report, as the
        // PVE and PVP rows show.
        holder->StateData.SetActiveQuest(nullptr, c.active);
        const auto request = BattleServerController::EndMatchRequestOf(GameEndType::lose, 0, "{}", report);
        EXPECT_EQ(request.match_type, c.type);
        EXPECT_EQ(request.league_id, c.league);
        EXPECT_EQ(request.quest_id, c.quest);
        EXPECT_EQ(request.book_id, c.book);
        EXPECT_EQ(request.wrestler_ids, std::vector<std::string>{"R1"})
            << "the race reports its own racer only";
        if (c.mode == MatchMode::FF) {
            // The opponent beaten is knocked out, the other untouched, beside their ids.
            EXPECT_EQ(request.opponent_damage, (std::vector<float>{0.0f, 1.0f}));
            EXPECT_EQ(request.op_wrestler_ids, (std::vector<std::string>{"O1", "O2"}));
        }
    }
    holder->StateData.SetActiveQuest(nullptr, nullptr);
    // The checks in the loop are EXPECTs, so a failed one does not end the test before the damage
    // function is put back.
    BattleServerController::FeudDamage = saved;
}

TEST_F(PostMatchFirstTime, AConsumableSpendRunsItsActionOnlyWhenTheServerAcceptedIt) {
    auto* bus = Engine::GameObject::Create("bus")->AddComponent<OrvCore::KQMultiplayer>();
    const std::string type = OrvCore::MessageTypeText(OrvCore::KQMPMessageType::USE_CONSUMABLE);
    const struct {
        int code;
        int runs;
    } cases[] = {{0, 1}, {-1, 0}, {-3200, 0}};
    for (const auto& c : cases) {
        // The reply handler takes no code as an argument; it reads the result from the bus, so the
        // response is placed there first under the message type's text.
        bus->SetMessageResponse(type, c.code, true);
        int runs = 0;
        // The return value tells the caller that the wait is over, so it is true for a refusal
        // too. Only the action depends on the code: it runs once for 0 and not at all for -1 or
        // -3200.
        EXPECT_TRUE(BattleServerController::UseConsumableReplied([&runs] { ++runs; })) << "always unblocks";
        EXPECT_EQ(runs, c.runs) << c.code;
        // Checked for every code, including 0, where an action would otherwise be run.
        EXPECT_TRUE(BattleServerController::UseConsumableReplied(nullptr)) << "no action to run";
    }
}

} // namespace
