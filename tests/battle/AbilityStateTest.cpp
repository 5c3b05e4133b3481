// A move during a match: the meter with its lock and event, cooldown and use, the usability
// order, the script cache and parameters, the computer's priority with the finisher band, and the
// boosted damage with and without a breakdown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/TableRows.h"
#include "../support/TwoFighters.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"

namespace {

// A script whose answers the test sets.
class SetScript : public AbilityTriggerScript {
public:
    // The registry constructs the script, so a test has no instance to prepare. These members are
    // therefore static and shared by every SetScript, and SetUp puts made, canUse and priority
    // back.
    static inline int made = 0;
    static inline bool canUse = true;
    static inline int priority = 7;
    // Holds the values of the latest CalcPriority call. SetUp does not clear it, so read it only
    // after such a call in the same test.
    static inline std::vector<int> seenVals;
    SetScript() { ++made; }
    bool CanUse(ParameterMap&) override { return canUse; }
    int CalcPriority(ParameterValues& values) override {
        seenVals.assign(values.vals.begin(), values.vals.end());
        return priority;
    }
};

using Testing::TwoFighters;

// Builds moves for the user against an opponent whose hit points the test sets. A state takes its
// numbers from the ability row, its script from the registry and its answers about the fighters
// from the AbilityOwnerQueries hooks, so SetUp arranges all three before State() is called. The
// hooks are static and two of them capture this fixture, which is why TearDown has to put the
// saved ones back. Tests then change one input, such as a meter, a hook or the opponent's HP, and
// ask the state again.
class AbilityStates : public ::testing::Test {
protected:
    Engine::Testing::World world;
    PlayerState user;
    PlayerState opponent;
    TwoFighters game;
    // Plain pointers to states the test owns; those must stay alive as long as the ActiveAbilities
    // hook may return them.
    std::vector<AbilityState*> userMoves;
    // The CurrentHP hook reads this at each call, so a new value counts at once for existing
    // states.
    int opponentHP = 100;
    // The fighters' own answers, put back after each case.
    decltype(AbilityOwnerQueries::ShouldSkipTurn) savedSkip = AbilityOwnerQueries::ShouldSkipTurn;
    decltype(AbilityOwnerQueries::HasAbilityBlock) savedBlock = AbilityOwnerQueries::HasAbilityBlock;
    decltype(AbilityOwnerQueries::AbilityDamageBoostPercent) savedPercent =
        AbilityOwnerQueries::AbilityDamageBoostPercent;
    decltype(AbilityOwnerQueries::ActiveAbilities) savedActive = AbilityOwnerQueries::ActiveAbilities;
    decltype(AbilityOwnerQueries::CurrentHP) savedHP = AbilityOwnerQueries::CurrentHP;

