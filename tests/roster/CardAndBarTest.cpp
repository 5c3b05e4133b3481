// The portrait card's modes, status rules, shard readiness and tap routing; the sort and filter
// bar's filter presses; the new-skin marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/hud/BattleHudWidgets.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "gear/parts/WeaponType.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "roster/RosterLayouts.h"
#include "roster/inventory/RosterSortBar.h"
#include "roster/skins/NewSkinsStackManager.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "support/TableRows.h"
#include "ui/widgets/RarityStarTileScript.h"

namespace {

using M = WrestlerTileMode;
using S = WrestlerDisplayStatus;
using D = WrestlerSortDisplayType;

// Supplies a portrait card on top of sample character, look and group tables, with a player holder
// whose save data the tests fill. A test sets the card's TileMode, calls Populate with a fresh
// CharacterItem and reads status, groups and texts from the card. Static hooks answer for the
// roster hub and its sort. Further down, FilterBar records what a sort bar reports for each press,
// and SkinMarks checks new-skin marks against the settings store.
class Card : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        // Looks with portraits, so that a card has a texture to load.
        TableRows::Reload(SkinVisualDataManager::Instance(),
                          R"([{"a0": "Look_1", "a4": "kit", "a6": "Portrait_G"}, {"a0": "Look_2", "a4": "van", "a6": "Portrait_H"}])");
        // Each group points to its look through d1, and through it to a portrait. Only G has a
        // name key.
        TableRows::Reload(SSGroupDataManager::Instance(),
                          R"([{"ID": "G", "a0": "!!NAME_G", "d1": "Look_1"}, {"ID": "H", "d1": "Look_2"}])");
        // G_1 has rarity 2 and H_1 rarity 1. Both use shard currency S at a cost of 5, the number
        // the readiness tests count towards.
        LoadCharacters(R"([{"ID": "G_1", "a0": "2", "e8": "G", "f1": "S", "f2": "5", "b0": "10", "b1": "30"},
                           {"ID": "H_1", "a0": "1", "e8": "H", "f1": "S", "f2": "5"}])");
        auto* root = Engine::GameObject::Create("Managers");
        holder = root->AddComponent<PlayerInfoScript>();
        // Made by hand because tests write to it, for instance to its tracker of new characters.
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        card = RosterLayouts::BuildCard()->GetComponent<WrestlerTileScript>();
        card->gameObject()->SetActive(true);
    }
    // The hooks are static, and some tests set lambdas that capture local variables by reference;
    // left in place, they would refer to variables that no longer exist.
    void TearDown() override {
        WrestlerTileScript::RosterHubOnTop = nullptr;
        WrestlerTileScript::RosterHubLosingFocus = nullptr;
        WrestlerTileScript::RosterInDefenceSelect = nullptr;
        WrestlerTileScript::RosterPrimarySort = nullptr;
        CharacterTables::TearDown();
    }
    // Each call makes a new item, so two calls with the same id give the same character in two
    // different objects. The portrait test depends on that.
    std::shared_ptr<CharacterItem> Of(const char* id) {
        auto c = CharacterItem::Create();
        c->Populate(std::string(id), 0);
        return c;
    }
    void Own(const std::shared_ptr<CharacterItem>& c) { holder->SaveData.ResourceData.Characters.push_back(c); }
    // Replaces the currency inventory with a single entry of n shards of S.
    void Shards(int n) { holder->SaveData.ResourceData.SetCurrencyInventory({{"S", n}}); }
    // A card without a name text reads as an empty name.
    std::string Name() const { return card->val_Name ? card->val_Name->text() : std::string(); }

    PlayerInfoScript* holder = nullptr;
    WrestlerTileScript* card = nullptr;
};

} // namespace

TEST_F(Card, ModesDecideSortLabelStatusAndShards) {
    // The racer is the same in each case, so the differences in label, status, shard group and
    // name come from the mode alone.
    const struct {
        M mode;
        D sort;
        S status;
        bool shards;
        bool named;
    } cases[] = {
        {M::RosterInventory, D::Talent, S::Normal, false, true},
        {M::RosterInventoryNewSS, D::Talent, S::Normal, false, true},
        {M::RosterInventoryGreyedout, D::None, S::Greyedout, false, true},
        {M::GetInLoot, D::None, S::Greyedout, false, true},
        {M::RosterInventorySecret, D::None, S::Empty, true, false},
        {M::OffensiveSS, D::Class, S::Normal, true, true},
        {M::MapPortrait, D::None, S::Normal, true, true},
        {M::TrainerSelect, D::Talent, S::Normal, true, true},
        {M::WeaponAssign, D::Talent, S::Normal, false, true},
        {M::None, D::Talent, S::Normal, true, false},
    };
    for (const auto& c : cases) {
        // The mode is set before Populate, which works out the card's look from it.
        card->TileMode = c.mode;
        card->Populate(Of("G_1"), false);
        EXPECT_EQ(card->SortDisplayType(), c.sort) << int(c.mode);
        EXPECT_EQ(card->WrestlerStatus(), c.status) << int(c.mode);
        EXPECT_EQ(card->ShardGroup->activeSelf(), c.shards) << int(c.mode);
        EXPECT_EQ(!Name().empty(), c.named) << int(c.mode);
    }
    // No character: an empty card with its shard group.
    card->TileMode = M::RosterInventory;
    card->Populate(nullptr, false);
    EXPECT_EQ(card->WrestlerStatus(), S::Empty);
    EXPECT_EQ(card->SortDisplayType(), D::None);
    EXPECT_FALSE(card->RarityGroup->activeSelf());
}

