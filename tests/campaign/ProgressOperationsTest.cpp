// What the game asks of and records in the campaign progress: stars and rates, unlocks and their
// sequences, limited plays, expiry on the server clock, and the searches.
#include <gtest/gtest.h>

#include "CampaignTesting.h"
#include "campaign/tables/LeagueManager.h"
#include "core/RJUtils.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "tutorial/TutorialController.h"

using CampaignTesting::Tables;
using CampaignTesting::TableTexts;
using Engine::DateTime;

namespace {

// A small campaign with one league or chain for each rule. Solo stands alone and has two
// difficulties; Bk1, Bk2 and Next1 follow one another across two books; the rest cover the event,
// daily and character quest lines.
TableTexts Campaign() {
    TableTexts t;
    // QuestStarCountMax is the 3 behind the star totals: five quests make 15. K1 is named as the
    // first quest after the tutorial, and the searches below begin at its league, Bk1.
    t.misc =
        R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.5}, {"Parameter": "BattlePrepTalentWarning", "Value": 0.8},
                 {"Parameter": "ChildDirectedAdsAge", "Value": 13}, {"Parameter": "DifficultyTypeMax", "Value": 3}, {"Parameter": "QuestStarCountMax", "Value": 3},
                 {"Parameter": "Difficulty_1_PVE_Regular", "Value": true},
                 {"Parameter": "FirstPostFTUEQuest", "Value": "K1"}, {"Parameter": "FirstFTUEQuest", "Value": "K1"}])";
    t.templates =
        R"([{"MapNodeTemplateID": "T", "Q1": "S1", "Q2": "S2"}, {"MapNodeTemplateID": "TB", "Q1": "K1"}])";
    // Ev and Gone are both events with a time window. The fixture's clock falls inside the first
    // and six years after the second, which gives one open and one closed league.
    t.leagues = R"([
        {"ID": "Solo", "QuestLine": "Main", "MapNodeTemplateID_0": "T", "MapNodeTemplateID_1": "T"},
        {"ID": "Bk1", "QuestLine": "Main", "BookID": "Bk", "MapNodeTemplateID_0": "TB"},
        {"ID": "Bk2", "QuestLine": "Main", "BookID": "Bk"},
        {"ID": "Next1", "QuestLine": "Main", "BookID": "NextBook"},
        {"ID": "Bk", "QuestLine": "Main"},
        {"ID": "Ev", "QuestLine": "Event", "StartTime1": "01/01/2026 00:00", "EndTime1": "01/31/2026 00:00"},
        {"ID": "Gone", "QuestLine": "Event", "StartTime1": "01/01/2020 00:00", "EndTime1": "01/02/2020 00:00"},
        {"ID": "Dy", "QuestLine": "Daily"},
        {"ID": "Ch", "QuestLine": "Character", "Unlock": "SS_Hero"}])";
    t.quests[0] = R"([
        {"QuestID": "S1", "a0": "Solo", "o": 1, "f1": 5},
        {"QuestID": "S2", "a0": "Solo", "o": 2, "c9": true, "c11": 2},
        {"QuestID": "K1", "a0": "Bk1", "c9": true, "c7": "Bk2"},
        {"QuestID": "K2", "a0": "Bk2", "c9": true, "c7": "Next1"},
        {"QuestID": "N1", "a0": "Next1", "c9": true},
        {"QuestID": "E1", "a0": "Ev"}, {"QuestID": "G1", "a0": "Gone"},
        {"QuestID": "D1", "a0": "Dy"}, {"QuestID": "C1", "a0": "Ch"}])";
    // Difficulty 1 has rows for Solo alone and difficulty 2 has none. Some tests rely on that gap
    // to ask about a level without quests.
    t.quests[1] =
        R"([{"QuestID": "S1", "a0": "Solo", "o": 1}, {"QuestID": "S2", "a0": "Solo", "o": 2, "c9": true}])";
    return t;
}

