// Fighters in a match: health and stats in base and boosted units, priority ordinals, the pick
// among usable abilities, finishers, defensive moves, consumables in battle, and whole matches
// played in process under a seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/ModelMatch.h"
#include "../support/TableRows.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/effects/StatusEffectDataManager.h"
#include "battle/model/IBattleGame.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/ConsumableTriggerScriptDataManager.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponEffectDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"

namespace {

// Scripts: damage is "a3".."a4", the values the pairs "b0"/"b1", "b2"/"b3".
const char* kScripts = R"([
  {"ID": "TS_Strike", "a0": "ModelStrike", "a3": "20", "a4": "20"},
  {"ID": "TS_Heavy", "a0": "ModelStrike", "a3": "20", "a4": "20"},
  {"ID": "TS_Bleed", "a0": "ModelBleed", "a3": "10", "a4": "10", "b0": "6", "b1": "6", "b2": "3", "b3": "3"},
  {"ID": "TS_Taunt", "a0": "ModelTaunt", "b0": "2", "b1": "2", "b2": "0", "b3": "0"},
  {"ID": "TS_Hide", "a0": "ModelStealth", "b0": "2", "b1": "2"},
  {"ID": "TS_Shield", "a0": "ModelShield", "b0": "2", "b1": "2"},
  {"ID": "TS_Focus", "a0": "ModelFocus", "b0": "50", "b1": "50", "b2": "2", "b3": "2"},
  {"ID": "TS_Pin", "a0": "ModelStrike", "a3": "60", "a4": "60"},
  {"ID": "TS_BadBleed", "a0": "ModelBleed", "a3": "5", "a4": "5", "b0": "4", "b1": "4", "b2": "-2", "b3": "-2"},
  {"ID": "TS_BadTaunt", "a0": "ModelTaunt", "b0": "2", "b1": "2", "b2": "150", "b3": "150"}])";

// Moves: "b1" the cost colour, "b2"/"b3" the cost, "b5"/"b6" the cooldown, "c0" a finisher, "b7"
// defensive.
const char* kAbilities = R"([
  {"ID": "Slam", "b0": "3", "b1": "Red", "b2": "4", "b3": "4", "b4": "TS_Strike"},
  {"ID": "Chop", "b0": "3", "b1": "Black", "b2": "4", "b3": "4", "b4": "TS_Heavy"},
  {"ID": "Gash", "b0": "3", "b1": "Blue", "b2": "5", "b3": "5", "b4": "TS_Bleed", "b5": "1", "b6": "1"},
  {"ID": "Roar", "b0": "3", "b1": "Green", "b2": "3", "b3": "3", "b4": "TS_Taunt", "b5": "2", "b6": "2"},
  {"ID": "Hide", "b0": "3", "b1": "Purple", "b2": "3", "b3": "3", "b4": "TS_Hide", "b5": "3", "b6": "3"},
  {"ID": "Ward", "b0": "3", "b1": "Yellow", "b2": "3", "b3": "3", "b4": "TS_Shield", "b5": "3", "b6": "3"},
  {"ID": "Rage", "b0": "3", "b1": "Yellow", "b2": "4", "b3": "4", "b4": "TS_Focus", "b5": "3", "b6": "3"},
  {"ID": "Pin", "b0": "3", "b1": "Black", "b2": "6", "b3": "6", "b4": "TS_Pin", "c0": "true"},
  {"ID": "Guard", "b0": "3", "b1": "Red", "b2": "1", "b3": "1", "b4": "TS_Shield", "b7": "true"},
  {"ID": "Spite", "b0": "3", "b1": "Red", "b2": "2", "b3": "2", "b4": "TS_BadBleed"},
  {"ID": "Boast", "b0": "3", "b1": "Blue", "b2": "2", "b3": "2", "b4": "TS_BadTaunt"}])";

// Characters at level 1: HP "b0", ATK "b2" (the lower bounds), three moves each.
const char* kCharacters = R"([
  {"ID": "Hero", "a0": "3", "a7": "10", "b0": "120", "b1": "240", "b2": "40", "b3": "80", "b4": "30", "b5": "60",
   "b15": "3", "c0": "Slam", "c1": "Gash", "c2": "Roar", "d0": "1", "d1": "1", "d2": "1"},
  {"ID": "Brute", "a0": "3", "a7": "10", "b0": "150", "b1": "300", "b2": "50", "b3": "90", "b15": "3",
   "c0": "Chop", "c1": "Pin", "c2": "Ward", "d0": "1", "d1": "1", "d2": "1"},
  {"ID": "Sneak", "a0": "3", "a7": "10", "b0": "90", "b1": "180", "b2": "30", "b3": "70", "b15": "3",
   "c0": "Gash", "c1": "Hide", "c2": "Rage", "d0": "1", "d1": "1", "d2": "1"},
  {"ID": "Sentinel", "a0": "3", "a7": "10", "b0": "100", "b1": "200", "b15": "3",
   "c0": "Guard", "c1": "Spite", "c2": "Boast", "d0": "1", "d1": "1", "d2": "1"},
  {"ID": "Twin", "a0": "3", "a7": "10", "b0": "120", "b1": "240", "b2": "10", "b3": "10", "b15": "3",
   "c0": "Slam", "c1": "Chop", "d0": "1", "d1": "1"}])";

