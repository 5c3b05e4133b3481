// The end of a level: what each prompt's answer does, continues that add five moves each with
// nothing refusing a second one, a bought continue whose bonus pieces drop before the next turn,
// and the win celebration a restart lets die out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlayKit.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/LevelMode.h"
#include "collapse/levelgame/MiscParams.h"
#include "collapse/levelgame/TempPopup.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "support/TableRows.h"
#include "ui/fades/GlobalBGScreenFadeController.h"

namespace {

using GXProto::GXGame;
using Kind = GXGame::PopupKind;

TEST(Continues, EachPromptAnswerHasItsAction) {
    // 0 nothing, 1 restart, 2 leave, 3 continue with five moves, 4 lose.
    struct Case {
        Kind kind;
        int result, action;
    };
    const Case cases[] = {{Kind::Win, 0, 0},        {Kind::Win, 1, 1},        {Kind::Win, 2, 2},
                          {Kind::Win, 7, 1},        {Kind::Win2, 2, 0},       {Kind::Lose, 0, 1},
                          {Kind::Lose, 1, 2},       {Kind::Lose, 2, 3},       {Kind::Lose, -1, 1},
                          {Kind::Lose2, 2, 3},      {Kind::Lose2, 0, 0},      {Kind::LoseNoLife, 0, 2},
                          {Kind::LoseNoLife, 1, 3}, {Kind::LoseNoLife, 2, 0}, {Kind::Pay, 0, 3},
                          {Kind::Pay, 1, 2},        {Kind::Pay, 2, 4},        {Kind::Pay, 9, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(GXGame::PopupAction(c.kind, c.result), c.action) << int(c.kind) << " " << c.result;
    }
}

TEST(Continues, EveryContinueAddsFiveMovesAndNoneIsRefused) {
    Engine::Testing::World world;
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    game->gameState = GXGame::GameState::GameOver;
    game->LosePopupCallback(2);
    EXPECT_EQ(game->ExtraMoves, 5);
    EXPECT_EQ(game->Continues, 1);
    EXPECT_EQ(game->gameState, GXGame::GameState::TurnBanner) << "the turn loop goes on";
    game->LosePopupCallback(2);
    EXPECT_EQ(game->ExtraMoves, 10) << "a second continue adds five more";
    EXPECT_EQ(game->Continues, 2);
    EXPECT_EQ(game->gameEndType, GXGame::GameEndType::None);
    // A bought continue whose tier holds no pieces is a plain one.
    game->gameState = GXGame::GameState::GameOver;
    const GXProto::BuyMoveBonusEntry none;
    game->ContinueGame(5, &none);
    EXPECT_EQ(game->ExtraMoves, 15);
    EXPECT_EQ(game->gameState, GXGame::GameState::TurnBanner);
}

// Leaving fades to black first: a second request while the fade plays is dropped, and the front
// end is loaded once the fade is done; after it, a request leaves again.
TEST(Continues, LeavingWaitsForTheBlackFadeAndIgnoresARequestDuringIt) {
    Engine::Testing::World world;
    int loads = 0;
    world.AddScene(GXGame::FRONTENDSCENE_NAME, [&](Engine::Scene&) { ++loads; });
    ScreenFadeController* fade = ScreenFadeController::Build();
    Engine::DontDestroyOnLoad(fade->gameObject());
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    game->OnExitCallback();
    ASSERT_TRUE(fade->IsAnimationActive());
    game->OnExitDelegate1();
    game->OnExitCallback();
    ASSERT_TRUE(world.StepUntil([&] { return loads > 0; }, 600));
    world.Step(5);
    EXPECT_EQ(loads, 1) << "the requests during the fade were dropped";
    ASSERT_FALSE(fade->IsAnimationActive());
    GXGame* next = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    next->OnExitDelegate1();
    ASSERT_TRUE(world.StepUntil([&] { return loads == 2; }, 600)) << "a request after the fade leaves";
}

using S = GXGame::GameState;

// Level 12 from the checkout, played to its lost prompt: its one move is spent on the four reds.
class LostLevel : public ::testing::Test {
protected:
    void SetUp() override {
        GXPowerScripts::RegisterAll();
        Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
        GXGame::BuildBoardScene(12, false);
        game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
        game->levelToLoad = 12;
        game->winFXPrefab.Reset(GXGame::WinFXTemplate());
        ASSERT_TRUE(world.StepUntil([&] { return InTurn(); }, 2000)) << GXProto::CollapseBoardBusy();
    }
    void TearDown() override {
        Engine::TextAssets::SetFolder("");
        GXProto::MiscParams::Instance().Unload();
        CurrencyDataManager::Instance().Unload();
    }
    bool InTurn() const { return game->gameState == S::Turn && GXProto::CollapseBoardBusy().empty(); }
    void Lose() {
        auto* board = GXProto::PZGameBoard::Instance();
        GXProto::PZGame::Instance()->OnGridCellClick(board->GetGridCell(0, 4), 0);
        ASSERT_TRUE(world.StepUntil([&] { return journey.Count("level popup lose ") == 1; }, 3000));
        ASSERT_TRUE(GXProto::TempPopup::HasInstance());
    }
    std::ptrdiff_t FirstAt(const std::string& prefix) const {
        return std::find_if(journey.lines.begin(), journey.lines.end(),
                            [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) -
               journey.lines.begin();
    }
    Engine::Testing::World world;
    CollapseTest::Recorder journey;
    GXGame* game = nullptr;
};

// The prompt's "Continue" is the first bought continue: its tier's pieces drop through the bonus
// power, and the power's end opens the next turn with the five moves.
TEST_F(LostLevel, TheFirstBoughtContinueDropsItsTiersPiecesThenTheTurnGoesOn) {
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "HardCurrency"}])");
    TableRows::Reload(GXProto::MiscParams::Instance(),
                      R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.5},
                          {"Parameter": "BattlePrepTalentWarning", "Value": 0.8},
                          {"Parameter": "BuyMoveCost1", "Value": "HardCurrency:10"},
                          {"Parameter": "BuyMoveCount1", "Value": "0"},
                          {"Parameter": "BuyMoveAdditionalBonus1", "Value": "Rocket:2"}])");
    Lose();
    GXProto::TempPopup* popup = GXProto::TempPopup::Instance();
    ASSERT_EQ(popup->usedButtons.size(), 3u);
    popup->OnButtonPressed(popup->usedButtons[2]);
    EXPECT_EQ(game->ExtraMoves, 5);
    EXPECT_EQ(game->Continues, 1);
    EXPECT_EQ(journey.Count("level continue 1 moves_left=5 bonus=Power_ClearVertical:2"), 1);
    EXPECT_EQ(journey.Count("level state TurnBanner"), 1) << "only the level's first turn so far";
    ASSERT_TRUE(world.StepUntil([&] { return journey.Count("power done ") == 1 && InTurn(); }, 3000))
        << GXProto::CollapseBoardBusy();
    EXPECT_EQ(journey.Count("power convert Power_ClearVertical:2 converted=2"), 1);
    EXPECT_LT(FirstAt("level continue "), FirstAt("power convert "));
    EXPECT_EQ(journey.Count("power error"), 0);
    // The bonus pieces' drops end turns of the board's, but the five bought moves are all left.
    EXPECT_EQ(game->GetMovesLeft(), 5);
    EXPECT_EQ(GXProto::PZGame::Instance()->GetTurnCount(), 1) << "only the player's one move counts";
    EXPECT_EQ(game->gameEndType, GXGame::GameEndType::None);
}

