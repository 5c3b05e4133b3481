// The ring beside a building: its buttons and their places by the building's situation, the
// blocked upgrade; the upgrade comparison's worked cases; the new-building tiles' overlays and
// order; a refused move; the builders' countdown; the zone without a requirement.
#include <gtest/gtest.h>

#include "city/crafting/CraftingHubScreen.h"

#include <cctype>
#include <map>
#include <memory>
#include <tuple>
#include <optional>
#include <string>
#include <vector>

#include "CityTesting.h"
#include "city/jobs/LatentJobData.h"
#include "city/views/BuildingMenuView.h"
#include "city/views/CityBuildingPanels.h"
#include "city/views/CityUpgradeItemTile.h"
#include "city/views/CityZones.h"
#include "city/views/NewBuildingPanel.h"
#include "city/views/UpgradeBuildingPanel.h"
#include "city/views/WorkerStatusTooltip.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "home/MenusFixture.h"

namespace {

using namespace CityTesting;
using Menu = BuildingMenuView;
using Status = OrvCore::JobHouseAvailability::Status;

// Turns a plan into one line, such as "Collect@0 Upgrade@1 Info@2", with "!" after a blocked
// button. The common prefix is cut by length, so an object name shorter than the prefix would make
// substr throw.
std::string Describe(const std::vector<Menu::PlannedItem>& items) {
    std::string out;
    for (const auto& item : items) {
        out += (out.empty() ? "" : " ") + item.objectName.substr(std::string("BuildingMenuButton_").size()) + "@" +
               std::to_string(item.index) + (item.blockKey.empty() ? "" : "!");
    }
    return out;
}

// Plan works from the Situation alone, so no city or screen is needed. The expected strings fix
// which buttons there are, their order, their places and, as they contain no "!", that none is
// blocked.
TEST(BuildingMenuRing, ButtonsAndTheirPlacesFollowTheSituation) {
    // Starts from a building at level 1 with nothing going on and applies the case's change, so a
    // case states only what is special about it.
    auto situation = [](auto change) {
        Menu::Situation s;
        s.hasJobHouse = true;
        s.level = 1;
        change(s);
        return s;
    };
    // Most buttons take the current place and move on to the next. In the full workshop Craft
    // takes 0, UpgradeCrew takes 1 without moving on, so Boost lands on 1 as well, followed by
    // Collect at 2, Upgrade at 3 and Info at 4. During an upgrade above level 0 nothing moves on,
    // and Craft is left out although the building has it.
    const struct Case {
        const char* what;
        Menu::Situation situation;
        const char* expected;
    } cases[] = {
        {"first construction", situation([](auto& s) { s.level = 0, s.upgrading = true; }), "Complete@0"},
        {"upgrading above level 0 with the crew: all at the first place",
         situation([](auto& s) { s.level = 2, s.upgrading = true, s.crew = true, s.hasCraft = true; }),
         "UpgradeCrew@0 Info@0 Complete@0"},
        {"producing", situation([](auto& s) { s.produceJob = true; }), "Collect@0 Upgrade@1 Info@2"},
        {"workshop with everything",
         situation([](auto& s) { s.hasCraft = true, s.crew = true, s.hasBoost = true, s.produceJob = true; }),
         "Craft@0 UpgradeCrew@1 Boost@1 Collect@2 Upgrade@3 Info@4"},
        {"the crew upgrade takes the place without moving on",
         situation([](auto& s) { s.crew = true, s.maxLevel = true; }), "UpgradeCrew@0 Info@0"},
        {"highest level", situation([](auto& s) { s.maxLevel = true; }), "Info@0"},
        {"empty slot", Menu::Situation{}, "Info@0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(Menu::Plan(c.situation)), c.expected) << c.what;
    }
}

// Three workshops have their own verb and icon, chosen by building ID. Any other building that can
// craft, like the oil rig here, gets the general text and icon.
TEST(BuildingMenuRing, EachWorkshopsCraftButtonSaysItsOwnVerbWithItsOwnIcon) {
    using Icon = Menu::Icon;
    const struct {
        const char* building;
        std::string text;
        Icon icon;
    } cases[] = {
        {"BLD_Crafting_Crew", CraftingHubScreen::GetCraftVerb(CraftingHubScreen::CraftVerb::Train), Icon::Training},
        {"BLD_Crafting_Consumable", CraftingHubScreen::GetCraftVerb(CraftingHubScreen::CraftVerb::Craft), Icon::Crafting},
        {"BLD_Crafting_VehicleShard", CraftingHubScreen::GetCraftVerb(CraftingHubScreen::CraftVerb::Forge), Icon::Forging},
        {"BLD_Oil_Rig", "!!CRAFT", Icon::Craft},
    };
    for (const auto& [building, text, icon] : cases) {
        Menu::Situation s;
        s.hasJobHouse = true;
        s.level = 1;
        s.hasCraft = true;
        s.buildingId = building;
        const auto items = Menu::Plan(s);
        ASSERT_FALSE(items.empty()) << building;
        // The craft button comes first in the plan when the building has one, which is why front()
        // is enough.
        EXPECT_EQ(items.front().type, Menu::BUILDINGMENUITEM_CRAFT) << building;
        EXPECT_EQ(items.front().textKey, text) << building;
        EXPECT_EQ(items.front().icon, icon) << building;
    }
}

// Every other button has the icon of what it does; the finish button shares the collect icon.
TEST(BuildingMenuRing, EachButtonShowsTheIconOfItsAction) {
    using Icon = Menu::Icon;
    // Crafting stays off here, since the craft icon depends on the building and is checked in the
    // test above.
    Menu::Situation s;
    s.hasJobHouse = true;
    s.level = 1;
    s.crew = s.hasBoost = s.produceJob = true;
    std::map<int, Icon> icons;
    for (const auto& item : Menu::Plan(s)) {
        icons[item.type] = item.icon;
    }
    // A second plan is needed because the finish button belongs to a running upgrade and the
    // upgrade button to a building that is not upgrading. Types found in both plans are simply
    // written again.
    s.upgrading = true;
    for (const auto& item : Menu::Plan(s)) {
        icons[item.type] = item.icon;
    }
    const std::map<int, Icon> expected{{Menu::BUILDINGMENUITEM_UPGRADECREW, Icon::CrewUpgrade},
                                       {Menu::BUILDINGMENUITEM_BOOST, Icon::Boost},
                                       {Menu::BUILDINGMENUITEM_CLAIM, Icon::Claim},
                                       {Menu::BUILDINGMENUITEM_UPGRADE, Icon::Upgrade},
                                       {Menu::BUILDINGMENUITEM_INFO, Icon::Info},
                                       {Menu::BUILDINGMENUITEM_UPGRADING, Icon::Claim}};
    // Comparing the whole maps also fails when a plan contains a button type that is not listed
    // here.
    EXPECT_EQ(icons, expected);
}

// The reason depends on the building and the running job together: a craft blocks the three
// workshops, each with its own key, but not the oil rig. Production does not block the upgrade.
TEST(BuildingMenuRing, ACraftOrBoostRunningBlocksTheUpgradeWithItsReason) {
    const struct Case {
        const char* building;
        const char* job;
        const char* key;
    } cases[] = {
        {"BLD_Crafting_Crew", "Craft", "!!CITY_BLD_UPGRADEPROHIBITED_CREWCRAFTING"},
        {"BLD_Crafting_Consumable", "Craft", "!!CITY_BLD_UPGRADEPROHIBITED_CONSUMABLECRAFTING"},
        {"BLD_Crafting_VehicleShard", "Craft", "!!CITY_BLD_UPGRADEPROHIBITED_TANKSHARDCRAFTING"},
        {"BLD_Oil_Rig", "Craft", ""},
        {"BLD_Oil_Rig", "Boost", "!!CITY_BLD_UPGRADEPROHIBITED_BOOSTACTIVE"},
        {"BLD_Oil_Rig", "Produce", ""},
    };
    for (const Case& c : cases) {
        Menu::Situation s;
        s.hasJobHouse = true;
        s.level = 1;
        s.buildingId = c.building;
        s.currentJobType = c.job;
        // Starts as a word that no case expects, so a plan without an upgrade button fails instead
        // of passing as an unblocked one, whose key is empty.
        std::string key = "none";
        for (const auto& item : Menu::Plan(s)) {
            if (item.type == Menu::BUILDINGMENUITEM_UPGRADE) {
                key = item.blockKey;
            } else {
                // The reason belongs to the upgrade button alone; the other buttons stay usable
                // while a craft or boost runs.
                EXPECT_TRUE(item.blockKey.empty()) << item.objectName;
            }
        }
        EXPECT_EQ(key, c.key) << c.building << " " << c.job;
    }
}

// ---- the comparison ------------------------------------------------------------------------------------

class Comparison : public ::testing::Test {
protected:
    // S raises storage and part limits over four levels. P changes its production job and unlocks
    // things at level 2. A and B have one plain row each, so that the tiles made from P2's limits
    // have buildings to point to.
    void SetUp() override {
        LoadJobs(R"([{"id": "Oil100", "t": "Produce", "r": "SoftCurrency_Oil:100", "secs": 3600, "e": true},
            {"id": "Oil120", "t": "Produce", "r": "SoftCurrency_Oil:120", "secs": 3600, "e": true},
            {"id": "Craft_A", "t": "Craft", "g": "Group_A", "r": "IR_A", "secs": 60, "dn": "!!A"},
            {"id": "Craft_B", "t": "Craft", "g": "Group_B", "r": "IR_B", "secs": 60, "dn": "!!B"}])");
        LoadBuildings(R"([
            {"id": "S1", "bid": "S", "lvl": 1, "r": [{"t": "CurrencyLimit", "r": "SoftCurrency_Oil:1000"}]},
            {"id": "S2", "bid": "S", "lvl": 2, "r": [{"t": "CurrencyLimit", "r": "SoftCurrency_Oil:500"}]},
            {"id": "S3", "bid": "S", "lvl": 3, "r": [{"t": "CurrencyLimit", "r": "SoftCurrency_Oil:500"}]},
            {"id": "S4", "bid": "S", "lvl": 4, "r": [{"t": "CurrencyLimit", "r": "SoftCurrency_Oil:700"},
                                                     {"t": "WeaponLimit", "r": "5"}]},
            {"id": "P1", "bid": "P", "lvl": 1, "r": [{"t": "AutoRunJob", "r": "Oil100"}, {"t": "WeaponLimit", "r": "9"}]},
            {"id": "P2", "bid": "P", "lvl": 2, "r": [{"t": "AutoRunJob", "r": "Oil120"},
                {"t": "JobHouseLimit", "r": "A:1,B:1"}, {"t": "UnlockJobHouse", "r": "A:2"},
                {"t": "UnlockJob", "r": "Craft_A"}, {"t": "UnlockJobGroup", "r": "Group_A"}]},
            {"id": "A1", "bid": "A", "lvl": 1}, {"id": "B1", "bid": "B", "lvl": 1}])");
    }
    const OrvCore::JobHouseData* Row(const char* id, int level) {
        return static_cast<OrvCore::IJobHouseDataManager&>(BuildingDataManager::Instance()).GetData(id, level);
    }
    // Describes the step from "level" to the one above. Without a next row it stands for a
    // building at its highest level. The level cap callback gives A a present cap of 3 and the
    // others 0.
    UpgradeComparison::Inputs In(const char* id, int level, bool withNext = true) {
        UpgradeComparison::Inputs in;
        in.current = Row(id, level);
        in.next = withNext ? Row(id, level + 1) : nullptr;
        in.level = level;
        in.levelCap = [](const std::string& building) { return building == "A" ? 3 : 0; };
        return in;
    }
};