// Gives each test freshly loaded tables, a player object and a clock that stands still. The
// tables, the script registrations and the clock are shared by the whole process, so what SetUp
// changes there is either loaded again for the next test or undone in TearDown. Tests choose the
// match mode and quest through holder->StateData, because PlayerState::Init takes neither as an
// argument and yet its results depend on both.
class ModelMatch : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(StatusEffectDataManager::Instance(), R"([{"ID": "Bleed"}, {"ID": "Taunt"},
            {"ID": "Stealth"}, {"ID": "Immunity"}, {"ID": "AbilityDamageBoost"}])");
        // The tables are filled in the order they refer to each other: scripts first, then the
        // moves that name a script in "b4", then the characters that name moves in "c0" to "c2".
        TableRows::Reload(TriggerScriptDataManager::Instance(), kScripts);
        TableRows::Reload(PassiveTriggerScriptDataManager::Instance(), "[]");
        TableRows::Reload(PassiveAbilityDataManager::Instance(), "[]");
        TableRows::Reload(AbilityDataManager::Instance(), kAbilities);
        TableRows::Reload(CharacterDataManager::Instance(), kCharacters);
        holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        // Supplies the scripts that kScripts names in "a0", such as ModelStrike and ModelBleed.
        // TearDown takes them out again, so the two calls must stay paired.
        Testing::ModelMatch::RegisterScripts();
        // Stored health regenerates by the server clock: it stands still here.
        clock = CharacterItem::ServerClock();
        // ServerClock() returns a reference to a shared function, so this assignment replaces it
        // for everyone. The previous function was kept in clock for TearDown; without that, later
        // tests in the same process would run on frozen time.
        CharacterItem::ServerClock() = [] { return std::uint32_t(1000000); };
    }
    void TearDown() override {
        Testing::ModelMatch::UnregisterScripts();
        CharacterItem::ServerClock() = clock;
    }
    std::function<std::uint32_t()> clock;

    // Each call builds a separate character. Fighters made from two calls share no ability items,
    // so priorities or health changed on one do not show up on the other.
    static std::shared_ptr<CharacterItem> Make(const std::string& id) {
        auto character = CharacterItem::Create();
        character->Populate(id, 0);
        return character;
    }
    // Every active meter of the fighter full.
    static void Charge(PlayerState& fighter) {
        for (const auto& state : fighter.AbilitySet) {
            // A slot may hold no move, as with a character that has fewer moves than slots.
            if (state) {
                // A full meter is not enough for a move to be usable: one that is still cooling
                // down stays blocked, so the cooldown is cleared as well.
                state->CurrentCooldown = 0;
                state->SetAbilityMeter(float(state->MaxFillAmount), false);
            }
        }
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) {
            all += line + "\n";
        }
        return all;
    }
    // Builds the match and all four characters anew on every call, so two calls differ in nothing
    // but the seed. The log is returned by value because the match that owns it ends with the
    // function.
    static std::vector<std::string> PlayedLog(int seed) {
        Testing::ModelMatch match(seed);
        match.AddFighter(0, Make("Hero"));
        match.AddFighter(0, Make("Sneak"));
        match.AddFighter(1, Make("Brute"));
        match.AddFighter(1, Make("Hero"));
        match.Play(200);
        return match.log;
    }

    Engine::Testing::World world;
    // Points at a component owned by its game object; the fixture does not delete it.
    PlayerInfoScript* holder = nullptr;
};

TEST_F(ModelMatch, TwoTeamsPlayToAnEndTheSameWayForOneSeed) {
    const std::vector<std::string> first = PlayedLog(11);
    // Whole logs are compared, so one random draw more, fewer or in another order is enough to
    // fail here if it changes a logged line.
    EXPECT_EQ(first, PlayedLog(11));
    EXPECT_NE(first, PlayedLog(12));
    const std::string all = Joined(first);
    EXPECT_TRUE(first.back() == "side 0 wins" || first.back() == "side 1 wins") << all;
    // These lines prove that the seed's match really passes through a bleed, a taunt, a finisher
    // and a knockout. The -6 is the bleed's per-turn value from TS_Bleed. Changed rows or another
    // seed can produce a match without one of them, and the loop then fails although the match
    // itself plays correctly.
    for (const char* seen : {" uses Gash", " effects -6 hp", " uses Roar", " uses Pin", " is out"}) {
        EXPECT_NE(all.find(seen), std::string::npos) << seen << "\n" << all;
    }
}

TEST_F(ModelMatch, StatusEffectsTickOverTheTurns) {
    Testing::ModelMatch match(3);
    PlayerState& hero = match.AddFighter(0, Make("Hero"));
    PlayerState& brute = match.AddFighter(1, Make("Brute"));
    // All three moves are filled and then slots 0 and 2 are emptied again, which leaves Gash in
    // slot 1 as the one move the hero can play.
    Charge(hero);
    // Gash: 10 damage now, then 6 a turn on the target's own three turns.
    hero.AbilitySet[0]->SetAbilityMeter(0, false);
    hero.AbilitySet[2]->SetAbilityMeter(0, false);
    const int start = brute.HP();
    match.PlayTurn();
    EXPECT_EQ(brute.HP(), start - 10) << Joined(match.log);
    ASSERT_EQ(brute.GetStatusEffects().size(), 1u);
    EXPECT_EQ(brute.GetStatusEffects()[0]->RowID(), "Bleed");
    int before = brute.HP();
    // Three rounds match the duration of 3 in TS_Bleed. Each round is the brute's turn followed by
    // the hero's. From the brute's 150 health, Gash leaves 140 and the bleed then 134, 128 and
    // 122.
    for (int turn = 0; turn < 3; ++turn) {
        before = brute.HP();
        // The opponent's turn: its bleed acts. Its own moves stay empty so nothing else changes it.
        for (const auto& state : brute.AbilitySet) {
            // 99 is far more than the turns played here, so the cooldown cannot run out during the
            // test. It is set again in every round, for the brute before its turn and for the hero
            // before his.
            state->CurrentCooldown = 99;
        }
        match.PlayTurn();
        // Read before the hero's turn, which pins the tick to the target's own turn rather than to
        // the attacker's.
        EXPECT_EQ(brute.HP(), before - 6) << turn << "\n" << Joined(match.log);
        for (const auto& state : hero.AbilitySet) {
            state->CurrentCooldown = 99;
        }
        match.PlayTurn();
    }
    EXPECT_TRUE(brute.GetStatusEffects().empty()) << "the bleed ran out after three turns";
}

