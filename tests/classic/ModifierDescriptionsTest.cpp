// A modifier text that quotes a trigger script's description: with the ability that laid the gem
// the quote shows the ability's numbers at its level growth; without one, the text as written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ClassicKit.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/TriggerScriptDataManager.h"

namespace {

using ClassicTest::ClassicBoard;

class ClassicModifierDescriptions : public ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        TableRows::Reload(TriggerScriptDataManager::Instance(), R"([
          {"ID": "T_Strike", "a0": "DealDamage", "a1": "Deals <damage> damage.", "a3": "10", "a4": "30"}])");
        TableRows::Reload(AbilityDataManager::Instance(), R"([
          {"ID": "A_Strike", "b0": "1", "b1": "Red", "b2": "5", "b3": "5", "b4": "T_Strike", "c2": "false"}])");
        owner = PlayerState::Create(0);
        ability = AbilityState::Create(owner.get(), std::make_shared<AbilityItem>("A_Strike", false), false);
        gem.gemModifierParam1 = std::string("T_Strike");
        gem.ownerPlayerIndex = 0;
    }
    void TearDown() override {
        TriggerScriptDataManager::Instance().Unload();
        AbilityDataManager::Instance().Unload();
        ClassicBoard::TearDown();
    }
    std::unique_ptr<PlayerState> owner;
    std::unique_ptr<AbilityState> ability;
    GemModifierDescriptionView gem;
};

TEST_F(ClassicModifierDescriptions, AQuotedDescriptionTakesTheAbilitysNumbersAtItsGrowth) {
    const GemModifierData* row = GemModifierDataManager::Instance().GetData("Multiplier");
    ASSERT_NE(row, nullptr);
    struct Case {
        bool withAbility;
        float growth;
        const char* desc;
        const char* expected;
    };
    const Case cases[] = {
        {true, 0.5f, "<GetTriggerScriptParam(GemModifierParam1, Description)>", "Deals 20 damage."},
        {true, 0.0f, "<GetTriggerScriptParam(GemModifierParam1, Description)>", "Deals 10 damage."},
        {true, 1.0f, "Hit: <GetTriggerScriptParam(GemModifierParam1, Description)>", "Hit: Deals 30 damage."},
        {false, 0.5f, "<GetTriggerScriptParam(GemModifierParam1, Description)>", "Deals <damage> damage."},
        // The token's end is the first ")>" of the text: one before the token leaves it as written.
        {true, 0.5f, "(x)> then <GetTriggerScriptParam(x)>", "(x)> then <GetTriggerScriptParam(x)>"},
        {true, 0.5f, "(x)> then <GetTriggerScriptParam(GemModifierParam1, Description)>",
         "(x)> then <GetTriggerScriptParam(GemModifierParam1, Description)>"},
        // A parameter that names no row leaves an empty quote.
        {true, 0.5f, "[<GetTriggerScriptParam(GemModifierParam2, Description)>]", "[]"},
    };
    for (const Case& c : cases) {
        gem.abilityState = c.withAbility ? ability.get() : nullptr;
        EXPECT_EQ(row->ParseDescription(&gem, c.desc, c.growth), c.expected) << c.desc << " at " << c.growth;
    }
}

} // namespace
