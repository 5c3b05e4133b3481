// Ability rows and items: the row's keys and data errors, level growth and the values by level,
// the power a move adds, trigger values with their damage mark, the saved form, and the texts
// read from the item's own numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/TableRows.h"
#include "../ui/UiPartsTesting.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"

namespace {

// Checks ability rows and the items built on them, through two singleton tables that a shared
// fixture fills and empties. SetUp loads the script rows, while each test loads its own ability
// rows with Rows(), which replaces the table. Scripts come first because an ability row names its
// script by id and a missing one is reported during the load. Row() then gives a row of the table,
// and an AbilityItem combines it with a level to answer cost, cooldown, damage, power and texts.
// Several cases leave the row out to pin what an item answers without one.
class AbilityItems : public ::testing::Test {
protected:
    Engine::Testing::World world;
    UiParts::Languages languages{{{"!!DESC_HIT", "Deal &lt;damage&gt; and heal &lt;val1&gt;"}}};

    // In T_Hit, a3 and a4 are the damage at growth 0 and at growth 1; b0/b1 and b2/b3 are the same
    // two ends of trigger values 1 and 2.
    void SetUp() override {
        TableRows::Reload(TriggerScriptDataManager::Instance(),
                          R"([{"ID": "T_Hit", "a0": "DoDamage", "a1": "!!DESC_HIT", "a3": "120", "a4": "220",
                               "b0": "30", "b1": "35", "b2": "Damage:10", "b3": "Damage:20"},
                              {"ID": "T_Sub", "a0": "GenericSubmission"}])");
    }
    // Ability rows point at script rows through triggerScriptData, so the abilities are unloaded
    // first. Both tables outlive a test and would otherwise carry their rows into the next one.
    void TearDown() override {
        AbilityDataManager::Instance().Unload();
        TriggerScriptDataManager::Instance().Unload();
    }
    static AbilityData* Row(const char* id) { return AbilityDataManager::Instance().GetData(id, true); }
    static void Rows(const std::string& json) { TableRows::Reload(AbilityDataManager::Instance(), json); }
};

} // namespace

TEST_F(AbilityItems, CostColoursAndRowErrorsNameTheTableAndRow) {
    // Capturing has to start before Rows(), since the errors are logged while the table loads.
    Engine::LogCapture log;
    Rows(R"([{"ID": "Plain"},
             {"ID": "Two", "b1": "Red, blue"},
             {"ID": "Odd", "b1": "Violet"},
             {"ID": "Lost", "b4": "T_Missing"},
             {"ID": "Back", "b2": "20", "b3": "10", "b5": "3", "b6": "1"},
             {"ID": "Extra", "zz": "7", "gate": "x"}])");
    // A row without b1 costs Red, while an unknown colour gives None: the default covers only the
    // absent key.
    EXPECT_EQ(Row("Plain")->CostType(), GemType::Red);
    // Colours are bits. The comma list is joined with OR, and neither the space nor the letter
    // case matters.
    EXPECT_EQ(Row("Two")->CostType(), GemType(int(GemType::Red) | int(GemType::Blue)));
    EXPECT_EQ(Row("Odd")->CostType(), GemType::None);
    // The colour error is the text as it stands, with nothing after it.
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const Engine::LogCapture::Line& line) {
        return line.type == Engine::LogType::Error &&
               line.message == "DATA ERROR: Violet is not a valid GemType";
    }));
    // A missing trigger script is reported once the table has read every row; the row has no
    // script, which the ability state treats as a move without one.
    EXPECT_TRUE(log.Contains("DATA ERROR: db_Ability.json row Lost names the missing trigger script T_Missing"));
    EXPECT_EQ(Row("Lost")->triggerScriptData, nullptr);
    // The two ranges are checked separately, 20 above 10 for the cost (b2, b3) and 3 above 1 for
    // the cooldown (b5, b6), so one row can log two errors.
    EXPECT_TRUE(log.Contains("DATA ERROR: db_Ability.json row Back has a cost minimum 20 above its maximum 10"));
    EXPECT_TRUE(log.Contains("DATA ERROR: db_Ability.json row Back has a cooldown minimum 3 above its maximum 1"));
    EXPECT_TRUE(log.Contains("unexpected ability field: zz, value: 7"));
    EXPECT_FALSE(log.Contains("unexpected ability field: gate"));
    EXPECT_FALSE(log.Contains("row Plain"));
    EXPECT_FALSE(log.Contains("row Two"));
}

