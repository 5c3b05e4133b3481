// The character selector's lists: which racers it lists and where (owned, ready to activate, to be
// found, coming soon), the final order of a section, the lock rule of each mode, and the sections
// a refresh builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/sorting/WrestlerComparer.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Journey.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "roster/CharacterSelectController.h"
#include "roster/RosterLayouts.h"
#include "roster/inventory/RosterInventoryCells.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/inventory/RosterSortBar.h"
#include "session/economy/QFResourceData.h"
#include "support/FightCardPresent.h"
#include "support/TableRows.h"
#include "ui/UIAssets.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using Mode = CharacterSelectController::MenuMode;
using Section = RosterInventorySection::sectionType;
using Characters = CharacterSelectController::Characters;

// Groups A to E: A, B and C owned by the player, D unlockable from its shards (S), E still to be
// found, F coming soon (portrait state Unknown). Row A_1 is in the era A.
class SelectList : public CharacterTest::CharacterTables {
protected:
    // The rows are loaded before any racer is made, because Of fills a racer from the row of its
    // id.
    void SetUp() override {
        CharacterTables::SetUp();
        // A pre-match layout built by an earlier test in this process installs its requirement names.
        CharacterSelectController::RequirementText = nullptr;
        // The groups are alike except for GF, whose c4 is what makes its racer a coming-soon one.
        TableRows::Reload(SSGroupDataManager::Instance(),
                          R"([{"ID": "GA", "d1": "Look_1"}, {"ID": "GB", "d1": "Look_1"}, {"ID": "GC", "d1": "Look_1"},
                              {"ID": "GD", "d1": "Look_1"}, {"ID": "GE", "d1": "Look_1"},
                              {"ID": "GF", "d1": "Look_1", "c4": "Unknown"}])");
        // The a0 values 3, 2 and 1 give C, B, A as the order by rarity. D and E ask for the same
        // shard currency in different amounts, so one balance can satisfy D and leave E short.
        LoadCharacters(R"([{"ID": "A_1", "a0": "1", "e8": "GA", "cat": ["A"]},
                           {"ID": "B_1", "a0": "2", "e8": "GB"},
                           {"ID": "C_1", "a0": "3", "e8": "GC"},
                           {"ID": "D_1", "a0": "1", "e8": "GD", "f1": "S", "f2": "5"},
                           {"ID": "E_1", "a0": "1", "e8": "GE", "f1": "S", "f2": "50"},
                           {"ID": "F_1", "a0": "1", "e8": "GF"}])");
        for (const char* id : {"A_1", "B_1", "C_1"}) {
            resources.Characters.push_back(Of(id));
        }
        // With 5 of S in hand, D has 5 of 5 and E has 5 of 50.
        resources.SetCurrencyInventory({{"S", 5}});
        selector = Engine::GameObject::Create("Selector")->AddComponent<CharacterSelectController>();
        // The selector keeps a pointer to the fixture's resources, so a test that changes them
        // sees the change at the next refresh.
        selector->resourcesOverride = &resources;
        journeyToken = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { journey.push_back(line); });
    }
    // The journey event and the feud hook are static and would outlive the test. The subscription
    // captures this fixture, and LockRuleByMode installs a feud hook.
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        CharacterSelectController::FactionFeudScreenOpen = nullptr;
    }

    // Makes a new racer on every call, with three empty trainer places. Two calls with the same id
    // give two different objects, which matters wherever pointers are compared.
    std::shared_ptr<CharacterItem> Of(const char* id) {
        auto c = CharacterItem::Create();
        c->Populate(std::string(id), 0);
        c->Trainers.assign(3, nullptr);
        return c;
    }
    // Returns the very object held in the resources, unlike Of, so it can be looked up in the
    // selector's lists by pointer.
    std::shared_ptr<CharacterItem> Owned(const char* group) { return resources.GetCharacterBySSGroupID(group); }
    // An empty place in a list becomes "-", so a gap shows up in a comparison instead of being
    // dereferenced.
    static std::vector<std::string> Ids(const Characters& list) {
        std::vector<std::string> ids;
        for (const auto& c : list) {
            ids.push_back(c ? c->ID : "-");
        }
        return ids;
    }
    // Reduces the built list to its section headings with their card counts, in list order, and
    // passes over the rows of cards.
    std::vector<std::pair<Section, int>> Sections() const {
        std::vector<std::pair<Section, int>> out;
        for (const auto& record : selector->mItemList) {
            if (auto* s = dynamic_cast<RosterInventorySection*>(record.get())) {
                out.emplace_back(s->Section, s->Count);
            }
        }
        return out;
    }

    QFResourceData resources;
    CharacterSelectController* selector = nullptr;
    // Gathers the lines logged since SetUp and is not cleared between refreshes.
    std::vector<std::string> journey;
    Engine::SubscriptionToken journeyToken = 0;
};

} // namespace

