// A buff's name sets its kind and limits; whether a buff applies to a gem, a move, an ability or
// a trigger; its second value as a number or a list of names; the class-advantage buff.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/GemModifierDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/ScaledBoostItem.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "support/TableRows.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {
using Effect = BuffData::BuffEffectType;
using T = BuffData::BuffType;
using P = BuffData::BuffParamType;

// A description text as the buff fills it.
std::string text(const BuffData& buff, std::string t) {
    // ReplaceDescription edits the string in place. Taking the text by value lets the tests pass
    // literals and get the filled copy back.
    buff.ReplaceDescription(t);
    return t;
}
} // namespace

// Each row names a buff and gives all that RegisterBuffData should derive from that name alone; no
// table is loaded for it.
TEST(BuffNames, SetKindDirectionReadingAndLimits) {
    const struct {
        const char* name;
        Effect effect;
        T type;
        P param;
        GemType gem;
        GemModifier modifier;
        int move;
        float value; // from a first value of 2
    } cases[] = {
        {"Move_Cost_Red_Abs", Effect::MoveCostReduce, T::Buff, P::Absolute, GemType::None, GemModifier::None,
         0, -2},
        {"TagCounter_Abs", Effect::TagCounterReduce, T::Buff, P::Absolute, GemType::None, GemModifier::None,
         0, -2},
        {"Gem_Drop_Rate", Effect::Droprate, T::Buff, P::Percent, GemType::None, GemModifier::None, 0, 2},
        {"BoostPoints", Effect::BoostPoints, T::Buff, P::Absolute, GemType::None, GemModifier::None, 0, 2},
        {"BoostPoints_Perc", Effect::BoostPoints, T::Buff, P::Percent, GemType::None, GemModifier::None, 0,
         2},
        {"Gem_All_Def_Perc", Effect::GemDamage, T::Debuff, P::Percent, GemType::Rainbow, GemModifier::None, 0,
         2},
        {"Move_Bonus_Dmg_Fshr_Abs", Effect::MoveEffectImprove, T::Buff, P::Absolute, GemType::None,
         GemModifier::None, BuffData::MoveFinisher, 2},
        {"ModGem_Effect_Strike_Perc", Effect::GemEffectImprove, T::Buff, P::Percent, GemType::None,
         GemModifier::Strike, 0, 2},
        {"Health_Regen_Perc", Effect::ChanceToRegainHealth, T::Buff, P::Percent, GemType::None,
         GemModifier::None, 0, 2},
        {"Health_Opponent_Red_Abs", Effect::Health, T::Debuff, P::Absolute, GemType::None, GemModifier::None,
         0, 2},
        {"Acceleration_Perc", Effect::Acceleration, T::Buff, P::Percent, GemType::None, GemModifier::None, 0,
         2},
        // Names that are not listed keep the kind (and the percent reading follows "_Perc").
        {"Produce_Abs", Effect::Jump, T::Buff, P::Absolute, GemType::None, GemModifier::None, 0, 2},
        {"Power_Perc_Extra", Effect::Jump, T::Buff, P::Percent, GemType::None, GemModifier::None, 0, 2},
    };
    for (const auto& c : cases) {
        BuffData buff;
        // The starting values are chosen to show what the name changes. Jump must survive in the
        // last two rows, whose names are not listed, while Debuff must turn into Buff even there.
        buff.Effect = Effect::Jump;
        buff.Type = T::Debuff;
        // The value has to be there before the name is registered, because the two cost-reducing
        // names flip its sign at that moment: 2 becomes -2. A value assigned afterwards keeps the
        // sign it is given.
        buff.Value = 2;
        buff.RegisterBuffData(c.name);
        EXPECT_EQ(buff.Effect, c.effect) << c.name;
        EXPECT_EQ(buff.Type, c.type) << c.name;
        EXPECT_EQ(buff.ParamType, c.param) << c.name;
        EXPECT_EQ(buff.Gem, c.gem) << c.name;
        EXPECT_EQ(buff.ModGemType, c.modifier) << c.name;
        EXPECT_EQ(buff.Move, c.move) << c.name;
        // A percent name only sets how the value is read and does not divide it:
        // "Health_Regen_Perc" leaves 2 at 2. The division by 100 belongs to loading a boost row.
        EXPECT_FLOAT_EQ(buff.Value, c.value) << c.name;
    }
}

