// The part tile and its shard meter: level text, meter and badges by layout and by what the
// player owns, taps by layout, the promotion-pane marks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/GradientEffects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "roster/PartsFixture.h"
#include "roster/parts/PartsPopupController.h"
#include "roster/parts/PartsTileScript.h"
#include "roster/parts/PartsTileTemplate.h"
#include "support/TableRows.h"
#include "ui/tweens/UITweener.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace RosterTest {
namespace {

using Layout = PartsTileScript::PartsTileLayout;

// Records what the tiles ask of the popup.
class RecordingPopup : public PartsPopupController {
public:
    // The featured flag alone tells the two requests apart: "details" for the featured tile and
    // "equip" for the others.
    void EquipSelectedPart(const std::shared_ptr<CharacterItem>&, const std::shared_ptr<WeaponItem>& part,
                           bool isFeatured) override {
        calls.push_back(std::string(isFeatured ? "details " : "equip ") + part->UniqueID);
    }
    // One flag serves whatever part is passed, and each call flips it. That is enough to play the
    // popup's part in a toggle, as long as a test selects a single part at a time.
    void SetSelectedPart(const std::shared_ptr<CharacterItem>&, const std::shared_ptr<WeaponItem>& part) override {
        calls.push_back("select " + part->UniqueID);
        selected = !selected;
    }
    // The tile asks this to decide on its selection mark, so the answer has to follow the calls to
    // SetSelectedPart.
    bool IsSelectedForConsume(const WeaponItem&) const override { return selected; }
    void SetSelectedEvoPart(const std::shared_ptr<CharacterItem>&, const std::shared_ptr<WeaponItem>& part) override {
        calls.push_back("evo " + part->UniqueID);
    }
    void ShowNestedWeaponItem_Level(const std::shared_ptr<WeaponItem>& part) override {
        calls.push_back("nested level " + part->UniqueID);
    }
    void ShowNestedWeaponItem_Promote(const std::shared_ptr<WeaponItem>& part) override {
        calls.push_back("nested promote " + part->UniqueID);
    }
    std::vector<std::string> calls;
    bool selected = false;
};

// Each test gets one tile built from the template and a popup that records calls. Most tests
// populate the same tile several times, which also checks that nothing of the previous part or
// layout stays behind.
class PartTiles : public PartsFixture {
protected:
    void SetUp() override {
        PartsFixture::SetUp();
        tile = PartsTileTemplate::Create(nullptr);
        ASSERT_NE(tile, nullptr);
        // The popup is made but not given to the tile. Tests that expect calls connect it
        // themselves, and the one about a missing popup relies on it being unconnected.
        popup = Engine::GameObject::Create("popup")->AddComponent<RecordingPopup>();
    }
    // A missing object counts as hidden. The object's own flag is read, so a hidden parent makes
    // no difference.
    static bool Shown(const Engine::Ref<Engine::GameObject>& go) { return go && go->activeSelf(); }
    static bool Shown(const Engine::Ref<PartUpgradeMeter>& meter) { return meter && meter->gameObject()->activeSelf(); }
    float Fill() const { return tile->upgradeMeter->Meter->fillPercent; }
    // True only if every graphic under the tile, hidden ones included, has the grey material. One
    // graphic with another material makes it false, so the negative checks prove less than the
    // positive ones.
    bool Desaturated() const {
        for (auto* graphic : tile->gameObject()->GetComponentsInChildren<Engine::Graphic>(true)) {
            if (graphic->material != tile->desaturateMaterial) {
                return false;
            }
        }
        return true;
    }

