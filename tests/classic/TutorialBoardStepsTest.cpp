// The tutorial's board steps on a classic board: which cells a highlight lights and fades, how
// the forced move reads its parameter, the first-run set-ups' queues and what a cancel clears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "classic/board/driver/GemMatch.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "tutorial/presentation/TutorialChevron.h"
#include "tutorial/presentation/TutorialHand.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/table/TutorialDataManager.h"
#include "engine/ui/EventSystem.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/grid/PZGameBoard.h"
#include "core/SceneFlowManager.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "ui/input/InputLock.h"
#include "tutorial/TutorialController.h"

namespace {

class TutorialBoardSteps : public ClassicTest::ClassicBoard {
protected:
    void TearDown() override {
        TutorialController::ClearBoardTutorial();
        ClassicTest::ClassicBoard::TearDown();
    }
    // The cells lit, as "c,r" in board order, and how many are faded.
    static std::string Lit(const PZGameBoard& board, int& faded) {
        std::string lit;
        faded = 0;
        for (int row = 0; row < board.gridHeight; ++row) {
            for (int col = 0; col < board.gridWidth; ++col) {
                const PZGameGridCell* cell = board.GetGridCell(col, row);
                if (cell->Highlighted) {
                    lit += (lit.empty() ? "" : " ") + std::to_string(col) + "," + std::to_string(row);
                }
                faded += cell->Faded ? 1 : 0;
            }
        }
        return lit;
    }
};

TEST_F(TutorialBoardSteps, HighlightLightsTheListedCellsAndFadesTheRest) {
    struct Case {
        const char* call;
        const char* lit;
        int faded;
    };
    const Case cases[] = {
        {"HighlightGridCells(3,6,3,7)", "3,6 3,7", 62},
        // Three pieces: the unpaired one is dropped.
        {"HighlightGridCells(1,1,2)", "1,1", 63},
        // A cell off the board is skipped.
        {"HighlightGridCells(1,1,9,9)", "1,1", 63},
        // Nothing listed: every cell fades.
        {"HighlightGridCells()", "", 64},
    };
    PZGameBoard* board = MakeBoard(8, 8);
    for (const Case& c : cases) {
        TutorialController::RunActions({c.call});
        int faded = 0;
        EXPECT_EQ(Lit(*board, faded), c.lit) << c.call;
        EXPECT_EQ(faded, c.faded) << c.call;
    }
    TutorialController::RunActions({"UnhighlightGridCells"});
    int faded = 0;
    EXPECT_EQ(Lit(*board, faded), "");
    EXPECT_EQ(faded, 0);
}

TEST_F(TutorialBoardSteps, ForcePlayMoveReadsOnlyFirstFromAFifthPiece) {
    struct Case {
        const char* call;
        bool forcing;
        bool onlyFirst;
    };
    const Case cases[] = {
        {"ForcePlayMove(3,6,3,7)", true, false},
        {"ForcePlayMove(3,6,3,7, TRUE )", true, true},
        {"ForcePlayMove(3,6,3,7,yes)", true, false},
        // Too few pieces: nothing is forced.
        {"ForcePlayMove(3,6,3)", false, false},
    };
    PZGameBoard* board = MakeBoard(8, 8);
    for (const Case& c : cases) {
        board->CancelForcedMove();
        board->onlyAllowTappingOnFirstGridCell = false;
        TutorialController::RunActions({c.call});
        TutorialController::TickBoardSteps();
        EXPECT_EQ(board->IsForcingMove(), c.forcing) << c.call;
        EXPECT_EQ(board->onlyAllowTappingOnFirstGridCell, c.onlyFirst) << c.call;
        TutorialController::ClearBoardTutorial();
    }
}

TEST_F(TutorialBoardSteps, AMoveOffTheBoardIsNeverForced) {
    PZGameBoard* board = MakeBoard(8, 8);
    TutorialController::RunActions({"ForcePlayMove(3,7,3,8)"});
    TutorialController::TickBoardSteps();
    EXPECT_FALSE(board->IsForcingMove());
    // The routine has let go: a later tick forces nothing either.
    TutorialController::TickBoardSteps();
    EXPECT_FALSE(board->IsForcingMove());
}

// The chevron shows over the two forced cells and goes when the forced move is cancelled.
TEST_F(TutorialBoardSteps, ACancelledForcedMoveTakesItsChevronOff) {
    PZGameBoard* board = MakeBoard(8, 8);
    TutorialPanel* panel = TutorialPanel::GetController(nullptr);
    ASSERT_TRUE(panel && panel->chev && panel->chev->visiblilityRoot);
    ASSERT_TRUE(board->ForcePlayMove(2, 3, 3, 3, false));
    EXPECT_EQ(panel->chev->tutorialGridCells.size(), 2u);
    EXPECT_TRUE(panel->chev->visiblilityRoot->activeSelf());
    board->CancelForcedMove();
    EXPECT_FALSE(board->IsForcingMove());
    EXPECT_FALSE(panel->chev->visiblilityRoot->activeSelf());

    // The pin colours: a random colour each, the break pin's taken back on request.
    board->ForcePin();
    board->ForceBreakPin();
    EXPECT_NE(board->forcePinGemType, GemType::None);
    EXPECT_NE(board->forceBreakPinGemType, GemType::None);
    board->ResetForceBreakPin();
    EXPECT_EQ(board->forceBreakPinGemType, GemType::None);
}

TEST_F(TutorialBoardSteps, EachFirstRunSetUpQueuesItsGemsAndPicksAndACancelClearsThem) {
    struct Case {
        const char* state;
        std::size_t gems;
        std::vector<int> picks;
    };
    const Case cases[] = {
        {"Fight1_SetupBoard", 49, {1, 0, 3, 0, 2, 3, 3, 1}},
        {"Fight2_SetupBoard", 48, {}},
        {"Fight3_SetupBoard", 49, {1, 0, 3, 0, 2, 3, 3, 1}},
        {"Fight4_SetupBoard", 49, {}},
        {"Fight5_SetupBoard", 0, {}},
        {"Race1_LoadBattleScene", 0, {}},
    };
    PZGameBoard* board = MakeBoard(8, 8);
    for (const Case& c : cases) {
        board->ClearGemSpawnQueue();
        board->ClearForcePickedGridCells();
        TutorialController::OnEnterTutorialStateV2(c.state);
        EXPECT_EQ(board->gemSpawnQueue.size(), c.gems) << c.state;
        EXPECT_EQ(board->forcePickedGridCells, c.picks) << c.state;
    }
    TutorialController::OnEnterTutorialStateV2("Fight1_SetupBoard");
    ASSERT_FALSE(board->gemSpawnQueue.empty());
    EXPECT_EQ(board->gemSpawnQueue.front(), GemType::Green);
    EXPECT_EQ(board->gemSpawnQueue.back(), GemType::Red);
    TutorialController::CancelTutorial();
    EXPECT_TRUE(board->gemSpawnQueue.empty());
    EXPECT_TRUE(board->forcePickedGridCells.empty());
}

// The trigger conditions that read the board's matches, in and out of the battle scene.
TEST_F(TutorialBoardSteps, BoardConditionsReadTheMatchesOnTheBoardInBattleOnly) {
    using M = TutorialModuleController;
    struct Case {
        const char* picture;
        bool match4;
        bool match5;
        bool damage;
    };
    const Case cases[] = {
        {"RRRRG/GBYPB/BYPGY", true, false, true},
        {"RRRRR/GBYPB/BYPGY", false, true, true},
        {"RRRGB/GBYPY/BYPGB", false, false, true},
        {"RGRGB/GBYPY/BYPGB", false, false, false},
    };
    auto& flow = *OrvCore::SceneFlowManager::Instance();
    const auto scene = flow.mCurrentScene;
    for (const Case& c : cases) {
        PZGameBoard* board = BoardFromPicture(c.picture, true);
        PZGame* driver = PZGame::Instance();
        driver->puzzleState = PZGame::PuzzleState::Play;
        flow.mCurrentScene = OrvCore::SceneFlowManager::Scene::Battle;
        EXPECT_EQ(M::Check_Match4(""), c.match4) << c.picture;
        EXPECT_EQ(M::Check_Match5(""), c.match5) << c.picture;
        EXPECT_EQ(M::Check_GemDamage(""), c.damage) << c.picture;
        EXPECT_FALSE(M::Check_Combo("")) << c.picture;
        // The condition gets its whole group, keyword first: only the pieces after it are counts.
        driver->SetWrongMatchTurnCountForTests(2);
        EXPECT_TRUE(M::Check_MatchWrong("MatchWrong, 1, 2")) << c.picture;
        EXPECT_FALSE(M::Check_MatchWrong("MatchWrong,1,3")) << c.picture;
        driver->SetWrongMatchTurnCountForTests(1);
        EXPECT_TRUE(M::Check_MatchWrong("MatchWrong:1,3")) << c.picture << ": ':' separates too";
        driver->SetWrongMatchTurnCountForTests(0);
        EXPECT_FALSE(M::Check_MatchWrong("MatchWrong:1,3")) << c.picture << ": the keyword is no count";
        EXPECT_TRUE(M::Check_MatchWrong("MatchWrong,x")) << c.picture << ": a count that is no number is 0";
        flow.mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
        EXPECT_FALSE(M::Check_GemDamage("")) << c.picture << ": outside the battle scene";
        EXPECT_FALSE(M::Check_MatchWrong("MatchWrong,0")) << c.picture << ": outside the battle scene";
        Engine::Object::Destroy(board->gameObject());
        Engine::Object::Destroy(driver->gameObject());
        world.Step();
    }
    flow.mCurrentScene = scene;
}

// Either Fight4 exit holds the input for a frame, then lets it go and asks for the finisher lesson.
TEST_F(TutorialBoardSteps, TheFinisherRoutineHoldsTheInputForOneFrame) {
    MakeBoard(4, 4);
    const int before = InputLock::lockInputCount();
    TutorialController::RunActions({"Fight4_PlayerTurn3Exit", "Fight4_PlayerTurn4Exit"});
    EXPECT_EQ(InputLock::lockInputCount(), before + 1) << "taken once, however many exits ran";
    TutorialController::TickBoardSteps();
    EXPECT_EQ(InputLock::lockInputCount(), before);
    TutorialController::TickBoardSteps();
    EXPECT_EQ(InputLock::lockInputCount(), before) << "released once";
    // A cancel while it waits gives the input back too.
    TutorialController::RunActions({"Fight4_PlayerTurn4Exit"});
    TutorialController::CancelTutorial();
    EXPECT_EQ(InputLock::lockInputCount(), before);
}

// The second fight's substitutions: the gem colour's display name from the gem table, the ability's name.
TEST_F(TutorialBoardSteps, TextsNameTheSecondFightsGemAndAbility) {
    TutorialController::Fight2GemType = GemType::Green;
    TutorialController::Fight2AbilityName = "Green Burst";
    const std::string text =
        TutorialController::GetOrvLocalizationAndReplaceUserName("<Fight2GemType> and <Fight2GemType> fill <Fight2AbilityName>");
    TutorialController::Fight2GemType = GemType::None;
    // A colour no gem row has gives nothing.
    const std::string none = TutorialController::GetOrvLocalizationAndReplaceUserName("[<Fight2GemType>]");
    TutorialController::Fight2AbilityName.clear();
    EXPECT_EQ(text, "green and green fill Green Burst");
    EXPECT_EQ(none, "[]");
}

// The second fight forces the move the board set up for it, both cells tappable.
TEST_F(TutorialBoardSteps, TheSecondFightForcesTheBoardsSetUpMove) {
    PZGameBoard* board = MakeBoard(8, 8);
    TutorialController::RunActions({"ForcePlayFight2Move"});
    TutorialController::TickBoardSteps();
    EXPECT_FALSE(board->IsForcingMove()) << "no move set up: nothing is forced";

    auto match = std::make_shared<GemMatch>(false);
    match->SetSwappedGridCell(0, board->GetGridCell(2, 3));
    match->SetSwappedGridCell(1, board->GetGridCell(2, 4));
    board->forcedPotentialMatch = match;
    board->onlyAllowTappingOnFirstGridCell = true;
    TutorialController::ColliderRestrictionList.clear();
    TutorialController::RunActions({"ForcePlayFight2Move"});
    TutorialController::TickBoardSteps();
    ASSERT_TRUE(board->IsForcingMove());
    EXPECT_EQ(board->forcedPlayGridCell1.Get(), board->GetGridCell(2, 3));
    EXPECT_FALSE(board->onlyAllowTappingOnFirstGridCell);
    ASSERT_EQ(TutorialController::ColliderRestrictionList.size(), 2u);
    EXPECT_EQ(TutorialController::ColliderRestrictionList[1].Get(), board->GetGridCell(2, 4)->gameObject());
    board->forcedPotentialMatch.reset();
    TutorialController::ColliderRestrictionList.clear();
}

// A match whose simple move input can be switched off, with one fighter on each side.
class TaggingGame : public IBattleGame {
public:
    std::vector<PlayerState*> team;
    bool acceptsMoves = true;
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int) const override { return int(team.size()); }
    bool TeamExists(int t) const override { return t == 0 || t == 1; }
    std::vector<PlayerState*> GetTeamPlayers(int) const override { return team; }
    PlayerState* GetTeammate(int, int i) const override { return team[std::size_t(i)]; }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    std::vector<PlayerState*> GetActivePlayers(int) const override { return team; }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return acceptsMoves; }
    bool OKToAcceptInputForMove() const override { return acceptsMoves; }
    bool OKToAcceptInputForAbility() const override { return true; }
};

