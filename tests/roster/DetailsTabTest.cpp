// The superstar details tab on the sample curve: the rows and their gains at the chosen target,
// the trainer-skill rows, the panel's states, the count-up after a level-up and a refused one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "LevelUpFixture.h"
#include "city/crafting/CraftingRecipeTile.h"
#include "content/audio/OrvSoundPlayer.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "roster/details/RosterSuperstarDetailStatTileController.h"
#include "roster/details/RosterSuperstarDetailsController.h"
#include "roster/details/RosterSuperstarDetailsLayout.h"
#include "roster/levelup/LevelUpRequest.h"
#include "session/tiles/ItemTileScript.h"
#include "support/ItemTileTemplate.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIScreen.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using Tab = RosterSuperstarDetailsController;
using Tile = RosterSuperstarDetailStatTileController;

class DetailsTabTest : public RosterTest::LevelUpFixture {
protected:
    void SetUp() override {
        LevelUpFixture::SetUp();
        savedCurrency = MiscParams::CharacterLevelUpCurrency();
        MiscParams::SetCharacterLevelUpCurrency("SoftCurrency");
        TableRows::Reload(TrainerDataManager::Instance(), "[]");
        // The sample row with power 100 to 1100 and health 50 to 500 over its ten levels.
        LoadCharacters(R"([{"ID": "R", "a0": "1", "a7": "10", "e8": "G", "g1": "s1", "e5": "2", "e2": "100",
                            "e3": "1100", "b0": "50", "b1": "500", "b4": "10", "b5": "90"}])");
        Fresh();
        LevelUpRequest::ResetPresentations();
        LevelUpRequest::sender = [this](const std::string& id, const XPItemDictionary& items,
                                        std::function<void(bool)> done) {
            sentId = id;
            sent = items;
            reply = std::move(done);
            ++sends;
        };
        // Balances the server moves have lines of their own; these tests follow the level-up.
        journeyToken = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.rfind("balance changed ", 0) != 0) {
                journey.push_back(line);
            }
        });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        LevelUpRequest::sender = nullptr;
        LevelUpRequest::ResetPresentations();
        TableRows::Reload(TrainerDataManager::Instance(), "[]");
        MiscParams::SetCharacterLevelUpCurrency(savedCurrency);
        LevelUpFixture::TearDown();
    }
    // A new tab: one that showed a superstar of the group would count the next one up.
    void Fresh() {
        Engine::GameObject* host = Engine::GameObject::Create("host");
        tab = RosterSuperstarDetailsLayout::Build(host->transform());
        tab->gameObject()->SetActive(true);
    }
    void Show(const std::shared_ptr<CharacterItem>& character) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Tab::INFO_WRESTLER, character);
        tab->Populate(info);
    }
    Tile* Row(Tab::StatType type) const { return tab->StatTile(type); }
    static std::string Value(const Tile* tile) { return tile->value->text(); }
    static std::string Gain(const Tile* tile) {
        return tile->updateValue->gameObject()->activeSelf() ? tile->updateValue->text() : std::string();
    }
    static std::string Signed(int gain) { return gain >= 1 ? "+" + std::to_string(gain) : std::string(); }

    Tab* tab = nullptr;
    std::string savedCurrency;
    std::string sentId;
    XPItemDictionary sent;
    std::function<void(bool)> reply;
    int sends = 0;
    std::vector<std::string> journey;
    Engine::SubscriptionToken journeyToken = 0;
};

} // namespace

// The page is drawn over the hub's stat rows, skill and flyouts: any see-through backdrop lets
// their labels show faintly between the page's own.
TEST_F(DetailsTabTest, ThePageHidesTheHubBeneathIt) {
    const auto* backdrop = tab->GetComponent<Engine::Image>();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->color().a * backdrop->tintColor().a, 1.0f);
    EXPECT_TRUE(backdrop->raycastTarget) << "taps meant for the page must not reach the hub";
}