    PartsTileScript* tile = nullptr;
    RecordingPopup* popup = nullptr;
};

TEST_F(PartTiles, LevelTextAndMeterFollowThePartAndLayout) {
    // The prefix is looked up and not written out, so the expectations hold whatever text the key
    // gives.
    const std::string lvl = OrvCore::OrvLocalization::Get("!!LVL");
    auto two = Own("X2", 4, "two");
    // The part is at level 4 and the text must end in 2, so a tile that printed the level would be
    // caught.
    tile->Populate(racer, two, WeaponType::Exhaust, Layout::Inventory);
    EXPECT_EQ(tile->levelText->text(), lvl + "2") << "the tier, not the level";
    EXPECT_TRUE(Shown(tile->upgradeMeter));
    EXPECT_FALSE(Desaturated());

    tile->Populate(racer, Own("X1", 1, "one"), WeaponType::Exhaust, Layout::Inventory);
    EXPECT_TRUE(tile->rarityBG->gameObject()->activeSelf()) << "X1 has an overlay";

    tile->Populate(racer, two, WeaponType::Exhaust, Layout::Inventory_UpgradePopup);
    EXPECT_FALSE(Shown(tile->upgradeMeter));

    // Nothing is worn in the exhaust slot, so this call yields the stock part.
    tile->Populate(racer, racer->GetEquippedWeapon(int(WeaponType::Exhaust), true), WeaponType::Exhaust,
                   Layout::Inventory_Featured);
    EXPECT_EQ(tile->levelText->text(), lvl + "--") << "a stock part has no tier: dashes stand for it";
    EXPECT_FALSE(Shown(tile->upgradeMeter));
    EXPECT_FALSE(tile->IsEquipped()) << "a stock part never counts as held";
    EXPECT_FALSE(Shown(tile->equippedBadge));

    // An unowned tile is filled from a table row, as there is no item yet. The weapon type is not
    // passed either, and the check below shows that it is taken from the row.
    tile->PopulateUnowned(racer, WeaponDataManager::Instance().GetData("X2", true));
    EXPECT_EQ(tile->levelText->text(), "");
    EXPECT_FALSE(Shown(tile->upgradeMeter));
    EXPECT_FALSE(tile->rarityBG->gameObject()->activeSelf());
    EXPECT_TRUE(Desaturated()) << "inactive graphics included";
    EXPECT_EQ(tile->Weapon_Type(), WeaponType::Exhaust);
    EXPECT_FALSE(tile->IsEquipped());
    // The popup is connected just before the tap, so that the empty call list shows the tile
    // ignoring the tap and not a missing popup.
    tile->partsPopupController.Reset(popup);
    tile->OnTapTile();
    EXPECT_TRUE(popup->calls.empty()) << "an unowned tile ignores taps";

    // The same tile shows an owned part again and has to give the graphics their normal material
    // back.
    tile->Populate(racer, two, WeaponType::Exhaust, Layout::Inventory);
    EXPECT_FALSE(Desaturated());
}

TEST_F(PartTiles, AHubTileOfAHeldPartShowsTheStackBadgeOnlyForABetterFreePart) {
    // The held part is X1 at level 3 in each case. A free part counts as better by tier first,
    // which is why X2 at level 1 wins, and within a tier by level: 5 wins, while 3 and 2 do not.
    // Parts of another family or held by another racer do not count at all.
    const struct {
        const char* what;
        const char* freeRow;
        float freeLevel;
        bool heldByAnother;
        bool badge;
    } cases[] = {
        {"higher tier", "X2", 1, false, true},
        {"same tier, higher level", "X1", 5, false, true},
        {"same tier and level", "X1", 3, false, false},
        {"lower level", "X1", 2, false, false},
        {"another family", "E1", 9, false, false},
        {"held by another racer", "X2", 1, true, false},
    };
    for (const auto& c : cases) {
        // Parts, worn slots and the second racer are cleared on each round, or a free part from an
        // earlier case could raise the badge in a later one. The racer is removed only if a case
        // added one, which matters as soon as a row follows the last.
        player->SaveData.ResourceData.Weapons.clear();
        racer->WeaponSet.clear();
        if (player->SaveData.ResourceData.Characters.size() > 1) {
            player->SaveData.ResourceData.Characters.pop_back();
        }
        auto held = Equip("X1", 3, "held");
        auto other = Own(c.freeRow, c.freeLevel, "free");
        if (c.heldByAnother) {
            auto second = CharacterItem::Create();
            // Putting the part into the second racer's slot is what stops it from being free,
            // though the player still owns it.
            second->UpdateEquippedWeapon(other, int(WeaponType::Exhaust));
            player->SaveData.ResourceData.Characters.push_back(second);
        }
        tile->Populate(racer, held, WeaponType::Exhaust, Layout::RosterHub);
        EXPECT_TRUE(tile->IsEquipped()) << c.what;
        EXPECT_EQ(Shown(tile->stackBadge), c.badge) << c.what;
        EXPECT_EQ(Shown(tile->stackBadgeEffect), c.badge) << c.what;
        EXPECT_FALSE(Shown(tile->suggestedBadge)) << c.what;
        EXPECT_FALSE(Shown(tile->equippedBadge)) << c.what << ": the hub's tiles show no equipped badge";
        // Changes the layout without populating again, so the badge that was just shown has to be
        // switched off by the layout change itself.
        tile->UpdateLayout(Layout::Inventory_Featured);
        EXPECT_FALSE(Shown(tile->stackBadge)) << c.what << ": only the hub shows the stack badge";
    }
}

TEST_F(PartTiles, AHubTileOfAStockPartShowsTheStackBadgeForAnyFreePartOfItsType) {
    auto stock = racer->GetEquippedWeapon(int(WeaponType::Exhaust), true);
    ASSERT_TRUE(stock && stock->IsStockWeapon);
    // A high level on purpose: the engine part is kept out by its type, not by being too weak.
    Own("E1", 9, "engine");
    tile->Populate(racer, stock, WeaponType::Exhaust, Layout::RosterHub);
    EXPECT_FALSE(Shown(tile->stackBadge)) << "a free engine part is no exhaust part";
    Own("X1", 1, "weak");
    // The player's parts have changed since the last call, so the tile is populated again. Against
    // a stock part no strength is compared, and level 1 is enough for the badge.
    tile->Populate(racer, stock, WeaponType::Exhaust, Layout::RosterHub);
    EXPECT_TRUE(Shown(tile->stackBadge));
    EXPECT_TRUE(Shown(tile->stackBadgeEffect));
    tile->UpdateLayout(Layout::Inventory_Equip);
    EXPECT_FALSE(Shown(tile->stackBadge)) << "the equip inventory hides the badges";
}

TEST_F(PartTiles, TheEquippedBadgeShowsOnTheFeaturedLayoutsOnly) {
    auto held = Equip("X1", 3, "held");
    for (Layout layout : {Layout::Inventory_Featured, Layout::Inventory_Evo_Featured, Layout::Inventory,
                          Layout::Inventory_Equip, Layout::RosterHub, Layout::Inventory_Consume}) {
        // One tile goes through all the layouts, with the two featured ones first, so the later
        // layouts must actively hide the badge that those left on.
        tile->Populate(racer, held, WeaponType::Exhaust, layout);
        const bool featured = layout == Layout::Inventory_Featured || layout == Layout::Inventory_Evo_Featured;
        EXPECT_EQ(Shown(tile->equippedBadge), featured) << int(layout);
        EXPECT_EQ(Shown(tile->upgradeTier), layout == Layout::Inventory_Evo_Featured) << int(layout);
    }
}

TEST_F(PartTiles, TapsGoToThePopupByLayout) {
    auto held = Equip("X1", 3, "held");
    auto free = Own("X2", 1, "free");
    tile->partsPopupController.Reset(popup);

    tile->Populate(racer, held, WeaponType::Exhaust, Layout::Inventory_Equip);
    EXPECT_TRUE(Shown(tile->selectedGroup));
    EXPECT_EQ(tile->gameObject()->name, "X1");
    // The popup is connected, so the missing call is the tile's own decision: equipping what is
    // already held would change nothing.
    tile->OnTapTile();
    EXPECT_TRUE(popup->calls.empty()) << "the held part ignores taps";

    tile->Populate(racer, free, WeaponType::Exhaust, Layout::Inventory_Equip);
    EXPECT_FALSE(Shown(tile->selectedGroup));
    tile->OnTapTile();
    tile->Populate(racer, held, WeaponType::Exhaust, Layout::Inventory_Featured);
    tile->OnTapTile();
    tile->Populate(racer, free, WeaponType::Exhaust, Layout::Inventory);
    EXPECT_FALSE(Shown(tile->selectedGroup));
    // The tile asks the popup to select the part and then reads the selection back. The recorder
    // flips its flag on each call, so the first tap puts the mark on and the second takes it off.
    tile->OnTapTile();
    EXPECT_TRUE(Shown(tile->selectedGroup)) << "the mark follows the selection";
    tile->OnTapTile();
    EXPECT_FALSE(Shown(tile->selectedGroup));
    // These layouts add nothing to the call list, which is compared as a whole below: one equip,
    // one details and two selects, in the order of the taps.
    for (Layout quiet : {Layout::Default, Layout::Inventory_Consume, Layout::Inventory_UpgradePopup,
                         Layout::Inventory_Evo_Featured}) {
        tile->Populate(racer, free, WeaponType::Exhaust, quiet);
        tile->OnTapTile();
    }
    EXPECT_EQ(popup->calls, (std::vector<std::string>{"equip free", "details held", "select free", "select free"}));
}

TEST_F(PartTiles, TheTilesTextsAreInsideItsButton) {
    // A tap on the level text (or anything else on the tile) reaches the tile's own call.
    auto free = Own("X2", 1, "free");
    tile->partsPopupController.Reset(popup);
    tile->Populate(racer, free, WeaponType::Exhaust, Layout::Inventory_Equip);
    // Searches upwards from the text, so the result shows which button a tap on the text would
    // reach.
    Engine::Button* button = tile->levelText->GetComponentInParent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gameObject(), tile->gameObject());
    // Goes through the button's event and not through OnTapTile, so the link between the two is
    // tested as well.
    button->onClick.Invoke();
    EXPECT_EQ(popup->calls, (std::vector<std::string>{"equip free"}));
}