// A CurrencyLimit reward is what its level adds, not the new total. At level 3 the storage is 1000
// + 500 + 500 = 2000, and level 4 adds 700.
TEST_F(Comparison, TheStorageLimitIsSummedOverTheLevelsReached) {
    const UpgradeComparison c = UpgradeComparison::Build(In("S", 3));
    ASSERT_EQ(c.stats.size(), 2u) << "the storage, then the part limit the next level adds";
    EXPECT_EQ(c.stats[0].currentValue, 2000);
    EXPECT_EQ(c.stats[0].upgradeValue, 700);
    EXPECT_EQ(UpgradeComparison::UpgradeValueText(c.stats[0]), "+700");
    EXPECT_EQ(c.stats[1].upgradeValue, 5);
    // The same sum up to level 2 is 1000 + 500. A currency that none of the levels mentions has a
    // capacity of 0.
    EXPECT_EQ(UpgradeComparison::CurrencyCapacityForBuilding("S", 2, "SoftCurrency_Oil"), 1500);
    EXPECT_EQ(UpgradeComparison::CurrencyCapacityForBuilding("S", 2, "SoftCurrency"), 0);
}

TEST_F(Comparison, ProductionUnderABoostIsFlooredBeforeTheDifference) {
    UpgradeComparison::Inputs in = In("P", 1);
    // The callback gives a multiplier, 1.5 for whichever currency is asked about.
    in.productionBoost = [](const std::string&) { return 1.5f; };
    const UpgradeComparison c = UpgradeComparison::Build(in);
    ASSERT_GE(c.stats.size(), 2u);
    // The present output is 100 x 1.5 = 150 and the next 120 x 1.5 = 180, a difference of 30. Each
    // product is rounded down before subtracting, so the two numbers on the tile add up to the
    // output shown after the upgrade.
    EXPECT_EQ(c.stats[0].currentValue, 150);
    EXPECT_EQ(c.stats[0].upgradeValue, 30) << "floor(180) - 150";
    EXPECT_TRUE(c.stats[0].showBoosted);
    // The second stat comes from the same two jobs but leaves the multiplier out: 100 now and 120
    // - 100 = 20 more.
    EXPECT_EQ(c.stats[1].currentValue, 100) << "the capacity has no boost of its own";
    EXPECT_EQ(c.stats[1].upgradeValue, 20);
    EXPECT_FALSE(c.stats[1].showBoosted);
    for (const auto& stat : c.stats) {
        EXPECT_NE(stat.itemDescription, "!!CITY_INFO_CREW_LIMIT") << "a part limit only on the current row makes no tile";
    }
}