TEST(BuffNames, ApplyByGemMoveAbilityAndTrigger) {
    // Sets the fields directly instead of registering a name, so these cases test the matching
    // alone.
    auto buff = [](Effect effect, GemType gem, GemModifier modifier = GemModifier::None, int move = 0) {
        BuffData b;
        b.Effect = effect;
        b.Gem = gem;
        b.ModGemType = modifier;
        b.Move = move;
        return b;
    };
    // The rows keep pointers to these two, so they must live as long as the table. They differ in
    // the flag that makes an ability passive.
    const AbilityItem passive("P", true), active("A", false);
    // Some rows fix less obvious rules. A red buff with the Strike modifier applies to a blue
    // strike gem, so the modifier decides over the colour. The 1 in the finisher rows is the
    // buff's Move, which matches a finisher but not a submission. A passive buff applies when no
    // ability is given and is refused only for an active one.
    const struct {
        const char* what;
        BuffData buff;
        GemType gem;
        GemModifier modifier;
        GemType moveColor;
        int moveType;
        const AbilityItem* ability;
        // An empty text stands for no trigger; the stun buff needs the word "Stun" here to apply.
        const char* trigger;
        bool applies;
    } cases[] = {
        {"red on red", buff(Effect::GemDamage, GemType::Red), GemType::Red, GemModifier::None, GemType::None,
         0, nullptr, "", true},
        {"red on blue", buff(Effect::GemDamage, GemType::Red), GemType::Blue, GemModifier::None,
         GemType::None, 0, nullptr, "", false},
        {"strike on any colour", buff(Effect::GemDamage, GemType::Red, GemModifier::Strike), GemType::Blue,
         GemModifier::Strike, GemType::None, 0, nullptr, "", true},
        {"finisher any colour", buff(Effect::MoveEffectImprove, GemType::Rainbow, GemModifier::None, 1),
         GemType::None, GemModifier::None, GemType::Green, BuffData::MoveFinisher, nullptr, "", true},
        {"finisher on submission", buff(Effect::MoveEffectImprove, GemType::Rainbow, GemModifier::None, 1),
         GemType::None, GemModifier::None, GemType::Green, BuffData::MoveSubmission, nullptr, "", false},
        {"passive on passive", buff(Effect::MovePassiveEffectImprove, GemType::None), GemType::None,
         GemModifier::None, GemType::Red, 0, &passive, "", true},
        {"passive on active", buff(Effect::MovePassiveEffectImprove, GemType::None), GemType::None,
         GemModifier::None, GemType::Red, 0, &active, "", false},
        {"passive, no ability", buff(Effect::MovePassiveEffectImprove, GemType::None), GemType::None,
         GemModifier::None, GemType::Red, 0, nullptr, "", true},
        {"stun on stun", buff(Effect::StunBaseDmg, GemType::None), GemType::None, GemModifier::None,
         GemType::None, 0, nullptr, "Stun", true},
        {"stun without a trigger", buff(Effect::StunBaseDmg, GemType::None), GemType::None, GemModifier::None,
         GemType::None, 0, nullptr, "", false},
        {"racer stats always", buff(Effect::Drift, GemType::None), GemType::None, GemModifier::None,
         GemType::None, 0, nullptr, "", true},
        {"city jobs never", buff(Effect::BuildJob, GemType::None), GemType::None, GemModifier::None,
         GemType::None, 0, nullptr, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.buff.IsActive(c.gem, c.modifier, c.moveColor, c.moveType, false, c.ability, c.trigger),
                  c.applies)
            << c.what;
        // The same input with only the secondary flag turned on must be refused in every row, even
        // for the racer stats that otherwise always apply.
        EXPECT_FALSE(c.buff.IsActive(c.gem, c.modifier, c.moveColor, c.moveType, true, c.ability, c.trigger))
            << c.what << " for a secondary effect";
    }
}