TEST_F(SelectList, BrowsingListsOwnedThenReadyThenToBeFoundAndComingSoon) {
    selector->Initialize(Mode::Inventory, SortTypeEnum::Rarity, false, false);
    selector->Populate();
    // The ready racers come from the shard balance: D needs 5 of S and the fixture holds 5, while
    // E needs 50.
    EXPECT_EQ(Ids(selector->mNewWrestlerList), (std::vector<std::string>{"D_1"})) << "5 shards of 5 unlock D";
    EXPECT_EQ(Ids(selector->mGreyedoutWrestlerList), (std::vector<std::string>{"E_1"}));
    EXPECT_EQ(Ids(selector->mSecretWrestlerList), (std::vector<std::string>{"F_1"}));
    ASSERT_EQ(selector->mSecretWrestlerList.size(), 1u);
    EXPECT_TRUE(selector->mSecretWrestlerList[0]->IsComingSoon);
    // The owned section counts 4 because the ready racer D is shown there together with A, B and
    // C.
    EXPECT_EQ(Sections(), (std::vector<std::pair<Section, int>>{{Section::Owned, 4}, {Section::Find, 1}, {Section::Coming, 1}}));
    // Owned by rarity (highest first), then the racer ready to activate; the cards of owned-style
    // rows are the hub's paging list.
    EXPECT_EQ(Ids(selector->RegisteredCharacterList()), (std::vector<std::string>{"C_1", "B_1", "A_1", "D_1"}));
    // The lines are searched for anywhere in the log, so this checks that they were written and
    // not their order.
    for (const char* line : {"roster section Owned cards=4", "roster card C_1 Owned", "roster card D_1 Owned",
                             "roster section Find cards=1", "roster card E_1 Find", "roster section Coming cards=1",
                             "roster card F_1 Coming"}) {
        EXPECT_NE(std::find(journey.begin(), journey.end(), line), journey.end()) << line;
    }

    // Short of shards, D is still to be found.
    resources.SetCurrencyInventory({{"S", 4}});
    selector->Populate();
    EXPECT_TRUE(selector->mNewWrestlerList.empty());
    EXPECT_EQ(Ids(selector->mGreyedoutWrestlerList), (std::vector<std::string>{"D_1", "E_1"}));
}

TEST_F(SelectList, AnEmptyRosterShowsNoOwnedSection) {
    resources.Characters.clear();
    resources.SetCurrencyInventory({});
    // Without group rows there is nothing to find or announce either, so the list is expected to
    // be empty altogether and not just short of its owned section.
    SSGroupDataManager::Instance().Unload();
    selector->Initialize(Mode::Inventory, SortTypeEnum::Rarity, false, false);
    selector->Populate();
    EXPECT_TRUE(selector->mItemList.empty());
    EXPECT_TRUE(selector->RegisteredCharacterList().empty());
}

TEST_F(SelectList, FinalOrderPutsUnlockedReadyLockedRestThenTheAssigned) {
    // The mode and the lists are set by hand, without Initialize or a refresh, so that
    // GetFinalList is tested on its own.
    selector->mMode = Mode::WrestlerSelect;
    selector->mSSGroupToBlock = {"GB"};
    // These two objects are made once and used both in the ready list and in the input, since
    // another call of Of would give different objects.
    const auto ready = Of("D_1");
    const auto rest = Of("E_1");
    selector->mNewWrestlerList = {ready};
    // The refresh's own chain: rarity, highest first.
    const WrestlerComparer comparer({SortEntry(SortTypeEnum::Rarity, SortEntry::GetDirection(SortTypeEnum::Rarity, true))});
    // The input is in no useful order, so the expected order can come only from the sorting and
    // grouping.
    const Characters input = {rest, Owned("GB"), ready, Owned("GA"), Owned("GC")};
    // C (3) and A (1) are unlocked and lead by rarity, then comes the ready D. B has rarity 2 but
    // its group is blocked, which puts it behind them, and E ends the list.
    EXPECT_EQ(Ids(selector->GetFinalList(input, comparer)), (std::vector<std::string>{"C_1", "A_1", "D_1", "B_1", "E_1"}));
    // An assigned racer goes last, however it sorts.
    selector->mAssignedSS = {Owned("GC")};
    // C has the highest rarity and led the list before; being assigned sends it behind even E.
    EXPECT_EQ(Ids(selector->GetFinalList(input, comparer)), (std::vector<std::string>{"A_1", "D_1", "B_1", "E_1", "C_1"}));
    // Browsing locks nobody.
    selector->mMode = Mode::Inventory;
    // GB is still in the blocked groups here, yet B returns to second place, because in this mode
    // the order follows rarity alone before the ready and the remaining racers.
    selector->mAssignedSS.clear();
    EXPECT_EQ(Ids(selector->GetFinalList(input, comparer)), (std::vector<std::string>{"C_1", "B_1", "A_1", "D_1", "E_1"}));
}