// Gives the tests a save and these tables, with no screen. Quests and leagues are looked up by ID
// and passed to the progress as pointers.
class ProgressOperations : public ::testing::Test {
protected:
    // Noon on 10 January 2026 is inside Ev's window and leaves three weeks of it, enough for the
    // expiry test to move the clock six days on.
    ProgressOperations() : tables(Campaign(), DateTime(2026, 1, 10, 12, 0, 0)) {
        auto* root = Engine::GameObject::Create("managers");
        holder = root->AddComponent<PlayerInfoScript>();
        root->AddComponent<LeagueManager>()->Initiate();
        // The flag is static, so each test sets it anew and does not depend on what ran before.
        TutorialController::sFTUEComplete = true;
    }
    QFPVEProgressionData& progress() { return holder->SaveData.PVEProgressionData; }
    // The same ID names a separate row at each difficulty, so S2 at 0 and S2 at 1 are different
    // objects; the difficulty has to match the one passed to the progress.
    static QuestData* Q(const char* id, int difficulty = 0) { return Tables::Quest(id, difficulty); }
    static LeagueData* L(const char* id) { return Tables::League(id); }
    // The result comes back through the last argument. It starts at 0, so a -1 was written by the
    // call and is not a leftover default.
    int Star(const char* quest, int difficulty = 0) {
        int star = 0;
        progress().GetQuestStarCount(difficulty, Q(quest, difficulty), star);
        return star;
    }

    Engine::Testing::World world;
    Tables tables;
    PlayerInfoScript* holder = nullptr;
};

} // namespace

// Walks one quest through its states. -1 is read both without an entry and for a quest unlocked
// but not yet played, so IsQuestUnlocked is what tells the two apart. 0 means started, and a later
// result of 1 leaves the 3 standing.
TEST_F(ProgressOperations, StarsOnlyRiseAndAReplayAtTheSameStarsChangesOnlyTheTime) {
    EXPECT_EQ(Star("S1"), -1) << "no entry";
    progress().AddQuestToCompList(0, Q("S1"), -1, -1);
    EXPECT_TRUE(progress().IsQuestUnlocked(0, Q("S1")));
    EXPECT_EQ(Star("S1"), -1);
    progress().AddQuestToCompList(0, Q("S1"), 0, -1);
    EXPECT_EQ(Star("S1"), 0) << "a race started";
    progress().AddQuestToCompList(0, Q("S1"), 3, 0);
    progress().AddQuestToCompList(0, Q("S1"), 1, 3);
    EXPECT_EQ(Star("S1"), 3);

    // Emptied here so that anything found afterwards must come from the replay.
    progress().NewLabelStatus.clear();
    // An hour later, the time stamp can equal the current time only if the replay rewrote it.
    tables.SetNow(DateTime(2026, 1, 10, 13, 0, 0));
    progress().AddQuestToCompList(0, Q("S1"), 3, 3);
    EXPECT_TRUE(progress().NewLabelStatus.empty()) << "no label, no sequence";
    EXPECT_EQ(progress().GetLeagueStatusObjects(0, L("Solo"))->at("ts"), OrvCore::RJUtils::EpochTime());
}

// Winning S2, the league's boss, is what opens the next difficulty. Neither quest has full stars
// here: 2 and 1 are enough.
TEST_F(ProgressOperations, ClearingANormalLeagueOpensItsHardDifficulty) {
    progress().AddQuestToCompList(0, Q("S1"), 2, -1);
    EXPECT_FALSE(progress().IsLeagueUnlocked(1, L("Solo")));
    progress().AddQuestToCompList(0, Q("S2"), 1, -1);
    EXPECT_TRUE(progress().IsLeagueUnlocked(1, L("Solo")));
    EXPECT_TRUE(progress().IsKeyExistInNewList(1, "Main", "Solo", "new"));
    EXPECT_TRUE(progress().IsKeyExistInNewList(1, "Main", "Solo", "new_difficulty"));
    // The sequence gives back two things: the league's ID as the return value and the opened
    // difficulty, as text, through this argument.
    std::optional<std::string> value;
    EXPECT_EQ(progress().GetUnlockFeature(QFPVEProgressionData::UNLOCK_DIFFICULTY, value), "Solo");
    EXPECT_EQ(value, "1");

    // The hard boss, beaten the first time, records its sequence once.
    progress().AddQuestToCompList(1, Q("S2", 1), 2, -1);
    EXPECT_EQ(progress().GetUnlockFeature(QFPVEProgressionData::CLEAR_HARDMODE), "Solo");
    // The recorded sequence stays until it is cleared. Without this line the check below would
    // find the first one and could not show that going from 2 to 3 stars adds none.
    progress().ClearAllUnlockFeatures(QFPVEProgressionData::CLEAR_HARDMODE);
    progress().AddQuestToCompList(1, Q("S2", 1), 3, 2);
    EXPECT_EQ(progress().GetUnlockFeature(QFPVEProgressionData::CLEAR_HARDMODE), std::nullopt);
}

