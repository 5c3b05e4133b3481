// Formation layouts: the slots' zones read in any letter case but reported unless exact, the
// scoring types, the default turn order and the missing slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "engine/util/Log.h"
#include "session/economy/EconomyFixture.h"
#include "fightcard/formations/FormationLayoutDataManager.h"

namespace {

// Loads two layouts and checks how their slots read zones, points, places and requirements, what
// the turn order is, and what gets logged. L3 mixes an exact zone name, a wrongly cased one and an
// unknown one, while Ordered has a numbered zone, an empty slot and its own turn order. Reading is
// lenient and falls back to defaults, and ValidateSlots is the strict pass that reports the names.
class FormationLayouts : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::Reload(CharacterCategoryDataManager::Instance(), std::string(R"([{"ID": "Guard"}])"));
        EconomyTest::Reload(FormationLayoutDataManager::Instance(), std::string(R"([
            {"id": "L3", "s": [
                {"z": "LeftPost", "t": "3", "c": {"x": 0.25, "y": 0.5}, "cat": " Guard ", "p": ["PG", null]},
                {"z": "centermid", "t": "2"},
                {"z": "Rafters", "cat": "Nobody"}]},
            {"id": "Ordered", "to": [2, 1], "s": [{"z": "5"}, {}]}])"));
    }
    const FormationLayoutData& Layout(const char* id) { return *FormationLayoutDataManager::Instance().GetData(id); }
};

TEST_F(FormationLayouts, SlotsReadTheirZonesPointsPlacesAndRequirements) {
    // " Guard " still finds its category, so the spaces around it do not matter. The unknown zone
    // Rafters falls back to LeftPost, its missing type gives 2 points, and the unknown category
    // Nobody leaves no requirement.
    const auto slots = Layout("L3").GetSlots();
    ASSERT_EQ(slots.size(), 3u);
    const struct {
        BasketballSubZoneEnum zone;
        int points;
        bool requirement;
    } expected[] = {
        {BasketballSubZoneEnum::LeftPost, 3, true},
        {BasketballSubZoneEnum::CenterMid, 2, false},
        {BasketballSubZoneEnum::LeftPost, 2, false},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(slots[i]->SubZone(), expected[i].zone) << i;
        EXPECT_EQ(slots[i]->GetPointsValue(), expected[i].points) << i;
        EXPECT_EQ(slots[i]->Requirement() != nullptr, expected[i].requirement) << i;
    }
    EXPECT_FLOAT_EQ(slots[0]->c.x, 0.25f);
    EXPECT_EQ(slots[0]->GetPositionID(0), "PG");
    // A null place and an index past the end of the list both read as an empty string.
    EXPECT_EQ(slots[0]->GetPositionID(1), "");
    EXPECT_EQ(slots[0]->GetPositionID(2), "");
    EXPECT_EQ(Layout("Ordered").GetSlot(0)->SubZone(), BasketballSubZoneEnum::LeftPerim) << "a number names its zone";
    EXPECT_EQ(BasketballSubZoneEnumExtensions::GetParentZone(BasketballSubZoneEnum::CenterMid),
              BasketballZoneEnum::MidRange);
    EXPECT_EQ(BasketballSubZoneEnumExtensions::GetParentZone(BasketballSubZoneEnum::RightPerim),
              BasketballZoneEnum::Perimeter);
}

TEST_F(FormationLayouts, TurnOrderDefaultsToSlotOrderAndMissingSlotsAreReported) {
    // Turn order counts from 1 while GetSlot counts from 0, so the three slots of L3 give 1, 2, 3.
    EXPECT_EQ(Layout("L3").TurnOrder(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Layout("Ordered").TurnOrder(), (std::vector<int>{2, 1}));
    Engine::LogCapture log;
    // Index 3 is one past the last slot of L3. A bad index returns null and logs the index, so
    // callers must check the result.
    EXPECT_EQ(Layout("L3").GetSlot(3), nullptr);
    EXPECT_EQ(Layout("L3").GetSlot(-1), nullptr);
    EXPECT_TRUE(log.Contains("DATA ERROR: formation slot data is missing at index: 3"));
    EXPECT_TRUE(log.Contains("DATA ERROR: formation slot data is missing at index: -1"));
}

TEST_F(FormationLayouts, AZoneNotNamedExactlyIsReportedWithItsRow) {
    Engine::LogCapture log;
    // centermid is reported even though it resolves to CenterMid, because validation compares the
    // exact spelling.
    EXPECT_FALSE(Layout("L3").ValidateSlots());
    EXPECT_TRUE(log.Contains("DATA ERROR: unrecognized zone - centermid (db_FormationLayouts.json row L3)"));
    EXPECT_TRUE(log.Contains("DATA ERROR: unrecognized zone - Rafters"));
    EXPECT_FALSE(log.Contains("unrecognized zone - LeftPost"));
}

} // namespace