// The next level's production names the currency: a job row that gives nothing names none, even
// when the current level's job names one.
TEST_F(Comparison, TheNextLevelsProductionRowNamesTheProducedCurrency) {
    LoadJobs(R"([{"id": "Oil100", "t": "Produce", "r": "SoftCurrency_Oil:100", "secs": 3600, "e": true},
        {"id": "Nothing", "t": "Produce", "r": "", "secs": 3600, "e": true}])");
    // Both buildings produce oil at level 1. Q2 then names a job that exists but gives nothing,
    // while R2 names a job that has no row.
    LoadBuildings(R"([
        {"id": "Q1", "bid": "Q", "lvl": 1, "r": [{"t": "AutoRunJob", "r": "Oil100"}]},
        {"id": "Q2", "bid": "Q", "lvl": 2, "r": [{"t": "AutoRunJob", "r": "Nothing"}]},
        {"id": "R1", "bid": "R", "lvl": 1, "r": [{"t": "AutoRunJob", "r": "Oil100"}]},
        {"id": "R2", "bid": "R", "lvl": 2, "r": [{"t": "AutoRunJob", "r": "Missing"}]}])");
    // For Q the next level's row exists and decides, so the currency is empty. For R there is no
    // such row and the current level's oil is used.
    const struct {
        const char* building;
        std::string currency;
    } cases[] = {{"Q", ""}, {"R", "SoftCurrency_Oil"}};
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        UpgradeComparison::Inputs in = In(c.building, 1);
        // The boost callback serves as a probe, as it is handed the currency the comparison
        // settled on. Comparing the whole list also proves that it is asked exactly once.
        in.productionBoost = [&asked](const std::string& id) {
            asked.push_back(id);
            return 1.0f;
        };
        UpgradeComparison::Build(in);
        EXPECT_EQ(asked, std::vector<std::string>{c.currency}) << c.building;
    }
}

