// The information tile, the section header, the moves tooltip and its line: what each shows for a
// move, filled once per change.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "home/MenusFixture.h"
#include "roster/moves/MoveInfoTiles.h"
#include "roster/moves/MoveTileScript.h"
#include "roster/moves/MoveTooltip.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using namespace MenusTest;

class MoveTilesInfo : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Reload(AbilityDataManager::Instance(), R"([{"ID": "Kick", "b0": "10", "a0": "Kick"}])");
        character = std::make_shared<CharacterItem>();
        character->ID = "C1";
        kick = std::make_shared<AbilityItem>("Kick", false);
        kick->SetAbilityLevel(4);
    }
    void TearDown() override {
        AbilityDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    Engine::TextLabel* LabelUnder(Engine::GameObject* parent, const char* name) {
        return ScreenLayout::Label(Engine::GameObject::Create(name, parent->transform()), "", 30);
    }

    std::shared_ptr<CharacterItem> character;
    std::shared_ptr<AbilityItem> kick;
};

TEST_F(MoveTilesInfo, ALockedMoveSaysWhichRarityUnlocksIt) {
    const std::string title = OrvCore::OrvLocalization::Get("!!MOVE_LOCKED_TITLE") + ". ";
    const struct {
        int rarity;
        const char* key;
    } cases[] = {{1, "!!MOVE_LOCKED_OLD"}, {3, "!!MOVE_LOCKED_OLD"}, {4, "!!MOVE_LOCKED"}, {5, "!!MOVE_LOCKED"}};
    for (const auto& c : cases) {
        std::string expected = OrvCore::OrvLocalization::Get(c.key);
        if (const auto at = expected.find("<rarity>"); at != std::string::npos) {
            expected.replace(at, 8, std::to_string(c.rarity));
        }
        EXPECT_EQ(MoveInfoTileScript::LockedDescription(c.rarity), title + expected) << c.rarity;
    }
}

TEST_F(MoveTilesInfo, TheUpgradeProgressRunsFromLevelOneToTheRowsMaximum) {
    const struct {
        int level, rowMax;
        float fill;
    } cases[] = {{1, 10, 0.0f}, {10, 10, 1.0f}, {4, 7, 0.5f}, {1, 1, 1.0f}, {3, 0, 1.0f}, {12, 10, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(MoveInfoTileScript::ProgressFill(c.level, c.rowMax), c.fill) << c.level << "/" << c.rowMax;
    }
}

TEST_F(MoveTilesInfo, TheInformationTileFillsOncePerChangeAndAppendsTheMaximumAFrameLater) {
    Engine::GameObject* object = Engine::GameObject::Create("Info", root->transform());
    auto* tile = object->AddComponent<MoveInfoTileScript>();
    tile->MoveName.Reset(LabelUnder(object, "Name"));
    tile->MoveDesc.Reset(LabelUnder(object, "Desc"));
    Engine::GameObject* cost = Engine::GameObject::Create("Cost", object->transform());
    tile->MoveCostObjs.emplace_back(cost);
    MoveTileCell cell;
    cell.wrestler = character;
    cell.ability = kick;
    tile->Populate(cell, true, false);
    EXPECT_EQ(tile->MoveName->text(), "") << "the fill waits for the tile's update";
    tile->ApplyIfChanged();
    const std::string name = OrvCore::OrvLocalization::Get("Kick") + " " + OrvCore::OrvLocalization::Get("!!LV") + "4";
    EXPECT_EQ(tile->MoveName->text(), name);
    EXPECT_TRUE(cost->activeSelf());
    tile->MoveName->SetText("changed");
    tile->ApplyIfChanged();
    EXPECT_EQ(tile->MoveName->text(), "changed") << "no second fill without a change";

    cell.unlocked = false;
    cell.ability_unlock_level = 4;
    tile->SetCell(cell);
    tile->ApplyIfChanged();
    EXPECT_EQ(tile->MoveName->text(), OrvCore::OrvLocalization::Get("Kick"));
    EXPECT_EQ(tile->MoveDesc->text(), MoveInfoTileScript::LockedDescription(4));
    EXPECT_FALSE(cost->activeSelf());

    cell.unlocked = true;
    cell.showMaxLevel = true;
    tile->SetCell(cell);
    tile->ApplyIfChanged();
    EXPECT_EQ(tile->MoveName->text(), name);
    Frames(2);
    std::string max = OrvCore::OrvLocalization::Get("!!MOVE_MAX_LEVEL");
    if (const auto at = max.find("<max_level>"); at != std::string::npos) {
        max.replace(at, 11, "10");
    }
    EXPECT_EQ(tile->MoveName->text(), name + max);

    auto* header = object->AddComponent<MoveInfoSectionScript>();
    header->sectionText.Reset(LabelUnder(object, "Section"));
    header->Populate(MoveTileSection{"Equipped"});
    EXPECT_EQ(header->sectionText->text(), "Equipped");
}

TEST_F(MoveTilesInfo, ThePhaseLineFollowsTheEquippedMovesKinds) {
    Engine::GameObject* object = Engine::GameObject::Create("Tip", root->transform());
    auto* tip = object->AddComponent<MoveTooltip>();
    tip->val_Phase.Reset(LabelUnder(object, "Phase"));
    tip->phaseIcon_OffDef.Reset(Engine::GameObject::Create("OffDef", object->transform()));
    tip->phaseIcon_TwoWay.Reset(Engine::GameObject::Create("TwoWay", object->transform()));
    const struct {
        bool offensive, defensive;
        const char* key;
        bool twoWay;
        float mirror;
    } cases[] = {{true, true, "!!ABILITY_PHASE_TWO_WAY", true, 1.0f},
                 {true, false, "!!ABILITY_PHASE_OFFENSE", false, -1.0f},
                 {false, true, "!!ABILITY_PHASE_DEFENSE", false, 1.0f},
                 {false, false, "!!ABILITY_PHASE_DEFENSE", false, 1.0f}};
    for (const auto& c : cases) {
        tip->SetPhaseInfo(c.offensive, c.defensive);
        EXPECT_EQ(tip->val_Phase->text(), OrvCore::OrvLocalization::Get(c.key));
        EXPECT_EQ(tip->phaseIcon_TwoWay->activeSelf(), c.twoWay);
        EXPECT_EQ(tip->phaseIcon_OffDef->activeSelf(), !c.twoWay);
        if (!c.twoWay) {
            EXPECT_FLOAT_EQ(tip->phaseIcon_OffDef->transform()->localScale().x, c.mirror);
        }
    }
    EXPECT_EQ(MoveTooltip::PlayPhase(CharacterItem()), MoveTooltip::Phase::None);

    // Neither a move nor a gem: logged, left unfilled.
    Engine::LogCapture log;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(MoveTooltip::infoCharacterItem, character);
    tip->val_Name.Reset(LabelUnder(object, "Name"));
    tip->Populate(info);
    EXPECT_TRUE(log.Contains("move tool tip requires ability or character gem, but found neither."));
    EXPECT_EQ(tip->val_Name->text(), "");
    // With the move: its name line and its charge.
    info->Add(MoveTooltip::infoAbilityItem, kick);
    tip->val_Charge.Reset(LabelUnder(object, "Charge"));
    tip->Populate(info);
    EXPECT_EQ(tip->val_Name->text(), OrvCore::OrvLocalization::Get("!!CHARACTER_ABILITY"));
    EXPECT_FALSE(tip->val_Charge->text().empty());
}

TEST_F(MoveTilesInfo, AMovesTooltipLineDimsOnlyAPassiveMove) {
    const std::string active = MovesTooltipItemScript::LineText(*kick, false);
    const std::string passive = MovesTooltipItemScript::LineText(*kick, true);
    EXPECT_EQ(active.rfind("<color=#", 0), 0u) << active;
    EXPECT_NE(active.find("<b>" + OrvCore::OrvLocalization::Get("Kick") + " "), std::string::npos) << active;
    EXPECT_NE(active.find("4\\n</b></color>"), std::string::npos) << active;
    EXPECT_EQ(active.find("<color=#ffffff80>"), std::string::npos);
    EXPECT_NE(passive.find("</color><color=#ffffff80>"), std::string::npos) << passive;
}

} // namespace