// Every frame the page fills the area its host gives it, whatever moved or sized it.
TEST_F(DetailsTabTest, ThePageFillsItsAreaEveryFrame) {
    auto* rect = Engine::AsRectTransform(tab->transform());
    ASSERT_NE(rect, nullptr);
    rect->SetSizeDelta({-200, -300});
    rect->SetLocalPosition({50, 40, 0});
    world.StepSeconds(0.05f);
    EXPECT_EQ(rect->anchorMin().x, 0.0f);
    EXPECT_EQ(rect->anchorMin().y, 0.0f);
    EXPECT_EQ(rect->anchorMax().x, 1.0f);
    EXPECT_EQ(rect->anchorMax().y, 1.0f);
    EXPECT_EQ(rect->sizeDelta().x, 0.0f);
    EXPECT_EQ(rect->sizeDelta().y, 0.0f);
    EXPECT_EQ(rect->localPosition().x, 0.0f);
    EXPECT_EQ(rect->localPosition().y, 0.0f);
}

TEST_F(DetailsTabTest, TheRowsShowTheGainsOfTheChosenTarget) {
    // Level 2 with 120 XP; XP items are worth 25: level 3 is 180 XP away, 4 is 480, 6 is 1380.
    const struct {
        int items;
        int target;
    } cases[] = {{0, 3}, {8, 3}, {20, 4}, {56, 6}, {1000, 10}};
    for (const auto& c : cases) {
        HoldXpItems(c.items);
        const auto racer = Owned(2, 120);
        Fresh();
        Show(racer);
        ASSERT_EQ(tab->panel.levelUpState, LevelUpState::Available);
        EXPECT_EQ(tab->panel.setTargetLevel, c.target) << c.items << " items";
        // The gains are what a racer really at the target level has over this one, cut.
        const auto atTarget = Owned(c.target, 0);
        atTarget->SetLevel(c.target);
        const Tab::Stats now = Tab::StatsOf(*racer);
        const Tab::Stats there = Tab::StatsOf(*atTarget);
        for (int i = 0; i < Tab::kStatCount; ++i) {
            const Tile* tile = Row(Tab::StatType(i));
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(Value(tile), std::to_string(int(now[std::size_t(i)]))) << "row " << i;
            EXPECT_EQ(Gain(tile), Signed(int(there[std::size_t(i)] - now[std::size_t(i)])))
                << "row " << i << " at " << c.target;
        }
        EXPECT_EQ(Gain(Row(Tab::StatType::Level)), "+" + std::to_string(c.target - 2));
        // The superstar itself is left as it was.
        EXPECT_EQ(racer->Level, 2);
        EXPECT_EQ(racer->Xp, 120);
    }
}

// A row's icon is the gem of its stat from the shared art: where there is none (the front end
// has no shared art) the row draws no icon rather than a blank square.
TEST_F(DetailsTabTest, ARowDrawsItsIconOnlyWithAPicture) {
    const auto racer = Owned(2, 120);
    Show(racer);
    for (int i = 0; i < Tab::kStatCount; ++i) {
        EXPECT_FALSE(Row(Tab::StatType(i))->icon->enabled()) << "row " << i << " without shared art";
    }
    auto* holder = Engine::GameObject::Create("SharedSprites")->AddComponent<SharedSpritesHolder>();
    for (int i = 0; i < 8; ++i) {
        holder->GemSpritesIcon.push_back(Engine::Sprite::Create("GemIcon" + std::to_string(i), {4, 4}));
    }
    Fresh();
    Show(racer);
    const Engine::Image* red = Row(Tab::StatType::GemRed)->icon.Get();
    EXPECT_TRUE(red->enabled() && red->sprite() && red->sprite()->name == "GemIcon1") << "the red gem's icon";
    for (int i = 0; i < Tab::kStatCount; ++i) {
        const Engine::Image* icon = Row(Tab::StatType(i))->icon.Get();
        EXPECT_EQ(icon->enabled(), icon->sprite() != nullptr) << "row " << i;
    }
    Engine::Object::DestroyImmediate(holder->gameObject());
}