// Twin has 120 health and 10 attack, and the loadout's first two factors are 1.5 for health and
// 2.0 for attack. PVE scales current health, maximum and attack, and writes the scaled health back
// to the character. FC scales current health and attack but leaves the maximum at 120 and the
// stored value at 101, so a fighter can stand above its maximum there. FF and PVP ignore the
// factors altogether.
TEST_F(ModelMatch, OpponentHealthAndStatsFollowTheLoadoutFactors) {
    TableRows::Reload(QuestLoadoutDataManager::Instance(),
                      R"([{"id": "L1", "c": "Twin", "lv": 1, "f": [1.5, 2.0, 1.0, 1.0, 1.0, 1.0, 1.0]}])");
    QuestData quest;
    FromJson(Engine::Json::Parse(R"({"QuestID": "Q", "a0": "League", "b": ["L1"]})").as_object(), quest);
    struct Case {
        MatchMode mode;
        int hp, maxHp, atk, stored;
    };
    // Current health 101 of 120: 151.5 rounds up to 152 and 180 is the scaled maximum.
    for (const Case& c : {Case{MatchMode::PVE, 152, 180, 20, 152}, Case{MatchMode::FC, 152, 120, 20, 101},
                          Case{MatchMode::FF, 101, 120, 10, 101}, Case{MatchMode::PVP, 101, 120, 10, 101}}) {
        // Has to happen before Init, which reads the quest and the mode from this shared state.
        holder->StateData.SetActiveQuest(&quest, nullptr);
        holder->StateData.SetMatchMode(c.mode);
        // A new character for each case: PVE stores 152 on it, and a reused one would carry that
        // into the next case.
        auto twin = Make("Twin");
        twin->SetCurrentHP(101);
        PlayerState fighter;
        fighter.Init(OrvCore::PlayerType::Opponent(), twin);
        // The starting health is the unscaled 101 in all four modes, even where HP() is already
        // 152.
        EXPECT_EQ(fighter.MatchStartHP(), 101) << int(c.mode);
        EXPECT_EQ(fighter.HP(), c.hp) << int(c.mode);
        EXPECT_EQ(fighter.MaxHP(), c.maxHp) << int(c.mode);
        EXPECT_EQ(fighter.GetStat(CharacterStat::ATK), c.atk) << int(c.mode);
        EXPECT_EQ(twin->CurrentHPBase(), c.stored) << int(c.mode);
        // The user's side is never scaled.
        PlayerState own;
        own.Init(OrvCore::PlayerType::User(), Make("Twin"));
        EXPECT_EQ(own.MaxHP(), 120);
    }
    // The quest is a local of this test while the state keeps its address, so the pointer is
    // cleared before the quest goes away. It also takes the loadout factors out of the checks
    // below.
    holder->StateData.SetActiveQuest(nullptr, nullptr);
    holder->StateData.SetMatchMode(MatchMode::PVE);

    // Stored health is in base units; the fighter's health is in boosted units.
    auto boosted = Make("Twin");
    // Entry 0 adds 30 points of health, so the maximum is 120 + 30 = 150. The stored 100 of 120
    // keeps its proportion in boosted units: 100 * 150 / 120 = 125.
    boosted->PersistentParameterBoost[0] = 30;
    boosted->SetCurrentHPBase(100);
    PlayerState fighter;
    fighter.Init(OrvCore::PlayerType::User(), boosted);
    EXPECT_EQ(fighter.MaxHP(), 150);
    EXPECT_EQ(fighter.MatchStartHP(), 125);
    EXPECT_EQ(fighter.HP(), 125);
    EXPECT_EQ(boosted->CurrentHPBase(), 100) << "the user's stored health is left alone";
}

TEST_F(ModelMatch, StatesAndPortraitsFollowHealth) {
    PlayerState fighter;
    fighter.Init(OrvCore::PlayerType::User(), Make("Twin"));
    // With a maximum of 100 the health numbers in the cases read as percentages.
    fighter.SetMaxHP(100);
    struct Case {
        int hp;
        bool charged;
        PlayerState::CharacterState state;
    };
    using S = PlayerState::CharacterState;
    // The cases fix both the threshold and the order of precedence. 20 of 100 is still Normal and
    // 19 is Critical; full meters turn Critical into Charged; and no health means Dead, however
    // full the meters are.
    for (const Case& c : {Case{20, false, S::Normal}, Case{19, false, S::Critical},
                          Case{19, true, S::Charged}, Case{0, true, S::Dead}}) {
        fighter.SetHP(c.hp);
        for (const auto& state : fighter.AbilitySet) {
            if (state) {
                state->SetAbilityMeter(c.charged ? float(state->MaxFillAmount) : 0.0f, false);
            }
        }
        EXPECT_EQ(fighter.GetCharacterState(), c.state) << c.hp << c.charged;
    }
    EXPECT_EQ(fighter.GetPortraitTexturePath(S::Dead, false, false), "UI/Wrestlers/Portrait_Character_Dead");
    fighter.SetHP(-5);
    EXPECT_EQ(fighter.HP(), 0) << "negative health is stored as 0";
    // Count is no real stat and reads as 0, whereas the Loot gem, which has no stat of its own
    // either, reads as 1 below. Callers cannot expect one common fallback.
    EXPECT_EQ(fighter.GetStat(CharacterStat::Count), 0);
    EXPECT_EQ(PlayerState::GetCharacterStatForGemType(GemType::Yellow), CharacterStat::RES);
    EXPECT_EQ(PlayerState::GetGemTypeForCharacterStat(CharacterStat::HP), GemType::None);
    EXPECT_EQ(fighter.GetStatForGemType(GemType::Loot), 1);
    // The fighter is at 0 here. Resurrecting refills it to the maximum set above and moves the
    // match's starting health to the same value.
    fighter.Resurrect();
    EXPECT_EQ(fighter.HP(), 100);
    EXPECT_EQ(fighter.MatchStartHP(), 100);
}