TEST_F(Card, TheRosterSortPicksTheLabel) {
    // Rarity and Alphabetical have no label of their own, so the card shows Talent for them.
    const struct {
        SortTypeEnum sort;
        D shown;
    } cases[] = {{SortTypeEnum::Rarity, D::Talent},    {SortTypeEnum::Level, D::Level},
                 {SortTypeEnum::GemFocus, D::Class},   {SortTypeEnum::Era, D::Eras},
                 {SortTypeEnum::CollectionID, D::CollectionID}, {SortTypeEnum::Skin, D::Skin},
                 {SortTypeEnum::Alphabetical, D::Talent}};
    for (const auto& c : cases) {
        // The sort is copied into the lambda, so the hook does not depend on the loop variable.
        WrestlerTileScript::RosterPrimarySort = [s = c.sort] { return s; };
        card->TileMode = M::RosterInventory;
        card->Populate(Of("G_1"), false);
        EXPECT_EQ(card->SortDisplayType(), c.shown) << int(c.sort);
        EXPECT_TRUE(WrestlerTileScript::IsMatchSortType(c.sort));
        // Also asks about a sort that is not the current one, so an IsMatchSortType that returned
        // true for everything would fail.
        EXPECT_FALSE(WrestlerTileScript::IsMatchSortType(c.sort == SortTypeEnum::Talent ? SortTypeEnum::Level
                                                                                        : SortTypeEnum::Talent));
    }
    // Without the inventory tab no sort matches, not even the Talent the cards fall back to.
    WrestlerTileScript::RosterPrimarySort = [] { return std::optional<SortTypeEnum>(); };
    EXPECT_FALSE(WrestlerTileScript::IsMatchSortType(SortTypeEnum::Talent));
}

TEST_F(Card, TheTierFramesAndGlowsStayHidden) {
    for (auto* list : {&card->TierFrames, &card->TierGlows}) {
        // Two parts per list, so hiding only the first one would be noticed.
        for (int i = 0; i < 2; ++i) {
            list->emplace_back(Engine::GameObject::Create("Tier", card->transform()));
        }
    }
    card->ShowTierFrame(Of("G_1").get());
    for (const auto* list : {&card->TierFrames, &card->TierGlows}) {
        for (const auto& part : *list) {
            EXPECT_FALSE(part->activeSelf());
        }
    }
}

TEST_F(Card, StatusRulesAndTheLockThatIgnoresTheFightCard) {
    card->TileMode = M::RosterInventory;
    auto racer = Of("G_1");
    racer->InFightCard = true;
    // An injured racer of the Fight Card, unlocked, shows its injury.
    card->Populate(racer, false);
    EXPECT_EQ(card->WrestlerStatus(), S::InFightCardOrFactionFeud);
    // The test has not set the racer's HP yet, so the injury check runs only if this racer counts
    // as injured.
    if (racer->CalculateIsInjured()) {
        card->SetLockStatus(false);
        EXPECT_EQ(card->WrestlerStatus(), S::Injured);
    }
    // HP at the full value of stat 0 rules out injury and healing, so the statuses below come from
    // the Fight Card rule alone. The assertion stops the test if that does not hold.
    racer->SetCurrentHPBase(racer->GetStat(0));
    ASSERT_FALSE(racer->CalculateIsInjured());
    card->Populate(racer, false);
    EXPECT_EQ(card->WrestlerStatus(), S::InFightCardOrFactionFeud);
    // Unlocked, a racer neither injured nor healing keeps the status; the next frame's rules no
    // longer read the Fight Card.
    card->SetLockStatus(false);
    EXPECT_EQ(card->WrestlerStatus(), S::InFightCardOrFactionFeud);
    EXPECT_FALSE(card->IsLocked());
    // Works the status out again without a new fill. SetLockStatus(false) made it pass over the
    // Fight Card, and that lasts until the next Populate.
    card->UpdateWrestlerStatus();
    EXPECT_EQ(card->WrestlerStatus(), S::Normal);
    // A new fill reads it again; the defence pick shows everyone as available.
    card->Populate(racer, false);
    EXPECT_EQ(card->WrestlerStatus(), S::InFightCardOrFactionFeud);
    // Set after a fill that reads the Fight Card again, so the change to Normal is due to the
    // defence pick and not to the earlier unlock.
    WrestlerTileScript::RosterInDefenceSelect = [] { return true; };
    card->UpdateWrestlerStatus();
    EXPECT_EQ(card->WrestlerStatus(), S::Normal);
    // Locking swaps two groups: the lock appears and the stats go.
    card->SetLockStatus(true);
    EXPECT_TRUE(card->LockedGroup->activeSelf());
    EXPECT_FALSE(card->StatsGroup->activeSelf());
}

TEST_F(Card, ShardReadinessOfOwnedAndNotOwnedForms) {
    // Not owned, in the ready-to-activate mode: ready once the shards reach the unlock cost.
    card->TileMode = M::RosterInventoryNewSS;
    // One short of the cost: 4 of 5 fills the bar to 0.8 and nothing is ready.
    Shards(4);
    card->Populate(Of("H_1"), false);
    EXPECT_FALSE(card->PromoteReady());
    EXPECT_FALSE(card->UnlockReadyGroup->activeSelf());
    EXPECT_FLOAT_EQ(card->img_ShardBarFill->fillAmount(), 0.8f);
    // Exactly the cost is enough. The card has to be filled again to take in the new count.
    Shards(5);
    card->Populate(Of("H_1"), false);
    EXPECT_TRUE(card->PromoteReady());
    EXPECT_TRUE(card->UnlockReadyGroup->activeSelf());
    // A form that is not owned is unlocked, not promoted, so only the unlock mark may show.
    EXPECT_FALSE(card->PromoteReadyGroup->activeSelf());
    // Not owned in another mode: nothing is ready.
    card->TileMode = M::RosterInventoryGreyedout;
    // The five shards are still there, so it is the mode that keeps the card from being ready.
    card->Populate(Of("H_1"), false);
    EXPECT_FALSE(card->PromoteReady());
}

