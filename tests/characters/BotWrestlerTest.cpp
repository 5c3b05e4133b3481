// Bots tuned to a target power, maxed-out previews and alternate moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/TableRows.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/testing/World.h"
#include "core/data/MiscParams.h"
#include "gear/gearslots/CharacterGearDataManager.h"

namespace {

class Bots : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(TriggerScriptDataManager::Instance(), "[]");
        TableRows::Reload(PassiveTriggerScriptDataManager::Instance(), "[]");
        TableRows::Reload(PassiveAbilityDataManager::Instance(),
                          R"([{"ID": "P_Grit", "b0": "3", "c4": "5", "c5": "5"}])");
        // Moves of power 10 at level 1 to 40 at level 3; "Flat" has no span at all.
        TableRows::Reload(AbilityDataManager::Instance(), R"([
          {"ID": "M_A", "b0": "3", "c4": "10", "c5": "40"}, {"ID": "M_B", "b0": "3", "c4": "10", "c5": "40"},
          {"ID": "M_Alt", "b0": "3", "c4": "10", "c5": "40"}, {"ID": "Flat", "b0": "3", "c4": "10", "c5": "10"}])");
        // Level power 100 at level 1 to 1100 at level 10; "Still" has no span.
        TableRows::Reload(CharacterDataManager::Instance(), R"([
          {"ID": "Bot", "a0": "1", "a7": "10", "e2": "100", "e3": "1100", "b15": "3",
           "c0": "M_A", "c1": "M_B", "d0": "1", "d1": "1", "cc0": "M_Alt"},
          {"ID": "Still", "a0": "1", "a7": "10", "e2": "100", "e3": "100", "b15": "3",
           "c0": "Flat", "c1": "Flat", "d0": "1", "d1": "1"},
          {"ID": "Geared", "a0": "1", "e8": "G", "a7": "10", "e2": "100", "e3": "1100", "b15": "3",
           "c0": "M_A", "c1": "M_B", "d0": "1", "d1": "1"}])");
    }
    static std::shared_ptr<CharacterItem> Make(const std::string& id) {
        auto character = CharacterItem::Create();
        character->Populate(id, 0);
        return character;
    }
    static std::vector<int> MoveLevels(const CharacterItem& c) {
        std::vector<int> levels;
        for (const auto& move : c.AbilitySet) {
            if (move) {
                levels.push_back(move->StoredAbilityLevel());
            }
        }
        return levels;
    }
    Engine::Testing::World world;
};

TEST_F(Bots, ATargetAboveTheMaximumMaxesEverything) {
    auto bot = Make("Bot");
    bot->SetBotWrestler(99999, 0.2f, 0.5f);
    EXPECT_TRUE(bot->IsBot);
    EXPECT_EQ(bot->Level, 10);
    EXPECT_EQ(MoveLevels(*bot), (std::vector<int>{3, 3}));
}

TEST_F(Bots, ATargetBetweenSharesItBetweenMovesAndLevel) {
    struct Case {
        int target;
        std::vector<int> moves;
        int level;
    };
    // Least power 120 (level 1, moves 10 + 10), greatest 1180. At 120 the move target is the least
    // and the first pass stops at the first raise; at 650 half the move span (50) is asked for and
    // the passes go on while the power is at most that.
    for (const Case& c : {Case{120, {2, 1}, 1}, Case{650, {3, 2}, 6}}) {
        auto bot = Make("Bot");
        bot->SetBotWrestler(c.target, 0.0f, 0.0f);
        EXPECT_EQ(MoveLevels(*bot), c.moves) << c.target;
        EXPECT_EQ(bot->Level, c.level) << c.target;
    }
}

