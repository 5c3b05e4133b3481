// Gear tiers and recipes: the rows sorted by group and tier with the boosts of the tiers below
// them, the state of a slot for a character and its balances, gear power in the power rating, the
// roster badge, what recipes can make now, the craft request's block, and the sample gear (a tier
// filled with one craft, a racing stat raised by the completed tier).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "core/data/MiscParams.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "gear/gearslots/RecipeDataManager.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "server/bus/KQMultiplayer.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "support/TableRows.h"

namespace {

using TableRows::Reload;
using S = GearSlotState;

std::string Sample(const std::string& path) {
    std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/data/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Group G: tier 2 and tier 1 written out of order, a row of another group between them, and a
// top tier without power; group "h" sorts with "H" but is a group of its own. Tier 1's slot 1 asks for two of its item; tier 2's slot 1 is locked
// below level 5; tier 2 lists only two slots, one of them null.
constexpr const char* kGear = R"([
    {"id": "G2", "gid": "G", "t": 2, "pl": 10, "ps": 3, "c": "SoftCurrency:100",
     "s": [{"c": "Bolt:1", "b": ["B_Slot2"]}, {"c": "Nut:1", "b": ["B_Slot2"], "u": "level:5"}, null],
     "b": ["B_Tier2"]},
    {"id": "H1", "gid": "H", "t": 1, "pl": 1, "ps": 1, "s": [{"c": "Bolt:1", "b": ["B_Slot1"]}]},
    {"id": "G1", "gid": "G", "t": 1, "pl": 4, "ps": 1, "c": "SoftCurrency:50",
     "s": [{"c": "Bolt:1", "b": ["B_Slot1", " ", "B_Missing"]}, {"c": "Nut:2", "b": ["B_Slot1"]},
           {"c": "Gasket:1"}, {"c": "Bolt:1"}, {"c": "Bolt:1"}, {"c": "Bolt:1"}],
     "b": ["B_Tier1", "B_Gone"]},
    {"id": "G4", "gid": "G", "t": 4},
    {"id": "h2", "gid": "h", "t": 2, "pl": 1, "ps": 1, "s": [{"c": "Bolt:1"}]},
    {"id": "G3", "gid": "G", "t": 3, "pl": 20, "ps": 5, "s": [{"c": "Bolt:1"}]}
])";

