// Ability texts: tokens, arrows, functions, battle phase and cooldown, and the previews.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../support/TableRows.h"
#include "../ui/UiPartsTesting.h"
#include "battle/abilities/AbilityDescription.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"

namespace {

using State = AbilityItem::AbilityPreviewState;
using Effect = BuffData::BuffEffectType;

// Expected markup of a rise: the current value, then the next one in green behind an up arrow. It
// has to match the produced text character for character.
std::string Up(const std::string& now, const std::string& next) {
    return now + " <nobr>(<color=#00FF00FF><sprite=\"arrowDeltaUp\" index=0 tint=1>" + next + "</color>)</nobr>";
}
std::string Down(const std::string& now, const std::string& next) {
    return now + " <nobr>(<color=#FF0000FF><sprite=\"arrowDeltaDown\" index=0 tint=1>" + next + "</color>)</nobr>";
}

// An item's numbers as a test sets them; rows come from the active trigger table.
class FakeSource : public AbilityDescriptionSource {
public:
    std::string row = "Main";
    int maxLevel = 2;
    int level = 1;
    int cooldown = 0;
    bool consumable = false;
    // The boost an owner of the ability state adds to the damage; none for a state without one.
    std::optional<float> ownerBoost;
    std::optional<AbilityBattlePhase> phase;
    BoostTypes boosts{};

    bool HasRow() const override { return !row.empty(); }
    std::string RowID() const override { return "Move_" + row; }
    const TriggerScriptData* TriggerScript() const override { return FindTriggerScript(row); }
    std::optional<AbilityBattlePhase> PassiveBattlePhase() const override { return phase; }
    float LevelGrowth() const override { return GrowthAtLevel(level); }
    float NextLevelGrowth() const override { return GrowthAtLevel(level + 1); }
    // Position within a value's range: 0 at level 1 and 1 at maxLevel. With maxLevel 2, level 1
    // gives 0 (damage 120) and level 2 gives 1 (damage 220). A single-level item gets 1, which
    // also avoids dividing by zero. The result is not capped, so a level above maxLevel gives more
    // than 1.
    float GrowthAtLevel(int l) const override { return maxLevel < 2 ? 1.0f : float(l - 1) / float(maxLevel - 1); }
    int CoolDown() const override { return cooldown; }
    bool IsConsumable() const override { return consumable; }
    // Adds a flat amount and never looks into the state, which lets a test pass an address that is
    // no real AbilityState. An empty result stands for a state without an owner.
    std::optional<float> CalcDamageBoosted(const AbilityState&, float damage, const TriggerScriptData*) const override {
        return ownerBoost ? std::optional<float>(damage + *ownerBoost) : std::nullopt;
    }
    const TriggerScriptData* FindTriggerScript(std::string_view id) const override {
        return TriggerScriptDataManager::Instance().GetData(id, true);
    }
    // The same effects answer for each row, nested ones included: index 0 applies to the damage, 1
    // to the first value and 2 to the second.
    BoostTypes GetBoostTypeArray(const TriggerScriptData&, GemType&, GemModifier&) const override { return boosts; }
};

class AbilityDescription : public ::testing::Test {
protected:
    Engine::Testing::World world;
    // Main's description is a language key, so the tests also cover the lookup and the escaped
    // angle brackets, which have to come out as tokens.
    UiParts::Languages languages{{{"!!PASSIVE_COOLDOWN", "(every &lt;cooldown&gt; turns)"},
                                  {"!!PASSIVE_BP_DESC_TURNSTART", "At turn start:"},
                                  {"!!DESC_MAIN", "Deal &lt;damage&gt; and heal &lt;val1&gt;"}}};
    AbilityItem item{"Move_Main", false};
    FakeSource source;
    // Declared after item and source because it is built from them, and members are constructed in
    // order of declaration. Tests change both afterwards and expect the next text to follow.
    AbilityDescriptions texts{item, source};

