// The parts popup built from its template: the featured tile and the tiles of each pane, the
// racing skill lines, the promotion section's meter and prices, the level bars' sweep and the
// level text, and the hint shown when the level-up is tapped with nothing chosen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "roster/PartsFixture.h"
#include "roster/parts/PartsPopupController.h"
#include "roster/parts/PartsPopupLayout.h"
#include "roster/parts/PartsTileScript.h"
#include "session/economy/WeaponMessages.h"
#include "support/TableRows.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace RosterTest {
namespace {

using State = PartsPopupController::PartsPopupState;
using Layout = PartsTileScript::PartsTileLayout;

// Expected texts go through the same lookup as the popup's, so the tests hold whatever the key is
// translated to.
std::string L(const char* key) {
    return OrvCore::OrvLocalization::Get(key);
}

// The tiles directly under a node, in order.
std::vector<PartsTileScript*> TilesUnder(const Engine::Ref<Engine::Transform>& node) {
    // An empty node gives an empty list, since the loop condition tests it first. Only direct
    // children are looked at, and those without a tile script are passed over.
    std::vector<PartsTileScript*> tiles;
    for (int i = 0; node && i < node->childCount(); ++i) {
        if (auto* tile = node->GetChild(i)->gameObject()->GetComponent<PartsTileScript>()) {
            tiles.push_back(tile);
        }
    }
    return tiles;
}

// An unset reference counts as hidden.
bool Shown(const Engine::Ref<Engine::GameObject>& object) {
    return object && object->activeSelf();
}

// Builds the real popup from its template for the fixture's racer and replaces the network
// senders, so that tests drive it by calling its tap handlers and state changes directly. The
// promote sender accepts a request and never answers; the upgrade sender keeps the reply in
// pending for the test to deliver.
class PartsPopupPanes : public PartsFixture {
protected:
    void SetUp() override {
        // The base has to run first because it saves the current senders. Were the stubs installed
        // earlier, they would be saved and put back as the real ones.
        PartsFixture::SetUp();
        PartsPopupController::Sender().promote = [](const std::string&,
                                                    const std::optional<std::vector<std::string>>&,
                                                    PartsPopupController::Requests::Replied) { return true; };
        // The stored wrapper supplies the reply's text argument itself, so a test answers with
        // just a success flag. It writes to this fixture, and the base TearDown takes the sender
        // out again.
        PartsPopupController::Sender().upgrade = [this](const std::string&, const std::vector<std::string>&,
                                                        PartsPopupController::Requests::Replied done) {
            pending = [done = std::move(done)](bool success) { done(success, std::string()); };
            return true;
        };
        PartsPopupLayout::Register();
        Engine::GameObject* copy = Engine::Instantiate(Engine::Resources::Load(PartsPopupLayout::kPartsPopupPath));
        ASSERT_NE(copy, nullptr);
        popup = copy->GetComponent<PartsPopupController>();
        ASSERT_NE(popup, nullptr);
        popup->racingCharacterItem = racer;
    }
    // The part is set before the state change, because entering the state is what fills the panes
    // from it. Tests also pass the state already current and count on the panes being filled anew.
    void Open(const std::shared_ptr<WeaponItem>& part) {
        popup->weaponItem = part;
        popup->ChangeState(State::Equip, true);
    }
    // A missing button or label reads as empty text, so a price search fails its check instead of
    // crashing the test.
    static std::string PriceOf(const Engine::Ref<UIButtonArt>& button) {
        return button && button->val_PurchaseCost ? button->val_PurchaseCost->text() : std::string();
    }

