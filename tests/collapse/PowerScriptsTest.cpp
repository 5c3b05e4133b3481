// The level's powers: the power rows, the charge, the script base's target cache and random pick,
// parameter reading, the extra-hit table and the line orders of the damage sequence.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BoardKit.h"
#include "PlayKit.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/LevelMode.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "collapse/powers/PowerData.h"
#include "collapse/powers/PowerState.h"
#include "core/data/GemType.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace {

using GXProto::GemType;
using GXProto::PowerData;
using GXProto::PowerState;
using GXProto::PZGameGridCell;

// Populate gets a pointer into the parsed JSON, which is destroyed when this function returns. The
// tests read the row after that, so the row has to hold its own copies of what it read.
std::unique_ptr<PowerData> Row(const std::string& json) {
    const Engine::Json::Value value = Engine::Json::Parse(json);
    auto row = std::make_unique<PowerData>();
    row->Populate(&value.as_object());
    return row;
}

TEST(PowerScripts, PowerRowsReadEveryValueAsText) {
    const auto sweep = Row(R"({"PowerID": "P", "Name": "N", "Icon": "ico", "ChargeGemType": "red", "Cost": "7",
                             "PreChargeThreshold": 1.5, "Description": "D", "PowerScript": "DamageColorGems",
                             "Param1": 9, "Param2": "Blue"})");
    EXPECT_EQ(sweep->ID(), "P");
    EXPECT_EQ(sweep->Icon(), "UI/Powers/ico");
    EXPECT_EQ(sweep->ChargeGemType(), GemType::Red);
    // The number behind the name is pinned as well as the name, so renumbering the enum fails here
    // even if the text still maps to Red.
    EXPECT_EQ(int(sweep->ChargeGemType()), 2);
    EXPECT_EQ(sweep->Cost(), 7);
    EXPECT_EQ(sweep->PreChargeThreshold(), 2) << "half up";
    EXPECT_EQ(sweep->PowerScript(), "DamageColorGems");
    EXPECT_EQ(sweep->Description(), "D");
    EXPECT_EQ(sweep->Param1(), std::optional<std::string>("9"));
    EXPECT_EQ(sweep->Param2(), std::optional<std::string>("Blue"));
    EXPECT_EQ(sweep->Param3(), std::nullopt);
    // Scripts see the texts as minimums and the numbers as the level values.
    const TriggerScriptData* tsd = sweep->GetTriggerScriptData();
    // An ASSERT rather than an EXPECT, because the lines below dereference the pointer.
    ASSERT_NE(tsd, nullptr);
    EXPECT_EQ(tsd->TriggerScript(), "DamageColorGems");
    // any_cast throws for any other stored type, so this also proves that the JSON number 9 is
    // kept as a std::string and not as an int. The number form is what Min() gives on the next
    // line.
    EXPECT_EQ(std::any_cast<std::string>(tsd->TriggerVal1().MinVal()), "9");
    EXPECT_EQ(tsd->TriggerVal1().Min(), 9);
    // Param2 is "Blue", which does not read as a number, so its level value is 0 while its text
    // stays available. The row has no Param4, so that slot holds no value at all rather than an
    // empty text.
    EXPECT_EQ(tsd->TriggerVal2().Min(), 0);
    EXPECT_FALSE(tsd->TriggerVal4().MinVal().has_value());

    // A parameter's level value: the number its text reads as (half up), 0 for any other text.
    struct ParamCase {
        const char* text;
        int value;
    };
    // Surrounding spaces and a thousands comma are accepted, and halves round up: " 7.5 " gives 8
    // and ".5" gives 1. The whole text must be a number, so "4x" gives 0 and not 4, and "1e999",
    // too large for a double, gives 0 as well.
    const ParamCase params[] = {{"12", 12},  {" 7.5 ", 8}, {"-3", -3},     {"+4", 4},      {"1,200", 1200},
                                {".5", 1},   {"2e1", 20},  {"Blue", 0},    {"  Row", 0},   {"4x", 0},
                                {"-", 0},    {"  ", 0},    {"1e999", 0},   {"_9", 0}};
    for (const ParamCase& c : params) {
        // The text is pasted into the JSON unescaped, so a new case must not contain a quote or a
        // backslash, or the row would no longer parse as meant.
        const auto row = Row(std::string(R"({"PowerID": "P", "PowerScript": "S", "Param3": ")") + c.text + "\"}");
        EXPECT_EQ(row->GetTriggerScriptData()->TriggerVal3().Min(), c.value) << '"' << c.text << '"';
        // Only the number form is trimmed and rounded. The text form comes back exactly as
        // written, spaces included.
        EXPECT_EQ(std::any_cast<std::string>(row->GetTriggerScriptData()->TriggerVal3().MinVal()), c.text);
    }

    struct Case {
        const char* row;
        GemType colour;
        int cost;
    };
    // These rows leave out PowerID and PowerScript, so neither is needed for a row to read. An
    // empty, null or absent value falls back to None or 0, the colour name is matched without
    // regard to case, and the cost "3.5" rounds up to 4.
    const Case cases[] = {{R"({"ChargeGemType": "Loot", "Cost": 7})", GemType::Loot, 7},
                          {R"({"ChargeGemType": "", "Cost": ""})", GemType::None, 0},
                          {R"({"ChargeGemType": null})", GemType::None, 0},
                          {R"({"ChargeGemType": "BLUE", "Cost": "3.5"})", GemType::Blue, 4}};
    for (const Case& c : cases) {
        const auto row = Row(c.row);
        EXPECT_EQ(row->ChargeGemType(), c.colour) << c.row;
        EXPECT_EQ(int(row->ChargeGemType()), c.colour == GemType::Loot ? 262144 : int(c.colour)) << c.row;
        EXPECT_EQ(row->Cost(), c.cost) << c.row;
        EXPECT_EQ(row->Param1(), std::nullopt) << c.row;
    }
    // A bad row stops the table's read.
    EXPECT_THROW(Row(R"({"ChargeGemType": "Crimson"})"), std::exception);
    // A cost is stricter than a parameter: text that is no number throws here, while the same kind
    // of text in Param1 to Param4 would only read as 0.
    EXPECT_THROW(Row(R"({"Cost": "x"})"), std::exception);

    // A picking power's help text is a key of the row's own, read without a complaint.
    Engine::LogCapture log;
    // The row is read after the log capture has started, so a complaint logged during the read
    // would be seen by the last check.
    const auto picking =
        Row(R"({"PowerID": "Pick", "PowerScript": "DestroyGemsChoose", "Instructions": "!!HELP"})");
    EXPECT_EQ(picking->GetTriggerScriptData()->Instructions(), "!!HELP");
    EXPECT_EQ(picking->GetTriggerScriptData()->ID(), "Pick");
    EXPECT_FALSE(log.Contains("unexpected ability field")) << "every key of a power row is its own";
}

