// The build menu's tiles: a building to build shows its button only while it can be built, and its
// locked cover and line by why it cannot; a number limit leaves the tile as the template made it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "CityTesting.h"
#include "city/views/CityBuildMenuPopup.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Selectable.h"
#include "ui/popups/PopupLayouts.h"
#include "home/MenusFixture.h"

namespace {

using namespace MenusTest;
using Status = OrvCore::JobHouseAvailability::Status;

class BuildMenu : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        CityTesting::LoadBuildings(R"([{"id": "BLD_HQ_2", "bid": "BLD_HQ", "lvl": 2, "nm": "!!BLD_HQ_NAME"},
            {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "nm": "!!BLD_OIL_RIG_NAME", "a": "BLD_Oil_Rig_01"}])");
        // A plain screen is registered and pushed first, so the popup opens above another screen.
        RegisterScreen<Probe<1>>("bottom");
        Push("bottom");
        Push(CityBuildMenuPopup::kShortName);
        // The cast gives null when some other screen is on top. Tile() uses the popup unchecked,
        // so a test that builds tiles depends on this push having worked.
        popup = dynamic_cast<CityBuildMenuPopup*>(manager->TopScreen());
    }
    // Rows are found by building ID and level, the "bid" and "lvl" columns, and not by "id":
    // BLD_HQ with 2 finds the row BLD_HQ_2.
    const OrvCore::JobHouseData* Row(const char* id, int level) {
        return static_cast<OrvCore::IJobHouseDataManager&>(BuildingDataManager::Instance()).GetData(id, level);
    }
    // Each call makes a new copy of the popup's template, so nothing that an earlier Populate left
    // behind can affect the next case.
    CityBuildMenuTile* Tile() {
        auto* tile = ScenicExtensions::InstantiateAsChild(popup->BuildingGrid.Get(), popup->BuildingTile.Get());
        tile->gameObject()->SetActive(true);
        return tile;
    }
    CityBuildMenuPopup* popup = nullptr;
};

TEST_F(BuildMenu, ABuildingToBuildShowsItsButtonOrWhyNot) {
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->BuildingTiles.empty()) << "without a city there is nothing to list";
    // The three expectations are the locked cover, the upgrade button and a non-empty condition
    // line. stillLocked appears with and without a building to unlock, because the line must be
    // filled either way.
    const struct Case {
        Status status;
        bool unlockRow;
        bool locked, button, line;
    } cases[] = {
        {Status::available, false, false, true, false},
        {Status::stillLocked, true, true, false, true},
        {Status::stillLocked, false, true, false, true},
        {Status::alwaysLocked, false, true, false, true},
        {Status::levelLimitReached, true, true, false, true},
        {Status::maxLevelLimitReached, false, true, false, false}, // cover as the template has it
        {Status::numberLimitReached, false, true, true, false},    // the tile stays as made
    };
    for (const Case& c : cases) {
        CityBuildMenuTileData data;
        data.itemName = "!!BLD_OIL_RIG_NAME";
        data.slotID = "Slot_10_02";
        data.buildingData = Row("BLD_Oil_Rig", 1);
        OrvCore::JobHouseAvailability availability("BLD_Oil_Rig", 1);
        availability.status = c.status;
        // The availability takes a pointer to a mutable row, hence the cast. The row still belongs
        // to the building table, and null means that no particular building is required.
        availability.jobHouseToUnlock = c.unlockRow ? const_cast<OrvCore::JobHouseData*>(Row("BLD_HQ", 2)) : nullptr;
        data.jobHouseAvailability = availability;
        CityBuildMenuTile* tile = Tile();
        tile->Populate(data);
        const int status = static_cast<int>(c.status);
        // activeSelf reads the object's own flag, so the result does not depend on whether a
        // parent is shown.
        EXPECT_EQ(tile->Locked_Root->activeSelf(), c.locked) << status;
        EXPECT_EQ(tile->UpgradeButton->gameObject()->activeSelf(), c.button) << status;
        EXPECT_EQ(!tile->val_UnlockCondition->text().empty(), c.line) << status;
        EXPECT_FALSE(tile->Level_Root->activeSelf()) << "a building to build has no level";
    }
}