// The match operations no row names: without a match they answer false; a fighter lacking the
// ability is not ready; tagging is a match refusing simple moves.
TEST_F(TutorialBoardSteps, TheUnnamedMatchOperationsReadTheRegisteredMatch) {
    EXPECT_FALSE(TutorialController::IsAbilityReady(std::string("0, Classic_GreenBurst")));
    EXPECT_FALSE(TutorialController::IsTagging(std::nullopt));

    TaggingGame game;
    auto* registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    registry->Register(&game);
    std::unique_ptr<PlayerState> fighter = PlayerState::Create(0);
    fighter->Init(OrvCore::PlayerType::User(), nullptr);
    EXPECT_FALSE(TutorialController::IsAbilityReady(std::string("0, Classic_GreenBurst"))) << "no active player";
    game.team = {fighter.get()};
    EXPECT_FALSE(TutorialController::IsAbilityReady(std::string("0, Classic_GreenBurst"))) << "lacks the ability";
    EXPECT_FALSE(TutorialController::IsAbilityReady(std::string("x"))) << "no team";
    EXPECT_FALSE(TutorialController::IsTagging(std::nullopt));
    game.acceptsMoves = false;
    EXPECT_TRUE(TutorialController::IsTagging(std::nullopt));
    EXPECT_FALSE(TutorialController::IsAbilitySelected(std::string("0")));
    EXPECT_FALSE(TutorialController::IsAbilitySelectedByID("Classic_GreenBurst"));
    registry->Register(static_cast<IBattleGame*>(nullptr));
    Engine::Object::Destroy(registry->gameObject());
    world.Step();
}

