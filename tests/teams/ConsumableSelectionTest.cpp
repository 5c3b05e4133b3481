// The consumables taken into a match: the rows' links, which consumables help, and the saved
// selection filled before a match and cleaned before the start request sends it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/ConsumableTriggerScriptDataManager.h"
#include "characters/CharacterItem.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPlayerData.h"
#include "teams/prematch/ConsumableSelectionManager.h"
#include "support/PlayerRanks.h"

namespace {

using Reason = ConsumableData::UsefulReason;
using Selection = std::vector<std::optional<std::string>>;

// Holds small linked tables and a one-on-one line-up for the selection tests. A consumable row
// names a currency, whose stock decides whether it is owned, and an ability, whose trigger script
// decides whether it helps the teams. Tests vary the stock with Own, the red move's level with
// SetTeams and the unlock through the player's rank, then look at the saved selection.
class Consumables : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::Reload(CurrencyDataManager::Instance(), R"([
          {"CurrencyID": "C_A", "CurrencyCategory": "Consumable"},
          {"CurrencyID": "C_B", "CurrencyCategory": "Consumable"},
          {"CurrencyID": "C_C", "CurrencyCategory": "Consumable"},
          {"CurrencyID": "C_D", "CurrencyCategory": "Consumable"}])");
        // "Fill" helps a team with a red move, "Up" a red move below its maximum level; "Boost"
        // always helps. A colour's number ("2" for Red) names no colour: that fill helps nobody.
        EconomyTest::Reload(ConsumableTriggerScriptDataManager::Instance(), R"([
          {"ID": "T_Fill", "a0": "FillAbility", "b2": "Red", "b3": "Red"},
          {"ID": "T_FillBlue", "a0": "FillAbility", "b2": "Blue", "b3": "Blue"},
          {"ID": "T_FillNumber", "a0": "FillAbility", "b2": "2", "b3": "2"},
          {"ID": "T_Up", "a0": "LevelUpAbility", "b2": "Red", "b3": "Red"},
          {"ID": "T_Boost", "a0": "Boost"}])");
        EconomyTest::Reload(ConsumableAbilityDataManager::Instance(), R"([
          {"ID": "Ab_Fill", "b4": "T_Fill"}, {"ID": "Ab_FillBlue", "b4": "T_FillBlue"},
          {"ID": "Ab_Up", "b4": "T_Up"}, {"ID": "Ab_Boost", "b4": "T_Boost"},
          {"ID": "Ab_FillNumber", "b4": "T_FillNumber"}])");
        // A to D each have a currency of their own. NoCurrency names one that the currency table
        // lacks, and Number names none at all, so neither can be owned through a currency.
        EconomyTest::Reload(ConsumableDataManager::Instance(), R"([
          {"ID": "A", "CurrencyID": "C_A", "AbilityID": "Ab_Fill"},
          {"ID": "B", "CurrencyID": "C_B", "AbilityID": "Ab_FillBlue"},
          {"ID": "C", "CurrencyID": "C_C", "AbilityID": "Ab_Boost"},
          {"ID": "D", "CurrencyID": "C_D", "AbilityID": "Ab_Up"},
          {"ID": "NoCurrency", "CurrencyID": "Missing", "AbilityID": "Ab_Boost"},
          {"ID": "Number", "AbilityID": "Ab_FillNumber"}])");
        EconomyTest::Reload(AbilityDataManager::Instance(),
                            R"([{"ID": "Move_Red", "b0": "10", "b1": "Red"}])");
        // Consumables unlock at rank 2, the rank set just below; a test that needs them locked
        // drops the player to rank 1.
        EconomyTest::Reload(PlayerRankRewardsDataManager::Instance(),
                            R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Consumables"}])");
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        PlayerRanks::Set(Player(), 2);
        SetTeams(1);
    }

    QFPlayerData& Player() { return *holder->SaveData.PlayerData; }
    // A reference into the saved player data, so tests assign the selection directly and see what
    // the manager changed. A slot can be nullopt, an empty text or an id.
    Selection& Chosen() { return Player().SelectedConsumableIDs; }
    // Sets the stock instead of adding to it: Own("C_B", 0) after Own("C_B", 9) leaves none.
    void Own(const char* currency, int amount) {
        Res().SetCurrencyToInventoryLocal(currency, amount, nullptr);
    }

    // A player racer with one red move at that level against one opponent.
    void SetTeams(int redMoveLevel) {
        // Both line-ups are replaced on each call, so a test can change the level as often as it
        // likes. The opponent carries no move set up here, but must be present for the player's
        // racer to count.
        auto racer = CharacterItem::Create();
        auto move = std::make_shared<AbilityItem>("Move_Red", false);
        move->SetAbilityLevel(redMoveLevel);
        racer->AbilitySet[0] = move;
        holder->StateData.PlayerCharacters = {racer};
        holder->StateData.OpponentCharacters = {CharacterItem::Create()};
    }
};

// Links resolve to table rows, and a link to an absent row gives null instead of an error. The
// lookup by currency needs the currency's own row too: "Missing" finds nothing although NoCurrency
// names it.
TEST_F(Consumables, RowsLinkTheirCurrencyAndAbilityAndAreFoundByCurrency) {
    const ConsumableData* a = ConsumableDataManager::Instance().GetData("A");
    ASSERT_NE(a->ConsumableCurrency(), nullptr);
    EXPECT_EQ(a->ConsumableCurrency()->ID(), "C_A");
    ASSERT_NE(a->ConsumableAbility(), nullptr);
    EXPECT_EQ(a->ConsumableAbility()->ID(), "Ab_Fill");
    EXPECT_EQ(ConsumableDataManager::Instance().GetData("NoCurrency")->ConsumableCurrency(), nullptr);
    EXPECT_EQ(ConsumableDataManager::Instance().GetFromCurrencyId("C_D"),
              ConsumableDataManager::Instance().GetData("D"));
    EXPECT_EQ(ConsumableDataManager::Instance().GetFromCurrencyId("Missing"), nullptr);
}