// P2 grants "A:1,B:1" as number limits, which makes two tiles in the order written. "A:2" as a
// level unlock makes a third, and Craft_A is reached both directly and through Group_A.
TEST_F(Comparison, BuildingTilesListNumberCapsFirstThenLevelCaps) {
    const UpgradeComparison c = UpgradeComparison::Build(In("P", 1));
    ASSERT_EQ(c.items.size(), 4u) << "A x1, B x1, A's level cap, then one job tile";
    EXPECT_EQ(c.items[0].addedHouseCount, 1);
    // The row is dereferenced on the next line, so a null must stop the test here.
    ASSERT_NE(c.items[0].buildingData, nullptr);
    EXPECT_EQ(c.items[0].buildingData->bid, "A");
    EXPECT_EQ(c.items[1].buildingData->bid, "B");
    EXPECT_EQ(c.items[2].buildingData->bid, "A");
    EXPECT_EQ(c.items[2].addedLevelCap, 5) << "present cap 3 plus 2";
    // A level cap tile adds no building. Its zero count keeps the "x1" mark of the number tiles
    // off it.
    EXPECT_EQ(c.items[2].addedHouseCount, 0);
    EXPECT_EQ(c.items[3].itemName, "!!A") << "a job named by both unlock kinds is listed once";
    EXPECT_TRUE(c.showItemTiles);
    EXPECT_EQ(c.headerKey, "!!CITY_UNLOCKS_ITEMS");
}

// Without a next row both stats remain, production and its capacity, with nothing added. The
// ordinary view prints that as "0" with no plus sign, while the info view prints no text and hides
// the item tiles.
TEST_F(Comparison, AtTheHighestLevelNothingIsAddedAndTheInfoTypeLeavesItBlank) {
    UpgradeComparison::Inputs in = In("P", 2, false);
    UpgradeComparison c = UpgradeComparison::Build(in);
    ASSERT_EQ(c.stats.size(), 2u);
    EXPECT_EQ(UpgradeComparison::UpgradeValueText(c.stats[0]), "0");
    EXPECT_EQ(c.stats[0].upgradeValue, 0);
    in.infoType = true;
    c = UpgradeComparison::Build(in);
    EXPECT_EQ(UpgradeComparison::UpgradeValueText(c.stats[0]), "");
    EXPECT_FALSE(c.showItemTiles);
}