// The two wins differ in where they lead. K1 opens Bk2, in the same book, and records a league
// unlock; K2 opens Next1, in another book, and records a book unlock under the book's ID,
// "NextBook", not the league's.
TEST_F(ProgressOperations, AWinOpensTheLeagueItNamesAsALeagueOrAsABook) {
    progress().AddUnlockedLeague(0, L("Bk1"));
    progress().AddQuestToCompList(0, Q("K1"), 1, -1);
    EXPECT_TRUE(progress().IsLeagueUnlocked(0, "Bk2"));
    EXPECT_EQ(progress().GetUnlockFeature(QFPVEProgressionData::UNLOCK_LEAGUE), "Bk2");
    progress().AddQuestToCompList(0, Q("K2"), 3, -1);
    EXPECT_EQ(progress().GetUnlockFeature(QFPVEProgressionData::UNLOCK_BOOK), "NextBook");
    EXPECT_TRUE(progress().IsBookUnlocked("NextBook"));
    EXPECT_FALSE(progress().IsBookUnlocked("Elsewhere"));

    // The return value tells whether there was something to clear, so the second call in a row
    // gives false.
    EXPECT_TRUE(progress().ClearAllUnlockFeatures(QFPVEProgressionData::UNLOCK_LEAGUE));
    EXPECT_FALSE(progress().ClearAllUnlockFeatures(QFPVEProgressionData::UNLOCK_LEAGUE));
    // Called without a type, it clears the sequences of every type in UnlockSequenceTypes(), as
    // the loop confirms.
    progress().ClearAllUnlockFeatures();
    for (const std::string& type : QFPVEProgressionData::UnlockSequenceTypes()) {
        EXPECT_EQ(progress().GetUnlockFeature(type), std::nullopt) << type;
    }
}