class GearSlots : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        MiscParams::SetGantrekGearSlotCount(6);
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "SoftCurrency_Oil"},
                   {"CurrencyID": "SoftCurrency_Supply"}, {"CurrencyID": "Bolt"}, {"CurrencyID": "Nut"},
                   {"CurrencyID": "Gasket"}, {"CurrencyID": "Kit"}, {"CurrencyID": "Scrap"}])");
        Reload(BoostDataManager::Instance(),
               R"([{"ID": "B_Slot1", "Type": "ConditionLimited", "BuffType": "Acceleration_Perc",
                    "BoostResultValue1": "2", "Description": "!!SLOT1"},
                   {"ID": "B_Slot2", "Type": "ConditionLimited", "BuffType": "Control_Perc", "BoostResultValue1": "3"},
                   {"ID": "B_Tier1", "Type": "ConditionLimited", "BuffType": "Power_Abs", "BoostResultValue1": "3"},
                   {"ID": "B_Tier2", "Type": "ConditionLimited", "BuffType": "Power_Abs", "BoostResultValue1": "4"}])");
        // Gasket comes from two kits and oil, or from scrap; kits come from scrap.
        Reload(RecipeDataManager::Instance(),
               R"([{"ID": "R_Gasket", "out": "Gasket:1", "in": "Kit:2,SoftCurrency_Supply:10"},
                   {"ID": "R_Gasket2", "out": "Gasket:1", "in": "Scrap:9"},
                   {"ID": "R_Kit", "out": "Kit:1, ,Nut:1", "in": "Scrap:3,,SoftCurrency:5"}])");
        LoadCharacters(R"([{"ID": "R", "a0": "1", "a7": "10", "e8": "G", "g1": "s1"},
                            {"ID": "Q", "a0": "1", "a7": "10", "e8": "H"}])");
        {
            Engine::LogCapture quiet;
            Reload(CharacterGearDataManager::Instance(), kGear);
        }
        player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        racer = Character("R", 1);
    }
    void TearDown() override {
        RecipeDataManager::craftSender = nullptr;
        TrainerBuffDescDataManager::Instance().Unload();
    }

    std::shared_ptr<CharacterItem> Character(const char* id, int level) {
        auto c = CharacterItem::Create();
        c->Populate(Engine::Json::Parse(std::string(R"({"ID": ")") + id + R"(", "StartedRarity": 1, "Level": )" +
                                        std::to_string(level) + "}")
                        .as_object(),
                    true, false);
        return c;
    }
    void Hold(const char* currency, int amount) {
        player->SaveData.ResourceData.SetCurrencyToInventoryLocal(currency, amount, nullptr);
    }
    void Equip(std::initializer_list<int> slots) {
        racer->GearSlotState.assign(6, false);
        for (int i : slots) {
            racer->GearSlotState[std::size_t(i)] = true;
        }
    }
    CharacterGearDataManager& Gear() { return CharacterGearDataManager::Instance(); }
    static std::vector<std::string> Ids(std::span<const BoostItem> boosts) {
        std::vector<std::string> out;
        for (const BoostItem& b : boosts) {
            out.push_back(b.ID);
        }
        return out;
    }

    PlayerInfoScript* player = nullptr;
    std::shared_ptr<CharacterItem> racer;
};

} // namespace

TEST_F(GearSlots, RowsAreSortedByGroupAndTierAndGatherTheBoostsOfTheTiersBelow) {
    std::vector<std::string> order;
    for (const CharacterGearData* row : Gear().GetDatabase()) {
        order.push_back(row->ID());
    }
    // Groups sort ignoring case, so "h" joins "H"; tiers ascend.
    EXPECT_EQ(order, (std::vector<std::string>{"G1", "G2", "G3", "G4", "H1", "h2"}));
    ASSERT_NE(Gear().GetData("G", 2), nullptr);
    EXPECT_EQ(Gear().GetData("G", 2)->ID(), "G2");
    EXPECT_EQ(Gear().GetData("h", 1), nullptr) << "the lookup compares the group exactly";
    EXPECT_EQ(Gear().GetData("G", 9), nullptr);
    EXPECT_EQ(Gear().GetDataTiers("G").size(), 4u);

    EXPECT_TRUE(Ids(Gear().GetData("G", 1)->PersistentBoosts()).empty());
    // Tier 1's slot boosts (blank and missing IDs left out), then its own boosts (a missing one
    // skipped); never a row's own boosts.
    EXPECT_EQ(Ids(Gear().GetData("G", 2)->PersistentBoosts()),
              (std::vector<std::string>{"B_Slot1", "B_Slot1", "B_Tier1"}));
    // Tier 2's own boosts reach tier 3 and above.
    const std::vector<std::string> twoTiers{"B_Slot1", "B_Slot1", "B_Tier1", "B_Slot2", "B_Slot2", "B_Tier2"};
    EXPECT_EQ(Ids(Gear().GetData("G", 3)->PersistentBoosts()), twoTiers);
    EXPECT_EQ(Ids(Gear().GetData("G", 4)->PersistentBoosts()), twoTiers);
    // The group changes exactly: "h" after "H" starts a list of its own.
    EXPECT_TRUE(Ids(Gear().GetData("h", 2)->PersistentBoosts()).empty());
}