TEST_F(Card, ANewGroupShowsTheNewMarkInsteadOfTheBubble) {
    card->TileMode = M::RosterInventory;
    // The tracker is keyed by group, G, not by the form G_1 that the card shows.
    holder->SaveData.PlayerData->NewCharacterTracker.SetNew("G");
    card->Populate(Of("G_1"), false);
    EXPECT_TRUE(card->newStack->activeSelf());
    EXPECT_FALSE(card->stackCount->gameObject()->activeSelf());
    holder->SaveData.PlayerData->SetCharacterNotNewStatus("G");
    // Refreshes the mark and the bubble by itself; the card need not be filled again.
    card->UpdateStackCount();
    EXPECT_FALSE(card->newStack->activeSelf());
    EXPECT_TRUE(card->stackCount->gameObject()->activeSelf());
}

TEST_F(Card, TapsRouteByModeAndTellTheHubBeforeLeavingIt) {
    int calls = 0, hubTold = 0;
    WrestlerTileScript::RosterHubOnTop = [] { return true; };
    WrestlerTileScript::RosterHubLosingFocus = [&hubTold] { ++hubTold; };
    card->OnClickCallback = [&calls](WrestlerTileScript*) { ++calls; };
    // The two counts are independent: a loot card calls back without telling the hub, and MoveMain
    // tells the hub without calling back. A card without a character does neither.
    const struct {
        M mode;
        bool withCharacter;
        int calls;
        int hubTold;
    } cases[] = {
        {M::RosterInventory, true, 1, 1},
        {M::GetInLoot, true, 1, 0}, // a loot card stays on the hub
        {M::RosterInventorySecret, true, 1, 1},
        {M::Default, true, 0, 0},
        {M::None, true, 0, 0},
        {M::RosterInventory, false, 0, 0},
        {M::MoveMain, true, 0, 1},
    };
    for (const auto& c : cases) {
        calls = hubTold = 0;
        card->TileMode = c.mode;
        card->Populate(c.withCharacter ? Of("G_1") : nullptr, false);
        // Set again after each fill, so the count does not depend on whether Populate keeps an
        // earlier callback.
        card->OnClickCallback = [&calls](WrestlerTileScript*) { ++calls; };
        card->OnClickPortrait();
        EXPECT_EQ(calls, c.calls) << int(c.mode);
        EXPECT_EQ(hubTold, c.hubTold) << int(c.mode);
    }
}

TEST_F(Card, APortraitIsLoadedOnlyForAnotherCharacter) {
    card->TileMode = M::RosterInventory;
    auto racer = Of("G_1");
    card->Populate(racer, false);
    const int first = card->portraitLoads;
    // The same item again: the portrait is kept and the load count stays.
    card->Populate(racer, false);
    EXPECT_EQ(card->portraitLoads, first);
    // A new item with the same id still loads, so it is the item and not its id that decides.
    card->Populate(Of("G_1"), false);
    EXPECT_EQ(card->portraitLoads, first + 1);
}

TEST_F(Card, ThePortraitIsDrawnOnlyWithAPicture) {
    Engine::Image* portrait = card->WrestlerPortrait.Get();
    EXPECT_FALSE(portrait->enabled()) << "a card with no racer yet";
    card->TileMode = M::RosterInventory;
    card->Populate(Of("G_1"), false);
    // The load may not have finished, so both outcomes are accepted; what must not happen is an
    // enabled image without a sprite.
    EXPECT_TRUE(!portrait->enabled() || portrait->activeSprite()) << "a named racer whose portrait may still load";
    card->TileMode = M::RosterInventorySecret;
    card->Populate(Of("H_1"), false);
    // The silhouette has no such allowance: it must be there right after the fill.
    EXPECT_TRUE(portrait->enabled() && portrait->activeSprite()) << "a secret racer's silhouette";
}

TEST(CardStatics, TiersAndCountries) {
    // Sprite number and index follow different limits. Tier_7 has sprite 7 but index 0 and no
    // name, while Tier_3 has index 2, one less than its number.
    EXPECT_EQ(WrestlerTileScript::GetTierSpriteNumber("Tier_7"), 7);
    EXPECT_EQ(WrestlerTileScript::GetTierIndex("Tier_7"), 0);
    EXPECT_EQ(WrestlerTileScript::GetLocalizedTierName("Tier_7", false), "");
    EXPECT_EQ(WrestlerTileScript::GetTierIndex("Tier_3"), 2);
    // Tier_11 and an empty name both give sprite 1.
    EXPECT_EQ(WrestlerTileScript::GetTierSpriteNumber("Tier_11"), 1);
    EXPECT_EQ(WrestlerTileScript::GetTierSpriteNumber(""), 1);
    // The key is built from the country at the end of the path, in upper case. The abbreviated
    // form adds _ABBR, except for the UK, which keeps the plain key; a path without a country
    // gives an empty key.
    EXPECT_EQ(WrestlerTileScript::CountryKey("UI/ErasAndStables/Country_France", true), "!!GROUP_COUNTRY_FRANCE_ABBR");
    EXPECT_EQ(WrestlerTileScript::CountryKey("UI/ErasAndStables/Country_UK", true), "!!GROUP_COUNTRY_UK");
    EXPECT_EQ(WrestlerTileScript::CountryKey("UI/Elsewhere", false), "");
}