TEST_F(SelectList, LockRuleByMode) {
    // Kept for the whole test, since several cases below depend on the fight card.
    Testing::FightCardPresent fightCardPresent;
    // The columns after the mode are the inputs set before the call, and the last one is the
    // expected lock. The racer is in category A, so the requirement A is met and B is not; it has
    // no trainer, so a required count of 1 is not reached. An open feud screen frees a feud racer
    // even against the fight card or a failed requirement.
    const struct {
        const char* name;
        Mode mode;
        bool blocked;
        std::vector<std::string> requirements;
        int trainers;
        bool fightCard;
        bool feud;
        bool feudScreen;
        bool locked;
    } cases[] = {
        {"free", Mode::WrestlerSelect, false, {}, 0, false, false, false, false},
        {"blocked group", Mode::WrestlerSelect, true, {}, 0, false, false, false, true},
        {"requirement met", Mode::WrestlerSelect, false, {"A"}, 0, false, false, false, false},
        {"requirement failed", Mode::WrestlerSelect, false, {"B"}, 0, false, false, false, true},
        {"trainers replace the requirements", Mode::WrestlerSelect, false, {"B"}, 1, false, false, false, true},
        {"fight card", Mode::WrestlerSelect, false, {}, 0, true, false, false, true},
        {"fight card in its own pick", Mode::FightCard, false, {}, 0, true, false, false, false},
        {"fight card in defence", Mode::PVP_DefenseSelect, false, {}, 0, true, false, false, false},
        {"feud without its screen", Mode::WrestlerSelect, false, {}, 0, false, true, false, true},
        {"feud with its screen overrides the fight card", Mode::WrestlerSelect, false, {}, 0, true, true, true, false},
        {"feud with its screen overrides a failed requirement", Mode::WrestlerSelect, false, {"B"}, 0, false, true, true,
         false},
        {"feud in defence", Mode::PVP_DefenseSelect, false, {}, 0, false, true, false, false},
        {"feud in its own pick", Mode::FactionFeud, false, {}, 0, false, true, false, false},
    };
    for (const auto& c : cases) {
        // A new racer for each case, so no flag carries over from the case before.
        auto racer = Of("A_1");
        racer->InFightCard = c.fightCard;
        racer->InFactionFeud = c.feud;
        // The selector is shared by the cases, so each input is written every time, including the
        // empty ones.
        selector->mMode = c.mode;
        selector->mSSGroupToBlock = c.blocked ? std::vector<std::string>{"GA"} : std::vector<std::string>{};
        // No requirements are passed as an absent list, which is how the selector tells a pick
        // without requirements from one that has some.
        selector->mSSStableRequirements = c.requirements.empty() ? std::nullopt
                                                                 : std::optional<std::vector<std::string>>(c.requirements);
        selector->mSSRequiredTrainerCount = c.trainers;
        // The hook copies the flag and so does not depend on the loop variable; TearDown removes
        // the last one.
        CharacterSelectController::FactionFeudScreenOpen = [open = c.feudScreen] { return open; };
        EXPECT_EQ(selector->GetWrestlerLockState(racer.get()), c.locked) << c.name;
    }
    // A missing racer counts as locked and is not an error.
    EXPECT_TRUE(selector->GetWrestlerLockState(nullptr));
    // Only the id is set and Populate is not called, so there is no table row behind this racer.
    auto rowless = CharacterItem::Create();
    rowless->ID = "Nobody";
    EXPECT_TRUE(selector->GetWrestlerLockState(rowless.get())) << "a racer without a row is locked";
}

TEST_F(SelectList, TheInventoryAppliesTheSameRuleInItsOwnNumbering) {
    Testing::FightCardPresent fightCardPresent;
    // The page has no selector attached, so its lock answer has to work without one.
    auto* page = Engine::GameObject::Create("Page")->AddComponent<RosterInventoryController>();
    auto racer = Of("A_1");
    // The fight card is the one reason for a lock here, so the result turns on the mode alone.
    racer->InFightCard = true;
    // The mapping is not one to one: Inventory and Boosted both become the selector's Inventory,
    // and two page modes become WrestlerSelect. The fight card locks the racer in every mode but
    // PVP_DefenseSelect and FightCard.
    const struct {
        RosterInventoryController::MenuMode mode;
        Mode selectorMode;
        bool locked;
    } cases[] = {
        {RosterInventoryController::MenuMode::Inventory, Mode::Inventory, true},
        {RosterInventoryController::MenuMode::InventoryWithRequirements, Mode::WrestlerSelect, true},
        {RosterInventoryController::MenuMode::WrestlerSelect, Mode::WrestlerSelect, true},
        {RosterInventoryController::MenuMode::PVP_DefenseSelect, Mode::PVP_DefenseSelect, false},
        {RosterInventoryController::MenuMode::PVP_OffenseSelect, Mode::PVP_OffenseSelect, true},
        {RosterInventoryController::MenuMode::FightCard, Mode::FightCard, false},
        {RosterInventoryController::MenuMode::FactionFeud, Mode::FactionFeud, true},
        {RosterInventoryController::MenuMode::Boosted, Mode::Inventory, true},
    };
    // The conversion and the lock are checked for the same mode, so a wrong number in the mapping
    // shows up next to the lock it would change.
    for (const auto& c : cases) {
        EXPECT_EQ(RosterInventoryController::SelectorMode(c.mode), c.selectorMode) << int(c.mode);
        page->mMode = c.mode;
        EXPECT_EQ(page->GetWrestlerLockState(racer.get()), c.locked) << int(c.mode);
    }
}

