// The colour-clear conversions (a power that fires its colour clears, the bonus drops of a
// continue) and the multiplier and refill members of the conversion family.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../support/TableRows.h"
#include "BoardKit.h"
#include "CollapseTables.h"
#include "PlayKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "collapse/levelgame/MiscParams.h"
#include "collapse/powers/ConvertGemsGXPowerScript.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "collapse/powers/PowerData.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/testing/World.h"
#include "engine/util/Enum.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

TEST(Conversions, ADropTextCountsItsTargetsAndItsColourPositions) {
    struct Case {
        const char* text;
        int drops;
        std::vector<int> colours;
    };
    const auto from = [](int first, int last) {
        std::vector<int> positions;
        for (int i = first; i <= last; ++i) {
            positions.push_back(i);
        }
        return positions;
    };
    const Case cases[] = {{"Power_ClearVertical:2,Power_ClearColor:1", 3, {2}},
                          {"Power_ClearColor:1,Power_ClearArea:1", 2, {0}},
                          {" Power_ClearVertical ", 1, {}},
                          {"Power_ClearColor:3", 3, {0, 1, 2}},
                          {"Power_ClearArea:x,Power_ClearColor:2", 2, {0, 1}},
                          {"", 0, {}},
                          // No board holds more than 81 cells: a huge or overflowing count asks
                          // for them all, a negative one for none.
                          {"Power_ClearColor:2000000000", 81, from(0, 80)},
                          {"Power_ClearArea:99999999999999999999", 81, {}},
                          {"Power_ClearVertical:-5,Power_ClearArea:2", 2, {}},
                          {"Power_ClearVertical:80,Power_ClearColor:2000000000,Power_ClearArea:3", 81, {80}}};
    for (const Case& c : cases) {
        std::vector<int> colours = {99};
        EXPECT_EQ(GXColourClearScripts::GetNumberOfDrops(c.text, colours), c.drops) << c.text;
        EXPECT_EQ(colours, c.colours) << c.text;
    }
}

TEST(Conversions, EachColourClearTakesItsOwnTargetsColour) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("BYG");
    GXPowerScript::Targets abc = {board->GetGridCell(0, 0), board->GetGridCell(1, 0), board->GetGridCell(2, 0)};
    struct Case {
        const char* drops;
        std::size_t targets;
        const char* text;
    };
    const Case cases[] = {
        {"Power_ClearVertical:2,Power_ClearColor:1", 3, "Power_ClearVertical:2,Power_ClearGreen:1"},
        {"Power_ClearColor:1,Power_ClearArea:1", 2, "Power_ClearBlue:1,Power_ClearArea:1"},
        {"Power_ClearColor:3", 3, "Power_ClearBlue:1,Power_ClearYellow:1,Power_ClearGreen:1"},
        // Fewer targets than asked: the text ends at the last one.
        {"Power_ClearVertical:2,Power_ClearColor:1", 2, "Power_ClearVertical:2"},
        {"Power_ClearColor:2,Power_ClearArea:1", 1, "Power_ClearBlue:1"},
        // Each entry as read: a count that does not read drew no target, blanks are not names.
        {"Power_ClearVertical:x,Power_ClearColor:1", 1, "Power_ClearBlue:1"},
        {"Power_ClearVertical : 2,Power_ClearColor:1", 3, "Power_ClearVertical:2,Power_ClearGreen:1"},
        {"Power_ClearArea,Power_ClearColor:1", 2, "Power_ClearArea:1,Power_ClearYellow:1"}};
    for (const Case& c : cases) {
        const GXPowerScript::Targets some(abc.begin(), abc.begin() + long(c.targets));
        EXPECT_EQ(GXColourClearScripts::BonusConversionText(c.drops, some), c.text) << c.drops;
    }
}

using GXProto::GemType;
using GXProto::PZGame;
using GXProto::PZGameGridCell;
using Values = AbilityTriggerScript::ParameterValues;

