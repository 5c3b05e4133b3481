// The classic battle screen's HUD as the scene builds it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "characters/CharacterItem.h"
#include "characters/hud/BattleHudWidgets.h"
#include "characters/visuals/BattleInputNotification.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ClassicBattleHud.h"
#include "crew/hud/BattleHudCharacterInfoController.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "support/TableRows.h"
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

// A number whose panel goes before its rise ends gives its slot back: the next match's first rise
// takes the first slot again instead of the list growing from match to match.
TEST(ClassicHud, ANumberRemovedMidRiseFreesItsSlot) {
    DamageIndicator::playingList = {};
    for (int match = 0; match < 2; ++match) {
        Engine::Testing::World world;
        ClassicBattleHud* hud = ClassicBattleHud::Build();
        auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
        world.Step();
        for (int s = 0; s < 2; ++s) {
            game->fighters[std::size_t(s)] = PlayerState::Create(s);
            game->fighters[std::size_t(s)]->SetMaxHP(100);
            game->fighters[std::size_t(s)]->SetHP(100);
        }
        world.Step();
        game->fighters[1]->SetHP(70);
        world.Step();
        EXPECT_EQ(DamageIndicator::playingList[1], (std::vector<int>{0})) << "match " << match;
        // The number's component is taken away while its rise still plays: the rise's end then
        // finds no indicator to report to.
        Engine::Transform* box = hud->panels[1].name->transform()->parent();
        for (Engine::Transform* child : box->children()) {
            if (auto* indicator = child->gameObject()->GetComponent<DamageIndicator>()) {
                Engine::Object::DestroyImmediate(indicator);
            }
        }
        world.StepSeconds(1.5f);
        EXPECT_TRUE(DamageIndicator::playingList[1].empty()) << "match " << match;
    }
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
    // While it is open the board takes no taps and the match holds its next move.
    ASSERT_TRUE(game->holdNextMove);
    EXPECT_TRUE(game->holdNextMove());
    const Engine::GameObject* blocker = nullptr;
    for (Engine::Transform* child : hud->infoPanel->transform()->children()) {
        blocker = child->gameObject()->name == "Blocker" ? child->gameObject() : blocker;
    }
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->GetComponent<Engine::Image>()->raycastTarget);
    const Engine::Rect shield = Engine::RectTransformUtility::WorldRect(blocker->GetComponent<Engine::RectTransform>());
    const Engine::Rect board = Engine::RectTransformUtility::WorldRect(hud->boardRect.Get());
    EXPECT_TRUE(shield.Contains({board.x, board.y}) && shield.Contains({board.x + board.width - 1, board.y + board.height - 1}));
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
    EXPECT_FALSE(game->holdNextMove()) << "closed, the match goes on";
    EXPECT_EQ(hud->panels[0].name->transform()->parent()->gameObject()->GetComponent<Engine::Button>(), nullptr);
}

// The fighter whose ability is the move shows on its side's fly-out, laid over its own panel and
// clear of the board, until the move ends; the fly-out takes no taps, so the opponent's panel
// still opens its info.
TEST(ClassicHud, TheFighterUsingAnAbilityShowsOnItsPanelsFlyoutUntilTheMoveEnds) {
    Engine::Testing::World world;
    ClassicBattleHud* hud = ClassicBattleHud::Build();
    auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
    world.Step();
    for (int s = 0; s < 2; ++s) {
        auto character = std::make_shared<CharacterItem>();
        character->ID = "Racer_" + std::to_string(s);
        game->fighters[std::size_t(s)] = PlayerState::Create(s);
        game->fighters[std::size_t(s)]->Init(OrvCore::PlayerType::FromIndex(s), character);
        game->fighters[std::size_t(s)]->AbilitySet[0] = std::make_unique<AbilityState>();
    }
    world.Step();
    const auto shown = [&](int side) {
        const CharacterActionFlyout* flyout = hud->actionFlyouts[side].Get();
        return flyout && flyout->MainRoot && flyout->MainRoot->activeInHierarchy();
    };
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1)) << "no ability, no fly-out";

    // (The HUD asks the match for its ability each frame: these calls stand for the match's.)
    hud->ShowActionFlyout(game->fighters[1]->AbilitySet[0].get());
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(hud->actionFlyouts[1]->isShowing);
    const Engine::Rect board = Engine::RectTransformUtility::WorldRect(hud->boardRect.Get());
    const auto* flyoutRect = hud->actionFlyouts[1]->MainRoot->GetComponent<Engine::RectTransform>();
    const auto* panelRect = hud->panels[1].name->transform()->parent()->GetComponent<Engine::RectTransform>();
    EXPECT_FALSE(Engine::RectTransformUtility::WorldRect(flyoutRect).Overlaps(board)) << "the fly-out never covers the board";
    const Engine::Rect over = Engine::RectTransformUtility::WorldRect(flyoutRect), under = Engine::RectTransformUtility::WorldRect(panelRect);
    for (const auto& [a, b] : {std::pair{over.x, under.x}, {over.y, under.y}, {over.width, under.width},
                               {over.height, under.height}}) {
        EXPECT_NEAR(a, b, 0.01f) << "it lies over the fighter's panel";
    }
    EXPECT_NE(hud->actionFlyouts[1]->GetCharacterPortrait(), nullptr);
    for (const Engine::Image* image : flyoutRect->GetComponentsInChildren<Engine::Image>()) {
        EXPECT_FALSE(image->raycastTarget) << image->gameObject()->name;
    }

    // The other side's ability moves the fly-out across; the move's end hides it.
    hud->ShowActionFlyout(game->fighters[0]->AbilitySet[0].get());
    EXPECT_TRUE(shown(0));
    world.StepSeconds(0.3f); // the match uses no ability: its end hides the fly-out
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(hud->actionFlyouts[0]->isShowing);
}

// The HUD makes one button per ability of the person's fighter, each naming the ability's slot
// and the fighter's place among the match's players.
TEST(ClassicHud, EachAbilityButtonNamesItsSlotAndItsFighter) {
    Engine::Testing::World world;
    TableRows::Reload(AbilityDataManager::Instance(), R"([
        {"ID": "A_One", "b0": "1", "b1": "Red", "b2": "5", "b3": "5", "c2": "false"},
        {"ID": "A_Two", "b0": "1", "b1": "Blue", "b2": "5", "b3": "5", "c2": "false"}])");
    ClassicBattleHud* hud = ClassicBattleHud::Build();
    auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
    world.Step();
    for (int s = 0; s < 2; ++s) {
        game->fighters[std::size_t(s)] = PlayerState::Create(s);
        game->fighters[std::size_t(s)]->Init(OrvCore::PlayerType::FromIndex(s),
                                             std::make_shared<CharacterItem>());
    }
    PlayerState& person = *game->fighters[0];
    person.AbilitySet.clear();
    person.AbilitySet.push_back(
        AbilityState::Create(&person, std::make_shared<AbilityItem>("A_One", false), false));
    person.AbilitySet.push_back(
        AbilityState::Create(&person, std::make_shared<AbilityItem>("A_Two", false), false));
    world.Step();
    int slot = 0;
    for (const char* id : {"A_One", "A_Two"}) {
        Engine::Transform* button = hud->transform()->Find(ClassicBattleHud::AbilityButtonName(id));
        ASSERT_NE(button, nullptr) << id;
        const auto* icon = button->gameObject()->GetComponent<PartnerAbilityIcon>();
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_EQ(icon->Slot, slot++) << id;
        EXPECT_EQ(icon->allPlayersIndex, person.GetPlayerIndex()) << id;
    }
    AbilityDataManager::Instance().Unload();
}

} // namespace