TEST(BuffNames, RegainHealthDrawsItsChanceEachTime) {
    BuffData buff;
    buff.Effect = Effect::ChanceToRegainHealth;
    // ChanceRoll hands out a reference to one shared function, so replacing it changes the roll
    // for every buff. It is put back at the end of the test.
    const auto saved = BuffData::ChanceRoll();
    const struct {
        float chance;
        int roll;
        bool applies;
    } cases[] = {{25, 2499, true}, {25, 2500, false}, {0, 0, false}, {101, 10000, true}};
    // A roll counts as hundredths of a percent and must lie below the chance: 2499 is 24.99 and
    // passes 25, while 2500 is 25.00 and does not. For the same reason a chance of 0 fails even on
    // roll 0. The highest roll, 10000, is 100.00, so only a chance above 100 passes on it.
    for (const auto& c : cases) {
        buff.Value2 = c.chance;
        // The roll refers to the current row, so it is valid only within this turn of the loop;
        // the next turn or the restore below replaces it.
        BuffData::ChanceRoll() = [&] { return c.roll; };
        EXPECT_EQ(buff.IsActive(GemType::None, GemModifier::None, GemType::None, 0, false), c.applies)
            << c.chance << " " << c.roll;
    }
    BuffData::ChanceRoll() = saved;
}

TEST(BuffNames, SecondValuesAndTheClassAdvantage) {
    BuffData buff;
    // Names are split at commas, trimmed and kept once each in the order they first appear, so the
    // second "Farm" is dropped.
    buff.LoadValue2("Farm, Mill ,Farm");
    ASSERT_TRUE(buff.Value2Strings);
    EXPECT_EQ(*buff.Value2Strings, (std::vector<std::string>{"Farm", "Mill"}));
    // Names leave the numeric value at 0.
    EXPECT_FLOAT_EQ(buff.Value2, 0);
    BuffData number;
    number.LoadValue2("2.5");
    EXPECT_FLOAT_EQ(number.Value2, 2.5f);
    // With a number loaded, the list form is not empty: it holds one empty string, which code
    // walking the list has to expect.
    EXPECT_EQ(number.GetValue2List(), (std::vector<std::string>{""}));
    // An empty text changes nothing, so the 2.5 loaded before stays.
    number.LoadValue2("");
    EXPECT_FLOAT_EQ(number.Value2, 2.5f);

    BuffData rps;
    // The sign only chooses the kind: -0.15 becomes a debuff whose value is the positive 0.15.
    rps.SetRPSBuffData(-0.15f, "icon");
    EXPECT_EQ(rps.BuffID, "RPS");
    EXPECT_EQ(rps.Type, T::Debuff);
    EXPECT_EQ(rps.ParamType, P::Percent);
    EXPECT_EQ(rps.Gem, GemType::Rainbow);
    EXPECT_EQ(rps.Source, BuffData::BuffSource::RPS);
    EXPECT_FLOAT_EQ(rps.Value, 0.15f);
    EXPECT_EQ(rps.IconName, "icon");

    // A held boost whose row is missing has no kind, so it never applies.
    BoostItem held;
    // Only the ID is set and no boost row is loaded for it. The ID and the source are still taken
    // over, so the buff can be traced to the boost it came from.
    held.ID = "Gone";
    const BuffData fromHeld(held);
    EXPECT_EQ(fromHeld.BuffID, "Gone");
    EXPECT_EQ(fromHeld.Effect, Effect::None);
    EXPECT_EQ(fromHeld.Source, BuffData::BuffSource::Boost);
}