TEST(PowerScripts, ChargeFillsToTheCostFromBlocksOfItsColour) {
    Engine::Testing::World world;
    const auto row = Row(R"({"PowerID": "P", "ChargeGemType": "Red", "Cost": 10, "PreChargeThreshold": 3})");
    // The state is given a bare pointer to the row. The row is declared first and so is destroyed
    // after the state.
    PowerState state(row.get());
    EXPECT_EQ(state.GetPowerCost(), 10);
    // With a cost of 10 and a threshold of 3, a charge of 7 already counts as pre-charge but not
    // as charged.
    state.AddPowerCharge(7);
    EXPECT_TRUE(state.IsInPreChargeState());
    EXPECT_FALSE(state.IsCharged());
    state.AddPowerCharge(1);
    state.AddPowerCharge(5);
    EXPECT_EQ(state.powerCharge(), 10.0f) << "8 + 5 stops at the cost";
    EXPECT_TRUE(state.IsCharged());
    state.ClearPowerCharge();
    EXPECT_EQ(state.powerCharge(), 0.0f);

    Engine::GameObject* object = Engine::GameObject::Create("Block");
    auto* block = object->AddComponent<GXProto::PZGameBlock>();
    // The one block is reused with its colour changed between calls, so the colour is the only
    // difference between the call that adds nothing and the call that adds one.
    block->gemType = GemType::Blue;
    state.OnBlockDestroyed(block, GXProto::PZGameBlock::DestroyType::ColorMatch);
    EXPECT_EQ(state.powerCharge(), 0.0f) << "another colour adds nothing";
    block->gemType = GemType::Red;
    state.OnBlockDestroyed(block, GXProto::PZGameBlock::DestroyType::ColorMatch);
    // A null block must be accepted and add nothing. The single check below covers both calls: 1
    // for the red block plus 0 for the null one.
    state.OnBlockDestroyed(nullptr, GXProto::PZGameBlock::DestroyType::ColorMatch);
    EXPECT_EQ(state.powerCharge(), 1.0f);

    // An item holding another kind of row is no power.
    AbilityData plain;
    PowerState other(nullptr);
    // The item carries a plain AbilityData where a PowerData is expected, so powerData() must
    // answer null instead of a wrongly typed pointer. The queries then fall back to 0 and false. A
    // charge of 0 against a cost of 0 must not pass as full.
    other.Item = std::make_shared<AbilityItem>(&plain, false, false);
    EXPECT_EQ(other.powerData(), nullptr);
    EXPECT_FALSE(other.IsCharged());
    EXPECT_FALSE(other.IsInPreChargeState());
    EXPECT_EQ(other.GetPowerCost(), 0);
}

