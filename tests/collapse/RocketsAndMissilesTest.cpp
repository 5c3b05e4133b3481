// Rockets and missiles: a rocket whose last layer goes flies along its line and hits every piece
// in its path, then leaves its cell; gems of its colour wear it down; a launcher's missiles fly
// to their target cells; each projectile holds the driver's directional count while it flies.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ObstacleKit.h"
#include "PlayKit.h"
#include "collapse/board/grid/LevelFile.h"
#include "collapse/board/obstacles/PZGameBlockObstacleRockets.h"
#include "engine/objects/GameObject.h"

namespace {

using namespace GXProto;
using GemType = GXProto::GemType;
using DestroyType = PZGameBlock::DestroyType;
using Dir = PZGameBlockObstacleRocket::RocketDirection;

struct Fixture {
    explicit Fixture(const std::string& picture) {
        board = CollapseTest::BoardFromPicture(picture);
        for (auto& spawner : board->spawners) {
            spawner->spawningEnabled = false;
        }
        driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
        driver->ForceSilent = true;
    }
    void Settle(Engine::Testing::World& world) {
        for (int i = 0; i < 60 && driver->directionalGemCount > 0; ++i) {
            world.Step();
        }
        EXPECT_EQ(driver->directionalGemCount, 0);
    }
    CollapseTest::Recorder recorder;
    PZGameBoard* board = nullptr;
    PZGame* driver = nullptr;
};

TEST(RocketsAndMissiles, ARocketFliesAlongItsLineToTheEdgeAndLeavesItsCell) {
    struct Case {
        const char* before;
        int col, row;
        Dir dir;
        const char* after;
    };
    const Case cases[] = {
        // Left from column 5: columns 4 to 0, never the cell behind it.
        {"......./......./RGBYR.B", 5, 2, Dir::Left, "......./......./......B"},
        // Up from the bottom row: every row above it.
        {"R../G../...", 0, 2, Dir::Up, ".../.../..."},
        {".R./.../...", 0, 0, Dir::Right, ".../.../..."},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        Fixture f(c.before);
        auto* rocket = CollapseTest::PlaceObstacle<PZGameBlockObstacleRocket>(f.board, c.col, c.row, 1);
        ASSERT_NE(rocket, nullptr) << c.before;
        rocket->rocketDirection = c.dir;
        EXPECT_FALSE(rocket->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true)) << "the hit launches it";
        EXPECT_TRUE(rocket->launched);
        // Silent, it crosses the board in one step.
        f.Settle(world);
        EXPECT_EQ(f.board->Picture(), c.after) << c.before;
    }
}

TEST(RocketsAndMissiles, AnAudibleRocketFliesInFixedStepsAndHoldsTheDriverUntilItLands) {
    Engine::Testing::World world;
    Fixture f("R../G../...");
    f.driver->ForceSilent = false;
    auto* rocket = CollapseTest::PlaceObstacle<PZGameBlockObstacleRocket>(f.board, 0, 2, 1);
    rocket->rocketDirection = Dir::Up;
    rocket->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
    world.Step();
    EXPECT_EQ(f.driver->directionalGemCount, 1) << "in flight";
    for (int i = 0; i < 600 && f.driver->directionalGemCount > 0; ++i) {
        world.Step();
    }
    EXPECT_EQ(f.driver->directionalGemCount, 0);
    EXPECT_EQ(f.board->Picture(), ".../.../...");
}

TEST(RocketsAndMissiles, GemsOfTheRocketsColourWearItDownAndTheLastLaunchesIt) {
    Engine::Testing::World world;
    Fixture f("RRB/.../...");
    auto* rocket = CollapseTest::PlaceObstacle<PZGameBlockObstacleRocket>(f.board, 1, 2, 3);
    rocket->rocketColor = GemType::Red;
    rocket->Start();
    PZGameBlock* blue = f.board->GetGridCell(2, 0)->block.Get();
    f.driver->onBlockDestroyed.Invoke(blue, DestroyType::ColorMatch, false);
    EXPECT_EQ(rocket->Counter(), 3) << "another colour does nothing";
    EXPECT_FLOAT_EQ(rocket->healthBarFillAmount, 0);
    f.driver->onBlockDestroyed.Invoke(f.board->GetGridCell(0, 0)->block.Get(), DestroyType::ColorMatch, false);
    f.driver->onBlockDestroyed.Invoke(f.board->GetGridCell(1, 0)->block.Get(), DestroyType::ColorMatch, false);
    EXPECT_EQ(rocket->Counter(), 1);
    EXPECT_FALSE(rocket->launched);
    f.driver->onBlockDestroyed.Invoke(f.board->GetGridCell(0, 0)->block.Get(), DestroyType::ColorMatch, false);
    EXPECT_TRUE(rocket->launched);
    EXPECT_FLOAT_EQ(rocket->healthBarFillAmount, 1);
    f.Settle(world);
    EXPECT_EQ(f.board->GetGridCell(1, 2)->block.Get(), nullptr) << "gone from its cell at its flight's end";
}

