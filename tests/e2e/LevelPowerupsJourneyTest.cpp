// The level's power-ups through the level game (scripts/journeys/level-powerups.txt): the top
// panel shows one button per power-up consumable with the count the devserver holds; a hammer
// takes a tap on the board, is spent on the devserver and destroys the gem there; extra moves is
// spent first and then adds its moves; the power boost adds its effect with the values of its
// data row; the line blaster puts its piece where the seeded draw lands; a button holding none
// starts its power-up, whose spend the devserver refuses, so the row it was aimed at stays (its
// settling drop counts a turn, as the hammer's does); the devserver's balances move by exactly
// what was spent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;

void ExpectInOrder(const std::vector<std::string>& lines, std::initializer_list<const char*> expected,
                   const std::string& out) {
    std::size_t at = 0;
    for (const char* line : expected) {
        const std::string prefix(line);
        while (at < lines.size() && lines[at].rfind(prefix, 0) != 0) {
            ++at;
        }
        ASSERT_LT(at, lines.size()) << line << " (in this order)\n" << out;
    }
}

TEST(LevelPowerupsJourney, PowerupsAreSpentOnTheServerAndActOnTheBoard) {
    E2e::JourneyRun run("quillfen-level-powerups", 300);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    ASSERT_FALSE(player.empty());
    const E2e::RunResult played = run.Play(server.Url(), E2e::JourneyRun::Script("level-powerups.txt"), "--developer");
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = Testing::SplitLines(played.out);
    ExpectInOrder(lines,
                  {"powerup Consumables_DestroyTile count=2",
                   "powerup Consumables_AddMoves count=1",
                   "powerup Consumables_LineClear count=1",
                   "powerup Consumables_DestroyRow count=0",
                   "powerup Consumables_AreaClear count=1",
                   "powerup Consumables_ColorClear count=1",
                   "powerup Consumables_PowerBoost count=1",
                   "powerup Consumables_StarBoost count=1",
                   "powerup Consumables_Shard count=1",
                   "powerup use Consumables_DestroyTile",
                   "powerup banner shown Tap a gem to destroy it",
                   "powerup spent Consumables_DestroyTile count=1",
                   "powerup done Consumables_DestroyTile score=10 moves_left=3",
                   "level state Turn",
                   "powerup use Consumables_AddMoves",
                   "powerup spent Consumables_AddMoves count=0",
                   "powerup done Consumables_AddMoves score=10 moves_left=6",
                   "level state Turn",
                   "powerup use Consumables_PowerBoost",
                   "powerup spent Consumables_PowerBoost count=0",
                   "powerup effect power boost 10 2 5",
                   "powerup done Consumables_PowerBoost score=10 moves_left=6",
                   "level state Turn",
                   "powerup use Consumables_LineClear",
                   "powerup spent Consumables_LineClear count=0",
                   "powerup piece Power_ClearVertical at 1 1",
                   "powerup done Consumables_LineClear score=10 moves_left=6",
                   "level state Turn",
                   "powerup use Consumables_DestroyRow",
                   "powerup banner shown",
                   "powerup refused Consumables_DestroyRow code=",
                   "powerup done Consumables_DestroyRow score=10 moves_left=6",
                   "level state Turn",
                   "board level move 1 cleared=4 score=50 moves_left=5",
                   "board level move 2 cleared=2 score=70 moves_left=4",
                   "board level end win score=70 stars=2"},
                  played.out);
    EXPECT_EQ(CountOf(lines, "powerup spent Consumables_DestroyRow"), 0u)
        << "none held: the spend is refused";
    EXPECT_EQ(CountOf(lines, "power error"), 0u) << played.out;
    EXPECT_EQ(CountOf(lines, "DATA ERROR"), 0u) << played.out;

    // The stored balances moved by what was spent, and nothing else.
    Devserver::Store store(run.database.string());
    const Engine::Json::Value holdings = Engine::Json::Parse(store.Get("holdings:" + player).value_or("{}"));
    const Engine::Json::Object& currency = holdings.as_object().at("currency").as_object();
    auto held = [&currency](const char* id) {
        const Engine::Json::Value* value = currency.if_contains(id);
        return value ? value->to_number<long long>() : 0;
    };
    EXPECT_EQ(held("Consumable_DestroyTile"), 1);
    EXPECT_EQ(held("Consumable_AddMoves"), 0);
    EXPECT_EQ(held("Consumable_LineClear"), 0);
    EXPECT_EQ(held("Consumable_PowerBoost"), 0);
    EXPECT_EQ(held("Consumable_AreaClear"), 1);
    EXPECT_EQ(held("Consumable_DestroyRow"), 0);
    EXPECT_EQ(held("Consumable_Nitro"), 2) << "the race's consumables are untouched";
}

} // namespace