// A power-boost effect in the level raises what a power costs to charge, by the side of its
// threshold the row's cost falls on; without the level game the row's cost stands.
TEST(PowerScripts, ThePowerCostCarriesTheLevelsPowerBoost) {
    Engine::Testing::World world;
    const auto cheap = Row(R"({"PowerID": "C", "ChargeGemType": "Red", "Cost": 4, "PreChargeThreshold": 2})");
    const auto dear = Row(R"({"PowerID": "D", "ChargeGemType": "Red", "Cost": 10})");
    PowerState cheapState(cheap.get());
    PowerState dearState(dear.get());
    GXProto::GXBattleEffectManager& manager = GXProto::GXBattleEffectManager::Instance();
    // The manager is one instance shared by the whole process, so it is emptied before and after
    // the test. A boost left behind could raise the costs seen by tests that run later.
    manager.Reset();
    // The arguments are the threshold, the rise below it and the rise from it upwards. A cost of 4
    // is under 5 and becomes 4 + 1 = 5; a cost of 10 is not and becomes 10 + 2 = 12. The -1 keeps
    // the effect from running out.
    manager.AddBattleEffect(std::make_shared<GXProto::GXBattleEffectPowerBoost>(5, 1, 2), -1);
    EXPECT_EQ(cheapState.GetPowerCost(), 4) << "no level game: the row's cost";

    // Both states were built before the level game existed and are not rebuilt, so the boost has
    // to be worked out when the cost is asked for, not stored at construction.
    Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
    EXPECT_EQ(cheapState.GetPowerCost(), 5) << "below the threshold";
    EXPECT_EQ(dearState.GetPowerCost(), 12) << "at or above it";
    dearState.AddPowerCharge(10);
    EXPECT_FALSE(dearState.IsCharged()) << "the row's cost no longer fills it";
    // 10 + 5 would be 15, which is cut to the boosted cost of 12 and not to the row's 10.
    dearState.AddPowerCharge(5);
    EXPECT_EQ(dearState.powerCharge(), 12.0f) << "the charge stops at the boosted cost";
    EXPECT_TRUE(dearState.IsCharged());
    // A charge of 4 equals the row's own cost but is one short of the boosted 5, so the power is
    // close to full and not yet usable.
    cheapState.AddPowerCharge(4);
    EXPECT_TRUE(cheapState.IsInPreChargeState());
    EXPECT_FALSE(cheapState.IsCharged());
    manager.Reset();
}

