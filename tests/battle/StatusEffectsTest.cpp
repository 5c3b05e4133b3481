// Status effects: the table, the owner's immunity, extension, countdowns and totals, and who may be
// targeted under taunt and stealth.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/TableRows.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/effects/StatusEffectOwner.h"
#include "battle/model/BattleTargetingController.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "collapse/board/tables/GemType.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

using Recurring = RecurringEffectInfo::Types;
using Targeting = TargetingEffectInfo::Types;
using DamageType = DamageBoostInfo::DamageType;
using Phase = DamageBoostInfo::Phase;

// Every row the effects look up, with descriptions that carry the placeholders.
const char* kAllRows = R"([
  {"ID": "Bleed", "n": "Bleed", "d": "Lose <hp> a turn", "i": "StatusEffects/Bleed"},
  {"ID": "Heal", "n": "Heal", "d": "Gain <hp> a turn"}, {"ID": "Burning", "n": "Burn"},
  {"ID": "SkipNumberOfTurns"}, {"ID": "GemDamageBoost", "d": "{0} more {1}"}, {"ID": "GemDamageReduce", "d": "{0} less {1}"},
  {"ID": "Taunt", "d": "Taunts <pct>"}, {"ID": "Stealth"}, {"ID": "Confusion"}, {"ID": "Berserk"},
  {"ID": "AbilityBlock"}, {"ID": "Counter"}, {"ID": "Dodge"}, {"ID": "HealBlock"}, {"ID": "Immunity"},
  {"ID": "Expose"}, {"ID": "AbilityDamageBoost"}, {"ID": "AbilityDamageReduce"}, {"ID": "AllDamageBoost"},
  {"ID": "AllDamageReduce"}, {"ID": "OffenseStatBoost"}, {"ID": "OffenseStatReduce"},
  {"ID": "DefenseStatBoost"}, {"ID": "DefenseStatReduce"}, {"ID": "StatChangeMultiplier"}])";

// Fixture for the status-effect tests. The status table is one shared instance, so it is loaded
// before a test and unloaded after it, and rows that a test swaps in do not reach the next one.
// gtest builds a new fixture object for each test, so the owner starts empty and events starts at
// 0.
class StatusEffects : public ::testing::Test {
protected:
    void SetUp() override { TableRows::Reload(StatusEffectDataManager::Instance(), kAllRows); }
    void TearDown() override { StatusEffectDataManager::Instance().Unload(); }

    int events = 0;
    StatusEffectOwner owner;
    // Counting starts where a test calls this, so effects added earlier leave no trace in events.
    // A test that never calls it keeps events at 0 whatever the owner raises.
    void Count() {
        owner.OnStatusEffectAddOrRemove.Subscribe([this](StatusEffectOwner*) { ++events; });
    }
};