namespace {

TEST_F(MoveTilesInfo, TheDropShadowsTakeTheAlphasOfTheCostColour) {
    const struct {
        GemType gem;
        float gemIcon, moveIcon;
    } cases[] = {{GemType::Black, 0.5f, 0.3f},  {GemType::Red, 0.3f, 0.1f},    {GemType::Blue, 0.3f, 0.1f},
                 {GemType::Green, 0.5f, 0.3f},  {GemType::Yellow, 0.6f, 0.4f}, {GemType::Purple, 0.4f, 0.2f},
                 {GemType::Rainbow, 0.0f, 0.0f}, {GemType::None, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        const auto alphas = MoveTileScript::DropShadowAlphas(c.gem);
        EXPECT_FLOAT_EQ(alphas.gemIcon, c.gemIcon) << int(c.gem);
        EXPECT_FLOAT_EQ(alphas.moveIcon, c.moveIcon) << int(c.gem);
    }
    // On a tile: both shadows shown, the move icon's in the gem shadow's colour.
    Engine::GameObject* object = Engine::GameObject::Create("Tile", root->transform());
    auto* tile = object->AddComponent<MoveTileScript>();
    Engine::GameObject* gemShadow = Engine::GameObject::Create("GemShadow", object->transform());
    Engine::GameObject* iconShadow = Engine::GameObject::Create("IconShadow", object->transform());
    gemShadow->SetActive(false);
    iconShadow->SetActive(false);
    tile->GemIconDropshadow.Reset(ScreenLayout::Paint(gemShadow, Engine::Color(0.2f, 0.1f, 0.0f, 1.0f)));
    tile->mAbilityIconDropShadow.Reset(ScreenLayout::Paint(iconShadow, Engine::Color::white()));
    tile->Populate(kick, 0); // the sample row's cost colour is red
    tile->SetDropShadows();
    EXPECT_TRUE(gemShadow->activeSelf());
    EXPECT_TRUE(iconShadow->activeSelf());
    EXPECT_FLOAT_EQ(tile->GemIconDropshadow->color().a, 0.3f);
    EXPECT_FLOAT_EQ(tile->mAbilityIconDropShadow->color().a, 0.1f);
    EXPECT_FLOAT_EQ(tile->mAbilityIconDropShadow->color().r, 0.2f);
}

} // namespace