// Makes the base class's cache visible. It counts how often the targets are computed, lets the
// first value set the length of the list, and records the list the trigger was given. The length
// therefore tells which values a list was built from.
class CountingScript : public GXPowerScript {
public:
    int computed = 0;
    Targets acted;

protected:
    Targets _GetTargets(ParameterValues& values) override {
        ++computed;
        return Targets(std::size_t(values.vals[0]), std::any(computed));
    }
    // A copy is taken because the base drops its cached list once the trigger is done.
    void TriggerWithTargets(const Targets& targets, ParameterValues&) override { acted = targets; }
};

TEST(PowerScripts, TargetsAreCachedForOneUse) {
    CountingScript script;
    AbilityTriggerScript::ParameterValues values;
    values.vals[0] = 2;
    // This address serves only for the identity check below and must not be read through after the
    // trigger. The list is built while the value is 2, so it keeps two entries although the value
    // then becomes 5. Only the first request after the trigger computes again and gives five.
    const GXPowerScript::Targets* first = &script.GetTargets(values);
    values.vals[0] = 5;
    EXPECT_EQ(&script.GetTargets(values), first) << "other values before the trigger change nothing";
    EXPECT_EQ(script.GetTargets(values).size(), 2u);
    script.Trigger(values);
    EXPECT_EQ(script.acted.size(), 2u) << "the trigger acts on the cached list";
    EXPECT_EQ(script.computed, 1);
    EXPECT_FALSE(script.HasCachedTargets());
    EXPECT_EQ(script.GetTargets(values).size(), 5u);
    EXPECT_EQ(script.computed, 2);
}

// Makes loose cells that belong to no board, in the order of the given (column, row) pairs. The
// pointers are not owned by the returned vector; each caller sets up a World before creating them.
std::vector<PZGameGridCell*> Cells(const std::vector<std::pair<int, int>>& places) {
    std::vector<PZGameGridCell*> cells;
    for (const auto& [col, row] : places) {
        auto* cell = Engine::GameObject::Create("Cell")->AddComponent<PZGameGridCell>();
        cell->gridColumn = col;
        cell->gridRow = row;
        cells.push_back(cell);
    }
    return cells;
}

// Turns cells back into (column, row) pairs, so that an expected order can be written as positions
// and a failure prints positions instead of addresses.
std::vector<std::pair<int, int>> Places(const std::vector<PZGameGridCell*>& cells) {
    std::vector<std::pair<int, int>> places;
    for (const PZGameGridCell* cell : cells) {
        places.emplace_back(cell->gridColumn, cell->gridRow);
    }
    return places;
}

TEST(PowerScripts, CandidatesAreDrawnOnceAndLeaveTheList) {
    Engine::Testing::World world;
    std::vector<PZGameGridCell*> two = Cells({{0, 0}, {1, 0}});
    // Three are asked for and two exist, so the draw stops at two instead of repeating one. The
    // pick is random, so the checks rely on the cells being different and not on their order. The
    // list is passed by reference and loses what was drawn.
    const auto drawn = GXPowerScript::GetTargetFromCandidates(3, two);
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_TRUE(two.empty());
    std::vector<PZGameGridCell*> kept = Cells({{0, 0}});
    EXPECT_TRUE(GXPowerScript::GetTargetFromCandidates(0, kept).empty());
    EXPECT_TRUE(GXPowerScript::GetTargetFromCandidates(-1, kept).empty());
    EXPECT_EQ(kept.size(), 1u);
}