// Ordinals count the distinct priorities upwards from 1, and equal priorities share one. For 5, 5,
// 3 the 3 ranks 1 and both fives rank 2. A negative priority takes up no rank and reads as 1, so
// in -1, 3, 7 the 3 is still 1 and the 7 is 2.
TEST_F(ModelMatch, PriorityOrdinalsRankDistinctPriorities) {
    struct Case {
        std::vector<int> priorities;
        std::vector<int> ordinals;
    };
    for (const Case& c :
         {Case{{5, 5, 3}, {2, 2, 1}}, Case{{-1, 3, 7}, {1, 1, 2}}, Case{{-1, -2, 0}, {1, 1, 1}}}) {
        auto hero = Make("Hero");
        for (std::size_t i = 0; i < c.priorities.size(); ++i) {
            // Priorities go onto the character's items before Init, because Init is where the
            // fighter's ordinals are worked out.
            hero->AbilitySet[i]->AbilityPriority = c.priorities[i];
        }
        PlayerState fighter;
        fighter.Init(OrvCore::PlayerType::User(), hero);
        for (std::size_t i = 0; i < c.ordinals.size(); ++i) {
            EXPECT_EQ(fighter.AbilitySet[i]->AbilityPriorityOrdinal, c.ordinals[i])
                << c.priorities[0] << "," << c.priorities[1] << "," << c.priorities[2] << " slot " << i;
        }
    }
    // Four moves: 5, 5, 3 and -1 give 2, 2, 1 and 1.
    auto twin = Make("Twin");
    // Appended behind the slots Twin already has, some of which may be empty. That is why the
    // loops below skip null entries and count moves with n instead of using the slot index.
    twin->AbilitySet.push_back(std::make_shared<AbilityItem>("Slam", false));
    twin->AbilitySet.push_back(std::make_shared<AbilityItem>("Chop", false));
    const int priorities[] = {5, 5, 3, -1};
    PlayerState fighter;
    std::size_t n = 0;
    for (auto& item : twin->AbilitySet) {
        if (item) {
            item->AbilityPriority = priorities[n++];
        }
    }
    // Two moves of Twin's own plus the two added. This also confirms that the loop above used up
    // exactly the four priorities in the array.
    ASSERT_EQ(n, 4u);
    fighter.Init(OrvCore::PlayerType::User(), twin);
    std::vector<int> ordinals;
    for (const auto& state : fighter.AbilitySet) {
        if (state) {
            ordinals.push_back(state->AbilityPriorityOrdinal);
        }
    }
    EXPECT_EQ(ordinals, (std::vector<int>{2, 2, 1, 1}));
    // In PVP the tray's priorities replace the first three slots', on the user's side too.
    holder->StateData.SetMatchMode(MatchMode::PVP);
    PlayerState pvp;
    pvp.Init(OrvCore::PlayerType::User(), Make("Hero"));
    EXPECT_EQ(pvp.AbilitySet[0]->Item->AbilityPriority, 100);
    // These priorities come from Init and not from the character's row. They rise with the slot,
    // so the third slot's 300 gets the highest ordinal, 3.
    EXPECT_EQ(pvp.AbilitySet[2]->Item->AbilityPriority, 300);
    EXPECT_EQ(pvp.AbilitySet[2]->AbilityPriorityOrdinal, 3);
    holder->StateData.SetMatchMode(MatchMode::PVE);
}

TEST_F(ModelMatch, TiedAbilitiesAreDrawnFromTheMatchStream) {
    // Slam and Chop deal the same damage: the computer's priority ties and the stream decides.
    const auto picks = [this](int seed) {
        Testing::ModelMatch match(seed);
        PlayerState& twin = match.AddFighter(0, Make("Twin"));
        match.AddFighter(1, Make("Brute"));
        std::string chosen;
        for (int i = 0; i < 24; ++i) {
            Charge(twin);
            // Only asks for the slot and never plays the move, so both candidates remain available
            // and each round is a new decision of the same tie. The 24 answers form a string of
            // slot digits that can be compared as a whole.
            chosen += std::to_string(twin.GetUseableAbilitySlot(true));
        }
        return chosen;
    };
    const std::string a = picks(5);
    EXPECT_EQ(a, picks(5));
    // Both slots must turn up in the 24 picks; a tie that went to the first move every time would
    // repeat for one seed just as well and pass the check above.
    EXPECT_NE(a.find('0'), std::string::npos);
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a, picks(6));
    PlayerState idle;
    idle.Init(OrvCore::PlayerType::User(), Make("Twin"));
    EXPECT_EQ(idle.GetUseableAbilitySlot(true), -1) << "empty meters: nothing to use";
}