// --- the sort and filter bar ------------------------------------------------------------------------

namespace {

// Records what the bar reports: the number of calls and the last sort and filters. The callback is
// attached before the row is built, so the press of ALL made while building already counts as the
// first call.
class FilterBar : public ::testing::Test {
protected:
    void SetUp() override {
        bar = Engine::GameObject::Create("Bar")->AddComponent<RosterSortBar>();
        bar->OnActionSortFilterChanged = [this](SortTypeEnum sort, const std::vector<std::string>& filters) {
            ++calls;
            lastSort = sort;
            last = filters;
        };
        bar->PopulateFilterBar();
    }
    // The index of a show's button.
    static int Show(int n) { return n + 1; }
    Engine::Testing::World world;
    RosterSortBar* bar = nullptr;
    int calls = 0;
    // Starts at a value that is neither of the two sorts the bar cycles through, so a report that
    // never came cannot pass for one.
    SortTypeEnum lastSort = SortTypeEnum::Count;
    std::vector<std::string> last;
};

} // namespace

TEST_F(FilterBar, PressesSwitchShowsAndNeverLeaveNone) {
    EXPECT_EQ(calls, 1) << "building the row presses ALL";
    EXPECT_TRUE(bar->AllActive());
    const std::string s0 = RosterSortBar::filterOrder[0], s1 = RosterSortBar::filterOrder[1];
    // The steps form one sequence: each starts from the state the one before left, so they cannot
    // be reordered. With only s0 on, pressing the second show gives {s0, s1}, and pressing the
    // first again leaves {s1}.
    const struct {
        const char* what;
        int press;
        std::vector<std::string> active; // empty: all
        bool told;
    } steps[] = {
        {"ALL while all are active", 0, {}, false},
        {"a show while all are active keeps only it", Show(0), {s0}, true},
        {"another show joins", Show(1), {s0, s1}, true},
        {"a show again leaves", Show(0), {s1}, true},
        {"the last show leaving brings all back", Show(1), {}, true},
        {"a show while all again", Show(1), {s1}, true},
        {"ALL restores all", 0, {}, true},
    };
    for (const auto& step : steps) {
        // Compares with the count before the press, since the bar has already reported once while
        // it was built.
        const int before = calls;
        bar->OnClickFilterButton(step.press);
        EXPECT_EQ(calls - before, step.told ? 1 : 0) << step.what;
        // An empty list in the table stands for all shows on, which is asked through AllActive and
        // not compared with currentFilters.
        if (step.active.empty()) {
            EXPECT_TRUE(bar->AllActive()) << step.what;
        } else {
            EXPECT_EQ(bar->currentFilters, step.active) << step.what;
        }
    }
    // The index is beyond the row's buttons and has to be ignored.
    bar->OnClickFilterButton(99);
    EXPECT_TRUE(bar->AllActive()) << "a press outside the row changes nothing";
}

TEST_F(FilterBar, SortCyclesRarityAndNameAndLabelsDropTheShowPrefix) {
    bar->UpdateSortButton();
    EXPECT_EQ(bar->currentSort, SortTypeEnum::Rarity);
    // The button alternates between two sorts, so two presses lead back to Rarity.
    bar->OnClickSort();
    EXPECT_EQ(lastSort, SortTypeEnum::Alphabetical);
    bar->OnClickSort();
    EXPECT_EQ(lastSort, SortTypeEnum::Rarity);
    // The Show_ prefix goes and the remaining underscores become spaces; a label without the
    // prefix stays as it is.
    EXPECT_EQ(RosterSortBar::ButtonLabel("Show_Harbour_Sprint"), "Harbour Sprint");
    EXPECT_EQ(RosterSortBar::ButtonLabel("ALL"), "ALL");
}

// The bar's shows are the show categories of the sample category table, in its order, and every
// racer of the sample character table is in one of them: with every show on, the inventory
// keeps only racers of a show, so a racer in none would never be listed.
TEST(FilterBarData, TheShowsAreTheSampleShowCategoriesAndEveryRacerIsInOne) {
    // Reads the sample table from the source tree, so this test checks the real sample data and
    // not rows made up here.
    const auto sample = [](const char* file) {
        std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/data/blueprints/" + file);
        std::stringstream text;
        text << in.rdbuf();
        return Engine::Json::Parse(text.str());
    };
    const Engine::Json::Value categories = sample("db_CharacterCategories.json");
    const Engine::Json::Value characters = sample("db_Character.json");
    std::vector<std::string> shows;
    for (const auto& row : categories.as_array()) {
        const auto& category = row.as_object();
        // A category without LinkCategory, or with another kind, is passed over and does not fail
        // the test.
        const auto* kind = category.if_contains("LinkCategory");
        if (kind && kind->as_string() == "Show") {
            shows.emplace_back(category.at("ID").as_string());
        }
    }
    // The order is compared too, because the bar's buttons follow filterOrder.
    EXPECT_EQ(shows,
              std::vector<std::string>(RosterSortBar::filterOrder.begin(), RosterSortBar::filterOrder.end()));

    int racers = 0;
    for (const auto& row : characters.as_array()) {
        const auto& character = row.as_object();
        bool inAShow = false;
        // A racer without a cat field keeps inAShow false and is reported below by its id.
        if (const auto* cat = character.if_contains("cat")) {
            for (const auto& entry : cat->as_array()) {
                // One entry may hold several ids separated by commas. Each is compared whole, so a
                // show is found wherever it stands in the entry.
                std::stringstream ids{std::string(entry.as_string())};
                for (std::string id; std::getline(ids, id, ',');) {
                    inAShow = inAShow || std::find(shows.begin(), shows.end(), id) != shows.end();
                }
            }
        }
        EXPECT_TRUE(inAShow) << std::string(character.at("ID").as_string()) << " is in no show";
        ++racers;
    }
    // An empty or much shortened character table would pass the loop unchecked; this makes it
    // fail.
    EXPECT_GE(racers, 12);
}