TEST_F(SelectList, RequirementsShowOnlyTheRacersThatMeetThemAndNoLootSection) {
    selector->Initialize(Mode::WrestlerSelect, SortTypeEnum::Rarity, false, false);
    // Only the requirements are given. The leading empty entry is there for the title, which joins
    // the entries by their position.
    selector->RefreshRoster({}, {}, std::vector<std::string>{"", "A"});
    EXPECT_EQ(Sections(), (std::vector<std::pair<Section, int>>{{Section::RequirementMet, 1}, {Section::Find, 1},
                                                                {Section::Coming, 1}}));
    // B and C are owned but lack category A, and the ready racer D lacks it too, so none of them
    // gets a card in the paging list.
    EXPECT_EQ(Ids(selector->RegisteredCharacterList()), (std::vector<std::string>{"A_1"}));
    auto* section = dynamic_cast<RosterInventorySection*>(selector->mItemList.front().get());
    ASSERT_TRUE(section);
    // The met text, a blank, then " & " before an id at position 1 or later.
    EXPECT_EQ(section->Title, "!!ROSTER_SEC_REQUIREMENT_MET  & A");
}

// A loot event offers a racer through its shards: the currency of a character's shards maps its
// group to the first event that drops it; a currency that is no character's shards maps nothing,
// whatever its id says.
TEST_F(SelectList, TheLootMapNamesTheGroupsWhoseShardsAnEventDrops) {
    // S and S_E are character shards by category. Shard_GB is named like one but is a normal
    // currency, so GB must not get into the map.
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "S", "CurrencyCategory": "CharacterShard"},
                          {"CurrencyID": "S_E", "CurrencyCategory": "CharacterShard"},
                          {"CurrencyID": "Shard_GB", "CurrencyCategory": "NormalCurrency"}])");
    // The difference from the fixture's rows is that E now uses S_E, so D and E no longer share a
    // currency and can be traced to different events.
    LoadCharacters(R"([{"ID": "A_1", "a0": "1", "e8": "GA", "cat": ["A"]},
                       {"ID": "B_1", "a0": "2", "e8": "GB"},
                       {"ID": "C_1", "a0": "3", "e8": "GC"},
                       {"ID": "D_1", "a0": "1", "e8": "GD", "f1": "S", "f2": "5"},
                       {"ID": "E_1", "a0": "1", "e8": "GE", "f1": "S_E", "f2": "50"},
                       {"ID": "F_1", "a0": "1", "e8": "GF"}])");
    // The event source is a static hook, so it is put back by hand after the refresh. No fatal
    // assertion stands in between that could skip this.
    const auto saved = CharacterSelectUtils::AvailableLootEvents;
    CharacterSelectUtils::AvailableLootEvents = [] {
        // S_E is dropped by both events, and the first one counts, which gives GE to Ev1. S is
        // dropped by Ev2 alone, which gives GD to Ev2.
        return std::vector<std::pair<std::string, std::vector<std::string>>>{{"Ev1", {"Shard_GB", "S_E"}},
                                                                             {"Ev2", {"S_E", "S"}}};
    };
    const auto map = CharacterSelectUtils::GetAvailableWrestlerListInLoot();
    selector->Initialize(Mode::Inventory, SortTypeEnum::Rarity, false, false);
    selector->Populate();
    CharacterSelectUtils::AvailableLootEvents = saved;
    EXPECT_EQ(map, (std::vector<std::pair<std::string, std::string>>{{"GE", "Ev1"}, {"GD", "Ev2"}}));
    // The map also names D's group, but D already has its 5 shards and stays out of this list. E
    // leaves the racers to be found, so that list is empty.
    EXPECT_EQ(Ids(selector->mGetInLootWrestlerList), (std::vector<std::string>{"E_1"})) << "E is won in loot";
    EXPECT_TRUE(selector->mGreyedoutWrestlerList.empty());
}