    void SetUp() override {
        // Main's ranges are damage 120 to 220, first value 30 to 35, second 10 to 20 and fourth 3
        // to 9. Its third pair holds names: Other is the ID of the next row, Red a gem colour.
        // Loop names itself in its own description.
        Rows(R"J([{"ID": "Main", "a0": "Hit", "a1": "!!DESC_MAIN", "a2": "Pick <val2> gems",
                  "a3": "120", "a4": "220", "b0": "30", "b1": "35", "b2": "Damage:10", "b3": "Damage:20",
                  "b4": "Other", "b5": "Red", "b6": "3", "b7": "9"},
                 {"ID": "Other", "a0": "Heal", "a1": "Heal <val2> (<val1>)", "a3": "5", "a4": "5",
                  "b0": "40", "b1": "40", "b2": "7", "b3": "17"},
                 {"ID": "Loop", "a0": "Loop", "a1": "x<GetTriggerScriptParam(TriggerMinVal1,Description)>",
                  "b0": "Loop", "b1": "Loop"}])J");
    }
    // The table is a singleton, so rows left behind would reach the next test.
    void TearDown() override { TriggerScriptDataManager::Instance().Unload(); }
    static void Rows(const char* json) { TableRows::Reload(TriggerScriptDataManager::Instance(), json); }
    std::string Parse(const std::string& text) { return texts.ReplaceTokens(text, nullptr).value_or("<null>"); }
};

} // namespace

TEST_F(AbilityDescription, ValueTokensFillAtTheItemsLevel) {
    EXPECT_EQ(*texts.GetParsedDescription(nullptr), "Deal 120 and heal 30");
    source.level = 2;
    EXPECT_EQ(*texts.GetParsedPreviewDescription(), "Deal 220 and heal 35");
    struct Case {
        const char* text;
        const char* parsed;
    };
    source.level = 1;
    // A minus inside a token negates a number, and a token that cannot be filled, such as val7,
    // stays in the text as written.
    for (const Case& c : {Case{"<-val1>/<val2>/<-val2>", "-30/10/-10"},
                          Case{"<TriggerMinVal1>..<TriggerMaxVal1>", "30..35"},
                          Case{"<-TriggerMinVal4>,<-TriggerMaxVal4>", "-3,-9"},
                          Case{"<TriggerMaxVal2>", "20"}, // the damage mark is not part of the value
                          Case{"<TriggerMinVal3> <TriggerMaxVal3>", "Other Red"},
                          Case{"<-TriggerMaxVal3>", "Red"}, // names are not negated
                          Case{"<cooldown> <val7> <battlephase>", "0 <val7> <battlephase>"}}) {
        EXPECT_EQ(Parse(c.text), c.parsed) << c.text;
    }
    EXPECT_EQ(texts.GetParsedInstructions(nullptr), "Pick 10 gems");
}

TEST_F(AbilityDescription, AnItemWithoutATriggerRowHasNoText) {
    // HasRow is still true here, but the lookup finds nothing. Descriptions then come back as
    // empty optionals, instructions as an empty string.
    source.row = "Missing";
    EXPECT_FALSE(texts.GetUnparsedDescription(true));
    EXPECT_FALSE(texts.GetParsedDescription(nullptr));
    EXPECT_FALSE(texts.GetParsedPreviewDescription(1, 2, "#FF00FF"));
    EXPECT_EQ(texts.GetParsedInstructions(nullptr), "");
    State state = State::UP;
    EXPECT_FALSE(texts.GetParsedPreviewDescription(nullptr, nullptr, "#0F0", "#F00", state));
}