// The red move makes A useful and leaves B, which wants blue, without a target. D depends on the
// level as well: at 1 the move can still rise, at 10 it cannot, and the reason tells that apart
// from having no such move.
TEST_F(Consumables, UsefulnessFollowsWhatTheTeamsCarry) {
    const struct {
        const char* id;
        int redMoveLevel;
        bool useful;
        Reason reason;
    } cases[] = {
        {"A", 1, true, Reason::USEFUL},
        {"B", 1, false, Reason::NOT_USEFUL_NO_ABILITIES_OF_TYPE_EQUIPPED},
        {"C", 1, true, Reason::USEFUL},
        {"D", 1, true, Reason::USEFUL},
        {"D", 10, false, Reason::NOT_USEFUL_ABILITY_AT_MAX_LEVEL},
        {"Number", 1, false, Reason::NOT_USEFUL_NO_ABILITIES_OF_TYPE_EQUIPPED},
    };
    for (const auto& c : cases) {
        SetTeams(c.redMoveLevel);
        Reason reason = Reason::USEFUL;
        const ConsumableData* row = ConsumableDataManager::Instance().GetData(c.id);
        EXPECT_EQ(row->IsUseful(holder->StateData, reason), c.useful) << c.id << c.redMoveLevel;
        EXPECT_EQ(reason, c.reason) << c.id << c.redMoveLevel;
        // The overload without arguments must agree with the one given the teams, so SetTeams has
        // to change the state that both read.
        EXPECT_EQ(row->IsUseful(), c.useful) << c.id;
    }
    // Without an opponent no player racer takes part, so nothing of a colour is equipped.
    holder->StateData.OpponentCharacters = {};
    EXPECT_FALSE(ConsumableDataManager::Instance().GetData("A")->IsUseful());
}

// Usefulness outranks stock: A (5) and C (2) come before B, although B has 9, because no blue move
// is equipped. Stock only orders consumables that are equally useful, and D is left out because
// none is held.
TEST_F(Consumables, AutoEquipPutsUsefulOnesFirstThenTheLargerStock) {
    Own("C_A", 5);
    Own("C_B", 9);
    Own("C_C", 2);
    ConsumableSelectionManager::AutoEquipConsumables();
    EXPECT_EQ(Chosen(), (Selection{"A", "C", "B"}));
    EXPECT_TRUE(ConsumableSelectionManager::HasAnyUselessSelections());

    // Kept entries stay in their slots and are not offered twice; what is not owned is not offered.
    Chosen() = {"C"};
    Own("C_B", 0);
    ConsumableSelectionManager::AutoEquipConsumables();
    EXPECT_EQ(Chosen(), (Selection{"C", "A"}));
    EXPECT_FALSE(ConsumableSelectionManager::HasAnyUselessSelections());
}

// A full selection is left alone, even with B in it, which helps nobody. The lock is stronger: at
// rank 1 the same call clears all three entries.
TEST_F(Consumables, AutoEquipLeavesAFullSelectionAndEmptiesALockedOne) {
    Chosen() = {"B", "A", "C"};
    ConsumableSelectionManager::AutoEquipConsumables();
    EXPECT_EQ(Chosen(), (Selection{"B", "A", "C"})) << "not owned, but only the cleaning removes it";
    PlayerRanks::Set(Player(), 1);
    ConsumableSelectionManager::AutoEquipConsumables();
    EXPECT_TRUE(Chosen().empty());
}

TEST_F(Consumables, CleaningKeepsOwnedRowsInOrderAndAtMostThree) {
    Own("C_A", 1);
    Own("C_C", 1);
    Own("C_D", 4);
    Own("C_B", 0); // held once, no longer
    // Dropped entries leave no gap; the rest close up in their old order. In the third case B has
    // no stock and NoCurrency no currency, so D, C and A remain, and the second D is dropped. In
    // the first, X has no row and the empty text names none.
    const struct {
        Selection before;
        Selection after;
    } cases[] = {
        {{"X", "", "C"}, {"C"}},
        {{std::nullopt, "A", "B", "C"}, {"A", "C"}},
        {{"D", "C", "B", "NoCurrency", "A", "D"}, {"D", "C", "A"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        Chosen() = c.before;
        ConsumableSelectionManager::CleanSelectedConsumables();
        EXPECT_EQ(Chosen(), c.after);
    }
}

// An empty slot, one past the end and a negative index all read as empty text, so callers need no
// range check. Filling only appends: two entries grow to three with an empty text, and the nullopt
// in slot 0 stays as it is.
TEST_F(Consumables, SlotsReadAsTextAndFillToThree) {
    Chosen() = {std::nullopt, "A"};
    EXPECT_EQ(ConsumableSelectionManager::GetSelectedId(0), "");
    EXPECT_EQ(ConsumableSelectionManager::GetSelectedId(1), "A");
    EXPECT_EQ(ConsumableSelectionManager::GetSelectedId(2), "");
    EXPECT_EQ(ConsumableSelectionManager::GetSelectedId(-1), "");
    ConsumableSelectionManager::FillSelectionsToMax();
    EXPECT_EQ(Chosen(), (Selection{std::nullopt, "A", ""}));
}

} // namespace