// A use of a conversion member on a level board (it converts gems), with a power row whose charge
// colour is given.
class ConversionUse : public CollapseTest::CollapseTables {
protected:
    GXProto::PZGameBoard* board = nullptr;
    PZGame* driver = nullptr;
    CollapseTest::Recorder host;
    std::unique_ptr<AbilityTriggerScript> script;
    GXProto::PowerData row;
    PlayerState player;
    std::shared_ptr<AbilityState> ability;

    void SetUp() override {
        CollapseTables::SetUp();
        LoadModifiers(
            R"([{"GemModifierID": "Multiplier", "ValidGemIDs": "GX_Red, GX_Blue", "AffectedPlayer": "Owner"}])");
        GXPowerScripts::RegisterAll();
        Engine::GameObject::Create("Registry")->AddComponent<BattleSceneRegistry>();
        player.Init(OrvCore::PlayerType::User(), nullptr);
    }
    void LevelBoard(const std::string& picture, const char* charge = "Blue", bool converts = true) {
        board = converts ? CollapseTest::BoardFromPicture<GXProto::GXGameBoard>(picture)
                         : CollapseTest::BoardFromPicture<GXProto::PZGameBoard>(picture);
        driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        const Engine::Json::Value json = Engine::Json::Parse(
            std::string(R"({"PowerID": "P", "Cost": 4, "ChargeGemType": ")") + charge + "\"}");
        row.Populate(&json.as_object());
        ability = AbilityState::Create(&player, std::make_shared<AbilityItem>(&row, false, false), false);
    }
    GXPowerScript* Make(const char* name) {
        script = AbilityTriggerScriptRegistry::Create(name);
        return dynamic_cast<GXPowerScript*>(script.get());
    }
    Values Use(int v0, std::any min0 = {}) const {
        Values values;
        values.vals[0] = v0;
        values.minVals[0] = std::move(min0);
        values.abilityState = ability.get();
        return values;
    }
    static PZGameGridCell* Cell(const std::any& target) { return std::any_cast<PZGameGridCell*>(target); }
    GemType At(int col, int row) const {
        const PZGameGridCell* cell = board->GetGridCell(col, row);
        return cell && cell->block ? cell->block->gemType : GemType::None;
    }
};

// Two non-blue gems become the colour clears of their own colours and each goes off a fifth of a
// second after its conversion, clearing the rest of its colour.
TEST_F(ConversionUse, ColourClearsAreMadeOfTheirOwnColourAndGoOffAFifthOfASecondLater) {
    {
        const int seed = 3;
        Engine::Random::InitState(seed);
        LevelBoard("BBRG/BYBR/GBYB");
        GXPowerScript* power = Make("ConvertToColorClear");
        ASSERT_NE(power, nullptr);
        Values values = Use(2);
        const GXPowerScript::Targets targets = power->GetTargets(values);
        ASSERT_EQ(targets.size(), 2u);
        std::map<PZGameGridCell*, GemType> colour;
        for (const std::any& target : targets) {
            colour[Cell(target)] = Cell(target)->block->gemType;
            EXPECT_NE(colour[Cell(target)], GemType::Blue) << "the charge colour is spared";
        }
        int done = 0;
        values.callback = [&done] { ++done; };
        power->TriggerWithCallback(values);
        EXPECT_EQ(done, 0) << "the use ends when the routine calls back";
        // The times the targets became their colour clears, and the times the clears were set off
        // (each one-cell match announced to the board's host).
        std::vector<float> converted, fired;
        std::set<PZGameGridCell*> seen;
        float now = 0;
        while (done == 0 && now < 10.0f) {
            const std::size_t matches = host.createdMatches.size();
            world.Step();
            now += Engine::Testing::World::kFrame;
            for (const auto& [cell, was] : colour) {
                const GXProto::PZGameBlock* block = cell->block.Get();
                const GemType clear = Engine::ParseEnum<GemType>("Power_Clear" + Engine::EnumToString(was))
                                          .value_or(GemType::None);
                if (!seen.count(cell) && block && block->gemType == clear) {
                    seen.insert(cell);
                    converted.push_back(now);
                }
            }
            for (std::size_t m = matches; m < host.createdMatches.size(); ++m) {
                fired.push_back(now);
            }
        }
        ASSERT_EQ(done, 1) << "seed " << seed;
        ASSERT_EQ(converted.size(), 2u) << "each target became the clear of its own colour, seed " << seed;
        ASSERT_GE(fired.size(), 2u) << "seed " << seed;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(fired[i] - converted[i], 0.2f, 0.05f) << "seed " << seed;
        }
        EXPECT_EQ(host.Count("power convert Power_Clear"), 1);
    }
}