    void SetUp() override {
        // Must come before the first State("Ten"), which constructs the script straight away.
        AbilityTriggerScriptRegistry::Register<SetScript>("SetScript");
        SetScript::made = 0;
        SetScript::canUse = true;
        SetScript::priority = 7;
        // Both ends of each pair are equal (40/40, 3/3, 6/6), so the level has no influence on the
        // numbers expected below. GoneScript is never registered.
        TableRows::Reload(TriggerScriptDataManager::Instance(),
                          R"([{"ID": "T_Set", "a0": "SetScript", "a2": "Pick", "a3": "40", "a4": "40",
                               "b0": "3", "b1": "3", "b2": "Damage:6", "b3": "Damage:6"},
                              {"ID": "T_Gone", "a0": "GoneScript", "a3": "25", "a4": "25"}])");
        // Ten costs 10 Blue, Free costs nothing but has a cooldown of 3, Pin is a finisher through
        // c0, and Gone names the script class that is not registered.
        TableRows::Reload(AbilityDataManager::Instance(),
                          R"([{"ID": "Ten", "b1": "Blue", "b2": "10", "b3": "10", "b5": "2", "b6": "2", "b4": "T_Set"},
                              {"ID": "Free", "b2": "0", "b3": "0", "b5": "3", "b6": "3"},
                              {"ID": "Pin", "b2": "5", "b3": "5", "c0": "true", "b4": "T_Set"},
                              {"ID": "Gone", "b2": "5", "b3": "5", "b4": "T_Gone"}])");
        user.Init(OrvCore::PlayerType::User(), nullptr);
        opponent.Init(OrvCore::PlayerType::Opponent(), nullptr);
        game.a = &user;
        game.b = &opponent;
        Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>()->Register(&game);
        // With a null hook the state goes on as if no turn were skipped and no damage boosted, so
        // a test sets only the hook it is about.
        AbilityOwnerQueries::ShouldSkipTurn = nullptr;
        AbilityOwnerQueries::HasAbilityBlock = nullptr;
        AbilityOwnerQueries::AbilityDamageBoostPercent = nullptr;
        AbilityOwnerQueries::ActiveAbilities = [this](const PlayerState& p) {
            return &p == &user ? userMoves : std::vector<AbilityState*>{};
        };
        AbilityOwnerQueries::CurrentHP = [this](const PlayerState& p) { return &p == &opponent ? opponentHP : 100; };
    }
    void TearDown() override {
        AbilityOwnerQueries::ShouldSkipTurn = savedSkip;
        AbilityOwnerQueries::HasAbilityBlock = savedBlock;
        AbilityOwnerQueries::AbilityDamageBoostPercent = savedPercent;
        AbilityOwnerQueries::ActiveAbilities = savedActive;
        AbilityOwnerQueries::CurrentHP = savedHP;
        // The registry and both tables outlive the fixture, so what SetUp put in is taken out
        // here.
        AbilityTriggerScriptRegistry::Unregister("SetScript");
        AbilityDataManager::Instance().Unload();
        TriggerScriptDataManager::Instance().Unload();
    }
    static std::shared_ptr<AbilityItem> Item(const char* id, bool consumable = false) {
        return std::make_shared<AbilityItem>(AbilityDataManager::Instance().GetData(id, true), false, consumable);
    }
    // The consumable mark goes to both the item and the state; the lock callback is optional, and
    // without one no colour is locked.
    std::unique_ptr<AbilityState> State(const char* id, AbilityState::AbilityLockedCallback locked = {},
                                        bool consumable = false) {
        return AbilityState::Create(&user, Item(id, consumable), consumable, {}, std::move(locked));
    }
};

} // namespace

TEST_F(AbilityStates, TheMeterFillsToItsSizeAndRaisesItsEventOnChange) {
    auto state = State("Ten");
    EXPECT_EQ(state->MaxFillAmount, 10);
    EXPECT_EQ(&state->Owner(), &OrvCore::PlayerType::User());
    int raised = 0;
    state->CostFilledEvent = OrvCore::Delegate<>::Combine(state->CostFilledEvent, OrvCore::Delegate<>([&] { ++raised; }));
    // The second argument decides whether the event is raised; here the meter moves to 8 in
    // silence.
    state->SetAbilityMeter(8, false);
    EXPECT_EQ(raised, 0);
    // The return value is the amount really added: 8 + 5 is held at 10, so 2.
    EXPECT_FLOAT_EQ(state->FillAbilityMeter(5, true), 2);
    EXPECT_FLOAT_EQ(state->CostFilled, 10);
    EXPECT_EQ(raised, 1);
    // A full meter takes nothing, and without a change there is no event even when one is asked
    // for.
    EXPECT_FLOAT_EQ(state->FillAbilityMeter(5, true), 0);
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(state->FillAbilityMeter(-25, false), -10); // drains, not below 0
    state->SetAbilityMeter(5, false);
    EXPECT_FLOAT_EQ(state->GetFillPercent(), 0.5f);
    EXPECT_FLOAT_EQ(state->CalcRemainingFillAmount(), 5);
    // Written directly, the field can pass the meter's size; the percentage is still held at 1.
    state->CostFilled = 12;
    EXPECT_FLOAT_EQ(state->GetFillPercent(), 1.0f);
    // One shared colour is enough: Ten is Blue and the gem is both Red and Blue.
    EXPECT_TRUE(state->IsFilledBy(GemType(int(GemType::Red) | int(GemType::Blue))));
    EXPECT_FALSE(state->IsFilledBy(GemType::None));
    EXPECT_FLOAT_EQ(State("Free")->GetFillPercent(), 1.0f); // a meter of size 0 is full
}

TEST_F(AbilityStates, ALockedColourStopsTheMeterAndUse) {
    bool locked = true;
    // The flag is captured by reference, so flipping it later changes the answer for a state that
    // already exists.
    auto state = State("Ten", [&](GemType colour) { return locked && colour == GemType::Blue; });
    EXPECT_FLOAT_EQ(state->FillAbilityMeter(10, true), 0);
    EXPECT_FLOAT_EQ(state->CostFilled, 0);
    locked = false;
    state->FillAbilityMeter(10, false);
    EXPECT_TRUE(state->CanBeUsed());
    locked = true;
    // The lock is asked again at each check and outranks the full meter gathered while it was
    // open.
    EXPECT_FALSE(state->CanBeUsed());
    EXPECT_TRUE(state->IsAbilityLockedByGem());
    // A consumable is usable whatever its meter and cooldown, unless its colour is locked.
    auto consumable = State("Ten", [&](GemType) { return locked; }, true);
    // With an empty meter and a cooldown of 4, an ordinary move would be refused on both counts.
    consumable->CurrentCooldown = 4;
    locked = false;
    EXPECT_TRUE(consumable->CanBeUsed());
    locked = true;
    EXPECT_FALSE(consumable->CanBeUsed());
    EXPECT_EQ(consumable->GetScriptTriggerType(), ScriptTriggerType::Consumable);
}

