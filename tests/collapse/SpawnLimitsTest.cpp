// A random spawner's choice under the level's limits, the timed effects' raised and stopped
// spawns, and the sequence goal's pieces joining the list.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "BoardKit.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/GXBattleEffect.h"

namespace {

using GXProto::GemType;
using Spawner = GXProto::PZGameBlockSpawner;

// Pairs a weight with the block prefab found for a gem type, which is how GetGemType can later
// tell the entry's kind. A World exists before each call here.
Spawner::SpawnInfo Entry(GemType type, int weight) {
    Spawner::SpawnInfo info;
    info.blockPrefab = Spawner::FindBlockPrefabByGemType(type);
    info.weight = weight;
    return info;
}

// Gathers the distinct kinds seen over many draws, so neither their order nor their counts matter.
// A draw that yields no entry is skipped. With two kinds at even odds, 40 independent draws miss
// one of them with a chance of 2 * 0.5^40, about 2 in a trillion.
std::set<GemType> Drawn(Spawner* spawner, int draws = 40) {
    std::set<GemType> seen;
    for (int i = 0; i < draws; ++i) {
        if (auto info = spawner->GetNextSpawn(spawner->column, 2, false)) {
            seen.insert(info->GetGemType());
        }
    }
    return seen;
}

// The effect manager is one shared instance, so its list outlives a test. Clearing it on entry and
// on exit keeps effects from passing between tests, even when a failed ASSERT returns early.
struct Effects {
    Effects() { GXProto::GXBattleEffectManager::Instance().battleEffects.clear(); }
    ~Effects() { GXProto::GXBattleEffectManager::Instance().battleEffects.clear(); }
};

TEST(SpawnLimits, RequiredProhibitedAndStoppedKindsShapeTheChoice) {
    Engine::Testing::World world;
    Effects effects;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    Spawner* spawner = board->spawners[0].Get();
    spawner->spawnOrder = Spawner::SpawnOrderType::Random;
    // Green at weight 0 stays in the list for the whole test, so each later expectation also shows
    // that it is not drawn.
    spawner->spawnList = std::vector<Spawner::SpawnInfo>{Entry(GemType::Red, 1), Entry(GemType::Blue, 1),
                                                        Entry(GemType::Green, 0)};
    EXPECT_EQ(Drawn(spawner), (std::set<GemType>{GemType::Red, GemType::Blue})) << "a weight below 1 never spawns";

    GXProto::PZGameBoardSpawnLimit redAtMostOnce;
    redAtMostOnce.gemType = GemType::Red;
    redAtMostOnce.maxSpawnsPerLevel = 1;
    board->spawnLimits = {redAtMostOnce};
    // The tally is set by hand rather than by spawning: one red counted against a maximum of 1
    // leaves red no further spawn.
    board->spawnedColorTally[GemType::Red] = 1;
    EXPECT_EQ(Drawn(spawner), (std::set<GemType>{GemType::Blue})) << "red has had its spawn";

    GXProto::PZGameBoardSpawnLimit blueRequired;
    blueRequired.gemType = GemType::Blue;
    blueRequired.minBoardCount = 1;
    // Assigning the list drops red's limit, so red could be drawn again despite its tally. Only
    // blue's unmet minimum of 1 keeps it out now.
    board->spawnLimits = {blueRequired};
    EXPECT_EQ(Drawn(spawner), (std::set<GemType>{GemType::Blue})) << "a required kind takes the list";

    // With no limits left, red's absence below can come only from the effect.
    board->spawnLimits.clear();
    GXProto::GXBattleEffectManager::Instance().battleEffects.push_back(
        std::make_shared<GXProto::GXBattleEffectPreventSpawn>(GemType::Red));
    EXPECT_EQ(Drawn(spawner), (std::set<GemType>{GemType::Blue})) << "a prevent-spawn effect stops red";

    // Replacing the whole list also removes the prevent-spawn effect, so it is blue's full rate
    // that shuts red out here.
    GXProto::GXBattleEffectManager::Instance().battleEffects = {
        std::make_shared<GXProto::GXBattleEffectIncreaseSpawnRate>(GemType::Blue, 1.0f)};
    EXPECT_EQ(Drawn(spawner), (std::set<GemType>{GemType::Blue})) << "a rate of 100 % takes the list over";
}

TEST(SpawnLimits, ARaisedRateLiftsAWeightToItsShare) {
    Effects effects;
    Engine::Testing::World world;
    CollapseTest::RegisterBlockTemplates();
    // Two rates for one kind: the sum 0.75 would give red a weight of 9 and 0.25 alone would give
    // 1, so the expected 3 proves that the highest is taken.
    GXProto::GXBattleEffectManager::Instance().battleEffects = {
        std::make_shared<GXProto::GXBattleEffectIncreaseSpawnRate>(GemType::Red, 0.25f),
        std::make_shared<GXProto::GXBattleEffectIncreaseSpawnRate>(GemType::Red, 0.5f)};
    std::vector<Spawner::SpawnInfo> list{Entry(GemType::Red, 1), Entry(GemType::Blue, 3)};
    Spawner::SetupIncreasedSpawnRates(list);
    // S = 4; red at the highest rate 0.5: trunc((4 - 1) / 0.5 - 3) = 3, half of the new total.
    EXPECT_EQ(list[0].weight, 3);
    EXPECT_EQ(list[1].weight, 3);
    // A share already above the rate is left.
    std::vector<Spawner::SpawnInfo> big{Entry(GemType::Red, 3), Entry(GemType::Blue, 1)};
    // Red holds 3 of 4, a share of 0.75 against a rate of 0.5. Working the weight out anew would
    // give 1, so the raise must never lower an entry.
    Spawner::SetupIncreasedSpawnRates(big);
    EXPECT_EQ(big[0].weight, 3);
    // A rate a hair below 1 still leaves a weight the list can sum.
    GXProto::GXBattleEffectManager::Instance().battleEffects = {
        std::make_shared<GXProto::GXBattleEffectIncreaseSpawnRate>(GemType::Red, 0.9999999f)};
    // To hold a share r against 999, red needs 999 * r / (1 - r). For this float that is about 8.4
    // billion, past the int maximum of 2147483647, so the weight has to be capped.
    std::vector<Spawner::SpawnInfo> steep{Entry(GemType::Red, 1), Entry(GemType::Blue, 999)};
    Spawner::SetupIncreasedSpawnRates(steep);
    EXPECT_GT(steep[0].weight, 999);
    // The sum is taken in 64 bits because an int sum that overflowed would be undefined and could
    // hide the failure.
    EXPECT_LE(std::int64_t(steep[0].weight) + steep[1].weight, std::int64_t(std::numeric_limits<int>::max()));
}

TEST(SpawnLimits, ATileLimitListIsAskedByTheTilesName) {
    GXProto::PZGameBoardTileSpawnLimit bubble;
    bubble.tileName = "GridCell_Bubble";
    GXProto::PZGameBoardTileSpawnLimit unnamed;
    // The unnamed entry comes first, so finding the bubble shows that the search goes on past an
    // entry that does not match.
    const std::vector<GXProto::PZGameBoardTileSpawnLimit> list{unnamed, bubble};
    EXPECT_TRUE(Spawner::TileSpawnLimitListContainsTile(list, "GridCell_Bubble"));
    EXPECT_FALSE(Spawner::TileSpawnLimitListContainsTile(list, "GridCell_Ice"));
    EXPECT_FALSE(Spawner::TileSpawnLimitListContainsTile({}, "GridCell_Bubble"));
}

TEST(SpawnLimits, TheActiveSequencesPiecesJoinTheList) {
    Effects effects;
    Engine::Testing::World world;
    GXProto::GXGameBoard* board =
        CollapseTest::BoardFromPicture<GXProto::GXGameBoard>(".../.../...", ", \"maxMoves\": -1");
    GXProto::GXGameGoal::GoalInfo goal;
    goal.goalType = GXProto::GXGameGoal::GoalType::AssemblePieces;
    GXProto::GXGameGoal::AssembledPieceInfo first, second;
    first.blockPrefab = "Prefabs_GX/Battle/Blocks/Block_Yellow";
    first.weight = 3;
    first.activeWeightScale = 2;
    first.columns = "a";
    second.blockPrefab = "Prefabs_GX/Battle/Blocks/Block_Purple";
    second.weight = 5;
    goal.assembledPieces = std::vector{first, second};
    board->goals = {goal};
    // The goals and their switch are set before Reset, so the board starts over with the sequence
    // in place.
    board->useGoals = true;
    board->Reset();
    const std::vector<Spawner::SpawnInfo> inA = board->spawners[0]->AddCurrentGoalSpawns({Entry(GemType::Red, 1)});
    // The given entries stay in front and the pieces follow in goal order: red, yellow, purple.
    // The size is asserted first because the indexing below relies on it.
    ASSERT_EQ(inA.size(), 3u);
    EXPECT_EQ(inA[1].GetGemType(), GemType::Yellow);
    // Spawner 0 is in column a, where the first piece is current: 3 * 2 = 6.
    EXPECT_EQ(inA[1].weight, 6) << "the current piece's weight is raised in its columns";
    // The second piece joins as well, at its own weight, though it is not the current one.
    EXPECT_EQ(inA[2].weight, 5);
    const std::vector<Spawner::SpawnInfo> inB = board->spawners[1]->AddCurrentGoalSpawns({Entry(GemType::Red, 1)});
    ASSERT_EQ(inB.size(), 3u);
    EXPECT_EQ(inB[1].weight, 3) << "outside its columns the piece keeps its weight";
}

} // namespace

TEST(SpawnLimits, OnlyEffectsWhoseTurnsHaveRunOutAreRemoved) {
    Effects effects;
    auto& manager = GXProto::GXBattleEffectManager::Instance();
    // Holds a second share of each effect, so removed ones stay alive and the final check compares
    // pointers, not contents.
    std::vector<std::shared_ptr<GXProto::GXBattleEffect>> made;
    // The two expired effects have kept ones between and after them, so the removal must pass over
    // survivors without skipping an entry or changing their order.
    for (const int turns : {0, -1, 2, 0, 1}) {
        made.push_back(std::make_shared<GXProto::GXBattleEffectPreventSpawn>(GXProto::GemType::Red));
        made.back()->Init(turns);
        manager.battleEffects.push_back(made.back());
    }
    manager.RemoveExpiredBattleEffects();
    EXPECT_EQ(manager.battleEffects, (std::vector<std::shared_ptr<GXProto::GXBattleEffect>>{made[1], made[2], made[4]}))
        << "on the board's first turn only the effects of 0 turns are over; an unlimited one stays";
}