    PartsPopupController::Requests::Done pending;
    PartsPopupController* popup = nullptr;
};

// The popup's content goes into a frame whose holder is 900 wide: the equipped mark beside the
// status line must stand inside it, not hang past the frame's edge.
TEST_F(PartsPopupPanes, TheStatusMarkStandsInsideTheFrame) {
    ASSERT_TRUE(popup->equippedIconImage);
    ASSERT_TRUE(popup->contentRoot);
    // World rectangles are used because the mark and the content have different parents'
    // coordinates to reconcile. A transform that is not a RectTransform would become null here.
    const auto rectOf = [](const Engine::Transform* t) {
        return Engine::RectTransformUtility::WorldRect(dynamic_cast<const Engine::RectTransform*>(t));
    };
    const Engine::Rect content = rectOf(popup->contentRoot->transform());
    const Engine::Rect mark = rectOf(popup->equippedIconImage->transform());
    // Half of the 900-wide holder is 450, so the mark has to lie between centre - 450 and centre +
    // 450.
    const float centre = content.x + content.width / 2;
    EXPECT_LE(mark.xMax(), centre + 450);
    EXPECT_GE(mark.xMin(), centre - 450);
}

TEST_F(PartsPopupPanes, FeaturedTileIsMadeOnceAndTakesTheLayoutOfTheState) {
    // Equipped and not merely owned, so the part sits in the racer's exhaust slot and stepping
    // right later leads to the wheels slot.
    auto shown = Equip("X1", 3, "shown");
    Open(shown);
    ASSERT_TRUE(popup->currentPartTile);
    PartsTileScript* featured = popup->currentPartTile.Get();
    EXPECT_EQ(featured->weaponItem, shown);
    EXPECT_EQ(featured->TileLayout(), Layout::Inventory_Featured);
    EXPECT_EQ(featured->partsPopupController.Get(), popup) << "a featured tap opens this popup's details";
    // The two promotion states share one layout and the others use the ordinary featured one.
    // Equip comes last so that the step to the next slot starts from that state.
    const struct {
        State state;
        Layout layout;
    } cases[] = {{State::Evo, Layout::Inventory_Evo_Featured},
                 {State::EvoConfirm, Layout::Inventory_Evo_Featured},
                 {State::Level, Layout::Inventory_Featured},
                 {State::Equip, Layout::Inventory_Featured}};
    for (const auto& c : cases) {
        popup->ChangeState(c.state, true);
        // Comparing the pointer shows that the tile is reused and only its layout changes.
        EXPECT_EQ(popup->currentPartTile.Get(), featured) << int(c.state);
        EXPECT_EQ(featured->TileLayout(), c.layout) << int(c.state);
    }
    EXPECT_EQ(TilesUnder(popup->detailsTileNode).size(), 1u);
    popup->OnTapRight(); // the wheels slot, empty: its stock part
    EXPECT_EQ(popup->currentPartTile.Get(), featured);
    EXPECT_TRUE(featured->weaponItem->IsStockWeapon);
}

TEST_F(PartsPopupPanes, EquipConfirmShowsThePartTileAndReplacesItEachTime) {
    auto shown = Equip("X1", 3, "shown");
    auto first = Own("X2", 2, "first");
    auto second = Own("XSoft", 2, "second");
    Open(shown);
    // Two different parts are opened in turn with a cancel between them. If the first tile were
    // left behind, the node would hold two.
    popup->EquipSelectedPart(racer, first, false);
    popup->OnTapEquipCancel();
    popup->EquipSelectedPart(racer, second, false);
    const auto tiles = TilesUnder(popup->equipConfirmTileNode);
    ASSERT_EQ(tiles.size(), 1u) << "the old part's tile goes";
    EXPECT_EQ(tiles[0]->weaponItem, second);
    EXPECT_EQ(tiles[0]->TileLayout(), Layout::Inventory_UpgradePopup);
}

TEST_F(PartsPopupPanes, SkillLinesNameThePartsRacingSkillOrSayThereIsNone) {
    RacingSkillsData skill;
    skill.n = "Nitro";
    skill.r = 2;
    skill.d = "Goes faster";
    auto plain = Own("X2", 1, "plain");
    auto skilled = Own("X1", 1, "skilled");
    // The table row is const, so the cast lets the test hang a skill on it. The skill is a local
    // variable while the row outlives the test, so the old pointer must be put back at the end.
    // The checks in between are EXPECTs, because a failing ASSERT would return before that.
    WeaponData* row = const_cast<WeaponData*>(skilled->Weapon);
    RacingSkillsData* before = row->Skill;
    row->Skill = &skill;
    const struct {
        std::shared_ptr<WeaponItem> part;
        std::string name, desc;
    } cases[] = {{skilled, skill.FormatFullName(), skill.FormatDescription()},
                 {plain, L("!!NO_SKILL"), ""},
                 {nullptr, L("!!NO_SKILL"), ""}};
    for (const auto& c : cases) {
        // Both labels are dirtied first, so an empty description proves that the call cleared it
        // and did not just leave it alone.
        popup->equippedSkillName->SetText("stale");
        popup->equippedSkillDesc->SetText("stale");
        // The part may be null, which must read the same as a part without a skill.
        PartsPopupController::RefreshPartSkill(c.part.get(), popup->equippedSkillName, popup->equippedSkillDesc);
        EXPECT_EQ(popup->equippedSkillName->text(), c.name);
        EXPECT_EQ(popup->equippedSkillDesc->text(), c.desc);
    }
    // The header shows the current part's skill, the details pane the opened part's.
    Open(skilled);
    // Opening another part in the details must leave the header on the current part, so the two
    // names differ.
    popup->EquipSelectedPart(racer, plain, false);
    EXPECT_EQ(popup->equippedSkillName->text(), skill.FormatFullName());
    EXPECT_EQ(popup->skillName->text(), L("!!NO_SKILL"));
    PartsPopupController::RefreshPartSkill(plain.get(), {}, {}); // labels the layout lacks are skipped
    // Ends the row's link to the local skill before that goes out of scope.
    row->Skill = before;
}

TEST_F(PartsPopupPanes, PromotionSectionFillsTheMeterAndPricesTheButton) {
    // X1 asks for 500 soft currency and 5 shards. Holding 2 shards fills 2 / 5 = 0.4 and keeps the
    // button off, although the soft currency suffices; 5 of 5 fills the meter and turns it on.
    const struct {
        const char* row;
        int soft, shards;
        float fill;
        bool enabled;
    } cases[] = {
        {"X1", 500, 2, 0.4f, false},
        {"X1", 500, 5, 1.0f, true},
        {"XSoft", 300, 0, 1.0f, true}, // no shards asked: the meter reads full
    };
    Open(Equip("E1", 1, "shown"));
    for (const auto& c : cases) {
        // Each case opens a new level-10 part, which is the maximum of these rows, so the
        // currencies held are what decides the button.
        auto part = OpenDetails(*popup, c.row, c.soft, c.shards);
        ASSERT_TRUE(Shown(popup->upgradeParent)) << c.row;
        ASSERT_TRUE(popup->upgradeMeter && popup->upgradeMeter->Meter);
        EXPECT_FLOAT_EQ(popup->upgradeMeter->Meter->fillPercent, c.fill) << c.row << " " << c.shards;
        EXPECT_EQ(popup->upgradeButton->isInteractive, c.enabled) << c.row << " " << c.shards;
        EXPECT_NE(PriceOf(popup->upgradeButton).find(std::to_string(part->Weapon->PromoteSoftCurrencyCost)),
                  std::string::npos)
            << PriceOf(popup->upgradeButton);
    }
    // This part is at its maximum level as well, so the section is missing because its row has no
    // promotion cost and not because of its level.
    popup->EquipSelectedPart(racer, Own("XLast", 10, "last"), true);
    EXPECT_FALSE(Shown(popup->upgradeParent)) << "a part that cannot be promoted has no section";
}

TEST_F(PartsPopupPanes, PromotionPaneShowsThePreviewAtMaxLevelAndMarksEachCopy) {
    // At level 4 of 10 the part still needs levelling, which the colour check below relies on. It
    // does not appear among its own copies: four parts are owned here, but three tiles are
    // expected.
    auto shown = Own("X2", 4, "shown");
    Own("X1", 3, "low");      // below its maximum: needs levelling
    Own("X1", 10, "oldtier"); // at its maximum, lower tier: needs promoting
    Own("X2", 10, "ready");   // at its maximum, same tier: ready
    Open(shown);
    popup->ChangeState(State::Evo, true);
    const auto preview = TilesUnder(popup->promoteTileNode);
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0]->ID(), "X2");
    // The preview shows the part's maximum level, 10, and not its present level 4.
    EXPECT_EQ(preview[0]->weaponItem->Level(), shown->Weapon->MaxLevel);
    EXPECT_EQ(preview[0]->TileLayout(), Layout::Inventory_Featured);
    EXPECT_EQ(popup->promoteRequiredGroupImage->color(), popup->needLevelColor);

    const auto copies = TilesUnder(popup->promoteTilesScrollContent);
    ASSERT_EQ(copies.size(), 3u);
    struct Marks {
        bool level, promote, ready;
    };
    // This is the reverse of the order in which the parts were added, so a list left in inventory
    // order would fail.
    const std::vector<std::pair<std::string, Marks>> expected = {
        {"ready", {false, false, true}}, {"oldtier", {false, true, false}}, {"low", {true, false, false}}};
    // The expected list is indexed by the tiles' count, which the assertion of three above keeps
    // within range.
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const auto& [uid, marks] = expected[i];
        ASSERT_EQ(copies[i]->UniqueID(), uid) << "highest tier first, then highest level";
        EXPECT_EQ(copies[i]->TileLayout(), Layout::Inventory_Evo);
        EXPECT_EQ(copies[i]->evoNeedsLevel, marks.level) << uid;
        EXPECT_EQ(copies[i]->evoNeedsPromote, marks.promote) << uid;
        EXPECT_EQ(Shown(copies[i]->selectedGroup), marks.ready) << uid;
    }

    popup->ChangeState(State::Evo, true);
    EXPECT_EQ(TilesUnder(popup->promoteTilesScrollContent).size(), 3u) << "a refresh rebuilds, never adds";
    // The colour is checked only after another state change, since that is what reads the new
    // level.
    shown->SetLevel(10);
    popup->ChangeState(State::Evo, true);
    EXPECT_EQ(popup->promoteRequiredGroupImage->color(), popup->maxLevelColor);
}