TEST_F(DetailsTabTest, PlusMinusAndMaxMoveTheTargetWithinItsRangeAndTheCostsFollow) {
    HoldXpItems(0);
    Hold("SoftCurrency", 1000);
    Show(Owned(2, 120));
    LevelUpPanel& panel = tab->panel;
    EXPECT_EQ(panel.setTargetLevel, 3);
    EXPECT_FALSE(panel.MinusButton->interactable()) << "at the lowest target";
    tab->OnClickXPSliderMinus();
    EXPECT_EQ(panel.setTargetLevel, 3);
    tab->OnClickXPSliderPlus();
    EXPECT_EQ(panel.setTargetLevel, 4);
    EXPECT_EQ(panel.xpCost, 480);
    EXPECT_EQ(panel.levelUpCost, 240);
    EXPECT_EQ(Gain(Row(Tab::StatType::Level)), "+2");
    tab->OnClickMax();
    EXPECT_EQ(panel.setTargetLevel, 10);
    EXPECT_FALSE(panel.PlusButton->interactable());
    EXPECT_FALSE(panel.MaxButton->interactable());
    EXPECT_TRUE(panel.MinusButton->interactable());
    // 4380 XP is 176 items of 25 XP; the coins are held, the items not.
    EXPECT_EQ(panel.CostTexts().size(), 2u);
    EXPECT_NE(panel.CostTexts()[1].find("176"), std::string::npos) << panel.CostTexts()[1];
    // A refresh on focus keeps the chosen target.
    tab->OnFocus();
    EXPECT_EQ(panel.setTargetLevel, 10);
}

TEST_F(DetailsTabTest, TheRowsMaximumAndTheLevelCapShowTheirMessagesAndNoButtons) {
    Show(Owned(10, 4500));
    LevelUpPanel* panel = &tab->panel;
    EXPECT_EQ(panel->levelUpState, LevelUpState::MaxLevelReached);
    EXPECT_TRUE(panel->levelMaxObj->activeSelf());
    EXPECT_FALSE(panel->cantLevelMessage->activeSelf());
    EXPECT_FALSE(panel->CostBlock->activeSelf());
    EXPECT_FALSE(panel->ButtonBlock->activeSelf());
    EXPECT_EQ(Gain(Row(Tab::StatType::Level)), "");

    MiscParams::SetGantrekLevelGraceProgressionCap(4);
    Fresh();
    panel = &tab->panel;
    Show(Owned(4, 600));
    EXPECT_EQ(panel->levelUpState, LevelUpState::LevelCapReached);
    EXPECT_TRUE(panel->cantLevelMessage->activeSelf());
    EXPECT_FALSE(panel->levelMaxObj->activeSelf());
    EXPECT_EQ(panel->cantLevelText->text(), OrvCore::OrvLocalization::Get("!!LEVEL_CAP_REACHED"));
    EXPECT_FALSE(panel->LevelUpButton->interactable());
    EXPECT_EQ(panel->setTargetLevel, 4);
    for (int i = 0; i < Tab::kStatCount; ++i) {
        EXPECT_EQ(Gain(Row(Tab::StatType(i))), "") << "no gain at the cap, row " << i;
    }
    // Nothing goes out from either state.
    tab->OnClickLevelUp();
    EXPECT_EQ(sends, 0);
}

