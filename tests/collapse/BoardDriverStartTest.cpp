// The driver's class-wide helpers: the screen scale by height and the resource name of a level
// file.
#include <gtest/gtest.h>

#include "collapse/board/driver/PZGame.h"
#include "engine/util/Log.h"

namespace {

using GXProto::PZGame;

// Each pair of heights straddles the edge of a band. The outer values fit height / 960 and the
// inner ones height / 1024: 480 / 960 = 0.5, but 481 / 1024 = 0.4697. The scale therefore drops as
// the height passes 480 and jumps up at 1800, so it does not grow steadily with the height.
TEST(BoardDriverStart, TheScreenScaleFollowsTheHeightBands) {
    EXPECT_FLOAT_EQ(PZGame::GUIScaleForHeight(480), 0.5f);
    EXPECT_NEAR(PZGame::GUIScaleForHeight(481), 0.4697f, 1e-4f);
    EXPECT_NEAR(PZGame::GUIScaleForHeight(1799), 1.7568f, 1e-4f);
    EXPECT_FLOAT_EQ(PZGame::GUIScaleForHeight(1800), 1.875f);
}

TEST(BoardDriverStart, ALevelFilesResourceNameDropsTheResourcesFolderAndTheExtension) {
    struct Case {
        const char* path;
        const char* name;
    };
    // The cut is made after the first Resources folder, so a second one further in stays part of
    // the name. The extension starts at the last dot, which keeps Level.v2 whole, and a path with
    // neither part comes back unchanged.
    const Case cases[] = {
        {"Assets/Resources/Levels/Level1.json", "Levels/Level1"},
        {"Levels/Level1.json", "Levels/Level1"},
        {"Assets/Resources/A/Resources/Levels/L.txt", "A/Resources/Levels/L"},
        {"Assets/Resources/Levels/Level.v2.json", "Levels/Level.v2"},
        {"Levels/Level1", "Levels/Level1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PZGame::GetResourcePath(c.path), c.name) << c.path;
    }
}

} // namespace

#include <optional>
#include <string>

#include "BoardKit.h"
#include "content/audio/OrvSoundPlayer.h"
#include "collapse/levelgame/LevelMode.h"
#include "engine/objects/GameObject.h"

namespace {

// The first fill sounds the gems' drop once, as it has finished and the drop is awaited.
TEST(BoardDriverStart, TheFinishedFillSoundsTheGemsDropOnce) {
    Engine::Testing::World world;
    CollapseTest::MakeBoard(1);
    PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
    driver->GemsDropSound = std::make_shared<Engine::AudioClip>(Engine::AudioClip{"GemsDrop", 1.0f});
    // The list of heard clips is class-wide and outlives a test, so it is cleared before the exact
    // comparison below.
    OrvCore::OrvSoundPlayer::ResetCounts();
    Engine::GameObject::Create("SoundPlayer")->AddComponent<OrvCore::OrvSoundPlayer_FrontEnd>();
    // Pairs the state after each frame with the number of clips heard by then, so the moment of
    // the sound can be checked after the run as well as its count.
    std::vector<std::pair<PZGame::PuzzleState, std::size_t>> heardAt;
    driver->StartGame(3, false, std::nullopt, false);
    // The driver is ready after five frames, and the sixth gives a repeated sound the chance to
    // show itself.
    for (int frame = 0; frame < 6; ++frame) {
        world.Step();
        heardAt.emplace_back(driver->GetPuzzleState(), OrvCore::OrvSoundPlayer::heardClips().size());
    }
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Ready);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), std::vector<std::string>{"GemsDrop"});
    for (const auto& [state, heard] : heardAt) {
        if (state == PZGame::PuzzleState::SetupBoard || state == PZGame::PuzzleState::FillBoard) {
            EXPECT_EQ(heard, 0u) << "not before the fill is done";
        }
    }
}

TEST(BoardDriverStart, StartGameSetsTheBoardUpOnTheNextFramesAndWaitsToFill) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
    int setUps = 0;
    driver->onBoardSetUp.Subscribe([&] { ++setUps; });
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::None);
    // The count is -1 until the first fill has settled and brings it to 0, so 0 means a board
    // ready for its first move.
    EXPECT_EQ(driver->GetTurnCount(), -1);
    driver->StartGame(3, false, std::nullopt, false);
    // StartGame itself only moves the state to Init. The board is built by the frames that follow,
    // so a caller must not read the new level straight after the call.
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Init);
    world.Step();
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::SetupBoard);
    world.Step();
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::FillBoard);
    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(board->gridWidth, 9); // no text: the default level at the board's own size
    EXPECT_TRUE(driver->levelError.empty());
    // The fill, the settled drop and the search: the first settled fill ends no turn.
    world.Step(3);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Ready);
    EXPECT_EQ(driver->GetTurnCount(), 0);
    EXPECT_EQ(setUps, 1);

    // Without a registered battle game the driver's gate answers for the host.
    IBattleGame* gate = driver->BattleGame();
    // An assert and not an expectation, since the lines below go through the pointer.
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->CurrentTeam().Index(), 0);
    EXPECT_FALSE(gate->isMatchOver());
    EXPECT_TRUE(gate->OKToAcceptInputForMove());
    EXPECT_EQ(driver->EventHandler(), nullptr);

    // Stopping gameplay outside Play and Ready is refused with its reason.
    driver->StopPuzzleGameplay(); // from Ready: nothing
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Ready);
    driver->BeginPuzzleGameplay(false);
    EXPECT_TRUE(driver->IsInPuzzleGameplay());
    driver->StopPuzzleGameplay();
    EXPECT_TRUE(driver->IsReady());
    // The state is forced to one from which stopping is refused, without playing up to it.
    driver->SetPuzzleState(PZGame::PuzzleState::FillingBoard);
    // The capture starts after the two accepted stops, so the message found can only come from the
    // refused one.
    Engine::LogCapture log;
    driver->StopPuzzleGameplay();
    EXPECT_TRUE(log.Contains("cannot go back to ready state, since current state is: FillingBoard"));
}