TEST_F(ModelMatch, AFinisherLeadsOnlyWhenItWouldEndTheTarget) {
    Testing::ModelMatch match(1);
    PlayerState& brute = match.AddFighter(0, Make("Brute"));
    PlayerState& hero = match.AddFighter(1, Make("Hero"));
    Charge(brute);
    ASSERT_TRUE(brute.AbilitySet[1]->IsFinisher());
    // Brute's slots are Chop, the finisher Pin with 60 damage, and Ward.
    EXPECT_EQ(brute.GetFinisherAbility(true), brute.AbilitySet[1].get());
    EXPECT_TRUE(brute.IsFinisherReady());
    // The target survives 60 damage and Chop is usable: the finisher's priority is 0.
    EXPECT_EQ(brute.GetUseableAbilitySlot(true), 0);
    // Priority is worked out while a slot is being picked, so it is meaningful just after
    // GetUseableAbilitySlot and has to be read after that call.
    EXPECT_EQ(brute.AbilitySet[1]->Priority, 0);
    // Exactly the finisher's damage: a hit that brings the target to 0 counts as ending it. The
    // priority then becomes 30000000 plus the damage, 30000060, which lifts it above the other
    // usable moves.
    hero.SetHP(60);
    EXPECT_EQ(brute.GetUseableAbilitySlot(true), 1);
    EXPECT_EQ(brute.AbilitySet[1]->Priority, 30000000 + 60);
    // Without another usable move the finisher competes on its damage.
    hero.SetHP(500);
    brute.AbilitySet[0]->SetAbilityMeter(0, false);
    // With Chop and Ward empty, Pin is the sole candidate. It does not end the target, so it gets
    // no lead and its priority is the bare damage, 60.
    brute.AbilitySet[2]->SetAbilityMeter(0, false);
    EXPECT_EQ(brute.GetUseableAbilitySlot(true), 1);
    EXPECT_EQ(brute.AbilitySet[1]->Priority, 60);
}

TEST_F(ModelMatch, MetersAndCooldownsGateUse) {
    Testing::ModelMatch match(1);
    PlayerState& hero = match.AddFighter(0, Make("Hero"));
    match.AddFighter(1, Make("Brute"));
    AbilityState& gash = *hero.AbilitySet[1];
    EXPECT_EQ(gash.MaxFillAmount, 5);
    // Gash costs 5, so 4 is one short. The second 4 would make 8, but the meter stops at its
    // maximum of 5.
    gash.FillAbilityMeter(4, false);
    EXPECT_FALSE(hero.CanUseAbility(&gash));
    gash.FillAbilityMeter(4, false);
    EXPECT_FLOAT_EQ(gash.CostFilled, 5);
    EXPECT_TRUE(hero.CanUseAbility(&gash));
    // Using the move empties the meter and starts the cooldown of 1 from its row. The steps below
    // refill the meter first and only then run the cooldown down, to show that each of the two
    // blocks the move by itself.
    gash.Use();
    EXPECT_FLOAT_EQ(gash.CostFilled, 0);
    EXPECT_FLOAT_EQ(gash.CurrentCooldown, 1);
    gash.FillAbilityMeter(5, false);
    EXPECT_FALSE(hero.CanUseAbility(&gash)) << "cooling down";
    EXPECT_TRUE(gash.DecrementCooldown());
    EXPECT_TRUE(hero.CanUseAbility(&gash));
    // Blocked abilities and skipped turns stop every move.
    hero.AddRecurringEffect(nullptr, 1, nullptr, {}, RecurringEffectInfo::Types::AbilityBlock, false, false,
                            false);
    // Gash was usable a moment ago, so the block effect is what stops it here.
    EXPECT_FALSE(hero.HasUseableAbility());
    // Removes the block first; otherwise it would also explain the missing moves in the
    // skipped-turn check and that check would prove nothing.
    hero.ClearStatusEffects(false, 1);
    hero.AddRecurringEffect(nullptr, 1, nullptr, {}, RecurringEffectInfo::Types::SkipNumberOfTurns, false,
                            false, false);
    EXPECT_TRUE(hero.ShouldSkipTurn());
    EXPECT_FALSE(hero.HasUseableAbility());
    // A fighter that skips its turn is left out of the attackers, and as the only one on its side
    // it leaves the list empty.
    EXPECT_TRUE(IBattleGameExtensions::GetActiveAttackers(match, 0, nullptr).empty());
}

TEST_F(ModelMatch, DefensiveMovesAreNeverUsable) {
    Testing::ModelMatch match(1);
    PlayerState& sentinel = match.AddFighter(0, Make("Sentinel"));
    match.AddFighter(1, Make("Brute"));
    // With full meters and no cooldowns, Guard's "b7" flag is the remaining reason for it to be
    // refused. Guard runs the same script as Ward, TS_Shield, so it is the move's flag that
    // decides and not the effect.
    Charge(sentinel);
    EXPECT_TRUE(sentinel.HasDefensiveAbility());
    EXPECT_FALSE(sentinel.IsAbilityEligible(sentinel.AbilitySet[0].get()));
    EXPECT_FALSE(sentinel.CanUseAbility(sentinel.AbilitySet[0].get()));
    const std::vector<AbilityState*> usable = sentinel.GetUseableAbilitySlots();
    EXPECT_EQ(std::count(usable.begin(), usable.end(), sentinel.AbilitySet[0].get()), 0);
    // Spite and Boast remain, which shows that one defensive move does not hold back the rest of
    // the set.
    EXPECT_EQ(usable.size(), 2u);
}

