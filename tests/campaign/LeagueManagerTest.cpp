// The binding of leagues to map templates, its weighted draw on the campaign's rule stream, the
// difficulties a league can unlock, and the limited-time monitor with its badges.
#include <gtest/gtest.h>

#include "CampaignTesting.h"
#include "campaign/tables/LeagueManager.h"
#include "campaign/tables/LimitedTimeLeagueManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/testing/World.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCardTables.h"
#include "core/StackCountManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"

#include <set>

using CampaignTesting::Tables;
using CampaignTesting::TableTexts;
using Engine::DateTime;

namespace {

// Checks how leagues are bound to map templates and how limited-time leagues open and raise
// badges. The binding tests load the rows below, add a LeagueManager and call Initiate, after
// which the binding for a league and difficulty can be asked for. The limited-time tests move the
// test clock by hand and follow the player's progress and the badge counts, which live in a shared
// manager and are therefore reset around each of those tests.
TableTexts Bindings() {
    TableTexts t;
    t.templates = R"([{"MapNodeTemplateID": "T1", "Q1": "Qa"}, {"MapNodeTemplateID": "T2", "Q1": "Qa"},
                      {"MapNodeTemplateID": "T3", "Q1": "Qa"}])";
    // An entry is either a plain template id or a list split by "|" whose items are id;weight. The
    // suffix of the column is the difficulty. "Later" stands twice on purpose, and its "Gone"
    // names no template.
    t.leagues = R"([
        {"ID": "Weighted", "MapNodeTemplateID_0": "T1;0|T2;5"},
        {"ID": "Nothing", "MapNodeTemplateID_0": "T1; 0 | T2;0"},
        {"ID": "Broken", "MapNodeTemplateID_0": "T1|T3;2", "MapNodeTemplateID_1": "T1"},
        {"ID": "Later", "MapNodeTemplateID_0": "T3", "MapNodeTemplateID_1": "Gone"},
        {"ID": "Later", "MapNodeTemplateID_0": "T1"},
        {"ID": "Spread", "MapNodeTemplateID_0": "T1;1|T2;1|T3;1"}])";
    // "Later" has a quest at difficulties 0 and 1, so a refusal to open difficulty 1 comes from
    // its template and not from a lack of quests.
    t.quests[0] = R"([{"QuestID": "Qa", "a0": "Later"}])";
    t.quests[1] = R"([{"QuestID": "Qa", "a0": "Later"}])";
    return t;
}

} // namespace

TEST(LeagueBinding, WeightedEntriesDrawOnTheRuleStreamAndOneBadItemStopsNothing) {
    Engine::Testing::World world;
    Tables tables(Bindings());
    // Must exist before Initiate, which is where the binding errors are logged.
    Engine::LogCapture log;
    auto* manager = Engine::GameObject::Create("leagues")->AddComponent<LeagueManager>();
    manager->Initiate();
    // The items are T1 with weight 0 and T2 with weight 5, so T2 is the sole candidate and the
    // result does not hang on the seed.
    EXPECT_EQ(manager->GetLeagueMapTemplateID("Weighted", 0), "T2") << "weight 0 is never drawn";
    EXPECT_EQ(manager->GetLeagueMapTemplateData("Nothing", 0), nullptr) << "weights below 1 bind none";
    // In "T1|T3;2" the first item has no weight. It is reported and dropped, and the draw goes on
    // with T3 alone.
    EXPECT_EQ(manager->GetLeagueMapTemplateID("Broken", 0), "T3") << "the malformed item is left out";
    EXPECT_TRUE(log.Contains("DATA ERROR: league 'Broken' has the weighted map template 'T1'"));
    // A lone id needs no weight, so the same "T1" that is malformed inside a list is a good
    // binding here.
    EXPECT_EQ(manager->GetLeagueMapTemplateID("Broken", 1), "T1");
    // The second row of one id keeps the first binding.
    EXPECT_EQ(manager->GetLeagueMapTemplateID("Later", 0), "T3");
    EXPECT_TRUE(log.Contains("league.ID [Later] already EXISTS in mapTemplate_0"));
    EXPECT_EQ(manager->GetLeagueMapTemplateData("Later", 1), nullptr) << "an id of no template binds none";
    // No column gives difficulty 3, so the lookup answers null instead of failing.
    EXPECT_EQ(manager->GetLeagueMapTemplateData("Later", 3), nullptr);

    // Without a template a league cannot open that difficulty.
    EXPECT_FALSE(LeagueDataManager::CanLeagueUnlock(1, "Later"));
    // Difficulty 0 has both what the check needs: the template T3 and the quest Qa.
    EXPECT_TRUE(LeagueDataManager::CanLeagueUnlock(0, "Later"));
    EXPECT_FALSE(LeagueDataManager::CanLeagueUnlock(3, "Later"));
    EXPECT_FALSE(LeagueDataManager::CanLeagueUnlock(0, "Weighted")) << "no quests there";
}

