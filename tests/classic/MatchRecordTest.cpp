// The match record: snapshots of the gems as they joined, the index queries with their defaults,
// the colour and loot rules, the swap cells, the instant drop of the look-ahead, and gems that
// read as missing once destroyed.
#include <gtest/gtest.h>

#include <vector>

#include "ClassicKit.h"
#include "classic/board/driver/GemMatch.h"

namespace {

using ClassicTest::ClassicBoard;
// Builds small boards from letter pictures, adds cells to match records and checks what the
// records answer. The order of the Add calls fixes the index that the queries take later, so a
// test places its gems, adds the cells, and then asks. Several tests change or destroy a gem after
// adding it, which separates the copied snapshot from the live handle kept beside it. The rest
// cover the instant drop, the scored-gem lookups and the data row behind a modifier. Picture rows
// are split by slashes with row 0 first, and GetGridCell takes the column before the row.
class ClassicMatchRecord : public ClassicBoard {};

// With no gem recorded, -1 lies below the range, 0 is the first index past the end and 1 lies
// beyond it. All three must give a neutral value, so callers can ask without checking the size
// first.
TEST_F(ClassicMatchRecord, IndexQueriesOutsideTheRecordGiveDefaults) {
    const GemMatch empty(true);
    for (int index : {-1, 0, 1}) {
        EXPECT_EQ(empty.GetGemType(index), GemType::None);
        EXPECT_EQ(empty.GetMultiplier(index), 0);
        EXPECT_EQ(empty.GetGemModifier(index, 0), GemModifier::None);
        // The parameter reports whether it holds anything, which keeps "nothing stored" apart from
        // a stored zero.
        EXPECT_FALSE(empty.GetGemModifierParam1(index, 0).has_value());
        EXPECT_EQ(empty.GetGemModifierAbilityState(index, 0), nullptr);
        EXPECT_EQ(empty.GetBlockInstanceID(index), 0);
        EXPECT_FALSE(empty.MatchesLoot(index));
        EXPECT_EQ(empty.CalcAbilityFillAmount(index, GemType::Red), 0);
    }
    EXPECT_EQ(empty.GetTotalGemCount(), 0);
    EXPECT_TRUE(empty.GetUniqueGemTypes().empty());
    // Index 0 is a real position in a record, so a gem that is not found has to answer -1.
    EXPECT_EQ(empty.GetMatchIndex(nullptr), -1);
    EXPECT_EQ(empty.CalcAbilityFillAmount(GemType::Red), 0);
}

TEST_F(ClassicMatchRecord, ARainbowCountsForEveryColourAndForLootOnlyBesideLoot) {
    PZGameBoard* board = BoardFromPicture("RRW/LWB/GYP");
    GemMatch match(true);
    // The top row is R, R, W, so the reds get indices 0 and 1 and the rainbow gets index 2; the
    // expected lists below rest on this order.
    for (const auto [c, r] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 0}}) {
        match.Add(board->GetGridCell(c, r));
    }
    // A null cell is skipped rather than recorded as an empty entry, so the size stays 3 and later
    // indices do not shift.
    match.Add(nullptr);
    EXPECT_EQ(match.gems.size(), 3u);
    // The rainbow joins the list of whichever colour is asked for: red gives both reds plus index
    // 2, while blue gives index 2 alone.
    EXPECT_EQ(match.GetGemIndices(GemType::Red), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(match.GetGemIndices(GemType::Blue), (std::vector<int>{2}));
    // Here the rainbow stands as a type of its own, and the two reds collapse into one entry.
    EXPECT_EQ(match.GetUniqueGemTypes(), (std::vector<GemType>{GemType::Red, GemType::Rainbow}));
    EXPECT_TRUE(match.MatchesGemType(GemType::Red));
    // One rainbow answers to blue, yet the reds beside it do not, so the record as a whole is no
    // blue match. This is stricter than GetGemIndices, which did return an entry for blue.
    EXPECT_FALSE(match.MatchesGemType(GemType::Blue));
    EXPECT_FALSE(match.MatchesGemType(GemType::None));
    EXPECT_TRUE(match.ContainsGemType(GemType::Rainbow));
    EXPECT_EQ(match.GetGemCount(GemType::Red, GemModifier::None, 0), 3);
    EXPECT_EQ(match.GetMatchIndex(board->GetGridCell(1, 0)->block.Get()), 1);
    EXPECT_FALSE(match.MatchesLoot(2)) << "a rainbow beside reds is no loot";
    EXPECT_EQ(match.CalcAbilityFillAmount(GemType::Red), 3);
    // Filling counts gem by gem: two reds and the rainbow make 3 for red, and the rainbow alone
    // makes 1 for blue.
    EXPECT_EQ(match.CalcAbilityFillAmount(GemType::Blue), 1);

    // A second record holds the L and the W of the middle row. Whether a rainbow is loot depends
    // on the gems recorded with it, so this one passes where the one among reds failed.
    GemMatch loot(true);
    loot.Add(board->GetGridCell(0, 1));
    loot.Add(board->GetGridCell(1, 1));
    EXPECT_TRUE(loot.MatchesLoot(0));
    EXPECT_TRUE(loot.MatchesLoot(1)) << "a rainbow beside loot is loot";

    // The swap cells take the cell's gem when set; an index outside 0..1 changes nothing.
    match.SetSwappedGridCell(2, board->GetGridCell(0, 2));
    // Both ends of the range are tried before slot 0 is read. If -1 were clamped to 0, the cell
    // would turn up there.
    match.SetSwappedGridCell(-1, board->GetGridCell(0, 2));
    EXPECT_FALSE(match.swappedGridCells[0]);
    match.SetSwappedGridCell(1, board->GetGridCell(0, 2));
    // Setting the cell also fills the gem slot of the same index, so the two arrays stay in step.
    EXPECT_EQ(match.swappedGems[1].Get(), board->GetGridCell(0, 2)->block.Get());
}