TEST_F(ModelMatch, EffectNumbersFromBadRowsAreReportedAndNotApplied) {
    Testing::ModelMatch match(2);
    PlayerState& sentinel = match.AddFighter(0, Make("Sentinel"));
    PlayerState& brute = match.AddFighter(1, Make("Brute"));
    // Capturing starts before the turns because the bad numbers are reported when a move is
    // played, not when its row is loaded.
    Engine::LogCapture log;
    // Slot 1 is Spite with the bleed of duration -2, and slot 2 is Boast with the taunt of chance
    // 150. They are played in separate rounds so that each gets its turn.
    for (int slot : {1, 2}) {
        Charge(sentinel);
        for (int other : {1, 2}) {
            if (other != slot) {
                // Charge has just cleared all cooldowns, so the move not under test is shut off
                // again in every round.
                sentinel.AbilitySet[std::size_t(other)]->CurrentCooldown = 99;
            }
        }
        match.PlayTurn();
        // The brute's turn, after which the sentinel is to act again for the next slot.
        match.PlayTurn();
    }
    EXPECT_TRUE(log.Contains(
        "DATA ERROR: db_AbilityTriggerScript.json row 'TS_BadBleed' gives Bleed the negative duration -2"))
        << Joined(match.log);
    EXPECT_TRUE(log.Contains(
        "DATA ERROR: db_AbilityTriggerScript.json row 'TS_BadTaunt' gives Taunt the chance 150%"));
    // Both sides are checked, so a taunt applied to either the attacker or the target would be
    // noticed.
    EXPECT_FALSE(brute.HasTargetingEffect(TargetingEffectInfo::Types::Taunt));
    EXPECT_FALSE(sentinel.HasTargetingEffect(TargetingEffectInfo::Types::Taunt));
    for (const auto& effect : brute.GetStatusEffects()) {
        EXPECT_NE(effect->RowID(), "Bleed");
    }
}

TEST_F(ModelMatch, TargetsFollowTauntAndStealthAndTheAbilityKind) {
    Testing::ModelMatch match(4);
    PlayerState& hero = match.AddFighter(0, Make("Hero"));
    PlayerState& sneak = match.AddFighter(0, Make("Sneak"));
    PlayerState& brute = match.AddFighter(1, Make("Brute"));
    // Without any effects the target is the first fighter added to the other side. This is the
    // baseline for the two changes that follow.
    EXPECT_EQ(match.GetCurrentTarget(&brute), &hero);
    sneak.AddTargetingEffect(TargetingEffectInfo::Types::Taunt, 1, 0);
    EXPECT_EQ(match.GetCurrentTarget(&brute), &sneak) << "a taunt draws the attack";
    // The taunt must be gone before stealth is tried, or Sneak would still be the target because
    // of the taunt and the next check would pass for the wrong reason.
    sneak.ClearStatusEffects(true, 5);
    hero.AddTargetingEffect(TargetingEffectInfo::Types::Stealth, 1, 0);
    EXPECT_EQ(match.GetCurrentTarget(&brute), &sneak) << "the stealthed fighter is passed over";
    AbilityState& slam = *hero.AbilitySet[0];
    EXPECT_EQ(IBattleGameExtensions::GetCurrentTargets(match, slam, true),
              (std::vector<PlayerState*>{&brute}));
    // With false the move is aimed at its owner's own side, and the result is the owner itself.
    EXPECT_EQ(IBattleGameExtensions::GetCurrentTargets(match, slam, false),
              (std::vector<PlayerState*>{&hero}));
    // A given ability narrows the attackers to its owner; null asks for everyone on the side who
    // can act. The hero is still stealthed here, so stealth hides a fighter from attacks without
    // costing it its turn.
    EXPECT_EQ(IBattleGameExtensions::GetActiveAttackers(match, 0, &slam), (std::vector<PlayerState*>{&hero}));
    EXPECT_EQ(IBattleGameExtensions::GetActiveAttackers(match, 0, nullptr),
              (std::vector<PlayerState*>{&hero, &sneak}));
    EXPECT_TRUE(IBattleGameExtensions::GetActiveAttackers(match, 1, nullptr).empty())
        << "the opponent's fighters take no active turn";
    // A state without a fighter that aims at its own side finds nobody, and says so.
    auto loose = AbilityState::Create(nullptr, std::make_shared<AbilityItem>("Slam", false), false);
    Engine::LogCapture log;
    EXPECT_TRUE(IBattleGameExtensions::GetCurrentTargets(match, *loose, false).empty());
    EXPECT_TRUE(log.Contains("AbilityState targets its owner, but owner is null: Slam"));
    // Cleared so that the next check cannot be satisfied by a line left over from the previous
    // one.
    log.Clear();
    EXPECT_TRUE(IBattleGameExtensions::GetActiveAttackers(match, 0, loose.get()).empty());
    EXPECT_TRUE(log.Contains("could not determine attacker for this ability"));
}