TEST(BuffNames, DescriptionsShowTheValuesAsPlayersReadThem) {
    BuffData percent;
    percent.ParamType = P::Percent;
    // Percent values are held as fractions and shown times 100. The second value has to be
    // rounded, since cutting off 52.9999962 would show 52. A placeholder that occurs twice is
    // filled in both places.
    percent.Value = 0.1f;
    percent.Value2 = 0.53f; // 52.9999962 in single precision
    EXPECT_EQ(text(percent, "+<val1>% and <val2>%, <val1>% again"), "+10% and 53%, 10% again");
    BuffData amount;
    // Plain amounts show as whole numbers, here in both cases the next one down: 2.7 gives 2 and
    // -1.5 gives -2. Simply dropping the fraction would give -1 for the second.
    amount.Value = 2.7f;
    amount.Value2 = -1.5f;
    EXPECT_EQ(text(amount, "<val1> / <val2>"), "2 / -2");
    BuffData named;
    named.LoadValue2("Farm, Mill, Farm");
    // The repeated "Farm" is already gone when the list is joined with a comma and a space.
    EXPECT_EQ(text(named, "on <val2>"), "on Farm, Mill");
    // A gem word fills the second value first.
    named.Gem = GemType::Rainbow;
    EXPECT_EQ(text(named, "on <val2>"), "on " + OrvCore::OrvLocalization::Get("!!GEM_ALL"));
}

TEST(BuffNames, DescriptionsNameTheGemAndTheModifierByTheBoardTables) {
    // The rows go into shared managers, so they are unloaded at the end of the test; otherwise
    // later tests would find gem names here that they did not load.
    TableRows::Reload(GemDataManager::Instance(), R"([{"GemID": "Gem_Red", "BlockColor": "Red", "DisplayName": "Red"},
        {"GemID": "Gem_Blue", "BlockColor": "Blue", "DisplayName": "Blue"}])");
    TableRows::Reload(GemModifierDataManager::Instance(),
                      R"([{"GemModifierID": "Strike", "GemDisplayName": "Strike gem", "ValidGemIDs": "Gem_Red"}])");
    BuffData blue;
    blue.Gem = GemType::Blue;
    blue.Value = 3;
    // One gem fills three placeholders: its display name stands for the gem, for the move colour
    // and, as no other second value was loaded, for the second value too.
    EXPECT_EQ(text(blue, "+<val1> to <gem_type> gems and <move_color> moves (<val2>)"),
              "+3 to Blue gems and Blue moves (Blue)");
    BuffData strike;
    // Registering the name sets the modifier and the percent reading, which is why 0.2 shows as
    // 20. The gem word then comes from the modifier's row, not from a colour.
    strike.RegisterBuffData("ModGem_Effect_Strike_Perc");
    strike.Value = 0.2f;
    EXPECT_EQ(text(strike, "<gem_type> +<val1>%"), "Strike gem +20%");
    // A colour the gem table does not list, and a modifier without a row, leave their words.
    BuffData green;
    green.Gem = GemType::Green;
    EXPECT_EQ(text(green, "<gem_type>"), "<gem_type>");
    BuffData heal;
    heal.RegisterBuffData("ModGem_Effect_Heal_Abs");
    EXPECT_EQ(text(heal, "<gem_type>"), "<gem_type>");
    // Both tables are emptied by hand, as this test has no fixture to do it.
    GemModifierDataManager::Instance().Unload();
    GemDataManager::Instance().Unload();
}