TEST_F(PartsPopupPanes, PromotionConfirmShowsTheChosenCopyAndItsPrice) {
    Hold("SoftCurrency", 2000);
    auto shown = Own("X1", 10, "shown");
    auto copy = Own("X1", 10, "copy");
    Open(shown);
    popup->ChangeState(State::Evo, true);
    // Choosing a copy is enough to move the popup on to the confirmation; no further tap is
    // needed.
    popup->SetSelectedEvoPart(racer, copy);
    ASSERT_EQ(popup->currentState, State::EvoConfirm);
    const auto tiles = TilesUnder(popup->promoteConfirmTileNode);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->weaponItem, copy);
    EXPECT_EQ(tiles[0]->TileLayout(), Layout::Inventory_Evo_Featured);
    EXPECT_TRUE(Shown(popup->promoteConfirmCostObject));
    // X1's row asks for 500 soft currency.
    EXPECT_NE(PriceOf(popup->promoteConfirmCostButton).find("500"), std::string::npos)
        << PriceOf(popup->promoteConfirmCostButton);
    EXPECT_FALSE(Shown(popup->leftButtonObj));
}

// A promotion answered opens the promoted part's details, whose tile the promotion tween pops from
// full size back to the pane's own scale.
TEST_F(PartsPopupPanes, APromotionPopsThePromotedPartsTileInItsDetails) {
    PartsPopupController::Requests::Replied answer;
    // Replaces the stub from SetUp, which drops the reply, with one that keeps it, so that the
    // popup can be examined before and after the answer.
    PartsPopupController::Sender().promote = [&](const std::string&,
                                                 const std::optional<std::vector<std::string>>&,
                                                 PartsPopupController::Requests::Replied done) {
        answer = std::move(done);
        return true;
    };
    auto part = Own("XSoft", 10, "old");
    Open(part);
    OpenDetails(*popup, "XSoft", 5000, 0);
    popup->OnTapPromoteConfirm();
    ASSERT_TRUE(answer);
    ASSERT_TRUE(popup->PromoteTween);
    Engine::Transform* node = popup->equipConfirmTileNode.Get();
    // The scale at rest is read before the tween runs and serves as the reference afterwards. It
    // must be below 1, or a start at full size could not be told from it.
    const float paneScale = node->localScale().x;
    ASSERT_LT(paneScale, 1.0f);
    EXPECT_FALSE(popup->PromoteTween->AnyTweenPlaying()) << "nothing plays before the answer";

    // These lines stand in for what a real answer would bring: the promoted part in the inventory
    // and named as the last upgraded one. Both must be in place before the answer is called,
    // because the popup then opens that part.
    auto promoted = std::make_shared<WeaponItem>("XSoft", 1, 0, false);
    promoted->UniqueID = "promoted";
    player->SaveData.ResourceData.Weapons.emplace_back("promoted", promoted);
    Economy::LastUpgradedWeapon = promoted;
    answer(true, "{}");
    ASSERT_EQ(popup->currentState, State::EquipConfrim);
    ASSERT_EQ(TilesUnder(popup->equipConfirmTileNode).size(), 1u);
    EXPECT_EQ(TilesUnder(popup->equipConfirmTileNode)[0]->weaponItem, promoted);
    EXPECT_TRUE(popup->PromoteTween->AnyTweenPlaying());
    // One step lets the tween write its first value to the node before the scale is compared.
    world.Step(1);
    EXPECT_GT(node->localScale().x, paneScale) << "the tile starts larger";
    // Fails if the tween does not finish within the steps allowed; the scale must then be back
    // exactly where it rested.
    EXPECT_TRUE(world.StepUntil([&] { return !popup->PromoteTween->AnyTweenPlaying(); }));
    EXPECT_FLOAT_EQ(node->localScale().x, paneScale);
}

