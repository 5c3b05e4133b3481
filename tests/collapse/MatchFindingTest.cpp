// Match finding on boards drawn as letters: runs of one colour grown into groups, rainbows, the
// shown rows only, and the match record's snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "BoardKit.h"
#include "ObstacleKit.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/objects/GameObject.h"

namespace {

using GXProto::GemType;

// The groups of a board as the addresses of their cells, sorted, one group per entry.
std::vector<std::string> Groups(const GXProto::PZGameBoard& board, int matchCount) {
    // Cells come out as a column letter and a row number counted from 1 at the top, so
    // GetGridCell(0, 0) reads "A1". The third argument is false here because the whole list is
    // wanted, not just an answer whether a match exists.
    std::vector<std::shared_ptr<GXProto::GemMatch>> list;
    board.FillListWithMatches(&list, matchCount, false);
    std::vector<std::string> out;
    for (const auto& match : list) {
        std::vector<std::string> cells;
        for (const auto& cell : match->matches) {
            cells.push_back(cell->GetGridCellString());
        }
        // Sorting the cells, and later the groups, keeps the expectations independent of the order
        // in which the scan meets them. A cross reads "A2 B1 B2 B3 C2" wherever the scan began.
        std::sort(cells.begin(), cells.end());
        std::string joined;
        for (const auto& c : cells) {
            // The separator goes in before each cell but the first, so a group has no stray space
            // that would break the string comparison.
            joined += (joined.empty() ? "" : " ") + c;
        }
        out.push_back(joined);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// With a count of 3 a group needs a straight run of three, and crossing runs of one colour merge.
// With a count of 2 whatever touches side by side belongs together.
TEST(MatchFinding, RunsGrowIntoGroupsByMode) {
    Engine::Testing::World world;
    struct Case {
        const char* what;
        const char* picture;
        int matchCount;
        std::vector<std::string> groups;
    };
    // Pictures list rows from the top, parted by slashes. In "RR*BB" the rainbow C1 completes the
    // reds and the blues, so it appears in two groups. In "RRB/BRG/RRG" five reds connect through
    // B1, B2 and B3, while the blues at C1 and A2 have no blue beside them and form no group.
    const Case cases[] = {
        {"a cross of five", "BRB/RRR/BRB", 3, {"A2 B1 B2 B3 C2"}},
        {"two and three touching: only the three", "RRB/BGG/YYY", 3, {"A3 B3 C3"}},
        {"red-red-rainbow-blue-blue", "RR*BB/GYGYG/YGYGY", 3, {"A1 B1 C1", "C1 D1 E1"}},
        {"an obstacle ends a run", "RRoRR/GYGYG/YGYGY", 3, {}},
        {"items never match", "iii/GYG/YGY", 3, {}},
        {"loot lines", "LLL/GYG/YGY", 3, {"A1 B1 C1"}},
        {"tap groups of two and more", "RRB/BGG/YBY", 2, {"A1 B1", "B2 C2"}},
        {"a tap group is the connected area", "RRB/BRG/RRG", 2, {"A1 A3 B1 B2 B3", "C2 C3"}},
        {"power pieces match each other", "vha/GYG/YGY", 3, {"A1 B1 C1"}},
    };
    for (const Case& c : cases) {
        GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(c.picture);
        EXPECT_EQ(Groups(*board, c.matchCount), c.groups) << c.what << " " << board->Picture();
        // Without a list the scan only reports whether there is a match. That answer must agree
        // with the list from the line before, so both uses of the method are held to the same
        // result.
        EXPECT_EQ(board->FillListWithMatches(nullptr, c.matchCount, true), !c.groups.empty()) << c.what;
    }
}

// The standard count is 2 only in the tap mode: an unset mode, and a board without a driver,
// look for lines of three like the swap mode.
TEST(MatchFinding, OnlyTheTapModeMatchesTwo) {
    using Mode = GXProto::PZGame::GameMode;
    // An empty mode means that no driver is created at all, which is a different case from a
    // driver whose mode is Invalid.
    struct Case {
        std::optional<Mode> mode;
        int count;
    };
    const Case cases[] = {
        {std::nullopt, 3}, {Mode::Swap2ToMatch3, 3}, {Mode::Tap1ToMatch2, 2}, {Mode::Invalid, 3}};
    for (const Case& c : cases) {
        // A new world for each case keeps the driver of one case from deciding the match count of
        // the next.
        Engine::Testing::World world;
        if (c.mode) {
            Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>()->gameMode = *c.mode;
        }
        // This board holds the pair A1 B1 but no three of a colour in a row or column. Whether any
        // match is found therefore shows directly whether the count was 2 or 3.
        GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYG/BGY");
        // The 99 is only a label in failure messages for the case without a driver.
        const int mode = c.mode ? int(*c.mode) : 99;
        EXPECT_EQ(board->StandardMatchCount(), c.count) << mode;
        EXPECT_EQ(board->AreThereAnyMatches(nullptr, true), c.count == 2) << mode;
    }
}

TEST(MatchFinding, OnlyTheShownRowsStartAMatch) {
    Engine::Testing::World world;
    // Below the reds the rows alternate green and yellow, so the top row holds the only line. Once
    // it is hidden, nothing else on the board can make up a match.
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRR/GYG/YGY/GYG");
    EXPECT_EQ(Groups(*board, 3), (std::vector<std::string>{"A1 B1 C1"}));
    // Both fields are set together: one row is hidden, and the first shown row becomes index 1.
    // The blocks themselves stay where they are, so only the range of the scan changes.
    board->hiddenRowCount = 1;
    board->topRow = 1;
    EXPECT_TRUE(Groups(*board, 3).empty()) << "a line in a hidden row is not found";
}

// An obstacle that locks the colours it is given.
class ColourLock : public GXProto::PZGameBlockObstacle {
public:
    // Public, so that a test can choose the colour after the obstacle has been placed; the getter
    // returns whatever the field holds at the time of the call.
    GemType locked = GemType::None;
    GemType GetDamageLockedColor() const override { return locked; }
};

// Locks go by shared bits. With Red locked, A1 and B1 drop out and so does the rainbow C1, which
// leaves D1 E1 as a mere pair; only the blues A3 B3 C3 remain. With Green locked the rainbow alone
// is lost, and that is enough to break both lines of the top row.
TEST(MatchFinding, ALockedColourLocksEveryNamedTypeThatSharesItsBit) {
    Engine::Testing::World world;
    struct Case {
        const char* what;
        GemType locked;
        std::vector<std::string> groups;
    };
    // Reds and blues each side of a rainbow, which holds every colour's bit, and three blues below.
    const Case cases[] = {
        {"nothing locked", GemType::None, {"A1 B1 C1", "A3 B3 C3", "C1 D1 E1"}},
        {"red locked: the reds and the rainbow", GemType::Red, {"A3 B3 C3"}},
        {"red and blue given together: each of them", GemType(int(GemType::Red) | int(GemType::Blue)), {}},
        {"green locked: the rainbow with it", GemType::Green, {"A3 B3 C3"}},
    };
    for (const Case& c : cases) {
        GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RR*BB/GYGYG/BBBY.");
        // The lock stands on E3, the one empty cell of the picture, so it takes no gem away from
        // the groups under test.
        auto* lock = CollapseTest::PlaceObstacle<ColourLock>(board, 4, 2, 1);
        ASSERT_NE(lock, nullptr);
        lock->locked = c.locked;
        EXPECT_EQ(Groups(*board, 3), c.groups) << c.what;
        // The locks are collected once into an array and handed to both questions below, which
        // then answer for the same state of the board.
        const GXProto::PZGameBoard::ColorLocks locks = board->GetColorLockedArray();
        // The rainbow is locked as soon as one colour is, because it holds the bit of each colour
        // used here. Only the case with nothing locked leaves it free.
        EXPECT_EQ(board->IsColorLocked(GemType::Rainbow, &locks), c.locked != GemType::None) << c.what;
        // Power_ClearRed stays free even while Red is locked: the bits decide, not the colour in
        // the name.
        EXPECT_FALSE(board->IsColorLocked(GemType::Power_ClearRed, &locks)) << c.what << ": no bit in common";
    }
}

// A locking obstacle on its way out still locks its colour until it leaves the board's list.
TEST(MatchFinding, ALockBeingDestroyedLocksUntilItLeavesTheList) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RR*BB/GYGYG/BBBY.");
    auto* lock = CollapseTest::PlaceObstacle<ColourLock>(board, 4, 2, 1);
    ASSERT_NE(lock, nullptr);
    lock->locked = GemType::Red;
    // Setting the flag by hand marks the obstacle as going without starting its destruction, so it
    // is still in the board's list when the colour is asked about.
    lock->isBeingDestroyed = true;
    // No lock array is passed here, so the answer has to come from the board as it stands, before
    // and after the removal.
    EXPECT_TRUE(board->IsColorLocked(GemType::Red));
    // The top row yields nothing, since its reds and its rainbow are locked and two blues are too
    // few. The blue line below is untouched.
    EXPECT_EQ(Groups(*board, 3), std::vector<std::string>{"A3 B3 C3"});
    board->RemoveBlock(lock);
    EXPECT_FALSE(board->IsColorLocked(GemType::Red));
}

TEST(MatchFinding, AScanAfterAnyChangeAnswersForTheBoardAsItIsNow) {
    Engine::Testing::World world;
    // Each step changes the board (or the question) by another road, scans it right after the
    // scan before, and must see the change.
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYB/GYY");
    struct Step {
        const char* what;
        std::function<void()> change;
        int matchCount;
        std::vector<std::string> groups;
    };
    // The steps build on each other and must stay in this order. Recolouring A1 to blue leaves B1
    // as a lone red; exchanging A1 and B1 then brings that blue next to C1 and C2. B1 C1 C2 is a
    // corner, not a line, so it counts as a group for 2 but vanishes when 3 is asked, and must
    // return when 2 is asked again.
    const Step steps[] = {
        {"the board as set", [] {}, 2, {"A1 B1", "A2 A3", "B2 B3 C3", "C1 C2"}},
        {"asked again", [] {}, 2, {"A1 B1", "A2 A3", "B2 B3 C3", "C1 C2"}},
        {"a block's colour written in place", [&] { board->GetGridCell(0, 0)->block->gemType = GemType::Blue; }, 2,
         {"A2 A3", "B2 B3 C3", "C1 C2"}},
        {"two blocks exchanged in the data", [&] { board->SwapBlocks(0, 0, 1, 0); }, 2,
         {"A2 A3", "B1 C1 C2", "B2 B3 C3"}},
        {"a cell emptied", [&] { board->ClearGridCell(board->GetGridCell(1, 1), true); }, 2,
         {"A2 A3", "B1 C1 C2", "B3 C3"}},
        {"a block made an obstacle", [&] { board->GetGridCell(2, 2)->block->gemType = GemType::Obstacle; }, 2,
         {"A2 A3", "B1 C1 C2"}},
        {"a longer match asked", [] {}, 3, {}},
        {"the pair asked again", [] {}, 2, {"A2 A3", "B1 C1 C2"}},
    };
    for (const Step& step : steps) {
        // No frame is stepped between the change and the scan. A result kept from the scan before
        // would show up here as the groups of the previous step.
        step.change();
        EXPECT_EQ(Groups(*board, step.matchCount), step.groups) << step.what << " " << board->Picture();
    }
}

TEST(GemMatches, TheRecordKeepsWhatItsBlocksWereWhenTheyJoined) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("*RR/GYG/YGY");
    // There is no driver in this world, so FindMatches looks for lines of three and finds just A1
    // B1 C1.
    const auto matches = board->FindMatches();
    ASSERT_EQ(matches.size(), 1u);
    const GXProto::GemMatch& match = *matches[0];
    ASSERT_EQ(match.matches.size(), 3u);
    EXPECT_EQ(match.GetGemType(), GemType::Red); // the first block that is no rainbow
    // Unique types are compared exactly, so the rainbow is listed beside Red. The counts below go
    // by shared bits instead, which is why one rainbow adds to Red and to Blue alike.
    EXPECT_EQ(match.GetUniqueGemTypes(), (std::vector<GemType>{GemType::Rainbow, GemType::Red}));
    EXPECT_EQ(match.GetTotalGemCount(), 3);
    EXPECT_EQ(match.GetGemCount(GemType::Red, GemModifier::None, -1), 3); // the rainbow counts as red
    EXPECT_EQ(match.GetGemCount(GemType::Blue, GemModifier::None, -1), 1); // and as blue
    EXPECT_TRUE(match.ContainsGemType(GemType::Rainbow));
    // The match has three entries, so position 7 lies past the end and answers None.
    EXPECT_EQ(match.GetGemType(7), GemType::None);
    EXPECT_EQ(match.GetMultiplier(-1), 0);
    GXProto::PZGameGridCell* b1 = board->GetGridCell(1, 0);
    // A position can be looked up by cell or by block, and both must lead to the same entry as
    // long as the block stands in its matched cell.
    EXPECT_EQ(match.GetMatchIndex(b1), match.GetMatchIndex(b1->block.Get()));
    // The snapshot stays while the block changes.
    const int at = match.GetMatchIndex(b1);
    // Only the live block is recoloured. The match copied the type when the block joined, so the
    // entry at this position must still say Red.
    b1->block->gemType = GemType::Blue;
    EXPECT_EQ(match.GetGemType(at), GemType::Red);
    EXPECT_TRUE(GXProto::PZGameBoard::MatchListContainsGridCell(matches, b1));
    EXPECT_FALSE(GXProto::PZGameBoard::MatchListContainsGridCell(matches, board->GetGridCell(0, 1)));
}

TEST(GemMatches, PositionQueriesAnswerTheirEmptyValueOffTheEndsAndTheSwapSlotsStayTwo) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("*RR/GYG/YGY");
    const auto matches = board->FindMatches();
    ASSERT_EQ(matches.size(), 1u);
    GXProto::GemMatch& match = *matches[0];
    GXProto::PZGameGridCell* rainbow = board->GetGridCell(0, 0);
    // The rainbow's position is looked up rather than taken to be 0, so the checks below do not
    // depend on the order in which the cells joined.
    const int at = match.GetMatchIndex(rainbow);
    ASSERT_GE(at, 0);
    EXPECT_EQ(match.GetBlockInstanceID(at), rainbow->block->GetInstanceID());
    // One position before the start and one just past the end, here -1 and 3. Each query has to
    // return its empty value for both instead of reading outside the lists.
    for (int outside : {-1, int(match.matches.size())}) {
        EXPECT_EQ(match.GetBlockInstanceID(outside), 0);
        EXPECT_FALSE(match.GetGemModifierParam1(outside, 0).has_value());
        EXPECT_FALSE(match.GetGemModifierParam2(outside, 0).has_value());
        EXPECT_EQ(match.GetGemModifier(outside, 0), GemModifier::None);
    }
    EXPECT_EQ(match.GetDestroyedGemCount(), 3); // every cell, destroyed or not
    EXPECT_EQ(match.GetGemIndices(GemType::Red).size(), 3u);
    // GetGemIndices goes by shared bits, so Blue finds the rainbow. MatchesGemType below wants an
    // exact type and therefore finds no blue in the same match.
    EXPECT_EQ(match.GetGemIndices(GemType::Blue), (std::vector<int>{at}));
    EXPECT_TRUE(match.MatchesGemType(GemType::Red));
    EXPECT_FALSE(match.MatchesGemType(GemType::Blue)); // no snapshot is exactly blue
    // The rainbow holds the Loot bit, but no other type of this match does.
    EXPECT_FALSE(match.MatchesLoot(at));
    // The index picks a position that is not the rainbow's, hence one of the two reds, whichever
    // order the match has.
    EXPECT_FALSE(match.MatchesLoot(at == 0 ? 1 : 0));
    // From column 0, row 0 to column 2, row 2 the squared distance is 2 * 2 + 2 * 2 = 8, counted
    // in cells and not in screen units. A missing block gives 0.
    EXPECT_FLOAT_EQ(GXProto::GemMatch::CalcDistSqr(rainbow->block.Get(), board->GetGridCell(2, 2)), 8);
    EXPECT_FLOAT_EQ(GXProto::GemMatch::CalcDistSqr(nullptr, board->GetGridCell(2, 2)), 0);