TEST(PowerScripts, ParametersNameValuesExactly) {
    // ::GemType is the global enum, not the GXProto one that plain GemType means in this file. Its
    // names are matched by exact case, so "red" throws, whereas a power row's ChargeGemType
    // accepts "BLUE". An int is taken as the enum's number, and no value gives None.
    EXPECT_EQ(GXPowerScript::ParamObjectToEnum<::GemType>(std::any(std::string("Red"))), ::GemType::Red);
    EXPECT_EQ(GXPowerScript::ParamObjectToEnum<::GemType>(std::any()), ::GemType::None);
    EXPECT_EQ(GXPowerScript::ParamObjectToEnum<::GemType>(std::any(8)), ::GemType(8));
    EXPECT_THROW(GXPowerScript::ParamObjectToEnum<::GemType>(std::any(std::string("red"))), std::invalid_argument);
    EXPECT_EQ(GXPowerScript::ParamToInt(std::any(std::string(" 3 ")), 0), 3);
    // The second argument is the default for a missing value only. Text that is present but does
    // not read fully as a number, such as "3by2", throws and neither gives 3 nor falls back to the
    // default.
    EXPECT_EQ(GXPowerScript::ParamToInt(std::any(), 4), 4);
    EXPECT_FLOAT_EQ(GXPowerScript::ParamToFloat(std::any(std::string("25.5")), 0), 25.5f);
    EXPECT_THROW(GXPowerScript::ParamToInt(std::any(std::string("3by2")), 0), std::invalid_argument);
}

TEST(PowerScripts, ExtraHitsByObstacleType) {
    using Table = std::vector<std::pair<std::string, int>>;
    // The text is a comma-separated list of name:count. A missing or unreadable count means 1, a
    // count of 0 drops the entry, and so does an empty name or "None". A repeated name keeps its
    // first place but takes the last count, so "A:2,B:1,A:5" gives A 5, then B 1.
    EXPECT_EQ(GXPowerScript::ParseAdditionalDamage("CharacterGem_Basic:3"), (Table{{"CharacterGem_Basic", 3}}));
    EXPECT_EQ(GXPowerScript::ParseAdditionalDamage("CharacterGem_Basic"), (Table{{"CharacterGem_Basic", 1}}));
    EXPECT_EQ(GXPowerScript::ParseAdditionalDamage("CharacterGem_Basic:x"), (Table{{"CharacterGem_Basic", 1}}));
    EXPECT_TRUE(GXPowerScript::ParseAdditionalDamage("CharacterGem_Basic:0").empty());
    EXPECT_TRUE(GXPowerScript::ParseAdditionalDamage("None:2,:3").empty());
    EXPECT_EQ(GXPowerScript::ParseAdditionalDamage("A:2,B:1,A:5"), (Table{{"A", 5}, {"B", 1}}));
}

TEST(PowerScripts, LineOrdersOfTheSweep) {
    Engine::Testing::World world;
    const auto cells = Cells({{0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}, {0, 5}});
    // An output list that each call refills from scratch. The empty call below must clear the 4
    // and 5 left by the first one.
    std::vector<int> lines;
    // Travelling left: the first row right to left, the next left to right, and so on.
    const auto zigzag = GXPowerScript::SortTargetsforZigZagLineClear(cells, 3, -1, true, lines);
    // Starting in row 3 with direction -1 visits columns 2, 1, 0. Row 4 turns round and visits 0,
    // 1, 2, and row 5 holds just one cell.
    EXPECT_EQ(Places(zigzag), (std::vector<std::pair<int, int>>{{2, 3}, {1, 3}, {0, 3}, {0, 4}, {1, 4}, {2, 4}, {0, 5}}));
    EXPECT_EQ(lines, (std::vector<int>{4, 5})) << "the first line needs no announcement";
    EXPECT_TRUE(GXPowerScript::SortTargetsforZigZagLineClear({}, 0, 1, true, lines).empty());
    EXPECT_TRUE(lines.empty());
    // Upwards by rows: the bottom row first, ties in their order.
    const auto up = GXPowerScript::SortTargetsBasedOnRowOrColumns(cells, false, true);
    EXPECT_EQ(Places(up), (std::vector<std::pair<int, int>>{{0, 5}, {0, 4}, {1, 4}, {2, 4}, {0, 3}, {1, 3}, {2, 3}}));
}