TEST_F(ClassicMatchRecord, ASnapshotKeepsWhatTheGemWasAndAMultiplierCountsForItsOwnerOnly) {
    PZGameBoard* board = BoardFromPicture("RBG/GRB/BGR");
    PZGameBlock* red = board->GetGridCell(0, 0)->block.Get();
    // The 3 becomes the gem's counter, and the 0 after the null ability is the side that owns the
    // modifier.
    red->SetGemModifier(GemModifier::Multiplier, std::any(3), {}, nullptr, 0, false, true);
    EXPECT_EQ(red->Counter(), 3);
    GemMatch match(true);
    match.Add(board->GetGridCell(0, 0));
    // The live gem is changed after Add, so a query that read through the handle would now say
    // blue.
    red->gemType = GemType::Blue;
    EXPECT_EQ(match.GetGemType(0), GemType::Red) << "the record does not follow later changes";
    // Side 0 moves (no battle game): the owner's multiplier counts.
    EXPECT_EQ(match.GetMultiplier(0), 3);
    EXPECT_EQ(match.GetGemModifier(0, 0), GemModifier::Multiplier);
    EXPECT_EQ(match.GetGemModifier(0, 1), GemModifier::None);
    // One gem is recorded, but its multiplier weighs it as 3 for side 0. Side 1 does not own the
    // modifier and counts 0.
    EXPECT_EQ(match.GetGemCount(GemType::None, GemModifier::Multiplier, 0), 3);
    EXPECT_EQ(match.GetGemCount(GemType::None, GemModifier::Multiplier, 1), 0);
    EXPECT_EQ(match.CalcPinMeterNotchMovementCount(1), 3);
}

// Column 0 holds red in row 0 and blue in row 2 of five rows. Row numbers grow downwards, so blue
// lands in row 4 and red above it in row 3, with their order kept.
TEST_F(ClassicMatchRecord, TheInstantDropLetsGemsFallInTheirOrderAndMovesOnlyLinks) {
    PZGameBoard* board = BoardFromPicture("R../.../B../.../...");
    const PZGameBlock* red = board->GetGridCell(0, 0)->block.Get();
    const PZGameBlock* blue = board->GetGridCell(0, 2)->block.Get();
    // The height is read before the drop, because the last check compares against it to show that
    // the gem changed cells without its transform moving.
    const float redY = red->transform()->position().y;
    board->StartRoutine(GemMatch::DropBlocks(false));
    EXPECT_EQ(board->GetGridCell(0, 4)->block.Get(), blue);
    EXPECT_EQ(board->GetGridCell(0, 3)->block.Get(), red);
    EXPECT_EQ(board->GetGridCell(0, 0)->block.Get(), nullptr);
    EXPECT_FLOAT_EQ(red->transform()->position().y, redY) << "nothing moves on screen";
    CheckBoardConsistent(*board);
}

TEST_F(ClassicMatchRecord, ADestroyedGemReadsAsMissingInItsCellAndInRecords) {
    PZGameBoard* board = BoardFromPicture("RBG/GRB/BGR", true);
    GemMatch match(true);
    match.Add(board->GetGridCell(1, 1));
    // This raw pointer serves only to start the destruction; afterwards the checks go through the
    // handles in the cell and the record.
    PZGameBlock* red = board->GetGridCell(1, 1)->block.Get();
    red->DestroyBlock(&match, 0, nullptr, PZGameBlock::DestroyType::ColorMatch, true);
    EXPECT_FALSE(board->GetGridCell(1, 1)->block);
    EXPECT_FALSE(match.gems[0].block) << "the record's handle reads missing";
    EXPECT_EQ(match.GetGemType(0), GemType::Red) << "its snapshot stays";
    EXPECT_TRUE(board->IsGridCellEmpty(1, 1));
    // Nine gems less one makes 8: the hole is not refilled here.
    EXPECT_EQ(board->GetBlockCount(), 8);
    CheckBoardConsistent(*board);
}

