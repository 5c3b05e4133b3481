// The gem's modifier half: what each kind puts into its parameters and counter, which side a
// modifier acts on for the multiplier and the Reinforced rule, the damage and healing a gem is
// worth with and without the explanation, the charge rule, and save and restore.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "ClassicKit.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "characters/CharacterTablesFixture.h"
#include "crew/BoostDuelFixture.h"
#include "core/data/OrvLocalization.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/PlayerState.h"
#include "classic/board/driver/GemMatch.h"

namespace {

using ClassicTest::ClassicBoard;

// The side to move, and nothing more, of a battle.
class SideOnlyBattle : public IBattleGame {
public:
    int side = 0;
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::FromIndex(side); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int) const override { return 0; }
    bool TeamExists(int) const override { return true; }
    std::vector<PlayerState*> GetTeamPlayers(int) const override { return {}; }
    PlayerState* GetTeammate(int, int) const override { return nullptr; }
    int GetTeammateIndex(const PlayerState*) const override { return -1; }
    std::vector<PlayerState*> GetActivePlayers(int) const override { return active; }
    std::vector<PlayerState*> active;
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }
};

class ClassicGemModifiers : public ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        TableRows::Reload(GemModifierDataManager::Instance(), R"([
          {"GemModifierID": "Multiplier", "AffectedPlayer": "Owner", "ValidGemIDs": "Gem_Red,Gem_Blue",
           "GemDisplayName": "Double", "Description_AffectsSelf": "Counts <Counter> times",
           "Description_AffectsOpponent": "Counts once for you"},
          {"GemModifierID": "Submission", "AffectedPlayer": "Opponent", "ValidGemIDs": "Gem_Red"},
          {"GemModifierID": "Countdown", "AffectedPlayer": "Owner", "ValidGemIDs": "Gem_Red"},
          {"GemModifierID": "Reinforced", "AffectedPlayer": "Owner", "ValidGemIDs": "Gem_Red"},
          {"GemModifierID": "Heal", "AffectedPlayer": "Owner", "ValidGemIDs": "Gem_Red"},
          {"GemModifierID": "HealthSteal", "AffectedPlayer": "Owner", "ValidGemIDs": "Gem_Red"},
          {"GemModifierID": "Silenced", "AffectedPlayer": "Both", "ValidGemIDs": "Gem_Red"},
          {"GemModifierID": "RandomColor", "AffectedPlayer": "Both",
           "ValidGemIDs": "Gem_Black,Gem_Red,Gem_Blue,Gem_Green,Gem_Yellow,Gem_Purple,Gem_Loot,Gem_Rainbow"}])");
        Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>()->Register(&battle);
        board = BoardFromPicture("RBG/GRB/BGR");
        red = board->GetGridCell(0, 0)->block.Get();
    }
    SideOnlyBattle battle;
    PZGameBoard* board = nullptr;
    PZGameBlock* red = nullptr;
};

TEST_F(ClassicGemModifiers, EachKindFillsItsParametersAndCounter) {
    struct Case {
        GemModifier modifier;
        std::any param1;
        int counter;
        std::any expectedParam1;
        std::any expectedParam2;
    };
    const Case cases[] = {
        {GemModifier::Multiplier, {}, 2, 2, 2},
        {GemModifier::Multiplier, 3, 3, 3, 3},
        {GemModifier::Submission, 0, 1, 0, false},
        {GemModifier::Submission, 4, 4, 4, true},
        {GemModifier::Countdown, std::string("Trap_1"), 1, std::string("Trap_1"), {}},
        {GemModifier::Countdown, 5, 5, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::EnumToString(c.modifier));
        EXPECT_TRUE(red->SetGemModifier(c.modifier, c.param1, {}, nullptr, 0, true, true));
        EXPECT_EQ(red->gemModifier(), c.modifier);
        EXPECT_EQ(red->Counter(), c.counter);
        EXPECT_EQ(GemModifierData::ConvertToString(red->gemModifierParam1, false),
                  GemModifierData::ConvertToString(c.expectedParam1, false));
        EXPECT_EQ(GemModifierData::ConvertToString(red->gemModifierParam2, false),
                  GemModifierData::ConvertToString(c.expectedParam2, false));
        EXPECT_EQ(red->gemModifierParam2.has_value(), c.expectedParam2.has_value());
    }
    // Leaving a multiplier puts its counter back to 1; a gem that cannot carry a kind is left alone.
    red->SetGemModifier(GemModifier::Multiplier, 3, {}, nullptr, 0, false, true);
    red->SetGemModifier(GemModifier::None, {}, {}, nullptr, -1, false, true);
    EXPECT_EQ(red->Counter(), 1);
    EXPECT_EQ(red->ownerPlayerIndex(), 0) << "a negative owner keeps the owner";
    PZGameBlock* green = board->GetGridCell(2, 0)->block.Get();
    EXPECT_FALSE(green->SetGemModifier(GemModifier::Multiplier, 3, {}, nullptr, 1, true, true));
    EXPECT_EQ(green->gemModifier(), GemModifier::None);
}