TEST_F(GearSlots, DerivedValuesOfARow) {
    const CharacterGearData* one = Gear().GetData("G", 1);
    const CharacterGearData* top = Gear().GetData("G", 4);
    EXPECT_EQ(one->BasePower(), 4 + 1 * 6);
    EXPECT_FALSE(one->MaxLevel());
    EXPECT_EQ(one->UpgradeCost().CurrencyID(), "SoftCurrency");
    EXPECT_EQ(one->UpgradeCost().CurrencyAmount(), 50);
    EXPECT_TRUE(top->MaxLevel());
    EXPECT_TRUE(top->Slots().empty());
    EXPECT_TRUE(top->IsSlotUnlocked(racer.get(), 3)) << "every index of the top tier is unlocked";
    EXPECT_EQ(Gear().GetMaxTier("G"), 4);
    EXPECT_EQ(Gear().GetMaxTier("H"), -1) << "a group whose rows all have power";

    const GearSlot* slot = one->GetSlot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Parent, one);
    EXPECT_EQ(slot->GearBoosts()->size(), 1u);
    EXPECT_TRUE(slot->IsDataActive());
    EXPECT_FALSE(one->GetSlot(2)->IsDataActive()) << "a slot without boosts";
    EXPECT_EQ(slot->CreateBoostItems().size(), 1u);
    EXPECT_EQ(slot->GetGearBoostDescriptions(), (std::vector<std::string>{"!!SLOT1"}));
    GearSlot loose;
    EXPECT_EQ(loose.GearCurrency(), nullptr) << "before its row is set";
    EXPECT_EQ(loose.Unlock(), nullptr);
}

TEST_F(GearSlots, ABoostWithoutItsOwnDescriptionReadsItsBuffsText) {
    Reload(TrainerBuffDescDataManager::Instance(),
           R"([{"ID": "Control_Perc", "Desc": "+<val1>% control", "DescAI": "Foe +<val1>% control"}])");
    // Tier 2's first slot grants B_Slot2, which has no description key of its own.
    const GearSlot* slot = Gear().GetData("G", 2)->GetSlot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetGearBoostDescriptions(), (std::vector<std::string>{"+3% control"}));
    EXPECT_EQ(slot->GetGearBenefitDescription(racer.get(), 0), "+3% control\n");
}

TEST_F(GearSlots, TheStateOfEverySlotKind) {
    Hold("Bolt", 1);
    Hold("Nut", 1);
    Hold("Kit", 2);
    const CharacterGearData* two = Gear().GetData("G", 2);
    struct Case {
        const char* what;
        int tier;
        int level;
        std::initializer_list<int> equipped;
        int index;
        const GearSlot* slot;
        S expected;
    };
    const Case cases[] = {
        {"the item held in exactly the amount asked", 1, 1, {}, 0, nullptr, S::GEAR_EQUIP},
        {"one short, no recipe", 1, 1, {}, 1, nullptr, S::GEAR_FIND},
        {"short, a recipe with only a soft currency short", 1, 1, {}, 2, nullptr, S::GEAR_CRAFT},
        {"equipped", 1, 1, {3}, 3, nullptr, S::GEAR_EQUIPPED},
        {"condition not met, item held", 2, 1, {}, 1, nullptr, S::GEAR_LOCKED_EQUIP},
        {"condition met", 2, 5, {}, 1, nullptr, S::GEAR_EQUIP},
        {"equipped although the condition no longer holds", 2, 1, {1}, 1, nullptr, S::GEAR_EQUIPPED},
        {"a null entry has nothing to equip", 2, 1, {}, 2, nullptr, S::GEAR_EQUIPPED},
        {"past the tier's slot list", 2, 1, {}, 4, nullptr, S::GEAR_FIND},
        {"a negative index", 1, 1, {}, -1, nullptr, S::GEAR_FIND},
        {"an index at the slot count", 1, 1, {}, 6, nullptr, S::GEAR_FIND},
        {"a tier without a row", 9, 1, {}, 0, nullptr, S::GEAR_FIND},
        {"the slot passed in", 9, 1, {}, 1, &*two->Slots()[1], S::GEAR_LOCKED_EQUIP},
    };
    for (const Case& c : cases) {
        racer->GearLevel = c.tier;
        racer->SetLevel(c.level);
        Equip(c.equipped);
        EXPECT_EQ(CharacterGearDataManager::GetGearSlotState(racer.get(), c.index, c.slot), c.expected) << c.what;
    }
    EXPECT_EQ(CharacterGearDataManager::GetGearSlotState(nullptr, 0, nullptr), S::GEAR_FIND);

    // Short and locked: the lock adds three to find and to craft as well.
    racer->GearLevel = 2;
    racer->SetLevel(1);
    Equip({});
    Hold("Nut", 0);
    EXPECT_EQ(CharacterGearDataManager::GetGearSlotState(racer.get(), 1, nullptr), S::GEAR_LOCKED_FIND);
    Hold("Scrap", 3);
    Hold("SoftCurrency", 5);
    EXPECT_EQ(CharacterGearDataManager::GetGearSlotState(racer.get(), 1, nullptr), S::GEAR_LOCKED_CRAFT)
        << "a kit recipe also makes a nut";
    EXPECT_EQ(int(S::GEAR_INIT), 7);
}