// An unknown status has no key and gives an empty string, as does a requirement without a
// building. The line for a real building is checked just for its level digit, so its wording is
// free to change.
TEST_F(BuildMenu, StatusKeysAndTheRequirementLine) {
    EXPECT_EQ(CityBuildMenuTile::StatusKey(Status::stillLocked), "!!STILL_LOCKED");
    EXPECT_EQ(CityBuildMenuTile::StatusKey(Status::maxNumberLimitReached), "!!MAX_NUMBER_LIMIT_REACHED");
    EXPECT_EQ(CityBuildMenuTile::StatusKey(Status::unknown), "");
    EXPECT_EQ(CityBuildMenuTile::RequirementLine(nullptr), "");
    EXPECT_NE(CityBuildMenuTile::RequirementLine(Row("BLD_HQ", 2)).find('2'), std::string::npos);
}

// The info button's production tool tip lists the levels whose job produces something, with the
// job's first reward, and a fill without data leaves it empty.
TEST_F(BuildMenu, TheInfoButtonShowsTheProductionOfEachLevelThatHasIt) {
    CityTesting::LoadJobs(R"([{"id": "Oil_1", "t": "Produce", "secs": 100, "r": "SoftCurrency_Oil:10,SoftCurrency:5"},
                              {"id": "Oil_3", "t": "Produce", "secs": 60},
                              {"id": "Oil_4", "t": "Produce", "secs": 1800, "r": "SoftCurrency_Oil:75"}])");
    // The rows are out of level order on purpose, as the result must be sorted. Level 2 names a
    // job that does not exist, level 3 a job without a reward, and S1 belongs to another building
    // although its job would qualify.
    CityTesting::LoadBuildings(R"([{"id": "R4", "bid": "BLD_Oil_Rig", "lvl": 4, "j": "Oil_4"},
        {"id": "R1", "bid": "BLD_Oil_Rig", "lvl": 1, "j": "Oil_1", "a": "BLD_OilRig_01", "desc": "!!SORT_LEVEL"},
        {"id": "R2", "bid": "BLD_Oil_Rig", "lvl": 2, "j": "NoSuchJob"},
        {"id": "R3", "bid": "BLD_Oil_Rig", "lvl": 3, "j": "Oil_3"},
        {"id": "S1", "bid": "BLD_Silo", "lvl": 1, "j": "Oil_4"}])");
    // The level 1 row only tells which building is meant; the list covers all of that building's
    // levels.
    const auto rows = BuildingRewardsTableToolTip::RowsFor(*Row("BLD_Oil_Rig", 1));
    ASSERT_EQ(rows.size(), 2u) << "a level without a job row or without a reward has no row";
    EXPECT_EQ(rows[0].level, 1);
    // Oil_1 gives 10 oil and 5 of another currency. The first reward alone counts, hence 10.
    EXPECT_EQ(rows[0].amount, 10);
    // This field holds the amount scaled to an hour: 10 in 100 seconds makes 10 x 3600 / 100 =
    // 360. For level 4 it is 75 x 3600 / 1800 = 150.
    EXPECT_EQ(rows[0].time, 360);
    EXPECT_EQ(rows[1].level, 4);
    EXPECT_EQ(rows[1].amount, 75);
    EXPECT_EQ(rows[1].time, 150);

    // The tool tip's layout has to exist before the tap below can bring it up.
    PopupLayouts::BuildToolTip();
    CityBuildMenuTileData data;
    data.itemName = "!!BLD_OIL_RIG_NAME";
    data.buildingData = Row("BLD_Oil_Rig", 1);
    data.rewardToolTipData = std::make_shared<BuildingRewardToolTipData>();
    data.rewardToolTipData->buildingData = data.buildingData;
    data.rewardToolTipData->description = "!!SORT_LEVEL";
    CityBuildMenuTile* tile = Tile();
    tile->Populate(data);
    Frames(2);
    ASSERT_TRUE(Engine::Testing::Tap(tile->RewardTableToolTipAttachPoint.Get()));
    Frames(10);
    ASSERT_TRUE(UIToolTipController::Instance()->IsActive());
    const auto texts = Engine::Testing::VisibleTexts();
    for (const char* text : {"Level 1", "10 per hour", "Level 4", "75 per hour"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }

    auto* tip = Engine::FindObjectOfType<BuildingRewardsTableToolTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->rows.size(), 2u);
    // A plain ScreenInfo carries no building data. The tip must then drop the two rows it shows,
    // or it would go on displaying the previous building's production.
    tip->Populate(std::make_shared<UIScreen::ScreenInfo>());
    EXPECT_TRUE(tip->rows.empty()) << "no data: the earlier rows go";
}

} // namespace