TEST_F(StatusEffects, TheTableNamesTypesAndReportsMissingRows) {
    const StatusEffectData* bleed = StatusEffectDataManager::Instance().GetData("Bleed", true);
    ASSERT_NE(bleed, nullptr);
    EXPECT_EQ(bleed->Type(), StatusEffectData::EffectType::Bleed);
    EXPECT_EQ(bleed->IconPath(), "UI/StatusEffects/Bleed");
    // A row can exist without a matching effect type. StatChangeMultiplier is found by its ID, yet
    // its type reads as Unknown.
    EXPECT_EQ(StatusEffectDataManager::Instance().GetData("StatChangeMultiplier")->Type(),
              StatusEffectData::EffectType::Unknown);
    // Not all types have a sprite tag, so the result has to be tested before it is dereferenced:
    // Burning has one and Taunt answers empty. The sprite is named Burn although the type is
    // Burning.
    EXPECT_EQ(*StatusEffectData::GetRGSpriteTag(StatusEffectData::EffectType::Burning),
              "<sprite=\"StatusEffect_Burn\" index=0>");
    EXPECT_FALSE(StatusEffectData::GetRGSpriteTag(StatusEffectData::EffectType::Taunt));

    // The capture has to exist before the reload, because the messages checked below are written
    // while the table loads.
    Engine::LogCapture log;
    // Loading checks the table in both directions: a row whose ID names no type is reported, and
    // so is a type left without a row. Here Bleed passes, two IDs are strangers, and types such as
    // Taunt have no row.
    TableRows::Reload(StatusEffectDataManager::Instance(),
                      R"([{"ID": "Bleed"}, {"ID": "Bleeding"}, {"ID": "4"}])");
    EXPECT_TRUE(log.Contains("DATA ERROR: db_StatusEffects.json row 'Bleeding' names no status effect"));
    EXPECT_TRUE(log.Contains("DATA ERROR: db_StatusEffects.json row '4' names no status effect"));
    EXPECT_TRUE(log.Contains("DATA ERROR: db_StatusEffects.json has no row 'Taunt'"));
    EXPECT_TRUE(log.Contains("DATA ERROR: db_StatusEffects.json has no row 'DefenseStatReduce'"));
    // The closing quote is part of the searched text, so the complaint about row 'Bleeding' cannot
    // be mistaken for one about 'Bleed'.
    EXPECT_FALSE(log.Contains("has no row 'Bleed'"));
    // A reported row is still kept and can be fetched. Its ID "4" must not be read as the number
    // of an enum value, so the type stays Unknown.
    EXPECT_EQ(StatusEffectDataManager::Instance().GetData("4")->Type(), StatusEffectData::EffectType::Unknown)
        << "a number is not a type's name";
    log.Clear();
    // Unknown has no defined moment at which it is experienced. The answer falls back to false and
    // the gap is logged, so a caller gets a usable value.
    EXPECT_FALSE(StatusEffectData::IsExperiencedOnOwnTurn(StatusEffectData::EffectType::Unknown));
    EXPECT_TRUE(log.Contains("status effect 'when experienced' is not defined: Unknown"));
}

TEST_F(StatusEffects, NumbersFromDataAreCheckedBeforeAnEffectIsMade) {
    // One set of numbers and its expected verdict. A null logged means that the check must pass
    // without logging an error.
    struct Case {
        int duration, chance;
        bool ok;
        const char* logged;
    };
    // The limits themselves pass: duration 0, chance 0 and chance 100. One step outside fails: -1
    // and 101. A negative duration is refused when it comes from data, although the owner itself
    // takes -1 as a never-ending effect.
    for (const Case& c :
         {Case{3, 50, true, nullptr}, Case{0, 0, true, nullptr}, Case{3, 100, true, nullptr},
          Case{-1, 50, false, "the negative duration -1"}, Case{2, 101, false, "the chance 101%"}}) {
        // Made anew for each case, so an error logged by one case cannot spoil the zero count
        // expected of another.
        Engine::LogCapture log;
        EXPECT_EQ(StatusEffectDataManager::CheckEffectNumbers("db_AbilityTriggerScript.json", "Roar", "Taunt",
                                                              c.duration, c.chance),
                  c.ok)
            << c.duration << " " << c.chance;
        if (c.logged) {
            EXPECT_TRUE(log.Contains("DATA ERROR: db_AbilityTriggerScript.json row 'Roar' gives Taunt"));
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
        }
    }
}

TEST_F(StatusEffects, ProcessNowUsesATurnAtOnce) {
    Count();
    // The callback's answer decides whether the immediate processing spends a turn: true spends
    // one, false leaves the count alone.
    const auto yes = [](const std::any&) { return true; };
    const auto no = [](const std::any&) { return false; };
    // The middle one of the three closing flags asks for processing at once. One turn is spent by
    // the callback, 1 - 1 = 0, so nothing is stored, null comes back and no event is raised.
    EXPECT_EQ(owner.AddRecurringEffect(nullptr, 1, yes, {}, Recurring::Counter, false, true, false), nullptr);
    EXPECT_TRUE(owner.GetStatusEffects().empty());
    EXPECT_EQ(events, 0);
    // Same call with a callback that declines: the turn is not spent, so the effect is stored with
    // its 1 turn and the event is raised.
    RecurringEffectInfo* held =
        owner.AddRecurringEffect(nullptr, 1, no, {}, Recurring::Counter, false, true, false);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->turnsLeft, 1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(owner.AddRecurringEffect(nullptr, 0, no, {}, Recurring::Dodge, false, false, false), nullptr)
        << "no turns adds nothing";
    // Added again onto the existing one: extended in place, no event.
    EXPECT_EQ(owner.AddRecurringEffect(nullptr, 2, no, {}, Recurring::Counter, false, false, true), held);
    EXPECT_EQ(held->turnsLeft, 3);
    EXPECT_EQ(owner.GetStatusEffects().size(), 1u);
    EXPECT_EQ(events, 1);
    // A never-ending effect keeps its negative count and is never used up.
    RecurringEffectInfo* forever =
        owner.AddRecurringEffect(nullptr, -1, yes, {}, Recurring::Dodge, false, true, false);
    ASSERT_NE(forever, nullptr);
    // Adding 4 turns to -1 must not give 3, which would turn an endless effect into one that
    // expires.
    owner.AddRecurringEffect(nullptr, 4, yes, {}, Recurring::Dodge, false, false, true);
    EXPECT_EQ(forever->turnsLeft, -1);
}