TEST(PowerScripts, ScriptDataThatDoesNotReadEndsTheUseWithAnError) {
    Engine::Testing::World world;
    // The scripts are created by name below, so they have to be registered first.
    GXPowerScripts::RegisterAll();
    struct Case {
        const char* script;
        int slot;
        const char* text;
    };
    const Case cases[] = {{"DamageArea", 2, "3by2"}, {"DamageColorGems", 1, "red"}, {"IncreaseSpawnRate", 0, "red"}};
    for (const Case& c : cases) {
        auto made = AbilityTriggerScriptRegistry::Create(c.script);
        // The cast gives a view of the same object; made still owns it and has to stay alive while
        // script is used.
        auto* script = dynamic_cast<GXPowerScript*>(made.get());
        ASSERT_NE(script, nullptr) << c.script;
        AbilityTriggerScript::ParameterValues values;
        values.vals[0] = 1;
        values.minVals[std::size_t(c.slot)] = std::string(c.text);
        EXPECT_THROW(script->GetTargets(values), std::invalid_argument) << c.script;
        // A failed read must leave nothing cached, or a later trigger could act on a list from a
        // row that never read properly.
        EXPECT_FALSE(script->HasCachedTargets()) << c.script;
    }
}

// Fills only the text side of the parameters, from the first slot on. An empty string is stored as
// a value that is present, which differs from a slot left unset, and the empty-value cases further
// down depend on that. There must be no more texts than slots.
AbilityTriggerScript::ParameterValues Texts(const std::vector<const char*>& texts) {
    AbilityTriggerScript::ParameterValues values;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        values.minVals[i] = std::string(texts[i]);
    }
    return values;
}

// The board-effect powers: each reads its row's texts into one effect of its kind, aims at the
// cells holding exactly its gem type, and the effect lasts its turns of the board (-1: for good).
TEST(PowerScripts, BoardEffectPowersAddTheirEffectForTheirTurns) {
    Engine::Testing::World world;
    GXPowerScripts::RegisterAll();
    // An R in the picture is a red gem. There are two in the upper row and one in the lower, which
    // gives the three targets expected below.
    auto* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RRB/vRo");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver =
        CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    auto& manager = GXProto::GXBattleEffectManager::Instance();
    struct Case {
        const char* script;
        std::vector<const char*> texts;
        std::size_t targets;
        int turns;
        float value; // the spawn rate or the score multiplier
    };
    const Case cases[] = {
        {"IncreaseSpawnRate", {"Red", "25.5", "3"}, 3, 3, 25.5f},
        // The turns are the second text; a third one is not read.
        {"PreventSpawn", {"Red", "2", "9"}, 3, 2, 0.0f},
        {"MultiplyScore", {"1.5", "-1"}, 0, -1, 1.5f},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty manager, so the single effect found after the trigger
        // must be the one this script added.
        manager.Reset();
        auto made = AbilityTriggerScriptRegistry::Create(c.script);
        auto* script = dynamic_cast<GXPowerScript*>(made.get());
        ASSERT_NE(script, nullptr) << c.script;
        AbilityTriggerScript::ParameterValues values = Texts(c.texts);
        // The line piece and the obstacle at the bottom are no red gem.
        EXPECT_EQ(script->GetTargets(values).size(), c.targets) << c.script;
        script->Trigger(values);
        ASSERT_EQ(manager.GetBattleEffects().size(), 1u) << c.script;
        // A bare pointer to an effect the manager holds. It is good only while the manager keeps
        // that effect, so nothing may reset the manager before the last check of this round.
        const GXProto::GXBattleEffect* effect = manager.GetBattleEffects().front().get();
        EXPECT_EQ(effect->Kind(), c.script);
        EXPECT_EQ(effect->turnCount, c.turns) << c.script;
        // The kinds with a gem type are told apart by their class. The score effect takes the last
        // branch and is read through the base class's GetScoreMultiplier.
        if (const auto* spawn = dynamic_cast<const GXProto::GXBattleEffectIncreaseSpawnRate*>(effect)) {
            EXPECT_EQ(spawn->targetGemType, GemType::Red);
            EXPECT_FLOAT_EQ(spawn->spawnRate, c.value);
        } else if (const auto* prevent = dynamic_cast<const GXProto::GXBattleEffectPreventSpawn*>(effect)) {
            EXPECT_EQ(prevent->targetGemType, GemType::Red);
        } else {
            EXPECT_FLOAT_EQ(effect->GetScoreMultiplier(), c.value) << c.script;
        }
        if (c.turns > 0) {
            // Stops one turn short to catch an effect that ends too early. For three turns this
            // adds 2, and the single turn added next must end it.
            driver->AddTurnCount(c.turns - 1);
            EXPECT_FALSE(effect->IsExpired()) << c.script << ": one turn is left";
            driver->AddTurnCount(1);
            EXPECT_TRUE(effect->IsExpired()) << c.script;
        } else {
            driver->AddTurnCount(100);
            EXPECT_FALSE(effect->IsExpired()) << c.script << ": a negative count never expires";
        }
    }
    manager.Reset();
}