TEST_F(ProgressOperations, RatesCountStarsPerQuestAndSimulationNeedsThemAll) {
    TableTexts texts = Campaign();
    texts.quests[0] = R"([{"QuestID": "R1", "a0": "Solo", "o": 1}, {"QuestID": "R2", "a0": "Solo", "o": 2},
                          {"QuestID": "R3", "a0": "Solo", "o": 3}, {"QuestID": "R4", "a0": "Solo", "o": 4, "c9": true},
                          {"QuestID": "R5", "a0": "Solo", "o": 5}])";
    // Replaces the fixture's tables for this test with five quests in Solo. The progress stays the
    // same object, and Q() and L() now find the new rows.
    Tables rated(texts);
    // Covers the different kinds of quest: two at full stars, one at 1, R4 with an entry but no
    // result, and R5, which is left without an entry.
    const int stars[] = {3, 3, 1, -1};
    const char* ids[] = {"R1", "R2", "R3", "R4"};
    for (int i = 0; i < 4; ++i) {
        progress().AddQuestToCompList(0, Q(ids[i]), stars[i], stars[i]);
    }
    int total = 0;
    int current = 0;
    // Both flags start as the opposite of what is expected, so the call must really write them.
    bool neverPlayed = true;
    bool bossDefeated = true;
    // The total is 5 x 3 = 15. The sum is 3 + 3 + 1 = 7, so the -1 of R4 and the missing R5 add
    // nothing and do not lower it.
    EXPECT_FLOAT_EQ(progress().GetLeagueQuestStarsEarnedRate(0, L("Solo"), total, current, neverPlayed,
                                                             bossDefeated, false),
                    7.0f / 15.0f);
    EXPECT_EQ(total, 15);
    EXPECT_EQ(current, 7);
    EXPECT_FALSE(neverPlayed) << "the first quest was played";
    EXPECT_FALSE(bossDefeated);
    // R4 and R5 look the same in this list, yet the count below finds one never-played quest and
    // not two: an entry at -1 and no entry are different things there.
    EXPECT_EQ(progress().GetLeagueStarCounts(0, L("Solo")), (std::vector<int>{3, 3, 1, -1, -1}));
    EXPECT_EQ(progress().CountNeverPlayedQuestInLeague(0, L("Solo")), 1);
    // R1 and R2 have their 3 stars and can be simulated one by one. The league as a whole cannot,
    // since that needs full stars in each of its quests.
    EXPECT_EQ(progress().GetSimCount(L("Solo"), 0), 2);
    EXPECT_TRUE(progress().CanSim(Q("R1"), 0));
    EXPECT_FALSE(progress().CanSim(L("Solo"), 0));
    // A level without quests passes, as no quest fails the condition. CanSim alone therefore does
    // not show that there is something to simulate; the count of 0 does.
    EXPECT_TRUE(progress().CanSim(L("Solo"), 2)) << "no quests there";
    EXPECT_EQ(progress().GetSimCount(L("Solo"), 2), 0);
}

// Two separate allowances: S1 can be played 5 times before a refresh, and S2 has no such limit but
// 2 free plays.
TEST_F(ProgressOperations, ReplayLimitsAndFreePlays) {
    int remaining = 0;
    std::string timer;
    EXPECT_FALSE(progress().GetLimitedPlayInfo(0, Q("S1"), remaining, timer)) << "no entry";
    progress().AddQuestToCompList(0, Q("S1"), 1, -1);
    // A reference to the stored entry itself, so the writes below change the progress that the
    // next call reads.
    auto& entry = *progress().GetQuestDictObject(0, Q("S1"));
    // All 5 plays are used, which leaves 0. The refresh time lies twelve hours ahead of the clock,
    // so it has not passed, and it is handed back as it was stored.
    entry["played"] = 5;
    entry["refresh_time"] = "2026-01-11 00:00";
    EXPECT_TRUE(progress().GetLimitedPlayInfo(0, Q("S1"), remaining, timer));
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(timer, "2026-01-11 00:00");
    progress().AddQuestToCompList(0, Q("S2"), 1, -1);
    EXPECT_FALSE(progress().GetLimitedPlayInfo(0, Q("S2"), remaining, timer)) << "no limit";
    // For a quest without a limit the call gives false but still fills in the count, with the
    // largest 32-bit int.
    EXPECT_EQ(remaining, 2147483647);
    EXPECT_EQ(progress().GetQuestFreePlaysRemaining(Q("S2")), 2);
    (*progress().GetQuestDictObject(0, Q("S2")))["free_plays"] = 5;
    // 5 used out of 2 stops at 0 and does not go down to -3.
    EXPECT_EQ(progress().GetQuestFreePlaysRemaining(Q("S2")), 0);
    EXPECT_EQ(progress().GetQuestFreePlaysRemaining(Q("S1")), 0) << "no free plays at all";
}