TEST_F(StatusEffects, AnImmuneOwnerRefusesOnlyNegativeEffects) {
    // Immunity is itself a recurring effect in the owner's list. It is added before Count(), so
    // the events checked below come from the later calls.
    ASSERT_NE(owner.AddRecurringEffect(nullptr, 2, nullptr, {}, Recurring::Immunity, false, false, false),
              nullptr);
    Count();
    // What counts as negative is decided in two ways. Health, damage and stat effects go by the
    // sign of their amount, while Confusion and AbilityBlock are negative by their type. Refusal
    // returns null and raises no event.
    EXPECT_EQ(owner.AddHealthEffect(-10, 3, false), nullptr);
    EXPECT_EQ(owner.AddDamageBoost(GemType::Red, -20, 2, DamageType::Gem, Phase::All), nullptr);
    EXPECT_EQ(owner.AddTargetingEffect(Targeting::Confusion, 2, 0), nullptr);
    EXPECT_EQ(owner.AddRecurringEffect(nullptr, 2, nullptr, {}, Recurring::AbilityBlock, false, false, false),
              nullptr);
    // Ownership passes to the owner even when the effect is refused, so the caller has nothing
    // left to use or free after a null result.
    EXPECT_EQ(owner.AddStatusEffect(std::make_unique<StatChangeStatusEffect>(-0.1f, 5.0f, true)), nullptr);
    EXPECT_EQ(events, 0);
    EXPECT_NE(owner.AddHealthEffect(15, 3, false), nullptr);
    EXPECT_NE(owner.AddTargetingEffect(Targeting::Taunt, 2, 0), nullptr);
    EXPECT_NE(owner.AddDamageBoost(GemType::Red, 20, 2, DamageType::Gem, Phase::All), nullptr);
    EXPECT_EQ(events, 3);
    // Immunity plus the three accepted effects. Being immune neither blocks the positive ones nor
    // gets used up by the five refusals.
    EXPECT_EQ(owner.GetStatusEffects().size(), 4u);
}

TEST_F(StatusEffects, TargetingEffectsExtendTheOneOfTheSameChance) {
    Count();
    // The chance is part of what makes two targeting effects the same, so Taunt at 50 and Taunt at
    // 70 live side by side with separate countdowns.
    TargetingEffectInfo* fifty = owner.AddTargetingEffect(Targeting::Taunt, 2, 50);
    TargetingEffectInfo* seventy = owner.AddTargetingEffect(Targeting::Taunt, 2, 70);
    ASSERT_TRUE(fifty && seventy);
    EXPECT_NE(fifty, seventy);
    // With chance 0 the search stops at the first Taunt in the list, the one at 50, and extends
    // it: 2 + 3 = 5 turns. The one at 70 keeps its 2.
    EXPECT_EQ(owner.AddTargetingEffect(Targeting::Taunt, 3, 0), fifty) << "a chance below 1 matches any";
    EXPECT_EQ(fifty->turnsLeft, 5);
    EXPECT_EQ(seventy->turnsLeft, 2);
    // Three calls but two events: extending in place does not change which effects are in the
    // list.
    EXPECT_EQ(events, 2);
    EXPECT_EQ(fifty->description(), "Taunts 50");
    EXPECT_TRUE(owner.HasTargetingEffect(Targeting::Taunt));
    EXPECT_FALSE(owner.HasTargetingEffect(Targeting::Stealth));
}