// Picking for a team of several racers keeps the team tab: a tab button changes nothing then. The
// sizes come from the coming match, read at every refresh of a selection mode.
TEST_F(SelectList, ATeamOfSeveralKeepsItsTabWhateverTheTabButtonSays) {
    const auto saved = CharacterSelectController::WrestlerCount;
    std::pair<int, int> sizes{3, 2};
    // The hook captures the pair by reference, so changing the sizes is enough for the next
    // refresh to read new ones.
    CharacterSelectController::WrestlerCount = [&sizes] { return sizes; };
    selector->Initialize(Mode::WrestlerSelect, SortTypeEnum::Rarity, false, false);
    // The choice of the link tab is remembered although it does not show yet; it takes effect
    // below once the team has one racer.
    selector->OnClickGroupButton(CharacterSelectController::TabMode::SS_Link);
    const std::vector<std::pair<Section, int>> regular = Sections();
    EXPECT_EQ(selector->mPlayerSSCount, 3);
    EXPECT_EQ(selector->mOpponentSSCount, 2);
    EXPECT_TRUE(selector->bTagTeamMatch);
    ASSERT_FALSE(regular.empty());
    EXPECT_EQ(regular.front(), (std::pair<Section, int>{Section::Owned, 4})) << "still the regular tab";

    // With one racer on each side, a plain refresh without another button press must bring up the
    // link tab.
    sizes = {1, 1};
    selector->Populate();
    EXPECT_FALSE(selector->bTagTeamMatch);
    EXPECT_EQ(Sections(), (std::vector<std::pair<Section, int>>{{Section::Find, 1}, {Section::Coming, 1}}))
        << "one racer: the link tab it was given, without owned sections";
    CharacterSelectController::WrestlerCount = saved;
}

// A tab, sort or filter change hides the list, refills it when hidden, then shows it again.
TEST_F(SelectList, ASortChangeRefillsTheListBehindItsHideAnimation) {
    selector->Initialize(Mode::Inventory, SortTypeEnum::Rarity, false, false);
    selector->Populate();
    // The image gives the two fades a colour to work on, and its alpha is checked at the end.
    Engine::GameObject* list = Engine::GameObject::Create("List", selector->transform());
    list->AddComponent<Engine::Image>();
    // The hide and show animations are set by hand, 0.2 seconds each, which the waiting times
    // below are chosen around.
    selector->SortRefresh_Hide_R15.Reset(
        ScreenLayout::Fade(list, selector->transform(), "Hide", false, 0.2f, false));
    selector->SortRefresh_Show_R15.Reset(
        ScreenLayout::Fade(list, selector->transform(), "Show", true, 0.2f, false));
    world.Step(1);
    // C is removed so that a refill can be seen in the count: three owned and D make 4, two owned
    // and D make 3. Until the refill the list keeps the old count.
    resources.Characters.pop_back();
    selector->OnClickSortType(int(SortTypeEnum::Level));
    EXPECT_EQ(Sections().front(), (std::pair<Section, int>{Section::Owned, 4}))
        << "not refilled while hiding";
    // By 0.3 seconds the hiding, which takes 0.2, is over, the list has been refilled and the show
    // animation is about half way.
    world.StepSeconds(0.3f);
    EXPECT_EQ(Sections().front(), (std::pair<Section, int>{Section::Owned, 3}));
    EXPECT_TRUE(selector->SortRefresh_Show_R15->AnyTweenPlaying()) << "shown again";
    // Another 0.3 seconds is more than the rest of the show animation needs, so the alpha must be
    // back at 1.
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(list->GetComponent<Engine::Image>()->color().a, 1.0f);
}

TEST(SelectListRows, TilesPerRowFollowTheWidth) {
    // The width of 370 is the first to hold two tiles, and 369.9 still gives one, so the limit
    // itself is included. Even a width of 0 gives one tile, so a row is never without a place.
    const struct {
        float width;
        int tiles;
    } cases[] = {{1000, 5}, {100, 1}, {0, 1}, {2000, 7}, {370, 2}, {369.9f, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterSelectController::TilesPerRow(c.width), c.tiles) << c.width;
    }
}