TEST_F(AbilityItems, TheRowReadsEveryKey) {
    Rows(R"([{"ID": "Full", "a0": "NAME_KEY", "a1": "Anim", "a2": "Gem_Frame_Finisher", "lgico": "Big", "a3": "Pattern_7",
              "b0": "10", "b1": "green", "b2": "10", "b3": "20", "b4": "T_Hit", "b5": "2", "b6": "4",
              "b7": "TRUE", "c0": "true", "c2": "false", "c3": "5", "c4": "3", "c5": "30", "bb": "true",
              "si": "true", "mlc": "2.5"}])");
    const AbilityData* row = Row("Full");
    ASSERT_TRUE(row);
    // a2 and lgico hold bare names and come back as paths; the move type is taken from the frame's
    // name.
    EXPECT_EQ(row->MoveCardIconTexture(), "UI/Gems/Gem_Frame_Finisher");
    EXPECT_EQ(row->LargeIcon(), "UI/Ability/Big");
    EXPECT_EQ(row->GetMoveType(), "FINISHER");
    EXPECT_EQ(row->Pattern(), "Pattern_7");
    EXPECT_EQ(row->CostType(), GemType::Green);
    // DoDamage does not stand in this row: it is a0 of the script row T_Hit, reached through b4.
    EXPECT_EQ(row->TriggerScript(), "DoDamage");
    // One flag is written TRUE and the others true; both spellings have to count.
    EXPECT_TRUE(row->Defensive);
    EXPECT_TRUE(row->AutomaticPin);
    EXPECT_FALSE(row->GenerateMP);
    EXPECT_TRUE(row->IsTeamTargeted());
    EXPECT_TRUE(row->IsSimpleAbility);
    EXPECT_EQ(row->MoveLimitCost, 3); // rounded half up
    EXPECT_EQ(row->CostToLearn(), 5);
    const AbilityItem item(const_cast<AbilityData*>(row), false, false);
    EXPECT_EQ(item.Type(), AbilityType::Finisher | AbilityType::Defensive);
    // Sub gets its type from the class name GenericSubmission in its script row. A row without a
    // script and an item without a row both end at None.
    Rows(R"([{"ID": "Sub", "b4": "T_Sub"}, {"ID": "Bare"}])");
    EXPECT_EQ(AbilityItem(Row("Sub"), false, false).Type(), AbilityType::Submission);
    EXPECT_EQ(AbilityItem(Row("Bare"), false, false).Type(), AbilityType::None);
    EXPECT_EQ(AbilityItem(nullptr, false, false).Type(), AbilityType::None);
}

TEST_F(AbilityItems, ValuesByLevelAreInterpolatedAndTruncated) {
    // b0 is the number of levels; b2/b3, b5/b6 and c4/c5 are the two ends of cost, cooldown and
    // power.
    Rows(R"([{"ID": "Ten", "b0": "10", "b2": "10", "b3": "20", "b5": "1", "b6": "4", "b4": "T_Hit",
              "c4": "5", "c5": "23"},
             {"ID": "Half", "b0": "10", "b2": "10", "b3": "15"},
             {"ID": "Two"},
             {"ID": "One", "b0": "1", "b2": "3", "b3": "9"}])");
    struct Case {
        const char* row;
        int level;
        float growth;
        int cost;
    };
    // Growth is (level - 1) / (b0 - 1) and the cost is truncated: Ten at level 5 gives 10 + 10 x
    // 4/9 = 14.4, so 14, and Half at level 2 gives 10 + 5 x 1/9 = 10.6, so 10. Two has no b0 and
    // acts as a row of two levels. One has a single level, where the divisor would be 0; its
    // growth is fixed at 1, so the upper cost 9 applies.
    for (const Case& c : {Case{"Ten", 1, 0.0f, 10}, Case{"Ten", 5, 4.0f / 9.0f, 14}, Case{"Ten", 10, 1.0f, 20},
                          Case{"Half", 2, 1.0f / 9.0f, 10}, Case{"Two", 1, 0.0f, 0}, Case{"Two", 2, 1.0f, 0},
                          Case{"One", 1, 1.0f, 9}, Case{"One", 4, 1.0f, 9}}) {
        AbilityItem item(Row(c.row), false, false);
        item.SetAbilityLevel(c.level);
        EXPECT_FLOAT_EQ(item.LevelGrowth(), c.growth) << c.row << " " << c.level;
        EXPECT_EQ(item.Cost1(), c.cost) << c.row << " " << c.level;
    }
    AbilityItem ten(Row("Ten"), false, false);
    ten.SetAbilityLevel(5);
    EXPECT_EQ(ten.CoolDown(), 2);            // 1 + 3 x 4/9 = 2.33
    EXPECT_EQ(ten.CalcDamage(), 164);        // 120 + 100 x 4/9 = 164.4
    // An explicit growth replaces the one from the level, so an item at level 5 still gives the
    // full 220.
    EXPECT_EQ(ten.CalcDamage(nullptr, 1.0f), 220);
    EXPECT_EQ(ten.GetTriggerVal(1), 32);     // 30 + 5 x 4/9 = 32.2
    EXPECT_EQ(ten.GetTriggerVal(2), 14);     // a damage value unboosted without a state
    EXPECT_EQ(ten.GetTriggerVal(7), 0);
    // Power: 5 + trunc(18 x growth); a level delta looks ahead, growth 1 when the row has one level.
    EXPECT_EQ(ten.GetPower(), 5 + 8);
    // Level 5 + 1 = 6 has growth 5/9, and 18 x 5/9 = 10.
    EXPECT_EQ(ten.GetPower(nullptr, 1), 5 + 10);
    AbilityItem one(Row("One"), false, false);
    EXPECT_EQ(one.GetPower(), 1);
    EXPECT_EQ(AbilityItem(nullptr, false, false).GetPower(), 0);
    Engine::LogCapture log;
    // Without a row the cost falls back to 1 and is logged, whereas the power above falls back to
    // 0.
    EXPECT_EQ(AbilityItem(nullptr, false, false).Cost1(), 1);
    EXPECT_TRUE(log.Contains("Form is null."));
}