TEST_F(ClassicGemModifiers, AModifierActsOnTheSidesItsRowNames) {
    red->SetGemModifier(GemModifier::Multiplier, 3, {}, nullptr, 1, false, true);
    battle.side = 0;
    EXPECT_EQ(red->GetMultiplier(), 1) << "an owner's multiplier on the other side's turn";
    battle.side = 1;
    EXPECT_EQ(red->GetMultiplier(), 3);
    red->SetGemModifier(GemModifier::Reinforced, {}, {}, nullptr, 1, false, true);
    EXPECT_FALSE(red->WillBeDestroyed(1));
    EXPECT_TRUE(red->WillBeDestroyed(0));
    // A Reinforced gem hit on its owner's turn loses the modifier and stays, and the callback runs.
    int called = 0;
    red->DestroyBlock(nullptr, -1, [&](PZGameBlock*) { ++called; }, PZGameBlock::DestroyType::ColorMatch, false);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(red->gemModifier(), GemModifier::None);
    EXPECT_EQ(board->GetGridCell(0, 0)->block.Get(), red);
    EXPECT_EQ(red->GetGemModifierForOwner(0), GemModifier::None);
}

TEST_F(ClassicGemModifiers, DamageCountsEachColourOfTheMatchAndHealingGemsDealNone) {
    auto player = PlayerState::Create(0);
    player->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Red), 5);
    player->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Blue), 7);
    PZGameBlock* rainbow = board->GetGridCell(1, 0)->block.Get();
    rainbow->gemType = GemType::Rainbow;
    GemMatch match(true);
    match.Add(board->GetGridCell(0, 0)); // red
    match.Add(board->GetGridCell(1, 0)); // rainbow
    match.Add(board->GetGridCell(1, 2)); // green: the match holds Red, Rainbow, Green
    EXPECT_EQ(PZGameBlock::CalculateDamage(player.get(), match, 0, nullptr, nullptr), 5);
    // The rainbow counts once for each type of the match: red 5, rainbow and green 0.
    EXPECT_EQ(PZGameBlock::CalculateDamage(player.get(), match, 1, nullptr, nullptr), 5);
    CalculatedNumberComposite explained("GemGroup_ColorMatch");
    EXPECT_EQ(PZGameBlock::CalculateDamage(player.get(), match, 1, nullptr, &explained), -2147483647 - 1);
    EXPECT_EQ(explained.EntryCount(), 3) << "one GemTotal a type counted";
    EXPECT_FLOAT_EQ(explained.Value(), 5.0f);
    // The record's damage sums its gems, the first matchCount of them when a count is given.
    EXPECT_EQ(match.CalculateDamage(player.get(), -1), 10);
    EXPECT_EQ(match.CalculateDamage(player.get(), 1), 5);
    EXPECT_EQ(match.CalculateDamage(player.get(), 0), 0);
    EXPECT_EQ(GemMatch(true).CalculateDamage(player.get(), -1), 0);

    red->SetGemModifier(GemModifier::Heal, 4, 4, nullptr, 0, false, true);
    EXPECT_FALSE(red->CanDealDamage());
    EXPECT_TRUE(red->CanHeal());
    GemMatch healing(true);
    healing.Add(board->GetGridCell(0, 0));
    EXPECT_EQ(PZGameBlock::CalculateDamage(player.get(), healing, 0, nullptr, nullptr), 0);
    EXPECT_EQ(PZGameBlock::CalculateHealing(player.get(), healing, 0, nullptr, nullptr), 4)
        << "without its ability a healing gem heals its first parameter";
    red->SetGemModifier(GemModifier::HealthSteal, 2, 2, nullptr, 0, false, true);
    GemMatch steal(true);
    steal.Add(board->GetGridCell(0, 0));
    EXPECT_EQ(PZGameBlock::CalculateDamage(player.get(), steal, 0, nullptr, nullptr), 5);
    EXPECT_EQ(PZGameBlock::CalculateHealing(player.get(), steal, 0, nullptr, nullptr), 2);
    EXPECT_EQ(rainbow->GetDamageString(player.get()), "???");
    EXPECT_FALSE(PZGameBlock::CanChargeAbility(GemModifier::Silenced));
    EXPECT_TRUE(PZGameBlock::CanChargeAbility(GemModifier::None));
}

