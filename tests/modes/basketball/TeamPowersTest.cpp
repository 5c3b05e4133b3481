// The team powers act on the players of the match's first team, whichever side uses them: the
// meters of its abilities of a colour, or a gem damage boost for its players.
#include <gtest/gtest.h>

#include <any>
#include <map>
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
#include "collapse/CollapseFeatureHooks.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "core/data/TableInstance.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "teams/court/SportsCharacterData.h"
#include "teams/court/SportsCharacterItem.h"

namespace {

using OrvCore::PlayerType;

// Sets up a two-team match in which the tests trigger team powers by name and read back who was
// affected. Both teams have two players built from one table row, and each player's abilities are
// replaced by the same pair: red-and-blue in slot 0, green in slot 1. With the sides identical, a
// difference between them after a trigger comes from the power's choice of targets. The tests put
// the amount, colour and user into ParameterValues, then check ability meters or damage boost
// percentages. The abilities are built on raw pointers to the fixture's own ability data.
class TeamPowers : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        // The types to instantiate must be chosen before LoadCharacters and CharacterItem::Create
        // run, as both build their objects from that choice. These settings outlive the fixture
        // object, so TearDown has to undo them.
        CharacterDataManager::Instance().SetTypeToInstantiate<SportsCharacterData>();
        CharacterItem::SetTypeToInstantiate<SportsCharacterItem>();
        LoadCharacters(R"([{"ID": "Baller", "e8": "G", "ovr_mn": 60, "ovr_mx": 80}])");
        // The tests create their scripts by name from the registry, so the power scripts have to
        // be registered first.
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
                // Whatever abilities the team's construction gave the player are dropped, so slot
                // numbers mean the same for each player and counts such as two red abilities per
                // team hold.
                player->AbilitySet.clear();
                for (AbilityData* data : {&redAndBlue, &green}) {
                    auto ability = AbilityState::Create(player.get(), std::make_shared<AbilityItem>(data, false, false), false);
                    // The maximum of 40 leaves room for the fill of 7 used below, so the meter can
                    // show the exact amount added.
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
    // Returns a borrowed pointer; the player's AbilitySet keeps ownership. Nothing is
    // range-checked: side, player and slot must each be 0 or 1.
    AbilityState* Ability(int side, int player, int slot) const {
        return game->Teams[std::size_t(side)]->Players[std::size_t(player)]->AbilitySet[std::size_t(slot)].get();
    }

    AbilityData redAndBlue;
    AbilityData green;
    BattleGameVRN* game = nullptr;
};

// Whichever side uses it, the fill goes to the first team's abilities of the colour.
TEST_F(TeamPowers, FillByColourFillsTheFirstTeamsAbilitiesThatShareTheColour) {
    for (int side = 0; side < 2; ++side) {
        for (const auto& team : game->Teams) {
            for (const auto& player : team->Players) {
                for (const auto& ability : player->AbilitySet) {
                    // Both passes share one match, so the meters are emptied first. Otherwise the
                    // 7 added in the first pass would still be there when the second pass expects
                    // exactly 7.
                    ability->CostFilled = 0;
                }
            }
        }
        auto script = AbilityTriggerScriptRegistry::Create("FillAbilityByColor");
        // The cast only borrows the object, so script must stay alive for as long as power is
        // used.
        auto* power = dynamic_cast<GXPowerScript*>(script.get());
        ASSERT_NE(power, nullptr);
        AbilityTriggerScript::ParameterValues values;
        values.vals[0] = 7;
        values.minVals[1] = std::string("Red");
        // The user is its side's green ability, which doesn't match the colour asked for. On the
        // first pass it belongs to the first team and must still end at 0, so being the user earns
        // no fill.
        values.abilityState = Ability(side, 0, 1);
        EXPECT_EQ(power->GetTargets(values).size(), 2u) << "one source per red ability of the first team";
        power->TriggerWithCallback(values);
        for (int player = 0; player < 2; ++player) {
            EXPECT_FLOAT_EQ(Ability(0, player, 0)->CostFilled, 7.0f)
                << "used by side " << side << ": red among other colours matches";
            EXPECT_FLOAT_EQ(Ability(0, player, 1)->CostFilled, 0.0f) << "green is left";
            EXPECT_FLOAT_EQ(Ability(1, player, 0)->CostFilled, 0.0f)
                << "used by side " << side << ": the second team is not helped";
        }
    }
}

// The opponent's use still boosts the first team and aims at the first team's abilities.
TEST_F(TeamPowers, GemDamageBoostsTheFirstTeamsPlayersAndLogsAtErrorLevel) {
    auto script = AbilityTriggerScriptRegistry::Create("GemDamageByColor");
    auto* power = dynamic_cast<GXPowerScript*>(script.get());
    ASSERT_NE(power, nullptr);
    AbilityTriggerScript::ParameterValues values;
    values.vals[0] = 25;
    values.vals[1] = 2;
    values.minVals[2] = std::string("Blue");
    values.maxVals[2] = std::string("All");
    // The user is on the second team, so a power that helped its own user's side would fail both
    // the target check and the percentages below.
    values.abilityState = Ability(1, 0, 0);
    Engine::LogCapture log;
    // Each ability gets a source object of its own, so the targets show whose abilities they are.
    CollapseFeatureHooks::EnsureInstalled();
    const auto realSource = CollapseFeatureHooks::abilitySource;
    std::map<const AbilityState*, Engine::GameObject*> objects;
    std::vector<Engine::GameObject*> firstTeams;
    for (int side = 0; side < 2; ++side) {
        for (int player = 0; player < 2; ++player) {
            for (int slot = 0; slot < 2; ++slot) {
                Engine::GameObject* object = Engine::GameObject::Create("Source");
                objects[Ability(side, player, slot)] = object;
                if (side == 0) {
                    // Collected player by player and slot 0 before slot 1. The vector comparison
                    // below is order-sensitive, so GetTargets has to walk the abilities in this
                    // same order.
                    firstTeams.push_back(object);
                }
            }
        }
    }
    CollapseFeatureHooks::abilitySource = [&objects](const AbilityState* ability) {
        // at() throws for an ability outside the eight registered above, so an unexpected target
        // can't pass unnoticed.
        return objects.at(ability);
    };
    std::vector<Engine::GameObject*> sources;
    for (const std::any& target : power->GetTargets(values)) {
        sources.push_back(std::any_cast<Engine::GameObject*>(target));
    }
    CollapseFeatureHooks::abilitySource = realSource;
    EXPECT_EQ(sources, firstTeams) << "every ability of the first team, in order, whatever its colour";
    power->TriggerWithCallback(values);
    EXPECT_TRUE(log.Contains("GemDamageByColor  _GetTargets"));
    EXPECT_TRUE(log.Contains("GemDamageByColor  TriggerWithTargets"));
    EXPECT_TRUE(log.Contains("GemDamageByColor  color=Blue phase=All"));
    for (int player = 0; player < 2; ++player) {
        EXPECT_EQ(game->Teams[0]->Players[std::size_t(player)]->CalculateDamageBoostPercent(
                      ::GemType::Blue, DamageBoostInfo::DamageType::Gem),
                  25);
        EXPECT_EQ(game->Teams[1]->Players[std::size_t(player)]->CalculateDamageBoostPercent(
                      ::GemType::Blue, DamageBoostInfo::DamageType::Gem),
                  0);
    }
    // A phase that names nothing is an error out of the script.
    values.maxVals[2] = std::string("Sometimes");
    // Only the phase differs from the values that just worked, so the exception comes from that
    // text.
    EXPECT_THROW(power->Trigger(values), std::invalid_argument);
}

TEST_F(TeamPowers, GemDamageKeepsTheBoardsColourSoWhiteAndRainbowBoostsCount) {
    // Both boosts land on the same players and stay active together. White goes first, which is
    // why the first status effect is expected to be the white one.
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
        // White gets 25 + 10 = 35, while Red gets only Rainbow's 10. None counts both boosts for
        // 35, and the power kind matches neither, giving 0.
        EXPECT_EQ(player->CalculateDamageBoostPercent(c.asked, DamageBoostInfo::DamageType::Gem), c.sum)
            << Engine::EnumToString(c.asked);
    }
    // A white gem's value is raised by the user's focused player's boosts.
    EXPECT_EQ(game->GetGemDamageAdjustmentPercentage(GXProto::GemType::White, true), 35);
    // Blue is passed as the other gem enum, ::GemType. The white boost doesn't apply to it, which
    // leaves Rainbow's 10.
    EXPECT_EQ(game->GetGemDamageAdjustmentPercentage(::GemType::Blue, true), 10);
}

} // namespace