TEST_F(AbilityStates, CooldownUseAndTheUsabilityOrder) {
    // Without cost the move starts on cooldown and is usable after three turns.
    auto free = State("Free");
    EXPECT_FLOAT_EQ(free->CurrentCooldown, 3);
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_FALSE(free->CanBeUsed()) << turn;
        // True means a turn was taken off. The move is refused at 3, 2 and 1, and once the
        // cooldown is 0 the call returns false.
        EXPECT_TRUE(free->DecrementCooldown());
    }
    EXPECT_FALSE(free->DecrementCooldown());
    EXPECT_TRUE(free->CanBeUsed()); // no script row: usable

    auto state = State("Ten");
    state->FillAbilityMeter(9, false);
    state->Use(); // not full: nothing happens
    EXPECT_FLOAT_EQ(state->CostFilled, 9);
    state->FillAbilityMeter(1, false);
    state->IncrementChargedTurnCount();
    state->IncrementChargedTurnCount();
    EXPECT_EQ(state->GetTurnCountAfterAbilityFilled(), 2);
    // On a full meter Use() empties it, clears the count of charged turns and starts the row's
    // cooldown of 2.
    state->Use();
    EXPECT_FLOAT_EQ(state->CostFilled, 0);
    EXPECT_EQ(state->GetTurnCountAfterAbilityFilled(), 0);
    EXPECT_FLOAT_EQ(state->CurrentCooldown, 2);

    // A new state is needed, because the one above is now on cooldown and would be refused for
    // that alone.
    auto blocked = State("Ten");
    blocked->FillAbilityMeter(10, false);
    // Meter and cooldown both pass here, so the refusal comes from the script alone. The flag is
    // put back before the turn hook is tried, to keep the two causes apart.
    SetScript::canUse = false;
    EXPECT_FALSE(blocked->CanBeUsed()); // the script says no
    SetScript::canUse = true;
    AbilityOwnerQueries::ShouldSkipTurn = [](const PlayerState&) { return true; };
    EXPECT_FALSE(blocked->CanBeUsed());
    AbilityOwnerQueries::ShouldSkipTurn = nullptr;
    EXPECT_TRUE(blocked->CanBeUsed());
}

TEST_F(AbilityStates, OneScriptPerRowAndItsParameters) {
    Engine::LogCapture log;
    auto state = State("Ten");
    // The script is made along with the state, and later calls return that same object.
    EXPECT_EQ(SetScript::made, 1);
    EXPECT_EQ(state->GetTriggerScript(), state->GetTriggerScript());
    EXPECT_EQ(SetScript::made, 1);
    // The list counts from 0 while GetTriggerVal counts from 1: the plain 3 from b0/b1 sits at
    // index 0 and the marked 6 from b2/b3 at index 1.
    auto values = state->BuildParameterValues(ScriptTriggerType::ActiveAbility,
                                              TriggerScriptDataManager::Instance().GetData("T_Set", true), nullptr,
                                              std::string("NAME"), std::nullopt, nullptr);
    EXPECT_EQ(values.vals[0], 3);
    EXPECT_EQ(values.vals[1], 6); // a damage value: boosted for the owner (no buffs: unchanged)
    // The minimum is held as std::any, and any_cast throws unless the stored type is exactly int.
    EXPECT_EQ(std::any_cast<int>(values.minVals[1]), 6);
    EXPECT_EQ(values.abilityName, "NAME");
    EXPECT_FALSE(values.instructions);
    EXPECT_EQ(values.abilityState, state.get());
    EXPECT_FALSE(values.extraParams);
    // A class no one registered is logged once and not made again.
    auto gone = State("Gone");
    EXPECT_EQ(gone->GetTriggerScript(), nullptr);
    EXPECT_EQ(gone->GetTriggerScript(), nullptr);
    int lines = 0;
    for (const auto& line : log.lines) {
        // A match adds 1, and the whole message has to be equal, so other lines in the log do not
        // count.
        lines += line.message == "AbilityTriggerScript \"GoneScript\" not defined in code!";
    }
    EXPECT_EQ(lines, 1);
    // With no script to ask, switching targets is allowed.
    EXPECT_TRUE(gone->CanSwitchTargets());
}