// A job row's tile shows the job made from it: a craft names its recipe, any other kind shows
// nothing even when its row has texts; the header names each workshop's verb.
TEST_F(Comparison, JobTilesShowTheJobMadeFromTheirRowAndTheHeaderTheBuildingsVerb) {
    // These rows replace the ones from SetUp. Oil100 gets a name and an icon on purpose, to show
    // that a production job's tile leaves them out.
    LoadJobs(R"([{"id": "Craft_A", "t": "Craft", "r": "IR_A", "secs": 60, "dn": "!!A", "dd": "!!A_DESC",
                  "di": "Icons/A"},
                 {"id": "Oil100", "t": "Produce", "r": "SoftCurrency_Oil:100", "secs": 3600, "dn": "!!PRODUCE",
                  "di": "Icons/Oil"},
                 {"id": "Boost_Rate", "t": "Boost", "r": "Rate", "secs": 600, "dn": "!!ROW_NAME", "di": "Icons/Row"}])");
    // A boost job's tile names the boost it gives, not its own row's display name and icon.
    EconomyTest::Reload(BoostDataManager::Instance(), R"([{"ID": "Rate", "Type": "Automatic",
        "BuffType": "Produce_Perc", "BoostResultValue1": "100", "BoostResultValue2": "SoftCurrency_Oil",
        "Name": "!!BOOST_RATE", "Description": "!!BOOST_RATE_DESC", "LogoTexture": "Rate"}])");
    // An ASSERT cannot be used in a lambda that returns a value. A missing row is therefore
    // recorded as a failure and an empty tile returned, which avoids dereferencing null.
    const auto tileOf = [](const char* id) {
        const BuildingJobData* row = BuildingJobDataManager::Instance().GetData(id, true);
        EXPECT_NE(row, nullptr) << id;
        return row ? UpgradeComparison::JobTileOf(*row) : CityUpgradeItemData{};
    };
    // Boost_Rate is the indirect case: its reward "Rate" is the ID of a boost row. The tile takes
    // that row's name and description, and its LogoTexture "Rate" becomes the path
    // "UI/JobIcons/Rate".
    const struct {
        const char* row;
        std::string name, description, icon;
    } cases[] = {
        {"Craft_A", "!!A", "!!A_DESC", "Icons/A"},
        {"Oil100", "", "", ""},
        {"Boost_Rate", "!!BOOST_RATE", "!!BOOST_RATE_DESC", "UI/JobIcons/Rate"},
    };
    for (const auto& c : cases) {
        const CityUpgradeItemData tile = tileOf(c.row);
        EXPECT_EQ(tile.itemName, c.name) << c.row;
        EXPECT_EQ(tile.itemDescription, c.description) << c.row;
        EXPECT_EQ(tile.iconPath, c.icon) << c.row;
    }
    // The boost table is shared and this fixture's SetUp does not load it, so the row has to be
    // removed here or it would still be there for later tests.
    BoostDataManager::Instance().Unload();

    using Verb = CraftingHubScreen::CraftVerb;
    const std::pair<const char*, std::string> verbs[] = {
        {"BLD_Crafting_Crew", CraftingHubScreen::GetCraftVerb(Verb::Train)},
        {"BLD_Crafting_Consumable", CraftingHubScreen::GetCraftVerb(Verb::Craft)},
        {"BLD_Crafting_VehicleShard", CraftingHubScreen::GetCraftVerb(Verb::Forge)},
        {"BLD_Feature_Boost", CraftingHubScreen::GetCraftVerb(Verb::Boost)},
        {"BLD_Oil_Rig", OrvCore::OrvLocalization::Get("!!CRAFT")},
    };
    for (const auto& [building, verb] : verbs) {
        EXPECT_EQ(UpgradeComparison::HeaderVerb(building), verb) << building;
    }
    // If both verbs had the same text, the boost entry above would pass even when its building was
    // not recognised. This makes sure that they differ.
    EXPECT_NE(UpgradeComparison::HeaderVerb("BLD_Feature_Boost"), UpgradeComparison::HeaderVerb("BLD_Oil_Rig"));
}

// Without a name the description stands alone, with neither an empty bold tag nor a leading line
// break.
TEST(ComparisonTip, TheNameIsBoldAndTheLineBreakOnlyFollowsAName) {
    CityUpgradeItemData data;
    data.itemDescription = "plain";
    EXPECT_EQ(UpgradeComparison::ToolTipText(data), "plain");
    data.itemName = "Name";
    EXPECT_EQ(UpgradeComparison::ToolTipText(data), "<b>Name</b>\r\nplain");
}

// No value tells the caller to leave the text as it is, which is not the same as an empty string
// that would clear it. An available building gets the same answer, as it has no reason to show.
TEST(UpgradePanelTexts, EachUnavailableStatusHasItsKeyButUnknownKeepsTheText) {
    EXPECT_EQ(UpgradeBuildingPanel::StatusKey(Status::stillLocked), "!!STILL_LOCKED");
    EXPECT_EQ(UpgradeBuildingPanel::StatusKey(Status::levelLimitReached), "!!LEVEL_LIMIT_REACHED");
    EXPECT_EQ(UpgradeBuildingPanel::StatusKey(Status::alwaysLocked), "!!ALWAYS_LOCKED");
    EXPECT_EQ(UpgradeBuildingPanel::StatusKey(Status::unknown), std::nullopt);
    EXPECT_EQ(UpgradeBuildingPanel::StatusKey(Status::available), std::nullopt);
}

// ---- new buildings -------------------------------------------------------------------------------------------

