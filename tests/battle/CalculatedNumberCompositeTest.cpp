// Damage and healing numbers built from recorded steps, and their explanation text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "battle/model/CalculatedNumberComposite.h"
#include "engine/util/Log.h"

namespace {

using Op = CalculatedNumberEntry::Operation;
using Type = CalculatedNumberType;

// Each case builds a number from scratch and checks three things: the running value as a float,
// the final value as a whole number, and the name of the last recorded step.
TEST(CalculatedNumber, StepsActOnTheRunningValue) {
    struct Case {
        const char* what;
        // The cases pass generic lambdas; storing them in this type is what fixes their parameter
        // to a composite reference.
        std::function<void(CalculatedNumberComposite&)> build;
        float value;
        int finalValue;
        const char* lastName;
    };
    const Case cases[] = {
        {"multiply then round up",
         [](auto& c) {
             // 10 * 1.5 is already 15, so rounding changes nothing, yet the step is still recorded
             // and is the last entry.
             c.Set(Type::GemBaseAmount, 10);
             c.Multiply(Type::GemMultiplier, 1.5f);
             c.RoundUp();
         },
         15, 15, "RoundUp"},
        {"a half rounded up",
         [](auto& c) {
             // 10 * 1.25 = 12.5, which goes up to 13. Plain Round would give 12, the even
             // neighbour.
             c.Set(Type::GemBaseAmount, 10);
             c.Multiply(Type::GemMultiplier, 1.25f);
             c.RoundUp();
         },
         13, 13, "RoundUp"},
        {"round 2.5 to even",
         [](auto& c) {
             // Round sends an exact half to the even neighbour, so 2.5 falls to 2 while 3.5 in the
             // next case rises to 4.
             c.Set("v", 2.5f);
             c.Round();
         },
         2, 2, "Round"},
        {"round 3.5 to even",
         [](auto& c) {
             c.Set("v", 3.5f);
             c.Round();
         },
         4, 4, "Round"},
        {"round -2.5 to even",
         [](auto& c) {
             c.Set("v", -2.5f);
             c.Round();
         },
         -2, -2, "Round"},
        {"round 2.6",
         [](auto& c) {
             c.Set("v", 2.6f);
             c.Round();
         },
         3, 3, "Round"},
        {"round down a negative",
         [](auto& c) {
             // RoundDown goes towards negative infinity and not towards zero: -2.1 becomes -3.
             c.Set("v", -2.1f);
             c.RoundDown();
         },
         -3, -3, "RoundDown"},
        {"round up a negative",
         [](auto& c) {
             // RoundUp goes towards positive infinity, so -2.9 becomes -2.
             c.Set("v", -2.9f);
             c.RoundUp();
         },
         -2, -2, "RoundUp"},
        {"min raises to at least",
         [](auto& c) {
             // Min sets a lower bound, the reverse of what std::min does: the result is at least
             // 5, so 3 is raised to 5.
             c.Set("v", 3);
             c.Min(5);
         },
         5, 5, "Min (5)"},
        {"min keeps a larger value",
         [](auto& c) {
             // A bound that changes nothing is still recorded as a step.
             c.Set("v", 7);
             c.Min(5);
         },
         7, 7, "Min (5)"},
        {"max lowers to at most",
         [](auto& c) {
             // Max sets an upper bound: 7 is lowered to 5.
             c.Set("v", 7);
             c.Max(5);
         },
         5, 5, "Max (5)"},
        {"max keeps a smaller value",
         [](auto& c) {
             c.Set("v", 3);
             c.Max(5.5f);
         },
         3, 3, "Max (5.5)"},
        {"a fractional bound keeps its short text",
         [](auto& c) {
             // The bound's text is the short "0.1" and not the longer digits of the nearest float.
             // The final value rounds 0.1 to 0.
             c.Set("v", -1);
             c.Min(0.1f);
         },
         0.1f, 0, "Min (0.1)"},
        {"set replaces",
         [](auto& c) {
             // Set drops the 4 reached so far and starts again at 1.5. Adding 2 gives 3.5, whose
             // final value rounds to the even 4.
             c.Add("a", 4);
             c.Set("b", 1.5f);
             c.Add("c", 2);
         },
         3.5f, 4, "c"},
        // Only the final value rounds; the running value keeps its fraction.
        {"final value of a half", [](auto& c) { c.Add("a", 2.5f); }, 2.5f, 2, "a"},
        {"final value of 3.5", [](auto& c) { c.Add("a", 3.5f); }, 3.5f, 4, "a"},
    };
    for (const Case& c : cases) {
        // Adds the case's description to any failure inside the loop, since the line number alone
        // would not tell which case failed.
        SCOPED_TRACE(c.what);
        CalculatedNumberComposite number(Type::GemTotal);
        c.build(number);
        EXPECT_FLOAT_EQ(number.Value(), c.value);
        EXPECT_EQ(number.GetFinalValue(), c.finalValue);
        // Stops the test if nothing was recorded, because calling back() on an empty vector is
        // undefined.
        ASSERT_GT(number.EntryCount(), 0);
        EXPECT_EQ(number.Entries().back()->Type(), c.lastName);
    }
}

TEST(CalculatedNumber, NamesAndOwnOperations) {
    EXPECT_EQ(CalculatedNumberComposite(Type::AbilityDamageTotal).Type(), "AbilityDamageTotal");
    EXPECT_EQ(CalculatedNumberComposite(Type::ComboMultiplier).GetOperation(), Op::Add);
    // The boolean picks the operation by which this number acts inside another: false multiplies,
    // true adds. Without one, it adds.
    EXPECT_EQ(CalculatedNumberComposite("x", false).GetOperation(), Op::Multiply);
    EXPECT_EQ(CalculatedNumberComposite("x", true).GetOperation(), Op::Add);
    EXPECT_EQ(CalculatedNumberComposite("x", Op::Max).GetOperation(), Op::Max);
    // An empty name takes the operation's name.
    EXPECT_EQ(CalculatedNumberComposite("", false).Type(), "Multiply");
    EXPECT_EQ(CalculatedNumberSingle("", 2, Op::Set).Type(), "Set");
    EXPECT_EQ(CalculatedNumberSingle(Type::StrikeGem, 2, Op::Set).Type(), "StrikeGem");
    // A number without steps is 0.
    EXPECT_EQ(CalculatedNumberComposite("x").Value(), 0.0f);
}

TEST(CalculatedNumber, NeutralOperandsAreNotRecordedAndAFirstMultiplyIsAnError) {
    Engine::LogCapture log;
    CalculatedNumberComposite number("n");
    number.Multiply("one", 1.0f); // neutral: neither recorded nor an error
    EXPECT_EQ(number.EntryCount(), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);

    // This multiply is reported as an error but recorded all the same, and the value stays 0
    // because 0 * 3 = 0.
    number.Multiply(Type::GemMultiplier, 3.0f);
    EXPECT_TRUE(log.Contains("When the first entry is Multiply, it will always have no effect!"));
    EXPECT_EQ(number.EntryCount(), 1);
    EXPECT_EQ(number.Value(), 0.0f);

    // Set gives the value a real base after the useless multiply and becomes the second entry.
    number.Set("base", 4);
    number.Add("zero", 0.0f);
    // Negative zero compares equal to zero, so it counts as neutral too.
    number.Add("negative zero", -0.0f);
    number.Multiply("one", 1.0f);
    EXPECT_EQ(number.EntryCount(), 2);
    // Adding 1e-30 to 4 is lost in float precision, but the operand is not zero, so the step is
    // recorded. The value is then 4 * 2 = 8.
    number.Add("tiny", 1e-30f); // a real operand, however small
    number.Multiply("two", 2.0f);
    EXPECT_EQ(number.EntryCount(), 4);
    EXPECT_FLOAT_EQ(number.Value(), 8.0f);
    // The early multiply by 3 remains the sole error; multiplying by a neutral 1 or after a base
    // reports nothing.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);

    number.Reset();
    EXPECT_EQ(number.EntryCount(), 0);
    EXPECT_EQ(number.Value(), 0.0f);
}

TEST(CalculatedNumber, NestedAndSharedStepsRecompute) {
    // The false flag makes this composite multiply its holder by its own result, here 1 + 0.5 =
    // 1.5.
    auto boost = std::make_shared<CalculatedNumberComposite>(Type::BoostPercentages, false);
    boost->Set("base", 1);
    boost->Add("buff", 0.5f);
    auto flat = std::make_shared<CalculatedNumberSingle>(Type::BoostAdditions, 2, Op::Add);

    CalculatedNumberComposite damage(Type::AbilityDamageTotal);
    // The steps run in order: 10 * 1.5 = 15, then + 2 = 17.
    damage.Set(Type::AbilityDamageBase, 10);
    damage.Apply(boost);
    damage.Apply(flat);
    EXPECT_FLOAT_EQ(damage.Value(), 17.0f);

    // The same step in a second composite.
    CalculatedNumberComposite other("other");
    other.Set("base", 1);
    other.Apply(flat);
    EXPECT_FLOAT_EQ(other.Value(), 3.0f);

    // Applying a step already held recomputes instead of adding it twice, with the nested
    // composite's current value but without recomputing it.
    boost->Add("more", 0.5f); // boost is now 2
    damage.Apply(boost);
    // The count stays at 3, and the value is now 10 * 2 + 2 = 22.
    EXPECT_EQ(damage.EntryCount(), 3);
    EXPECT_FLOAT_EQ(damage.Value(), 22.0f);

    // A changed operand shows at the next recomputation, in every holder.
    flat->Set(5);
    EXPECT_FLOAT_EQ(damage.Value(), 22.0f);
    damage.Recalculate(false);
    other.Recalculate(false);
    // 10 * 2 + 5 = 25, and the other holder reaches 1 + 5 = 6.
    EXPECT_FLOAT_EQ(damage.Value(), 25.0f);
    EXPECT_FLOAT_EQ(other.Value(), 6.0f);

    // Only a recursive recomputation reaches inside nested composites.
    std::static_pointer_cast<CalculatedNumberSingle>(boost->Entries()[0])->Set(2);
    // The nested number still holds its old result of 2, so this pass gives 25 again.
    damage.Recalculate(false);
    EXPECT_FLOAT_EQ(damage.Value(), 25.0f);
    // The recursive pass first brings the nested number to 2 + 0.5 + 0.5 = 3, then the outer one
    // to 10 * 3 + 5 = 35.
    damage.Recalculate(true);
    EXPECT_FLOAT_EQ(boost->Value(), 3.0f);
    EXPECT_FLOAT_EQ(damage.Value(), 35.0f);
}

TEST(CalculatedNumber, UpdateValuesReplacesSingleOperandsOnly) {
    Engine::LogCapture log;
    auto percent = std::make_shared<CalculatedNumberComposite>(Type::GemDamageBoostPercent, false);
    percent->Set("base", 1);
    percent->Add(Type::BoostPercentages, 0.5f);

    CalculatedNumberComposite number("n");
    // The addition comes before the multiplication: (10 + 2) * 1.5 = 18.
    number.Set(Type::GemBaseAmount, 10);
    number.Add(Type::BoostAdditions, 2);
    number.Apply(percent);
    EXPECT_FLOAT_EQ(number.Value(), 18.0f);

    // The step of this name gets a new operand and the total is recomputed at once: (10 + 6) * 1.5
    // = 24.
    number.UpdateValues(Type::BoostAdditions, 6, false);
    EXPECT_FLOAT_EQ(number.Value(), 24.0f);
    EXPECT_FLOAT_EQ(number.Entries()[1]->Value(), 6.0f);

    // A composite's value is its steps' result: it cannot take a new operand.
    number.UpdateValues(Type::GemDamageBoostPercent, 9, false);
    EXPECT_TRUE(log.Contains("cannot reset value of multi-value calculated number: GemDamageBoostPercent"));
    EXPECT_FLOAT_EQ(percent->Value(), 1.5f);
    EXPECT_FLOAT_EQ(number.Value(), 24.0f);

    // Not recursive: the nested step of that name keeps its operand.
    number.UpdateValues(Type::BoostPercentages, 1.0f, false);
    EXPECT_FLOAT_EQ(number.Value(), 24.0f);
    // The recursive call reaches the step inside percent, making it 1 + 1 = 2, and the total
    // becomes 16 * 2 = 32.
    number.UpdateValues(Type::BoostPercentages, 1.0f, true);
    EXPECT_FLOAT_EQ(percent->Value(), 2.0f);
    EXPECT_FLOAT_EQ(number.Value(), 32.0f);
}

TEST(CalculatedNumber, ApplyRefusesLoopsAndMissingSteps) {
    Engine::LogCapture log;
    auto outer = std::make_shared<CalculatedNumberComposite>("outer");
    auto inner = std::make_shared<CalculatedNumberComposite>("inner");
    inner->Set("v", 2);
    outer->Apply(inner);

    // Applying a number to itself, closing a loop through another number, and applying null are
    // each refused with one error and leave the entries as they were. A loop would make a
    // recursive recomputation run without end.
    outer->Apply(outer);
    inner->Apply(outer); // outer holds inner
    inner->Apply(nullptr);
    EXPECT_EQ(outer->EntryCount(), 1);
    EXPECT_EQ(inner->EntryCount(), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3);
    EXPECT_FLOAT_EQ(outer->Value(), 2.0f);
    // Each level is indented by four more spaces, and the equals sign marks a Set step.
    EXPECT_EQ(outer->ToString(), "2 outer\n    2 inner\n        =2 v");
}

TEST(CalculatedNumber, GroupsCreateTheirNumbersOnDemand) {
    CalculatedNumberGroup group("Hit");
    auto step = std::make_shared<CalculatedNumberSingle>("gem", 4, Op::Add);
    // The list starts empty and grows just far enough to hold index 3. The places before it stay
    // null, so code walking the list must check for null.
    auto third = group.Apply(3, step);
    // The size must hold before the loop below indexes the list.
    ASSERT_EQ(group.numbers.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(group.numbers[i], nullptr);
    }
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(group.numbers[3], third);
    EXPECT_EQ(third->Type(), "Hit");
    EXPECT_EQ(third->GetOperation(), Op::Add);
    EXPECT_FLOAT_EQ(third->Value(), 4.0f);

    // The place is reused and the list does not shrink; a step it holds recomputes.
    EXPECT_EQ(group.Apply(3, std::make_shared<CalculatedNumberSingle>("gem", 1, Op::Add)), third);
    EXPECT_EQ(group.Apply(3, step), third);
    EXPECT_EQ(third->EntryCount(), 2);
    EXPECT_FLOAT_EQ(third->Value(), 5.0f);
    // The same step can serve two numbers of the group, and index 0 gets a number of its own.
    auto first = group.Apply(0, step);
    ASSERT_EQ(group.numbers.size(), 4u);
    EXPECT_NE(first, third);

    Engine::LogCapture log;
    // A negative index creates nothing: it returns null, logs one error and leaves the list's size
    // alone.
    EXPECT_EQ(group.Apply(-1, step), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_EQ(group.numbers.size(), 4u);

    // Both groups take the action's name as their ID and start without numbers.
    CalculatedDamageAndHealingGroups action("Swap");
    EXPECT_EQ(action.damage.ID, "Swap");
    EXPECT_EQ(action.healing.ID, "Swap");
    EXPECT_TRUE(action.damage.numbers.empty());
}

TEST(CalculatedNumber, ExplanationListsTheStepsThatChangedTheValue) {
    // (10 + 0.5) * 2 = 21. In the text a Set step begins with an equals sign, a multiplication
    // with x, and an addition with nothing.
    CalculatedNumberComposite plain(Type::GemTotal);
    plain.Set(Type::GemBaseAmount, 10);
    plain.Add(Type::BoostAdditions, 0.5f);
    plain.Multiply(Type::GemMultiplier, 2);
    EXPECT_EQ(plain.ToString(), "21 GemTotal\n"
                                "    =10 GemBaseAmount\n"
                                "    0.5 BoostAdditions\n"
                                "    x2 GemMultiplier");
    // A single step's own text, and the rounding and bounding steps shown by name alone.
    EXPECT_EQ(plain.Entries()[2]->ToString(), "x2 GemMultiplier");
    // The argument is the depth: 2 indents by eight spaces. One third is shown with two decimals.
    EXPECT_EQ(CalculatedNumberSingle("third", 1.0f / 3.0f, Op::Add).BuildString(2), "        0.33 third");

    CalculatedNumberComposite rounded("r");
    rounded.Set("v", 7.5f);
    rounded.Set("same", 7.5f); // no change: no line
    rounded.Max(100);          // no change: no line
    // The value goes from 7.5 up to 8 and the multiplication turns it into -8, so three of the six
    // steps earn a line.
    rounded.Min(8);
    rounded.RoundDown(); // no change: no line
    rounded.Multiply("m", -1.0f);
    EXPECT_EQ(rounded.ToString(), "-8 r\n    =7.5 v\n    Min (8)\n    x-1 m");
}

TEST(CalculatedNumber, ExplanationShowsNestedNumbersThatMean) {
    // A multiplying composite that only reaches 1 multiplies by nothing and is left out; an adding
    // composite whose steps cancel still explains itself; a multiplying one above 1 shows.
    auto neutral = std::make_shared<CalculatedNumberComposite>(Type::PinnedDamageUniversalMultiplier, false);
    // This number comes to exactly 1, so its line and the steps under it are missing from the text
    // below.
    neutral->Set("base", 1);
    auto cancelled = std::make_shared<CalculatedNumberComposite>(Type::AbilityGems);
    // The two steps sum to 0, yet the text keeps this number and both steps beneath it.
    cancelled->Add("in", 5);
    cancelled->Add("out", -5);
    auto bonus = std::make_shared<CalculatedNumberComposite>(Type::PinnedDamageBonusMultiplier, false);
    bonus->Set("base", 1);
    bonus->Add("pinned", 0.25f);

    // The total is 8 * 1 + 0 = 8, then 8 * 1.25 = 10.
    CalculatedNumberComposite total(Type::AllGemsTotal);
    total.Set(Type::GemBaseAmount, 8);
    total.Apply(neutral);
    total.Apply(cancelled);
    total.Apply(bonus);
    EXPECT_EQ(total.ToString(), "10 AllGemsTotal\n"
                                "    =8 GemBaseAmount\n"
                                "    0 AbilityGems\n"
                                "        5 in\n"
                                "        -5 out\n"
                                "    x1.25 PinnedDamageBonusMultiplier\n"
                                "        =1 base\n"
                                "        0.25 pinned");

    // Building the text recomputes: the first line shows the value held before.
    std::static_pointer_cast<CalculatedNumberSingle>(total.Entries()[0])->Set(4);
    // The first 17 characters are the heading, its newline and one space of the next line, enough
    // to show the old 10 in place.
    EXPECT_EQ(total.ToString().substr(0, 17), "10 AllGemsTotal\n ");
    // Building the text has recomputed the total from the new base: 4 * 1.25 = 5.
    EXPECT_FLOAT_EQ(total.Value(), 5.0f);
    EXPECT_EQ(total.GetFinalValue(), 5);
}

} // namespace