// The limit is 6 x 86,400 = 518,400 seconds. The test stands exactly on it, then one second past
// it, so a change from "more than" to "at least" would show.
TEST_F(ProgressOperations, LimitedTimeProgressExpiresSixDaysAfterItsLastResultStrictly) {
    // Whether a league is open is worked out from the clock in this call, so it runs before
    // results are recorded and again after the clock moves.
    for (LeagueData* league : {L("Ev"), L("Gone")}) {
        league->UpdateAvailability();
    }
    progress().AddQuestToCompList(0, Q("E1"), 1, -1);
    progress().AddQuestToCompList(0, Q("G1"), 1, -1);
    // Puts completed_list beside the league IDs in the same object. The clean-up goes through that
    // object and has to leave this key alone, since it is no league.
    progress().AddLeagueToCompList(0, L("Ev"));
    // Refers into the progress, so the later checks see what each clean-up removed. The time stamp
    // is copied as a number because its entry is going to be erased.
    auto& level = progress().MapNodeStatus.at("Event").as_object().at("0").as_object();
    const std::int64_t recorded = level.at("Ev").as_object().at("ts").as_int64();

    // Moves the clock to noon on 16 January, still inside Ev's window. What removes Ev later is
    // therefore the age of its result and not the closing of the league.
    tables.SetNow(tables.Now().AddSeconds(518400));
    L("Ev")->UpdateAvailability();
    progress().ClearLimitedTimeLeagueProgress();
    EXPECT_TRUE(level.contains("Ev")) << "518,400 s is still kept";
    EXPECT_FALSE(level.contains("Gone")) << "a closed league goes whatever its time";
    EXPECT_TRUE(level.contains("completed_list"));
    EXPECT_EQ(OrvCore::RJUtils::EpochTime() - recorded, 518400);

    tables.SetNow(tables.Now().AddSeconds(1));
    progress().ClearLimitedTimeLeagueProgress();
    EXPECT_FALSE(level.contains("Ev"));
    EXPECT_TRUE(level.contains("completed_list"));
}

// The daily and character leagues here have one quest each, so a single win completes them.
TEST_F(ProgressOperations, CompletionsByQuestLineRecordTheirSequences) {
    progress().AddQuestToCompList(0, Q("D1"), 1, -1);
    EXPECT_TRUE(progress().IsLeagueComplete(0, L("Dy")));
    EXPECT_EQ(progress().GetUnlockFeature(QFPVEProgressionData::CLEAR_DAILY_LEAGUE), "Dy");
    // The second win of the same quest raises the league's count in completed_list from 1 to 2:
    // completions are counted, not just marked.
    progress().AddQuestToCompList(0, Q("D1"), 2, 1);
    EXPECT_EQ(progress()
                  .MapNodeStatus.at("Daily")
                  .as_object()
                  .at("0")
                  .as_object()
                  .at("completed_list")
                  .as_object()
                  .at("Dy"),
              2);
    progress().AddQuestToCompList(0, Q("C1"), 3, -1);
    // One completed character league records three sequences. They are read and cleared by type,
    // so clearing one leaves the others in place.
    for (const char* type :
         {QFPVEProgressionData::CLEAR_CHARACTER, QFPVEProgressionData::CLEAR_CHARACTER_SURVIVOR_STORIES_TILE,
          QFPVEProgressionData::CLEAR_CHARACTER_REWARD_COLLECTED}) {
        EXPECT_EQ(progress().GetUnlockFeature(type), "Ch") << type;
    }
    // A main league completes by its own stars and is never counted in the list.
    progress().AddQuestToCompList(0, Q("K1"), 1, -1);
    EXPECT_TRUE(progress().IsLeagueComplete(0, L("Bk1")));
    EXPECT_EQ(
        progress().MapNodeStatus.at("Main").as_object().at("0").as_object().if_contains("completed_list"),
        nullptr);
}