TEST_F(PartTiles, ATileWithoutAPopupLogsItsErrorAndDoesNothing) {
    auto free = Own("X2", 1, "free");
    const struct {
        Layout layout;
        const char* error;
    } cases[] = {
        {Layout::Inventory_Featured, "PartsTileScript: No PartsPopupController to equip!"},
        {Layout::Inventory_Equip, "PartsTileScript: No PartsPopupController to equip!"},
        {Layout::Inventory, "PartsTileScript: No PartsPopupController to inventory!"},
        {Layout::Inventory_Evo, "PartsTileScript: No PartsPopupController to evo!"},
    };
    for (const auto& c : cases) {
        // A new capture for each case. The first two cases expect the same message, and with a
        // shared capture the second could pass on the error logged by the first.
        Engine::LogCapture log;
        tile->Populate(racer, free, WeaponType::Exhaust, c.layout);
        tile->OnTapTile();
        EXPECT_TRUE(log.Contains(c.error)) << int(c.layout);
    }
    EXPECT_TRUE(popup->calls.empty());
}

TEST_F(PartTiles, PromotionPaneCopiesAreMarkedAgainstThePartToPromote) {
    auto target = Own("X1", 10, "target");
    // The target is X1 at level 10, its maximum. A copy below its maximum is offered levelling
    // first. A maxed copy of the same tier is marked as selected, and one of another tier in the
    // same line is offered promotion. A part from another line gets no mark, yet its tap still
    // goes to the popup.
    const struct {
        const char* what;
        const char* row;
        float level;
        bool levelButton, promoteButton, selected;
        const char* tap;
    } cases[] = {
        {"below its maximum", "X1", 4, true, false, false, "nested level copy"},
        {"maxed, same tier", "X1", 10, false, false, true, "evo copy"},
        {"maxed, another tier", "X2", 10, false, true, false, "nested promote copy"},
        {"another line", "XSoft", 10, false, false, false, "evo copy"},
    };
    for (const auto& c : cases) {
        // Promotion-pane tiles are made anew each time.
        PartsTileScript* copyTile = PartsTileTemplate::Create(nullptr);
        copyTile->partsPopupController.Reset(popup);
        popup->calls.clear();
        // The copy is made directly and not added to the player's parts, so the marks have to come
        // from the copy and the target alone.
        auto copy = std::make_shared<WeaponItem>(c.row, c.level, 0, false);
        copy->UniqueID = "copy";
        copyTile->Populate(racer, copy, WeaponType::Exhaust, Layout::Inventory_Evo);
        // Compares the tile's own part with the target, so the tile must be populated before this
        // call.
        copyTile->DetectEvoConsumeState(*target);
        EXPECT_EQ(copyTile->buttonLevel->activeSelf(), c.levelButton) << c.what;
        EXPECT_EQ(copyTile->buttonPromote->activeSelf(), c.promoteButton) << c.what;
        EXPECT_EQ(copyTile->selectedGroup->activeSelf(), c.selected) << c.what;
        copyTile->OnTapTile();
        EXPECT_EQ(popup->calls, std::vector<std::string>{c.tap}) << c.what;
    }
}

