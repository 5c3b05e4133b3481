// Trigger-script rows as typed variants (the "Damage:" mark, names, variant slots and their cap),
// the buff table and its "default" row, the lookup by item kind, and the script base: creation
// by class name through the registry, the parameter forms, the callback protocol and the loud
// board stub.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/TableRows.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "battle/scripts/TriggerScriptBuffTableDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "battle/scripts/TriggerScriptLookup.h"
#include "core/data/GemSelection.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"

namespace {

using Effect = BuffData::BuffEffectType;

// The pointer form of any_cast gives null when the stored type is not exactly T, where the value
// form would throw. Tests can therefore ask which type a cell became before they read it.
template <class T> const T* As(const std::any& value) {
    return std::any_cast<T>(&value);
}

// Fixture for the trigger-script tests. Each test loads the tables it needs. All three are shared
// instances, so TearDown unloads them whether or not the test filled them, and no rows carry over.
class TriggerScripts : public ::testing::Test {
protected:
    Engine::Testing::World world;

    void TearDown() override {
        TriggerScriptDataManager::Instance().Unload();
        TriggerScriptBuffTableDataManager::Instance().Unload();
        PassiveTriggerScriptDataManager::Instance().Unload();
    }
    static void Rows(const char* json) { TableRows::Reload(TriggerScriptDataManager::Instance(), json); }
    static TriggerScriptData* Script(const char* id) { return TriggerScriptDataManager::Instance().GetData(id, true); }
};

// A script that counts its calls and answers with its own numbers.
class CountingScript : public AbilityTriggerScript {
public:
    static inline int made = 0;
    CountingScript() { ++made; }
    // Overrides the map form alone, so a call with a ParameterValues record shows whether the base
    // converts it and passes it on.
    int CalcPriority(ParameterMap& map) override { return std::any_cast<int>(map.at("val1")) * 10; }
};

class LaterScript : public AbilityTriggerScript {
public:
    std::function<void()> held;
    // Taking the callback out of the values leaves none for the base to call when Trigger returns.
    // From then on the script has to call it.
    void Trigger(ParameterValues& values) override { held = values.TakeCallback(); }
};

} // namespace

TEST_F(TriggerScripts, ValueCellsBecomeTypedValuesWithTheirDamageMark) {
    // Cells b0 to b9 are read in pairs, the minimum and maximum of one value each: b0 and b1 make
    // value 1, b8 and b9 value 5. Row B is there for its "yes", which does not count as true.
    Rows(R"([{"ID": "A", "c0": "TRUE", "a3": "5", "a4": "x",
              "b0": "Damage:12", "b1": "Damage: 14", "b2": "Red", "b3": "red",
              "b4": "Damage:5", "b5": "9", "b6": "Manual", "b7": "Opponent", "b8": "Multiplier", "b9": " 7 "},
             {"ID": "B", "c0": "yes"}])");
    const TriggerScriptData& a = *Script("A");
    EXPECT_TRUE(a.SecondlyEffect());
    EXPECT_FALSE(Script("B")->SecondlyEffect());
    const TriggerScriptDataVariant& v = a.GetVariant(0);
    EXPECT_EQ(v.TriggerVals[0].Min(), 12);
    // The space after "Damage:" is skipped, so "Damage: 14" gives 14, just as " 7 " gives 7 below.
    EXPECT_EQ(v.TriggerVals[0].Max(), 14);
    EXPECT_TRUE(v.val_damage_flags[0]);
    ASSERT_TRUE(As<GemType>(v.TriggerVals[1].MinVal()));
    EXPECT_EQ(*As<GemType>(v.TriggerVals[1].MinVal()), GemType::Red);
    EXPECT_EQ(v.TriggerVals[1].Min(), 0); // a name counts 0 as a number
    ASSERT_TRUE(As<std::string>(v.TriggerVals[1].MaxVal()));
    EXPECT_EQ(*As<std::string>(v.TriggerVals[1].MaxVal()), "red"); // names match case-sensitively
    EXPECT_FALSE(v.val_damage_flags[2]);                         // the maximum cell writes last
    // The name in a cell decides the type that is stored: "Manual", "Opponent" and "Multiplier"
    // each become a value of a different enum, and the two halves of one pair may differ.
    EXPECT_TRUE(As<GemSelectionType>(v.TriggerVals[3].MinVal()));
    EXPECT_TRUE(As<GemModifierAffectedPlayer>(v.TriggerVals[3].MaxVal()));
    EXPECT_TRUE(As<GemModifier>(v.TriggerVals[4].MinVal()));
    EXPECT_EQ(v.TriggerVals[4].Max(), 7);
    // Damage comes from a3 and a4, apart from the marked cells: "5" gives 5, and "x" is no number
    // and counts as 0.
    EXPECT_EQ(v.Damage.Min(), 5);
    EXPECT_EQ(v.Damage.Max(), 0);
    // The key is min or max plus a value number that starts at 1, so "min2" reads TriggerVals[1].
    // Another prefix such as "mid" gives an empty result.
    EXPECT_EQ(*As<GemType>(a.GetTargetObject("min2", 0)), GemType::Red);
    EXPECT_FALSE(a.GetTargetObject("mid2", 0).has_value());
    EXPECT_EQ(a.TriggerVal1().Max(), 14);
}