TEST(BuffNames, APartsBoostShowsTheLogoOfTheCategoryItsTypeNames) {
    TableRows::Reload(CharacterCategoryDataManager::Instance(),
                      R"([{"ID": "Cat_Speed", "LogoTexture": "speed_logo"}, {"ID": "Cat_Blank"}])");
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "Typed", "Type": "Persistent", "BuffType": "Power_Abs", "BoostResultValue1": "3",
         "LogoTexture": "own", "BoostType": "Cat_Speed"},
        {"ID": "NoLogo", "Type": "Persistent", "BuffType": "Power_Abs", "LogoTexture": "own", "BoostType": "Cat_Blank"},
        {"ID": "Unknown", "Type": "Persistent", "BuffType": "Power_Abs", "LogoTexture": "own", "BoostType": "Gone"},
        {"ID": "Untyped", "Type": "Persistent", "BuffType": "Power_Abs", "LogoTexture": "own"}])");
    // Read back from the loaded row rather than written as "own", so the expectation follows
    // whatever the table makes of a texture name when it loads it.
    const std::string own = BoostDataManager::Instance().GetData("Untyped")->LogoTexture;
    // Three different gaps lead to the boost's own logo: a category without a logo, a category the
    // table lacks, and a boost with no category at all. Only "Typed" takes the category's.
    const struct {
        const char* boost;
        std::string icon;
    } cases[] = {{"Typed", "speed_logo"}, {"NoLogo", own}, {"Unknown", own}, {"Untyped", own}};
    for (const auto& c : cases) {
        // No part is given and the quality is -1, as the logo depends on the boost row alone.
        const ScaledBoostItem scaled(BoostDataManager::Instance().GetData(c.boost), nullptr, -1);
        EXPECT_EQ(BuffData(scaled).IconName, c.icon) << c.boost;
    }
    BoostDataManager::Instance().Unload();
    CharacterCategoryDataManager::Instance().Unload();
}

TEST(BuffNames, ALinkCategoryDescribesItsBuffWithTheValueAsWritten) {
    TableRows::Reload(TrainerBuffDescDataManager::Instance(), R"([
        {"ID": "Move_Cost_Red_Abs", "Desc": "Moves cost <val1> less", "DescAI": "Their moves cost <val1> less"},
        {"ID": "Gem_Dmg_Perc", "Desc": "+<val1>% gem damage", "DescAI": "Foe +<val1>%"}])");
    TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
        {"ID": "Era_Cheap", "BuffType": "Move_Cost_Red_Abs", "LinkResultValue1": "2"},
        {"ID": "Era_Gems", "BuffType": "Gem_Dmg_Perc", "LinkResultValue1": "0.05"},
        {"ID": "Era_Plain"}, {"ID": "Era_Undescribed", "BuffType": "Power_Abs", "LinkResultValue1": "3"}])");
    // A link value is already a fraction, so "0.05" shows as 5, unlike a boost row, where 10
    // percent is written as "10". The last two eras lack a buff or a text for it, and both give
    // empty descriptions.
    const struct {
        const char* era;
        std::string player, enemy;
    } cases[] = {
        {"Era_Cheap", "Moves cost 2 less", "Their moves cost 2 less"}, // not negated: named before the value
        {"Era_Gems", "+5% gem damage", "Foe +5%"},
        {"Era_Plain", "", ""},
        {"Era_Undescribed", "", ""},
    };
    for (const auto& c : cases) {
        // Filled with a word beforehand, so the test sees that an era without a description clears
        // both texts instead of leaving what the caller had in them.
        std::string player = "stale", enemy = "stale";
        BuffData::GetBuffDescription(CharacterCategoryDataManager::Instance().GetData(c.era, true), player, enemy);
        EXPECT_EQ(player, c.player) << c.era;
        EXPECT_EQ(enemy, c.enemy) << c.era;
    }
    std::string player = "stale", enemy = "stale";
    // A missing category is allowed and clears both texts as well.
    BuffData::GetBuffDescription(nullptr, player, enemy);
    EXPECT_EQ(player + enemy, "");
    CharacterCategoryDataManager::Instance().Unload();
    TrainerBuffDescDataManager::Instance().Unload();
}

namespace {
// Boost rows and buff texts put in for one test and taken away after it.
class BoostBuffs : public ::testing::Test {
protected:
    // gtest calls this even after a failed ASSERT has ended the test early, so the replaced roll
    // and the loaded rows cannot reach the next test.
    void TearDown() override {
        BuffData::ChanceRoll() = savedRoll;
        BoostDataManager::Instance().Unload();
        TrainerBuffDescDataManager::Instance().Unload();
    }
    // Copied while the fixture is constructed, before a test body can put its own roll in place.
    std::function<int()> savedRoll = BuffData::ChanceRoll();
};
} // namespace

