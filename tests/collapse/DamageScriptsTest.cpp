// The basketball damage members on the board: what a pick may take under a colour or a candidate
// test, a second pick taking a line or an area back, and what the drawn members draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../support/TableRows.h"
#include "BoardKit.h"
#include "CollapseTables.h"
#include "ObstacleKit.h"
#include "PlayKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/powers/AbilityHelp.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/platform/Files.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

using GXProto::GemType;
using GXProto::ObstacleType;
using GXProto::PZGame;
using GXProto::PZGameGridCell;
using Values = AbilityTriggerScript::ParameterValues;
using Places = std::set<std::pair<int, int>>;

class DamageScripts : public CollapseTest::CollapseTables {
protected:
    GXProto::PZGameBoard* board = nullptr;
    PZGame* driver = nullptr;
    CollapseTest::Recorder host;
    std::unique_ptr<AbilityTriggerScript> script;

    void SetUp() override {
        CollapseTables::SetUp();
        GXPowerScripts::RegisterAll();
        Engine::GameObject::Create("Registry")->AddComponent<BattleSceneRegistry>();
    }
    // A fresh board for each case: the board and its driver are the scene's only ones.
    void Board(const std::string& picture) {
        if (board) {
            Engine::Object::Destroy(driver->gameObject());
            Engine::Object::Destroy(board->gameObject());
            world.Step();
        }
        board = CollapseTest::BoardFromPicture<GXProto::PZGameBoard>(picture);
        driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    }
    GXPowerScript* Make(const char* name) {
        script = AbilityTriggerScriptRegistry::Create(name);
        return dynamic_cast<GXPowerScript*>(script.get());
    }
    static Values Vals(int v0, int v1 = 0, std::any min1 = {}) {
        Values values;
        values.vals[0] = v0;
        values.vals[1] = v1;
        values.minVals[1] = std::move(min1);
        return values;
    }
    // Every place the member draws over many uses.
    Places Drawn(const char* name, const Values& given) {
        Places places;
        for (int seed = 0; seed < 24; ++seed) {
            Engine::Random::InitState(seed);
            Values values = given;
            for (const std::any& target : Make(name)->GetTargets(values)) {
                const PZGameGridCell* cell = std::any_cast<PZGameGridCell*>(target);
                places.emplace(cell->gridColumn, cell->gridRow);
            }
        }
        return places;
    }
    Places Selected() const {
        Places places;
        for (const PZGameGridCell* cell : GXProto::AbilityHelp::Instance()->SelectedGridCells()) {
            places.emplace(cell->gridColumn, cell->gridRow);
        }
        return places;
    }
    void Tap(int col, int row) { driver->OnGridCellClick(board->GetGridCell(col, row), 0); }
    // A character gem (an obstacle of a character kind) in an empty cell.
    GXProto::PZGameBlockObstacle* CharacterGem(int col, int row) {
        auto* gem = CollapseTest::PlaceObstacle(board, col, row, 1);
        gem->gemType = GemType::Obstacle;
        gem->obstacleType = ObstacleType::CharacterGem_Basic;
        return gem;
    }
};

// Board: power pieces at (0,0) and (2,1), a character gem at (1,2), an obstacle without a kind at
// (2,2) and a character gem at (0,2) that abilities cannot destroy.
TEST_F(DamageScripts, TheDrawnMembersTakeOnlyTheirKindAndWhatAbilitiesMayDestroy) {
    Board("vRBY/GBhR/...Y");
    CharacterGem(1, 2);
    auto* plain = CollapseTest::PlaceObstacle(board, 2, 2, 1);
    plain->gemType = GemType::Obstacle;
    CharacterGem(0, 2)->destroyedByAbilities = false;
    struct Case {
        const char* script;
        Values values;
        Places places;
    };
    const Case cases[] = {
        {"DamagePowerGemsRandom", Vals(9), {{0, 0}, {2, 1}}},
        {"DamageCharacterGemsRandom", Vals(9), {{1, 2}}},
        // Red and blue at once: blocks sharing either bit.
        {"DamageGemsByColor",
         Vals(9, 0, std::to_string(int(GemType::Red) | int(GemType::Blue))),
         {{1, 0}, {2, 0}, {1, 1}, {3, 1}}},
        {"DamageGemsRandom",
         Vals(99),
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Drawn(c.script, c.values), c.places) << c.script;
    }
    // The protected gem is left out of lines and areas too.
    for (const char* lines : {"DamageRowRandom", "DamageColumnRandom", "DamageAreaRandom"}) {
        EXPECT_FALSE(Drawn(lines, Vals(9, 9)).count({0, 2})) << lines;
    }
    // A count smaller than the candidates draws that many, each once.
    Values two = Vals(1);
    EXPECT_EQ(Make("DamagePowerGemsRandom")->GetTargets(two).size(), 1u);
}