    // Setting a slot records the cell together with the block standing in it, and slot 0 doubles
    // as the tapped cell. A call for slot 2 has to be ignored.
    match.SetSwappedGridCell(0, rainbow);
    match.SetSwappedGridCell(1, board->GetGridCell(1, 0));
    match.SetSwappedGridCell(2, board->GetGridCell(2, 0)); // no third slot
    EXPECT_EQ(match.TappedGridCell(), rainbow);
    EXPECT_EQ(match.SwappedGems()[0].Get(), rainbow->block.Get());
    EXPECT_EQ(match.SwappedGridCells()[1].Get(), board->GetGridCell(1, 0));
    // Clearing a slot must clear its block as well as its cell, otherwise the two lists would
    // disagree about the swap.
    match.SetSwappedGridCell(0, nullptr);
    EXPECT_EQ(match.TappedGridCell(), nullptr);
    EXPECT_EQ(match.SwappedGems()[0].Get(), nullptr);

    // The rainbow's cell is among the matched cells, yet the answer is false: for a cell this
    // question goes by the blocks noted as destroyed, and that list is still empty.
    EXPECT_FALSE(match.IsInGemMatch(rainbow));
    match.destroyedGems.emplace_back(rainbow->block.Get());
    EXPECT_TRUE(match.IsInGemMatch(rainbow));
    EXPECT_TRUE(match.IsInGemMatch(match.gems[std::size_t(at)]));
    EXPECT_TRUE(GXProto::GemMatch::IsInGemMatch(rainbow, std::vector<GXProto::GemMatch*>{&match}));
    // B1 was matched but its block was not added to the destroyed list, so searching a list of
    // matches does not find it either.
    EXPECT_FALSE(GXProto::GemMatch::IsInGemMatch(board->GetGridCell(1, 0), std::vector<GXProto::GemMatch*>{&match}));
}