TEST_F(ModelMatch, ConsumablesInBattleLookAtTheMeters) {
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "C_Fill", "CurrencyCategory": "Consumable"}])");
    TableRows::Reload(ConsumableTriggerScriptDataManager::Instance(), R"([
      {"ID": "T_FillBlue", "a0": "FillAbility", "b2": "Blue", "b3": "Blue"},
      {"ID": "T_DrainRed", "a0": "DepleteAbility", "b2": "Red", "b3": "Red"},
      {"ID": "T_Colour", "a0": "DestroyNumColorGems", "b2": "Red", "b3": "Red"}])");
    TableRows::Reload(ConsumableAbilityDataManager::Instance(), R"([{"ID": "Ab_FillBlue", "b4": "T_FillBlue"},
      {"ID": "Ab_DrainRed", "b4": "T_DrainRed"}, {"ID": "Ab_Colour", "b4": "T_Colour"}])");
    // Placed between the reloads because the missing ability of 'Broken' is reported while the
    // consumables are being loaded, after the scripts and abilities they depend on.
    Engine::LogCapture log;
    TableRows::Reload(ConsumableDataManager::Instance(), R"([
      {"ID": "Fill", "CurrencyID": "C_Fill", "AbilityID": "Ab_FillBlue"},
      {"ID": "Drain", "AbilityID": "Ab_DrainRed"}, {"ID": "Colour", "AbilityID": "Ab_Colour"},
      {"ID": "Broken", "AbilityID": "Ab_Missing"}])");
    EXPECT_TRUE(log.Contains(
        "DATA ERROR: db_Consumables.json row 'Broken' names the consumable ability 'Ab_Missing'"));
    // A consumable whose ability cannot be found gives null instead of a state without an ability,
    // so callers have to check the result.
    EXPECT_EQ(ConsumableAbilityState::Create(ConsumableDataManager::Instance().GetData("Broken"), 1, 0),
              nullptr);

    Testing::ModelMatch match(1);
    PlayerState& hero = match.AddFighter(0, Make("Hero"));
    PlayerState& brute = match.AddFighter(1, Make("Brute"));
    using Reason = ConsumableData::UsefulReason;
    const ConsumableData& fill = *ConsumableDataManager::Instance().GetData("Fill");
    // Starts at the enum's end value, so a reason read after a refusal must have been written by
    // the call.
    Reason reason = Reason::MAX_USEFUL_REASONS;
    EXPECT_TRUE(fill.IsUsefulInBattle(reason));
    // Gash is the hero's blue move and 5 is its full cost, so there is nothing left to fill.
    hero.AbilitySet[1]->SetAbilityMeter(5, false);
    EXPECT_FALSE(fill.IsUsefulInBattle(reason));
    EXPECT_EQ(reason, Reason::NOT_USEFUL_ABILITY_ALREADY_FULL);
    // A second fighter with no blue move makes it useless for that reason.
    hero.AbilitySet[1]->SetAbilityMeter(0, false);
    match.AddFighter(0, Make("Brute"));
    // The hero's blue meter is empty again and could be filled, yet the second fighter, whose
    // moves are black and yellow, is enough to make the consumable useless.
    EXPECT_FALSE(fill.IsUsefulInBattle(reason));
    EXPECT_EQ(reason, Reason::NOT_USEFUL_NO_ABILITIES_OF_TYPE_EQUIPPED);

    const ConsumableData& drain = *ConsumableDataManager::Instance().GetData("Drain");
    EXPECT_FALSE(drain.IsUsefulInBattle(reason)) << "the opponent has no red move";
    EXPECT_EQ(reason, Reason::NOT_USEFUL_NO_ABILITIES_OF_TYPE_EQUIPPED);
    (void)brute;
    const ConsumableData& colour = *ConsumableDataManager::Instance().GetData("Colour");
    EXPECT_FALSE(colour.IsUsefulInBattle(reason)) << "no board, no gems";
    EXPECT_EQ(reason, Reason::NOT_USEFUL_NO_GEMS_OF_TYPE_ON_BOARD);
    ConsumableData::BoardHasGemColour() = [](GemType gem) { return gem == GemType::Red; };
    EXPECT_TRUE(colour.IsUsefulInBattle(reason));
    // The answer is a shared function outside the fixture's care, so it is set back to finding no
    // gems; otherwise later tests would see red ones on a board that does not exist.
    ConsumableData::BoardHasGemColour() = [](GemType) { return false; };

    auto state = ConsumableAbilityState::Create(&fill, 3, 2);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->quantity, 3);
    EXPECT_EQ(state->Index, 2);
    EXPECT_EQ(state->consumableId(), std::optional<std::string>("Fill"));
    EXPECT_EQ(state->OwnerPlayer(), nullptr);
    EXPECT_TRUE(state->CanBeUsed()) << "a consumable is usable whatever its meter";
    EXPECT_EQ(ConsumableData::GetUsefulReasonLocString(Reason::USEFUL),
              ConsumableData::GetUsefulReasonLocString(Reason::MAX_USEFUL_REASONS));
}

// An equipped part's passive ability joins its side at the level the part gives it, as the
// part's own item; a stock part brings none.
TEST_F(ModelMatch, APartsPassiveAbilityJoinsItsSideAtThePartsLevel) {
    // These two tables are not among those SetUp reloads, which is why the test unloads them
    // itself at the end. Both parts name the same effect, Nitro, so a difference between them
    // cannot come from the effect.
    TableRows::Reload(WeaponEffectDataManager::Instance(),
                      R"([{"ID": "Nitro", "a0": "ModelStrike", "v0": 0, "e5": "2", "e6": "2"}])");
    TableRows::Reload(WeaponDataManager::Instance(), R"([
        {"ID": "Can", "a5": "Red", "fam1": "Exhaust", "a7": "10", "c0": "Nitro"},
        {"ID": "Rim", "a5": "Red", "fam1": "Wheels", "a7": "10", "c0": "Nitro"}])");
    auto hero = Make("Hero");
    hero->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    hero->WeaponSet[1] = std::make_shared<WeaponItem>("Can", 4.0f, 0, false);
    // The last argument marks the stock part. Had it contributed, the set would grow by two and an
    // ability of level 9 would appear.
    hero->WeaponSet[2] = std::make_shared<WeaponItem>("Rim", 9.0f, 0, true);
    PlayerState fighter;
    fighter.Init(OrvCore::PlayerType::User(), hero);
    ASSERT_EQ(fighter.PassiveAbilitySet.size(), hero->PassiveAbilitySet.size() + 1);
    const AbilityState& nitro = *fighter.PassiveAbilitySet.back();
    ASSERT_TRUE(nitro.Item);
    EXPECT_EQ(nitro.Item->AbilityID, "Nitro");
    EXPECT_TRUE(nitro.Item->isPassive);
    EXPECT_EQ(nitro.Item->AbilityLevel(), 4);
    EXPECT_EQ(nitro.Item->MaxLevel(), 10);
    // The same shared object, not a copy: a change to the part's item is visible to the fighter as
    // well.
    EXPECT_EQ(nitro.Item, hero->WeaponSet[1]->EffectItems[0].Ability);
    EXPECT_FALSE(nitro.Item->HasAbilityLevelBonusCallback());
    WeaponDataManager::Instance().Unload();
    WeaponEffectDataManager::Instance().Unload();
}