// Giving the input back waits two frames; taking it is at once and drops a pending give-back.
TEST_F(TutorialBoardSteps, EnablingTheAbilityPopupGivesTheInputBackTwoFramesLater) {
    struct Case {
        const char* param;
        bool afterOne;
        bool afterTwo;
    };
    const Case cases[] = {
        {"true", true, false},
        {"", true, false},
        {"anything", true, false},
        {" FALSE ", true, true},
    };
    for (const Case& c : cases) {
        TutorialController::IsBattleUserInputDisabled = true;
        TutorialController::EnableAbilityPopup(std::string(c.param));
        TutorialController::TickBoardSteps();
        EXPECT_EQ(TutorialController::IsBattleUserInputDisabled, c.afterOne) << c.param;
        TutorialController::TickBoardSteps();
        EXPECT_EQ(TutorialController::IsBattleUserInputDisabled, c.afterTwo) << c.param;
    }
    TutorialController::IsBattleUserInputDisabled = false;
    TutorialController::EnableAbilityPopup(true);
    TutorialController::EnableAbilityPopup(false);
    TutorialController::TickBoardSteps();
    TutorialController::TickBoardSteps();
    EXPECT_TRUE(TutorialController::IsBattleUserInputDisabled) << "the later refusal stands";
    TutorialController::IsBattleUserInputDisabled = false;
}