// The same seed must give the same template whether or not 17 other values were drawn from
// Engine::Random first. If the binding took its number from that generator's running state, a
// change in presentation code could change a league's map.
TEST(LeagueBinding, TheDrawDependsOnTheRunSeedOnlyAndNotOnOtherDraws) {
    auto draw = [](int seed, bool presentationDraws) {
        // A new world and newly loaded tables for each draw, so that no binding carries over from
        // the draw before.
        Engine::Testing::World world;
        Tables tables(Bindings());
        Engine::Random::InitState(seed);
        if (presentationDraws) {
            for (int i = 0; i < 17; ++i) {
                Engine::Random::value();
            }
        }
        auto* manager = Engine::GameObject::Create("leagues")->AddComponent<LeagueManager>();
        manager->Initiate();
        return manager->GetLeagueMapTemplateID("Spread", 0);
    };
    // Equal weights over three templates could still hide a fixed choice, so twelve seeds together
    // must produce at least two different templates.
    std::set<std::string> seen;
    for (int seed = 1; seed <= 12; ++seed) {
        const std::string chosen = draw(seed, false);
        EXPECT_EQ(draw(seed, true), chosen) << seed;
        seen.insert(chosen);
    }
    EXPECT_GT(seen.size(), 1u) << "the seed chooses";
    // The generator is shared by the process, so it is put back to a fixed seed for whatever runs
    // next.
    Engine::Random::InitState(0);
}

TEST(LimitedTimeLeagues, AWindowThatOpensUnlocksTheLeagueAndCountsAsNewUntilSeen) {
    Engine::Testing::World world;
    TableTexts texts;
    texts.leagues = R"([{"ID": "Gate", "QuestLine": "Main"},
                        {"ID": "Spring", "QuestLine": "Event", "StartTime1": "04/01/2026 00:00", "EndTime1": "04/08/2026 00:00"}])";
    // Completing QGate is what opens Spring: its "c7" column names that league. Spring has a quest
    // of its own at difficulty 0.
    texts.quests[0] =
        R"([{"QuestID": "QGate", "a0": "Gate", "c7": "Spring"}, {"QuestID": "QSpring", "a0": "Spring"}])";
    // One hour before the window opens at midnight on 1 April.
    Tables tables(texts, DateTime(2026, 3, 31, 23, 0, 0));
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    QFPVEProgressionData& progress = holder->SaveData.PVEProgressionData;
    StackCountManager::Instance().Reset();
    LeagueData* spring = Tables::League("Spring");
    auto& monitor = *Engine::GameObject::Create("monitor")->AddComponent<LimitedTimeLeagueManager>();
    monitor.Step(tables.Now());
    EXPECT_FALSE(progress.IsLeagueUnlocked(0, spring));
    // While the window is still to come, the time to look again is its start.
    EXPECT_EQ(spring->refreshAvailabilityTime, DateTime(2026, 4, 1, 0, 0, 0));

    // Its window opens, but the quest that unlocks it is not unlocked yet.
    tables.SetNow(DateTime(2026, 4, 1, 0, 0, 1));
    monitor.Step(tables.Now());
    EXPECT_FALSE(progress.IsLeagueUnlocked(0, spring));
    // The badge counts the open window even though the league is still locked for the player.
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_LTPVE), 1);

    progress.AddQuestToCompList(0, Tables::Quest("QGate"), -1, -1);
    // The clock has not moved since the last step, so the availability is recomputed by hand
    // before the monitor looks again.
    spring->UpdateAvailability(tables.Now());
    monitor.Step(tables.Now());
    EXPECT_TRUE(progress.IsLeagueUnlocked(0, spring));
    EXPECT_EQ(progress.GetUnlockFeature(QFPVEProgressionData::UNLOCK_LEAGUE), "Spring");
    // The unlock also enters the league in the progress data's list of new things, under its quest
    // line and id.
    EXPECT_TRUE(progress.IsKeyExistInNewList(0, "Event", "Spring", "new"));

    LeagueDataManager::LogLastSeenTime(spring);
    // Falls to 0 with no further monitor step, so logging the seen time must itself bring the
    // count up to date.
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_LTPVE), 0);
    StackCountManager::Instance().Reset();
}

