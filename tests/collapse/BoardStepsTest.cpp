// The script's board steps on a collapse board laid out on a canvas: a finger taps a cell's
// centre or drags between two cells' centres through the input module, once the board rests;
// steps that cannot be played fail naming why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayKit.h"
#include "collapse/levelgame/LevelMode.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/script/ScriptRunner.h"

namespace {

using GXProto::PZGame;
using GXProto::PZGameBoard;

// A board of pitch 68 in the middle of a canvas, its blocks placed as the picture gives them.
PZGameBoard* BoardOnCanvas(const std::string& rows) {
    // The templates have to be registered before the loop below, which loads a block template by
    // name for each cell.
    CollapseTest::RegisterBlockTemplates();
    Engine::Testing::EnsureEventSystem();
    Engine::GameObject* canvas = Engine::GameObject::Create("BoardCanvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::GraphicRaycaster>();
    Engine::GameObject* object = Engine::GameObject::Create("GXGameBoard", canvas->transform());
    object->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    PZGameBoard* board = object->AddComponent<PZGameBoard>();
    board->gridCellSpacing = {68, 68};
    // The picture fills the whole board: no rows are hidden and the spawn lists are null, so the
    // blocks come from the loop below.
    board->Setup(R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0, "topRow": 0, "spawner0_spawnList": null,
        "spawner1_spawnList": null, "spawner2_spawnList": null})");
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // A picture row is three letters and a separator, so row r starts at index 4r. In
            // "RRB/GYP/BPY", column 2 of row 1 is index 6, the P. The string must hold all 11
            // characters, as the index is not checked.
            const char letter = rows[std::size_t(r * 4 + c)];
            const GXProto::GemType type = GXProto::BoardPicture::LetterGem(letter);
            auto* templateBlock = Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block_" + Engine::EnumToString(type))
                                      ->GetComponent<GXProto::PZGameBlock>();
            board->SpawnBlock(c, r, 0, 0, "", std::nullopt, false, templateBlock, "", false, true);
        }
    }
    return board;
}

// Plays a script one Advance per frame and returns how it ended. The script must parse, since the
// result of Parse is dereferenced at once.
UIScript::ScriptRunner::Status RunSteps(Engine::Testing::World& world, const std::string& script, std::string* failure,
                                   int maxFrames = 1200) {
    UIScript::ScriptRunner runner(*UIScript::Parse(script, nullptr));
    // The frame limit is tested before Advance, so a script that never ends comes back as Running
    // and fails an expectation of Done or Failed instead of hanging the test.
    for (int frame = 0; frame < maxFrames && runner.Advance() == UIScript::ScriptRunner::Status::Running; ++frame) {
        world.Step();
    }
    // The frame after the finger lifts delivers the release.
    world.Step(2);
    // The text is overwritten on success too, so one string can serve several runs without keeping
    // an old failure.
    if (failure) {
        *failure = runner.failure();
    }
    return runner.status();
}

TEST(BoardInput, TheCellAndSwapStepsPlayThroughTheInputModule) {
    GXProto::RegisterLevelMode();
    {
        Engine::Testing::World world;
        PZGameBoard* board = BoardOnCanvas("RRB/GYP/BPY");
        CollapseTest::Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        world.Step(); // the event system takes its input module
        std::string failure;
        // Steps name the column first, then the row. The blue at column 2, row 0 has a red beside
        // it and a purple below, so the tap finds no pair and is refused.
        EXPECT_EQ(RunSteps(world, "cell 2 0\n", &failure), UIScript::ScriptRunner::Status::Done) << failure;
        EXPECT_EQ(host.Count("board level nomatch 2 0"), 1) << "the tap reached the driver once";
        EXPECT_EQ(board->GetGridCell(2, 0)->block->invalidClicks, 1);
        // The reds in columns 0 and 1 of row 0 form the group of two that this mode takes.
        EXPECT_EQ(RunSteps(world, "cell 0 0\n", &failure), UIScript::ScriptRunner::Status::Done) << failure;
        EXPECT_NE(driver->GetPuzzleState(), PZGame::PuzzleState::Play) << "the group was taken";
        EXPECT_EQ(host.destroyedBlocks, 2);
        // Until the board rests again the step waits, then fails saying so.
        driver->SetPuzzleState(PZGame::PuzzleState::Stopped);
        // The step's own wait has to run out within the 1200 frames of RunSteps, otherwise the
        // status would still be Running here.
        EXPECT_EQ(RunSteps(world, "cell 1 1\n", &failure), UIScript::ScriptRunner::Status::Failed);
        EXPECT_NE(failure.find("cell 1 1: the board is not at rest"), std::string::npos) << failure;
        driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
        // With the state back at Play, what stops this step is the column: the board has columns 0
        // to 2, while row 1 exists.
        EXPECT_EQ(RunSteps(world, "cell 5 1\n", &failure), UIScript::ScriptRunner::Status::Failed);
        EXPECT_NE(failure.find("no such cell 5 1"), std::string::npos) << failure;
    }
    {
        Engine::Testing::World world;
        PZGameBoard* board = BoardOnCanvas("RBR/GRB/BYG");
        CollapseTest::Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
        world.Step();
        std::string failure;
        // The drag trades the blue of row 0 for the red below it, which turns "RBR" into "RRR", so
        // the swap makes a match.
        EXPECT_EQ(RunSteps(world, "swap 1 0 1 1\n", &failure), UIScript::ScriptRunner::Status::Done) << failure;
        EXPECT_EQ(driver->swappedGridCells[0].Get(), board->GetGridCell(1, 0));
        EXPECT_EQ(driver->swappedGridCells[1].Get(), board->GetGridCell(1, 1));
        EXPECT_NE(driver->GetPuzzleState(), PZGame::PuzzleState::Play);
    }
    {
        // A new world without a board: the step has to fail by itself rather than wait for one.
        Engine::Testing::World world;
        std::string failure;
        EXPECT_EQ(RunSteps(world, "cell 0 0\n", &failure), UIScript::ScriptRunner::Status::Failed);
        EXPECT_NE(failure.find("no board"), std::string::npos) << failure;
    }
    // In turn: a number missing, a negative one, a fraction, a swap one number short and a cell
    // with one too many. Parse refuses them, so no world is needed.
    for (const char* bad : {"cell 1\n", "cell -1 0\n", "cell 1.5 0\n", "swap 0 0 1\n", "cell 0 0 0\n"}) {
        std::string error;
        EXPECT_FALSE(UIScript::Parse(bad, &error)) << bad;
        EXPECT_NE(error.find("not a step"), std::string::npos) << error;
    }
}

} // namespace