TEST_F(DetailsTabTest, TrainerSkillsFollowTheRegularRowsPercentSkillsRounded) {
    const auto racer = Owned(2, 120);
    const int power = racer->GetPower();
    // "Pct" at every power (0.53 x 100 in single precision is just under 53); "Abs" ends at the
    // racer's power, so the target has none of it; "Ai" is for the other side.
    TableRows::Reload(TrainerDataManager::Instance(),
                      R"([{"ID": "Pct", "a": "G", "b": 0, "e": "Power_Perc", "g": 0.53},
                          {"ID": "Abs", "a": "G", "b": 0, "c": )" +
                          std::to_string(power) + R"(, "d": "User", "e": "Power_Abs", "g": 2.7},
                          {"ID": "Ai", "a": "G", "b": 0, "d": "AI", "e": "Power_Perc", "g": 0.3}])");
    HoldXpItems(0);
    Show(racer);
    ASSERT_GT(tab->StatsAtTarget()[0], float(power)) << "the target has more power";
    ASSERT_EQ(tab->currBuffs.size(), 2u) << "the other side's skill is left out";
    std::vector<std::string> shown;
    for (int j = 0; j < 2; ++j) {
        const Tile* tile = tab->GetTrainerStatTile(j);
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->gameObject()->activeSelf());
        EXPECT_EQ(Gain(tile), "") << "neither skill gains at the target";
        EXPECT_TRUE(tile->onInfoClick()) << "a trainer skill row has its tool tip";
        EXPECT_TRUE(tile->InfoButton()->activeSelf());
        shown.push_back(Value(tile));
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "53%"}));
    EXPECT_FALSE(Row(Tab::StatType::Level)->InfoButton()->activeSelf()) << "stat rows have no info action";

    // Another superstar without skills hides the skill rows.
    TableRows::Reload(TrainerDataManager::Instance(), "[]");
    auto other = Owned(3, 300);
    other->SSGroupID = "H";
    Show(other);
    EXPECT_FALSE(tab->GetTrainerStatTile(0)->gameObject()->activeSelf());
    EXPECT_FALSE(tab->GetTrainerStatTile(1)->gameObject()->activeSelf());
}

TEST_F(DetailsTabTest, ALevelUpSendsTheItemsThenTheRowsCountUpFromTheOldValues) {
    // 8 items of 25 XP pay level 3 (180 XP); the coins are held.
    HoldXpItems(8);
    Hold("SoftCurrency", 90);
    const auto racer = Owned(2, 120);
    Show(racer);
    ASSERT_EQ(tab->panel.setTargetLevel, 3);
    tab->OnClickLevelUp();
    ASSERT_EQ(sends, 1);
    EXPECT_EQ(sentId, "R");
    EXPECT_EQ(sent, (XPItemDictionary{{"XP_Gantrek_1", 8}})) << "items, not XP points";
    EXPECT_FALSE(tab->panel.LevelUpButton->interactable());
    EXPECT_FALSE(tab->panel.PlusButton->interactable());

    const int powerBefore = racer->GetPower();
    racer->Level = 3;
    racer->Xp = 320;
    const int powerAfter = racer->GetPower();
    ASSERT_GT(powerAfter, powerBefore);
    reply(true);
    ASSERT_FALSE(journey.empty());
    EXPECT_EQ(journey[0], "character levelup R level 2->3 xp 120->320 power " + std::to_string(powerBefore) + "->" +
                              std::to_string(powerAfter) + " cost XP_Gantrek_1:8");
    // The count-up starts from the values before the level-up.
    EXPECT_TRUE(tab->isAnimating);
    EXPECT_EQ(tab->panel.levelUpState, LevelUpState::HideSlider);
    EXPECT_FALSE(tab->panel.LevelUpButton->interactable());
    EXPECT_EQ(Value(Row(Tab::StatType::Talent)), std::to_string(powerBefore));
    EXPECT_EQ(Gain(Row(Tab::StatType::Talent)), "+" + std::to_string(powerAfter - powerBefore));
    world.StepSeconds(0.1f);
    EXPECT_EQ(Value(Row(Tab::StatType::Level)), "2") << "the level row waits its turn";

    OrvCore::OrvSoundPlayer::ResetCounts();
    world.StepSeconds(5.0f);
    EXPECT_FALSE(tab->isAnimating);
    EXPECT_FALSE(tab->IsStatsAnimationRunning());
    EXPECT_EQ(std::count(OrvCore::OrvSoundPlayer::heardClips().begin(),
                         OrvCore::OrvSoundPlayer::heardClips().end(), tab->arrowSound->name),
              1)
        << "the count-up ends on its sound, once";
    EXPECT_EQ(Value(Row(Tab::StatType::Talent)), std::to_string(powerAfter));
    EXPECT_EQ(Value(Row(Tab::StatType::Level)), "3");
    EXPECT_EQ(tab->panel.levelUpState, LevelUpState::Available);
    // The reply resets the target: the lowest is now level 4.
    EXPECT_EQ(tab->panel.targets.minTargetLevel, 4);
    EXPECT_EQ(tab->panel.setTargetLevel, 4);
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_EQ(journey, (std::vector<std::string>{journey[0], "presentation start levelup",
                                                 "presentation end levelup"}));
}