TEST_F(Bots, ARowWithoutAnyPowerSpanIsTunedWithoutDividingByIt) {
    auto bot = Make("Still");
    bot->SetBotWrestler(500, 0.1f, 0.0f);
    // No span to share: the moves' target is their least power, which every level gives, so the
    // passes raise them all (and end).
    EXPECT_EQ(MoveLevels(*bot), (std::vector<int>{3, 3}));
    EXPECT_EQ(bot->Level, 10) << "the level rises to its maximum chasing the rest";
    auto low = Make("Still");
    low->SetBotWrestler(0, 0.0f, 0.0f);
    EXPECT_EQ(low->Level, 1);
}

TEST_F(Bots, MaxingOutAndAlternateMoves) {
    auto bot = Make("Bot");
    const int power = bot->MaxOutWrestler();
    EXPECT_EQ(bot->Level, 10);
    EXPECT_EQ(MoveLevels(*bot), (std::vector<int>{10, 10})) << "the highest move level, not the row's";
    EXPECT_EQ(power, bot->GetPower());

    auto alt = Make("Bot");
    alt->AbilitySet[0]->SetAbilityLevel(2);
    const auto alternates = alt->GetAlternateAbilities();
    ASSERT_EQ(alternates.size(), 1u);
    EXPECT_EQ(alternates[0]->AbilityID, "M_Alt");
    EXPECT_EQ(alternates[0]->StoredAbilityLevel(), 2) << "the level of the move it stands in for";
    EXPECT_TRUE(alt->UseAlternateAbilities());
    ASSERT_EQ(alt->AbilitySet.size(), 1u);
    EXPECT_EQ(alt->AbilitySet[0]->AbilityID, "M_Alt");
    EXPECT_EQ(alt->Loadout[0], "M_Alt");
    EXPECT_EQ(alt->Loadout[1], "");
    EXPECT_FALSE(Make("Still")->UseAlternateAbilities()) << "no alternates, nothing changes";
}

TEST_F(Bots, ARecordReadWithAlternateMovesAsked) {
    // An opponent's record as a match message carries it: with the flag its alternates stand in.
    Engine::Json::Object record;
    Make("Bot")->SaveToDict(record);
    for (const bool useAlt : {false, true}) {
        auto character = CharacterItem::Create();
        character->Populate(record, false, useAlt);
        EXPECT_TRUE(character->IsBot);
        std::vector<std::string> ids;
        for (const auto& move : character->AbilitySet) {
            if (move) {
                ids.push_back(move->AbilityID);
            }
        }
        const std::vector<std::string> expected =
            useAlt ? std::vector<std::string>{"M_Alt"} : std::vector<std::string>{"M_A", "M_B"};
        EXPECT_EQ(ids, expected) << "alternates asked: " << useAlt;
    }
}

TEST_F(Bots, InitMakesAFreshCharacterOfItsRow) {
    CharacterData* row = CharacterDataManager::Instance().GetData("Bot", true);
    ASSERT_TRUE(row);
    auto character = CharacterItem::Create();
    character->IsBot = true;
    character->Populate(*row, 2);
    EXPECT_TRUE(character->IsBot) << "populating from a row leaves the bot flag alone";
    EXPECT_EQ(character->AILevel, 2);
    character->SetLevel(5);
    character->StoreCurrentHPBase(1);
    character->HPInjuredTime = 77;
    character->GearLevel = 3;
    character->InFightCard = true;
    character->AbilitySet.clear();
    character->Init();
    EXPECT_EQ(character->Level, 5) << "a level already set is kept";
    EXPECT_EQ(character->CurrentHPBase(), character->GetBaseStat(0));
    EXPECT_EQ(character->HPInjuredTime, 0u);
    EXPECT_EQ(character->GearLevel, 1);
    EXPECT_FALSE(character->InFightCard);
    EXPECT_EQ(MoveLevels(*character).size(), 2u);
}

} // namespace