// --- new-skin marks -----------------------------------------------------------------------------------

namespace {

// The marks live in the settings store, which outlasts a manager, so the key is deleted both
// before and after each test. The skin table holds one skin, Skin_G of group G, which gives the
// presentation query a group to match.
class SkinMarks : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        Engine::SettingsStore::DeleteKey(NewSkinsStackManager::NEW_SKINS_KEY);
        TableRows::Reload(SkinDataManager::Instance(),
                          R"([{"SkinID": "Skin_G", "SSGroupID": "G", "SkinVisualsID": "Look_2"}])");
    }
    void TearDown() override {
        Engine::SettingsStore::DeleteKey(NewSkinsStackManager::NEW_SKINS_KEY);
        TableRows::Reload(SkinDataManager::Instance(), "[]");
    }
    // Makes another manager that loads what is stored at that moment, as a restart would. Managers
    // made earlier are left alone.
    NewSkinsStackManager* Fresh() {
        auto* m = Engine::GameObject::Create("Marks")->AddComponent<NewSkinsStackManager>();
        m->Load();
        return m;
    }
};

} // namespace

TEST_F(SkinMarks, MarksLiveThroughPresentationAndRemovalAndTellCountFirst) {
    NewSkinsStackManager* marks = Fresh();
    // Both listeners write into one list, so the comparison checks their order as well as their
    // values.
    std::vector<std::string> heard;
    marks->SubscribeToNewSkinCountChanged([&](int n) { heard.push_back("count " + std::to_string(n)); });
    marks->SubscribeToChanged("Skin_G", [&](SkinStackType t) { heard.push_back("skin " + std::to_string(int(t))); });
    marks->Add("Skin_G");
    EXPECT_EQ(heard, (std::vector<std::string>{"count 1", "skin 1"}));
    // The stored value true means that the unlock presentation is still to be played.
    EXPECT_EQ(Engine::SettingsStore::GetString(NewSkinsStackManager::NEW_SKINS_KEY), R"({"Skin_G":true})")
        << "stored before the listeners hear";
    EXPECT_EQ(marks->GetSkinIDsForUnlockPresentation("G"), (std::vector<std::string>{"Skin_G"}));
    EXPECT_TRUE(marks->GetSkinIDsForUnlockPresentation("H").empty());
    // Playing the presentation changes only that flag: the skin still counts as New but is no
    // longer offered for presentation.
    marks->SetUnlockPresentationPlayed("Skin_G");
    EXPECT_EQ(marks->GetStackType("Skin_G"), SkinStackType::New);
    EXPECT_TRUE(marks->GetSkinIDsForUnlockPresentation("").empty());
    heard.clear();
    // Adding a mark that exists neither notifies anyone nor makes the presentation due again.
    marks->Add("Skin_G");
    EXPECT_TRUE(heard.empty()) << "a mark played already is not set back";
    marks->Remove("Skin_G");
    // The count has already dropped when the listeners hear of it, and the skin's listener gets
    // the type it has without the mark, here Locked.
    EXPECT_EQ(heard, (std::vector<std::string>{"count 0", "skin 2"}));
    EXPECT_EQ(marks->GetStackType("Skin_G"), SkinStackType::Locked) << "not owned";
    // An empty id is not stored, and removing an id that has no mark is harmless; the count stays
    // 0.
    marks->Add("");
    marks->Remove("Unmarked");
    EXPECT_EQ(marks->GetNewSkinCount(), 0);
}

TEST_F(SkinMarks, StoredMarksSurviveAndGarbageMeansNone) {
    NewSkinsStackManager* first = Fresh();
    first->Add("Skin_G");
    first->Add("Skin_Other");
    first->SetUnlockPresentationPlayed("Skin_Other");
    // The new manager sees both marks in the order they were added, with false for the one already
    // presented.
    EXPECT_EQ(Fresh()->newSkins, (std::vector<std::pair<std::string, bool>>{{"Skin_G", true}, {"Skin_Other", false}}));
    // Four ways to be unreadable: no JSON at all, an array in place of an object, a value that is
    // not a boolean, and an object cut off in the middle.
    for (const char* garbage : {"not json", "[1,2]", R"({"Skin_G": 1})", "{"}) {
        Engine::SettingsStore::SetString(NewSkinsStackManager::NEW_SKINS_KEY, garbage);
        // Created anew for each case and before the manager loads, so each kind of garbage has to
        // produce its own log entry.
        Engine::LogCapture log;
        EXPECT_EQ(Fresh()->GetNewSkinCount(), 0) << garbage;
        EXPECT_TRUE(log.Contains("orv_skin_stack")) << garbage;
    }
}

TEST_F(Card, ACardOfACharacterWithoutARowIsADataErrorAndStaysUsable) {
    Engine::LogCapture log;
    // Created without Populate and given only an id, so the item has no table row behind it.
    auto rowless = CharacterItem::Create();
    rowless->ID = "Character_Gone";
    card->TileMode = M::RosterInventory;
    card->Populate(rowless, false);
    EXPECT_TRUE(log.Contains("DATA ERROR: db_Character has no row Character_Gone"));
    // With no row to take a name from, the card falls back to the id.
    EXPECT_EQ(Name(), "Character_Gone");
    // Nothing is checked after these calls: the point is that an update and a tap get through
    // without the row.
    card->Update();
    card->OnClickPortrait();
}