TEST_F(GearSlots, GearPowerCountsTheCompletedTiersAndTheEquippedSlots) {
    Equip({});
    EXPECT_EQ(CharacterGearDataManager::GetPower(racer.get(), -1), 0);
    const int before = racer->GetPower();
    Equip({4});
    EXPECT_EQ(CharacterGearDataManager::GetPower(racer.get(), -1), 1);
    EXPECT_EQ(racer->GetPower(), before + 1) << "the power rating carries the gear";
    EXPECT_EQ(CharacterGearDataManager::GetPower(racer.get(), 2), 1) << "one slot's worth, equipped or not";

    // At tier 3 with four slots equipped: tiers 1 and 2 whole, and tier 3's one listed slot.
    racer->GearLevel = 3;
    Equip({0, 1, 2, 3});
    EXPECT_EQ(CharacterGearDataManager::GetPower(racer.get(), -1), 10 + (10 + 3 * 6) + 5);
    EXPECT_EQ(CharacterGearDataManager::GetPower(racer.get(), 2), 5);
    // A tier without a row adds nothing of its own.
    racer->GearLevel = 9;
    EXPECT_EQ(CharacterGearDataManager::GetPower(racer.get(), 2), 0);
    // Tier 2 lists three slots: only the equipped ones among them count.
    racer->GearLevel = 2;
    Equip({0, 2, 5});
    EXPECT_EQ(CharacterGearDataManager::GetPower(racer.get(), -1), 10 + 2 * 3);
    EXPECT_EQ(CharacterGearDataManager::GetPower(nullptr, -1), 0);
}

TEST_F(GearSlots, TheBadgeCountsSlotsToEquipOrCraftWithTheSoftCurrenciesHeld) {
    Equip({});
    Hold("Bolt", 1);
    Hold("Kit", 2);
    // Slots 0, 3, 4, 5 take a held bolt; slot 2's gasket is craftable only without the supply.
    EXPECT_EQ(CharacterGearDataManager::GetGearSlotState(racer.get(), 2, nullptr), S::GEAR_CRAFT);
    EXPECT_EQ(CharacterGearDataManager::GetGearStackCount(racer.get()), 4);
    EXPECT_EQ(racer->GetEquippableGearCount(), 4);
    EXPECT_EQ(racer->GetCraftableGearCount(), 1);
    EXPECT_TRUE(racer->CanCraftUpgradeOrEquipAnyGear());
    Hold("SoftCurrency_Supply", 10);
    EXPECT_EQ(CharacterGearDataManager::GetGearStackCount(racer.get()), 5);

    // Every slot equipped with a next tier: only the upgrade counts.
    Equip({0, 1, 2, 3, 4, 5});
    EXPECT_TRUE(racer->CanUpgradeGear());
    EXPECT_EQ(CharacterGearDataManager::GetGearStackCount(racer.get()), 1);
    Equip({0, 1, 2, 3, 4});
    EXPECT_FALSE(racer->CanUpgradeGear()) << "five of six";
    racer->GearLevel = 4;
    Equip({0, 1, 2, 3, 4, 5});
    EXPECT_TRUE(racer->IsGearAtMaxLevel());
    EXPECT_FALSE(racer->CanUpgradeGear()) << "the top tier";
    // A gear without slots has nothing left to equip: only the tier decides.
    racer->GearSlotState.clear();
    EXPECT_FALSE(racer->CanUpgradeGear()) << "the top tier, no slots";
    racer->GearLevel = 3;
    EXPECT_TRUE(racer->CanUpgradeGear()) << "no slots, a next tier";
    EXPECT_EQ(CharacterGearDataManager::GetGearStackCount(nullptr), 0);
}

