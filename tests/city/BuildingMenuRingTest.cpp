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
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "home/MenusFixture.h"

namespace {

using namespace CityTesting;
using Menu = BuildingMenuView;
using Status = OrvCore::JobHouseAvailability::Status;

std::string Describe(const std::vector<Menu::PlannedItem>& items) {
    std::string out;
    for (const auto& item : items) {
        out += (out.empty() ? "" : " ") + item.objectName.substr(std::string("BuildingMenuButton_").size()) + "@" +
               std::to_string(item.index) + (item.blockKey.empty() ? "" : "!");
    }
    return out;
}

TEST(BuildingMenuRing, ButtonsAndTheirPlacesFollowTheSituation) {
    auto situation = [](auto change) {
        Menu::Situation s;
        s.hasJobHouse = true;
        s.level = 1;
        change(s);
        return s;
    };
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
        EXPECT_EQ(items.front().type, Menu::BUILDINGMENUITEM_CRAFT) << building;
        EXPECT_EQ(items.front().textKey, text) << building;
        EXPECT_EQ(items.front().icon, icon) << building;
    }
}

// Every other button has the icon of what it does; the finish button shares the collect icon.
TEST(BuildingMenuRing, EachButtonShowsTheIconOfItsAction) {
    using Icon = Menu::Icon;
    Menu::Situation s;
    s.hasJobHouse = true;
    s.level = 1;
    s.crew = s.hasBoost = s.produceJob = true;
    std::map<int, Icon> icons;
    for (const auto& item : Menu::Plan(s)) {
        icons[item.type] = item.icon;
    }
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
    EXPECT_EQ(icons, expected);
}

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
        std::string key = "none";
        for (const auto& item : Menu::Plan(s)) {
            if (item.type == Menu::BUILDINGMENUITEM_UPGRADE) {
                key = item.blockKey;
            } else {
                EXPECT_TRUE(item.blockKey.empty()) << item.objectName;
            }
        }
        EXPECT_EQ(key, c.key) << c.building << " " << c.job;
    }
}

// ---- the comparison ------------------------------------------------------------------------------------

class Comparison : public ::testing::Test {
protected:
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
    UpgradeComparison::Inputs In(const char* id, int level, bool withNext = true) {
        UpgradeComparison::Inputs in;
        in.current = Row(id, level);
        in.next = withNext ? Row(id, level + 1) : nullptr;
        in.level = level;
        in.levelCap = [](const std::string& building) { return building == "A" ? 3 : 0; };
        return in;
    }
};

TEST_F(Comparison, TheStorageLimitIsSummedOverTheLevelsReached) {
    const UpgradeComparison c = UpgradeComparison::Build(In("S", 3));
    ASSERT_EQ(c.stats.size(), 2u) << "the storage, then the part limit the next level adds";
    EXPECT_EQ(c.stats[0].currentValue, 2000);
    EXPECT_EQ(c.stats[0].upgradeValue, 700);
    EXPECT_EQ(UpgradeComparison::UpgradeValueText(c.stats[0]), "+700");
    EXPECT_EQ(c.stats[1].upgradeValue, 5);
    EXPECT_EQ(UpgradeComparison::CurrencyCapacityForBuilding("S", 2, "SoftCurrency_Oil"), 1500);
    EXPECT_EQ(UpgradeComparison::CurrencyCapacityForBuilding("S", 2, "SoftCurrency"), 0);
}

TEST_F(Comparison, ProductionUnderABoostIsFlooredBeforeTheDifference) {
    UpgradeComparison::Inputs in = In("P", 1);
    in.productionBoost = [](const std::string&) { return 1.5f; };
    const UpgradeComparison c = UpgradeComparison::Build(in);
    ASSERT_GE(c.stats.size(), 2u);
    EXPECT_EQ(c.stats[0].currentValue, 150);
    EXPECT_EQ(c.stats[0].upgradeValue, 30) << "floor(180) - 150";
    EXPECT_TRUE(c.stats[0].showBoosted);
    EXPECT_EQ(c.stats[1].currentValue, 100) << "the capacity has no boost of its own";
    EXPECT_EQ(c.stats[1].upgradeValue, 20);
    EXPECT_FALSE(c.stats[1].showBoosted);
    for (const auto& stat : c.stats) {
        EXPECT_NE(stat.itemDescription, "!!CITY_INFO_CREW_LIMIT") << "a part limit only on the current row makes no tile";
    }
}