// Only a RandomColor gem that is no Rainbow takes another colour, and keeps its modifier.
// A gem asked for its own worth in a match counts with its own type, modifier and multiplier, as
// the match record's entry for it does.
TEST_F(ClassicGemModifiers, AGemInAMatchCountsItsOwnDamageAndHealing) {
    auto player = PlayerState::Create(0);
    player->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Red), 5);
    player->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Green), 3);
    PZGameBlock* rainbow = board->GetGridCell(1, 0)->block.Get();
    rainbow->gemType = GemType::Rainbow;
    ASSERT_TRUE(red->SetGemModifier(GemModifier::Multiplier, 2, std::any(), nullptr, 0, false, true));
    GemMatch match(true);
    match.Add(board->GetGridCell(0, 0)); // red, doubled for its owner
    match.Add(board->GetGridCell(1, 0)); // rainbow
    match.Add(board->GetGridCell(0, 1)); // green
    EXPECT_EQ(red->CalculateDamage(player.get(), match, nullptr), 10);
    EXPECT_EQ(red->CalculateDamage(player.get(), match, nullptr), PZGameBlock::CalculateDamage(player.get(), match, 0, nullptr, nullptr));
    EXPECT_EQ(rainbow->CalculateDamage(player.get(), match, nullptr), 8) << "once for each colour of the match";
    CalculatedNumberComposite explained("GemGroup_ColorMatch");
    EXPECT_EQ(rainbow->CalculateDamage(player.get(), match, &explained), -2147483647 - 1);
    EXPECT_FLOAT_EQ(explained.Value(), 8.0f);
    EXPECT_EQ(red->CalculateHealing(player.get(), match, nullptr), 0) << "a multiplier does not heal";
    ASSERT_TRUE(red->SetGemModifier(GemModifier::HealthSteal, 2, 2, nullptr, 0, false, true));
    EXPECT_EQ(red->CalculateHealing(player.get(), match, nullptr), 4) << "once for red, once for the rainbow";
    GemMatch again(true); // the record keeps what its gems were when added
    again.Add(board->GetGridCell(0, 0));
    again.Add(board->GetGridCell(1, 0));
    EXPECT_EQ(red->CalculateHealing(player.get(), again, nullptr),
              PZGameBlock::CalculateHealing(player.get(), again, 0, nullptr, nullptr));
    EXPECT_EQ(red->CalculateDamage(player.get(), match, nullptr), 5);
}

TEST_F(ClassicGemModifiers, ARandomColourGemTakesAnotherColourAndARainbowNever) {
    EXPECT_FALSE(red->ChangeToRandomGemType()) << "a plain gem";
    EXPECT_EQ(red->gemType, GemType::Red);
    ASSERT_TRUE(red->SetGemModifier(GemModifier::RandomColor, {}, {}, nullptr, -1, true, true));
    for (int i = 0; i < 20; ++i) {
        const GemType before = red->gemType;
        ASSERT_TRUE(red->ChangeToRandomGemType());
        EXPECT_NE(red->gemType, before);
        EXPECT_NE(red->gemType, GemType::Rainbow) << "the rainbow row weighs nothing";
        EXPECT_EQ(red->gemModifier(), GemModifier::RandomColor);
    }
    red->ChangeGemType(GemType::Rainbow);
    EXPECT_FALSE(red->ChangeToRandomGemType());
    EXPECT_EQ(red->gemType, GemType::Rainbow);
}