// A board that cannot go on in a turn ends the level as a loss, recorded through the level's end.
TEST_F(LostLevel, ABoardThatCannotGoOnEndsTheLevelAsALoss) {
    GXProto::PZGame::Instance()->SetPuzzleState(GXProto::PZGame::PuzzleState::GameOver, false);
    world.Step(3);
    EXPECT_EQ(game->gameEndType, GXGame::GameEndType::Lose);
    EXPECT_EQ(game->gameState, S::GameOver);
    EXPECT_EQ(journey.Count("board level end lose"), 1);
}

// A board that cannot go on while a screen fade plays still leaves once the fade ends (a leave asked
// during a fade is dropped).
TEST_F(LostLevel, ABoardThatCannotGoOnDuringAFadeLeavesOnceItEnds) {
    int loads = 0;
    world.AddScene(GXGame::FRONTENDSCENE_NAME, [&](Engine::Scene&) { ++loads; });
    ScreenFadeController* fade = ScreenFadeController::Build();
    Engine::DontDestroyOnLoad(fade->gameObject());
    fade->ShowBlackFade(nullptr, false);
    ASSERT_TRUE(fade->IsAnimationActive());
    GXProto::PZGame::Instance()->SetPuzzleState(GXProto::PZGame::PuzzleState::GameOver, false);
    world.Step(2);
    EXPECT_EQ(loads, 0) << "not while the fade plays";
    EXPECT_TRUE(world.StepUntil([&] { return loads > 0; }, 900)) << "the front end loads after it";
}