// Some lookups create the outer levels on the way and some do not, which matters because the
// objects they make remain in the progress.
TEST_F(ProgressOperations, QueriesMakeOnlyTheLevelsTheySay) {
    EXPECT_EQ(progress().GetQuestDictObject(0, Q("S1")), nullptr);
    // The lookup found no quest but made the "Main" and "0" levels. at() would throw if either
    // were missing, so this line proves they exist as well as that they are empty.
    EXPECT_TRUE(progress().MapNodeStatus.at("Main").as_object().at("0").as_object().empty());
    // With false as the last argument, this lookup makes nothing: not even the quest line's key
    // appears.
    EXPECT_EQ(progress().GetLeagueDictInStatusList(2, L("Ev"), false), nullptr);
    EXPECT_FALSE(progress().MapNodeStatus.contains("Event"));
    // The same flag works differently for the labels. The quest line's object is made, while the
    // difficulty level inside it is not.
    EXPECT_EQ(progress().GetQuestDictInNewList(1, Q("S1"), false), nullptr);
    EXPECT_TRUE(progress().NewLabelStatus.at("Main").as_object().empty());
    EXPECT_EQ(progress().GetUnlockFeature(QFPVEProgressionData::UNLOCK_BOOK), std::nullopt);
    EXPECT_FALSE(progress().NewLabelStatus.contains("unlock_seq"));
    EXPECT_EQ(progress().GetQuestDictObject(0, nullptr), nullptr);
    EXPECT_FALSE(progress().IsLeagueUnlocked(0, "NoSuchLeague"));
}

// A race result does two things through one call: it records the stars and opens the quests that
// follow, each with its own label.
TEST_F(ProgressOperations, UnlocksAfterARaceMarkTheFirstClearAndTheNextQuests) {
    progress().AddUnlockedLeague(0, L("Solo"));
    // The quests to open come from the holder's state and not from the tables, so they must be set
    // before the call.
    holder->StateData.NextQuests = {Q("S2")};
    progress().ProcessUnlocks(0, Q("S1"), 2);
    EXPECT_EQ(Star("S1"), 2);
    EXPECT_EQ(Star("S2"), -1);
    EXPECT_NE(progress().GetQuestDictInNewList(0, Q("S2"), false)->if_contains("new"), nullptr);
    EXPECT_NE(progress().GetQuestDictInNewList(0, Q("S1"), false)->if_contains("clearfirsttime"), nullptr);
    // Removed as if it had been shown. The second win improves the stars from 2 to 3, but it is no
    // longer a first clear, so the label must not return.
    progress().RemoveQuestFromNewList(0, Q("S1"), "clearfirsttime");
    progress().ProcessUnlocks(0, Q("S1"), 3);
    EXPECT_EQ(progress().GetQuestDictInNewList(0, Q("S1"), false)->if_contains("clearfirsttime"), nullptr);
    // A closed league takes no result.
    L("Gone")->UpdateAvailability();
    // Gone's window ended in 2020. The update above marks it closed, and the result is then
    // dropped without even making an entry.
    progress().ProcessUnlocks(0, Q("G1"), 3);
    EXPECT_FALSE(progress().IsQuestUnlocked(0, Q("G1")));
}

// The furthest league moves on each time a boss falls: Bk1 at the start, Bk2 after K1, Next1 after
// K2. The last quest is N1 from the start, since it ends that chain whatever has been won.
TEST_F(ProgressOperations, TheSearchesFollowTheBossesAlongTheMainLine) {
    EXPECT_EQ(progress().FindFurthestLeague(0), L("Bk1"));
    EXPECT_EQ(progress().FindLastQuest(0), Q("N1"));
    // The league is unlocked but none of its quests are, the case in which the search itself has
    // to unlock the first quest.
    progress().AddUnlockedLeague(0, L("Bk1"));
    // The furthest quest of a league whose first quest was never unlocked: it is unlocked now.
    EXPECT_EQ(progress().FindFurthestQuest(), Q("K1"));
    EXPECT_EQ(Star("K1"), -1);
    progress().AddQuestToCompList(0, Q("K1"), 3, -1);
    EXPECT_EQ(progress().FindFurthestLeague(0), L("Bk2"));
    progress().AddQuestToCompList(0, Q("K2"), 2, -1);
    EXPECT_EQ(progress().FindFurthestLeague(0), L("Next1"));
    EXPECT_EQ(progress().FindFurthestLeague(1), L("Bk1")) << "nothing is unlocked at hard";
    // Solo has quests but was not unlocked in this test, so the search gives null here, unlike for
    // Bk1 above.
    EXPECT_EQ(progress().FindFurthestQuest(L("Solo")), nullptr);
    TutorialController::sFTUEComplete = true;
}