TEST_F(ModelMatch, TurnsLocksAndLevelBonuses) {
    PlayerState user;
    user.Init(OrvCore::PlayerType::User(), Make("Hero"));
    PlayerState opponent;
    opponent.Init(OrvCore::PlayerType::Opponent(), Make("Hero"));
    EXPECT_TRUE(user.CanTakeActiveTurn());
    EXPECT_FALSE(opponent.CanTakeActiveTurn());
    // Passives only: no active turn on either side.
    auto passiveOnly = Make("Hero");
    // Three empty slots and a single passive, so the character has abilities but none that it
    // could play on a turn.
    passiveOnly->AbilitySet.assign(3, nullptr);
    passiveOnly->PassiveAbilitySet = {std::make_shared<AbilityItem>("Slam", true)};
    PlayerState idle;
    idle.Init(OrvCore::PlayerType::User(), passiveOnly);
    EXPECT_FALSE(idle.CanTakeActiveTurn());

    user.SetTargetCharacter(&opponent, true);
    // Asks for a lock too, but the lock already held wins. The call with false below does replace
    // the target and releases the lock with it.
    user.SetTargetCharacter(&idle, true);
    EXPECT_EQ(user.targetCharacter(), &opponent) << "a locked target stays";
    user.SetTargetCharacter(&idle, false);
    EXPECT_EQ(user.targetCharacter(), &idle);
    EXPECT_FALSE(user.isTargetLocked());

    struct Case {
        int ai, lookahead;
    };
    // A negative level n looks ahead -n - 1 steps: -1 gives 0, -3 gives 2 and -4 gives 3. A level
    // of 2 is not negative and gives 0.
    for (const Case& c : {Case{-1, 0}, Case{-3, 2}, Case{-4, 3}, Case{2, 0}}) {
        auto hero = Make("Hero");
        hero->AILevel = c.ai;
        PlayerState fighter;
        fighter.Init(OrvCore::PlayerType::Opponent(), hero);
        EXPECT_EQ(fighter.GetAILookaheadLevel(), c.lookahead) << c.ai;
    }

    user.IncreaseAbilityLevel(GemType::Red, 2);
    user.IncreaseAbilityLevel(1, 1);
    EXPECT_EQ(user.GetAbilityLevelBonus(GemType::Red), 0) << "outside the battle scene";
    // Colours are combined as bit flags here, and a mixed gem type has to be answered just like a
    // single one.
    EXPECT_EQ(user.GetAbilityLevelBonus(GemType(int(GemType::Red) | int(GemType::Blue))), 0);
    user.TurnCount = 4;
    user.totalDamageDealt = 10;
    // 10 damage over 4 turns is 2.5. After Reset there are no turns, and the average must come out
    // as 0 and not as a division by zero.
    EXPECT_FLOAT_EQ(user.CalcAverageDamagePerTurn(), 2.5f);
    user.Reset();
    EXPECT_EQ(user.TurnCount, 0);
    EXPECT_FLOAT_EQ(user.CalcAverageDamagePerTurn(), 0.0f);
}

} // namespace

namespace {

// A character's ability items outlive the match: a second match's player must not reach the first
// match's player through them, nor anything after the match ends.
TEST_F(ModelMatch, AbilityItemsLetGoOfTheirPlayerWhenItGoes) {
    auto hero = Make("Hero");
    ASSERT_FALSE(hero->AbilitySet.empty());
    ASSERT_TRUE(hero->AbilitySet[0]);
    {
        // Held in an inner scope so that the player is destroyed while the character lives on. Its
        // Init put a level bonus callback on the character's items, and its destruction must take
        // that callback off again, or the item would call into a dead player.
        auto first = std::make_unique<PlayerState>();
        first->Init(OrvCore::PlayerType::User(), hero);
        EXPECT_TRUE(hero->AbilitySet[0]->HasAbilityLevelBonusCallback());
    }
    EXPECT_FALSE(hero->AbilitySet[0]->HasAbilityLevelBonusCallback()) << "the first match's player is gone";
    // Read while no player is attached, as the level to compare with once the second player has
    // added its callback.
    const int level = hero->AbilitySet[0]->AbilityLevel();
    PlayerState second;
    second.Init(OrvCore::PlayerType::User(), hero);
    EXPECT_TRUE(hero->AbilitySet[0]->HasAbilityLevelBonusCallback());
    EXPECT_EQ(hero->AbilitySet[0]->AbilityLevel(), level) << "no bonus outside the battle scene";
}

// A driver that sets up the next fighter for a character before the old one goes (a side's slot
// replaced by a new state) keeps the new fighter's level bonus on the shared items.
TEST_F(ModelMatch, ANewFighterKeepsItsLevelBonusWhenTheOldOneForTheSameCharacterGoesAfterIt) {
    auto hero = Make("Hero");
    ASSERT_FALSE(hero->AbilitySet.empty());
    ASSERT_TRUE(hero->AbilitySet[0]);
    auto slot = std::make_unique<PlayerState>();
    slot->Init(OrvCore::PlayerType::User(), hero);
    auto next = std::make_unique<PlayerState>();
    // Both fighters now exist for one character, and this later Init puts its callback on the
    // items in place of the first one's.
    next->Init(OrvCore::PlayerType::User(), hero);
    // The move assignment destroys the old fighter after the new one is set up. The old one may
    // therefore clear a callback only if it is still its own; clearing without looking would strip
    // the new fighter's bonus.
    slot = std::move(next);
    EXPECT_TRUE(hero->AbilitySet[0]->HasAbilityLevelBonusCallback()) << "the newer fighter's bonus stays";
    slot.reset();
    EXPECT_FALSE(hero->AbilitySet[0]->HasAbilityLevelBonusCallback()) << "and goes with it";
}

} // namespace
