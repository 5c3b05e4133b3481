// The computer's ranking of moves: the score of what a match destroys (its cells, a row of four,
// a modifier's reach, each cell once), the board left as it was in one go and across frames, and
// the AI level table with the targeting rule it drives.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "classic/ClassicBattleGame.h"
#include "campaign/tables/AILevelDataManager.h"
#include "classic/board/driver/GemMatch.h"

namespace {

using ClassicTest::ClassicBoard;

class ClassicPriority : public ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        player = PlayerState::Create(0);
        // Damage a gem deals is the fighter's stat of its colour.
        player->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Red), 5);
        player->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Blue), 7);
        player->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Green), 1);
    }
    // The priority of the record the search found for swapping (c1,r1) with (c2,r2).
    int PriorityOfSwap(PZGameBoard* board, int c1, int r1, int c2, int r2, int lookahead, bool sliced = false) {
        if (sliced) {
            OrvCore::OrvCoroutineManager::ForceYieldEvery(1);
        }
        Engine::RoutineHandle handle = board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(
            true, true, sliced, nullptr, lookahead, false, false, 3, player.get(), nullptr));
        for (int frame = 0; frame < 10000 && handle.IsRunning(); ++frame) {
            world.Step();
        }
        OrvCore::OrvCoroutineManager::ForceYieldEvery(0);
        for (const auto& list : board->GetPossibleMatchList()) {
            const GemMatch& m = *list.front();
            const PZGameGridCell* a = m.swappedGridCells[0].Get();
            const PZGameGridCell* b = m.swappedGridCells[1].Get();
            if (a && b && a->gridColumn == c1 && a->gridRow == r1 && b->gridColumn == c2 && b->gridRow == r2) {
                return m.CachedAIPriority;
            }
        }
        ADD_FAILURE() << "no move " << c1 << "," << r1 << " " << c2 << "," << r2;
        return -1;
    }
    std::unique_ptr<PlayerState> player;
};

TEST_F(ClassicPriority, AMatchScoresItsCellsAndAFourItsWholeRowOnce) {
    struct Case {
        const char* picture;
        int c1, r1, c2, r2;
        int priority;
        const char* why;
    };
    const Case cases[] = {
        // (2,1) red up to (2,0): RRR in row 0, three reds of 5.
        {"RRGB/GYRY/YGYG", 2, 1, 2, 0, 15, "three reds"},
        // (2,1) red up to (2,0): RRRR, its row adds the blue at (4,0) once.
        {"RRGRB/GYRBY/YGYGY", 2, 1, 2, 0, 20 + 7, "a four adds its row's blue once"},
    };
    for (const Case& c : cases) {
        PZGameBoard* board = BoardFromPicture(c.picture, true);
        EXPECT_EQ(PriorityOfSwap(board, c.c1, c.r1, c.c2, c.r2, 0), c.priority) << c.why;
        EXPECT_EQ(board->Picture(), c.picture) << c.why;
        CheckBoardConsistent(*board);
        Engine::Object::DestroyImmediate(board->gameObject());
        Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
    }
}

TEST_F(ClassicPriority, LookAheadAddsTheMatchesThatFallIntoPlaceAndTheBoardStaysInBothModes) {
    // Swapping (1,2) with (1,3) lines up GGG in row 2; the two reds above (0,2) then fall onto
    // the red at (0,3): the look-ahead adds that RRR to the move's own score.
    const std::string picture = "RBY/RYB/GRG/RGB/YBY";
    PZGameBoard* board = BoardFromPicture(picture, true);
    const int flat = PriorityOfSwap(board, 1, 2, 1, 3, 0);
    const int deep = PriorityOfSwap(board, 1, 2, 1, 3, 2);
    const int sliced = PriorityOfSwap(board, 1, 2, 1, 3, 2, true);
    EXPECT_EQ(flat, 3) << "three greens of 1";
    EXPECT_EQ(deep, 3 + 15) << "the reds that fall together count";
    EXPECT_EQ(sliced, deep) << "across frames the same as in one go";
    EXPECT_EQ(board->Picture(), picture);
    CheckBoardConsistent(*board);
}