TEST(BoardDriverStart, ABadLevelIsReportedAndTheDefaultLevelBuilt) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
    // The text is well formed and asks for a grid 5 wide but has no spawn list. The error must
    // name the missing entry, and the width of 9 shows that nothing of the half-read level is kept
    // for the grid.
    driver->StartGame(9, false, std::string(R"({"gridWidth": 5, "gridHeight": 5, "hiddenRowCount": 0, "topRow": 0, "maxMoves": -1})"),
                      false);
    world.Step(2);
    EXPECT_NE(driver->levelError.find("spawner0_spawnList"), std::string::npos) << driver->levelError;
    EXPECT_EQ(board->gridWidth, 9);
    // The two flags show that a failed read still ends as a loaded board and does not stay stuck
    // in the middle of loading.
    EXPECT_FALSE(board->deserializing);
    EXPECT_TRUE(board->deserialized);
}

TEST(BoardDriverStart, AResetStartsTheTurnAndTheBoardsTalliesScoreAndGoalsAfresh) {
    Engine::Testing::World world;
    auto* board = CollapseTest::MakeBoardOf<GXProto::GXGameBoard>(1);
    PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
    // The driver was created after the board and has found it without being told. The Reset below
    // reaches the board through this link.
    ASSERT_EQ(driver->board.Get(), board);
    board->Setup(std::nullopt);
    GXProto::GXGameGoal::GoalInfo goal;
    goal.goalType = GXProto::GXGameGoal::GoalType::ScorePoints;
    goal.scoreType = GXProto::GXGameGoal::ScoreType::Score;
    goal.score = 10;
    board->goals = {goal, goal};
    board->useGoals = true;
    // A score of 40 is over the 10 points that both goals ask for, so they count as completed
    // until the reset clears the score.
    board->score = 40;
    // A wrong index is put in on purpose. The reset must number the goals by their place in the
    // list again, 0 and 1.
    board->goals[0].SetGoalIndex(5);
    board->AddPowerCombo("bomb+rocket");
    board->destroyedColorTally[GXProto::GemType::Red] = 3;
    driver->turnCount = 4;
    driver->cascadeCount = 2;
    // Without this check the later expectation that the goals are open could pass on goals that
    // were never completed.
    ASSERT_TRUE(board->AreAllGoalsCompleted());

    driver->Reset();
    EXPECT_EQ(driver->GetTurnCount(), -1);
    EXPECT_EQ(driver->CascadeCount(), 0);
    EXPECT_EQ(board->score, 0) << "a level played again starts from no score";
    EXPECT_FALSE(board->AreAllGoalsCompleted());
    EXPECT_EQ(board->GetDestroyedBlockCount(GXProto::GemType::None, GXProto::ObstacleType::None), 0);
    EXPECT_TRUE(board->PowerCombosTally().empty());
    EXPECT_EQ(board->goals[0].goalIndex, 0);
    EXPECT_EQ(board->goals[1].goalIndex, 1);
}

TEST(BoardDriverStart, LevelModeArgumentsTakeANumberAndSwap) {
    struct Case {
        const char* text;
        int level; // -1: refused
        bool swap;
    };
    // Spaces around and between the words are skipped, and swap is the one word accepted after the
    // number. The last row is too large for a 32-bit int, whose maximum is 2147483647, and is
    // refused instead of wrapping round to some other level.
    const Case cases[] = {{"2", 2, false}, {" 2  swap ", 2, true}, {"0", 0, false}, {"x", -1, false},
                          {"-1", -1, false}, {"", -1, false},     {"2 tap", -1, false}, {"2 swap x", -1, false},
                          {"99999999999", -1, false}};
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = GXProto::ParseLevelModeArguments(c.text, error);
        EXPECT_EQ(parsed.has_value(), c.level >= 0) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->level, c.level) << c.text;
            EXPECT_EQ(parsed->swap, c.swap) << c.text;
        } else {
            // A refusal must come with a text, so the caller has something to show.
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

} // namespace