TEST_F(StatusEffects, ClearingTakesTheFirstOfASign) {
    // The order of adding matters here, since clearing walks the list from the front: Bleed, Heal,
    // Berserk, Expose.
    owner.AddHealthEffect(-1, 3, false);
    owner.AddHealthEffect(5, 3, false);
    owner.AddTargetingEffect(Targeting::Berserk, 3, 0);
    owner.AddRecurringEffect(nullptr, 3, nullptr, {}, Recurring::Expose, false, false, false);
    Count();
    EXPECT_EQ(owner.ClearStatusEffects(false, 0), 0);
    // Passing false picks the negative effects and 2 is the most to remove. Bleed goes, Heal is
    // passed over, Berserk goes, and the limit is reached before Expose. The return value is the
    // number removed.
    EXPECT_EQ(owner.ClearStatusEffects(false, 2), 2);
    // One event covers both removals, and the earlier call with a limit of 0 raised none.
    EXPECT_EQ(events, 1);
    ASSERT_EQ(owner.GetStatusEffects().size(), 2u);
    EXPECT_EQ(owner.GetStatusEffects()[0]->RowID(), "Heal");
    EXPECT_EQ(owner.GetStatusEffects()[1]->RowID(), "Expose");
    owner.RemoveAllStatusEffects();
    owner.RemoveAllStatusEffects();
    EXPECT_EQ(events, 2) << "emptying an empty list raises nothing";
}

TEST_F(StatusEffects, HealthActsFromTheTurnMarkAfterItWasAdded) {
    HealthEffectInfo* bleed = owner.AddHealthEffect(-10, 2, false);
    // The last flag turns a loss of health into Burning instead of Bleed, so the two are totalled
    // under separate types.
    owner.AddHealthEffect(-4, 1, true);
    EXPECT_TRUE(owner.CalculateHealthEffects().empty()) << "nothing acts before the mark";
    // The mark arms the effects already in the list. The order matters: the Heal added on the next
    // line comes after it and has to wait for the next mark.
    owner.SetTurnPassedForHealthEffects();
    owner.AddHealthEffect(7, 1, false);
    // Calculating also spends turns, so it is not a mere query. Bleed goes from 2 to 1, and the
    // burn goes from 1 to 0 and leaves the list after its -4 has been counted.
    auto first = owner.CalculateHealthEffects();
    EXPECT_EQ(first[StatusEffectData::EffectType::Bleed], -10);
    EXPECT_EQ(first[StatusEffectData::EffectType::Burning], -4);
    // count() is used because operator[] would insert the missing key and give 0, hiding whether
    // Heal had acted.
    EXPECT_EQ(first.count(StatusEffectData::EffectType::Heal), 0u) << "added after the mark";
    EXPECT_EQ(bleed->turnsLeft, 1);
    EXPECT_EQ(owner.GetStatusEffects().size(), 2u) << "the burn ran out";
    // The description shows the size of the loss without its sign, as the row's text already says
    // "Lose".
    EXPECT_EQ(bleed->description(), "Lose 10 a turn");
    owner.SetTurnPassedForHealthEffects();
    // The second mark arms Heal too. Bleed acts for its last turn and Heal for its single one, so
    // both totals appear and the list ends empty.
    auto second = owner.CalculateHealthEffects();
    EXPECT_EQ(second[StatusEffectData::EffectType::Bleed], -10);
    EXPECT_EQ(second[StatusEffectData::EffectType::Heal], 7);
    EXPECT_TRUE(owner.GetStatusEffects().empty());
}