TEST_F(GearSlots, RecipesIndexTheirOutputsAndKnowWhatCanBeMadeNow) {
    RecipeDataManager& recipes = RecipeDataManager::Instance();
    ASSERT_NE(recipes.GetRecipe("Gasket"), nullptr);
    EXPECT_EQ(recipes.GetRecipe("Gasket")->ID(), "R_Gasket") << "the one read first";
    EXPECT_EQ(recipes.GetRecipe("Bolt"), nullptr);
    EXPECT_TRUE(recipes.CanCraft("Nut"));
    EXPECT_FALSE(recipes.CanCraft("Bolt"));
    const RecipeData* kit = recipes.GetRecipe("Kit");
    ASSERT_EQ(kit->Output().size(), 2u) << "an empty piece between commas is skipped";
    EXPECT_EQ(kit->Input().size(), 2u);

    EXPECT_FALSE(recipes.CanCraftNow("Gasket", true));
    Hold("Scrap", 9);
    EXPECT_TRUE(recipes.CanCraftNow("Gasket", false)) << "the second recipe can be made";
    Hold("Scrap", 0);
    Hold("Kit", 2);
    EXPECT_TRUE(recipes.CanCraftNow("Gasket", true));
    EXPECT_FALSE(recipes.CanCraftNow("Gasket", false)) << "the supply is short";
    EXPECT_FALSE(recipes.CanCraftNow("Bolt", true));

    // An input the currency table does not know makes its recipe unmakeable, and is reported.
    Engine::LogCapture log;
    Reload(RecipeDataManager::Instance(), R"([{"ID": "R_Odd", "out": "Bolt:1", "in": "Unobtainium:1"}])");
    EXPECT_TRUE(log.Contains("DATA ERROR: db_Recipes.json row R_Odd"));
    EXPECT_FALSE(recipes.CanCraftNow("Bolt", true));
    EXPECT_FALSE(recipes.CanCraft("Gasket")) << "a reload drops the old index";
}

TEST_F(GearSlots, BadGearRowsAreReportedAndReadSafely) {
    Engine::LogCapture log;
    Reload(CharacterGearDataManager::Instance(),
           R"([{"id": "Short", "gid": "G", "t": 1, "pl": 1, "ps": 1, "c": "Gold:5",
                "s": [{"c": "Ghost"}, {"c": "Bolt:1"}]}])");
    EXPECT_TRUE(log.Contains("DATA ERROR: db_CharacterGear.json row Short upgrade cost 'Gold:5' names no currency"));
    EXPECT_TRUE(log.Contains("DATA ERROR: db_CharacterGear.json row Short has 2 slots, a tier has 6"));
    const CharacterGearData* row = Gear().GetData("G", 1);
    EXPECT_EQ(row->GetSlot(2), nullptr) << "past the slot list";
    EXPECT_EQ(row->GetSlot(-1), nullptr);
    EXPECT_FALSE(row->IsSlotUnlocked(racer.get(), 4));
    // An item no currency row knows reads as invalid: never held, never sent.
    EXPECT_FALSE(row->GetSlot(0)->HasValidCurrency());
    EXPECT_EQ(row->GetSlot(0)->GearCurrency()->CurrencyID(), ItemDataStrings::INVALID_CURRENCY);
    EXPECT_TRUE(log.Contains("DATA ERROR: db_CharacterGear.json row Short slot gear item 'Ghost'"));
    EXPECT_TRUE(row->GetSlot(1)->HasValidCurrency());
    Equip({});
    // The badge and the counts walk only the slots the row has.
    Hold("Bolt", 5);
    EXPECT_EQ(CharacterGearDataManager::GetGearSlotState(racer.get(), 0, nullptr), S::GEAR_FIND)
        << "an invalid item is never one to equip";
    EXPECT_EQ(racer->GetEquippableGearCount(), 1);
    EXPECT_EQ(CharacterGearDataManager::GetGearStackCount(racer.get()), 1);
}