TEST_F(DetailsTabTest, ARefusedLevelUpChangesNothingShownAndTellsNothing) {
    HoldXpItems(8);
    Hold("SoftCurrency", 90);
    const auto racer = Owned(2, 120);
    Show(racer);
    tab->OnClickLevelUp();
    ASSERT_EQ(sends, 1);
    reply(false);
    world.StepSeconds(2.0f);
    EXPECT_FALSE(tab->isAnimating);
    EXPECT_EQ(Value(Row(Tab::StatType::Level)), "2");
    EXPECT_EQ(racer->Level, 2);
    EXPECT_TRUE(journey.empty());
    EXPECT_FALSE(InputLock::IsLocked());
    // The buttons stay off until the next refresh (the next focus).
    EXPECT_FALSE(tab->panel.LevelUpButton->interactable());
    tab->OnFocus();
    EXPECT_TRUE(tab->panel.LevelUpButton->interactable());
}

TEST_F(DetailsTabTest, ShortOfItemsOrCoinsNothingIsSent) {
    const struct {
        int items;
        int coins;
    } cases[] = {{7, 1000}, {8, 89}};
    for (const auto& c : cases) {
        HoldXpItems(c.items);
        Hold("SoftCurrency", c.coins);
        Fresh();
        Show(Owned(2, 120));
        tab->OnClickLevelUp();
        EXPECT_EQ(sends, 0) << c.items << " items, " << c.coins << " coins";
    }
}

TEST_F(DetailsTabTest, TheSameSuperstarAgainDoesNothingAnotherFormOfItsGroupCountsUp) {
    HoldXpItems(0);
    const auto racer = Owned(2, 120);
    Show(racer);
    tab->OnClickXPSliderPlus();
    ASSERT_EQ(tab->panel.setTargetLevel, 4);
    Show(racer);
    EXPECT_EQ(tab->panel.setTargetLevel, 4) << "handed the same superstar, the tab keeps what it shows";
    EXPECT_FALSE(tab->isAnimating);
    // A new form of the same group (as after a promotion) counts the rows up; no level-up was
    // made, so no presentation is told.
    Show(Owned(3, 300));
    EXPECT_TRUE(tab->isAnimating);
    world.StepSeconds(5.0f);
    EXPECT_FALSE(tab->isAnimating);
    EXPECT_EQ(Value(Row(Tab::StatType::Level)), "3");
    EXPECT_TRUE(journey.empty());
}

TEST_F(DetailsTabTest, ACountUpBetweenEqualValuesShowsTheEndAtOnceAndReportsAfterItsDuration) {
    Show(Owned(2, 120));
    Tile* tile = Row(Tab::StatType::Talent);
    ASSERT_NE(tile, nullptr);
    int done = 0;
    tile->AnimateOriginalValue(nullptr, "", 7, 7, false, nullptr, 0.6f, [&done] { ++done; });
    EXPECT_EQ(Value(tile), "7");
    EXPECT_EQ(Gain(tile), "");
    world.StepSeconds(0.3f);
    EXPECT_EQ(done, 0);
    world.StepSeconds(0.5f);
    EXPECT_EQ(done, 1);
    // Upwards it ends on the end value with no gain left.
    tile->AnimateOriginalValue(nullptr, "", 10, 40, true, nullptr, 0.6f, [&done] { ++done; });
    EXPECT_EQ(Value(tile), "10%");
    EXPECT_EQ(Gain(tile), "+30%");
    world.StepSeconds(1.0f);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Value(tile), "40%");
    EXPECT_EQ(Gain(tile), "");
}