TEST(GemMatches, AMatchListIsSearchedByItsBlocksWhereTheyNowStand) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRR/GYG/YGY");
    auto matches = board->FindMatches();
    ASSERT_EQ(matches.size(), 1u);
    // The search has to step over an empty entry but still count it, so the real match is expected
    // at index 1, not 0.
    matches.insert(matches.begin(), nullptr);
    board->SwapBlocks(0, 0, 0, 1); // the red block now stands one row lower
    // The start value is neither of the expected results, so the index must really have been
    // written by the search.
    int index = 7;
    std::vector<std::shared_ptr<GXProto::GemMatch>> hits;
    EXPECT_TRUE(GXProto::PZGameBoard::IsInMatchList(board->GetGridCell(0, 1), matches, index, &hits, false));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(hits.size(), 1u);
    // After the exchange A1 holds the green block, which belongs to no match. The search then sets
    // the index to -1 and accepts a null hit list.
    EXPECT_FALSE(GXProto::PZGameBoard::IsInMatchList(board->GetGridCell(0, 0), matches, index, nullptr, true));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(GXProto::PZGameBoard::MatchListContainsGridCell(matches, board->GetGridCell(0, 0)))
        << "the cell list keeps the cells as they were matched";

    // The comparison puts the higher priority first: 5 against 1 gives a negative result, and the
    // reverse a positive one. A null match sorts behind a real one, so sorting with it leaves
    // empty entries at the end.
    GXProto::GemMatch high(false), low(false);
    high.CachedAIPriority = 5;
    low.CachedAIPriority = 1;
    EXPECT_LT(GXProto::PZGameBoard::CompareMatchWeights(&high, &low), 0);
    EXPECT_GT(GXProto::PZGameBoard::CompareMatchWeights(&low, &high), 0);
    EXPECT_EQ(GXProto::PZGameBoard::CompareMatchWeights(nullptr, &high), 1);
    auto weighted = std::make_shared<GXProto::GemMatch>(false);
    weighted->CachedAIPriority = 2;
    EXPECT_LT(GXProto::PZGameBoard::CompareMatchWeights({weighted}, {}), 0) << "an empty list weighs 0";
}

// Each record keeps the types from the moment of Add, so two records of the same three cells can
// differ about loot.
TEST(GemMatches, LootMatchesOnlyWhereTheMatchHoldsLoot) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("*RR/GYG/YGY");
    GXProto::GemMatch match(false);
    for (int c = 0; c < 3; ++c) {
        match.Add(board->GetGridCell(c, 0));
    }
    // C1 turns to Loot after the first record was filled and before the second. The first still
    // holds rainbow, red, red; the second holds rainbow, red, Loot.
    board->GetGridCell(2, 0)->block->gemType = GemType::Loot;
    GXProto::GemMatch withLoot(false);
    for (int c = 0; c < 3; ++c) {
        withLoot.Add(board->GetGridCell(c, 0));
    }
    EXPECT_TRUE(withLoot.MatchesLoot(2));  // Loot itself
    EXPECT_TRUE(withLoot.MatchesLoot(0));  // a rainbow beside Loot
    EXPECT_FALSE(withLoot.MatchesLoot(1)); // red does not hold the Loot bit
    // Here the rainbow is the only entry with the Loot bit, and a rainbow does not count as loot
    // on its own.
    EXPECT_FALSE(match.MatchesLoot(0));
}

} // namespace