TEST_F(AbilityDescription, SumAddsNamedValuesAndNumbers) {
    struct Case {
        const char* text;
        const char* parsed;
    };
    // Names are resolved before adding: val1, val2 and -4 give 30 + 10 - 4 = 36, and the last
    // three-part sum is 3 + 2 + 9 = 14. An unknown name such as x counts 0 without an error, while
    // a single parameter puts an error text in place of the sum.
    for (const Case& c : {Case{"<Sum(Damage, 5)>", "125"},
                          Case{"<Sum(7)>", "[Sum error - too few parameters (requires at least 2)]"},
                          Case{"<Sum(x,2)>", "2"},
                          Case{"<Sum(val1,val2,-4)>", "36"},
                          Case{"<Sum(TriggerMinVal4,TriggerMaxVal3,TriggerMaxVal4)>", "14"}, // Red counts 2
                          Case{"<Sum(TriggerMinVal3,1)>", "1"}, // a plain name counts 0
                          Case{"a <Sum(1,2)> b <Sum(3,4)>", "a 3 b 7"}}) {
        EXPECT_EQ(Parse(c.text), c.parsed) << c.text;
    }
}

TEST_F(AbilityDescription, TriggerScriptParamReadsTheRowAValueNames) {
    struct Case {
        const char* text;
        const char* parsed;
    };
    // The first parameter names a trigger value that holds a row ID, the second what to read from
    // that row. TriggerMinVal3 holds Other, so val2 reads 7 there. An ID without a row gives an
    // empty text, an unfit parameter gives an error text, and a function without its end is left
    // as written.
    for (const Case& c : {
             Case{"<GetTriggerScriptParam(TriggerMinVal3)>",
                  "[GetTriggerScriptParam error - too few parameters (requires 2)]"},
             Case{"<GetTriggerScriptParam(a,b,c)>", "[GetTriggerScriptParam error - too many parameters (requires 2)]"},
             Case{"<GetTriggerScriptParam(val1, val2)>", "[GetTriggerScriptParam error - invalid parameter 1: val1]"},
             Case{"<GetTriggerScriptParam(TriggerMinVal3, Damage)>",
                  "[GetTriggerScriptParam error - invalid parameter 2: Damage]"},
             Case{"<GetTriggerScriptParam( TriggerMinVal3 , val2 )>", "7"},
             Case{"<GetTriggerScriptParam(TriggerMinVal3,TriggerMaxVal2)>", "17"},
             Case{"[<GetTriggerScriptParam(TriggerMaxVal1,val1)>]", "[]"}, // no row "35"
             // Without an ability state the nested text is a comparison: unchanged values in white.
             Case{"<GetTriggerScriptParam(TriggerMinVal3,Description)>",
                  "Heal <color=#FFFFFFFF>7</color> (<color=#FFFFFFFF>40</color>)"},
             // A sum's end marker before the function does not end the function: both are
             // replaced.
             Case{"<Sum(1,1)> <GetTriggerScriptParam(TriggerMinVal3,val2)>", "2 7"},
             Case{"<GetTriggerScriptParam(TriggerMinVal3,val2", "<GetTriggerScriptParam(TriggerMinVal3,val2"}}) {
        EXPECT_EQ(Parse(c.text), c.parsed) << c.text;
    }
}

TEST_F(AbilityDescription, RowsThatNameEachOtherStopNesting) {
    // Each nesting adds one x, so the length of the expected text shows the depth at which nesting
    // stops. The count has to be back at 0 afterwards, or later texts of the same item would start
    // part-way to the limit.
    source.row = "Loop";
    EXPECT_EQ(*texts.GetParsedDescription(nullptr), "xxxxxxxxx");
    EXPECT_EQ(item.Nest_Count, 0);
}