// A racer whose row gives no shard cost (one still to come) shows no "0 / 0" and an empty bar;
// a racer with a cost keeps its count.
TEST_F(Card, ARacerWithoutAShardCostShowsAFullBarBesideItsReadyMark) {
    // Both can still be promoted (their top rarity is above their own).
    LoadCharacters(R"([{"ID": "H_1", "a0": "1", "e8": "H", "f1": "S", "f2": "5", "e5": "3"},
                       {"ID": "K_1", "a0": "1", "e8": "H", "e5": "3"}])");
    // K_1 has neither f1 nor f2, so it needs no shards, while H_1 needs five.
    card->TileMode = M::RosterInventoryNewSS;
    card->Populate(Of("K_1"), false);
    // Nothing needed: the count reads 0 of 0 and the bar is full, as the unlock-ready mark says.
    EXPECT_EQ(card->ShardText->text(), "0 / 0");
    // A cost of zero needs its own rule, since 0 divided by 0 gives no usable fill: nothing needed
    // counts as reached.
    EXPECT_FLOAT_EQ(card->img_ShardBarFill->fillAmount(), 1.0f);
    EXPECT_TRUE(card->PromoteReady());
    EXPECT_TRUE(card->UnlockReadyGroup->activeSelf());
    Shards(4);
    card->Populate(Of("H_1"), false);
    EXPECT_EQ(card->ShardText->text(), "4 / 5");
    EXPECT_FLOAT_EQ(card->img_ShardBarFill->fillAmount(), 0.8f);
    EXPECT_FALSE(card->PromoteReady());
    EXPECT_FALSE(card->UnlockReadyGroup->activeSelf());
}

// The limited-time badge follows the mode of the match being prepared, not always the campaign's.
TEST_F(Card, TheLimitedTimeBadgeFollowsThePreparedMatchsMode) {
    // Undoes the match mode and the boost table when the test ends, including when something in it
    // ends the test early, since other tests use the same manager.
    struct Restore {
        PlayerInfoScript* holder;
        ~Restore() {
            holder->StateData.SetMatchMode(MatchMode::PVE);
            BoostDataManager::Instance().Unload();
        }
    } restore{holder};
    // The boost applies to group G and to the event FF, so a G racer's badge may show only while
    // an FF match is prepared.
    TableRows::Reload(
        BoostDataManager::Instance(),
        R"([{"ID": "Feud", "Type": "Automatic", "EventAffected": "FF", "WrestlerGroupID": "G"}])");
    const struct {
        MatchMode mode;
        bool badge;
    } cases[] = {{MatchMode::PVE, false}, {MatchMode::FF, true}, {MatchMode::PVP, false}};
    card->TileMode = M::RosterInventory;
    // The same card goes through all three modes, so the last case also checks that a badge once
    // shown is taken off again.
    for (const auto& c : cases) {
        holder->StateData.SetMatchMode(c.mode);
        card->Populate(Of("G_1"), false);
        EXPECT_EQ(card->LTBoostGroupObj->activeSelf(), c.badge) << int(c.mode);
    }
}

// A healing racer's card shows its bar with current of full HP; an injured one an empty bar with
// the time left until it is back. The bar is made once and kept.
TEST_F(Card, HealingAndInjuryShowTheHealthBar) {
    // The clock below reads this variable by reference, so the test moves time by changing it.
    std::uint32_t now = 1'000'000;
    // The clock and the injury table go back as they were, also after a failed assertion.
    struct Restore {
        // Copies the clock when restore is created, which has to happen before the next statement
        // replaces it.
        std::function<std::uint32_t()> clock = CharacterItem::ServerClock();
        ~Restore() {
            CharacterItem::ServerClock() = clock;
            MiscParams::Instance().Unload();
        }
    } restore;
    CharacterItem::ServerClock() = [&now] { return now; };
    // The injury time is looked up by rarity. G_1 has rarity 2, so the 2Star row applies: 90
    // minutes.
    TableRows::Reload(MiscParams::Instance(), R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
        {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13},
        {"Parameter": "InjuryTimeInMin_2Star", "Value": 90}])");
    card->TileMode = M::RosterInventory;
    auto racer = Of("G_1");
    const int full = racer->GetStat(0);
    // Makes sure that half of the full HP is neither 0, which means injured, nor the full value,
    // which means healthy.
    ASSERT_GT(full, 2);
    racer->SetCurrentHPBase(full / 2);
    card->Populate(racer, false);
    ASSERT_EQ(card->WrestlerStatus(), S::Healing);
    // Populate only settles the status; the bar is made by the Update that follows.
    EXPECT_FALSE(card->healthBar);
    card->Update();
    ASSERT_TRUE(card->healthBar);
    HealthBarScript* bar = card->healthBar.Get();
    EXPECT_EQ(bar->transform()->parent(), card->healthBarRoot->transform());
    EXPECT_TRUE(card->healthBarRoot->activeSelf());
    // Asked of the racer and not assumed to be full / 2, because a healing racer's HP depends on
    // the clock.
    const int current = racer->CalculateCurrentHP();
    EXPECT_EQ(bar->Val_FillText->text(), std::to_string(current) + "/" + std::to_string(full));
    EXPECT_NEAR(bar->refreshFillPct, float(current) / float(full), 1e-4);

    // Injured for 90 minutes: half an hour in, an hour is left.
    racer->SetCurrentHPBase(0);
    // The HP was set to 0 before the clock moves, so the injury starts at the old time. 1800
    // seconds are 30 of the 90 minutes, which leaves 60 and reads as 1 hour 00 minutes.
    now += 1800;
    card->Populate(racer, false);
    ASSERT_EQ(card->WrestlerStatus(), S::Injured);
    card->Update();
    EXPECT_EQ(card->healthBar.Get(), bar) << "one bar per card";
    EXPECT_EQ(card->healthBarRoot->transform()->childCount(), 1);
    using OrvCore::OrvLocalization;
    std::string label = OrvLocalization::Get("!!INJURED_LABEL");
    // The label is shown in upper case. Taking each character as unsigned char matters because
    // toupper is undefined for negative values.
    std::transform(label.begin(), label.end(), label.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    // The minutes are padded to two digits, so a full hour ends in 00.
    EXPECT_EQ(bar->Val_FillText->text(), label + " <i>1" + OrvLocalization::Get("!!HR_ABBREV") + " 00" +
                                             OrvLocalization::Get("!!MIN_ABBREV"));
    EXPECT_FLOAT_EQ(bar->refreshFillPct, 0.0f);

    // Healthy again: the root goes.
    racer->SetCurrentHPBase(full);
    card->Populate(racer, false);
    card->Update();
    EXPECT_FALSE(card->healthBarRoot->activeSelf());
}