TEST_F(TriggerScripts, VariantSlotsGrowToTheNumberAndAreCapped) {
    Engine::LogCapture log;
    Rows(R"([{"ID": "Two", "v0": "2", "b0": "4"}, {"ID": "Huge", "v0": "2000000000", "b0": "1"},
             {"ID": "Four", "v0": "4", "b0": "1"}])");
    const TriggerScriptData& two = *Script("Two");
    // The number in v0 is the slot index, so variant 2 needs three slots. Slots 0 and 1 stay null
    // because no row filled them, and must be tested before use.
    ASSERT_EQ(two.param().size(), 3u);
    EXPECT_FALSE(two.param()[0]);
    EXPECT_FALSE(two.param()[1]);
    EXPECT_EQ(two.param()[2]->TriggerVals[0].Min(), 4);
    // A large number is logged and not stored: the list stays one slot long.
    EXPECT_EQ(Script("Huge")->param().size(), 1u);
    EXPECT_TRUE(log.Contains("DATA ERROR: TriggerScriptData ID[Huge] variant 2000000000 is out of range"));
    // A number above 2 is reported but still stored, so variant 4 gives five slots. The
    // out-of-range one above is refused outright, which keeps a mistyped number from growing the
    // list to that size.
    EXPECT_TRUE(log.Contains("### ERROR ### TriggerScriptData. ID[Four] Variante No is greater than 2. [4]"));
    EXPECT_EQ(Script("Four")->param().size(), 5u);
    log.Clear();
    // An index outside the variants answers variant 0; a slot no row filled answers empty.
    EXPECT_EQ(Script("Four")->GetVariant(7).TriggerVals[0].Min(), 0);
    EXPECT_TRUE(log.Contains("TriggerScriptData [Four]  has variant NO.[7] (Start from 0).  param has only [5] variants."));
    EXPECT_TRUE(log.Contains("DATA ERROR: TriggerScriptData [Four] has no row for variant 0"));
    // Damage without its number, and a negative variant, fail the table.
    EXPECT_NE(TableRows::LoadError(TriggerScriptDataManager::Instance(), R"([{"ID": "D", "b1": "Damage"}])"), "");
    EXPECT_NE(TableRows::LoadError(TriggerScriptDataManager::Instance(), R"([{"ID": "N", "v0": "-1"}])"), "");
}