TEST_F(Comparison, BuildingTilesListNumberCapsFirstThenLevelCaps) {
    const UpgradeComparison c = UpgradeComparison::Build(In("P", 1));
    ASSERT_EQ(c.items.size(), 4u) << "A x1, B x1, A's level cap, then one job tile";
    EXPECT_EQ(c.items[0].addedHouseCount, 1);
    ASSERT_NE(c.items[0].buildingData, nullptr);
    EXPECT_EQ(c.items[0].buildingData->bid, "A");
    EXPECT_EQ(c.items[1].buildingData->bid, "B");
    EXPECT_EQ(c.items[2].buildingData->bid, "A");
    EXPECT_EQ(c.items[2].addedLevelCap, 5) << "present cap 3 plus 2";
    EXPECT_EQ(c.items[2].addedHouseCount, 0);
    EXPECT_EQ(c.items[3].itemName, "!!A") << "a job named by both unlock kinds is listed once";
    EXPECT_TRUE(c.showItemTiles);
    EXPECT_EQ(c.headerKey, "!!CITY_UNLOCKS_ITEMS");
}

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

TEST(ComparisonTip, TheNameIsBoldAndTheLineBreakOnlyFollowsAName) {
    CityUpgradeItemData data;
    data.itemDescription = "plain";
    EXPECT_EQ(UpgradeComparison::ToolTipText(data), "plain");
    data.itemName = "Name";
    EXPECT_EQ(UpgradeComparison::ToolTipText(data), "<b>Name</b>\r\nplain");
}

TEST(UpgradePanelTexts, EachUnavailableStatusHasItsKeyButUnknownKeepsTheText) {
    EXPECT_EQ(UpgradeBuildingPanel::StatusKey(Status::stillLocked), "!!STILL_LOCKED");
    EXPECT_EQ(UpgradeBuildingPanel::StatusKey(Status::levelLimitReached), "!!LEVEL_LIMIT_REACHED");
    EXPECT_EQ(UpgradeBuildingPanel::StatusKey(Status::alwaysLocked), "!!ALWAYS_LOCKED");
    EXPECT_EQ(UpgradeBuildingPanel::StatusKey(Status::unknown), std::nullopt);
    EXPECT_EQ(UpgradeBuildingPanel::StatusKey(Status::available), std::nullopt);
}

// ---- new buildings -------------------------------------------------------------------------------------------

TEST(NewBuildingTiles, OverlaysAndTextsFollowTheAvailability) {
    OrvCore::JobHouseData hq;
    hq.bid = "BLD_HQ";
    hq.nm = "HQ";
    hq.lvl = 6;
    const std::string requirement = UpgradeBuildingPanel::RequirementLine(hq);
    const std::string locked = OrvCore::OrvLocalization::Get("!!CITY_BUILDING_LOCKED");
    const std::string max = OrvCore::OrvLocalization::Get("!!CITY_BUILDING_MAX");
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
        EXPECT_EQ(look.lock ? look.unlockReq : look.maxNotice, c.text) << int(c.status);
    }
}

TEST(NewBuildingTiles, AvailableComesFirstThenTheLowerRequiredLevel) {
    OrvCore::JobHouseData level2, level4;
    level2.lvl = 2;
    level4.lvl = 4;
    std::vector<OrvCore::JobHouseAvailability> list;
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

TEST_F(CityScreens, ARefusedMoveReportsItWasCancelledAndAnAcceptedOneThatItHappened) {
    Engine::GameObject* go = Engine::GameObject::Create("Move");
    auto* panel = go->AddComponent<MoveBuildingPanel>();
    std::vector<bool> told;
    panel->callback = [&told](bool cancelled) { told.push_back(cancelled); };
    panel->MoveFromSlotID = "Slot_20_02";
    panel->MoveToSlotID = "Slot_10_01";
    const Engine::Json::Object refusal = Engine::Json::Parse(R"({"error_code": -2001})").as_object();
    EXPECT_EQ(MoveBuildingPanel::RefusalCode(&refusal), -2001);
    EXPECT_EQ(MoveBuildingPanel::RefusalCode(nullptr), -1);
    panel->SwapSlots_Callback(false, &refusal);
    panel->SwapSlots_Callback(true, nullptr);
    EXPECT_EQ(told, std::vector<bool>{true}) << "the move ends once: the refusal brings the info panel back";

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
    tile->progTotalTime = 0;
    tile->progCurrentTime = 30;
    tile->StepCountdown(0.5f);
    const std::string done = label->text();
    EXPECT_NE(done.find("COMPLETED"), std::string::npos) << done;
    EXPECT_EQ(done, [&] {
        std::string upper = done;
        for (char& ch : upper) {
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        }
        return upper;
    }()) << "the finished text is upper case";
    tile->progTotalTime = 100;
    tile->progCurrentTime = 90.7f;
    tile->StepCountdown(0.5f);
    EXPECT_EQ(label->text(), OrvCore::ScenicUtils::FormatSecondsToHMS(90));
}

TEST_F(CityScreens, AZoneWhoseGroupNoRowUnlocksNeedsAnUnreachableLevel) {
    Engine::GameObject* go = Engine::GameObject::Create("Zone_9999");
    auto* zone = go->AddComponent<CityZoneEventTrigger>();
    EXPECT_EQ(zone->HQLevelRequirement(), CityZoneEventTrigger::kNoRequirement);
    EXPECT_EQ(zone->BuildingId(), std::nullopt);
    Engine::Object::Destroy(go);
}

} // namespace