TEST_F(AbilityStates, FinishersTakeThePinBandOnlyWhenTheyFinish) {
    auto pin = State("Pin");
    auto other = State("Ten");
    // The finisher learns of its owner's other moves through the ActiveAbilities hook, so both
    // states have to be in this list.
    userMoves = {pin.get(), other.get()};
    // 40 damage against 40 HP finishes: the band, the damage and the script's own priority.
    opponentHP = 40;
    EXPECT_EQ(pin->CacheAIAbilityPriority(), AbilityTriggerScript::PIN_PRIORITY + 40 + 7);
    EXPECT_EQ(SetScript::seenVals[0], 3);
    // It would not finish: while another move is usable, the finisher waits.
    opponentHP = 41;
    // 40 damage against 41 HP falls 1 short, and the full meter makes Ten usable, so Pin gives way
    // with priority 0.
    other->FillAbilityMeter(10, false);
    EXPECT_EQ(pin->CacheAIAbilityPriority(), 0);
    // The result is also kept in Priority, where it can be read without another calculation.
    EXPECT_EQ(pin->Priority, 0);
    // With its meter empty Ten is no longer an alternative, so Pin counts again: 40 + 7 = 47,
    // still without the band because it does not finish.
    other->CostFilled = 0;
    EXPECT_EQ(pin->CacheAIAbilityPriority(), 40 + 7);
    // An ordinary move gets its 47 even with an empty meter; being usable is not part of its own
    // priority.
    EXPECT_EQ(other->CacheAIAbilityPriority(), 40 + 7);
    // A script class that is missing leaves the damage and logs.
    Engine::LogCapture log;
    auto gone = State("Gone");
    // T_Gone deals 25 and there is no script to add a priority of its own.
    EXPECT_EQ(gone->CacheAIAbilityPriority(), 25);
    EXPECT_TRUE(log.Contains("AbilityTriggerScript \"GoneScript\" not defined in code!"));
    auto ownerless = AbilityState::Create(nullptr, Item("Ten"), false);
    // Without an owner the answer is 0; neither the damage of 40 nor the script's 7 is counted.
    EXPECT_EQ(ownerless->CacheAIAbilityPriority(), 0);
}

TEST_F(AbilityStates, BoostedDamageWithABreakdownReturnsItsValue) {
    auto state = State("Ten");
    // The boost is asked for by the move's cost colour; Ten is Blue and so gets the 25 percent.
    AbilityOwnerQueries::AbilityDamageBoostPercent = [](const PlayerState&, GemType colour) {
        return colour == GemType::Blue ? 25.0f : 0.0f;
    };
    // No buffs on the sides: the move damage is the damage; 1.25 x 41 = 51.25, rounded up.
    EXPECT_EQ(state->CalcDamageBoosted(&opponent, 41.0f, nullptr, nullptr), 52);
    CalculatedNumberComposite breakdown("Damage");
    // The same sum, now also recorded part by part. Both ways have to round alike, or the
    // breakdown would explain a different number from the one used.
    const int withBreakdown = state->CalcDamageBoosted(&opponent, 41.0f, nullptr, &breakdown);
    EXPECT_EQ(withBreakdown, 52);
    EXPECT_EQ(withBreakdown, breakdown.GetFinalValue());
    EXPECT_NE(withBreakdown, -2147483648);
    EXPECT_NE(breakdown.ToString().find("AbilityDamageBase"), std::string::npos);
    EXPECT_NE(breakdown.ToString().find("AbilityDamageBoostPercent"), std::string::npos);
    // Without an owner the damage is only rounded up, with or without a breakdown.
    auto ownerless = AbilityState::Create(nullptr, Item("Ten"), false);
    // Rounding to the nearest would give 40; the fraction of 0.2 is enough for 41.
    EXPECT_EQ(ownerless->CalcDamageBoosted(nullptr, 40.2f, nullptr, nullptr), 41);
    CalculatedNumberComposite plain("Damage");
    EXPECT_EQ(ownerless->CalcDamageBoosted(nullptr, 40.2f, nullptr, &plain), 41);
    // The item's own damage at a growth.
    EXPECT_EQ(state->CalcDamageBoosted(&opponent, nullptr, 0.0f, nullptr), 50);
}