TEST(NewBuildingTiles, OverlaysAndTextsFollowTheAvailability) {
    // Built by hand because the look depends on the availability alone and needs no table. The
    // expected line comes from RequirementLine itself, so a change of wording or language does not
    // break the cases.
    OrvCore::JobHouseData hq;
    hq.bid = "BLD_HQ";
    hq.nm = "HQ";
    hq.lvl = 6;
    const std::string requirement = UpgradeBuildingPanel::RequirementLine(hq);
    const std::string locked = OrvCore::OrvLocalization::Get("!!CITY_BUILDING_LOCKED");
    const std::string max = OrvCore::OrvLocalization::Get("!!CITY_BUILDING_MAX");
    // "named" says whether the availability points to the building that is required. stillLocked
    // uses it for the requirement line and otherwise falls back to the general locked text;
    // alwaysLocked ignores it. levelLimitReached puts the requirement on the "max" overlay, and an
    // unknown status leaves the overlays untouched.
    const struct Case {
        Status status;
        bool named;
        bool lock, max, changes;
        std::string text;
    } cases[] = {
        {Status::available, false, false, false, true, ""},
        {Status::stillLocked, true, true, false, true, requirement},
        {Status::stillLocked, false, true, false, true, locked},
        {Status::alwaysLocked, true, true, false, true, locked},
        {Status::levelLimitReached, true, false, true, true, requirement},
        {Status::maxNumberLimitReached, false, false, true, true, max},
        {Status::unknown, false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        OrvCore::JobHouseAvailability a("X", 1);
        a.status = c.status;
        a.jobHouseToUnlock = c.named ? &hq : nullptr;
        const NewBuildingPanelTile::Look look = NewBuildingPanelTile::LookFor(a);
        EXPECT_EQ(look.lock, c.lock) << int(c.status);
        EXPECT_EQ(look.max, c.max) << int(c.status);
        EXPECT_EQ(look.changesOverlays, c.changes) << int(c.status);
        // The text is read from the field that belongs to the visible overlay, so a text written
        // to the other field fails wherever one is expected.
        EXPECT_EQ(look.lock ? look.unlockReq : look.maxNotice, c.text) << int(c.status);
    }
}

TEST(NewBuildingTiles, AvailableComesFirstThenTheLowerRequiredLevel) {
    OrvCore::JobHouseData level2, level4;
    level2.lvl = 2;
    level4.lvl = 4;
    std::vector<OrvCore::JobHouseAvailability> list;
    // The null row needs its cast: the tuples in the braces must all have the same type for the
    // loop to compile. They are listed in neither the expected nor the reverse order, so returning
    // the input unchanged would fail.
    for (auto [id, status, row] : {std::tuple{"Needs4", Status::stillLocked, &level4},
                                   std::tuple{"Open", Status::available, (OrvCore::JobHouseData*)nullptr},
                                   std::tuple{"Needs2", Status::stillLocked, &level2}}) {
        OrvCore::JobHouseAvailability a(id, 1);
        a.status = status;
        a.jobHouseToUnlock = row;
        list.push_back(a);
    }
    const auto sorted = NewBuildingPanel::Sorted(list);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].jobHouseId, "Open");
    EXPECT_EQ(sorted[1].jobHouseId, "Needs2");
    EXPECT_EQ(sorted[2].jobHouseId, "Needs4");
}

// ---- screens ------------------------------------------------------------------------------------------------

class CityScreens : public MenusTest::MenusFixture {};

// The callback's argument means "cancelled", the opposite of the success flag the panel receives:
// a refused swap reports true and an accepted one false.
TEST_F(CityScreens, ARefusedMoveReportsItWasCancelledAndAnAcceptedOneThatItHappened) {
    Engine::GameObject* go = Engine::GameObject::Create("Move");
    auto* panel = go->AddComponent<MoveBuildingPanel>();
    std::vector<bool> told;
    panel->callback = [&told](bool cancelled) { told.push_back(cancelled); };
    panel->MoveFromSlotID = "Slot_20_02";
    panel->MoveToSlotID = "Slot_10_01";
    const Engine::Json::Object refusal = Engine::Json::Parse(R"({"error_code": -2001})").as_object();
    EXPECT_EQ(MoveBuildingPanel::RefusalCode(&refusal), -2001);
    // Without a reply object there is no error_code to read, and -1 is returned in its place.
    EXPECT_EQ(MoveBuildingPanel::RefusalCode(nullptr), -1);
    panel->SwapSlots_Callback(false, &refusal);
    // The refusal has already ended this move, so a late success must not call back again. "told"
    // still holds a single entry afterwards.
    panel->SwapSlots_Callback(true, nullptr);
    EXPECT_EQ(told, std::vector<bool>{true}) << "the move ends once: the refusal brings the info panel back";

    // The first panel is used up, so the accepted move needs a new one. Both write to the same
    // list, which is why the last check shows the earlier true as well.
    auto* accepted = Engine::GameObject::Create("Move2")->AddComponent<MoveBuildingPanel>();
    accepted->callback = [&told](bool cancelled) { told.push_back(cancelled); };
    accepted->SwapSlots_Callback(true, nullptr);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(CityScreens, TheUpgradePanelStartsEachPopulationFromAnEmptyRequirement) {
    Push(UpgradeBuildingPanel::kShortName);
    auto* panel = dynamic_cast<UpgradeBuildingPanel*>(manager->TopScreen());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->val_Requirement);
    // Plants the text and tool tip of an earlier population. If Populate did not clear them first,
    // a building without a requirement would show the one before it.
    panel->val_Requirement->SetText("Still locked\r\nNeeds Headquarters at level 2.");
    panel->tooltipString = "old";
    panel->Populate();
    EXPECT_EQ(panel->val_Requirement->text(), "");
    EXPECT_EQ(panel->tooltipString, "");
}

