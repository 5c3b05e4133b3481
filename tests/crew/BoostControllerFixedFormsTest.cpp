// The boost controller's fighter forms: each fixed form asks for its one effect, takes the
// fighter's side and its current target's debuffs in the match, and falls back without a fighter;
// the fighter form with a breakdown answers the sentinel and records the steps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "crew/BoostDuelFixture.h"
#include "characters/tables/RPSDataManager.h"
#include "crew/boosts/BoostController.h"
#include "gear/boosts/BoostDataManager.h"
#include "support/TableRows.h"

namespace {

using Effect = BuffData::BuffEffectType;

using Form = std::function<int(const BoostController&, const PlayerState* player, const PlayerState* target,
                               float amount)>;

// One row tells the shared test how to build a buff the form has to pick up, how to call the form,
// and how it behaves at the edges.
struct FormRow {
    const char* name;
    // Given to the buff, not to the form: the form chooses its effect itself, and the row passes
    // only if the two agree.
    Effect asked;
    // What the buff must name to apply to the form's value.
    GemType gem = GemType::None;
    GemModifier mod = GemModifier::None;
    // Brings the forms' differing parameter lists under one signature, so that a single loop can
    // run them.
    Form form;
    // Whether the target's debuffs count (forms without an opponent ignore them).
    bool opponentCounts = true;
    // Without a fighter: the amount rounded up, or the amount as it is.
    bool noPlayerRoundsUp = true;
};

// The gem handed to the forms. The buffs name Rainbow instead, so the gem rows also show that a
// Rainbow buff applies to a red gem.
const GemType kGem = GemType::Red;
const GemModifier kMod = GemModifier::Strike;

// The order matters to other tests, which take the ApplyHeal row by its index, 2.
std::vector<FormRow> FormRows() {
    using BC = BoostController;
    using P = const PlayerState*;
    // Most forms are not given the target; they find it through the running game, so their lambdas
    // drop that argument. ApplyGemModifierEffectBoost takes it directly, and is also the row that
    // doesn't round up without a fighter: 9.5 then ends as 9 in the int result, where the other
    // rows give 10.
    return {
        {"ApplyStealHealth", Effect::MoveStealImprove, {}, {},
         [](const BC& c, P p, P, float v) { return c.ApplyStealHealth(p, v, false); }},
        {"ApplyStealGem", Effect::MoveStealGemImprove, {}, kMod,
         [](const BC& c, P p, P, float v) { return c.ApplyStealGem(p, v, kMod, false); }},
        {"ApplyHeal", Effect::MoveHealImprove, {}, {}, [](const BC& c, P p, P, float v) { return c.ApplyHeal(p, v); }},
        {"ApplyBleed", Effect::MoveBleedImprove, {}, {}, [](const BC& c, P p, P, float v) { return c.ApplyBleed(p, v); }},
        {"ApplyTauntTurns", Effect::TauntTurns, {}, {},
         [](const BC& c, P p, P, float v) { return c.ApplyTauntTurns(p, v); }},
        {"ApplyAbilityBlockTurns", Effect::AbilityBlockTurns, {}, {},
         [](const BC& c, P p, P, float v) { return c.ApplyAbilityBlockTurns(p, v); }},
        {"ApplyCounterDmg", Effect::CounterDamage, {}, {},
         [](const BC& c, P p, P, float v) { return c.ApplyCounterDmg(p, v); }},
        {"ApplyTauntChance", Effect::TauntChanceImprove, {}, {},
         [](const BC& c, P p, P, float v) { return c.ApplyTauntChance(p, v); }},
        {"ApplyStunTurns", Effect::StunTurns, {}, {}, [](const BC& c, P p, P, float v) { return c.ApplyStunTurns(p, v); }},
        {"ApplyExposeTurns", Effect::ExposeTurns, {}, {},
         [](const BC& c, P p, P, float v) { return c.ApplyExposeTurns(p, v); }},
        {"ApplyBleedTurns", Effect::BleedTurns, {}, {},
         [](const BC& c, P p, P, float v) { return c.ApplyBleedTurns(p, v); }},
        {"ApplyBurningDmg", Effect::BurningDmg, {}, {},
         [](const BC& c, P p, P, float v) { return c.ApplyBurningDmg(p, v); }},
        {"ApplyDestroyGemCount", Effect::GemDestroy, kGem, {},
         [](const BC& c, P p, P, float v) { return c.ApplyDestroyGemCount(p, v, false, kGem, GemModifier::None); }},
        {"ApplyDestroyRandomGemCount", Effect::GemDestroy, kGem, {},
         [](const BC& c, P p, P, float v) { return c.ApplyDestroyRandomGemCount(p, v, false, kGem, GemModifier::None); }},
        {"ApplyDestroyGemAreaCount", Effect::GemDestroyArea, kGem, {},
         [](const BC& c, P p, P, float v) { return c.ApplyDestroyGemAreaCount(p, v, false, kGem, GemModifier::None); }},
        {"ApplyDestroyGemLineCount", Effect::GemDestroyLine, kGem, {},
         [](const BC& c, P p, P, float v) { return c.ApplyDestroyGemLineCount(p, v, false, kGem, GemModifier::None); }},
        {"ApplyModGemCount", Effect::Generate, kGem, {},
         [](const BC& c, P p, P, float v) { return c.ApplyModGemCount(p, v, false, kGem, GemModifier::None); }},
        {"ApplyModGemAreaCount", Effect::GenerateArea, kGem, {},
         [](const BC& c, P p, P, float v) { return c.ApplyModGemAreaCount(p, v, false, kGem, GemModifier::None); }},
        {"ApplyModGemLineCount", Effect::GenerateLine, kGem, {},
         [](const BC& c, P p, P, float v) { return c.ApplyModGemLineCount(p, v, false, kGem, GemModifier::None); }},
        {"ApplyMoveChargeCount", Effect::Charge, kGem, {},
         [](const BC& c, P p, P, float v) { return c.ApplyMoveChargeCount(p, v, kGem); }},
        {"ApplyDropRate", Effect::Droprate, kGem, {}, [](const BC& c, P p, P, float v) { return c.ApplyDropRate(p, v, kGem); }},
        {"ApplyInitialDropRate", Effect::StartDroprate, kGem, {},
         [](const BC& c, P p, P, float v) { return c.ApplyInitialDropRate(p, v, kGem); }},
        {"ApplyPhaseBonus offence", Effect::Offense, {}, {},
         [](const BC& c, P p, P, float v) { return c.ApplyPhaseBonus(p, v, true); }},
        {"ApplyPhaseBonus defence", Effect::Defense, {}, {},
         [](const BC& c, P p, P, float v) { return c.ApplyPhaseBonus(p, v, false); }},
        {"ApplyGemModifierEffectBoost", Effect::GemEffectImprove, {}, kMod,
         [](const BC& c, P p, P t, float v) { return c.ApplyGemModifierEffectBoost(p, t, v, false, kMod); }, true,
         false},
    };
}

// Two superstars of groups G and H with no class advantage between them, each a fighter of its
// side in a running match.
class BoostControllerFixedForms : public CharacterTest::CharacterTables, protected CrewTest::BoostDuel {
protected:
    // The character tables are set up before the duel and taken down after it. The lambda reads
    // inBattle at the time of the call, so a later change to the field would be seen.
    void SetUp() override {
        CharacterTables::SetUp();
        StartDuel([this] { return inBattle; });
    }
    void TearDown() override {
        EndDuel();
        CharacterTables::TearDown();
    }
    // A single shared instance, so buffs given for one row remain until Clear is called.
    static BoostController& bc() { return BoostController::Instance(); }