TEST(LimitedTimeLeagues, EachNewKindFeedsItsOwnBadgeAndAFightCardLeagueNeedsItsCard) {
    Engine::Testing::World world;
    TableTexts texts;
    // All four windows run from Monday 00:00 to Sunday 23:00, and the clock stands on Wednesday 7
    // January 2026 at noon, so all are open. The two fight card leagues differ in nothing but
    // their id.
    texts.leagues = R"([
        {"ID": "Day", "QuestLine": "Daily", "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 23:00"},
        {"ID": "Fair", "QuestLine": "Event", "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 23:00"},
        {"ID": "Carded", "QuestLine": "FightCard", "IsFightCard": true,
         "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 23:00"},
        {"ID": "Uncarded", "QuestLine": "FightCard", "IsFightCard": true,
         "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 23:00"}])";
    Tables tables(texts, DateTime(2026, 1, 7, 12, 0, 0));
    BotConstructionDataManager::Instance().Unload();
    // Loaded before the fight cards because the card row below names this bot.
    BotConstructionDataManager::Instance().Load(
        std::optional<std::string>(R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])"));
    FightCardDataManager::Instance().Unload();
    FightCardDataManager::Instance().Load(std::optional<std::string>(
        R"([{"FightCardID": "FC", "LeagueID": "Carded", "BotConstructionID": "BOT"}])"));
    Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    StackCountManager::Instance().Reset();

    LeagueDataManager::UpdateLTPVEStackCount();
    // A reference to the shared manager, so the later checks see the counts change without
    // fetching it again.
    const StackCountManager& badges = StackCountManager::Instance();
    EXPECT_EQ(badges.Get(StackCountType::Stack_Battle), 1) << "the daily league";
    EXPECT_EQ(badges.Get(StackCountType::Stack_LTPVE), 1) << "the event league";
    // Both fight card leagues are open, yet the count is 1 and not 2: "Uncarded" appears in no
    // card row.
    EXPECT_EQ(badges.Get(StackCountType::Stack_Invasion), 1) << "only the league the card table names";

    LeagueDataManager::LogLastSeenTime(Tables::League("Carded"));
    EXPECT_EQ(badges.Get(StackCountType::Stack_Invasion), 0) << "seen since its window opened";
    EXPECT_EQ(badges.Get(StackCountType::Stack_Battle), 1);

    // These two tables are not among those that the fixture unloads, so the test must empty them
    // itself.
    FightCardDataManager::Instance().Unload();
    BotConstructionDataManager::Instance().Unload();
    StackCountManager::Instance().Reset();
}