// Without a parameter table the prompt's "Continue" has no tier: five moves, straight to the turn.
TEST_F(LostLevel, AContinueWithoutBonusPiecesGoesStraightToTheTurn) {
    Lose();
    GXProto::TempPopup::Instance()->OnButtonPressed(GXProto::TempPopup::Instance()->usedButtons[2]);
    EXPECT_EQ(game->gameState, S::TurnBanner);
    ASSERT_TRUE(world.StepUntil([&] { return InTurn(); }, 3000)) << GXProto::CollapseBoardBusy();
    EXPECT_EQ(journey.Count("power "), 0);
    EXPECT_EQ(game->GetMovesLeft(), 5);
}

// The celebration stays under the board until a restart; a second win stops the first one's.
TEST_F(LostLevel, AWinCelebratesUnderTheBoardAndARestartLetsItDieOut) {
    const auto celebrations = [] {
        int n = 0;
        for (int i = 0; i < GXProto::PZGameBoard::Instance()->transform()->childCount(); ++i) {
            n += GXProto::PZGameBoard::Instance()->transform()->GetChild(i)->gameObject()->name.rfind("WinFX",
                                                                                                      0) == 0;
        }
        return n;
    };
    game->CheatWinGame();
    ASSERT_TRUE(game->winFXFinisher);
    GXProto::ParticleFinisher* first = game->winFXFinisher.Get();
    EXPECT_EQ(first->transform()->parent(), GXProto::PZGameBoard::Instance()->transform());
    EXPECT_FALSE(first->enabled()) << "kept playing until told to end";
    EXPECT_EQ(celebrations(), 1);
    auto* firstParticles = first->GetComponentInChildren<Engine::ParticleEffect>();
    ASSERT_NE(firstParticles, nullptr);
    EXPECT_TRUE(firstParticles->isPlaying());

    game->SetGameState(S::Won);
    ASSERT_TRUE(game->winFXFinisher);
    EXPECT_NE(game->winFXFinisher.Get(), first);
    EXPECT_TRUE(first->enabled());
    EXPECT_FALSE(firstParticles->isPlaying());
    EXPECT_EQ(celebrations(), 2) << "the first one dies out by itself";
    Engine::Ref<GXProto::ParticleFinisher> second = game->winFXFinisher;
    auto* secondParticles = second->GetComponentInChildren<Engine::ParticleEffect>();

    game->RestartGame();
    EXPECT_FALSE(game->winFXFinisher);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->enabled());
    EXPECT_FALSE(secondParticles->isPlaying());
    world.Step(3);
    EXPECT_EQ(celebrations(), 0) << "both have died out";
    EXPECT_EQ(journey.Count("level win fx WinFX"), 2);
}

// A retried level starts with its goal icons as they were before the last try was won: no
// check mark, the amount shown at its size again.
TEST(Continues, ARestartTakesTheGoalIconsCheckMarksDown) {
    Engine::Testing::World world;
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    auto* panel = Engine::GameObject::Create("BattleGoalPanel")->AddComponent<GXProto::BattleGoalPanel>();
    Engine::GameObject* object = Engine::GameObject::Create("GoalIcon");
    object->SetActive(false);
    auto* label = Engine::GameObject::Create("Quantity", object->transform())->AddComponent<Engine::Text>();
    Engine::GameObject* check = Engine::GameObject::Create("Check", object->transform());
    check->SetActive(false);
    auto* icon = object->AddComponent<GXProto::BattleGoalIcon>();
    icon->quantity = label;
    icon->completeCheckmark = check;
    object->SetActive(true);
    panel->goalIcons.emplace_back(icon);

    icon->SetQuantityText(true, 6, 6, "{0}", true);
    ASSERT_TRUE(check->activeSelf()) << "the goal is met";
    world.StepSeconds(1.0f);
    ASSERT_LT(label->transform()->localScale().x, 0.5f) << "the amount has shrunk away";
    game->won = true;
    game->RestartGame();
    EXPECT_FALSE(check->activeSelf());
    const Engine::Vector3 scale = label->transform()->localScale();
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.y, 1.0f);
    EXPECT_FALSE(game->won);
}

} // namespace