    // One buff of the row's effect on a side's map, applying to the row's gem and modifier.
    static void Give(int side, const char* group, const FormRow& row, BuffData::BuffType type,
                     BuffData::BuffParamType param, float value, const char* id) {
        // Side 0 holds the user's buffs under group "G", side 1 the opponent's under "H". The map
        // for the side must already exist, because the vector is indexed without being grown.
        auto buff = std::make_shared<BuffData>();
        // The ID is also the name under which the buff appears in a breakdown.
        buff->BuffID = id;
        buff->Effect = row.asked;
        buff->Type = type;
        buff->ParamType = param;
        // A row without a gem keeps None; any other gem is replaced by Rainbow.
        buff->Gem = row.gem == GemType::None ? GemType::None : GemType::Rainbow;
        buff->ModGemType = row.mod;
        buff->Value = value;
        // GetOrAdd creates the group's entry on first use, so an emptied map needs no preparation.
        BoostController::UpdateBuff(bc().buffs[std::size_t(side)].GetOrAdd(group), buff);
    }
    // Leaves two empty maps, one for each side. Both must be there even when only one gets a buff,
    // since the forms fall back when a side has none.
    void Clear() {
        bc().buffs.clear();
        bc().buffs.resize(2);
    }

    bool inBattle = true;
};

} // namespace