// With more colour clears asked than colours spawned the draw is plain; with fewer, each colour
// clear lands on a colour of its own.
TEST_F(ConversionUse, EachColourClearIsDrawnOnAColourOfItsOwnWhileTheBoardHasSpawnedMore) {
    struct Case {
        int spawned;
        bool distinct;
    };
    // Three of each colour: a plain draw of three repeats a colour about every other time.
    LevelBoard("RGYP/RGYP/RGYP", "Blue");
    for (const Case c : {Case{4, true}, Case{3, false}}) {
        board->spawnedColorTally.clear();
        const GemType spawned[] = {GemType::Red, GemType::Green, GemType::Yellow, GemType::Purple};
        for (int i = 0; i < c.spawned; ++i) {
            board->spawnedColorTally[spawned[i]] = 5;
        }
        std::set<std::size_t> colourCounts;
        for (int seed = 0; seed < 40; ++seed) {
            Engine::Random::InitState(seed);
            GXPowerScript* power = Make("ConvertGemsOrColorClear");
            Values values = Use(0, std::string("Power_ClearColor:3"));
            std::set<GemType> colours;
            const GXPowerScript::Targets targets = power->GetTargets(values);
            ASSERT_EQ(targets.size(), 3u);
            for (const std::any& target : targets) {
                colours.insert(Cell(target)->block->gemType);
            }
            colourCounts.insert(colours.size());
        }
        if (c.distinct) {
            EXPECT_EQ(colourCounts, (std::set<std::size_t>{3})) << "four colours spawned: three colours";
        } else {
            EXPECT_TRUE(colourCounts.count(1) || colourCounts.count(2))
                << "three spawned: colours may repeat";
        }
    }
}

// The bonus pieces wait the continue's pause before the first conversion, and are not set off.
TEST_F(ConversionUse, BonusDropsWaitTheContinuesPauseAndStayOnTheBoard) {
    TableRows::UnloadOnExit unload(GXProto::MiscParams::Instance());
    TableRows::Reload(GXProto::MiscParams::Instance(),
                      R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.5},
                          {"Parameter": "BattlePrepTalentWarning", "Value": 0.8},
                          {"Parameter": "DesperateBuyGemConversionInitialDelay", "Value": 1.5}])");
    LevelBoard("RGYR/GYRG");
    const float pause = GXProto::MiscParams::DesperateBuyGemConversionInitialDelay();
    ASSERT_FLOAT_EQ(pause, 1.5f);
    GXPowerScript* power = Make("ConvertGemsOrColorClear");
    Values values = Use(0, std::string("Power_ClearColor:1,Power_ClearArea:1"));
    int done = 0;
    values.callback = [&done] { ++done; };
    const GXPowerScript::Targets targets = power->GetTargets(values);
    ASSERT_EQ(targets.size(), 2u);
    const GemType first = Cell(targets[0])->block->gemType;
    power->TriggerWithCallback(values);
    world.StepSeconds(pause - 0.1f);
    EXPECT_EQ(Cell(targets[0])->block->gemType, first) << "nothing before the pause is over";
    const GemType clear =
        Engine::ParseEnum<GemType>("Power_Clear" + Engine::EnumToString(first)).value_or(GemType::None);
    ASSERT_TRUE(world.StepUntil(
        [&] { return Cell(targets[0])->block && Cell(targets[0])->block->gemType == clear; }, 30))
        << "the first target becomes the colour clear of its own colour";
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    // The pieces have fallen with the rest of the board; both are still on it.
    std::multiset<GemType> pieces;
    for (const auto& ref : board->gridCells) {
        if (ref->block && GXProto::GemTypeExtension::IsPowerGem(ref->block->gemType)) {
            pieces.insert(ref->block->gemType);
        }
    }
    EXPECT_EQ(pieces, (std::multiset<GemType>{clear, GemType::Power_ClearArea}))
        << "a bonus piece is not fired";
}