namespace {

// The boost tab: a boost of both match kinds is listed under the event and the battle sections,
// boosts whose buffs read the same for the player form one group with the characters of both
// (their own description keys differ), a boost that reaches nobody adds no heading, and the
// characters a boost reaches leave the owned section.
TEST_F(SelectList, TheBoostTabGroupsTheBoostsInForceBySectionAndEffect) {
    // The player's text and the other side's differ, so the tips below also show that the player's
    // text is the one used.
    TableRows::Reload(TrainerBuffDescDataManager::Instance(), R"([
        {"ID": "Move_Cost_Red_Abs", "Desc": "Cheaper moves", "DescAI": "Their moves are cheaper"}])");
    // The destructor unloads the table however the test ends, including a return from a failed
    // ASSERT.
    struct Unload {
        ~Unload() { TrainerBuffDescDataManager::Instance().Unload(); }
    } unload;
    // Both and Pve have the same buff type and value and so read the same, although their
    // descriptions differ. No racer is in the group GZ, so the boost Nobody reaches nobody.
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "Both", "Type": "Automatic", "EventAffected": "Both", "WrestlerGroupID": "GA", "Name": "!!B_BOTH",
         "Description": "Faster", "BuffType": "Move_Cost_Red_Abs", "BoostResultValue1": "2"},
        {"ID": "Pve", "Type": "Automatic", "EventAffected": "PVE", "WrestlerGroupID": "GB", "Name": "!!B_PVE",
         "Description": "Quicker", "BuffType": "Move_Cost_Red_Abs", "BoostResultValue1": "2"},
        {"ID": "Nobody", "Type": "Automatic", "EventAffected": "PVP", "WrestlerGroupID": "GZ", "Name": "!!B_NOBODY",
         "Description": "Stronger", "BuffType": "Move_Cost_Red_Abs", "BoostResultValue1": "5"}])");
    selector->Initialize(Mode::Inventory, SortTypeEnum::Rarity, false, false);
    // The tab is set directly after Initialize and before the refresh that builds the list from
    // it.
    selector->mTabMode = CharacterSelectController::TabMode::LT_Boost;
    selector->Populate();

    std::vector<std::string> headings;
    std::vector<std::string> tips;
    // The characters under each boost heading, over however many rows they take.
    std::vector<std::vector<std::string>> rows;
    // True from a boost heading up to the next section heading, so the rows of the owned and other
    // sections are not counted as boosted.
    bool underBoost = false;
    for (const auto& record : selector->mItemList) {
        if (auto* title = dynamic_cast<RosterInventoryBoostTitle*>(record.get())) {
            tips.push_back(title->tooltipID);
            headings.push_back("boost " + title->Title);
            rows.emplace_back();
            underBoost = true;
        } else if (auto* section = dynamic_cast<RosterInventorySection*>(record.get())) {
            headings.push_back(section->Title);
            underBoost = false;
        } else if (auto* row = dynamic_cast<RosterInventoryRow*>(record.get()); row && underBoost) {
            const auto ids = Ids(row->Wrestlers);
            // A row gets here only below a boost heading, which has already added an entry, so
            // there is a last one to extend.
            rows.back().insert(rows.back().end(), ids.begin(), ids.end());
        }
    }
    const auto loc = [](const char* key) { return OrvCore::OrvLocalization::Get(key); };
    // Checked as a fatal assertion because the next comparison takes the first four headings by
    // iterator.
    ASSERT_GE(headings.size(), 4u);
    // Each section heading is followed by a single boost heading. The merged group under the event
    // section bears the name of Both, and Pve gets no heading of its own. The headings after the
    // fourth are left unchecked.
    EXPECT_EQ(std::vector<std::string>(headings.begin(), headings.begin() + 4),
              (std::vector<std::string>{loc("!!EVENT_BUFF"), "boost " + loc("!!B_BOTH"), loc("!!BATTLE_BUFF"),
                                        "boost " + loc("!!B_BOTH")}));
    EXPECT_EQ(tips, (std::vector<std::string>{"Cheaper moves", "Cheaper moves"})) << "one effect, told once";
    ASSERT_EQ(rows.size(), 2u);
    // Under the event section Both reaches GA and Pve reaches GB; under the battle section Both is
    // alone, which leaves A.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"A_1", "B_1"})) << "both boosts' characters in one group";
    EXPECT_EQ(rows[1], (std::vector<std::string>{"A_1"}));
    // The search compares pointers, so it needs the object from the resources and not a new one
    // from Of. C has no boost and must still be in the list.
    EXPECT_EQ(std::find(selector->mWrestlerList.begin(), selector->mWrestlerList.end(), Owned("GA")),
              selector->mWrestlerList.end())
        << "a boosted character leaves the owned section";
    EXPECT_NE(std::find(selector->mWrestlerList.begin(), selector->mWrestlerList.end(), Owned("GC")),
              selector->mWrestlerList.end());
}

} // namespace

// A link header shows its superstar's portrait from the ones the shared holder preloaded, and no
// portrait without one.
TEST(SelectListHeaders, ALinkHeaderShowsThePreloadedPortraitOfItsSuperstar) {
    // This test has no fixture, so it makes the world its objects live in, before the first of
    // them is created.
    Engine::Testing::World world;
    auto* header = Engine::GameObject::Create("Header")->AddComponent<RosterInventorySectionScript>();
    header->WrestlerImage.Reset(Engine::GameObject::Create("Portrait", header->transform())->AddComponent<Engine::Image>());
    RosterInventorySection link;
    link.Section = Section::Link;
    link.LinkBaseSSID = "Portrait_G";
    // There is no sprite holder yet, so the header has to cope with its absence and leave the
    // portrait empty.
    header->Populate(&link);
    EXPECT_EQ(header->WrestlerImage->sprite(), nullptr);

    // The holder is not handed to the header; creating the component is enough for the next
    // Populate to find it.
    auto* holder = Engine::GameObject::Create("Sprites")->AddComponent<SharedSpritesHolder>();
    const auto portrait = Engine::Sprite::Create("Portrait_G", {64, 64});
    // The wanted portrait comes second, so taking the first one would fail; it has to be found by
    // its name.
    holder->WrestlerPortraits = {Engine::Sprite::Create("Portrait_H", {64, 64}), portrait};
    header->Populate(&link);
    EXPECT_EQ(header->WrestlerImage->sprite(), portrait);
    EXPECT_FALSE(header->powerButton) << "no total-talent button in this header";
}