TEST_F(PartTiles, TheMeterFillsFromShardsAndPlaysReadyOrMaxed) {
    // The fill is owned / cost held between 0 and 1: 2 / 5 gives 0.4, 9 / 4 is cut to 1 and -3 / 5
    // raised to 0, while the label shows the numbers as they are. A cost of 0 counts as full and
    // ready. A maxed part is full whatever it has, and is not ready, so 1 of 5 gives 1 and not
    // 0.2.
    const struct {
        int cost, owned;
        bool maxed;
        float fill;
        const char* label;
        bool ready;
    } cases[] = {
        {5, 2, false, 0.4f, "2/5", false},
        {5, 5, false, 1.0f, "5/5", true},
        {4, 9, false, 1.0f, "9/4", true},
        {0, 0, false, 1.0f, "0/0", true},
        {5, -3, false, 0.0f, "-3/5", false},
        {5, 1, true, 1.0f, nullptr, false},
    };
    // One meter is used for all cases, so each call also has to turn off the animations and labels
    // that the previous case turned on.
    PartUpgradeMeter* meter = tile->upgradeMeter.Get();
    for (const auto& c : cases) {
        meter->Populate(c.cost, c.owned, c.maxed);
        EXPECT_FLOAT_EQ(meter->Meter->fillPercent, c.fill) << c.cost << "/" << c.owned;
        EXPECT_EQ(meter->MaxedLabel->activeSelf(), c.maxed);
        EXPECT_EQ(meter->CostLabel->gameObject()->activeSelf(), !c.maxed);
        EXPECT_EQ(meter->UpArrow->activeSelf(), !c.maxed);
        // The maxed case has no label to compare, because its cost label is hidden.
        if (c.label) {
            EXPECT_EQ(meter->CostLabel->text(), c.label);
        }
        EXPECT_EQ(meter->ReadyTween->enabled(), c.ready) << c.cost << "/" << c.owned;
        EXPECT_EQ(meter->MaxedTween->enabled(), c.maxed);
    }
    // Checked after the loop and so for the last case, which is maxed. Reordering the cases would
    // change what this line tests.
    EXPECT_EQ(meter->fillGradient->color2(), meter->fillGradientmaxColor);
}

