// The build menu's tiles: a building to build shows its button only while it can be built, and its
// locked cover and line by why it cannot; a number limit leaves the tile as the template made it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CityTesting.h"
#include "city/views/CityBuildMenuPopup.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Selectable.h"
#include "menus/MenusFixture.h"

namespace {

using namespace MenusTest;
using Status = OrvCore::JobHouseAvailability::Status;

class BuildMenu : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        CityTesting::LoadBuildings(R"([{"id": "BLD_HQ_2", "bid": "BLD_HQ", "lvl": 2, "nm": "!!BLD_HQ_NAME"},
            {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "nm": "!!BLD_OIL_RIG_NAME", "a": "BLD_Oil_Rig_01"}])");
        RegisterScreen<Probe<1>>("bottom");
        Push("bottom");
        Push(CityBuildMenuPopup::kShortName);
        popup = dynamic_cast<CityBuildMenuPopup*>(manager->TopScreen());
    }
    const OrvCore::JobHouseData* Row(const char* id, int level) {
        return static_cast<OrvCore::IJobHouseDataManager&>(BuildingDataManager::Instance()).GetData(id, level);
    }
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
        availability.jobHouseToUnlock = c.unlockRow ? const_cast<OrvCore::JobHouseData*>(Row("BLD_HQ", 2)) : nullptr;
        data.jobHouseAvailability = availability;
        CityBuildMenuTile* tile = Tile();
        tile->Populate(data);
        const int status = static_cast<int>(c.status);
        EXPECT_EQ(tile->Locked_Root->activeSelf(), c.locked) << status;
        EXPECT_EQ(tile->UpgradeButton->gameObject()->activeSelf(), c.button) << status;
        EXPECT_EQ(!tile->val_UnlockCondition->text().empty(), c.line) << status;
        EXPECT_FALSE(tile->Level_Root->activeSelf()) << "a building to build has no level";
    }
}

TEST_F(BuildMenu, StatusKeysAndTheRequirementLine) {
    EXPECT_EQ(CityBuildMenuTile::StatusKey(Status::stillLocked), "!!STILL_LOCKED");
    EXPECT_EQ(CityBuildMenuTile::StatusKey(Status::maxNumberLimitReached), "!!MAX_NUMBER_LIMIT_REACHED");
    EXPECT_EQ(CityBuildMenuTile::StatusKey(Status::unknown), "");
    EXPECT_EQ(CityBuildMenuTile::RequirementLine(nullptr), "");
    EXPECT_NE(CityBuildMenuTile::RequirementLine(Row("BLD_HQ", 2)).find('2'), std::string::npos);
}

} // namespace