// A percent boost's first value becomes a fraction but its second stays as written: the regain
// chance of a "Health_Regen_Perc" boost whose second value is 25 fires on a quarter of the rolls.
TEST_F(BoostBuffs, APercentBoostsSecondValueIsTheChanceAsWritten) {
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "Regen", "Type": "Persistent", "BuffType": "Health_Regen_Perc", "BoostResultValue1": "10",
         "BoostResultValue2": "25"}])");
    // The first value is divided, 10 / 100 = 0.1, and the second is not. Were 25 divided too, the
    // chance would be 0.25 percent and roll 2499 would no longer fire.
    const BuffData buff(*BoostDataManager::Instance().GetData("Regen"));
    EXPECT_FLOAT_EQ(buff.Value, 0.1f);
    EXPECT_FLOAT_EQ(buff.Value2, 25.0f);
    const struct {
        int roll; // 0..10000, read as roll / 100 percent
        bool applies;
    } cases[] = {{0, true}, {2499, true}, {2500, false}, {9000, false}};
    for (const auto& c : cases) {
        // Needs no restore here, as the fixture puts the saved roll back. The function refers to
        // the current row and must not be called after its turn.
        BuffData::ChanceRoll() = [&] { return c.roll; };
        EXPECT_EQ(buff.IsActive(GemType::None, GemModifier::None, GemType::None, 0, false), c.applies)
            << c.roll;
    }
}

// A part's boost still moves from the first value to the second in one unit: 10 % at level 1,
// 30 % at the top, so 20 % half way.
TEST_F(BoostBuffs, APartsPercentBoostClimbsBetweenItsValuesInOneUnit) {
    // The name ends in "_Perc" like the regain boost's, but here the second value is the top of a
    // climb, so it must be divided by 100 along with the first.
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "Speed", "Type": "Persistent", "BuffType": "Power_Perc", "BoostResultValue1": "10",
         "BoostResultValue2": "30"}])");
    TableRows::Reload(WeaponDataManager::Instance(),
                      R"([{"ID": "W", "a5": "Red", "fam1": "Engine", "a7": "3"}])");
    const WeaponItem part("W", 1.0f, 0, false);
    const BoostData* row = BoostDataManager::Instance().GetData("Speed");
    // Quality 2 lies half way between 1 and 3: 0.1 + (0.3 - 0.1) / 2 = 0.2. With the second value
    // left at 30 it would come to about 15.
    const struct {
        int quality;
        float value;
    } cases[] = {{1, 0.1f}, {2, 0.2f}, {3, 0.3f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(ScaledBoostItem(row, &part, c.quality).ScaledBoostValue(), c.value, 1e-6f) << c.quality;
    }
    EXPECT_NEAR(ScaledBoostItem(row, nullptr, -1).ScaledBoostValue(), 0.3f, 1e-6f)
        << "no part: the top value";
    // The fixture unloads the boosts and the texts but not the weapons, so this test does that
    // itself.
    WeaponDataManager::Instance().Unload();
}