TEST_F(CityScreens, ABuilderWithNoTimeLeftShowsFinishedAtOnce) {
    auto* tile = Engine::GameObject::Create("Tile")->AddComponent<WorkerStatusTooltipTile>();
    Engine::TextLabel* label = Engine::GameObject::Create("Timer")->AddComponent<Engine::Text>();
    tile->val_progTimer.Reset(label);
    // With a total of zero there is nothing to count down, so the tile must show the finished text
    // although progCurrentTime still says 30.
    tile->progTotalTime = 0;
    tile->progCurrentTime = 30;
    tile->StepCountdown(0.5f);
    const std::string done = label->text();
    EXPECT_NE(done.find("COMPLETED"), std::string::npos) << done;
    // Compares the text with its own upper-case copy, which fails on any lower-case letter
    // whatever the wording is. The cast to unsigned char is needed because toupper is undefined
    // for negative values.
    EXPECT_EQ(done, [&] {
        std::string upper = done;
        for (char& ch : upper) {
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        }
        return upper;
    }()) << "the finished text is upper case";
    tile->progTotalTime = 100;
    // The time shown is progCurrentTime and not the total. It is 90.2 after the half-second step,
    // and the fraction is cut off, which leaves 90.
    tile->progCurrentTime = 90.7f;
    tile->StepCountdown(0.5f);
    EXPECT_EQ(label->text(), OrvCore::ScenicUtils::FormatSecondsToHMS(90));
}

// One comparison tile shown from its data: counts and caps from 1, the boost mark, a reward
// without its current value, a cap in place of the icon, a building's own name and picture; its
// own control stays usable for the tool tip.
TEST_F(CityScreens, AComparisonTileShowsWhatItsDataGives) {
    // Parent of the template and of the copies, so destroying it at the end removes whatever is
    // left.
    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    Engine::GameObject* prefab = CityUpgradeItemTile::BuildTemplate("Tile", holder->transform());
    LoadBuildings(R"([{"id": "A1", "bid": "A", "lvl": 1, "nm": "!!A_NAME", "desc": "!!A_DESC", "a": "BLD_A"}])");
    const OrvCore::JobHouseData* row =
        static_cast<OrvCore::IJobHouseDataManager&>(BuildingDataManager::Instance()).GetData("A", 1);
    ASSERT_NE(row, nullptr);
    // The base data has an icon, a description and the values 7 and 3. A case changes little of
    // it, so a part that differs from the plain stat can be traced to that change.
    const auto data = [](auto change) {
        CityUpgradeItemData d;
        d.iconPath = "Icons/Oil";
        d.itemDescription = "Oil";
        d.currentValue = 7;
        d.upgradeValue = 3;
        change(d);
        return d;
    };
    // The flags say which parts of the tile are visible, the two strings what its values read. A
    // level cap is shown next to the icon, while showDifferenceAsCap puts the cap in the icon's
    // place. An added house count of 0 hides the counter that 1 shows as "x1".
    const struct Case {
        const char* what;
        CityUpgradeItemData data;
        bool asReward;
        bool icon, count, cap, boosted, building;
        const char* current;
        const char* upgrade;
    } cases[] = {
        {"plain stat", data([](auto&) {}), false, true, false, false, false, false, "7", "+3"},
        {"no icon path", data([](auto& d) { d.iconPath.clear(); }), false, false, false, false, false, false, "7", "+3"},
        {"one more house", data([](auto& d) { d.addedHouseCount = 1; }), false, true, true, false, false, false, "7", "+3"},
        {"no added house", data([](auto& d) { d.addedHouseCount = 0; }), false, true, false, false, false, false, "7", "+3"},
        {"level cap", data([](auto& d) { d.addedLevelCap = 4; }), false, true, false, true, false, false, "7", "+3"},
        {"boosted", data([](auto& d) { d.showBoosted = true; }), false, true, false, false, true, false, "7", "+3"},
        {"reward", data([](auto& d) { d.currentValue = 0; }), true, true, false, false, false, false, "", "+3"},
        {"difference as cap", data([](auto& d) { d.showDifferenceAsCap = true; }), false, false, false, true, false,
         false, "7", "+3"},
        {"hidden values", data([](auto& d) { d.hideValUpgrades = true; }), false, true, false, false, false, false, "7",
         ""},
        {"building", data([&](auto& d) { d.iconPath.clear(), d.buildingData = row; }), false, false, false, false,
         false, true, "7", "+3"},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps parts that one Populate switched on from staying visible
        // in the next.
        Engine::GameObject* copy = Engine::Instantiate(prefab, holder->transform());
        copy->SetActive(true);
        auto* tile = copy->GetComponent<CityUpgradeItemTile>();
        ASSERT_NE(tile, nullptr);
        tile->Populate(c.data, c.asReward);
        EXPECT_EQ(tile->img_Icon->gameObject()->activeSelf(), c.icon) << c.what;
        EXPECT_EQ(tile->val_Count->gameObject()->activeSelf(), c.count) << c.what;
        if (c.count) {
            EXPECT_EQ(tile->val_Count->text(), "x1") << c.what;
        }
        EXPECT_EQ(tile->icon_LevelCap->activeSelf(), c.cap) << c.what;
        EXPECT_EQ(tile->icon_Boosted->activeSelf(), c.boosted) << c.what;
        EXPECT_EQ(tile->buildingIconRoot->activeSelf(), c.building) << c.what;
        EXPECT_EQ(tile->val_CurrentValue->text(), c.current) << c.what;
        EXPECT_EQ(tile->val_UpgradeValue->text(), c.upgrade) << c.what;
        if (c.building) {
            // The case sets no name. The tile fills it in its own copy of the data from the
            // building row, whose description also replaces the "Oil" of the base data.
            EXPECT_EQ(tile->cityUpgradeItemData.itemName, "!!A_NAME");
            EXPECT_EQ(tile->val_Desc->text(), OrvCore::OrvLocalization::Get("!!A_DESC"));
        }
        ASSERT_TRUE(tile->infoButton) << c.what;
        EXPECT_TRUE(tile->infoButton->interactable()) << c.what << ": the tool tip stays reachable";
        Engine::Object::DestroyImmediate(copy);
    }

    // A reward of the upgrade: the item's name and icon, the amount as what it adds.
    EconomyTest::Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "SoftCurrency", "CurrencyName": "Coins", "IconTexture": "Icons/Coins"}])");
    // A reward has no present amount, so its 50 goes into the upgrade value and the current value
    // stays 0. The expected name is looked up through InventoryItem, which keeps the check
    // independent of the language.
    const CityUpgradeItemData reward = UpgradeComparison::RewardTileOf("SoftCurrency", 50, false);
    EXPECT_EQ(reward.itemDescription, InventoryItem("SoftCurrency").GetItemName());
    EXPECT_EQ(reward.iconPath, "Icons/Coins");
    EXPECT_EQ(reward.currentValue, 0);
    EXPECT_EQ(reward.upgradeValue, 50);
    Engine::GameObject* copy = Engine::Instantiate(prefab, holder->transform());
    copy->SetActive(true);
    auto* tile = copy->GetComponent<CityUpgradeItemTile>();
    // Shown as a reward, the tile leaves the current value blank, where an ordinary stat would
    // print a number.
    tile->Populate(reward, true);
    EXPECT_EQ(tile->val_UpgradeValue->text(), "+50");
    EXPECT_EQ(tile->val_CurrentValue->text(), "");
    EXPECT_TRUE(tile->img_Icon->gameObject()->activeSelf());
    Engine::Object::DestroyImmediate(holder);
}