TEST_F(ClassicPriority, AComputationStoppedFromOutsideLeavesTheBoardAsItWas) {
    const std::string picture = "RBY/RYB/GRG/RGB/YBY";
    PZGameBoard* board = BoardFromPicture(picture, true);
    PZGameBoard::MatchList list;
    board->SwapBlocks(1, 2, 1, 3);
    ASSERT_TRUE(board->AreThereAnyMatches(&list, false));
    board->SwapBlocks(1, 2, 1, 3);
    board->SetupGemMatch(list, 1, 2, 1, 3);
    PZGameBoard::SwapGridCells(&list, 1, 2, 1, 3);
    OrvCore::OrvCoroutineManager::ForceYieldEvery(1);
    Engine::RoutineHandle handle =
        board->StartRoutine(list.front()->CacheAIPriorityCoroutine(true, 2, player.get(), nullptr, nullptr, false, false));
    world.Step();
    world.Step();
    ASSERT_TRUE(handle.IsRunning());
    EXPECT_NE(board->Picture(), picture) << "the simulation has swapped the gems";
    board->StopRoutine(handle);
    OrvCore::OrvCoroutineManager::ForceYieldEvery(0);
    EXPECT_EQ(board->Picture(), picture);
    CheckBoardConsistent(*board);
}

TEST_F(ClassicPriority, TheComputersChoiceIsTheBestRankedMoveAndLeavesTheBoard) {
    // The four in row 0 (27) beats every three; a board without a move gives none.
    const std::string picture = "RRGRB/GYRBY/YGYGY";
    PZGameBoard* board = BoardFromPicture(picture, true);
    const std::shared_ptr<GemMatch> choice = ClassicBattleGame::ChooseComputerMoveNow(*board, *player);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->CachedAIPriority, 27);
    EXPECT_EQ(choice->origMatchCount, 4);
    for (std::size_t i = 1; i < board->GetPossibleMatchList().size(); ++i) {
        EXPECT_GE(board->GetPossibleMatchList()[i - 1].front()->CachedAIPriority,
                  board->GetPossibleMatchList()[i].front()->CachedAIPriority);
    }
    EXPECT_EQ(board->Picture(), picture);
    Engine::Object::DestroyImmediate(board->gameObject());
    Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
    PZGameBoard* stuck = BoardFromPicture("RGB/GBR/BRG", true);
    EXPECT_EQ(ClassicBattleGame::ChooseComputerMoveNow(*stuck, *player), nullptr);
}

// A record built by hand over the cells named, scored in one go.
int ScoreCells(PZGameBoard* board, const std::vector<std::array<int, 2>>& cells, int lookahead, bool pinned,
               bool inSubmission, const PlayerState* player) {
    GemMatch match(false);
    for (const auto& at : cells) {
        match.Add(board->GetGridCell(at[0], at[1]));
    }
    match.origMatchCount = int(cells.size());
    return match.CacheAIPriority(false, lookahead, pinned, inSubmission, nullptr, nullptr, player);
}

TEST_F(ClassicPriority, APinnedSideKeepsABlastsReachButNotItsWeight) {
    TableRows::Reload(GemModifierDataManager::Instance(), R"([
      {"GemModifierID": "Blast", "AffectedPlayer": "Owner", "AIPriority_AffectsSelf": 40,
       "ValidGemIDs": "Gem_Red,Gem_Blue,Gem_Green,Gem_Yellow,Gem_Purple,Gem_Black"}])");
    // RRR in row 0 with a Blast on (0,0): its square adds the green below it (1) and the yellow
    // beside that (0); the reds it reaches are the match's own and count once.
    const std::string picture = "RRRB/GYBY/YGYG";
    PZGameBoard* board = BoardFromPicture(picture, true);
    ASSERT_TRUE(board->GetGridCell(0, 0)->block->SetGemModifier(GemModifier::Blast, {}, {}, nullptr, 0, false, true));
    const std::vector<std::array<int, 2>> reds = {{0, 0}, {1, 0}, {2, 0}};
    EXPECT_EQ(ScoreCells(board, reds, -1, true, false, player.get()), 15 + 1) << "pinned: the reach alone";
    EXPECT_EQ(ScoreCells(board, reds, -1, false, false, player.get()), 15 + 1 + 40) << "the weight when free";
    EXPECT_EQ(board->Picture(), picture);
    CheckBoardConsistent(*board);
}