TEST_F(TriggerScripts, PassiveRowsOfOneIdMergeIntoVariants) {
    TableRows::Reload(PassiveTriggerScriptDataManager::Instance(),
                      R"([{"ID": "P", "a0": "First", "b0": "1"}, {"ID": "P", "a0": "Second", "v0": "1", "b0": "2"}])");
    const TriggerScriptData* p = PassiveTriggerScriptDataManager::Instance().GetData("P", true);
    ASSERT_TRUE(p);
    // Rows with the same ID share one entry. The first row sets the script name, and the second
    // adds its values as variant 1 without replacing "First".
    EXPECT_EQ(p->TriggerScript(), "First");
    ASSERT_EQ(p->param().size(), 2u);
    EXPECT_EQ(p->GetVariant(1).TriggerVals[0].Min(), 2);
    // The lookup picks the table of the item's kind.
    Rows(R"([{"ID": "P", "a0": "Active"}])");
    AbilityItem passive(true);
    AbilityItem active(false);
    // Both tables now hold an ID "P". Comparing pointers shows that the passive item gets the row
    // from the passive table, while the other item gets "Active".
    EXPECT_EQ(TriggerScriptLookup::GetTriggerScript("P", &passive), p);
    EXPECT_EQ(TriggerScriptLookup::GetTriggerScript("P", &active)->TriggerScript(), "Active");
    Engine::LogCapture log;
    // Without an item the kind is unknown, so the ordinary table is used and the guess is logged.
    // The cast gives the null pointer the type of an item.
    EXPECT_EQ(TriggerScriptLookup::GetTriggerScript("P", static_cast<const AbilityItem*>(nullptr))->TriggerScript(),
              "Active");
    EXPECT_TRUE(log.Contains("ability item is null, assuming trigger script is not passive and not consumable."));
    EXPECT_EQ(TriggerScriptLookup::GetTriggerScriptSlow("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("Trigger script is not found: Nowhere"));
}

TEST_F(TriggerScripts, TheBuffTableNamesBoostsAndFallsBackToDefault) {
    // A buff row is found by a script's class name, the a0 of the script row. Its own a0 and a1
    // say which value cells hold the gem colour and the modifier.
    TableRows::Reload(TriggerScriptBuffTableDataManager::Instance(),
                      R"([{"ID": "Paint", "a0": "min2", "a1": "max3", "b0": "GemDamage", "b3": "Generate"},
                          {"ID": "default", "b1": "11"}])");
    Rows(R"([{"ID": "Own", "a0": "Paint", "b2": "Blue", "b5": "Multiplier"}, {"ID": "Other", "a0": "Unlisted"}])");
    GemType gem = GemType::Red;
    GemModifier modifier = GemModifier::None;
    // For "Own", "min2" points to b2, Blue, and "max3" to b5, Multiplier. The array has as many
    // entries as asked for: b0 fills index 0, b3 index 3, and the rest are None.
    const auto types = Script("Own")->GetBoostTypeArray(7, gem, modifier);
    EXPECT_EQ(types, (std::vector<Effect>{Effect::GemDamage, Effect::None, Effect::None, Effect::Generate, Effect::None,
                                          Effect::None, Effect::None}));
    EXPECT_EQ(gem, GemType::Blue);
    EXPECT_EQ(modifier, GemModifier::Multiplier);
    // "Unlisted" has no row, so "default" answers. Its "11" is taken as an effect number. It names
    // no cell for the colour, so gem is reset to None and does not keep Blue from the call before.
    const auto fallback = Script("Other")->GetBoostTypeArray(3, gem, modifier);
    EXPECT_EQ(fallback, (std::vector<Effect>{Effect::None, Effect(11), Effect::None}));
    EXPECT_EQ(gem, GemType::None);
    TriggerScriptBuffTableDataManager::Instance().Unload();
    Rows(R"([{"ID": "Other", "a0": "Unlisted"}])");
    // With the buff table unloaded there is no default row either. The array still has the
    // requested length, filled with None, and modifier is reset.
    EXPECT_EQ(Script("Other")->GetBoostTypeArray(2, gem, modifier), (std::vector<Effect>{Effect::None, Effect::None}));
    EXPECT_EQ(modifier, GemModifier::None);
    // The first row fails because of its column, since GemDamage is accepted in b0 above. The
    // second fails because of its unknown name.
    for (const char* bad : {R"([{"ID": "X", "b7": "GemDamage"}])", R"([{"ID": "X", "b0": "Shiny"}])"}) {
        EXPECT_NE(TableRows::LoadError(TriggerScriptBuffTableDataManager::Instance(), bad), "") << bad;
    }
}

TEST_F(TriggerScripts, ScriptsAreMadeByClassNameThroughTheRegistry) {
    // Registration ties a class name from the data to a C++ type. The registry is shared by the
    // whole test program, so the entry is removed at the end of the test.
    AbilityTriggerScriptRegistry::Register<CountingScript>("ChooseGemsAndDestroy");
    Rows(R"([{"ID": "Known", "a0": "ChooseGemsAndDestroy"}, {"ID": "Unknown", "a0": "NoSuchScript"},
             {"ID": "Empty"}])");
    AbilityItem item(false);
    Engine::LogCapture log;
    const auto made = AbilityTriggerScript::GetTriggerScript(*Script("Known"), &item);
    ASSERT_TRUE(made);
    EXPECT_TRUE(dynamic_cast<CountingScript*>(made.get()));
    // Creation also hands the new script its row and its item, which the script can rely on from
    // then on.
    EXPECT_EQ(made->triggerScriptData, Script("Known"));
    EXPECT_EQ(made->abilityItem, &item);
    EXPECT_FALSE(AbilityTriggerScript::GetTriggerScript(*Script("Unknown"), &item));
    EXPECT_TRUE(log.Contains("AbilityTriggerScript \"NoSuchScript\" not defined in code!"));
    log.Clear();
    // An empty class name is a normal case: no script is made and nothing is logged. An unknown
    // name also gives null, but with an error.
    EXPECT_FALSE(AbilityTriggerScript::GetTriggerScript(*Script("Empty"), &item));
    EXPECT_TRUE(log.lines.empty());
    AbilityTriggerScriptRegistry::Unregister("ChooseGemsAndDestroy");
    EXPECT_FALSE(AbilityTriggerScriptRegistry::Has("ChooseGemsAndDestroy"));
}