// A row with an empty or unreadable value ends the use with an error and adds no effect.
TEST(PowerScripts, ABoardEffectRowWithAnEmptyOrUnreadableValueAddsNoEffect) {
    Engine::Testing::World world;
    GXPowerScripts::RegisterAll();
    auto& manager = GXProto::GXBattleEffectManager::Instance();
    struct Case {
        const char* script;
        std::vector<const char*> texts;
    };
    // Each script has its texts spoiled one slot at a time. A lone space counts as empty, and
    // "red" fails because the gem type's name is matched by exact case.
    const Case cases[] = {
        {"IncreaseSpawnRate", {"", "25.5", "3"}},
        {"IncreaseSpawnRate", {"Red", "", "3"}},
        {"IncreaseSpawnRate", {"Red", "25.5", ""}},
        {"IncreaseSpawnRate", {"Red", "lots", "3"}},
        {"PreventSpawn", {"", "2"}},
        {"PreventSpawn", {"Red", " "}},
        {"PreventSpawn", {"red", "2"}},
        {"MultiplyScore", {"", "2"}},
        {"MultiplyScore", {"2", ""}},
        {"MultiplyScore", {"double", "2"}},
    };
    for (const Case& c : cases) {
        manager.Reset();
        auto made = AbilityTriggerScriptRegistry::Create(c.script);
        ASSERT_NE(made, nullptr) << c.script;
        AbilityTriggerScript::ParameterValues values = Texts(c.texts);
        // Trigger is called without asking for targets first, so the error has to come out of the
        // trigger itself.
        EXPECT_THROW(made->Trigger(values), std::invalid_argument)
            << c.script << " " << ::testing::PrintToString(c.texts);
        // All of the texts have to be read before the effect is added. If the spawn rate's turns
        // were read afterwards, the case with the empty third text would throw and still leave an
        // effect behind.
        EXPECT_TRUE(manager.GetBattleEffects().empty()) << c.script;
    }
}

TEST(PowerScripts, TheLevelModeNamesAPowerOfTheTable) {
    std::string error;
    // A failed parse returns no value and explains itself through the error string, so a word that
    // is not in the power table is refused rather than ignored.
    EXPECT_FALSE(GXProto::ParseLevelModeArguments("13 Power_None", error).has_value());
    EXPECT_NE(error.find("names no power"), std::string::npos) << error;
    const auto plain = GXProto::ParseLevelModeArguments("13", error);
    ASSERT_TRUE(plain.has_value());
    // The power is optional: leaving it out is no error and shows up as an empty name.
    EXPECT_TRUE(plain->power.empty());
}

} // namespace