TEST(RocketsAndMissiles, ThreeMissilesToOneTargetAndTwoToFive) {
    struct Case {
        int missiles;
        const char* targets;
        std::size_t cellsHit;
    };
    for (const Case& c : {Case{3, "B1", 1}, Case{2, "A1,B1,C1,A2,b2", 2}, Case{2, "Z9,", 0}}) {
        Engine::Testing::World world;
        Fixture f("RGB/YP./...");
        auto* launcher = CollapseTest::PlaceObstacle<PZGameBlockObstacleMissiles>(f.board, 2, 1, 1);
        launcher->targetGridCells = c.targets;
        for (int i = 0; i < c.missiles; ++i) {
            launcher->missiles.emplace_back(Engine::GameObject::Create("Missile" + std::to_string(i), launcher->transform()));
        }
        const std::string before = f.board->Picture();
        EXPECT_TRUE(launcher->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true));
        f.Settle(world);
        std::size_t hit = 0;
        const std::string after = f.board->Picture();
        for (std::size_t i = 0; i < before.size(); ++i) {
            hit += before[i] != after[i] && before[i] != 'o';
        }
        EXPECT_EQ(hit, c.cellsHit) << c.targets;
    }
}

TEST(RocketsAndMissiles, AMissileSteersTowardItsTargetAtItsTurnRateAndFacesItsHeading) {
    EXPECT_FLOAT_EQ(PZGameBlockObstacleMissiles::FacingAngle({0, 1, 0}), 0);
    EXPECT_FLOAT_EQ(PZGameBlockObstacleMissiles::FacingAngle({1, 0, 0}), -90);
    // A target straight to the right: at most 0.1 radian a step.
    const Engine::Vector3 turned = PZGameBlockObstacleMissiles::TurnToward({0, 1, 0}, {0, 0, 0}, {100, 0, 0}, 0.1f);
    EXPECT_NEAR(std::atan2(turned.y, turned.x), 1.5707963f - 0.1f, 1e-5);
    EXPECT_NEAR(std::sqrt(turned.x * turned.x + turned.y * turned.y), 1, 1e-5);
}

} // namespace

namespace {

// A colour or direction that names nothing fails the level only where the obstacle placed in that
// cell reads the key; the same key on a cell without that obstacle, or beyond the grid, is read by
// nothing and the level reads.
TEST(RocketsAndMissiles, AnObstacleKeyThatNamesNothingFailsTheLevelOnlyWhereItsObstacleReadsIt) {
    Engine::Testing::World world;
    CollapseTest::RegisterObstacleTemplates();
    struct Case {
        const char* placed; // the obstacle in cells 3 and 4, or none
        const char* key;
        const char* value; // none: a JSON null
        bool reads;
    };
    const Case cases[] = {
        {"Rocket", "gridcell3_rocketDirection", "Left", true},
        {"Rocket", "gridcell3_rocketDirection", "Sideways", false},
        {"Rocket", "gridcell3_rocketColor", "Mauve", false},
        {"Rocket", "gridcell3_rocketColor", nullptr, true},
        {"SodaBottles", "gridcell4_BlockObstacleSodaBottles_bottleColor0", "Teal", false},
        {"SodaBottles", "gridcell4_BlockObstacleSodaBottles_bottleColor0", "Blue", true},
        {"Potion", "gridcell3_BlockObstaclePotion_startingColor", "Mauve", false},
        {"RotatorPiece", "gridcell4_BlockObstacleRotatorPiece_adjacentMatchGemType", "Mauve", false},
        // Read by nothing: no obstacle, another obstacle, a cell beyond the 3 x 3 grid, or a
        // bottle after the first missing index.
        {nullptr, "gridcell3_rocketColor", "Mauve", true},
        {"Potion", "gridcell3_rocketDirection", "Sideways", true},
        {"Rocket", "gridcell4_BlockObstaclePotion_startingColor", "Mauve", true},
        {"Rocket", "gridcell9_rocketColor", "Mauve", true},
        {"SodaBottles", "gridcell4_BlockObstacleSodaBottles_bottleColor2", "Teal", true},
    };
    for (const Case& c : cases) {
        std::string text = std::string(R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0, "topRow": 0,
            "spawner0_spawnList": null, "spawner1_spawnList": null, "spawner2_spawnList": null, ")") +
                           c.key +
                           "\": " + (c.value ? "\"" + std::string(c.value) + "\"" : std::string("null"));
        if (c.placed) {
            const std::string path = std::string("Prefabs_GX/Battle/Blocks/Obstacle_") + c.placed;
            text +=
                R"(, "gridcell3_objectprefab": ")" + path + R"(", "gridcell4_objectprefab": ")" + path + "\"";
        }
        text += "}";
        GXProto::LevelFile level;
        std::string why;
        EXPECT_EQ(GXProto::LevelFile::Read(text, false, level, why), c.reads)
            << (c.placed ? c.placed : "none") << " " << c.key << " " << (c.value ? c.value : "null") << " ["
            << why << "]";
        if (!c.reads) {
            EXPECT_NE(why.find(c.key), std::string::npos) << "[" << why << "]";
        }
    }

    // Through the board: a stray key does not cost the level its rocket.
    PZGameBoard* board = CollapseTest::MakeBoard(1);
    std::string error;
    board->Setup(std::string(R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0, "topRow": 0,
        "initialBoardFillType": "PreFilledRandomly",
        "spawner0_spawnList": null, "spawner1_spawnList": null, "spawner2_spawnList": null,
        "gridcell3_objectprefab": "Prefabs_GX/Battle/Blocks/Obstacle_Rocket", "gridcell3_rocketDirection": "Left",
        "gridcell5_rocketColor": "Mauve", "gridcell12_rocketDirection": "Sideways"})"),
                 &error);
    EXPECT_TRUE(error.empty()) << error;
    auto* rocket = dynamic_cast<PZGameBlockObstacleRocket*>(board->GetGridCell(3)->block.Get());
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->rocketDirection, Dir::Left);
}

} // namespace