// The class-advantage buff fills its texts like every other buff, so no screen shows "<val1>".
TEST_F(BoostBuffs, TheClassAdvantageTextsShowTheirValues) {
    // The two rows are chosen by the sign of the percentage: 0.15 takes the first and -0.2 the
    // second.
    TableRows::Reload(TrainerBuffDescDataManager::Instance(), R"([
        {"ID": "RPS_Dmg_Perc", "Desc": "+<val1>% damage to <gem_type>", "DescAI": "Foe +<val1>%"},
        {"ID": "RPS_Dmg_Down_Perc", "Desc": "-<val1>% damage", "DescAI": "Foe -<val1>%"}])");
    // Looked up the same way the buff does it, so the test does not depend on which language texts
    // are loaded.
    const std::string all = OrvCore::OrvLocalization::Get("!!GEM_ALL");
    // The value is stored without its sign, so the minus in "-20% damage" comes from the row's
    // text; a signed value would show it twice.
    const struct {
        float percent;
        std::string desc, descAI;
    } cases[] = {{0.15f, "+15% damage to " + all, "Foe +15%"}, {-0.2f, "-20% damage", "Foe -20%"}};
    for (const auto& c : cases) {
        BuffData rps;
        rps.SetRPSBuffData(c.percent, "icon");
        EXPECT_EQ(rps.Desc, c.desc) << c.percent;
        EXPECT_EQ(rps.DescAI, c.descAI) << c.percent;
        EXPECT_EQ(rps.spIcon, nullptr);
    }
    // Emptied early to test the missing text. The fixture unloads the same table again afterwards,
    // so unloading an empty table has to stay harmless.
    TrainerBuffDescDataManager::Instance().Unload();
    BuffData missing;
    missing.SetRPSBuffData(0.1f, "icon");
    // Without a row the description is the word "null", not an empty text, so a check for
    // emptiness does not detect the missing row.
    EXPECT_EQ(missing.Desc, "null");
}

// The boost controller's copy of a buff starts without a time limit; ordinary value copies (the
// lists and maps of buffs) keep every field.
TEST(BuffCopies, TheTakenOverCopyDropsTheTimeLimitOnly) {
    // Sets one field of each sort, an ID, a number, a list of names and the time limit, so a copy
    // that loses one of them is noticed.
    BuffData limited;
    limited.BuffID = "B";
    limited.Value = 0.5f;
    limited.LoadValue2("Farm");
    limited.IsLimitedTime = true;
    // CopyOf is the only one of the two ways of copying used here that clears the flag; code that
    // must keep the limit has to use an ordinary copy.
    const BuffData taken = BuffData::CopyOf(limited);
    EXPECT_FALSE(taken.IsLimitedTime);
    EXPECT_EQ(taken.BuffID, "B");
    EXPECT_FLOAT_EQ(taken.Value, 0.5f);
    EXPECT_EQ(taken.GetValue2List(), limited.GetValue2List());
    // The list is filled by the ordinary copy constructor, so the time limit must still be set.
    const std::vector<BuffData> listed{limited};
    EXPECT_TRUE(listed[0].IsLimitedTime);
}

// A trainer's buff shows its superstar group's portrait, found by the portrait texture of the
// group's default look; none for a group the tables lack.
TEST(TrainerBuffs, ATrainersBuffCarriesItsGroupsPortrait) {
    Engine::Testing::World world;
    // The portrait is found in steps: the trainer's group "G0" names the look "Look_G", that
    // look's row names the texture "Portrait_G", and the holder has a sprite of that name. A gap
    // in any step leaves the buff without a portrait.
    TableRows::Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_G", "a6": "Portrait_G"}])");
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G0", "d1": "Look_G"}])");
    auto* holder = Engine::GameObject::Create("Sprites")->AddComponent<SharedSpritesHolder>();
    const auto portrait = Engine::Sprite::Create("Portrait_G", {64, 64});
    // The wanted sprite stands second, so a lookup that merely took the first portrait would fail.
    holder->WrestlerPortraits = {Engine::Sprite::Create("Portrait_H", {64, 64}), portrait};
    TrainerData trainer;
    trainer.BuffID = "Power_Abs";
    trainer.SSGroup = "G0";
    EXPECT_EQ(BuffData(trainer).spIcon, portrait);
    // The tables and the holder stay as they were; only the group is unknown, and the result is
    // null rather than some other portrait.
    trainer.SSGroup = "Gone";
    EXPECT_EQ(BuffData(trainer).spIcon, nullptr);
    // The world does not own these tables, so they are emptied separately.
    SSGroupDataManager::Instance().Unload();
    SkinVisualDataManager::Instance().Unload();
}