TEST_F(ClassicMatchRecord, EveryFormOfTheScoredGemTestAsksTheLastScoring) {
    PZGameBoard* board = BoardFromPicture("RBG/GRB/BGR");
    PZGameGridCell* scored = board->GetGridCell(0, 0);
    PZGameGridCell* other = board->GetGridCell(1, 0);
    GemMatch match(true);
    match.Add(scored);
    match.Add(other);
    // Both cells were added, but only this gem is entered as destroyed. The "other" cases
    // therefore show that belonging to the record is not enough.
    match.destroyedGems.emplace_back(scored->block.Get());
    GemMatch unscored(true);
    // These snapshots are built apart from those inside the record, so a hit has to come from the
    // gem they refer to and not from their own address.
    const GemMatch::GemInfo scoredInfo(scored->block.Get());
    const GemMatch::GemInfo otherInfo(other->block.Get());
    // The null entry and the unscored record come first, so the search must pass over both to
    // reach the match.
    const std::vector<GemMatch*> withScored{nullptr, &unscored, &match};
    const std::vector<GemMatch*> withoutScored{nullptr, &unscored};
    struct Case {
        const char* what;
        bool got;
        bool want;
    };
    // The casts on null choose between the cell and the snapshot overload, which a bare null
    // pointer could not do.
    const Case cases[] = {
        {"cell", match.IsInGemMatch(scored), true},
        {"other cell", match.IsInGemMatch(other), false},
        {"null cell", match.IsInGemMatch(static_cast<const PZGameGridCell*>(nullptr)), false},
        {"snapshot", match.IsInGemMatch(&scoredInfo), true},
        {"other snapshot", match.IsInGemMatch(&otherInfo), false},
        {"null snapshot", match.IsInGemMatch(static_cast<const GemMatch::GemInfo*>(nullptr)), false},
        {"snapshots with one scored", match.IsInGemMatch(std::vector<GemMatch::GemInfo>{otherInfo, scoredInfo}), true},
        {"snapshots without", match.IsInGemMatch(std::vector<GemMatch::GemInfo>{otherInfo}), false},
        {"no snapshots", match.IsInGemMatch(std::vector<GemMatch::GemInfo>{}), false},
        {"records", GemMatch::IsInGemMatch(scored, withScored), true},
        {"records without", GemMatch::IsInGemMatch(scored, withoutScored), false},
        {"records, other cell", GemMatch::IsInGemMatch(other, withScored), false},
        {"records, null cell", GemMatch::IsInGemMatch(nullptr, withScored), false},
        {"lists", GemMatch::IsInGemMatch(scored, std::vector<std::vector<GemMatch*>>{withoutScored, withScored}), true},
        {"lists without", GemMatch::IsInGemMatch(scored, std::vector<std::vector<GemMatch*>>{withoutScored, {}}), false},
        {"lists, null cell", GemMatch::IsInGemMatch(nullptr, std::vector<std::vector<GemMatch*>>{withScored}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
    }
    EXPECT_EQ(GemMatch::CoroutineRunner(), nullptr) << "no battle scene, no runner";
}

TEST_F(ClassicMatchRecord, ASnapshotTakesTheModifiersRowByNameAlsoForAGemTheRowDoesNotList) {
    PZGameBoard* board = BoardFromPicture("BRG/GRB/BGR");
    PZGameBlock* blue = board->GetGridCell(0, 0)->block.Get();
    // The row lists only red gems; set unchecked, the blue gem carries the modifier without it.
    ASSERT_TRUE(blue->SetGemModifier(GemModifier::Submission, std::any(3), {}, nullptr, 0, false, false));
    // The gem itself has no row, as its colour is not listed, while the snapshot below still finds
    // one through the modifier's name.
    ASSERT_EQ(blue->GetGemModifierData(), nullptr);
    GemMatch match(true);
    match.Add(board->GetGridCell(0, 0));
    ASSERT_NE(match.gems[0].gemModifierData, nullptr);
    EXPECT_EQ(match.gems[0].gemModifierData->ID(), "Submission");
    // The row acts on its owner's opponent only, so the owner's side does not see it.
    EXPECT_EQ(match.GetGemModifier(0, 0), GemModifier::None);
    EXPECT_EQ(match.GetGemModifier(0, 1), GemModifier::Submission);
}

} // namespace