TEST_F(StatusEffects, CountdownsRunOnTheirOwnSidesTurn) {
    DamageBoostInfo* boost = owner.AddDamageBoost(GemType::Red, 10, 1, DamageType::Gem, Phase::All);
    TargetingEffectInfo* taunt = owner.AddTargetingEffect(Targeting::Taunt, 1, 0);
    RecurringEffectInfo* skip =
        owner.AddRecurringEffect(nullptr, 2, nullptr, {}, Recurring::SkipNumberOfTurns, false, false, false);
    DamageBoostInfo* lasting = owner.AddDamageBoost(GemType::Blue, 5, -1, DamageType::Gem, Phase::All);
    // The flag does not mean the same for all three kinds. Damage boosts and recurring effects
    // count down on true, targeting effects on false, so these calls all fall on the wrong turn
    // and change nothing.
    owner.ProcessDamageBoostEffects(false);
    owner.ProcessTargetingEffects(true, true);
    owner.ProcessRecurringEffects(false);
    EXPECT_EQ(owner.GetStatusEffects().size(), 4u) << "none of them counts on that turn";
    // This is the right turn for targeting effects, but the second argument says that the fighter
    // cannot count down, so Taunt keeps its last turn.
    owner.ProcessTargetingEffects(false, false);
    // Taunt is read here because the owner holds the effects, and the countdown below removes it.
    EXPECT_EQ(taunt->turnsLeft, 1) << "held while the fighter cannot count down";
    // Now all three kinds count. The Red boost and Taunt drop from 1 to 0 and are removed, skip
    // goes from 2 to 1, and the Blue boost at -1 is left as it is.
    owner.ProcessDamageBoostEffects(true);
    owner.ProcessTargetingEffects(false, true);
    owner.ProcessRecurringEffects(true);
    ASSERT_EQ(owner.GetStatusEffects().size(), 2u);
    // Comparing addresses shows that the survivors are the original objects in their original
    // order, not rebuilt ones.
    EXPECT_EQ(owner.GetStatusEffects()[0].get(), skip);
    EXPECT_EQ(skip->turnsLeft, 1);
    EXPECT_EQ(owner.GetStatusEffects()[1].get(), lasting);
    EXPECT_EQ(lasting->turnsLeft, -1);
    (void)boost;
}

TEST_F(StatusEffects, TimedEffectsRunOutBySeconds) {
    // AddStatusEffect returns the general effect type, so the cast is needed to reach
    // remainingDuration. It holds because both objects made here are timed effects.
    auto* timed = static_cast<TimedStatusEffectInfo*>(
        owner.AddStatusEffect(std::make_unique<StatChangeStatusEffect>(0.2f, 1.5f, false)));
    auto* forever = static_cast<TimedStatusEffectInfo*>(
        owner.AddStatusEffect(std::make_unique<StatChangeMultiplierStatusEffect>(0.5f, -1.0f)));
    ASSERT_TRUE(timed && forever);
    EXPECT_EQ(timed->RowID(), "DefenseStatBoost");
    // The flag chooses offense or defense and the sign chooses boost or reduce: 0.2 with false
    // gives DefenseStatBoost, -0.2 with true gives OffenseStatReduce.
    EXPECT_EQ(StatChangeStatusEffect(-0.2f, 1, true).RowID(), "OffenseStatReduce");
    // 1.5 - 1.0 leaves 0.5 seconds. The next step of 1.0 is more than what is left, so the effect
    // is removed, while the one at -1 is never reduced.
    owner.ProcessTimedStatusEffects(1.0f);
    EXPECT_FLOAT_EQ(timed->remainingDuration, 0.5f);
    owner.ProcessTimedStatusEffects(1.0f);
    ASSERT_EQ(owner.GetStatusEffects().size(), 1u);
    EXPECT_EQ(owner.GetStatusEffects()[0].get(), forever);
    EXPECT_FLOAT_EQ(forever->remainingDuration, -1.0f);
}

// A match with one side's turn and two teams of fighters.
class TwoTeams : public IBattleGame {
public:
    const OrvCore::PlayerType* turn = &OrvCore::PlayerType::User();
    // Plain pointers, not owned: whoever fills a team must keep its fighters alive while the match
    // is in use.
    std::vector<PlayerState*> teams[2];

    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return *turn; }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int t) const override { return int(teams[t].size()); }
    bool TeamExists(int t) const override { return t == 0 || t == 1; }
    std::vector<PlayerState*> GetTeamPlayers(int t) const override { return teams[t]; }
    PlayerState* GetTeammate(int t, int i) const override { return teams[t][std::size_t(i)]; }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    // The whole team is returned, eliminated fighters included, so leaving out the eliminated is
    // up to the code under test.
    std::vector<PlayerState*> GetActivePlayers(int t) const override { return teams[t]; }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }
};