// An area far larger than the board hits the whole board once and returns on the same frame.
TEST_F(DamageScripts, AnAreaFarLargerThanTheBoardTakesOnlyTheBoard) {
    Board("vRBY/GBhR");
    const Places whole = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}};
    for (const int side : {5, 100000, 2147483647}) {
        EXPECT_EQ(Drawn("DamageAreaRandom", Vals(side, side)), whole) << side;
        Values once = Vals(side, side);
        EXPECT_EQ(Make("DamageAreaRandom")->GetTargets(once).size(), whole.size()) << side;
    }
}

// An area without width or height takes nothing, however far below zero the data puts it (the
// places an origin may take are counted without overflow).
TEST_F(DamageScripts, AnAreaWithoutWidthOrHeightTakesNothing) {
    Board("vRBY/GBhR");
    const int lowest = std::numeric_limits<int>::min();
    const std::pair<int, int> sizes[] = {{0, 2}, {2, 0}, {-1, 2}, {lowest + 1, 2}, {2, lowest}, {lowest, lowest}};
    for (const auto& [width, height] : sizes) {
        EXPECT_EQ(Drawn("DamageAreaRandom", Vals(width, height)), Places{}) << width << "x" << height;
    }
}

// The drawn members destroy exactly what they drew; the caller goes on at once.
TEST_F(DamageScripts, ADrawnMemberDestroysItsTargetsAndReleasesTheCallerAtOnce) {
    Board("vRBY/GBhR");
    Values values = Vals(9);
    int done = 0;
    values.callback = [&done] { ++done; };
    Make("DamagePowerGemsRandom")->TriggerWithCallback(values);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(host.createdMatches.size(), 2u);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks);
}

// Under a colour or a candidate test a tap on anything else picks nothing.
TEST_F(DamageScripts, APickTakesOnlyCellsOfItsColourOrItsKind) {
    struct Case {
        const char* script;
        std::any colour;
        std::pair<int, int> refused;
        std::pair<int, int> taken;
    };
    const Case cases[] = {
        {"DamageGemsByColorChoose", std::string("Blue"), {1, 0}, {2, 0}},
        {"DamagePowerGemsChoose", {}, {1, 0}, {0, 0}},
        {"DamageCharacterGemsChoose", {}, {0, 0}, {1, 2}},
    };
    for (const Case& c : cases) {
        Board("vRBY/GBhR/....");
        CharacterGem(1, 2);
        Values values = Vals(2, 0, c.colour);
        Make(c.script)->TriggerWithCallback(values);
        ASSERT_TRUE(GXProto::AbilityHelp::Instance()->IsShown()) << c.script;
        Tap(c.refused.first, c.refused.second);
        EXPECT_TRUE(Selected().empty()) << c.script;
        Tap(c.taken.first, c.taken.second);
        EXPECT_EQ(Selected(), (Places{c.taken})) << c.script;
        const int before = host.destroyedBlocks;
        GXProto::AbilityHelp::Instance()->DoConfirm();
        ASSERT_TRUE(world.StepUntil([&] { return driver->IsDoneDestroyingBlocks(0, 0); })) << c.script;
        EXPECT_EQ(host.destroyedBlocks - before, 1) << c.script;
        GXProto::AbilityHelp::Instance()->Hide();
        driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
    }
}

// A pick on a board that holds nothing its colour or its test lets through opens no choice (it
// could be neither confirmed with a pick nor left): the use ends at once with nothing destroyed,
// the board drops and the caller is released once. A block of the kind on the board opens it.
TEST_F(DamageScripts, APickWithNothingOfItsKindOnTheBoardEndsAtOnce) {
    struct Case {
        const char* script;
        std::any colour;
        const char* withOne; // the same board holding one block of the kind
    };
    const Case cases[] = {
        {"DamageGemsByColorChoose", std::string("Purple"), "RGBY/GBYR/PRBY"},
        {"DamagePowerGemsChoose", {}, "RGBY/GBYR/vRBY"},
        {"DamageCharacterGemsChoose", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Board("RGBY/GBYR/GRBY");
        Values values = Vals(2, 0, c.colour);
        int done = 0;
        values.callback = [&done] { ++done; };
        const int before = host.destroyedBlocks;
        Make(c.script)->TriggerWithCallback(values);
        EXPECT_FALSE(GXProto::AbilityHelp::HasInstance() && GXProto::AbilityHelp::Instance()->IsShown());
        EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks);
        ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
        world.StepSeconds(0.5f);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(host.destroyedBlocks, before);

        if (c.withOne) {
            Board(c.withOne);
        } else {
            Board("RGBY/GBYR/....");
            CharacterGem(1, 2);
        }
        Values again = Vals(2, 0, c.colour);
        Make(c.script)->TriggerWithCallback(again);
        EXPECT_TRUE(GXProto::AbilityHelp::Instance()->IsShown()) << "one block of the kind opens the choice";
        GXProto::AbilityHelp::Instance()->Hide();
        driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
    }
}