// Starts in the level pane with a target 40 XP into level 1 and two parts to feed it, worth 250
// and 50 XP. The bars are moved by calling their update directly, so the frames of a sweep are
// exact and do not depend on the world's clock.
class PartsPopupLevelPanes : public PartsPopupPanes {
protected:
    void SetUp() override {
        PartsPopupPanes::SetUp();
        OwnLevelUpParts();
        Open(target);
        popup->ChangeState(State::Level, true);
    }
    // One frame of the bars at a step of half a bar.
    void Step() {
        // A speed of 1 over 0.5 seconds moves the bar by half its length per call.
        popup->levelBarFillSpeed = 1;
        popup->UpdateLevelBar(0.5f);
    }
    // The target's own level stays 1 throughout; the tail carries the levels gained so far.
    std::string LevelText(const std::string& tail = {}) const { return L("!!LVL") + " 1" + tail; }
};

TEST_F(PartsPopupLevelPanes, BarsSweepWholeLevelsThenSettleAndRunBackWhenDeselected) {
    // Two levels and 90 of 200 into the third are chosen; at frame 7 the choice is undone, back
    // to 40 of 100 into the first level.
    popup->SetSelectedPart(racer, big);
    // Together with the 40 XP already held this makes 40 + 250 + 50 = 340. Levels 1 and 2 take 100
    // + 150, which leaves 90 of level 3's 200, or 0.45.
    popup->SetSelectedPart(racer, small);
    // Two half steps fill a bar, so the count goes up on frames 2 and 4 and the bar restarts from
    // empty. Frame 5 stops at 0.45 and frame 6 holds it. Going down, passing empty drops one level
    // and restarts from a full bar, until frame 11 stops at 40 / 100 = 0.4, where the base bar
    // already stands.
    const struct {
        int temp;
        float increase, base;
        std::string text;
    } frames[] = {
        {0, 0.5f, 0.0f, LevelText()},
        {1, 0.0f, 0.0f, LevelText(" + 1")},
        {1, 0.5f, 0.0f, LevelText(" + 1")},
        {2, 0.0f, 0.0f, LevelText(" + 2")},
        {2, 0.45f, 0.0f, LevelText(" + 2")},
        {2, 0.45f, 0.0f, LevelText(" + 2")},
        // Running back down, one level per sweep; no gain, so no count in the text.
        {1, 1.0f, 0.0f, LevelText()},
        {1, 0.5f, 0.0f, LevelText()},
        {0, 1.0f, 0.0f, LevelText()},
        {0, 0.5f, 0.4f, LevelText()},
        {0, 0.4f, 0.4f, LevelText()},
    };
    for (std::size_t frame = 0; frame < std::size(frames); ++frame) {
        // Index 6 is the seventh frame. Selecting a part a second time deselects it, and doing so
        // before the step makes this frame the first to run down.
        if (frame == 6) {
            popup->SetSelectedPart(racer, big);
            popup->SetSelectedPart(racer, small);
        }
        Step();
        const auto& f = frames[frame];
        EXPECT_EQ(popup->tempLevelIncrease, f.temp) << "frame " << frame + 1;
        EXPECT_FLOAT_EQ(popup->levelIncreaseFill->fillPercent, f.increase) << "frame " << frame + 1;
        EXPECT_FLOAT_EQ(popup->levelFill->fillPercent, f.base) << "frame " << frame + 1;
        EXPECT_EQ(popup->levelIncreaseText->text(), f.text) << "frame " << frame + 1;
    }

    target->SetLevel(10); // at its maximum the base bar is full and nothing is added
    popup->ChangeState(State::Level, true);
    Step();
    EXPECT_FLOAT_EQ(popup->levelFill->fillPercent, 1.0f);
    EXPECT_FLOAT_EQ(popup->levelIncreaseFill->fillPercent, 0.0f);
}

