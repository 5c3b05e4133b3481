// The classic battle screen's HUD as the scene builds it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "crew/hud/BattleHudCharacterInfoController.h"
#include "characters/hud/BattleHudWidgets.h"
#include "characters/CharacterItem.h"
#include "characters/visuals/BattleInputNotification.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ClassicBattleHud.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {

// The input notice banner stands hidden in the HUD, and on start its component measures it
// against the HUD's canvas and the screen, with nothing missing to warn about.
TEST(ClassicHud, TheInputNoticeBannerIsPlacedAndMeasured) {
    Engine::Testing::World world;
    Engine::LogCapture log;
    ClassicBattleHud::Build();
    world.Step();
    ASSERT_TRUE(BattleInputNotification::HasInstance());
    const BattleInputNotification* notice = BattleInputNotification::Instance();
    ASSERT_TRUE(notice->NotificationObject);
    EXPECT_FALSE(notice->NotificationObject->activeSelf());
    ASSERT_TRUE(notice->NotificationRect);
    ASSERT_TRUE(notice->NotificationCanvas);
    const Engine::Rect rect = notice->NotificationRect->rect();
    const float scale = notice->NotificationCanvas->scaleFactor();
    EXPECT_FLOAT_EQ(notice->windowDimensions.x, rect.width * scale);
    EXPECT_FLOAT_EQ(notice->windowDimensions.y, rect.height * scale);
    EXPECT_GT(notice->windowDimensions.x, 0.0f);
    EXPECT_FLOAT_EQ(notice->centerPoint.x, float(Engine::Screen::width() / 2));
    EXPECT_FLOAT_EQ(notice->centerPoint.y, float(Engine::Screen::height()) * 0.6f);
    EXPECT_FALSE(log.Contains("BattleInputNotification - Cannot find"));
}

// A fighter's change of hit points floats up over its panel as a number: red for a loss, green
// for a gain; numbers in flight take the next rise, and each goes when its rise ends.
TEST(ClassicHud, HitPointChangesFloatUpAsNumbersThatGoWhenTheyHaveRisen) {
    Engine::Testing::World world;
    DamageIndicator::playingList = {};
    ClassicBattleHud* hud = ClassicBattleHud::Build();
    auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
    // Without a map the match makes no fighters of its own: these are set once it has started.
    world.Step();
    for (int s = 0; s < 2; ++s) {
        game->fighters[std::size_t(s)] = PlayerState::Create(s);
        game->fighters[std::size_t(s)]->SetMaxHP(100);
        game->fighters[std::size_t(s)]->SetHP(100);
    }
    world.Step();
    const auto numbers = [&](int side) {
        std::vector<std::string> shown;
        Engine::Transform* box = hud->panels[side].name->transform()->parent();
        for (Engine::Transform* child : box->children()) {
            if (const auto* d = child->gameObject()->GetComponent<DamageIndicator>(); d && d->damageLabel) {
                shown.push_back(d->damageLabel->text());
            }
        }
        return shown;
    };
    EXPECT_TRUE(numbers(1).empty()) << "the first look shows no change";
    game->fighters[1]->SetHP(85);
    world.Step();
    game->fighters[1]->SetHP(80);
    game->fighters[0]->SetHP(90);
    world.Step();
    game->fighters[0]->SetHP(95);
    world.Step();
    EXPECT_EQ(numbers(1), (std::vector<std::string>{"15", "5"}));
    EXPECT_EQ(numbers(0), (std::vector<std::string>{"10", "5"}));
    EXPECT_EQ(DamageIndicator::playingList[1], (std::vector<int>{0, 1})) << "successive rises";
    Engine::Transform* box = hud->panels[0].name->transform()->parent();
    const DamageIndicator* heal = nullptr;
    for (Engine::Transform* child : box->children()) {
        if (const auto* d = child->gameObject()->GetComponent<DamageIndicator>()) {
            heal = d;
        }
    }
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(heal->damageLabel->color(), (Engine::Color{0, 1, 0, 1})) << "a gain is green";
    world.StepSeconds(1.5f);
    EXPECT_TRUE(numbers(0).empty());
    EXPECT_TRUE(numbers(1).empty());
    EXPECT_TRUE(DamageIndicator::playingList[1].empty());
}

// A tap on the opponent's panel opens the character info panel on the opponent's fighter, a
// second tap keeps the one panel, and its close button takes it away.
TEST(ClassicHud, TheOpponentsPanelOpensItsFightersInfoUntilClosed) {
    Engine::Testing::World world;
    ClassicBattleHud* hud = ClassicBattleHud::Build();
    auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
    world.Step();
    for (int s = 0; s < 2; ++s) {
        auto character = std::make_shared<CharacterItem>();
        character->ID = "Racer_" + std::to_string(s);
        character->Level = 3 + s;
        game->fighters[std::size_t(s)] = PlayerState::Create(s);
        game->fighters[std::size_t(s)]->Init(OrvCore::PlayerType::FromIndex(s), character);
        game->fighters[std::size_t(s)]->SetMaxHP(100);
        game->fighters[std::size_t(s)]->SetHP(60);
    }
    world.Step();
    Engine::GameObject* box = hud->panels[1].name->transform()->parent()->gameObject();
    box->GetComponent<Engine::Button>()->onClick.Invoke();
    box->GetComponent<Engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(hud->infoPanel);
    EXPECT_EQ(hud->infoPanel->mPlayer, game->fighters[1].get());
    EXPECT_TRUE(hud->infoPanel->isOpponent);
    EXPECT_EQ(hud->infoPanel->levelLabel->text(), "4");
    EXPECT_EQ(hud->infoPanel->healthBar->Val_FillText->text(), "60");
    int panels = 0;
    for (Engine::Transform* child : hud->transform()->children()) {
        panels += child->gameObject()->GetComponent<BattleHudCharacterInfoController>() ? 1 : 0;
    }
    EXPECT_EQ(panels, 1);
    Engine::Button* close = nullptr;
    for (Engine::Transform* child : hud->infoPanel->transform()->children()) {
        if (child->gameObject()->name == "Close") {
            close = child->gameObject()->GetComponent<Engine::Button>();
        }
    }
    ASSERT_NE(close, nullptr);
    close->onClick.Invoke();
    world.Step();
    EXPECT_FALSE(hud->infoPanel);
    EXPECT_EQ(hud->panels[0].name->transform()->parent()->gameObject()->GetComponent<Engine::Button>(), nullptr);
}

} // namespace