// Over board cells the swipe hint runs between the cells' points as the board camera sees them,
// and a show asked for while the board is between moves waits for its Play state.
TEST_F(TutorialBoardSteps, TheChevronOverCellsWaitsForPlayAndRunsBetweenTheCells) {
    PZGameBoard* board = MakeBoard(8, 8, true);
    PZGame* driver = PZGame::Instance();
    driver->puzzleState = PZGame::PuzzleState::Stopped;
    Engine::GameObject* root = Engine::GameObject::Create("Chevron");
    auto* chevron = root->AddComponent<TutorialChevron>();
    Engine::GameObject* shown = Engine::GameObject::Create("Shown", root->transform());
    chevron->visiblilityRoot.Reset(shown);
    Engine::GameObject* hand = Engine::GameObject::Create("Hand", root->transform());
    chevron->mainChevron.Reset(hand->AddComponent<Engine::CanvasGroup>());
    shown->SetActive(false);

    chevron->SetVisible(true);
    world.Step();
    EXPECT_FALSE(shown->activeSelf()) << "held while the board is not in Play";
    driver->puzzleState = PZGame::PuzzleState::Play;
    world.Step();
    EXPECT_TRUE(shown->activeSelf());

    PZGameGridCell* a = board->GetGridCell(1, 1);
    PZGameGridCell* b = board->GetGridCell(2, 1);
    chevron->SetupGridCells({a, b}, true);
    ASSERT_EQ(chevron->tutorialHandSlideTargets.size(), 2u);
    EXPECT_EQ(chevron->tutorialHandSlideTargets[0].Get(), a->gameObject());
    EXPECT_EQ(chevron->tutorialGridCells.size(), 2u);
    world.Step();
    const Engine::Vector3 start = TutorialChevron::TargetPoint(a->gameObject());
    const Engine::Vector3 at = hand->transform()->position();
    EXPECT_NEAR(at.x, start.x, 1e-3);
    EXPECT_NEAR(at.y, start.y, 1e-3);

    driver->puzzleState = PZGame::PuzzleState::Stopped;
    chevron->SetVisible(false);
    EXPECT_FALSE(shown->activeSelf()) << "a hide applies at once";
    Engine::Object::Destroy(root);
    world.Step();
}