TEST_F(PartsPopupLevelPanes, LevelUpWithNothingChosenShowsTheHintAtTheButton) {
    // The popup is not handed this controller, so the hint has to reach it by the popup's own
    // lookup.
    auto* tips = Engine::GameObject::Create("tips")->AddComponent<UIToolTipController>();
    popup->OnTapLevelUp();
    EXPECT_EQ(popup->currentState, State::Level);
    EXPECT_EQ(tips->textOrigin, L("!!PARTS_LEVELUP_PROMPT"));
    EXPECT_EQ(tips->currentConfig, popup->levelToolTipConfig) << "placed by the popup's own tool-tip settings";

    // Emptied so that a hint shown by the second tap would be noticed.
    tips->textOrigin.clear();
    popup->SetSelectedPart(racer, small);
    popup->OnTapLevelUp();
    EXPECT_EQ(popup->currentState, State::LevelUpConfirm);
    EXPECT_TRUE(tips->textOrigin.empty()) << "with a choice the confirmation opens instead";
}

TEST_F(PartsPopupLevelPanes, PricesAndConfirmationTilesFollowTheSelection) {
    popup->SetSelectedPart(racer, big);
    // 290 XP reach level 3: the rest of level 1, the 40 past level 3's threshold, level 2's total.
    const std::string cost = std::to_string(60 * 2 + 40 * 4 + 100 * 3);
    EXPECT_NE(PriceOf(popup->levelUpCostButton).find(cost), std::string::npos) << PriceOf(popup->levelUpCostButton);
    // The confirmation's price is already right while the level pane is still open, before the tap
    // that leads there.
    EXPECT_NE(PriceOf(popup->levelUpConfirmCostButton).find(cost), std::string::npos);

    popup->OnTapLevelUp();
    // Cancelling keeps the selection, so the second visit must show big and the newly added small,
    // in the order they were chosen. Tiles left from the first visit would list big twice.
    popup->OnTapLevelUpCancel();
    popup->SetSelectedPart(racer, small);
    popup->OnTapLevelUp();
    ASSERT_EQ(popup->currentState, State::LevelUpConfirm);
    std::vector<std::string> uids;
    for (const auto& tile : popup->confirmLevelUpTiles) {
        ASSERT_TRUE(tile);
        auto* script = tile->GetComponent<PartsTileScript>();
        EXPECT_EQ(script->TileLayout(), Layout::Inventory_Consume);
        uids.push_back(script->UniqueID());
    }
    EXPECT_EQ(uids, (std::vector<std::string>{"big", "small"})) << "the tiles of the first visit are gone";
    EXPECT_EQ(popup->levelUpConfirmCurrLevelText->text(), L("!!LVL") + " 1");
    // Adding small raises the total from 290 to 340 XP, still short of the 450 needed for level 4,
    // so the new level stays 3.
    EXPECT_EQ(popup->levelUpConfirmNewLevelText->text(), "3");
}