// The part list's card shows the racer's engine part under its part group, one tile however often
// the card is filled; the other cards keep the group hidden.
TEST_F(Card, ThePartListsCardShowsTheRacersEnginePart) {
    RaceScreenLayouts::RegisterTemplates(); // the part tile
    card->TileMode = M::RosterInventory;
    card->Populate(Of("G_1"), false);
    // Checked before the part list's mode is used, so the group and tile seen later come from that
    // mode.
    EXPECT_FALSE(card->WeaponGroup->activeSelf());
    EXPECT_EQ(card->WeaponAttachPoint->childCount(), 0);

    auto racer = Of("G_1");
    racer->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    // The set is indexed by weapon type just below, which would be out of bounds on an empty one.
    ASSERT_FALSE(racer->WeaponSet.empty());
    racer->WeaponSet[std::size_t(WeaponType::Engine)] = std::make_shared<WeaponItem>();
    card->TileMode = M::RosterInventoryWeapon;
    // The second fill must not add another tile beside the first.
    for (int fill = 0; fill < 2; ++fill) {
        card->Populate(racer, false);
        EXPECT_TRUE(card->WeaponGroup->activeSelf()) << fill;
        ASSERT_EQ(card->WeaponAttachPoint->childCount(), 1) << fill;
        auto* tile = card->WeaponAttachPoint->GetChild(0)->GetComponent<WeaponTileScript>();
        ASSERT_NE(tile, nullptr);
        // Compares the pointers: the tile holds the racer's own part, not a copy of it.
        EXPECT_EQ(tile->weaponItem, racer->WeaponSet[std::size_t(WeaponType::Engine)]) << fill;
    }
    // Hiding the part also takes its tile away, so nothing is left under the attach point.
    card->ShowAssignedWeapon(false);
    EXPECT_FALSE(card->WeaponGroup->activeSelf());
    EXPECT_EQ(card->WeaponAttachPoint->childCount(), 0);
}

// The shard icon is asked of the loader from the form's shard currency; the stats list is filled
// (its old rows cleared) only for a card that shows a real character.
TEST_F(Card, TheShardIconLoadsAndTheStatsListFillsForARealCharacter) {
    // The currency id S is the one in the racer's f1 field; that link leads from the form to the
    // icon path.
    TableRows::Reload(
        CurrencyDataManager::Instance(),
        R"([{"CurrencyID": "S", "CurrencyCategory": "CharacterShard", "IconTexture": "UI/Icons/ShardS"}])");
    LoadCharacters(R"([{"ID": "G_1", "a0": "2", "e8": "G", "f1": "S", "f2": "5", "b0": "10", "b1": "30"}])");
    // Uses the manager that exists already and makes one only if there is none.
    auto* resources = OrvCore::OrvResourceManager::FindInstance();
    if (!resources) {
        resources = Engine::GameObject::Create("Resources")->AddComponent<OrvCore::OrvResourceManager>();
    }
    // Loads wait while bundles unload, so the request is still there when looked at.
    auto* bundles = OrvCore::OrvAssetBundleManager::FindInstance();
    if (!bundles) {
        bundles = Engine::GameObject::Create("Bundles")->AddComponent<OrvCore::OrvAssetBundleManager>();
    }
    bundles->isUnloading = true;
    // Clears the flag however the test ends. The manager may have existed before this test, and a
    // flag left on would keep later loads waiting.
    struct Unloading {
        OrvCore::OrvAssetBundleManager* bundles;
        ~Unloading() { bundles->isUnloading = false; }
    } unloading{bundles};
    // The image has to be in place before Populate, since the fill is what requests the icon.
    card->ShardImage.Reset(
        Engine::GameObject::Create("ShardIcon", card->transform())->AddComponent<Engine::Image>());
    card->TileMode = M::RosterInventory;
    card->Populate(Of("G_1"), false);
    EXPECT_TRUE(resources->IsODLLoading("UI/Icons/ShardS", card->ShardImage.Get()));

    auto* list =
        Engine::GameObject::Create("Stats", card->transform())->AddComponent<GameplayStatsDisplayScript>();
    // The rows' container and the row template are separate children of the list, so clearing the
    // container does not remove the template.
    list->containerObject.Reset(Engine::GameObject::Create("Rows", list->transform()));
    list->statItem.Reset(
        Engine::GameObject::Create("Row", list->transform())->AddComponent<GameplayStatsDisplayItemScript>());
    card->GameplayStatsItem.Reset(list);
    const struct {
        M mode;
        bool filled;
    } cases[] = {
        {M::RosterInventory, true},
        {M::OffensiveSS, true},
        {M::RosterInventoryGreyedout, false}, // greyed out
        {M::RosterInventorySecret, false},
    };
    for (const auto& c : cases) {
        // The reference turns empty once its object is destroyed, so an empty oldRow shows that
        // the list was cleared for a new fill.
        Engine::Ref<Engine::GameObject> oldRow(
            Engine::GameObject::Create("OldRow", list->containerObject->transform()));
        card->TileMode = c.mode;
        card->Populate(Of("G_1"), false);
        EXPECT_EQ(!oldRow, c.filled) << int(c.mode);
    }
    // No character: an empty card fills nothing.
    Engine::Ref<Engine::GameObject> oldRow(
        Engine::GameObject::Create("OldRow", list->containerObject->transform()));
    card->TileMode = M::RosterInventory;
    card->Populate(nullptr, false);
    EXPECT_TRUE(oldRow);
}