TEST_F(GearSlots, PersistentBuffsAreTheLowerTiersAndTheEquippedSlots) {
    racer->GearLevel = 2;
    Equip({0, 2});
    racer->PopulatePersistentBuffs();
    // Slot 2 of tier 2 is a null entry; the racing boosts have no battle-stat effect and stay.
    EXPECT_EQ(Ids(racer->PersistentBuffs), (std::vector<std::string>{"B_Slot1", "B_Slot1", "B_Tier1", "B_Slot2"}));
    racer->GearLevel = 1;
    Equip({});
    racer->PopulatePersistentBuffs();
    EXPECT_TRUE(racer->PersistentBuffs.empty());
}

TEST_F(GearSlots, ARefusedCraftLiftsTheBlockWhateverTheTestAnswers) {
    auto* bus = Engine::GameObject::Create("bus")->AddComponent<OrvCore::KQMultiplayer>();
    std::vector<std::string> sent, journey;
    RecipeDataManager::CraftReply pending;
    RecipeDataManager::craftSender = [&](const std::string& id, RecipeDataManager::CraftReply reply) {
        sent.push_back(id);
        pending = std::move(reply);
    };
    const auto token =
        Engine::Journey::lineLogged().Subscribe([&](const std::string& line) { journey.push_back(line); });
    int replies = 0;
    bool lastSuccess = true;
    RecipeDataManager::CurrencyCraft(
        "R_Gasket", [](const std::string&) { return false; },
        [&](bool success, const Engine::Json::Object*) {
            ++replies;
            lastSuccess = success;
        });
    ASSERT_EQ(sent, (std::vector<std::string>{"R_Gasket"}));
    EXPECT_TRUE(bus->IsBlocked()) << "the input waits for the inventory update";
    pending(false, nullptr);
    EXPECT_EQ(replies, 1);
    EXPECT_FALSE(lastSuccess);
    EXPECT_FALSE(bus->IsBlocked()) << "the refusal frees the input";

    // A granted craft is logged; without a reply handler it still goes out.
    RecipeDataManager::CurrencyCraft("R_Kit", nullptr, nullptr);
    EXPECT_EQ(sent.size(), 2u);
    pending(true, nullptr);
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_EQ(journey, (std::vector<std::string>{"gear craft R_Kit"}));
    bus->ForceEndBlockTillMessage();
}

// The sample data: group SSGroup_1 fills tier 1 with the sample player's balances and one craft,
// and its completed tier raises a racing stat.
class SampleGear : public ::testing::Test {
protected:
    void SetUp() override {
        MiscParams::SetGantrekGearSlotCount(6);
        Reload(CurrencyDataManager::Instance(), Sample("blueprints/db_Currency.json"));
        Reload(BoostDataManager::Instance(), Sample("blueprints/db_Boost_Berrit.json"));
        Reload(RecipeDataManager::Instance(), Sample("blueprints/db_Recipes.json"));
        Reload(CharacterGearDataManager::Instance(), Sample("blueprints/db_CharacterGear.json"));
    }
    Engine::Testing::World world;
};

