// The loadout parameter table: its defaults, the default group list split at commas, and the
// fallbacks of texts that do not parse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/Log.h"
#include "session/economy/EconomyFixture.h"
#include "fightcard/loadouts/LoadoutParamsDataManager.h"

namespace {

// Load reloads the shared instance in place and hands that same instance back, so a reference kept
// from an earlier Load sees the new rows.
class LoadoutParams : public EconomyTest::Economy {
protected:
    EvergreenLoadoutParamDataManager& Load(const std::string& rows) {
        auto& table = EvergreenLoadoutParamDataManager::Instance();
        EconomyTest::Reload(table, rows);
        return table;
    }
};

TEST_F(LoadoutParams, AnEmptyTableGivesTheDefaults) {
    // No rows at all, so each getter falls back to its own default; an absent list or ID is
    // nullopt rather than an empty value.
    const auto& table = Load("[]");
    EXPECT_EQ(table.LoadoutSlotMin(), 1);
    EXPECT_EQ(table.LoadoutSlotMax(), 5);
    EXPECT_EQ(table.DefaultLoadoutGroupIDs(), std::nullopt);
    EXPECT_FLOAT_EQ(table.ZoneEfficiencyNormalizer(), 0.2f);
    EXPECT_EQ(table.ZoneEfficiencyGoodPercent(), 50);
    EXPECT_EQ(table.DefaultFormationID(), std::nullopt);
    EXPECT_EQ(table.DefaultCostumeID(), std::nullopt);
    EXPECT_TRUE(table.ValidateFormationOwnership());
    EXPECT_EQ(table.RPSBoostPercent(), 20);
    EXPECT_EQ(table.GetLoadoutCountLimit(), INT_MAX);
}

TEST_F(LoadoutParams, RowsAreReadAndBadNumbersKeepTheirDefaults) {
    // "many" is no number, so the maximum stays 5. The list is split at commas and trimmed, but
    // the gap in ",," is kept: " A , B,,C " gives A, B, an empty text and C.
    const auto& table = Load(R"([
        {"id": "LoadoutSlotMin", "v": "2"}, {"id": "LoadoutSlotMax", "v": "many"},
        {"id": "DefaultLoadoutGroupIDs", "v": " A , B,,C "},
        {"id": "ValidateFormationOwnership", "v": "yes"}, {"id": "RPSBoostPercent", "v": "35"},
        {"id": "DefaultFormationID", "v": "Form_1"}, {"id": "ZoneEfficiencyNormalizer", "v": "0.5"}])");
    EXPECT_EQ(table.LoadoutSlotMin(), 2);
    EXPECT_EQ(table.LoadoutSlotMax(), 5);
    EXPECT_EQ(table.DefaultLoadoutGroupIDs(), (std::vector<std::string>{"A", "B", "", "C"}));
    EXPECT_TRUE(table.ValidateFormationOwnership());
    EXPECT_EQ(table.RPSBoostPercent(), 35);
    EXPECT_EQ(table.DefaultFormationID(), std::optional<std::string>("Form_1"));
    EXPECT_FLOAT_EQ(table.ZoneEfficiencyNormalizer(), 0.5f);

    // "False" with a capital turns the flag off, while "yes" above left it at true, which is also
    // the default.
    const auto& off = Load(R"([{"id": "ValidateFormationOwnership", "v": "False"}])");
    EXPECT_FALSE(off.ValidateFormationOwnership());
    EXPECT_EQ(off.DefaultLoadoutGroupIDs(), std::nullopt) << "a reload forgets the old list";
}

TEST_F(LoadoutParams, ALimitCurrencyLimitsByThePlayersAmountAndAMissingOneIsReported) {
    // Loading accepts an unknown currency; the error is logged when Validate runs.
    auto& table = Load(R"([{"id": "LoadoutLimitCurrency", "v": "Nowhere"}])");
    Engine::LogCapture log;
    table.Validate();
    EXPECT_TRUE(log.Contains("DATA ERROR: missing loadout limit currency: Nowhere"));
    // With a real currency the limit is the player's amount of it instead of INT_MAX.
    auto& soft = Load(R"([{"id": "LoadoutLimitCurrency", "v": "SoftCurrency"}])");
    EXPECT_EQ(soft.LoadoutLimitCurrencyID(), "SoftCurrency");
    EXPECT_EQ(soft.GetLoadoutCountLimit(), Res().GetCurrencyAmount("SoftCurrency"));
}

} // namespace