// A map card keeps its owner's material and only raises its saturation; a portrait without a
// material gets none.
TEST_F(Card, AMapCardKeepsThePortraitsMaterialAtFullSaturation) {
    Engine::Image* portrait = card->WrestlerPortrait.Get();
    card->TileMode = M::MapPortrait;
    card->Populate(Of("G_1"), false);
    // Neither a material name nor a copy may appear on a portrait that had none.
    EXPECT_TRUE(portrait->material.empty());
    EXPECT_EQ(portrait->materialCopy(), nullptr);

    portrait->material = "OwnerPortraitMaterial";
    // Creates the copy and gives it a low saturation, so the 1.0 checked below must come from the
    // next fill.
    portrait->GetMaterialCopy()->SetFloat("_Saturation", 0.3f);
    card->Populate(Of("H_1"), false);
    EXPECT_EQ(portrait->material, "OwnerPortraitMaterial");
    // materialCopy only reports an existing copy and may be null, so this is checked before it is
    // used.
    ASSERT_NE(portrait->materialCopy(), nullptr);
    EXPECT_FLOAT_EQ(portrait->materialCopy()->GetFloat("_Saturation"), 1.0f);
}

// The star rules over star images and star tiles: the first stars show, missing entries are
// skipped, the rest hide; the tile form counts from the rarity the racer started at.
TEST_F(Card, StarImagesAndStarTilesShowTheirCount) {
    std::vector<Engine::Ref<Engine::Image>> images;
    for (int i = 0; i < 4; ++i) {
        images.emplace_back(Engine::GameObject::Create("Star")->AddComponent<Engine::Image>());
    }
    // Puts a missing entry in fourth place, so the five entries are three stars, a gap and one
    // more star.
    images.insert(images.begin() + 3, Engine::Ref<Engine::Image>());
    // Draws the row as text: a star for shown, a dot for hidden and a dash for a missing entry.
    const auto shown = [](const auto& stars) {
        std::string out;
        for (const auto& star : stars) {
            out += !star ? '-' : star->gameObject()->activeSelf() ? '*' : '.';
        }
        return out;
    };
    // With five asked for, the star behind the gap shows too: the missing entry does not end the
    // row.
    WrestlerTileScript::SetRarityStars(5, images);
    EXPECT_EQ(shown(images), "***-*");
    WrestlerTileScript::SetRarityStars(Of("G_1").get(), images); // rarity 2
    EXPECT_EQ(shown(images), "**.-.");
    // The cast picks the overload that takes a character. Without a character all stars are
    // hidden.
    WrestlerTileScript::SetRarityStars(static_cast<const CharacterItem*>(nullptr), images);
    EXPECT_EQ(shown(images), "...-.");

    // Group G has rows at rarity 1 and 2; group H only at 2.
    LoadCharacters(R"([{"ID": "G_0", "a0": "1", "e8": "G", "f1": "S"},
                       {"ID": "G_1", "a0": "2", "e8": "G", "f1": "S"},
                       {"ID": "H_1", "a0": "2", "e8": "H", "f1": "S"}])");
    std::vector<Engine::Ref<RarityStarTileScript>> tiles;
    for (int i = 0; i < 4; ++i) {
        tiles.emplace_back(Engine::GameObject::Create("StarTile")->AddComponent<RarityStarTileScript>());
    }
    tiles.insert(tiles.begin() + 3, Engine::Ref<RarityStarTileScript>());
    // G_1 started at 1 finds the row G_0 there and counts up to its current rarity, 2. H_1 started
    // at 1 finds no such row in its group, so only the one star is counted although its own rarity
    // is 2.
    const struct {
        const char* id;
        int started;
        int count;
        const char* look;
    } cases[] = {
        {"G_1", 2, 2, "**.-."}, // never promoted
        {"G_1", 1, 2, "**.-."}, // promoted from its rarity-1 row: up to the current rarity
        {"H_1", 1, 1, "*..-."}, // no row it started at: the started rarity alone
        {"H_1", 0, 0, "...-."},
    };
    for (const auto& c : cases) {
        auto racer = Of(c.id);
        racer->StartedRarity = c.started;
        // The count returned and the tiles shown are checked separately, as one could be right
        // without the other.
        EXPECT_EQ(WrestlerTileScript::SetRarityStars(racer.get(), tiles), c.count) << c.id << c.started;
        EXPECT_EQ(shown(tiles), c.look) << c.id << c.started;
    }
}