TEST_F(ClassicPriority, ARainbowScoresEachColourOfItsMatch) {
    // R W B: the Rainbow deals a red's 5 and a blue's 7, not a damage of its own.
    PZGameBoard* board = BoardFromPicture("RWBG/GYGY/YGYG", true);
    EXPECT_EQ(ScoreCells(board, {{0, 0}, {1, 0}, {2, 0}}, -1, false, false, player.get()), 5 + (5 + 7) + 7);
    EXPECT_EQ(ScoreCells(board, {{0, 0}, {1, 0}}, -1, false, false, player.get()), 5 + 5) << "red alone";
}

TEST_F(ClassicPriority, ASubmissionRunsOneLookAheadCycleAtLevelZeroAndNoneBelow) {
    // GGG at the bottom beside a Submission red at (1,1); a second red at (2,0). Each green
    // scores 1, +100 for the green touching the Submission gem of another colour, and
    // 18 - distance² to it (16, 17, 16). The look-ahead drops the board a row: the free red
    // then lies at (2,1), distance² 2 from the Submission gem at (1,2): a board bonus of 16.
    const std::string picture = "BYR/YRY/GGG";
    PZGameBoard* board = BoardFromPicture(picture, true);
    ASSERT_TRUE(board->GetGridCell(1, 1)->block->SetGemModifier(GemModifier::Submission, {}, {}, nullptr, 1, false, true));
    const std::vector<std::array<int, 2>> greens = {{0, 2}, {1, 2}, {2, 2}};
    struct Case {
        int lookahead;
        bool inSubmission;
        int priority;
        const char* why;
    };
    const Case cases[] = {
        {0, false, 3, "no submission: the greens alone"},
        {-1, true, 3 + 100 + 49, "a negative level: no cycle, no board bonus"},
        {0, true, 3 + 100 + 49 + 16, "level 0 in a submission: one cycle and its bonus"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScoreCells(board, greens, c.lookahead, false, c.inSubmission, player.get()), c.priority) << c.why;
        EXPECT_EQ(board->Picture(), picture) << c.why;
    }
    CheckBoardConsistent(*board);
}

class ClassicAILevels : public ::testing::Test {
protected:
    void TearDown() override { AILevelDataManager::Instance().Unload(); }
};

TEST_F(ClassicAILevels, RowsReadTheirValuesMergeEqualTargetingPrioritiesAndSortThem) {
    TableRows::Reload(AILevelDataManager::Instance(), R"([
      {"AILevel": "1", "LookaheadLevel": 1, "FiveMatchPriority": 2, "TagHPThresholdPercent_Self": 30,
       "HighestDamageChancePercent": "25", "Multiplier_AIPriority_AffectsSelf": 5, "Trap_AIPriority_AffectsOpponent": -20,
       "Blast_AIPriority_AffectsSelf": "", "Targeting_LowestHealth": 10},
      {"AILevel": "2", "Targeting_HighestHealth": 5, "Targeting_RPSAdvantage": 5, "Targeting_RPSWeakness": 8},
      {"AILevel": "3", "Targeting_LowestHealth": "7.5"},
      {"AILevel": "1", "LookaheadLevel": 9}
    ])");
    const AILevelData* one = AILevelDataManager::Instance().GetData("1", true);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->LookaheadLevel, 1) << "the first row of an ID wins";
    EXPECT_EQ(one->FiveMatchPriority, 2);
    EXPECT_FLOAT_EQ(one->TagHPThresholdPercent_Self, 30.0f);
    EXPECT_FLOAT_EQ(one->HighestDamageChancePercent, 25.0f);
    EXPECT_EQ(one->GetGemModifierPriority_AffectsSelf(GemModifier::Multiplier), 5);
    EXPECT_EQ(one->GetGemModifierPriority_AffectsOpponent(GemModifier::Trap), -20);
    EXPECT_EQ(one->GemModifierPriority_AffectsSelf.count(GemModifier::Blast), 1u) << "an empty text stores 0";
    EXPECT_EQ(one->GetGemModifierPriority_AffectsSelf(GemModifier::Trap), 0);
    ASSERT_EQ(one->TargetingPriorityList.size(), 1u);

    const AILevelData* two = AILevelDataManager::Instance().GetData("2", true);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->TargetingPriorityList.size(), 2u);
    EXPECT_EQ(two->TargetingPriorityList[0].priorityValue, 8);
    EXPECT_EQ(two->TargetingPriorityList[1].priorityValue, 5);
    const std::vector<AITargetingBehaviourType> merged = {AITargetingBehaviourType::Targeting_HighestHealth,
                                                          AITargetingBehaviourType::Targeting_RPSAdvantage};
    EXPECT_EQ(two->TargetingPriorityList[1].typeList, merged);

    const AILevelData* three = AILevelDataManager::Instance().GetData("3", true);
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->TargetingPriorityList.size(), 1u);
    EXPECT_EQ(three->TargetingPriorityList[0].priorityValue, 8) << "a numeric text, rounded half up";
    EXPECT_EQ(AILevelDataManager::Instance().GetData("7", true), nullptr);
    // A cell that is no number is the data's error: the table does not load.
    for (const char* rows : {R"([{"AILevel": "3", "Targeting_LowestHealth": "lots"}])",
                             R"([{"AILevel": "3", "LookaheadLevel": "deep"}])"}) {
        EXPECT_FALSE(TableRows::LoadError(AILevelDataManager::Instance(), rows).empty()) << rows;
    }
    EXPECT_EQ(AITargetingPriority(AITargetingBehaviourType::Targeting_LowestHealth, 1).CompareTo(nullptr), -1);
}