// A drop text asking for billions of pieces takes what the board holds and no more.
TEST_F(ConversionUse, AHugeDropCountTakesOnlyWhatTheBoardHolds) {
    LevelBoard("RGYR/GYRG");
    for (const char* text :
         {"Power_ClearColor:2000000000", "Power_ClearVertical:99999999999999999999,Power_ClearColor:9"}) {
        Values values = Use(0, std::string(text));
        EXPECT_EQ(Make("ConvertGemsOrColorClear")->GetTargets(values).size(), 8u) << text;
    }
}

// Multipliers go on blocks the modifier row allows: with no type named any such block, and with
// no such row any block at all.
TEST_F(ConversionUse, MultipliersGoOnAnyBlockTheModifierRowAllows) {
    LevelBoard("RGBY/GBYR");
    const auto targets = [&](std::any type) {
        Values values = Use(9);
        values.minVals[1] = std::move(type);
        std::set<GemType> kinds;
        for (const std::any& target : Make("AddMultiplierToGems")->GetTargets(values)) {
            kinds.insert(Cell(target)->block->gemType);
        }
        return kinds;
    };
    EXPECT_EQ(targets(std::string()), (std::set<GemType>{GemType::Red, GemType::Blue}))
        << "the row allows red and blue";
    EXPECT_EQ(targets(std::string("Green")), (std::set<GemType>{})) << "green may not carry it";
    GXProto::GemModifierDataManager::Instance().Unload();
    LoadModifiers(R"([{"GemModifierID": "Countdown", "ValidGemIDs": "GX_Red", "AffectedPlayer": "Owner"}])");
    EXPECT_EQ(targets(std::string()),
              (std::set<GemType>{GemType::Red, GemType::Green, GemType::Blue, GemType::Yellow}))
        << "no Multiplier row: no restriction";
    EXPECT_EQ(targets(std::string("Green")), (std::set<GemType>{GemType::Green}));
}

// The refill reports itself unbuilt once a use, shuffles the whole board, and ends the use when
// the shuffle is over.
TEST_F(ConversionUse, ARefillReportsItselfAndShufflesTheWholeBoard) {
    LevelBoard("RGBY/GBYR/BYRG", "Blue", false);
    std::multiset<GemType> before;
    for (const auto& ref : board->gridCells) {
        if (ref->block) {
            before.insert(ref->block->gemType);
        }
    }
    Engine::LogCapture log;
    Values values = Use(0);
    int done = 0;
    values.callback = [&done] { ++done; };
    GXPowerScript* power = Make("RefillGemBoard");
    EXPECT_EQ(power->GetTargets(values).size(), 12u);
    std::vector<GemType> order;
    for (const auto& ref : board->gridCells) {
        order.push_back(ref->block ? ref->block->gemType : GemType::None);
    }
    power->TriggerWithCallback(values);
    // Unannounced and without waiting for moving blocks, the shuffle of a settled board is over
    // at once, and so is the use.
    EXPECT_EQ(done, 1);
    world.StepSeconds(0.5f);
    EXPECT_EQ(done, 1) << "called back once";
    std::vector<GemType> now;
    for (const auto& ref : board->gridCells) {
        now.push_back(ref->block ? ref->block->gemType : GemType::None);
    }
    EXPECT_NE(now, order) << "the blocks moved";
    int reported = 0;
    for (const auto& line : log.lines) {
        reported += line.message == "RefillGemBoard not yet implemented. Using shuffle for now." ? 1 : 0;
    }
    EXPECT_EQ(reported, 1);
    std::multiset<GemType> after;
    for (const auto& ref : board->gridCells) {
        if (ref->block) {
            after.insert(ref->block->gemType);
        }
    }
    EXPECT_EQ(after, before) << "a shuffle only moves blocks";
}

} // namespace
