// The team powers act on the players of the side that uses them: the meters of its abilities of a
// colour, or a gem damage boost for its players.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/effects/StatusEffectInfo.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/TableInstance.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "teams/court/SportsCharacterItem.h"
#include "teams/court/SportsCharacterData.h"
#include "modes/basketball/match/BattleGameVRN.h"

namespace {

using OrvCore::PlayerType;

class TeamPowers : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        CharacterDataManager::Instance().SetTypeToInstantiate<SportsCharacterData>();
        CharacterItem::SetTypeToInstantiate<SportsCharacterItem>();
        LoadCharacters(R"([{"ID": "Baller", "e8": "G", "ovr_mn": 60, "ovr_mx": 80}])");
        GXPowerScripts::RegisterAll();
        const auto redRow = Engine::Json::Parse(R"({"ID": "RB", "b1": "Red,Blue"})");
        const auto greenRow = Engine::Json::Parse(R"({"ID": "G", "b1": "Green"})");
        redAndBlue.Populate(&redRow.as_object());
        green.Populate(&greenRow.as_object());
        game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
        for (int side = 0; side < 2; ++side) {
            std::vector<std::shared_ptr<CharacterItem>> list;
            for (int i = 0; i < 2; ++i) {
                auto character = CharacterItem::Create();
                character->Populate(std::string("Baller"), 1);
                list.push_back(character);
            }
            game->Teams[std::size_t(side)] = std::make_unique<BattleGameVRN::TeamInfo>(
                "T", nullptr, PlayerType::FromIndex(side), list, nullptr, nullptr);
            for (const auto& player : game->Teams[std::size_t(side)]->Players) {
                player->AbilitySet.clear();
                for (AbilityData* data : {&redAndBlue, &green}) {
                    auto ability = AbilityState::Create(player.get(), std::make_shared<AbilityItem>(data, false, false), false);
                    ability->MaxFillAmount = 40;
                    player->AbilitySet.push_back(std::move(ability));
                }
            }
        }
    }
    void TearDown() override {
        CharacterItem::ResetTypeToInstantiate();
        CharacterDataManager::Instance().SetTypeToInstantiate<CharacterData>();
        CharacterTables::TearDown();
    }
    AbilityState* Ability(int side, int player, int slot) const {
        return game->Teams[std::size_t(side)]->Players[std::size_t(player)]->AbilitySet[std::size_t(slot)].get();
    }

    AbilityData redAndBlue;
    AbilityData green;
    BattleGameVRN* game = nullptr;
};

TEST_F(TeamPowers, FillByColourFillsTheUsingSidesAbilitiesThatShareTheColour) {
    for (int side = 0; side < 2; ++side) {
        auto script = AbilityTriggerScriptRegistry::Create("FillAbilityByColor");
        auto* power = dynamic_cast<GXPowerScript*>(script.get());
        ASSERT_NE(power, nullptr);
        AbilityTriggerScript::ParameterValues values;
        values.vals[0] = 7;
        values.minVals[1] = std::string("Red");
        values.abilityState = Ability(side, 0, 1);
        EXPECT_EQ(power->GetTargets(values).size(), 2u) << "one source per red ability of the side";
        power->TriggerWithCallback(values);
        for (int player = 0; player < 2; ++player) {
            EXPECT_FLOAT_EQ(Ability(side, player, 0)->CostFilled, 7.0f) << "red among other colours still matches";
            EXPECT_FLOAT_EQ(Ability(side, player, 1)->CostFilled, 0.0f) << "green is left";
            EXPECT_FLOAT_EQ(Ability(1 - side, player, 0)->CostFilled, side == 0 ? 0.0f : 7.0f)
                << "the other side's team is not helped";
        }
    }
}

TEST_F(TeamPowers, GemDamageBoostsTheUsingSidesPlayersAndLogsAtErrorLevel) {
    auto script = AbilityTriggerScriptRegistry::Create("GemDamageByColor");
    auto* power = dynamic_cast<GXPowerScript*>(script.get());
    ASSERT_NE(power, nullptr);
    AbilityTriggerScript::ParameterValues values;
    values.vals[0] = 25;
    values.vals[1] = 2;
    values.minVals[2] = std::string("Blue");
    values.maxVals[2] = std::string("All");
    values.abilityState = Ability(1, 0, 0);
    Engine::LogCapture log;
    EXPECT_EQ(power->GetTargets(values).size(), 4u) << "every ability of the side";
    power->TriggerWithCallback(values);
    EXPECT_TRUE(log.Contains("GemDamageByColor  _GetTargets"));
    EXPECT_TRUE(log.Contains("GemDamageByColor  TriggerWithTargets"));
    EXPECT_TRUE(log.Contains("GemDamageByColor  color=Blue phase=All"));
    for (int player = 0; player < 2; ++player) {
        EXPECT_EQ(game->Teams[1]->Players[std::size_t(player)]->CalculateDamageBoostPercent(::GemType::Blue,
                                                                                           DamageBoostInfo::DamageType::Gem),
                  25);
        EXPECT_EQ(game->Teams[0]->Players[std::size_t(player)]->CalculateDamageBoostPercent(::GemType::Blue,
                                                                                           DamageBoostInfo::DamageType::Gem),
                  0);
    }
    // A phase that names nothing is an error out of the script.
    values.maxVals[2] = std::string("Sometimes");
    EXPECT_THROW(power->Trigger(values), std::invalid_argument);
}

TEST_F(TeamPowers, GemDamageKeepsTheBoardsColourSoWhiteAndRainbowBoostsCount) {
    for (const char* colour : {"White", "Rainbow"}) {
        auto script = AbilityTriggerScriptRegistry::Create("GemDamageByColor");
        auto* power = dynamic_cast<GXPowerScript*>(script.get());
        ASSERT_NE(power, nullptr);
        AbilityTriggerScript::ParameterValues values;
        values.vals[0] = std::string(colour) == "White" ? 25 : 10;
        values.vals[1] = 2;
        values.minVals[2] = std::string(colour);
        values.maxVals[2] = std::string("All");
        values.abilityState = Ability(0, 0, 0);
        power->TriggerWithCallback(values);
    }
    PlayerState* player = game->Teams[0]->Players[0].get();
    const auto* white = dynamic_cast<const DamageBoostInfo*>(player->GetStatusEffects().front().get());
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->gxcolor(), GXProto::GemType::White);
    struct Case {
        GXProto::GemType asked;
        int sum;
    };
    // White 25 and Rainbow 10: the board's Rainbow holds every colour and White, no power kind.
    for (const Case& c : {Case{GXProto::GemType::White, 35}, Case{GXProto::GemType::Red, 10},
                          Case{GXProto::GemType::None, 35}, Case{GXProto::GemType::Power_ClearVertical, 0}}) {
        EXPECT_EQ(player->CalculateDamageBoostPercent(c.asked, DamageBoostInfo::DamageType::Gem), c.sum)
            << Engine::EnumToString(c.asked);
    }
    // A white gem's value is raised by the user's focused player's boosts.
    EXPECT_EQ(game->GetGemDamageAdjustmentPercentage(GXProto::GemType::White, true), 35);
    EXPECT_EQ(game->GetGemDamageAdjustmentPercentage(::GemType::Blue, true), 10);
}

} // namespace