TEST_F(PartsPopupLevelPanes, TheUpgradedPartIsShownOnlyOnceTheLevelUpAnimationEnds) {
    // Enough soft currency for the level-up, so the confirmation is not held up by its price.
    Hold("SoftCurrency", 10000);
    ASSERT_TRUE(popup->LevelUpTween);
    popup->SetSelectedPart(racer, big);
    popup->OnTapLevelUp();
    popup->OnTapLevelUpConfirm();
    // Both numbers are set by the confirming tap, before any answer has arrived.
    EXPECT_EQ(popup->oldLevelPresentationText->text(), "1");
    EXPECT_EQ(popup->newLevelPresentationText->text(), "3");
    ASSERT_TRUE(pending);
    // Takes the place of the player data a real answer would update, so it comes before the reply
    // is delivered.
    target->SetLevel(3);
    auto done = std::move(pending);
    done(true);
    EXPECT_EQ(popup->currentState, State::LevelUpConfirm) << "the animation plays first";
    // Ending the tween by hand runs its completion at once, and that is what returns the popup to
    // the level pane.
    popup->LevelUpTween->End();
    EXPECT_EQ(popup->currentState, State::Level);
    EXPECT_EQ(popup->currentPartTile->weaponItem, target);
}

} // namespace
} // namespace RosterTest