// Works through each row in turn: no buff, a percentage, a flat amount, a debuff from the target,
// and finally no fighter.
TEST_F(BoostControllerFixedForms, EachFormAsksItsEffectOnTheFightersSideAgainstItsTarget) {
    using T = BuffData::BuffType;
    using Param = BuffData::BuffParamType;
    for (const FormRow& row : FormRows()) {
        // Names the row in a failure message, as all rows share the same checks.
        SCOPED_TRACE(row.name);
        Clear();
        EXPECT_EQ(row.form(bc(), &user, &opponent, 10), 10) << "no buff";
        Give(0, "G", row, T::Buff, Param::Percent, 0.5f, "Own");
        // 10 x (1 + 0.5) = 15. With the fighters swapped, the same buff must not count, because it
        // lies on the other side.
        EXPECT_EQ(row.form(bc(), &user, &opponent, 10), 15);
        // Another effect's buff does nothing here.
        EXPECT_EQ(row.form(bc(), &opponent, &user, 10), 10) << "the opponent's side has no buff";

        Clear();
        Give(0, "G", row, T::Buff, Param::Absolute, 3, "Own");
        // An absolute value is added to the amount: 10 + 3 = 13.
        EXPECT_EQ(row.form(bc(), &user, &opponent, 10), 13);

        Clear();
        Give(0, "G", row, T::Buff, Param::Percent, 0.5f, "Own");
        Give(1, "H", row, T::Debuff, Param::Percent, 0.2f, "Theirs");
        // Percentages are summed before they are applied: 10 x (1 + 0.5 - 0.2) = 13. Multiplying
        // them one after the other would give 10 x 1.5 x 0.8 = 12.
        EXPECT_EQ(row.form(bc(), &user, &opponent, 10), row.opponentCounts ? 13 : 15);

        // No fighter: the amount, rounded up where the form rounds.
        EXPECT_EQ(row.form(bc(), nullptr, nullptr, 9.5f), row.noPlayerRoundsUp ? 10 : 9);
    }
}

TEST_F(BoostControllerFixedForms, AFormAsksNoOtherEffect) {
    const FormRow heal = FormRows()[2];
    // Guards the fixed index: if the table is reordered, the test stops here and doesn't go on
    // with the wrong row.
    ASSERT_EQ(heal.asked, Effect::MoveHealImprove);
    // A copy that differs in its effect alone, so nothing else can explain why the heal ignores
    // the buff.
    FormRow bleed = heal;
    bleed.asked = Effect::MoveBleedImprove;
    Give(0, "G", bleed, BuffData::BuffType::Buff, BuffData::BuffParamType::Percent, 0.5f, "Bleed");
    // The bleed buff is on the fighter's side and names no gem or modifier, yet the heal stays at
    // 10.
    EXPECT_EQ(bc().ApplyHeal(&user, 10), 10);
    EXPECT_EQ(bc().ApplyBleed(&user, 10), 15);
    // A secondary value takes only secondary buffs.
    EXPECT_EQ(bc().ApplyBleed(&user, 10, true), 10);
}

TEST_F(BoostControllerFixedForms, WithoutTheMatchMapsOrAGameTheFormsFallBack) {
    const FormRow heal = FormRows()[2];
    Give(0, "G", heal, BuffData::BuffType::Buff, BuffData::BuffParamType::Percent, 0.5f, "Own");
    Give(1, "H", heal, BuffData::BuffType::Debuff, BuffData::BuffParamType::Percent, 0.2f, "Theirs");
    // No game: no target, so the target's debuff is not read.
    bc().BattleGame = nullptr;
    // 10 x 1.5 = 15. With the game in place the debuff would bring it down to 13.
    EXPECT_EQ(bc().ApplyHeal(&user, 10), 15);
    // Put back before the next check, so that the missing map is the only thing that can cause its
    // fallback.
    bc().BattleGame = &game;
    // One side's maps only: the amount rounded up.
    bc().buffs.resize(1);
    // The fighter's own map survives the resize, but its buff is not applied either: 10.2 becomes
    // 11, where the 50 percent would have made it 15.3 and then 16.
    EXPECT_EQ(bc().ApplyHeal(&user, 10.2f), 11);
}