TEST_F(DetailsTabTest, ACappedLevelUpCurrencyStopsTheLevelUpOnlyBelowTheCostAStoredMinusOneIsNoCap) {
    MiscParams::SetCharacterLevelUpCurrency("SoftCurrency_Oil");
    const struct {
        int capacity; // -1: none stored
        int sends;
    } cases[] = {{-1, 1}, {200, 1}, {90, 1}, {50, 0}};
    for (const auto& c : cases) {
        std::unordered_map<std::string, int> inventory{{"SoftCurrency_Oil", 1000}, {"XP_Gantrek_1", 8}};
        if (c.capacity >= 0) {
            inventory[std::string("SoftCurrency_Oil") + QFResourceData::CAPACITY_SUFFIX] = c.capacity;
        }
        player->SaveData.ResourceData.SetCurrencyInventory(inventory);
        sends = 0;
        Fresh();
        Show(Owned(2, 120));
        ASSERT_EQ(tab->panel.levelUpCost, 90);
        tab->OnClickLevelUp();
        EXPECT_EQ(sends, c.sends) << "capacity " << c.capacity;
    }
}

// A level-up reports against this superstar: its own stats snapshot and the coins it costs are
// taken as it goes out, whatever an earlier upgrade of another superstar left; a granted one
// refreshes the marketing power figures, a refused one not.
TEST_F(DetailsTabTest, ALevelUpReportsAgainstThisSuperstarsOwnSnapshotAndCost) {
    RosterTest::StaleSnapshotAnalytics report(world, "R");
    for (const bool granted : {false, true}) {
        report.Stale();
        HoldXpItems(8);
        Hold("SoftCurrency", 90);
        Fresh();
        Show(Owned(2, 120));
        tab->OnClickLevelUp();
        ASSERT_TRUE(reply);
        ASSERT_TRUE(report.analytics->StatsSnapshot().has_value());
        EXPECT_EQ(*report.analytics->StatsSnapshot(), RosterTest::StaleSnapshotAnalytics::OwnStats());
        EXPECT_EQ(report.analytics->mCharacterUpgradeCost, 90) << "level 3 costs 180 XP at half a coin each";
        const long before = report.PowerReports();
        reply(granted);
        EXPECT_EQ(report.PowerReports() - before, granted ? 1 : 0) << granted;
        world.StepSeconds(5.0f);
    }
}

// Each cost tile names what it prices with an item tile at its attach point, with no number on
// it: the level-up currency, then the XP item. Its requirement check mark never shows, even with
// plenty held.
TEST_F(DetailsTabTest, TheCostTilesNameTheirItemsAndShowNoCheckMark) {
    Testing::ItemTileTemplate itemTiles;
    HoldXpItems(1000);
    Hold("SoftCurrency", 100000);
    Show(Owned(2, 120));
    LevelUpPanel& panel = tab->panel;
    EXPECT_EQ(panel.CostItemIds(), (std::vector<std::string>{"SoftCurrency", "XP_Gantrek_1"}));
    ASSERT_EQ(panel.costTiles.size(), 2u);
    ASSERT_EQ(panel.costItemTiles.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto* material = panel.costTiles[i]->GetComponent<CraftingMaterialTile>();
        ASSERT_NE(material, nullptr);
        ASSERT_TRUE(material->ReqCheck);
        EXPECT_FALSE(material->ReqCheck->activeSelf()) << "tile " << i;
        const ItemTileScript* item = panel.costItemTiles[i].Get();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->transform()->parent(), material->ItemAttachPoint.Get());
        EXPECT_EQ(item->itemNumberOrientation, ItemNumberOrientation::None);
    }
    // Another level-up currency is named at the next fill, on the same two tiles.
    MiscParams::SetCharacterLevelUpCurrency("HardCurrency");
    tab->OnFocus();
    EXPECT_EQ(panel.CostItemIds(), (std::vector<std::string>{"HardCurrency", "XP_Gantrek_1"}));
    EXPECT_EQ(panel.costTiles.size(), 2u);
}
