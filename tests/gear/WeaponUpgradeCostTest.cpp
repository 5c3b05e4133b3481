// The merge arithmetic both merge screens read: the XP each consumed part adds, the level reached,
// the popup's rounded rate per level and the part cache's price.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/MiscParams.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/testing/World.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "gear/parts/WeaponUpgradeCost.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "store/StoreDataManager.h"
#include "support/TableRows.h"
#include "tutorial/table/TutorialDataManager.h"

namespace {

using TableRows::Reload;

// Four levels: 100, 150 and 200 XP to the next level, 2, 3, 4 and 5 currency per XP point.
constexpr const char* kLevels = R"([{"lvl": "1", "xp": 100, "r": 2.0}, {"lvl": "2", "xp": 150, "r": 3.0},
    {"lvl": "3", "xp": 200, "r": 4.0}, {"lvl": "4", "xp": 250, "r": 5.0}])";

class WeaponUpgradeCostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}])");
        Reload(StoreDataManager::Instance(), "[]");
        Reload(TutorialDataManager::Instance(), "[]");
        Reload(MiscParams::Instance(), R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
            {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13}])");
        Reload(WeaponDataManager::Instance(), R"([
            {"ID": "Pipe_1", "a0": "PIPE", "a5": "Red", "fam1": "Exhaust", "a7": "4", "b2": "100"},
            {"ID": "Cog_1", "a0": "COG", "a5": "Blue", "fam1": "Engine", "a7": "4", "b2": "30"}])");
        Reload(WeaponLevelDataManager::Instance(), kLevels);
        GameSegmentationManager::Instance().IsReady = true;
        Gate(false);
    }
    void TearDown() override {
        FeatureGateDataManager::Instance().Unload();
        GameSegmentationManager::Instance().IsReady = false;
    }
    static void Gate(bool ignoreOwnXp) {
        FeatureGateDataManager::Instance().Unload();
        FeatureGateDataManager::Instance().Load(
            std::string(R"([{"id": "weapon_ignore_consumed_part_xp", "a": )") +
            (ignoreOwnXp ? "true" : "false") + R"(, "f": true}])");
    }
    static WeaponItem Part(const char* uid, const char* id, int xp) {
        return WeaponItem(Engine::Json::Object{{"UniqueID", uid}, {"ID", id}, {"Xp", xp}});
    }

    Engine::Testing::World world;
};

TEST_F(WeaponUpgradeCostTest, EachLevelIsPricedAtItsOwnRate) {
    // From 40 XP, 300 more reach level 3 with 90 beyond its threshold: 60 x 2 + 150 x 3 + 90 x 4.
    EXPECT_EQ(WeaponUpgradeCost::Cost(40, 300), 930);
    const struct {
        int from;
        int added;
        long long cost;
    } cases[] = {
        {0, 0, 0},
        {40, 10, 20},   // within the level
        {0, 100, 200},  // exactly to the next threshold
        {100, 1, 3},    // the first point of level 2
        {450, 50, 250}, // at the last level: its own rate
        {200, 300, 50 * 3 + 200 * 4 + 50 * 5},
        {600, 200, 100 * 5}, // the table ends at 700 XP: what lies past it is free
        {700, 50, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeaponUpgradeCost::Cost(c.from, c.added), c.cost) << c.from << " + " << c.added;
    }
}

TEST_F(WeaponUpgradeCostTest, TheCachesPriceKeepsFractionalRatesAndRoundsUpOnce) {
    Reload(WeaponLevelDataManager::Instance(),
           R"([{"lvl": "1", "xp": 100, "r": 1.5}, {"lvl": "2", "xp": 100, "r": 2.5}])");
    const struct {
        int from, added;
        long long cost;
    } cases[] = {
        {0, 1, 2},     // 1.5 up to 2
        {0, 3, 5},     // 4.5 up to 5, not 3 x 2
        {0, 101, 153}, // 150 + 2.5, rounded once
        {99, 2, 4},    // 1.5 + 2.5 = 4 exactly; rounding each level up would say 5
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeaponUpgradeCost::Cost(c.from, c.added), c.cost) << c.from << " + " << c.added;
    }
}

TEST_F(WeaponUpgradeCostTest, ARatioIsRoundedToTheNearestWithHalvesToEven) {
    Reload(WeaponLevelDataManager::Instance(),
           R"([{"lvl": "1", "xp": 10, "r": 1.5}, {"lvl": "2", "xp": 10, "r": 2.5},
        {"lvl": "3", "xp": 10, "r": 3.5}, {"lvl": "4", "xp": 10, "r": 2.49}])");
    const int expected[] = {2, 2, 4, 2};
    for (int level = 1; level <= 4; ++level) {
        EXPECT_EQ(WeaponUpgradeCost::CostPerXP(level), expected[level - 1]) << level;
    }
}

TEST_F(WeaponUpgradeCostTest, TheConsumedXPCountsCopiesOfTheTargetsRowOneAndAHalfTimes) {
    const WeaponItem target = Part("t", "Pipe_1", 40);
    const WeaponItem copy = Part("c", "Pipe_1", 20);
    const WeaponItem other = Part("o", "Cog_1", 20);
    // (100 + 20) x 1.5 = 180; another row: 30 + 20 unmultiplied; the target itself adds nothing.
    EXPECT_EQ(WeaponUpgradeCost::ConsumedXp(copy, target), 180);
    EXPECT_EQ(WeaponUpgradeCost::ConsumedXp(other, target), 50);
    EXPECT_EQ(WeaponUpgradeCost::ConsumedXp({&copy, &other, &target, nullptr}, target), 230);
    // 40 + 230 = 270 is level 3; 180 more would pass level 4, which caps it.
    EXPECT_EQ(WeaponUpgradeCost::LevelReached(target, 230), 3);
    EXPECT_EQ(WeaponUpgradeCost::LevelReached(target, 999), 4);
    EXPECT_EQ(WeaponUpgradeCost::Cost(target, 230), 60 * 2 + 150 * 3 + 20 * 4);
    // With the gate on only the row's XP counts: 100 x 1.5 and 30.
    Gate(true);
    EXPECT_EQ(WeaponUpgradeCost::ConsumedXp({&copy, &other}, target), 180);
}

} // namespace