// The list as the screens build it: the card template the rows copy is fixed up by the content
// once when the list starts, and the guided steps' "Empty" finds the coming-soon card by its
// display status (no row is named "Empty").
TEST_F(SelectList, TheBuiltListFixesItsCardTemplateOnceAndFindsTheComingSoonCardAsEmpty) {
    // Records each prefab it is asked to fix and returns it unchanged, so both the number of calls
    // and their object can be checked.
    class CountingAssets final : public UIAssets {
    public:
        std::vector<Engine::GameObject*> fixed;
        Engine::GameObject* FixTemplate(Engine::GameObject* prefab) override {
            fixed.push_back(prefab);
            return prefab;
        }
    } assets;
    UIAssets* previous = &UIAssets::Current();
    UIAssets::Install(&assets);
    // Puts the former assets back when the test ends, also after a failed ASSERT. It is declared
    // after the counting assets and so destroyed before them, which means they are never installed
    // once they are gone.
    struct Restore {
        UIAssets* previous;
        ~Restore() { UIAssets::Install(previous); }
    } restore{previous};
    RosterLayouts::RegisterTemplates();
    Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1000, 2000});
    CharacterSelectController* list =
        RosterLayouts::BuildCharacterSelectList(canvas->transform(), {0, 0}, {1000, 2000});
    // This list is built by the layout and is not the fixture's selector, so it needs its own link
    // to the resources.
    list->resourcesOverride = &resources;
    list->mMatSource = std::make_shared<Engine::Material>(nullptr);
    list->mMatSource->name = "Portrait";
    // The value 2 is a marker: finding it in the copies below shows that they were made from this
    // material.
    list->mMatSource->SetFloat("_Edge", 2.0f);
    list->Initialize(Mode::Inventory, SortTypeEnum::Rarity, false, false);
    list->Populate();
    // The list starts and its rows fill while the world steps, so the template and the cards are
    // checked after a few frames.
    world.Step(3);
    ASSERT_EQ(assets.fixed.size(), 1u);
    // The fix goes to the template, and the cards copied from it need none of their own.
    EXPECT_EQ(assets.fixed[0], list->portraitTileTemplate.Get());
    list->Populate();
    world.Step(3);
    EXPECT_EQ(assets.fixed.size(), 1u) << "a second refresh fixes nothing again";

    WrestlerTileScript* empty = list->GetWrestlerCell("Empty");
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->Wrestler, nullptr);
    // F_1 is the coming-soon racer, so the name "Empty" was matched by the card's status and not
    // by an id.
    EXPECT_EQ(empty->Wrestler->ID, "F_1");
    EXPECT_EQ(empty->WrestlerStatus(), WrestlerDisplayStatus::Empty);
    EXPECT_EQ(list->GetTutorialTargetObject("Empty"), empty);
    WrestlerTileScript* owned = list->GetWrestlerCell("B_1");
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->Wrestler->ID, "B_1");
    // The cell must be a card of the list and not something inside the template the cards are
    // copied from.
    EXPECT_FALSE(owned->transform()->IsChildOf(list->portraitTileTemplate->transform()));
    // Owned cards show the regular copy of the portrait material, cards still to be found the
    // grey one; both keep what the source material holds.
    ASSERT_TRUE(owned->WrestlerPortrait && owned->WrestlerPortrait->materialCopy());
    const Engine::Material& regular = *owned->WrestlerPortrait->materialCopy();
    EXPECT_FLOAT_EQ(regular.GetFloat("_Saturation"), 1.0f);
    EXPECT_FLOAT_EQ(regular.GetFloat("_Edge"), 2.0f);
    WrestlerTileScript* found = list->GetWrestlerCell("E_1");
    ASSERT_TRUE(found && found->WrestlerPortrait && found->WrestlerPortrait->materialCopy());
    const Engine::Material& grey = *found->WrestlerPortrait->materialCopy();
    EXPECT_FLOAT_EQ(grey.GetFloat("_Saturation"), 0.3f);
    EXPECT_EQ(grey.GetColor("_Color"), Engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(grey.GetFloat("_Edge"), 2.0f);
    // The copies hold 1.0 and 0.3 while the source still reads 0, so the changes were written to
    // the copies.
    EXPECT_FLOAT_EQ(list->mMatSource->GetFloat("_Saturation"), 0.0f) << "the source stays as it was";
    Engine::Object::Destroy(canvas);
}