TEST_F(StatusEffects, DamageBoostsSumByColourKindAndPhase) {
    Engine::Testing::World world;
    TwoTeams game;
    // The owner is never handed a match. It finds the registered one to learn whose turn it is, so
    // without this line the phases could not be told apart.
    Engine::GameObject::Create("Registry")->AddComponent<BattleSceneRegistry>()->Register(&game);
    // Four boosts that differ in colour, kind and phase. Rainbow fits the plain colours asked for
    // below, and kind All fits both gem and ability damage.
    owner.AddDamageBoost(GemType::Rainbow, 10, 2, DamageType::Gem, Phase::Offense);
    owner.AddDamageBoost(GemType::Red, 20, 2, DamageType::Ability, Phase::All);
    owner.AddDamageBoost(GemType::Blue, -5, 2, DamageType::All, Phase::Defense);
    owner.AddDamageBoost(GemType::Red, 40, -1, DamageType::All, Phase::All);
    struct Case {
        const OrvCore::PlayerType* turn;
        GemType color;
        DamageType type;
        int sum;
    };
    const auto* user = &OrvCore::PlayerType::User();
    const auto* opponent = &OrvCore::PlayerType::Opponent();
    // On the user's turn Offense boosts count, on the opponent's Defense ones, and Phase::All
    // counts on both. Asking for None and All drops the colour and kind filters: the user gets 10
    // + 20 = 30, the opponent 20 - 5 = 15. The Red 40 with -1 turns is in none of the sums.
    for (const Case& c :
         {Case{user, GemType::Green, DamageType::Gem, 10}, Case{user, GemType::Red, DamageType::Gem, 10},
          Case{user, GemType::Red, DamageType::Ability, 20}, Case{user, GemType::None, DamageType::All, 30},
          Case{opponent, GemType::Blue, DamageType::Gem, -5},
          Case{opponent, GemType::None, DamageType::All, 15},
          Case{opponent, GemType::Black, DamageType::Gem, 0}}) {
        game.turn = c.turn;
        EXPECT_EQ(owner.CalculateDamageBoostPercent(c.color, c.type), c.sum)
            << c.turn->Index() << " " << int(c.color) << " " << int(c.type);
    }
    // The third boost added is Blue -5 of kind All. Its row follows from the kind and the sign,
    // not from the colour.
    EXPECT_EQ(static_cast<DamageBoostInfo*>(owner.GetStatusEffects()[2].get())->RowID(), "AllDamageReduce");
}

// A collapse-board boost keeps that board's colour bits: White (which the classic board lacks)
// is named and matched as White, and the board's Rainbow matches every colour but no power kind.
TEST_F(StatusEffects, CollapseBoardBoostsKeepTheirColourBits) {
    using GX = GXProto::GemType;
    DamageBoostInfo* white = owner.AddDamageBoost(GX::White, 25, 2, DamageType::Gem, Phase::All);
    DamageBoostInfo* rainbow = owner.AddDamageBoost(GX::Rainbow, -15, 2, DamageType::Gem, Phase::All);
    ASSERT_NE(white, nullptr);
    ASSERT_NE(rainbow, nullptr);
    EXPECT_EQ(white->gxcolor(), GX::White);
    EXPECT_EQ(white->description(), "25% more White");
    // The minus sign of -15 is not printed. It selects the Reduce row, whose text says "less" in
    // its place.
    EXPECT_EQ(rainbow->RowID(), "GemDamageReduce");
    // The expected word is looked up the same way as the real one, so the check does not depend on
    // the loaded language.
    EXPECT_EQ(rainbow->description(), "15% less " + OrvCore::OrvLocalization::Get("!!ALL"));
    struct Case {
        GX asked;
        int sum;
    };
    // White gets both boosts, 25 - 15 = 10, and Blue gets just the Rainbow's -15. None takes both
    // again, and the power kind matches neither.
    for (const Case& c :
         {Case{GX::White, 10}, Case{GX::Blue, -15}, Case{GX::None, 10}, Case{GX::Power_ClearVertical, 0}}) {
        EXPECT_EQ(owner.CalculateDamageBoostPercent(c.asked, DamageType::Gem), c.sum) << int(c.asked);
    }
}