TEST_F(AbilityDescription, BattlePhaseAndCooldownOnlyForTheirItems) {
    const auto withText = [&](const char* description) {
        Rows((std::string(R"([{"ID": "Main", "a0": "Hit", "a1": ")") + description + R"("}])").c_str());
    };
    withText("Charge");
    source.phase = AbilityBattlePhase::TurnStart;
    source.cooldown = 2;
    // An active item keeps the phase token out and shows no phase.
    EXPECT_EQ(*texts.GetParsedDescription(nullptr), "Charge (every 2 turns)");
    withText("<battlephase> charge");
    EXPECT_EQ(*texts.GetParsedDescription(nullptr), "<battlephase> charge (every 2 turns)");
    item.isPassive = true;
    EXPECT_EQ(*texts.GetParsedDescription(nullptr), "At turn start: charge (every 2 turns)");
    // This text brings its own cooldown token, so the standard cooldown sentence is not added; it
    // lacks the phase token, so the phase goes in front.
    withText("Charge for <cooldown>");
    EXPECT_EQ(*texts.GetParsedDescription(nullptr), "At turn start: Charge for 2");
    EXPECT_EQ(*texts.GetUnparsedDescription(false), "Charge for <cooldown>");
    source.cooldown = 0;
    source.phase.reset();
    withText("Charge");
    EXPECT_EQ(*texts.GetParsedDescription(nullptr), "Charge");
}

TEST_F(AbilityDescription, LevelUpPreviewColoursWhatGrows) {
    source.maxLevel = 11;
    // Level 1 -> 2 is a tenth of each range: damage 130, value 1 30.5 (no whole step), value 2 11.
    EXPECT_EQ(*texts.GetParsedPreviewDescription(1, 2, "#ABC"), "Deal <color=#ABC>130</color> and heal 30");
    // The second value goes from 10 to 11 and is coloured. The fourth goes from 3 to 3.6, which
    // still shows as 3, so it stays plain.
    EXPECT_EQ(*texts.ReplaceTokensForPreview("<val2>/<val4>", 1, 2, "#ABC"), "<color=#ABC>11</color>/3");
    // Going down is shown without colours.
    EXPECT_EQ(*texts.GetParsedPreviewDescription(3, 2, "#ABC"), "Deal 130 and heal 30");
}

TEST_F(AbilityDescription, UpgradePreviewShowsArrowsAndTheirMinusForms) {
    EXPECT_EQ(*texts.GetParsedPreviewDescription(nullptr, false), "Deal 120 and heal 30");
    EXPECT_EQ(*texts.GetParsedPreviewDescription(nullptr, true),
              "Deal " + Up("120", "220") + " and heal " + Up("30", "35"));
    // The entries start with damage, first value and second value. The first value rises from 30
    // to 35, and its minus form keeps the up arrow although -35 is lower than -30; the second
    // falls from 10 to 8.
    AbilityDescriptions::Values now{120, 30, 10, 0, 3, 0, 0};
    AbilityDescriptions::Values next{120, 35, 8, 0, 3, 0, 0};
    EXPECT_EQ(texts.ReplaceTokens("<val1> <-val1> <val2>", source.TriggerScript(), nullptr, 120, nullptr, &now, true,
                                  0, &next),
              Up("30", "35") + " " + Up("-30", "-35") + " " + Down("10", "8"));
}

TEST_F(AbilityDescription, BoostComparisonReportsRisesAndFalls) {
    // The current list boosts the first value by 10 and the new list the second, so one goes from
    // 40 to 30 and the other from 10 to 20, hence BOTH. With one list null, just one of the two
    // moves.
    source.boosts[1] = Effect::MoveEffectImprove;
    source.boosts[2] = Effect::MoveHealImprove;
    BuffData effect;
    effect.Effect = Effect::MoveEffectImprove;
    effect.Value = 10;
    BuffData heal = effect;
    heal.Effect = Effect::MoveHealImprove;
    const std::vector<BuffData> now{effect};
    const std::vector<BuffData> next{heal};

    struct Case {
        const std::vector<BuffData>* now;
        const std::vector<BuffData>* next;
        State state;
    };
    for (const Case& c : {Case{&now, &next, State::BOTH}, Case{nullptr, &next, State::UP},
                          Case{&now, nullptr, State::DOWN}, Case{&now, &now, State::NO_CHANGE}}) {
        // Starting at BOTH shows that the call overwrites the state, or the other three cases
        // would fail. The text x has no tokens, so the state comes from the values and not from
        // what is displayed.
        State state = State::BOTH;
        ASSERT_TRUE(texts.ReplaceTokensForPreview("x", c.now, c.next, "#UP", "#DN", state));
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(item.Nest_Count, 0);
    }
    // With the losing check, an equal value still counts as a rise when the new list holds a boost
    // that applies when losing.
    BuffData gem;
    gem.Effect = Effect::GemDamage;
    gem.Value = 5;
    gem.Gem = GemType::Red; // the comparison starts at the cost colour
    const std::vector<BuffData> gems{gem};
    for (bool checkLose : {false, true}) {
        State state = State::BOTH;
        ASSERT_TRUE(texts.ReplaceTokensForPreview("x", &gems, &gems, "#UP", "#DN", state, nullptr, checkLose));
        EXPECT_EQ(state, checkLose ? State::UP : State::NO_CHANGE);
    }

    State state = State::NO_CHANGE;
    // The text shows the new numbers: damage has no boost yet and stays white, the first value
    // drops to 30 and the second rises to 20.
    EXPECT_EQ(*texts.ReplaceTokensForPreview("<damage> <val1> <val2>", &now, &next, "#UP", "#DN", state),
              "<color=#FFFFFFFF>120</color> <color=#DN>30</color> <color=#UP>20</color>");
    EXPECT_EQ(item.Buffs_New.size(), 1u);
    EXPECT_EQ(item.Up_Color, "#UP");

    // A nested description compares with the same lists and adds its state.
    Rows(R"J([{"ID": "Main", "a0": "Hit", "a1": "<GetTriggerScriptParam(TriggerMinVal1,Description)>", "b0": "Other"},
             {"ID": "Other", "a0": "Heal", "a1": "heal <val2>", "b2": "7", "b3": "7"}])J");
    state = State::NO_CHANGE;
    EXPECT_EQ(*texts.GetParsedPreviewDescription(nullptr, &next, "#UP", "#DN", state),
              "heal <color=#UP>17</color>");
    EXPECT_EQ(state, State::UP);

    // The part comparison shows the current damage against the new one.
    source.boosts[0] = Effect::MoveEffectImprove;
    Rows(R"([{"ID": "Main", "a0": "Hit", "a1": "<damage>", "a3": "120", "a4": "120"}])");
    state = State::NO_CHANGE;
    // Damage is 120 + 10 with the current list and 120 without one, so 130 falls to 120.
    EXPECT_EQ(*texts.GetWeaponComparisonDescription(&now, nullptr, "#UP", "#DN", state), Down("130", "120"));
    EXPECT_EQ(state, State::DOWN);
}