// An inspected gem tells the damage each fighter of the looking side deals with it and their sum,
// its name, and its modifier's description as it works for that side.
TEST_F(ClassicGemModifiers, AnInspectedGemTellsItsDamageAndItsModifierForTheSideLooking) {
    auto first = PlayerState::Create(0);
    first->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Red), 5);
    auto second = PlayerState::Create(0);
    second->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Red), 7);
    battle.active = {first.get(), second.get()};
    const std::string head = "<size=+6>" + OrvCore::OrvLocalization::Get("!!DAMAGE_FOR_GEM_DESC");
    std::string mod = "stale";
    EXPECT_EQ(red->GetDisplayName(mod), "red");
    EXPECT_EQ(mod, "");
    EXPECT_EQ(red->GetDescription(0, ""), head + " <b>12</b></size><i>\n(5+7)</i>");

    red->SetGemModifier(GemModifier::Multiplier, 3, {}, nullptr, 0, true, true);
    EXPECT_EQ(red->GetDisplayName(mod), "red");
    EXPECT_EQ(mod, "Double");
    const std::string own = red->GetDescription(0, mod);
    EXPECT_EQ(own, head + " <b>36</b></size><i>\n(15+21)</i>\n\nCounts 3 times");
    EXPECT_EQ(own.find("Double"), std::string::npos) << "the modifier's name is not part of the text";
    EXPECT_NE(red->GetDescription(1, "").find("\n\nCounts once for you"), std::string::npos);

    PZGameBlock* rainbow = board->GetGridCell(1, 0)->block.Get();
    rainbow->gemType = GemType::Rainbow;
    EXPECT_EQ(rainbow->GetDescription(0, ""), head + "<b>???</b></size>") << "no number: no list";
    battle.active.clear();
}

TEST_F(ClassicGemModifiers, ARestoreBringsBackWhatTheSaveKept) {
    red->SetGemModifier(GemModifier::Multiplier, 3, {}, nullptr, 1, true, true);
    const PZGameBlock::SavedBlockInfo saved = red->SaveBlock();
    red->gemType = GemType::Blue;
    red->SetGemModifier(GemModifier::None, {}, {}, nullptr, 0, true, true);
    red->RestoreBlock(saved);
    EXPECT_EQ(red->gemType, GemType::Red);
    EXPECT_EQ(red->gemModifier(), GemModifier::Multiplier);
    EXPECT_EQ(red->Counter(), 3);
    EXPECT_EQ(red->ownerPlayerIndex(), 1);
    EXPECT_NE(red->GetGemModifierData(), nullptr);
    EXPECT_FALSE(red->SetGemOwner(1));
    EXPECT_TRUE(red->SetGemOwner(0));
}

// A duel whose first fighter's gem-effect buffs strengthen its Submission gems by 3.
class ClassicGemBoosts : public CharacterTest::CharacterTables, protected CrewTest::BoostDuel {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(GemDataManager::Instance(), ClassicTest::kGemRows);
        TableRows::Reload(GemModifierDataManager::Instance(), R"([
          {"GemModifierID": "Submission", "AffectedPlayer": "Opponent", "ValidGemIDs": "Gem_Red"}])");
        StartDuel([] { return true; });
        auto buff = std::make_shared<BuffData>();
        buff->BuffID = "Stronger";
        buff->Effect = BuffData::BuffEffectType::GemEffectImprove;
        buff->Type = BuffData::BuffType::Buff;
        buff->ParamType = BuffData::BuffParamType::Absolute;
        buff->ModGemType = GemModifier::Submission;
        buff->Value = 3;
        BoostController::UpdateBuff(BoostController::Instance().buffs[0].GetOrAdd("G"), buff);
    }
    void TearDown() override {
        EndDuel();
        GemModifierDataManager::Instance().Unload();
        GemDataManager::Instance().Unload();
        CharacterTables::TearDown();
    }
};

TEST_F(ClassicGemBoosts, AModifierPutByAFightersAbilityGrowsWithItsGemEffectBuffs) {
    PZGameBlock* block = Engine::GameObject::Create("Gem")->AddComponent<PZGameBlock>();
    block->gemType = GemType::Red;
    std::unique_ptr<AbilityState> mineAbility = AbilityState::Create(&user, std::make_shared<AbilityItem>("Move_1", false), false);
    std::unique_ptr<AbilityState> theirAbility =
        AbilityState::Create(&opponent, std::make_shared<AbilityItem>("Move_1", false), false);
    ASSERT_TRUE(block->SetGemModifier(GemModifier::Submission, 4, {}, mineAbility.get(), 0, false, true));
    EXPECT_EQ(block->Counter(), 7) << "4 and the owner's 3";
    ASSERT_TRUE(block->SetGemModifier(GemModifier::Submission, 0, {}, mineAbility.get(), 0, false, true));
    EXPECT_EQ(block->Counter(), 1) << "an idle submission is not boosted";
    ASSERT_TRUE(block->SetGemModifier(GemModifier::Submission, 4, {}, theirAbility.get(), 1, false, true));
    EXPECT_EQ(block->Counter(), 4) << "the other fighter has no such buff";
    ASSERT_TRUE(block->SetGemModifier(GemModifier::Submission, 4, {}, nullptr, 0, false, true));
    EXPECT_EQ(block->Counter(), 4) << "without an ability nobody's buffs count";
}

} // namespace