TEST_F(StatusEffects, ChanceDrawsComeFromTheMatchStream) {
    TargetingEffectInfo always(Targeting::Taunt, 1, 0);
    TargetingEffectInfo half(Targeting::Taunt, 1, 50);
    // Starts a new stream from the seed and writes 32 rolls as a string of 1s and 0s, so whole
    // runs can be compared at once.
    const auto draws = [&half](int seed) {
        Engine::RandomStream rules(seed);
        std::string rolls;
        for (int i = 0; i < 32; ++i) {
            rolls += half.checkPercentChance(&rules) ? '1' : '0';
        }
        return rolls;
    };
    // Equal seeds must give equal rolls, which holds only if the draw uses the stream passed in.
    // Both outcomes must also appear within the 32 rolls, so a 50% chance that always gave the
    // same answer would fail.
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
    EXPECT_NE(draws(7).find('1'), std::string::npos);
    EXPECT_NE(draws(7).find('0'), std::string::npos);
    Engine::RandomStream rules(1);
    // A chance of 0 means that no chance was set, so the effect always applies instead of never.
    EXPECT_TRUE(always.checkPercentChance(&rules));
}

// Adds three living opponents in a registered match to the status table and owner of the base
// fixture.
class Targets : public StatusEffects {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it is called by hand. It comes first
        // because the tests add effects that look up their rows.
        StatusEffects::SetUp();
        for (auto& f : fighters) {
            f = std::make_unique<PlayerState>();
            f->Init(OrvCore::PlayerType::Opponent(), nullptr);
            f->SetHP(50);
            game.teams[1].push_back(f.get());
        }
        Engine::GameObject::Create("Registry")->AddComponent<BattleSceneRegistry>()->Register(&game);
    }
    // Members are destroyed in reverse order, so the fighters go first, then the match that points
    // to them, then the world. Keep world declared above the other two.
    Engine::Testing::World world;
    TwoTeams game;
    std::unique_ptr<PlayerState> fighters[3];
};

TEST_F(Targets, TauntDrawsAndStealthHides) {
    using R = BattleTargetingController::TargetAttemptResponse;
    PlayerState* a = fighters[0].get();
    PlayerState* b = fighters[1].get();
    PlayerState* c = fighters[2].get();
    // The second argument is a fighter to leave out, so b is missing although nothing protects it.
    // Passing null leaves nobody out.
    EXPECT_EQ(BattleTargetingController::GetTargetableCharacters(1, b), (std::vector<PlayerState*>{a, c}));
    b->AddTargetingEffect(Targeting::Stealth, 2, 0);
    EXPECT_EQ(BattleTargetingController::GetTargetableCharacters(1, nullptr),
              (std::vector<PlayerState*>{a, c}));
    EXPECT_EQ(BattleTargetingController::CanTargetCharacter(b), R::cannot_target_stealth);
    a->AddTargetingEffect(Targeting::Stealth, 2, 0);
    c->AddTargetingEffect(Targeting::Stealth, 2, 0);
    // With all three in stealth, hiding would leave no target at all, so stealth stops counting
    // and b, refused a moment ago, is allowed again.
    EXPECT_EQ(BattleTargetingController::GetTargetableCharacters(1, nullptr),
              (std::vector<PlayerState*>{a, b, c}))
        << "a side all in stealth can be targeted";
    EXPECT_EQ(BattleTargetingController::CanTargetCharacter(b), R::allowed);
    // c now has both Stealth and Taunt. Taunt wins: c is the one legal target, and a is refused
    // because of the taunt, not its stealth.
    c->AddTargetingEffect(Targeting::Taunt, 2, 0);
    EXPECT_EQ(BattleTargetingController::GetTargetableCharacters(1, nullptr), (std::vector<PlayerState*>{c}));
    EXPECT_EQ(BattleTargetingController::CanTargetCharacter(a), R::must_target_taunt);
    EXPECT_EQ(BattleTargetingController::CanTargetCharacter(c), R::allowed);
    c->Eliminate();
    EXPECT_EQ(BattleTargetingController::CanTargetCharacter(c), R::cannot_target_dead);
    // The taunt of an eliminated fighter no longer binds. Of the living, a and b are both in
    // stealth, so the rule for a fully hidden side applies and both can be targeted.
    EXPECT_EQ(BattleTargetingController::GetTargetableCharacters(1, nullptr),
              (std::vector<PlayerState*>{a, b}));
    EXPECT_EQ(c->AddTargetingEffect(Targeting::Taunt, 2, 0), nullptr) << "nothing is added to the eliminated";
}

} // namespace