TEST_F(ClassicAILevels, AFighterWithoutARowReadsZeros) {
    TableRows::Reload(AILevelDataManager::Instance(), R"([{"AILevel": "5", "LookaheadLevel": 2}])");
    AILevelDataManager::ConnectToPlayers();
    auto fighter = PlayerState::Create(1);
    // Without a character the level is 0, which has no row here.
    EXPECT_EQ(fighter->GetAILevelData(), nullptr);
    EXPECT_EQ(fighter->GetAILookaheadLevel(), 0);
    EXPECT_EQ(fighter->GetAIFiveMatchPriority(), 0);
    EXPECT_EQ(fighter->GetAIGemModifierPriority_AffectsSelf(GemModifier::Multiplier), 0);
    EXPECT_FLOAT_EQ(fighter->GetAIHighestDamageChancePercent(), 0.0f);
    EXPECT_EQ(AITargeting::GetAITargetingPriorityList(fighter.get()), nullptr);
}

TEST_F(ClassicAILevels, ANegativeLevelReadsItsLookAheadFromTheComplementAndNoRow) {
    TableRows::Reload(AILevelDataManager::Instance(), R"([{"AILevel": "0", "LookaheadLevel": 1, "FiveMatchPriority": 4}])");
    AILevelDataManager::ConnectToPlayers();
    auto character = std::make_shared<CharacterItem>();
    character->AILevel = -3;
    auto fighter = PlayerState::Create(1);
    fighter->Init(OrvCore::PlayerType::Opponent(), character);
    EXPECT_EQ(fighter->GetAILookaheadLevel(), 2);
    EXPECT_EQ(fighter->GetAILevelData(), nullptr);
    EXPECT_EQ(fighter->GetAIFiveMatchPriority(), 0);
}

TEST(ClassicTargeting, WithoutARowTheLowestHealthIsChosenTiesInListOrderAndTheFallenPassedOver) {
    std::vector<std::unique_ptr<PlayerState>> owned;
    auto make = [&](int hp) {
        owned.push_back(PlayerState::Create(1));
        owned.back()->SetMaxHP(100);
        owned.back()->SetHP(hp);
        return owned.back().get();
    };
    PlayerState* attacker = make(50);
    PlayerState* a = make(40);
    PlayerState* b = make(20);
    PlayerState* c = make(20);
    PlayerState* fallen = make(0);
    struct Case {
        std::vector<PlayerState*> targets;
        PlayerState* chosen;
        const char* why;
    };
    const Case cases[] = {
        {{}, nullptr, "nobody"},
        {{a}, a, "one"},
        {{a, b}, b, "the lowest HP"},
        {{a, c, b}, c, "a tie keeps list order"},
        {{fallen, a}, a, "the fallen passed over"},
        {{fallen, fallen}, fallen, "all fallen: the first"},
        {{attacker, a}, a, "never the attacker"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(AITargeting::SelectTarget(attacker, k.targets), k.chosen) << k.why;
    }
    const std::vector<PlayerState*> all = {a, b, c};
    EXPECT_EQ(AITargeting::SelectTargetsFromBehaviour(AITargetingBehaviourType::Targeting_HighestHealth, attacker, all),
              std::vector<PlayerState*>{a});
    EXPECT_EQ(AITargeting::SelectTargetsFromBehaviour(AITargetingBehaviourType::Targeting_RPSAdvantage, nullptr, all), all)
        << "nobody kept: the list back";
}

} // namespace