// A second tap on a picked line takes the whole line back; on an area, the whole selection.
TEST_F(DamageScripts, ASecondTapTakesBackTheWholeLineOrArea) {
    struct Case {
        const char* script;
        int v0, v1;
        std::pair<int, int> first, second, again;
        std::size_t afterTwo, afterAgain;
    };
    const Case cases[] = {
        {"DamageRowChoose", 2, 0, {0, 0}, {1, 2}, {3, 0}, 8, 4},
        {"DamageColumnChoose", 2, 0, {0, 0}, {2, 1}, {0, 2}, 6, 3},
        {"DamageAreaChoose", 2, 2, {0, 0}, {0, 0}, {0, 0}, 0, 4},
    };
    for (const Case& c : cases) {
        Board("RGBY/GBYR/BYRG");
        Values values = Vals(c.v0, c.v1);
        Make(c.script)->TriggerWithCallback(values);
        Tap(c.first.first, c.first.second);
        Tap(c.second.first, c.second.second);
        EXPECT_EQ(Selected().size(), c.afterTwo) << c.script;
        Tap(c.again.first, c.again.second);
        EXPECT_EQ(Selected().size(), c.afterAgain) << c.script;
        GXProto::AbilityHelp::Instance()->Hide();
        driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
    }
}

// The match's damage abilities of the sample data: each row names its script by class name and
// hands it its count (and colour or height); used through its ability state, the green burst
// clears only green gems.
TEST_F(DamageScripts, TheSampleDamageAbilitiesReachTheirScriptsWithTheirValues) {
    TableRows::UnloadOnExit unload(AbilityDataManager::Instance(), TriggerScriptDataManager::Instance());
    Engine::LogCapture log;
    const std::string data = QUILLFEN_SOURCE_DIR "/data/blueprints/";
    TableRows::Reload(TriggerScriptDataManager::Instance(),
                      Engine::Files::ReadAllText(data + "db_AbilityTriggerScript.json"));
    TableRows::Reload(AbilityDataManager::Instance(), Engine::Files::ReadAllText(data + "db_Ability.json"));
    EXPECT_FALSE(log.Contains("DATA ERROR"));
    struct Case {
        const char* ability;
        const char* script;
        int count;
        const char* second; // trigger value 2's minimum as the row gives it
    };
    const Case cases[] = {
        {"BB_PickGems", "DamageGemsChoose", 3, ""},
        {"BB_PickRow", "DamageRowChoose", 1, ""},
        {"BB_PickColumn", "DamageColumnChoose", 1, ""},
        {"BB_PickArea", "DamageAreaChoose", 2, "2"},
        {"BB_PickColour", "DamageGemsByColorChoose", 3, "Blue"},
        {"BB_PickPower", "DamagePowerGemsChoose", 2, ""},
        {"BB_PickRival", "DamageCharacterGemsChoose", 2, ""},
        {"BB_Scatter", "DamageGemsRandom", 4, ""},
        {"BB_PowerBurst", "DamagePowerGemsRandom", 2, ""},
        {"BB_RivalBurst", "DamageCharacterGemsRandom", 2, ""},
        {"BB_GreenBurst", "DamageGemsByColor", 4, "Green"},
        {"BB_RowBurst", "DamageRowRandom", 1, ""},
        {"BB_ColumnBurst", "DamageColumnRandom", 1, ""},
        {"BB_AreaBurst", "DamageAreaRandom", 3, "3"},
    };
    PlayerState player;
    player.Init(OrvCore::PlayerType::User(), nullptr);
    std::vector<std::shared_ptr<AbilityState>> states;
    for (const Case& c : cases) {
        AbilityData* row = AbilityDataManager::Instance().GetData(c.ability, true);
        ASSERT_NE(row, nullptr) << c.ability;
        const TriggerScriptData* trigger = row->GetTriggerScriptData();
        ASSERT_NE(trigger, nullptr) << c.ability;
        EXPECT_EQ(trigger->TriggerScript(), c.script) << c.ability;
        states.push_back(
            AbilityState::Create(&player, std::make_shared<AbilityItem>(row, false, false), false));
        EXPECT_NE(dynamic_cast<GXPowerScript*>(states.back()->GetTriggerScript(trigger)), nullptr)
            << c.ability;
        const Values values = states.back()->BuildParameterValues(
            ScriptTriggerType::ActiveAbility, trigger, nullptr, std::nullopt, std::nullopt, nullptr);
        EXPECT_EQ(values.vals[0], c.count) << c.ability;
        EXPECT_EQ(GXPowerScript::ParamText(values.minVals[1]), c.second) << c.ability;
    }

    Board("RGBY/GGYR/BYRG");
    AbilityState* burst = states[10].get();
    const TriggerScriptData* trigger = burst->Item->Form()->GetTriggerScriptData();
    Values values = burst->BuildParameterValues(ScriptTriggerType::ActiveAbility, trigger, nullptr,
                                                std::nullopt, std::nullopt, nullptr);
    burst->GetTriggerScript(trigger)->TriggerWithCallback(values);
    ASSERT_TRUE(world.StepUntil([&] { return driver->IsDoneDestroyingBlocks(0, 0); }));
    EXPECT_EQ(host.destroyedBlocks, 4);
    for (const auto& ref : board->gridCells) {
        EXPECT_TRUE(!ref->block || ref->block->gemType != GemType::Green) << "every green of four is cleared";
    }
}

} // namespace