TEST_F(SampleGear, TheSampleGearHasThreeTiersOfSlotsARecipeChainAndARacingStatTierBoost) {
    CharacterGearDataManager& gear = CharacterGearDataManager::Instance();
    const auto tiers = gear.GetDataTiers("SSGroup_1");
    ASSERT_EQ(tiers.size(), 4u);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(tiers[std::size_t(t)]->Tier(), t + 1);
        EXPECT_EQ(tiers[std::size_t(t)]->SlotCount(), 6);
        for (const auto& slot : tiers[std::size_t(t)]->Slots()) {
            ASSERT_TRUE(slot);
            EXPECT_TRUE(slot->HasValidCurrency()) << tiers[std::size_t(t)]->ID();
            EXPECT_TRUE(slot->IsDataActive());
        }
    }
    EXPECT_EQ(gear.GetMaxTier("SSGroup_1"), 4);
    // The file lists the rows out of order.
    EXPECT_NE(Sample("blueprints/db_CharacterGear.json").find("\"t\": 2"),
              std::string::npos);
    EXPECT_LT(Sample("blueprints/db_CharacterGear.json").find("\"t\": 2"),
              Sample("blueprints/db_CharacterGear.json").find("\"t\": 1"));

    // Tier 1's own boost acts on a racing stat.
    const CharacterGearData* one = tiers[0];
    ASSERT_FALSE(one->BaseBoosts().empty());
    const BoostData* boost = BoostDataManager::Instance().GetData(one->BaseBoosts()[0], true);
    ASSERT_NE(boost, nullptr);
    const BuffData buff(*boost);
    EXPECT_EQ(buff.Effect, BuffData::BuffEffectType::Power);

    // The chain: the last slot's item from kits, kits from scrap.
    const GearSlot* last = one->GetSlot(5);
    const RecipeData* recipe = RecipeDataManager::Instance().GetRecipe(last->GearCurrency()->CurrencyID());
    ASSERT_NE(recipe, nullptr);
    bool chained = false;
    for (const ItemDataStrings& input : recipe->Input()) {
        chained = chained || RecipeDataManager::Instance().CanCraft(input.CurrencyID());
    }
    EXPECT_TRUE(chained);
}

TEST_F(SampleGear, TheSamplePlayerFillsTierOneWithOneCraft) {
    const auto player = Engine::Json::Parse(Sample("devserver/economy/new_player.json")).as_object();
    const auto& held = player.at("currency").as_object();
    const auto& record = player.at("characters").as_array()[0].as_object();
    const auto& flags = record.at("GearSlots").as_array();
    const CharacterGearData* one = CharacterGearDataManager::Instance().GetData("SSGroup_1", 1);
    auto amount = [&](const std::string& id) {
        const auto* v = held.if_contains(id);
        return v ? int(v->to_number<long long>()) : 0;
    };
    int crafts = 0;
    for (int i = 0; i < one->SlotCount(); ++i) {
        if (flags[std::size_t(i)].as_bool()) {
            continue;
        }
        const ItemDataStrings* item = one->GetSlot(i)->GearCurrency();
        if (amount(item->CurrencyID()) >= item->CurrencyAmount()) {
            continue;
        }
        const RecipeData* recipe = RecipeDataManager::Instance().GetRecipe(item->CurrencyID());
        ASSERT_NE(recipe, nullptr) << item->CurrencyID();
        for (const ItemDataStrings& input : recipe->Input()) {
            EXPECT_GE(amount(input.CurrencyID()), input.CurrencyAmount()) << input.CurrencyID();
        }
        ++crafts;
    }
    EXPECT_EQ(crafts, 1);
    EXPECT_GE(amount(one->UpgradeCost().CurrencyID()), one->UpgradeCost().CurrencyAmount())
        << "the tier can be paid for";
}
