// The end of a level: what each prompt's answer does, and continues that add five moves each with
// nothing refusing a second one.
#include <gtest/gtest.h>

#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXGame.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"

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