TEST_F(AbilityDescription, AnAbilityStateBoostsTheDamageOfItsOwner) {
    // The texts only hand the state on; any address stands for one here.
    const int token = 0;
    const auto* state = reinterpret_cast<const AbilityState*>(&token);
    // A fraction from a boost is shown, 120 + 0.5 as 120.5, unlike the level-up preview, where
    // 30.5 shows as 30.
    source.ownerBoost = 0.5f;
    EXPECT_EQ(*texts.GetParsedDescription(state), "Deal 120.5 and heal 30");
    source.ownerBoost = 30.0f;
    EXPECT_EQ(*texts.ReplaceTokens("<damage> <Sum(Damage,1)>", state), "150 151");
    source.consumable = true;
    EXPECT_EQ(*texts.ReplaceTokens("<damage>", state), "120");

    source.consumable = false;
    source.ownerBoost.reset();
    // Capturing has to begin before the call that logs. Without an owner the base damage is used
    // and the problem is logged.
    Engine::LogCapture logs;
    EXPECT_EQ(*texts.ReplaceTokens("<damage>", state), "120");
    EXPECT_TRUE(logs.Contains("Cannot find AbilityState from AbilityItem: Move_Main. Active PlayerState logic needs "
                              "to be fixed: "));
    // A nested description with a state is replaced, not compared: no colour tags.
    EXPECT_EQ(*texts.ReplaceTokens("<GetTriggerScriptParam(TriggerMinVal3,Description)>", state), "Heal 7 (40)");
}