// The least talent: level 1, every active move at 1, and the gear back at tier 1 with nothing
// equipped, but only for a group that has gear rows.
TEST_F(Bots, TheLeastTalentResetsLevelMovesAndGearWhereTheGroupHasGear) {
    for (const bool geared : {true, false}) {
        SCOPED_TRACE(geared ? "gear rows" : "no gear rows");
        TableRows::Reload(
            CharacterGearDataManager::Instance(),
            geared ? R"([{"id": "G_1", "gid": "G", "t": 1}, {"id": "G_2", "gid": "G", "t": 2}])" : "[]");
        auto bot = Make("Geared");
        bot->SetLevel(7);
        bot->AbilitySet[0]->SetAbilityLevel(3);
        bot->GearLevel = 2;
        bot->GearSlotState = {true, false, true};
        bot->SetMinTalentOnWrestler();
        EXPECT_EQ(bot->Level, 1);
        EXPECT_EQ(MoveLevels(*bot), (std::vector<int>{1, 1}));
        EXPECT_EQ(bot->GearLevel, geared ? 1 : 2);
        EXPECT_EQ(bot->GearSlotState,
                  geared ? (std::vector<bool>{false, false, false}) : (std::vector<bool>{true, false, true}));
    }
    CharacterGearDataManager::Instance().Unload();
}

// The bot's gear share: with one tier of 10 power per slot and a gear target of 25, two slots are
// equipped (20 is within one slot of 25) and the third is not.
TEST_F(Bots, TheGearShareEquipsSlotsUntilWithinOneSlotOfItsTarget) {
    const int savedSlots = MiscParams::GantrekGearSlotCount();
    MiscParams::SetGantrekGearSlotCount(3);
    TableRows::Reload(CharacterGearDataManager::Instance(), R"([{"id": "G_1", "gid": "G", "t": 1, "ps": 10,
        "s": [{"c": "SoftCurrency:1"}, {"c": "SoftCurrency:1"}, {"c": "SoftCurrency:1"}]}])");
    auto bot = Make("Geared");
    bot->SetBotWrestler(1000, 0.025f, 0.0f);
    EXPECT_EQ(bot->GearLevel, 1);
    EXPECT_EQ(bot->GearSlotState, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(bot->GetGearPower(), 20);
    CharacterGearDataManager::Instance().Unload();
    MiscParams::SetGantrekGearSlotCount(savedSlots);
}

// The greatest talent: moves at their rows' maximum, the level asked (or the row's maximum), and a
// group with gear rows at its top tier (the row without base power) with every slot equipped. 40 on a row
// whose maximum is 60 stays 40.
TEST_F(Bots, TheGreatestTalentMaxesMovesLevelAndGearAtTheTopTier) {
    TableRows::Reload(CharacterDataManager::Instance(), R"([
      {"ID": "Geared", "a0": "1", "e8": "G", "a7": "60", "e2": "100", "e3": "1100", "b15": "3",
       "c0": "M_A", "c1": "M_B", "d0": "1", "d1": "1"}])");
    for (const bool geared : {true, false}) {
        SCOPED_TRACE(geared ? "gear rows" : "no gear rows");
        TableRows::Reload(
            CharacterGearDataManager::Instance(),
            geared
                ? R"([{"id": "G_1", "gid": "G", "t": 1, "pl": 10}, {"id": "G_2", "gid": "G", "t": 2, "pl": 20},
                                      {"id": "G_3", "gid": "G", "t": 3}])"
                : "[]");
        for (const int asked : {40, -1}) {
            auto bot = Make("Geared");
            bot->GearLevel = 1;
            bot->GearSlotState = {false, true, false};
            bot->SetMaxTalentOnCharacter(asked);
            EXPECT_EQ(bot->Level, asked == -1 ? 60 : 40);
            EXPECT_EQ(MoveLevels(*bot), (std::vector<int>{3, 3}));
            EXPECT_EQ(bot->GearLevel, geared ? 3 : 1);
            EXPECT_EQ(bot->GearSlotState, geared ? (std::vector<bool>{true, true, true})
                                                 : (std::vector<bool>{false, true, false}));
        }
    }
    CharacterGearDataManager::Instance().Unload();
}