// The panel's spacers put every tile's values in one column: each tile's front and back parts
// and spacers add up to the widest tile's.
TEST_F(CityScreens, TheUpgradePanelLinesTheTilesValuesUpInOneColumn) {
    Push(UpgradeBuildingPanel::kShortName);
    auto* panel = dynamic_cast<UpgradeBuildingPanel*>(manager->TopScreen());
    ASSERT_NE(panel, nullptr);
    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    Engine::GameObject* prefab = CityUpgradeItemTile::BuildTemplate("Tile", holder->transform());
    // Each tile's two widths add up to 200, so the widest front text (140, the second tile) and
    // the widest back text (200 - 60 = 140, the first) are on different tiles. The panel has to
    // find the two maxima separately.
    const float widths[] = {60, 140, 100};
    std::vector<CityUpgradeItemTile*> tiles;
    for (float width : widths) {
        Engine::GameObject* copy = Engine::Instantiate(prefab, holder->transform());
        copy->SetActive(true);
        auto* tile = copy->GetComponent<CityUpgradeItemTile>();
        CityUpgradeItemData d;
        // Only the 140 tile gets an icon, so the front parts differ by more than their texts.
        d.iconPath = width > 100 ? "Icons/Oil" : "";
        tile->Populate(d, false);
        // The widths are set by hand after Populate, so the result does not depend on how a font
        // measures the texts.
        tile->val_CurrentValue->rectTransform()->SetSizeDelta({width, 50});
        tile->val_UpgradeValue->rectTransform()->SetSizeDelta({200 - width, 50});
        // UpdateListSpacers works on the panel's own list, so the tiles have to be entered there
        // first.
        panel->listScripts.emplace_back(tile);
        tiles.push_back(tile);
    }
    panel->UpdateListSpacers();
    const float front = 55 + 140 + 5, back = 200 - 60 + 5;
    // The sums are compared and not the spacers alone. The back texts are 140, 60 and 100 wide, so
    // the second tile's spacer has to make up 80 more than the first's for both to reach the same
    // total.
    for (CityUpgradeItemTile* tile : tiles) {
        EXPECT_FLOAT_EQ(tile->lastKnownFrontTextWidth + tile->frontSpacer->minWidth(), front);
        EXPECT_FLOAT_EQ(tile->lastKnownBackTextWidth + tile->backSpacer->minWidth(), back);
    }
    // The list is emptied before the tiles are destroyed, so the panel on the screen stack keeps
    // no entries for objects that are gone.
    panel->listScripts.clear();
    Engine::Object::DestroyImmediate(holder);
}

TEST_F(CityScreens, AZoneWhoseGroupNoRowUnlocksNeedsAnUnreachableLevel) {
    // Nothing but the object's name is set. As no building row unlocks this zone, it must answer
    // with the kNoRequirement constant and no building ID; a low level in its place would make the
    // zone look reachable.
    Engine::GameObject* go = Engine::GameObject::Create("Zone_9999");
    auto* zone = go->AddComponent<CityZoneEventTrigger>();
    EXPECT_EQ(zone->HQLevelRequirement(), CityZoneEventTrigger::kNoRequirement);
    EXPECT_EQ(zone->BuildingId(), std::nullopt);
    Engine::Object::Destroy(go);
}

} // namespace