TEST_F(TriggerScripts, ParametersCallbacksAndTheBaseAnswers) {
    AbilityTriggerScript::ParameterValues values;
    values.vals = {1, 2, 3, 4, 5, 6};
    // Indexes count from 0 while map keys count from 1, so minVals[2] becomes "TriggerMinVal3" and
    // the last of vals becomes "val6".
    values.minVals[2] = GemType::Red;
    values.abilityName = "Kick";
    values.triggerType = ScriptTriggerType::PassiveAbility;
    values.extraParams = AbilityTriggerScript::ParameterMap{{"val1", 99}, {"Cell", 3}};
    auto map = values.ToMap();
    EXPECT_EQ(std::any_cast<int>(map.at("val1")), 99); // extras overwrite
    EXPECT_EQ(std::any_cast<int>(map.at("val6")), 6);
    EXPECT_EQ(std::any_cast<GemType>(map.at("TriggerMinVal3")), GemType::Red);
    EXPECT_EQ(std::any_cast<ScriptTriggerType>(map.at("TriggerType")), ScriptTriggerType::PassiveAbility);
    EXPECT_EQ(std::any_cast<bool>(map.at("Secondly")), false);
    EXPECT_EQ(std::any_cast<int>(map.at("Cell")), 3);

    CountingScript counting;
    // The cast is needed because the CalcPriority declared in CountingScript hides the base
    // overload that takes a record. The extra val1 of 99 replaces the 1, so the result is 99 * 10
    // = 990.
    EXPECT_EQ(static_cast<AbilityTriggerScript&>(counting).CalcPriority(values), 990); // the record form reaches the map form
    AbilityTriggerScript base;
    EXPECT_TRUE(base.CanUse(values));
    EXPECT_TRUE(base.CanSwitchTargets(values));
    int called = 0;
    values.callback = [&] { ++called; };
    Engine::LogCapture log;
    // The base calls the callback once Trigger returns, even though its own Trigger just logs, so
    // a caller waiting for it is not left hanging.
    base.TriggerWithCallback(values);
    EXPECT_TRUE(log.Contains("Trigger() not implemented."));
    EXPECT_EQ(called, 1);
    // The callback was used up by the call above, so processing it again does nothing and the
    // count stays at 1.
    values.ProcessCallback();
    EXPECT_EQ(called, 1);
    // A script finishing later takes the callback and calls it itself.
    LaterScript later;
    values.callback = [&] { ++called; };
    // Trigger took the callback, so the count is still 1 on return. It becomes 2 when the script
    // calls what it held.
    later.TriggerWithCallback(values);
    EXPECT_EQ(called, 1);
    later.held();
    EXPECT_EQ(called, 2);

    using T = ScriptTriggerType;
    // Columns: the type, whether it can be boosted, whether it changes the game state. The two
    // answers are independent: None and Consumable change the state but cannot be boosted.
    for (const auto& [type, boostable, changes] :
         {std::tuple{T::None, false, true}, std::tuple{T::ActiveAbility, true, true},
          std::tuple{T::PassiveAbility, true, true}, std::tuple{T::Countdown, false, false},
          std::tuple{T::Trap, false, false}, std::tuple{T::Consumable, false, true}}) {
        EXPECT_EQ(AbilityTriggerScript::IsBoostableAbility(type), boostable) << int(type);
        EXPECT_EQ(AbilityTriggerScript::ShouldChangeGameState(type), changes) << int(type);
    }
    std::vector<AbilityTriggerScript::SortItem> items{{5, {}}, {9, {}}, {7, {}}};
    // A negative comparison means that the first item goes earlier, and the higher priority wins,
    // so 5, 9, 7 becomes 9, 7, 5.
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return AbilityTriggerScript::CompareSortItems(a, b) < 0; });
    EXPECT_EQ(items[0].priority, 9);
    EXPECT_EQ(items[2].priority, 5);
    // Without a match to deal it (no ApplyDamageHook) the damage step says so and gives no result.
    log.Clear();
    EXPECT_FALSE(AbilityTriggerScript::BattleGame_ApplyDamage(nullptr, nullptr, 40, true, true, false));
    EXPECT_TRUE(log.Contains("Need a replacement for QFGame.ApplyDamage()"));
}