// The hand over cells moves at the board's speed, and a show waits for Play like the chevron's.
TEST_F(TutorialBoardSteps, TheHandOverCellsWaitsForPlay) {
    PZGameBoard* board = MakeBoard(4, 4, true);
    PZGame* driver = PZGame::Instance();
    driver->puzzleState = PZGame::PuzzleState::Stopped;
    Engine::GameObject* root = Engine::GameObject::Create("Hand");
    auto* image = root->AddComponent<Engine::Image>();
    auto* hand = root->AddComponent<TutorialHand>();
    hand->handImage.Reset(image);
    hand->SetupGridCells({board->GetGridCell(0, 0), board->GetGridCell(1, 0)}, false);
    EXPECT_EQ(hand->ACCELERATION, 200);
    EXPECT_EQ(hand->MAX_VELOCITY, 200);
    image->SetEnabled(false);
    hand->SetVisible(true);
    world.Step();
    EXPECT_FALSE(image->enabled());
    driver->puzzleState = PZGame::PuzzleState::Play;
    world.Step();
    EXPECT_TRUE(image->enabled());
    driver->puzzleState = PZGame::PuzzleState::Stopped;
    hand->SetVisible(false);
    EXPECT_FALSE(image->enabled());
    Engine::Object::Destroy(root);
    world.Step();
}

// A step's mark on a board cell, or on the gem in it, hears the cell's tap as a button's mark
// hears its click: the step passes when the object is one the step allows, never on a drag.
TEST_F(TutorialBoardSteps, AMarkOnACellOrItsGemPassesTheStepOnATap) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "C1", "Block": "C", "PopupType": "Stay"},
      {"State": "C2", "PopupType": "Stay", "EndState": true}
    ])json");
    TutorialPanel::GetController(nullptr);
    PZGameBoard* board = BoardFromPicture("RGB/GBR/BRG");
    PZGameGridCell* cell = board->GetGridCell(1, 1);
    struct Case {
        bool onGem;
        const char* markState;
        bool allowed;
        bool dragging;
        bool passes;
        const char* why;
    };
    const Case cases[] = {
        {false, "C1", true, false, true, "the cell's mark"},
        {true, "C1", true, false, true, "the gem's mark"},
        {false, "C1", true, true, false, "a drag is no tap"},
        {false, "C2", true, false, true, "a mark of another step: the allowed objects decide"},
        {false, "C1", false, false, false, "an object the step does not allow"},
    };
    for (const Case& c : cases) {
        world.Step(); // one tap a frame: an object hears a tap once however many paths carry it
        TutorialController::ResetForTests();
        ASSERT_TRUE(TutorialController::StartTutorialBlock("C", false)) << c.why;
        TutorialController::mDisplayedState = TutorialDataManager::Instance().GetData("C1", true);
        Engine::GameObject* marked = c.onGem ? cell->block->gameObject() : cell->gameObject();
        for (TutorialObject* old : marked->GetComponents<TutorialObject>()) {
            Engine::Object::DestroyImmediate(old);
        }
        TutorialObject::Attach(marked, c.markState);
        if (c.allowed) {
            TutorialController::ColliderRestrictionList.emplace_back(marked);
        }
        Engine::PointerEventData tap(nullptr);
        tap.dragging = c.dragging;
        cell->OnPointerClick(tap);
        const TutorialState* active = TutorialController::GetActiveState();
        EXPECT_EQ(active && active->ID() == "C2", c.passes) << c.why;
    }
    TutorialController::ResetForTests();
    TutorialDataManager::Instance().Unload();
}

} // namespace