// The inventory page as the hub opens it: its bar starts with every show on, which keeps the
// racers of any show; a show's button narrows the list to that show's racers once the list has
// faded out, and "ALL" brings them back.
TEST_F(SelectList, TheInventoryPagesShowButtonsNarrowTheListToTheirRacers) {
    // The show names are read from the bar's own order, so the test follows whatever shows the
    // buttons stand for.
    const std::string show0 = RosterSortBar::filterOrder[0], show1 = RosterSortBar::filterOrder[1];
    TableRows::Reload(
        CharacterCategoryDataManager::Instance(), R"([{"ID": "A", "LinkCategory": "Era"}, {"ID": ")" + show0 +
                                                      R"(", "LinkCategory": "Show"},
                          {"ID": ")" + show1 + R"(", "LinkCategory": "Show"}])");
    // A and D are in the first show, B in the second and C in both. C's two shows stand in one
    // string, separated by a comma. E and F are in no show.
    LoadCharacters(R"([{"ID": "A_1", "a0": "1", "e8": "GA", "cat": ["A", ")" + show0 + R"("]},
                       {"ID": "B_1", "a0": "2", "e8": "GB", "cat": [")" +
                   show1 + R"("]},
                       {"ID": "C_1", "a0": "3", "e8": "GC", "cat": [")" +
                   show0 + "," + show1 + R"("]},
                       {"ID": "D_1", "a0": "1", "e8": "GD", "f1": "S", "f2": "5", "cat": [")" +
                   show0 + R"("]},
                       {"ID": "E_1", "a0": "1", "e8": "GE", "f1": "S", "f2": "50"},
                       {"ID": "F_1", "a0": "1", "e8": "GF"}])");
    // The owned racers are made again because those from SetUp were filled from the earlier rows,
    // without these shows.
    resources.Characters.clear();
    for (const char* id : {"A_1", "B_1", "C_1"}) {
        resources.Characters.push_back(Of(id));
    }
    RosterLayouts::RegisterTemplates();
    Engine::GameObject* made = Engine::Instantiate(Engine::Resources::Load(RosterLayouts::kInventoryPath));
    auto* page = made ? made->GetComponent<RosterInventoryController>() : nullptr;
    ASSERT_TRUE(page && page->selector && page->selector->rosterSortBar);
    // The page brings its own selector, so the resources are set on that one and the fixture's
    // selector plays no part here.
    CharacterSelectController* list = page->selector.Get();
    list->resourcesOverride = &resources;
    page->Populate(nullptr);
    world.StepSeconds(0.5f);
    // The ids are sorted so that the comparison is about who is listed and not about the order.
    const auto listed = [&] {
        auto ids = Ids(list->GetWrestlerList());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"A_1", "B_1", "C_1", "D_1"})) << "every show on";

    RosterSortBar* bar = list->rosterSortBar.Get();
    // The presses build on each other. From every show on, button 2 leaves the second show alone:
    // B and C. Button 1 adds the first show, bringing A and D. Button 2 again takes the second
    // away: B goes, while C stays through the first. Button 0 is ALL, so a show sits one place
    // after its index in the order.
    const struct {
        const char* what;
        int button;
        std::vector<std::string> listed;
    } presses[] = {
        {"the second show alone", 2, {"B_1", "C_1"}},
        {"the first show joins", 1, {"A_1", "B_1", "C_1", "D_1"}},
        {"the second show leaves", 2, {"A_1", "C_1", "D_1"}},
        {"ALL", 0, {"A_1", "B_1", "C_1", "D_1"}},
    };
    for (const auto& press : presses) {
        ASSERT_LT(std::size_t(press.button), bar->filterButtons.size());
        bar->filterButtons[std::size_t(press.button)]->OnClickButton();
        // The list is refilled after its fade-out, so half a second passes before it is read.
        world.StepSeconds(0.5f);
        EXPECT_EQ(listed(), press.listed) << press.what;
    }
    Engine::Object::Destroy(made);
}

// With an exclusive list, a campaign or event pick also offers the racers ready to activate, but
// only while the coming match is a campaign or PVP one.
TEST_F(SelectList, AnExclusivePickOffersTheReadyRacersOnlyInCampaignAndPVP) {
    const auto saved = CharacterSelectController::GameMode;
    // Puts the static hook back when the test ends, whichever way it is left.
    struct Restore {
        decltype(CharacterSelectController::GameMode) hook;
        ~Restore() { CharacterSelectController::GameMode = hook; }
    } restore{saved};
    MatchMode mode = MatchMode::PVE;
    // The hook reads the variable by reference, so setting the mode at the top of each round is
    // enough.
    CharacterSelectController::GameMode = [&mode] { return mode; };
    // With the same menu, the campaign and PVP matches offer D, while FC and FF do not. The last
    // row has a PVP match but another menu, which shows that both have to fit.
    const struct {
        Mode menu;
        MatchMode game;
        bool offered;
    } cases[] = {
        {Mode::WrestlerSelect, MatchMode::PVE, true},     {Mode::WrestlerSelect, MatchMode::PVP, true},
        {Mode::WrestlerSelect, MatchMode::FC, false},     {Mode::WrestlerSelect, MatchMode::FF, false},
        {Mode::PVP_OffenseSelect, MatchMode::PVP, false},
    };
    for (const auto& c : cases) {
        mode = c.game;
        selector->Initialize(c.menu, SortTypeEnum::Rarity, false, false);
        // The exclusive list names A and B, so D can get into the ready list only through this
        // extra offer.
        selector->RefreshRoster({Owned("GA"), Owned("GB")}, {}, std::nullopt);
        EXPECT_EQ(Ids(selector->mNewWrestlerList),
                  c.offered ? std::vector<std::string>{"D_1"} : std::vector<std::string>{})
            << int(c.menu) << " " << int(c.game);
    }
}