TEST_F(PartTiles, TheMeterReadsTheRowsPromotionCost) {
    // Two shards against a promotion cost of 5 in the row of X1 give 2 / 5 = 0.4.
    Hold("Shard_X", 2);
    tile->Populate(racer, Own("X1", 1, "one"), WeaponType::Exhaust, Layout::Inventory);
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
    EXPECT_EQ(tile->upgradeMeter->CostLabel->text(), "2/5");

    // Promoted with soft currency alone: no shard to collect, so the meter is full and ready.
    tile->Populate(racer, Own("XSoft", 1, "soft"), WeaponType::Exhaust, Layout::Inventory);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FALSE(tile->upgradeMeter->MaxedLabel->activeSelf());
    // A full bar has two meanings, and the animation and label tell them apart: this part is ready
    // to promote, while the next one is at the end of its line.
    EXPECT_TRUE(tile->upgradeMeter->ReadyTween->enabled());

    tile->Populate(racer, Own("XLast", 1, "last"), WeaponType::Exhaust, Layout::Inventory);
    EXPECT_TRUE(tile->upgradeMeter->MaxedLabel->activeSelf()) << "a row that cannot be promoted is maxed";
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

TEST_F(PartTiles, StatRowAddsThePartsBaseBoostOnlyWhenFeatured) {
    TableRows::Reload(BoostDataManager::Instance(),
                      R"([{"ID": "Plus20", "Type": "ConditionLimited", "BoostResultValue1": "20"}])");
    TableRows::Reload(WeaponDataManager::Instance(), R"([
        {"ID": "Boosted", "a5": "Red", "fam1": "Exhaust", "a7": "10", "c0": "Plus20"},
        {"ID": "Bare", "a5": "Red", "fam1": "Exhaust", "a7": "10"}])");
    CharacterStatsData stat;
    // Kept in a named variable because Populate takes a pointer into it, which has to stay valid
    // during the call.
    const auto statRow = Engine::Json::Parse(R"({"ID": "Speed", "DisplayName": "!!SPEED", "MaxValue": 200})");
    stat.Populate(&statRow.as_object());
    stat.CurrentValue = 100;
    auto* row = Engine::GameObject::Create("stat")->AddComponent<PartsStatElementScript>();
    // The row is made without a template, so each image and text it writes to has to be supplied
    // by hand.
    row->statFill.Reset(Engine::GameObject::Create("fill")->AddComponent<Engine::Image>());
    row->statIncreaseFill.Reset(Engine::GameObject::Create("increase")->AddComponent<Engine::Image>());
    row->statNameText.Reset(Engine::GameObject::Create("name")->AddComponent<Engine::Text>());
    row->statIncreaseAmtText.Reset(Engine::GameObject::Create("amount")->AddComponent<Engine::Text>());
    // The current value 100 of at most 200 fills half the bar. The boost of 20 takes the second
    // bar to (100 + 20) / 200 = 0.6. The featured part without a boost shows no increase but still
    // has the bright colours, so the colour depends on being featured and not on the increase.
    const struct {
        const char* part;
        bool featured;
        std::string amount;
        float increase;
        bool coloured;
    } cases[] = {
        {"Boosted", true, "+20", 0.6f, true},
        {"Boosted", false, "", 0.0f, false}, // only the featured part's row shows an increase
        {"Bare", true, "", 0.0f, true},
    };
    for (const auto& c : cases) {
        // The same row is used for each case, so the amount and fill left by the boosted part must
        // be cleared by the next call.
        row->Populate(nullptr, stat, std::make_shared<WeaponItem>(c.part, 1, 0, false), c.featured);
        const std::string what = std::string(c.part) + (c.featured ? " featured" : "");
        EXPECT_FLOAT_EQ(row->statFill->fillAmount(), 0.5f) << what;
        EXPECT_FLOAT_EQ(row->statIncreaseFill->fillAmount(), c.increase) << what;
        EXPECT_EQ(row->statIncreaseAmtText->text(), c.amount) << what;
        EXPECT_EQ(row->statFill->color(), c.coloured ? row->baseColor : row->greyColor) << what;
        EXPECT_EQ(row->statIncreaseFill->color(), c.coloured ? row->increaseColor : row->greyColor) << what;
        EXPECT_EQ(row->statNameText->text(), OrvCore::OrvLocalization::Get("!!SPEED"));
    }
}

} // namespace
} // namespace RosterTest