TEST_F(AbilityItems, TheMatchBonusMovesTheLevelInsideItsRange) {
    Rows(R"([{"ID": "Ten", "b0": "10", "b1": "Blue"}, {"ID": "Five", "b0": "5"}])");
    AbilityItem item(Row("Ten"), false, false);
    item.SetAbilityLevel(9);
    GemType asked = GemType::None;
    // The callback is handed the cost colour of the item's row, so a bonus can depend on colour.
    item.SetAbilityLevelBonusCallback([&](GemType colour) {
        asked = colour;
        return 3;
    });
    // 9 + 3 = 12 is held at 10; below, 9 - 20 = -11 is held at 1.
    EXPECT_EQ(item.AbilityLevel(), 10);
    EXPECT_EQ(asked, GemType::Blue);
    // The bonus is applied when the level is read and never stored, so removing the callback
    // brings back 9.
    EXPECT_EQ(item.StoredAbilityLevel(), 9);
    item.SetAbilityLevelBonusCallback([](GemType) { return -20; });
    EXPECT_EQ(item.AbilityLevel(), 1);
    item.SetAbilityLevelBonusCallback(nullptr);
    EXPECT_EQ(item.AbilityLevel(), 9);
    AbilityItem five(Row("Five"), false, false);
    five.SetAbilityLevel(5);
    EXPECT_FALSE(five.IsAtMaxLevel(nullptr)); // the cap is always 10
    five.SetAbilityLevel(10);
    EXPECT_TRUE(five.IsAtMaxLevel(nullptr));
    // Without a row neither the level 4 nor the bonus of 2 counts.
    AbilityItem none(false);
    none.SetAbilityLevel(4);
    none.SetAbilityLevelBonusCallback([](GemType) { return 2; });
    EXPECT_EQ(none.AbilityLevel(), 1);
}

TEST_F(AbilityItems, IdsWithRarityAndTheSavedForm) {
    // Each star part of the id is rewritten, not just the last, and an id without one comes back
    // unchanged.
    EXPECT_EQ(AbilityItem::GetAbilityIdWithRarity("Kick_3Star", 5), "Kick_5Star");
    EXPECT_EQ(AbilityItem::GetAbilityIdWithRarity("Kick_3Star_A_1Star", 2), "Kick_2Star_A_2Star");
    EXPECT_EQ(AbilityItem::GetAbilityIdWithRarity("Kick", 5), "Kick");
    Rows(R"([{"ID": "Kick"}])");
    Engine::LogCapture log;
    // The id is looked up in the loaded table, so Rows() must have run before an item is read.
    const AbilityItem read(Engine::Json::Parse(R"({"ID": "Kick", "Level": 4})").as_object(), false);
    EXPECT_EQ(read.Form(), Row("Kick"));
    EXPECT_EQ(read.AbilityLevel(), 4);
    const AbilityItem lost(Engine::Json::Parse(R"({"ID": "Nope"})").as_object(), false);
    EXPECT_FALSE(lost.Form());
    EXPECT_EQ(lost.AbilityLevel(), 1);
    EXPECT_TRUE(log.Contains("Attempted to deserialize an ability with a non-existent ID 'Nope'"));
    // The card is saved under the id it was read with, row or not.
    Engine::Json::Object saved;
    lost.SaveToDict(saved);
    EXPECT_EQ(saved.at("ID"), "Nope");
    // Serialize() gives an empty object even for an item that has a row; the id is written by
    // SaveToDict.
    EXPECT_EQ(read.Serialize(), "{}");
}

TEST_F(AbilityItems, TheItemsTextsReadItsOwnNumbers) {
    Rows(R"([{"ID": "Hit", "b0": "2", "b4": "T_Hit"}])");
    AbilityItem item(Row("Hit"), false, false);
    // At level 1 growth is 0 and the text takes the lower ends, 120 and 30. With b0 at 2, level 2
    // is already growth 1, hence 220 and 35.
    EXPECT_EQ(*item.GetParsedDescription(nullptr), "Deal 120 and heal 30");
    item.SetAbilityLevel(2);
    EXPECT_EQ(*item.GetParsedPreviewDescription(), "Deal 220 and heal 35");
    AbilityItem bare(false);
    // Without a row there is no text at all, so a caller must test the result before dereferencing
    // it.
    EXPECT_FALSE(bare.GetParsedDescription(nullptr));
}