TEST_F(BoostControllerFixedForms, ABreakdownGetsTheStepsAndTheFormAnswersTheSentinel) {
    const FormRow heal = FormRows()[2];
    Give(0, "G", heal, BuffData::BuffType::Buff, BuffData::BuffParamType::Percent, 0.5f, "Own");
    // The fraction makes the final rounding visible, since 13.4 becomes 14; a whole number would
    // leave that step without effect.
    Give(0, "G", heal, BuffData::BuffType::Buff, BuffData::BuffParamType::Absolute, 0.4f, "Flat");
    Give(1, "H", heal, BuffData::BuffType::Debuff, BuffData::BuffParamType::Percent, 0.2f, "Theirs");
    CalculatedNumberComposite calculated("Heal");
    // The caller enters the starting amount; the form then adds its own steps after it.
    calculated.Set("amount", 10);
    // With a breakdown passed in, the return value is the lowest int and not a result. The boosted
    // number has to be read from the composite.
    EXPECT_EQ(bc().GetWrestlerDamageBoostR15(&user, Effect::MoveHealImprove, 10, false, GemType::None,
                                             GemModifier::None, GemType::None, 0, nullptr, {}, &calculated),
              -2147483648);
    // (1 + 0.5 - 0.2) x 10 + 0.4, rounded up.
    EXPECT_FLOAT_EQ(calculated.Value(), 14.0f);
    // The order of the entries is the order of calculation: amount, percentages, flat additions,
    // rounding.
    std::vector<std::string> steps;
    for (const auto& entry : calculated.Entries()) {
        steps.push_back(entry->Type());
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"amount", "BoostPercentages_MoveHealImprove",
                                               "BoostAdditions_MoveHealImprove", "RoundUp"}));
    // The percentage step is a composite of its own, with one entry for the base and one for each
    // buff that counted.
    const auto* percentages = dynamic_cast<const CalculatedNumberComposite*>(calculated.Entries()[1].get());
    ASSERT_TRUE(percentages);
    std::vector<std::string> named;
    for (const auto& entry : percentages->Entries()) {
        // Values are scaled by ten and rounded to the nearest whole number, so that float noise
        // can't break the comparison. For -0.2 this is -2 - 0.5 = -2.5, cut to -2; without the
        // sign test it would be -1.5, cut to -1.
        named.push_back(entry->Type() + "=" + std::to_string(int(entry->Value() * 10 + (entry->Value() < 0 ? -0.5f : 0.5f))));
    }
    // No class advantage between the rows: no "RPS" entry.
    EXPECT_EQ(named, (std::vector<std::string>{"base=10", "Own=5", "Theirs=-2"}));

    // Without a fighter the sentinel still tells the caller to read the breakdown.
    CalculatedNumberComposite none("Heal");
    EXPECT_EQ(bc().GetWrestlerDamageBoostR15(nullptr, Effect::MoveHealImprove, 10, false, GemType::None,
                                             GemModifier::None, GemType::None, 0, nullptr, {}, &none),
              -2147483648);
    // No breakdown here, so the actual value comes back; the float variant also rounds up, from
    // 9.5 to 10.
    EXPECT_FLOAT_EQ(bc().GetWrestlerDamageBoostR15Float(nullptr, Effect::MoveHealImprove, 9.5f), 10.0f);
    // The float variant answers the same sentinel. It is a power of two, which a float holds
    // exactly, so the comparison loses nothing.
    EXPECT_FLOAT_EQ(bc().GetWrestlerDamageBoostR15Float(&user, Effect::MoveHealImprove, 10, false, GemType::None,
                                                        GemModifier::None, GemType::None, 0, nullptr, {}, &none),
                    -2147483648.0f);
}

TEST_F(BoostControllerFixedForms, ExtraMeterCountsOnlyAbsoluteStartChargeAndRegenNeedsAHealthySuperstar) {
    // Used only to describe the buff for Give, so it has no form to call.
    FormRow charge{"GetExtraMP", Effect::StartCharge, kGem, {}, {}};
    EXPECT_EQ(bc().GetExtraMP(&user, kGem), 0);
    Give(0, "G", charge, BuffData::BuffType::Buff, BuffData::BuffParamType::Percent, 0.5f, "Pct");
    // The extra meter starts from zero, so a percentage adds nothing on its own.
    EXPECT_EQ(bc().GetExtraMP(&user, kGem), 0) << "a percent of nothing";
    Give(0, "G", charge, BuffData::BuffType::Buff, BuffData::BuffParamType::Absolute, 2.2f, "Abs");
    // The percent buff is still present and still adds nothing; the flat 2.2 is rounded up to 3.
    EXPECT_EQ(bc().GetExtraMP(&user, kGem), 3);
    EXPECT_EQ(bc().GetExtraMP(nullptr, kGem), 0);

    // Without a fighter the cost comes back unchanged, unlike the extra meter and the
    // regeneration, which are both 0.
    EXPECT_EQ(bc().ApplyAbilityCostReduce(nullptr, 7), 7);
    EXPECT_EQ(bc().GetHealthRegen(nullptr), 0);
    EXPECT_EQ(bc().GetHealthRegen(&user), 0) << "no regain buff";
}
